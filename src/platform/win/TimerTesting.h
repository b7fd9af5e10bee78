#pragma once
// A timer driver for tests: time stands still until Advance moves it; the timers that fall due
// fire in order of their due time, each as often as its interval fits. Installs itself while
// it lives.

#include <cstdint>
#include <map>
#include <utility>

#include "platform/win/Messages.h"

namespace tl::test {

class TManualTimerDriver : public tl::ITimerDriver {
public:
  TManualTimerDriver() : FPrevious(tl::SetTimerDriver(this)) {}
  ~TManualTimerDriver() override { tl::SetTimerDriver(FPrevious); }
  TManualTimerDriver(const TManualTimerDriver &) = delete;
  TManualTimerDriver &operator=(const TManualTimerDriver &) = delete;

  void Arm(HWND wnd, WPARAM id, unsigned elapseMs) override { FTimers[{wnd, id}] = {elapseMs, FNow + elapseMs}; }
  void Disarm(HWND wnd, WPARAM id) override { FTimers.erase({wnd, id}); }

  void Advance(int64_t ms) {
    const int64_t until = FNow + ms;
    for (;;) {
      auto next = FTimers.end();
      for (auto it = FTimers.begin(); it != FTimers.end(); ++it)
        if (it->second.Due <= until && (next == FTimers.end() || it->second.Due < next->second.Due))
          next = it;
      if (next == FTimers.end())
        break;
      FNow = next->second.Due;
      next->second.Due += next->second.Interval;
      const auto key = next->first;
      tl::FireTimer(key.first, key.second); // may kill or rearm timers
    }
    FNow = until;
  }
  int Armed() const { return static_cast<int>(FTimers.size()); }

private:
  struct Entry {
    int64_t Interval;
    int64_t Due;
  };
  tl::ITimerDriver *FPrevious;
  std::map<std::pair<HWND, WPARAM>, Entry> FTimers;
  int64_t FNow = 0;
};

} // namespace tl::test
