#pragma once
// The connection and transaction components of the data-access pack, over the Firebird layer.
// A connection has a default transaction; outside an explicit transaction every statement runs
// in a short transaction of its own that is committed at once (auto-commit), and a read fetches
// its rows and lets its transaction go.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"
#include "platform/unidac/FbClient.h"
#include "platform/unidac/UniError.h"

class TUniConnection;
class TUniTransaction;

enum TCRTransactionAction { taCommit, taRollback, taCommitRetaining, taRollbackRetaining };

enum TCRIsolationLevel { ilReadCommitted, ilSnapshot, ilReadOnly };

namespace tl::uni {

// The process-wide SQL trace: every statement the components run is reported with its
// parameters (as "NAME=value" text) and the milliseconds it took, reads including the fetch.
using SqlTraceHook = std::function<void(const std::string &sql, const std::string &params, double elapsedMs)>;
void SetSqlTraceHook(SqlTraceHook hook); // an empty hook switches tracing off
bool SqlTraceActive();
void TraceSql(const std::string &sql, const std::string &params, double elapsedMs);
// "NAME=value, NAME2=NULL" for the trace; positional parameters are named by their number.
std::string DescribeParams(const std::vector<std::string> &names, const std::vector<Variant> &values);

// The busy indication: when switched on, start is called as a database call begins and stop as
// it ends (nested calls count once). Only the thread that installed the hooks calls them, so
// that a worker thread with its own connection never touches the screen.
void SetWaitHooks(std::function<void()> start, std::function<void()> stop);
void SetChangeCursor(bool on);
bool ChangeCursor();

class WaitScope {
public:
  WaitScope();
  WaitScope(const WaitScope &) = delete;
  WaitScope &operator=(const WaitScope &) = delete;
  ~WaitScope();

private:
  bool FActive = false;
};

// A component that uses a connection and must let go of its prepared statements when the
// connection closes.
class ConnectionClient {
public:
  virtual ~ConnectionClient() = default;
  virtual void ConnectionClosing(TUniConnection *connection) = 0;
  virtual void ConnectionDestroying(TUniConnection *connection) = 0;
};

// One unit of database work: the active explicit transaction when there is one, otherwise a
// transaction of its own that Commit ends (and the destructor rolls back when not committed).
class Work {
public:
  Work(TUniConnection &connection, TUniTransaction *transaction, bool readOnly);
  Work(const Work &) = delete;
  Work &operator=(const Work &) = delete;
  ~Work();
  fb::Transaction &Tr() { return *FTr; }
  fb::Attachment &Att();
  bool OwnTransaction() const { return FOwn != nullptr; }
  void Commit();
  void Rollback();

private:
  TUniConnection &FConnection;
  std::unique_ptr<fb::Transaction> FOwn;
  fb::Transaction *FTr = nullptr;
};

// What the generated statements need to know of a table.
struct TableInfo {
  std::vector<std::string> Key;       // primary key columns in key order, upper case
  std::vector<std::string> Writable;  // columns that are not computed, upper case
  std::vector<std::string> Defaulted; // columns with a default value
  bool InsertTriggers = false;        // an active BEFORE INSERT trigger may change the row
  bool UpdateTriggers = false;        // an active BEFORE UPDATE trigger may change the row
  bool View = false;                  // a view: its triggers decide what a write does
};

// Measures a statement for the trace.
class TraceTimer {
public:
  TraceTimer() : FStart(std::chrono::steady_clock::now()) {}
  double ElapsedMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - FStart).count();
  }

private:
  std::chrono::steady_clock::time_point FStart;
};

} // namespace tl::uni

class TUniTransaction : public TComponent, public tl::uni::ConnectionClient {
  TL_CLASS(TUniTransaction, TComponent)
public:
  explicit TUniTransaction(TComponent *owner = nullptr);
  ~TUniTransaction() override;

  TUniConnection *DefaultConnection() const { return FConnection; }
  void SetDefaultConnection(TUniConnection *connection);
  TCRIsolationLevel IsolationLevel() const { return FIsolation; }
  void SetIsolationLevel(TCRIsolationLevel level) { FIsolation = level; }
  // What happens to an active transaction when its connection closes.
  TCRTransactionAction DefaultCloseAction() const { return FCloseAction; }
  void SetDefaultCloseAction(TCRTransactionAction a) { FCloseAction = a; }
  // Seconds a statement waits for a locked record before it fails; 0 fails at once.
  int LockTimeout() const { return FLockTimeout; }
  void SetLockTimeout(int seconds) { FLockTimeout = seconds; }

  // Raises EDatabaseError "Transaction is already active" when it is.
  void StartTransaction();
  void Commit();
  void Rollback();
  void CommitRetaining();
  void RollbackRetaining();
  bool Active() const { return FTr && FTr->Active(); }

  // The Firebird transaction while active, else nullptr.
  tl::fb::Transaction *Handle() const { return Active() ? FTr.get() : nullptr; }
  // Ends the transaction with the close action; called by the connection before it detaches.
  void CloseWithAction();

  TNotifyEvent OnStart;
  TNotifyEvent OnCommit;
  TNotifyEvent OnRollback;

  void ConnectionClosing(TUniConnection *connection) override;
  void ConnectionDestroying(TUniConnection *connection) override;

private:
  TUniConnection *FConnection = nullptr;
  std::unique_ptr<tl::fb::Transaction> FTr;
  TCRIsolationLevel FIsolation = ilReadCommitted;
  TCRTransactionAction FCloseAction = taRollback;
  int FLockTimeout = 10;
};

class TUniConnection : public TComponent {
  TL_CLASS(TUniConnection, TComponent)
public:
  explicit TUniConnection(TComponent *owner = nullptr);
  ~TUniConnection() override;

  // The database text: "/path/file.fdb" opens through the embedded engine, "server:/path" or
  // "server/port:/path" through a server. Server and Port, when set, are put in front.
  const std::string &Database() const { return FDatabase; }
  void SetDatabase(const std::string &db);
  const std::string &Server() const { return FServer; }
  void SetServer(const std::string &s);
  int Port() const { return FPort; }
  void SetPort(int p);
  const std::string &Username() const { return FUsername; }
  void SetUsername(const std::string &u);
  const std::string &Password() const { return FPassword; }
  void SetPassword(const std::string &p);
  // "InterBase" (also "Firebird"); other providers are refused at Connect.
  const std::string &ProviderName() const { return FProviderName; }
  void SetProviderName(const std::string &p) { FProviderName = p; }
  // "Charset=UTF8", "SQLDialect=1", "Role=...", optionally prefixed "InterBase.".
  TStringList &SpecificOptions() { return FSpecificOptions; }
  // Stored only: no log-in dialog is ever shown.
  bool LoginPrompt() const { return FLoginPrompt; }
  void SetLoginPrompt(bool p) { FLoginPrompt = p; }
  // The full database text handed to Firebird.
  std::string ConnectString() const;
  int SQLDialect() const;
  std::string Charset() const;

  // A connected connection belongs to the thread that connected it: any use from another thread
  // (statements, transactions, datasets, disconnecting) raises EDAError and touches nothing.
  // Once disconnected, any thread may connect it again and own it from then on.
  void Connect();
  void Disconnect();
  bool Connected() const { return FAttachment && FAttachment->Attached(); }
  // Raises EDAError when the connection is connected and this is not the thread that owns it.
  void CheckThread() const;
  // While the component is being loaded the connection is made in Loaded, after the other
  // properties have arrived.
  void SetConnected(bool c);
  // Connects when not connected (datasets open their connection themselves).
  void EnsureConnected();

  // Creates the database file named by Database (dialect 1 unless SQLDialect says otherwise,
  // default character set WIN1252, page size 8192) and leaves the connection connected to it.
  void CreateDatabase(const std::string &defaultCharset = "WIN1252", int pageSize = 8192, bool forcedWrites = true);
  // Drops the connected database.
  void DropDatabase();

  TUniTransaction *DefaultTransaction() { return &FDefaultTransaction; }
  // On by default: outside StartTransaction every statement commits at once. Off: the first
  // statement starts the default transaction, which stays active until Commit or Rollback.
  bool AutoCommit() const { return FAutoCommit; }
  void SetAutoCommit(bool a) { FAutoCommit = a; }
  void StartTransaction();
  void Commit();
  void Rollback();
  void CommitRetaining();
  bool InTransaction() const { return FDefaultTransaction.Active(); }

  // Runs one statement with ":Name" parameters, one value per distinct name in order of first
  // appearance; a statement that returns one row (EXECUTE PROCEDURE, RETURNING) gives its first
  // value, else Null.
  Variant ExecSQL(const std::string &sql, const std::vector<Variant> &params = {});

  TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

  // For the datasets and scripts of this pack.
  tl::fb::Attachment &Attachment();
  void AddClient(tl::uni::ConnectionClient *c);
  void RemoveClient(tl::uni::ConnectionClient *c);
  // Read once per connection (and again after DDL run through it); Writable is empty when
  // there is no such table.
  const tl::uni::TableInfo &TableInfoOf(const std::string &table);
  const std::vector<std::string> &PrimaryKeyOf(const std::string &table) { return TableInfoOf(table).Key; }
  const std::vector<std::string> &WritableColumnsOf(const std::string &table) { return TableInfoOf(table).Writable; }
  void InvalidateMetadata() { ForgetMetadata(); }
  void Loaded() override;

private:
  void ForgetMetadata();
  void NotifyClosing();
  std::string FDatabase, FServer, FUsername, FPassword;
  int FPort = 0;
  std::string FProviderName = "InterBase";
  TStringList FSpecificOptions;
  bool FLoginPrompt = true;
  bool FAutoCommit = true;
  bool FStreamedConnected = false;
  TUniTransaction FDefaultTransaction;
  std::unique_ptr<tl::fb::Attachment> FAttachment;
  std::atomic<std::thread::id> FOwnerThread{};
  std::vector<tl::uni::ConnectionClient *> FClients;
  std::vector<std::pair<std::string, tl::uni::TableInfo>> FTables;
};
