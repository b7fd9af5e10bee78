#pragma once
// Iterators walk a private copy of a container's items, so later changes to the container
// do not disturb a walk in progress (an item destroyed meanwhile must not be used).

#include "core/objects/docItem.h"

class TdocIterator : public TObject {
  TL_CLASS(TdocIterator, TObject)
public:
  explicit TdocIterator(TItemArray items) : FItems(std::move(items)) {}
  bool HasNext() const { return FIndex < static_cast<int>(FItems.size()); }
  // Only after HasNext answered true; beyond the end it answers nil.
  virtual TObject *Next();
  void Reset() { FIndex = 0; }
  template <class T> T *NextAs() { return dynamic_cast<T *>(Next()); }

protected:
  TItemArray FItems;
  int FIndex = 0;
};

class TdocReverseIterator : public TdocIterator {
  TL_CLASS(TdocReverseIterator, TdocIterator)
public:
  using TdocIterator::TdocIterator;
  TObject *Next() override;
};
