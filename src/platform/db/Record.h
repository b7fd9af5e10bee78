#pragma once
// The compact form of a data set's records in memory.
//
// A record's values are packed into one buffer: a null bit per value, fixed-size slots for
// numbers, dates and booleans, and the texts (and blobs) one after another with their lengths.
// A million rows of a few small columns then take about what their values take, instead of a
// boxed Variant per value. The buffers come from a small-block allocator that packs blocks of
// one size together, so that a row pays no allocator header of its own.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rtl/Variant.h"

namespace tl {

// Blocks of up to kSmallBlockMax bytes come from slabs of equal-sized blocks (a slab goes back
// to the system when its last block is freed); larger ones from the heap. The caller passes the
// size back when freeing. Thread-safe.
namespace blocks {
constexpr size_t kSmallBlockMax = 256;
void *Allocate(size_t size);
void Free(void *p, size_t size);
// Bytes held in slabs and large blocks right now (for tests and the bench).
size_t BytesInUse();
} // namespace blocks

// How a value is kept in a packed record.
enum class SlotKind : uint8_t {
  Text,     // strings and blobs: length and bytes
  Int32,    // smallint, integer, word, auto-increment
  Int64,    // largeint
  Double,   // float, currency, FMT BCD
  Currency, // BCD: the scaled 64-bit value
  Bool,
  Date,     // date, time, date-time: the TDateTime
  Any,      // whatever Variant the slot is given (variant fields, calculated values)
};

// Where each value of a record lies. Layouts are shared by every data set with the same kinds
// of values and live as long as the program.
class RecordLayout {
public:
  static const RecordLayout &Of(const std::vector<SlotKind> &kinds);
  // n slots of kind Any.
  static const RecordLayout &Anys(int n);

  int Count() const { return static_cast<int>(FKinds.size()); }
  SlotKind Kind(int i) const { return FKinds[static_cast<size_t>(i)]; }

private:
  friend class PackedRow;
  explicit RecordLayout(std::vector<SlotKind> kinds);
  std::vector<SlotKind> FKinds;
  std::vector<uint32_t> FPos; // fixed slots: byte offset from the start; others: their order among the variable ones
  uint32_t FFixedEnd = 0;     // the first byte after the fixed slots
  int FVarCount = 0;
};

// One record's values in a packed buffer; empty (no buffer) until packed. Copying copies the
// bytes; the layout is the caller's to pass in, as the data set owns it.
class PackedRow {
public:
  PackedRow() = default;
  PackedRow(const PackedRow &o);
  PackedRow &operator=(const PackedRow &o);
  PackedRow(PackedRow &&o) noexcept : FBytes(o.FBytes) { o.FBytes = nullptr; }
  PackedRow &operator=(PackedRow &&o) noexcept;
  ~PackedRow() { Reset(); }

  // The values in slot order; missing ones are Null. A value is taken as its slot's kind
  // (the data set normalises values before they are packed).
  static PackedRow Pack(const RecordLayout &layout, const std::vector<Variant> &values);

  bool Empty() const { return FBytes == nullptr; }
  void Reset();
  size_t ByteSize() const;
  // Null for an empty row or a slot beyond the layout.
  Variant Get(const RecordLayout &layout, int slot) const;
  bool IsNull(const RecordLayout &layout, int slot) const;
  std::vector<Variant> Unpack(const RecordLayout &layout) const;
  // The bytes of a Text slot without copying them; false when the slot is Null or not text.
  bool TextAt(const RecordLayout &layout, int slot, std::string_view &out) const;
  // A copy with one value replaced.
  PackedRow With(const RecordLayout &layout, int slot, const Variant &value) const;
  // One value replaced in place, the others left as packed.
  void Set(const RecordLayout &layout, int slot, const Variant &value);

private:
  const uint8_t *VarStart(const RecordLayout &layout, int slot) const;
  uint8_t *FBytes = nullptr; // [long-row bit, null bits][fixed slots][variable slots]; a long row's size before it
};

} // namespace tl
