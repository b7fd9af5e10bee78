#pragma once
// A thin layer over the Firebird client's object interface: attachments, transactions,
// prepared statements with "?" parameters, rows as Variants and blobs as byte strings.
// Everything above it (connections, queries, scripts, metadata) talks to Firebird only
// through these classes.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/Variant.h"
#include "platform/unidac/UniError.h"

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
class IStatus;
} // namespace Firebird

namespace tl::fb {

// Firebird's SQL type codes as the message metadata gives them (nullable bit removed).
enum SqlType : unsigned {
  sqlText = 452,
  sqlVarying = 448,
  sqlShort = 500,
  sqlLong = 496,
  sqlFloat = 482,
  sqlDouble = 480,
  sqlDFloat = 530,
  sqlTimestamp = 510,
  sqlBlob = 520,
  sqlArray = 540,
  sqlQuad = 550,
  sqlTypeTime = 560,
  sqlTypeDate = 570,
  sqlInt64 = 580,
  sqlBoolean = 32764,
  sqlNull = 32766,
};

// Character set ids that matter to the conversions.
constexpr unsigned csNone = 0;
constexpr unsigned csOctets = 1;
constexpr unsigned csUtf8 = 4;

// The kind of a prepared statement (isc_info_sql_stmt_...).
enum class StatementType {
  Unknown = 0,
  Select = 1,
  Insert = 2,
  Update = 3,
  Delete = 4,
  DDL = 5,
  GetSegment = 6,
  PutSegment = 7,
  ExecProcedure = 8,
  StartTransaction = 9,
  Commit = 10,
  Rollback = 11,
  SelectForUpdate = 12,
  SetGenerator = 13,
  Savepoint = 14,
};

// One column of a result or one parameter of a statement.
struct FieldDesc {
  std::string Name;     // the column's label (alias) as the statement gives it
  std::string Field;    // the underlying column, empty for expressions
  std::string Relation; // the underlying table, empty for expressions
  unsigned Type = 0;    // SqlType
  int SubType = 0;
  int Scale = 0;
  unsigned Length = 0;  // bytes in the message
  unsigned CharSet = 0;
  bool Nullable = true;
  // Characters a text column holds (bytes divided by the width of its character set).
  unsigned CharLength() const;
};

struct ConnectOptions {
  std::string Database; // "/path/file.fdb" (embedded), "server:/path" or "server/port:/path"
  std::string User = "SYSDBA";
  std::string Password;
  std::string Role;
  std::string Charset = "UTF8"; // the connection character set
  int Dialect = 1;
};

struct CreateOptions : ConnectOptions {
  int PageSize = 8192;
  std::string DefaultCharset = "WIN1252";
  // Off only for throw-away databases: every commit then skips the disk flush.
  bool ForcedWrites = true;
};

class Transaction;
class Statement;

// The server's message for a failed call, raised as EUniError. Statement names the SQL
// that failed and is added to the message when not empty.
[[noreturn]] void RaiseStatus(Firebird::IStatus *status, const std::string &statement);

// Refuses a statement text the server would cut short (a NUL byte in it) with EDAError.
void CheckStatementText(const std::string &sql);

// Whether a failed write met another transaction's work on its row: an update conflict, a
// deadlock or a lock that did not come free within the wait. The server says so alike for a row
// still held and for one changed by a transaction that committed while the write waited.
enum class WriteConflict { None, RowConflict };
WriteConflict ConflictOf(const EUniError &e);

class Attachment {
public:
  static std::unique_ptr<Attachment> Open(const ConnectOptions &options);
  static std::unique_ptr<Attachment> Create(const CreateOptions &options);
  Attachment(const Attachment &) = delete;
  Attachment &operator=(const Attachment &) = delete;
  // Detaches; transactions still active are rolled back.
  ~Attachment();

  void Detach();
  // Drops the database file; the attachment is gone afterwards.
  void DropDatabase();
  bool Attached() const { return FHandle != nullptr; }
  int Dialect() const { return FDialect; }
  const std::string &Database() const { return FDatabase; }
  Firebird::IAttachment *Handle() const { return FHandle; }

  // Prepares and runs one statement without parameters and result, for DDL and the like.
  void ExecuteImmediate(Transaction &tr, const std::string &sql);

private:
  friend class Transaction;
  friend class Statement;
  Attachment(Firebird::IAttachment *handle, int dialect, std::string database);
  void Release(bool drop);
  Firebird::IAttachment *FHandle;
  int FDialect;
  std::string FDatabase;
  std::set<Transaction *> FTransactions;
  std::set<Statement *> FStatements;
};

enum class TxKind {
  ReadCommitted, // read committed, record versions, waits up to the lock timeout
  ReadOnly,      // read committed and read only: cheap for reads that fetch and let go
  Snapshot,      // one consistent view for the whole transaction
};

class Transaction {
public:
  explicit Transaction(Attachment &att, TxKind kind = TxKind::ReadCommitted, int lockTimeoutSeconds = 10);
  Transaction(const Transaction &) = delete;
  Transaction &operator=(const Transaction &) = delete;
  // An active transaction is rolled back.
  ~Transaction();

  void Commit();
  void CommitRetaining();
  void Rollback();
  bool Active() const { return FHandle != nullptr; }
  Attachment &Owner() const;
  Firebird::ITransaction *Handle() const;
  // Seconds a statement waits for a row another transaction holds; 0 when it does not wait.
  int LockTimeout() const { return FLockTimeout; }

private:
  friend class Attachment;
  void Forget();
  Attachment *FAttachment;
  int FLockTimeout;
  Firebird::ITransaction *FHandle = nullptr;
};

// A prepared statement. It may run in any transaction of its attachment, again and again;
// parameters are Variants in the order of the "?" marks.
class Statement {
public:
  Statement(Attachment &att, Transaction &tr, std::string sql);
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;
  ~Statement();

  const std::string &SQL() const { return FSQL; }
  StatementType Type() const { return FType; }
  bool HasCursor() const { return FHasCursor; }
  const std::vector<FieldDesc> &Params() const { return FParams; }
  const std::vector<FieldDesc> &Columns() const { return FColumns; }
  bool Valid() const { return FHandle != nullptr; }

  // Runs a statement that opens no cursor; a statement that returns one row (EXECUTE
  // PROCEDURE, INSERT ... RETURNING) fills *singleton when given. The rows it affected are asked
  // of the engine only when AffectedRows wants them: most inserts never do.
  void Execute(Transaction &tr, const std::vector<Variant> &params, std::vector<Variant> *singleton = nullptr);

  // Opens the cursor of a select; Fetch gives the rows one by one (blobs read in full).
  void Open(Transaction &tr, const std::vector<Variant> &params);
  bool Fetch(std::vector<Variant> &row);
  void CloseCursor();
  bool CursorOpen() const { return FCursor != nullptr; }

  // Rows inserted, updated, deleted or selected by the last run (asked of the engine after an
  // Execute, before the statement runs again).
  uint64_t AffectedRows() const;
  std::string Plan();

private:
  friend class Attachment;
  enum class Slot : uint8_t { Declared, Text, Int64, Double, Scaled4, Timestamp, Boolean, Blob };
  void Invalidate();
  Slot SlotFor(const Variant &v, const FieldDesc &declared) const;
  void BindParams(Transaction &tr, const std::vector<Variant> &params);
  void RebuildInput();
  void ReadRow(const unsigned char *buf, std::vector<Variant> &row);
  uint64_t ReadAffected() const;
  void CheckTransaction(const Transaction &tr) const;

  Attachment *FAttachment;
  Transaction *FCursorTransaction = nullptr;
  std::string FSQL;
  Firebird::IStatement *FHandle = nullptr;
  Firebird::IResultSet *FCursor = nullptr;
  StatementType FType = StatementType::Unknown;
  bool FHasCursor = false;
  std::vector<FieldDesc> FParams;
  std::vector<FieldDesc> FColumns;
  mutable uint64_t FAffected = 0;
  mutable bool FAffectedAsked = true; // false after Execute until AffectedRows asks the engine

  // Input: the message layout follows the kinds of the values given, so that a text may
  // go to a date column and Firebird converts it; rebuilt only when the kinds change.
  Firebird::IMessageMetadata *FInMeta = nullptr;
  std::vector<Slot> FInSlots;
  std::vector<unsigned> FInCaps;
  std::vector<unsigned> FInOffsets, FInNullOffsets;
  std::vector<int64_t> FInBuffer;

  Firebird::IMessageMetadata *FOutMeta = nullptr;
  std::vector<unsigned> FOutOffsets, FOutNullOffsets;
  std::vector<int64_t> FOutBuffer;
};

// Firebird date and time parts to and from TDateTime.
TDateTime TimestampToDateTime(int date, unsigned time);
void DateTimeToTimestamp(TDateTime dt, int &date, unsigned &time);

// Reads a whole blob; writes a new blob and returns its id. The id is the 8-byte ISC_QUAD.
std::string ReadBlob(Transaction &tr, const void *blobId);
void WriteBlob(Transaction &tr, std::string_view data, void *blobIdOut);

} // namespace tl::fb
