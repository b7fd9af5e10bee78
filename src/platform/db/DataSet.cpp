// TDataSet: the in-memory record store with its cursor, edit buffer, view (filter, range,
// order), cached updates and notifications.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/db/DB.h"
#include "platform/db/Filter.h"
#include "platform/rtl/ScopeGuard.h"

namespace tl {

// The detail side of master-detail: follows the master data source.
class MasterLink : public TDataLink {
public:
  explicit MasterLink(TDataSet *detail) : FDetail(detail) {}

protected:
  void ActiveChanged() override { Changed(); }
  void DataSetChanged() override { Changed(); }
  void DataSetScrolled(int) override { Changed(); }
  void RecordChanged(TField *field) override {
    if (!field) {
      Changed();
      return;
    }
    for (const auto &n : SplitFieldNames(FDetail->MasterFields()))
      if (SameText(n, field->FieldName())) {
        Changed();
        return;
      }
  }
  void CheckBrowseMode() override {
    if (FDetail->Active()) FDetail->CheckBrowseMode();
  }

private:
  void Changed() {
    if (FDetail->Active() && !FDetail->MasterFields().empty()) FDetail->MasterChanged();
  }
  TDataSet *FDetail;
};

} // namespace tl

namespace {

bool IsIntVar(TVarType t) {
  return t == varInteger || t == varSmallint || t == varInt64 || t == varByte || t == varWord ||
         t == varLongWord || t == varShortInt || t == varBoolean;
}

bool IsNumVar(TVarType t) {
  return IsIntVar(t) || t == varDouble || t == varSingle || t == varCurrency || t == varDate;
}

TVarType CanonicalVarType(TFieldType t) {
  switch (t) {
  case ftString: case ftFixedChar: case ftWideString: case ftGuid: case ftBytes: case ftVarBytes:
  case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftWideMemo:
    return varString;
  case ftSmallint: case ftInteger: case ftWord: case ftAutoInc:
    return varInteger;
  case ftLargeint:
    return varInt64;
  case ftFloat: case ftCurrency: case ftFMTBcd:
    return varDouble;
  case ftBCD:
    return varCurrency;
  case ftBoolean:
    return varBoolean;
  case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
    return varDate;
  default:
    return varVariant;
  }
}

tl::SlotKind SlotKindOf(TFieldType t) {
  switch (CanonicalVarType(t)) {
  case varString: return tl::SlotKind::Text;
  case varInteger: return tl::SlotKind::Int32;
  case varInt64: return tl::SlotKind::Int64;
  case varDouble: return tl::SlotKind::Double;
  case varCurrency: return tl::SlotKind::Currency;
  case varBoolean: return tl::SlotKind::Bool;
  case varDate: return tl::SlotKind::Date;
  default: return tl::SlotKind::Any;
  }
}

bool IsTextField(const TField *f) {
  switch (f->DataType()) {
  case ftString: case ftFixedChar: case ftWideString: case ftGuid: case ftMemo: case ftFmtMemo:
  case ftWideMemo:
    return true;
  default:
    return false;
  }
}

// Reads one record in a passing state; both come back on every exit.
[[nodiscard]] auto StateForScope(TDataSetState &state, tl::DataRecord *&override, TDataSetState ns,
                                 tl::DataRecord *rec) {
  return std::pair(tl::SetForScope(state, ns), tl::SetForScope(override, rec));
}

} // namespace

TL_IMPLEMENT_COMPONENT(TDataSet, TComponent)

TL_PUBLISHED(TDataSet) {
  P.Boolean("Active", &TDataSet::Active, &TDataSet::SetActive);
  P.String("Filter", &TDataSet::Filter, &TDataSet::SetFilter);
  P.Boolean("Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered);
  P.Boolean("ReadOnly", &TDataSet::ReadOnly, &TDataSet::SetReadOnly);
  P.Boolean("AutoCalcFields", &TDataSet::AutoCalcFields, &TDataSet::SetAutoCalcFields);
  P.Boolean("CachedUpdates", &TDataSet::CachedUpdates, &TDataSet::SetCachedUpdates);
  P.Object<TDataSource>("MasterSource", &TDataSet::MasterSource, &TDataSet::SetMasterSource);
  P.String("MasterFields", &TDataSet::MasterFields, &TDataSet::SetMasterFields);
  P.String("DetailFields", &TDataSet::DetailFields, &TDataSet::SetDetailFields);
  P.Integer("RecordCount", &TDataSet::RecordCount);
  P.Integer("RecNo", &TDataSet::RecNo, &TDataSet::SetRecNo);
  P.Boolean("Eof", &TDataSet::Eof);
  P.Boolean("Bof", &TDataSet::Bof);
}

namespace {
std::atomic<uint64_t> gGenerations{0};
uint64_t NewGeneration() { return ++gGenerations; }
int64_t IdOfRecord(const tl::DataRecord *r) { return r->Id; }
int64_t IdOfStored(const tl::OwnedRecord &r) { return r->Id; }
} // namespace

TDataSet::TDataSet(TComponent *owner) : TComponent(owner), FFields(this), FGeneration(NewGeneration()) {}

TDataSet::~TDataSet() {
  SetDestroying();
  if (Active()) {
    try {
      CloseInternal(false);
    } catch (...) {
      // going away or closing: a cursor the server already dropped needs no closing
    }
  }
  FMasterLink.reset();
  auto sources = FDataSources;
  for (TDataSource *ds : sources) ds->DataSetGone();
  FDataSources.clear();
  auto fields = FFields.FList;
  FFields.FList.clear();
  for (TField *f : fields) {
    f->FDataSet = nullptr;
    if (!f->Owner()) delete f;
  }
}

// ---------------------------------------------------------------- helpers

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
}

void TDataSet::SetState(TDataSetState s) {
  if (FState == s) return;
  FState = s;
  FModified = false;
  DataEvent(deUpdateState);
}

tl::DataRecord *TDataSet::CurrentRecord() const {
  if (FCur < 0 || FCur >= static_cast<int>(FView.size())) return nullptr;
  return FView[FCur];
}

tl::DataRecord *TDataSet::ActiveRecordForRead() const {
  if (FReadOverride) return FReadOverride;
  if (FState == dsEdit || FState == dsInsert) return const_cast<tl::DataRecord *>(&FEditBuf);
  return CurrentRecord();
}

int TDataSet::CompareValues(const Variant &a, const Variant &b, bool caseInsensitive) {
  bool an = a.IsNullOrEmpty(), bn = b.IsNullOrEmpty();
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  TVarType ta = a.VarType(), tb = b.VarType();
  if (a.IsString() && b.IsString()) {
    int c = caseInsensitive ? AnsiCompareText(a.AsString(), b.AsString()) : CompareStr(a.AsString(), b.AsString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (ta == varBoolean && tb == varBoolean) {
    bool x = a.AsBoolean(), y = b.AsBoolean();
    return x == y ? 0 : (x ? 1 : -1);
  }
  if (IsIntVar(ta) && IsIntVar(tb)) {
    int64_t x = a.AsInt64(), y = b.AsInt64();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (ta == varCurrency && tb == varCurrency) {
    Currency x = a.AsCurrency(), y = b.AsCurrency();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (IsNumVar(ta) && IsNumVar(tb)) {
    double x = a.AsFloat(), y = b.AsFloat();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // Mixed text and number: compare as numbers when the text is one.
  double x, y;
  if (TryStrToFloat(a.AsString(), x) && TryStrToFloat(b.AsString(), y)) return x < y ? -1 : (x > y ? 1 : 0);
  int c = caseInsensitive ? AnsiCompareText(a.AsString(), b.AsString()) : CompareStr(a.AsString(), b.AsString());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::vector<TField *> TDataSet::ResolveFields(std::string_view names) const {
  std::vector<TField *> out;
  for (const auto &n : tl::SplitFieldNames(names)) out.push_back(FieldByName(n));
  return out;
}

int TDataSet::StoreIndexOf(const tl::DataRecord *rec) const {
  if (!rec) return -1;
  // Descendants add to the store themselves: the map reads it again before saying absent.
  int i = FStorePos.Find(FStore, rec->Id, IdOfStored, true);
  return i >= 0 && FStore[static_cast<size_t>(i)].get() == rec ? i : -1;
}

void TDataSet::EraseFromStore(const tl::DataRecord *rec) {
  int i = StoreIndexOf(rec);
  if (i < 0) return;
  int64_t id = rec->Id;
  FOrig.erase(id);
  FCalcRows.erase(id);
  FStore.erase(FStore.begin() + i);
  FStorePos.Removed(static_cast<size_t>(i), id);
  RowsChanged();
}

void TDataSet::StoreInsert(int at, std::unique_ptr<tl::DataRecord> rec) {
  int64_t id = rec->Id;
  if (at < 0 || at >= static_cast<int>(FStore.size())) at = static_cast<int>(FStore.size());
  FStore.insert(FStore.begin() + at, std::move(rec));
  FStorePos.Inserted(static_cast<size_t>(at), id, FStore.size());
  RowsChanged();
}

void TDataSet::ViewInsert(int at, tl::DataRecord *rec) {
  FView.insert(FView.begin() + at, rec);
  FViewPos.Inserted(static_cast<size_t>(at), rec->Id, FView.size());
  RowsChanged();
}

void TDataSet::ViewErase(int at) {
  int64_t id = FView[static_cast<size_t>(at)]->Id;
  FView.erase(FView.begin() + at);
  FViewPos.Removed(static_cast<size_t>(at), id);
  RowsChanged();
}

void TDataSet::RowsChanged() {
  FGeneration = NewGeneration();
}

// ---------------------------------------------------------------- rows read as they are needed

int TDataSet::FetchPendingRows(int count, bool toView) {
  if (!FRowsPending) return 0;
  const size_t before = FStore.size();
  bool more = false;
  {
    auto loading = tl::SetForScope(FLoading, true);
    try {
      do {
        more = InternalFetchRows(count < 0 ? 1000 : count);
      } while (more && count < 0);
    } catch (...) {
      // what could not be read stays unread; the rows read so far are kept
      FRowsPending = false;
      if (toView)
        for (size_t i = before; i < FStore.size(); ++i) FView.push_back(FStore[i].get());
      FViewPos.Reset();
      RowsChanged();
      throw;
    }
  }
  FRowsPending = more;
  if (FStore.size() == before) return 0;
  if (toView) {
    // Pending rows exist only while the visible rows are the store's in order (no filter, range
    // or sort: those read every row first), so the new rows go at the end.
    for (size_t i = before; i < FStore.size(); ++i) FView.push_back(FStore[i].get());
    FViewPos.Reset();
  }
  RowsChanged();
  // the controls show the new rows
  if (toView && FState == dsBrowse) DataEvent(deDataSetChange);
  return static_cast<int>(FStore.size() - before);
}

void TDataSet::FetchAllRows() {
  if (!Active() || !FRowsPending) return;
  if (FetchPendingRows(-1, true) > 0 && FEof && FCur >= 0 && FCur < static_cast<int>(FView.size()) - 1)
    FEof = false;
}

// ---------------------------------------------------------------- packed records

const tl::RecordLayout &TDataSet::DataLayout() const {
  if (!FDataLayout) {
    std::vector<tl::SlotKind> kinds;
    kinds.reserve(static_cast<size_t>(FFieldDefs.Count()));
    for (int i = 0; i < FFieldDefs.Count(); ++i) kinds.push_back(SlotKindOf(FFieldDefs[i]->DataType()));
    FDataLayout = &tl::RecordLayout::Of(kinds);
  }
  return *FDataLayout;
}

const tl::RecordLayout &TDataSet::CalcLayout() const {
  return FCalcLayout ? *FCalcLayout : tl::RecordLayout::Anys(FCalcFieldCount);
}

void TDataSet::SetDataValues(tl::DataRecord &rec, std::vector<Variant> values) {
  int n = FFieldDefs.Count();
  if (static_cast<int>(values.size()) != n) values.resize(static_cast<size_t>(n), ::Null);
  for (int i = 0; i < n; ++i) {
    Variant &v = values[static_cast<size_t>(i)];
    if (v.IsNullOrEmpty()) continue;
    TFieldType t = FFieldDefs[i]->DataType();
    TVarType want = CanonicalVarType(t);
    if (want != varVariant && v.VarType() != want && !(want == varString && v.IsString()))
      v = tl::NormalizeFieldValue(t, v);
  }
  rec.Data = tl::PackedRow::Pack(DataLayout(), values);
  RowsChanged();
}

Variant TDataSet::SlotValue(const tl::DataRecord &rec, int slot, bool calc) const {
  if (!calc) return rec.Data.Get(DataLayout(), slot);
  if (&rec == FCalcRec && FCalcValues)
    return slot >= 0 && slot < static_cast<int>(FCalcValues->size()) ? (*FCalcValues)[static_cast<size_t>(slot)]
                                                                      : Variant(::Null);
  return CalcRow(rec).Get(CalcLayout(), slot);
}

const tl::PackedRow &TDataSet::CalcRow(const tl::DataRecord &rec) const {
  static const tl::PackedRow none;
  if (&rec == &FEditBuf) return FEditCalc;
  if (FCalcRows.empty()) return none;
  auto it = FCalcRows.find(rec.Id);
  return it == FCalcRows.end() ? none : it->second;
}

tl::PackedRow &TDataSet::CalcRowRef(const tl::DataRecord &rec) {
  if (&rec == &FEditBuf) return FEditCalc;
  return FCalcRows[rec.Id];
}

const tl::PackedRow *TDataSet::OrigData(const tl::DataRecord &rec) const {
  if (FOrig.empty()) return nullptr;
  auto it = FOrig.find(rec.Id);
  return it == FOrig.end() ? nullptr : &it->second;
}

void TDataSet::SetEditValue(int slot, bool calc, const Variant &v) {
  if (calc) FEditCalc.Set(CalcLayout(), slot, v);
  else FEditBuf.Data.Set(DataLayout(), slot, v);
}

int TDataSet::FindInView(int64_t id) const {
  if (FCur >= 0 && FCur < static_cast<int>(FView.size()) && FView[FCur]->Id == id) return FCur;
  return FViewPos.Find(FView, id, IdOfRecord);
}

// ---------------------------------------------------------------- field values

Variant TDataSet::RecordValue(tl::DataRecord &rec, const TField *f) {
  if (f->FSlot < 0) return ::Null;
  if (f->FFieldKind == fkData) return rec.Data.Get(DataLayout(), f->FSlot);
  if (&rec == FCalcRec && FCalcValues) return SlotValue(rec, f->FSlot, true);
  CheckLookupsChanged();
  if (!rec.CalcValid && &rec != &FEditBuf) CalculateFields(rec);
  return CalcRow(rec).Get(CalcLayout(), f->FSlot);
}

Variant TDataSet::ReadField(const TField *f) const {
  tl::DataRecord *rec = ActiveRecordForRead();
  if (!rec || !Active()) return ::Null;
  return const_cast<TDataSet *>(this)->RecordValue(*rec, f);
}

Variant TDataSet::OldFieldValue(const TField *f) const {
  if (!Active() || f->FSlot < 0) return ::Null;
  if (FState == dsInsert) return ::Null;
  tl::DataRecord *rec = FState == dsEdit && FEditTarget ? FEditTarget : CurrentRecord();
  if (FReadOverride) rec = FReadOverride;
  if (!rec) return ::Null;
  if (f->FFieldKind != fkData) return const_cast<TDataSet *>(this)->RecordValue(*rec, f);
  if (FState != dsEdit)
    if (const tl::PackedRow *orig = OrigData(*rec)) return orig->Get(DataLayout(), f->FSlot);
  return rec->Data.Get(DataLayout(), f->FSlot);
}

void TDataSet::WriteField(TField *f, const Variant &value) {
  CheckActive();
  if (FState == dsCalcFields || FState == dsInternalCalc) {
    if (f->FFieldKind == fkData) DatabaseErrorFmt("Field '%s' cannot be modified", {f->DisplayName()});
    tl::DataRecord *rec = FReadOverride;
    if (!rec || f->FSlot < 0 || f->FSlot >= FCalcFieldCount) return;
    Variant nv = tl::NormalizeFieldValue(f->DataType(), value);
    if (rec == FCalcRec && FCalcValues) (*FCalcValues)[static_cast<size_t>(f->FSlot)] = nv;
    else {
      tl::PackedRow &calc = CalcRowRef(*rec);
      calc = calc.With(CalcLayout(), f->FSlot, nv);
    }
    return;
  }
  if (FState != dsEdit && FState != dsInsert) DatabaseError("Dataset not in edit or insert mode");
  if (f->ReadOnly() && !FLoading) DatabaseErrorFmt("Field '%s' cannot be modified", {f->DisplayName()});
  if (f->FFieldKind == fkLookup) {
    // Choosing a looked-up value sets the key fields from the lookup data set's row.
    TDataSet *lds = f->LookupDataSet();
    if (!lds || !lds->Active()) return;
    std::vector<TField *> keys = ResolveFields(f->KeyFields());
    Variant lk = value.IsNullOrEmpty() ? Variant(::Null)
                                       : lds->Lookup(f->LookupResultField(), value, f->LookupKeyFields());
    if (keys.size() == 1) {
      keys[0]->SetValue(lk.IsArray() ? lk[0] : lk);
    } else {
      for (size_t i = 0; i < keys.size(); ++i)
        keys[i]->SetValue(lk.IsArray() && static_cast<int>(i) <= lk.ArrayHighBound() ? lk[static_cast<int>(i)]
                                                                                       : Variant(::Null));
    }
    return;
  }
  if (f->Calculated()) {
    if (f->FSlot >= 0 && f->FSlot < FCalcFieldCount) SetEditValue(f->FSlot, true, tl::NormalizeFieldValue(f->DataType(), value));
    return;
  }
  if (f->FSlot < 0 || f->FSlot >= FFieldDefs.Count())
    DatabaseErrorFmt("Field '%s' not found", {f->FieldName()});
  Variant nv = tl::NormalizeFieldValue(f->DataType(), value);
  if (auto inf = dynamic_cast<TIntegerField *>(f)) {
    if ((inf->MinValue() != 0 || inf->MaxValue() != 0) && !nv.IsNull()) {
      int64_t x = nv.AsInt64();
      if (x < inf->MinValue() || x > inf->MaxValue())
        DatabaseErrorFmt("%d is not a valid value for field '%s'. The allowed range is %d to %d",
                         {x, f->DisplayName(), inf->MinValue(), inf->MaxValue()});
    }
  }
  tl::PackedRow old = FEditBuf.Data;
  SetEditValue(f->FSlot, false, nv);
  if (f->OnValidate) {
    try {
      f->OnValidate(f);
    } catch (...) {
      FEditBuf.Data = std::move(old);
      throw;
    }
  }
  FModified = true;
  if (FAutoCalcFields && FCalcFieldCount > 0) CalculateEditBuffer();
  if (f->OnChange) f->OnChange(f);
  DataEvent(deFieldChange, reinterpret_cast<intptr_t>(f));
}

Variant TDataSet::FieldValues(std::string_view names) const {
  auto fields = ResolveFields(names);
  if (fields.size() == 1) return fields[0]->Value();
  std::vector<Variant> v;
  for (TField *f : fields) v.push_back(f->Value());
  return VarArrayOf(std::move(v));
}

void TDataSet::SetFieldValues(std::string_view names, const Variant &values) {
  auto fields = ResolveFields(names);
  if (fields.size() == 1) {
    fields[0]->SetValue(values);
    return;
  }
  for (size_t i = 0; i < fields.size(); ++i)
    fields[i]->SetValue(values.IsArray() && static_cast<int>(i) <= values.ArrayHighBound()
                            ? values[static_cast<int>(i)]
                            : Variant(::Null));
}

// ---------------------------------------------------------------- calculated fields

namespace {

// Appends a value as the key index compares it: equal values of one slot kind give equal bytes.
// False when the value cannot be indexed (a NaN, or a kind of no fixed type).
bool EncodeKeyValue(std::string &out, tl::SlotKind kind, const Variant &v, bool upper) {
  if (v.IsNullOrEmpty()) {
    out += '\0';
    return true;
  }
  auto put = [&out](const void *p, size_t n) { out.append(static_cast<const char *>(p), n); };
  switch (kind) {
  case tl::SlotKind::Text: {
    std::string t = upper ? AnsiUpperCase(v.AsString()) : v.AsString();
    uint32_t n = static_cast<uint32_t>(t.size());
    out += '\1';
    put(&n, sizeof n);
    out += t;
    return true;
  }
  case tl::SlotKind::Int32:
  case tl::SlotKind::Int64: {
    int64_t x = v.AsInt64();
    out += '\2';
    put(&x, sizeof x);
    return true;
  }
  case tl::SlotKind::Double:
  case tl::SlotKind::Date: {
    double d = v.AsFloat();
    if (std::isnan(d)) return false;
    if (d == 0) d = 0; // -0 and 0 are one value
    out += '\3';
    put(&d, sizeof d);
    return true;
  }
  case tl::SlotKind::Currency: {
    int64_t x = v.AsCurrency().Scaled();
    out += '\4';
    put(&x, sizeof x);
    return true;
  }
  case tl::SlotKind::Bool:
    out += v.AsBoolean() ? '\6' : '\5';
    return true;
  case tl::SlotKind::Any:
    break;
  }
  return false;
}

// Views smaller than this are searched row by row.
constexpr size_t kIndexFromRows = 32;
// Key indexes a data set keeps at once.
constexpr size_t kMaxKeyIndexes = 4;

} // namespace


Variant TDataSet::LookupValue(const TField *f) {
  TDataSet *lds = f->LookupDataSet();
  if (!lds || !lds->Active() || f->KeyFields().empty()) return ::Null;
  TField *field = const_cast<TField *>(f);
  // The fields named by the lookup, found once while neither data set changes.
  if (field->FLookupKeys.empty() || field->FLookupPlanOwn != FGeneration || field->FLookupPlanLds != lds->FGeneration) {
    std::vector<TField *> keys;
    for (const auto &n : tl::SplitFieldNames(f->KeyFields())) {
      TField *k = FindField(n);
      if (!k) return ::Null;
      keys.push_back(k);
    }
    field->FLookupDsKeys = lds->ResolveFields(f->LookupKeyFields());
    field->FLookupResults = lds->ResolveFields(f->LookupResultField());
    field->FLookupKeys = std::move(keys);
    field->FLookupPlanOwn = FGeneration;
    field->FLookupPlanLds = lds->FGeneration;
  }
  const std::vector<TField *> &keys = field->FLookupKeys;
  Variant kv;
  if (keys.size() == 1) {
    kv = keys[0]->Value();
  } else {
    std::vector<Variant> v;
    for (TField *k : keys) v.push_back(k->Value());
    kv = VarArrayOf(std::move(v));
  }
  if (keys.size() == 1 && kv.IsNullOrEmpty()) return ::Null;
  auto lookup = [&] { return lds->LookupIn(field->FLookupDsKeys, kv, field->FLookupResults); };
  if (!f->LookupCache()) return lookup();
  // The key as bytes of its own values' types; equal keys give equal bytes.
  std::string key;
  std::vector<Variant> parts = kv.IsArray() ? kv.Elements() : std::vector<Variant>{kv};
  for (const Variant &v : parts) {
    tl::SlotKind kind = tl::SlotKind::Any;
    if (v.IsString()) kind = tl::SlotKind::Text;
    else if (IsIntVar(v.VarType()) && v.VarType() != varBoolean) kind = tl::SlotKind::Int64;
    else if (v.VarType() == varCurrency) kind = tl::SlotKind::Currency;
    else if (v.VarType() == varBoolean) kind = tl::SlotKind::Bool;
    else if (IsNumVar(v.VarType())) kind = tl::SlotKind::Double;
    key += static_cast<char>(v.VarType() & 0xff);
    if (!v.IsNullOrEmpty() && kind == tl::SlotKind::Any) return lookup();
    if (!EncodeKeyValue(key, kind, v, false)) return lookup();
  }
  if (field->FLookupGeneration != lds->FGeneration) {
    field->FLookupValues.clear();
    field->FLookupGeneration = lds->FGeneration;
  }
  auto it = field->FLookupValues.find(key);
  if (it != field->FLookupValues.end()) return it->second;
  Variant result = lookup();
  field->FLookupValues.emplace(std::move(key), result);
  return result;
}

void TDataSet::CalculateFields(tl::DataRecord &rec) {
  rec.CalcValid = true;
  if (FCalcFieldCount == 0) return;
  // The values are gathered loose and packed once at the end; reading a calculated field of
  // this record meanwhile sees them. Calculating another record inside (a handler that reads
  // other rows) keeps ours aside.
  std::vector<Variant> values(static_cast<size_t>(FCalcFieldCount), ::Null);
  auto calcRec = tl::SetForScope(FCalcRec, &rec);
  auto calcValues = tl::SetForScope(FCalcValues, &values);
  tl::ScopeExit pack([&] { CalcRowRef(rec) = tl::PackedRow::Pack(CalcLayout(), values); });
  auto g = StateForScope(FState, FReadOverride, dsCalcFields, &rec);
  for (TField *f : FFields.FList)
    if (f->FFieldKind == fkLookup && f->FSlot >= 0) values[static_cast<size_t>(f->FSlot)] = LookupValue(f);
  DoOnCalcFields();
}

void TDataSet::CheckLookupsChanged() {
  bool changed = false;
  for (TField *f : FFields.FList) {
    if (f->FFieldKind != fkLookup) continue;
    uint64_t g = f->FLookupDataSet ? f->FLookupDataSet->FGeneration : 0;
    if (g != f->FLookupSeen) {
      f->FLookupSeen = g;
      changed = true;
    }
  }
  // Looked-up values were taken from rows that have changed since: look them up again.
  if (changed)
    for (auto &r : FStore) r->CalcValid = false;
}

void TDataSet::CalculateEditBuffer() {
  CalculateFields(FEditBuf);
}

void TDataSet::WithRecord(tl::DataRecord *rec, const std::function<void()> &fn, TDataSetState state) {
  auto g = StateForScope(FState, FReadOverride, state, rec);
  fn();
}

// ---------------------------------------------------------------- fields

void TDataSet::CreateFields() {
  for (int i = 0; i < FFieldDefs.Count(); ++i) {
    TFieldDef *d = FFieldDefs[i];
    TField *f = CreateFieldOfType(d->DataType(), nullptr);
    if (!f) DatabaseErrorFmt("Fields of type %s are not supported", {FieldTypeName(d->DataType())});
    f->FFieldName = d->Name();
    if (d->DataType() == ftBCD || d->DataType() == ftFMTBcd) {
      f->FSize = d->Scale() ? d->Scale() : d->Size();
      if (auto b = dynamic_cast<TBCDField *>(f)) b->SetPrecision(d->Precision());
    } else if (d->Size() > 0) {
      f->FSize = d->Size();
    }
    f->FRequired = d->Required() && !d->ReadOnly();
    f->FReadOnly = d->ReadOnly();
    f->FDefaultField = true;
    f->FDataSet = this;
    FFields.Add(f);
  }
  FDefaultFields = true;
}

void TDataSet::DestroyDefaultFields() {
  std::vector<TField *> keep, gone;
  for (TField *f : FFields.FList) (f->FDefaultField ? gone : keep).push_back(f);
  FFields.FList = keep;
  for (TField *f : gone) {
    f->FDataSet = nullptr;
    delete f;
  }
  FDefaultFields = false;
}

void TDataSet::BindFields() {
  FCalcFieldCount = 0;
  for (TField *f : FFields.FList) {
    if (f->FFieldKind == fkData) {
      int i = FFieldDefs.IndexOf(f->FieldName());
      if (i < 0) DatabaseErrorFmt("Field '%s' not found", {f->FieldName()});
      f->FSlot = i;
      if (f->FDataType == ftUnknown) f->FDataType = FFieldDefs[i]->DataType();
    } else {
      f->FSlot = FCalcFieldCount++;
    }
  }
  FCalcLayout = &tl::RecordLayout::Anys(FCalcFieldCount);
}

// ---------------------------------------------------------------- open and close

void TDataSet::SetActive(bool a) {
  if (a == Active()) return;
  if (a) Open();
  else Close();
}

void TDataSet::Open() {
  if (Active()) return;
  DoBeforeOpen();
  OpenInternal(true);
}

void TDataSet::OpenInternal(bool fireEvents) {
  FState = dsOpening;
  FRowsPending = false;
  try {
    FLoading = true;
    InternalOpen();
    FLoading = false;
    if (FFields.Count() == 0) CreateFields();
    BindFields();
    InternalFieldsBound();
    FFilterExpr.reset();
    FView.clear();
    FViewPos.Reset();
    FCur = -1;
    RebuildView();
  } catch (...) {
    FLoading = false;
    FStore.clear();
    FCalcRows.clear();
    FView.clear();
    FViewPos.Reset();
    FStorePos.Reset();
    RowsChanged();
    FCur = -1;
    FState = dsInactive;
    try {
      InternalClose();
    } catch (...) {
      // going away or closing: a cursor the server already dropped needs no closing
    }
    if (FDefaultFields) DestroyDefaultFields();
    throw;
  }
  FState = dsInactive;
  FCur = FView.empty() ? -1 : 0;
  FBof = true;
  FEof = FView.empty();
  SetState(dsBrowse);
  if (fireEvents) {
    DoAfterOpen();
    if (!IsEmpty()) DoAfterScroll();
  }
}

void TDataSet::Close() {
  if (!Active()) return;
  DoBeforeClose();
  CloseInternal(true);
  DoAfterClose();
}

void TDataSet::CloseInternal(bool) {
  FEditTarget = nullptr;
  FEditBuf = tl::DataRecord();
  FEditCalc.Reset();
  FReadOverride = nullptr;
  FRowsPending = false;
  SetState(dsInactive);
  try {
    InternalClose();
  } catch (...) {
    ClearRecords();
    if (FDefaultFields && !IsDestroying()) DestroyDefaultFields();
    throw;
  }
  ClearRecords();
  FFilterExpr.reset();
  if (FDefaultFields) DestroyDefaultFields();
  for (TField *f : FFields.FList) f->FSlot = -1;
}

void TDataSet::AddLoadedRecord(std::vector<Variant> values) {
  // The first row of an empty store takes the layout of the field defs as they are now.
  if (FStore.empty()) FDataLayout = nullptr;
  auto rec = std::make_unique<tl::DataRecord>();
  for (Variant &v : values)
    if (v.IsEmpty()) v = ::Null;
  SetDataValues(*rec, std::move(values));
  rec->Id = NextRecordId();
  StoreInsert(static_cast<int>(FStore.size()), std::move(rec));
}

void TDataSet::ClearRecords() {
  FView.clear();
  FStore.clear();
  FViewPos.Reset();
  FStorePos.Reset();
  FKeyIndexes.clear();
  RowsChanged();
  FOrig.clear();
  FCalcRows.clear();
  FDataLayout = nullptr;
  FCur = -1;
  FBof = FEof = true;
}

bool TDataSet::AcceptRecord(tl::DataRecord &rec) {
  if (FFilterExpr) {
    bool ok = false;
    WithRecord(&rec, [&] { ok = FFilterExpr->Matches(*this, rec); }, dsFilter);
    if (!ok) return false;
  }
  if (OnFilterRecord) {
    bool accept = true;
    WithRecord(&rec, [&] { OnFilterRecord(this, accept); }, dsFilter);
    if (!accept) return false;
  }
  return true;
}

std::string TDataSet::DetailFieldNames() const { return FDetailFields.empty() ? FMasterFields : FDetailFields; }

void TDataSet::RebuildView() {
  int64_t curId = 0;
  if (tl::DataRecord *r = CurrentRecord()) curId = r->Id;
  bool filtered = FFiltered && (!FFilterText.empty() || OnFilterRecord);
  if (FFiltered && !FFilterText.empty() && !FFilterExpr)
    FFilterExpr = tl::FilterExpr::Compile(*this, FFilterText, FFilterOptions);

  // Master range: the detail rows whose detail fields equal the master's current values.
  bool ranged = false;
  std::vector<TField *> detailFields;
  std::vector<Variant> masterValues;
  bool masterEmpty = false;
  if (FMasterLink && !FMasterFields.empty() && FiltersByMaster()) {
    ranged = true;
    TDataSet *m = FMasterLink->DataSet();
    auto mnames = tl::SplitFieldNames(FMasterFields);
    auto dnames = tl::SplitFieldNames(DetailFieldNames());
    if (!m || !m->Active() || (m->IsEmpty() && m->State() != dsInsert)) {
      masterEmpty = true;
    } else {
      for (size_t i = 0; i < mnames.size(); ++i) {
        TField *mf = m->FieldByName(mnames[i]);
        std::string dn = i < dnames.size() ? dnames[i] : mnames[i];
        auto colon = dn.find(':');
        if (colon != std::string::npos) dn = dn.substr(0, colon);
        TField *df = FieldByName(dn);
        detailFields.push_back(df);
        Variant mv = mf->Value();
        if (mv.IsNullOrEmpty()) {
          masterEmpty = true;
          continue;
        }
        try {
          masterValues.push_back(tl::NormalizeFieldValue(df->DataType(), mv));
        } catch (Exception &) {
          masterEmpty = true; // a master key that cannot be a detail key matches no row
        }
      }
    }
  }

  if (FRowsPending && (filtered || ranged || HasSortOrder())) FetchPendingRows(-1, false);
  std::vector<tl::DataRecord *> view;
  view.reserve(FStore.size());
  if (!(ranged && masterEmpty)) {
    for (auto &up : FStore) {
      tl::DataRecord &rec = *up;
      if (rec.Status == usDeleted) continue;
      if (!RecordInRange(rec)) continue;
      if (ranged) {
        bool ok = true;
        for (size_t i = 0; i < detailFields.size() && ok; ++i)
          ok = CompareValues(RecordValue(rec, detailFields[i]), masterValues[i], false) == 0;
        if (!ok) continue;
      }
      if (filtered && !AcceptRecord(rec)) continue;
      view.push_back(&rec);
    }
  }
  if (HasSortOrder()) {
    if (FCalcFieldCount > 0)
      for (auto *r : view)
        if (!r->CalcValid) CalculateFields(*r);
    SortRecords(view);
  }
  FView.assign(view.begin(), view.end());
  FViewPos.Reset();
  RowsChanged();
  FCur = curId ? FindInView(curId) : -1;
  if (FCur < 0 && !FView.empty()) FCur = 0;
  if (FView.empty()) {
    FCur = -1;
    FBof = FEof = true;
  } else {
    FBof = FEof = false;
  }
}

void TDataSet::SortRecords(std::vector<tl::DataRecord *> &records) {
  std::stable_sort(records.begin(), records.end(),
                   [this](const tl::DataRecord *a, const tl::DataRecord *b) { return CompareRecords(*a, *b) < 0; });
}

// ---------------------------------------------------------------- navigation

void TDataSet::DoBeforeOpen() {
  if (BeforeOpen) BeforeOpen(this);
}

void TDataSet::DoAfterOpen() {
  if (AfterOpen) AfterOpen(this);
}

void TDataSet::DoBeforeClose() {
  if (BeforeClose) BeforeClose(this);
}

void TDataSet::DoAfterClose() {
  if (AfterClose) AfterClose(this);
}

void TDataSet::DoBeforeEdit() {
  if (BeforeEdit) BeforeEdit(this);
}

void TDataSet::DoAfterEdit() {
  if (AfterEdit) AfterEdit(this);
}

void TDataSet::DoBeforeInsert() {
  if (BeforeInsert) BeforeInsert(this);
}

void TDataSet::DoAfterInsert() {
  if (AfterInsert) AfterInsert(this);
}

void TDataSet::DoOnNewRecord() {
  if (OnNewRecord) OnNewRecord(this);
}

void TDataSet::DoBeforePost() {
  if (BeforePost) BeforePost(this);
}

void TDataSet::DoAfterPost() {
  if (AfterPost) AfterPost(this);
}

void TDataSet::DoBeforeCancel() {
  if (BeforeCancel) BeforeCancel(this);
}

void TDataSet::DoAfterCancel() {
  if (AfterCancel) AfterCancel(this);
}

void TDataSet::DoBeforeDelete() {
  if (BeforeDelete) BeforeDelete(this);
}

void TDataSet::DoAfterDelete() {
  if (AfterDelete) AfterDelete(this);
}

void TDataSet::DoBeforeRefresh() {
  if (BeforeRefresh) BeforeRefresh(this);
}

void TDataSet::DoAfterRefresh() {
  if (AfterRefresh) AfterRefresh(this);
}

void TDataSet::DoOnCalcFields() {
  if (OnCalcFields) OnCalcFields(this);
}

void TDataSet::DoBeforeScroll() {
  if (BeforeScroll) BeforeScroll(this);
}

void TDataSet::DoAfterScroll() {
  if (AfterScroll) AfterScroll(this);
}

void TDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  DoBeforeScroll();
  int old = FCur;
  FCur = FView.empty() ? -1 : 0;
  FBof = true;
  FEof = FView.empty();
  DataEvent(deDataSetScroll, FCur - old);
  DoAfterScroll();
}

void TDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  FetchPendingRows(-1, true);
  DoBeforeScroll();
  int old = FCur;
  FCur = static_cast<int>(FView.size()) - 1;
  FEof = true;
  FBof = FView.empty();
  DataEvent(deDataSetScroll, FCur - old);
  DoAfterScroll();
}

int TDataSet::MoveBy(int distance) {
  CheckActive();
  CheckBrowseMode();
  if (distance > 0)
    while (FRowsPending && FCur + distance >= static_cast<int>(FView.size()))
      FetchPendingRows(FCur + distance + 1 - static_cast<int>(FView.size()), true);
  DoBeforeScroll();
  int moved = 0;
  if ((distance > 0 && !FEof) || (distance < 0 && !FBof)) {
    FBof = FEof = false;
    int n = static_cast<int>(FView.size());
    int target = FCur + distance;
    if (target >= n) {
      target = n - 1;
      FEof = true;
    }
    if (target < 0) {
      target = n > 0 ? 0 : -1;
      FBof = true;
    }
    if (n == 0) FBof = FEof = true;
    moved = target - FCur;
    FCur = target;
    DataEvent(deDataSetScroll, moved);
    DoAfterScroll();
  }
  return moved;
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

int TDataSet::RecNo() const {
  if (!Active()) return -1;
  if (FState == dsInsert) return FInsertPos + 1;
  return FCur < 0 ? -1 : FCur + 1;
}

void TDataSet::MoveTo(int index, bool fireEvents) {
  if (fireEvents) DoBeforeScroll();
  int old = FCur;
  if (FView.empty()) {
    FCur = -1;
    FBof = FEof = true;
  } else {
    FCur = std::clamp(index, 0, static_cast<int>(FView.size()) - 1);
    FBof = FEof = false;
  }
  DataEvent(deDataSetScroll, FCur - old);
  if (fireEvents) DoAfterScroll();
}

void TDataSet::SetRecNo(int recNo) {
  CheckActive();
  CheckBrowseMode();
  while (FRowsPending && recNo > static_cast<int>(FView.size()))
    FetchPendingRows(recNo - static_cast<int>(FView.size()), true);
  if (recNo < 1 || recNo > static_cast<int>(FView.size()) || recNo - 1 == FCur) return;
  MoveTo(recNo - 1, true);
}

bool TDataSet::IsEmpty() const { return FView.empty() && FState != dsInsert; }

// ---------------------------------------------------------------- editing

void TDataSet::Edit() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) return;
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  if (FView.empty()) {
    Insert();
    return;
  }
  DoBeforeEdit();
  tl::DataRecord *rec = CurrentRecord();
  if (!rec->CalcValid) CalculateFields(*rec);
  FEditTarget = rec;
  FEditBuf = tl::DataRecord();
  FEditCalc.Reset();
  FEditBuf.Data = rec->Data;
  FEditCalc = CalcRow(*rec);
  FEditBuf.CalcValid = true;
  FEditBuf.Id = rec->Id;
  FEditBuf.Status = rec->Status;
  SetState(dsEdit);
  DataEvent(deRecordChange);
  DoAfterEdit();
}

void TDataSet::Insert() { DoInsert(false); }
void TDataSet::Append() { DoInsert(true); }

void TDataSet::DoInsert(bool append) {
  CheckActive();
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  DoBeforeInsert();
  CheckBrowseMode();
  DoBeforeScroll();
  FEditTarget = nullptr;
  FEditBuf = tl::DataRecord();
  FEditCalc.Reset();
  std::vector<Variant> values(static_cast<size_t>(FFieldDefs.Count()), ::Null);
  FEditBuf.CalcValid = true;
  FEditBuf.Status = usInserted;
  if (append) FetchPendingRows(-1, true); // the new row goes after every row of the source
  FInsertPos = append || FCur < 0 ? static_cast<int>(FView.size()) : FCur;
  InternalInitRecord(values);
  // A detail record starts with the master's key.
  if (FMasterLink && !FMasterFields.empty() && FiltersByMaster()) {
    TDataSet *m = FMasterLink->DataSet();
    if (m && m->Active() && !m->IsEmpty()) {
      auto mnames = tl::SplitFieldNames(FMasterFields);
      auto dnames = tl::SplitFieldNames(DetailFieldNames());
      for (size_t i = 0; i < mnames.size(); ++i) {
        std::string dn = i < dnames.size() ? dnames[i] : mnames[i];
        auto colon = dn.find(':');
        if (colon != std::string::npos) dn = dn.substr(0, colon);
        TField *df = FindField(dn);
        TField *mf = m->FindField(mnames[i]);
        if (df && mf && df->FFieldKind == fkData && df->FSlot >= 0 && df->FSlot < static_cast<int>(values.size()))
          values[static_cast<size_t>(df->FSlot)] = tl::NormalizeFieldValue(df->DataType(), mf->Value());
      }
    }
  }
  SetDataValues(FEditBuf, std::move(values));
  SetState(dsInsert);
  if (FCalcFieldCount > 0) CalculateEditBuffer();
  try {
    DoOnNewRecord();
  } catch (...) {
    FEditBuf = tl::DataRecord();
    FEditCalc.Reset();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    throw;
  }
  FModified = false;
  DataEvent(deDataSetChange);
  DoAfterInsert();
  DoAfterScroll();
}

void TDataSet::UpdateRecord() {
  if (FState != dsEdit && FState != dsInsert) DatabaseError("Dataset not in edit or insert mode");
  DataEvent(deUpdateRecord);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode);
  if (FState == dsEdit || FState == dsInsert) {
    UpdateRecord();
    if (FModified) Post();
    else Cancel();
  }
}

void TDataSet::Post() {
  CheckActive();
  if (FState != dsEdit && FState != dsInsert) return;
  UpdateRecord();
  DoBeforePost();
  for (TField *f : FFields.FList) {
    if (f->FFieldKind != fkData || !f->Required() || f->FSlot < 0) continue;
    if (f->DataType() == ftAutoInc) continue;
    if (FEditBuf.Data.IsNull(DataLayout(), f->FSlot)) DatabaseErrorFmt("Field '%s' must have a value", {f->DisplayName()});
  }
  for (;;) {
    try {
      PostInternal();
      break;
    } catch (EDatabaseError &e) {
      if (!OnPostError) throw;
      TDataAction action = daFail;
      OnPostError(this, e, action);
      if (action == daRetry) continue;
      if (action == daAbort) Abort();
      throw;
    }
  }
  DoAfterPost();
}

void TDataSet::PostInternal() {
  bool inserting = FState == dsInsert;
  std::vector<Variant> newValues = DataValues(FEditBuf);
  if (WritesThrough()) {
    static const std::vector<Variant> none;
    InternalPost(inserting, inserting ? none : DataValues(*FEditTarget), newValues);
  }
  InternalAfterPost(newValues);
  bool track = TracksChanges();
  tl::DataRecord *rec;
  if (inserting) {
    auto up = std::make_unique<tl::DataRecord>();
    rec = up.get();
    SetDataValues(*rec, std::move(newValues));
    rec->Id = NextRecordId();
    rec->Status = track ? usInserted : usUnmodified;
    // Keep the store order in step with the visible order where the row was inserted.
    if (FInsertPos >= 0 && FInsertPos < static_cast<int>(FView.size())) {
      StoreInsert(StoreIndexOf(FView[FInsertPos]), std::move(up));
      ViewInsert(FInsertPos, rec);
      FCur = FInsertPos;
    } else {
      StoreInsert(static_cast<int>(FStore.size()), std::move(up));
      ViewInsert(static_cast<int>(FView.size()), rec);
      FCur = static_cast<int>(FView.size()) - 1;
    }
  } else {
    rec = FEditTarget;
    if (track) {
      if (rec->Status == usUnmodified || rec->Applied) {
        if (!OrigData(*rec) || rec->Applied) SetOrigData(*rec, rec->Data);
        if (rec->Status != usInserted || rec->Applied) rec->Status = usModified;
        rec->Applied = false;
      }
    }
    SetDataValues(*rec, std::move(newValues));
  }
  rec->CalcValid = false;
  RecordPosted(*rec, inserting);
  if (HasSortOrder()) {
    if (FCalcFieldCount > 0 && !rec->CalcValid) CalculateFields(*rec);
    int old = FindInView(rec->Id);
    if (old >= 0) ViewErase(old);
    auto pos = std::upper_bound(FView.begin(), FView.end(), rec, [this](const tl::DataRecord *a, const tl::DataRecord *b) {
      return CompareRecords(*a, *b) < 0;
    });
    FCur = static_cast<int>(pos - FView.begin());
    ViewInsert(FCur, rec);
  } else if (!inserting) {
    FCur = FindInView(rec->Id);
  }
  FEditTarget = nullptr;
  FEditBuf = tl::DataRecord();
  FEditCalc.Reset();
  FBof = FEof = false;
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
}

void TDataSet::Cancel() {
  CheckActive();
  if (FState != dsEdit && FState != dsInsert) return;
  DoBeforeCancel();
  FEditTarget = nullptr;
  FEditBuf = tl::DataRecord();
  FEditCalc.Reset();
  SetState(dsBrowse);
  if (FCur >= static_cast<int>(FView.size())) FCur = static_cast<int>(FView.size()) - 1;
  DataEvent(deDataSetChange);
  DoAfterCancel();
}

void TDataSet::Delete() {
  CheckActive();
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  if (FView.empty()) DatabaseError("Cannot perform this operation on an empty dataset");
  DataEvent(deCheckBrowseMode);
  DoBeforeDelete();
  DoBeforeScroll();
  if (FState == dsEdit) {
    FEditTarget = nullptr;
    FEditBuf = tl::DataRecord();
    FEditCalc.Reset();
    SetState(dsBrowse);
  }
  tl::DataRecord *rec = CurrentRecord();
  for (;;) {
    try {
      if (WritesThrough()) {
        const tl::PackedRow *orig = OrigData(*rec);
        InternalDelete(orig ? orig->Unpack(DataLayout()) : DataValues(*rec));
      }
      break;
    } catch (EDatabaseError &e) {
      if (!OnDeleteError) throw;
      TDataAction action = daFail;
      OnDeleteError(this, e, action);
      if (action == daRetry) continue;
      if (action == daAbort) Abort();
      throw;
    }
  }
  ViewErase(FCur);
  bool keep = TracksChanges() && !(rec->Status == usInserted && !rec->Applied);
  if (keep) {
    if (!OrigData(*rec) || rec->Applied) SetOrigData(*rec, rec->Data);
    rec->Status = usDeleted;
    rec->Applied = false;
  } else {
    EraseFromStore(rec);
  }
  if (FView.empty()) {
    FCur = -1;
    FBof = FEof = true;
  } else {
    if (FCur >= static_cast<int>(FView.size())) {
      FCur = static_cast<int>(FView.size()) - 1;
      FEof = true;
    }
  }
  DataEvent(deDataSetChange);
  DoAfterDelete();
  DoAfterScroll();
}

void TDataSet::InsertRecord(const std::vector<Variant> &values) {
  Insert();
  SetFields(values);
  Post();
}

void TDataSet::AppendRecord(const std::vector<Variant> &values) {
  Append();
  SetFields(values);
  Post();
}

void TDataSet::SetFields(const std::vector<Variant> &values) {
  if (FState != dsEdit && FState != dsInsert) Edit();
  for (size_t i = 0; i < values.size() && i < FFields.FList.size(); ++i)
    if (!values[i].IsEmpty()) FFields.FList[i]->SetValue(values[i]);
}

void TDataSet::ClearFields() {
  if (FState != dsEdit && FState != dsInsert) DatabaseError("Dataset not in edit or insert mode");
  FEditBuf.Data = tl::PackedRow::Pack(DataLayout(), {});
  FModified = true;
  if (FCalcFieldCount > 0) CalculateEditBuffer();
  DataEvent(deRecordChange);
}

void TDataSet::InternalPost(bool, const std::vector<Variant> &, const std::vector<Variant> &) {}
void TDataSet::InternalDelete(const std::vector<Variant> &) {}

// ---------------------------------------------------------------- searching

bool TDataSet::MatchRecord(tl::DataRecord &rec, const std::vector<TField *> &fields,
                           const std::vector<Variant> &values, TLocateOptions options) {
  for (size_t i = 0; i < fields.size(); ++i) {
    const Variant &sv = values[i];
    Variant v = RecordValue(rec, fields[i]);
    if (sv.IsNullOrEmpty()) {
      if (!v.IsNullOrEmpty()) return false;
      continue;
    }
    if (v.IsNullOrEmpty()) return false;
    if (IsTextField(fields[i]) && (options & (loCaseInsensitive | loPartialKey))) {
      std::string s = v.AsString();
      const std::string &k = sv.AsString(); // already upper-cased when case-insensitive
      if (options & loCaseInsensitive) s = AnsiUpperCase(s);
      if (options & loPartialKey) {
        if (s.compare(0, k.size(), k) != 0) return false;
      } else if (s != k) {
        return false;
      }
    } else if (CompareValues(v, sv, false) != 0) {
      return false;
    }
  }
  return true;
}

namespace {
bool PrepareKeys(const std::vector<TField *> &fields, const Variant &keyValues, TLocateOptions options,
                 std::vector<Variant> &out) {
  std::vector<Variant> raw;
  if (fields.size() == 1) raw.push_back(keyValues.IsArray() && keyValues.ArrayHighBound() >= 0 ? keyValues[0] : keyValues);
  else if (keyValues.IsArray()) raw = keyValues.Elements();
  else raw.push_back(keyValues);
  if (raw.size() < fields.size()) DatabaseError("Invalid number of key values");
  out.clear();
  for (size_t i = 0; i < fields.size(); ++i) {
    const Variant &v = raw[i];
    if (v.IsNullOrEmpty()) {
      out.push_back(::Null);
      continue;
    }
    if (IsTextField(fields[i]) && (options & (loCaseInsensitive | loPartialKey))) {
      std::string s = v.AsString();
      out.push_back(Variant((options & loCaseInsensitive) ? AnsiUpperCase(s) : s));
      continue;
    }
    try {
      out.push_back(tl::NormalizeFieldValue(fields[i]->DataType(), v));
    } catch (Exception &) {
      return false; // a value that cannot be of the field's type matches nothing
    }
  }
  return true;
}
} // namespace


bool TDataSet::IndexedFind(const std::vector<TField *> &fields, const std::vector<Variant> &keys,
                           TLocateOptions options, int &pos) {
  if ((options & loPartialKey) || FView.size() < kIndexFromRows || fields.empty()) return false;
  const tl::RecordLayout &layout = DataLayout();
  for (TField *f : fields) {
    if (f->FFieldKind != fkData || f->FSlot < 0 || f->FSlot >= layout.Count()) return false;
    tl::SlotKind kind = layout.Kind(f->FSlot);
    // A field of another type than its column compares by conversion: searched row by row.
    if (kind == tl::SlotKind::Any || SlotKindOf(f->DataType()) != kind) return false;
  }
  auto upperAt = [&](size_t i) { return (options & loCaseInsensitive) && IsTextField(fields[i]); };
  tl::KeyIndex *idx = nullptr;
  for (auto &k : FKeyIndexes) {
    bool same = k.Slots.size() == fields.size();
    for (size_t i = 0; i < fields.size() && same; ++i) same = k.Slots[i] == fields[i]->FSlot && k.Upper[i] == upperAt(i);
    if (same) idx = &k;
  }
  if (!idx) {
    std::vector<int> slots;
    std::vector<bool> upper;
    for (size_t i = 0; i < fields.size(); ++i) {
      slots.push_back(fields[i]->FSlot);
      upper.push_back(upperAt(i));
    }
    if (FKeyIndexes.size() >= kMaxKeyIndexes) FKeyIndexes.erase(FKeyIndexes.begin());
    FKeyIndexes.emplace_back();
    idx = &FKeyIndexes.back();
    idx->Slots = slots;
    idx->Upper = upper;
    idx->Generation = FGeneration;
  }
  if (idx->Generation != FGeneration) {
    idx->Generation = FGeneration;
    idx->Scanned = 0;
    idx->Built = false;
    idx->Unusable = false;
    idx->Entries = {};
  }
  if (idx->Unusable) return false;
  const std::vector<int> &slots = idx->Slots;
  const std::vector<bool> &upper = idx->Upper;
  std::string key;
  for (size_t i = 0; i < slots.size(); ++i)
    if (!EncodeKeyValue(key, layout.Kind(slots[i]), keys[i], upper[i])) return false;
  auto encodeRecord = [&](const tl::DataRecord &rec, std::string &out) {
    out.clear();
    for (size_t i = 0; i < slots.size(); ++i)
      if (!EncodeKeyValue(out, layout.Kind(slots[i]), rec.Data.Get(layout, slots[i]), upper[i])) return false;
    return true;
  };
  if (!idx->Built) {
    if (idx->Scanned < FView.size()) {
      // Row by row until the searches have cost what making the index costs.
      for (size_t i = 0; i < FView.size(); ++i)
        if (MatchRecord(*FView[i], fields, keys, options)) {
          idx->Scanned += i + 1;
          pos = static_cast<int>(i);
          return true;
        }
      idx->Scanned += FView.size();
      pos = -1;
      return true;
    }
    idx->Entries.reserve(FView.size());
    std::string rk;
    for (size_t r = 0; r < FView.size(); ++r) {
      if (!encodeRecord(*FView[r], rk)) {
        idx->Entries = {};
        idx->Unusable = true;
        return false;
      }
      idx->Entries.emplace_back(std::hash<std::string>()(rk), static_cast<int32_t>(r));
    }
    std::sort(idx->Entries.begin(), idx->Entries.end());
    idx->Built = true;
  }
  uint64_t h = std::hash<std::string>()(key);
  auto it = std::lower_bound(idx->Entries.begin(), idx->Entries.end(), std::pair<uint64_t, int32_t>(h, INT32_MIN));
  std::string rk;
  for (; it != idx->Entries.end() && it->first == h; ++it)
    if (encodeRecord(*FView[static_cast<size_t>(it->second)], rk) && rk == key) {
      pos = it->second;
      return true;
    }
  pos = -1;
  return true;
}

int TDataSet::FindMatch(const std::vector<TField *> &fields, const std::vector<Variant> &keys,
                        TLocateOptions options) {
  FetchPendingRows(-1, true);
  int pos = -1;
  if (IndexedFind(fields, keys, options, pos)) return pos;
  for (size_t i = 0; i < FView.size(); ++i)
    if (MatchRecord(*FView[i], fields, keys, options)) return static_cast<int>(i);
  return -1;
}

bool TDataSet::Locate(std::string_view keyFields, const Variant &keyValues, TLocateOptions options) {
  CheckBrowseMode();
  auto fields = ResolveFields(keyFields);
  std::vector<Variant> keys;
  if (!PrepareKeys(fields, keyValues, options, keys)) return false;
  int i = FindMatch(fields, keys, options);
  if (i < 0) return false;
  MoveTo(i, true);
  return true;
}

Variant TDataSet::Lookup(std::string_view keyFields, const Variant &keyValues, std::string_view resultFields) {
  if (!Active()) return ::Null;
  return LookupIn(ResolveFields(keyFields), keyValues, ResolveFields(resultFields));
}

Variant TDataSet::LookupIn(const std::vector<TField *> &fields, const Variant &keyValues,
                           const std::vector<TField *> &results) {
  if (!Active()) return ::Null;
  std::vector<Variant> keys;
  if (!PrepareKeys(fields, keyValues, 0, keys)) return ::Null;
  int i = FindMatch(fields, keys, 0);
  if (i < 0) return ::Null;
  tl::DataRecord *rec = FView[static_cast<size_t>(i)];
  if (results.size() == 1) return RecordValue(*rec, results[0]);
  std::vector<Variant> out;
  for (TField *f : results) out.push_back(RecordValue(*rec, f));
  return VarArrayOf(std::move(out));
}

// ---------------------------------------------------------------- bookmarks

TBookmark TDataSet::GetBookmark() const {
  if (!Active() || FState == dsInsert) return {};
  tl::DataRecord *r = CurrentRecord();
  return r ? TBookmark{r->Id} : TBookmark{};
}

void TDataSet::GotoBookmark(const TBookmark &b) {
  CheckBrowseMode();
  if (!b) return;
  int i = FindInView(b.Id);
  if (i < 0) DatabaseError("Record not found");
  MoveTo(i, true);
}

bool TDataSet::BookmarkValid(const TBookmark &b) const { return Active() && b && FindInView(b.Id) >= 0; }

int TDataSet::CompareBookmarks(const TBookmark &a, const TBookmark &b) const {
  if (!a && !b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  int x = FindInView(a.Id), y = FindInView(b.Id);
  return x < y ? -1 : (x > y ? 1 : 0);
}

TBookmark TDataSet::BookmarkAt(int recordIndex) const {
  if (recordIndex < 0 || recordIndex >= static_cast<int>(FView.size())) return {};
  return TBookmark{FView[recordIndex]->Id};
}

// ---------------------------------------------------------------- grid access

Variant TDataSet::GetFieldValue(int recordIndex, int fieldIndex) {
  if (!Active() || recordIndex < 0 || recordIndex >= static_cast<int>(FView.size())) return ::Null;
  TField *f = FFields.Fields(fieldIndex);
  tl::DataRecord *rec = FView[recordIndex];
  if (FState == dsEdit && rec == FEditTarget) return RecordValue(FEditBuf, f);
  return RecordValue(*rec, f);
}

std::string TDataSet::GetFieldDisplayText(int recordIndex, int fieldIndex) {
  if (!Active() || recordIndex < 0 || recordIndex >= static_cast<int>(FView.size())) return "";
  TField *f = FFields.Fields(fieldIndex);
  tl::DataRecord *rec = FView[recordIndex];
  if (FState == dsEdit && rec == FEditTarget) rec = &FEditBuf;
  if (rec->Data.Empty() && FFieldDefs.Count() > 0) return "";
  std::string out;
  auto g = StateForScope(FState, FReadOverride, FState, rec);
  out = f->DisplayText();
  return out;
}

// ---------------------------------------------------------------- controls and refresh

void TDataSet::DisableControls() {
  if (FDisableCount++ == 0) {
    FSavedState = FState;
    FPendingChange = false;
  }
}

void TDataSet::EnableControls() {
  if (FDisableCount == 0) return;
  if (--FDisableCount == 0) {
    if (FSavedState != FState) DataEvent(deUpdateState);
    if (FSavedState != dsInactive && FState != dsInactive) DataEvent(deDataSetChange);
  }
}

void TDataSet::DataEvent(TDataEvent event, intptr_t info) {
  // A data set being freed tells its sources once, that it is gone (see the destructor).
  if (FDisableCount > 0 || IsDestroying()) return;
  auto sources = FDataSources;
  for (TDataSource *ds : sources) ds->DataEvent(event, info);
}

void TDataSet::Refresh() {
  CheckActive();
  CheckBrowseMode();
  DoBeforeRefresh();
  InternalRefresh();
  DataEvent(deDataSetChange);
  DoAfterRefresh();
}

void TDataSet::InternalRefresh() {
  int recNo = FCur;
  FState = dsOpening;
  try {
    InternalClose();
    FStore.clear();
    FCalcRows.clear();
    FView.clear();
    FViewPos.Reset();
    FStorePos.Reset();
    RowsChanged();
    FCur = -1;
    FLoading = true;
    InternalOpen();
    FLoading = false;
    BindFields();
    InternalFieldsBound();
    RebuildView();
  } catch (...) {
    FLoading = false;
    FState = dsBrowse;
    Close();
    throw;
  }
  FState = dsBrowse;
  if (!FView.empty()) FCur = std::clamp(recNo, 0, static_cast<int>(FView.size()) - 1);
}

void TDataSet::Resync() {
  if (!Active()) return;
  for (auto &r : FStore) r->CalcValid = false;
  RebuildView();
  DataEvent(deDataSetChange);
}

// ---------------------------------------------------------------- filters

void TDataSet::ApplyFilterChange(const std::function<void()> &change, const std::function<void()> &undo) {
  if (Active()) CheckBrowseMode();
  change();
  FFilterExpr.reset();
  if (!Active()) return;
  try {
    RebuildView();
  } catch (...) {
    // A filter that does not compile leaves the data set as it was.
    undo();
    FFilterExpr.reset();
    RebuildView();
    throw;
  }
  First();
  DataEvent(deDataSetChange);
}

void TDataSet::SetFilter(const std::string &expr) {
  if (expr == FFilterText) return;
  std::string old = FFilterText;
  if (!Active() || !FFiltered) {
    FFilterText = expr;
    FFilterExpr.reset();
    return;
  }
  ApplyFilterChange([&] { FFilterText = expr; }, [&] { FFilterText = old; });
}

void TDataSet::SetFiltered(bool f) {
  if (f == FFiltered) return;
  ApplyFilterChange([&] { FFiltered = f; }, [&] { FFiltered = !f; });
}

void TDataSet::SetFilterOptions(TFilterOptions o) {
  if (o == FFilterOptions) return;
  TFilterOptions old = FFilterOptions;
  if (!Active() || !FFiltered) {
    FFilterOptions = o;
    FFilterExpr.reset();
    return;
  }
  ApplyFilterChange([&] { FFilterOptions = o; }, [&] { FFilterOptions = old; });
}

bool TDataSet::FindRecord(bool restart, bool forward) {
  CheckBrowseMode();
  FFound = false;
  std::shared_ptr<tl::FilterExpr> expr = FFilterExpr;
  if (!expr && !FFilterText.empty()) expr = tl::FilterExpr::Compile(*this, FFilterText, FFilterOptions);
  int n = static_cast<int>(FView.size());
  int start = restart ? (forward ? 0 : n - 1) : (forward ? FCur + 1 : FCur - 1);
  auto saved = FFilterExpr;
  for (int i = start; forward ? i < n : i >= 0; i += forward ? 1 : -1) {
    FFilterExpr = expr;
    bool ok = AcceptRecord(*FView[i]);
    FFilterExpr = saved;
    if (ok) {
      MoveTo(i, true);
      FFound = true;
      break;
    }
  }
  FFilterExpr = saved;
  return FFound;
}

bool TDataSet::FindFirst() { return FindRecord(true, true); }
bool TDataSet::FindLast() { return FindRecord(true, false); }
bool TDataSet::FindNext() { return FindRecord(false, true); }
bool TDataSet::FindPrior() { return FindRecord(false, false); }

// ---------------------------------------------------------------- master-detail

TDataSource *TDataSet::MasterSource() const { return FMasterLink ? FMasterLink->DataSource() : nullptr; }

void TDataSet::SetMasterSource(TDataSource *ds) {
  if (ds && ds->DataSet() == this) DatabaseError("Circular datalinks are not allowed");
  if (!ds) {
    FMasterLink.reset();
  } else {
    if (!FMasterLink) FMasterLink = std::make_unique<tl::MasterLink>(this);
    FMasterLink->SetDataSource(ds);
  }
  if (Active()) MasterChanged();
}

void TDataSet::SetMasterFields(const std::string &f) {
  if (f == FMasterFields) return;
  FMasterFields = f;
  if (Active() && FMasterLink) MasterChanged();
}

void TDataSet::SetDetailFields(const std::string &f) {
  if (f == FDetailFields) return;
  FDetailFields = f;
  if (Active() && FMasterLink) MasterChanged();
}

void TDataSet::MasterChanged() {
  if (!Active()) return;
  if (FState == dsEdit || FState == dsInsert) CheckBrowseMode();
  RebuildView();
  First();
  DataEvent(deDataSetChange);
}

// ---------------------------------------------------------------- cached updates

void TDataSet::SetCachedUpdates(bool c) {
  if (c == FCachedUpdates) return;
  if (!c && UpdatesPending()) DatabaseError("Cached updates are pending; apply or cancel them first");
  FCachedUpdates = c;
}

bool TDataSet::UpdatesPending() const {
  for (const auto &r : FStore)
    if (r->Status != usUnmodified && !r->Applied) return true;
  return false;
}

// Inserted records offered to InternalPostInserts at a time.
static constexpr size_t kInsertRun = 4096;

void TDataSet::ApplyUpdates() {
  CheckActive();
  CheckBrowseMode();
  std::vector<tl::DataRecord *> todo;
  for (auto &r : FStore)
    if (r->Status != usUnmodified && !r->Applied) todo.push_back(r.get());
  if (todo.empty()) return;
  std::vector<std::vector<Variant>> posted(todo.size());
  InternalBeginApply();
  try {
    static const std::vector<Variant> none;
    std::vector<std::vector<Variant>> run;
    std::vector<const std::vector<Variant> *> runRows;
    bool runs = true; // until the data set takes none of a run
    for (size_t i = 0; i < todo.size(); ++i) {
      tl::DataRecord *r = todo[i];
      // inserted records one after another: offered to the data set as one write
      if (runs && r->Status == usInserted && i + 1 < todo.size() && todo[i + 1]->Status == usInserted) {
        size_t end = i;
        while (end < todo.size() && todo[end]->Status == usInserted && end - i < kInsertRun) ++end;
        run.clear();
        runRows.clear();
        for (size_t k = i; k < end; ++k) run.push_back(DataValues(*todo[k]));
        for (const auto &v : run) runRows.push_back(&v);
        const size_t done = std::min(InternalPostInserts(runRows), end - i);
        if (done > 0) {
          i += done - 1; // posted stays empty: the records hold what was written
          continue;
        }
        runs = false;
      }
      const tl::PackedRow *orig = OrigData(*r);
      std::vector<Variant> current = DataValues(*r);
      switch (r->Status) {
      case usInserted:
        posted[i] = current;
        InternalPost(true, none, current);
        InternalAfterPost(posted[i]);
        break;
      case usModified:
        posted[i] = current;
        InternalPost(false, orig ? orig->Unpack(DataLayout()) : current, current);
        InternalAfterPost(posted[i]);
        break;
      case usDeleted:
        InternalDelete(orig ? orig->Unpack(DataLayout()) : current);
        break;
      default:
        break;
      }
    }
  } catch (...) {
    try {
      InternalEndApply(false);
    } catch (...) {
      // the apply's own error is raised below; ending it is best effort
    }
    throw;
  }
  InternalEndApply(true);
  for (size_t i = 0; i < todo.size(); ++i) {
    tl::DataRecord *r = todo[i];
    r->Applied = true;
    if (r->Status != usDeleted && !posted[i].empty()) {
      SetDataValues(*r, std::move(posted[i]));
      r->CalcValid = false;
    }
  }
  DataEvent(deDataSetChange);
}

void TDataSet::CommitUpdates() {
  if (!Active()) return;
  tl::RecordStore kept;
  for (auto &r : FStore) {
    if (r->Status == usDeleted) {
      FCalcRows.erase(r->Id);
      continue;
    }
    r->Status = usUnmodified;
    r->Applied = false;
    kept.push_back(std::move(r));
  }
  FStore = std::move(kept);
  FStorePos.Reset();
  FOrig.clear();
}

void TDataSet::CancelUpdates() {
  if (!Active()) return;
  if (FState == dsEdit || FState == dsInsert) Cancel();
  // The view may point at inserted records that are about to go.
  int64_t curId = CurrentRecord() ? CurrentRecord()->Id : 0;
  FView.clear();
  FViewPos.Reset();
  FCur = -1;
  tl::RecordStore kept;
  for (auto &r : FStore) {
    if (!r->Applied) {
      const tl::PackedRow *orig = OrigData(*r);
      if (r->Status == usInserted) {
        FOrig.erase(r->Id);
        FCalcRows.erase(r->Id);
        continue;
      }
      if ((r->Status == usModified || r->Status == usDeleted) && orig) r->Data = *orig;
      r->Status = usUnmodified;
      FOrig.erase(r->Id);
      r->CalcValid = false;
    }
    kept.push_back(std::move(r));
  }
  FStore = std::move(kept);
  FStorePos.Reset();
  RebuildView();
  if (curId) {
    int i = FindInView(curId);
    if (i >= 0) FCur = i;
  }
  DataEvent(deDataSetChange);
}

void TDataSet::RevertRecord() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) {
    Cancel();
    return;
  }
  tl::DataRecord *r = CurrentRecord();
  if (!r || r->Applied || r->Status == usUnmodified) return;
  if (r->Status == usInserted) {
    ViewErase(FCur);
    EraseFromStore(r);
    if (FCur >= static_cast<int>(FView.size())) FCur = static_cast<int>(FView.size()) - 1;
    if (FView.empty()) FBof = FEof = true;
  } else {
    if (const tl::PackedRow *orig = OrigData(*r)) r->Data = *orig;
    r->Status = usUnmodified;
    FOrig.erase(r->Id);
    r->CalcValid = false;
    RowsChanged();
  }
  DataEvent(deDataSetChange);
}

TUpdateStatus TDataSet::UpdateStatus() const {
  if (FState == dsInsert) return usInserted;
  tl::DataRecord *r = CurrentRecord();
  if (!r || r->Applied) return usUnmodified;
  return r->Status;
}

// ---------------------------------------------------------------- data sources

void TDataSet::AddDataSource(TDataSource *ds) {
  if (std::find(FDataSources.begin(), FDataSources.end(), ds) == FDataSources.end()) FDataSources.push_back(ds);
}

void TDataSet::RemoveDataSource(TDataSource *ds) {
  auto it = std::find(FDataSources.begin(), FDataSources.end(), ds);
  if (it != FDataSources.end()) FDataSources.erase(it);
}
