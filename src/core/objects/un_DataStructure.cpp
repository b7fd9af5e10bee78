#include "core/objects/un_DataStructure.h"

#include "platform/db/DB.h"

TL_IMPLEMENT_CREATABLE(TDataField, TdocOrderedItem)
TL_IMPLEMENT_CREATABLE(TDataStructure, TdocList)

namespace {

tl::TGeneratorFunction &GeneratorFunction() {
  static tl::TGeneratorFunction f;
  return f;
}

std::string Cut(const std::string &s) { return s.substr(0, 255); }

} // namespace

void tl::SetGeneratorFunction(TGeneratorFunction f) { GeneratorFunction() = std::move(f); }

uint8_t CompareIntValues(int a, int b) { return a < b ? 0 : (a == b ? 1 : 2); }
uint8_t CompareInt64Values(int64_t a, int64_t b) { return a < b ? 0 : (a == b ? 1 : 2); }
uint8_t CompareStrValues(const std::string &a, const std::string &b) {
  const int c = a.compare(b);
  return c < 0 ? 0 : (c == 0 ? 1 : 2);
}

TDataField::TDataField(const std::string &fieldName, const std::string &dataName, int dataType)
    : DataName(dataName.substr(0, 255)), FieldName(fieldName.substr(0, 255)), DataType(dataType) {}

TdocCompareResult TDataField::CompareTo(TObject *item) {
  auto *other = CheckedCast<TDataField>(item);
  return static_cast<TdocCompareResult>(CompareStrValues(DataName, other->DataName));
}

TDataStructure::TDataStructure() : FWhereClause(std::make_unique<TWhereClause>()) {}

TDataStructure::~TDataStructure() { SetKeyField(nullptr); }

void TDataStructure::SetKeyField(TDataField *field) { AssignItem(FKeyField, field); }

void TDataStructure::SetKeyField(const std::string &fieldName, const std::string &dataName) {
  SetKeyField(new TDataField(fieldName, dataName, dftInteger));
}

bool TDataStructure::AddField(const std::string &fieldName, const std::string &dataName, int dataType) {
  Add(new TDataField(fieldName, dataName, dataType));
  return true;
}

std::vector<TDataField *> TDataStructure::Fields() const {
  std::vector<TDataField *> v;
  for (TObject *o : Snapshot()) v.push_back(static_cast<TDataField *>(o));
  return v;
}

TDataField *TDataStructure::FindByDataName(const std::string &dataName) const {
  for (TDataField *f : Fields()) {
    if (f->DataName == dataName) return f;
    if (SameText(f->DataName, dataName)) throw EConvertError("DataName are aqual but CompareStr returns not 0");
  }
  return nullptr;
}

std::string TDataStructure::FieldNameOf(const std::string &dataName) const {
  TDataField *f = FindByDataName(dataName);
  if (!f) throw EConvertError(Format("%s has no corresponding datafield in this structure", {dataName}));
  return f->FieldName;
}

bool TDataStructure::SetFieldValue(TDataSet *dataSet, const TDataField *field, const Variant &value) {
  TField *f = dataSet->FindField(field->DataName);
  if (!f) f = dataSet->FindField(field->FieldName);
  if (!f) return false;
  f->SetValue(value);
  return true;
}

int TDataStructure::NextID() const {
  if (GeneratorName.empty()) throw EIncompleteData("No generator name is specified");
  if (!GeneratorFunction()) throw EIncompleteData("No database is available to number the row");
  return GeneratorFunction()(GeneratorName);
}

TField *TDataStructure::CreateMemTableField(TDataSet *table, const TDataField *field, bool useFieldName) {
  TField *f;
  switch (field->DataType) {
  case dftInteger: f = new TIntegerField(table); break;
  case dftFloat: f = new TFloatField(table); break;
  case dftDateTime: f = new TDateTimeField(table); break;
  case dftBoolean: f = new TBooleanField(table); break;
  case dftBlob: f = new TBlobField(table); break;
  case dftString:
    f = new TStringField(table);
    f->SetSize(255);
    break;
  default:
    throw EConvertError(Format("Fields of type %u are not supported", {static_cast<unsigned>(field->DataType)}));
  }
  const std::string name = useFieldName ? field->FieldName : field->DataName;
  f->SetFieldName(name);
  f->SetName(table->Name() + name);
  f->SetDataSet(table);
  return f;
}

void TDataStructure::CreateMemTableFields(TDataSet *table, bool useFieldName) const {
  if (FKeyField) CreateMemTableField(table, FKeyField, useFieldName);
  for (TDataField *f : Fields())
    if (f->DataType != dftBlob) CreateMemTableField(table, f, useFieldName);
}

void TDataStructure::CheckComplete() const {
  if (IsEmpty()) throw EIncompleteData("The objects datastructure is undefined");
  if (TableName.empty()) throw EIncompleteData("No table name is specified");
  if (!FKeyField) throw EIncompleteData("No key field is specified");
}

std::unique_ptr<TSelectSQL> TDataStructure::BuildSelectSQL() const {
  CheckComplete();
  auto sql = std::make_unique<TSelectSQL>();
  sql->Add("select");
  sql->Add(Cut(FKeyField->FieldName + " as " + FKeyField->DataName + ","));
  const auto fields = Fields();
  for (size_t i = 0; i < fields.size(); ++i)
    sql->Add(Cut(fields[i]->FieldName + " as " + fields[i]->DataName + (i + 1 < fields.size() ? "," : "")));
  sql->Add("from " + TableName);
  if (FWhereClause->Count() > 0) sql->Add(FWhereClause->GetSQLText());
  return sql;
}

std::unique_ptr<TInsertSQL> TDataStructure::BuildInsertSQL() const {
  CheckComplete();
  auto sql = std::make_unique<TInsertSQL>();
  const auto fields = Fields();
  sql->Add("insert into " + TableName + " (" + FKeyField->FieldName + ", ");
  for (size_t i = 0; i < fields.size(); ++i) sql->Add(Cut(fields[i]->FieldName + (i + 1 < fields.size() ? ", " : ")")));
  sql->Add("values (:" + FKeyField->DataName + ", ");
  for (size_t i = 0; i < fields.size(); ++i) sql->Add(Cut(":" + fields[i]->DataName + (i + 1 < fields.size() ? ", " : ")")));
  return sql;
}

std::unique_ptr<TUniUpdateSql> TDataStructure::BuildUpdateSQL() const {
  CheckComplete();
  auto sql = std::make_unique<TUniUpdateSql>();
  const auto fields = Fields();
  sql->Add("update " + TableName);
  sql->Add("set");
  for (size_t i = 0; i < fields.size(); ++i)
    sql->Add(Cut(fields[i]->FieldName + " = :" + fields[i]->DataName + (i + 1 < fields.size() ? "," : "")));
  sql->Add("where (" + FKeyField->FieldName + " = :" + FKeyField->DataName + ")");
  return sql;
}

std::unique_ptr<TDeleteSQL> TDataStructure::BuildDeleteSQL() const {
  CheckComplete();
  auto sql = std::make_unique<TDeleteSQL>();
  sql->Add("delete from " + TableName);
  sql->Add("where (" + FKeyField->FieldName + " = :" + FKeyField->DataName + ")");
  return sql;
}
