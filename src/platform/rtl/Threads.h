#pragma once
// Threads the way the program uses them: a TThread whose Execute runs on its own thread and
// that hands work to the main (GUI) thread with Synchronize or Queue, a critical section and an
// event.
//
// The main thread runs the handed-over work in CheckSynchronize; the GUI layer calls it from its
// event loop and registers a wake-up with tl::SetSynchronizeWakeup so that its loop notices new
// work. A main thread that waits for a worker (WaitFor, or destroying a running thread) keeps
// running the handed-over work meanwhile, so a worker that synchronises never dead-locks it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/rtl/Classes.h"

// The thread that runs CheckSynchronize: the thread that first used this unit, unless the GUI
// layer claims it with tl::SetMainThread.
std::thread::id MainThreadID();

// Runs the work handed to the main thread; waits up to timeoutMs for some to arrive when there
// is none. True when something ran. Called on another thread it does nothing.
bool CheckSynchronize(int timeoutMs = 0);

namespace tl {
void SetMainThread();
bool IsMainThread();
// Called (from the handing thread) whenever work is queued for the main thread.
void SetSynchronizeWakeup(std::function<void()> wakeup);
} // namespace tl

class TThread : public TObject {
  TL_CLASS(TThread, TObject)
public:
  // The thread starts with Start(): a C++ base cannot start a thread that calls the derived
  // Execute before the derived object exists.
  TThread();
  // A running thread is told to terminate and waited for. By then the derived part of the
  // object is gone, though, so a thread that may still run when it is destroyed is destroyed
  // with FreeAndNil (below), or its own destructor calls TerminateAndWait first.
  ~TThread() override;

  void Start();
  void Terminate();
  // Terminate, then WaitFor when the thread was started and has not finished.
  void TerminateAndWait();
  bool Terminated() const { return FTerminated.load(); }
  bool Started() const { return FStarted; }
  bool Finished() const;
  // Waits until Execute has returned (running the main thread's handed-over work meanwhile
  // when called there) and returns ReturnValue.
  int WaitFor();
  bool FreeOnTerminate() const { return FFreeOnTerminate; }
  void SetFreeOnTerminate(bool b) { FFreeOnTerminate = b; }
  int ReturnValue() const { return FReturnValue; }
  std::thread::id ThreadID() const { return FThreadID; }
  // The exception that ended Execute, if one did.
  std::exception_ptr FatalException() const { return FFatalException; }
  std::string FatalExceptionMessage() const;

  // Runs on the main thread after Execute, through Synchronize; Sender is the thread.
  TNotifyEvent OnTerminate;

  // Runs fn on the main thread and waits for it; an exception it raises is raised again here.
  // On the main thread fn runs at once.
  static void Synchronize(TThread *thread, const std::function<void()> &fn);
  // Hands fn to the main thread without waiting; on the main thread it runs at once.
  static void Queue(TThread *thread, std::function<void()> fn);
  void Synchronize(const std::function<void()> &fn) { Synchronize(this, fn); }
  void Queue(std::function<void()> fn) { Queue(this, std::move(fn)); }
  // Drops work this thread queued that has not run yet.
  static void RemoveQueuedEvents(TThread *thread);

protected:
  virtual void Execute() = 0;
  virtual void DoTerminate();
  void SetReturnValue(int v) { FReturnValue = v; }

private:
  void Run();
  std::thread FThread;
  std::thread::id FThreadID;
  std::atomic<bool> FTerminated{false};
  bool FStarted = false;
  bool FFinished = false;
  bool FFreeOnTerminate = false;
  int FReturnValue = 0;
  std::exception_ptr FFatalException;
  mutable std::mutex FLock;
  std::condition_variable FDone;
};

// Frees a thread safely: it is told to terminate and waited for while it is still whole.
template <class T>
  requires std::is_base_of_v<TThread, T>
void FreeAndNil(T *&p) {
  T *tmp = p;
  p = nullptr;
  if (tmp) tmp->TerminateAndWait();
  delete tmp;
}

// A recursive lock, as the platform's critical section is.
class TCriticalSection {
public:
  void Enter() { FMutex.lock(); }
  void Leave() { FMutex.unlock(); }
  void Acquire() { Enter(); }
  void Release() { Leave(); }
  bool TryEnter() { return FMutex.try_lock(); }
  // BasicLockable, so std::lock_guard and std::scoped_lock take it too.
  void lock() { Enter(); }
  void unlock() { Leave(); }

private:
  std::recursive_mutex FMutex;
};

namespace tl {
// Holds a critical section for a scope.
class TLockGuard {
public:
  explicit TLockGuard(TCriticalSection &cs) : FCs(cs) { FCs.Enter(); }
  ~TLockGuard() { FCs.Leave(); }
  TLockGuard(const TLockGuard &) = delete;
  TLockGuard &operator=(const TLockGuard &) = delete;

private:
  TCriticalSection &FCs;
};
} // namespace tl

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };
constexpr uint32_t INFINITE = 0xFFFFFFFF;

class TEvent {
public:
  explicit TEvent(bool manualReset = true, bool initialState = false)
      : FManualReset(manualReset), FSignaled(initialState) {}
  void SetEvent();
  void ResetEvent();
  TWaitResult WaitFor(uint32_t timeoutMs = INFINITE);

private:
  std::mutex FLock;
  std::condition_variable FCond;
  bool FManualReset;
  bool FSignaled;
};

class TSimpleEvent : public TEvent {
public:
  TSimpleEvent() : TEvent(true, false) {}
};
