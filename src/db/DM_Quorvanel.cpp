#include "db/DM_Quorvanel.h"

#include <algorithm>
#include <tuple>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbLog.h"
#include "db/MachineConfig.h"
#include "db/DbTransaction.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDMQuorvanel, TComponent)

namespace {

// Sets aside, for a scope, every handler a post of the data set can run.
[[nodiscard]] auto PostHandlersAside(TDataSet &ds) {
  return std::tuple(tl::SetForScope(ds.BeforePost, TDataSetNotifyEvent()),
                    tl::SetForScope(ds.AfterPost, TDataSetNotifyEvent()),
                    tl::SetForScope(ds.OnPostError, TDataSetErrorEvent()),
                    tl::SetForScope(ds.OnCalcFields, TDataSetNotifyEvent()),
                    tl::SetForScope(ds.OnFilterRecord, TFilterRecordEvent()),
                    tl::SetForScope(ds.BeforeScroll, TDataSetNotifyEvent()),
                    tl::SetForScope(ds.AfterScroll, TDataSetNotifyEvent()));
}

} // namespace

TDMQuorvanel::TDMQuorvanel(TComponent *owner) : TComponent(owner) {
  qryQv = new TUniQvQuery(this);
  qryQv->SetName("qryQv");
  qryQv->SetDatabaseName(DefaultDatabaseName);
  qryQv->SetRequestLive(true);
  qryQv->SetUpdateMode(upWhereAll);
  qryQv->SetAutoRefresh(false);
  // What exists so far is bound now; the descendant's data sets are bound in the second phase.
  AttachSession();
}

TDMQuorvanel::~TDMQuorvanel() {
  // Deleted without Free() and not through its owner: what a descendant held is gone by now, so
  // no handler of the module may run. A record still in edit is written with the data set's post
  // handlers set aside; the components then go without telling any.
  if (FBeforeDestructionDone)
    return;
  FBeforeDestructionDone = true;
  SetDestroying();
  for (TComponent *c : ComponentList())
    if (auto *ds = dynamic_cast<TDataSet *>(c)) {
      auto aside = PostHandlersAside(*ds);
      try {
        PostIfEditing(ds);
      } catch (...) {
        // A record that cannot be posted while the module goes away is not written.
      }
    }
  DestroyComponents();
  qryQv = nullptr;
}

void TDMQuorvanel::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The owner is being freed: this module is still whole, so it is done now.
  if (operation == opRemove && component == Owner() && !FBeforeDestructionDone) {
    try {
      BeforeDestruction();
    } catch (...) {
      // a module that is being freed cannot refuse; its own handlers report what they meet
    }
  }
}

void TDMQuorvanel::FinishCreation(TDMQuorvanel *module) {
  try {
    if (module->Owner())
      module->Owner()->FreeNotification(module);
    module->AfterConstruction();
    module->FCreated = true;
  } catch (...) {
    module->Free();
    throw;
  }
}

void TDMQuorvanel::AfterConstruction() {
  DataModuleCreate();
  if (OnCreate)
    OnCreate(this);
}

void TDMQuorvanel::Free() {
  try {
    BeforeDestruction();
  } catch (...) {
    // a module that is being freed cannot refuse; its own handlers report what they meet
  }
  delete this;
}

void TDMQuorvanel::BeforeDestruction() {
  if (FBeforeDestructionDone)
    return;
  FBeforeDestructionDone = true;
  tl::ScopeExit freeComponents([this] {
    SetDestroying();
    DestroyComponents();
    qryQv = nullptr;
  });
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      // The module goes all the same.
    }
  }
  try {
    DataModuleDestroy();
  } catch (...) {
    // A record that cannot be posted while the module goes away is not written.
  }
}

void TDMQuorvanel::AttachSession() {
  FDatabaseType = 0;
  FCurrentUnit = -1;
  FUnits.clear();
  TQVSessionList *list = GetSessionList();
  if (list && list->CurrentSession()) {
    SetSession(list->CurrentSession());
    FUseOrganizationUnits = list->CurrentSession()->UseOrganizationUnits();
  } else {
    FUseOrganizationUnits = false;
  }
}

void TDMQuorvanel::DataModuleCreate() {
  AttachSession();
  // The run-time translator, once the user interface installed it, translates the module and
  // its components (display labels and texts of fields and data sets).
  tl::db::TranslateComponentVia(this);
  for (TComponent *c : std::vector<TComponent *>(ComponentList()))
    tl::db::TranslateComponentVia(c);
}

void TDMQuorvanel::PostIfEditing(TDataSet *ds) {
  if (ds->Active() && ds->IsEditing() && (dynamic_cast<TUniQvQuery *>(ds) || dynamic_cast<TUniQvTable *>(ds)))
    ds->Post();
}

void TDMQuorvanel::DataModuleDestroy() {
  for (TComponent *c : ComponentList())
    if (auto *ds = dynamic_cast<TDataSet *>(c))
      PostIfEditing(ds);
  FUnits.clear();
}

void TDMQuorvanel::SetSession(TQVSession *session) {
  FSession = session;
  if (!session)
    return;
  session->AssignDataSets(this);
  FDatabaseType = session->dbtype();
}

void TDMQuorvanel::StartTransaction() {
  if (FSession && FSession->Database())
    FSession->Database()->StartTransaction();
}

void TDMQuorvanel::Commit() {
  if (FSession && FSession->Database())
    FSession->Database()->Commit();
}

void TDMQuorvanel::Rollback() {
  if (FSession && FSession->Database())
    FSession->Database()->Rollback();
}

int TDMQuorvanel::GetDebugLevel() const { return MachineConfiguration().DebugLevel; }

void TDMQuorvanel::ReopenQueries() {
  std::vector<TDataSet *> sets;
  auto add = [&](TDataSet *ds) {
    if (ds && std::find(sets.begin(), sets.end(), ds) == sets.end())
      sets.push_back(ds);
  };
  for (TComponent *c : ComponentList()) {
    auto *q = dynamic_cast<TUniQvQuery *>(c);
    if (!q)
      continue;
    bool hasLookup = false;
    for (int i = 0; i < q->FieldCount(); ++i)
      if (q->Fields()[i]->FieldKind() == fkLookup) {
        hasLookup = true;
        add(q->Fields()[i]->LookupDataSet());
      }
    if (hasLookup)
      add(q);
  }
  std::sort(sets.begin(), sets.end(), [](TDataSet *a, TDataSet *b) { return CompareText(a->Name(), b->Name()) < 0; });
  for (TDataSet *ds : sets) {
    ds->DisableControls();
    ds->Close();
  }
  for (TDataSet *ds : sets) {
    ds->Open();
    ds->EnableControls();
  }
}

void TDMQuorvanel::ExecSQLText(const std::string &sql, const TParams *params) {
  try {
    auto q = NewQuery();
    q->SQL()->Add(sql);
    if (params)
      for (int i = 0; i < params->Count(); ++i)
        if (TParam *p = q->FindParam(params->Items(i)->Name()))
          p->SetValue(params->Items(i)->Value());
    q->ExecSQL();
  } catch (...) {
    FLastFailing = sql;
    throw;
  }
}

bool TDMQuorvanel::ApplyUpdates(TDataSet *dataSet) { return ApplyUpdatesOn(DefaultDatabaseName, dataSet); }

bool TDMQuorvanel::ApplyUpdatesOn(const std::string &databaseName, TDataSet *dataSet) {
  TUniQvConnection *connection = FindConnection(databaseName);
  if (!connection)
    return false;
  return tl::db::PostAndApplyUpdates(*connection, dataSet, tl::db::TSaveFailure::Tell);
}

bool TDMQuorvanel::CancelUpdatesOn(const std::string &, TDataSet *dataSet) {
  if (dataSet->UpdatesPending() || dataSet->State() == dsEdit) {
    if (dataSet->State() == dsEdit)
      dataSet->Cancel();
    dataSet->CancelUpdates();
    return true;
  }
  return false;
}

void TDMQuorvanel::PostAll() {
  for (TComponent *c : ComponentList())
    if (auto *ds = dynamic_cast<TDataSet *>(c))
      if (ds->Active() && ds->IsEditing())
        ds->Post();
}

bool TDMQuorvanel::ConfirmDelete(const std::string &what) {
  std::string text = tl::db::TranslateUserMessageVia("Weet u zeker dat u dit " + what + " record wilt verwijderen?");
  int answer = ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), text, 3,
                               AnswerBit(awOK) | AnswerBit(awNo), awOK);
  return answer == awOK;
}

bool TDMQuorvanel::OpenTranslatedLookup(TQvkbmMemTable *memoryTable, const std::string &name, const std::string &sql) {
  memoryTable->SQL()->SetText(sql);
  memoryTable->Open();
  memoryTable->First();
  if (!tl::db::TranslatorInstalled())
    return true;
  for (; !memoryTable->Eof(); memoryTable->Next()) {
    std::string key = memoryTable->Name() + "_" + name + "_" + memoryTable->FieldByName("DS_VALUE")->AsString();
    std::string translated = tl::db::TranslateTextVia(key);
    if (translated != key) {
      memoryTable->Edit();
      memoryTable->FieldByName("DS_DESCRIPTION")->SetAsString(translated);
      memoryTable->Post();
    }
  }
  memoryTable->First();
  return true;
}

std::string TDMQuorvanel::LoadEmployerCountryCode() {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "SELECT WG_KODE_LAND FROM TBL_WERKGEVER_NAW");
  return q->IsEmpty() ? std::string() : Trim(q->Fields()[0]->AsString());
}

std::string TDMQuorvanel::EmployerCountryCode() {
  if (FCountryCode.empty())
    FCountryCode = LoadEmployerCountryCode();
  static const char *const valid[] = {"UK", "NL", "BE", "FR", "BR"};
  for (const char *v : valid)
    if (FCountryCode == v)
      return FCountryCode;
  std::string bad = FCountryCode;
  FCountryCode.clear();
  throw Exception(Format("%s is not a valid country code", {bad}));
}

bool TDMQuorvanel::ArticleExists(const std::string &articleNumber) {
  try {
    qryQv->Close();
    tl::db::OpenWith(*qryQv, "select CAD_NUM from TBL_ARTIKEL where CAD_NUM = :CAD_NUM", {{"CAD_NUM", articleNumber}});
    bool found = !qryQv->IsEmpty();
    qryQv->Close();
    return found;
  } catch (const std::exception &e) {
    // Answered as "not there", as the callers expect; the cause goes to the log.
    tl::db::LogError("ArticleExists", e.what());
    return false;
  }
}

std::string TDMQuorvanel::GetRelationRowDefinitions() {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select rde_rd_id from tbl_rowfilter_def_element where (rde_tablename=\"vw_relation\") "
                       "and(rd_columnname=\"rel_id\") and(rde_kind_colname=\"rel_kind_id\")");
  TStringList l;
  for (q->First(); !q->Eof(); q->Next())
    l.Add(q->Fields()[0]->AsString());
  return l.CommaText();
}

std::string TDMQuorvanel::OrgUnitLookup(const std::string &column, const std::string &view, int orgUnitId) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select " + column + " from " + view + "\ninner join tbl_orgunit_units on (rel_id=ou_rel_id)\n" +
                           "and ou_id=:OU_ID",
                   {{"OU_ID", orgUnitId}});
  return q->IsEmpty() ? std::string() : q->Fields()[0]->AsString();
}

std::string TDMQuorvanel::GetOrgUnitStreet(int id) { return OrgUnitLookup("aw_street", "vw_rel_address", id); }
std::string TDMQuorvanel::GetOrgUnitContactName(int id) { return OrgUnitLookup("cn_lastname", "vw_rel_communication", id); }
std::string TDMQuorvanel::GetOrgUnitRelationName(int id) { return OrgUnitLookup("cn_lastname", "vw_relation", id); }

// ---------------------------------------------------------------- row filters

void TDMQuorvanel::SetOrgUnit(int unitId) {
  FCurrentUnit = unitId;
  FUnits.assign(1, unitId);
  auto q = NewQuery();
  int id = unitId;
  for (;;) {
    tl::db::OpenWith(*q, "select ou_parent_id from tbl_orgunit_units where ou_id=:OU_ID", {{"OU_ID", id}});
    if (q->IsEmpty() || q->Fields()[0]->IsNull())
      break;
    int parent = q->Fields()[0]->AsInteger();
    if (parent == 0 || std::find(FUnits.begin(), FUnits.end(), parent) != FUnits.end())
      break;
    FUnits.push_back(parent);
    id = parent;
  }
}

void TDMQuorvanel::FillUnits(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params) {
  FUnits.clear();
  auto q = NewQuery();
  tl::db::OpenWith(*q, sql, params);
  for (q->First(); !q->Eof(); q->Next())
    FUnits.push_back(q->Fields()[0]->AsInteger());
}

int TDMQuorvanel::LoadRowFilterOrgUnits(int rowId, int rowDefId) {
  FillUnits("select rf_ou_id from tbl_rowfilter \ninner join tbl_orgunit_units on (ou_id=rf_ou_id) \n"
            "and (rf_row_id=:ROW_ID) and (rf_rd_id=:RD_ID)",
            {{"ROW_ID", rowId}, {"RD_ID", rowDefId}});
  return static_cast<int>(FUnits.size());
}

int TDMQuorvanel::LoadUserOrgUnits() {
  FillUnits("select uo_ou_id from tbl_user_orgunit\nwhere uo_user_id=:USER_ID",
            {{"USER_ID", FSession ? FSession->UserCode() : 0}});
  return static_cast<int>(FUnits.size());
}

int TDMQuorvanel::LoadUserSingleOrgUnits() {
  FillUnits("select min(uo_ou_id) as uo_ou_id,ou_oe_id from tbl_user_orgunit\n"
            "inner join tbl_orgunit_units on (ou_id=uo_ou_id)\nwhere uo_user_id=:USER_ID\n"
            "group by ou_oe_id\nhaving count(uo_ou_id)=1",
            {{"USER_ID", FSession ? FSession->UserCode() : 0}});
  return static_cast<int>(FUnits.size());
}

int TDMQuorvanel::FindRowFilterOrgUnit(int rowId, int rowDefId, int orgTreeId, int &count) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select * from tbl_rowfilter \ninner join tbl_orgunit_units on (ou_id=rf_ou_id) \n"
                       "and (rf_rd_id=:RD_ID) and (rf_row_id=:ROW_ID)\nand (ou_oe_id=:OE_ID)",
                   {{"RD_ID", rowDefId}, {"ROW_ID", rowId}, {"OE_ID", orgTreeId}});
  count = q->RecordCount();
  if (count == 0)
    return -1;
  q->First();
  return q->FieldByName("rf_ou_id")->AsInteger();
}

bool TDMQuorvanel::InsertRowFilters(int rowId, int rowDefId) {
  if (FUnits.empty())
    return true;
  tl::db::TTransactionScope transaction;
  tl::db::TPreparedStatement insert("insert into TBL_ROWFILTER (RF_ID,RF_ROW_ID,RF_RD_ID,RF_OU_ID) values "
                                    "(gen_id(gn_rowfilter,1),:ROW_ID,:RD_ID,:OU_ID)");
  for (int unit : FUnits)
    insert.Execute({{"ROW_ID", rowId}, {"RD_ID", rowDefId}, {"OU_ID", unit}});
  transaction.Commit();
  return false;
}

void TDMQuorvanel::DeleteRowFilter(int rowId, int rowDefId) {
  tl::db::ExecWith(DefaultDatabaseName, "delete from tbl_rowfilter where rf_row_id=:ROW_ID and rf_rd_id=:RD_ID",
                   {{"ROW_ID", rowId}, {"RD_ID", rowDefId}});
}

void TDMQuorvanel::DeleteRowFilters(const std::string &rowIdList, int rowDefId) {
  tl::db::ExecWith(DefaultDatabaseName,
                   "delete from tbl_rowfilter where " + BuildChunkedInCondition(1499, "rf_row_id", rowIdList) +
                       " and rf_rd_id=:RD_ID",
                   {{"RD_ID", rowDefId}});
}

std::string TDMQuorvanel::OrgUnitColumnSQL(int oeId, const std::string &alias, const std::string &wrapper, int mode,
                                           const std::string &rowDefIds, const std::string &rowIdColumn) {
  std::string s;
  if (!Trim(wrapper).empty())
    s = wrapper + "(";
  if (mode == 0)
    s += "(select first 1 org.ou_extid || \" \" || org.ou_name ";
  else if (mode == 1)
    s += "(select list(org.ou_extid || \" \" || org.ou_name)";
  else
    return "";
  s += "from tbl_rowfilter rfs inner join tbl_orgunit_units org on (rfs.rf_ou_id=org.ou_id) and (" + rowIdColumn +
       "=rfs.rf_row_id) and (rfs.rf_rd_id in (" + rowDefIds + "))" +
       "inner join tbl_orgunit_element orge on (org.ou_oe_id=orge.oe_id) and (orge.oe_id=" + IntToStr(oeId) + "))";
  if (!Trim(wrapper).empty())
    s += ")";
  return s + " as " + alias;
}

void TDMQuorvanel::AddOrgUnitFields(TDataSet *dataSet, const std::string &rowIdColumn, const std::string &wrapper,
                                    int mode, const std::string &rowDefIds) {
  FOrgUnitColumns.Clear();
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select * from tbl_orgunit_element where oe_id in (3,4,7) order by oe_id");
  for (q->First(); !q->Eof(); q->Next()) {
    int oeId = q->FieldByName("oe_id")->AsInteger();
    std::string fieldName = "org_" + IntToStr(oeId);
    TField *f;
    if (mode == 0) {
      f = new TStringField(this);
      f->SetSize(100);
    } else {
      f = new TMemoField(this);
    }
    f->SetDisplayLabel(q->FieldByName("oe_name")->AsString());
    f->SetFieldName(fieldName);
    f->SetFieldKind(fkData);
    f->SetName(dataSet->Name() + fieldName);
    f->SetDataSet(dataSet);
    std::string text = OrgUnitColumnSQL(oeId, fieldName, mode == 0 ? wrapper : "", mode, rowDefIds, rowIdColumn);
    FOrgUnitColumns.AddObject(text, f);
  }
}

void TDMQuorvanel::WriteDbLog(int module, const std::string &text) { ::WriteDbLog(module, text); }

void TDMQuorvanel::WriteDbLogAction(int module, int action, int internalId, const std::string &externalId,
                                    const std::string &text) {
  ::WriteDbLogAction(module, action, internalId, externalId, text);
}
