#include "db/DbTransaction.h"

#include "platform/unidac/UniConnection.h"

namespace tl::db {

namespace {

TUniConnection &ConnectionNamed(const std::string &databaseName) {
  TUniQvConnection *c = FindConnection(databaseName);
  if (!c)
    DatabaseError("No database is open under the name \"" + databaseName + "\"");
  return *c;
}

} // namespace

// ---------------------------------------------------------------- transaction scope

TTransactionScope::TTransactionScope(const std::string &databaseName)
    : TTransactionScope(ConnectionNamed(databaseName)) {}

TTransactionScope::TTransactionScope(TUniConnection &connection) : FConnection(connection) {
  if (FConnection.InTransaction())
    return;
  FConnection.StartTransaction();
  FOwns = true;
}

TTransactionScope::~TTransactionScope() {
  if (FDone || !FOwns)
    return;
  try {
    if (FConnection.InTransaction())
      FConnection.Rollback();
  } catch (...) {
    // The error that brought us here tells the caller more than a failing rollback would.
  }
}

void TTransactionScope::Commit() {
  if (FDone)
    return;
  if (FOwns)
    FConnection.Commit();
  FDone = true;
}

void TTransactionScope::Rollback() {
  if (FDone)
    return;
  FDone = true;
  if (FOwns && FConnection.InTransaction())
    FConnection.Rollback();
}

// ---------------------------------------------------------------- prepared statement

TPreparedStatement::TPreparedStatement(const std::string &sql, const std::string &databaseName)
    : FSQL(sql), FQuery(NewQuery(databaseName)) {
  FQuery->SQL()->SetText(sql);
  FQuery->Prepare();
}

TPreparedStatement::~TPreparedStatement() = default;

TParam &TPreparedStatement::Param(const std::string &name) { return *FQuery->ParamByName(name); }

void TPreparedStatement::Execute() {
  try {
    FQuery->ExecSQL();
  } catch (const ERecordChanged &) {
    RethrowInUsersWords();
  } catch (const ERecordLocked &) {
    RethrowInUsersWords();
  }
}

void TPreparedStatement::Execute(const std::vector<std::pair<std::string, Variant>> &values) {
  for (const auto &[name, value] : values)
    FQuery->ParamByName(name)->SetValue(value);
  Execute();
}

int TPreparedStatement::RowsAffected() const { return FQuery->RowsAffected(); }

} // namespace tl::db
