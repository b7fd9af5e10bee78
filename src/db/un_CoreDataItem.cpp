#include "db/un_CoreDataItem.h"

#include "platform/db/DB.h"
#include "platform/rtl/ScopeGuard.h"

TL_IMPLEMENT_CREATABLE(TCoreDataItem, TDataItem)

TL_PUBLISHED(TCoreDataItem) {
  P.Integer("Value", &TCoreDataItem::Value, &TCoreDataItem::Value);
  P.String("TypeGroup", [](const TCoreDataItem *d) { return d->TypeGroup(); }, &TCoreDataItem::SetTypeGroup);
  P.String("Description", &TCoreDataItem::Description, &TCoreDataItem::Description);
}

TCoreDataItem::TCoreDataItem() { Initialize(); }

TCoreDataItem::~TCoreDataItem() { Finalize(); }

void TCoreDataItem::Initialize() {
  Finalize();
  Reference = -1;
  FTypeGroup.clear();
  Value = -1;
  Description.clear();
  FStructure = CreateStructure();
  AddRefItem(FStructure);
}

void TCoreDataItem::Finalize() {
  DropGroupFilter();
  ReleaseItem(FStructure);
  FStructure = nullptr;
}

TDataStructure *TCoreDataItem::CreateStructure() {
  auto *s = new TDataStructure();
  s->TableName = "TBL_DESCRIPTIONS";
  // The generator's name in the database is spelled so.
  s->GeneratorName = "GN_DESCRIPTOINS";
  s->SetKeyField("DS_ID", "ID");
  s->AddField("DS_GROUP", "SelectionGroup", dftString);
  s->AddField("DS_VALUE", "SelectionValue", dftInteger);
  s->AddField("DS_DESCRIPTION", "Description", dftString);
  return s;
}

void TCoreDataItem::DropGroupFilter() {
  if (!FGroupFilter)
    return;
  if (FStructure)
    FStructure->WhereClause().RemoveFilter(FGroupFilter);
  FGroupFilter->Release();
  FGroupFilter = nullptr;
}

void TCoreDataItem::SetTypeGroup(const std::string &group) {
  DropGroupFilter();
  FTypeGroup = group.substr(0, 255);
  if (FTypeGroup.empty() || !FStructure)
    return;
  FGroupFilter = new TWhereFilter("DS_GROUP", loEqual, FTypeGroup);
  FGroupFilter->QuoteValue = true;
  FGroupFilter->AddRef();
  FStructure->WhereClause().AddFilter(FGroupFilter);
}

void TCoreDataItem::LoadByGroupValue(int value, const std::string &group) {
  auto *byGroup = new TWhereFilter("DS_GROUP", loEqual, group);
  byGroup->QuoteValue = true;
  auto *both = new TWhereFilterGroup();
  both->AddRef();
  both->Conjunction = fcAnd;
  both->AddFilter(byGroup);
  both->AddFilter(new TWhereFilter("DS_VALUE", loEqual, std::to_string(value)));
  FStructure->WhereClause().AddGroup(both);
  tl::ScopeExit remove([&] {
    FStructure->WhereClause().RemoveGroup(both);
    both->Release();
  });
  LoadWithSelect();
}

void TCoreDataItem::LoadFromDataSet(TDataSet *dataSet) {
  SetID(dataSet->FieldByName("ID")->AsInteger());
  SetTypeGroup(dataSet->FieldByName("SelectionGroup")->AsString());
  Value = dataSet->FieldByName("SelectionValue")->AsInteger();
  Description = dataSet->FieldByName("Description")->AsString().substr(0, 255);
  if (GetState() != disStored)
    SetState(disChanged);
}

void TCoreDataItem::SaveToDataSet(TDataSet *dataSet) {
  dataSet->Insert();
  TDataStructure::SetFieldValue(dataSet, FStructure->KeyField(), GetID());
  TDataStructure::SetFieldValue(dataSet, FStructure->FindByDataName("SelectionGroup"), FTypeGroup);
  TDataStructure::SetFieldValue(dataSet, FStructure->FindByDataName("SelectionValue"), Value);
  TDataStructure::SetFieldValue(dataSet, FStructure->FindByDataName("Description"), Description);
  if (OnBeforePost && !OnBeforePost(dataSet))
    return;
  dataSet->Post();
}

void TCoreDataItem::SetParams(TUniQvQuery *query) {
  // A delete statement names only the key; the other parameters are set where they occur.
  const auto set = [query](const char *name, const Variant &v, bool integer) {
    if (TParam *p = query->Params().FindParam(name))
      integer ? p->SetAsInteger(v.AsInteger()) : p->SetAsString(v.AsString());
  };
  set("ID", GetID(), true);
  set("SelectionGroup", FTypeGroup, false);
  set("SelectionValue", Value, true);
  set("Description", Description, false);
}

TdocCompareResult TCoreDataItem::CompareTo(TObject *item) {
  auto *other = dynamic_cast<TCoreDataItem *>(item);
  if (!other)
    throw EInvalidCast("Invalid typecast. TCoreDataItem expected");
  const uint8_t byGroup = CompareStrValues(FTypeGroup, other->FTypeGroup);
  if (byGroup != 1)
    return static_cast<TdocCompareResult>(byGroup);
  return static_cast<TdocCompareResult>(CompareIntValues(Value, other->Value));
}

void TCoreDataItem::Assign(TObject *source) {
  auto *other = dynamic_cast<TCoreDataItem *>(source);
  if (!other)
    throw EInvalidCast("Invalid typecast. TCoreDataItem expected");
  SetID(other->GetID());
  SetTypeGroup(other->FTypeGroup);
  Value = other->Value;
  Description = other->Description;
  SetState(other->GetState());
}
