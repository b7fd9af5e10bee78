#include "platform/db/Positions.h"

namespace tl {

namespace {
// The offset moves by one per change at the front; far from zero the entries are rewritten
// rather than let them leave the range of their 32 bits.
constexpr int64_t kOffsetLimit = int64_t{1} << 30;
} // namespace

void PositionMap::Clear() {
  FSparse = false;
  FBase = 0;
  FDense.clear();
  FDense.shrink_to_fit();
  FHash.clear();
}

void PositionMap::Reset() {
  Clear();
  FOffset = 0;
  FValidBelow = 0;
  FDrift = 0;
}

bool PositionMap::Get(int64_t id, int32_t &stored) const {
  if (FSparse) {
    auto it = FHash.find(id);
    if (it == FHash.end()) return false;
    stored = it->second;
    return true;
  }
  if (id < FBase || id - FBase >= static_cast<int64_t>(FDense.size())) return false;
  stored = FDense[static_cast<size_t>(id - FBase)];
  return stored != kNone;
}

void PositionMap::GoSparse() {
  FHash.reserve(FDense.size() / 2);
  for (size_t i = 0; i < FDense.size(); ++i)
    if (FDense[i] != kNone) FHash[FBase + static_cast<int64_t>(i)] = FDense[i];
  FDense.clear();
  FDense.shrink_to_fit();
  FSparse = true;
}

void PositionMap::Set(int64_t id, int32_t stored, size_t count) {
  if (!FSparse) {
    if (FDense.empty()) FBase = id;
    if (id < FBase) {
      GoSparse();
    } else if (id - FBase >= static_cast<int64_t>(FDense.size())) {
      uint64_t span = static_cast<uint64_t>(id - FBase) + 1;
      if (Dense(span, count)) FDense.resize(static_cast<size_t>(span), kNone);
      else GoSparse();
    }
  }
  if (FSparse) FHash[id] = stored;
  else FDense[static_cast<size_t>(id - FBase)] = stored;
}

void PositionMap::Erase(int64_t id) {
  if (FSparse) FHash.erase(id);
  else if (id >= FBase && id - FBase < static_cast<int64_t>(FDense.size())) FDense[static_cast<size_t>(id - FBase)] = kNone;
}

void PositionMap::Inserted(size_t at, int64_t id, size_t count) {
  if (FValidBelow == 0) return; // nothing known yet: the map is made afresh when needed
  if (at == 0) {
    if (FOffset - 1 < -kOffsetLimit) {
      Reset();
      return;
    }
    --FOffset;
    Set(id, static_cast<int32_t>(FOffset), count);
    ++FValidBelow;
  } else if (at == FValidBelow) {
    Set(id, static_cast<int32_t>(static_cast<int64_t>(at) + FOffset), count);
    ++FValidBelow;
    if (at + 1 < count) ++FDrift; // the items after it moved
  } else {
    // in the middle: the new entry is right now; those after it are one place off
    Set(id, static_cast<int32_t>(static_cast<int64_t>(at) + FOffset), count);
    if (at < FValidBelow) FValidBelow = at;
    ++FDrift;
  }
}

void PositionMap::Removed(size_t at, int64_t id) {
  Erase(id);
  if (at == 0) {
    if (FOffset + 1 > kOffsetLimit) {
      Reset();
      return;
    }
    ++FOffset;
    if (FValidBelow > 0) --FValidBelow;
  } else {
    // the items after it moved one place (none when it was the last: counted all the same)
    if (at < FValidBelow) FValidBelow = at;
    ++FDrift;
  }
}

size_t PositionMap::ByteSize() const {
  return FDense.capacity() * sizeof(int32_t) +
         FHash.size() * (sizeof(std::pair<const int64_t, int32_t>) + 2 * sizeof(void *)) +
         FHash.bucket_count() * sizeof(void *);
}

} // namespace tl
