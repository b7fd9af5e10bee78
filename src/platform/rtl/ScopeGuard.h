#pragma once
// "Restore on every exit": runs a routine when the scope is left, by return or by exception.
// Use it wherever a value is set aside for the length of a block (an event handler, a state,
// a cursor) instead of a hand-written try/catch pair.

#include <utility>

namespace tl {

template <class F>
class ScopeExit {
public:
  explicit ScopeExit(F f) : FRun(std::move(f)) {}
  ScopeExit(ScopeExit &&other) noexcept : FRun(std::move(other.FRun)), FActive(other.FActive) {
    other.FActive = false;
  }
  ScopeExit(const ScopeExit &) = delete;
  ScopeExit &operator=(const ScopeExit &) = delete;
  ScopeExit &operator=(ScopeExit &&) = delete;
  ~ScopeExit() {
    if (FActive)
      FRun();
  }
  // Keeps the routine from running: the block succeeded and what it set stays.
  void Dismiss() { FActive = false; }

private:
  F FRun;
  bool FActive = true;
};

// Sets `target` to `value` and puts the old value back when the scope is left.
template <class T>
[[nodiscard]] auto SetForScope(T &target, T value) {
  T saved = std::exchange(target, std::move(value));
  return ScopeExit([&target, saved = std::move(saved)]() mutable { target = std::move(saved); });
}

} // namespace tl
