#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/rtl/Threads.h"

namespace {

class TFnThread : public TThread {
public:
  explicit TFnThread(std::function<void(TFnThread &)> fn) : FFn(std::move(fn)) {}
  ~TFnThread() override { TerminateAndWait(); }
  using TThread::SetReturnValue;

protected:
  void Execute() override { FFn(*this); }

private:
  std::function<void(TFnThread &)> FFn;
};

} // namespace

TEST(ThreadSynchronize, WaitForOnMainThreadRunsSynchronizedCalls) {
  // The main thread waits for a worker that synchronises three times: no dead-lock, and every
  // call ran on the main thread.
  std::thread::id main = std::this_thread::get_id();
  std::vector<bool> onMain;
  TFnThread t([&](TFnThread &self) {
    for (int i = 0; i < 3; ++i)
      self.Synchronize([&] { onMain.push_back(std::this_thread::get_id() == main); });
    self.SetReturnValue(7);
  });
  t.Start();
  EXPECT_EQ(t.WaitFor(), 7);
  EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(t.Finished());
}

TEST(ThreadSynchronize, ExceptionComesBackToTheWorker) {
  std::string caught;
  TFnThread t([&](TFnThread &self) {
    try {
      self.Synchronize([] { throw EConvertError("bad value"); });
    } catch (const EConvertError &e) {
      caught = e.what();
    }
  });
  t.Start();
  t.WaitFor();
  EXPECT_EQ(caught, "bad value");
}

TEST(ThreadSynchronize, OnMainThreadRunsAtOnce) {
  bool ran = false;
  TThread::Synchronize(nullptr, [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(tl::IsMainThread());
  EXPECT_EQ(MainThreadID(), std::this_thread::get_id());
}

TEST(ThreadSynchronize, WakeupAndCheckSynchronizeFromAnEventLoop) {
  std::atomic<int> wakeups{0};
  tl::SetSynchronizeWakeup([&] { ++wakeups; });
  std::atomic<bool> done{false};
  int value = 0;
  TFnThread t([&](TFnThread &self) {
    self.Synchronize([&] { value = 1; });
    self.Queue([&] { value = 2; });
    done = true;
  });
  t.Start();
  // What an event loop does: run handed-over work until the worker is through.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < until) CheckSynchronize(20);
  t.WaitFor();
  while (CheckSynchronize(0)) {
  }
  tl::SetSynchronizeWakeup(nullptr);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 2);
  EXPECT_GE(wakeups.load(), 2);
}

TEST(ThreadLifecycle, TerminateFatalExceptionAndOnTerminate) {
  TFnThread looping([](TFnThread &self) {
    while (!self.Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  bool terminatedOnMain = false;
  TObject *sender = nullptr;
  looping.OnTerminate = [&](TObject *s) {
    terminatedOnMain = tl::IsMainThread();
    sender = s;
  };
  looping.Start();
  EXPECT_THROW(looping.Start(), EThread);
  looping.Terminate();
  looping.WaitFor();
  EXPECT_TRUE(terminatedOnMain);
  EXPECT_EQ(sender, &looping);

  TFnThread failing([](TFnThread &) { throw EDatabaseError("lost connection"); });
  failing.Start();
  failing.WaitFor();
  EXPECT_EQ(failing.FatalExceptionMessage(), "lost connection");
  EXPECT_THROW(std::rethrow_exception(failing.FatalException()), EDatabaseError);

  TFnThread never([](TFnThread &) {});
  EXPECT_THROW(never.WaitFor(), EThread);
}

TEST(ThreadLifecycle, DestroyingARunningThreadWaitsForIt) {
  struct TLooper : TThread {
    std::atomic<bool> *Finished;
    void Execute() override {
      while (!Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Synchronize([] {}); // still served while the main thread frees it
      *Finished = true;
    }
  };
  std::atomic<bool> finished{false};
  auto *t = new TLooper();
  t->Finished = &finished;
  t->Start();
  FreeAndNil(t);
  EXPECT_EQ(t, nullptr);
  EXPECT_TRUE(finished);
  std::atomic<bool> finished2{false};
  {
    TFnThread scoped([&](TFnThread &self) {
      while (!self.Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      self.Synchronize([] {});
      finished2 = true;
    });
    scoped.Start();
  }
  EXPECT_TRUE(finished2);
}

TEST(ThreadLifecycle, FreeOnTerminateDeletesItself) {
  static std::atomic<int> destroyed{0};
  struct TSelfFreeing : TThread {
    ~TSelfFreeing() override { ++destroyed; }
    void Execute() override {}
  };
  auto *t = new TSelfFreeing();
  t->SetFreeOnTerminate(true);
  t->Start();
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (destroyed == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(destroyed.load(), 1);
}

TEST(CriticalSections, ExclusiveAndRecursive) {
  TCriticalSection cs;
  int counter = 0;
  std::vector<std::unique_ptr<TFnThread>> threads;
  for (int i = 0; i < 4; ++i) {
    threads.push_back(std::make_unique<TFnThread>([&](TFnThread &) {
      for (int k = 0; k < 10000; ++k) {
        tl::TLockGuard guard(cs);
        cs.Enter(); // the same thread may enter again
        ++counter;
        cs.Leave();
      }
    }));
    threads.back()->Start();
  }
  for (auto &t : threads) t->WaitFor();
  EXPECT_EQ(counter, 40000);
  std::lock_guard<TCriticalSection> lock(cs);
  EXPECT_TRUE(cs.TryEnter());
  cs.Leave();
}

TEST(Events, ManualAndAutoReset) {
  TEvent manual(true, false);
  EXPECT_EQ(manual.WaitFor(1), wrTimeout);
  manual.SetEvent();
  EXPECT_EQ(manual.WaitFor(0), wrSignaled);
  EXPECT_EQ(manual.WaitFor(0), wrSignaled);
  manual.ResetEvent();
  EXPECT_EQ(manual.WaitFor(0), wrTimeout);
  TEvent autoReset(false, true);
  EXPECT_EQ(autoReset.WaitFor(0), wrSignaled);
  EXPECT_EQ(autoReset.WaitFor(0), wrTimeout);
  TFnThread setter([&](TFnThread &) { autoReset.SetEvent(); });
  setter.Start();
  EXPECT_EQ(autoReset.WaitFor(10000), wrSignaled);
  setter.WaitFor();
}
