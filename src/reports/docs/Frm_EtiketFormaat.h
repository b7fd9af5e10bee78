#pragma once
// Address labels. "Etiketten afdrukken" (TFrm_EtiketFormaat) lets the user describe the sheet
// of self-adhesive labels (margins, label height, text offset, labels per row) and keeps those
// values between runs; it hands them over as a TFormatEtiket. TQRLabels is the label report:
// up to five lines per label (name, attention line, street with house number, postcode with
// city, country), labels in HorizontalCount columns across the sheet, rows from the top margin
// down, each label LabelHeight high. LayoutLabels lays the report out from a format as every
// calling screen does.

#include <memory>
#include <string>

#include "platform/report/QuickRpt.h"
#include "platform/vcl/Graphics.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TvizRealEdit;
class TvizIntegerEdit;
class TRadioButton;
class TComboBox;
class TLabel;
class TGroupBox;
class TButton;
class TFontDialog;
class TUniQvQuery;
class TDataSet;

class TFormatEtiket {
public:
  int VerticalCount = 7;
  int HorizontalCount = 3;
  double TopMargin = 1.0;
  double BottomMargin = 1.0;
  double SideMargin = 1.0;
  double TextOffsetTop = 0.5;
  double TextOffsetLeft = 0.5;
  double LabelHeight = 3.7;
  std::string PaperSize = "A4";
};

class TFrm_EtiketFormaat : public TFrmQuorvanelOkCancel {
  TL_CLASS(TFrm_EtiketFormaat, TFrmQuorvanelOkCancel)
public:
  explicit TFrm_EtiketFormaat(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}

  TvizRealEdit *Edt_kopmarge = nullptr, *Edt_zijmarge = nullptr, *Edt_ondermarge = nullptr;
  TvizRealEdit *Edt_hoogpitch = nullptr, *Edt_hooglabel = nullptr, *Edt_breedlabel = nullptr;
  TvizIntegerEdit *Edt_aanthorizontaal = nullptr, *Edt_aantverticaal = nullptr;
  TComboBox *Cmb_papierformaat = nullptr;
  TLabel *lblPapierformaat = nullptr, *lblUitleg = nullptr;
  TRadioButton *rbprintlist = nullptr, *rbprintselectie = nullptr;
  TRadioButton *rdbSorteerNummer = nullptr, *rdbSorteerNaam = nullptr;
  TButton *btnFont = nullptr;
  TFontDialog *FontDialog1 = nullptr;

  std::unique_ptr<TFormatEtiket> FormatRecord;
  std::unique_ptr<TFont> LabelFont;

  void FormCreate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void FormDestroy(TObject *Sender) override;
  void ApplyEdits();
  void FontClick(TObject *Sender);

  // Where the values are kept between runs (the current user's registry).
  static std::string StorageKey();

protected:
  void CreateComponents() override;

private:
  void RestoreValues();
  void StoreValues();
};

class TQRLabels : public TComponent {
  TL_CLASS(TQRLabels, TComponent)
public:
  explicit TQRLabels(TComponent *AOwner);
  ~TQRLabels() override;

  // A4 portrait, millimetres, all margins 0, one column at creation.
  std::string ReportTitle;
  int Columns = 1;
  double LeftMarginMM = 0, TopMarginMM = 0, BottomMarginMM = 0, ColumnSpaceMM = 0;
  TQRBand *QrTopMargin = nullptr, *QREtiket = nullptr, *QrBottomMargin = nullptr;
  // The detail band's height in millimetres (the band's height is the same in pixels).
  double EtiketHeightMM = 112 * 25.4 / 96;
  TQRDBText *QRNAAM = nullptr;
  TQRLabel *qrlblTav = nullptr;
  TQRExpr *QRLINE2 = nullptr, *QRLINE3 = nullptr, *QRLINE4 = nullptr;
  // Left of every line in millimetres inside its label.
  double LineLeftMM = 8 * 25.4 / 96;
  TUniQvQuery *qryetiketten = nullptr;

  void QRNAAMPrint(TObject *Sender, std::string &Value);
  // The printed person's name from the data set of QRNAAM.
  std::string ContactName();

  // Generates the pages from the query (opened when it is not).
  void Prepare();
  void Preview();
  tl::report::TReport &Report() { return *FReport; }

private:
  TDataSet *LabelData() const;
  std::string FieldText(const char *name) const;
  std::string LineText(TQRExpr *line) const;
  std::unique_ptr<tl::report::TReport> FReport;
};

// The steps every calling screen takes after the dialog said OK: the report's bands, columns,
// margins, line positions and font from the format; the country line only when the session
// has the country activity.
void LayoutLabels(TQRLabels *Report, const TFormatEtiket &Format, const TFont &LabelFont, bool PrintCountry);
