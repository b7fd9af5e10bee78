#include "platform/win/Counter.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "WinTestSupport.h"

TEST(PerformanceCounter, MeasuresElapsedTimeInItsFrequency) {
  int64_t frequency = 0, start = 0, end = 0;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  ASSERT_GT(frequency, 0);
  uint64_t ticksBefore = GetTickCount64();
  const auto outerStart = std::chrono::steady_clock::now();
  ASSERT_TRUE(QueryPerformanceCounter(&start));
  const auto innerStart = std::chrono::steady_clock::now();
  // until the system's monotonic clock has seen 30 ms pass inside the two readings
  while (std::chrono::steady_clock::now() - innerStart < std::chrono::milliseconds(30))
    std::this_thread::yield();
  ASSERT_TRUE(QueryPerformanceCounter(&end));
  const double outer = std::chrono::duration<double>(std::chrono::steady_clock::now() - outerStart).count();
  double seconds = static_cast<double>(end - start) / static_cast<double>(frequency);
  EXPECT_GE(seconds, 0.030);
  // Against the system's monotonic clock around the same interval, not against a fixed bound:
  // a loaded machine may sleep much longer than asked.
  EXPECT_LE(seconds, outer + 0.001);
  EXPECT_GE(GetTickCount64() - ticksBefore, 29u);
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST(SystemInfo, UserNameComesFromTheEnvironmentElseTheAccount) {
  {
    tl::test::ScopedEnv user("USER", std::string("jdevries"));
    EXPECT_EQ(GetUserName(), "jdevries");
  }
  tl::test::ScopedEnv user("USER", std::nullopt);
  const passwd *pw = getpwuid(geteuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(GetUserName(), pw->pw_name);
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  EXPECT_FALSE(GetComputerName().empty());
}

TEST(ShortCuts, CarryTheKeyAndTheShiftKeys) {
  TShortCut ctrlAltQ = ShortCut(VK_Q, ssCtrl | ssAlt);
  EXPECT_EQ(ctrlAltQ, scCtrl | scAlt | 'Q');
  WORD key = 0;
  TShiftState shift = 0;
  ShortCutToKey(ctrlAltQ, key, shift);
  EXPECT_EQ(key, VK_Q);
  EXPECT_EQ(shift, ssCtrl | ssAlt);
  EXPECT_EQ(ShortCut(VK_F24, ssShift | ssLeft), scShift | 0x87);
  EXPECT_EQ(VK_F1 + 11, VK_F12);
}
