#include "reports/design/ui/Frm_MainReportDesigner.h"

#include "core/objects/AlgFiles.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "platform/grid/cxGrid.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Registry.h"
#include "reports/design/ui/Frm_ReportProperties.h"
#include "reports/overview/Frm_QvOverzichten.h"
#include "ui/FormResources.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmMainReportDesigner, TfrmQuorvanelHoofdModule)
TL_FORM_RESOURCE(TfrmMainReportDesigner, Frm_MainReportDesigner)

// Scripts read and set the three settings as the messages do.
TL_PUBLISHED(TfrmMainReportDesigner) {
  P.String("ReportClassGroupName", [](const TfrmMainReportDesigner *f) { return f->ReportClassGroupName; },
           [](TfrmMainReportDesigner *f, const std::string &v) { f->SetReportClassGroupName(v); });
  P.String("PrintFormClassName", [](const TfrmMainReportDesigner *f) { return f->PrintFormClassName; },
           [](TfrmMainReportDesigner *f, const std::string &v) { f->SetPrintFormClassName(v); });
  P.Integer("ReportGroup", [](const TfrmMainReportDesigner *f) { return f->ReportGroup; },
            [](TfrmMainReportDesigner *f, int v) { f->SetReportGroup(v); });
  P.Object<TActionList>("aclHoofdModule", [](const TfrmMainReportDesigner *f) { return f->aclHoofdModule; });
  P.Method<TNotifyEvent>("actKopierenExecute", &TfrmMainReportDesigner::actKopierenExecute);
  P.Method<TNotifyEvent>("actPropertiesExecute", &TfrmMainReportDesigner::actPropertiesExecute);
  P.Method<TNotifyEvent>("actOverzichtenExecute", &TfrmMainReportDesigner::actOverzichtenExecute);
  P.Method<TNotifyEvent>("actRefreshHoofdModuleExecute", &TfrmMainReportDesigner::actRefreshHoofdModuleExecute);
}

namespace {
// The designable report modules show their properties in this window.
const bool dialogInstalled = (TDMQVDesignReport::SetReportPropertiesDialog(&TfrmReportProperties::Execute), true);

struct TColumnDef {
  TcxGridColumn *TfrmMainReportDesigner::*Member;
  const char *Name, *Caption, *Field;
  bool Visible;
  int Width;
};
const TColumnDef kColumns[] = {
    {&TfrmMainReportDesigner::grdTableViewID, "grdTableViewID", "ID", "ID", true, 50},
    {&TfrmMainReportDesigner::grdTableViewDescription, "grdTableViewDescription", "Description", "Description", true, 250},
    {&TfrmMainReportDesigner::grdTableViewTabName, "grdTableViewTabName", "TabName", "Tab", true, 120},
    {&TfrmMainReportDesigner::grdTableViewTabID, "grdTableViewTabID", "TabID", "TabID", false, 40},
    {&TfrmMainReportDesigner::grdTableViewOrder, "grdTableViewOrder", "Order", "ReportOrder", true, 50},
    {&TfrmMainReportDesigner::grdTableViewToegevoegd, "grdTableViewToegevoegd", "Toegevoegd", "WFD_DATE_INSERTED", true, 110},
    {&TfrmMainReportDesigner::grdTableViewGewijzigd, "grdTableViewGewijzigd", "Gewijzigd op", "WFD_DATE_MODIFIED", true, 110},
    {&TfrmMainReportDesigner::grdTableViewSubTabName, "grdTableViewSubTabName", "SubTabName", "SUBTAB", true, 100},
};
} // namespace

std::string &TfrmMainReportDesigner::ServiceCode() {
  static std::string code;
  return code;
}

std::string TfrmMainReportDesigner::LayoutKey(const std::string &PrintFormClassName) {
  return "Software\\Quorvanel\\FrmMainReportDesigner\\Grids\\" + PrintFormClassName;
}

TfrmMainReportDesigner::~TfrmMainReportDesigner() {
  if (grdTableView) UnbindGrid();
  if (DesignModule) DesignModule->Free();
  DesignModule = nullptr;
}

void TfrmMainReportDesigner::BindComponents() {
  TfrmQuorvanelHoofdModule::BindComponents();
  Bind(pnlReports, "pnlReports");
  Bind(splReports, "splReports");
  Bind(pnlPreview, "pnlPreview");
  Bind(actProperties, "actProperties");
  Bind(pmuReports, "pmuReports");
  actProperties->SetActionList(aclHoofdModule);
  grdReports = new TcxGrid(this);
  grdReports->SetName("grdReports");
  grdReports->SetParent(pnlReports);
  grdReports->SetAlign(alClient);
  grdReports->SetPopupMenu(pmuReports);
  grdTableView = new TcxGridDBTableView(this);
  grdTableView->SetName("grdTableView");
  grdTableView->SetGroupByBox(false);
  grdTableView->SetEditing(false);
  grdTableView->SetIncSearchOption(true);
  grdTableView->SetColumnAutoWidth(true);
  grdReports->AddLevel()->SetGridView(grdTableView);
  for (const auto &c : kColumns) {
    TcxGridColumn *col = grdTableView->CreateColumn();
    col->SetName(c.Name);
    col->SetCaption(TranslateText(c.Caption));
    col->SetVisible(c.Visible);
    col->SetWidth(c.Width);
    col->SetEditing(false);
    this->*c.Member = col;
  }
  grdReports->OnEnter = [this](TObject *s) { grdReportsEnter(s); };
  grdReports->OnExit = [this](TObject *s) { grdReportsExit(s); };
  // The actions of the hub base that this window carries out itself.
  Action("actKopieren")->OnExecute = [this](TObject *s) { actKopierenExecute(s); };
  Action("actOverzichten")->OnExecute = [this](TObject *s) { actOverzichtenExecute(s); };
  Action("actRefreshHoofdModule")->OnExecute = [this](TObject *s) { actRefreshHoofdModuleExecute(s); };
}

void TfrmMainReportDesigner::FormCreate(TObject *Sender) {
  TfrmQuorvanelHoofdModule::FormCreate(Sender);
  ModuleName = TranslateText("Reports");
  const std::pair<const char *, const char *> captions[] = {
      {"ActNieuw", "New"},           {"ActWijzigen", "Edit"},          {"actVerwijderen", "Delete"},
      {"actKopieren", "Copy"},       {"actOverzichten", "Reports"},    {"actRefreshHoofdModule", "Refresh"},
      {"actOpslaan", "Save"}};
  for (auto &[name, caption] : captions)
    if (TAction *a = Action(name)) a->SetCaption(TranslateText(caption));
  UpdateActions();
}

// ---------------------------------------------------------------- configuration

void TfrmMainReportDesigner::WndProc(TMessage &message) {
  switch (message.Msg) {
  case WM_REPORTDESIGNER_GROUP:
    SetReportGroup(static_cast<int>(message.LParam));
    return;
  case WM_REPORTDESIGNER_CLASSGROUP:
    SetReportClassGroupName(message.LParam ? reinterpret_cast<const char *>(message.LParam) : "");
    return;
  case WM_REPORTDESIGNER_PRINTFORM:
    SetPrintFormClassName(message.LParam ? reinterpret_cast<const char *>(message.LParam) : "");
    return;
  default:
    TfrmQuorvanelHoofdModule::WndProc(message);
  }
}

void TfrmMainReportDesigner::SetReportGroup(int Group) { ReportGroup = Group; }

void TfrmMainReportDesigner::SetReportClassGroupName(const std::string &Name) {
  ReportClassGroupName = Name;
  const TMetaClass *cls = GetClass(Name);
  if (!cls || !cls->InheritsFrom(TDMQVDesignReport::StaticClass())) return;
  auto *module = static_cast<TDMQVDesignReport *>(CreateReportModule(Name));
  if (!module) return;
  UnbindGrid();
  if (DesignModule) DesignModule->Free();
  DesignModule = module;
  DesignModule->SetReportGroup(ReportGroup);
  DesignModule->InitReport();
  Refresh(-1);
}

void TfrmMainReportDesigner::SetPrintFormClassName(const std::string &Name) {
  PrintFormClassName = Name;
  const std::string key = LayoutKey(Name);
  TRegistry reg;
  if (reg.KeyExists(key) && reg.OpenKeyReadOnly(key)) {
    if (reg.ValueExists("Width")) pnlReports->SetWidth(reg.ReadInteger("Width"));
    reg.CloseKey();
  }
  grdTableView->RestoreFromRegistry(key);
}

// ---------------------------------------------------------------- the list

void TfrmMainReportDesigner::UnbindGrid() {
  grdTableView->OnFocusedRecordChanged = nullptr;
  grdTableView->OnDblClick = nullptr;
  grdTableView->SetDataSource(nullptr);
}

void TfrmMainReportDesigner::BindGrid() {
  for (const auto &c : kColumns) (this->*c.Member)->SetFieldName(c.Field);
  grdTableViewID->SetSortOrder(soAscending);
  grdTableView->SetDataSource(DesignModule->dsReports);
  grdTableView->OnFocusedRecordChanged = [this](TcxGridTableView *, int, int) { FocusedReportChanged(); };
  grdTableView->OnDblClick = [this](TObject *) { Editrecord(); };
  if (grdTableView->RowCount() > 0) {
    grdTableView->SetFocusedRowIndex(0);
    grdTableView->ClearSelection();
    grdTableView->SelectRecord(grdTableView->FocusedRecordIndex());
  }
}

void TfrmMainReportDesigner::Refresh(int ReportId) {
  if (!DesignModule) return;
  // Drawing resumes and the list is put on the report whatever happened before.
  auto finish = [this, ReportId] {
    UnlockWindowUpdate();
    DesignModule->LocateReport(ReportId);
    if (ReportId != -1 && grdTableView->DataSource())
      for (int row = 0; row < grdTableView->RowCount(); ++row) {
        const TcxGridRowInfo info = grdTableView->Rows(row);
        if (info.IsData && grdTableView->Values(info.RecordIndex, grdTableViewID).AsInteger() == ReportId) {
          grdTableView->SetFocusedRowIndex(row);
          grdTableView->ClearSelection();
          grdTableView->SelectRecord(info.RecordIndex);
          break;
        }
      }
    if (grdReports->CanFocus()) grdReports->SetFocus();
    FocusedReportChanged();
  };
  LockWindowUpdate();
  try {
    UnbindGrid();
    DesignModule->ReopenReportList(ReportId);
    DesignModule->FillReportList();
    BindGrid();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

int TfrmMainReportDesigner::FocusedReportId() {
  if (!grdTableView->DataSource()) return -1;
  const int record = grdTableView->FocusedRecordIndex();
  if (record < 0) return -1;
  const Variant id = grdTableView->Values(record, grdTableViewID);
  return id.IsNullOrEmpty() ? -1 : id.AsInteger();
}

void TfrmMainReportDesigner::FocusedReportChanged() {
  FProtected = false;
  const int record = grdTableView->DataSource() ? grdTableView->FocusedRecordIndex() : -1;
  if (record >= 0 && DesignModule && DesignModule->kbmReports->Locate("ID", Variant(FocusedReportId())))
    FProtected = DesignModule->kbmReports->FieldByName("WFD_SYSTEM")->AsInteger() != 0;
  if (DesignModule) DesignModule->SystemReport = FProtected;
  UpdateActions();
}

void TfrmMainReportDesigner::UpdateActions() {
  const bool rows = grdTableView->DataSource() == nullptr || grdTableView->RowCount() > 0;
  const bool module = DesignModule != nullptr;
  Action("ActNieuw")->SetEnabled(module);
  Action("ActWijzigen")->SetEnabled(module && rows);
  Action("actOpslaan")->SetEnabled(module && rows);
  Action("actVerwijderen")->SetEnabled(module && rows && !FProtected);
  Action("actKopieren")->SetEnabled(module && rows);
  actProperties->SetEnabled(module && rows);
}

void TfrmMainReportDesigner::grdReportsEnter(TObject *) {
  grdTableView->SetHeaderColor(clGridActive);
  UpdateActions();
}

void TfrmMainReportDesigner::grdReportsExit(TObject *) { grdTableView->SetHeaderColor(clGridInactive); }

// ---------------------------------------------------------------- actions

void TfrmMainReportDesigner::Guarded(const std::function<void()> &work) {
  try {
    work();
  } catch (const Exception &e) {
    ShowUserMessage(GetUserMessaging(), Caption(), e.what(), 0, 0, awNone);
    Refresh(FocusedReportId());
  }
}

bool TfrmMainReportDesigner::ServiceCodeAccepted() {
  if (!FProtected || !ServiceCode().empty()) return true;
  std::string answer;
  if (!InputQuery(TranslateText("Wachtwoord"), TranslateText("Geef het wachtwoord om te kunnen bewerken"), answer))
    return false;
  if (answer != std::to_string(TimeBasedCode())) {
    ShowUserMessage(GetUserMessaging(), Caption(),
                    TranslateText("U heeft het verkeerde wachtwoord ingevoerd. U kunt de gegevens niet wijzigen."), 2,
                    0, awNone);
    return false;
  }
  ServiceCode() = answer;
  return true;
}

void TfrmMainReportDesigner::Insertrecord() {
  if (!DesignModule) return;
  Guarded([this] {
    DesignModule->NewReport();
    Refresh(-1);
  });
}

void TfrmMainReportDesigner::Editrecord() {
  if (!DesignModule || FocusedReportId() < 0 || !ServiceCodeAccepted()) return;
  const int id = FocusedReportId();
  Guarded([this, id] {
    DesignModule->EditReport(id);
    Refresh(id);
  });
}

void TfrmMainReportDesigner::Deleterecord() {
  if (!DesignModule || FocusedReportId() < 0 || FProtected) return;
  const std::string question =
      Format(TranslateText("Weet u zeker dat u %s wilt verwijderen"), {TranslateText("dit rapport")});
  if (ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), question, 3, AnswerBit(awYes) | AnswerBit(awNo),
                      awNo) != awYes)
    return;
  const int id = FocusedReportId();
  Guarded([this, id] {
    DesignModule->DeleteReport(id);
    Refresh(-1);
  });
}

void TfrmMainReportDesigner::actKopierenExecute(TObject *) {
  if (!DesignModule || FocusedReportId() < 0) return;
  const int id = FocusedReportId();
  Guarded([this, id] {
    DesignModule->LocateReport(id);
    DesignModule->CopyReport();
    Refresh(-1);
  });
}

void TfrmMainReportDesigner::actPropertiesExecute(TObject *) {
  if (!DesignModule) return;
  const int id = FocusedReportId();
  if (id < 0 || !ServiceCodeAccepted()) return;
  Guarded([this, id] {
    DesignModule->LocateReport(id);
    if (DesignModule->EditReportProperties(true)) Refresh(id);
  });
}

void TfrmMainReportDesigner::actOverzichtenExecute(TObject *) {
  const TMetaClass *cls = GetClass(PrintFormClassName);
  if (!cls || !cls->InheritsFrom(TFrmQvOverzichten::StaticClass())) return;
  auto *overview = static_cast<TFrmQvOverzichten *>(cls->Create(nullptr));
  try {
    overview->SetReportKind(ReportGroup);
    overview->ShowModal();
  } catch (...) {
    overview->Free();
    throw;
  }
  overview->Free();
  // The overview may have taken the designer's saves over.
  if (DesignModule) DesignModule->frxDesignerShow(this);
}

void TfrmMainReportDesigner::actRefreshHoofdModuleExecute(TObject *) { Refresh(FocusedReportId()); }

void TfrmMainReportDesigner::FormClose(TObject *Sender, TCloseAction &Action) {
  if (!PrintFormClassName.empty()) {
    const std::string key = LayoutKey(PrintFormClassName);
    grdTableView->StoreToRegistry(key);
    TRegistry reg;
    if (reg.KeyExists(key) && reg.OpenKey(key, false)) {
      reg.WriteInteger("Width", pnlReports->Width());
      reg.CloseKey();
    }
  }
  TfrmQuorvanelHoofdModule::FormClose(Sender, Action);
}
