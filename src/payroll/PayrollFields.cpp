#include "payroll/PayrollFields.h"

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
