#include "core/objects/docBag.h"

TL_IMPLEMENT_CREATABLE(TdocBag, TdocItemStructure)
TL_IMPLEMENT_CREATABLE(TdocOrderedBag, TdocOrderedItemStructure)

bool TdocBag::Add(TObject *item) {
  AddRefItem(item);
  IncCount();
  FItems[FCount - 1] = item;
  return true;
}

bool TdocBag::Remove(TObject *item) {
  int i = IndexOfEqual(item);
  if (i < 0) return false;
  TObject *gone = FItems[i];
  FItems[i] = FItems[FCount - 1];
  DecCount();
  ReleaseItem(gone);
  return true;
}

void TdocOrderedBag::InsertAt(int index, TObject *item) {
  AddRefItem(item);
  IncCount();
  for (int i = FCount - 1; i > index; --i) FItems[i] = FItems[i - 1];
  FItems[index] = item;
}

bool TdocOrderedBag::Add(TObject *item) {
  TSearchResult r = BinarySearch(item);
  InsertAt(r.Index, item);
  return true;
}

bool TdocOrderedBag::Remove(TObject *item) {
  TSearchResult r = BinarySearch(item);
  if (!r.Found) return false;
  TObject *gone = FItems[r.Index];
  for (int i = r.Index; i < FCount - 1; ++i) FItems[i] = FItems[i + 1];
  DecCount();
  ReleaseItem(gone);
  return true;
}

bool TdocOrderedBag::Contains(TObject *item) { return BinarySearch(item).Found; }

TObject *TdocOrderedBag::Find(TObject *item) { return BinarySearch(item).Item; }
