#include "relations/un_Address.h"

#include "core/objects/un_DataStructure.h"
#include "core/objects/un_WhereFilter.h"
#include "platform/db/DB.h"
#include "platform/rtl/ScopeGuard.h"

TL_IMPLEMENT_CREATABLE(TAddressKind, TCoreDataItem)
TL_IMPLEMENT_CREATABLE(TCountry, TCoreDataItem)
TL_IMPLEMENT_CREATABLE(TAddress, TStructuredDataItem)
TL_IMPLEMENT_CREATABLE(TAddressList, TDataList)

TL_PUBLISHED(TAddress) {
  P.String("Street", &TAddress::Street, &TAddress::Street);
  P.String("HouseNumber", &TAddress::HouseNumber, &TAddress::HouseNumber);
  P.String("HouseNumberSuffix", &TAddress::HouseNumberSuffix, &TAddress::HouseNumberSuffix);
  P.String("ZipCode", &TAddress::ZipCode, &TAddress::ZipCode);
  P.String("City", &TAddress::City, &TAddress::City);
  P.String("CityState", &TAddress::CityState, &TAddress::CityState);
  P.String("Attention", &TAddress::Attention, &TAddress::Attention);
  P.Integer("ResourceID", &TAddress::ResourceID, &TAddress::ResourceID);
  P.Integer("ResourceKind", &TAddress::ResourceKind, &TAddress::ResourceKind);
}

TAddressKind::TAddressKind() { SetTypeGroup("AT"); }
void TAddressKind::Initialize() {
  TCoreDataItem::Initialize();
  SetTypeGroup("AT");
}

TCountry::TCountry() { SetTypeGroup("LND"); }
void TCountry::Initialize() {
  TCoreDataItem::Initialize();
  SetTypeGroup("LND");
}

TAddress::TAddress() { Initialize(); }
TAddress::~TAddress() { Finalize(); }

void TAddress::Initialize() {
  Street = HouseNumber = HouseNumberSuffix = ZipCode = City = CityState = Attention = "";
  ResourceID = -1;
  ResourceKind = -1;
  SetCountry(new TCountry());
  SetKind(new TAddressKind());
}

void TAddress::Finalize() {
  SetCountry(nullptr);
  SetKind(nullptr);
}

void TAddress::SetCountry(TCountry *country) { AssignItem(FCountry, country); }
void TAddress::SetKind(TAddressKind *kind) { AssignItem(FKind, kind); }

void TAddress::AssignFrom(const TAddress &other) {
  SetID(other.GetID());
  Street = other.Street;
  HouseNumber = other.HouseNumber;
  HouseNumberSuffix = other.HouseNumberSuffix;
  ZipCode = other.ZipCode;
  City = other.City;
  CityState = other.CityState;
  Attention = other.Attention;
  ResourceID = other.ResourceID;
  ResourceKind = other.ResourceKind;
  SetCountry(other.FCountry);
  SetKind(other.FKind);
}

TdocCompareResult TAddress::CompareTo(TObject *item) {
  auto *other = dynamic_cast<TAddress *>(item);
  if (!other)
    throw EInvalidCast("Invalid typecast. TAddress expected.");
  TdocCompareResult r = crEqual;
  if (FKind && other->FKind)
    r = FKind->CompareTo(other->FKind);
  if (r != crEqual)
    return r;
  for (auto [a, b] : {std::pair{&ZipCode, &other->ZipCode}, {&HouseNumber, &other->HouseNumber},
                      {&HouseNumberSuffix, &other->HouseNumberSuffix}}) {
    const uint8_t c = CompareStrValues(*a, *b);
    if (c != 1)
      return static_cast<TdocCompareResult>(c);
  }
  return crEqual;
}

void TAddress::SetParams(TUniQvQuery *query) {
  const auto set = [query](const char *name, const Variant &v) {
    if (TParam *p = query->Params().FindParam(name))
      p->SetValue(v);
  };
  set("ID", GetID());
  set("Street", Street);
  set("HouseNumber", HouseNumber);
  set("HouseNumberSuffix", HouseNumberSuffix);
  set("ZipCode", ZipCode);
  set("City", City);
  set("State", CityState);
  set("Country", FCountry ? FCountry->Value : -1);
  set("Attention", Attention);
  set("Kind", FKind ? FKind->Value : -1);
  set("ResourceID", ResourceID);
  set("ResourceKind", ResourceKind);
}

void TAddress::LoadFromDataSet(TDataSet *dataSet) {
  SetID(dataSet->FieldByName("ID")->AsInteger());
  Street = dataSet->FieldByName("Street")->AsString();
  HouseNumber = dataSet->FieldByName("HouseNumber")->AsString();
  HouseNumberSuffix = dataSet->FieldByName("HouseNumberSuffix")->AsString();
  ZipCode = dataSet->FieldByName("ZipCode")->AsString();
  City = dataSet->FieldByName("City")->AsString();
  CityState = dataSet->FieldByName("State")->AsString();
  const int country = dataSet->FieldByName("Country")->AsInteger();
  Attention = dataSet->FieldByName("Attention")->AsString();
  const int kind = dataSet->FieldByName("Kind")->AsInteger();
  ResourceID = dataSet->FieldByName("ResourceID")->IsNull() ? -1 : dataSet->FieldByName("ResourceID")->AsInteger();
  ResourceKind = dataSet->FieldByName("ResourceKind")->IsNull() ? -1 : dataSet->FieldByName("ResourceKind")->AsInteger();
  // The description items keep the stored value also when the description is unknown.
  FCountry->Value = country;
  FCountry->LoadByGroupValue(country, "LND");
  FCountry->Value = country;
  FKind->Value = kind;
  FKind->LoadByGroupValue(kind, "AT");
  FKind->Value = kind;
  if (GetState() != disStored)
    SetState(disChanged);
}

void TAddress::SaveToDataSet(TDataSet *dataSet) {
  // An address outside a list writes by the list's structure.
  TAddressList fallback;
  TDataStructure *s = Structure() ? Structure() : fallback.Structure();
  dataSet->Insert();
  TDataStructure::SetFieldValue(dataSet, s->KeyField(), GetID());
  const std::pair<const char *, Variant> values[] = {
      {"Street", Street},   {"HouseNumber", HouseNumber}, {"HouseNumberSuffix", HouseNumberSuffix},
      {"ZipCode", ZipCode}, {"City", City},               {"State", CityState},
      {"Country", FCountry ? FCountry->Value : -1},       {"Attention", Attention},
      {"Kind", FKind ? FKind->Value : -1},                {"ResourceID", ResourceID},
      {"ResourceKind", ResourceKind}};
  for (const auto &[name, value] : values)
    TDataStructure::SetFieldValue(dataSet, s->FindByDataName(name), value);
  dataSet->Post();
}

TAddress *TAddress::CreateFromDataSet(TDataSet *dataSet) {
  auto *a = new TAddress();
  try {
    a->LoadRow(dataSet);
  } catch (...) {
    a->Free();
    throw;
  }
  return a;
}

TDataStructure *TAddressList::CreateStructure() {
  auto *s = new TDataStructure();
  s->TableName = "TBL_ADR_CITY";
  s->GeneratorName = "GN_ADR_CITY";
  s->SetKeyField("AW_ID", "ID");
  const std::pair<const char *, const char *> strings[] = {
      {"AW_STREET", "Street"}, {"AW_HOUSENUMBER", "HouseNumber"}, {"AW_HOUSE_NUMBER_SUFFIX", "HouseNumberSuffix"},
      {"AW_ZIPCODE", "ZipCode"}, {"AW_CITY", "City"}, {"AW_STATE", "State"}};
  for (const auto &[field, name] : strings)
    s->AddField(field, name, dftString);
  s->AddField("AW_COUNTRY", "Country", dftInteger);
  s->AddField("AW_TAV", "Attention", dftString);
  s->AddField("AW_KIND", "Kind", dftInteger);
  s->AddField("AW_RESOURCE_ID", "ResourceID", dftInteger);
  s->AddField("AW_RESOURCE_KIND", "ResourceKind", dftInteger);
  return s;
}

void TAddressList::LoadForResource(int ResourceID, int ResourceKind) {
  Clear();
  TDataStructure *s = Structure();
  auto *group = new TWhereFilterGroup();
  group->AddRef();
  group->Conjunction = fcAnd;
  for (auto [column, value] : {std::pair{"AW_RESOURCE_ID", ResourceID}, {"AW_RESOURCE_KIND", ResourceKind}}) {
    auto *filter = new TWhereFilter(column, loEqual, "(" + std::to_string(value) + ")");
    filter->QuoteValue = false;
    group->AddFilter(filter);
  }
  s->WhereClause().AddGroup(group);
  tl::ScopeExit remove([&] {
    s->WhereClause().RemoveGroup(group);
    group->Release();
  });
  auto select = s->BuildSelectSQL();
  TUniQvQuery *q = Query();
  q->Close();
  q->SQL()->SetText(select->Text());
  q->Open();
  LoadFromDataSet(q);
  q->Close();
  q->SQL()->Clear();
}

bool TAddressList::LoadFromDataSet(TDataSet *dataSet) {
  bool all = true;
  const TBookmark mark = dataSet->GetBookmark();
  tl::ScopeExit back([&] {
    if (!dataSet->IsEmpty())
      dataSet->GotoBookmark(mark);
  });
  for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
    TAddress *a = TAddress::CreateFromDataSet(dataSet);
    if ((OnAcceptItem && !OnAcceptItem(a)) || !Add(a)) {
      a->Free();
      all = false;
    }
  }
  return all;
}
