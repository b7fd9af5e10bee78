#pragma once
// The banded report engine. A report definition is a page setup and a list of bands; each band
// holds printable objects placed in millimetres from the band's top left corner. Preparing the
// report runs its data bands over their data sets and lays the bands out on pages (a band is
// never split: when it does not fit it starts the next page). The prepared pages are plain
// records of what stands where, so that tests, the preview, the printer, PDF and the exports
// all read the same page model.
//
//   tl::report::TReport r;
//   r.Title = "Omzet";
//   auto &hdr = r.AddBand(tl::report::bkPageHeader, "Header", 12);
//   hdr.AddText(0, 0, 80, 6, "[REPORTTITLE]");
//   auto &data = r.AddBand(tl::report::bkMasterData, "Data", 5);
//   data.DataSet = qryOmzet;
//   data.AddText(0, 0, 40, 5, "[qryOmzet.NAAM]");
//   r.Prepare();
//   r.SaveToPdf("/tmp/omzet.pdf");
//
// Texts hold literal text and expressions in square brackets: data fields ("[NAAM]",
// "[qryOmzet.NAAM]"), variables, system data (DATE, TIME, DATETIME, PAGE, PAGE#, TOTALPAGES,
// REPORTTITLE, LINE), arithmetic, comparisons, and the functions SUM, COUNT, AVG, MIN, MAX, IIF,
// FORMATFLOAT, UPPER, LOWER, TRIM, COPY plus user functions.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/ReportData.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"

class TDataSet;
class TPrinter;
class TComponent;
class TCustomForm;
struct TPageSetup;

TL_DECLARE_EXCEPTION(EReportError, Exception)

namespace tl::report {

enum TBandKind {
  bkTitle,
  bkPageHeader,
  bkPageFooter,
  bkSummary,
  bkMasterData,
  bkDetailData,
  bkDataHeader, // printed before the records of its data band
  bkDataFooter, // printed after them
  bkGroupHeader,
  bkGroupFooter,
  bkChild,
};

enum TObjectKind { okText, okLine, okShape, okPicture, okRichText, okCheckBox };
enum TShapeKind { skRectangle, skEllipse, skHorLine, skVertLine, skTopAndBottom, skRightAndLeft, skRoundRect };
enum TTextAlign { taLeftJustify, taRightJustify, taCenter };

const char *BandKindName(TBandKind k);
bool BandKindFromName(const std::string &name, TBandKind &k);

struct TReportFont {
  std::string Name = "Arial";
  double Size = 10; // points
  bool Bold = false, Italic = false, Underline = false;
  uint32_t Color = 0; // 0xBBGGRR
  bool operator==(const TReportFont &) const = default;
};

class TReportBand;

// One printable object of a band. Positions and sizes in millimetres inside the band.
struct TReportObject {
  TObjectKind Kind = okText;
  std::string Name;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  // Text: literal text with [expressions]. Check box: the expression that checks it (empty:
  // checked). Rich text: HTML with [expressions].
  std::string Text;
  TReportFont Font;
  TTextAlign Alignment = taLeftJustify;
  bool WordWrap = false;
  // FormatFloat mask for numeric results of the text's expressions ("#,##0.00").
  std::string DisplayFormat;
  // Shapes, lines and check boxes.
  TShapeKind Shape = skRectangle;
  double PenWidth = 0.2; // millimetres
  uint32_t PenColor = 0;
  bool Filled = false;
  uint32_t BrushColor = 0xFFFFFF;
  // Pictures: the image file's bytes (PNG, JPEG, BMP), stretched into the box.
  std::shared_ptr<const std::string> Picture;
  bool KeepAspect = true;
  // Check boxes: the texts of a field value that mean checked; any other value than
  // UncheckedValue checks the box; null leaves it empty.
  std::string CheckedValue = "T", UncheckedValue = "F";
  // Name of the report script's procedure run before the object prints (designed reports).
  std::string ScriptOnBeforePrint;
  // Called with the text about to print; may change it (code-built reports).
  std::function<void(TReportObject &, std::string &)> OnPrint;
  // Called with the check state about to print (code-built reports).
  std::function<void(TReportObject &, bool &)> OnCheck;
};

class TReport;

class TReportBand {
public:
  TBandKind Kind = bkMasterData;
  std::string Name;
  double Height = 5; // millimetres
  bool Visible = true;
  // Data bands: the data set run through (none: the band prints once).
  TDataSet *DataSet = nullptr;
  // Detail data bands: the name of the data band whose records they follow.
  std::string Master;
  // Group headers: the data band they group and the expression whose change starts a group.
  // Data headers and footers: the data band they belong to. Group footers: their header.
  std::string DataBand;
  std::string Condition;
  std::string GroupHeader;
  // A band printed right after this one, each time this one prints.
  std::string Child;
  bool StartNewPage = false;
  // Page header and footer on the first and last page.
  bool PrintOnFirstPage = true;
  bool PrintOnLastPage = true;
  // Data bands: print the band's headers and footers when the data set is empty.
  bool PrintIfEmpty = false;
  std::vector<TReportObject> Objects;
  // Names of the report script's procedures run before and after the band prints (designed
  // reports).
  std::string ScriptOnBeforePrint, ScriptOnAfterPrint;
  // Data bands without data set: asked before each record whether another one follows.
  std::function<bool()> OnNeedData;
  // May veto the band for this occasion.
  std::function<void(TReportBand &, bool &)> BeforePrint;
  std::function<void(TReportBand &, bool)> AfterPrint;

  TReportObject &AddText(double l, double t, double w, double h, const std::string &text,
                         TTextAlign align = taLeftJustify);
  TReportObject &AddLine(double l, double t, double w, double h);
  TReportObject &AddShape(TShapeKind s, double l, double t, double w, double h);
  TReportObject &AddObject(const TReportObject &o);
  TReportObject *FindObject(const std::string &name);
};

// What was placed on a prepared page, in millimetres from the paper's top left corner.
struct TPageItem {
  TObjectKind Kind = okText;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  std::string Text;
  TReportFont Font;
  TTextAlign Alignment = taLeftJustify;
  bool WordWrap = false;
  TShapeKind Shape = skRectangle;
  double PenWidth = 0.2;
  uint32_t PenColor = 0;
  bool Filled = false;
  uint32_t BrushColor = 0xFFFFFF;
  std::shared_ptr<const std::string> Picture;
  bool KeepAspect = true;
  bool Checked = false;
  // Numeric value of a text whose whole content is one numeric expression (for spreadsheets).
  bool IsNumber = false;
  double Number = 0;
};

struct TPlacedBand {
  std::string Name;
  TBandKind Kind;
  double Top, Height;
};

struct TPreparedPage {
  std::vector<TPageItem> Items;
  std::vector<TPlacedBand> Bands;
  // The page's texts from top to bottom, left to right, one line per row of items.
  std::vector<std::string> TextLines() const;
};

struct TReportPage {
  std::string PaperName = "A4";
  double PaperWidth = 210, PaperHeight = 297; // portrait measures
  bool Landscape = false;
  double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;
  double Width() const { return Landscape ? PaperHeight : PaperWidth; }
  double Height() const { return Landscape ? PaperWidth : PaperHeight; }
  void SetPaper(const std::string &name); // A3, A4, A5, Letter, Legal; EReportError otherwise
  // From and to the printer layer's page setup (what the page-setup dialog chooses).
  void Assign(const TPageSetup &setup);
  void AssignTo(TPageSetup &setup) const;
};

class TCompiledText;

// A function of the program offered to report scripts and expressions: its declaration
// ("function FromDate: TDateTime"), the category under which the designer lists it and a help
// line. The program answers calls through OnUserFunction.
struct TReportFunctionInfo {
  std::string Declaration, Category, Description;
};

class TReport {
public:
  TReport();
  ~TReport();
  TReport(const TReport &) = delete;
  TReport &operator=(const TReport &) = delete;

  std::string Title;
  TReportPage Page;
  bool TitleBeforeHeader = false;
  // The report's own script (Pascal-like), stored with the definition; its main block runs
  // before the report is prepared and its procedures answer the bands' and objects' events.
  std::string Script;
  // Set on a definition that came in from an exchange file: its script does not run until a
  // user with the right to design reports accepted the import. Stored with the definition.
  bool ScriptAwaitingAcceptance = false;
  // The program's functions registered for this run (not stored with the definition).
  std::vector<TReportFunctionInfo> Functions;
  // Report variables and parameters, reached by name in expressions.
  std::map<std::string, Variant> Variables;
  // Functions of the program; answers true when it knows the name.
  std::function<bool(const std::string &upperName, const std::vector<Variant> &args, Variant &result)> OnUserFunction;
  // Data sets reached by name in expressions ("[qryOmzet.NAAM]") and in stored definitions.
  std::map<std::string, TDataSet *> DataSets;
  // The report script's side (designed reports; the report component installs them):
  // OnPrepareScript runs first when the report is prepared, before the data components open;
  // OnScriptEvent runs the procedure that a band's or object's ScriptOnBeforePrint or
  // ScriptOnAfterPrint names, with that band or object as sender; OnKnowsName tells the
  // expressions which further names they may use without arguments (the script's variables and
  // functions), each answered through OnUserFunction. Whatever they raise stops the run.
  std::function<void(TReport &)> OnPrepareScript;
  std::function<void(const std::string &procedure, TReportBand *band, TReportObject *object)> OnScriptEvent;
  std::function<bool(const std::string &upperName)> OnKnowsName;
  // Called before the report is run, and when each new page starts.
  std::function<void(TReport &)> BeforePrint;
  std::function<void(TReport &, int)> OnStartPage;

  // Data components the definition holds (queries, tables, memory tables, connections); their
  // data sets are reached under their names as DataSets are.
  TReportDataComponent &AddDataComponent(std::unique_ptr<TReportDataComponent> component);
  TReportDataComponent *FindDataComponent(const std::string &name);
  const std::vector<std::unique_ptr<TReportDataComponent>> &DataComponents() const { return FDataComponents; }
  // The value of an expression over the report's variables, data sets and functions, outside a
  // band (report parameters, the values handed to query parameters).
  Variant Calc(const std::string &expression);

  TReportBand &AddBand(TBandKind kind, const std::string &name, double height);
  TReportBand *FindBand(const std::string &name);
  std::vector<std::unique_ptr<TReportBand>> &Bands() { return FBands; }
  // Drops the bands, the script and the prepared pages.
  void Clear();

  // Runs the report: every page generated, the data sets left on their first record. With
  // keepPages the pages of the earlier runs stay in front of the new ones. A run that fails
  // leaves no pages of its own behind.
  void Prepare(bool keepPages = false);
  void EnsurePrepared(); // Prepare when it has not run since the last change
  bool Prepared() const { return FPrepared; }
  const std::vector<TPreparedPage> &Pages() const { return FPages; }
  int PageCount() const { return static_cast<int>(FPages.size()); }
  // Number of the page being generated (1-based) while preparing.
  int PageNumber() const { return FPageNo; }

  // Outputs of the prepared report (Prepare runs first when it has not run).
  void SaveToPdf(const std::string &fileName);
  std::string PdfBytes();
  void Print(TPrinter *printer = nullptr); // the process-wide printer when none
  // One picture per page: "name.png" gives name.png for one page, name_1.png, name_2.png ...
  // for more; the ending chooses the format (png, jpg, bmp). Returns the files written.
  std::vector<std::string> SaveToPictures(const std::string &fileName, int dpi = 150);
  void SaveToText(const std::string &fileName);
  std::string AsText();
  void SaveToHtml(const std::string &fileName);
  std::string AsHtml();
  void SaveToXlsx(const std::string &fileName);

  // Definitions in our XML format. Data sets are named; loading binds them through DataSets.
  std::string SaveToXml() const;
  void LoadFromXml(const std::string &xml);
  void SaveToFile(const std::string &fileName) const;
  void LoadFromFile(const std::string &fileName);

  // The preview window (modal through the dialog service).
  int ShowPreview();

private:
  friend class TReportRunner;
  std::vector<std::unique_ptr<TReportDataComponent>> FDataComponents;
  std::vector<std::unique_ptr<TReportBand>> FBands;
  std::vector<TPreparedPage> FPages;
  bool FPrepared = false;
  int FPageNo = 0;
};

// Paints one prepared page onto a native painter (a QPainter*) at the given dots per inch,
// the page's top left corner at the painter's origin.
void PaintPage(const TReport &report, int index, void *painter, double dpi);
// Paints items laid out as a page (the designer paints its bands this way).
void PaintPreparedPage(const TPreparedPage &page, void *painter, double dpi);

// The preview window's own texts, shown through one replaceable function that answers the
// text to show for the engine's English text (the program installs its translations).
using PreviewTextFunction = std::function<std::string(const std::string &englishText)>;
void SetPreviewTextHook(PreviewTextFunction hook);
std::string PreviewText(const std::string &englishText);
// The English texts of the preview that the hook is asked about.
const std::vector<std::string> &PreviewTexts();

// The preview window of a prepared report: paging, zoom, search, print and export.
TCustomForm *NewReportPreviewForm(TComponent *owner, TReport *report);

} // namespace tl::report
