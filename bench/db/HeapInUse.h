// The heap in use and the slabs the records live in (mapped apart from the heap).
#pragma once

#include "bench/common/BenchUtil.h"
#include "platform/db/Record.h"

namespace tl::bench {

inline size_t HeapInUse() { return MallocInUse() + tl::blocks::BytesInUse(); }

} // namespace tl::bench
