#pragma once
// Where the records of a sequence (a data set's view or store) stand, by record Id.
//
// Bookmarks, the cursor after a post and the deletes find their record through it, so that
// finding a record costs the same for the millionth row as for the first. The map is kept up to
// date cheaply: a change at the front shifts no entries (an offset does), a change at the back
// touches one, and a change in the middle only marks the entries from there on as unchecked;
// those are read again from the sequence when next needed. Every answer is checked against the
// sequence, so a map that is behind never gives a wrong position.
//
// A change in the middle moves the items after it by one place. Rather than read all of them
// again at the next search (which made every delete in the middle of a long table cost a pass
// over its rows), the map counts those changes: an entry is then at most that many places off,
// and a search looks that far on either side of it. Only when the count reaches about the square
// root of the rows are the entries read again, so that a search stays short and the re-reading,
// spread over the changes, costs less than the changes themselves move.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tl {

class PositionMap {
public:
  // The sequence was replaced or cleared: forget every entry.
  void Reset();
  // An item with this Id now stands at position at; count items in all after the insert.
  void Inserted(size_t at, int64_t id, size_t count);
  // The item at position at (with this Id) was removed.
  void Removed(size_t at, int64_t id);

  // Position of the item with this Id in seq, -1 when absent. idOf(seq[i]) gives an item's Id.
  // recheckAll: on a miss, read the whole sequence again before saying absent (for sequences
  // that others may change without telling the map).
  template <class Seq, class IdOf>
  int Find(const Seq &seq, int64_t id, IdOf idOf, bool recheckAll = false) {
    int p = Probe(seq, id, idOf);
    if (p >= 0) return p;
    if (FDrift > 0 && FDrift <= MaxDrift(seq.size())) {
      p = Near(seq, id, idOf);
      if (p >= 0) return p;
    }
    if (FValidBelow < seq.size()) {
      Extend(seq, idOf);
      p = Probe(seq, id, idOf);
      if (p >= 0) return p;
    }
    if (recheckAll && !seq.empty()) {
      Reset();
      Extend(seq, idOf);
      p = Probe(seq, id, idOf);
    }
    return p;
  }

  // Bytes the map holds (for the bench).
  size_t ByteSize() const;

private:
  static constexpr int32_t kNone = INT32_MIN;

  template <class Seq, class IdOf>
  int Probe(const Seq &seq, int64_t id, IdOf idOf) const {
    int32_t stored;
    if (!Get(id, stored)) return -1;
    int64_t p = static_cast<int64_t>(stored) - FOffset;
    if (p < 0 || p >= static_cast<int64_t>(seq.size()) || idOf(seq[static_cast<size_t>(p)]) != id) return -1;
    return static_cast<int>(p);
  }

  // The entry of id looked for up to FDrift places either side of where it says; set right when
  // found there.
  template <class Seq, class IdOf>
  int Near(const Seq &seq, int64_t id, IdOf idOf) {
    int32_t stored;
    if (!Get(id, stored)) return -1;
    const int64_t n = static_cast<int64_t>(seq.size());
    const int64_t at = static_cast<int64_t>(stored) - FOffset;
    for (int64_t d = 1; d <= static_cast<int64_t>(FDrift); ++d)
      for (int64_t p : {at - d, at + d})
        if (p >= 0 && p < n && idOf(seq[static_cast<size_t>(p)]) == id) {
          Set(id, static_cast<int32_t>(p + FOffset), seq.size());
          return static_cast<int>(p);
        }
    return -1;
  }

  static size_t MaxDrift(size_t count) {
    size_t r = 8;
    while (r * r < count) r *= 2;
    return r / 2;
  }

  template <class Seq, class IdOf>
  void Extend(const Seq &seq, IdOf idOf) {
    size_t n = seq.size();
    if (FValidBelow == 0) {
      // A fresh map: a dense table by Id when the Ids are close together (the usual case, as a
      // data set numbers its records as it makes them), a hash otherwise.
      Clear();
      int64_t lo = INT64_MAX, hi = INT64_MIN;
      for (size_t i = 0; i < n; ++i) {
        int64_t id = idOf(seq[i]);
        lo = id < lo ? id : lo;
        hi = id > hi ? id : hi;
      }
      if (n > 0) {
        if (Dense(static_cast<uint64_t>(hi - lo) + 1, n)) {
          FBase = lo;
          FDense.assign(static_cast<size_t>(hi - lo) + 1, kNone);
        } else {
          FSparse = true;
          FHash.reserve(n);
        }
      }
    }
    for (size_t i = FValidBelow; i < n; ++i) Set(idOf(seq[i]), static_cast<int32_t>(static_cast<int64_t>(i) + FOffset), n);
    FValidBelow = n;
    FDrift = 0;
  }

  static bool Dense(uint64_t span, size_t count) { return span <= 4 * static_cast<uint64_t>(count) + 1024; }
  void Clear();
  bool Get(int64_t id, int32_t &stored) const;
  void Set(int64_t id, int32_t stored, size_t count);
  void Erase(int64_t id);
  void GoSparse();

  // Entry value = position + FOffset at the time it was written.
  int64_t FOffset = 0;
  // Entries of the items at positions below this are known to be right.
  size_t FValidBelow = 0;
  // Changes in the middle since every entry was last right: no entry is more places off.
  size_t FDrift = 0;
  bool FSparse = false;
  int64_t FBase = 0;
  std::vector<int32_t> FDense; // by Id - FBase
  std::unordered_map<int64_t, int32_t> FHash;
};

} // namespace tl

namespace tl {

// The visible records by the value of a set of key fields, for Locate and Lookup (and so for
// the lookup fields that read them). A data set searches row by row until those searches have
// compared as many rows as it shows, then makes the index, and drops it when its rows change.
// The index holds a hash of each record's key values with its position, in order: 12 bytes a
// row, and a search compares the key values of the few records with the same hash.
struct KeyIndex {
  std::vector<int> Slots;     // data slots of the key fields
  std::vector<bool> Upper;    // the slot's text compares upper-cased
  uint64_t Generation = 0;    // of the data set's rows when last used
  size_t Scanned = 0;         // rows compared row by row since then
  bool Built = false;
  bool Unusable = false;      // a value that cannot be indexed: row by row until the rows change
  std::vector<std::pair<uint64_t, int32_t>> Entries; // (hash of the key values, view position), sorted
};

} // namespace tl
