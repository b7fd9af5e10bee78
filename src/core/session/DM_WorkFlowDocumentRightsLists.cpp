// The lists of the access-rights window: users, departments and memberships, the activity grid
// of the current user with his right bits, and his rayons and organisation units.

#include <algorithm>
#include <map>

#include "core/objects/docUserMessaging.h"
#include "core/session/DM_WorkFlowDocumentRights.h"
#include "core/session/QvConstants.h"
#include "core/session/SessionUtils.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/unidac/UniError.h"

using tl::db::ExecWith;
using tl::db::TranslateTextVia;

namespace {

TField *AddField(TDataSet *ds, const std::string &name, TFieldType type, int size = 0,
                 TFieldKind kind = fkData) {
  TField *f = CreateFieldOfType(type, ds->Owner());
  f->SetFieldName(name);
  if (size > 0)
    f->SetSize(size);
  f->SetFieldKind(kind);
  f->SetDataSet(ds);
  return f;
}

void DefineTable(TkbmMemTable *t, const std::vector<std::pair<std::string, std::pair<TFieldType, int>>> &fields) {
  for (const auto &[name, def] : fields)
    t->FieldDefs().Add(name, def.first, def.second);
}

// An information message under the application title.
void Inform(const std::string &text) { tl::db::Tell(tl::db::ApplicationTitle(), TranslateTextVia(text), 2); }

// A yes/no question whose default is No; true on Yes.
bool AskNo(const std::string &text) {
  return ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), text, 3, AnswerBit(awYes) | AnswerBit(awNo),
                         awNo) == awYes;
}

int IntOf(TField *f) { return f->IsNull() ? 0 : f->AsInteger(); }

// Walks a table without moving the cursor the user sees; the row is restored afterwards.
template <class F> void ForEachRow(TkbmMemTable *t, F &&f) {
  if (!t->Active())
    return;
  const int recNo = t->RecNo();
  t->DisableControls();
  for (t->First(); !t->Eof(); t->Next())
    f();
  if (recNo > 0 && recNo <= t->RecordCount())
    t->SetRecNo(recNo);
  t->EnableControls();
}

} // namespace

TDMWorkFlowDocumentRights::~TDMWorkFlowDocumentRights() = default;

void TDMWorkFlowDocumentRights::OpenLists() {
  if (!QryUsers) {
    QryUsers = new TUniQvQuery(this);
    QryUsers->SetName("QryUsers");
    QryUsers->SetDatabaseName(DefaultDatabaseName);
    QryUsers->SetReadOnly(true);
    AddField(QryUsers, "US_ID", ftInteger);
    AddField(QryUsers, "US_IDENT", ftString, 15);
    AddField(QryUsers, "US_FIRST_NAME", ftString, 50);
    AddField(QryUsers, "US_LAST_NAME", ftString, 50);
    AddField(QryUsers, "US_DESCRIPTION", ftString, 100);
    AddField(QryUsers, "US_BIRTHDAY", ftDate);
    AddField(QryUsers, "US_ACTIVE", ftString, 1);
    AddField(QryUsers, "US_LANGUAGE", ftInteger);
    AddField(QryUsers, "US_EMAIL", ftString, 100);
    AddField(QryUsers, "US_DASHBOARD_URL", ftString, 255);
    AddField(QryUsers, "X", ftString, 1, fkCalculated);
    AddField(QryUsers, "Active", ftString, 20, fkCalculated);
    QryUsers->OnCalcFields = [this](TDataSet *ds) {
      ds->FieldByName("Active")->SetAsString(
          TranslateTextVia(ds->FieldByName("US_ACTIVE")->AsString() == "T" ? "Actief" : "Inactief"));
      ds->FieldByName("X")->SetAsString(
          FListMode == 1 && FMarks.count(IntOf(ds->FieldByName("US_ID"))) ? "X" : "");
    };
    QryUsers->BeforeScroll = [this](TDataSet *) { UsersBeforeScroll(); };
    QryUsers->AfterScroll = [this](TDataSet *) { UsersAfterScroll(); };

    QryDepartments = new TUniQvQuery(this);
    QryDepartments->SetName("QryDepartments");
    QryDepartments->SetDatabaseName(DefaultDatabaseName);
    QryDepartments->SetUpdateMode(upWhereChanged);
    AddField(QryDepartments, "DP_ID", ftInteger);
    AddField(QryDepartments, "DP_GROUP", ftString, 3);
    AddField(QryDepartments, "DP_DESCRIPTION", ftString, 60);
    AddField(QryDepartments, "DP_NEW_DESCR", ftString, 60);
    AddField(QryDepartments, "DP_TYPE", ftString, 5);
    AddField(QryDepartments, "DP_LEVEL", ftInteger);
    AddField(QryDepartments, "X", ftString, 1, fkCalculated);
    QryDepartments->OnCalcFields = [this](TDataSet *ds) {
      ds->FieldByName("X")->SetAsString(
          FListMode == 0 && FMarks.count(IntOf(ds->FieldByName("DP_ID"))) ? "X" : "");
    };
    QryDepartments->AfterScroll = [this](TDataSet *) { DepartmentsAfterScroll(); };

    QryDepartmentUsers = new TUniQvQuery(this);
    QryDepartmentUsers->SetName("QryDepartmentUsers");
    QryDepartmentUsers->SetDatabaseName(DefaultDatabaseName);
    QryActivities = new TUniQvQuery(this);
    QryActivities->SetName("QryActivities");
    QryActivities->SetDatabaseName(DefaultDatabaseName);
    FQryModules = new TUniQvQuery(this);
    FQryModules->SetName("qryActivityModules");
    FQryModules->SetDatabaseName(DefaultDatabaseName);

    dxActivities = new TkbmMemTable(this);
    dxActivities->SetName("dxActivities");
    DefineTable(dxActivities, {{"Selected", {ftBoolean, 0}},
                               {"Nummer", {ftInteger, 0}},
                               {"Omschrijving", {ftString, 50}},
                               {"action", {ftInteger, 0}},
                               {"prgid", {ftInteger, 0}},
                               {"oldaction", {ftInteger, 0}},
                               {"ModuleId", {ftInteger, 0}},
                               {"Module", {ftString, 100}}});
    dxActivities->BeforeScroll = [this](TDataSet *) {
      if (FReady && !FBulk && !FMarking)
        StoreRightBits();
    };
    // A box of the Selected column checked by the user grants the selected rows; cleared, it
    // removes the right of that row.
    dxActivities->AfterPost = [this](TDataSet *ds) {
      if (FMarking)
        return;
      const bool selected = ds->FieldByName("Selected")->AsBoolean();
      const bool held = !ds->FieldByName("prgid")->IsNull();
      const int activity = IntOf(ds->FieldByName("Nummer"));
      if (selected && !held) {
        std::vector<int> grant = SelectedActivities ? SelectedActivities() : std::vector<int>{};
        grant.push_back(activity);
        GrantSelected(grant);
      } else if (!selected && held) {
        RemoveProgramRight(1, activity);
      }
    };
    dxActivities->AfterScroll = [this](TDataSet *) {
      if (FReady && !FBulk && !FMarking)
        ShowRightBits();
    };

    kbmUserRayons = new TkbmMemTable(this);
    kbmUserRayons->SetName("kbmUserRayons");
    DefineTable(kbmUserRayons, {{"Selected", {ftBoolean, 0}},
                                {"id", {ftInteger, 0}},
                                {"Number", {ftInteger, 0}},
                                {"Description", {ftString, 100}},
                                {"rayon", {ftInteger, 0}},
                                {"edit", {ftInteger, 0}},
                                {"user", {ftInteger, 0}}});
    kbmUserOrgUnits = new TkbmMemTable(this);
    kbmUserOrgUnits->SetName("kbmUserOrgUnits");
    DefineTable(kbmUserOrgUnits, {{"Selected", {ftBoolean, 0}},
                                  {"id", {ftInteger, 0}},
                                  {"Number", {ftInteger, 0}},
                                  {"Description", {ftString, 100}},
                                  {"orgunit", {ftInteger, 0}},
                                  {"edit", {ftInteger, 0}},
                                  {"user", {ftInteger, 0}},
                                  {"Soort", {ftString, 100}},
                                  {"pnumber", {ftInteger, 0}},
                                  {"pdescription", {ftString, 100}},
                                  {"psoort", {ftString, 100}}});
    kbmUserOrgUnits->SetIndexFieldNames("Number");
    for (TkbmMemTable *t : {kbmUserRayons, kbmUserOrgUnits})
      t->BeforePost = [this](TDataSet *ds) { SelectionChanged(static_cast<TkbmMemTable *>(ds)); };
  }
  FListMode = 0;
  FAllDepartments = false;
  QryActivities->Close();
  QryActivities->SQL()->SetText("select ACT_ID, ACT_NAME, MODULE_ID from TBL_ACTIVITIES order by ACT_ID");
  QryActivities->Open();
  FQryModules->Close();
  FQryModules->SQL()->SetText("select MOD_ID, MOD_DESCRIPTION from TBL_ACTIVITY_MODULE");
  FQryModules->Open();
  LoadSettings();
  ReopenDepartments(0);
  ReopenUsers(0);
}

// ---------------------------------------------------------------- users and departments

int TDMWorkFlowDocumentRights::CurrentUserId() const {
  return QryUsers && QryUsers->Active() && !QryUsers->IsEmpty() ? IntOf(QryUsers->FieldByName("US_ID")) : 0;
}

int TDMWorkFlowDocumentRights::CurrentDepartmentId() const {
  return QryDepartments && QryDepartments->Active() && !QryDepartments->IsEmpty()
             ? IntOf(QryDepartments->FieldByName("DP_ID"))
             : 0;
}

bool TDMWorkFlowDocumentRights::LocateUser(int userId) { return QryUsers->Locate("US_ID", Variant(userId)); }

bool TDMWorkFlowDocumentRights::LocateDepartment(int departmentId) {
  return QryDepartments->Locate("DP_ID", Variant(departmentId));
}

void TDMWorkFlowDocumentRights::ReopenUsers(int moveTo) {
  // The user being left keeps his selections before the list is read again.
  SaveSelections();
  FShownUser = -1;
  QryUsers->Close();
  QryUsers->SQL()->SetText("select US_ID, US_IDENT, US_FIRST_NAME, US_LAST_NAME, US_DESCRIPTION, US_BIRTHDAY, "
                           "US_ACTIVE, US_LANGUAGE, US_EMAIL, US_DASHBOARD_URL from TBL_USERS order by US_LAST_NAME, "
                           "US_ID");
  QryUsers->Open();
  if (moveTo > 0)
    LocateUser(moveTo);
  if (FShownUser != CurrentUserId())
    UsersAfterScroll();
}

void TDMWorkFlowDocumentRights::ReopenDepartments(int moveTo) {
  QryDepartments->Close();
  std::string sql = "select DP_ID, DP_GROUP, DP_DESCRIPTION, DP_NEW_DESCR, DP_TYPE, DP_LEVEL from TBL_DEPARTMENTS";
  if (!FAllDepartments)
    sql += " where DP_LEVEL = 1";
  QryDepartments->SQL()->SetText(sql + " order by DP_NEW_DESCR, DP_ID");
  QryDepartments->Open();
  if (moveTo > 0)
    LocateDepartment(moveTo);
  RefreshMarks();
}

void TDMWorkFlowDocumentRights::UsersBeforeScroll() {
  for (TkbmMemTable *t : {kbmUserRayons, kbmUserOrgUnits})
    if (t->Active() && t->IsEditing())
      t->Post();
}

void TDMWorkFlowDocumentRights::UsersAfterScroll() {
  const int user = CurrentUserId();
  if (user == FShownUser)
    return;
  SaveSelections();
  FShownUser = user;
  if (user > 0) {
    // The active flag holds "T" or "F"; the maintenance account is always active.
    const std::string active = QryUsers->FieldByName("US_ACTIVE")->AsString();
    const bool maintenance = user == 1 && QryUsers->FieldByName("US_IDENT")->AsString() == MaintenanceAccount;
    const std::string wanted = maintenance ? "T" : (active == "T" ? "T" : "F");
    if (active != wanted)
      ExecWith(DefaultDatabaseName, "update TBL_USERS set US_ACTIVE = :A where US_ID = :ID",
               {{"A", wanted}, {"ID", user}});
  }
  MarkUserActivities();
  LoadRayonSelection();
  LoadOrgUnitSelection();
  if (FListMode == 0)
    RefreshMarks();
}

void TDMWorkFlowDocumentRights::DepartmentsAfterScroll() {
  if (FListMode == 1)
    RefreshMarks();
}

void TDMWorkFlowDocumentRights::RefreshMarks() {
  if (!QryUsers || !QryDepartmentUsers)
    return;
  FMarks.clear();
  QryDepartmentUsers->Close();
  if (FListMode == 0) {
    tl::db::OpenWith(*QryDepartmentUsers,
                     "select RDP_DEPT_ID from TBL_RESOURCE_DEPARTMENT where RDP_RES_ID = 1 and RDP_RESOURCE = :ID",
                     {{"ID", CurrentUserId()}});
  } else {
    tl::db::OpenWith(*QryDepartmentUsers,
                     "select RDP_RESOURCE from TBL_RESOURCE_DEPARTMENT where RDP_RES_ID = 1 and RDP_DEPT_ID = :ID",
                     {{"ID", CurrentDepartmentId()}});
  }
  for (QryDepartmentUsers->First(); !QryDepartmentUsers->Eof(); QryDepartmentUsers->Next())
    FMarks.insert(IntOf(QryDepartmentUsers->Fields()[0]));
  // The other list shows the marks again.
  TDataSet *other = FListMode == 0 ? static_cast<TDataSet *>(QryDepartments) : QryUsers;
  if (other->Active())
    other->Resync();
}

void TDMWorkFlowDocumentRights::SetListMode(int mode) {
  if (mode == FListMode)
    return;
  FListMode = mode;
  ApplyListMode();
}

void TDMWorkFlowDocumentRights::SetAllDepartments(bool all) {
  if (all == FAllDepartments)
    return;
  FAllDepartments = all;
  ApplyListMode();
}

void TDMWorkFlowDocumentRights::ApplyListMode() {
  if (FListMode == 0)
    ReopenUsers(CurrentUserId());
  else
    ReopenDepartments(CurrentDepartmentId());
  RefreshMarks();
}

void TDMWorkFlowDocumentRights::RemoveMembership() {
  const int user = CurrentUserId(), dept = CurrentDepartmentId();
  if (user <= 0 || dept <= 0)
    return;
  if (!HasRecords(DefaultDatabaseName, "select RDP_ID from TBL_RESOURCE_DEPARTMENT where RDP_RES_ID = 1 and "
                                       "RDP_RESOURCE = " +
                                           std::to_string(user) + " and RDP_DEPT_ID = " + std::to_string(dept)))
    return;
  RemoveMembership(user, dept);
  RefreshMarks();
}

int TDMWorkFlowDocumentRights::NewUser() {
  TUserData user;
  user.Id = NextUserId(); // shown only: the insert takes the next number of its own moment
  user.Birthday = Date();
  user.Active = true;
  user.Language = DefaultLanguage;
  if (!OnUserDialog || !OnUserDialog(user, false, CountOtherActiveUsers(-1)))
    return 0;
  int id = 0;
  try {
    id = NewUser(user);
  } catch (const EUserAdministration &e) {
    Inform(e.Message());
    return 0;
  }
  ReopenUsers(id);
  return id;
}

void TDMWorkFlowDocumentRights::EditUser() {
  const int id = CurrentUserId();
  if (id <= 0)
    return;
  TUserData user;
  user.Id = id;
  user.Ident = QryUsers->FieldByName("US_IDENT")->AsString();
  user.FirstName = QryUsers->FieldByName("US_FIRST_NAME")->AsString();
  user.LastName = QryUsers->FieldByName("US_LAST_NAME")->AsString();
  user.Description = QryUsers->FieldByName("US_DESCRIPTION")->AsString();
  user.Birthday = QryUsers->FieldByName("US_BIRTHDAY")->IsNull() ? 0 : QryUsers->FieldByName("US_BIRTHDAY")->AsDateTime();
  user.Active = QryUsers->FieldByName("US_ACTIVE")->AsString() == "T";
  user.Email = QryUsers->FieldByName("US_EMAIL")->AsString();
  user.DashboardUrl = QryUsers->FieldByName("US_DASHBOARD_URL")->AsString();
  user.Language =
      QryUsers->FieldByName("US_LANGUAGE")->IsNull() ? DefaultLanguage : QryUsers->FieldByName("US_LANGUAGE")->AsInteger();
  const TUserData asRead = user;
  // The row as it stands when the dialog opens; the change is stored only while it still is.
  const tl::db::TColumnsAsRead row = UserColumnsAsRead(id);
  if (!UserStillAsRead(asRead)) {
    // Another administrator changed or removed this user since the list was read.
    Inform(tl::db::TranslateUserMessageVia(tl::uni::RecordChangedText));
    ReopenUsers(id);
    return;
  }
  if (OnUserDialog && OnUserDialog(user, true, CountOtherActiveUsers(id))) {
    try {
      EditUser(user, &row);
    } catch (const EUserAdministration &e) {
      Inform(e.Message());
    } catch (const ERecordChanged &e) {
      // Another administrator's change stays; it shows once the list is read again.
      Inform(e.Message());
    } catch (const ERecordLocked &e) {
      Inform(e.Message());
    }
  }
  ReopenUsers(id);
}

bool TDMWorkFlowDocumentRights::UserStillAsRead(const TUserData &u) {
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select US_IDENT, US_FIRST_NAME, US_LAST_NAME, US_DESCRIPTION, US_BIRTHDAY, US_ACTIVE, US_LANGUAGE, "
                   "US_EMAIL, US_DASHBOARD_URL from TBL_USERS where US_ID = :ID",
                   {{"ID", u.Id}});
  if (q->IsEmpty())
    return false;
  auto text = [&](int i) { return q->Fields()[i]->AsString(); };
  const TDateTime birthday = q->Fields()[4]->IsNull() ? 0 : q->Fields()[4]->AsDateTime();
  const int language = q->Fields()[6]->IsNull() ? DefaultLanguage : q->Fields()[6]->AsInteger();
  return text(0) == u.Ident && text(1) == u.FirstName && text(2) == u.LastName && text(3) == u.Description &&
         birthday == u.Birthday && (text(5) == "T") == u.Active && language == u.Language && text(7) == u.Email &&
         text(8) == u.DashboardUrl;
}

void TDMWorkFlowDocumentRights::DeleteUser() {
  const int id = CurrentUserId();
  if (id <= 0)
    return;
  DeleteUser(id);
  ReopenUsers(0);
}

void TDMWorkFlowDocumentRights::NewDepartment() {
  Variant v = SelectSingleValue("select max(dp_id) from tbl_departments");
  const int id = v.IsNullOrEmpty() ? 1 : v.AsInteger() + 1;
  QryDepartments->Append();
  QryDepartments->FieldByName("DP_ID")->SetAsInteger(id);
  // A new group stands at the top level, so that the list of top-level groups shows it.
  QryDepartments->FieldByName("DP_LEVEL")->SetAsInteger(1);
  if (OnDepartmentDialog && OnDepartmentDialog(QryDepartments)) {
    QryDepartments->Post();
    ReopenDepartments(id);
  } else {
    QryDepartments->Cancel();
  }
}

void TDMWorkFlowDocumentRights::EditDepartment() {
  if (CurrentDepartmentId() <= 0)
    return;
  const int id = CurrentDepartmentId();
  QryDepartments->Edit();
  if (OnDepartmentDialog && OnDepartmentDialog(QryDepartments)) {
    QryDepartments->Post();
    ReopenDepartments(id);
  } else {
    QryDepartments->Cancel();
  }
}

// ---------------------------------------------------------------- activity grid

void TDMWorkFlowDocumentRights::FillActivityList() {
  if (dxActivities->Active())
    return;
  std::map<int, std::string> modules;
  for (FQryModules->First(); !FQryModules->Eof(); FQryModules->Next())
    modules[IntOf(FQryModules->Fields()[0])] = FQryModules->Fields()[1]->AsString();
  dxActivities->CreateTable();
  FMarking = true;
  dxActivities->DisableControls();
  for (QryActivities->First(); !QryActivities->Eof(); QryActivities->Next()) {
    const int module = IntOf(QryActivities->FieldByName("MODULE_ID"));
    auto m = modules.find(module);
    dxActivities->AppendRecord({Variant(false), Variant(IntOf(QryActivities->FieldByName("ACT_ID"))),
                                Variant(QryActivities->FieldByName("ACT_NAME")->AsString()), Variant::Null(),
                                Variant::Null(), Variant::Null(),
                                QryActivities->FieldByName("MODULE_ID")->IsNull() ? Variant::Null() : Variant(module),
                                m == modules.end() ? Variant::Null() : Variant(m->second)});
  }
  dxActivities->First();
  dxActivities->EnableControls();
  FMarking = false;
}

void TDMWorkFlowDocumentRights::MarkUserActivities() {
  if (!dxActivities || !dxActivities->Active())
    return;
  const int user = CurrentUserId();
  std::map<int, std::pair<int, int>> held; // activity -> (PRG_ID, PRG_VALUE); the first row counts
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select PRG_ACT_ID, PRG_ID, PRG_VALUE from TBL_PROGRAM_RIGHTS where PRG_RES_ID = 1 and "
                   "PRG_RESOURCE = :U order by PRG_ID",
                   {{"U", user}});
  for (q->First(); !q->Eof(); q->Next())
    held.emplace(IntOf(q->Fields()[0]), std::make_pair(IntOf(q->Fields()[1]), IntOf(q->Fields()[2])));
  FReady = false;
  FMarking = true;
  ForEachRow(dxActivities, [&] {
    auto it = held.find(IntOf(dxActivities->FieldByName("Nummer")));
    dxActivities->Edit();
    dxActivities->FieldByName("Selected")->SetAsBoolean(it != held.end());
    if (it != held.end()) {
      dxActivities->FieldByName("prgid")->SetAsInteger(it->second.first);
      dxActivities->FieldByName("action")->SetAsInteger(it->second.second);
      dxActivities->FieldByName("oldaction")->SetAsInteger(it->second.second);
    } else {
      for (const char *f : {"prgid", "action", "oldaction"})
        dxActivities->FieldByName(f)->Clear();
    }
    dxActivities->Post();
  });
  FMarking = false;
  FReady = true;
  ShowRightBits();
}

void TDMWorkFlowDocumentRights::GrantSelected(const std::vector<int> &activities) {
  const int user = CurrentUserId();
  if (user <= 0)
    return;
  {
    tl::session::TTransactionScope tr(DefaultDatabaseName);
    GrantRights(user, activities);
    tr.Commit();
  }
  FillActivityList();
  MarkUserActivities();
}

void TDMWorkFlowDocumentRights::RemoveProgramRight(int kind, int activity) {
  const int user = CurrentUserId();
  if (user <= 0 || !HasUserActivityRight(activity, user))
    return;
  RemoveProgramRight(kind, activity, user);
  FMarking = true;
  ForEachRow(dxActivities, [&] {
    if (IntOf(dxActivities->FieldByName("Nummer")) != activity)
      return;
    dxActivities->Edit();
    dxActivities->FieldByName("Selected")->SetAsBoolean(false);
    for (const char *f : {"prgid", "action", "oldaction"})
      dxActivities->FieldByName(f)->Clear();
    dxActivities->Post();
  });
  FMarking = false;
  ShowRightBits();
}

void TDMWorkFlowDocumentRights::UpdateProgramRightValue(int, int rightId, int value) {
  UpdateProgramRightValue(rightId, value);
}

void TDMWorkFlowDocumentRights::ShowRightBits() {
  if (!FBitsView || !dxActivities->Active() || dxActivities->IsEmpty())
    return;
  const int activity = IntOf(dxActivities->FieldByName("Nummer"));
  FBitsView->ShowRightBits(IntOf(dxActivities->FieldByName("action")), activity == 1111 || activity == 2002);
}

void TDMWorkFlowDocumentRights::StoreRightBits() {
  if (!FBitsView || !dxActivities->Active() || dxActivities->IsEmpty())
    return;
  if (!dxActivities->FieldByName("Selected")->AsBoolean() || dxActivities->FieldByName("prgid")->IsNull())
    return;
  const int activity = IntOf(dxActivities->FieldByName("Nummer"));
  if (activity != 1111 && activity != 2002)
    return; // the boxes are shown disabled on every other row
  const int value = FBitsView->CheckedRightBits() & 15;
  if (value == IntOf(dxActivities->FieldByName("oldaction")))
    return;
  // The value is written only over the one this grid read: another administrator's change stays.
  tl::db::TPreparedStatement update("update TBL_PROGRAM_RIGHTS set PRG_VALUE = :V where PRG_ID = :ID and "
                                    "PRG_VALUE = :OLD");
  update.Execute({{"V", value},
                  {"ID", IntOf(dxActivities->FieldByName("prgid"))},
                  {"OLD", IntOf(dxActivities->FieldByName("oldaction"))}});
  const bool was = FMarking;
  FMarking = true;
  dxActivities->Edit();
  if (update.RowsAffected() == 0) {
    // The row shows what is stored now.
    Variant stored = SelectSingleValue("select PRG_VALUE from TBL_PROGRAM_RIGHTS where PRG_ID = :ID",
                                       {{"ID", IntOf(dxActivities->FieldByName("prgid"))}});
    if (stored.IsNullOrEmpty()) {
      dxActivities->FieldByName("Selected")->SetAsBoolean(false);
      for (const char *f : {"prgid", "action", "oldaction"})
        dxActivities->FieldByName(f)->Clear();
    } else {
      dxActivities->FieldByName("action")->SetAsInteger(stored.AsInteger());
      dxActivities->FieldByName("oldaction")->SetAsInteger(stored.AsInteger());
    }
  } else {
    dxActivities->FieldByName("action")->SetAsInteger(value);
    dxActivities->FieldByName("oldaction")->SetAsInteger(value);
  }
  dxActivities->Post();
  FMarking = was;
  if (update.RowsAffected() == 0)
    Inform(tl::uni::RecordChangedText);
}

void TDMWorkFlowDocumentRights::CopyUserRights() {
  // The bits of the row in hand count as they are shown.
  if (FReady && !FBulk)
    StoreRightBits();
  FClipboard.clear();
  FBulk = true;
  ForEachRow(dxActivities, [&] {
    if (dxActivities->FieldByName("Selected")->AsBoolean())
      FClipboard.emplace_back(IntOf(dxActivities->FieldByName("Nummer")), IntOf(dxActivities->FieldByName("action")));
  });
  FBulk = false;
  FHasClipboard = true;
}

void TDMWorkFlowDocumentRights::PasteUserRights() {
  if (!FHasClipboard) {
    Inform("U moet eerst de rechten van een bestaande gebruiker kopieren");
    return;
  }
  const int user = CurrentUserId();
  if (user <= 0)
    return;
  const std::string ident = QryUsers->FieldByName("US_IDENT")->AsString();
  if (!AskNo(Format(TranslateTextVia("Weet u zeker dat u de gekopieerde gebruikersrechten wilt toepassen voor gebruiker %s?"),
                    {ident})))
    return;
  FBulk = true;
  {
    // The old rights go and the copied ones come in one step: a failure leaves the user as he was.
    tl::session::TTransactionScope tr(DefaultDatabaseName);
    ExecWith(DefaultDatabaseName, "delete from TBL_PROGRAM_RIGHTS where PRG_RES_ID = 1 and PRG_RESOURCE = :U",
             {{"U", user}});
    tl::db::TPreparedStatement insert("insert into TBL_PROGRAM_RIGHTS (PRG_ID, PRG_ACT_ID, PRG_RES_ID, PRG_RESOURCE, "
                                      "PRG_VALUE) values (gen_id(gn_program_rights, 1), :A, 1, :U, :V)");
    for (const auto &[activity, value] : FClipboard)
      insert.Execute({{"A", activity}, {"U", user}, {"V", value}});
    tr.Commit();
  }
  FBulk = false;
  MarkUserActivities();
}

void TDMWorkFlowDocumentRights::RemoveAllRights() {
  const int user = CurrentUserId();
  if (user <= 0)
    return;
  FBulk = true;
  std::vector<int> held;
  ForEachRow(dxActivities, [&] {
    if (dxActivities->FieldByName("Selected")->AsBoolean())
      held.push_back(IntOf(dxActivities->FieldByName("Nummer")));
  });
  {
    tl::session::TTransactionScope tr(DefaultDatabaseName);
    tl::db::TPreparedStatement del(
        "delete from TBL_PROGRAM_RIGHTS where PRG_RES_ID = 1 and PRG_RESOURCE = :U and PRG_ACT_ID = :A");
    for (int a : held)
      del.Execute({{"U", user}, {"A", a}});
    tr.Commit();
  }
  FBulk = false;
  MarkUserActivities();
}

// ---------------------------------------------------------------- rayons and organisation units

void TDMWorkFlowDocumentRights::SelectionChanged(TkbmMemTable *table) {
  if (FMarking)
    return;
  const bool linked = !table->FieldByName(table == kbmUserRayons ? "rayon" : "orgunit")->IsNull();
  const bool selected = table->FieldByName("Selected")->AsBoolean();
  // 1 now selected, 2 now unselected; 0 when it is as stored.
  table->FieldByName("edit")->SetAsInteger(selected == linked ? 0 : (selected ? 1 : 2));
}

void TDMWorkFlowDocumentRights::MarkSelection(TkbmMemTable *table, const char *linkField, int user) {
  ForEachRow(table, [&] {
    table->Edit();
    table->FieldByName("Selected")->SetAsBoolean(!table->FieldByName(linkField)->IsNull());
    table->FieldByName("user")->SetAsInteger(user);
    table->FieldByName("edit")->SetAsInteger(0);
    table->Post();
  });
}

void TDMWorkFlowDocumentRights::LoadRayonSelection() {
  if (!kbmUserRayons)
    return;
  FMarking = true;
  kbmUserRayons->Close();
  kbmUserRayons->CreateTable();
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select r.RA_ID, r.RA_NAAM, u.USR_ID, u.USR_RAYON from TBL_RAYONS r left join TBL_USER_RAYONS u on "
                   "u.USR_RAYON = cast(r.RA_ID as varchar(20)) and u.USR_USER = :U order by r.RA_ID",
                   {{"U", CurrentUserId()}});
  for (q->First(); !q->Eof(); q->Next())
    kbmUserRayons->AppendRecord({Variant(false), q->Fields()[2]->IsNull() ? Variant::Null() : Variant(IntOf(q->Fields()[2])),
                                 Variant(IntOf(q->Fields()[0])), Variant(q->Fields()[1]->AsString()),
                                 q->Fields()[3]->IsNull() ? Variant::Null() : Variant(IntOf(q->Fields()[0])),
                                 Variant(0), Variant(CurrentUserId())});
  kbmUserRayons->First();
  FMarking = false;
  MarkRayonSelection();
}

void TDMWorkFlowDocumentRights::MarkRayonSelection() {
  FMarking = true;
  MarkSelection(kbmUserRayons, "rayon", CurrentUserId());
  FMarking = false;
}

void TDMWorkFlowDocumentRights::LoadOrgUnitSelection() {
  if (!kbmUserOrgUnits)
    return;
  FMarking = true;
  kbmUserOrgUnits->Close();
  kbmUserOrgUnits->CreateTable();
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select u.OU_ID, u.OU_NAME, e.OE_NAME, p.OU_ID, p.OU_NAME, pe.OE_NAME, l.UO_ID, l.UO_OU_ID "
                   "from TBL_ORGUNIT_UNITS u "
                   "left join TBL_ORGUNIT_ELEMENT e on e.OE_ID = u.OU_OE_ID "
                   "left join TBL_ORGUNIT_UNITS p on p.OU_ID = u.OU_PARENT_ID "
                   "left join TBL_ORGUNIT_ELEMENT pe on pe.OE_ID = p.OU_OE_ID "
                   "left join TBL_USER_ORGUNIT l on l.UO_OU_ID = u.OU_ID and l.UO_USER_ID = :U "
                   "order by u.OU_ID",
                   {{"U", CurrentUserId()}});
  auto v = [&](int i) { return q->Fields()[i]->IsNull() ? Variant::Null() : Variant(q->Fields()[i]->AsString()); };
  auto n = [&](int i) { return q->Fields()[i]->IsNull() ? Variant::Null() : Variant(IntOf(q->Fields()[i])); };
  for (q->First(); !q->Eof(); q->Next())
    kbmUserOrgUnits->AppendRecord({Variant(false), n(6), n(0), v(1), n(7), Variant(0), Variant(CurrentUserId()), v(2),
                                   n(3), v(4), v(5)});
  kbmUserOrgUnits->First();
  FMarking = false;
  MarkOrgUnitSelection();
}

void TDMWorkFlowDocumentRights::MarkOrgUnitSelection() {
  FMarking = true;
  MarkSelection(kbmUserOrgUnits, "orgunit", CurrentUserId());
  FMarking = false;
}

void TDMWorkFlowDocumentRights::SaveRayonSelection() {
  if (!kbmUserRayons || !kbmUserRayons->Active())
    return;
  if (kbmUserRayons->IsEditing())
    kbmUserRayons->Post();
  tl::session::TTransactionScope tr(DefaultDatabaseName);
  tl::db::TPreparedStatement insert(
      "insert into TBL_USER_RAYONS (USR_ID, USR_RAYON, USR_USER) values (gen_id(gn_user_rayons, 1), :R, :U)");
  tl::db::TPreparedStatement del("delete from TBL_USER_RAYONS where USR_ID = :ID");
  FMarking = true;
  ForEachRow(kbmUserRayons, [&] {
    const bool selected = kbmUserRayons->FieldByName("Selected")->AsBoolean();
    const bool linked = !kbmUserRayons->FieldByName("rayon")->IsNull();
    if (selected && !linked)
      insert.Execute({{"R", IntToStr(IntOf(kbmUserRayons->FieldByName("Number")))},
                      {"U", IntOf(kbmUserRayons->FieldByName("user"))}});
    else if (!selected && linked)
      del.Execute({{"ID", IntOf(kbmUserRayons->FieldByName("id"))}});
    if (IntOf(kbmUserRayons->FieldByName("edit")) != 0) {
      kbmUserRayons->Edit();
      kbmUserRayons->FieldByName("edit")->SetAsInteger(0);
      kbmUserRayons->Post();
    }
  });
  FMarking = false;
  tr.Commit();
}

void TDMWorkFlowDocumentRights::SaveOrgUnitSelection() {
  if (!kbmUserOrgUnits || !kbmUserOrgUnits->Active())
    return;
  if (kbmUserOrgUnits->IsEditing())
    kbmUserOrgUnits->Post();
  tl::session::TTransactionScope tr(DefaultDatabaseName);
  tl::db::TPreparedStatement insert(
      "insert into TBL_USER_ORGUNIT (UO_ID, UO_OU_ID, UO_USER_ID) values (gen_id(gn_user_orgunit, 1), :OU, :U)");
  tl::db::TPreparedStatement del("delete from TBL_USER_ORGUNIT where UO_USER_ID = :U and UO_OU_ID = :OU");
  FMarking = true;
  ForEachRow(kbmUserOrgUnits, [&] {
    const bool selected = kbmUserOrgUnits->FieldByName("Selected")->AsBoolean();
    const bool linked = !kbmUserOrgUnits->FieldByName("orgunit")->IsNull();
    const int unit = IntOf(kbmUserOrgUnits->FieldByName("Number"));
    const int user = IntOf(kbmUserOrgUnits->FieldByName("user"));
    if (selected && !linked)
      insert.Execute({{"OU", unit}, {"U", user}});
    else if (!selected && linked)
      del.Execute({{"OU", unit}, {"U", user}});
    if (IntOf(kbmUserOrgUnits->FieldByName("edit")) != 0) {
      kbmUserOrgUnits->Edit();
      kbmUserOrgUnits->FieldByName("edit")->SetAsInteger(0);
      kbmUserOrgUnits->Post();
    }
  });
  FMarking = false;
  tr.Commit();
}

void TDMWorkFlowDocumentRights::SaveSelections() {
  // Rows marked for a user who is gone (deleted meanwhile) are not stored.
  auto userExists = [](TkbmMemTable *t) {
    if (!t || !t->Active() || t->IsEmpty())
      return false;
    const int user = IntOf(t->FieldByName("user"));
    return user > 0 && HasRecords(DefaultDatabaseName, "select US_ID from TBL_USERS where US_ID = " + std::to_string(user));
  };
  if (userExists(kbmUserRayons))
    SaveRayonSelection();
  if (userExists(kbmUserOrgUnits))
    SaveOrgUnitSelection();
}

namespace {
void SetAll(TkbmMemTable *t, bool selected) {
  if (!t || !t->Active())
    return;
  ForEachRow(t, [&] {
    if (t->FieldByName("Selected")->AsBoolean() != selected) {
      t->Edit();
      t->FieldByName("Selected")->SetAsBoolean(selected);
      t->Post();
    }
  });
}
} // namespace

void TDMWorkFlowDocumentRights::SetAllRayons(bool selected) { SetAll(kbmUserRayons, selected); }
void TDMWorkFlowDocumentRights::SetAllOrgUnits(bool selected) { SetAll(kbmUserOrgUnits, selected); }
