#include "db/ScriptConnection.h"

#include <map>
#include <memory>
#include <set>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/MachineConfig.h"
#include "db/UniQv.h"
#include "platform/unidac/Uni.h"
#include "platform/win/FileAccess.h"

namespace tl::db {

const std::vector<std::string> &SecurityTables() {
  static const std::vector<std::string> tables{
      "TBL_USERS",          "TBL_PROGRAM_RIGHTS",    "TBL_ACTIVITIES",      "TBL_ACTIVITY_MODULE",
      "TBL_LOGON_FAILURES", "TBL_PASSWORD_HISTORY",  "TBL_USER_GROUP",      "TBL_USER_CONNECTIONS",
      "TBL_USER_ORGUNIT",   "TBL_USER_RAYONS",       "TBL_RELATION_USERS",  "TBL_EXTUSER_USERGROUP",
      "TBL_ROWFILTER",      "TBL_ROWFILTER_DEFINITION", "TBL_ROWFILTER_DEF_ELEMENT",
      // the settings hold the mail account's password and the connections' secrets
      "TBL_INSTELLINGEN",   "TBL_QUERY_LOG"};
  return tables;
}

const std::vector<std::string> &ScriptReadOnlyTables() {
  // The program's log and version: a script that rewrote them would hide what it did or make
  // the version manager skip an update.
  static const std::vector<std::string> tables{"TBL_LOG", "TBL_VERSION"};
  return tables;
}

namespace {

bool IsPlainName(const std::string &n) {
  if (n.empty() || n.size() > 31) return false;
  for (char c : n)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$')) return false;
  return true;
}

bool Contains(const std::vector<std::string> &list, const std::string &name) {
  for (const std::string &s : list)
    if (s == name) return true;
  return false;
}

struct TRows {
  std::vector<std::vector<std::string>> Rows;
};

TRows Select(TUniConnection &c, const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params = {}) {
  TUniQuery q;
  q.SetConnection(&c);
  q.SQL()->SetText(sql);
  for (const auto &[name, value] : params) q.ParamByName(name)->SetValue(value);
  q.Open();
  TRows r;
  for (; !q.Eof(); q.Next()) {
    std::vector<std::string> row;
    for (int i = 0; i < q.Fields().Count(); ++i) row.push_back(Trim(q.Fields()[i]->AsString()));
    r.Rows.push_back(std::move(row));
  }
  q.Close();
  return r;
}

} // namespace

void GrantScriptRights(TUniConnection &Owner) {
  const std::string role = kScriptRole;
  if (Select(Owner, "select count(*) from RDB$ROLES where RDB$ROLE_NAME = :R", {{"R", Variant(role)}}).Rows[0][0] == "0")
    Owner.ExecSQL("CREATE ROLE " + role);

  // What reads a security table, directly or through views, procedures and triggers.
  std::set<std::string> tainted(SecurityTables().begin(), SecurityTables().end());
  const TRows deps = Select(Owner, "select RDB$DEPENDENT_NAME, RDB$DEPENDED_ON_NAME from RDB$DEPENDENCIES");
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto &d : deps.Rows)
      if (tainted.count(d[1]) && tainted.insert(d[0]).second) grew = true;
  }

  std::map<std::string, std::set<std::string>> held; // object -> privileges of the role
  for (const auto &r : Select(Owner, "select RDB$RELATION_NAME, RDB$PRIVILEGE from RDB$USER_PRIVILEGES where RDB$USER = :R",
                              {{"R", Variant(role)}})
                           .Rows)
    held[r[0]].insert(r[1]);
  auto has = [&](const std::string &object, const char *priv) {
    auto it = held.find(object);
    return it != held.end() && it->second.count(priv);
  };

  std::vector<std::string> statements;
  for (const auto &r : Select(Owner, "select RDB$RELATION_NAME from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0")
                           .Rows) {
    const std::string &name = r[0];
    if (!IsPlainName(name)) continue;
    if (tainted.count(name)) {
      if (held.count(name)) statements.push_back("REVOKE ALL ON " + name + " FROM ROLE " + role);
      continue;
    }
    if (Contains(ScriptReadOnlyTables(), name)) {
      if (!has(name, "S")) statements.push_back("GRANT SELECT ON " + name + " TO ROLE " + role);
      if (has(name, "I") || has(name, "U") || has(name, "D"))
        statements.push_back("REVOKE INSERT, UPDATE, DELETE ON " + name + " FROM ROLE " + role);
      continue;
    }
    if (!has(name, "S") || !has(name, "I") || !has(name, "U") || !has(name, "D"))
      statements.push_back("GRANT SELECT, INSERT, UPDATE, DELETE ON " + name + " TO ROLE " + role);
  }
  for (const auto &r :
       Select(Owner, "select RDB$PROCEDURE_NAME from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0").Rows) {
    const std::string &name = r[0];
    if (!IsPlainName(name)) continue;
    if (tainted.count(name)) {
      if (has(name, "X")) statements.push_back("REVOKE EXECUTE ON PROCEDURE " + name + " FROM ROLE " + role);
    } else if (!has(name, "X")) {
      statements.push_back("GRANT EXECUTE ON PROCEDURE " + name + " TO ROLE " + role);
    }
  }
  for (const auto &r :
       Select(Owner, "select RDB$GENERATOR_NAME from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0").Rows)
    if (IsPlainName(r[0]) && !has(r[0], "G"))
      statements.push_back("GRANT USAGE ON GENERATOR " + r[0] + " TO ROLE " + role);
  // Report exchange files bring views: made as the scripts' user, a view can read only what
  // that user may read.
  if (!has("SQL$VIEWS", "C")) statements.push_back("GRANT CREATE VIEW TO ROLE " + role);
  if (Select(Owner, "select count(*) from RDB$USER_PRIVILEGES where RDB$USER = :U and RDB$RELATION_NAME = :R",
             {{"U", Variant(std::string(kScriptUser))}, {"R", Variant(role)}})
          .Rows[0][0] == "0")
    statements.push_back("GRANT " + role + " TO USER " + kScriptUser);
  for (const std::string &s : statements) Owner.ExecSQL(s);
}

// ---------------------------------------------------------------- the connection

namespace {

struct TScriptState {
  std::unique_ptr<TUniQvConnection> Connection;
  const TUniQvConnection *Main = nullptr;
  std::string MainText;
  int Depth = 0;
};

TScriptState &State() {
  static TScriptState s;
  return s;
}

bool ThroughServer(const std::string &connectString) {
  return !connectString.empty() && connectString[0] != '/' && connectString.find(':') != std::string::npos;
}

} // namespace

void MakeScriptLogon(TUniConnection &Connection) {
  std::string password;
  if (ThroughServer(Connection.ConnectString())) {
    password = GetEnvironmentVariable("TL_SCRIPT_PASSWORD");
    if (password.empty()) password = MachineConfiguration().ScriptPassword;
    if (password.empty())
      throw EDatabaseError(Tr("Scripts en rapporten kunnen de database niet bereiken: er is geen wachtwoord voor de "
                              "scriptgebruiker ingesteld."));
  }
  Connection.SetUsername(kScriptUser);
  Connection.SetPassword(password);
  Connection.SpecificOptions().SetValue("Role", kScriptRole);
}

namespace {

void OpenIfAdministration() {
  if (!FindConnection(DefaultDatabaseName)) return;
  try {
    ScriptConnection();
  } catch (const std::exception &) {
    // the data set then has no connection and says so when it is opened
  }
}

// A connection that logs on as the scripts' user (one a report definition made for itself)
// holds the scripts' rights only: a data set may use it by its name.
std::string RestrictedName(const std::string &name) {
  if (name.empty() || SameText(name, ScriptDatabaseName)) return ScriptDatabaseName;
  TUniQvConnection *c = FindConnection(name);
  if (c && SameText(c->Username(), kScriptUser)) return name;
  OpenIfAdministration();
  return ScriptDatabaseName;
}

} // namespace

void BindToScriptConnection(TUniQvQuery &Query, const std::string &Name) { Query.SetDatabaseName(RestrictedName(Name)); }

void BindToScriptConnection(TUniQvTable &Table, const std::string &Name) { Table.SetDatabaseName(RestrictedName(Name)); }

void CloseScriptConnection() {
  TScriptState &s = State();
  if (s.Connection) {
    try {
      if (s.Connection->Connected()) {
        if (s.Connection->InTransaction()) s.Connection->Rollback();
        s.Connection->Disconnect();
      }
    } catch (const std::exception &) {
      // a connection that broke is dropped all the same
    }
    s.Connection.reset();
  }
  s.Main = nullptr;
  s.MainText.clear();
}

TUniQvConnection &ScriptConnection() {
  TScriptState &s = State();
  TUniQvConnection *main = FindConnection(DefaultDatabaseName);
  if (!main) throw EDatabaseError(Tr("Scripts en rapporten kunnen de database niet bereiken: er is geen administratie geopend."));
  const std::string text = main->ConnectString();
  if (s.Connection && s.Main == main && s.MainText == text && s.Connection->Connected()) return *s.Connection;
  CloseScriptConnection();

  {
    // The rights are brought up to date over an attachment of their own, so that no transaction
    // the program has open takes the grants with it.
    std::unique_ptr<TUniQvConnection> grantor = main->Clone("");
    grantor->Connect();
    try {
      GrantScriptRights(*grantor);
    } catch (const std::exception &e) {
      // A user who may not grant works with the rights the administrator granted.
      SecurityNotice(std::string("The rights of the scripts' role were not brought up to date: ") + e.what());
    }
    grantor->Disconnect();
  }
  auto c = main->Clone(ScriptDatabaseName);
  MakeScriptLogon(*c);
  c->Connect();
  s.Connection = std::move(c);
  s.Main = main;
  s.MainText = text;
  if (s.Depth > 0) s.Connection->StartTransaction();
  return *s.Connection;
}

void BeginScriptRun() {
  TScriptState &s = State();
  if (++s.Depth == 1 && s.Connection && s.Connection->Connected() && !s.Connection->InTransaction())
    s.Connection->StartTransaction();
}

void EndScriptRun(bool Succeeded) {
  TScriptState &s = State();
  if (s.Depth == 0 || --s.Depth > 0) return;
  if (!s.Connection || !s.Connection->Connected() || !s.Connection->InTransaction()) return;
  if (Succeeded) s.Connection->Commit();
  else s.Connection->Rollback();
}

int ScriptRunDepth() { return State().Depth; }

} // namespace tl::db
