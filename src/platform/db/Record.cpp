// Packed records and the small-block allocator they live in.

#include "platform/db/Record.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include <malloc.h>
#include <sys/mman.h>

#include "platform/rtl/Currency.h"
#include "platform/rtl/SysUtils.h"

#if defined(__SANITIZE_ADDRESS__)
#define TL_PLAIN_BLOCKS 1 // under the address sanitizer every block is its own allocation, so it sees overruns
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TL_PLAIN_BLOCKS 1
#endif
#endif

namespace tl {

// ---------------------------------------------------------------- blocks

namespace blocks {
namespace {

std::atomic<size_t> gInUse{0};

#ifndef TL_PLAIN_BLOCKS
constexpr size_t kSlabBytes = 64 * 1024;
constexpr size_t kGrain = 8;
constexpr size_t kClasses = kSmallBlockMax / kGrain;

struct FreeBlock {
  FreeBlock *Next;
};

// A slab: this header, then blocks of one size. Slabs are aligned to their size, so a block
// finds its slab by masking its address.
struct alignas(64) Slab {
  Slab *Next = nullptr;
  Slab *Prev = nullptr;
  FreeBlock *Free = nullptr;
  uint32_t Used = 0;
  uint32_t Bump = 0; // offset of the first never-used block
  uint32_t BlockSize = 0;
  bool Listed = false; // in its class's list of slabs with room
};

struct SizeClass {
  Slab *WithRoom = nullptr; // slabs that have a free block
  size_t Slabs = 0;
};

std::mutex gMutex;
SizeClass gClasses[kClasses];

void Link(SizeClass &c, Slab *s) {
  s->Prev = nullptr;
  s->Next = c.WithRoom;
  if (c.WithRoom) c.WithRoom->Prev = s;
  c.WithRoom = s;
  s->Listed = true;
}

void Unlink(SizeClass &c, Slab *s) {
  if (s->Prev) s->Prev->Next = s->Next;
  else c.WithRoom = s->Next;
  if (s->Next) s->Next->Prev = s->Prev;
  s->Next = s->Prev = nullptr;
  s->Listed = false;
}

bool Full(const Slab *s) { return !s->Free && s->Bump + s->BlockSize > kSlabBytes; }

// A slab's memory straight from the system, aligned to its size. (An aligned allocation of the
// heap of this size is served by a mapping twice as large, which doubled what records cost.)
// Twice the size is mapped and the parts before and after the aligned slab are given back.
void *MapSlab() {
  void *mem = ::mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) throw std::bad_alloc();
  uintptr_t start = reinterpret_cast<uintptr_t>(mem);
  uintptr_t aligned = (start + kSlabBytes - 1) & ~(static_cast<uintptr_t>(kSlabBytes) - 1);
  if (aligned > start) ::munmap(mem, aligned - start);
  uintptr_t end = start + 2 * kSlabBytes;
  if (end > aligned + kSlabBytes) ::munmap(reinterpret_cast<void *>(aligned + kSlabBytes), end - aligned - kSlabBytes);
  return reinterpret_cast<void *>(aligned);
}

void UnmapSlab(void *slab) { ::munmap(slab, kSlabBytes); }
#endif

} // namespace

void *Allocate(size_t size) {
  if (size == 0) size = 1;
#ifndef TL_PLAIN_BLOCKS
  if (size <= kSmallBlockMax) {
    size_t cls = (size + kGrain - 1) / kGrain - 1;
    uint32_t bs = static_cast<uint32_t>((cls + 1) * kGrain);
    std::lock_guard<std::mutex> lock(gMutex);
    SizeClass &c = gClasses[cls];
    Slab *s = c.WithRoom;
    if (!s) {
      void *mem = MapSlab();
      s = new (mem) Slab();
      s->BlockSize = bs;
      s->Bump = sizeof(Slab);
      ++c.Slabs;
      gInUse += kSlabBytes;
      Link(c, s);
    }
    void *p;
    if (s->Free) {
      p = s->Free;
      s->Free = s->Free->Next;
    } else {
      p = reinterpret_cast<char *>(s) + s->Bump;
      s->Bump += bs;
    }
    ++s->Used;
    if (Full(s)) Unlink(c, s);
    return p;
  }
#endif
  void *p = std::malloc(size);
  if (!p) throw std::bad_alloc();
#ifdef TL_PLAIN_BLOCKS
  gInUse += ::malloc_usable_size(p);
#else
  gInUse += size;
#endif
  return p;
}

void Free(void *p, size_t size) {
  if (!p) return;
  if (size == 0) size = 1;
#ifndef TL_PLAIN_BLOCKS
  if (size <= kSmallBlockMax) {
    size_t cls = (size + kGrain - 1) / kGrain - 1;
    std::lock_guard<std::mutex> lock(gMutex);
    SizeClass &c = gClasses[cls];
    Slab *s = reinterpret_cast<Slab *>(reinterpret_cast<uintptr_t>(p) & ~(kSlabBytes - 1));
    auto *f = static_cast<FreeBlock *>(p);
    f->Next = s->Free;
    s->Free = f;
    --s->Used;
    if (!s->Listed) Link(c, s);
    // An empty slab goes back to the system, unless it is the class's last one.
    if (s->Used == 0 && c.Slabs > 1) {
      Unlink(c, s);
      --c.Slabs;
      gInUse -= kSlabBytes;
      s->~Slab();
      UnmapSlab(s);
    }
    return;
  }
  gInUse -= size;
#else
  gInUse -= ::malloc_usable_size(p);
#endif
  std::free(p);
}

// The bytes a block of at most kSmallBlockMax bytes holds (at least what was asked for).
size_t SmallBlockSize(const void *p) {
#ifndef TL_PLAIN_BLOCKS
  const Slab *s = reinterpret_cast<const Slab *>(reinterpret_cast<uintptr_t>(p) & ~(kSlabBytes - 1));
  return s->BlockSize;
#else
  return ::malloc_usable_size(const_cast<void *>(p));
#endif
}

size_t BytesInUse() { return gInUse.load(); }

} // namespace blocks

// ---------------------------------------------------------------- layouts

namespace {

// A row's first bit says whether it is long. A short row (of at most a small block) keeps no
// size: it has the whole block, whose size the allocator knows. A long row's size stands in the
// four bytes before it. The null bits follow the first bit.
constexpr size_t kLongPrefix = 4;

bool LongRow(const uint8_t *b) { return b[0] & 1u; }

// A row's buffer of size bytes; the caller sets the first bit with MarkRow once the bytes are cleared.
uint8_t *AllocateRow(size_t size) {
  if (size <= blocks::kSmallBlockMax - kLongPrefix) return static_cast<uint8_t *>(blocks::Allocate(size));
  auto *mem = static_cast<uint8_t *>(blocks::Allocate(size + kLongPrefix));
  uint32_t n = static_cast<uint32_t>(size);
  std::memcpy(mem, &n, sizeof n);
  return mem + kLongPrefix;
}

void MarkRow(uint8_t *b, size_t size) {
  if (size > blocks::kSmallBlockMax - kLongPrefix) b[0] |= 1u;
}

size_t RowSize(const uint8_t *b) {
  if (!LongRow(b)) return blocks::SmallBlockSize(b);
  uint32_t n;
  std::memcpy(&n, b - kLongPrefix, sizeof n);
  return n;
}

void FreeRow(uint8_t *b) {
  if (!LongRow(b)) blocks::Free(b, blocks::SmallBlockSize(b));
  else blocks::Free(b - kLongPrefix, RowSize(b) + kLongPrefix);
}

uint32_t FixedWidth(SlotKind k) {
  switch (k) {
  case SlotKind::Int32: return 4;
  case SlotKind::Int64: case SlotKind::Double: case SlotKind::Currency: case SlotKind::Date: return 8;
  case SlotKind::Bool: return 1;
  default: return 0;
  }
}

uint32_t HeaderBytes(size_t slots) { return static_cast<uint32_t>((slots + 1 + 7) / 8); }

} // namespace

RecordLayout::RecordLayout(std::vector<SlotKind> kinds) : FKinds(std::move(kinds)) {
  uint32_t pos = HeaderBytes(FKinds.size());
  FPos.resize(FKinds.size());
  for (size_t i = 0; i < FKinds.size(); ++i) {
    uint32_t w = FixedWidth(FKinds[i]);
    if (w) {
      FPos[i] = pos;
      pos += w;
    } else {
      FPos[i] = static_cast<uint32_t>(FVarCount++);
    }
  }
  FFixedEnd = pos;
}

const RecordLayout &RecordLayout::Of(const std::vector<SlotKind> &kinds) {
  static std::mutex m;
  static std::map<std::vector<SlotKind>, std::unique_ptr<RecordLayout>> all;
  std::lock_guard<std::mutex> lock(m);
  auto &slot = all[kinds];
  if (!slot) slot.reset(new RecordLayout(kinds));
  return *slot;
}

const RecordLayout &RecordLayout::Anys(int n) { return Of(std::vector<SlotKind>(static_cast<size_t>(n), SlotKind::Any)); }

// ---------------------------------------------------------------- encoding

namespace {

enum AnyTag : uint8_t {
  aEmpty = 'e',
  aNull = 'n',
  aString = 's',
  aInteger = 'i',
  aSmallint = 'h',
  aInt64 = 'l',
  aDouble = 'd',
  aCurrency = 'c',
  aDate = 't',
  aBool = 'b',
  aArray = 'a',
};

size_t VarintSize(uint64_t v) {
  size_t n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

uint8_t *PutVarint(uint8_t *p, uint64_t v) {
  while (v >= 0x80) {
    *p++ = static_cast<uint8_t>(v | 0x80);
    v >>= 7;
  }
  *p++ = static_cast<uint8_t>(v);
  return p;
}

const uint8_t *GetVarint(const uint8_t *p, uint64_t &v) {
  v = 0;
  for (int shift = 0;; shift += 7) {
    uint8_t b = *p++;
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return p;
  }
}

template <class T> void Put(uint8_t *p, T v) { std::memcpy(p, &v, sizeof v); }
template <class T> T Take(const uint8_t *p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

size_t AnySize(const Variant &v) {
  switch (v.VarType()) {
  case varEmpty: case varNull: return 1;
  case varInteger: case varSmallint: case varBoolean: case varInt64: case varDouble: case varCurrency:
  case varDate:
    return 1 + (v.VarType() == varBoolean ? 1 : 8);
  case varArray: {
    size_t n = 1 + VarintSize(v.Elements().size());
    for (const Variant &e : v.Elements()) n += AnySize(e);
    return n;
  }
  default: {
    std::string s = v.AsString();
    return 1 + VarintSize(s.size()) + s.size();
  }
  }
}

uint8_t *PutAny(uint8_t *p, const Variant &v) {
  switch (v.VarType()) {
  case varEmpty: *p++ = aEmpty; return p;
  case varNull: *p++ = aNull; return p;
  case varInteger: *p++ = aInteger; Put<int64_t>(p, v.AsInt64()); return p + 8;
  case varSmallint: *p++ = aSmallint; Put<int64_t>(p, v.AsInt64()); return p + 8;
  case varInt64: *p++ = aInt64; Put<int64_t>(p, v.AsInt64()); return p + 8;
  case varDouble: *p++ = aDouble; Put<double>(p, v.AsFloat()); return p + 8;
  case varCurrency: *p++ = aCurrency; Put<int64_t>(p, v.AsCurrency().Scaled()); return p + 8;
  case varDate: *p++ = aDate; Put<double>(p, v.AsDateTime()); return p + 8;
  case varBoolean: *p++ = aBool; *p++ = v.AsBoolean() ? 1 : 0; return p;
  case varArray:
    *p++ = aArray;
    p = PutVarint(p, v.Elements().size());
    for (const Variant &e : v.Elements()) p = PutAny(p, e);
    return p;
  default: {
    std::string s = v.AsString();
    *p++ = aString;
    p = PutVarint(p, s.size());
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    return p + s.size();
  }
  }
}

const uint8_t *SkipAny(const uint8_t *p) {
  switch (*p++) {
  case aEmpty: case aNull: return p;
  case aBool: return p + 1;
  case aString: {
    uint64_t n;
    p = GetVarint(p, n);
    return p + n;
  }
  case aArray: {
    uint64_t n;
    p = GetVarint(p, n);
    for (uint64_t i = 0; i < n; ++i) p = SkipAny(p);
    return p;
  }
  default: return p + 8;
  }
}

Variant GetAny(const uint8_t *p) {
  switch (*p++) {
  case aEmpty: return Variant();
  case aNull: return ::Null;
  case aInteger: return Variant(static_cast<int>(Take<int64_t>(p)));
  case aSmallint: return Variant(static_cast<short>(Take<int64_t>(p)));
  case aInt64: return Variant(static_cast<long long>(Take<int64_t>(p)));
  case aDouble: return Variant(Take<double>(p));
  case aCurrency: return Variant(Currency::FromScaled(Take<int64_t>(p)));
  case aDate: return Variant::FromDate(Take<double>(p));
  case aBool: return Variant(*p != 0);
  case aString: {
    uint64_t n;
    p = GetVarint(p, n);
    return Variant(std::string(reinterpret_cast<const char *>(p), n));
  }
  case aArray: {
    uint64_t n;
    p = GetVarint(p, n);
    std::vector<Variant> items;
    items.reserve(n);
    for (uint64_t i = 0; i < n; ++i) {
      items.push_back(GetAny(p));
      p = SkipAny(p);
    }
    return VarArrayOf(std::move(items));
  }
  default: return ::Null;
  }
}

bool NullBit(const uint8_t *b, int i) { return b[(i + 1) / 8] & (1u << ((i + 1) % 8)); }

} // namespace

// ---------------------------------------------------------------- packed rows

PackedRow::PackedRow(const PackedRow &o) {
  if (!o.FBytes) return;
  size_t n = o.ByteSize();
  // A short row's copy takes a block of the same size; a long one's gets its own size before it.
  FBytes = LongRow(o.FBytes) ? AllocateRow(n) : static_cast<uint8_t *>(blocks::Allocate(n));
  std::memcpy(FBytes, o.FBytes, n);
}

PackedRow &PackedRow::operator=(const PackedRow &o) {
  if (this != &o) {
    PackedRow copy(o);
    *this = std::move(copy);
  }
  return *this;
}

PackedRow &PackedRow::operator=(PackedRow &&o) noexcept {
  if (this != &o) {
    Reset();
    FBytes = o.FBytes;
    o.FBytes = nullptr;
  }
  return *this;
}

void PackedRow::Reset() {
  if (FBytes) FreeRow(FBytes);
  FBytes = nullptr;
}

size_t PackedRow::ByteSize() const { return FBytes ? RowSize(FBytes) : 0; }

PackedRow PackedRow::Pack(const RecordLayout &layout, const std::vector<Variant> &values) {
  int n = layout.Count();
  auto value = [&](int i) -> const Variant & {
    static const Variant none = ::Null;
    return i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : none;
  };
  // Texts are converted once; the size is known before the buffer is made. A row's few texts
  // are kept on the stack: packing a row then asks the heap for its buffer only.
  constexpr size_t kLocalTexts = 8;
  std::string local[kLocalTexts];
  std::vector<std::string> more;
  size_t textCount = 0;
  auto keepText = [&](std::string t) -> const std::string & {
    if (textCount < kLocalTexts) {
      local[textCount] = std::move(t);
      return local[textCount++];
    }
    more.push_back(std::move(t));
    ++textCount;
    return more.back();
  };
  auto textAt = [&](size_t i) -> const std::string & { return i < kLocalTexts ? local[i] : more[i - kLocalTexts]; };
  size_t size = layout.FFixedEnd;
  for (int i = 0; i < n; ++i) {
    const Variant &v = value(i);
    if (v.IsNullOrEmpty() && layout.Kind(i) != SlotKind::Any) continue;
    if (v.IsNull() && layout.Kind(i) == SlotKind::Any) continue;
    if (layout.Kind(i) == SlotKind::Text) {
      const std::string &t = keepText(v.AsString());
      size += VarintSize(t.size()) + t.size();
    } else if (layout.Kind(i) == SlotKind::Any) {
      size += AnySize(v);
    }
  }
  if (size > UINT32_MAX - kLongPrefix) throw EDatabaseError("A record is too large to keep in memory");
  PackedRow row;
  row.FBytes = AllocateRow(size);
  uint8_t *b = row.FBytes;
  std::memset(b, 0, layout.FFixedEnd);
  MarkRow(b, size);
  uint8_t *var = b + layout.FFixedEnd;
  size_t t = 0;
  for (int i = 0; i < n; ++i) {
    const Variant &v = value(i);
    SlotKind k = layout.Kind(i);
    bool null = k == SlotKind::Any ? v.IsNull() : v.IsNullOrEmpty();
    if (null) {
      b[(i + 1) / 8] |= static_cast<uint8_t>(1u << ((i + 1) % 8));
      continue;
    }
    uint8_t *p = b + layout.FPos[static_cast<size_t>(i)];
    switch (k) {
    case SlotKind::Int32: Put<int32_t>(p, v.AsInteger()); break;
    case SlotKind::Int64: Put<int64_t>(p, v.AsInt64()); break;
    case SlotKind::Double: Put<double>(p, v.AsFloat()); break;
    case SlotKind::Currency: Put<int64_t>(p, v.AsCurrency().Scaled()); break;
    case SlotKind::Bool: *p = v.AsBoolean() ? 1 : 0; break;
    case SlotKind::Date: Put<double>(p, v.AsDateTime()); break;
    case SlotKind::Text: {
      const std::string &s = textAt(t++);
      var = PutVarint(var, s.size());
      if (!s.empty()) std::memcpy(var, s.data(), s.size());
      var += s.size();
      break;
    }
    case SlotKind::Any: var = PutAny(var, v); break;
    }
  }
  return row;
}

bool PackedRow::IsNull(const RecordLayout &layout, int slot) const {
  if (!FBytes || slot < 0 || slot >= layout.Count()) return true;
  return NullBit(FBytes, slot);
}

// The start of a variable slot's bytes: the variable slots before it are skipped.
const uint8_t *PackedRow::VarStart(const RecordLayout &layout, int slot) const {
  const uint8_t *p = FBytes + layout.FFixedEnd;
  for (int i = 0; i < slot; ++i) {
    SlotKind k = layout.Kind(i);
    if (FixedWidth(k) || NullBit(FBytes, i)) continue;
    if (k == SlotKind::Text) {
      uint64_t n;
      p = GetVarint(p, n);
      p += n;
    } else {
      p = SkipAny(p);
    }
  }
  return p;
}

Variant PackedRow::Get(const RecordLayout &layout, int slot) const {
  if (IsNull(layout, slot)) return ::Null;
  const uint8_t *p = FBytes + layout.FPos[static_cast<size_t>(slot)];
  switch (layout.Kind(slot)) {
  case SlotKind::Int32: return Variant(static_cast<int>(Take<int32_t>(p)));
  case SlotKind::Int64: return Variant(static_cast<long long>(Take<int64_t>(p)));
  case SlotKind::Double: return Variant(Take<double>(p));
  case SlotKind::Currency: return Variant(Currency::FromScaled(Take<int64_t>(p)));
  case SlotKind::Bool: return Variant(*p != 0);
  case SlotKind::Date: return Variant::FromDate(Take<double>(p));
  case SlotKind::Text: {
    std::string_view s;
    TextAt(layout, slot, s);
    return Variant(std::string(s));
  }
  case SlotKind::Any: return GetAny(VarStart(layout, slot));
  }
  return ::Null;
}

bool PackedRow::TextAt(const RecordLayout &layout, int slot, std::string_view &out) const {
  if (IsNull(layout, slot) || layout.Kind(slot) != SlotKind::Text) return false;
  uint64_t n;
  const uint8_t *p = GetVarint(VarStart(layout, slot), n);
  out = std::string_view(reinterpret_cast<const char *>(p), n);
  return true;
}

std::vector<Variant> PackedRow::Unpack(const RecordLayout &layout) const {
  std::vector<Variant> out;
  out.reserve(static_cast<size_t>(layout.Count()));
  for (int i = 0; i < layout.Count(); ++i) out.push_back(Get(layout, i));
  return out;
}

PackedRow PackedRow::With(const RecordLayout &layout, int slot, const Variant &value) const {
  PackedRow copy(*this);
  copy.Set(layout, slot, value);
  return copy;
}

// One value changes; the others stay as they are packed. A number, date or boolean is written
// where it stands; a text or variant value is spliced in between the bytes before and after it.
void PackedRow::Set(const RecordLayout &layout, int slot, const Variant &value) {
  if (slot < 0 || slot >= layout.Count()) return;
  if (!FBytes) {
    std::vector<Variant> values(static_cast<size_t>(layout.Count()), ::Null);
    values[static_cast<size_t>(slot)] = value;
    *this = Pack(layout, values);
    return;
  }
  const SlotKind k = layout.Kind(slot);
  const bool null = k == SlotKind::Any ? value.IsNull() : value.IsNullOrEmpty();
  const uint8_t bit = static_cast<uint8_t>(1u << ((slot + 1) % 8));
  const size_t bitByte = static_cast<size_t>(slot + 1) / 8;
  if (const uint32_t w = FixedWidth(k)) {
    uint8_t *p = FBytes + layout.FPos[static_cast<size_t>(slot)];
    if (null) {
      std::memset(p, 0, w);
      FBytes[bitByte] |= bit;
      return;
    }
    switch (k) {
    case SlotKind::Int32: Put<int32_t>(p, value.AsInteger()); break;
    case SlotKind::Int64: Put<int64_t>(p, value.AsInt64()); break;
    case SlotKind::Double: Put<double>(p, value.AsFloat()); break;
    case SlotKind::Currency: Put<int64_t>(p, value.AsCurrency().Scaled()); break;
    case SlotKind::Bool: *p = value.AsBoolean() ? 1 : 0; break;
    case SlotKind::Date: Put<double>(p, value.AsDateTime()); break;
    default: break;
    }
    FBytes[bitByte] &= static_cast<uint8_t>(~bit);
    return;
  }
  // The new bytes of the slot (none when null).
  std::string text;
  size_t newLen = 0;
  if (!null) {
    if (k == SlotKind::Text) {
      text = value.AsString();
      newLen = VarintSize(text.size()) + text.size();
    } else {
      newLen = AnySize(value);
    }
  }
  const uint8_t *start = VarStart(layout, slot);
  const uint8_t *end = start;
  if (!NullBit(FBytes, slot)) {
    if (k == SlotKind::Text) {
      uint64_t n;
      end = GetVarint(start, n) + n;
    } else {
      end = SkipAny(start);
    }
  }
  const uint8_t *contentEnd = VarStart(layout, layout.Count());
  const size_t before = static_cast<size_t>(start - FBytes);
  const size_t after = static_cast<size_t>(contentEnd - end);
  const size_t size = before + newLen + after;
  if (size > UINT32_MAX - kLongPrefix) throw EDatabaseError("A record is too large to keep in memory");
  uint8_t *b = AllocateRow(size);
  std::memcpy(b, FBytes, before);
  b[0] &= static_cast<uint8_t>(~1u);
  MarkRow(b, size);
  uint8_t *p = b + before;
  if (!null) {
    if (k == SlotKind::Text) {
      p = PutVarint(p, text.size());
      if (!text.empty()) std::memcpy(p, text.data(), text.size());
      p += text.size();
    } else {
      p = PutAny(p, value);
    }
  }
  if (after) std::memcpy(p, end, after);
  if (null) b[bitByte] |= bit;
  else b[bitByte] &= static_cast<uint8_t>(~bit);
  FreeRow(FBytes);
  FBytes = b;
}

} // namespace tl
