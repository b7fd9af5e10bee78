#include "core/session/DM_ExternalUsers.h"

#include <sodium.h>

#include "core/session/DM_Security.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/unidac/UniError.h"

TL_IMPLEMENT_COMPONENT(TDmExternalUserInstellingen, TDmInstellingen)

using tl::db::ExecWith;
using tl::db::OpenWith;

TDmExternalUserInstellingen::TDmExternalUserInstellingen(TComponent *owner) : TDmInstellingen(owner) {}

std::string TDmExternalUserInstellingen::ReadMemo(int origin) {
  auto q = NewQuery();
  OpenWith(*q, "select first 1 TM_MEMO from TBL_MEMO where TM_ORIGIN = :O order by TM_ID", {{"O", origin}});
  FMemoRead[origin] = true;
  if (q->Eof()) {
    FMemoAsRead.erase(origin);
    return "";
  }
  return FMemoAsRead[origin] = q->Fields()[0]->AsString();
}

void TDmExternalUserInstellingen::WriteMemo(int origin, const std::string &text) {
  const bool read = FMemoRead.count(origin) > 0;
  const auto asRead = FMemoAsRead.find(origin);
  if (read && asRead != FMemoAsRead.end() && asRead->second == text)
    return; // left as read: writing it back could only undo another user's text
  const auto refuse = [] {
    try {
      throw ERecordChanged("update TBL_MEMO");
    } catch (...) {
      tl::db::RethrowInUsersWords();
    }
  };
  tl::db::TTransactionScope tx;
  Variant id = SelectSingleValue("select first 1 TM_ID from TBL_MEMO where TM_ORIGIN = :O order by TM_ID",
                                 {{"O", origin}});
  if (!id.IsNullOrEmpty()) {
    if (read) {
      // Held from here to the commit: nobody changes the text between this check and the write.
      auto q = NewQuery();
      try {
        OpenWith(*q, "select TM_MEMO from TBL_MEMO where TM_ID = :ID with lock", {{"ID", id}});
      } catch (const ERecordChanged &) {
        tl::db::RethrowInUsersWords();
      } catch (const ERecordLocked &) {
        tl::db::RethrowInUsersWords();
      }
      if (asRead == FMemoAsRead.end() || q->Eof() || q->Fields()[0]->AsString() != asRead->second)
        refuse();
    }
    ExecWith(DefaultDatabaseName, "update TBL_MEMO set TM_MEMO = :T where TM_ID = :ID", {{"T", text}, {"ID", id}});
  } else {
    if (read && asRead != FMemoAsRead.end())
      refuse(); // removed by another user since it was read
    ExecWith(DefaultDatabaseName,
             "insert into TBL_MEMO (TM_ID, TM_MEMO, TM_ORIGIN, TM_PRN_BON) values (gen_id(GN_MEMO, 1), :T, :O, 'F')",
             {{"T", text}, {"O", origin}});
  }
  tx.Commit();
  FMemoRead[origin] = true;
  FMemoAsRead[origin] = text;
}

void TDmExternalUserInstellingen::LogSentEmail(const std::string &EmailTo, const std::string &CcTo, int Type,
                                               int Reference, int Module, const std::string &FileName,
                                               const std::string &FilePath) {
  ExecWith(DefaultDatabaseName,
           "insert into TBL_SENTEMAIL_LOG (sel_id, sel_date, sel_module, sel_email_to, sel_cc_email_to, sel_filepath, "
           "sel_filename, sel_reference, sel_type) values (gen_id(GN_SENTEMAIL_LOG, 1), :D, :M, :T, :C, :FP, :FN, :R, "
           ":TY)",
           {{"D", VarToDateTimeVariant(Now())},
            {"M", Module},
            {"T", EmailTo},
            {"C", CcTo},
            {"FP", FilePath},
            {"FN", FileName},
            {"R", Reference},
            {"TY", Type}});
}

// ---------------------------------------------------------------- merging

const std::vector<std::string> &ExternalUserFieldNames() {
  static const std::vector<std::string> names = {
      "KEYID",    "rel_id",     "RelationType", "FirstName",   "LastName",   "UserName",  "pass_word",   "is_current_pwd",
      "ru_blocked", "Parentnbr", "Parentname",  "Email",       "IsEmployee", "ru_type_user", "RU_LOCALE", "rel_name_id",
      "region",   "checked",    "InviteSend",   "DateOutOfService", "TypeUser", "ru_id"};
  return names;
}

namespace {

std::string DateText(TDateTime d, bool withTime) {
  if (d == 0)
    return "";
  return FormatDateTime(withTime ? "dd-mm-yyyy hh:nn" : "dd-mm-yyyy", d);
}

std::string DisplayText(const TExternalUserRow &r, const std::string &field) {
  if (field == "KEYID") return r.KEYID;
  if (field == "rel_id") return std::to_string(r.rel_id);
  if (field == "RelationType") return r.RelationType;
  if (field == "FirstName") return r.FirstName;
  if (field == "LastName") return r.LastName;
  if (field == "UserName") return r.UserName;
  if (field == "pass_word") return r.Password;
  if (field == "is_current_pwd") return r.is_current_pwd;
  if (field == "ru_blocked") return r.ru_blocked;
  if (field == "Parentnbr") return r.Parentnbr == 0 ? "" : std::to_string(r.Parentnbr);
  if (field == "Parentname") return r.Parentname;
  if (field == "Email") return r.Email;
  if (field == "IsEmployee") return r.IsEmployee ? "True" : "False";
  if (field == "ru_type_user") return std::to_string(r.ru_type_user);
  if (field == "RU_LOCALE") return r.RU_LOCALE;
  if (field == "rel_name_id") return std::to_string(r.rel_name_id);
  if (field == "region") return r.region;
  if (field == "checked") return r.checked;
  if (field == "InviteSend") return DateText(r.InviteSend, true);
  if (field == "DateOutOfService") return DateText(r.DateOutOfService, false);
  if (field == "TypeUser") return std::to_string(r.TypeUser);
  if (field == "ru_id") return r.ru_id == 0 ? "" : std::to_string(r.ru_id);
  return "";
}

std::string Placeholder(const std::string &field, bool html) {
  std::string p = tl::db::TranslateTextVia("<" + tl::db::TranslateTextVia("%" + field) + ">");
  if (html) {
    p = StringReplace(p, "<", "&lt;");
    p = StringReplace(p, ">", "&gt;");
  }
  return p;
}

} // namespace

std::string MergeExternalUser(const std::string &text, const TExternalUserRow &row, bool html) {
  std::string out = text;
  for (const auto &field : ExternalUserFieldNames())
    out = StringReplace(out, Placeholder(field, html), DisplayText(row, field), rfReplaceAll | rfIgnoreCase);
  return out;
}

bool MailAsksForPassword(const std::string &text, bool html) {
  return LowerCase(text).find(LowerCase(Placeholder("pass_word", html))) != std::string::npos;
}

std::string NewExternalPassword() {
  // Twelve characters of 62 from the system's random source (libsodium reads getrandom): about
  // 71 bits, beyond guessing through the portal's log-in.
  static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  constexpr int kLength = 12;
  std::string p;
  for (int i = 0; i < kLength; ++i)
    p += alphabet[randombytes_uniform(62)];
  return p;
}

// ---------------------------------------------------------------- the list and the log-ins

TExternalUserRow *TExternalUsers::FindByKeyId(const std::string &keyId) {
  for (auto &r : FRows)
    if (r.KEYID == keyId)
      return &r;
  return nullptr;
}

void TExternalUsers::Load() {
  FRows.clear();
  auto q = std::make_unique<TUniQvQuery>(nullptr);
  q->SetDatabaseName(DefaultDatabaseName);
  // The program users; the portal's contact persons and employees come from the relations'
  // tables and join this list where those are kept.
  OpenWith(*q,
           "select u.US_ID, u.US_FIRST_NAME, coalesce(u.US_LAST_NAME, u.US_IDENT), u.US_EMAIL, ru.USERNAME, "
           "ru.PASS_WORD, ru.IS_CURRENT_PWD, ru.RU_BLOCKED, ru.RU_TYPE_USER, ru.RU_LOCALE, ru.RU_ID, "
           "(select max(sel_date) from TBL_SENTEMAIL_LOG where sel_module = 500 and sel_reference = u.US_ID) "
           "from TBL_USERS u left join TBL_RELATION_USERS ru on (ru.REL_ID = u.US_ID) and (ru.RU_TYPE_USER = -1) "
           "and (ru.IS_CURRENT_PWD = 'T') order by u.US_ID");
  for (q->First(); !q->Eof(); q->Next()) {
    TExternalUserRow r;
    auto f = [&](int i) { return q->Fields()[i]; };
    r.rel_id = r.rel_name_id = f(0)->AsInteger();
    r.KEYID = "3_" + std::to_string(r.rel_id);
    r.RelationType = "Systemusers";
    r.FirstName = f(1)->AsString();
    r.LastName = f(2)->AsString();
    r.Email = f(3)->AsString();
    r.UserName = f(4)->AsString();
    r.pass_word = f(5)->AsString();
    r.is_current_pwd = f(6)->AsString();
    r.ru_blocked = f(7)->AsString();
    r.ru_type_user = f(8)->IsNull() ? 0 : f(8)->AsInteger();
    r.RU_LOCALE = f(9)->AsString();
    r.ru_id = f(10)->IsNull() ? 0 : f(10)->AsInteger();
    r.InviteSend = f(11)->IsNull() ? 0 : f(11)->AsDateTime();
    r.TypeUser = -1;
    FRows.push_back(r);
  }
}

std::string TExternalUsers::KeyCondition(const TExternalUserRow &row) const {
  const std::string column = SharedLogin ? "REL_NAME_ID" : "REL_ID";
  return "(" + column + " = :K) and (" + (row.TypeUser == -1 ? "RU_TYPE_USER = -1" : "RU_TYPE_USER <> -1") + ")";
}

namespace {
// The key condition of a row for a sub-select of the same table (its own parameter :K2).
std::string CurrentKeyCondition(const std::string &keyCondition) {
  std::string c = keyCondition;
  c.replace(c.find(":K)"), 3, ":K2)");
  return c;
}
} // namespace

bool TExternalUsers::UserNameTaken(const std::string &userName, int excludedRowId) {
  return !SelectSingleValue("select first 1 1 from TBL_RELATION_USERS where IS_CURRENT_PWD = 'T' and RU_ID <> :X "
                            "and upper(USERNAME) = upper(:U)",
                            {{"X", excludedRowId}, {"U", userName}})
              .IsNullOrEmpty();
}

void TExternalUsers::InsertCurrentRow(const TExternalUserRow &row, const std::string &userName,
                                      const std::string &hash, const std::string &locale, int typeUser, int &ruId) {
  ruId = SelectSingleValue("select gen_id(GN_RELATION_USERS, 1) from RDB$DATABASE").AsInteger();
  ExecWith(DefaultDatabaseName,
           "insert into TBL_RELATION_USERS (RU_ID, REL_ID, REL_NAME_ID, USERNAME, PASS_WORD, DATE_LAST_CHANGED, "
           "IS_CURRENT_PWD, RU_BLOCKED, CP_POWERUSER, RU_LOCALE, RU_TYPE_USER) values (:ID, :R, :RN, :U, :P, :D, 'T', "
           "'F', 10, :L, :T)",
           {{"ID", ruId},
            {"R", row.rel_id},
            {"RN", row.rel_name_id},
            {"U", userName},
            {"P", hash},
            {"D", Variant::FromDate(Date())},
            {"L", locale},
            {"T", typeUser}});
}

void TExternalUsers::SetUserName(TExternalUserRow &row, const std::string &userName, const std::string &locale) {
  // Only while the name and language are as this list read them: another user's change stays.
  if (tl::db::ExecCounted(DefaultDatabaseName,
                          "update TBL_RELATION_USERS set USERNAME = :U, RU_LOCALE = :L where " + KeyCondition(row) +
                              " and exists (select 1 from TBL_RELATION_USERS C where " + CurrentKeyCondition(KeyCondition(row)) +
                              " and IS_CURRENT_PWD = 'T' and coalesce(USERNAME, '') = :OU and "
                              "coalesce(RU_LOCALE, '') = :OL)",
                          {{"U", userName}, {"L", locale}, {"K", KeyOf(row)}, {"K2", KeyOf(row)}, {"OU", row.UserName}, {"OL", row.RU_LOCALE}}) == 0)
    throw ERecordChanged("update TBL_RELATION_USERS");
  for (auto &r : FRows)
    if (KeyOf(r) == KeyOf(row) && r.TypeUser == row.TypeUser && (SharedLogin || &r == &row)) {
      r.UserName = userName;
      r.RU_LOCALE = locale;
    }
}

void TExternalUsers::SetUserNameAndPassword(TExternalUserRow &row, const std::string &userName,
                                            const std::string &password, const std::string &locale) {
  const std::string hash = tl::session::HashPassword(password);
  int ruId = 0;
  InsertCurrentRow(row, userName, hash, locale, row.TypeUser, ruId);
  row.UserName = userName;
  row.RU_LOCALE = locale;
  row.pass_word = hash;
  row.Password = password;
  row.ru_id = ruId;
  row.is_current_pwd = "T";
  row.ru_blocked = "F";
  row.ru_type_user = row.TypeUser;
}

bool TExternalUsers::SetPassword(TExternalUserRow &row, const std::string &password, const std::string &locale,
                                 const std::string &userName) {
  std::vector<std::string> earlier;
  {
    auto q = std::make_unique<TUniQvQuery>(nullptr);
    q->SetDatabaseName(DefaultDatabaseName);
    OpenWith(*q, "select PASS_WORD from TBL_RELATION_USERS where " + KeyCondition(row), {{"K", KeyOf(row)}});
    for (q->First(); !q->Eof(); q->Next())
      earlier.push_back(q->Fields()[0]->AsString());
  }
  for (const auto &stored : earlier)
    if (tl::session::PasswordMatches(stored, password))
      return false;
  const std::string name = userName.empty() ? row.UserName : userName;
  const int typeUser = row.ru_id != 0 && row.ru_type_user != 0 ? row.ru_type_user : row.TypeUser;
  const std::string hash = tl::session::HashPassword(password);
  int ruId = 0;
  {
    tl::db::TTransactionScope tx;
    ExecWith(DefaultDatabaseName, "update TBL_RELATION_USERS set IS_CURRENT_PWD = 'F' where " + KeyCondition(row),
             {{"K", KeyOf(row)}});
    InsertCurrentRow(row, name, hash, locale, typeUser, ruId);
    tx.Commit();
  }
  for (auto &r : FRows)
    if (&r == &row || (SharedLogin && KeyOf(r) == KeyOf(row) && r.TypeUser == row.TypeUser)) {
      r.pass_word = hash;
      r.Password = password;
      r.RU_LOCALE = locale;
      r.UserName = name;
      r.ru_id = ruId;
      r.is_current_pwd = "T";
      r.ru_type_user = typeUser;
      if (r.ru_blocked.empty())
        r.ru_blocked = "F";
    }
  return true;
}

void TExternalUsers::SetBlocked(TExternalUserRow &row, bool blocked) {
  const std::string flag = blocked ? "T" : "F";
  // Only while the row is blocked or free as this list read it.
  if (tl::db::ExecCounted(DefaultDatabaseName,
                          "update TBL_RELATION_USERS set RU_BLOCKED = :B where " + KeyCondition(row) +
                              " and exists (select 1 from TBL_RELATION_USERS C where " + CurrentKeyCondition(KeyCondition(row)) +
                              " and IS_CURRENT_PWD = 'T' and coalesce(RU_BLOCKED, 'F') = :OB)",
                          {{"B", flag}, {"K", KeyOf(row)}, {"K2", KeyOf(row)}, {"OB", row.ru_blocked.empty() ? std::string("F") : row.ru_blocked}}) == 0)
    throw ERecordChanged("update TBL_RELATION_USERS");
  row.ru_blocked = flag;
}

int TExternalUsers::GeneratePasswords() {
  int made = 0;
  std::map<std::string, std::string> generated;
  {
    tl::db::TTransactionScope tx;
    tl::db::TPreparedStatement insert(
        "insert into TBL_RELATION_USERS (RU_ID, REL_ID, REL_NAME_ID, USERNAME, PASS_WORD, DATE_LAST_CHANGED, "
        "IS_CURRENT_PWD, RU_BLOCKED, CP_POWERUSER, RU_LOCALE, RU_TYPE_USER) values (gen_id(GN_RELATION_USERS, 1), "
        ":R, :RN, :U, :P, :D, 'T', 'F', 10, 'nl', :T)");
    for (const auto &r : FRows) {
      bool hasRow = !SelectSingleValue("select first 1 1 from TBL_RELATION_USERS where REL_ID = :R and " +
                                           std::string(r.TypeUser == -1 ? "RU_TYPE_USER = -1"
                                                                        : r.IsEmployee ? "RU_TYPE_USER = 13"
                                                                                       : "RU_TYPE_USER <> -1"),
                                       {{"R", r.rel_id}})
                         .IsNullOrEmpty();
      if (hasRow)
        continue;
      const std::string password = NewExternalPassword();
      insert.Execute({{"R", r.rel_id},
                      {"RN", r.rel_name_id},
                      {"U", "USR" + std::to_string(r.rel_id)},
                      {"P", tl::session::HashPassword(password)},
                      {"D", Variant::FromDate(Date())},
                      {"T", r.TypeUser}});
      generated[r.KEYID] = password;
      ++made;
    }
    tx.Commit();
  }
  Load();
  for (auto &r : FRows) {
    auto it = generated.find(r.KEYID);
    if (it != generated.end())
      r.Password = it->second;
  }
  return made;
}

void TExternalUsers::MarkInviteSent(TExternalUserRow &row, const std::string &to, const std::string &cc,
                                    TDmExternalUserInstellingen &settings) {
  settings.LogSentEmail(to, cc, 0, row.rel_id, ExternalUserMailModule, "", "");
  row.InviteSend = Now();
}

std::vector<TExternalUsers::TGroupRow> TExternalUsers::LoadGroups(int key) {
  std::vector<TGroupRow> rows;
  auto q = std::make_unique<TUniQvQuery>(nullptr);
  q->SetDatabaseName(DefaultDatabaseName);
  OpenWith(*q,
           "select g.GR_ID, g.GR_NAME, m.REL_ID, m.UG_ID from TBL_USER_GROUP g left join TBL_EXTUSER_USERGROUP m on "
           "(m.UG_ID = g.GR_ID) and (m.REL_ID = :K) order by g.GR_NAME",
           {{"K", key}});
  for (q->First(); !q->Eof(); q->Next()) {
    TGroupRow g;
    g.gr_id = q->Fields()[0]->AsInteger();
    g.gr_name = q->Fields()[1]->AsString();
    g.rel_id = q->Fields()[2]->IsNull() ? 0 : q->Fields()[2]->AsInteger();
    g.ug_id = q->Fields()[3]->IsNull() ? 0 : q->Fields()[3]->AsInteger();
    g.checked = q->Fields()[2]->IsNull() ? "F" : "T";
    rows.push_back(g);
  }
  return rows;
}

void TExternalUsers::SaveGroups(int key, std::vector<TGroupRow> &groups) {
  tl::db::TTransactionScope tx;
  tl::db::TPreparedStatement insert("insert into TBL_EXTUSER_USERGROUP (REL_ID, UG_ID) values (:K, :G)");
  tl::db::TPreparedStatement remove("delete from TBL_EXTUSER_USERGROUP where REL_ID = :K and UG_ID = :G");
  for (auto &g : groups) {
    if (!g.Edited)
      continue;
    const bool member = g.ug_id != 0;
    if (g.checked == "T" && !member) {
      insert.Execute({{"K", key}, {"G", g.gr_id}});
      g.rel_id = key;
      g.ug_id = g.gr_id;
    } else if (g.checked != "T" && member) {
      remove.Execute({{"K", g.rel_id}, {"G", g.ug_id}});
      g.rel_id = g.ug_id = 0;
    }
    g.Edited = false;
  }
  tx.Commit();
}
