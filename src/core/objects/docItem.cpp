#include "core/objects/docItem.h"

TL_IMPLEMENT_CLASS(TdocNonReferenceCountedInterfacedObject, TObject)
TL_IMPLEMENT_CLASS(TdocItem, TdocNonReferenceCountedInterfacedObject)
TL_IMPLEMENT_CLASS(TdocOrderedItem, TdocItem)
TL_IMPLEMENT_CLASS(TdocNameOrderedItem, TdocOrderedItem)
TL_IMPLEMENT_CREATABLE(TdocStringItem, TdocNameOrderedItem)
TL_IMPLEMENT_CREATABLE(TdocIntegerItem, TdocOrderedItem)
TL_IMPLEMENT_CREATABLE(TdocDoubleItem, TdocOrderedItem)
TL_IMPLEMENT_CREATABLE(TdocReferenceOrderedItem, TdocOrderedItem)

int TdocItem::AddRef() {
  if (FNotCounted) return -1;
  return ++FRefCount;
}

int TdocItem::Release() {
  if (FNotCounted) return -1;
  if (FRefCount > 0) --FRefCount;
  if (FRefCount == 0) {
    delete this;
    return 0;
  }
  return FRefCount;
}

void TdocItem::Free() {
  if (FRefCount > 0)
    throw ERefCountException("Destroy called with a reference count > 0. Make sure that the item that is "
                             "being destroyed is casted to the right type.");
  delete this;
}

void TdocItem::FreeOrRelease(TObject *item) {
  if (!item) return;
  auto *it = dynamic_cast<TdocItem *>(item);
  if (!it) {
    delete item;
    return;
  }
  if (it->FNotCounted)
    it->Free();
  else
    it->Release();
}

TdocCompareResult TdocNameOrderedItem::CompareTo(TObject *item) {
  std::string other = NameOrderedItemIntf(item)->GetName();
  int c = GetName().compare(other);
  return c < 0 ? crLess : (c == 0 ? crEqual : crGreater);
}

template <class T> static TdocCompareResult CompareValues(T a, T b) {
  if (a < b) return crLess;
  if (a == b) return crEqual;
  return crGreater;
}

TdocCompareResult TdocIntegerItem::CompareTo(TObject *item) {
  auto *other = CheckedCast<TdocIntegerItem>(item);
  if (!other) throw EInvalidCast("Invalid class typecast");
  return CompareValues(FValue, other->FValue);
}

TdocCompareResult TdocDoubleItem::CompareTo(TObject *item) {
  auto *other = CheckedCast<TdocDoubleItem>(item);
  if (!other) throw EInvalidCast("Invalid class typecast");
  return CompareValues(FValue, other->FValue);
}

TdocCompareResult TdocReferenceOrderedItem::CompareTo(TObject *item) {
  auto a = reinterpret_cast<uintptr_t>(static_cast<TObject *>(this));
  auto b = reinterpret_cast<uintptr_t>(item);
  return CompareValues(a, b);
}

TdocItem *ItemIntf(TObject *obj) {
  auto *it = dynamic_cast<TdocItem *>(obj);
  if (!it) throw EIntfCastError("Interface IdocItem not supported");
  return it;
}

TdocOrderedItem *OrderedItemIntf(TObject *obj) {
  auto *it = dynamic_cast<TdocOrderedItem *>(obj);
  if (!it) throw EIntfCastError("IdocOrderedItem interface not supported");
  return it;
}

TdocNameOrderedItem *NameOrderedItemIntf(TObject *obj) {
  auto *it = dynamic_cast<TdocNameOrderedItem *>(obj);
  if (!it) throw EIntfCastError("IdocNameOrderedItem interface not supported");
  return it;
}

void AddRefItem(TObject *obj) {
  if (auto *it = dynamic_cast<TdocItem *>(obj)) it->AddRef();
}

bool ReleaseItem(TObject *obj) {
  if (auto *it = dynamic_cast<TdocItem *>(obj)) return it->Release() == 0;
  return false;
}

TL_PUBLISHED(TdocStringItem) { P.String("Value", &TdocStringItem::Value, &TdocStringItem::SetValue); }
TL_PUBLISHED(TdocIntegerItem) { P.Integer("Value", &TdocIntegerItem::Value, &TdocIntegerItem::SetValue); }
TL_PUBLISHED(TdocDoubleItem) { P.Float("Value", &TdocDoubleItem::Value, &TdocDoubleItem::SetValue); }
