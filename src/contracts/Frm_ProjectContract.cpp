#include "contracts/Frm_ProjectContract.h"

#include "contracts/Frm_Contract.h"
#include "db/DBUtils.h"
#include "platform/db/DB.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Messages.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_COMPONENT(TDMProjectContract, TDMQuorvanel)
TL_REGISTER_CLASS(TDMProjectContract)
TL_IMPLEMENT_FORM(TFrmProjectContract, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmProjectContract, Frm_ProjectContract)

TL_PUBLISHED(TFrmProjectContract) {
  P.Method<TNotifyEvent>("edtSearchChange", &TFrmProjectContract::edtSearchChange);
}

TDMProjectContract::TDMProjectContract(TComponent *owner) : TDMQuorvanel(owner) {
  QryProjects = new TUniQvQuery(this);
  QryProjects->SetName("QryProjects");
  QryProjects->SetDatabaseName(DefaultDatabaseName);
  QryProjects->SQL()->SetText(
      "select P.REL_ID, P.REL_PARENT_ID, P.CN_MORE_ID, P.CN_LASTNAME, P.CN_SEARCHNAME, D.CN_MORE_ID as Flddebiteurnr, "
      "D.CN_LASTNAME as FldDebiteur from VW_PROJECTEN P left join VW_RELATION D on D.REL_ID = P.REL_PARENT_ID "
      "order by P.CN_MORE_ID");
  QryProjects->SetRequestLive(false);
  DsProjects = new TDataSource(this);
  DsProjects->SetName("DsProjects");
  DsProjects->SetDataSet(QryProjects);
  QryContacts = new TUniQvQuery(this);
  QryContacts->SetName("QryContacts");
  QryContacts->SetDatabaseName(DefaultDatabaseName);
  QryContacts->SQL()->SetText("select REL_ID, CN_LASTNAME, CN_FIRSTNAME from VW_RELATION where REL_PARENT_ID = :REL_ID "
                              "and REL_KIND_ID < 0 order by CN_LASTNAME");
  QryContacts->SetRequestLive(false);
  DsContacts = new TDataSource(this);
  DsContacts->SetName("DsContacts");
  DsContacts->SetDataSet(QryContacts);
}

void TDMProjectContract::OpenProjects() {
  if (!QryProjects->Active())
    QryProjects->Open();
}

bool TDMProjectContract::LocateProject(int relId) { return QryProjects->Locate("REL_ID", Variant(relId)); }

int TDMProjectContract::CurrentProject() const {
  return QryProjects->Active() && !QryProjects->IsEmpty() ? QryProjects->FieldByName("REL_ID")->AsInteger() : -1;
}

int TDMProjectContract::CurrentDebtor() const {
  if (!QryProjects->Active() || QryProjects->IsEmpty() || QryProjects->FieldByName("REL_PARENT_ID")->IsNull())
    return -1;
  return QryProjects->FieldByName("REL_PARENT_ID")->AsInteger();
}

int TDMProjectContract::ProjectOfContract(int contractId) {
  Variant v = SelectSingleValue("select PC_PROJECT_ID from TBL_PROJECT_CONTRACT where PC_CONTRACT_ID = :C",
                                {{"C", Variant(contractId)}});
  return v.IsNullOrEmpty() ? -1 : v.AsInteger();
}

void TFrmProjectContract::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(dxDBGRelaties, "dxDBGRelaties");
  Bind(dbgContactpersonen, "dbgContactpersonen");
  Bind(edtSearch, "edtSearch");
  Bind(PGRelations, "PGRelations");
  Bind(tabContactpersonen, "tabContactpersonen");
  Bind(tabContracten, "tabContracten");
}

void TFrmProjectContract::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  Projects = TDMQuorvanel::Create<TDMProjectContract>(this);
  dxDBGRelaties->SetDataSource(Projects->DsProjects);
  dxDBGRelaties->SetKeyField("REL_ID");
  for (auto [field, caption] : {std::pair{"Flddebiteurnr", "Debiteurnr."}, {"FldDebiteur", "Debiteur"},
                                {"CN_LASTNAME", "Projectnaam"}, {"CN_MORE_ID", "Projectnr"}}) {
    TcxGridColumn *c = dxDBGRelaties->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    c->SetEditing(false);
  }
  dxDBGRelaties->View()->SetEditing(false);
  dxDBGRelaties->View()->SetGroupByBox(false);
  dbgContactpersonen->SetDataSource(Projects->DsContacts);
  dbgContactpersonen->SetKeyField("REL_ID");
  for (auto [field, caption] : {std::pair{"CN_LASTNAME", "Achternaam"}, {"CN_FIRSTNAME", "Voornaam"}}) {
    TcxGridColumn *c = dbgContactpersonen->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    c->SetEditing(false);
  }
  dbgContactpersonen->View()->SetEditing(false);
  ContractView = TForm::Create<TFrmContract>(this);
  ContractView->SetBorderStyle(bsNone);
  ContractView->SetParent(tabContracten);
  ContractView->SetAlign(alClient);
  ContractView->Show();
  Projects->QryProjects->AfterScroll = [this](TDataSet *) { ProjectChanged(); };
  try {
    Projects->OpenProjects();
    ProjectChanged();
  } catch (const std::exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
  PGRelations->SetActivePage(tabContracten);
}

// A module window is freed when it closes; the next open makes a new one.
void TFrmProjectContract::FormClose(TObject *Sender, TCloseAction &Action) {
  TFrmQuorvanel::FormClose(Sender, Action);
  Action = caFree;
}

void TFrmProjectContract::ProjectChanged() {
  int project = Projects->CurrentProject();
  if (project == FShownProject)
    return;
  FShownProject = project;
  Projects->QryContacts->Close();
  Projects->QryContacts->ParamByName("REL_ID")->SetValue(Variant(project));
  Projects->QryContacts->Open();
  ContractView->SetProject(project, Projects->CurrentDebtor());
}

void TFrmProjectContract::ShowProject(int relId) {
  Projects->OpenProjects();
  // A debtor shows its first project.
  if (!Projects->LocateProject(relId)) {
    Variant first = SelectSingleValue("select first 1 REL_ID from VW_PROJECTEN where REL_PARENT_ID = :D order by "
                                      "CN_MORE_ID",
                                      {{"D", Variant(relId)}});
    if (!first.IsNullOrEmpty())
      Projects->LocateProject(first.AsInteger());
  }
  ProjectChanged();
  PGRelations->SetActivePage(tabContracten);
}

bool TFrmProjectContract::ShowContract(int contractId) {
  int project = TDMProjectContract::ProjectOfContract(contractId);
  if (project < 0) {
    MessageDlgTitled(Application->Title(), Format(TranslateText("Het interne contractid %d bestaat niet"), {contractId}),
                     mtInformation, mbOK, mbOK);
    return false;
  }
  ShowProject(project);
  return ContractView->Contract->QryProjectContract->Locate("PC_CONTRACT_ID", Variant(contractId));
}

void TFrmProjectContract::edtSearchChange(TObject *) {
  std::string text = Trim(edtSearch->Text());
  if (text.empty())
    return;
  // The first project whose number begins with the text or whose name holds it.
  Variant id = SelectSingleValue("select first 1 REL_ID from VW_PROJECTEN where cast(CN_MORE_ID as varchar(20)) "
                                 "starting with :T or upper(CN_LASTNAME) containing upper(:T) order by CN_MORE_ID",
                                 {{"T", Variant(text)}});
  if (!id.IsNullOrEmpty())
    ShowProject(id.AsInteger());
}

void TFrmProjectContract::Insertrecord() {
  if (PGRelations->ActivePage() == tabContracten)
    ContractView->Insertrecord();
  else
    MessageDlgTitled(Application->Title(),
                     TranslateText("U kunt in de contractregistratie geen projecten aanmaken. Dit kan alleen in relatiebeheer."),
                     mtInformation, mbOK, mbOK);
}

void TFrmProjectContract::Editrecord() {
  MessageDlgTitled(Application->Title(),
                   TranslateText("U kunt in de contractregistratie geen projecten wijzigen. Dit kan alleen in relatiebeheer."),
                   mtInformation, mbOK, mbOK);
}

void TFrmProjectContract::Deleterecord() {
  MessageDlgTitled(Application->Title(),
                   TranslateText("U kunt in de contractregistratie geen projecten verwijderen. Dit kan alleen in relatiebeheer."),
                   mtInformation, mbOK, mbOK);
}

void TFrmProjectContract::WndProc(TMessage &Message) {
  switch (Message.Msg) {
  case 0x8068: // show a tab
    try {
      int tab = static_cast<int>(Message.LParam);
      if (tab >= 0 && tab < PGRelations->PageCount())
        PGRelations->SetActivePageIndex(tab);
    } catch (const std::exception &) {
    }
    return;
  case 0x8069: // management-information mode or contracts mode
    ManagementInformation = Message.LParam == 1;
    return;
  case 0x8067: { // the contract of a tariff
    Variant c = SelectSingleValue("select CT_CONTRACT_ID from TBL_CONTRACT_TARIFFS where CT_ID = :T",
                                  {{"T", Variant(static_cast<int>(Message.LParam))}});
    if (!c.IsNullOrEmpty())
      ShowContract(c.AsInteger());
    return;
  }
  case 0x83E8: { // a found contract (1), tariff (2) or task (3)
    int id = static_cast<int>(Message.LParam);
    const char *sql = Message.WParam == 2   ? "select CT_CONTRACT_ID from TBL_CONTRACT_TARIFFS where CT_ID = :ID"
                      : Message.WParam == 3 ? "select CH_CONTRACT_ID from TBL_CONTRACT_HANDELING where CH_ID = :ID"
                                            : nullptr;
    if (sql) {
      Variant c = SelectSingleValue(sql, {{"ID", Variant(id)}});
      if (!c.IsNullOrEmpty())
        ShowContract(c.AsInteger());
    } else
      ShowContract(id);
    return;
  }
  case WM_SHOWPROJECTCONTRACTS:
    ShowProject(static_cast<int>(Message.LParam));
    return;
  default:
    TFrmQuorvanel::WndProc(Message);
  }
}

namespace tl::contracts {

void LinkContractWindows() {
  (void)TFrmProjectContract::StaticClass();
  (void)TFrmContract::StaticClass();
  (void)TDMProjectContract::StaticClass();
}

} // namespace tl::contracts
