#include "core/session/DM_ProgramSecurity.h"

#include <algorithm>

#include "core/session/SessionUtils.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"

TL_IMPLEMENT_COMPONENT(TDMProgramSecurity, TComponent)

const std::vector<TActivityCatalogueRow> &ActivityCatalogue() {
  static const std::vector<TActivityCatalogueRow> rows = {
#include "core/session/ActivityCatalogue.inc"
  };
  return rows;
}

TDMProgramSecurity::TDMProgramSecurity(TComponent *owner) : TComponent(owner) {}
TDMProgramSecurity::~TDMProgramSecurity() = default;

bool TDMProgramSecurity::ModulePresent(int slot) const {
  return slot >= 0 && slot < static_cast<int>(FModuleList.size()) && FModuleList[slot] != 0;
}

void TDMProgramSecurity::LoadRights() {
  FRightsList.Clear();
  FActivityList.clear();
  auto q = NewQuery();
  if (UserId == 1) {
    tl::db::OpenWith(*q, "select ACT_ID from TBL_ACTIVITIES order by ACT_ID");
    for (q->First(); !q->Eof(); q->Next()) {
      const int act = q->Fields()[0]->AsInteger();
      FRightsList.AddObject(IntToStr(act), UserRightValueObject(15));
      FActivityList.push_back(act);
    }
    return;
  }
  tl::db::OpenWith(*q,
                   "select PRG_ACT_ID, PRG_VALUE from TBL_PROGRAM_RIGHTS inner join TBL_ACTIVITIES on "
                   "(PRG_ACT_ID = ACT_ID) where (PRG_RES_ID = 1) and (PRG_RESOURCE = :USERID)",
                   {{"USERID", UserId}});
  for (q->First(); !q->Eof(); q->Next())
    FRightsList.AddObject(IntToStr(q->Fields()[0]->AsInteger()), UserRightValueObject(q->Fields()[1]->AsInteger()));
  q->Close();
  LoadDepartments();
  LoadDepartmentRights();
  tl::db::OpenWith(*q, "select ACT_ID from TBL_ACTIVITIES order by ACT_ID");
  for (q->First(); !q->Eof(); q->Next())
    FActivityList.push_back(q->Fields()[0]->AsInteger());
}

void TDMProgramSecurity::LoadDepartments() {
  FDepartmentList.clear();
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select RDP_DEPT_ID from TBL_RESOURCE_DEPARTMENT where RDP_RESOURCE = :USERID",
                   {{"USERID", UserId}});
  for (q->First(); !q->Eof(); q->Next()) {
    if (!FDepartmentList.empty())
      FDepartmentList += ",";
    FDepartmentList += IntToStr(q->Fields()[0]->AsInteger());
  }
}

void TDMProgramSecurity::LoadDepartmentRights() {
  if (FDepartmentList.empty())
    return;
  // The list holds integers read from the database only.
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select PRG_ACT_ID, PRG_VALUE from TBL_PROGRAM_RIGHTS where (PRG_RES_ID = 2) and "
                       "(PRG_RESOURCE in (" +
                           FDepartmentList + "))");
  for (q->First(); !q->Eof(); q->Next())
    FRightsList.AddObject(IntToStr(q->Fields()[0]->AsInteger()), UserRightValueObject(q->Fields()[1]->AsInteger()));
}

bool TDMProgramSecurity::HasRight(int activity) const {
  for (int i = 0; i < FRightsList.Count(); ++i)
    if (StrToInt(FRightsList.Strings(i)) == activity)
      return true;
  return false;
}

void TDMProgramSecurity::BuildModuleList() {
  FModuleList.assign(81, 0);
  for (int i = 0; i < FRightsList.Count(); ++i) {
    const int n = StrToInt(FRightsList.Strings(i)) / 1000;
    if (n < 0 || n > 80)
      continue; // numbers of 81000 and above have no slot
    FModuleList[n] = n == 0 ? 1 : n;
  }
}

void TDMProgramSecurity::SetActivityDisabled(int activity, bool disabled) {
  if (disabled)
    FDisabled.insert(activity);
  else
    FDisabled.erase(activity);
}

bool TDMProgramSecurity::ActivitySwitchedOff(int activity) const { return FDisabled.count(activity) != 0; }

void TDMProgramSecurity::EnableActivity(int activity, bool enable) {
  const bool present =
      !SelectSingleValue("select ACT_ID from TBL_ACTIVITIES where ACT_ID = :ACT_ID", {{"ACT_ID", activity}}).IsNullOrEmpty();
  if (present && !enable) {
    // The row and every right on it go together, so no right outlives its activity.
    tl::session::TTransactionScope tr(DefaultDatabaseName);
    tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_ACTIVITIES where ACT_ID = :ACT_ID", {{"ACT_ID", activity}});
    tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_PROGRAM_RIGHTS where PRG_ACT_ID = :ACT_ID",
                     {{"ACT_ID", activity}});
    tr.Commit();
    if (TQVSessionList *list = GetSessionList())
      if (TQVSession *s = list->CurrentSession())
        if (TStrings *rights = s->Userrights())
          for (int i = 0; i < rights->Count(); ++i)
            if (StrToIntDef(rights->Strings(i), -1) == activity) {
              rights->Delete(i);
              break;
            }
  } else if (!present && enable) {
    tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_ACTIVITIES (ACT_ID) values (:ACT_ID)", {{"ACT_ID", activity}});
    RefreshActivityNames();
  }
}

void TDMProgramSecurity::SetActivityName(int module, int activity, const std::string &name) {
  try {
    tl::db::ExecWith(DefaultDatabaseName,
                     "update TBL_ACTIVITIES set ACT_NAME = :ACT_NAME, MODULE_ID = :MODULE_ID where (ACT_ID = :ACT_ID) "
                     "and ((ACT_NAME is null) or (ACT_NAME = '') or (MODULE_ID is null) or (MODULE_ID = -1))",
                     {{"ACT_NAME", name}, {"MODULE_ID", module}, {"ACT_ID", activity}});
  } catch (const std::exception &) {
    // One row that cannot be named does not stop the others.
  }
}

void TDMProgramSecurity::RefreshActivityNames() {
  tl::session::TTransactionScope tr(DefaultDatabaseName);
  for (const TActivityCatalogueRow &r : ActivityCatalogue()) {
    std::string name;
    if (r.Number == 70001)
      name = r.Name;
    else if (r.Join)
      name = tl::db::TranslateTextVia(r.Name) + r.Join + tl::db::TranslateTextVia(r.Name2);
    else
      name = tl::db::TranslateTextVia(r.Name);
    SetActivityName(r.Module, r.Number, name);
  }
  RefreshJournalActivityNames();
  tl::db::ExecWith(DefaultDatabaseName, "update TBL_ACTIVITIES set MODULE_ID = 3 where ACT_ID between 22000 and 22999");
  tr.Commit();
}

void TDMProgramSecurity::RefreshJournalActivityNames() {
  try {
    if (!TableExists("TBL_DAGBOEK"))
      return;
    auto q = NewQuery();
    tl::db::OpenWith(*q, "select dgb_dagboeknr, dgb_description from TBL_DAGBOEK");
    for (q->First(); !q->Eof(); q->Next())
      SetActivityName(3, 22000 + q->Fields()[0]->AsInteger(), q->Fields()[1]->AsString());
  } catch (const std::exception &) {
    // an administration without journals names no journal activities
  }
}

void TDMProgramSecurity::AttachTo(TQVSession *session) {
  session->SetProgramSecurity(this);
  session->SetUserCode(UserId);
  session->SetUserrights(&FRightsList);
  session->SetActivities(&FActivityList);
}
