#include "platform/win/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct Received {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  bool operator==(const Received &o) const {
    return Wnd == o.Wnd && Msg == o.Msg && WParam == o.WParam && LParam == o.LParam;
  }
};

// A window that writes down what it receives; the queue is shared by the whole process, so
// every test starts and ends with it empty.
class MessageFixture : public ::testing::Test {
protected:
  void SetUp() override {
    while (tl::ProcessPostedMessages() > 0) {
    }
  }
  void TearDown() override {
    tl::SetPostWakeup(nullptr);
    for (HWND w : Handles)
      tl::DeallocateHWnd(w);
    while (tl::ProcessPostedMessages() > 0) {
    }
  }
  HWND Recorder(LRESULT answer = 0) {
    HWND wnd = tl::AllocateHWnd([this, answer, self = Handles.size()](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      std::lock_guard<std::mutex> guard(Mutex);
      Log.push_back(Received{Handles[self], msg, w, l});
      return answer;
    });
    Handles.push_back(wnd);
    return wnd;
  }
  std::vector<Received> Taken() {
    std::lock_guard<std::mutex> guard(Mutex);
    return Log;
  }
  std::mutex Mutex;
  std::vector<Received> Log;
  std::vector<HWND> Handles;
};

} // namespace

// ---------------------------------------------------------------- posting

using PostedMessages = MessageFixture;

TEST_F(PostedMessages, ArriveInTheOrderTheyWerePosted) {
  HWND a = Recorder(), b = Recorder();
  std::vector<Received> expected;
  for (int i = 0; i < 50; ++i) {
    HWND to = i % 3 ? a : b;
    UINT msg = WM_USER + 700 + (i % 2);
    ASSERT_TRUE(PostMessage(to, msg, static_cast<WPARAM>(i), -i));
    expected.push_back(Received{to, msg, static_cast<WPARAM>(i), -i});
  }
  EXPECT_TRUE(Taken().empty()); // nothing happens before the loop gets there
  EXPECT_EQ(tl::PostedMessageCount(), 50);
  EXPECT_EQ(tl::ProcessPostedMessages(), 50);
  EXPECT_EQ(Taken(), expected);
  EXPECT_EQ(tl::PostedMessageCount(), 0);
}

TEST_F(PostedMessages, PostsFromThreadsWakeTheLoopAndKeepEachThreadsOrder) {
  HWND wnd = Recorder();
  std::atomic<int> wakeups{0};
  tl::SetPostWakeup([&] { ++wakeups; });
  const int threads = 4, perThread = 200;
  std::vector<std::thread> posters;
  for (int t = 0; t < threads; ++t)
    posters.emplace_back([=] {
      for (int i = 0; i < perThread; ++i)
        PostMessage(wnd, WM_APP + t, static_cast<WPARAM>(i), 0);
    });
  for (auto &p : posters)
    p.join();
  EXPECT_EQ(wakeups.load(), threads * perThread);
  EXPECT_EQ(tl::ProcessPostedMessages(), threads * perThread);
  std::vector<int> next(threads, 0);
  for (const auto &r : Taken()) {
    int t = static_cast<int>(r.Msg - WM_APP);
    ASSERT_EQ(r.WParam, static_cast<WPARAM>(next[t])) << "thread " << t;
    ++next[t];
  }
  EXPECT_EQ(next, std::vector<int>(threads, perThread));
}

TEST_F(PostedMessages, AMessageForAFreedHandleIsDropped) {
  HWND gone = Recorder(), stays = Recorder();
  ASSERT_TRUE(PostMessage(gone, WM_CLOSE, 0, 0));
  ASSERT_TRUE(PostMessage(stays, WM_CLOSE, 1, 0));
  tl::DeallocateHWnd(gone);
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_FALSE(PostMessage(gone, WM_CLOSE, 2, 0));
  EXPECT_EQ(SendMessage(gone, WM_CLOSE, 3, 0), 0);
  EXPECT_EQ(tl::ProcessPostedMessages(), 1);
  EXPECT_EQ(Taken(), (std::vector<Received>{{stays, WM_CLOSE, 1, 0}}));
}

TEST_F(PostedMessages, AHandlerFreedDuringTheRoundGetsNothingMore) {
  HWND second = Recorder();
  HWND first = tl::AllocateHWnd([&](UINT, WPARAM, LPARAM) -> LRESULT {
    tl::DeallocateHWnd(second);
    return 0;
  });
  Handles.push_back(first);
  PostMessage(first, WM_USER, 0, 0);
  PostMessage(second, WM_USER, 0, 0);
  EXPECT_EQ(tl::ProcessPostedMessages(), 1);
  EXPECT_TRUE(Taken().empty());
}

TEST_F(PostedMessages, PostsMadeWhileDeliveringWaitForTheNextRound) {
  int wakeups = 0;
  tl::SetPostWakeup([&] { ++wakeups; });
  int delivered = 0;
  HWND wnd = 0;
  wnd = tl::AllocateHWnd([&](UINT msg, WPARAM w, LPARAM) -> LRESULT {
    ++delivered;
    if (w < 3)
      PostMessage(wnd, msg, w + 1, 0); // a handler that keeps posting cannot hold the loop
    return 0;
  });
  Handles.push_back(wnd);
  PostMessage(wnd, WM_USER + 700, 0, 0);
  EXPECT_EQ(tl::ProcessPostedMessages(), 1);
  EXPECT_EQ(tl::PostedMessageCount(), 1);
  EXPECT_EQ(wakeups, 2);
  while (tl::ProcessPostedMessages() > 0) {
  }
  EXPECT_EQ(delivered, 4);
}

TEST_F(PostedMessages, AnErrorInOneHandlerLeavesTheRestQueued) {
  HWND recorder = Recorder();
  HWND failing = tl::AllocateHWnd([](UINT, WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("work failed"); });
  Handles.push_back(failing);
  int wakeups = 0;
  PostMessage(recorder, WM_USER, 1, 0);
  PostMessage(failing, WM_USER, 2, 0);
  PostMessage(recorder, WM_USER, 3, 0);
  tl::SetPostWakeup([&] { ++wakeups; });
  EXPECT_THROW(tl::ProcessPostedMessages(), std::runtime_error);
  EXPECT_EQ(Taken().size(), 1u);
  EXPECT_EQ(wakeups, 1); // the loop is asked to come back for the rest
  EXPECT_EQ(tl::ProcessPostedMessages(), 1);
  EXPECT_EQ(Taken().back(), (Received{recorder, WM_USER, 3, 0}));
}

// ---------------------------------------------------------------- sending

using SentMessages = MessageFixture;

TEST_F(SentMessages, AreHandledAtOnceWithTheHandlersAnswer) {
  HWND wnd = Recorder(1724);
  EXPECT_EQ(SendMessage(wnd, WM_APP + 0x191, 5, 6), 1724);
  EXPECT_EQ(Taken(), (std::vector<Received>{{wnd, WM_APP + 0x191, 5, 6}}));
  EXPECT_EQ(tl::PostedMessageCount(), 0);
}

TEST_F(SentMessages, FromAnotherThreadRunOnTheHandlesThread) {
  std::thread::id handlerThread;
  HWND wnd = tl::AllocateHWnd([&](UINT msg, WPARAM w, LPARAM) -> LRESULT {
    handlerThread = std::this_thread::get_id();
    return static_cast<LRESULT>(w * 2);
  });
  Handles.push_back(wnd);
  std::atomic<bool> done{false};
  LRESULT answer = 0;
  std::thread worker([&] {
    answer = SendMessage(wnd, WM_USER + 1, 21, 0);
    done = true;
  });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    tl::ProcessPostedMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
}

TEST_F(SentMessages, AWaitingSenderIsReleasedWhenTheHandleIsFreed) {
  HWND wnd = Recorder(99);
  std::atomic<bool> queued{false};
  tl::SetPostWakeup([&] { queued = true; });
  LRESULT answer = -1;
  std::thread worker([&] { answer = SendMessage(wnd, WM_USER, 0, 0); });
  while (!queued)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  tl::DeallocateHWnd(wnd);
  worker.join();
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(Taken().empty());
}

TEST_F(SentMessages, CopyDataCarriesTheTextWithItsClosingZero) {
  std::string seen;
  ULONG_PTR seenId = 0;
  DWORD seenSize = 0;
  HWND seenSender = 0;
  HWND target = tl::AllocateHWnd([&](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    if (msg != WM_COPYDATA)
      return 0;
    auto *data = reinterpret_cast<const COPYDATASTRUCT *>(l);
    seenId = data->dwData;
    seenSize = data->cbData;
    seen.assign(static_cast<const char *>(data->lpData));
    seenSender = static_cast<HWND>(w);
    return 1;
  });
  Handles.push_back(target);
  HWND sender = Recorder();
  EXPECT_EQ(tl::SendCopyDataText(target, sender, 0, "12,15,99"), 1);
  EXPECT_EQ(seen, "12,15,99");
  EXPECT_EQ(seenSize, 9u);
  EXPECT_EQ(seenId, 0u);
  EXPECT_EQ(seenSender, sender);
}

// ---------------------------------------------------------------- handles and numbers

TEST(WindowHandles, AreNeverZeroNorGivenTwice) {
  std::vector<HWND> seen;
  for (int i = 0; i < 20; ++i) {
    HWND w = tl::AllocateHWnd([](UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    EXPECT_NE(w, 0);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), w), 0);
    seen.push_back(w);
    tl::DeallocateHWnd(w);
  }
  EXPECT_FALSE(IsWindow(0));
}

TEST(WindowMessageNumbers, PostActionIsUserPlus700AndRegisteredNumbersAreStable) {
  EXPECT_EQ(WM_USER + 700, 1724u);
  EXPECT_EQ(WM_APP + 0x65, 0x8065u);
  UINT a = RegisterWindowMessage("Tamberlode.Refresh");
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessage("TAMBERLODE.REFRESH"), a);
  EXPECT_NE(RegisterWindowMessage("Tamberlode.Other"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  EXPECT_EQ(LOWORD(0x12345678u), 0x5678);
  EXPECT_EQ(HIWORD(0x12345678u), 0x1234);
  EXPECT_EQ(MAKELPARAM(0x5678, 0x1234), 0x12345678);
}

#include "platform/win/TimerTesting.h"

TEST(WindowTimers, TickUntilKilledAndOnlyForLiveHandles) {
  tl::test::TManualTimerDriver clock;
  std::vector<WPARAM> ticks;
  HWND wnd = tl::AllocateHWnd([&](UINT msg, WPARAM w, LPARAM) -> LRESULT {
    if (msg == WM_TIMER) ticks.push_back(w);
    return 0;
  });
  EXPECT_EQ(SetTimer(wnd, 7, 0), 0u);           // no zero interval
  EXPECT_EQ(SetTimer(wnd + 1000, 7, 10), 0u);   // no unknown handle
  EXPECT_EQ(SetTimer(wnd, 7, 30), 7u);
  clock.Advance(29);
  EXPECT_TRUE(ticks.empty());
  clock.Advance(31); // 30 and 60
  EXPECT_EQ(ticks, (std::vector<WPARAM>{7, 7}));
  EXPECT_TRUE(KillTimer(wnd, 7));
  EXPECT_FALSE(KillTimer(wnd, 7));
  clock.Advance(100);
  EXPECT_EQ(ticks.size(), 2u);

  SetTimer(wnd, 8, 10);
  tl::DeallocateHWnd(wnd);
  clock.Advance(10); // a freed handle's timer goes away at its first tick
  EXPECT_EQ(ticks.size(), 2u);
  EXPECT_FALSE(tl::TimerActive(wnd, 8));
}
