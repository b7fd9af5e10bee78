#pragma once
// The data-access pack's components over Firebird: connection and transaction (see
// UniConnection.h), the query, the table and the metadata reader.
//
// A dataset reads all its rows when it opens and keeps them in memory (TDataSet); the
// transaction of the read ends before Open returns. Edits are written by generated INSERT,
// UPDATE and DELETE statements on the updating table, prepared once and reused.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/unidac/FbClient.h"
#include "platform/unidac/UniConnection.h"
#include "platform/unidac/UniError.h"

namespace tl::uni {
class MasterParamLink;
}

// The data set part shared by the query and the table.
class TCustomUniDataSet : public TDataSet, public tl::uni::ConnectionClient {
  TL_CLASS(TCustomUniDataSet, TDataSet)
public:
  explicit TCustomUniDataSet(TComponent *owner = nullptr);
  ~TCustomUniDataSet() override;

  TUniConnection *Connection() const { return FConnection; }
  void SetConnection(TUniConnection *c);
  // The transaction reads and writes run in; the connection's default one when not set.
  TUniTransaction *Transaction() const { return FTransaction; }
  void SetTransaction(TUniTransaction *t) { FTransaction = t; }
  // The transaction posts and ApplyUpdates write in; Transaction when not set.
  TUniTransaction *UpdateTransaction() const { return FUpdateTransaction; }
  void SetUpdateTransaction(TUniTransaction *t) { FUpdateTransaction = t; }

  TParams &Params() { return FParams; }
  const TParams &Params() const { return FParams; }
  TParam *ParamByName(std::string_view name) const { return FParams.ParamByName(name); }
  TParam *FindParam(std::string_view name) const { return FParams.FindParam(name); }
  int ParamCount() const { return FParams.Count(); }

  // Prepared statements stay prepared when the dataset closes; otherwise the statement is
  // released at Close so that no compiled request keeps a table in use.
  void Prepare();
  void UnPrepare();
  bool Prepared() const { return FStatement && FStatement->Valid(); }
  void SetPrepared(bool p) { p ? Prepare() : UnPrepare(); }
  // Runs a statement that returns no rows (a select is run and its rows dropped).
  void ExecSQL();
  void Execute() { ExecSQL(); }
  // Rows changed by the last ExecSQL, or rows read by the last Open.
  int RowsAffected() const;

  // The table edits are written to: the first table after FROM unless set.
  std::string UpdatingTable() const;
  void SetUpdatingTable(const std::string &t);
  // "A;B": the fields that identify a row; the table's primary key when empty.
  const std::string &KeyFields() const { return FKeyFields; }
  void SetKeyFields(const std::string &k);
  // How an update or delete finds its row. upWhereKeyOnly (default) by its key; upWhereAll by the
  // key and every column's value as it was read (a blob only when the write changes it);
  // upWhereChanged by the key and the read values of the columns the write changes. Old values
  // compare null-safe. When the row is no longer found so, another user changed or deleted it:
  // the write raises ERecordChanged and the record stays in edit. A row held by another
  // transaction for the whole lock wait raises ERecordLocked.
  TUpdateMode UpdateMode() const { return FUpdateMode; }
  void SetUpdateMode(TUpdateMode m) { FUpdateMode = m; }
  // True (the default): an open reads every row. False: an open reads FetchRows rows and the
  // rest as the data set moves to them (Next past the last row read, Last, Locate, a filter or
  // sort), over a read-only transaction of its own that stays open until the last row is read
  // or the data set closes. Inside an explicit transaction every row is read at open, since
  // ending that transaction would end the cursor.
  bool FetchAll() const { return FFetchAll; }
  void SetFetchAll(bool f) { FFetchAll = f; }
  int FetchRows() const { return FFetchRows; }
  void SetFetchRows(int n) { FFetchRows = n < 1 ? 1 : n; }
  // An Open or ExecSQL with a connection that is not connected connects it.
  // The statement text as sent to the server ("?" in place of the parameters).
  const std::string &FinalSQL() const { return FParsedSQL; }

  // Re-reads the rows with the master's values in the parameters named like its fields.
  void MasterChanged() override;

  void ConnectionClosing(TUniConnection *connection) override;
  void ConnectionDestroying(TUniConnection *connection) override;

protected:
  // The statement text as the user gave it (":Name" parameters).
  virtual std::string StatementText() const = 0;
  virtual bool CheckParams() const { return true; }
  // Re-reads the statement text: releases prepared statements and parses the parameters.
  void StatementChanged();

  void InternalOpen() override;
  void InternalClose() override;
  bool InternalFetchRows(int count) override;
  void EndFetch();
  void InternalPost(bool inserting, const std::vector<Variant> &oldValues,
                    const std::vector<Variant> &newValues) override;
  void InternalDelete(const std::vector<Variant> &values) override;
  size_t InternalPostInserts(const std::vector<const std::vector<Variant> *> &rows) override;
  void InternalBeginApply() override;
  void InternalEndApply(bool success) override;
  void InternalAfterPost(std::vector<Variant> &newValues) override;

private:
  struct Column {
    std::string TableColumn; // the updating table's column it writes, empty when none
    bool Blob = false;
  };
  struct WriteMap {
    std::string Table;
    std::vector<Column> Columns; // per field def
    std::vector<int> Key;        // field-def indexes of the key
  };
  TUniConnection &CheckConnection();
  TUniTransaction *WriteTransaction() const { return FUpdateTransaction ? FUpdateTransaction : FTransaction; }
  void EnsurePrepared(tl::uni::Work &work);
  std::vector<Variant> ParamValues();
  bool MasterFeedsParams() const;
  void DefineFields(const std::vector<tl::fb::FieldDesc> &cols);
  const WriteMap &Map();
  void AddWhere(std::string &sql, std::vector<Variant> &args, const std::vector<Variant> &old,
                const std::vector<bool> *changed);
  tl::fb::Statement &Cached(tl::uni::Work &work, const std::string &sql);
  // "select count(*)" of the row as an update or delete finds it.
  struct Probe {
    std::string Sql;
    std::vector<Variant> Args;
  };
  bool RowStillAsRead(const Probe &probe);
  uint64_t RunWrite(const std::string &sql, const std::vector<Variant> &args, std::vector<Variant> *returned,
                    const Probe *probe = nullptr, bool countRows = true);
  void ReleaseStatements();
  void DropStatement();
  void SettleRowsAffected() const;

  TUniConnection *FConnection = nullptr;
  TUniTransaction *FTransaction = nullptr;
  TUniTransaction *FUpdateTransaction = nullptr;
  TParams FParams;
  std::string FParsedSQL;
  std::vector<std::string> FParamNames;
  std::unique_ptr<tl::fb::Statement> FStatement;
  bool FExplicitPrepare = false;
  mutable uint64_t FRowsAffected = 0;
  mutable bool FRowsAffectedPending = false; // the last ExecSQL's count not asked of the engine yet
  std::string FUpdatingTable;
  std::string FKeyFields;
  TUpdateMode FUpdateMode = upWhereKeyOnly;
  bool FFetchAll = true;
  int FFetchRows = 25;
  // the read transaction of a cursor with rows still to read
  std::unique_ptr<tl::uni::Work> FFetchWork;

  std::vector<tl::fb::FieldDesc> FColumns; // as the last open described them
  std::unique_ptr<WriteMap> FMap;
  std::map<std::string, std::unique_ptr<tl::fb::Statement>> FWriteStatements;
  std::unique_ptr<tl::uni::Work> FApplyWork;
  // Rows of one insert block of ApplyUpdates: 0 until a block was prepared; halved while the
  // server refuses one as too large, -1 when it refused even two.
  int FInsertBlockRows = 0;
  std::unique_ptr<tl::uni::WaitScope> FApplyBusy;
  std::vector<Variant> FReturned; // server values of the last insert (RETURNING)
  std::vector<int> FReturnedIndex;
  // Follows the master when no MasterFields are set, so that parameters fed by the master's
  // fields are re-read as the master moves.
  std::unique_ptr<tl::uni::MasterParamLink> FParamLink;
  bool FReopening = false;
};

class TUniQuery : public TCustomUniDataSet {
  TL_CLASS(TUniQuery, TCustomUniDataSet)
public:
  explicit TUniQuery(TComponent *owner = nullptr);

  TStrings *SQL() { return &FSQL; }
  const TStrings *SQL() const { return &FSQL; }
  void SetSQL(const TStrings *lines) { FSQL.Assign(lines); }
  // Parameters are taken from the text (":Name") only when ParamCheck is on.
  bool ParamCheck() const { return FParamCheck; }
  void SetParamCheck(bool p);

protected:
  std::string StatementText() const override { return FSQL.Text(); }
  bool CheckParams() const override { return FParamCheck; }

private:
  TStringList FSQL;
  bool FParamCheck = true;
};

// A query over one table: "select * from" the table, with an optional condition and order.
class TUniTable : public TCustomUniDataSet {
  TL_CLASS(TUniTable, TCustomUniDataSet)
public:
  explicit TUniTable(TComponent *owner = nullptr);

  const std::string &TableName() const { return FTableName; }
  void SetTableName(const std::string &name);
  // "A;B" or "A, B DESC": the order of the rows.
  const std::string &OrderFields() const { return FOrderFields; }
  void SetOrderFields(const std::string &f);
  // A condition in SQL, without "where".
  const std::string &FilterSQL() const { return FFilterSQL; }
  void SetFilterSQL(const std::string &f);
  // Kept for the callers that describe a table's indexes; the server keeps the real ones.
  TIndexDefs &IndexDefs() { return FIndexDefs; }

protected:
  std::string StatementText() const override;
  bool CheckParams() const override { return false; }

private:
  std::string FTableName, FOrderFields, FFilterSQL;
  TIndexDefs FIndexDefs;
};

// The database's structure as a read-only data set. Kinds: "Tables", "Columns", "Indexes",
// "IndexColumns", "Constraints", "ConstraintColumns", "Procedures", "ProcedureParameters",
// "Generators", "Triggers". Restrictions are "NAME=value" lines: TABLE_NAME, TABLE_TYPE
// ("TABLE", "VIEW", "SYSTEM TABLE"), COLUMN_NAME, INDEX_NAME, CONSTRAINT_NAME,
// PROCEDURE_NAME, GENERATOR_NAME, TRIGGER_NAME. DATA_TYPE is Firebird's field type code
// (7 smallint, 8 integer, 10 float, 14 char, 16 bigint, 27 double, 35 timestamp,
// 37 varchar, 261 blob).
class TUniMetaData : public TDataSet, public tl::uni::ConnectionClient {
  TL_CLASS(TUniMetaData, TDataSet)
public:
  explicit TUniMetaData(TComponent *owner = nullptr);
  ~TUniMetaData() override;

  TUniConnection *Connection() const { return FConnection; }
  void SetConnection(TUniConnection *c);
  const std::string &MetaDataKind() const { return FKind; }
  void SetMetaDataKind(const std::string &k);
  TStringList &Restrictions() { return FRestrictions; }
  // The kinds this reader knows.
  static std::vector<std::string> MetaDataKinds();

  void ConnectionClosing(TUniConnection *connection) override;
  void ConnectionDestroying(TUniConnection *connection) override;

protected:
  void InternalOpen() override;

private:
  TUniConnection *FConnection = nullptr;
  std::string FKind;
  TStringList FRestrictions;
};

namespace tl::uni {

// Field type and size of a Firebird column (dialect 1: NUMERIC is double, DATE a timestamp).
TFieldType FieldTypeOf(const fb::FieldDesc &d, int &size);
// The first table after FROM in a select, upper case; empty when there is none.
std::string FirstTableOf(const std::string &sql);

} // namespace tl::uni
