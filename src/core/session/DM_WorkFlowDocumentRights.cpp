#include "core/session/DM_WorkFlowDocumentRights.h"

#include <algorithm>
#include <set>

#include "core/objects/docLogger.h"
#include "core/session/DM_Security.h"
#include "core/session/Dm_Instellingen.h"
#include "core/session/SessionUtils.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"

TL_IMPLEMENT_COMPONENT(TDMWorkFlowDocumentRights, TDMQuorvanel)

using tl::db::ExecWith;

TDMWorkFlowDocumentRights::TDMWorkFlowDocumentRights(TComponent *owner) : TDMQuorvanel(owner) {}

const std::vector<int> &TDMWorkFlowDocumentRights::LanguageNumbers() {
  static const std::vector<int> numbers = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  return numbers;
}

int TDMWorkFlowDocumentRights::LanguageNumberOfIndex(int index) {
  const auto &n = LanguageNumbers();
  return index >= 0 && index < static_cast<int>(n.size()) ? n[static_cast<size_t>(index)] : 0;
}

int TDMWorkFlowDocumentRights::LanguageIndexOfNumber(int number) {
  const auto &n = LanguageNumbers();
  auto it = std::find(n.begin(), n.end(), number);
  return it == n.end() ? 0 : static_cast<int>(it - n.begin());
}

void TDMWorkFlowDocumentRights::LoadSettings() {
  TDmInstellingen settings;
  DefaultLanguage = tl::session::ReadEmployerCountryCode() == "FR" ? 5 : 0;
  DefaultLanguage = StrToIntDef(settings.GetSetting(SettingKeys::LanguageCode, IntToStr(DefaultLanguage), 0, 0),
                                DefaultLanguage);
  RefuseReusedPasswords = settings.GetSetting(SettingKeys::PasswordNeverTheSame, "F", 0, 0) == "T";
}

int TDMWorkFlowDocumentRights::NextUserId() {
  Variant v = SelectSingleValue("select max(us_id) from tbl_users");
  return v.IsNullOrEmpty() ? 1 : v.AsInteger() + 1;
}

namespace {
void CheckUser(const TUserData &u) {
  if (Trim(u.Ident).empty())
    throw EUserAdministration(tl::db::TranslateTextVia("U moet een gebruikersnaam invullen."));
  const auto &n = TDMWorkFlowDocumentRights::LanguageNumbers();
  if (std::find(n.begin(), n.end(), u.Language) == n.end())
    throw EUserAdministration(tl::db::TranslateTextVia("Onbekende taal."));
}
Variant DateOrNull(TDateTime d) { return d == 0 ? Variant::Null() : Variant::FromDate(d); }
} // namespace

int TDMWorkFlowDocumentRights::NewUser(TUserData user) {
  user.Ident = UpperCase(Trim(user.Ident));
  CheckUser(user);
  if (user.Password.empty())
    throw EUserAdministration(tl::db::TranslateTextVia("U moet een wachtwoord invullen."));
  tl::session::TTransactionScope tr(DefaultDatabaseName);
  const int id = NextUserId();
  const std::string hash = tl::session::HashPassword(user.Password);
  ExecWith(DefaultDatabaseName,
           "insert into TBL_USERS (US_ID, US_IDENT, US_FIRST_NAME, US_LAST_NAME, US_DESCRIPTION, US_PASSWORD, "
           "US_BIRTHDAY, US_ACTIVE, US_LANGUAGE, US_EMAIL, US_PWD_DATE_LAST_CHANGED, US_DASHBOARD_URL) values (:ID, "
           ":IDENT, :FIRST, :LAST, :DESCR, :PW, :BIRTH, :ACTIVE, :LANG, :EMAIL, :CHANGED, :URL)",
           {{"ID", id},
            {"IDENT", user.Ident},
            {"FIRST", user.FirstName},
            {"LAST", user.LastName},
            {"DESCR", user.Description},
            {"PW", hash},
            {"BIRTH", DateOrNull(user.Birthday)},
            {"ACTIVE", std::string(user.Active ? "T" : "F")},
            {"LANG", user.Language},
            {"EMAIL", user.Email},
            {"CHANGED", Variant::FromDate(Date())},
            {"URL", user.DashboardUrl}});
  AddPasswordHistory(id, hash);
  tr.Commit();
  LogUserEvent("Users", "User " + user.Ident + " (" + std::to_string(id) + ") added");
  return id;
}

tl::db::TColumnsAsRead TDMWorkFlowDocumentRights::UserColumnsAsRead(int userId) {
  return tl::db::ReadColumnsAsRead(DefaultDatabaseName, "TBL_USERS",
                                   {"US_IDENT", "US_FIRST_NAME", "US_LAST_NAME", "US_DESCRIPTION", "US_BIRTHDAY",
                                    "US_ACTIVE", "US_LANGUAGE", "US_EMAIL", "US_DASHBOARD_URL", "US_PASSWORD"},
                                   "US_ID", userId);
}

void TDMWorkFlowDocumentRights::EditUser(const TUserData &input, const tl::db::TColumnsAsRead *asRead) {
  TUserData user = input;
  user.Ident = UpperCase(Trim(user.Ident));
  CheckUser(user);
  const bool maintenance = user.Id == 1;
  if (maintenance) {
    // The maintenance account keeps its code and stays active.
    user.Ident = "SYSDBA";
    user.Active = true;
  }
  if (!user.Active && CountOtherActiveUsers(user.Id) == 0)
    throw EUserAdministration(tl::db::TranslateTextVia("Er moet minimaal een actieve gebruiker zijn."));
  const bool changed = !user.Password.empty();
  if (changed && RefuseReusedPasswords && PasswordUsedBefore(user.Id, 1, user.Password))
    throw EUserAdministration(tl::db::TranslateTextVia(
        "Het wachtwoord is al eens eerder gebruikt, wijziging(en) zijn niet opgeslagen. Kies een ander wachtwoord."));
  tl::session::TTransactionScope tr(DefaultDatabaseName);
  const std::string update =
      "update TBL_USERS set US_IDENT = :IDENT, US_FIRST_NAME = :FIRST, US_LAST_NAME = :LAST, US_DESCRIPTION = "
      ":DESCR, US_BIRTHDAY = :BIRTH, US_ACTIVE = :ACTIVE, US_LANGUAGE = :LANG, US_EMAIL = :EMAIL, "
      "US_DASHBOARD_URL = :URL where US_ID = :ID";
  const std::vector<std::pair<std::string, Variant>> values = {{"IDENT", user.Ident},
            {"FIRST", user.FirstName},
            {"LAST", user.LastName},
            {"DESCR", user.Description},
            {"BIRTH", DateOrNull(user.Birthday)},
            {"ACTIVE", std::string(user.Active ? "T" : "F")},
            {"LANG", user.Language},
            {"EMAIL", user.Email},
            {"URL", user.DashboardUrl},
            {"ID", user.Id}};
  if (asRead)
    tl::db::UpdateAsRead(DefaultDatabaseName, update, values, *asRead);
  else
    ExecWith(DefaultDatabaseName, update, values);
  if (changed) {
    const std::string hash = tl::session::HashPassword(user.Password);
    ExecWith(DefaultDatabaseName,
             "update TBL_USERS set US_PASSWORD = :PW, US_PWD_DATE_LAST_CHANGED = :CHANGED where US_ID = :ID",
             {{"PW", hash}, {"CHANGED", Variant::FromDate(Date())}, {"ID", user.Id}});
    AddPasswordHistory(user.Id, hash);
  }
  tr.Commit();
  LogUserEvent("Users", "User " + user.Ident + " (" + std::to_string(user.Id) + ") changed" +
                            (changed ? ", password changed" : ""));
}

void TDMWorkFlowDocumentRights::DeleteUser(int userId) {
  if (userId == 1)
    throw EUserAdministration(tl::db::TranslateTextVia("De gebruiker SYSDBA kan niet verwijderd worden."));
  tl::session::TTransactionScope tr(DefaultDatabaseName);
  const std::vector<std::pair<std::string, std::string>> bound = {
      {"TBL_USERS", "US_ID = :ID"},
      {"TBL_PROGRAM_RIGHTS", "PRG_RES_ID = 1 and PRG_RESOURCE = :ID"},
      {"TBL_RESOURCE_DEPARTMENT", "RDP_RESOURCE = :ID"},
      {"TBL_USER_USERGROUP", "UUG_USER_ID = :ID"},
      {"TBL_PASSWORD_HISTORY", "PH_USER_ID = :ID"},
      {"TBL_USER_RAYONS", "USR_USER = :ID"},
      {"TBL_APPROVAL_ROLE_USERS", "ARU_USER_ID = :ID"},
      {"TBL_USER_ORGUNIT", "UO_USER_ID = :ID"},
      {"TBL_INSTELLINGEN", "INS_USER = :ID"},
      {"TBL_ADMIN_PERIOD_OPENED", "APO_OPEN_USER = :ID"},
  };
  for (const auto &[table, condition] : bound)
    if (TableExists(table))
      ExecWith(DefaultDatabaseName, "delete from " + table + " where " + condition, {{"ID", userId}});
  tr.Commit();
  LogUserEvent("Users", "User " + std::to_string(userId) + " deleted");
}

int TDMWorkFlowDocumentRights::CountOtherActiveUsers(int userId) {
  return SelectSingleValue("select count(*) from TBL_USERS where US_ACTIVE = 'T' and US_ID <> 1 and US_ID <> :ID",
                           {{"ID", userId}})
      .AsInteger();
}

void TDMWorkFlowDocumentRights::AddPasswordHistory(int userId, const std::string &hash) {
  ExecWith(DefaultDatabaseName,
           "insert into TBL_PASSWORD_HISTORY (PH_ID, PH_USER_ID, PH_PASSWORD, PH_USER_TYPE) values "
           "(gen_id(GN_PASSWORD_HISTORY, 1), :USERID, :PW, 1)",
           {{"USERID", userId}, {"PW", hash}});
}

bool TDMWorkFlowDocumentRights::PasswordUsedBefore(int userId, int userType, const std::string &password) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select PH_PASSWORD from TBL_PASSWORD_HISTORY where PH_USER_ID = :USERID and PH_USER_TYPE = :T",
                   {{"USERID", userId}, {"T", userType}});
  for (q->First(); !q->Eof(); q->Next())
    if (tl::session::PasswordMatches(q->Fields()[0]->AsString(), password))
      return true;
  return false;
}

int TDMWorkFlowDocumentRights::NewDepartment(const std::string &group, const std::string &description, int level) {
  Variant v = SelectSingleValue("select max(dp_id) from tbl_departments");
  const int id = v.IsNullOrEmpty() ? 1 : v.AsInteger() + 1;
  ExecWith(DefaultDatabaseName,
           "insert into TBL_DEPARTMENTS (DP_ID, DP_GROUP, DP_DESCRIPTION, DP_NEW_DESCR, DP_LEVEL) values (:ID, :G, :D, "
           ":D2, :L)",
           {{"ID", id}, {"G", group}, {"D", description}, {"D2", description}, {"L", level}});
  return id;
}

void TDMWorkFlowDocumentRights::AddMembership(int userId, int departmentId) {
  ExecWith(DefaultDatabaseName,
           "insert into TBL_RESOURCE_DEPARTMENT (RDP_RES_ID, RDP_RESOURCE, RDP_DEPT_ID, RDP_MODE) values (1, :U, :D, 0)",
           {{"U", userId}, {"D", departmentId}});
  LogUserEvent("Rights", "User " + std::to_string(userId) + " added to department " + std::to_string(departmentId));
}

void TDMWorkFlowDocumentRights::RemoveMembership(int userId, int departmentId) {
  ExecWith(DefaultDatabaseName, "delete from TBL_RESOURCE_DEPARTMENT where RDP_RESOURCE = :U and RDP_DEPT_ID = :D",
           {{"U", userId}, {"D", departmentId}});
  LogUserEvent("Rights", "User " + std::to_string(userId) + " removed from department " + std::to_string(departmentId));
}

int TDMWorkFlowDocumentRights::AddProgramRight(int kind, int activity, int value, int resource) {
  const int id = static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "gn_program_rights", 1));
  ExecWith(DefaultDatabaseName,
           "insert into TBL_PROGRAM_RIGHTS (PRG_ID, PRG_ACT_ID, PRG_RES_ID, PRG_RESOURCE, PRG_VALUE) values (:ID, :A, "
           ":K, :R, :V)",
           {{"ID", id}, {"A", activity}, {"K", kind}, {"R", resource}, {"V", value}});
  LogUserEvent("Rights", "Right on activity " + std::to_string(activity) + " (value " + std::to_string(value) +
                             ") granted to resource " + std::to_string(kind) + "/" + std::to_string(resource));
  return id;
}

void TDMWorkFlowDocumentRights::RemoveProgramRight(int kind, int activity, int resource) {
  ExecWith(DefaultDatabaseName,
           "delete from TBL_PROGRAM_RIGHTS where PRG_RES_ID = :K and PRG_ACT_ID = :A and PRG_RESOURCE = :R",
           {{"K", kind}, {"A", activity}, {"R", resource}});
  LogUserEvent("Rights", "Right on activity " + std::to_string(activity) + " taken from resource " +
                             std::to_string(kind) + "/" + std::to_string(resource));
}

void TDMWorkFlowDocumentRights::UpdateProgramRightValue(int rightId, int value) {
  ExecWith(DefaultDatabaseName, "update TBL_PROGRAM_RIGHTS set PRG_VALUE = :V where PRG_ID = :ID",
           {{"V", value}, {"ID", rightId}});
  LogUserEvent("Rights", "Right " + std::to_string(rightId) + " set to value " + std::to_string(value));
}

bool TDMWorkFlowDocumentRights::HasUserActivityRight(int activity, int user) {
  return !SelectSingleValue("select first 1 PRG_ID from TBL_PROGRAM_RIGHTS where PRG_RES_ID = 1 and PRG_ACT_ID = :A "
                            "and PRG_RESOURCE = :R",
                            {{"A", activity}, {"R", user}})
              .IsNullOrEmpty();
}

void TDMWorkFlowDocumentRights::GrantRights(int user, const std::vector<int> &activities) {
  // All or nothing: a run that fails halfway (or is broken off) leaves the rights as they were.
  tl::db::TTransactionScope tr(DefaultDatabaseName);
  tl::db::TPreparedStatement grant(
      "insert into TBL_PROGRAM_RIGHTS (PRG_ID, PRG_ACT_ID, PRG_RES_ID, PRG_RESOURCE, PRG_VALUE) select "
      "gen_id(gn_program_rights, 1), cast(:A as integer), 1, cast(:R as integer), 15 from RDB$DATABASE where not exists (select 1 from "
      "TBL_PROGRAM_RIGHTS where PRG_RES_ID = 1 and PRG_ACT_ID = :A2 and PRG_RESOURCE = :R2)");
  for (int a : std::set<int>(activities.begin(), activities.end()))
    grant.Execute({{"A", a}, {"R", user}, {"A2", a}, {"R2", user}});
  tr.Commit();
}

void TDMWorkFlowDocumentRights::SetUserOrgUnits(int userId, const std::vector<int> &units) {
  tl::session::TTransactionScope tr(DefaultDatabaseName);
  ExecWith(DefaultDatabaseName, "delete from TBL_USER_ORGUNIT where UO_USER_ID = :U", {{"U", userId}});
  tl::db::TPreparedStatement insert(
      "insert into TBL_USER_ORGUNIT (UO_ID, UO_OU_ID, UO_USER_ID) values (gen_id(gn_user_orgunit, 1), :OU, :U)");
  for (int unit : std::set<int>(units.begin(), units.end()))
    insert.Execute({{"OU", unit}, {"U", userId}});
  tr.Commit();
}

std::vector<int> TDMWorkFlowDocumentRights::UserOrgUnits(int userId) {
  std::vector<int> result;
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select UO_OU_ID from TBL_USER_ORGUNIT where UO_USER_ID = :U order by UO_OU_ID", {{"U", userId}});
  for (q->First(); !q->Eof(); q->Next())
    result.push_back(q->Fields()[0]->AsInteger());
  return result;
}

void TDMWorkFlowDocumentRights::SetUserRayons(int userId, const std::vector<int> &rayons) {
  tl::session::TTransactionScope tr(DefaultDatabaseName);
  ExecWith(DefaultDatabaseName, "delete from TBL_USER_RAYONS where USR_USER = :U", {{"U", userId}});
  tl::db::TPreparedStatement insert(
      "insert into TBL_USER_RAYONS (USR_ID, USR_RAYON, USR_USER) values (gen_id(gn_user_rayons, 1), :R, :U)");
  for (int r : std::set<int>(rayons.begin(), rayons.end()))
    insert.Execute({{"R", IntToStr(r)}, {"U", userId}});
  tr.Commit();
}
