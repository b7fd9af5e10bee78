#include "platform/rtl/Threads.h"

#include <chrono>
#include <deque>
#include <memory>

namespace {

struct SyncItem {
  TThread *Thread = nullptr;
  std::function<void()> Fn;
  bool Waited = false;
  bool Done = false;
  std::exception_ptr Error;
};

struct SyncState {
  std::mutex Lock;
  std::condition_variable Cond; // work queued, a synchronised call finished, or a thread ended
  std::deque<std::shared_ptr<SyncItem>> Queue;
  std::function<void()> Wakeup;
  std::thread::id Main = std::this_thread::get_id();
};

SyncState &State() {
  static SyncState s;
  return s;
}

// Claims the main thread for whoever loads the program: static initialisation runs there.
[[maybe_unused]] const bool gMainClaimed = (State(), true);

void Post(std::shared_ptr<SyncItem> item) {
  SyncState &s = State();
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> lock(s.Lock);
    s.Queue.push_back(std::move(item));
    wake = s.Wakeup;
  }
  s.Cond.notify_all();
  if (wake) wake();
}

} // namespace

std::thread::id MainThreadID() {
  SyncState &s = State();
  std::lock_guard<std::mutex> lock(s.Lock);
  return s.Main;
}

namespace tl {

void SetMainThread() {
  SyncState &s = State();
  std::lock_guard<std::mutex> lock(s.Lock);
  s.Main = std::this_thread::get_id();
}

bool IsMainThread() { return std::this_thread::get_id() == MainThreadID(); }

void SetSynchronizeWakeup(std::function<void()> wakeup) {
  SyncState &s = State();
  std::lock_guard<std::mutex> lock(s.Lock);
  s.Wakeup = std::move(wakeup);
}

} // namespace tl

bool CheckSynchronize(int timeoutMs) {
  if (!tl::IsMainThread()) return false;
  SyncState &s = State();
  std::deque<std::shared_ptr<SyncItem>> work;
  {
    std::unique_lock<std::mutex> lock(s.Lock);
    if (s.Queue.empty() && timeoutMs > 0)
      s.Cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !s.Queue.empty(); });
    work.swap(s.Queue);
  }
  for (auto &item : work) {
    std::exception_ptr error;
    try {
      item->Fn();
    } catch (...) {
      // A queued call that fails has nobody to tell; it must not take the event loop down.
      if (item->Waited) error = std::current_exception();
    }
    if (item->Waited) {
      std::lock_guard<std::mutex> lock(s.Lock);
      item->Error = std::move(error);
      item->Done = true;
    }
  }
  if (!work.empty()) s.Cond.notify_all();
  return !work.empty();
}

// ---------------------------------------------------------------- TThread

TL_IMPLEMENT_CLASS(TThread, TObject)

TThread::TThread() = default;

TThread::~TThread() {
  if (FThread.joinable()) {
    if (std::this_thread::get_id() == FThread.get_id()) {
      FThread.detach();
    } else {
      Terminate();
      WaitFor();
      FThread.join();
    }
  }
  RemoveQueuedEvents(this);
}

void TThread::Start() {
  std::lock_guard<std::mutex> lock(FLock);
  if (FStarted) throw EThread("Cannot call Start on a running or suspended thread");
  FStarted = true;
  FThread = std::thread([this] { Run(); });
  FThreadID = FThread.get_id();
}

void TThread::Terminate() { FTerminated.store(true); }

void TThread::TerminateAndWait() {
  Terminate();
  if (FStarted && !Finished() && std::this_thread::get_id() != FThreadID) WaitFor();
}

bool TThread::Finished() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FFinished;
}

std::string TThread::FatalExceptionMessage() const {
  if (!FFatalException) return {};
  try {
    std::rethrow_exception(FFatalException);
  } catch (const std::exception &e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

void TThread::Run() {
  try {
    Execute();
  } catch (...) {
    FFatalException = std::current_exception();
  }
  try {
    DoTerminate();
  } catch (...) {
    if (!FFatalException) FFatalException = std::current_exception();
  }
  bool freeMe;
  {
    std::lock_guard<std::mutex> lock(FLock);
    FFinished = true;
    freeMe = FFreeOnTerminate;
  }
  FDone.notify_all();
  {
    // Wake a main thread that waits for us inside its synchronisation loop.
    SyncState &s = State();
    std::lock_guard<std::mutex> lock(s.Lock);
  }
  State().Cond.notify_all();
  if (freeMe) delete this;
}

void TThread::DoTerminate() {
  if (OnTerminate) Synchronize(this, [this] { OnTerminate(this); });
}

int TThread::WaitFor() {
  if (!FStarted) throw EThread("Cannot wait for a thread that was not started");
  if (std::this_thread::get_id() == FThreadID) throw EThread("A thread cannot wait for itself");
  if (tl::IsMainThread()) {
    SyncState &s = State();
    while (true) {
      {
        std::lock_guard<std::mutex> lock(FLock);
        if (FFinished) break;
      }
      CheckSynchronize(0);
      std::unique_lock<std::mutex> lock(s.Lock);
      s.Cond.wait_for(lock, std::chrono::milliseconds(50), [&] {
        if (!s.Queue.empty()) return true;
        std::lock_guard<std::mutex> l2(FLock);
        return FFinished;
      });
    }
  } else {
    std::unique_lock<std::mutex> lock(FLock);
    FDone.wait(lock, [&] { return FFinished; });
  }
  return FReturnValue;
}

void TThread::Synchronize(TThread *thread, const std::function<void()> &fn) {
  if (tl::IsMainThread()) {
    fn();
    return;
  }
  auto item = std::make_shared<SyncItem>();
  item->Thread = thread;
  item->Fn = fn;
  item->Waited = true;
  Post(item);
  SyncState &s = State();
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lock(s.Lock);
    s.Cond.wait(lock, [&] { return item->Done; });
    // Taken over here, so that the main thread no longer shares the exception object.
    error = std::move(item->Error);
    item->Error = nullptr;
  }
  if (error) std::rethrow_exception(error);
}

void TThread::Queue(TThread *thread, std::function<void()> fn) {
  if (tl::IsMainThread()) {
    fn();
    return;
  }
  auto item = std::make_shared<SyncItem>();
  item->Thread = thread;
  item->Fn = std::move(fn);
  Post(item);
}

void TThread::RemoveQueuedEvents(TThread *thread) {
  SyncState &s = State();
  std::lock_guard<std::mutex> lock(s.Lock);
  for (auto it = s.Queue.begin(); it != s.Queue.end();) {
    if ((*it)->Thread == thread && !(*it)->Waited) it = s.Queue.erase(it);
    else ++it;
  }
}

// ---------------------------------------------------------------- TEvent

void TEvent::SetEvent() {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FSignaled = true;
  }
  FCond.notify_all();
}

void TEvent::ResetEvent() {
  std::lock_guard<std::mutex> lock(FLock);
  FSignaled = false;
}

TWaitResult TEvent::WaitFor(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(FLock);
  bool ok;
  if (timeoutMs == INFINITE) {
    FCond.wait(lock, [&] { return FSignaled; });
    ok = true;
  } else {
    ok = FCond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return FSignaled; });
  }
  if (!ok) return wrTimeout;
  if (!FManualReset) FSignaled = false;
  return wrSignaled;
}
