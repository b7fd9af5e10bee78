#include "platform/unidac/Uni.h"

#include "platform/rtl/ScopeGuard.h"

#include <algorithm>
#include <cctype>

namespace tl::uni {

namespace {

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char &c : r)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Values differ for the purpose of writing them back.
bool Differ(const Variant &a, const Variant &b) {
  bool an = a.IsNullOrEmpty(), bn = b.IsNullOrEmpty();
  if (an || bn)
    return an != bn;
  try {
    return a != b;
  } catch (const Exception &) {
    // Values that cannot be compared count as changed: the field is written.
    return true;
  }
}

} // namespace

TFieldType FieldTypeOf(const fb::FieldDesc &d, int &size) {
  size = 0;
  switch (d.Type) {
  case fb::sqlText:
  case fb::sqlVarying:
    size = static_cast<int>(d.CharLength());
    if (d.CharSet == fb::csOctets)
      return d.Type == fb::sqlText ? ftBytes : ftVarBytes;
    return ftString;
  case fb::sqlShort:
    return d.Scale ? ftFloat : ftSmallint;
  case fb::sqlLong:
    return d.Scale ? ftFloat : ftInteger;
  case fb::sqlInt64:
    return d.Scale ? ftFloat : ftLargeint;
  case fb::sqlFloat:
  case fb::sqlDouble:
  case fb::sqlDFloat:
    return ftFloat;
  case fb::sqlTimestamp:
    return ftDateTime;
  case fb::sqlTypeDate:
    return ftDate;
  case fb::sqlTypeTime:
    return ftTime;
  case fb::sqlBoolean:
    return ftBoolean;
  case fb::sqlBlob:
    return d.SubType == 1 ? ftMemo : ftBlob;
  default:
    return ftUnknown;
  }
}

std::string FirstTableOf(const std::string &sql) {
  // Skip literals and comments; the first FROM outside parentheses introduces the table.
  size_t i = 0, n = sql.size();
  int depth = 0;
  bool afterFrom = false;
  while (i < n) {
    char c = sql[i];
    if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      size_t e = sql.find('\n', i);
      i = e == std::string::npos ? n : e;
      continue;
    }
    if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      size_t e = sql.find("*/", i + 2);
      i = e == std::string::npos ? n : e + 2;
      continue;
    }
    if (c == '\'' || c == '"') {
      size_t k = i + 1;
      while (k < n && !(sql[k] == c && !(k + 1 < n && sql[k + 1] == c)))
        k += (sql[k] == c) ? 2 : 1;
      i = k + 1;
      afterFrom = false;
      continue;
    }
    if (c == '(') {
      ++depth;
      afterFrom = false;
      ++i;
      continue;
    }
    if (c == ')') {
      --depth;
      ++i;
      continue;
    }
    if (IsIdentChar(c)) {
      size_t b = i;
      while (i < n && IsIdentChar(sql[i]))
        ++i;
      std::string word = Upper(std::string_view(sql).substr(b, i - b));
      if (afterFrom)
        return word;
      if (depth == 0 && word == "FROM")
        afterFrom = true;
      continue;
    }
    ++i;
  }
  return {};
}

} // namespace tl::uni

using tl::uni::Work;

namespace tl::uni {

class MasterParamLink : public TDataLink {
public:
  explicit MasterParamLink(TCustomUniDataSet *detail) : FDetail(detail) {}

protected:
  void ActiveChanged() override { Changed(); }
  void DataSetScrolled(int) override { Changed(); }
  void DataSetChanged() override { Changed(); }
  void RecordChanged(TField *field) override {
    if (!field || FDetail->FindParam(field->FieldName()))
      Changed();
  }

private:
  void Changed() {
    // with MasterFields the data set's own master link does this
    if (FDetail->Active() && FDetail->MasterFields().empty())
      FDetail->MasterChanged();
  }
  TCustomUniDataSet *FDetail;
};

} // namespace tl::uni

// ------------------------------------------------------------------ TCustomUniDataSet

TL_IMPLEMENT_CLASS(TCustomUniDataSet, TDataSet)
TL_PUBLISHED(TCustomUniDataSet) {
  P.Object<TUniConnection>("Connection", &TCustomUniDataSet::Connection, &TCustomUniDataSet::SetConnection);
  P.Object<TUniTransaction>("Transaction", &TCustomUniDataSet::Transaction, &TCustomUniDataSet::SetTransaction);
  P.Object<TUniTransaction>("UpdateTransaction", &TCustomUniDataSet::UpdateTransaction,
                            &TCustomUniDataSet::SetUpdateTransaction);
  P.String("UpdatingTable", &TCustomUniDataSet::UpdatingTable, &TCustomUniDataSet::SetUpdatingTable);
  P.String("KeyFields", &TCustomUniDataSet::KeyFields, &TCustomUniDataSet::SetKeyFields);
  P.Enum("UpdateMode", &TCustomUniDataSet::UpdateMode, &TCustomUniDataSet::SetUpdateMode,
         {"upWhereAll", "upWhereChanged", "upWhereKeyOnly"}, "TUpdateMode");
  P.Boolean("FetchAll", &TCustomUniDataSet::FetchAll, &TCustomUniDataSet::SetFetchAll);
  P.Integer("FetchRows", &TCustomUniDataSet::FetchRows, &TCustomUniDataSet::SetFetchRows);
}

TCustomUniDataSet::TCustomUniDataSet(TComponent *owner) : TDataSet(owner) {}

TCustomUniDataSet::~TCustomUniDataSet() {
  // A data set that goes away tells no handlers: they usually belong to an owner that is being
  // freed itself.
  SetDestroying();
  FParamLink.reset();
  try {
    CloseWithoutEvents();
  } catch (...) {
    // going away or closing: a cursor the server already dropped needs no closing
  }
  ReleaseStatements();
  if (FConnection)
    FConnection->RemoveClient(this);
}

void TCustomUniDataSet::SetConnection(TUniConnection *c) {
  if (c == FConnection)
    return;
  if (Active())
    Close();
  ReleaseStatements();
  if (FConnection)
    FConnection->RemoveClient(this);
  FConnection = c;
  if (FConnection)
    FConnection->AddClient(this);
}

void TCustomUniDataSet::ConnectionClosing(TUniConnection *) {
  try {
    Close();
  } catch (...) {
    // the connection is going: a close that fails leaves nothing open to report
  }
  ReleaseStatements();
}

void TCustomUniDataSet::ConnectionDestroying(TUniConnection *c) {
  ConnectionClosing(c);
  FConnection = nullptr;
}

void TCustomUniDataSet::ReleaseStatements() {
  EndFetch();
  FApplyWork.reset();
  FWriteStatements.clear();
  DropStatement();
  FExplicitPrepare = false;
}

void TCustomUniDataSet::DropStatement() {
  SettleRowsAffected();
  FStatement.reset();
}

void TCustomUniDataSet::SettleRowsAffected() const {
  if (!FRowsAffectedPending)
    return;
  FRowsAffectedPending = false;
  FRowsAffected = FStatement ? FStatement->AffectedRows() : 0;
}

int TCustomUniDataSet::RowsAffected() const {
  SettleRowsAffected();
  return static_cast<int>(FRowsAffected);
}

TUniConnection &TCustomUniDataSet::CheckConnection() {
  if (!FConnection)
    throw EDAError("Connection is not defined" + (Name().empty() ? std::string() : " for " + Name()));
  FConnection->EnsureConnected();
  return *FConnection;
}

void TCustomUniDataSet::StatementChanged() {
  if (Active())
    Close();
  FWriteStatements.clear();
  FInsertBlockRows = 0;
  DropStatement();
  FExplicitPrepare = false;
  FMap.reset();
  std::string text = StatementText();
  if (CheckParams()) {
    FParsedSQL = FParams.ParseSQL(text, true);
    FParamNames = TParams::ParseSQL(text).Names;
  } else {
    FParsedSQL = text;
    FParamNames.clear();
  }
}

std::string TCustomUniDataSet::UpdatingTable() const {
  if (!FUpdatingTable.empty())
    return UpperCase(FUpdatingTable);
  return tl::uni::FirstTableOf(FParsedSQL);
}

void TCustomUniDataSet::SetUpdatingTable(const std::string &t) {
  FUpdatingTable = Trim(t);
  FMap.reset();
  FWriteStatements.clear();
}

void TCustomUniDataSet::SetKeyFields(const std::string &k) {
  FKeyFields = k;
  FMap.reset();
  FWriteStatements.clear();
}

void TCustomUniDataSet::EnsurePrepared(Work &work) {
  if (FStatement && FStatement->Valid())
    return;
  if (Trim(FParsedSQL).empty())
    throw EDAError("SQL statement is empty" + (Name().empty() ? std::string() : " (" + Name() + ")"));
  DropStatement();
  FStatement = std::make_unique<tl::fb::Statement>(work.Att(), work.Tr(), FParsedSQL);
}

void TCustomUniDataSet::Prepare() {
  TUniConnection &c = CheckConnection();
  Work work(c, FTransaction, true);
  EnsurePrepared(work);
  work.Commit();
  FExplicitPrepare = true;
}

void TCustomUniDataSet::UnPrepare() {
  DropStatement();
  FExplicitPrepare = false;
}

bool TCustomUniDataSet::MasterFeedsParams() const {
  TDataSource *src = MasterSource();
  TDataSet *master = src ? src->DataSet() : nullptr;
  if (!master)
    return false;
  for (const std::string &n : FParamNames)
    if (master->FindField(n))
      return true;
  return false;
}

std::vector<Variant> TCustomUniDataSet::ParamValues() {
  TDataSource *src = MasterSource();
  TDataSet *master = src ? src->DataSet() : nullptr;
  std::vector<Variant> values;
  values.reserve(FParamNames.size());
  for (const std::string &n : FParamNames) {
    if (master) {
      if (TField *f = master->FindField(n)) {
        bool empty = !master->Active() || master->IsEmpty();
        Variant v = empty ? Variant::Null() : f->Value();
        if (TParam *p = FParams.FindParam(n))
          p->SetValue(v);
        values.push_back(v);
        continue;
      }
    }
    TParam *p = FParams.FindParam(n);
    values.push_back(p ? p->Value() : Variant::Null());
  }
  return values;
}

void TCustomUniDataSet::MasterChanged() {
  if (!MasterFeedsParams()) {
    TDataSet::MasterChanged();
    return;
  }
  if (!Active() || State() == dsOpening || FReopening)
    return;
  if (IsEditing())
    CheckBrowseMode();
  auto reopening = tl::SetForScope(FReopening, true);
  DisableControls();
  tl::ScopeExit enable([this] { EnableControls(); });
  Close();
  Open();
}

void TCustomUniDataSet::DefineFields(const std::vector<tl::fb::FieldDesc> &cols) {
  FieldDefs().Clear();
  for (size_t i = 0; i < cols.size(); ++i) {
    const tl::fb::FieldDesc &d = cols[i];
    int size = 0;
    TFieldType type = tl::uni::FieldTypeOf(d, size);
    if (type == ftUnknown)
      throw EDAError("Column " + d.Name + " has a type this program cannot read (" + std::to_string(d.Type) + ")");
    std::string name = d.Name.empty() ? "COLUMN" + std::to_string(i + 1) : d.Name;
    // a join may give two columns one name; the second becomes NAME_1 as the pack names it
    std::string unique = name;
    for (int k = 1; FieldDefs().IndexOf(unique) >= 0; ++k)
      unique = name + "_" + std::to_string(k);
    TFieldDef *def = FieldDefs().Add(unique, type, size, false);
    if (d.Scale < 0) {
      def->SetScale(-d.Scale);
      def->SetPrecision(d.Type == tl::fb::sqlShort ? 4 : d.Type == tl::fb::sqlLong ? 9 : 18);
    }
  }
}

void TCustomUniDataSet::InternalOpen() {
  tl::uni::WaitScope busy;
  TUniConnection &c = CheckConnection();
  tl::uni::TraceTimer timer;
  EndFetch();
  auto held = std::make_unique<Work>(c, FTransaction, true);
  Work &work = *held;
  EnsurePrepared(work);
  if (!FStatement->HasCursor())
    throw EDAError("Statement does not return rows; use ExecSQL\nSQL: " + FParsedSQL);
  // followed also while the master is closed: its fields may feed the parameters once it opens
  TDataSource *follow = !FParamNames.empty() ? MasterSource() : nullptr;
  if (follow && !FParamLink)
    FParamLink = std::make_unique<tl::uni::MasterParamLink>(this);
  if (FParamLink && FParamLink->DataSource() != follow)
    FParamLink->SetDataSource(follow);
  std::vector<Variant> values = ParamValues();
  FStatement->Open(work.Tr(), values);
  FColumns = FStatement->Columns();
  FMap.reset();
  DefineFields(FColumns);
  std::vector<Variant> row;
  uint64_t count = 0;
  // Rows read as they are needed keep the cursor in a read transaction of their own.
  const bool lazy = !FFetchAll && work.OwnTransaction();
  const uint64_t first = lazy ? static_cast<uint64_t>(FFetchRows) : UINT64_MAX;
  bool more = false;
  while (count < first || !lazy) {
    if (!FStatement->Fetch(row)) {
      more = false;
      break;
    }
    AddLoadedRecord(std::move(row));
    row.clear();
    ++count;
    more = true;
  }
  if (lazy && more && count >= first) {
    FFetchWork = std::move(held);
    SetRowsPending(true);
  } else {
    FStatement->CloseCursor();
    work.Commit();
  }
  FRowsAffected = count;
  FRowsAffectedPending = false;
  if (tl::uni::SqlTraceActive())
    tl::uni::TraceSql(StatementText(), tl::uni::DescribeParams(FParamNames, values), timer.ElapsedMs());
}

bool TCustomUniDataSet::InternalFetchRows(int count) {
  if (!FFetchWork || !FStatement)
    return false;
  FConnection->CheckThread();
  std::vector<Variant> row;
  const int want = std::max(count, FFetchRows);
  int read = 0;
  try {
    while (read < want) {
      if (!FStatement->Fetch(row)) {
        FStatement->CloseCursor();
        FFetchWork->Commit();
        FFetchWork.reset();
        return false;
      }
      AddLoadedRecord(std::move(row));
      row.clear();
      ++read;
    }
  } catch (...) {
    EndFetch();
    throw;
  }
  FRowsAffected += static_cast<uint64_t>(read);
  return true;
}

// Lets go of a cursor with rows still to read and of its read transaction.
void TCustomUniDataSet::EndFetch() {
  if (!FFetchWork)
    return;
  try {
    if (FStatement)
      FStatement->CloseCursor();
  } catch (...) {
    // going away or closing: a cursor the server already dropped needs no closing
  }
  FFetchWork.reset(); // rolls the read-only transaction back
}

void TCustomUniDataSet::InternalClose() {
  EndFetch();
  FWriteStatements.clear();
  FReturned.clear();
  if (!FExplicitPrepare)
    DropStatement();
}

void TCustomUniDataSet::ExecSQL() {
  tl::uni::WaitScope busy;
  TUniConnection &c = CheckConnection();
  tl::uni::TraceTimer timer;
  Work work(c, WriteTransaction(), false);
  EnsurePrepared(work);
  std::vector<Variant> values = ParamValues();
  std::vector<Variant> row;
  FRowsAffected = 0;
  FRowsAffectedPending = false;
  FStatement->Execute(work.Tr(), values, &row);
  // asked of the engine when RowsAffected wants it
  FRowsAffectedPending = true;
  work.Commit();
  if (FStatement->Type() == tl::fb::StatementType::DDL)
    c.InvalidateMetadata();
  // EXECUTE PROCEDURE and RETURNING hand their values back through output parameters
  const auto &cols = FStatement->Columns();
  for (size_t i = 0; i < row.size() && i < cols.size(); ++i) {
    TParam *p = FParams.FindParam(cols[i].Name);
    if (!p) {
      int size = 0;
      p = FParams.CreateParam(tl::uni::FieldTypeOf(cols[i], size), cols[i].Name, ptOutput);
    }
    p->SetValue(row[i]);
  }
  if (tl::uni::SqlTraceActive())
    tl::uni::TraceSql(StatementText(), tl::uni::DescribeParams(FParamNames, values), timer.ElapsedMs());
}

// ---- writing edits back

const TCustomUniDataSet::WriteMap &TCustomUniDataSet::Map() {
  if (FMap)
    return *FMap;
  TUniConnection &c = CheckConnection();
  auto map = std::make_unique<WriteMap>();
  map->Table = UpdatingTable();
  if (map->Table.empty())
    throw EDAError("Table to update is not defined for " + (Name().empty() ? std::string("the query") : Name()));
  const std::vector<std::string> &writable = c.TableInfoOf(map->Table).Writable;
  if (writable.empty())
    throw EDAError("Table to update '" + map->Table + "' not found");
  int n = FieldDefs().Count();
  map->Columns.resize(n);
  for (int i = 0; i < n && i < static_cast<int>(FColumns.size()); ++i) {
    const tl::fb::FieldDesc &d = FColumns[i];
    if (UpperCase(d.Relation) != map->Table || d.Field.empty())
      continue;
    if (std::find(writable.begin(), writable.end(), UpperCase(d.Field)) == writable.end())
      continue;
    map->Columns[i].TableColumn = d.Field;
    map->Columns[i].Blob = d.Type == tl::fb::sqlBlob;
  }
  if (!Trim(FKeyFields).empty()) {
    for (const std::string &k : tl::SplitFieldNames(FKeyFields)) {
      int i = FieldDefs().IndexOf(k);
      if (i < 0 || map->Columns[i].TableColumn.empty())
        throw EDAError("Key field '" + k + "' is not a column of " + map->Table);
      map->Key.push_back(i);
    }
  } else {
    for (const std::string &pk : c.PrimaryKeyOf(map->Table)) {
      int found = -1;
      for (int i = 0; i < n; ++i)
        if (UpperCase(map->Columns[i].TableColumn) == pk)
          found = i;
      if (found < 0) {
        map->Key.clear(); // the key is not selected: rows are found by all their values
        break;
      }
      map->Key.push_back(found);
    }
  }
  FMap = std::move(map);
  return *FMap;
}

void TCustomUniDataSet::AddWhere(std::string &sql, std::vector<Variant> &args, const std::vector<Variant> &old,
                                 const std::vector<bool> *changed) {
  const WriteMap &m = Map();
  auto isChanged = [&](size_t i) { return changed && i < changed->size() && (*changed)[i]; };
  std::vector<int> cols;
  auto add = [&](int i) {
    if (std::find(cols.begin(), cols.end(), i) == cols.end())
      cols.push_back(i);
  };
  bool byKey = !m.Key.empty();
  if (byKey)
    cols = m.Key;
  if (FUpdateMode == upWhereAll || !byKey) {
    // Every column as it was read. A blob only when this write changes it: an unchanged blob is
    // not written, so another user's change to it cannot be lost, and it is not sent back.
    for (size_t i = 0; i < m.Columns.size(); ++i)
      if (!m.Columns[i].TableColumn.empty() && (!m.Columns[i].Blob || isChanged(i)))
        add(static_cast<int>(i));
  } else if (FUpdateMode == upWhereChanged) {
    for (size_t i = 0; i < m.Columns.size(); ++i)
      if (!m.Columns[i].TableColumn.empty() && isChanged(i))
        add(static_cast<int>(i));
  }
  if (cols.empty())
    throw EDAError("No columns to find the row in " + m.Table);
  sql += " where ";
  bool first = true;
  for (int i : cols) {
    if (!first)
      sql += " and ";
    first = false;
    sql += m.Columns[i].TableColumn;
    Variant value = i < static_cast<int>(old.size()) ? old[i] : Variant::Null();
    bool key = std::find(m.Key.begin(), m.Key.end(), i) != m.Key.end();
    if (key && value.IsNullOrEmpty()) {
      sql += " is null";
    } else {
      // a key by equality, so that the server finds the row by its index; the other values
      // null-safe, one statement text whatever they hold
      sql += key ? " = ?" : " is not distinct from ?";
      args.push_back(value.IsNullOrEmpty() ? Variant::Null() : value);
    }
  }
}

tl::fb::Statement &TCustomUniDataSet::Cached(Work &work, const std::string &sql) {
  auto it = FWriteStatements.find(sql);
  if (it != FWriteStatements.end() && it->second->Valid())
    return *it->second;
  auto st = std::make_unique<tl::fb::Statement>(work.Att(), work.Tr(), sql);
  tl::fb::Statement &ref = *st;
  FWriteStatements[sql] = std::move(st);
  return ref;
}

bool TCustomUniDataSet::RowStillAsRead(const Probe &probe) {
  // a transaction of its own that reads the last committed state without waiting, whatever the
  // isolation of the write's transaction
  tl::fb::Attachment &att = CheckConnection().Attachment();
  tl::fb::Transaction tr(att, tl::fb::TxKind::ReadOnly, 0);
  tl::fb::Statement st(att, tr, probe.Sql);
  st.Open(tr, probe.Args);
  std::vector<Variant> row;
  bool found = st.Fetch(row) && !row.empty() && !row[0].IsNullOrEmpty() && row[0].AsInteger() > 0;
  st.CloseCursor();
  tr.Commit();
  return found;
}

uint64_t TCustomUniDataSet::RunWrite(const std::string &sql, const std::vector<Variant> &args,
                                     std::vector<Variant> *returned, const Probe *probe, bool countRows) {
  TUniConnection &c = CheckConnection();
  tl::uni::WaitScope busy;
  tl::uni::TraceTimer timer;
  std::unique_ptr<Work> local;
  Work *work = FApplyWork.get();
  if (!work) {
    local = std::make_unique<Work>(c, WriteTransaction(), false);
    work = local.get();
  }
  uint64_t n = 0;
  try {
    tl::fb::Statement &st = Cached(*work, sql);
    st.Execute(work->Tr(), args, returned);
    // A single-row insert into a table that ran without error wrote its row.
    n = countRows ? st.AffectedRows() : 1;
  } catch (const EUniError &e) {
    // Another user's work in the way, said as such with the server's codes kept. The server
    // reports a row held by an unfinished transaction and a row changed by one that committed
    // while we waited alike; the row as the last commit left it tells them apart.
    if (tl::fb::ConflictOf(e) == tl::fb::WriteConflict::None)
      throw;
    bool changed = false;
    if (probe) {
      try {
        changed = !RowStillAsRead(*probe);
      } catch (const EDAError &) {
        changed = false; // cannot tell: the row was held, which is what the server said
      }
    }
    if (changed)
      throw ERecordChanged(sql, e.ErrorCode(), e.Codes());
    throw ERecordLocked(work->Tr().LockTimeout(), sql, e.ErrorCode(), e.Codes());
  }
  if (local && n == 1)
    local->Commit(); // any other count is refused by the caller and rolled back with local
  if (tl::uni::SqlTraceActive())
    tl::uni::TraceSql(sql, tl::uni::DescribeParams({}, args), timer.ElapsedMs());
  return n;
}

void TCustomUniDataSet::InternalPost(bool inserting, const std::vector<Variant> &oldValues,
                                     const std::vector<Variant> &newValues) {
  FReturned.clear();
  FReturnedIndex.clear();
  const WriteMap &m = Map();
  std::vector<Variant> args;
  if (inserting) {
    // Columns left out get the table's defaults, and triggers may change the row: those values
    // come back with the insert so that the record shows what was stored.
    const tl::uni::TableInfo &info = CheckConnection().TableInfoOf(m.Table);
    std::string cols, marks, ret;
    std::vector<int> retIndex;
    for (size_t i = 0; i < m.Columns.size(); ++i) {
      const Column &col = m.Columns[i];
      if (col.TableColumn.empty())
        continue;
      bool assigned = i < newValues.size() && !newValues[i].IsNullOrEmpty();
      bool defaulted = !assigned && std::find(info.Defaulted.begin(), info.Defaulted.end(),
                                              UpperCase(col.TableColumn)) != info.Defaulted.end();
      if (!col.Blob && (info.InsertTriggers || defaulted)) {
        ret += (ret.empty() ? "" : ", ") + col.TableColumn;
        retIndex.push_back(static_cast<int>(i));
      }
      if (!assigned)
        continue;
      cols += (cols.empty() ? "" : ", ") + col.TableColumn;
      marks += marks.empty() ? "?" : ", ?";
      args.push_back(newValues[i]);
    }
    std::string sql = cols.empty() ? "insert into " + m.Table + " default values"
                                   : "insert into " + m.Table + " (" + cols + ") values (" + marks + ")";
    if (!ret.empty())
      sql += " returning " + ret;
    std::vector<Variant> returned;
    // A view's triggers decide what an insert writes: only there is the count asked.
    uint64_t n = RunWrite(sql, args, ret.empty() ? nullptr : &returned, nullptr, info.View);
    if (n != 1)
      throw EDAError("Insert failed. Found " + std::to_string(n) + " records\nSQL: " + sql);
    if (!ret.empty() && returned.size() == retIndex.size()) {
      FReturned = std::move(returned);
      FReturnedIndex = std::move(retIndex);
    }
    return;
  }
  std::vector<bool> changed(m.Columns.size(), false);
  std::string sets;
  for (size_t i = 0; i < m.Columns.size(); ++i) {
    if (m.Columns[i].TableColumn.empty())
      continue;
    const Variant &o = i < oldValues.size() ? oldValues[i] : Unassigned;
    const Variant &v = i < newValues.size() ? newValues[i] : Unassigned;
    if (!tl::uni::Differ(o, v))
      continue;
    changed[i] = true;
    sets += (sets.empty() ? "" : ", ") + m.Columns[i].TableColumn + " = ?";
    args.push_back(v);
  }
  if (sets.empty())
    return; // nothing of the table changed
  std::string sql = "update " + m.Table + " set " + sets;
  AddWhere(sql, args, oldValues, &changed);
  Probe probe{"select count(*) from " + m.Table, {}};
  AddWhere(probe.Sql, probe.Args, oldValues, &changed);
  // A trigger may change the row as it is written: its values come back, so that the record
  // holds what was stored and the next post finds the row as it is.
  std::string ret;
  std::vector<int> retIndex;
  if (CheckConnection().TableInfoOf(m.Table).UpdateTriggers) {
    for (size_t i = 0; i < m.Columns.size(); ++i)
      if (!m.Columns[i].TableColumn.empty() && !m.Columns[i].Blob) {
        ret += (ret.empty() ? "" : ", ") + m.Columns[i].TableColumn;
        retIndex.push_back(static_cast<int>(i));
      }
    if (!ret.empty())
      sql += " returning " + ret;
  }
  std::vector<Variant> returned;
  uint64_t n = RunWrite(sql, args, ret.empty() ? nullptr : &returned, &probe);
  if (n == 0)
    throw ERecordChanged(sql); // the row is no longer as it was read
  if (n != 1)
    throw EDAError("Update failed. Found " + std::to_string(n) + " records\nSQL: " + sql);
  if (!ret.empty() && returned.size() == retIndex.size()) {
    FReturned = std::move(returned);
    FReturnedIndex = std::move(retIndex);
  }
}

// Inserted rows of an apply go to the server a block at a time: one EXECUTE BLOCK with an
// insert per row, its parameters typed as the columns they fill, saves the server the work of a
// statement per row. Only rows the server stores as given are taken (a table without insert
// triggers, every defaulted column assigned, no blobs), and only while the trace is off, which
// shows each row's statement. A block the server refuses undoes itself; its rows then go one by
// one, so that a failing row gives its own error as it would have alone.
static constexpr size_t kMinRowsForBlocks = 2048;

size_t TCustomUniDataSet::InternalPostInserts(const std::vector<const std::vector<Variant> *> &rows) {
  if (!FApplyWork || rows.size() < 2 || FInsertBlockRows < 0 || tl::uni::SqlTraceActive())
    return 0;
  const WriteMap &m = Map();
  const tl::uni::TableInfo &info = CheckConnection().TableInfoOf(m.Table);
  if (info.View || info.InsertTriggers)
    return 0;
  // the columns the first row assigns; the run is the rows that assign the same ones
  std::vector<int> cols;
  for (size_t i = 0; i < m.Columns.size(); ++i) {
    const Column &col = m.Columns[i];
    if (col.TableColumn.empty())
      continue;
    if (col.Blob)
      return 0;
    const std::vector<Variant> &v = *rows[0];
    if (i < v.size() && !v[i].IsNullOrEmpty())
      cols.push_back(static_cast<int>(i));
    else if (std::find(info.Defaulted.begin(), info.Defaulted.end(), UpperCase(col.TableColumn)) !=
             info.Defaulted.end())
      return 0; // the server fills it: the insert must read it back
  }
  if (cols.empty())
    return 0;
  auto sameColumns = [&](const std::vector<Variant> &v) {
    size_t k = 0;
    for (size_t i = 0; i < m.Columns.size(); ++i) {
      if (m.Columns[i].TableColumn.empty())
        continue;
      bool assigned = i < v.size() && !v[i].IsNullOrEmpty();
      bool inRun = k < cols.size() && cols[k] == static_cast<int>(i);
      if (assigned != inRun)
        return false;
      if (inRun)
        ++k;
    }
    return true;
  };
  size_t runLength = 1;
  while (runLength < rows.size() && sameColumns(*rows[runLength]))
    ++runLength;
  if (runLength < 2)
    return 0;

  std::string colList;
  for (int c : cols)
    colList += (colList.empty() ? "" : ", ") + m.Columns[static_cast<size_t>(c)].TableColumn;
  auto blockSql = [&](size_t n) {
    std::string params, body;
    for (size_t r = 0; r < n; ++r) {
      body += "insert into " + m.Table + " (" + colList + ") values (";
      for (size_t k = 0; k < cols.size(); ++k) {
        std::string name = "P" + std::to_string(r) + "_" + std::to_string(k);
        params += (params.empty() ? "" : ", ") + name + " type of column " + m.Table + "." +
                  m.Columns[static_cast<size_t>(cols[k])].TableColumn + " = ?";
        body += (k ? ", :" : ":") + name;
      }
      body += "); ";
    }
    return "execute block (" + params + ") as begin " + body + "end";
  };
  if (FInsertBlockRows == 0)
    FInsertBlockRows = static_cast<int>(std::clamp<size_t>(512 / cols.size(), 2, 64));
  tl::uni::WaitScope busy;
  size_t done = 0;
  std::vector<Variant> args;
  // Whole blocks only, and only where they pay: preparing a block costs the server about what
  // a few thousand rows save by going in blocks, so a block is prepared for a long run of rows
  // (and then kept for the data set's later applies); the rows after the last whole block go one
  // by one.
  size_t prepared = 0; // rows of *st
  tl::fb::Statement *st = nullptr;
  while (FInsertBlockRows > 1) {
    const size_t n = static_cast<size_t>(FInsertBlockRows);
    if (runLength - done < n)
      break;
    if (prepared != n) {
      std::string sql = blockSql(n);
      auto known = FWriteStatements.find(sql);
      if (runLength - done < kMinRowsForBlocks && (known == FWriteStatements.end() || !known->second->Valid()))
        break;
      try {
        st = &Cached(*FApplyWork, sql);
        prepared = n;
      } catch (const EUniError &) {
        // a block too large for the server: smaller ones from now on, or none
        FInsertBlockRows = FInsertBlockRows > 2 ? FInsertBlockRows / 2 : -1;
        if (runLength - done < kMinRowsForBlocks)
          break;
        continue;
      }
    }
    args.clear();
    for (size_t r = done; r < done + n; ++r)
      for (int c : cols)
        args.push_back((*rows[r])[static_cast<size_t>(c)]);
    try {
      st->Execute(FApplyWork->Tr(), args, nullptr);
    } catch (const EUniError &) {
      break; // the rows from here go one by one
    }
    done += n;
  }
  return done;
}

void TCustomUniDataSet::InternalDelete(const std::vector<Variant> &values) {
  const WriteMap &m = Map();
  std::string sql = "delete from " + m.Table;
  std::vector<Variant> args;
  AddWhere(sql, args, values, nullptr);
  Probe probe{"select count(*) from " + m.Table, {}};
  AddWhere(probe.Sql, probe.Args, values, nullptr);
  uint64_t n = RunWrite(sql, args, nullptr, &probe);
  if (n == 0)
    throw ERecordChanged(sql);
  if (n != 1)
    throw EDAError("Delete failed. Found " + std::to_string(n) + " records\nSQL: " + sql);
}

void TCustomUniDataSet::InternalAfterPost(std::vector<Variant> &newValues) {
  for (size_t k = 0; k < FReturnedIndex.size() && k < FReturned.size(); ++k)
    if (FReturnedIndex[k] < static_cast<int>(newValues.size()))
      newValues[FReturnedIndex[k]] = FReturned[k];
  FReturned.clear();
  FReturnedIndex.clear();
}

void TCustomUniDataSet::InternalBeginApply() {
  TUniConnection &c = CheckConnection();
  FApplyBusy = std::make_unique<tl::uni::WaitScope>();
  FApplyWork = std::make_unique<Work>(c, WriteTransaction(), false);
  // inside the caller's transaction a failed apply must still leave nothing of itself behind
  if (!FApplyWork->OwnTransaction())
    FApplyWork->Att().ExecuteImmediate(FApplyWork->Tr(), "SAVEPOINT TL_APPLY_UPDATES");
}

void TCustomUniDataSet::InternalEndApply(bool success) {
  std::unique_ptr<Work> work = std::move(FApplyWork);
  std::unique_ptr<tl::uni::WaitScope> busy = std::move(FApplyBusy);
  FReturned.clear();
  FReturnedIndex.clear();
  if (!work)
    return;
  if (work->OwnTransaction()) {
    if (success)
      work->Commit();
    else
      work->Rollback();
    return;
  }
  work->Att().ExecuteImmediate(work->Tr(), success ? "RELEASE SAVEPOINT TL_APPLY_UPDATES ONLY"
                                                   : "ROLLBACK TO SAVEPOINT TL_APPLY_UPDATES");
}

// ------------------------------------------------------------------ TUniQuery

TL_IMPLEMENT_COMPONENT(TUniQuery, TCustomUniDataSet)
TL_PUBLISHED(TUniQuery) {
  P.Object<TStrings>("SQL", [](const TUniQuery *q) { return q->SQL(); });
  P.Boolean("ParamCheck", &TUniQuery::ParamCheck, &TUniQuery::SetParamCheck);
}

TUniQuery::TUniQuery(TComponent *owner) : TCustomUniDataSet(owner) {
  FSQL.OnChange = [this](TObject *) { StatementChanged(); };
}

void TUniQuery::SetParamCheck(bool p) {
  if (p == FParamCheck)
    return;
  FParamCheck = p;
  if (!p)
    Params().Clear();
  StatementChanged();
}

// ------------------------------------------------------------------ TUniTable

TL_IMPLEMENT_COMPONENT(TUniTable, TCustomUniDataSet)
TL_PUBLISHED(TUniTable) {
  P.String("TableName", &TUniTable::TableName, &TUniTable::SetTableName);
  P.String("OrderFields", &TUniTable::OrderFields, &TUniTable::SetOrderFields);
  P.String("FilterSQL", &TUniTable::FilterSQL, &TUniTable::SetFilterSQL);
}

TUniTable::TUniTable(TComponent *owner) : TCustomUniDataSet(owner) {}

void TUniTable::SetTableName(const std::string &name) {
  if (name == FTableName)
    return;
  FTableName = Trim(name);
  SetUpdatingTable(FTableName);
  StatementChanged();
}

void TUniTable::SetOrderFields(const std::string &f) {
  if (f == FOrderFields)
    return;
  FOrderFields = f;
  StatementChanged();
}

void TUniTable::SetFilterSQL(const std::string &f) {
  if (f == FFilterSQL)
    return;
  FFilterSQL = f;
  StatementChanged();
}

std::string TUniTable::StatementText() const {
  if (FTableName.empty())
    return {};
  std::string sql = "select * from " + FTableName;
  if (!Trim(FFilterSQL).empty())
    sql += " where " + FFilterSQL;
  if (!Trim(FOrderFields).empty())
    sql += " order by " + StringReplace(FOrderFields, ";", ", ");
  return sql;
}
