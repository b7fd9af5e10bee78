#include "reports/data/frxBDEComponents.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "db/DBUtils.h"
#include "db/ScriptConnection.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TfrxBDEComponents, TComponent)
TL_IMPLEMENT_CLASS(TfrxFieldItem, TCollectionItem)
TL_IMPLEMENT_CLASS(TfrxFields, TCollection)
TL_IMPLEMENT_CLASS(TfrxCustomDatabase, TObject)
TL_IMPLEMENT_CLASS(TfrxCustomDataset, TObject)
TL_IMPLEMENT_CLASS(TfrxCustomTable, TfrxCustomDataset)
TL_IMPLEMENT_CLASS(TfrxCustomQuery, TfrxCustomDataset)
TL_IMPLEMENT_CLASS(TfrxBDEDatabase, TfrxCustomDatabase)
TL_IMPLEMENT_CLASS(TfrxBDETable, TfrxCustomTable)
TL_IMPLEMENT_CLASS(TfrxBDEQuery, TfrxCustomQuery)
TL_IMPLEMENT_CLASS(TfrxQvCustomDataset, TfrxCustomDataset)
TL_IMPLEMENT_CLASS(TfrxBDEkbmMemTable, TfrxQvCustomDataset)

namespace {

// Instances in order of creation; the last one is the current one.
std::vector<TfrxBDEComponents *> &Instances() {
  static std::vector<TfrxBDEComponents *> list;
  return list;
}

const char *const kFieldKindNames[] = {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc", "fkAggregate"};

TFieldType FieldTypeOfName(const std::string &name) {
  for (int t = ftUnknown; t <= ftWideMemo; ++t)
    if (SameText(FieldTypeName(static_cast<TFieldType>(t)), name)) return static_cast<TFieldType>(t);
  // A number stands for the type's ordinal, as scripts pass it.
  int n = 0;
  if (TryStrToInt(name, n) && n >= ftUnknown && n <= ftWideMemo) return static_cast<TFieldType>(n);
  DatabaseErrorFmt("Fields of type %s are not supported", {name});
  return ftUnknown;
}

std::string BoolText(bool b) { return b ? "True" : "False"; }
bool TextBool(const std::string &s) { return SameText(s, "True") || s == "1"; }

// The value text of a parameter, kept with its type.
std::string ValueToText(const Variant &v) {
  if (v.IsNullOrEmpty()) return "";
  if (v.VarType() == varDate || v.VarType() == varDouble) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v.AsFloat());
    return buf;
  }
  return v.AsString();
}

} // namespace

// ---------------------------------------------------------------- TfrxBDEComponents

TfrxBDEComponents::TfrxBDEComponents(TComponent *owner) : TComponent(owner) { Instances().push_back(this); }

TfrxBDEComponents::~TfrxBDEComponents() {
  auto &list = Instances();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

TfrxBDEComponents *TfrxBDEComponents::Current() {
  auto &list = Instances();
  return list.empty() ? nullptr : list.back();
}

// ---------------------------------------------------------------- bases

TfrxCustomDataset::~TfrxCustomDataset() = default;

void TfrxCustomDataset::BindMaster(tl::report::TReport &report) {
  if (FMaster.empty()) {
    if (FMasterSource) {
      SetMaster(nullptr);
      FMasterSource.reset();
    }
    return;
  }
  TDataSet *master = nullptr;
  if (auto *c = report.FindDataComponent(FMaster)) master = c->DataSet();
  if (!master)
    for (auto &[name, ds] : report.DataSets)
      if (SameText(name, FMaster)) master = ds;
  if (!master) throw EReportError("Masterdataset '" + FMaster + "' van '" + Name() + "' bestaat niet in het rapport");
  if (!FMasterSource) FMasterSource = std::make_unique<TDataSource>();
  FMasterSource->SetDataSet(master);
  SetMaster(FMasterSource.get());
}

void TfrxCustomDataset::Loaded(tl::report::TReport &report) { BindMaster(report); }

TfrxParamItem *TfrxCustomQuery::ParamByName(const std::string &name) {
  for (auto &p : FParams)
    if (SameText(p.Name, name)) return &p;
  return nullptr;
}

void TfrxCustomQuery::BeforeRun(tl::report::TReport &report) {
  TDataSet *ds = DataSet();
  if (ds) ds->Close();
  BindMaster(report);
  UpdateParams(report);
}

std::map<std::string, std::vector<tl::report::TDataItemValues>> TfrxCustomQuery::StoredCollections() const {
  std::vector<tl::report::TDataItemValues> items;
  for (auto &p : FParams) {
    tl::report::TDataItemValues v{{"Name", p.Name}, {"DataType", FieldTypeName(p.DataType)}};
    if (!p.Expression.empty()) v.emplace_back("Expression", p.Expression);
    else v.emplace_back("Value", ValueToText(p.Value));
    items.push_back(std::move(v));
  }
  if (items.empty()) return {};
  return {{"Params", std::move(items)}};
}

void TfrxCustomQuery::ReadCollectionItem(const std::string &collection, const tl::report::TDataItemValues &values) {
  if (!SameText(collection, "Params")) return;
  TfrxParamItem p;
  std::string value;
  bool hasValue = false;
  for (auto &[n, v] : values) {
    if (SameText(n, "Name")) p.Name = v;
    else if (SameText(n, "DataType")) p.DataType = FieldTypeOfName(v);
    else if (SameText(n, "Expression")) p.Expression = v;
    else if (SameText(n, "Value")) value = v, hasValue = true;
  }
  if (hasValue && !value.empty()) {
    switch (p.DataType) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: p.Value = Variant(StrToInt(value)); break;
    case ftLargeint: p.Value = Variant(static_cast<int64_t>(StrToInt64(value))); break;
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: p.Value = Variant(std::strtod(value.c_str(), nullptr)); break;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
      p.Value = Variant::FromDate(std::strtod(value.c_str(), nullptr));
      break;
    default: p.Value = Variant(value);
    }
  }
  FParams.push_back(std::move(p));
}

// ---------------------------------------------------------------- TfrxBDEDatabase

TfrxBDEDatabase::TfrxBDEDatabase() : FDatabase(std::make_unique<TUniQvConnection>()) {}
TfrxBDEDatabase::~TfrxBDEDatabase() = default;
std::string TfrxBDEDatabase::GetDescription() { return "obBDEDB"; }

void TfrxBDEDatabase::SetConnected(bool value) {
  FWantConnected = value;
  if (!value) {
    FDatabase->SetConnected(false);
    return;
  }
  if (OnBeforeConnect) OnBeforeConnect(this);
  // The database text stands in the parameter lines; a password is never kept in a report
  // definition, so only the database and the user are taken from them.
  TStrings *params = FDatabase->Params();
  const std::string server = params->Values("SERVER NAME");
  const std::string user = params->Values("USER NAME");
  if (!server.empty()) FDatabase->SetDatabase(server);
  if (!user.empty()) FDatabase->SetUsername(user);
  // Whatever user the definition names, it logs on as the scripts' user: a definition is no
  // way around the rights of scripts. The program grants that user its rights there first,
  // with the log-on of the administration it has open.
  if (TUniQvConnection *main = FindConnection(DefaultDatabaseName)) {
    try {
      TUniQvConnection grantor;
      grantor.SetDatabase(FDatabase->Database());
      grantor.SetUsername(main->Username());
      grantor.SetPassword(main->Password());
      grantor.SpecificOptions().Assign(&main->SpecificOptions());
      grantor.Connect();
      tl::db::GrantScriptRights(grantor);
      grantor.Disconnect();
    } catch (const std::exception &) {
      // the administrator of that database granted the rights, or the report reads nothing
    }
  }
  tl::db::MakeScriptLogon(*FDatabase);
  FDatabase->SetConnected(true);
}

std::vector<std::pair<std::string, std::string>> TfrxBDEDatabase::StoredProperties() const {
  // The password line stays out of the stored definition.
  TStringList lines;
  TStrings *params = FDatabase->Params();
  for (int i = 0; i < params->Count(); ++i)
    if (!SameText(params->Names(i), "PASSWORD")) lines.Add(params->Strings(i));
  return {{"AliasName", FDatabase->Aliasname()},
          {"DatabaseName", FDatabase->DatabaseName()},
          {"DriverName", FDatabase->DriverName()},
          {"LoginPrompt", BoolText(FDatabase->LoginPrompt())},
          {"Params", lines.Text()},
          {"Connected", BoolText(FWantConnected)}};
}

void TfrxBDEDatabase::ReadProperty(const std::string &name, const std::string &value) {
  if (SameText(name, "AliasName")) SetAliasName(value);
  else if (SameText(name, "DatabaseName")) SetDatabaseName(value);
  else if (SameText(name, "DriverName")) SetDriverName(value);
  else if (SameText(name, "LoginPrompt")) SetLoginPrompt(TextBool(value));
  else if (SameText(name, "Params")) {
    TStringList lines;
    lines.SetText(value);
    for (int i = lines.Count() - 1; i >= 0; --i)
      if (SameText(lines.Names(i), "PASSWORD")) lines.Delete(i);
    SetParams(&lines);
  } else if (SameText(name, "Connected")) SetConnected(TextBool(value));
}

// ---------------------------------------------------------------- TfrxBDETable

TfrxBDETable::TfrxBDETable() : FTable(std::make_unique<TUniQvTable>()) {
  if (TfrxBDEComponents *c = TfrxBDEComponents::Current()) SetDatabaseName(c->DefaultDatabase());
}
TfrxBDETable::~TfrxBDETable() = default;
std::string TfrxBDETable::GetDescription() { return "obBDETb"; }

void TfrxBDETable::SetDatabaseName(const std::string &v) {
  FDatabaseName = v;
  tl::db::BindToScriptConnection(*FTable, v);
  FDatabaseConnected = true;
}

void TfrxBDETable::SetMasterFields(const std::string &fields) {
  TfrxCustomTable::SetMasterFields(fields);
  FTable->SetMasterFields(fields);
}

void TfrxBDETable::SetMaster(TDataSource *source) { FTable->SetMasterSource(source); }

void TfrxBDETable::Loaded(tl::report::TReport &report) {
  if (FDatabaseConnected) tl::db::BindToScriptConnection(*FTable, FDatabaseName);
  TfrxCustomTable::Loaded(report);
}

void TfrxBDETable::BeforeRun(tl::report::TReport &report) {
  FTable->Close();
  BindMaster(report);
}

std::vector<std::pair<std::string, std::string>> TfrxBDETable::StoredProperties() const {
  return {{"DatabaseName", DatabaseName()}, {"SessionName", SessionName()}, {"TableName", TableName()},
          {"IndexName", IndexName()},       {"IndexFieldNames", IndexFieldNames()},
          {"Master", FMaster},              {"MasterFields", FMasterFields}};
}

void TfrxBDETable::ReadProperty(const std::string &name, const std::string &value) {
  if (SameText(name, "DatabaseName")) SetDatabaseName(value);
  else if (SameText(name, "SessionName")) SetSessionName(value);
  else if (SameText(name, "TableName")) SetTableName(value);
  else if (SameText(name, "IndexName")) SetIndexName(value);
  else if (SameText(name, "IndexFieldNames")) SetIndexFieldNames(value);
  else if (SameText(name, "Master")) SetMasterName(value);
  else if (SameText(name, "MasterFields")) SetMasterFields(value);
}

// ---------------------------------------------------------------- TfrxBDEQuery

TfrxBDEQuery::TfrxBDEQuery() : FQuery(std::make_unique<TUniQvQuery>()) {
  if (TfrxBDEComponents *c = TfrxBDEComponents::Current()) {
    SetDatabaseName(c->DefaultDatabase());
    SetSessionName(c->DefaultSession());
  }
}
TfrxBDEQuery::~TfrxBDEQuery() = default;
std::string TfrxBDEQuery::GetDescription() { return "obBDEQ"; }

void TfrxBDEQuery::SetDatabaseName(const std::string &v) {
  FDatabaseName = v;
  tl::db::BindToScriptConnection(*FQuery, v);
  FDatabaseConnected = true;
}

void TfrxBDEQuery::SetMaster(TDataSource *source) {
  if (source) FQuery->SetDatasource(source);
  else FQuery->SetMasterSource(nullptr);
}

void TfrxBDEQuery::UpdateParams(tl::report::TReport &report) {
  // Values reach the statement as parameters, never as part of its text.
  for (auto &p : FParams) {
    TParam *target = FQuery->Params().FindParam(p.Name);
    if (!target) continue;
    const Variant v = p.Expression.empty() ? p.Value : report.Calc(p.Expression);
    target->SetDataType(p.DataType);
    if (v.IsNullOrEmpty()) {
      target->Clear();
      continue;
    }
    switch (p.DataType) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: target->SetAsInteger(v.AsInteger()); break;
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: target->SetAsFloat(v.AsFloat()); break;
    case ftDate: case ftDateTime: case ftTimeStamp: case ftTime: target->SetAsDateTime(v.AsDateTime()); break;
    default: target->SetAsString(v.AsString());
    }
  }
}

void TfrxBDEQuery::Loaded(tl::report::TReport &report) {
  if (FDatabaseConnected) tl::db::BindToScriptConnection(*FQuery, FDatabaseName);
  TfrxCustomQuery::Loaded(report);
}

std::unique_ptr<TfrxEngineBDE> TfrxBDEQuery::QBEngine() const {
  auto e = std::make_unique<TfrxEngineBDE>();
  tl::db::BindToScriptConnection(*e->Query(), FDatabaseName);
  return e;
}

std::vector<std::pair<std::string, std::string>> TfrxBDEQuery::StoredProperties() const {
  return {{"DatabaseName", DatabaseName()}, {"SessionName", SessionName()}, {"SQL", FQuery->SQL()->Text()},
          {"Master", FMaster}};
}

void TfrxBDEQuery::ReadProperty(const std::string &name, const std::string &value) {
  if (SameText(name, "DatabaseName")) SetDatabaseName(value);
  else if (SameText(name, "SessionName")) SetSessionName(value);
  else if (SameText(name, "SQL")) FQuery->SQL()->SetText(value);
  else if (SameText(name, "Master")) SetMasterName(value);
}

// ---------------------------------------------------------------- TfrxEngineBDE

TfrxEngineBDE::TfrxEngineBDE() : FQuery(std::make_unique<TUniQvQuery>()) {}
TfrxEngineBDE::~TfrxEngineBDE() = default;

void TfrxEngineBDE::GetTblList(TStrings *list) {
  list->Clear();
  TUniQvQuery q;
  q.SetDatabaseName(FQuery->DatabaseName());
  q.SQL()->SetText(ShowSystemTables
                       ? "select rdb$relation_name from rdb$relations order by 1"
                       : "select rdb$relation_name from rdb$relations where coalesce(rdb$system_flag, 0) = 0 order by 1");
  q.Open();
  for (; !q.Eof(); q.Next()) list->Add(Trim(q.Fields()[0]->AsString()));
  q.Close();
}

void TfrxEngineBDE::GetFieldList(const std::string &tableName, std::vector<TfrxFieldListItem> &list) {
  list.clear();
  try {
    TUniQvTable t;
    t.SetDatabaseName(FQuery->DatabaseName());
    t.SetTableName(tableName);
    t.SetFilterSQL("1=0"); // the structure only
    list.push_back({"*", ftUnknown});
    t.Open();
    for (int i = 0; i < t.Fields().Count(); ++i)
      list.push_back({t.Fields()[i]->FieldName(), t.Fields()[i]->DataType()});
  } catch (const Exception &) {
    // The builder shows what could be read.
  }
}

void TfrxEngineBDE::SetSQL(const std::string &sql) { FQuery->SQL()->SetText(sql); }

// ---------------------------------------------------------------- field definitions

void TfrxFieldItem::Assign(const TPersistent *source) {
  if (auto *s = dynamic_cast<const TfrxFieldItem *>(source)) {
    Name = s->Name;
    FieldKind = s->FieldKind;
    DataType = s->DataType;
    Size = s->Size;
    return;
  }
  TCollectionItem::Assign(source);
}

TfrxFields::TfrxFields()
    : TCollection(TfrxFieldItem::StaticClass(), [](TCollection *c) { return new TfrxFieldItem(c); }) {}

TfrxFieldItem *TfrxFields::Items(int index) const { return static_cast<TfrxFieldItem *>(TCollection::Items(index)); }
TfrxFieldItem *TfrxFields::Add() { return static_cast<TfrxFieldItem *>(TCollection::Add()); }

int TfrxFields::IndexOf(const std::string &name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(Items(i)->Name, name)) return i;
  return -1;
}

// ---------------------------------------------------------------- memory tables

TfrxQvCustomDataset::TfrxQvCustomDataset() : FFields(std::make_unique<TfrxFields>()) {}
TfrxQvCustomDataset::~TfrxQvCustomDataset() = default;

namespace {

// The field class of a script's field type number, with its display format; nullptr for a memo
// of an unknown sub-type.
TField *NewFieldOfType(TComponent *owner, int fieldType, int subType, std::string &displayFormat) {
  displayFormat.clear();
  switch (fieldType) {
  case ftString: return new TStringField(owner);
  case ftInteger: return new TIntegerField(owner);
  case ftFloat:
    displayFormat = "#,##0.00;-#,##0.00;0.00";
    return new TFloatField(owner);
  case ftDateTime:
    displayFormat = "DD-MM-YYYY HH:NN:SS";
    return new TDateTimeField(owner);
  case ftMemo:
    if (subType == 0 || subType == 2) return new TBlobField(owner);
    if (subType == 1) return new TMemoField(owner);
    return nullptr;
  default: {
    const std::string typeName = fieldType >= ftUnknown && fieldType <= ftWideMemo
                                     ? FieldTypeName(static_cast<TFieldType>(fieldType))
                                     : std::to_string(fieldType);
    DatabaseErrorFmt("Fields of type %s are not supported", {typeName});
    return nullptr;
  }
  }
}

TField *MakeField(TkbmMemTable *table, const std::string &column, int fieldType, int size, int subType) {
  std::string format;
  TField *f = NewFieldOfType(table, fieldType, subType, format);
  if (!f) return nullptr;
  f->SetSize(size);
  if (!format.empty()) f->SetDisplayFormat(format);
  f->SetFieldName(column);
  f->SetName(table->Name() + "_" + column);
  f->SetDataSet(table);
  return f;
}

} // namespace

void TfrxQvCustomDataset::SyncFields(TkbmMemTable *table) {
  TFields &fields = table->Fields();
  const int existing = fields.Count();
  for (int i = 0; i < existing; ++i) {
    TField *f = fields[i];
    const int d = FFields->IndexOf(f->FieldName());
    if (d < 0) continue;
    const TfrxFieldItem *def = FFields->Items(d);
    if (def->FieldKind <= frxfkInternalCalc) f->SetFieldKind(static_cast<TFieldKind>(def->FieldKind));
    f->SetSize(def->Size);
  }
  // Definitions beyond the fields the table has become new fields; a memo definition has no
  // sub-type stored, so it becomes a memo.
  for (int i = existing; i < FFields->Count(); ++i) {
    const TfrxFieldItem *def = FFields->Items(i);
    MakeField(table, def->Name, def->DataType, def->Size, def->DataType == ftMemo ? 1 : 0);
  }
}

TfrxBDEkbmMemTable::TfrxBDEkbmMemTable() : FTable(std::make_unique<TkbmMemTable>()) {}
TfrxBDEkbmMemTable::~TfrxBDEkbmMemTable() {
  // The fields the table owns go before the table itself.
  FTable->Close();
}

void TfrxBDEkbmMemTable::SetName(const std::string &name) {
  TfrxQvCustomDataset::SetName(name);
  FTable->SetName(name);
}

void TfrxBDEkbmMemTable::ApplyFieldDefinitions() { SyncFields(FTable.get()); }

TField *TfrxBDEkbmMemTable::CreateField(const std::string &ColumnName, int FieldType, int FLDSize, int FLDSubType,
                                        const std::string &) {
  return MakeField(FTable.get(), ColumnName, FieldType, FLDSize, FLDSubType);
}

TField *TfrxBDEkbmMemTable::CreateLookupField(const std::string &ColumnName, int FieldType, int FLDSize,
                                              int FLDSubType, const std::string &, const std::string &KeyFields,
                                              const std::string &LookUpKeyFields,
                                              const std::string &LookupResultField, TDataSet *LookupDataSet) {
  std::string format;
  TField *f = NewFieldOfType(FTable.get(), FieldType, FLDSubType, format);
  if (!f) return nullptr;
  f->SetFieldKind(fkLookup);
  f->SetLookupDataSet(LookupDataSet);
  f->SetKeyFields(KeyFields);
  f->SetLookupKeyFields(LookUpKeyFields);
  f->SetLookupResultField(LookupResultField);
  f->SetSize(FLDSize);
  if (!format.empty()) f->SetDisplayFormat(format);
  f->SetFieldName(ColumnName);
  f->SetName(FTable->Name() + "_" + ColumnName);
  f->SetDataSet(FTable.get());
  return f;
}

std::vector<std::pair<std::string, std::string>> TfrxBDEkbmMemTable::StoredProperties() const {
  return {{"DatabaseName", FDatabaseName}, {"SessionName", FSessionName}};
}

void TfrxBDEkbmMemTable::ReadProperty(const std::string &name, const std::string &value) {
  if (SameText(name, "DatabaseName")) SetDatabaseName(value);
  else if (SameText(name, "SessionName")) SetSessionName(value);
}

std::map<std::string, std::vector<tl::report::TDataItemValues>> TfrxBDEkbmMemTable::StoredCollections() const {
  std::vector<tl::report::TDataItemValues> items;
  for (int i = 0; i < FFields->Count(); ++i) {
    const TfrxFieldItem *f = FFields->Items(i);
    items.push_back({{"Name", f->Name},
                     {"FieldKind", kFieldKindNames[f->FieldKind]},
                     {"DataType", FieldTypeName(f->DataType)},
                     {"Size", std::to_string(f->Size)}});
  }
  return {{"frxFields", std::move(items)}};
}

void TfrxBDEkbmMemTable::ReadCollectionItem(const std::string &collection, const tl::report::TDataItemValues &values) {
  if (!SameText(collection, "frxFields")) return;
  TfrxFieldItem *f = FFields->Add();
  for (auto &[n, v] : values) {
    if (SameText(n, "Name")) f->Name = v;
    else if (SameText(n, "DataType")) f->DataType = FieldTypeOfName(v);
    else if (SameText(n, "Size")) f->Size = StrToIntDef(v, 0);
    else if (SameText(n, "FieldKind"))
      for (int k = 0; k < 5; ++k)
        if (SameText(v, kFieldKindNames[k])) f->FieldKind = static_cast<TfrxFieldKind>(k);
  }
}

void TfrxBDEkbmMemTable::Loaded(tl::report::TReport &report) { ApplyFieldDefinitions(); }

// ---------------------------------------------------------------- registration

namespace tl::reportdata {

const std::vector<TPaletteEntry> &DataComponentPalette() {
  static const std::vector<TPaletteEntry> palette = {
      {"TfrxBDEDatabase", 54, "", ""},
      {"TfrxBDETable", 55, "", ""},
      {"TfrxBDEQuery", 56, "", ""},
      {"TfrxBDEkbmMemTable", 57, "", ""},
  };
  return palette;
}

void RegisterReportDataComponents() {
  RegisterScriptModules();
  static std::once_flag once;
  std::call_once(once, [] {
    using tl::report::RegisterDataComponentClass;
    RegisterDataComponentClass("TfrxBDEDatabase", [] { return std::make_unique<TfrxBDEDatabase>(); });
    RegisterDataComponentClass("TfrxBDETable", [] { return std::make_unique<TfrxBDETable>(); });
    RegisterDataComponentClass("TfrxBDEQuery", [] { return std::make_unique<TfrxBDEQuery>(); });
    RegisterDataComponentClass("TfrxBDEkbmMemTable", [] { return std::make_unique<TfrxBDEkbmMemTable>(); });
  });
}

std::string FieldKindName(TfrxFieldKind kind) { return kFieldKindNames[kind]; }

[[maybe_unused]] static const bool registered = (RegisterReportDataComponents(), true);

} // namespace tl::reportdata
