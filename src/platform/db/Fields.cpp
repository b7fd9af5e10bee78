// Fields and field definitions.

#include <algorithm>
#include <cmath>

#include "platform/db/DB.h"

// ---------------------------------------------------------------- helpers

[[noreturn]] void DatabaseError(const std::string &message) { throw EDatabaseError(message); }

[[noreturn]] void DatabaseErrorFmt(std::string_view fmt, const std::vector<TVarRec> &args) {
  throw EDatabaseError(Format(fmt, args));
}

std::string FieldTypeName(TFieldType t) {
  static const char *names[] = {"ftUnknown",  "ftString",    "ftSmallint", "ftInteger", "ftWord",
                                "ftBoolean",  "ftFloat",     "ftCurrency", "ftBCD",     "ftDate",
                                "ftTime",     "ftDateTime",  "ftBytes",    "ftVarBytes", "ftAutoInc",
                                "ftBlob",     "ftMemo",      "ftGraphic",  "ftFmtMemo", "ftFixedChar",
                                "ftWideString", "ftLargeint", "ftVariant", "ftGuid",    "ftTimeStamp",
                                "ftFMTBcd",   "ftWideMemo"};
  int i = static_cast<int>(t);
  if (i < 0 || i >= static_cast<int>(std::size(names))) return "ftUnknown";
  return names[i];
}

bool IsBlobType(TFieldType t) {
  return t == ftBlob || t == ftMemo || t == ftGraphic || t == ftFmtMemo || t == ftWideMemo;
}

namespace {

bool IsStringType(TFieldType t) {
  switch (t) {
  case ftString: case ftFixedChar: case ftWideString: case ftGuid: case ftBytes: case ftVarBytes:
  case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftWideMemo:
    return true;
  default:
    return false;
  }
}

bool IsIntType(TFieldType t) {
  return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}

bool IsFloatType(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftFMTBcd || t == ftBCD; }

bool IsDateType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp; }

} // namespace

namespace tl {

std::vector<std::string> SplitFieldNames(std::string_view names) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : names) {
    if (c == ';') {
      std::string t = Trim(cur);
      if (!t.empty()) out.push_back(t);
      cur.clear();
    } else {
      cur += c;
    }
  }
  std::string t = Trim(cur);
  if (!t.empty()) out.push_back(t);
  return out;
}

Variant NormalizeFieldValue(TFieldType type, const Variant &v) {
  if (v.IsNullOrEmpty()) return ::Null;
  TVarType vt = v.VarType();
  switch (type) {
  case ftString: case ftFixedChar: case ftWideString: case ftGuid: case ftBytes: case ftVarBytes:
  case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftWideMemo:
    if (v.IsString()) return v;
    return Variant(v.AsString());
  case ftSmallint: case ftInteger: case ftWord: case ftAutoInc:
    if (vt == varInteger) return v;
    if (v.IsString()) {
      std::string s = Trim(v.AsString());
      int64_t i;
      if (!TryStrToInt64(s, i)) throw EConvertError(Format("'%s' is not a valid integer value", {s}));
      return Variant(static_cast<int>(i));
    }
    if (vt == varDouble || vt == varSingle || vt == varCurrency || vt == varDate)
      return Variant(static_cast<int>(std::nearbyint(v.AsFloat())));
    return Variant(v.AsInteger());
  case ftLargeint:
    if (vt == varInt64) return v;
    if (v.IsString()) {
      std::string s = Trim(v.AsString());
      int64_t i;
      if (!TryStrToInt64(s, i)) throw EConvertError(Format("'%s' is not a valid integer value", {s}));
      return Variant(static_cast<long long>(i));
    }
    if (vt == varDouble || vt == varSingle || vt == varCurrency)
      return Variant(static_cast<long long>(std::nearbyint(v.AsFloat())));
    return Variant(static_cast<long long>(v.AsInt64()));
  case ftFloat: case ftCurrency: case ftFMTBcd:
    if (vt == varDouble) return v;
    if (v.IsString()) {
      std::string s = Trim(v.AsString());
      double d;
      if (!TryStrToFloat(s, d)) throw EConvertError(Format("'%s' is not a valid floating point value", {s}));
      return Variant(d);
    }
    return Variant(v.AsFloat());
  case ftBCD:
    if (vt == varCurrency) return v;
    if (v.IsString()) {
      std::string s = Trim(v.AsString());
      double d;
      if (!TryStrToFloat(s, d)) throw EConvertError(Format("'%s' is not a valid floating point value", {s}));
      return Variant(Currency(d));
    }
    if (vt == varInteger || vt == varSmallint || vt == varInt64 || vt == varByte || vt == varWord ||
        vt == varLongWord || vt == varShortInt)
      return Variant(Currency(static_cast<int64_t>(v.AsInt64())));
    return Variant(v.AsCurrency());
  case ftBoolean:
    if (vt == varBoolean) return v;
    if (v.IsString()) {
      std::string s = Trim(v.AsString());
      bool b;
      if (SameText(s, "T") || SameText(s, "Y") || SameText(s, "J")) return Variant(true);
      if (SameText(s, "F") || SameText(s, "N")) return Variant(false);
      b = StrToBool(s);
      return Variant(b);
    }
    return Variant(v.AsBoolean());
  case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
    if (vt == varDate) return v;
    if (v.IsString()) {
      std::string s = Trim(v.AsString());
      TDateTime d;
      if (type == ftTime ? TryStrToTime(s, d) : TryStrToDateTime(s, d)) return Variant::FromDate(d);
      if (TryStrToDate(s, d)) return Variant::FromDate(d);
      throw EConvertError(Format("'%s' is not a valid date and time", {s}));
    }
    return Variant::FromDate(v.AsDateTime());
  default:
    return v;
  }
}

} // namespace tl

// ---------------------------------------------------------------- TFieldDefs

TFieldDefs::TFieldDefs(const TFieldDefs &o) { *this = o; }

TFieldDefs &TFieldDefs::operator=(const TFieldDefs &o) {
  if (this == &o) return *this;
  FItems.clear();
  for (const auto &d : o.FItems) {
    auto n = std::make_unique<TFieldDef>(*d);
    n->FFieldNo = static_cast<int>(FItems.size()) + 1;
    FItems.push_back(std::move(n));
  }
  return *this;
}

TFieldDef *TFieldDefs::Add(const std::string &name, TFieldType type, int size, bool required) {
  if (IndexOf(name) >= 0) DatabaseErrorFmt("Duplicate field name '%s'", {name});
  auto d = std::make_unique<TFieldDef>(name, type, size, required);
  if (type == ftBCD || type == ftFMTBcd) {
    d->SetScale(size);
    d->SetPrecision(18);
  }
  d->FFieldNo = static_cast<int>(FItems.size()) + 1;
  FItems.push_back(std::move(d));
  return FItems.back().get();
}

TFieldDef *TFieldDefs::AddFieldDef() {
  auto d = std::make_unique<TFieldDef>();
  d->FFieldNo = static_cast<int>(FItems.size()) + 1;
  FItems.push_back(std::move(d));
  return FItems.back().get();
}

TFieldDef *TFieldDefs::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FItems[index].get();
}

int TFieldDefs::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameText(FItems[i]->Name(), name)) return static_cast<int>(i);
  return -1;
}

TFieldDef *TFieldDefs::Find(std::string_view name) const {
  int i = IndexOf(name);
  if (i < 0) DatabaseErrorFmt("Field '%s' not found", {std::string(name)});
  return FItems[i].get();
}

void TFieldDefs::Delete(int index) {
  Items(index);
  FItems.erase(FItems.begin() + index);
  for (size_t i = 0; i < FItems.size(); ++i) FItems[i]->FFieldNo = static_cast<int>(i) + 1;
}

// ---------------------------------------------------------------- TIndexDefs

TIndexDefs &TIndexDefs::operator=(const TIndexDefs &o) {
  if (this == &o) return *this;
  FItems.clear();
  for (const auto &d : o.FItems) FItems.push_back(std::make_unique<TIndexDef>(*d));
  return *this;
}

TIndexDef *TIndexDefs::Add(const std::string &name, const std::string &fields, TIndexOptions options) {
  int i = IndexOf(name);
  if (i >= 0) FItems.erase(FItems.begin() + i);
  FItems.push_back(std::make_unique<TIndexDef>(name, fields, options));
  return FItems.back().get();
}

TIndexDef *TIndexDefs::AddIndexDef() {
  FItems.push_back(std::make_unique<TIndexDef>());
  return FItems.back().get();
}

TIndexDef *TIndexDefs::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FItems[index].get();
}

int TIndexDefs::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameText(FItems[i]->Name(), name)) return static_cast<int>(i);
  return -1;
}

TIndexDef *TIndexDefs::Find(std::string_view name) const {
  int i = IndexOf(name);
  if (i < 0) DatabaseErrorFmt("Index '%s' not found", {std::string(name)});
  return FItems[i].get();
}

void TIndexDefs::Delete(int index) {
  Items(index);
  FItems.erase(FItems.begin() + index);
}

// ---------------------------------------------------------------- TFields

TField *TFields::Fields(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FList[index];
}

TField *TFields::FindField(std::string_view name) const {
  for (TField *f : FList)
    if (SameText(f->FieldName(), name)) return f;
  return nullptr;
}

TField *TFields::FieldByName(std::string_view name) const {
  TField *f = FindField(name);
  if (!f) DatabaseErrorFmt("Field '%s' not found", {std::string(name)});
  return f;
}

TField *TFields::FieldByNumber(int fieldNo) const {
  for (TField *f : FList)
    if (f->FieldNo() == fieldNo) return f;
  return nullptr;
}

int TFields::IndexOf(const TField *f) const {
  auto it = std::find(FList.begin(), FList.end(), f);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

void TFields::GetFieldNames(TStrings *list) const {
  if (!list) return;
  list->BeginUpdate();
  list->Clear();
  for (TField *f : FList) list->Add(f->FieldName());
  list->EndUpdate();
}

void TFields::Remove(TField *f) {
  auto it = std::find(FList.begin(), FList.end(), f);
  if (it != FList.end()) FList.erase(it);
}

// ---------------------------------------------------------------- TField

TL_IMPLEMENT_COMPONENT(TField, TComponent)

TL_PUBLISHED(TField) {
  P.String("FieldName", &TField::FieldName, &TField::SetFieldName);
  P.String("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel);
  P.Integer("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth);
  P.String("DisplayFormat", &TField::DisplayFormat, &TField::SetDisplayFormat);
  P.String("EditFormat", &TField::EditFormat, &TField::SetEditFormat);
  P.String("EditMask", &TField::EditMask, &TField::SetEditMask);
  P.Enum("FieldKind", &TField::FieldKind, &TField::SetFieldKind,
         {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc"}, "TFieldKind");
  P.Integer("Size", &TField::Size, &TField::SetSize);
  P.Boolean("Visible", &TField::Visible, &TField::SetVisible);
  P.Boolean("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly);
  P.Boolean("Required", &TField::Required, &TField::SetRequired);
  P.String("KeyFields", &TField::KeyFields, &TField::SetKeyFields);
  P.Object<TDataSet>("LookupDataSet", &TField::LookupDataSet, &TField::SetLookupDataSet);
  P.String("LookupKeyFields", &TField::LookupKeyFields, &TField::SetLookupKeyFields);
  P.String("LookupResultField", &TField::LookupResultField, &TField::SetLookupResultField);
  P.Object<TDataSet>("DataSet", &TField::DataSet, &TField::SetDataSet);
}

TField::TField(TComponent *owner) : TComponent(owner) {}

TField::TField(TComponent *owner, TFieldType type, int size) : TComponent(owner), FDataType(type), FSize(size) {}

TField::~TField() {
  if (FLookupDataSet) FLookupDataSet->RemoveFreeNotification(this);
  if (FDataSet) {
    FDataSet->FFields.Remove(this);
    FDataSet->RowsChanged(); // lookups that found this field find their fields again
  }
}

void TField::SetDataSet(TDataSet *ds) {
  if (ds == FDataSet) return;
  if ((ds && ds->Active()) || (FDataSet && FDataSet->Active()))
    DatabaseError("Cannot perform this operation on an open dataset");
  if (ds && !FFieldName.empty() && ds->FindField(FFieldName))
    DatabaseErrorFmt("Duplicate field name '%s'", {FFieldName});
  if (FDataSet) FDataSet->FFields.Remove(this);
  FDataSet = ds;
  if (ds) ds->FFields.Add(this);
}

void TField::SetFieldName(const std::string &n) {
  if (FDataSet && FDataSet->Active()) DatabaseError("Cannot perform this operation on an open dataset");
  FFieldName = n;
}

int TField::FieldNo() const {
  if (FFieldKind != fkData) return 0;
  if (FDataSet && FDataSet->Active()) return FSlot + 1;
  if (FDataSet) return FDataSet->FieldDefs().IndexOf(FFieldName) + 1;
  return 0;
}

int TField::Index() const { return FDataSet ? FDataSet->FFields.IndexOf(this) : -1; }

void TField::SetIndex(int index) {
  if (!FDataSet) return;
  auto &list = FDataSet->FFields.FList;
  int cur = FDataSet->FFields.IndexOf(this);
  if (cur < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, this);
  if (FDataSet->Active()) FDataSet->DataEvent(deLayoutChange);
}

int TField::DataSize() const { return FSize; }

int TField::DisplayWidth() const {
  if (FDisplayWidth > 0) return FDisplayWidth;
  if (IsStringType(FDataType) && !IsBlobType(FDataType)) return FSize > 0 ? FSize : 20;
  return 10;
}

void TField::SetDisplayFormat(const std::string &f) {
  FDisplayFormat = f;
  if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(deLayoutChange);
}

void TField::SetEditFormat(const std::string &f) { FEditFormat = f; }

void TField::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(deLayoutChange);
}

bool TField::CanModify() const {
  if (FReadOnly || Calculated()) return false;
  return FDataSet && FDataSet->CanModify();
}

void TField::SetLookupDataSet(TDataSet *ds) {
  if (FLookupDataSet == ds) return;
  if (FLookupDataSet) FLookupDataSet->RemoveFreeNotification(this);
  FLookupDataSet = ds;
  FLookupValues.clear();
  if (ds) ds->FreeNotification(this);
}

void TField::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FLookupDataSet) {
    FLookupDataSet = nullptr;
    FLookupValues.clear();
  }
}

Variant TField::Value() const {
  if (!FDataSet) return ::Null;
  return FDataSet->ReadField(this);
}

void TField::SetValue(const Variant &v) {
  if (!FDataSet) DatabaseErrorFmt("Field '%s' has no dataset", {DisplayName()});
  FDataSet->WriteField(this, v);
}

bool TField::IsNull() const { return Value().IsNullOrEmpty(); }

std::string TField::AsString() const {
  Variant v = Value();
  if (v.IsNullOrEmpty()) return "";
  return FormatValue(v, false);
}

void TField::SetAsString(const std::string &s) {
  if (IsStringType(FDataType) || FDataType == ftVariant) {
    SetValue(Variant(s));
    return;
  }
  std::string t = Trim(s);
  if (t.empty()) {
    SetValue(::Null);
    return;
  }
  if (IsIntType(FDataType)) {
    int64_t i;
    if (!TryStrToInt64(t, i)) throw EConvertError(Format("'%s' is not a valid integer value", {t}));
    SetValue(FDataType == ftLargeint ? Variant(static_cast<long long>(i)) : Variant(static_cast<int>(i)));
  } else if (IsFloatType(FDataType)) {
    double d;
    if (!TryStrToFloat(t, d)) throw EConvertError(Format("'%s' is not a valid floating point value", {t}));
    SetValue(Variant(d));
  } else if (IsDateType(FDataType)) {
    TDateTime d;
    bool ok = FDataType == ftTime   ? TryStrToTime(t, d)
              : FDataType == ftDate ? TryStrToDate(t, d)
                                    : (TryStrToDateTime(t, d) || TryStrToDate(t, d));
    if (!ok) {
      if (FDataType == ftTime) throw EConvertError(Format("'%s' is not a valid time", {t}));
      if (FDataType == ftDate) throw EConvertError(Format("'%s' is not a valid date", {t}));
      throw EConvertError(Format("'%s' is not a valid date and time", {t}));
    }
    SetValue(Variant::FromDate(d));
  } else if (FDataType == ftBoolean) {
    bool b;
    if (SameText(t, "True") || SameText(t, "T") || SameText(t, "Y") || SameText(t, "J") || t == "1") b = true;
    else if (SameText(t, "False") || SameText(t, "F") || SameText(t, "N") || t == "0") b = false;
    else throw EConvertError(Format("'%s' is not a valid boolean value", {t}));
    SetValue(Variant(b));
  } else {
    SetValue(Variant(s));
  }
}

int TField::AsInteger() const {
  Variant v = Value();
  if (v.IsNullOrEmpty()) return 0;
  if (v.IsString()) {
    std::string t = Trim(v.AsString());
    int i;
    if (!TryStrToInt(t, i)) throw EConvertError(Format("'%s' is not a valid integer value", {t}));
    return i;
  }
  if (v.VarType() == varDouble || v.VarType() == varCurrency || v.VarType() == varDate)
    return static_cast<int>(std::nearbyint(v.AsFloat()));
  return v.AsInteger();
}

void TField::SetAsInteger(int v) { SetValue(Variant(v)); }

int64_t TField::AsLargeInt() const {
  Variant v = Value();
  if (v.IsNullOrEmpty()) return 0;
  if (v.IsString()) {
    std::string t = Trim(v.AsString());
    int64_t i;
    if (!TryStrToInt64(t, i)) throw EConvertError(Format("'%s' is not a valid integer value", {t}));
    return i;
  }
  if (v.VarType() == varDouble || v.VarType() == varCurrency || v.VarType() == varDate)
    return static_cast<int64_t>(std::nearbyint(v.AsFloat()));
  return v.AsInt64();
}

void TField::SetAsLargeInt(int64_t v) { SetValue(Variant(static_cast<long long>(v))); }

double TField::AsFloat() const {
  Variant v = Value();
  if (v.IsNullOrEmpty()) return 0;
  if (v.IsString()) {
    std::string t = Trim(v.AsString());
    double d;
    if (!TryStrToFloat(t, d)) throw EConvertError(Format("'%s' is not a valid floating point value", {t}));
    return d;
  }
  return v.AsFloat();
}

void TField::SetAsFloat(double v) { SetValue(Variant(v)); }

Currency TField::AsCurrency() const {
  Variant v = Value();
  if (v.IsNullOrEmpty()) return Currency();
  if (v.VarType() == varCurrency) return v.AsCurrency();
  return Currency(AsFloat());
}

void TField::SetAsCurrency(Currency v) { SetValue(Variant(v)); }

TDateTime TField::AsDateTime() const {
  Variant v = Value();
  if (v.IsNullOrEmpty()) return 0;
  if (v.IsString()) {
    std::string t = Trim(v.AsString());
    TDateTime d;
    if (TryStrToDateTime(t, d) || TryStrToDate(t, d)) return d;
    throw EConvertError(Format("'%s' is not a valid date and time", {t}));
  }
  return v.AsDateTime();
}

void TField::SetAsDateTime(TDateTime v) { SetValue(Variant::FromDate(v)); }

bool TField::AsBoolean() const {
  Variant v = Value();
  if (v.IsNullOrEmpty()) return false;
  if (v.IsString()) {
    std::string t = Trim(v.AsString());
    if (SameText(t, "T") || SameText(t, "True") || SameText(t, "Y") || SameText(t, "J") || t == "1") return true;
    if (SameText(t, "F") || SameText(t, "False") || SameText(t, "N") || t == "0" || t.empty()) return false;
    throw EConvertError(Format("'%s' is not a valid boolean value", {t}));
  }
  return v.AsBoolean();
}

void TField::SetAsBoolean(bool v) { SetValue(Variant(v)); }

std::string TField::FormatValue(const Variant &v, bool display) const {
  (void)display;
  switch (FDataType) {
  case ftDate:
    return DateToStr(v.AsDateTime());
  case ftTime:
    return TimeToStr(v.AsDateTime());
  case ftDateTime: case ftTimeStamp:
    return DateTimeToStr(v.AsDateTime());
  case ftFloat: case ftCurrency: case ftFMTBcd: case ftBCD:
    return FloatToStr(v.AsFloat());
  case ftBoolean:
    return v.AsBoolean() ? "True" : "False";
  case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
    if (display && !FDisplayFormat.empty()) return FormatFloat(FDisplayFormat, v.AsFloat());
    if (!display && !FEditFormat.empty()) return FormatFloat(FEditFormat, v.AsFloat());
    return IntToStr(v.AsInt64());
  default:
    return v.AsString();
  }
}

std::string TField::Text() const {
  if (OnGetText) {
    std::string t;
    OnGetText(const_cast<TField *>(this), t, false);
    return t;
  }
  Variant v = Value();
  if (v.IsNullOrEmpty()) return "";
  return FormatValue(v, false);
}

void TField::SetText(const std::string &s) {
  if (OnSetText) OnSetText(this, s);
  else SetAsString(s);
}

std::string TField::DisplayText() const {
  if (OnGetText) {
    std::string t;
    OnGetText(const_cast<TField *>(this), t, true);
    return t;
  }
  Variant v = Value();
  if (v.IsNullOrEmpty()) {
    if (IsBlobType(FDataType)) return FormatValue(v, true);
    return "";
  }
  return FormatValue(v, true);
}

Variant TField::OldValue() const {
  if (!FDataSet) return ::Null;
  return FDataSet->OldFieldValue(this);
}

void TField::Assign(const TPersistent *source) {
  if (auto f = dynamic_cast<const TField *>(source)) {
    SetValue(f->Value());
    return;
  }
  if (!source) {
    Clear();
    return;
  }
  TComponent::Assign(source);
}

void TField::FocusControl() {
  if (FDataSet && FDataSet->Active()) {
    TField *self = this;
    FDataSet->DataEvent(deFocusControl, reinterpret_cast<intptr_t>(&self));
  }
}

// ---------------------------------------------------------------- typed fields

TL_IMPLEMENT_COMPONENT(TStringField, TField)
TStringField::TStringField(TComponent *owner) : TField(owner, ftString, 20) {}

TL_IMPLEMENT_COMPONENT(TWideStringField, TStringField)
TWideStringField::TWideStringField(TComponent *owner) : TStringField(owner, ftWideString, 20) {}

TL_IMPLEMENT_COMPONENT(TGuidField, TStringField)
TGuidField::TGuidField(TComponent *owner) : TStringField(owner, ftGuid, 38) {}

TL_IMPLEMENT_COMPONENT(TNumericField, TField)
TNumericField::TNumericField(TComponent *owner, TFieldType type, int size) : TField(owner, type, size) {
  SetAlignment(1);
}

TL_IMPLEMENT_COMPONENT(TIntegerField, TNumericField)
TIntegerField::TIntegerField(TComponent *owner) : TNumericField(owner, ftInteger) {}

TL_IMPLEMENT_COMPONENT(TSmallintField, TIntegerField)
TSmallintField::TSmallintField(TComponent *owner) : TIntegerField(owner, ftSmallint) {}

TL_IMPLEMENT_COMPONENT(TWordField, TIntegerField)
TWordField::TWordField(TComponent *owner) : TIntegerField(owner, ftWord) {}

TL_IMPLEMENT_COMPONENT(TAutoIncField, TIntegerField)
TAutoIncField::TAutoIncField(TComponent *owner) : TIntegerField(owner, ftAutoInc) {}

TL_IMPLEMENT_COMPONENT(TLargeintField, TNumericField)
TLargeintField::TLargeintField(TComponent *owner) : TNumericField(owner, ftLargeint) {}

TL_IMPLEMENT_COMPONENT(TFloatField, TNumericField)
TL_PUBLISHED(TFloatField) {
  P.Boolean("Currency", &TFloatField::Currency, &TFloatField::SetCurrency);
  P.Integer("Precision", &TFloatField::Precision, &TFloatField::SetPrecision);
}
TFloatField::TFloatField(TComponent *owner) : TNumericField(owner, ftFloat) {}

namespace {
std::string FormatNumber(double d, const std::string &displayFormat, const std::string &editFormat,
                         bool currency, bool display, int precision) {
  if (display && !displayFormat.empty()) return FormatFloat(displayFormat, d);
  if (!display && !editFormat.empty()) return FormatFloat(editFormat, d);
  if (display && currency)
    return FloatToStrF(d, ffCurrency, precision, FormatSettings.CurrencyDecimals);
  return FloatToStr(d);
}
} // namespace

std::string TFloatField::FormatValue(const Variant &v, bool display) const {
  return FormatNumber(v.AsFloat(), DisplayFormat(), EditFormat(), FCurrency, display, FPrecision);
}

TL_IMPLEMENT_COMPONENT(TCurrencyField, TFloatField)
TCurrencyField::TCurrencyField(TComponent *owner) : TFloatField(owner, ftCurrency) { SetCurrency(true); }

TL_IMPLEMENT_COMPONENT(TBCDField, TNumericField)
TBCDField::TBCDField(TComponent *owner) : TNumericField(owner, ftBCD, 4) {}

std::string TBCDField::FormatValue(const Variant &v, bool display) const {
  if (!display && EditFormat().empty() && v.VarType() == varCurrency) return CurrToStr(v.AsCurrency());
  return FormatNumber(v.AsFloat(), DisplayFormat(), EditFormat(), FCurrency, display, 15);
}

TL_IMPLEMENT_COMPONENT(TFMTBCDField, TBCDField)
TFMTBCDField::TFMTBCDField(TComponent *owner) : TBCDField(owner, ftFMTBcd) { SetSize(8); }

TL_IMPLEMENT_COMPONENT(TBooleanField, TField)
TL_PUBLISHED(TBooleanField) {
  P.String("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues);
}
TBooleanField::TBooleanField(TComponent *owner) : TField(owner, ftBoolean) {}

namespace {
void SplitDisplayValues(const std::string &dv, std::string &t, std::string &f) {
  t = "True";
  f = "False";
  if (dv.empty()) return;
  auto p = dv.find(';');
  if (p == std::string::npos) {
    t = dv;
    f = "";
  } else {
    t = dv.substr(0, p);
    f = dv.substr(p + 1);
  }
}
} // namespace

std::string TBooleanField::FormatValue(const Variant &v, bool) const {
  std::string t, f;
  SplitDisplayValues(FDisplayValues, t, f);
  return v.AsBoolean() ? t : f;
}

void TBooleanField::SetAsString(const std::string &s) {
  std::string t, f;
  SplitDisplayValues(FDisplayValues, t, f);
  std::string x = Trim(s);
  if (x.empty()) {
    SetValue(::Null);
    return;
  }
  if (!t.empty() && AnsiCompareText(x, t) == 0) SetValue(Variant(true));
  else if (!f.empty() && AnsiCompareText(x, f) == 0) SetValue(Variant(false));
  else if (!t.empty() && StartsText(x, t)) SetValue(Variant(true));
  else if (!f.empty() && StartsText(x, f)) SetValue(Variant(false));
  else TField::SetAsString(x);
}

TL_IMPLEMENT_COMPONENT(TDateTimeField, TField)
TDateTimeField::TDateTimeField(TComponent *owner) : TField(owner, ftDateTime) {}

std::string TDateTimeField::FormatValue(const Variant &v, bool display) const {
  TDateTime d = v.AsDateTime();
  if (display && !DisplayFormat().empty()) return FormatDateTime(DisplayFormat(), d);
  if (!display && !EditFormat().empty()) return FormatDateTime(EditFormat(), d);
  return TField::FormatValue(v, display);
}

void TDateTimeField::SetAsString(const std::string &s) { TField::SetAsString(s); }

TL_IMPLEMENT_COMPONENT(TSQLTimeStampField, TDateTimeField)
TSQLTimeStampField::TSQLTimeStampField(TComponent *owner) : TDateTimeField(owner, ftTimeStamp) {}

TL_IMPLEMENT_COMPONENT(TDateField, TDateTimeField)
TDateField::TDateField(TComponent *owner) : TDateTimeField(owner, ftDate) {}

TL_IMPLEMENT_COMPONENT(TTimeField, TDateTimeField)
TTimeField::TTimeField(TComponent *owner) : TDateTimeField(owner, ftTime) {}

TL_IMPLEMENT_COMPONENT(TBinaryField, TField)
TL_IMPLEMENT_COMPONENT(TBytesField, TBinaryField)
TBytesField::TBytesField(TComponent *owner) : TBinaryField(owner, ftBytes, 16) {}
TL_IMPLEMENT_COMPONENT(TVarBytesField, TBinaryField)
TVarBytesField::TVarBytesField(TComponent *owner) : TBinaryField(owner, ftVarBytes, 16) {}

TL_IMPLEMENT_COMPONENT(TBlobField, TField)
TBlobField::TBlobField(TComponent *owner) : TField(owner, ftBlob) {}

int TBlobField::BlobSize() const {
  Variant v = Value();
  if (v.IsNullOrEmpty()) return 0;
  return static_cast<int>(v.AsString().size());
}

bool TBlobField::Modified() const {
  if (!DataSet() || !DataSet()->IsEditing()) return false;
  return Value() != OldValue();
}

std::string TBlobField::FormatValue(const Variant &v, bool display) const {
  if (!display) return v.IsNullOrEmpty() ? std::string() : v.AsString();
  bool empty = v.IsNullOrEmpty();
  if (DataType() == ftGraphic) return empty ? "(graphic)" : "(GRAPHIC)";
  return empty ? "(blob)" : "(BLOB)";
}

TL_IMPLEMENT_COMPONENT(TMemoField, TBlobField)
TMemoField::TMemoField(TComponent *owner) : TBlobField(owner, ftMemo) {}

std::string TMemoField::FormatValue(const Variant &v, bool display) const {
  if (!display) return v.IsNullOrEmpty() ? std::string() : v.AsString();
  return v.IsNullOrEmpty() ? "(memo)" : "(MEMO)";
}

TL_IMPLEMENT_COMPONENT(TWideMemoField, TMemoField)
TWideMemoField::TWideMemoField(TComponent *owner) : TMemoField(owner, ftWideMemo) {}

TL_IMPLEMENT_COMPONENT(TGraphicField, TBlobField)
TGraphicField::TGraphicField(TComponent *owner) : TBlobField(owner, ftGraphic) {}

TL_IMPLEMENT_COMPONENT(TVariantField, TField)
TVariantField::TVariantField(TComponent *owner) : TField(owner, ftVariant) {}

TField *CreateFieldOfType(TFieldType type, TComponent *owner) {
  switch (type) {
  case ftString: case ftFixedChar: {
    auto f = new TStringField(owner);
    f->SetFixedChar(type == ftFixedChar);
    if (type == ftFixedChar) f->SetDataType(ftFixedChar);
    return f;
  }
  case ftWideString: return new TWideStringField(owner);
  case ftGuid: return new TGuidField(owner);
  case ftSmallint: return new TSmallintField(owner);
  case ftInteger: return new TIntegerField(owner);
  case ftWord: return new TWordField(owner);
  case ftAutoInc: return new TAutoIncField(owner);
  case ftLargeint: return new TLargeintField(owner);
  case ftBoolean: return new TBooleanField(owner);
  case ftFloat: return new TFloatField(owner);
  case ftCurrency: return new TCurrencyField(owner);
  case ftBCD: return new TBCDField(owner);
  case ftFMTBcd: return new TFMTBCDField(owner);
  case ftDate: return new TDateField(owner);
  case ftTime: return new TTimeField(owner);
  case ftDateTime: return new TDateTimeField(owner);
  case ftTimeStamp: return new TSQLTimeStampField(owner);
  case ftBytes: return new TBytesField(owner);
  case ftVarBytes: return new TVarBytesField(owner);
  case ftBlob: return new TBlobField(owner);
  case ftMemo: return new TMemoField(owner);
  case ftFmtMemo: {
    auto f = new TMemoField(owner);
    f->SetBlobType(ftFmtMemo);
    return f;
  }
  case ftWideMemo: return new TWideMemoField(owner);
  case ftGraphic: return new TGraphicField(owner);
  case ftVariant: return new TVariantField(owner);
  default: return nullptr;
  }
}

// Fields are created by class name when forms and modules are read.
TL_REGISTER_CLASS(TStringField)
TL_REGISTER_CLASS(TWideStringField)
TL_REGISTER_CLASS(TGuidField)
TL_REGISTER_CLASS(TIntegerField)
TL_REGISTER_CLASS(TSmallintField)
TL_REGISTER_CLASS(TWordField)
TL_REGISTER_CLASS(TAutoIncField)
TL_REGISTER_CLASS(TLargeintField)
TL_REGISTER_CLASS(TFloatField)
TL_REGISTER_CLASS(TCurrencyField)
TL_REGISTER_CLASS(TBCDField)
TL_REGISTER_CLASS(TFMTBCDField)
TL_REGISTER_CLASS(TBooleanField)
TL_REGISTER_CLASS(TDateTimeField)
TL_REGISTER_CLASS(TSQLTimeStampField)
TL_REGISTER_CLASS(TDateField)
TL_REGISTER_CLASS(TTimeField)
TL_REGISTER_CLASS(TBytesField)
TL_REGISTER_CLASS(TVarBytesField)
TL_REGISTER_CLASS(TBlobField)
TL_REGISTER_CLASS(TMemoField)
TL_REGISTER_CLASS(TWideMemoField)
TL_REGISTER_CLASS(TGraphicField)
TL_REGISTER_CLASS(TVariantField)
