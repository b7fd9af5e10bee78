#pragma once
// TDMReporting: the base of the document print modules (invoices, work orders, reminders,
// articles, leave requests, sign-on and sign-off forms, personnel passes). Their layouts are
// stored reports of one kind in TBL_WORKFLOW_DESC; the module prints, previews or writes them to
// PDF with its own data sets, copies them, opens them in the report designer and post-processes
// written PDF files with the PDF tool (watermark, appended documents).
//
// The designer, the report picker and the PDF tool are reached through the designer dialog's
// hooks and the shell service, so the module holds no window code.

#include <functional>
#include <string>

#include "db/DM_Quorvanel.h"
#include "platform/rtl/Classes.h"
#include "reports/data/frxClass.h"

class TFrmQvOverzichten;
class TReportItem;

// The layout designer dialog of the print modules: it binds a stored layout to the data sets
// the module offers by name and previews, prints or exports it; editing goes to the report
// designer the program installs.
class TQRepDesignerDialog : public TComponent {
  TL_CLASS(TQRepDesignerDialog, TComponent)
public:
  explicit TQRepDesignerDialog(TComponent *owner = nullptr);
  ~TQRepDesignerDialog() override;

  std::string DefaultDatabase = "Quorvanel";
  std::string DatabaseList = "quorvanel";
  std::string FileExtension = ".QR2";
  std::string Filter = "Reports|*.QR2";
  bool UseDataModules = true;
  bool PrinterSettings = false;
  bool AllowSQLEdit = true, AllowDatasetEdit = true;
  // Names of the data sets a layout may use: components of the owner with these names.
  TStringList DatasetNames;

  // The layout made ready to run: definition loaded, data sets bound.
  tl::report::TReport &LoadReport(const std::string &definition);
  void Preview(const std::string &definition);
  void Print(const std::string &definition);
  void ExportToPdf(const std::string &definition, const std::string &fileName);
  // Opens the designer on the definition; true when the designer loaded it (and the caller
  // stores what it gave back). Without an installed designer nothing opens and false comes back.
  bool EditReport(std::string &definition, const std::string &caption, bool newReport);

  // The report designer of the program: edits the definition in place; true when it loaded it.
  using TDesignerHook = std::function<bool(std::string &definition, const std::string &caption, bool newReport,
                                           const std::vector<std::string> &datasetNames)>;
  static TDesignerHook SetDesignerHook(TDesignerHook hook);

private:
  std::unique_ptr<TfrxReport> FReport;
};

class TDMReporting : public TDMQuorvanel {
  TL_CLASS(TDMReporting, TDMQuorvanel)
public:
  explicit TDMReporting(TComponent *owner = nullptr);
  ~TDMReporting() override;

  TUniQvQuery *QryReports = nullptr;
  TUniQvQuery *qryZLReportclass = nullptr;
  TUniQvQuery *QrySource = nullptr;
  TUniQvQuery *Qry = nullptr;
  TUniQvQuery *Bedrijfsgegevens = nullptr;
  TDataSource *DsBedrijfs = nullptr;
  TQRepDesignerDialog *ReportDesignerDia = nullptr;

  int ReportKind = 0;
  bool SuppressOutput = false;
  TFrmQvOverzichten *OverviewForm = nullptr;
  TReportItem *ReportItem = nullptr;
  int ReportId = 0;
  std::string PdfFolder, PdfFileName;
  bool PdfExported = false;
  bool ReminderMode = false;
  const std::string &LastError() const { return FLastError; }
  void SetLastError(const std::string &text);

  using TReportEvent = std::function<void(int kind, const std::string &name, int arg, TQRepDesignerDialog *dialog)>;
  using TBeforePrintEvent =
      std::function<void(int reportId, const std::string &name, int arg, TQRepDesignerDialog *dialog, bool &Cancel)>;
  TReportEvent OnBeforeNewReport, OnAfterNewReport, OnBeforeEditReport, OnAfterEditReport, OnAfterPrintReport;
  TBeforePrintEvent OnBeforePrintReport;

  void DataModuleCreate();
  void SetReportKind(int Kind);
  void RunReport(bool Preview, int ReportId);
  void ChooseAndPreviewReport(int Kind, const std::string &SelectionName, bool Choose, int ReportId);
  int ChooseReport(const std::string &SelectionName);
  void NewReport(int Kind, const std::string &SelectionName);
  void EditReport(int Kind, const std::string &SelectionName, bool Choose, int ReportId);
  int CopyReport(const std::string &Description, int SourceId);
  void ExportReportToPdf(int ReportId);
  bool PostProcessPdf(int SettingsModule, const std::string &FileName, bool Watermark, const TStrings *Attachments);

  // ---- virtual operations, in their given order
  virtual void ResetDatasets() {}
  virtual void NotifyError() {}

  // The report picker (the selection form registered under a name); the user interface installs
  // it. Answers whether a row was chosen, with its value and description.
  using TSelectHook = std::function<bool(const std::string &selectionName, std::string &value, std::string &description)>;
  static TSelectHook SetSelectHook(TSelectHook hook);
  // The text the name prompt of a new layout answers; false when cancelled.
  using TInputHook = std::function<bool(const std::string &title, const std::string &prompt, std::string &value)>;
  static TInputHook SetInputHook(TInputHook hook);

protected:
  void AfterConstruction() override;

private:
  enum TPdfMode { pmWatermark, pmAppend };
  bool RunPdfTool(int SettingsModule, const std::string &FileName, TPdfMode Mode, const TStrings *Attachments);
  bool LocateReport(int id);
  void ReportMissing(int id, int kind);
  std::string FLastError;
};

namespace tl::reportdata {
// Where the PDF tool is run from: the program's "pdftk" folder when it holds the tool, else the
// tool on the search path. Cleared when the program ends.
std::string PreparePdfTool();
void ClearPdfTool();
} // namespace tl::reportdata
