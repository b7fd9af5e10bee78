#pragma once
// The connection, query, table and script components every part of the program uses. They add
// to the data-access components the property set the windows and data modules were written
// against (logical DatabaseName, SessionName, RequestLive, Datasource, Params ...).
//
// The process-wide connection name registry maps a logical database name (case-insensitive) to
// the connection registered under it. A connection registers when its DatabaseName is assigned;
// a query or table binds to the registered connection at the moment its own DatabaseName is
// assigned, so a dataset named before its connection registered must be named again.

#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/unidac/Uni.h"
#include "platform/unidac/UniScript.h"

class TUniQvConnection : public TUniConnection {
  TL_CLASS(TUniQvConnection, TUniConnection)
public:
  explicit TUniQvConnection(TComponent *owner = nullptr);
  ~TUniQvConnection() override;

  const std::string &DatabaseName() const { return FDatabaseName; }
  // Registers the connection under the name; a different name it held before is released.
  void SetDatabaseName(const std::string &name);
  const std::string &Aliasname() const { return FAliasname; }
  void SetAliasname(const std::string &a) { FAliasname = a; }
  const std::string &DriverName() const { return FDriverName; }
  void SetDriverName(const std::string &d) { FDriverName = d; }
  // "Default" when never set (and stored as such on first read).
  const std::string &SessionName() const;
  void SetSessionName(const std::string &s) { FSessionName = s; }
  bool KeepConnection() const { return FKeepConnection; }
  void SetKeepConnection(bool k) { FKeepConnection = k; }
  // "SERVER NAME=", "USER NAME=", "PASSWORD=" lines kept for callers; never applied here.
  TStringList *Params();
  void SetParams(const TStrings *lines);

  // A new unconnected connection with the same database text, provider, user, password,
  // options and Params, registered under newName.
  std::unique_ptr<TUniQvConnection> Clone(const std::string &newName) const;
  // Kept for callers that close datasets before re-pointing a connection: nothing to do.
  void CloseDataSets() {}

  // How many registrations the name entry this connection holds carries (1 when unregistered).
  int UseCount() const;
  bool LoadedFlag() const { return FLoaded; }
  void SetLoadedFlag(bool l) { FLoaded = l; }

private:
  std::string FDatabaseName, FAliasname, FDriverName;
  mutable std::string FSessionName;
  bool FKeepConnection = false;
  bool FLoaded = false;
  std::unique_ptr<TStringList> FParams;
};

// Registry of logical database names. Register raises the use count of the entry when the name
// is already registered (the entry keeps its first connection); Unregister lowers it and drops
// the entry at 0. An entry whose first connection is freed passes to the next connection that
// still holds the name, so a lookup never yields a freed connection.
void RegisterConnection(const std::string &name, TUniQvConnection *connection);
void UnregisterConnection(const std::string &name);
TUniQvConnection *FindConnection(const std::string &name);

namespace tl::db {
// Removes one registration of this very connection under the name.
void UnregisterConnectionOf(const std::string &name, TUniQvConnection *connection);
// Called in a catch block: raises the error in hand again, a refusal because of another user
// (ERecordChanged, ERecordLocked with the seconds waited) with its text in the user's words.
[[noreturn]] void RethrowInUsersWords();
} // namespace tl::db

class TUniQvQuery : public TUniQuery {
  TL_CLASS(TUniQvQuery, TUniQuery)
public:
  explicit TUniQvQuery(TComponent *owner = nullptr);

  const std::string &DatabaseName() const { return FDatabaseName; }
  // Binds to the connection registered under the name now (none when nothing is registered).
  void SetDatabaseName(const std::string &name);
  const std::string &SessionName() const { return FSessionName; }
  void SetSessionName(const std::string &s) { FSessionName = s; }
  bool RequestLive() const { return !ReadOnly(); }
  void SetRequestLive(bool live) { SetReadOnly(!live); }
  TDataSource *Datasource() const { return MasterSource(); }
  // nil leaves the master as it was.
  void SetDatasource(TDataSource *ds);
  // UpdateMode (of the data set) is upWhereAll unless set: a post finds its row as it was read,
  // so a row another user changed meanwhile is refused, never overwritten.
  bool AutoRefresh() const { return FAutoRefresh; }
  void SetAutoRefresh(bool a) { FAutoRefresh = a; }

protected:
  // As the data set's, with the refusals because of another user in the user's language.
  void InternalPost(bool inserting, const std::vector<Variant> &oldValues,
                    const std::vector<Variant> &newValues) override;
  void InternalDelete(const std::vector<Variant> &values) override;

private:
  std::string FDatabaseName, FSessionName;
  bool FAutoRefresh = false;
};

class TUniQvTable : public TUniTable {
  TL_CLASS(TUniQvTable, TUniTable)
public:
  explicit TUniQvTable(TComponent *owner = nullptr);

  const std::string &DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string &name);
  const std::string &SessionName() const { return FSessionName; }
  void SetSessionName(const std::string &s) { FSessionName = s; }
  // UpdateMode is upWhereAll unless set, as the query's.
  bool Exclusive() const { return FExclusive; }
  void SetExclusive(bool e) { FExclusive = e; }
  const std::string &IndexName() const { return FIndexName; }
  void SetIndexName(const std::string &n) { FIndexName = n; }
  TIndexDefs &IndexDefs() { return FIndexDefs; }
  void SetIndexDefs(const TIndexDefs &defs) { FIndexDefs.Assign(defs); }

  // Older table operations that report scripts still call; the database stays as it is.
  void CreateTable() {}
  void DeleteTable() {}
  void EmptyTable() {}
  void RenameTable(const std::string &) {}

protected:
  void InternalPost(bool inserting, const std::vector<Variant> &oldValues,
                    const std::vector<Variant> &newValues) override;
  void InternalDelete(const std::vector<Variant> &values) override;

private:
  std::string FDatabaseName, FSessionName, FIndexName;
  bool FExclusive = false;
  TIndexDefs FIndexDefs;
};

class TUniQvScript : public TUniScript {
  TL_CLASS(TUniQvScript, TUniScript)
public:
  explicit TUniQvScript(TComponent *owner = nullptr) : TUniScript(owner) {}
};
