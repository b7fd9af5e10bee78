#include <gtest/gtest.h>

#include <memory>

#include "core/objects/docDateTime.h"

namespace {

// A zone one hour east of Greenwich with summer time from 31 March 2024 01:00 to
// 27 October 2024 01:00 zone-free time, as the region database loads it.
std::unique_ptr<TdocTimeZone> CentralEurope() {
  auto zone = std::make_unique<TdocTimeZone>("W. Europe Standard Time", 3600000);
  TdocDate start(2024, 3, 31), end(2024, 10, 27);
  auto *period = new TdocDSTPeriod(new TdocDSTDateTime(start.DateTimeRepr() + 3600000),
                                   new TdocDSTDateTime(end.DateTimeRepr() + 3600000 - 1), 3600000);
  zone->DSTChanges()->Add(period);
  return zone;
}

} // namespace

TEST(TimeOfDay, AddingWrapsRoundMidnight) {
  struct Case {
    int h, m;
    std::function<void(TdocTime &)> step;
    int eh, em;
  } cases[] = {
      {23, 30, [](TdocTime &t) { t.AddHours(1); }, 0, 30},
      {0, 15, [](TdocTime &t) { t.AddMinutes(-30); }, 23, 45},
      {12, 0, [](TdocTime &t) { t.AddSeconds(-43200); }, 0, 0},
      {1, 0, [](TdocTime &t) { t.AddHours(-25); }, 0, 0},
      {10, 0, [](TdocTime &t) { t.AddMilliSeconds(86400000); }, 10, 0},
  };
  for (auto &c : cases) {
    TdocTime t(c.h, c.m, 0, 0);
    c.step(t);
    EXPECT_EQ(t.GetHour(), c.eh);
    EXPECT_EQ(t.GetMinute(), c.em);
    EXPECT_GE(t.DateTimeRepr(), 0);
    EXPECT_LT(t.DateTimeRepr(), 86400000);
  }
}

TEST(TimeOfDay, PlatformValueKeepsDateUntilArithmetic) {
  TdocTime t(45000.75);
  EXPECT_EQ(t.GetHour(), 18);
  EXPECT_GT(t.DateTimeRepr(), 86400000); // the date part is there
  t.AddSeconds(0);
  EXPECT_EQ(t.GetHour(), 18);
  EXPECT_EQ(t.DateTimeRepr(), 18 * 3600000);
  EXPECT_DOUBLE_EQ(t.GetAsDateTime(), 0.75);
  TdocTime copy(t);
  EXPECT_EQ(copy.CompareTo(&t), crEqual);
}

TEST(DateTimeValue, ViewsAndPlatformConversion) {
  TdocDateTime dt(nullptr, EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 10, 500));
  EXPECT_DOUBLE_EQ(dt.GetAsDateTime(), EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 10, 500));
  TdocDate *first = dt.GetDate();
  EXPECT_EQ(first->GetDay(), 29);
  dt.AddHours(12);
  TdocDate *second = dt.GetDate();
  EXPECT_EQ(first, second); // the same view, refreshed
  EXPECT_EQ(second->GetMonth(), 3);
  EXPECT_EQ(second->GetDay(), 1);
  EXPECT_EQ(dt.GetTime()->GetHour(), 1);
  TdocDateTime joined(TdocDate(2024, 5, 1), TdocTime(8, 15, 0, 0), nullptr);
  EXPECT_DOUBLE_EQ(joined.GetAsDateTime(), EncodeDate(2024, 5, 1) + EncodeTime(8, 15, 0, 0));
  TdocDateTime midnightOfEmpty(nullptr, 0.25);
  EXPECT_DOUBLE_EQ(midnightOfEmpty.GetAsDateTime(), 0.25);
  EXPECT_FALSE(dt.IsDST());
}

TEST(DateTimeValue, InternetTimeOnUtcPlusOne) {
  TdocDateTime dt(nullptr, EncodeDate(2024, 1, 1));
  EXPECT_EQ(dt.GetInternetTime(), 41);
  dt.SetHour(23);
  EXPECT_EQ(dt.GetInternetTime(), 0);
  dt.SetInternetTime(500);
  EXPECT_EQ(dt.GetInternetTime(), 500);
  EXPECT_EQ(dt.GetHour(), 11);
  EXPECT_EQ(dt.GetDay(), 1);
}

TEST(TimeZones, LocalTimeFollowsOffsetAndDaylightSaving) {
  auto zone = CentralEurope();
  TdocDateTime summer(zone.get(), EncodeDate(2024, 7, 1) + EncodeTime(12, 0, 0, 0));
  EXPECT_EQ(summer.DateTimeRepr() % 86400000, 10 * 3600000LL);
  EXPECT_EQ(summer.GetHour(), 12);
  EXPECT_TRUE(summer.IsDST());
  TdocDateTime winter(zone.get(), EncodeDate(2024, 1, 15) + EncodeTime(12, 0, 0, 0));
  EXPECT_EQ(winter.DateTimeRepr() % 86400000, 11 * 3600000LL);
  EXPECT_EQ(winter.GetHour(), 12);
  EXPECT_FALSE(winter.IsDST());

  // 31 March 2024 02:30 local does not exist: stored with the standard offset only.
  TdocDateTime skipped(zone.get(), EncodeDate(2024, 3, 31) + EncodeTime(2, 30, 0, 0));
  EXPECT_EQ(skipped.DateTimeRepr() % 86400000, 1 * 3600000LL + 30 * 60000);
  // Just before and after the spring change.
  TdocDateTime before(zone.get(), EncodeDate(2024, 3, 31) + EncodeTime(1, 59, 0, 0));
  EXPECT_FALSE(before.IsDST());
  EXPECT_EQ(before.GetHour(), 1);
  TdocDateTime after(zone.get(), EncodeDate(2024, 3, 31) + EncodeTime(3, 0, 0, 0));
  EXPECT_TRUE(after.IsDST());
  EXPECT_EQ(after.GetHour(), 3);
  EXPECT_EQ(after.DateTimeRepr() - before.DateTimeRepr(), 60000);

  // Walking across the autumn change by stored time.
  TdocDateTime autumn(zone.get(), EncodeDate(2024, 10, 27) + EncodeTime(1, 30, 0, 0));
  EXPECT_TRUE(autumn.IsDST());
  autumn.AddHours(1);
  EXPECT_TRUE(autumn.IsDST());
  autumn.AddHours(1);
  EXPECT_FALSE(autumn.IsDST());
  EXPECT_EQ(autumn.GetHour(), 2);

  TdocDateTime copy(summer);
  EXPECT_EQ(copy.TimeZone(), zone.get());
  EXPECT_EQ(copy.DateTimeRepr(), summer.DateTimeRepr());
  TdocDate plain(summer);
  EXPECT_EQ(plain.TimeZone(), nullptr);
}

TEST(TimeZones, DifferenceOfTheFirstPeriodThatHoldsTheValue) {
  TdocDSTPeriodSet set;
  EXPECT_EQ(DSTDifference(&set, 5), 0);
  set.Add(new TdocDSTPeriod(new TdocDSTDateTime(10), new TdocDSTDateTime(20), 3600000));
  set.Add(new TdocDSTPeriod(new TdocDSTDateTime(30), new TdocDSTDateTime(40), 1800000));
  EXPECT_EQ(DSTDifference(&set, 10), 3600000);
  EXPECT_EQ(DSTDifference(&set, 20), 3600000);
  EXPECT_EQ(DSTDifference(&set, 25), 0);
  EXPECT_EQ(DSTDifference(&set, 40), 1800000);
  TdocDSTPeriod open(new TdocDSTDateTime(1), nullptr, 1);
  EXPECT_FALSE(open.ContainsValue(5));
}

TEST(DateTimePeriods, DaysAreMillisecondsAndWeekdaysRoundUp) {
  TdocDateTimePeriod p(new TdocDateTime(nullptr, EncodeDate(2024, 1, 1) + 0.5),
                       new TdocDateTime(nullptr, EncodeDate(2024, 1, 3)));
  EXPECT_DOUBLE_EQ(p.GetDays(), 1.5);
  EXPECT_DOUBLE_EQ(p.GetHours(), 36);
  EXPECT_EQ(p.CountWeekdays({1, 2, 3}), 2);
  TdocNumberedDateTimePeriod a(1), b(2);
  EXPECT_EQ(a.CompareTo(&b), crLess);
  EXPECT_THROW(a.CompareTo(&p), EIncompatibleTypes);
  TdocNumberedTimePeriod t(1);
  EXPECT_THROW(t.CompareTo(&a), EIncompatibleTypes);
}
