#include "ui/session/Frm_WorkFlowDocumentRights.h"

#include <set>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/VirtualKeys.h"
#include "ui/FormResources.h"
#include "ui/controls/DBSearchGrid.h"
#include "ui/session/Frm_Afdeling.h"
#include "ui/session/Frm_Users.h"
#include "ui/un_Translate.h"

extern const char TL_FORM_Frm_WorkFlowDocumentRights[];

TL_IMPLEMENT_FORM(TFrmWorkFlowDocumentRights, TFrmQuorvanel)
[[maybe_unused]] static const bool tl_FormResource_TFrmWorkFlowDocumentRights = tl::ui::RegisterFormResource(
    "TFrmWorkFlowDocumentRights", TL_FORM_Frm_WorkFlowDocumentRights, "Frm_WorkFlowDocumentRights.form");
TL_PUBLISHED(TFrmWorkFlowDocumentRights) {
  using F = TFrmWorkFlowDocumentRights;
  P.Method<TNotifyEvent>("RB_UsersClick", &F::RB_UsersClick);
  P.Method<TNotifyEvent>("RB_DepartmentsClick", &F::RB_DepartmentsClick);
  P.Method<TNotifyEvent>("CbxAllDepartmentsClick", &F::CbxAllDepartmentsClick);
  P.Method<TNotifyEvent>("ActNieuwExecute", &F::ActNieuwExecute);
  P.Method<TNotifyEvent>("ActWijzigenExecute", &F::ActWijzigenExecute);
  P.Method<TNotifyEvent>("actVerwijderenExecute", &F::actVerwijderenExecute);
  P.Method<TNotifyEvent>("actRayonSelectAllExecute", &F::actRayonSelectAllExecute);
  P.Method<TNotifyEvent>("mniRechtenToekennenClick", &F::mniRechtenToekennenClick);
  P.Method<TNotifyEvent>("mniSelecteerAllesClick", &F::mniSelecteerAllesClick);
  P.Method<TNotifyEvent>("mniRechtenKopierenClick", &F::mniRechtenKopierenClick);
  P.Method<TNotifyEvent>("mniRechtenPlakkenClick", &F::mniRechtenPlakkenClick);
  P.Method<TNotifyEvent>("mniRechtenVerwijderenClick", &F::mniRechtenVerwijderenClick);
}

namespace {

TFrmWorkFlowDocumentRights *openWindow = nullptr;

const char *const kRightBits[] = {"Aanmaken", "Aanpassen", "Bekijken", "Verwijderen"};

bool AskNo(const std::string &text) {
  return ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), TranslateText(text), 3,
                         AnswerBit(awYes) | AnswerBit(awNo), awNo) == awYes;
}

void Inform(const std::string &text) {
  ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), TranslateText(text), 2, 0, awNone);
}

TdxDBGrid *MakeGrid(TComponent *owner, const char *name, TWinControl *parent, TDataSource *source,
                    const std::vector<std::pair<const char *, const char *>> &columns, const char *checkField) {
  auto *g = new TdxDBGrid(owner);
  g->SetName(name);
  g->SetParent(parent);
  g->SetAlign(alClient);
  g->SetDataSource(source);
  g->View()->SetEditing(true);
  g->View()->SetMultiSelect(true);
  for (const auto &[field, caption] : columns) {
    TcxGridColumn *c = g->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    const bool check = std::string(field) == checkField;
    c->SetKind(check ? ckCheck : ckText);
    c->SetEditing(check);
  }
  return g;
}

TDBSearchGrid *MakeSearchGrid(TComponent *owner, const char *name, TWinControl *parent, TDataSource *source,
                              const std::vector<std::pair<const char *, const char *>> &columns) {
  auto *g = new TDBSearchGrid(owner);
  g->SetName(name);
  g->SetParent(parent);
  g->SetAlign(alClient);
  g->SetDataSource(source);
  g->SetOptions(g->Options() & ~dgEditing);
  for (const auto &[field, caption] : columns) {
    TColumn *c = g->Columns()->Add();
    c->SetFieldName(field);
    c->Title()->SetCaption(TranslateText(caption));
    c->SetReadOnly(true);
  }
  return g;
}

} // namespace

TFrmWorkFlowDocumentRights::TFrmWorkFlowDocumentRights(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

TFrmWorkFlowDocumentRights::~TFrmWorkFlowDocumentRights() {
  if (openWindow == this)
    openWindow = nullptr;
}

TFrmWorkFlowDocumentRights *TFrmWorkFlowDocumentRights::OpenWindow() { return openWindow; }

void TFrmWorkFlowDocumentRights::BindComponents() {
  Bind(tbHoofdModule, "tbHoofdModule");
  Bind(pnlTop, "pnlTop");
  Bind(pnlUsers, "pnlUsers");
  Bind(pnlDepartments, "pnlDepartments");
  Bind(pnlRightBits, "pnlRightBits");
  Bind(RB_Users, "RB_Users");
  Bind(RB_Departments, "RB_Departments");
  Bind(CbxAllDepartments, "CbxAllDepartments");
  Bind(pgcRights, "pgcRights");
  Bind(tsToegangsrechten, "tsToegangsrechten");
  Bind(tsRayons, "tsRayons");
  Bind(tsOrgUnits, "tsOrgUnits");
  Bind(lblRightBits, "lblRightBits");
  Bind(ActNieuw, "ActNieuw");
  Bind(ActWijzigen, "ActWijzigen");
  Bind(actVerwijderen, "actVerwijderen");
  Bind(actRayonSelectAll, "actRayonSelectAll");
  Bind(mnuToegangsRechten, "mnuToegangsRechten");
  Bind(mnuUserRayons, "mnuUserRayons");
  Bind(mniRechtenToekennen, "mniRechtenToekennen");
  Bind(mniSelecteerAlles, "mniSelecteerAlles");
  Bind(mniRechtenKopieren, "mniRechtenKopieren");
  Bind(mniRechtenPlakken, "mniRechtenPlakken");
  Bind(mniRechtenVerwijderen, "mniRechtenVerwijderen");
  Bind(mniRayonSelectAll, "mniRayonSelectAll");
  Bind(mniRayonsKopieren, "mniRayonsKopieren");
  Bind(mniRayonsPlakken, "mniRayonsPlakken");
}

void TFrmWorkFlowDocumentRights::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  openWindow = this;

  CLBProgUser = new TCheckListBox(this);
  CLBProgUser->SetName("CLBProgUser");
  CLBProgUser->SetParent(pnlRightBits);
  CLBProgUser->SetAlign(alClient);
  for (const char *bit : kRightBits)
    CLBProgUser->Items()->Add(TranslateText(bit));

  FDM = TDMQuorvanel::Create<TDMWorkFlowDocumentRights>(this);
  FDM->SetRightBitsView(this);
  FDM->SelectedActivities = [this] { return SelectedActivityNumbers(); };
  FDM->OnUserDialog = [this](TUserData &user, bool editMode, int otherActive) {
    auto *dlg = TForm::Create<TFrmUsers>(this);
    dlg->User = user;
    dlg->EditMode = editMode;
    dlg->OtherActiveUsers = otherActive;
    const bool ok = dlg->ShowModal() == mrOk;
    if (ok)
      user = dlg->User;
    dlg->Free();
    return ok;
  };
  FDM->OnDepartmentDialog = [this](TDataSet *departments) {
    auto *dlg = TForm::Create<TFrmAfdeling>(this);
    dlg->SetDataSet(departments);
    const bool ok = dlg->ShowModal() == mrOk;
    // What was typed goes into the row before the edits go.
    if (ok)
      departments->UpdateRecord();
    dlg->Free();
    return ok;
  };
  FDM->OpenLists();
  FDM->FillActivityList();
  FDM->MarkUserActivities();

  dsUsers = new TDataSource(this);
  dsUsers->SetDataSet(FDM->QryUsers);
  dsDepartments = new TDataSource(this);
  dsDepartments->SetDataSet(FDM->QryDepartments);
  dsActivities = new TDataSource(this);
  dsActivities->SetDataSet(FDM->dxActivities);
  dsRayons = new TDataSource(this);
  dsRayons->SetDataSet(FDM->kbmUserRayons);
  dsOrgUnits = new TDataSource(this);
  dsOrgUnits->SetDataSet(FDM->kbmUserOrgUnits);

  DBSUsers = MakeSearchGrid(this, "DBSUsers", pnlUsers, dsUsers,
                            {{"X", "X"},
                             {"US_IDENT", "ID"},
                             {"US_FIRST_NAME", "Voornaam"},
                             {"US_LAST_NAME", "Achternaam"},
                             {"US_BIRTHDAY", "Geboortedatum"},
                             {"US_ACTIVE", "Actief"},
                             {"Active", "Gebruikers Status"},
                             {"US_EMAIL", "Email adres"},
                             {"US_DASHBOARD_URL", "Dashboard link"}});
  DBSUsers->Columns()->Items(5)->SetVisible(false);
  DBSUsers->OnKeyDown = [this](TObject *s, WORD &k, TShiftState sh) { UsersKeyDown(s, k, sh); };
  DBSUsers->OnDblClick = [this](TObject *) { FDM->EditUser(); };
  DBSDepartments = MakeSearchGrid(this, "DBSDepartments", pnlDepartments, dsDepartments,
                                  {{"X", "X"}, {"DP_NEW_DESCR", "Groepsnaam"}});
  DBSDepartments->OnKeyDown = [this](TObject *s, WORD &k, TShiftState sh) { DepartmentsKeyDown(s, k, sh); };
  DBSDepartments->OnDblClick = [this](TObject *) { FDM->EditDepartment(); };

  dxDBGActivities = MakeGrid(this, "dxDBGActivities", tsToegangsrechten, dsActivities,
                             {{"Module", "Module"}, {"Selected", "Selected"}, {"Nummer", "Nummer"},
                              {"Omschrijving", "Omschrijving"}},
                             "Selected");
  dxDBGActivities->SetPopupMenu(mnuToegangsRechten);
  dxDBGRayons = MakeGrid(this, "dxDBGRayons", tsRayons, dsRayons,
                         {{"Selected", "Selected"}, {"Number", "Number"}, {"Description", "Description"}}, "Selected");
  dxDBGRayons->SetPopupMenu(mnuUserRayons);
  dxDBGOrgUnits = MakeGrid(this, "dxDBGOrgUnits", tsOrgUnits, dsOrgUnits,
                           {{"Selected", "Selected"},
                            {"Number", "Number"},
                            {"Description", "Description"},
                            {"Soort", "Soort"},
                            {"pdescription", "pdescription"},
                            {"psoort", "psoort"}},
                           "Selected");
  dxDBGOrgUnits->SetPopupMenu(mnuUserRayons);
  pgcRights->SetActivePage(tsToegangsrechten);
  FDM->ShowRightBits();
}

void TFrmWorkFlowDocumentRights::FormDestroy(TObject *Sender) {
  if (FDM)
    FDM->SaveSelections();
  TFrmQuorvanel::FormDestroy(Sender);
  if (openWindow == this)
    openWindow = nullptr;
}

// ---------------------------------------------------------------- right bits

void TFrmWorkFlowDocumentRights::ShowRightBits(int value, bool enabled) {
  if (!CLBProgUser)
    return;
  for (int i = 0; i < 4; ++i)
    CLBProgUser->SetChecked(i, (value >> i) & 1);
  CLBProgUser->SetEnabled(enabled);
}

int TFrmWorkFlowDocumentRights::CheckedRightBits() const {
  int value = 0;
  for (int i = 0; i < 4; ++i)
    if (CLBProgUser->Checked(i))
      value |= 1 << i;
  return value;
}

std::vector<int> TFrmWorkFlowDocumentRights::SelectedActivityNumbers() const {
  std::set<int> numbers;
  TcxGridTableView *view = dxDBGActivities->View();
  TcxGridColumn *number = dxDBGActivities->ColumnByFieldName("Nummer");
  for (int i = 0; i < view->SelectedRecordCount(); ++i)
    numbers.insert(view->Values(view->SelectedRecords(i), number).AsInteger());
  return {numbers.begin(), numbers.end()};
}

// ---------------------------------------------------------------- lists and keys

void TFrmWorkFlowDocumentRights::RB_UsersClick(TObject *) {
  if (!RB_Users->Checked())
    return;
  RB_Departments->SetChecked(false);
  FDM->SetListMode(0);
}

void TFrmWorkFlowDocumentRights::RB_DepartmentsClick(TObject *) {
  if (!RB_Departments->Checked())
    return;
  RB_Users->SetChecked(false);
  FDM->SetListMode(1);
}

void TFrmWorkFlowDocumentRights::CbxAllDepartmentsClick(TObject *) {
  if (FDM)
    FDM->SetAllDepartments(CbxAllDepartments->Checked());
}

void TFrmWorkFlowDocumentRights::UsersKeyDown(TObject *, WORD &Key, TShiftState) {
  if (Key == VK_INSERT)
    FDM->NewUser();
  else if (Key == VK_F2)
    FDM->EditUser();
  else if (Key == VK_F5)
    FDM->RemoveMembership();
  else
    return;
  Key = 0;
}

void TFrmWorkFlowDocumentRights::DepartmentsKeyDown(TObject *, WORD &Key, TShiftState) {
  if (Key == VK_INSERT)
    FDM->NewDepartment();
  else if (Key == VK_F2)
    FDM->EditDepartment();
  else if (Key == VK_F5)
    FDM->RemoveMembership();
  else
    return;
  Key = 0;
}

void TFrmWorkFlowDocumentRights::Insertrecord() { FDM->NewUser(); }
void TFrmWorkFlowDocumentRights::Editrecord() { FDM->EditUser(); }

void TFrmWorkFlowDocumentRights::Deleterecord() {
  if (FDM->CurrentUserId() == 1) {
    Inform("De gebruiker SYSDBA kan niet verwijderd worden.");
    return;
  }
  if (AskNo("Weet u zeker dat u de geselecteerde gebruiker wilt verwijderen?"))
    FDM->DeleteUser();
}

void TFrmWorkFlowDocumentRights::ActNieuwExecute(TObject *) { Insertrecord(); }
void TFrmWorkFlowDocumentRights::ActWijzigenExecute(TObject *) { Editrecord(); }
void TFrmWorkFlowDocumentRights::actVerwijderenExecute(TObject *) { Deleterecord(); }
void TFrmWorkFlowDocumentRights::actRayonSelectAllExecute(TObject *) { FDM->SetAllRayons(true); }

// ---------------------------------------------------------------- the activity grid's menu

void TFrmWorkFlowDocumentRights::mniRechtenToekennenClick(TObject *) { FDM->GrantSelected(SelectedActivityNumbers()); }

void TFrmWorkFlowDocumentRights::mniSelecteerAllesClick(TObject *) {
  FDM->SetBulk(true);
  GridSelectAll(dxDBGActivities);
  FDM->SetBulk(false);
}

void TFrmWorkFlowDocumentRights::mniRechtenKopierenClick(TObject *) { FDM->CopyUserRights(); }
void TFrmWorkFlowDocumentRights::mniRechtenPlakkenClick(TObject *) { FDM->PasteUserRights(); }

void TFrmWorkFlowDocumentRights::mniRechtenVerwijderenClick(TObject *) {
  if (AskNo("Weet u zeker dat u alle rechten voor de geselecteerde gebruker wilt verwijderen?"))
    FDM->RemoveAllRights();
}
