#include "platform/unidac/UniConnection.h"

#include <algorithm>
#include <thread>

#include "platform/db/DB.h"
#include "platform/rtl/ScopeGuard.h"

// ------------------------------------------------------------------ trace

namespace tl::uni {

namespace {

std::mutex gTraceLock;
SqlTraceHook &TraceHook() {
  static SqlTraceHook hook;
  return hook;
}

std::string UpperName(std::string s) {
  s = Trim(s);
  for (char &c : s)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return s;
}

} // namespace

namespace {

struct WaitHooks {
  std::function<void()> Start, Stop;
  std::thread::id Owner;
  bool On = false;
};

WaitHooks &Hooks() {
  static WaitHooks hooks;
  return hooks;
}

std::mutex gWaitLock;
thread_local int tWaitDepth = 0;

} // namespace

void SetWaitHooks(std::function<void()> start, std::function<void()> stop) {
  std::lock_guard<std::mutex> lock(gWaitLock);
  Hooks().Start = std::move(start);
  Hooks().Stop = std::move(stop);
  Hooks().Owner = std::this_thread::get_id();
}

void SetChangeCursor(bool on) {
  std::lock_guard<std::mutex> lock(gWaitLock);
  Hooks().On = on;
}

bool ChangeCursor() {
  std::lock_guard<std::mutex> lock(gWaitLock);
  return Hooks().On;
}

WaitScope::WaitScope() {
  std::function<void()> start;
  {
    std::lock_guard<std::mutex> lock(gWaitLock);
    if (!Hooks().On || Hooks().Owner != std::this_thread::get_id())
      return;
    start = Hooks().Start;
  }
  FActive = true;
  if (tWaitDepth++ == 0 && start)
    start();
}

WaitScope::~WaitScope() {
  if (!FActive)
    return;
  if (--tWaitDepth > 0)
    return;
  std::function<void()> stop;
  {
    std::lock_guard<std::mutex> lock(gWaitLock);
    stop = Hooks().Stop;
  }
  if (stop) {
    try {
      stop();
    } catch (...) {
    }
  }
}

void SetSqlTraceHook(SqlTraceHook hook) {
  std::lock_guard<std::mutex> lock(gTraceLock);
  TraceHook() = std::move(hook);
}

bool SqlTraceActive() {
  std::lock_guard<std::mutex> lock(gTraceLock);
  return static_cast<bool>(TraceHook());
}

void TraceSql(const std::string &sql, const std::string &params, double elapsedMs) {
  SqlTraceHook hook;
  {
    std::lock_guard<std::mutex> lock(gTraceLock);
    hook = TraceHook();
  }
  if (hook)
    hook(TrimRight(sql), params, elapsedMs); // the line break a statement's last line ends with is no part of it
}

std::string DescribeParams(const std::vector<std::string> &names, const std::vector<Variant> &values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!out.empty())
      out += ", ";
    out += i < names.size() && !names[i].empty() ? names[i] : std::to_string(i + 1);
    out += "=";
    const Variant &v = values[i];
    if (v.IsNullOrEmpty()) {
      out += "NULL";
      continue;
    }
    std::string s;
    try {
      s = v.AsString();
    } catch (const Exception &) {
      s = "?";
    }
    if (s.size() > 200)
      s = s.substr(0, 200) + "...";
    out += v.IsString() ? "'" + s + "'" : s;
  }
  return out;
}

// ------------------------------------------------------------------ work

Work::Work(TUniConnection &connection, TUniTransaction *transaction, bool readOnly) : FConnection(connection) {
  connection.CheckThread();
  connection.EnsureConnected();
  TUniTransaction *t = transaction ? transaction : connection.DefaultTransaction();
  if (t->DefaultConnection() && t->DefaultConnection() != &connection)
    throw EDAError("Transaction '" + t->Name() + "' belongs to another connection");
  if (!t->Active() && !connection.AutoCommit() && t == connection.DefaultTransaction())
    t->StartTransaction();
  if (t->Active()) {
    FTr = t->Handle();
    return;
  }
  fb::TxKind kind = readOnly ? fb::TxKind::ReadOnly
                             : (t->IsolationLevel() == ilSnapshot ? fb::TxKind::Snapshot : fb::TxKind::ReadCommitted);
  FOwn = std::make_unique<fb::Transaction>(connection.Attachment(), kind, t->LockTimeout());
  FTr = FOwn.get();
}

Work::~Work() {
  if (FOwn) {
    try {
      FOwn->Rollback();
    } catch (...) {
    }
  }
}

fb::Attachment &Work::Att() { return FConnection.Attachment(); }

void Work::Commit() {
  if (FOwn)
    FOwn->Commit();
}

void Work::Rollback() {
  if (FOwn)
    FOwn->Rollback();
}

} // namespace tl::uni

// ------------------------------------------------------------------ transaction

TL_IMPLEMENT_COMPONENT(TUniTransaction, TComponent)
TL_PUBLISHED(TUniTransaction) {
  P.Object<TUniConnection>("DefaultConnection", &TUniTransaction::DefaultConnection,
                           &TUniTransaction::SetDefaultConnection);
  P.Enum("DefaultCloseAction", &TUniTransaction::DefaultCloseAction, &TUniTransaction::SetDefaultCloseAction,
         {"taCommit", "taRollback", "taCommitRetaining", "taRollbackRetaining"}, "TCRTransactionAction");
  P.Enum("IsolationLevel", &TUniTransaction::IsolationLevel, &TUniTransaction::SetIsolationLevel,
         {"ilReadCommitted", "ilSnapshot", "ilReadOnly"}, "TCRIsolationLevel");
  P.Integer("LockTimeout", &TUniTransaction::LockTimeout, &TUniTransaction::SetLockTimeout);
}

TUniTransaction::TUniTransaction(TComponent *owner) : TComponent(owner) {}

TUniTransaction::~TUniTransaction() {
  try {
    if (Active())
      FTr->Rollback();
  } catch (...) {
  }
  FTr.reset();
  if (FConnection)
    FConnection->RemoveClient(this);
}

void TUniTransaction::SetDefaultConnection(TUniConnection *connection) {
  if (connection == FConnection)
    return;
  if (Active())
    throw EDAError("Cannot change the connection of an active transaction");
  if (FConnection)
    FConnection->RemoveClient(this);
  FConnection = connection;
  if (FConnection)
    FConnection->AddClient(this);
}

void TUniTransaction::ConnectionClosing(TUniConnection *) { CloseWithAction(); }

void TUniTransaction::ConnectionDestroying(TUniConnection *) {
  FTr.reset();
  FConnection = nullptr;
}

void TUniTransaction::StartTransaction() {
  if (!FConnection)
    throw EDAError("Transaction '" + Name() + "' has no connection");
  FConnection->CheckThread();
  if (Active())
    throw EDAError("Transaction is already active");
  FConnection->EnsureConnected();
  tl::fb::TxKind kind = FIsolation == ilSnapshot   ? tl::fb::TxKind::Snapshot
                        : FIsolation == ilReadOnly ? tl::fb::TxKind::ReadOnly
                                                   : tl::fb::TxKind::ReadCommitted;
  FTr = std::make_unique<tl::fb::Transaction>(FConnection->Attachment(), kind, FLockTimeout);
  if (OnStart)
    OnStart(this);
}

void TUniTransaction::Commit() {
  if (!Active())
    return;
  if (FConnection)
    FConnection->CheckThread();
  tl::uni::TraceTimer timer;
  FTr->Commit();
  FTr.reset();
  if (tl::uni::SqlTraceActive())
    tl::uni::TraceSql("COMMIT", "", timer.ElapsedMs());
  if (OnCommit)
    OnCommit(this);
}

void TUniTransaction::Rollback() {
  if (!FTr)
    return;
  if (FConnection)
    FConnection->CheckThread();
  tl::uni::TraceTimer timer;
  {
    // The transaction is gone afterwards, rolled back or not.
    tl::ScopeExit release([this] { FTr.reset(); });
    FTr->Rollback();
  }
  if (tl::uni::SqlTraceActive())
    tl::uni::TraceSql("ROLLBACK", "", timer.ElapsedMs());
  if (OnRollback)
    OnRollback(this);
}

void TUniTransaction::CommitRetaining() {
  if (!Active())
    return;
  if (FConnection)
    FConnection->CheckThread();
  FTr->CommitRetaining();
}

void TUniTransaction::RollbackRetaining() {
  // Firebird's rollback retaining would keep the snapshot; a plain rollback and a new start
  // gives the callers what they expect: the work undone and a transaction still active.
  if (!Active())
    return;
  Rollback();
  StartTransaction();
}

void TUniTransaction::CloseWithAction() {
  if (!FTr)
    return;
  if (!FTr->Active()) {
    FTr.reset();
    return;
  }
  if (FCloseAction == taCommit || FCloseAction == taCommitRetaining) {
    try {
      Commit();
      return;
    } catch (...) {
      // a commit refused at close leaves nothing better than undoing the work
    }
  }
  try {
    Rollback();
  } catch (...) {
    FTr.reset();
  }
}

// ------------------------------------------------------------------ connection

TL_IMPLEMENT_COMPONENT(TUniConnection, TComponent)
// The password is left out on purpose: it is never written into a form or settings file.
TL_PUBLISHED(TUniConnection) {
  P.String("ProviderName", &TUniConnection::ProviderName, &TUniConnection::SetProviderName);
  P.String("Database", &TUniConnection::Database, &TUniConnection::SetDatabase);
  P.String("Server", &TUniConnection::Server, &TUniConnection::SetServer);
  P.Integer("Port", &TUniConnection::Port, &TUniConnection::SetPort);
  P.String("Username", &TUniConnection::Username, &TUniConnection::SetUsername);
  P.Boolean("LoginPrompt", &TUniConnection::LoginPrompt, &TUniConnection::SetLoginPrompt);
  P.Boolean("AutoCommit", &TUniConnection::AutoCommit, &TUniConnection::SetAutoCommit);
  P.Boolean("Connected", &TUniConnection::Connected, &TUniConnection::SetConnected);
  P.Object<TStrings>("SpecificOptions", [](const TUniConnection *c) {
    return static_cast<const TStrings *>(&const_cast<TUniConnection *>(c)->SpecificOptions());
  });
}

TUniConnection::TUniConnection(TComponent *owner) : TComponent(owner) {
  FDefaultTransaction.SetDefaultConnection(this);
}

TUniConnection::~TUniConnection() {
  SetDestroying();
  FOwnerThread = std::thread::id(); // the last user of the connection closes it
  try {
    Disconnect();
  } catch (...) {
  }
  for (tl::uni::ConnectionClient *c : std::vector<tl::uni::ConnectionClient *>(FClients))
    if (std::find(FClients.begin(), FClients.end(), c) != FClients.end())
      c->ConnectionDestroying(this);
  FClients.clear();
}

namespace {

void CheckDisconnected(const TUniConnection &c, const char *what) {
  if (c.Connected())
    throw EDAError(std::string("Cannot change ") + what + " of an open connection");
}

// A specific option by its plain name or with the provider's prefix.
std::string Option(const TStringList &options, const std::string &name) {
  for (const char *prefix : {"", "InterBase.", "Firebird."}) {
    int i = options.IndexOfName(std::string(prefix) + name);
    if (i >= 0)
      return Trim(options.ValueFromIndex(i));
  }
  return {};
}

} // namespace

void TUniConnection::SetDatabase(const std::string &db) {
  if (db == FDatabase)
    return;
  CheckDisconnected(*this, "the database");
  FDatabase = db;
}

void TUniConnection::SetServer(const std::string &s) {
  if (s == FServer)
    return;
  CheckDisconnected(*this, "the server");
  FServer = s;
}

void TUniConnection::SetPort(int p) {
  if (p == FPort)
    return;
  CheckDisconnected(*this, "the port");
  FPort = p;
}

void TUniConnection::SetUsername(const std::string &u) { FUsername = u; }
void TUniConnection::SetPassword(const std::string &p) { FPassword = p; }

std::string TUniConnection::ConnectString() const {
  if (FServer.empty())
    return FDatabase;
  std::string s = FServer;
  if (FPort > 0)
    s += "/" + std::to_string(FPort);
  return s + ":" + FDatabase;
}

int TUniConnection::SQLDialect() const {
  std::string d = Option(FSpecificOptions, "SQLDialect");
  return d.empty() ? 1 : StrToIntDef(d, 1);
}

std::string TUniConnection::Charset() const {
  std::string c = Option(FSpecificOptions, "Charset");
  return c.empty() ? "UTF8" : c;
}

void TUniConnection::CheckThread() const {
  std::thread::id owner = FOwnerThread.load();
  if (owner == std::thread::id() || owner == std::this_thread::get_id())
    return;
  throw EDAError("Connection" + (Name().empty() ? std::string() : " '" + Name() + "'") +
                 " is used from a thread that does not own it. A connection serves only the thread that "
                 "connected it; give each thread a connection of its own.");
}

void TUniConnection::Connect() {
  CheckThread();
  if (Connected())
    return;
  if (!FProviderName.empty() && !SameText(FProviderName, "InterBase") && !SameText(FProviderName, "Firebird"))
    throw EDAError("Provider '" + FProviderName + "' is not supported");
  if (FDatabase.empty())
    throw EDAError("Database name is not defined");
  if (BeforeConnect)
    BeforeConnect(this);
  tl::uni::WaitScope busy;
  tl::fb::ConnectOptions o;
  o.Database = ConnectString();
  o.User = FUsername.empty() ? "SYSDBA" : FUsername;
  o.Password = FPassword;
  o.Role = Option(FSpecificOptions, "Role");
  o.Charset = Charset();
  o.Dialect = SQLDialect();
  FAttachment = tl::fb::Attachment::Open(o);
  FOwnerThread = std::this_thread::get_id();
  if (AfterConnect)
    AfterConnect(this);
}

void TUniConnection::SetConnected(bool c) {
  if (IsLoading()) {
    FStreamedConnected = c;
    return;
  }
  c ? Connect() : Disconnect();
}

void TUniConnection::Loaded() {
  TComponent::Loaded();
  if (FStreamedConnected) {
    FStreamedConnected = false;
    Connect();
  }
}

void TUniConnection::EnsureConnected() {
  if (!Connected())
    Connect();
}

void TUniConnection::Disconnect() {
  if (!FAttachment)
    return;
  if (!IsDestroying())
    CheckThread();
  if (BeforeDisconnect && !IsDestroying())
    BeforeDisconnect(this);
  NotifyClosing();
  FDefaultTransaction.CloseWithAction();
  ForgetMetadata();
  std::unique_ptr<tl::fb::Attachment> att = std::move(FAttachment);
  FOwnerThread = std::thread::id();
  att->Detach();
  if (AfterDisconnect && !IsDestroying())
    AfterDisconnect(this);
}

void TUniConnection::CreateDatabase(const std::string &defaultCharset, int pageSize, bool forcedWrites) {
  if (Connected())
    throw EDAError("Cannot create a database on an open connection");
  if (FDatabase.empty())
    throw EDAError("Database name is not defined");
  tl::fb::CreateOptions o;
  o.Database = ConnectString();
  o.User = FUsername.empty() ? "SYSDBA" : FUsername;
  o.Password = FPassword;
  o.Charset = Charset();
  o.Dialect = SQLDialect();
  o.DefaultCharset = defaultCharset;
  o.PageSize = pageSize;
  o.ForcedWrites = forcedWrites;
  if (BeforeConnect)
    BeforeConnect(this);
  FAttachment = tl::fb::Attachment::Create(o);
  FOwnerThread = std::this_thread::get_id();
  if (AfterConnect)
    AfterConnect(this);
}

void TUniConnection::DropDatabase() {
  if (!Connected())
    throw EDAError("Connection is not active");
  CheckThread();
  NotifyClosing();
  FDefaultTransaction.CloseWithAction();
  ForgetMetadata();
  FAttachment->DropDatabase();
  FAttachment.reset();
  FOwnerThread = std::thread::id();
}

tl::fb::Attachment &TUniConnection::Attachment() {
  CheckThread();
  if (!Connected())
    throw EDAError("Connection is not active");
  return *FAttachment;
}

void TUniConnection::StartTransaction() {
  EnsureConnected();
  FDefaultTransaction.StartTransaction();
}

void TUniConnection::Commit() { FDefaultTransaction.Commit(); }
void TUniConnection::Rollback() { FDefaultTransaction.Rollback(); }
void TUniConnection::CommitRetaining() { FDefaultTransaction.CommitRetaining(); }

Variant TUniConnection::ExecSQL(const std::string &sql, const std::vector<Variant> &params) {
  // values belong to the distinct names in order of first appearance; a name used twice
  // takes its value twice
  tl::ParsedSQL parsed = TParams::ParseSQL(sql);
  std::vector<std::string> distinct;
  for (const std::string &n : parsed.Names)
    if (std::none_of(distinct.begin(), distinct.end(), [&](const std::string &d) { return SameText(d, n); }))
      distinct.push_back(n);
  if (distinct.size() != params.size())
    throw EDAError("Statement expects " + std::to_string(distinct.size()) + " parameter(s), got " +
                   std::to_string(params.size()) + "\nSQL: " + sql);
  std::vector<Variant> values;
  values.reserve(parsed.Names.size());
  for (const std::string &n : parsed.Names)
    for (size_t i = 0; i < distinct.size(); ++i)
      if (SameText(distinct[i], n)) {
        values.push_back(params[i]);
        break;
      }
  tl::uni::WaitScope busy;
  tl::uni::TraceTimer timer;
  tl::uni::Work work(*this, nullptr, false);
  tl::fb::Statement st(work.Att(), work.Tr(), parsed.SQL);
  std::vector<Variant> row;
  st.Execute(work.Tr(), values, &row);
  work.Commit();
  if (st.Type() == tl::fb::StatementType::DDL)
    ForgetMetadata();
  if (tl::uni::SqlTraceActive())
    tl::uni::TraceSql(sql, tl::uni::DescribeParams(parsed.Names, values), timer.ElapsedMs());
  return row.empty() ? Variant::Null() : row[0];
}

void TUniConnection::NotifyClosing() {
  // a client may free another while it closes: only those still registered are told
  for (tl::uni::ConnectionClient *c : std::vector<tl::uni::ConnectionClient *>(FClients))
    if (std::find(FClients.begin(), FClients.end(), c) != FClients.end())
      c->ConnectionClosing(this);
}

void TUniConnection::AddClient(tl::uni::ConnectionClient *c) {
  if (c && std::find(FClients.begin(), FClients.end(), c) == FClients.end())
    FClients.push_back(c);
}

void TUniConnection::RemoveClient(tl::uni::ConnectionClient *c) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), c), FClients.end());
}

void TUniConnection::ForgetMetadata() { FTables.clear(); }

const tl::uni::TableInfo &TUniConnection::TableInfoOf(const std::string &table) {
  std::string key = tl::uni::UpperName(table);
  for (auto &t : FTables)
    if (t.first == key)
      return t.second;
  tl::uni::TableInfo info;
  tl::uni::Work work(*this, nullptr, true);
  auto read = [&](const char *sql, const std::function<void(const std::vector<Variant> &)> &take) {
    tl::fb::Statement st(work.Att(), work.Tr(), sql);
    st.Open(work.Tr(), {key});
    std::vector<Variant> row;
    while (st.Fetch(row))
      take(row);
  };
  read("select s.rdb$field_name from rdb$relation_constraints c "
       "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
       "where c.rdb$relation_name = ? and c.rdb$constraint_type = 'PRIMARY KEY' "
       "order by s.rdb$field_position",
       [&](const std::vector<Variant> &r) { info.Key.push_back(Trim(r[0].AsString())); });
  read("select rf.rdb$field_name, coalesce(rf.rdb$default_source, f.rdb$default_source) "
       "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
       "where rf.rdb$relation_name = ? and f.rdb$computed_blr is null order by rf.rdb$field_position",
       [&](const std::vector<Variant> &r) {
         info.Writable.push_back(Trim(r[0].AsString()));
         if (!r[1].IsNullOrEmpty())
           info.Defaulted.push_back(Trim(r[0].AsString()));
       });
  read("select rdb$trigger_type from rdb$triggers where rdb$relation_name = ? "
       "and coalesce(rdb$trigger_inactive, 0) = 0",
       [&](const std::vector<Variant> &r) {
         // Firebird's type: (type + 1) has bit 0 clear for BEFORE and 2-bit action slots (1 = insert)
         // (2 = update)
         int t = r[0].IsNullOrEmpty() ? 0 : r[0].AsInteger() + 1;
         auto acts = [t](int action) {
           return ((t >> 1) & 3) == action || ((t >> 3) & 3) == action || ((t >> 5) & 3) == action;
         };
         if (t < 8192 && !(t & 1) && acts(1))
           info.InsertTriggers = true;
         if (t < 8192 && !(t & 1) && acts(2))
           info.UpdateTriggers = true;
       });
  read("select case when rdb$view_blr is null then 0 else 1 end from rdb$relations where rdb$relation_name = ?",
       [&](const std::vector<Variant> &r) { info.View = !r[0].IsNullOrEmpty() && r[0].AsInteger() != 0; });
  work.Commit();
  FTables.emplace_back(key, std::move(info));
  return FTables.back().second;
}
