#pragma once
// The framework's ordered list: items in insertion order, duplicates allowed, each held by
// a counted reference. The vector is the same list under a class name of its own, so the
// serializers write and read it as such.

#include "core/objects/docBag.h"

class TdocList : public TdocBag {
  TL_CLASS(TdocList, TdocBag)
public:
  using TdocBag::TdocBag;

  // The first equal item goes; the later items move one place forward, keeping their order.
  bool Remove(TObject *item) override;
  // The item at position 0 / Count-1; nil on an empty list.
  TObject *First() const;
  TObject *Last() const;
  // Outside 0..Count-1: nil (GetItemAt of the structure) or nothing at all.
  void SetItemAt(int index, TObject *item);
  void Delete(int index);
  // Both positions must be valid; an invalid one raises EListError and changes nothing.
  void Exchange(int i, int j);
  // Inserts at a position 0..Count (Count appends); other positions raise EListError.
  void Insert(int index, TObject *item);
};

class TdocVector : public TdocList {
  TL_CLASS(TdocVector, TdocList)
public:
  using TdocList::TdocList;
};
