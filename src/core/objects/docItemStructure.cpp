#include "core/objects/docItemStructure.h"

#include <algorithm>

#include "platform/rtl/ScopeGuard.h"

TL_IMPLEMENT_CLASS(TdocItemStructure, TdocItem)
TL_IMPLEMENT_CLASS(TdocOrderedItemStructure, TdocItemStructure)

TdocItemStructure::TdocItemStructure(int initialCapacity, int growStep, bool refCounted)
    : TdocItem(refCounted), FGrowStep(std::max(1, growStep)) {
  if (initialCapacity > 0) FItems.resize(initialCapacity, nullptr);
}

TdocItemStructure::~TdocItemStructure() { Clear(); }

void TdocItemStructure::Clear() {
  if (FItems.empty() && FCount == 0) return;
  // Detach first: a release may destroy an item whose destructor looks at other containers.
  TItemArray old;
  old.swap(FItems);
  int n = FCount;
  FCount = 0;
  for (int i = 0; i < n; ++i) ReleaseItem(old[i]);
}

int TdocItemStructure::IncCount() {
  if (Capacity() == FCount) FItems.resize(FItems.size() + FGrowStep, nullptr);
  return ++FCount;
}

int TdocItemStructure::DecCount() {
  --FCount;
  FItems[FCount] = nullptr;
  if (Capacity() - FCount > FGrowStep) FItems.resize(FItems.size() - FGrowStep);
  return FCount;
}

TObject *TdocItemStructure::GetItemAt(int index) const {
  if (index < 0 || index >= FCount) return nullptr;
  return FItems[index];
}

TItemArray TdocItemStructure::Snapshot() const { return TItemArray(FItems.begin(), FItems.begin() + FCount); }

std::unique_ptr<TdocIterator> TdocItemStructure::GetIterator() const {
  return std::make_unique<TdocIterator>(Snapshot());
}

std::unique_ptr<TdocIterator> TdocItemStructure::GetReverseIterator() const {
  return std::make_unique<TdocReverseIterator>(Snapshot());
}

int TdocItemStructure::IndexOfEqual(TObject *item) const {
  for (int i = 0; i < FCount; ++i)
    if (ItemIntf(FItems[i])->IsEqual(item)) return i;
  return -1;
}

bool TdocItemStructure::Contains(TObject *item) { return IndexOfEqual(item) >= 0; }

TObject *TdocItemStructure::Find(TObject *item) {
  int i = IndexOfEqual(item);
  return i < 0 ? nullptr : FItems[i];
}

bool TdocItemStructure::IsSubsetOf(TdocItemStructure *other) {
  for (int i = 0; i < FCount; ++i)
    if (!other->Contains(FItems[i])) return false;
  return true;
}

bool TdocItemStructure::IsEqual(TObject *item) {
  auto *other = CheckedCast<TdocItemStructure>(item);
  if (!other) throw EInvalidCast("Invalid class typecast");
  return FCount == other->FCount && IsSubsetOf(other) && other->IsSubsetOf(this);
}

void TdocItemStructure::AddAll(TdocItemStructure *other) {
  for (TObject *o : other->Snapshot()) Add(o);
}

void TdocItemStructure::RemoveAll(TdocItemStructure *other) {
  for (TObject *o : other->Snapshot()) Remove(o);
}

void TdocItemStructure::Assign(TdocItemStructure *other) {
  // Taken before Clear, so that assigning a structure to itself keeps its items alive.
  TItemArray items = other->Snapshot();
  for (TObject *o : items) AddRefItem(o);
  Clear();
  auto release = tl::ScopeExit([&] {
    for (TObject *o : items) ReleaseItem(o);
  });
  auto growStep = tl::SetForScope(FGrowStep, static_cast<int>(items.size()) + 1);
  for (TObject *o : items) Add(o);
}

TSearchResult TdocItemStructure::BinarySearch(TObject *item) const {
  TSearchResult r;
  if (FCount == 0) return r;
  auto cmp = [&](int i) { return OrderedItemIntf(FItems[i])->CompareTo(item); };
  TdocCompareResult c = cmp(FCount - 1);
  if (c == crLess) {
    r.Index = FCount;
    return r;
  }
  if (c == crEqual) {
    r.Found = true;
    r.Item = FItems[FCount - 1];
    r.Index = FCount - 1;
    return r;
  }
  c = cmp(0);
  if (c == crGreater) return r;
  if (c == crEqual) {
    r.Found = true;
    r.Item = FItems[0];
    return r;
  }
  int lo = 0, hi = FCount;
  while (hi != lo + 1) {
    int mid = (lo + hi) / 2;
    if (cmp(mid) == crGreater)
      hi = mid;
    else
      lo = mid;
  }
  c = cmp(lo);
  r.Found = c == crEqual;
  r.Item = r.Found ? FItems[lo] : nullptr;
  r.Index = c == crLess ? lo + 1 : lo;
  return r;
}
