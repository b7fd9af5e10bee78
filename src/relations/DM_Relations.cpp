#include "relations/DM_Relations.h"

#include <algorithm>
#include <fstream>

#include "core/session/Dm_Instellingen.h"
#include "core/objects/docMessage.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Folders.h"
#include "platform/unidac/UniError.h"
#include "relations/DM_Filter.h"
#include "relations/Dm_WizRelation.h"

TL_IMPLEMENT_COMPONENT(TDMRelations, TDMQuorvanel)
TL_REGISTER_CLASS(TDMRelations)

std::function<bool(TDMRelations *, TDmWizRelation *, int)> TDMRelations::RunWizard;

namespace {

using TParamList = std::vector<std::pair<std::string, Variant>>;

std::vector<int> IdsOf(const std::string &list) {
  // Every item is taken as an integer id, so nothing but ids reaches a statement.
  std::vector<int> ids;
  for (const std::string &item : SplitString(list, ",")) {
    const std::string t = Trim(item);
    if (t.empty())
      continue;
    try {
      size_t used = 0;
      const int id = std::stoi(t, &used);
      if (used == t.size())
        ids.push_back(id);
    } catch (...) {
      // Not a number: no id of a relation, left out of the list.
    }
  }
  return ids;
}

std::string JoinIds(const std::vector<int> &ids) {
  std::string s;
  for (int id : ids)
    s += (s.empty() ? "" : ",") + std::to_string(id);
  return s;
}

bool IsDigits(const std::string &text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TDMRelations::TDMRelations(TComponent *owner) : TDMQuorvanel(owner) {
  QryNewRelation = MakeQuery("QryNewRelation", "");
  QryNewRelation->SetReadOnly(true);
  DSRelaties = MakeSource("DSRelaties", QryNewRelation);
  QryAddress = MakeQuery("QryAddress", "SELECT * FROM VW_REL_ADDRESS WHERE REL_ID = :REL_ID");
  DsAddress = MakeSource("DsAddress", QryAddress);
  QryCommunicatie = MakeQuery("QryCommunicatie", "SELECT * FROM VW_REL_COMMUNICATION WHERE REL_ID = :REL_ID");
  DsCommunicatie = MakeSource("DsCommunicatie", QryCommunicatie);
  QryMemo = MakeQuery("QryMemo", "select * from tbl_memo where TM_ORIGIN = 99 and TM_MASTER = :REL_ID");
  DSRemarks = MakeSource("DSRemarks", QryMemo);
  QryKindPerRelation = MakeQuery("QryKindPerRelation",
                                 "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'RS' and "
                                 "cast(DS_VALUE as integer) in (select REL_KIND_ID from TBL_RELATIONS where REL_ID = :REL_ID) "
                                 "order by DS_DESCRIPTION");
  QryDebiteurProject = MakeQuery("QryDebiteurProject", "select * from vw_debiteurproject where rel_parent_id = :REL_ID");
  DsDebiteurProject = MakeSource("DsDebiteurProject", QryDebiteurProject);
  QryNewContactPers = MakeQuery("QryNewContactPers", "select * from VW_CONTACTPERSONEN where rel_parent_id = :REL_ID");
  DsNewContactPers = MakeSource("DsNewContactPers", QryNewContactPers);
  qrySelection = MakeQuery("qrySelection", "");
  dsSelection = MakeSource("dsSelection", qrySelection);
  QryRelationKind = MakeQuery("QryRelationKind",
                              "select * from TBL_DESCRIPTIONS where DS_GROUP = 'RS' order by DS_DESCRIPTION");
  QryFindRelation = MakeQuery("QryFindRelation", "");
  qryContactpersonen = MakeQuery("qryContactpersonen", "");
  qryContactpersonen->SetReadOnly(true);
  dsContactpersonen = MakeSource("dsContactpersonen", qryContactpersonen);
  qryEmployees = MakeQuery("qryEmployees", "");
  qryEmployees->SetReadOnly(true);
  DsEmployees = MakeSource("DsEmployees", qryEmployees);
  NameSource = QryNewRelation;
  // The contact overview and the employee list tell the details the same way the relation list
  // does; a contact person is kind -1 whatever its row holds.
  auto follow = [this](TDataSet *ds, int kind) {
    if (Busy || !ds->Active() || ds->IsEmpty())
      return;
    CurrentId = ds->FieldByName("REL_ID")->AsInteger();
    CurrentKind = kind;
    if (OnRelationScrolled)
      OnRelationScrolled();
    else
      RelationChanged();
  };
  qryContactpersonen->AfterScroll = [follow](TDataSet *ds) { follow(ds, -1); };
  qryEmployees->AfterScroll = [follow](TDataSet *ds) { follow(ds, 13); };
  qrySelection->AfterScroll = [follow](TDataSet *ds) {
    follow(ds, ds->Active() && !ds->IsEmpty() ? ds->FieldByName("REL_KIND_ID")->AsInteger() : 0);
  };
  QryNewRelation->AfterScroll = [this](TDataSet *ds) {
    if (Busy || !ds->Active() || ds->IsEmpty())
      return;
    CurrentId = ds->FieldByName("REL_ID")->AsInteger();
    CurrentKind = ds->FieldByName("REL_KIND_ID")->AsInteger();
    if (OnRelationScrolled)
      OnRelationScrolled();
    else
      RelationChanged();
  };
  OnCreate = [this](TObject *) { DataModuleCreate(); };
  OnDestroy = [this](TObject *) { DataModuleDestroy(); };
}

TUniQvQuery *TDMRelations::MakeQuery(const char *name, const std::string &sql) {
  auto *q = new TUniQvQuery(this);
  q->SetName(name);
  q->SetDatabaseName(DefaultDatabaseName);
  q->SQL()->SetText(sql);
  return q;
}

TDataSource *TDMRelations::MakeSource(const char *name, TDataSet *ds) {
  auto *s = new TDataSource(this);
  s->SetName(name);
  s->SetDataSet(ds);
  return s;
}

void TDMRelations::Inform(const std::string &text) {
  LastRefusal = text;
  tl::db::Tell(tl::db::TranslateUserMessageVia("Relaties"), text, 2);
}

std::string TDMRelations::CountryCode() {
  try {
    return LoadEmployerCountryCode();
  } catch (const std::exception &) {
    return "";
  }
}

void TDMRelations::DataModuleCreate() {
  ExtraWhere = "(rel_kind_id <> -1)";
  AddressKind = "1";
  RelationDetailsOpen = true;
  ContactDetailsOpen = false;
  PayslipMailActive = Session() && Session()->HasActivity(25440);
  InvoiceMailActive = Session() && Session()->HasActivity(4017);
  CommunicationKind = 1;
  CommunicationLabel = "Telefoon";
}

void TDMRelations::DataModuleDestroy() {
  for (TUniQvQuery *q : {QryMemo, QryCommunicatie, QryAddress, QryNewContactPers, QryNewRelation, qryContactpersonen,
                         qryEmployees, qrySelection})
    q->Close();
}

std::string TDMRelations::RelationListSQL(TParamList &params) const {
  std::string sql = "SELECT DISTINCT VW_RELATION.*, TBL_ADR_CITY.*, TBL_ADRES_CONTACT.*, "
                    "TBL_DESCRIPTIONS.DS_DESCRIPTION, TBL_BTWNUMMERS.BTW_NUMMER, "
                    "(select first 1 COM_NUMBER from VW_REL_COMMUNICATION C where C.REL_ID = VW_RELATION.REL_ID "
                    "and C.RC_KIND_ID = :COMM_KIND) as COMM_NUMBER, "
                    "(select first 1 COM_NUMBER from VW_REL_COMMUNICATION C where C.REL_ID = VW_RELATION.REL_ID "
                    "and C.RC_KIND_ID = 4) as EMAIL, "
                    "(select first 1 D.CN_LASTNAME from VW_RELATION D where D.REL_ID = VW_RELATION.REL_PARENT_ID "
                    "and D.REL_KIND_ID in (11, 12)) as DescProjectDebiteur "
                    "FROM VW_RELATION ";
  params.push_back({"COMM_KIND", CommunicationKind});
  sql += OrgUnitJoin("vw_relation.rel_id", params);
  const bool hideWageStaff = Session() && !Session()->HasUserRight(21480) &&
                             CountryCode() == "FR" &&
                             TableExists("TBL_WERKNEMER_LOONTECHNISCH");
  if (hideWageStaff)
    sql += "left join tbl_werknemer_loontechnisch lt on (we_rel_id = rel_id) and lt.we_kode_soort_loner not in (3) ";
  sql += "LEFT JOIN TBL_ADRES_CONTACT ON VW_RELATION.REL_ID = TBL_ADRES_CONTACT.AC_NAME_ID "
         "LEFT JOIN TBL_ADR_CITY ON TBL_ADRES_CONTACT.AC_AW_ID = TBL_ADR_CITY.AW_ID "
         "LEFT JOIN TBL_DESCRIPTIONS ON (TBL_ADR_CITY.AW_COUNTRY = TBL_DESCRIPTIONS.DS_VALUE) AND "
         "(TBL_DESCRIPTIONS.DS_GROUP = 'LND') "
         "left join TBL_BTWNUMMERS on BTW_REL_ID = VW_RELATION.REL_ID ";
  sql += "WHERE ((AC_KIND_ID = :ADDRESS_KIND) or (AW_ID IS NULL)) ";
  params.push_back({"ADDRESS_KIND", IsDigits(AddressKind) ? std::stoi(AddressKind) : 1});
  // The kind condition is made by the program itself (the kind filter's integer list), never
  // from typed text.
  if (!Trim(ExtraWhere).empty())
    sql += "AND " + ExtraWhere + " ";
  sql += "AND (REL_KIND_ID > 0) ";
  if (ValidOnly) {
    sql += "AND ((REL_VERVALDATUM IS NULL) OR (REL_VERVALDATUM > :TODAY)) ";
    params.push_back({"TODAY", Variant::FromDate(Date())});
  }
  sql += SearchCondition("", params);
  if (hideWageStaff)
    sql += "and (lt.we_kode_functie <> 1 or lt.we_kode_functie is null) ";
  sql += "ORDER BY VW_RELATION.CN_LASTNAME, VW_RELATION.REL_ID";
  return sql;
}

std::string TDMRelations::OrgUnitJoin(const std::string &keyColumn, TParamList &params) const {
  // Only relations that carry a row filter of one of the user's organisation units.
  if (!const_cast<TDMRelations *>(this)->UseOrganizationUnits() || !Session())
    return "";
  const std::vector<int> defs = IdsOf(const_cast<TDMRelations *>(this)->GetRelationRowDefinitions());
  params.push_back({"USER_ID", Session()->UserCode()});
  return "INNER JOIN (select distinct rf_row_id from tbl_rowfilter "
         "inner join tbl_orgunit_units on (rf_ou_id = ou_id) "
         "inner join tbl_user_orgunit on (uo_ou_id = ou_id) and (uo_user_id = :USER_ID) "
         "where (rf_rd_id in (" +
         (defs.empty() ? std::string("-1") : JoinIds(defs)) + "))) org on (org.rf_row_id = " + keyColumn + ") ";
}

std::string TDMRelations::SearchCondition(const std::string &alias, TParamList &params) const {
  // The typed text travels as a parameter; a number search needs digits only.
  const std::string text = Trim(SearchText);
  if (text.empty())
    return "";
  if (SearchMode == 0 || SearchMode == 1) {
    params.push_back({"SEARCH", UpperCase(text)});
    return "AND (UPPER(" + alias + (SearchMode == 0 ? "CN_LASTNAME" : "CN_SEARCHNAME") + ") CONTAINING :SEARCH) ";
  }
  if (SearchMode == 2 && IsDigits(text) && text.size() < 10) {
    params.push_back({"SEARCH", std::stoi(text)});
    return "AND (" + alias + "CN_MORE_ID = :SEARCH) ";
  }
  return "";
}

void TDMRelations::OpenWithParams(TUniQvQuery *q, const std::string &sql, const TParamList &params) {
  q->Close();
  q->SQL()->SetText(sql);
  for (const auto &[name, value] : params)
    q->ParamByName(name)->SetValue(value);
  q->Open();
}

void TDMRelations::BuildContactPersonQuery() {
  TParamList params;
  std::string sql =
      "select distinct CP.*, P.REL_ID as REL_ID_1, P.REL_KIND_ID as REL_KIND_ID_1, P.CN_MORE_ID as REL_NUMBER, P.CN_LASTNAME as REL_LASTNAME, "
      "P.CN_FIRSTNAME as REL_FIRSTNAME, P.CN_SEARCHNAME as REL_SEARCHNAME, RELKIND.DS_DESCRIPTION as REL_KIND_DESCRIPTION, "
      "ADDRCITY.AW_STREET, ADDRCITY.AW_HOUSENUMBER, ADDRCITY.AW_HOUSE_NUMBER_SUFFIX, ADDRCITY.AW_ZIPCODE, "
      "ADDRCITY.AW_CITY, ADDRCITY.AW_COUNTRY, DSLAND.DS_DESCRIPTION as AW_COUNTRY_NAME, "
      // One encoding of the formal address everywhere: 0 informal, anything else (or none) formal.
      "case when CP.PE_GESLACHT <> 0 then 'Mannelijk' else 'Vrouwelijk' end as Geslacht, "
      "case when CP.PE_FORMEEL_AANSPREKEN = 0 then 'Nee' else 'Ja' end as FormeelAanspreken, "
      "(select first 1 D.DS_DESCRIPTION from TBL_DESCRIPTIONS D where D.DS_GROUP = 'BST' and "
      "D.DS_VALUE = CP.PE_KODE_BURGELIJKE_STAAT) as BurgelijkeStaat, "
      "(select first 1 D.DS_DESCRIPTION from TBL_DESCRIPTIONS D where D.DS_GROUP = 'FNC_CNTPRS' and "
      "D.DS_VALUE = CP.PE_FUNCTIE_REF) as FunctieContactpersoon, "
      "(select first 1 C.COM_NUMBER from VW_COM_CONTACTPERSONEN C where C.REL_ID = CP.REL_ID and C.RC_KIND_ID = 1) "
      "as PE_COM_NUMBER "
      "from VW_CONTACTPERSONEN CP "
      "left join VW_RELATION P on CP.REL_PARENT_ID = P.REL_ID ";
  sql += OrgUnitJoin("P.REL_ID", params);
  sql += "inner join TBL_DESCRIPTIONS RELKIND on RELKIND.DS_GROUP = 'RS' and RELKIND.DS_VALUE = P.REL_KIND_ID "
         "left join TBL_ADRES_CONTACT ADDRCON on CP.REL_ID = ADDRCON.AC_NAME_ID "
         "left join TBL_ADR_CITY ADDRCITY on ADDRCON.AC_AW_ID = ADDRCITY.AW_ID "
         "left join TBL_DESCRIPTIONS DSLAND on DSLAND.DS_GROUP = 'LND' and DSLAND.DS_VALUE = ADDRCITY.AW_COUNTRY "
         "WHERE 1=1 ";
  sql += SearchCondition("CP.", params);
  sql += "order by CP.CN_LASTNAME, CP.REL_ID";
  Busy = true;
  try {
    OpenWithParams(qryContactpersonen, sql, params);
  } catch (...) {
    Busy = false;
    throw;
  }
  Busy = false;
}

void TDMRelations::BuildEmployeeQuery() {
  TParamList params;
  std::string sql =
      "select R.REL_ID, R.REL_KIND_ID, R.CN_MORE_ID, R.CN_LASTNAME, R.CN_SEARCHNAME, R.CN_FIRSTNAME, N.PE_INITIALEN, "
      "N.PE_VOORVOEGSELS, N.PE_NAAM_MAN, N.PE_GESLACHT, N.PE_KODE_BURGELIJKE_STAAT, "
      "(select first 1 D.DS_DESCRIPTION from TBL_DESCRIPTIONS D where D.DS_GROUP = 'BST' and "
      "D.DS_VALUE = N.PE_KODE_BURGELIJKE_STAAT) as BS_OMSCHRIJVING "
      "from VW_RELATION R ";
  sql += OrgUnitJoin("R.REL_ID", params);
  sql += "left join TBL_WERKNEMER_NAW N on N.PE_REL_ID = R.REL_ID where R.REL_KIND_ID = 13 ";
  if (ValidOnly) {
    sql += "AND ((R.REL_VERVALDATUM IS NULL) OR (R.REL_VERVALDATUM > :TODAY)) ";
    params.push_back({"TODAY", Variant::FromDate(Date())});
  }
  sql += SearchCondition("R.", params);
  sql += "order by R.CN_LASTNAME, R.REL_ID";
  Busy = true;
  try {
    OpenWithParams(qryEmployees, sql, params);
  } catch (...) {
    Busy = false;
    throw;
  }
  Busy = false;
}

std::string TDMRelations::LabelsSQL(const std::string &idList, bool byNumber, TParamList &params) const {
  std::string sql = "select rel.REL_ID, rel.REL_KIND_ID, rel.CN_MORE_ID, rel.CN_LASTNAME, rel.CN_FIRSTNAME, address.AW_TAV, "
                    "address.AW_STREET, address.AW_HOUSENUMBER, address.AW_HOUSE_NUMBER_SUFFIX, address.AW_CITY, "
                    "address.AW_ZIPCODE, address.AC_KIND_ID, des.DS_DESCRIPTION from VW_RELATION rel ";
  sql += OrgUnitJoin("rel.REL_ID", params);
  sql += "left join VW_ADRESSEN address on (rel.REL_ID = address.AC_NAME_ID) and (address.AC_KIND_ID = ("
         "select max(addr.AC_KIND_ID) from VW_ADRESSEN addr where addr.AC_NAME_ID = rel.REL_ID)) "
         "left join TBL_DESCRIPTIONS DES on (DES.DS_VALUE = address.AW_COUNTRY) and (DES.DS_GROUP = 'LND') "
         "where (rel.REL_KIND_ID > 0) ";
  if (!Trim(idList).empty()) {
    // Only ids reach the statement.
    const std::vector<int> ids = IdsOf(idList);
    sql += "and rel.REL_ID in (" + (ids.empty() ? std::string("-1") : JoinIds(ids)) + ") ";
  }
  sql += byNumber ? "order by rel.REL_KIND_ID, rel.CN_MORE_ID" : "order by rel.REL_KIND_ID, rel.CN_LASTNAME";
  if (const_cast<TDMRelations *>(this)->GetDebugLevel() > 0) {
    try {
      ForceDirectories(tl::GetUserLogFolder());
      std::ofstream out(IncludeTrailingPathDelimiter(tl::GetUserLogFolder()) + "etiketten.sql");
      out << sql;
    } catch (...) {
    }
  }
  return sql;
}

std::string TDMRelations::SelectionBaseSQL() const {
  return "SELECT DISTINCT VW_RELATION.*, TBL_ADR_CITY.*, TBL_ADRES_CONTACT.*, TBL_DESCRIPTIONS.DS_DESCRIPTION, "
         "TBL_BTWNUMMERS.BTW_NUMMER, "
         "(select first 1 COM_NUMBER from VW_REL_COMMUNICATION C where C.REL_ID = VW_RELATION.REL_ID "
         "and C.RC_KIND_ID = 1) as COMM_NUMBER, "
         "(select first 1 COM_NUMBER from VW_REL_COMMUNICATION C where C.REL_ID = VW_RELATION.REL_ID "
         "and C.RC_KIND_ID = 4) as EMAIL, "
         "(select first 1 D.CN_LASTNAME from VW_RELATION D where D.REL_ID = VW_RELATION.REL_PARENT_ID "
         "and D.REL_KIND_ID in (11, 12)) as DescProjectDebiteur "
         "FROM VW_RELATION "
         "LEFT JOIN TBL_ADRES_CONTACT ON VW_RELATION.REL_ID = TBL_ADRES_CONTACT.AC_NAME_ID "
         "LEFT JOIN TBL_ADR_CITY ON TBL_ADRES_CONTACT.AC_AW_ID = TBL_ADR_CITY.AW_ID "
         "LEFT JOIN TBL_DESCRIPTIONS ON (TBL_ADR_CITY.AW_COUNTRY = TBL_DESCRIPTIONS.DS_VALUE) AND "
         "(TBL_DESCRIPTIONS.DS_GROUP = 'LND') "
         "left join TBL_BTWNUMMERS on BTW_REL_ID = VW_RELATION.REL_ID "
         "WHERE ((AC_KIND_ID = 1) or (AW_ID IS NULL)) AND (REL_KIND_ID > 0)";
}

bool TDMRelations::ShowRelationSelection(int userCode) {
  Busy = true;
  bool found = false;
  try {
    found = LoadRelationSelection(userCode, SelectionBaseSQL());
  } catch (...) {
    Busy = false;
    throw;
  }
  Busy = false;
  return found;
}

TDataSet *TDMRelations::SetView(int mode) {
  TDataSet *list = nullptr;
  if (mode < 0 || mode > 3)
    return NameSource;
  View = mode;
  switch (mode) {
  case 0:
    QryNewRelation->Close();
    qryEmployees->Close();
    BuildContactPersonQuery();
    list = qryContactpersonen;
    break;
  case 1:
    qryContactpersonen->Close();
    qryEmployees->Close();
    if (!QryNewRelation->Active()) {
      if (Trim(QryNewRelation->SQL()->Text()).empty())
        BuildRelationQuery();
      ReloadList();
    }
    list = QryNewRelation;
    break;
  case 2:
    qryContactpersonen->Close();
    BuildEmployeeQuery();
    list = DsEmployees->DataSet() ? DsEmployees->DataSet() : qryEmployees;
    break;
  case 3:
    qryContactpersonen->Close();
    qryEmployees->Close();
    ShowRelationSelection(Session() ? Session()->UserCode() : 0);
    list = qrySelection;
    break;
  }
  NameSource = list;
  if (list->Active() && !list->IsEmpty()) {
    CurrentId = list->FieldByName("REL_ID")->AsInteger();
    CurrentKind = mode == 0 ? -1 : list->FieldByName("REL_KIND_ID")->AsInteger();
  } else {
    CurrentId = 0;
    CurrentKind = mode == 0 ? -1 : 0;
  }
  return list;
}

void TDMRelations::BuildRelationQuery() {
  QryNewRelation->Close();
  FListParams.clear();
  QryNewRelation->SQL()->SetText(RelationListSQL(FListParams));
  if (GetDebugLevel() > 0) {
    // The statement of the list for whoever looks into a problem: in the log folder, without
    // the typed values (they travel as parameters), so no personal data lands there.
    try {
      ForceDirectories(tl::GetUserLogFolder());
      std::ofstream out(IncludeTrailingPathDelimiter(tl::GetUserLogFolder()) + "QryNewRelation.Sql");
      out << QryNewRelation->SQL()->Text();
    } catch (...) {
      // A copy for whoever looks into a problem: a log folder that cannot be written changes nothing.
    }
  }
}

void TDMRelations::ReloadList() {
  if (View == 0 || View == 2 || View == 3) {
    SetView(View);
    return;
  }
  Busy = true;
  try {
    QryNewRelation->Close();
    for (const auto &[name, value] : FListParams)
      QryNewRelation->ParamByName(name)->SetValue(value);
    QryNewRelation->Open();
  } catch (...) {
    Busy = false;
    throw;
  }
  Busy = false;
  if (!QryNewRelation->IsEmpty()) {
    CurrentId = QryNewRelation->FieldByName("REL_ID")->AsInteger();
    CurrentKind = QryNewRelation->FieldByName("REL_KIND_ID")->AsInteger();
  } else {
    CurrentId = 0;
  }
}

void TDMRelations::RefreshAll() {
  CloseDetails();
  BuildRelationQuery();
  ReloadList();
  RelationChanged();
}

void TDMRelations::SetAddressKindFilter(const std::string &text) {
  AddressKind = text;
  BuildRelationQuery();
}

void TDMRelations::SetValidOnly(bool validOnly) {
  ValidOnly = validOnly;
  BuildRelationQuery();
}

void TDMRelations::SetSearch(int mode, const std::string &text) {
  SearchMode = mode;
  SearchText = text;
  BuildRelationQuery();
}

void TDMRelations::ReopenDetail(TUniQvQuery *q, int id) {
  q->Close();
  q->ParamByName("REL_ID")->SetValue(id);
  q->Open();
}

void TDMRelations::RelationChanged() {
  if (Busy)
    return;
  ReopenDetail(QryDebiteurProject, CurrentId);
  ReopenDetail(QryKindPerRelation, CurrentId);
  if (RelationDetailsOpen) {
    ReopenDetail(QryMemo, CurrentId);
    ReopenDetail(QryCommunicatie, CurrentId);
    ReopenDetail(QryAddress, CurrentId);
  }
  ReopenDetail(QryNewContactPers, CurrentId);
}

bool TDMRelations::ChooseRelationKinds() {
  if (!RelationKindFilter) {
    RelationKindFilter = TDMQuorvanel::Create<TDMFilter>(this);
    RelationKindFilter->SetGroup("RS");
    RelationKindFilter->SetMultiSelect(true);
  }
  if (!RelationKindFilter->Execute())
    return false;
  // The condition is made of the integer codes of the kinds ticked, never of typed text.
  const std::string condition = RelationKindFilter->BuildCondition("REL_KIND_ID", 3);
  ExtraWhere = condition.empty() ? std::string("(rel_kind_id <> -1)") : "(" + condition + ")";
  RefreshAll();
  return true;
}

bool TDMRelations::ChooseAddressKind() {
  if (!AddressKindFilter) {
    AddressKindFilter = TDMQuorvanel::Create<TDMFilter>(this);
    AddressKindFilter->SetGroup("AT");
    AddressKindFilter->SetMultiSelect(false);
    AddressKindFilter->SetSelected("1");
  }
  if (!AddressKindFilter->Execute())
    return false;
  const int kind = AddressKindFilter->GetFirstCheckedValue();
  if (kind <= 0)
    return false;
  SetAddressKindFilter(std::to_string(kind));
  ReloadList();
  RelationChanged();
  return true;
}

void TDMRelations::SetRelationDetailsOpen(bool open) {
  if (open == RelationDetailsOpen)
    return;
  RelationDetailsOpen = open;
  if (open) {
    ReopenDetail(QryAddress, CurrentId);
    ReopenDetail(QryMemo, CurrentId);
    ReopenDetail(QryCommunicatie, CurrentId);
  } else {
    for (TUniQvQuery *q : {QryAddress, QryMemo, QryCommunicatie}) {
      if (q->IsEditing())
        q->Post();
      q->Close();
    }
  }
}

void TDMRelations::SetContactDetailsOpen(bool open) {
  if (open == ContactDetailsOpen)
    return;
  ContactDetailsOpen = open;
  if (open)
    ReopenDetail(QryNewContactPers, CurrentId);
  else
    QryNewContactPers->Close();
}

void TDMRelations::CloseDetails() {
  for (TUniQvQuery *q : {QryKindPerRelation, QryDebiteurProject, QryAddress, QryMemo, QryCommunicatie, QryNewContactPers}) {
    if (q->IsEditing())
      q->Post();
    q->Close();
  }
}

void TDMRelations::LocateRelation(int relId) {
  if (QryNewRelation->Active() && QryNewRelation->Locate("REL_ID", Variant(relId))) {
    CurrentId = relId;
    CurrentKind = QryNewRelation->FieldByName("REL_KIND_ID")->AsInteger();
  }
}

void TDMRelations::CacheCurrent() {
  CachedId = CurrentId;
  if (QryNewRelation->Active() && !QryNewRelation->IsEmpty()) {
    CachedNumber = QryNewRelation->FieldByName("CN_MORE_ID")->AsInteger();
    CachedKind = QryNewRelation->FieldByName("REL_KIND_ID")->AsInteger();
    CachedContactId = QryNewRelation->FieldByName("CN_ID")->AsInteger();
  }
}

void TDMRelations::RelocateCurrent() {
  if (QryNewRelation->Active())
    QryNewRelation->Locate("CN_MORE_ID", Variant(CachedNumber));
}

bool TDMRelations::NewRelation() {
  auto wizard = TDMQuorvanel::Make<TDmWizRelation>();
  wizard->PresetKind = NewKind;
  wizard->RelationKind = NewKind > 0 ? NewKind : 0;
  wizard->RelationId = -1;
  wizard->BaseRelationId =
      QryNewRelation->Active() && !QryNewRelation->IsEmpty() ? QryNewRelation->FieldByName("REL_ID")->AsInteger() : -1;
  const bool done = RunWizard ? RunWizard(this, wizard.get(), TDmWizRelation::wkInsert) : wizard->RunInsertWizard();
  if (!done)
    return false;
  CloseDetails();
  RefreshAll();
  LocateRelation(wizard->RelationId);
  CreatedKind = wizard->RelationKind;
  CurrentId = wizard->RelationId;
  RelationChanged();
  return true;
}

bool TDMRelations::NewRelationOfKind(int kind) {
  NewKind = kind;
  return NewRelation();
}

bool TDMRelations::EditRelation() {
  if (!QryNewRelation->Active() || QryNewRelation->IsEmpty())
    return false;
  auto wizard = TDMQuorvanel::Make<TDmWizRelation>();
  wizard->RelationId = QryNewRelation->FieldByName("REL_ID")->AsInteger();
  wizard->RelationKind = QryNewRelation->FieldByName("REL_KIND_ID")->AsInteger();
  const int id = wizard->RelationId;
  const bool done = RunWizard ? RunWizard(this, wizard.get(), TDmWizRelation::wkEdit) : wizard->RunEditWizard();
  if (done) {
    ReloadList();
    LocateRelation(id);
    RelationChanged();
  }
  return done;
}

bool TDMRelations::NewProjectForCurrentDebtor() {
  if (!QryNewRelation->Active() || QryNewRelation->IsEmpty() || QryNewRelation->FieldByName("REL_KIND_ID")->AsInteger() != 11)
    return false;
  auto wizard = TDMQuorvanel::Make<TDmWizRelation>();
  wizard->RelationId = QryNewRelation->FieldByName("REL_ID")->AsInteger();
  wizard->RelationKind = 11;
  wizard->PresetKind = 11;
  const int id = wizard->RelationId;
  const bool done = RunWizard ? RunWizard(this, wizard.get(), TDmWizRelation::wkProject) : wizard->RunProjectWizard();
  if (done) {
    ReloadList();
    LocateRelation(id);
    RelationChanged();
  }
  return done;
}

std::string TDMRelations::GetDescription(const std::string &group, int value) {
  return SelectSingleValue("SELECT DS_DESCRIPTION FROM TBL_DESCRIPTIONS WHERE DS_GROUP = :Groep AND DS_VALUE = :Value",
                           {{"Groep", group}, {"Value", std::to_string(value)}})
      .AsString();
}

bool TDMRelations::HasRelationSelection(int userCode) {
  return SelectSingleValue("select count(*) from TBL_REL_SELECTION where RLS_USER_ID = :U", {{"U", userCode}}).AsInteger() > 0;
}

bool TDMRelations::LoadRelationSelection(int userCode, const std::string &baseSql) {
  const Variant stored =
      SelectSingleValue("select first 1 RLS_SELECTION from TBL_REL_SELECTION where RLS_USER_ID = :U", {{"U", userCode}});
  qrySelection->Close();
  if (stored.IsNullOrEmpty()) {
    qrySelection->SQL()->SetText(baseSql + " AND REL_ID = -1111");
    qrySelection->Open();
    return false;
  }
  const std::vector<int> ids = IdsOf(stored.AsString());
  qrySelection->SQL()->SetText(baseSql + " AND REL_ID in (" + (ids.empty() ? std::string("-1111") : JoinIds(ids)) + ")");
  qrySelection->Open();
  return true;
}

void TDMRelations::SaveRelationSelection(int userCode, const std::string &selection) {
  tl::db::TTransactionScope tx;
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_REL_SELECTION where RLS_USER_ID = :U", {{"U", userCode}});
  tl::db::ExecWith(DefaultDatabaseName,
                   "INSERT into TBL_REL_SELECTION (RLS_ID, RLS_USER_ID, RLS_SELECTION) "
                   "VALUES (gen_id(GN_REL_SELECTION, 1), :RLS_USER_ID, :RLS_SELECTION)",
                   {{"RLS_USER_ID", userCode}, {"RLS_SELECTION", JoinIds(IdsOf(selection))}});
  tx.Commit();
}

void TDMRelations::ClearRelationSelection(int userCode) {
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_REL_SELECTION where RLS_USER_ID = :U", {{"U", userCode}});
  if (qrySelection->Active()) {
    qrySelection->Close();
    qrySelection->Open();
  }
}

void TDMRelations::GetNamesAndAddresses(const std::string &idList, std::vector<std::string> &names,
                                        std::vector<std::string> &addresses) {
  names.clear();
  addresses.clear();
  const std::vector<int> ids = IdsOf(idList);
  if (ids.empty())
    return;
  auto q = NewQuery();
  q->SQL()->SetText("select R.cn_lastname, R.cn_firstname, A.AW_HOUSENUMBER, A.AW_STREET, A.AW_CITY, A.AW_ZIPCODE "
                    "from vw_relation R left join VW_REL_ADDRESS A on A.REL_ID = R.REL_ID where R.REL_ID in (" +
                    JoinIds(ids) + ")");
  q->Open();
  for (; !q->Eof(); q->Next()) {
    names.push_back(Trim(q->Fields()[1]->AsString() + " " + q->Fields()[0]->AsString()));
    addresses.push_back(q->Fields()[2]->AsString() + " " + q->Fields()[3]->AsString() + "," + q->Fields()[4]->AsString() +
                        "," + q->Fields()[5]->AsString());
  }
}

// ---------------------------------------------------------------- deletion

bool TDMRelations::CheckNotLinked(const std::string &keyColumn, const std::string &table, const std::string &detailColumn,
                                  const std::string &objectText, int value) {
  const bool relationDetail = UpperCase(detailColumn) == "CN_MORE_ID";
  auto q = NewQuery();
  std::string columns = keyColumn;
  if (!detailColumn.empty() && !relationDetail)
    columns += ", " + detailColumn;
  tl::db::OpenWith(*q, "select first 1 " + columns + " from " + table + " where " + keyColumn + " = :VALUE",
                   {{"VALUE", value}});
  if (q->Eof())
    return true;
  std::string detail;
  if (relationDetail) {
    auto c = NewQuery();
    tl::db::OpenWith(*c,
                     "Select CN_MORE_ID, CN_LASTNAME, DS_DESCRIPTION from tbl_contacts, tbl_relations left join "
                     "tbl_descriptions on rel_kind_id = ds_value and ds_Group = 'RS' "
                     "where cn_id = rel_name_id and rel_parent_id = :VALUE",
                     {{"VALUE", value}});
    if (!c->Eof())
      detail = tl::db::TranslateUserMessageVia(c->FieldByName("DS_DESCRIPTION")->AsString()) + " " +
               c->FieldByName("CN_MORE_ID")->AsString() + " " + c->FieldByName("CN_LASTNAME")->AsString();
  } else if (!detailColumn.empty()) {
    detail = q->Fields()[1]->AsString();
  }
  if (!Trim(detail).empty())
    detail = "\n" + tl::db::TranslateUserMessageVia("De relatie is gekoppeld met ") + detail + ".";
  Inform(Format(tl::db::TranslateUserMessageVia("Deze relatie kan niet worden verwijderd. De relatie is nog gekoppeld met "
                                                "%s. %s"),
                {tl::db::TranslateUserMessageVia(objectText), detail}));
  return false;
}

bool TDMRelations::CheckNoHours(int number, const std::string &table, const std::string &objectText) {
  const int hours = SelectSingleValue("SELECT COUNT(UH_ID) as NrHours FROM " + table +
                                          " inner join vw_projecten proj on proj.rel_id = uh_project "
                                          "WHERE proj.cn_more_id = :NR",
                                      {{"NR", number}})
                        .AsInteger();
  if (hours <= 0)
    return true;
  Inform(Format(tl::db::TranslateUserMessageVia(
                    "Dit project kan niet worden verwijderd. Het project heeft nog gegevens staan in de %s"),
                {tl::db::TranslateUserMessageVia(objectText)}));
  return false;
}

bool TDMRelations::CanDeleteRelation(int relId, int kind, int number, int contactId) {
  struct Check {
    int Kind;
    const char *Table, *Key, *Detail, *Text;
  };
  static const Check checks[] = {
      {1, "tbl_workflow", "wf_project", "WF_ID", "een werkbon"},
      {1, "tbl_boekstuksub", "br_project_ref", "BR_REFERENCE", "een boekstuk"},
      {1, "TBL_PROJECT_CONTRACT", "PC_PROJECT_ID", "", "een contract"},
      {1, "TBL_FACTUUR", "FAC_PROJECT", "FAC_NUMBER", "een factuur"},
      {1, nullptr, nullptr, nullptr, "uren invoer"},
      {4, "TBL_WORKFLOW", "WF_CONTRACTOR_ID", "WF_ID", "een (onder)aannemer in een werkbon"},
      {4, "TBL_CONTRACT_HANDELING", "CH_CONTRACTOR_ID", "CH_ID", "een (onder)aannemer in een contract handeling"},
      {11, "tbl_relations", "rel_parent_id", "CN_MORE_ID", "een relatie"},
      {11, "tbl_factuur", "fac_relation_ref", "FAC_NUMBER", "een factuur"},
      {11, "tbl_boekstuk", "bs_relation_ref", "BS_REFERENCE", "een boekstuk"},
      {11, "tbl_boekstuksub", "br_relation_ref", "BR_REFERENCE", "een boekstukregel"},
      {11, "tbl_workflow", "wf_debiteur", "WF_ID", "een werkbon"},
      {11, "tbl_contract", "con_debiteur", "CON_REFERENCE", "een contract"},
      {12, "tbl_relations", "rel_parent_id", "CN_MORE_ID", "een relatie"},
      {12, "tbl_factuur", "fac_relation_ref", "FAC_NUMBER", "een factuur"},
      {12, "tbl_boekstuk", "bs_relation_ref", "BS_REFERENCE", "een boekstuk"},
  };
  for (const Check &c : checks) {
    if (c.Kind != kind)
      continue;
    const bool ok = c.Table ? CheckNotLinked(c.Key, c.Table, c.Detail, c.Text, relId) : CheckNoHours(number, "TBL_UREN", c.Text);
    if (!ok)
      return false;
  }
  return true;
}

void TDMRelations::DeleteRelationData(int relId, int kind, int contactId, int number) {
  auto exec = [](const std::string &sql, const TParamList &params) { tl::db::ExecWith(DefaultDatabaseName, sql, params); };
  auto ids = [this](const std::string &sql, int value) {
    std::vector<int> result;
    auto q = NewQuery();
    tl::db::OpenWith(*q, sql, {{"ID", value}});
    for (; !q->Eof(); q->Next())
      result.push_back(q->Fields()[0]->AsInteger());
    return result;
  };
  const std::vector<int> addresses = ids("select ac_aw_id from tbl_adres_contact where ac_name_id = :ID", relId);
  const std::vector<int> comms = ids("select rc_com_id from tbl_comm_relatie where rc_name_id = :ID", relId);
  // The name row is shared by the relation's other kinds; it goes with its last relation.
  exec("delete from tbl_relations where rel_id = :ID", {{"ID", relId}});
  if (SelectSingleValue("select count(*) from tbl_relations where rel_name_id = :CN", {{"CN", contactId}}).AsInteger() == 0)
    exec("delete from tbl_contacts where cn_id = :CN", {{"CN", contactId}});
  exec("delete from tbl_adres_contact where ac_name_id = :ID", {{"ID", relId}});
  for (int aw : addresses)
    // An address another relation still links (a debtor's copied projects share them) stays.
    exec("delete from tbl_adr_city where aw_id = :AW and not exists (select 1 from tbl_adres_contact where ac_aw_id = :AW)",
         {{"AW", aw}});
  exec("delete from tbl_comm_relatie where rc_name_id = :ID", {{"ID", relId}});
  for (int com : comms)
    exec("delete from tbl_communicatie where com_id = :COM and not exists (select 1 from tbl_comm_relatie where rc_com_id = :COM)",
         {{"COM", com}});
  if (kind == 1) {
    MaintainBuilding(2, number);
    exec("delete from bonnen where bn_gebouwnummer = :NR", {{"NR", number}});
    const std::vector<int> contracts = ids("select pc_contract_id from tbl_project_contract where pc_project_id = :ID", relId);
    for (int con : contracts) {
      exec("delete from tbl_return_item where ri_resource_kind = 101 and ri_resource in "
           "(select ch_id from tbl_contract_handeling where ch_contract_id = :CON)",
           {{"CON", con}});
      exec("delete from tbl_contract_handeling where ch_contract_id = :CON", {{"CON", con}});
      exec("delete from tbl_contract_factuur where cf_contract_id = :CON", {{"CON", con}});
      exec("delete from tbl_contract_tariffs where ct_contract_id = :CON", {{"CON", con}});
      exec("delete from tbl_contract where con_id = :CON", {{"CON", con}});
    }
    exec("delete from tbl_project_contract where pc_project_id = :ID", {{"ID", relId}});
  } else if (kind == 11) {
    exec("delete from TBL_DEBITEUR_FACTUUR where DF_RELATION_ID = :ID", {{"ID", relId}});
  } else if (kind == 12) {
    exec("delete from TBL_CREDITEUR_FACTUUR where CF_RELATION_ID = :ID", {{"ID", relId}});
  }
  exec("delete from TBL_DOCUMENTSAVESTRUCTURE where DSS_MASTER = :ID and DSS_TYPE = 3", {{"ID", relId}});
}

void TDMRelations::MaintainBuilding(int mode, int number) {
  if (mode == 1) {
    tl::db::ExecWith(DefaultDatabaseName, "insert into tbl_gebouw_naw (gb_gebouwnummer) values (:NR)", {{"NR", number}});
  } else if (mode == 2) {
    tl::db::ExecWith(DefaultDatabaseName, "delete from tbl_gebouw_naw where gb_gebouwnummer = :NR", {{"NR", number}});
    tl::db::ExecWith(DefaultDatabaseName, "delete from gebouwdata where obj_num = :NR", {{"NR", number}});
    tl::db::ExecWith(DefaultDatabaseName, "delete from roostergebouw where obj_num = :NR", {{"NR", number}});
  }
}

void TDMRelations::ReleaseOffersOfProject(int projectId) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select OF_ID from TBL_OFFERTE where OF_PROJECT_ID = :P", {{"P", projectId}});
  if (q->Eof())
    return;
  const int first = q->Fields()[0]->AsInteger();
  q->Close();
  double percent = -1;
  try {
    percent = std::stod(GetSetting("DEFAULTSELLINGPERCENT", "0", 70, 0));
  } catch (...) {
    percent = -1;
  }
  tl::db::TTransactionScope tx;
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_OFFERTESTATES (OS_ID, OS_OF_ID, OS_STATE, OS_DATE_STATE, OS_PERCENT) "
                   "values (gen_id(GN_OFFERTESTATES, 1), :OF, 30, :TODAY, :PCT)",
                   {{"OF", first}, {"TODAY", Variant::FromDate(Date())}, {"PCT", percent}});
  tl::db::ExecWith(DefaultDatabaseName, "update TBL_OFFERTE set OF_PROJECT_ID = -1, OF_PERCENT = :PCT where OF_PROJECT_ID = :P",
                   {{"PCT", percent}, {"P", projectId}});
  tx.Commit();
}

void TDMRelations::DeleteCurrentRelation() {
  CacheCurrent();
  Deleted = false;
  tl::db::TTransactionScope tx;
  DeleteRelationData(CachedId, CachedKind, CachedContactId, CachedNumber);
  WriteDbLogAction(1, 3, CachedId, std::to_string(CachedNumber),
                   Format(tl::db::TranslateUserMessageVia("Relatie van type %d verwijderd"), {CachedKind}));
  tx.Commit();
  Deleted = true;
}

bool TDMRelations::DeleteRelations(const std::string &idList) {
  std::vector<int> projects;
  bool result = false;
  for (int id : IdsOf(idList)) {
    CurrentId = id;
    if (!QryNewRelation->Active() || !QryNewRelation->Locate("REL_ID", Variant(id)))
      throw EDatabaseError(Format("There's no relation corresponding to identifier %d", {id}));
    CacheCurrent();
    if (!CanDeleteRelation(CachedId, CachedKind, CachedNumber, CachedContactId))
      continue;
    if (CachedKind == 1)
      projects.push_back(id);
    DeleteCurrentRelation();
    result = Deleted;
  }
  for (int p : projects)
    ReleaseOffersOfProject(p);
  if (result) {
    ReloadList();
    RelationChanged();
  }
  return result;
}

int TDMRelations::ConvertProspectToDebtor(int relId) {
  auto setting = [](const char *key, int fallback) {
    try {
      return std::stoi(GetSetting(key, std::to_string(fallback), 1, 0));
    } catch (...) {
      return fallback;
    }
  };
  int number = 0;
  {
    tl::db::TTransactionScope tx;
    number = SelectSingleValue("select max(CN_MORE_ID) as maxnr from VW_RELATION where REL_KIND_ID = 11").AsInteger() + 1;
    tl::db::ExecWith(DefaultDatabaseName, "update TBL_RELATIONS set REL_KIND_ID = 11, REL_DATE_MODIFIED = :NOW where REL_ID = :ID",
                     {{"ID", relId}, {"NOW", Variant::FromDate(Now())}});
    tl::db::ExecWith(DefaultDatabaseName,
                     "update TBL_CONTACTS set CN_MORE_ID = :NR where CN_ID = (select REL_NAME_ID from TBL_RELATIONS where REL_ID = :ID)",
                     {{"NR", number}, {"ID", relId}});
    if (SelectSingleValue("select count(*) from TBL_DEBITEUR_FACTUUR where DF_RELATION_ID = :ID", {{"ID", relId}}).AsInteger() == 0)
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into TBL_DEBITEUR_FACTUUR (DF_ID, DF_RELATION_ID, DF_BETAAL_ID, DF_PERCENTAGE_OMZET, "
                       "DF_PERCENTAGE_GREKENING, DF_NUMBERCOPY_INVOICE, df_signature_wo_required, df_lmrie, df_language_id) "
                       "values (gen_id(gn_debiteur_factuur, 1), :ID, :PAY, :A, :B, 1, 0, 0, :LANG)",
                       {{"ID", relId}, {"PAY", setting("Standaard betalingsvoorwaarde", 1)},
                        {"A", setting("StdG-rekOmzetA", 0)}, {"B", setting("StdG-rekOmzetB", 0)},
                        {"LANG", setting("Standaard taal", 0)}});
    tx.Commit();
  }
  Inform(Format(tl::db::TranslateUserMessageVia("De prospect is omgezet naar debiteur met nummer %d."), {number}));
  LastRefusal.clear();
  ReloadList();
  LocateRelation(relId);
  return relId;
}

void TDMRelations::CreateProjectsFromDebtors() {
  if (!QryNewRelation->Active())
    return;
  struct Row {
    int RelId, Number;
    std::string Name;
  };
  std::vector<Row> rows;
  for (QryNewRelation->First(); !QryNewRelation->Eof(); QryNewRelation->Next())
    rows.push_back({QryNewRelation->FieldByName("REL_ID")->AsInteger(), QryNewRelation->FieldByName("CN_MORE_ID")->AsInteger(),
                    QryNewRelation->FieldByName("CN_LASTNAME")->AsString()});
  tl::db::TTransactionScope tx;
  int step = 0;
  const Row *current = nullptr;
  try {
    for (const Row &r : rows) {
      current = &r;
      std::string name = StringReplace(StringReplace(r.Name, "\"", "", rfReplaceAll), ".", "", rfReplaceAll);
      step = 1;
      const int cn = static_cast<int>(NextGeneratorValue(DatabaseType(), DefaultDatabaseName, "gn_contacts", 1));
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into tbl_contacts (cn_id, cn_firstname, cn_lastname, cn_more_id) values (:CN, NULL, :N, :NR)",
                       {{"CN", cn}, {"N", name}, {"NR", r.Number}});
      step = 2;
      const int rel = static_cast<int>(NextGeneratorValue(DatabaseType(), DefaultDatabaseName, "gn_relations", 1));
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into tbl_relations (rel_id, rel_kind_id, rel_name_id, rel_parent_id, rel_function) "
                       "values (:REL, 1, :CN, :P, :P)",
                       {{"REL", rel}, {"CN", cn}, {"P", r.RelId}});
      step = 3;
      tl::db::ExecWith(DefaultDatabaseName, "insert into tbl_gebouw_naw (gb_gebouwnummer, gb_naam) values (:NR, :N)",
                       {{"NR", r.Number}, {"N", name.substr(0, 30)}});
      step = 5;
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into tbl_adres_contact (ac_aw_id, ac_name_id, ac_kind_id, ac_count) "
                       "select ac_aw_id, :REL, ac_kind_id, ac_count from tbl_adres_contact where ac_name_id = :P",
                       {{"REL", rel}, {"P", r.RelId}});
      step = 6;
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into tbl_comm_relatie (rc_name_id, rc_kind_id, rc_com_id) "
                       "select :REL, rc_kind_id, rc_com_id from tbl_comm_relatie where rc_name_id = :P",
                       {{"REL", rel}, {"P", r.RelId}});
    }
    tx.Commit();
  } catch (const std::exception &) {
    tx.Rollback();
    Inform(Format(tl::db::TranslateUserMessageVia("Van debiteur %d kan geen relatie gemaakt worden: %s"),
                  {current ? current->Number : 0, std::to_string(step)}));
    Inform(tl::db::TranslateUserMessageVia("De relatie kan niet gekopieerd worden. "));
  }
}

void TDMRelations::RepairProjectTables() {
  int lastPass = 0;
  tl::db::TTransactionScope tx;
  const char *passes[] = {
      "insert into TBL_GEBOUW_NAW (GB_GEBOUWNUMMER, GB_NAAM) select distinct C.CN_MORE_ID, substring(C.CN_LASTNAME from 1 for 33) "
      "from TBL_CONTACTS C inner join TBL_RELATIONS R on R.REL_NAME_ID = C.CN_ID where R.REL_KIND_ID = 1 and not exists "
      "(select 1 from TBL_GEBOUW_NAW G where G.GB_GEBOUWNUMMER = C.CN_MORE_ID)",
      "insert into GEBOUWDATA (OBJ_NUM) select distinct C.CN_MORE_ID from TBL_CONTACTS C inner join TBL_RELATIONS R on "
      "R.REL_NAME_ID = C.CN_ID where R.REL_KIND_ID = 1 and not exists (select 1 from GEBOUWDATA D where D.OBJ_NUM = C.CN_MORE_ID)",
      "insert into ROOSTERGEBOUW (OBJ_NUM) select distinct C.CN_MORE_ID from TBL_CONTACTS C inner join TBL_RELATIONS R on "
      "R.REL_NAME_ID = C.CN_ID where R.REL_KIND_ID = 1 and not exists (select 1 from ROOSTERGEBOUW D where D.OBJ_NUM = C.CN_MORE_ID)"};
  for (int i = 0; i < 3; ++i) {
    auto q = NewQuery();
    q->SQL()->SetText(passes[i]);
    q->ExecSQL();
    if (q->RowsAffected() > 0)
      lastPass = i + 1;
  }
  WriteDbLog(1, Format("Controle project tabellen: %d", {lastPass}));
  tx.Commit();
  // The statements that ran, for whoever checks the repair: in the log folder. They are the
  // program's own texts and hold no values of the administration.
  try {
    ForceDirectories(tl::GetUserLogFolder());
    std::ofstream out(IncludeTrailingPathDelimiter(tl::GetUserLogFolder()) + "reparatie_projecten.sql");
    for (const char *sql : passes)
      out << sql << ";\n";
  } catch (...) {
    // A copy for whoever looks into a problem: a log folder that cannot be written changes nothing.
  }
}

bool TDMRelations::CheckEstablishmentAddresses() {
  // Relations of the kinds that need one (debtors, creditors, projects, employees) without an
  // establishment address: the year transition refuses to go on while there are any.
  return SelectSingleValue("select count(*) from TBL_RELATIONS R where R.REL_KIND_ID in (1, 11, 12, 13) and not exists "
                           "(select 1 from TBL_ADRES_CONTACT L where L.AC_NAME_ID = R.REL_ID and L.AC_KIND_ID = 1)")
             .AsInteger() > 0;
}

void TDMRelations::RemoveDuplicates() {
  tl::db::TTransactionScope tx;
  tl::db::ExecWith(DefaultDatabaseName,
                   "delete from tbl_adr_city where (aw_street is null or aw_street = '') and aw_id in "
                   "(select ac_aw_id from tbl_adres_contact where ac_kind_id = 1 and ac_name_id in "
                   "(select ac_name_id from tbl_adres_contact where ac_kind_id = 1 group by ac_name_id having count(*) > 1))");
  tl::db::ExecWith(DefaultDatabaseName,
                   "delete from tbl_adres_contact where not exists (select aw_id from tbl_adr_city where ac_aw_id = aw_id)");
  tx.Commit();
}

void TDMRelations::SetExpiryDate(TDateTime date) {
  if (!QryNewRelation->Active() || QryNewRelation->IsEmpty())
    return;
  // An empty date takes the expiry away; it is no date long past.
  tl::db::ExecWith(DefaultDatabaseName, "update TBL_RELATIONS set REL_VERVALDATUM = :D where REL_ID = :ID",
                   {{"D", date >= 1 ? Variant::FromDate(date) : Variant::Null()},
                    {"ID", QryNewRelation->FieldByName("REL_ID")->AsInteger()}});
}

// ---------------------------------------------------------------- contact persons

int TDMRelations::NewContactPerson(int parentId, const TContactPerson &p) {
  const int cn = static_cast<int>(NextGeneratorValue(DatabaseType(), DefaultDatabaseName, "gn_contacts", 1));
  const int rel = static_cast<int>(NextGeneratorValue(DatabaseType(), DefaultDatabaseName, "gn_relations", 1));
  tl::db::TTransactionScope tx;
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID, REL_PARENT_ID, REL_FUNCTION, REL_MORE_ID, "
                   "REL_DATE_INSERT) values (:REL, :CN, -1, :PARENT, NULL, NULL, :NOW)",
                   {{"REL", rel}, {"CN", cn}, {"PARENT", parentId}, {"NOW", Variant::FromDate(Now())}});
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME, CN_FIRSTNAME, CN_VOORVOEGSEL, CN_SEARCHNAME) "
                   "values (:CN, :CN, :NAAM, :VOORNAAM, :VV, :ZOEK)",
                   {{"CN", cn}, {"NAAM", p.LastName}, {"VOORNAAM", p.FirstName}, {"VV", p.Prefix},
                    {"ZOEK", Trim(p.FirstName + " " + p.LastName).substr(0, 40)}});
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_CONTACTPERS (PE_WERKNEMERNUMMER, PE_NAAM, PE_INITIALEN, PE_VOORNAAM, PE_VOORVOEGSELS, "
                   "PE_GEBOORTEDATUM, PE_GESLACHT, PE_KODE_BURGELIJKE_STAAT, PE_FUNCTIE_REF, PE_TITEL_ID, "
                   "PE_FORMEEL_AANSPREKEN) values (:CN, :NAAM, :INIT, :VOORNAAM, :VV, :GEB, :GESL, :BST, :FUNC, :TITEL, :FORMEEL)",
                   {{"CN", cn}, {"NAAM", p.LastName}, {"INIT", p.Initials}, {"VOORNAAM", p.FirstName}, {"VV", p.Prefix},
                    {"GEB", p.BirthDate > 0 ? Variant::FromDate(p.BirthDate) : Variant::Null()}, {"GESL", p.Male ? 1 : 0},
                    {"BST", p.CivilStatus}, {"FUNC", p.FunctionCode}, {"TITEL", p.TitleId},
                    // 1 formal, 0 informal
                    {"FORMEEL", p.FormalAddress ? 1 : 0}});
  tx.Commit();
  if (QryNewContactPers->Active()) {
    ReopenDetail(QryNewContactPers, CurrentId);
    QryNewContactPers->Locate("CN_ID", Variant(cn));
  }
  return rel;
}

TDMRelations::TContactPerson TDMRelations::ReadContactPerson(int contactId) {
  TContactPerson p;
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select * from TBL_CONTACTPERS where PE_WERKNEMERNUMMER = :ID", {{"ID", contactId}});
  if (q->Eof())
    return p;
  p.LastName = q->FieldByName("PE_NAAM")->AsString();
  p.Initials = q->FieldByName("PE_INITIALEN")->AsString();
  p.FirstName = q->FieldByName("PE_VOORNAAM")->AsString();
  p.Prefix = q->FieldByName("PE_VOORVOEGSELS")->AsString();
  p.BirthDate = q->FieldByName("PE_GEBOORTEDATUM")->IsNull() ? 0 : q->FieldByName("PE_GEBOORTEDATUM")->AsDateTime();
  p.Male = q->FieldByName("PE_GESLACHT")->IsNull() || q->FieldByName("PE_GESLACHT")->AsInteger() == 1;
  p.CivilStatus = q->FieldByName("PE_KODE_BURGELIJKE_STAAT")->AsInteger();
  p.FunctionCode = q->FieldByName("PE_FUNCTIE_REF")->AsInteger();
  p.TitleId = q->FieldByName("PE_TITEL_ID")->AsString();
  p.FormalAddress = q->FieldByName("PE_FORMEEL_AANSPREKEN")->IsNull() || q->FieldByName("PE_FORMEEL_AANSPREKEN")->AsInteger() != 0;
  return p;
}

void TDMRelations::EditContactPerson(int contactId, const TContactPerson &r, const TContactPerson &p) {
  tl::db::TTransactionScope tx;
  auto q = NewQuery();
  q->SQL()->SetText("update TBL_CONTACTPERS set PE_NAAM = :NAAM, PE_INITIALEN = :INIT, PE_VOORNAAM = :VOORNAAM, "
                    "PE_GEBOORTEDATUM = :GEB, PE_KODE_BURGELIJKE_STAAT = :BST, PE_FUNCTIE_REF = :FUNC, "
                    "PE_VOORVOEGSELS = :VV, PE_TITEL_ID = :TITEL, PE_GESLACHT = :GESL, PE_FORMEEL_AANSPREKEN = :FORMEEL "
                    "where PE_WERKNEMERNUMMER = :ID and coalesce(PE_NAAM, '') = :RNAAM and coalesce(PE_INITIALEN, '') = :RINIT "
                    "and coalesce(PE_VOORNAAM, '') = :RVOORNAAM and coalesce(PE_VOORVOEGSELS, '') = :RVV");
  const std::vector<std::pair<std::string, Variant>> values = {
      {"NAAM", p.LastName}, {"INIT", p.Initials}, {"VOORNAAM", p.FirstName},
      {"GEB", p.BirthDate > 0 ? Variant::FromDate(p.BirthDate) : Variant::Null()}, {"BST", p.CivilStatus},
      {"FUNC", p.FunctionCode}, {"VV", p.Prefix}, {"TITEL", p.TitleId}, {"GESL", p.Male ? 1 : 0},
      {"FORMEEL", p.FormalAddress ? 1 : 0}, {"ID", contactId}, {"RNAAM", r.LastName}, {"RINIT", r.Initials},
      {"RVOORNAAM", r.FirstName}, {"RVV", r.Prefix}};
  for (const auto &[name, value] : values)
    q->ParamByName(name)->SetValue(value);
  q->ExecSQL();
  if (q->RowsAffected() != 1)
    throw ERecordChanged("update TBL_CONTACTPERS");
  // The lists show the name row: it follows the person's names.
  tl::db::ExecWith(DefaultDatabaseName,
                   "update TBL_CONTACTS set CN_LASTNAME = :NAAM, CN_FIRSTNAME = :VOORNAAM, CN_VOORVOEGSEL = :VV where CN_ID = :ID",
                   {{"NAAM", p.LastName}, {"VOORNAAM", p.FirstName}, {"VV", p.Prefix}, {"ID", contactId}});
  tx.Commit();
  if (QryNewContactPers->Active()) {
    ReopenDetail(QryNewContactPers, CurrentId);
    QryNewContactPers->Locate("CN_ID", Variant(contactId));
  }
}

void TDMRelations::DeleteContactPerson(int relId) {
  const int cn = SelectSingleValue("select REL_NAME_ID from TBL_RELATIONS where REL_ID = :ID and REL_KIND_ID < 0", {{"ID", relId}})
                     .AsInteger();
  if (cn <= 0)
    return;
  tl::db::TTransactionScope tx;
  for (const char *sql : {"delete from TBL_CONTACTS where CN_ID = :CN", "delete from TBL_CONTACTPERS where PE_WERKNEMERNUMMER = :CN"})
    tl::db::ExecWith(DefaultDatabaseName, sql, {{"CN", cn}});
  for (const char *sql :
       {"delete from TBL_RELATIONS where REL_ID = :REL",
        "delete from TBL_ADR_CITY where AW_ID in (select AC_AW_ID from TBL_ADRES_CONTACT where AC_NAME_ID = :REL)",
        "delete from TBL_ADRES_CONTACT where AC_NAME_ID = :REL", "delete from TBL_COMM_RELATIE where RC_NAME_ID = :REL"})
    tl::db::ExecWith(DefaultDatabaseName, sql, {{"REL", relId}});
  tl::db::ExecWith(DefaultDatabaseName,
                   "delete from TBL_COMMUNICATIE where not exists (select RC_COM_ID from TBL_COMM_RELATIE where RC_COM_ID = COM_ID)");
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_MEMO where TM_ORIGIN = 100 and TM_MASTER = :REL", {{"REL", relId}});
  tx.Commit();
  if (QryNewContactPers->Active())
    ReopenDetail(QryNewContactPers, CurrentId);
}

// ---------------------------------------------------------------- communication items

namespace {
// The employee columns that mirror communication items, with the width each column holds.
struct TMirror {
  int Kind;
  const char *Column;
  int Width;
};
constexpr TMirror Mirrors[] = {
    {1, "PE_TELEFOON", 11}, {2, "PE_FAX", 15}, {3, "PE_AUTOTELEFOON", 11}, {4, "PE_EMAIL", 50}, {10, "PE_SEMAFOON", 11}};
constexpr int SecondPhoneWidth = 11; // PE_TELEFAX

const TMirror *MirrorOf(int kind) {
  for (const TMirror &m : Mirrors)
    if (m.Kind == kind)
      return &m;
  return nullptr;
}

int KindOfRelation(int relId) {
  return SelectSingleValue("select REL_KIND_ID from TBL_RELATIONS where REL_ID = :ID", {{"ID", relId}}).AsInteger();
}
} // namespace

void TDMRelations::MirrorEmployeeCommunication(int relId, int kind, const std::string &number) {
  const TMirror *m = MirrorOf(kind);
  if (!m || KindOfRelation(relId) != 13)
    return;
  // The column names come from the table above, never from input.
  const int changed = tl::db::ExecCounted(DefaultDatabaseName,
                                          std::string("update TBL_WERKNEMER_NAW set ") + m->Column + " = :NR where PE_REL_ID = :REL and " +
                                              m->Column + " is null",
                                          {{"NR", number.substr(0, m->Width)}, {"REL", relId}});
  if (changed == 0 && kind == 1)
    tl::db::ExecWith(DefaultDatabaseName,
                     "update TBL_WERKNEMER_NAW set PE_TELEFAX = :NR where PE_REL_ID = :REL and PE_TELEFAX is null and "
                     "PE_TELEFOON is not null",
                     {{"NR", number.substr(0, SecondPhoneWidth)}, {"REL", relId}});
}

void TDMRelations::ClearEmployeeCommunication(int relId, int kind, const std::string &number) {
  const TMirror *m = MirrorOf(kind);
  if (!m || KindOfRelation(relId) != 13)
    return;
  if (kind == 1)
    tl::db::ExecWith(DefaultDatabaseName, "update TBL_WERKNEMER_NAW set PE_TELEFAX = NULL where PE_REL_ID = :REL and PE_TELEFAX = :NR",
                     {{"NR", number.substr(0, SecondPhoneWidth)}, {"REL", relId}});
  tl::db::ExecWith(DefaultDatabaseName,
                   std::string("update TBL_WERKNEMER_NAW set ") + m->Column + " = NULL where PE_REL_ID = :REL and " + m->Column +
                       " = :NR",
                   {{"NR", number.substr(0, m->Width)}, {"REL", relId}});
}

bool TDMRelations::EmailUsedForPayslips(const std::string &email) {
  // The payroll area keeps the addresses payslips go to; without its table none is in use.
  if (!FieldExists("TBL_WAGE_EMPLOYEE_DATA", "WED_EMPLOYEE_EMAIL"))
    return false;
  return !SelectSingleValue("select first 1 wed_employee_id from tbl_wage_employee_data where wed_employee_email = :Email",
                            {{"Email", email}})
              .IsNull();
}

int TDMRelations::AddCommunication(int ownerId, int kind, const std::string &number) {
  const int id = static_cast<int>(NextGeneratorValue(DatabaseType(), DefaultDatabaseName, "GN_COMMUNICATIE", 1));
  tl::db::TTransactionScope tx;
  tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_COMM_RELATIE (RC_NAME_ID, RC_KIND_ID, RC_COM_ID) values (:REL, :K, :ID)",
                   {{"REL", ownerId}, {"K", kind}, {"ID", id}});
  tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_COMMUNICATIE (COM_ID, COM_NUMBER, COM_KIND_ID) values (:ID, :NR, :K)",
                   {{"ID", id}, {"NR", number}, {"K", kind}});
  MirrorEmployeeCommunication(ownerId, kind, number);
  tx.Commit();
  if (QryCommunicatie->Active()) {
    ReopenDetail(QryCommunicatie, CurrentId);
    QryCommunicatie->Locate("RC_COM_ID", Variant(id));
  }
  return id;
}

void TDMRelations::EditCommunication(int comId, int oldKind, const std::string &oldNumber, int kind, const std::string &number) {
  tl::db::TTransactionScope tx;
  auto q = NewQuery();
  q->SQL()->SetText("update TBL_COMMUNICATIE set COM_KIND_ID = :KIND, COM_NUMBER = :NUMBER where COM_ID = :ID "
                    "and COM_KIND_ID = :OLDKIND and COM_NUMBER is not distinct from :OLDNUMBER");
  q->ParamByName("KIND")->SetValue(kind);
  q->ParamByName("NUMBER")->SetValue(number);
  q->ParamByName("ID")->SetValue(comId);
  q->ParamByName("OLDKIND")->SetValue(oldKind);
  q->ParamByName("OLDNUMBER")->SetValue(oldNumber);
  q->ExecSQL();
  if (q->RowsAffected() != 1)
    throw ERecordChanged("update TBL_COMMUNICATIE");
  tl::db::ExecWith(DefaultDatabaseName, "update TBL_COMM_RELATIE set RC_KIND_ID = :KIND where RC_COM_ID = :ID",
                   {{"KIND", kind}, {"ID", comId}});
  const int owner =
      SelectSingleValue("select first 1 RC_NAME_ID from TBL_COMM_RELATIE where RC_COM_ID = :ID", {{"ID", comId}}).AsInteger();
  bool payslips = false;
  if (owner > 0 && KindOfRelation(owner) == 13) {
    ClearEmployeeCommunication(owner, oldKind, oldNumber);
    MirrorEmployeeCommunication(owner, kind, number);
    // A payslip address that has not gone out yet follows the change.
    if (PayslipMailActive && oldKind == 4 && EmailUsedForPayslips(oldNumber) &&
        FieldExists("TBL_WAGE_EMPLOYEE_DATA", "WED_SENT_STATUS")) {
      tl::db::ExecWith(DefaultDatabaseName,
                       "update tbl_wage_employee_data set wed_employee_email = :NEW where wed_employee_id = :REL and "
                       "(wed_sent_status is null or wed_sent_status < 2) and wed_employee_email = :OLD",
                       {{"NEW", number}, {"REL", owner}, {"OLD", oldNumber}});
      payslips = true;
    }
  }
  tx.Commit();
  if (payslips)
    Inform(tl::db::TranslateUserMessageVia("De aanpassing van het emailadres is ook doorgevoerd in het email adres bij de "
                                           "salarisopties (voor het versturen van de loonstroken per email)."));
  if (QryCommunicatie->Active()) {
    ReopenDetail(QryCommunicatie, CurrentId);
    QryCommunicatie->Locate("RC_COM_ID", Variant(comId));
  }
}

bool TDMRelations::DeleteCommunication(int ownerId, int ownerKind, int comId, int kind) {
  // The payroll area keeps which address payslips go to; where it keeps none, none is in use.
  if (PayslipMailActive && kind == 4 && ownerKind == 13 && FieldExists("TBL_WERKNEMER_LOONTECHNISCH", "WE_COMM_ID") &&
      FieldExists("TBL_WERKNEMER_LOONTECHNISCH", "WE_GET_PAYSLIP_BY_EMAIL") &&
      SelectSingleValue("select count(we_werknemernummer) as items from tbl_werknemer_loontechnisch where we_comm_id = :ID "
                        "and we_get_payslip_by_email = 'T'",
                        {{"ID", comId}})
              .AsInteger() > 0) {
    LastRefusal = tl::db::TranslateUserMessageVia("Het email adres wordt gebruikt in de salarisopties voor het versturen van "
                                                  "loonstroken per email, en kan daarom niet verwijderd worden.");
    tl::db::Tell(tl::db::TranslateUserMessageVia("Relaties"), LastRefusal, 0);
    return false;
  }
  const std::string number =
      SelectSingleValue("select COM_NUMBER from TBL_COMMUNICATIE where COM_ID = :ID", {{"ID", comId}}).AsString();
  if (kind == 4 && ownerKind == 11) {
    const bool invoices = SelectSingleValue("select count(*) from TBL_DEBITEUR_FACTUUR where DF_COMM_ID = :ID and "
                                            "DF_INVOICEBYEMAIL = 1",
                                            {{"ID", comId}})
                              .AsInteger() > 0;
    if (invoices) {
      LastRefusal = tl::db::TranslateUserMessageVia("Het email adres wordt gebruikt in de debiteuren voor het versturen van "
                                                    "facturen per email, en kan daarom niet verwijderd worden.");
      tl::db::Tell(tl::db::TranslateUserMessageVia("Relaties"), LastRefusal, 0);
      return false;
    }
  }
  tl::db::TTransactionScope tx;
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_COMM_RELATIE where RC_NAME_ID = :REL and RC_KIND_ID = :K and RC_COM_ID = :ID",
                   {{"REL", ownerId}, {"K", kind}, {"ID", comId}});
  tl::db::ExecWith(DefaultDatabaseName,
                   "delete from TBL_COMMUNICATIE where COM_ID = :ID and not exists "
                   "(select 1 from TBL_COMM_RELATIE where RC_COM_ID = :ID)",
                   {{"ID", comId}});
  ClearEmployeeCommunication(ownerId, kind, number);
  tx.Commit();
  if (QryCommunicatie->Active())
    ReopenDetail(QryCommunicatie, CurrentId);
  return true;
}

// ---------------------------------------------------------------- addresses

namespace {
std::string KindsOf(TDataSet *addresses) {
  std::string kinds;
  if (!addresses->Active())
    return kinds;
  const TBookmark mark = addresses->GetBookmark();
  for (addresses->First(); !addresses->Eof(); addresses->Next())
    kinds += (kinds.empty() ? "" : ",") + addresses->FieldByName("AC_KIND_ID")->AsString();
  if (!addresses->IsEmpty())
    addresses->GotoBookmark(mark);
  return kinds;
}
} // namespace

bool TDMRelations::NewAddress() {
  if (CurrentId <= 0)
    return false;
  auto wizard = TDMQuorvanel::Make<TDmWizRelation>();
  wizard->RelationKind = CurrentKind;
  wizard->UsedAddressKinds = KindsOf(QryAddress);
  if (!wizard->RunNewAddressWizard(CurrentId))
    return false;
  ReopenDetail(QryAddress, CurrentId);
  QryAddress->Locate("AC_AW_ID", Variant(wizard->OwnerId));
  return true;
}

bool TDMRelations::EditAddress() {
  if (CurrentId <= 0 || !QryAddress->Active() || QryAddress->IsEmpty())
    return false;
  auto wizard = TDMQuorvanel::Make<TDmWizRelation>();
  wizard->RelationKind = CurrentKind;
  const int address = QryAddress->FieldByName("AC_AW_ID")->AsInteger();
  const int kind = QryAddress->FieldByName("AC_KIND_ID")->AsInteger();
  wizard->UsedAddressKinds = KindsOf(QryAddress);
  if (!wizard->RunChangeAddressWizard(CurrentId, address, kind))
    return false;
  // The list shows the establishment address.
  if (kind == 1 || wizard->AddressKind == 1) {
    ReloadList();
    LocateRelation(CurrentId);
  }
  ReopenDetail(QryAddress, CurrentId);
  QryAddress->Locate("AC_AW_ID", Variant(address));
  return true;
}

bool TDMRelations::DeleteAddress() {
  if (!QryAddress->Active() || QryAddress->IsEmpty())
    return false;
  if (QryAddress->FieldByName("AC_KIND_ID")->AsInteger() == 1) {
    Inform(tl::db::TranslateUserMessageVia("U kunt geen vestigingsadres verwijderen."));
    return false;
  }
  if (tl::db::Tell(tl::db::TranslateUserMessageVia("Relaties"),
                   tl::db::TranslateUserMessageVia("Weet u zeker dat u dit adres wilt verwijderen?"), 3) != awYes)
    return false;
  const int address = QryAddress->FieldByName("AC_AW_ID")->AsInteger();
  const int kind = QryAddress->FieldByName("AC_KIND_ID")->AsInteger();
  const int rel = QryAddress->FieldByName("REL_ID")->AsInteger();
  tl::db::TTransactionScope tx;
  if (QryAddress->FieldByName("REL_KIND_ID")->AsInteger() == 13 && kind == 3)
    tl::db::ExecWith(DefaultDatabaseName,
                     "update tbl_werknemer_naw set PE_POSTADRES = NULL, PE_POSTPOSTCODE = NULL, PE_POSTPLAATS = NULL, "
                     "PE_POSTHUISNUMMER = NULL where PE_REL_ID = :REL_ID",
                     {{"REL_ID", rel}});
  tl::db::ExecWith(DefaultDatabaseName,
                   "delete from TBL_ADRES_CONTACT where AC_AW_ID = :AW and AC_NAME_ID = :REL and AC_KIND_ID = :K",
                   {{"AW", address}, {"REL", rel}, {"K", kind}});
  tl::db::ExecWith(DefaultDatabaseName,
                   "delete from TBL_ADR_CITY where AW_ID = :AW and not exists (select 1 from TBL_ADRES_CONTACT where AC_AW_ID = :AW)",
                   {{"AW", address}});
  WriteDbLogAction(1, 3, address, "-1", tl::db::TranslateUserMessageVia("Adres verwijderd bij relatie."));
  tx.Commit();
  ReopenDetail(QryAddress, CurrentId);
  return true;
}
