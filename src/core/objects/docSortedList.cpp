#include "core/objects/docSortedList.h"

#include "platform/rtl/SysUtils.h"

bool TSortedList::Find(intptr_t value, int &index) const {
  return tl::HalvingSearch(Count(), FDuplicates, index,
                           [&](int i) { return Compare(FItems[static_cast<size_t>(i)], value); });
}

int TSortedList::Add(intptr_t value) {
  int index = 0;
  Find(value, index);
  FItems.insert(FItems.begin() + index, value);
  return index;
}

void TSortedList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  FItems.erase(FItems.begin() + index);
}

void TSortedList::Clear() {
  FItems.clear();
  FItems.shrink_to_fit();
}

int TSortedIntegerList::Compare(intptr_t a, intptr_t b) const {
  const auto x = static_cast<int32_t>(a), y = static_cast<int32_t>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

TSortedIntegerListWithRelationList::TSortedIntegerListWithRelationList() {
  FDuplicates = true;
  FRelationList.SetDuplicates(true);
}

void TSortedIntegerListWithRelationList::Clear() {
  TSortedIntegerList::Clear();
  FRelationList.Clear();
}

bool TSortedIntegerListWithRelationList::FindPair(int32_t value, int32_t relatedValue, int &index) const {
  for (int i = 0; i < Count() && i < FRelationList.Count(); ++i)
    if (GetItem(i) == value && FRelationList.GetItem(i) == relatedValue) {
      index = i;
      return true;
    }
  index = -1;
  return false;
}
