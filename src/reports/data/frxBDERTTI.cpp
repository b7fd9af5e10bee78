// What scripts see of the program's data access: the table and query wrappers (and the legacy
// names stored scripts still use for them), the data components of a report, the memory-table
// component with its field creation, a few extras of fields and data sets, and the memory
// tables. Each group is one registration module of the global script unit.

#include <mutex>

#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/script/fsScript.h"
#include "reports/data/frxBDEComponents.h"

using namespace tl::script;

namespace {

template <class T> T *As(TObject *o) {
  auto *t = dynamic_cast<T *>(o);
  if (!t) throw EInvalidCast("Invalid class typecast");
  return t;
}

// The data-set chain, declared the same way by every module that names it, whichever runs first.
void DataSetChain(TfsScript &u) {
  u.AddClass("TDataSet", "TComponent", TDataSet::StaticClass());
  u.AddClass("TCustomUniDataSet", "TDataSet", TCustomUniDataSet::StaticClass());
  u.AddClass("TUniQuery", "TCustomUniDataSet", TUniQuery::StaticClass());
  u.AddClass("TUniTable", "TCustomUniDataSet", TUniTable::StaticClass());
}

// The fields of the table's current order ("A;B DESC" gives A and B).
std::vector<TField *> KeyFields(TUniQvTable *t) {
  std::vector<TField *> out;
  for (const std::string &part : SplitString(StringReplace(t->OrderFields(), ",", ";", rfReplaceAll), ";")) {
    std::string name = Trim(part);
    if (auto sp = name.find(' '); sp != std::string::npos) name = name.substr(0, sp);
    if (!name.empty()) out.push_back(t->FieldByName(name));
  }
  if (out.empty()) DatabaseError("Tabel heeft geen index");
  return out;
}

std::vector<TfsValue> KeyValues(const TfsValue &v) {
  if (v.A && v.Kind != TfsKind::Str) return *v.A;
  return {v};
}

// Whether the row's key is at or beyond the values searched.
bool AtOrBeyond(const std::vector<TField *> &fields, const std::vector<TfsValue> &keys) {
  for (size_t i = 0; i < fields.size() && i < keys.size(); ++i) {
    if (keys[i].IsNumber()) {
      double a = fields[i]->AsFloat(), b = keys[i].AsFloat();
      if (a != b) return a > b;
    } else {
      int c = CompareText(fields[i]->AsString(), keys[i].AsString());
      if (c != 0) return c > 0;
    }
  }
  return true;
}

TfsValue TableCall(TObject *o, const TfsClass *, const std::string &name, TfsArgs &a) {
  auto *t = As<TUniQvTable>(o);
  if (name == "CREATETABLE") t->CreateTable();
  else if (name == "DELETETABLE") t->DeleteTable();
  else if (name == "EMPTYTABLE") t->EmptyTable();
  else if (name == "RENAMETABLE") t->RenameTable(a[0].AsString());
  else if (name == "FINDKEY" || name == "FINDNEAREST") {
    auto fields = KeyFields(t);
    auto keys = KeyValues(a[0]);
    if (name == "FINDKEY") {
      std::vector<Variant> values;
      std::string names;
      for (size_t i = 0; i < fields.size() && i < keys.size(); ++i) {
        values.push_back(keys[i].ToVariant());
        names += (names.empty() ? "" : ";") + fields[i]->FieldName();
      }
      Variant v = values.size() == 1 ? values[0] : VarArrayOf(values);
      return TfsValue::Bool(t->Locate(names, v));
    }
    t->First();
    while (!t->Eof() && !AtOrBeyond(fields, keys)) t->Next();
  }
  return TfsValue::Int(0);
}

TfsValue QueryCall(TObject *o, const TfsClass *, const std::string &name, TfsArgs &a) {
  auto *q = As<TUniQvQuery>(o);
  if (name == "EXECSQL") q->ExecSQL();
  else if (name == "PARAMBYNAME") return TfsValue::Obj(q->ParamByName(a[0].AsString()));
  else if (name == "PREPARE") q->Prepare();
  return TfsValue::Int(0);
}

// The program's tables and queries, and the legacy names of stored scripts.
void DatabaseWrappers(TfsScript &u) {
  DataSetChain(u);
  u.AddEnum("TTableType", "ttDefault, ttParadox, ttDBase, ttFoxPro, ttASCII");
  u.AddEnum("TParamBindMode", "pbByName, pbByNumber");
  u.AddClass("TSession", "TComponent");
  u.AddClass("TDatabase", "TComponent");
  u.AddClass("TBDEDataSet", "TCustomUniDataSet");
  u.AddClass("TDBDataSet", "TBDEDataSet");
  const char *tableMethods[] = {"procedure CreateTable", "procedure DeleteTable", "procedure EmptyTable",
                                "function FindKey(const KeyValues: array): Boolean",
                                "procedure FindNearest(const KeyValues: array)",
                                "procedure RenameTable(const NewTableName: string)"};
  // A script's TTable and TQuery are the program's wrappers.
  for (auto [name, parent] : {std::pair{"TUniQvTable", "TUniTable"}, std::pair{"TTable", "TUniQvTable"}}) {
    TfsClass *c = u.AddClass(name, parent, SameText(name, "TUniQvTable") ? TUniQvTable::StaticClass() : nullptr);
    for (const char *m : tableMethods) c->AddMethod(m, TableCall);
  }
  for (auto [name, parent] : {std::pair{"TUniQvQuery", "TUniQuery"}, std::pair{"TQuery", "TUniQvQuery"}}) {
    const bool wrapper = SameText(name, "TUniQvQuery");
    TfsClass *c = u.AddClass(name, parent, wrapper ? TUniQvQuery::StaticClass() : nullptr);
    c->AddMethod("procedure ExecSQL", QueryCall);
    c->AddMethod("function ParamByName(const Value: string): TParam", QueryCall);
    c->AddMethod("procedure Prepare", QueryCall);
    c->AddProperty("ParamCount", "Word", [wrapper](TObject *o, const TfsClass *, const std::string &) {
      return TfsValue::Int(wrapper ? 0 : As<TUniQvQuery>(o)->ParamCount());
    });
  }
  // Declared for the stored scripts that name it; the program has no stored procedures to call.
  TfsClass *sp = u.AddClass("TStoredProc", "TDBDataSet");
  auto none = [](TObject *, const TfsClass *, const std::string &, TfsArgs &) -> TfsValue {
    DatabaseError("Stored procedures worden niet ondersteund");
    return TfsValue::Int(0);
  };
  sp->AddMethod("procedure ExecProc", none);
  sp->AddMethod("function ParamByName(const Value: string): TParam", none);
  sp->AddMethod("procedure Prepare", none);
  sp->AddProperty("ParamCount", "Word", [](TObject *, const TfsClass *, const std::string &) { return TfsValue::Int(0); });
}

// The data components of a report.
void ReportDataComponents(TfsScript &u) {
  DataSetChain(u);
  u.AddClass("TfrxCustomDatabase", "TObject", TfrxCustomDatabase::StaticClass());
  u.AddClass("TfrxCustomDataset", "TObject", TfrxCustomDataset::StaticClass());
  u.AddClass("TfrxCustomTable", "TfrxCustomDataset", TfrxCustomTable::StaticClass());
  u.AddClass("TfrxCustomQuery", "TfrxCustomDataset", TfrxCustomQuery::StaticClass());
  u.AddClass("TfrxBDEDatabase", "TfrxCustomDatabase", TfrxBDEDatabase::StaticClass())
      ->AddProperty("Database", "TDatabase", [](TObject *o, const TfsClass *, const std::string &) {
        return TfsValue::Obj(As<TfrxBDEDatabase>(o)->Database());
      });
  u.AddClass("TfrxBDETable", "TfrxCustomTable", TfrxBDETable::StaticClass())
      ->AddProperty("Table", "TUniQvTable", [](TObject *o, const TfsClass *, const std::string &) {
        return TfsValue::Obj(As<TfrxBDETable>(o)->Table());
      });
  TfsClass *q = u.AddClass("TfrxBDEQuery", "TfrxCustomQuery", TfrxBDEQuery::StaticClass());
  q->AddMethod("procedure ExecSQL", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &) {
    As<TfrxBDEQuery>(o)->ExecSQL();
    return TfsValue::Int(0);
  });
  q->AddProperty("Query", "TUniQvQuery", [](TObject *o, const TfsClass *, const std::string &) {
    return TfsValue::Obj(As<TfrxBDEQuery>(o)->Query());
  });
}

// The memory-table component of a report and the fields a script adds to it.
void MemTableComponent(TfsScript &u) {
  u.AddClass("TfrxCustomDataset", "TObject", TfrxCustomDataset::StaticClass());
  TfsClass *c = u.AddClass("TfrxBDEkbmMemTable", "TfrxCustomDataset", TfrxBDEkbmMemTable::StaticClass());
  auto call = [](TObject *o, const TfsClass *, const std::string &name, TfsArgs &a) -> TfsValue {
    auto *m = As<TfrxBDEkbmMemTable>(o);
    const int type = static_cast<int>(a[1].AsInt()), size = static_cast<int>(a[2].AsInt()),
              sub = static_cast<int>(a[3].AsInt());
    TField *f = nullptr;
    if (name == "CREATEFIELD")
      f = m->CreateField(a[0].AsString(), type, size, sub, a[4].AsString());
    else if (name == "CREATELOOKUPFIELD")
      f = m->CreateLookupField(a[0].AsString(), type, size, sub, a[4].AsString(), a[5].AsString(), a[6].AsString(),
                               a[7].AsString(), dynamic_cast<TDataSet *>(a[8].AsObject()));
    return f ? TfsValue::Obj(f) : TfsValue::Int(0);
  };
  c->AddMethod("function CreateField(ColumnName: string; FieldType: TFieldType;FLDSize: integer; "
               "FLDSubType: integer;Mask: string): TField;",
               call);
  c->AddMethod("function CreateLookupField(ColumnName: string; FieldType: TFieldType;FLDSize: integer; "
               "FLDSubType: integer; Mask: string;KeyFields, LookUpKeyFields, LookupResultField: string;"
               "LookupDataSet: TDataSet): TField;",
               call);
  c->AddProperty("kbmMemTable", "TkbmMemTable", [](TObject *o, const TfsClass *, const std::string &) {
    return TfsValue::Obj(As<TfrxBDEkbmMemTable>(o)->kbmMemTable());
  });
  c->AddProperty("frxFields", "TfrxFields", [](TObject *o, const TfsClass *, const std::string &) {
    return TfsValue::Obj(As<TfrxBDEkbmMemTable>(o)->frxFields());
  });
}

// A data set's state as scripts test it: 1 inactive, 2 browse, 4 edit, 8 insert, else 0.
int StateBits(TDataSetState s) {
  switch (s) {
  case dsInactive: return 1;
  case dsBrowse: return 2;
  case dsEdit: return 4;
  case dsInsert: return 8;
  default: return 0;
  }
}

void FieldExtras(TfsScript &u) {
  DataSetChain(u);
  u.AddEnum("TFieldKind", "fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate");
  u.AddEnum("TDataSetState", "dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, "
                             "dsOldValue, dsCurValue, dsBlockRead, dsInternalCalc, dsOpening");
  u.AddEnum("TIndexOptions", "ixPrimary, ixUnique, ixDescending, ixCaseInsensitive,ixExpression, ixNonMaintained");
  u.AddClass("TField", "TComponent", TField::StaticClass())
      ->AddProperty(
          "Dataset", "TDataset",
          [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Obj(As<TField>(o)->DataSet()); },
          [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
            As<TField>(o)->SetDataSet(dynamic_cast<TDataSet *>(v.AsObject()));
          });
  // Declared for stored scripts; they read 0 and ignore what is written.
  TfsClass *def = u.AddClass("TFieldDef", "TCollectionItem");
  auto zero = [](TObject *, const TfsClass *, const std::string &) { return TfsValue::Int(0); };
  auto ignore = [](TObject *, const TfsClass *, const std::string &, const TfsValue &) {};
  def->AddProperty("FieldKind", "Integer", zero, ignore);
  for (const char *name : {"KeyFields", "LookupKeyFields", "LookupResultField"})
    def->AddProperty(name, "String", zero, ignore);
  u.AddClass("TDataSet", "TComponent", TDataSet::StaticClass())
      ->AddProperty("State", "TDatasetState", [](TObject *o, const TfsClass *, const std::string &) {
        return TfsValue::Int(StateBits(As<TDataSet>(o)->State()));
      });
}

// The memory tables.
void MemTables(TfsScript &u) {
  DataSetChain(u);
  u.AddEnum("TkbmMemTableStorageType", "mtstDataSet,mtstStream,mtstBinaryStream,mtstFile,mtstBinaryFile");
  u.AddEnum("TkbmMemTableSaveFlag",
            "mtfSaveData, mtfSaveCalculated,mtfSaveLookup,mtfSaveNonVisible,mtfSaveBlobs,mtfSaveDef,mtfSaveIndexDef,"
            "mtfSkipRest,mtfSaveFiltered,mtfSaveInLocalFormat,mtfSaveIgnoreRange,mtfSaveIgnoreMasterDetail,"
            "mtfSaveDeltas,mtfSaveDontFilterDeltas, mtfSaveAppend,mtfSaveFieldKind,mtfSaveNoHeader");
  u.AddEnum("TkbmMemTableCopyTableOption",
            "mtcpoStructure,mtcpoOnlyActiveFields,mtcpoProperties,mtcpoLookup,mtcpoCalculated,mtcpoAppend,"
            "mtcpoFieldIndex");
  TfsClass *c = u.AddClass("TkbmCustomMemTable", "TDataset");
  auto call = [](TObject *o, const TfsClass *, const std::string &name, TfsArgs &a) -> TfsValue {
    auto *m = As<TkbmMemTable>(o);
    if (name == "LOADFROMDATASET")
      m->LoadFromDataSet(As<TDataSet>(a[0].AsObject()), static_cast<unsigned>(a[1].AsInt()) & 0x7Fu);
    else if (name == "ADDINDEX")
      m->AddIndex(a[0].AsString(), a[1].AsString(), static_cast<unsigned>(a[2].AsInt()) & 0x3Fu);
    else if (name == "DELETEINDEX")
      m->DeleteIndex(a[0].AsString());
    else if (name == "UPDATEINDEXES")
      m->UpdateIndexes();
    return TfsValue::Int(0);
  };
  c->AddMethod("procedure LoadFromDataSet(Source:TDataSet; CopyOptions:Integer)", call);
  c->AddMethod("procedure AddIndex(const Name, Fields: string; Options: TIndexOptions)", call);
  c->AddMethod("procedure DeleteIndex(const Name:string)", call);
  c->AddMethod("procedure UpdateIndexes", call);
  u.AddClass("TNamedItem", "TCollectionItem");
  u.AddClass("TIndexDef", "TNamedItem");
  u.AddClass("TDefCollection", "TCollection");
  u.AddClass("TIndexDefs", "TDefCollection");
  u.AddClass("TkbmMemTable", "TkbmCustomMemTable", TkbmMemTable::StaticClass());
}

} // namespace

namespace tl::reportdata {
void RegisterScriptModules() {
  static std::once_flag once;
  std::call_once(once, [] {
    fsAddRegistration(DatabaseWrappers);
    fsAddRegistration(ReportDataComponents);
    fsAddRegistration(MemTableComponent);
    fsAddRegistration(FieldExtras);
    fsAddRegistration(MemTables);
  });
}
} // namespace tl::reportdata
