#include "core/objects/docList.h"

TL_IMPLEMENT_CREATABLE(TdocList, TdocBag)
TL_IMPLEMENT_CREATABLE(TdocVector, TdocList)

bool TdocList::Remove(TObject *item) {
  const int index = IndexOfEqual(item);
  if (index < 0) return false;
  Delete(index);
  return true;
}

TObject *TdocList::First() const { return GetItemAt(0); }

TObject *TdocList::Last() const { return GetItemAt(FCount - 1); }

void TdocList::SetItemAt(int index, TObject *item) {
  if (index < 0 || index >= FCount) return;
  TObject *old = FItems[index];
  AddRefItem(item);
  FItems[index] = item;
  ReleaseItem(old);
}

void TdocList::Delete(int index) {
  if (index < 0 || index >= FCount) return;
  TObject *item = FItems[index];
  for (int i = index; i < FCount - 1; ++i) FItems[i] = FItems[i + 1];
  FItems[FCount - 1] = nullptr;
  DecCount();
  ReleaseItem(item);
}

void TdocList::Exchange(int i, int j) {
  if (i < 0 || i >= FCount || j < 0 || j >= FCount)
    throw EListError(Format("List index out of bounds (%d)", {(i < 0 || i >= FCount) ? i : j}));
  std::swap(FItems[i], FItems[j]);
}

void TdocList::Insert(int index, TObject *item) {
  if (index < 0 || index > FCount) throw EListError(Format("List index out of bounds (%d)", {index}));
  AddRefItem(item);
  IncCount();
  for (int i = FCount - 1; i > index; --i) FItems[i] = FItems[i - 1];
  FItems[index] = item;
}
