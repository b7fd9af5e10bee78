#pragma once
// TfrmMainReportDesigner: the report designer hub. It lists the designable reports of one set
// (a report data module class, an overview window class and a report group, all three told by
// the opener) and creates, designs, copies, deletes and sets the properties of them through the
// set's data module. Openers reach it through the open-forms registry and configure it with
// three messages: WM_APP + 105 (the group), WM_APP + 103 (the data module's class name) and
// WM_APP + 104 (the overview window's class name), the names as zero-terminated texts.

#include <string>

#include "ui/Frm_QuorvanelHoofdModule.h"
#include "reports/design/DM_QVDesignReport.h"

class TcxGrid;
class TcxGridDBTableView;
class TcxGridColumn;
class TPopupMenu;
class TSplitter;

constexpr unsigned WM_REPORTDESIGNER_CLASSGROUP = 0x8000 + 103; // WM_APP + 103
constexpr unsigned WM_REPORTDESIGNER_PRINTFORM = 0x8000 + 104;  // WM_APP + 104
constexpr unsigned WM_REPORTDESIGNER_GROUP = 0x8000 + 105;      // WM_APP + 105

class TfrmMainReportDesigner : public TfrmQuorvanelHoofdModule {
  TL_CLASS(TfrmMainReportDesigner, TfrmQuorvanelHoofdModule)
public:
  explicit TfrmMainReportDesigner(TComponent *AOwner) : TfrmQuorvanelHoofdModule(AOwner) {}
  ~TfrmMainReportDesigner() override;

  std::string ReportClassGroupName;
  std::string PrintFormClassName;
  int ReportGroup = 0;
  TDMQVDesignReport *DesignModule = nullptr;

  TPanel *pnlReports = nullptr;
  TSplitter *splReports = nullptr;
  TPanel *pnlPreview = nullptr;
  TcxGrid *grdReports = nullptr;
  TcxGridDBTableView *grdTableView = nullptr;
  TcxGridColumn *grdTableViewID = nullptr, *grdTableViewDescription = nullptr, *grdTableViewTabName = nullptr,
                *grdTableViewTabID = nullptr, *grdTableViewOrder = nullptr, *grdTableViewToegevoegd = nullptr,
                *grdTableViewGewijzigd = nullptr, *grdTableViewSubTabName = nullptr;
  TAction *actProperties = nullptr;
  TPopupMenu *pmuReports = nullptr;

  void SetReportGroup(int Group);
  void SetReportClassGroupName(const std::string &Name);
  void SetPrintFormClassName(const std::string &Name);
  void Refresh(int ReportId);
  // The ID of the focused row, -1 when the list is empty.
  int FocusedReportId();

  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;

  void FormCreate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void WndProc(TMessage &message) override;

  void actKopierenExecute(TObject *Sender);
  void actPropertiesExecute(TObject *Sender);
  void actOverzichtenExecute(TObject *Sender);
  void actRefreshHoofdModuleExecute(TObject *Sender);
  void grdReportsEnter(TObject *Sender);
  void grdReportsExit(TObject *Sender);

  // The registry key of the saved grid layout of an overview window class.
  static std::string LayoutKey(const std::string &PrintFormClassName);
  // The service code accepted in this program run (empty: none yet).
  static std::string &ServiceCode();
  static void ResetServiceCode() { ServiceCode().clear(); }

protected:
  void BindComponents() override;

private:
  void FocusedReportChanged();
  void UpdateActions();
  void BindGrid();
  void UnbindGrid();
  // Asks for the service code before a protected report is changed; true to go on.
  bool ServiceCodeAccepted();
  // Runs the work; a failure is shown to the user and the list stays as it was.
  void Guarded(const std::function<void()> &work);
  bool FProtected = false;
};
