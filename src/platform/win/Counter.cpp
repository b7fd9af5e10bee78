#include "platform/win/Counter.h"

#include <time.h>

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;

int64_t MonotonicNanos() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

} // namespace

bool QueryPerformanceCounter(int64_t *count) {
  if (!count)
    return false;
  *count = MonotonicNanos();
  return true;
}

bool QueryPerformanceFrequency(int64_t *frequency) {
  if (!frequency)
    return false;
  *frequency = kNanosPerSecond;
  return true;
}

uint64_t GetTickCount64() { return static_cast<uint64_t>(MonotonicNanos() / 1000000); }
