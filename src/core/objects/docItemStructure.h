#pragma once
// The container family: a container is itself an item, holds a counted reference to every
// item it accepted and gives it back on removal, on Clear and on its own destruction.

#include <memory>

#include "core/objects/docItem.h"
#include "core/objects/docIterator.h"

// Where BinarySearch found the item, or where it belongs.
struct TSearchResult {
  bool Found = false;
  int Index = 0;
  TObject *Item = nullptr;
};

class TdocItemStructure : public TdocItem {
  TL_CLASS(TdocItemStructure, TdocItem)
public:
  TdocItemStructure() = default;
  // CreateSized: initial capacity (none for 0 or less), grow step (at least 1), counted or not.
  TdocItemStructure(int initialCapacity, int growStep, bool refCounted);
  ~TdocItemStructure() override;

  bool IsEqual(TObject *item) override;
  virtual bool Add(TObject *item) = 0;
  virtual bool Remove(TObject *item) = 0;
  virtual void Assign(TdocItemStructure *other);
  virtual bool Contains(TObject *item);
  virtual TObject *Find(TObject *item);

  void Clear();
  int GetCount() const { return FCount; }
  bool IsEmpty() const { return FCount == 0; }
  int Capacity() const { return static_cast<int>(FItems.size()); }
  int GrowStep() const { return FGrowStep; }
  // The item in a used slot, nil outside 0..Count-1.
  TObject *GetItemAt(int index) const;

  std::unique_ptr<TdocIterator> GetIterator() const;
  std::unique_ptr<TdocIterator> GetReverseIterator() const;
  // A copy of the used slots (uncounted references).
  TItemArray Snapshot() const;

  bool IsSubsetOf(TdocItemStructure *other);
  void AddAll(TdocItemStructure *other);
  void RemoveAll(TdocItemStructure *other);
  // Requires the items to be sorted by CompareTo; compares contained.CompareTo(searched).
  TSearchResult BinarySearch(TObject *item) const;

protected:
  int IncCount();
  int DecCount();
  // Linear search with contained.IsEqual(searched); -1 when absent.
  int IndexOfEqual(TObject *item) const;

  TItemArray FItems; // its size is the capacity
  int FCount = 0;
  int FGrowStep = 10;
};

// Marks the sorted branch of the family.
class TdocOrderedItemStructure : public TdocItemStructure {
  TL_CLASS(TdocOrderedItemStructure, TdocItemStructure)
public:
  using TdocItemStructure::TdocItemStructure;
};
