#include "platform/win/Messages.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct Window {
  std::shared_ptr<tl::TWndMethod> Method;
  std::thread::id Owner;
};

// A message sent from another thread: the sender waits on it until the handle's thread ran it.
struct SentCall {
  std::mutex Mutex;
  std::condition_variable Done;
  bool Finished = false;
  LRESULT Result = 0;
  std::exception_ptr Error;

  void Finish(LRESULT result, std::exception_ptr error) {
    std::lock_guard<std::mutex> guard(Mutex);
    Result = result;
    Error = error;
    Finished = true;
    Done.notify_all();
  }
};

struct Queued {
  HWND Wnd = 0;
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  std::shared_ptr<SentCall> Sent; // null for a posted message
};

std::mutex gMutex;
std::unordered_map<HWND, Window> gWindows;
HWND gNextHandle = 0x10000;
std::deque<Queued> gQueue;
std::shared_ptr<std::function<void()>> gWakeup;
std::map<std::string, UINT> gRegisteredMessages;
UINT gNextRegistered = 0xC000;

void Wake() {
  std::shared_ptr<std::function<void()>> wakeup;
  {
    std::lock_guard<std::mutex> guard(gMutex);
    wakeup = gWakeup;
  }
  if (wakeup && *wakeup)
    (*wakeup)();
}

std::string Folded(const std::string &s) {
  std::string r = s;
  for (char &c : r)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return r;
}

} // namespace

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<tl::TWndMethod> method;
  std::shared_ptr<SentCall> call;
  {
    std::lock_guard<std::mutex> guard(gMutex);
    auto it = gWindows.find(wnd);
    if (it == gWindows.end())
      return 0;
    if (it->second.Owner == std::this_thread::get_id()) {
      method = it->second.Method;
    } else {
      call = std::make_shared<SentCall>();
      gQueue.push_back(Queued{wnd, msg, wParam, lParam, call});
    }
  }
  if (method)
    return (*method)(msg, wParam, lParam);
  Wake();
  std::unique_lock<std::mutex> lock(call->Mutex);
  call->Done.wait(lock, [&] { return call->Finished; });
  if (call->Error)
    std::rethrow_exception(call->Error);
  return call->Result;
}

bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard<std::mutex> guard(gMutex);
    if (gWindows.find(wnd) == gWindows.end())
      return false;
    gQueue.push_back(Queued{wnd, msg, wParam, lParam, nullptr});
  }
  Wake();
  return true;
}

bool IsWindow(HWND wnd) {
  std::lock_guard<std::mutex> guard(gMutex);
  return gWindows.find(wnd) != gWindows.end();
}

UINT RegisterWindowMessage(const std::string &name) {
  std::lock_guard<std::mutex> guard(gMutex);
  if (name.empty())
    return 0;
  std::string key = Folded(name);
  auto it = gRegisteredMessages.find(key);
  if (it != gRegisteredMessages.end())
    return it->second;
  if (gNextRegistered > 0xFFFF)
    return 0;
  UINT number = gNextRegistered++;
  gRegisteredMessages.emplace(key, number);
  return number;
}

namespace tl {

HWND AllocateHWnd(TWndMethod method) {
  std::lock_guard<std::mutex> guard(gMutex);
  HWND wnd = gNextHandle;
  gNextHandle += 4;
  gWindows.emplace(wnd, Window{std::make_shared<TWndMethod>(std::move(method)), std::this_thread::get_id()});
  return wnd;
}

void DeallocateHWnd(HWND wnd) {
  std::vector<std::shared_ptr<SentCall>> orphans;
  {
    std::lock_guard<std::mutex> guard(gMutex);
    gWindows.erase(wnd);
    for (auto it = gQueue.begin(); it != gQueue.end();) {
      if (it->Wnd == wnd) {
        if (it->Sent)
          orphans.push_back(it->Sent);
        it = gQueue.erase(it);
      } else {
        ++it;
      }
    }
  }
  // A thread still waiting on a message to the freed handle gets 0, as for an unknown handle.
  for (auto &call : orphans)
    call->Finish(0, nullptr);
}

int ProcessPostedMessages() {
  size_t pending;
  {
    std::lock_guard<std::mutex> guard(gMutex);
    pending = gQueue.size();
  }
  int delivered = 0;
  for (size_t i = 0; i < pending; ++i) {
    Queued item;
    std::shared_ptr<TWndMethod> method;
    {
      std::lock_guard<std::mutex> guard(gMutex);
      if (gQueue.empty())
        break;
      item = std::move(gQueue.front());
      gQueue.pop_front();
      auto it = gWindows.find(item.Wnd);
      if (it != gWindows.end())
        method = it->second.Method;
    }
    if (!method) { // freed after the message was queued
      if (item.Sent)
        item.Sent->Finish(0, nullptr);
      continue;
    }
    ++delivered;
    if (item.Sent) {
      try {
        item.Sent->Finish((*method)(item.Msg, item.WParam, item.LParam), nullptr);
      } catch (...) {
        item.Sent->Finish(0, std::current_exception());
      }
      continue;
    }
    try {
      (*method)(item.Msg, item.WParam, item.LParam);
    } catch (...) {
      // The error surfaces to the event loop; the messages behind it still get their turn.
      if (PostedMessageCount() > 0)
        Wake();
      throw;
    }
  }
  return delivered;
}

int PostedMessageCount() {
  std::lock_guard<std::mutex> guard(gMutex);
  return static_cast<int>(gQueue.size());
}

void SetPostWakeup(std::function<void()> wakeup) {
  std::lock_guard<std::mutex> guard(gMutex);
  gWakeup = wakeup ? std::make_shared<std::function<void()>>(std::move(wakeup)) : nullptr;
}

LRESULT SendCopyDataText(HWND target, HWND sender, ULONG_PTR dwData, const std::string &text) {
  COPYDATASTRUCT data;
  data.dwData = dwData;
  data.cbData = static_cast<DWORD>(text.size() + 1);
  data.lpData = text.c_str();
  return SendMessage(target, WM_COPYDATA, static_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data));
}

namespace {
struct TimerTable {
  std::mutex Lock;
  std::set<std::pair<HWND, WPARAM>> Set;
  ITimerDriver *Driver = nullptr;
};
TimerTable &Timers() {
  static TimerTable t;
  return t;
}
} // namespace

ITimerDriver *SetTimerDriver(ITimerDriver *driver) {
  std::lock_guard<std::mutex> g(Timers().Lock);
  return std::exchange(Timers().Driver, driver);
}

void FireTimer(HWND wnd, WPARAM id) {
  if (!TimerActive(wnd, id))
    return;
  if (!IsWindow(wnd)) {
    KillTimer(wnd, id);
    return;
  }
  ::SendMessage(wnd, WM_TIMER, id, 0);
}

bool TimerActive(HWND wnd, WPARAM id) {
  std::lock_guard<std::mutex> g(Timers().Lock);
  return Timers().Set.count({wnd, id}) > 0;
}

} // namespace tl

WPARAM SetTimer(HWND wnd, WPARAM id, unsigned elapseMs) {
  if (!IsWindow(wnd) || elapseMs == 0)
    return 0;
  tl::ITimerDriver *driver;
  {
    std::lock_guard<std::mutex> g(tl::Timers().Lock);
    tl::Timers().Set.insert({wnd, id});
    driver = tl::Timers().Driver;
  }
  if (driver)
    driver->Arm(wnd, id, elapseMs);
  return id;
}

bool KillTimer(HWND wnd, WPARAM id) {
  tl::ITimerDriver *driver;
  {
    std::lock_guard<std::mutex> g(tl::Timers().Lock);
    if (tl::Timers().Set.erase({wnd, id}) == 0)
      return false;
    driver = tl::Timers().Driver;
  }
  if (driver)
    driver->Disarm(wnd, id);
  return true;
}
