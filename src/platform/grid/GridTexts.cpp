#include "platform/grid/GridTexts.h"

#include <mutex>

namespace tl::grid {
namespace {
std::mutex gLock;
GridTextFunction gHook;
} // namespace

void SetGridTextHook(GridTextFunction hook) {
  std::lock_guard<std::mutex> g(gLock);
  gHook = std::move(hook);
}

std::string GridText(const std::string &packText) {
  GridTextFunction hook;
  {
    std::lock_guard<std::mutex> g(gLock);
    hook = gHook;
  }
  return hook ? hook(packText) : packText;
}

} // namespace tl::grid
