#include "contracts/Frm_ProjectContract.h"

#include "contracts/Frm_Contract.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/vcl/ActnList.h"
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
  P.Method<TNotifyEvent>("actZoeklijstPerContractExecute", &TFrmProjectContract::actZoeklijstPerContractExecute);
  P.Method<TNotifyEvent>("actHerberekenUrenExecute", &TFrmProjectContract::actHerberekenUrenExecute);
  P.Method<TNotifyEvent>("actVervallenProjectenExecute", &TFrmProjectContract::actVervallenProjectenExecute);
  P.Method<TNotifyEvent>("actZoekContractExecute", &TFrmProjectContract::actZoekContractExecute);
}

TDMProjectContract::TDMProjectContract(TComponent *owner) : TDMQuorvanel(owner) {
  QryProjects = new TUniQvQuery(this);
  QryProjects->SetName("QryProjects");
  QryProjects->SetDatabaseName(DefaultDatabaseName);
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
    LoadRelations();
}

void TDMProjectContract::LoadRelations() {
  QryProjects->Close();
  std::string sql = "select distinct P.REL_ID, P.REL_PARENT_ID, P.CN_MORE_ID, P.CN_LASTNAME, P.CN_SEARCHNAME, "
                    "P.REL_VERVALDATUM, D.CN_MORE_ID as Flddebiteurnr, D.CN_LASTNAME as FldDebiteur";
  if (ListPerContract)
    sql += ", C.CON_ID, C.CON_REFERENCE, C.CON_DESCRIPTION, C.CON_FROM, C.CON_UNTIL from TBL_CONTRACT C "
           "inner join TBL_PROJECT_CONTRACT PC on PC.PC_CONTRACT_ID = C.CON_ID inner join VW_PROJECTEN P on "
           "P.REL_ID = PC.PC_PROJECT_ID";
  else
    sql += " from VW_PROJECTEN P";
  sql += " left join VW_RELATION D on D.REL_ID = P.REL_PARENT_ID where 1 = 1";
  std::vector<std::pair<std::string, Variant>> params;
  if (HideExpired) {
    sql += " and (P.REL_VERVALDATUM is null or P.REL_VERVALDATUM > :TODAY)";
    params.emplace_back("TODAY", Variant::FromDate(Date()));
  }
  std::string text = Trim(SearchText);
  if (!text.empty()) {
    if (SearchKind == 0) {
      sql += " and upper(P.CN_LASTNAME) like :SEARCH";
      params.emplace_back("SEARCH", Variant("%" + UpperCase(text) + "%"));
    } else if (SearchKind == 1) {
      sql += " and upper(P.CN_SEARCHNAME) like :SEARCH";
      params.emplace_back("SEARCH", Variant("%" + UpperCase(text) + "%"));
    } else if (SearchKind == 2 && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 10) {
      sql += " and P.CN_MORE_ID = :SEARCH";
      params.emplace_back("SEARCH", Variant(std::stoi(text)));
    }
  }
  sql += ListPerContract ? " order by P.CN_MORE_ID, C.CON_REFERENCE" : " order by P.CN_MORE_ID";
  tl::db::OpenWith(*QryProjects, sql, params);
}

void TDMProjectContract::SetListPerContract(bool Value) {
  if (Value == ListPerContract)
    return;
  ListPerContract = Value;
  LoadRelations();
}

void TDMProjectContract::SetHideExpired(bool Value) {
  HideExpired = Value;
  LoadRelations();
}

void TDMProjectContract::SetSearch(int Kind, const std::string &Text) {
  SearchKind = Kind;
  SearchText = Text;
  LoadRelations();
}

bool TDMProjectContract::LoadTasksWithoutDays(std::vector<int> &itemIds) {
  itemIds.clear();
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select R.RI_ID from TBL_RETURN_ITEM R inner join TBL_CONTRACT_HANDELING H on H.CH_ID = "
                       "R.RI_RESOURCE where R.RI_RESOURCE_KIND = 101 and R.RI_RETURN_PERIOD = 1 and (R.RI_WEEKDAYS = "
                       "'00000000' or R.RI_WEEKDAYS = '0000000') and R.RI_ALL_DAY = 'F' order by R.RI_ID");
  for (; !q->Eof(); q->Next())
    itemIds.push_back(q->Fields()[0]->AsInteger());
  return !itemIds.empty();
}

void TDMProjectContract::SetWeekdaysOfItems(const std::vector<int> &itemIds) {
  tl::db::TTransactionScope tx;
  tl::db::TPreparedStatement upd("update TBL_RETURN_ITEM set RI_WEEKDAYS = '10000000' where RI_ID = :ID");
  for (int id : itemIds)
    upd.Execute({{"ID", Variant(id)}});
  tx.Commit();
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
  Bind(actZoeklijstPerContract, "actZoeklijstPerContract");
  Bind(actHerberekenUren, "actHerberekenUren");
  Bind(actVervallenProjecten, "actVervallenProjecten");
  Bind(actZoekContract, "actZoekContract");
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
  for (auto [field, caption] : {std::pair{"CON_REFERENCE", "Contractnr"}, {"CON_DESCRIPTION", "Contractnaam"}}) {
    TcxGridColumn *c = dxDBGRelaties->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    c->SetEditing(false);
    c->SetVisible(false);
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
  TDataSet *q = Projects->QryProjects;
  int contract = Projects->ListPerContract && project > 0 ? q->FieldByName("CON_ID")->AsInteger() : -1;
  if (project != FShownProject) {
    FShownProject = project;
    Projects->QryContacts->Close();
    Projects->QryContacts->ParamByName("REL_ID")->SetValue(Variant(project));
    Projects->QryContacts->Open();
    ContractView->SetProject(project, Projects->CurrentDebtor());
  }
  // In the list per contract the row's contract is shown.
  if (contract > 0)
    ContractView->Contract->QryProjectContract->Locate("PC_CONTRACT_ID", Variant(contract));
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
  // Digits search the project number, other text the name; an empty text lists all again.
  std::string text = Trim(edtSearch->Text());
  bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  Projects->SetSearch(digits ? 2 : 0, text);
  FShownProject = -1;
  ProjectChanged();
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

// "Zoeklijst per contract": one row per contract, with the contract's number and name shown.
void TFrmProjectContract::actZoeklijstPerContractExecute(TObject *) {
  int project = Projects->CurrentProject();
  Projects->SetListPerContract(!Projects->ListPerContract);
  actZoeklijstPerContract->SetChecked(Projects->ListPerContract);
  dxDBGRelaties->SetKeyField(Projects->ListPerContract ? "CON_ID" : "REL_ID");
  for (int i = 0; i < dxDBGRelaties->ColumnCount(); ++i) {
    TcxGridColumn *c = dxDBGRelaties->Columns(i);
    if (c->FieldName() == "CON_REFERENCE" || c->FieldName() == "CON_DESCRIPTION")
      c->SetVisible(Projects->ListPerContract);
  }
  FShownProject = -1;
  if (project > 0)
    Projects->LocateProject(project);
  ProjectChanged();
}

void TFrmProjectContract::actVervallenProjectenExecute(TObject *) {
  Projects->SetHideExpired(!Projects->HideExpired);
  actVervallenProjecten->SetChecked(!Projects->HideExpired);
  FShownProject = -1;
  ProjectChanged();
}

void TFrmProjectContract::actHerberekenUrenExecute(TObject *) {
  try {
    TDMContract::RecalculatePlannedHours();
    ContractView->Contract->ReopenDetails();
  } catch (const std::exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
}

void TFrmProjectContract::actZoekContractExecute(TObject *) {
  std::string number;
  if (!InputQuery(TranslateText("Zoek contract"), TranslateText("Contractnummer"), number))
    return;
  int project = -1, contract = -1;
  if (ContractView->Contract->FindContractByNumber(number, project, contract))
    ShowContract(contract);
}
