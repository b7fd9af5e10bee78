#pragma once
// Code-built banded reports: a report component, its bands and the printable controls on them,
// as forms declare them (positions in screen pixels of 96 per inch, as on the form). Both
// editions the program uses stand here: the early one with the prefix TQV (TQVQuickReport,
// TQVQRBand, ...) and the later one (TQuickRep, TQRBand, ...), which adds nothing the program
// relies on. Preparing a report builds a definition for the banded report engine from the
// components and runs it; preview, print and PDF go through the engine.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/Printers.h"
#include "platform/report/Report.h"
#include "platform/rtl/Classes.h"

class TDataSource;
class TDataSet;
class TQVQuickReport;
class TQVQRBand;

enum TQRBandType {
  rbTitle,
  rbPageHeader,
  rbDetail,
  rbPageFooter,
  rbSummary,
  rbGroupHeader,
  rbGroupFooter,
  rbSubDetail,
  rbChild,
};
enum TQRSysDataType { qrsTime, qrsDate, qrsDateTime, qrsPageNumber, qrsReportTitle, qrsDetailNo };
enum TQRCalcOperation { qrcSum, qrcCount, qrcMax, qrcMin, qrcAverage };
enum TQRShapeType { qrsRectangle, qrsCircle, qrsVertLine, qrsHorLine, qrsTopAndBottom, qrsRightAndLeft };
enum TQRPaperSize { qrpDefault, qrpA4, qrpA3, qrpA5, qrpLetter, qrpLegal };

using TQRBandBeforePrintEvent = std::function<void(TObject *Sender, bool &PrintBand)>;
using TQRBandAfterPrintEvent = std::function<void(TObject *Sender, bool BandPrinted)>;
using TQRReportBeforePrintEvent = std::function<void(TObject *Sender, bool &PrintReport)>;
using TQRLabelOnPrintEvent = std::function<void(TObject *Sender, std::string &Value)>;
using TQRNeedDataEvent = std::function<void(TObject *Sender, bool &MoreData)>;
using TQRNotifyOperationEvent = std::function<void(TObject *Sender)>;

// Pen and brush of shapes, in screen pixels.
struct TQRPen {
  int Width = 1;
  uint32_t Color = 0;
};
struct TQRBrush {
  bool Clear = true;
  uint32_t Color = 0xFFFFFF;
};

// Every printable control: position and size on its band, font, alignment, OnPrint.
class TQVQRPrintable : public TComponent {
  TL_CLASS(TQVQRPrintable, TComponent)
public:
  explicit TQVQRPrintable(TComponent *AOwner);
  ~TQVQRPrintable() override;
  TQVQRBand *Parent() const { return FParent; }
  void SetParent(TQVQRBand *band);
  int Left = 0, Top = 0, Width = 65, Height = 17;
  void SetBounds(int l, int t, int w, int h) { Left = l, Top = t, Width = w, Height = h; }
  bool Enabled = true;
  bool AutoSize = true;
  tl::report::TReportFont Font;
  tl::report::TTextAlign Alignment = tl::report::taLeftJustify;
  bool AlignToBand = false;
  TQRLabelOnPrintEvent OnPrint;
  // Adds what the control prints to the engine's band.
  virtual void Build(TQVQuickReport &report, tl::report::TReportBand &band) {}

protected:
  friend class TQVQRBand;
  tl::report::TReportObject &AddText(tl::report::TReportBand &band, const std::string &text);
  TQVQRBand *FParent = nullptr;
};

class TQVQRLabel : public TQVQRPrintable {
  TL_CLASS(TQVQRLabel, TQVQRPrintable)
public:
  using TQVQRPrintable::TQVQRPrintable;
  std::string Caption;
  void Build(TQVQuickReport &report, tl::report::TReportBand &band) override;
};

class TQVQRDBText : public TQVQRPrintable {
  TL_CLASS(TQVQRDBText, TQVQRPrintable)
public:
  using TQVQRPrintable::TQVQRPrintable;
  TDataSource *DataSource = nullptr;
  TDataSet *DataSet = nullptr; // when no data source
  std::string DataField;
  std::string Mask;
  void Build(TQVQuickReport &report, tl::report::TReportBand &band) override;
};

class TQVQRDBCalc : public TQVQRPrintable {
  TL_CLASS(TQVQRDBCalc, TQVQRPrintable)
public:
  using TQVQRPrintable::TQVQRPrintable;
  TDataSource *DataSource = nullptr;
  std::string DataField;
  TQRCalcOperation Operation = qrcSum;
  std::string PrintMask;
  TQVQRBand *ResetBand = nullptr;
  void Build(TQVQuickReport &report, tl::report::TReportBand &band) override;
};

class TQVQRSysData : public TQVQRPrintable {
  TL_CLASS(TQVQRSysData, TQVQRPrintable)
public:
  using TQVQRPrintable::TQVQRPrintable;
  TQRSysDataType Data = qrsTime;
  std::string Text; // printed before the value
  void Build(TQVQuickReport &report, tl::report::TReportBand &band) override;
};

// An expression of the engine's language ("[...]" parts of a text are evaluated).
class TQVQRExpr : public TQVQRPrintable {
  TL_CLASS(TQVQRExpr, TQVQRPrintable)
public:
  using TQVQRPrintable::TQVQRPrintable;
  std::string Expression;
  void Build(TQVQuickReport &report, tl::report::TReportBand &band) override;
};

class TQVQRShape : public TQVQRPrintable {
  TL_CLASS(TQVQRShape, TQVQRPrintable)
public:
  using TQVQRPrintable::TQVQRPrintable;
  TQRShapeType Shape = qrsRectangle;
  TQRPen Pen;
  TQRBrush Brush;
  void Build(TQVQuickReport &report, tl::report::TReportBand &band) override;
};

// Base of printable controls of the program's own.
class TQVQRCustomControl : public TQVQRPrintable {
  TL_CLASS(TQVQRCustomControl, TQVQRPrintable)
public:
  using TQVQRPrintable::TQVQRPrintable;
  std::string Caption;
};

class TQVQRBand : public TComponent {
  TL_CLASS(TQVQRBand, TComponent)
public:
  explicit TQVQRBand(TComponent *AOwner);
  ~TQVQRBand() override;
  TQVQuickReport *Parent() const { return FParent; }
  void SetParent(TQVQuickReport *report);
  TQRBandType BandType = rbDetail;
  int Height = 40;
  int Width = 0;
  bool Enabled = true;
  bool ForceNewPage = false;
  TQVQRBand *LinkBand = nullptr; // a child band printed after this one
  TQRBandBeforePrintEvent BeforePrint;
  TQRBandAfterPrintEvent AfterPrint;
  const std::vector<TQVQRPrintable *> &Controls() const { return FControls; }
  std::string BandName() const; // the engine's name of the band

protected:
  void Notification(TComponent *c, TOperation op) override;

private:
  friend class TQVQRPrintable;
  friend class TQVQuickReport;
  TQVQuickReport *FParent = nullptr;
  std::vector<TQVQRPrintable *> FControls;
};

// A group header: a new group starts when the data field's (or expression's) value changes.
class TQVQRGroup : public TQVQRBand {
  TL_CLASS(TQVQRGroup, TQVQRBand)
public:
  explicit TQVQRGroup(TComponent *AOwner) : TQVQRBand(AOwner) { BandType = rbGroupHeader; }
  TDataSource *DataSource = nullptr;
  std::string DataField;
  std::string Expression; // of the engine's language, instead of a data field
  TQVQRBand *FooterBand = nullptr;
  int Level = 0;
};

// A sub-detail: the detail band runs over its data source for each record of the master.
class TQVQRDetailLink : public TComponent {
  TL_CLASS(TQVQRDetailLink, TComponent)
public:
  explicit TQVQRDetailLink(TComponent *AOwner);
  ~TQVQRDetailLink() override;
  TQVQuickReport *Parent() const { return FParent; }
  void SetParent(TQVQuickReport *report);
  TComponent *Master = nullptr; // the report (its detail band) or another detail link
  TDataSource *DataSource = nullptr;
  TQVQRBand *DetailBand = nullptr, *HeaderBand = nullptr, *FooterBand = nullptr;
  bool PrintBefore = false;
  TQRNeedDataEvent OnNeedData;

private:
  friend class TQVQuickReport;
  TQVQuickReport *FParent = nullptr;
};

class TQVQuickReport : public TComponent {
  TL_CLASS(TQVQuickReport, TComponent)
public:
  explicit TQVQuickReport(TComponent *AOwner);
  ~TQVQuickReport() override;

  std::string ReportTitle;
  TDataSource *DataSource = nullptr;
  TDataSet *DataSet = nullptr; // when no data source
  TPrinterOrientation Orientation = poPortrait;
  TQRPaperSize PaperSize = qrpDefault;
  int Columns = 1;
  double LeftMarginMM = 10, TopMarginMM = 10, RightMarginMM = 10, BottomMarginMM = 10;
  double ColumnMarginMM = 0;
  bool DisplayPrintDialog = false;
  bool RestartData = true;
  bool SQLCompatible = false;
  bool TitleBeforeHeader = true;
  int PageFrameWidth = 0;
  // Values expressions of the report reach by name; while the report runs its code changes
  // them through Report().Variables.
  std::map<std::string, Variant> Functions;
  TQRReportBeforePrintEvent BeforePrint;
  TQRNotifyOperationEvent AfterPrint;
  // Asked before each detail record when the report has no data set.
  TQRNeedDataEvent OnNeedData;
  std::function<void(TObject *Sender)> OnStartPage;

  const std::vector<TQVQRBand *> &Bands() const { return FBands; }
  TQVQRBand *BandOfType(TQRBandType t) const;

  // Generates the pages (the report's BeforePrint may cancel: then there are none).
  void Prepare();
  int PageCount() const { return FReport->PageCount(); }
  int PageNumber() const { return FReport->PageNumber(); }
  void Preview();
  void Print();
  void ExportToPdf(const std::string &fileName);
  // The engine's report of the last Prepare (its pages, for tests and the exports).
  tl::report::TReport &Report() { return *FReport; }

  // Used while building: the engine's name of a data set, registered on first use.
  std::string DataSetName(TDataSet *ds);
  TDataSet *MainDataSet() const;
  std::string DetailBandName() const;
  std::string DataBandOf(TDataSet *ds) const;
  static double PxToMm(double px) { return px * 25.4 / 96.0; }

protected:
  void Notification(TComponent *c, TOperation op) override;

private:
  friend class TQVQRBand;
  friend class TQVQRDetailLink;
  void Build();
  std::unique_ptr<tl::report::TReport> FReport;
  std::vector<TQVQRBand *> FBands;
  std::vector<TQVQRDetailLink *> FLinks;
  bool FCancelled = false;
};

// The later edition: the same components under its own names.
class TQuickRep : public TQVQuickReport {
  TL_CLASS(TQuickRep, TQVQuickReport)
public:
  using TQVQuickReport::TQVQuickReport;
};
class TQRBand : public TQVQRBand {
  TL_CLASS(TQRBand, TQVQRBand)
public:
  using TQVQRBand::TQVQRBand;
};
class TQRGroup : public TQVQRGroup {
  TL_CLASS(TQRGroup, TQVQRGroup)
public:
  using TQVQRGroup::TQVQRGroup;
};
class TQRSubDetail : public TQVQRDetailLink {
  TL_CLASS(TQRSubDetail, TQVQRDetailLink)
public:
  using TQVQRDetailLink::TQVQRDetailLink;
};
class TQRLabel : public TQVQRLabel {
  TL_CLASS(TQRLabel, TQVQRLabel)
public:
  using TQVQRLabel::TQVQRLabel;
};
class TQRDBText : public TQVQRDBText {
  TL_CLASS(TQRDBText, TQVQRDBText)
public:
  using TQVQRDBText::TQVQRDBText;
};
class TQRSysData : public TQVQRSysData {
  TL_CLASS(TQRSysData, TQVQRSysData)
public:
  using TQVQRSysData::TQVQRSysData;
};
class TQRExpr : public TQVQRExpr {
  TL_CLASS(TQRExpr, TQVQRExpr)
public:
  using TQVQRExpr::TQVQRExpr;
};
class TQRShape : public TQVQRShape {
  TL_CLASS(TQRShape, TQVQRShape)
public:
  using TQVQRShape::TQVQRShape;
};
