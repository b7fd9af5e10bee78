#pragma once
// The root of the object framework. Items carry their own reference count, apart from any
// interface counting: containers raise it when they take an item and lower it when they let
// it go, and the item destroys itself when the count falls back to zero.

#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

TL_DECLARE_EXCEPTION(ERefCountException, Exception)
// Raised when an object lacks the item interface an operation needs.
TL_DECLARE_EXCEPTION(EIntfCastError, Exception)

// Three-way comparison result; sorted containers test for these three values only.
enum TdocCompareResult { crLess = 0, crEqual = 1, crGreater = 2 };

// Storage of containers and the snapshot of iterators; the references are not counted.
using TItemArray = std::vector<TObject *>;

// Implements interfaces without letting interface references govern the lifetime.
class TdocNonReferenceCountedInterfacedObject : public TObject {
  TL_CLASS(TdocNonReferenceCountedInterfacedObject, TObject)
public:
  int _AddRef() { return -1; }
  int _Release() { return -1; }
};

class TdocItem : public TdocNonReferenceCountedInterfacedObject {
  TL_CLASS(TdocItem, TdocNonReferenceCountedInterfacedObject)
public:
  TdocItem() = default;
  // CreateRefCounted: with RefCounted false, AddRef and Release are inert and the creator
  // frees the item itself.
  explicit TdocItem(bool refCounted) : FNotCounted(!refCounted) {}
  ~TdocItem() override = default;

  virtual int AddRef();
  // Lowers the count and destroys the item when it reaches 0; answers the new count.
  virtual int Release();
  virtual bool IsEqual(TObject *item) = 0;

  // Destroys the item; refused with ERefCountException while a container still holds it.
  void Free();
  // The standard way to drop an item one holds: nothing for nil, Free for a not-counted
  // item (and for plain objects), Release otherwise.
  static void FreeOrRelease(TObject *item);

  int RefCount() const { return FRefCount; }
  bool IsRefCounted() const { return !FNotCounted; }

private:
  int FRefCount = 0;
  bool FNotCounted = false;
};

class TdocOrderedItem : public TdocItem {
  TL_CLASS(TdocOrderedItem, TdocItem)
public:
  using TdocItem::TdocItem;
  virtual TdocCompareResult CompareTo(TObject *item) = 0;
  bool IsEqual(TObject *item) override { return CompareTo(item) == crEqual; }
};

class TdocNameOrderedItem : public TdocOrderedItem {
  TL_CLASS(TdocNameOrderedItem, TdocOrderedItem)
public:
  using TdocOrderedItem::TdocOrderedItem;
  // Exact byte order of the names: case-sensitive and independent of any locale.
  TdocCompareResult CompareTo(TObject *item) override;
  virtual std::string GetName() const = 0;
};

class TdocStringItem : public TdocNameOrderedItem {
  TL_CLASS(TdocStringItem, TdocNameOrderedItem)
public:
  TdocStringItem() = default;
  explicit TdocStringItem(std::string value) : FValue(std::move(value)) {}
  const std::string &Value() const { return FValue; }
  void SetValue(const std::string &v) { FValue = v; }
  std::string GetName() const override { return FValue; }

private:
  std::string FValue;
};

class TdocIntegerItem : public TdocOrderedItem {
  TL_CLASS(TdocIntegerItem, TdocOrderedItem)
public:
  TdocIntegerItem() = default;
  explicit TdocIntegerItem(int value) : FValue(value) {}
  int Value() const { return FValue; }
  void SetValue(int v) { FValue = v; }
  // The other item must be a TdocIntegerItem (EInvalidCast otherwise).
  TdocCompareResult CompareTo(TObject *item) override;

private:
  int FValue = 0;
};

class TdocDoubleItem : public TdocOrderedItem {
  TL_CLASS(TdocDoubleItem, TdocOrderedItem)
public:
  TdocDoubleItem() = default;
  explicit TdocDoubleItem(double value) : FValue(value) {}
  double Value() const { return FValue; }
  void SetValue(double v) { FValue = v; }
  // Exact comparison, no tolerance; the other item must be a TdocDoubleItem.
  TdocCompareResult CompareTo(TObject *item) override;

private:
  double FValue = 0;
};

// Ordered by identity, so a set of them holds each object once.
class TdocReferenceOrderedItem : public TdocOrderedItem {
  TL_CLASS(TdocReferenceOrderedItem, TdocOrderedItem)
public:
  using TdocOrderedItem::TdocOrderedItem;
  TdocCompareResult CompareTo(TObject *item) override;
};

// The item interfaces: raise EIntfCastError when the object lacks the interface.
TdocItem *ItemIntf(TObject *obj);
TdocOrderedItem *OrderedItemIntf(TObject *obj);
TdocNameOrderedItem *NameOrderedItemIntf(TObject *obj);

// Counted only when the object is an item; other objects are stored as they are.
void AddRefItem(TObject *obj);
// True when the call destroyed the item; the object must not be touched afterwards.
bool ReleaseItem(TObject *obj);
// Points a held reference at another object: the new one is counted before the old one is
// released, so assigning the object already held keeps it alive.
template <class T> void AssignItem(T *&slot, T *value) {
  T *old = slot;
  AddRefItem(value);
  slot = value;
  ReleaseItem(old);
}

// Interface references of the framework's own objects never count; these keep the calls
// where a container receives an object, for objects whose interfaces might.
inline void InterfaceAddRef(TObject *) {}
inline void InterfaceRelease(TObject *) {}

// A checked class cast with the platform's error.
template <class T> T *CheckedCast(TObject *obj) {
  T *t = dynamic_cast<T *>(obj);
  if (!t && obj) throw EInvalidCast("Invalid class typecast");
  return t;
}
