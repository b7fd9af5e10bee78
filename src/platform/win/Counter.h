#pragma once
// The high-resolution counter and the millisecond tick count, both on the monotonic clock:
// they never jump when the wall clock is set.

#include <cstdint>

// Counts of the counter since an arbitrary start; QueryPerformanceFrequency gives counts per second.
bool QueryPerformanceCounter(int64_t *count);
bool QueryPerformanceFrequency(int64_t *frequency);
// Milliseconds since the system started.
uint64_t GetTickCount64();
