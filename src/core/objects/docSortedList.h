#pragma once
// Sorted lists of pointer-sized values with a binary search. The hour grids filter projects
// and persons with the integer list; the recurrence engine builds its own list on the base.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tl {

// The halving search of the sorted lists over count entries; compareAt(i) is negative, zero
// or positive as entry i sorts before, with or after the key. True when an equal entry exists;
// index is where it is (with duplicates, the leftmost equal one) or where the key belongs.
template <class CompareAt> bool HalvingSearch(int count, bool duplicates, int &index, CompareAt compareAt) {
  int lo = 0, hi = count - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = static_cast<int>((static_cast<unsigned>(lo) + static_cast<unsigned>(hi)) >> 1);
    const int c = compareAt(mid);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (!duplicates) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

} // namespace tl

class TSortedList {
public:
  TSortedList() = default;
  virtual ~TSortedList() = default;

  // Negative, zero or positive, as A sorts before, with or after B.
  virtual int Compare(intptr_t a, intptr_t b) const = 0;
  // Binary search: true when an equal entry exists; Index is where it is (with Duplicates,
  // the leftmost equal entry) or where Value belongs.
  virtual bool Find(intptr_t value, int &index) const;
  // Inserts at the place Find gives; equal values are always accepted.
  virtual int Add(intptr_t value);

  bool Duplicates() const { return FDuplicates; }
  void SetDuplicates(bool d) { FDuplicates = d; }
  int Count() const { return static_cast<int>(FItems.size()); }
  int Capacity() const { return static_cast<int>(FItems.capacity()); }
  intptr_t Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
  void Delete(int index);
  virtual void Clear();

protected:
  std::vector<intptr_t> FItems;
  bool FDuplicates = false;
};

class TSortedIntegerList : public TSortedList {
public:
  int Compare(intptr_t a, intptr_t b) const override;
  int Add(int32_t value) { return TSortedList::Add(value); }
  bool Find(int32_t value, int &index) const { return TSortedList::Find(value, index); }
  int32_t GetItem(int index) const { return static_cast<int32_t>(Items(index)); }
};

// Pairs (value, related value) kept at the same positions of two lists.
class TSortedIntegerListWithRelationList : public TSortedIntegerList {
public:
  TSortedIntegerListWithRelationList();
  TSortedIntegerList &RelationList() { return FRelationList; }
  // Empties both lists and gives their storage back.
  void Clear() override;
  // Linear scan for the first position holding both values; Index -1 when none.
  bool FindPair(int32_t value, int32_t relatedValue, int &index) const;

private:
  TSortedIntegerList FRelationList;
};
