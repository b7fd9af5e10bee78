#include "payroll/PayrollFields.h"

#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

namespace tl::payroll {

void MakeFieldsPersistent(TDataSet *dataSet, TComponent *owner) {
  if (dataSet->FieldCount() > 0 && !dataSet->DefaultFields())
    return;
  const bool wasActive = dataSet->Active();
  dataSet->Open();
  std::vector<std::pair<std::string, std::pair<TFieldType, int>>> defs;
  for (int i = 0; i < dataSet->FieldDefs().Count(); ++i) {
    TFieldDef *d = dataSet->FieldDefs()[i];
    defs.push_back({d->Name(), {d->DataType(), d->Size()}});
  }
  dataSet->Close();
  for (const auto &[name, type] : defs) {
    TField *f = CreateFieldOfType(type.first, owner);
    f->SetFieldName(name);
    if (type.second > 0 && (type.first == ftString || type.first == ftWideString || type.first == ftFixedChar))
      f->SetSize(type.second);
    f->SetDataSet(dataSet);
  }
  if (wasActive)
    dataSet->Open();
}

TField *AddCalculatedString(TDataSet *dataSet, TComponent *owner, const std::string &name, int size) {
  auto *f = new TStringField(owner);
  f->SetFieldName(name);
  f->SetSize(size);
  f->SetFieldKind(fkCalculated);
  f->SetDataSet(dataSet);
  return f;
}

bool ReadsTrue(const TField *field) { return field && UpperCase(Trim(field->AsString())) == "T"; }

} // namespace tl::payroll

TUniQvTable *tl::payroll::MakeTableWithSource(TComponent *owner, const char *name, const char *tableName,
                                              const char *order) {
  auto *t = new TUniQvTable(owner);
  t->SetName(name);
  t->SetDatabaseName(DefaultDatabaseName);
  t->SetTableName(tableName);
  t->SetOrderFields(order);
  auto *ds = new TDataSource(owner);
  ds->SetName(std::string("DS_") + name);
  ds->SetDataSet(t);
  return t;
}
