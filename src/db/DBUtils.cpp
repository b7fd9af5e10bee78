#include "db/DBUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/objects/docLogger.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DbTransaction.h"
#include "db/MachineConfig.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Registry.h"

namespace tl::db {

void OpenWith(TUniQvQuery &q, const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params) {
  q.Close();
  q.SQL()->SetText(sql);
  for (const auto &[name, value] : params)
    q.ParamByName(name)->SetValue(value);
  q.Open();
}

void ExecWith(const std::string &databaseName, const std::string &sql,
              const std::vector<std::pair<std::string, Variant>> &params) {
  ExecCounted(databaseName, sql, params);
}

void LogError(const std::string &source, const std::string &text) {
  // Called from destructors and shutdown, where a raise ends the program: a log that cannot be
  // written (none set up for the module, a full disk) leaves the error on the terminal instead.
  try {
    if (TLogger *logger = GetLogger()) {
      logger->LogError(miGlobals, source, text);
      return;
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s: %s (log: %s)\n", source.c_str(), text.c_str(), e.what());
    return;
  }
  std::fprintf(stderr, "%s: %s\n", source.c_str(), text.c_str());
}

int ExecCounted(const std::string &databaseName, const std::string &sql,
                const std::vector<std::pair<std::string, Variant>> &params) {
  auto q = NewQuery(databaseName);
  q->SQL()->SetText(sql);
  for (const auto &[name, value] : params)
    q->ParamByName(name)->SetValue(value);
  try {
    q->ExecSQL();
  } catch (const ERecordChanged &) {
    RethrowInUsersWords();
  } catch (const ERecordLocked &) {
    RethrowInUsersWords();
  }
  return q->RowsAffected();
}

TColumnsAsRead ReadColumnsAsRead(const std::string &databaseName, const std::string &table,
                                 const std::vector<std::string> &columns, const std::string &keyColumn,
                                 const Variant &key) {
  std::string list;
  for (const std::string &c : columns)
    list += (list.empty() ? "" : ", ") + c;
  auto q = NewQuery(databaseName);
  OpenWith(*q, "select " + list + " from " + table + " where " + keyColumn + " = :KEY", {{"KEY", key}});
  TColumnsAsRead row;
  if (q->Eof())
    return row;
  for (size_t i = 0; i < columns.size(); ++i) {
    TField *f = q->Fields()[static_cast<int>(i)];
    row.emplace_back(columns[i], f->IsNull() ? Variant::Null() : f->AsVariant());
  }
  return row;
}

std::string AsReadCondition(const TColumnsAsRead &asRead, std::vector<std::pair<std::string, Variant>> &params) {
  std::string sql;
  int n = 0;
  for (const auto &[column, value] : asRead) {
    if (value.IsNull()) {
      sql += " and " + column + " is null";
      continue;
    }
    // Names taken by an earlier condition in the same statement are skipped.
    std::string name;
    do
      name = "TL_AS_READ_" + std::to_string(++n);
    while (std::any_of(params.begin(), params.end(), [&](const auto &p) { return p.first == name; }));
    sql += " and " + column + " = :" + name;
    params.emplace_back(name, value);
  }
  return sql;
}

void UpdateAsRead(const std::string &databaseName, const std::string &updateSql,
                  const std::vector<std::pair<std::string, Variant>> &params, const TColumnsAsRead &asRead) {
  if (asRead.empty())
    throw ERecordChanged(updateSql); // the row was gone when it was read
  std::vector<std::pair<std::string, Variant>> all = params;
  const std::string sql = updateSql + AsReadCondition(asRead, all);
  if (ExecCounted(databaseName, sql, all) == 0) {
    try {
      throw ERecordChanged(sql);
    } catch (...) {
      RethrowInUsersWords();
    }
  }
}

void ExecAsRead(TUniQuery &q) {
  try {
    q.ExecSQL();
    if (q.RowsAffected() == 0)
      throw ERecordChanged(q.SQL()->Text());
  } catch (const ERecordChanged &) {
    RethrowInUsersWords();
  } catch (const ERecordLocked &) {
    RethrowInUsersWords();
  }
}

bool PostAndApplyUpdates(TUniConnection &connection, TDataSet *dataSet, TSaveFailure onFailure) {
  if (!dataSet || !(dataSet->UpdatesPending() || dataSet->State() == dsEdit))
    return false;
  try {
    if (dataSet->State() == dsEdit) {
      auto aside = tl::SetForScope(dataSet->AfterPost, TDataSetNotifyEvent());
      dataSet->Post();
    }
    TTransactionScope transaction(connection);
    dataSet->ApplyUpdates();
    transaction.Commit();
  } catch (const std::exception &e) {
    if (onFailure == TSaveFailure::Raise)
      throw;
    Tell(ApplicationTitle(), TranslateUserMessageVia(e.what()), 0);
    return false;
  }
  dataSet->CommitUpdates();
  return true;
}

int Tell(const std::string &title, const std::string &text, int dialogType, bool okCancel) {
  TdocAnswers buttons = 0;
  TdocAnswer def = awNone;
  if (dialogType == 3) {
    buttons = okCancel ? (AnswerBit(awOK) | AnswerBit(awCancel)) : (AnswerBit(awYes) | AnswerBit(awNo));
    def = okCancel ? awOK : awYes;
  }
  return ShowUserMessage(GetUserMessaging(), title, text, dialogType, buttons, def);
}

} // namespace tl::db

using tl::db::OpenWith;

namespace {

// Metadata names: trimmed and upper-cased; they go to the server as parameters.
std::string MetaName(const std::string &name) { return UpperCase(Trim(name)); }

bool Exists(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params) {
  auto q = NewQuery();
  OpenWith(*q, sql, params);
  return !q->IsEmpty();
}

bool IsPlainNumber(const std::string &v) {
  if (v.empty())
    return false;
  size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
  if (i >= v.size())
    return false;
  bool dot = false;
  for (; i < v.size(); ++i) {
    if (v[i] == '.' && !dot)
      dot = true;
    else if (v[i] < '0' || v[i] > '9')
      return false;
  }
  return true;
}

// A value of an IN list: numbers stand as they are, anything else becomes a string literal with
// its quotes doubled, so a value can never end the list or add to the statement.
std::string InValue(const std::string &raw) {
  std::string v = Trim(raw);
  if (IsPlainNumber(v))
    return v;
  return "\"" + StringReplace(v, "\"", "\"\"", rfReplaceAll) + "\"";
}

} // namespace

namespace {
// The statement helpers answer 1 for a failure, as their callers expect; what failed goes to the
// log, so that it is not lost. Called in a catch block.
int LoggedFailure(const char *where) {
  try {
    throw;
  } catch (const std::exception &e) {
    tl::db::LogError(where, e.what());
  } catch (...) {
    tl::db::LogError(where, "an unknown error");
  }
  return 1;
}
} // namespace

std::unique_ptr<TUniQvQuery> NewQuery(const std::string &databaseName) {
  auto q = std::make_unique<TUniQvQuery>();
  q->SetDatabaseName(databaseName);
  return q;
}

std::unique_ptr<TUniQvScript> NewScript(const std::string &databaseName) {
  auto s = std::make_unique<TUniQvScript>();
  s->SetConnection(FindConnection(databaseName));
  s->OnError = [](TObject *, Exception &, const std::string &, TErrorAction &action) { action = eaFail; };
  return s;
}

int ExecSQLOnDatabase(const std::string &databaseName, const std::string &sql, const TParams *params) {
  try {
    auto q = NewQuery(databaseName);
    q->SQL()->Add(sql);
    if (params)
      for (int i = 0; i < params->Count(); ++i)
        if (TParam *p = q->FindParam(params->Items(i)->Name()))
          p->SetValue(params->Items(i)->Value());
    q->ExecSQL();
    return 0;
  } catch (...) {
    return LoggedFailure("ExecSQLOnDatabase");
  }
}

int ExecQuerySQL(TUniQvQuery *query, const std::string &sql) {
  try {
    query->SQL()->Clear();
    query->SQL()->Add(sql);
    query->ExecSQL();
    return 0;
  } catch (...) {
    return LoggedFailure("ExecQuerySQL");
  }
}

int OpenQuerySQL(TUniQvQuery *query, const std::string &sql) {
  try {
    query->Close();
    query->SQL()->Clear();
    query->SQL()->Add(sql);
    query->Open();
    return 0;
  } catch (...) {
    return LoggedFailure("OpenQuerySQL");
  }
}

extern "C" int ExecQryForLogDbMon(const char *text) {
  try {
    auto q = NewQuery();
    OpenWith(*q, "select cast(:LogOms as varchar(1000)) as LogOms from zzz_bijsluitTabel",
             {{"LogOms", std::string(text ? text : "") + " time " + FormatDateTime("hh:nn:ss.zzz", Now())}});
    return 0;
  } catch (...) {
    return LoggedFailure("ExecQryForLogDbMon");
  }
}

Variant LookupFieldValue(const std::string &table, const std::string &field, const std::string &condition) {
  auto q = NewQuery();
  OpenWith(*q, "select " + field + " from " + table + " where " + condition);
  if (q->IsEmpty())
    return Variant(std::string());
  return q->Fields()[0]->Value();
}

Variant SelectSingleValue(const std::string &sql) { return SelectSingleValue(sql, {}); }

Variant SelectSingleValue(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params) {
  auto q = NewQuery();
  OpenWith(*q, sql, params);
  if (q->IsEmpty())
    return Variant();
  return q->Fields()[0]->Value();
}

int RecordCountOf(const std::string &databaseName, const std::string &sql) {
  auto q = NewQuery(databaseName);
  OpenWith(*q, sql);
  return q->RecordCount();
}

bool HasRecords(const std::string &databaseName, const std::string &sql) { return RecordCountOf(databaseName, sql) > 0; }

bool ApplyDataSetUpdates(const std::string &databaseName, TDataSet *dataSet) {
  TUniQvConnection *connection = FindConnection(databaseName);
  if (!connection)
    return false;
  return tl::db::PostAndApplyUpdates(*connection, dataSet, tl::db::TSaveFailure::Tell);
}

std::string ConcatFieldValues(TDataSet *dataSet, const std::string &fieldName, char separator) {
  if (!dataSet->Active())
    return {};
  std::string result;
  TBookmark bm = dataSet->GetBookmark();
  dataSet->DisableControls();
  tl::ScopeExit restore([&] {
    try {
      if (bm && dataSet->BookmarkValid(bm))
        dataSet->GotoBookmark(bm);
    } catch (...) {
      // The values were read; a handler that refuses the way back does not undo that.
    }
    dataSet->EnableControls();
  });
  TField *f = dataSet->FieldByName(fieldName);
  for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
    std::string v = f->AsString();
    if (!v.empty())
      result += std::string(1, separator) + v;
  }
  return result.empty() ? result : result.substr(1);
}

std::unique_ptr<TStringList> LoadLookupList(const std::string &databaseName, const std::string &table,
                                            const std::string &textField, const std::string &keyField,
                                            const std::string &condition, bool sorted, bool upperCaseTexts) {
  auto list = std::make_unique<TStringList>();
  {
    auto q = NewQuery(databaseName);
    std::string sql = "select " + keyField + "," + textField + " from " + table;
    if (!condition.empty())
      sql += "\nwhere " + condition;
    OpenWith(*q, sql);
    for (q->First(); !q->Eof(); q->Next()) {
      std::string text = Trim(q->Fields()[1]->AsString());
      if (upperCaseTexts)
        text = AnsiUpperCase(text);
      list->AddObject(text, reinterpret_cast<TObject *>(static_cast<intptr_t>(q->Fields()[0]->AsInteger())));
    }
  }
  if (sorted) {
    list->SetDuplicates(dupIgnore);
    list->SetSorted(true);
  }
  return list;
}

int LookupListKey(const TStrings &list, int index) {
  return static_cast<int>(reinterpret_cast<intptr_t>(list.Objects(index)));
}

// ---------------------------------------------------------------- generators

int64_t NextGeneratorValue(int kind, const std::string &databaseName, const std::string &generatorName,
                           int increment) {
  if (kind == dbkSqlServer)
    throw ENotSupportedException("SQL Server databases are not supported");
  if (kind != dbkFirebird)
    return -1;
  auto q = NewQuery(databaseName);
  OpenWith(*q, "SELECT GEN_ID(" + generatorName + "," + IntToStr(increment) + ") AS ID FROM  RDB$DATABASE");
  return q->FieldByName("ID")->AsLargeInt();
}

int64_t CurrentGeneratorValue(int kind, const std::string &databaseName, const std::string &generatorName) {
  if (kind == dbkSqlServer)
    throw ENotSupportedException("SQL Server databases are not supported");
  if (kind != dbkFirebird)
    return 0;
  auto q = NewQuery(databaseName);
  OpenWith(*q, "SELECT GEN_ID(" + generatorName + ",0) AS ID FROM ZZZ_BIJSLUITTABEL");
  return q->FieldByName("ID")->AsLargeInt();
}

int64_t SetGeneratorValue(int kind, const std::string &databaseName, const std::string &generatorName, int64_t value) {
  if (kind == dbkSqlServer)
    throw Exception("procedure SetGeneratorValue for SqlServer not implemented yet");
  if (kind != dbkFirebird)
    return 0;
  auto q = NewQuery(databaseName);
  q->SQL()->SetText("SET GENERATOR " + generatorName + " TO " + IntToStr(value));
  q->ExecSQL();
  return value;
}

void UpdateGenerator(int kind, const std::string &databaseName, const std::string &tableName,
                     const std::string &fieldName, const std::string &generatorName) {
  if (kind == dbkSqlServer)
    throw Exception("procedure UpdateGenerator for SqlServer not implemented yet");
  if (kind != dbkFirebird)
    return;
  int64_t max = 0;
  {
    auto q = NewQuery(databaseName);
    OpenWith(*q, "SELECT MAX(" + fieldName + ") as MaxID FROM " + tableName);
    if (!q->Fields()[0]->IsNull())
      max = q->Fields()[0]->AsLargeInt();
  }
  SetGeneratorValue(kind, databaseName, generatorName, max);
}

int64_t NextId(TDataSet *dataSet, const std::string &tableName, const std::string &fieldName) {
  std::string db, table = tableName;
  if (auto *t = dynamic_cast<TUniQvTable *>(dataSet)) {
    db = t->DatabaseName();
    table = t->TableName();
  } else if (auto *q = dynamic_cast<TUniQvQuery *>(dataSet)) {
    db = q->DatabaseName();
  } else {
    db = DefaultDatabaseName;
  }
  auto q = NewQuery(db);
  OpenWith(*q, "SELECT MAX(\n" + fieldName + "\n) AS NEW_ID FROM\n" + table);
  if (q->IsEmpty() || q->Fields()[0]->IsNull())
    return 1;
  return q->Fields()[0]->AsLargeInt() + 1;
}

// ---------------------------------------------------------------- metadata

bool TableExists(const std::string &name) {
  return Exists("select 1 from RDB$RELATIONS where Upper(RDB$RELATION_NAME)=:NAME", {{"NAME", MetaName(name)}});
}

bool ViewExists(const std::string &name) { return TableExists(name); }

bool FieldExists(const std::string &table, const std::string &field) {
  return Exists("select 1\n"
                "from rdb$relation_fields r, rdb$types t, rdb$fields f\n"
                "where\n"
                "\tf.rdb$field_name=r.rdb$field_source and\n"
                "\tt.rdb$field_name='RDB$FIELD_TYPE' and\n"
                "\tf.rdb$field_type=t.rdb$type and\n"
                "  Upper(r.rdb$relation_name)=:TABLENAME\n"
                "  and Upper(r.rdb$field_name)=:FIELDNAME",
                {{"TABLENAME", MetaName(table)}, {"FIELDNAME", MetaName(field)}});
}

bool ConstraintExists(const std::string &table, const std::string &constraint) {
  return Exists("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE \n Upper(RDB$RELATION_NAME) = :TABLENAME\n"
                " and Upper(RDB$CONSTRAINT_NAME) = :CONSTRAINTNAME",
                {{"TABLENAME", MetaName(table)}, {"CONSTRAINTNAME", MetaName(constraint)}});
}

bool GeneratorExists(const std::string &name) {
  return Exists("select 1 from RDB$GENERATORS where Upper(RDB$GENERATOR_NAME)=:NAME", {{"NAME", MetaName(name)}});
}

bool IndexExists(const std::string &name) {
  return Exists("select 1 from RDB$INDEX_SEGMENTS where Upper(RDB$INDEX_NAME)=:NAME", {{"NAME", MetaName(name)}});
}

bool TriggerExists(const std::string &name) {
  return Exists("select 1 from RDB$TRIGGERS where Upper(RDB$TRIGGER_NAME)=:NAME", {{"NAME", MetaName(name)}});
}

bool ProcedureExists(const std::string &name) {
  return Exists("select rdb$procedure_name\nfrom rdb$procedures\nwhere Upper(rdb$procedure_name) = :NAME",
                {{"NAME", MetaName(name)}});
}

bool FindIndexOnFields(const std::string &table, const std::string &fieldList, std::string &indexName) {
  TStringList fields;
  fields.SetCommaText(fieldList);
  std::string sql = "select rdb$index_name as idx_name from rdb$indices";
  std::vector<std::pair<std::string, Variant>> params{{"TABLENAME", MetaName(table)}};
  for (int i = 0; i < fields.Count(); ++i) {
    std::string n = IntToStr(i);
    sql += "\ninner join rdb$index_segments idx" + n + "\non rdb$indices.rdb$index_name = idx" + n +
           ".rdb$index_name\nand rdb$indices.rdb$relation_name = :TABLENAME\nand idx" + n +
           ".rdb$field_name = :FIELD" + n;
    params.emplace_back("FIELD" + n, MetaName(fields[i]));
  }
  auto q = NewQuery();
  OpenWith(*q, sql, params);
  if (q->RecordCount() != 1)
    return false;
  indexName = Trim(q->FieldByName("idx_name")->AsString());
  return true;
}

bool UsesOrganizationUnits() {
  if (!TableExists("tbl_orgunit_units"))
    return false;
  return SelectSingleValue("select count(*) as Nbr from tbl_orgunit_units").AsInteger() > 0;
}

bool RecordMissing(int value, const std::string &field, const std::string &table) {
  return !Exists("Select * from " + table + " where " + field + " = :VALUE", {{"VALUE", value}});
}

bool DsnDescriptionMissing(int value, const std::string &group, const std::string &description) {
  std::string sql = "Select * from tbl_dsn_descriptions where ds_group = :DSGROUP and ds_value = :DSVALUE";
  std::vector<std::pair<std::string, Variant>> params{{"DSGROUP", group}, {"DSVALUE", value}};
  if (!description.empty()) {
    sql += "\n and ds_description = :DSDESCRIPTION";
    params.emplace_back("DSDESCRIPTION", description);
  }
  return !Exists(sql, params);
}

bool DsnStructureMissing(int declarationKind, const std::string &rubrique) {
  return !Exists("Select * from TBL_DSN_DECLARATION_STRUCTURE where DSSTR_DECL_KIND = :KIND and DSSTR_RUBRIQUE = "
                 ":RUBRIQUE",
                 {{"KIND", declarationKind}, {"RUBRIQUE", rubrique}});
}

bool SettingMissing(const std::string &description, int module) {
  return !Exists("Select * from TBL_INSTELLINGEN WHERE INS_MODULE = :MODULE and ins_description = :DESCRIPTION",
                 {{"MODULE", module}, {"DESCRIPTION", description}});
}

// ---------------------------------------------------------------- conditions

std::string BuildInCondition(const std::string &field, const std::string &commaText, bool negate) {
  TStringList values;
  values.SetCommaText(commaText);
  // Sorted as text without duplicates.
  TStringList list;
  list.SetDuplicates(dupIgnore);
  list.SetSorted(true);
  for (int i = 0; i < values.Count(); ++i)
    list.Add(values[i]);
  std::string join = negate ? "and" : "or";
  std::string prefix = negate ? "not" : "";
  std::string result;
  int i = 0;
  while (i < list.Count()) {
    if (!result.empty())
      result += " " + join + " ";
    result += "(" + prefix + " " + field + " in (";
    int end = std::min(list.Count(), i + 1400);
    for (int k = i; k < end; ++k)
      result += (k > i ? ", " : "") + InValue(list[k]);
    result += "))";
    i = end;
  }
  return "(" + result + ")";
}

void SplitIntoChunks(const TStrings &values, TStrings &chunks, int chunkSize) {
  if (chunkSize <= 0)
    throw EArgumentException("Chunk size must be above 0");
  int count = values.Count();
  for (int b = 0; b <= count / chunkSize; ++b) {
    std::string chunk;
    int end = std::min(b * chunkSize + chunkSize, count);
    for (int i = b * chunkSize; i < end; ++i)
      chunk += (i > b * chunkSize ? "," : "") + values[i];
    if (!Trim(chunk).empty())
      chunks.Add(chunk);
  }
}

std::string BuildChunkedInCondition(int chunkSize, const std::string &field, const std::string &delimitedText,
                                    bool negate, bool quoteValues) {
  TStringList values;
  values.SetDelimiter(',');
  values.SetQuoteChar('"');
  values.SetDelimitedText(delimitedText);
  TStringList safe;
  for (int i = 0; i < values.Count(); ++i)
    safe.Add(InValue(values[i]));
  TStringList chunks;
  SplitIntoChunks(safe, chunks, chunkSize);
  std::string op = negate ? " not in (" : " in (";
  std::string join = negate ? ") and " : ") or ";
  std::string result = "(";
  for (int i = 0; i < chunks.Count(); ++i) {
    result += field + op + chunks[i];
    result += (i + 1 < chunks.Count()) ? join : ")";
  }
  return result + ")";
}

std::string PeriodOverlapCondition(const std::string &f, const std::string &u) {
  std::string pf = ":" + f, pu = ":" + u;
  std::string s = "((" + f + " between " + pf + " and " + pu + " and " + u + " >= " + pu + ") or (" + f + " between " +
                  pf + " and " + pu + " and " + u + " <= " + pu + ") or (" + f + " between " + pf + " and " + pu +
                  " and " + u + " between " + pf + " and " + pu + ") or (" + f + " <= " + pu + " and (" + u +
                  " = \"12-30-1899\" or " + u + " is null)) or (" + f + " < " + pf + " and " + u + " > " + pu + "))";
  return StringReplace(s, "-", "/", rfReplaceAll);
}

std::string PeriodOverlapConditionDates(const std::string &f, const std::string &u, TDateTime dateFrom,
                                        TDateTime dateUntil) {
  std::string pf = QuotedSQLDate(dateFrom), pu = QuotedSQLDate(dateUntil);
  std::string s = "(" + f + " <= " + pu + " and " + f + " >= " + pf + " and " + u + " >= " + pu + ") or (" + f +
                  " <= " + pu + " and " + u + " >= " + pf + " and " + u + " <= " + pu + ") or (" + f + " >= " + pf +
                  " and " + f + " <= " + pu + " and " + u + " >= " + pf + " and " + u + " <= " + pu + ") or (" + f +
                  " <= " + pu + " and (" + u + " = \"12-30-1899\" or " + u + " is null)) or (" + f + " < " + pf +
                  " and " + u + " > " + pu + ")";
  return StringReplace(s, "-", "/", rfReplaceAll);
}

std::string QuotedSQLDate(TDateTime date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "'%02d/%02d/%04d'", m, d, y);
  return buf;
}

// ---------------------------------------------------------------- locations and connections

std::string GetDatabaseLocation() {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!reg.OpenKeyReadOnly("SOFTWARE\\Quorvanel"))
    return {};
  if (reg.ReadString("NetOfLocal") == "Network")
    return reg.ReadString("Servernaam") + ":" + reg.ReadString("Localhost");
  return reg.ReadString("Bestanden");
}

std::unique_ptr<TUniQvConnection> OpenInterbaseConnection(const std::string &databaseName, const std::string &location,
                                                          const std::string &serverType, bool useLogonFile,
                                                          const std::string &logonFile, const std::string &user,
                                                          const std::string &password) {
  std::string delimiter = serverType == "Linux" ? "/" : "\\";
  // Local paths of this platform always take "/"; a server-side path keeps the delimiter of
  // its server.
  if (location.empty() || location[0] == '/')
    delimiter = "/";
  auto c = std::make_unique<TUniQvConnection>();
  std::string dbText = location.empty() ? databaseName : location + delimiter + databaseName;
  c->SetDatabase(dbText);
  if (useLogonFile) {
    if (!std::filesystem::is_regular_file(logonFile))
      throw Exception("No expected LogonFile found.");
    TStringList lines;
    lines.LoadFromFile(logonFile);
    c->SetUsername(lines.Count() > 0 ? lines[0] : "");
    c->SetPassword(lines.Count() > 1 ? lines[1] : "");
  } else if (!user.empty()) {
    c->SetUsername(user);
    c->SetPassword(password);
  } else {
    c->SetUsername(MachineConfiguration().DatabaseAdministratorUser);
    c->SetPassword(MachineConfiguration().DatabaseAdministratorPassword);
  }
  c->SetProviderName("Interbase");
  c->SetDriverName("INTRBASE");
  c->SetLoadedFlag(true);
  try {
    c->SetDatabaseName(databaseName);
    c->Connect();
  } catch (const std::exception &) {
    tl::db::Tell(tl::db::ApplicationTitle(),
                 Format("%s database kan niet worden geopend.", {dbText}), 2);
    return nullptr;
  }
  return c;
}

void RecomputeIndexStatistics(const TIndexStatisticsProgress &onProgress) {
  const std::string where =
      "where (rdb$indices.rdb$system_flag is null) or (rdb$indices.rdb$system_flag = 0)";
  int count = SelectSingleValue("select count(*) from rdb$indices\n" + where).AsInteger();
  std::vector<std::string> names;
  {
    auto q = NewQuery();
    OpenWith(*q, "select rdb$indices.rdb$index_name from rdb$indices\n" + where);
    for (q->First(); !q->Eof(); q->Next())
      names.push_back(Trim(q->Fields()[0]->AsString()));
  }
  int number = 0;
  for (const std::string &name : names) {
    ++number;
    ExecSQLOnDatabase(DefaultDatabaseName, "SET STATISTICS INDEX " + name);
    if (onProgress)
      onProgress(number, count, name);
  }
}
