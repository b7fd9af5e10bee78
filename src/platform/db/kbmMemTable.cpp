// The memory table and its delta handler.

#include "platform/db/kbmMemTable.h"

#include <algorithm>

// ---------------------------------------------------------------- delta handler

TL_IMPLEMENT_COMPONENT(TkbmCustomDeltaHandler, TComponent)

TkbmCustomDeltaHandler::TkbmCustomDeltaHandler(TComponent *owner) : TComponent(owner) {}

TkbmCustomDeltaHandler::~TkbmCustomDeltaHandler() { SetDataSet(nullptr); }

void TkbmCustomDeltaHandler::SetDataSet(TkbmMemTable *ds) {
  if (ds == FDataSet) return;
  TkbmMemTable *old = FDataSet;
  FDataSet = nullptr;
  if (old) {
    old->RemoveFreeNotification(this);
    if (old->FDeltaHandler == this) old->SetDeltaHandler(nullptr);
  }
  FDataSet = ds;
  if (ds) {
    ds->FreeNotification(this);
    if (ds->FDeltaHandler != this) ds->SetDeltaHandler(this);
  }
}

void TkbmCustomDeltaHandler::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}

void TkbmCustomDeltaHandler::Resolve() {
  if (!FDataSet) DatabaseError("No dataset assigned to the delta handler");
  FDataSet->CheckActive();
  FDataSet->CheckBrowseMode();
  // Take a snapshot: the operations may move the table's cursor (Locate) while we walk.
  std::vector<tl::DataRecord *> recs;
  for (auto &r : FDataSet->Store()) recs.push_back(r.get());
  int recNo = 0;
  for (tl::DataRecord *r : recs) {
    ++recNo;
    FRecord = r;
    FRecNo = recNo;
    bool retry = false;
    TUpdateStatus state = r->Status;
    try {
      BeforeRecord(retry, state);
      switch (r->Status) {
      case usInserted: InsertRecord(retry, state); break;
      case usModified: ModifyRecord(retry, state); break;
      case usDeleted: DeleteRecord(retry, state); break;
      default: UnmodifiedRecord(retry, state); break;
      }
      AfterRecord(retry, state);
    } catch (...) {
      FRecord = nullptr;
      throw;
    }
  }
  FRecord = nullptr;
}

int TkbmCustomDeltaHandler::FieldCount() const { return FDataSet ? FDataSet->FieldCount() : 0; }

TField *TkbmCustomDeltaHandler::Fields(int index) const {
  if (!FDataSet) DatabaseError("No dataset assigned to the delta handler");
  return FDataSet->Fields().Fields(index);
}

Variant TkbmCustomDeltaHandler::Values(int index) const {
  if (!FRecord) return ::Null;
  TField *f = Fields(index);
  return FDataSet->RecordValue(const_cast<tl::DataRecord &>(*FRecord), f);
}

Variant TkbmCustomDeltaHandler::OrigValues(int index) const {
  if (!FRecord) return ::Null;
  TField *f = Fields(index);
  if (f->FieldKind() == fkData)
    if (const tl::PackedRow *orig = FDataSet->OrigData(*FRecord)) return orig->Get(FDataSet->DataLayout(), f->Slot());
  return FDataSet->RecordValue(const_cast<tl::DataRecord &>(*FRecord), f);
}

Variant TkbmCustomDeltaHandler::ValuesByName(std::string_view name) const {
  if (!FDataSet) return ::Null;
  return Values(FDataSet->FieldByName(name)->Index());
}

Variant TkbmCustomDeltaHandler::OrigValuesByName(std::string_view name) const {
  if (!FDataSet) return ::Null;
  return OrigValues(FDataSet->FieldByName(name)->Index());
}

int64_t TkbmCustomDeltaHandler::UniqueRecID() const { return FRecord ? FRecord->Id : 0; }

// ---------------------------------------------------------------- memory table

TL_IMPLEMENT_COMPONENT(TkbmMemTable, TDataSet)
TL_REGISTER_CLASS(TkbmMemTable)

TL_PUBLISHED(TkbmMemTable) {
  P.Boolean("EnableVersioning", &TkbmMemTable::EnableVersioning, &TkbmMemTable::SetEnableVersioning);
  P.String("IndexFieldNames", &TkbmMemTable::IndexFieldNames, &TkbmMemTable::SetIndexFieldNames);
  P.String("IndexName", &TkbmMemTable::IndexName, &TkbmMemTable::SetIndexName);
  P.String("SortFields", &TkbmMemTable::SortFields, &TkbmMemTable::SetSortFields);
}

TkbmMemTable::TkbmMemTable(TComponent *owner) : TDataSet(owner) {}

TkbmMemTable::~TkbmMemTable() {
  if (FDeltaHandler) {
    TkbmCustomDeltaHandler *h = FDeltaHandler;
    FDeltaHandler = nullptr;
    h->SetDataSet(nullptr);
  }
  try {
    CloseWithoutEvents();
  } catch (...) {
    // going away or closing: a cursor the server already dropped needs no closing
  }
}

void TkbmMemTable::Notification(TComponent *component, TOperation operation) {
  TDataSet::Notification(component, operation);
  if (operation == opRemove && component == FDeltaHandler) FDeltaHandler = nullptr;
}

void TkbmMemTable::SetDeltaHandler(TkbmCustomDeltaHandler *h) {
  if (h == FDeltaHandler) return;
  TkbmCustomDeltaHandler *old = FDeltaHandler;
  FDeltaHandler = h;
  if (old && old->DataSet() == this) old->SetDataSet(nullptr);
  if (h && h->DataSet() != this) h->SetDataSet(this);
}

void TkbmMemTable::InternalOpen() {
  if (FieldDefs().Count() == 0) {
    // The structure comes from the persistent data fields.
    for (int i = 0; i < Fields().Count(); ++i) {
      TField *f = Fields()[i];
      if (f->FieldKind() != fkData) continue;
      TFieldDef *d = FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
      if (auto b = dynamic_cast<TBCDField *>(f)) {
        d->SetPrecision(b->Precision());
        d->SetScale(b->Size());
      }
    }
  }
  if (FieldDefs().Count() == 0) DatabaseError("No fields defined");
  FAutoIncNext = 0;
}

void TkbmMemTable::InternalClose() { FAutoIncNext = 0; }

void TkbmMemTable::InternalRefresh() {
  for (auto &r : Store()) r->CalcValid = false;
  RebuildView();
}

void TkbmMemTable::InternalAfterPost(std::vector<Variant> &newValues) {
  for (int i = 0; i < FieldDefs().Count() && i < static_cast<int>(newValues.size()); ++i) {
    if (FieldDefs()[i]->DataType() != ftAutoInc) continue;
    if (FAutoIncNext == 0) {
      int64_t mx = FAutoIncMin - 1;
      for (auto &r : Store())
        if (Variant v = DataValue(*r, i); !v.IsNullOrEmpty()) mx = std::max(mx, v.AsInt64());
      FAutoIncNext = mx + 1;
    }
    if (newValues[i].IsNullOrEmpty()) {
      newValues[i] = Variant(static_cast<int>(FAutoIncNext++));
    } else if (newValues[i].AsInt64() >= FAutoIncNext) {
      FAutoIncNext = newValues[i].AsInt64() + 1;
    }
  }
}

void TkbmMemTable::InternalFieldsBound() {
  FSortKeys.clear();
  if (!FIndexFieldNames.empty()) FSortKeys = ParseSortKeys(FIndexFieldNames, 0);
  else if (!FIndexName.empty()) {
    TIndexDef *d = FIndexDefs.Find(FIndexName);
    TkbmMemTableCompareOptions o = 0;
    if (d->Options() & ixDescending) o |= mtcoDescending;
    if (d->Options() & ixCaseInsensitive) o |= mtcoCaseInsensitive;
    FSortKeys = ParseSortKeys(d->Fields(), o, d->DescFields(), d->CaseInsFields());
  }
}

std::string TkbmMemTable::DetailFieldNames() const {
  if (!DetailFields().empty()) return DetailFields();
  if (!FIndexFieldNames.empty()) return FIndexFieldNames;
  return MasterFields();
}

void TkbmMemTable::CreateTable() {
  if (Active()) Close();
  Open();
}

void TkbmMemTable::CopyStructure(TDataSet *source, TkbmMemTableCopyTableOptions options) {
  if (!source) DatabaseError("No source dataset");
  if (Active()) Close();
  FieldDefs().Clear();
  // Fields we created for an earlier structure go; persistent fields of the owner stay.
  std::vector<TField *> mine;
  for (int i = 0; i < Fields().Count(); ++i)
    if (!Fields()[i]->Owner()) mine.push_back(Fields()[i]);
  for (TField *f : mine) delete f;

  bool withCalc = options & (mtcpoCalculated | mtcpoLookup);
  bool useFields = source->Fields().Count() > 0;
  if (!useFields) {
    FieldDefs() = source->FieldDefs();
    return;
  }
  bool explicitFields = withCalc || (options & mtcpoProperties) || Fields().Count() > 0;
  for (int i = 0; i < source->Fields().Count(); ++i) {
    TField *sf = source->Fields()[i];
    if ((options & mtcpoOnlyActiveFields) && !sf->Visible()) continue;
    bool isData = sf->FieldKind() == fkData || sf->FieldKind() == fkInternalCalc;
    if (!isData) {
      if (sf->FieldKind() == fkCalculated && !(options & mtcpoCalculated)) continue;
      if (sf->FieldKind() == fkLookup && !(options & mtcpoLookup)) continue;
    }
    if (isData) {
      TFieldType t = sf->DataType() == ftAutoInc && !(options & mtcpoFieldIndex) ? ftAutoInc : sf->DataType();
      int size = sf->Size();
      TFieldDef *d = FieldDefs().Add(sf->FieldName(), t, size, false);
      if (auto b = dynamic_cast<TBCDField *>(sf)) {
        d->SetPrecision(b->Precision());
        d->SetScale(b->Size());
      }
    }
    if (!explicitFields) continue;
    if (FindField(sf->FieldName())) continue;
    TField *nf = CreateFieldOfType(sf->DataType(), nullptr);
    if (!nf) continue;
    nf->SetFieldName(sf->FieldName());
    nf->SetSize(sf->Size());
    nf->SetFieldKind(isData ? fkData : sf->FieldKind());
    if (!isData) {
      nf->SetKeyFields(sf->KeyFields());
      nf->SetLookupDataSet(sf->LookupDataSet());
      nf->SetLookupKeyFields(sf->LookupKeyFields());
      nf->SetLookupResultField(sf->LookupResultField());
    }
    if (options & mtcpoProperties) {
      nf->SetDisplayLabel(sf->DisplayLabel());
      nf->SetDisplayFormat(sf->DisplayFormat());
      nf->SetEditFormat(sf->EditFormat());
      nf->SetVisible(sf->Visible());
      nf->SetReadOnly(sf->ReadOnly());
      nf->SetRequired(sf->Required());
      nf->SetTag(sf->Tag());
      nf->SetAlignment(sf->Alignment());
      nf->SetDisplayWidth(sf->DisplayWidth());
    }
    nf->SetDataSet(this);
  }
  // Persistent fields that the source lacks keep their place only when a def exists.
}

void TkbmMemTable::CreateTableAs(TDataSet *source, TkbmMemTableCopyTableOptions options) {
  CopyStructure(source, options);
  Open();
}

void TkbmMemTable::EmptyTable() {
  if (!Active()) return;
  if (IsEditing()) Cancel();
  ClearRecords();
  FAutoIncNext = 0;
  DataEvent(deDataSetChange);
}

void TkbmMemTable::LoadFromDataSet(TDataSet *source, TkbmMemTableCopyTableOptions options) {
  if (!source) DatabaseError("No source dataset");
  if (source == this) DatabaseError("Cannot load a table from itself");
  if (options & mtcpoStructure) CreateTableAs(source, options);
  else if (!Active()) Open();
  CheckBrowseMode();
  if (!(options & mtcpoAppend)) ClearRecords();

  bool srcWasActive = source->Active();
  if (!srcWasActive) source->Open();
  // Which source field feeds which of our data slots.
  struct Map {
    TField *Src;
    TField *Dst;
  };
  std::vector<Map> map;
  for (int i = 0; i < Fields().Count(); ++i) {
    TField *f = Fields()[i];
    if (f->FieldKind() != fkData || f->Slot() < 0) continue;
    if (TField *sf = source->FindField(f->FieldName())) map.push_back({sf, f});
  }
  source->DisableControls();
  TBookmark bm = source->GetBookmark();
  bool track = TracksChanges();
  std::vector<Variant> values;
  try {
    int n = source->RecordCount();
    for (int row = 0; row < n; ++row) {
      auto rec = std::make_unique<tl::DataRecord>();
      values.assign(static_cast<size_t>(FieldDefs().Count()), ::Null);
      for (const Map &m : map)
        values[static_cast<size_t>(m.Dst->Slot())] =
            tl::NormalizeFieldValue(m.Dst->DataType(), source->GetFieldValue(row, m.Src->Index()));
      SetDataValues(*rec, values);
      if (OnLoadField || OnLoadRecord) {
        // Handlers see the new row as the table's active record.
        bool accept = true;
        WithRecord(
            rec.get(),
            [&] {
              if (OnLoadField)
                for (const Map &m : map) OnLoadField(this, m.Dst->FieldNo(), m.Dst);
              if (OnLoadRecord) OnLoadRecord(this, accept);
            },
            dsInsert);
        if (!accept) continue;
      }
      rec->Id = NextRecordId();
      rec->Status = track ? usInserted : usUnmodified;
      Store().push_back(std::move(rec));
    }
  } catch (...) {
    if (bm && source->BookmarkValid(bm)) source->GotoBookmark(bm);
    source->EnableControls();
    RebuildView();
    throw;
  }
  if (bm && source->BookmarkValid(bm)) source->GotoBookmark(bm);
  source->EnableControls();
  FAutoIncNext = 0;
  RebuildView();
  First();
  DataEvent(deDataSetChange);
}

void TkbmMemTable::SaveToDataSet(TDataSet *dest, TkbmMemTableCopyTableOptions options) {
  (void)options;
  if (!dest) DatabaseError("No destination dataset");
  CheckActive();
  CheckBrowseMode();
  if (!dest->Active()) dest->Open();
  struct Map {
    TField *Src;
    TField *Dst;
  };
  std::vector<Map> map;
  for (int i = 0; i < dest->Fields().Count(); ++i) {
    TField *df = dest->Fields()[i];
    if (df->FieldKind() != fkData) continue;
    if (TField *sf = FindField(df->FieldName()))
      if (sf->FieldKind() == fkData) map.push_back({sf, df});
  }
  DisableControls();
  dest->DisableControls();
  try {
    for (int row = 0; row < RecordCount(); ++row) {
      dest->Append();
      for (const Map &m : map) {
        Variant v = GetFieldValue(row, m.Src->Index());
        if (!v.IsNullOrEmpty()) m.Dst->SetValue(v);
      }
      dest->Post();
    }
  } catch (...) {
    if (dest->IsEditing()) dest->Cancel();
    dest->EnableControls();
    EnableControls();
    throw;
  }
  dest->EnableControls();
  EnableControls();
}

void TkbmMemTable::CheckPoint() {
  if (!Active()) return;
  CheckBrowseMode();
  auto &store = Store();
  tl::RecordStore kept;
  for (auto &r : store) {
    if (r->Status == usDeleted) {
      ForgetCalcRow(r->Id);
      continue;
    }
    r->Status = usUnmodified;
    r->Applied = false;
    kept.push_back(std::move(r));
  }
  store = std::move(kept);
  ForgetAllOrigData();
}

int TkbmMemTable::ChangedRecordCount() const {
  int n = 0;
  for (const auto &r : const_cast<TkbmMemTable *>(this)->Store())
    if (r->Status != usUnmodified) ++n;
  return n;
}

// ---------------------------------------------------------------- order

std::vector<TkbmMemTable::SortKey> TkbmMemTable::ParseSortKeys(const std::string &names,
                                                                 TkbmMemTableCompareOptions options,
                                                                 const std::string &descFields,
                                                                 const std::string &caseInsFields) {
  std::vector<SortKey> keys;
  auto desc = tl::SplitFieldNames(descFields);
  auto ci = tl::SplitFieldNames(caseInsFields);
  auto has = [](const std::vector<std::string> &l, const std::string &n) {
    return std::any_of(l.begin(), l.end(), [&](const std::string &x) { return SameText(x, n); });
  };
  for (std::string part : tl::SplitFieldNames(names)) {
    SortKey k;
    k.Descending = options & mtcoDescending;
    k.CaseInsensitive = options & mtcoCaseInsensitive;
    std::string name = part;
    auto colon = part.find(':');
    if (colon != std::string::npos) {
      name = Trim(part.substr(0, colon));
      std::string mods = UpperCase(part.substr(colon + 1));
      if (mods.find('D') != std::string::npos) k.Descending = true;
      if (mods.find('C') != std::string::npos) k.CaseInsensitive = true;
    } else {
      // "Name DESC" as a field's own direction.
      auto sp = part.find(' ');
      if (sp != std::string::npos) {
        std::string dir = UpperCase(Trim(part.substr(sp + 1)));
        name = Trim(part.substr(0, sp));
        if (dir == "DESC" || dir == "DESCENDING") k.Descending = true;
      }
    }
    if (has(desc, name)) k.Descending = true;
    if (has(ci, name)) k.CaseInsensitive = true;
    TField *f = FieldByName(name);
    k.Slot = f->Slot();
    k.Calc = f->FieldKind() != fkData;
    keys.push_back(k);
  }
  return keys;
}

int TkbmMemTable::CompareRecords(const tl::DataRecord &a, const tl::DataRecord &b) const {
  for (const SortKey &k : FSortKeys) {
    int c = CompareValues(SlotValue(a, k.Slot, k.Calc), SlotValue(b, k.Slot, k.Calc), k.CaseInsensitive);
    if (c != 0) return k.Descending ? -c : c;
  }
  return 0;
}

void TkbmMemTable::SortRecords(std::vector<tl::DataRecord *> &records) {
  // Texts are taken out of their values once, so that the comparisons copy nothing; the
  // comparison itself is the one CompareRecords makes, so look-ups in the order agree.
  struct Entry {
    tl::DataRecord *Rec;
    size_t Keys; // index of the first cached text in texts
  };
  size_t nk = FSortKeys.size();
  std::vector<std::string> texts(records.size() * nk);
  std::vector<char> isText(records.size() * nk, 0);
  std::vector<Entry> entries;
  entries.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    tl::DataRecord *r = records[i];
    for (size_t k = 0; k < nk; ++k) {
      const SortKey &sk = FSortKeys[k];
      std::string_view text;
      if (!sk.Calc && SlotText(*r, sk.Slot, text)) {
        texts[i * nk + k] = std::string(text);
        isText[i * nk + k] = 1;
      } else if (sk.Calc) {
        Variant x = SlotValue(*r, sk.Slot, true);
        if (x.IsString()) {
          texts[i * nk + k] = x.AsString();
          isText[i * nk + k] = 1;
        }
      }
    }
    entries.push_back({r, i * nk});
  }
  auto cmp = [&](const Entry &a, const Entry &b) {
    for (size_t k = 0; k < nk; ++k) {
      const SortKey &sk = FSortKeys[k];
      int c;
      if (isText[a.Keys + k] && isText[b.Keys + k]) {
        const std::string &x = texts[a.Keys + k], &y = texts[b.Keys + k];
        c = sk.CaseInsensitive ? AnsiCompareText(x, y) : CompareStr(x, y);
        c = c < 0 ? -1 : (c > 0 ? 1 : 0);
      } else {
        c = CompareValues(SlotValue(*a.Rec, sk.Slot, sk.Calc), SlotValue(*b.Rec, sk.Slot, sk.Calc), sk.CaseInsensitive);
      }
      if (c != 0) return (sk.Descending ? -c : c) < 0;
    }
    return false;
  };
  std::stable_sort(entries.begin(), entries.end(), cmp);
  for (size_t i = 0; i < entries.size(); ++i) records[i] = entries[i].Rec;
}

void TkbmMemTable::ApplyOrder(std::vector<SortKey> keys) {
  FSortKeys = std::move(keys);
  if (!Active()) return;
  CheckBrowseMode();
  RebuildView();
  DataEvent(deDataSetChange);
}

void TkbmMemTable::SortOn(const std::string &fieldNames, TkbmMemTableCompareOptions options) {
  CheckActive();
  FSortFields = fieldNames;
  FSortOptions = options;
  FIndexFieldNames.clear();
  FIndexName.clear();
  ApplyOrder(ParseSortKeys(fieldNames, options));
}

void TkbmMemTable::SetIndexFieldNames(const std::string &names) {
  FIndexFieldNames = names;
  FIndexName.clear();
  if (!Active()) {
    FSortKeys.clear();
    return;
  }
  ApplyOrder(names.empty() ? std::vector<SortKey>() : ParseSortKeys(names, 0));
  if (MasterSource()) MasterChanged();
}

void TkbmMemTable::SetIndexName(const std::string &name) {
  FIndexName = name;
  FIndexFieldNames.clear();
  if (!Active()) {
    FSortKeys.clear();
    return;
  }
  if (name.empty()) {
    ApplyOrder({});
    return;
  }
  TIndexDef *d = FIndexDefs.Find(name);
  TkbmMemTableCompareOptions o = 0;
  if (d->Options() & ixDescending) o |= mtcoDescending;
  if (d->Options() & ixCaseInsensitive) o |= mtcoCaseInsensitive;
  ApplyOrder(ParseSortKeys(d->Fields(), o, d->DescFields(), d->CaseInsFields()));
}

void TkbmMemTable::AddIndex(const std::string &name, const std::string &fields, TIndexOptions options) {
  FIndexDefs.Add(name, fields, options);
}

void TkbmMemTable::DeleteIndex(const std::string &name) {
  int i = FIndexDefs.IndexOf(name);
  if (i < 0) DatabaseErrorFmt("Index '%s' not found", {name});
  FIndexDefs.Delete(i);
  if (SameText(FIndexName, name)) SetIndexName("");
}

bool TkbmMemTable::FindKey(const std::vector<Variant> &keyValues) {
  CheckBrowseMode();
  std::string names = !FIndexFieldNames.empty() ? FIndexFieldNames
                      : !FIndexName.empty()     ? FIndexDefs.Find(FIndexName)->Fields()
                                                : FSortFields;
  auto list = tl::SplitFieldNames(names);
  if (list.empty() || keyValues.empty()) return false;
  std::string keyNames;
  size_t n = std::min(list.size(), keyValues.size());
  for (size_t i = 0; i < n; ++i) {
    std::string nm = list[i];
    auto colon = nm.find(':');
    if (colon != std::string::npos) nm = nm.substr(0, colon);
    auto sp = nm.find(' ');
    if (sp != std::string::npos) nm = nm.substr(0, sp);
    keyNames += (i ? ";" : "") + nm;
  }
  std::vector<Variant> vals(keyValues.begin(), keyValues.begin() + static_cast<long>(n));
  Variant key = n == 1 ? vals[0] : VarArrayOf(vals);
  if (FSortKeys.size() >= n) {
    // Binary search on the active order.
    std::vector<Variant> norm;
    for (size_t i = 0; i < n; ++i) {
      TField *f = FieldByName(tl::SplitFieldNames(keyNames)[i]);
      try {
        norm.push_back(tl::NormalizeFieldValue(f->DataType(), vals[i]));
      } catch (Exception &) {
        return false;
      }
    }
    const auto &view = View();
    auto cmp = [&](const tl::DataRecord *r) {
      for (size_t i = 0; i < n; ++i) {
        const SortKey &k = FSortKeys[i];
        int c = CompareValues(SlotValue(*r, k.Slot, k.Calc), norm[i], k.CaseInsensitive);
        if (c != 0) return k.Descending ? -c : c;
      }
      return 0;
    };
    size_t lo = 0, hi = view.size();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (cmp(view[mid]) < 0) lo = mid + 1;
      else hi = mid;
    }
    if (lo < view.size() && cmp(view[lo]) == 0) {
      SetRecNo(static_cast<int>(lo) + 1);
      return true;
    }
    return false;
  }
  return Locate(keyNames, key, 0);
}

void TkbmMemTable::FindNearest(const std::vector<Variant> &keyValues) {
  CheckBrowseMode();
  if (FSortKeys.empty() || keyValues.empty()) return;
  size_t n = std::min(FSortKeys.size(), keyValues.size());
  std::vector<Variant> norm;
  for (size_t i = 0; i < n; ++i) {
    TField *f = nullptr;
    for (int j = 0; j < Fields().Count(); ++j) {
      TField *c = Fields()[j];
      if (c->Slot() == FSortKeys[i].Slot && (c->FieldKind() != fkData) == FSortKeys[i].Calc) f = c;
    }
    try {
      norm.push_back(f ? tl::NormalizeFieldValue(f->DataType(), keyValues[i]) : keyValues[i]);
    } catch (Exception &) {
      norm.push_back(keyValues[i]);
    }
  }
  const auto &view = View();
  size_t lo = 0, hi = view.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    int c = 0;
    for (size_t i = 0; i < n && c == 0; ++i) {
      const SortKey &k = FSortKeys[i];
      c = CompareValues(SlotValue(*view[mid], k.Slot, k.Calc), norm[i], k.CaseInsensitive);
      if (k.Descending) c = -c;
    }
    if (c < 0) lo = mid + 1;
    else hi = mid;
  }
  if (view.empty()) return;
  SetRecNo(static_cast<int>(std::min(lo, view.size() - 1)) + 1);
}
