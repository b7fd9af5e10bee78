#pragma once
// Bags: containers that accept equal items any number of times, unsorted or kept sorted.

#include "core/objects/docItemStructure.h"

class TdocBag : public TdocItemStructure {
  TL_CLASS(TdocBag, TdocItemStructure)
public:
  using TdocItemStructure::TdocItemStructure;
  // Appends.
  bool Add(TObject *item) override;
  // The first equal item goes; the last item fills its slot, so the order changes.
  bool Remove(TObject *item) override;
};

class TdocOrderedBag : public TdocOrderedItemStructure {
  TL_CLASS(TdocOrderedBag, TdocOrderedItemStructure)
public:
  using TdocOrderedItemStructure::TdocOrderedItemStructure;
  // Inserts at the place BinarySearch gives; equal items stay adjacent.
  bool Add(TObject *item) override;
  bool Remove(TObject *item) override;
  bool Contains(TObject *item) override;
  TObject *Find(TObject *item) override;

protected:
  // Counts the item and stores it at the index, shifting the later items up.
  void InsertAt(int index, TObject *item);
};
