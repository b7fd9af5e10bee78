#pragma once
// Writing many rows: one transaction and one prepared statement.
//
// A statement run on its own commits at once (auto-commit); in a loop that is one commit per row
// and many times slower than the same rows in one transaction, and a failure halfway leaves half
// the rows written. A loop that writes therefore opens a TTransactionScope, prepares its
// statement once with TPreparedStatement, sets the parameters and executes per row, and commits
// at the end:
//
//   tl::db::TTransactionScope tx;                       // DefaultDatabaseName
//   tl::db::TPreparedStatement ins("insert into TBL_ROWFILTER (RF_ROW_ID, RF_OU_ID) values (:R, :U)");
//   for (int unit : units)
//     ins.Execute({{"R", rowId}, {"U", unit}});
//   tx.Commit();                                        // any other way out rolls back
//
// A scope opened while the connection's transaction is already active joins it: its Commit
// leaves the commit to the scope that began the transaction, and a failure inside is rolled back
// there, when the error reaches it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/DBUtils.h"

class TUniConnection;
class TParam;

namespace tl::db {

class TTransactionScope {
public:
  // Begins a transaction on the connection registered under the name (EDatabaseError when none).
  explicit TTransactionScope(const std::string &databaseName = DefaultDatabaseName);
  explicit TTransactionScope(TUniConnection &connection);
  TTransactionScope(const TTransactionScope &) = delete;
  TTransactionScope &operator=(const TTransactionScope &) = delete;
  // Rolls back what was not committed.
  ~TTransactionScope();

  void Commit();
  // Rolls back now (a joined scope leaves that to the one that began).
  void Rollback();
  // Whether this scope began the transaction (false when it joined one).
  bool Owns() const { return FOwns; }
  TUniConnection &Connection() const { return FConnection; }

private:
  TUniConnection &FConnection;
  bool FOwns = false;
  bool FDone = false;
};

// A statement prepared once and executed many times with new parameter values. It runs in the
// connection's active transaction when there is one (see TTransactionScope), else it commits
// each run on its own.
class TPreparedStatement {
public:
  explicit TPreparedStatement(const std::string &sql, const std::string &databaseName = DefaultDatabaseName);
  TPreparedStatement(const TPreparedStatement &) = delete;
  TPreparedStatement &operator=(const TPreparedStatement &) = delete;
  ~TPreparedStatement();

  // The parameter ":name" (EDatabaseError when the statement has none of that name).
  TParam &Param(const std::string &name);
  // Runs with the values set by Param().
  void Execute();
  // Sets the named values, then runs.
  void Execute(const std::vector<std::pair<std::string, Variant>> &values);
  // Rows changed by the last run.
  int RowsAffected() const;
  const std::string &SQL() const { return FSQL; }

private:
  std::string FSQL;
  std::unique_ptr<TUniQvQuery> FQuery;
};

} // namespace tl::db
