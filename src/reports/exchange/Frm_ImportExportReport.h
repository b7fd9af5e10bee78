#pragma once
// "Importeer / exporteer rapporten": the wizard that writes a designable report to a report
// exchange file and reads one into this administration. Export walks the action page, the
// report page and the description page; import finishes from the action page. The import
// itself is a class operation, so that the database update steps install the report files
// delivered with a version without the window.

#include <string>

#include "ui/Frm_QuorvanelDialogs.h"

class TPageControl;
class TTabSheet;
class TRadioGroup;
class TFilenameEdit;
class TPanel;
class TLabel;
class TEdit;
class TCheckBox;
class TMemo;
class TButton;
class TTimer;
class TdxDBGrid;
class TDataSource;
class TkbmMemTable;
class TUniQvQuery;
class TStrings;

class TfrmImportExportReport : public TfrmVRNOWizardForm {
  TL_CLASS(TfrmImportExportReport, TfrmVRNOWizardForm)
public:
  explicit TfrmImportExportReport(TComponent *AOwner);

  TPageControl *pgcWizard = nullptr;
  TTabSheet *tsSelectAction = nullptr;
  TTabSheet *tsSelectReports = nullptr;
  TTabSheet *tsDesc = nullptr;
  TRadioGroup *rgActions = nullptr;
  TFilenameEdit *edtFileName = nullptr;
  TPanel *pnlOverwrite = nullptr;
  TLabel *Label1 = nullptr;
  TLabel *lblReportName = nullptr;
  TLabel *lblExists = nullptr;
  TLabel *lblNewName = nullptr;
  TEdit *edNewName = nullptr;
  TCheckBox *cbOverwrite = nullptr;
  TLabel *lblRepExists = nullptr;
  TMemo *memMessages = nullptr;
  TButton *btnPrev = nullptr;
  TButton *btnNext = nullptr;
  TButton *btnVooltoinen = nullptr;
  TButton *btnAfsluiten = nullptr;
  TTimer *Timer1 = nullptr;
  TdxDBGrid *grdReports = nullptr;
  TdxDBGrid *grdDesc = nullptr;

  TkbmMemTable *kbmReports = nullptr;
  TDataSource *dsReports = nullptr;
  TUniQvQuery *tblWFD = nullptr;
  TUniQvQuery *tblDesc = nullptr;
  TDataSource *dsDesc = nullptr;
  TUniQvQuery *isQry = nullptr;

  bool ReportExistsFlag = false;

  // Prepares the wizard and shows it modally (also when it is opened as a modal window).
  int ShowWizard();
  int ShowModal() override;

  // The activity of the right to design reports: who holds it may accept an imported script.
  static constexpr int kReportDesignActivity = 950;
  static long long ImportReportFile(const std::string &FileName, TStrings *Log, int ReportOrder, bool Overwrite,
                                    const std::string &NewName);
  void ExportReport();
  static void ReadReportInfo(const std::string &FileName, std::string &Name, std::string &Group);
  static bool ReportExists(const std::string &Name, const std::string &Group);
  void ShowFileInfo(const std::string &FileName);
  static int NextReportTabValue();

  void FormCreate(TObject *Sender);
  void rgActionsClick(TObject *Sender);
  void edtFileNameChange(TObject *Sender);
  void btnNextClick(TObject *Sender);
  void btnPrevClick(TObject *Sender);
  void btnVooltoinenClick(TObject *Sender);
  void Timer1Timer(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void Prepare();
  void SetButtons(bool back, bool next, bool finish);
  bool FPrepared = false;
};
