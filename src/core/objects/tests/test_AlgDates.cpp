#include <gtest/gtest.h>

#include "platform/rtl/tests/RtlTestSupport.h"

#include "core/objects/AlgDates.h"
#include "platform/rtl/SysUtils.h"

namespace {
using SettingsGuard = tl::test::FormatSettingsGuard;
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
} // namespace

TEST(IsoWeeks, WeekNumbersAndYearWeeksAroundTheYearEnd) {
  struct Case {
    int y, m, d, week, yearWeek;
  } cases[] = {{2024, 12, 31, 1, 202501}, {2024, 12, 30, 1, 202501}, {2021, 1, 1, 53, 202053},
               {2022, 1, 1, 52, 202152},  {2022, 1, 3, 1, 202201},   {2026, 12, 31, 53, 202653},
               {2027, 1, 1, 53, 202653},  {2027, 1, 4, 1, 202701},   {2024, 6, 15, 24, 202424}};
  for (auto &c : cases) {
    EXPECT_EQ(QVOWeekNumber(D(c.y, c.m, c.d) + 0.75), c.week) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(YearWeek(D(c.y, c.m, c.d)), c.yearWeek) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(IsoWeeks, WeekStartIsTheSundayBeforeTheMonday) {
  struct Case {
    int year, week;
    TDateTime expected;
  } cases[] = {{2024, 1, D(2023, 12, 31)}, {2021, 1, D(2021, 1, 3)},   {2022, 1, D(2022, 1, 2)},
               {2023, 1, D(2023, 1, 1)},   {2020, 53, D(2020, 12, 27)}, {2026, 53, D(2026, 12, 27)},
               {2024, 10, D(2024, 3, 3)}};
  for (auto &c : cases) EXPECT_EQ(WeekStartDate(c.year, c.week), c.expected) << c.year << " week " << c.week;
  // The week of a date is found in the year the week belongs to.
  EXPECT_EQ(WeekStartOfDate(D(2024, 12, 31)), D(2024, 12, 29));
  EXPECT_EQ(WeekStartOfDate(D(2021, 1, 1)), D(2020, 12, 27));
  EXPECT_EQ(WeekStartOfDate(D(2024, 3, 6)), D(2024, 3, 3));
  EXPECT_EQ(WeekEndOfDate(D(2024, 3, 6)), D(2024, 3, 10));
  for (TDateTime t = D(2019, 1, 1); t < D(2031, 1, 1); t += 1) {
    ASSERT_EQ(DayOfWeek(WeekStartOfDate(t)), 1);
    ASSERT_LE(WeekStartOfDate(t) + 1, t);
    ASSERT_GT(WeekStartOfDate(t) + 8, t);
  }
}

TEST(IsoWeeks, WeeksBetweenCountsAcrossYearEnds) {
  EXPECT_EQ(WeeksBetween(D(2024, 3, 4), D(2024, 3, 18)), 2);
  EXPECT_EQ(WeeksBetween(D(2024, 3, 18), D(2024, 3, 4)), -2);
  EXPECT_EQ(WeeksBetween(D(2020, 12, 21), D(2021, 1, 4)), 2); // across the 53rd week of 2020
  EXPECT_EQ(WeeksBetween(D(2021, 1, 1), D(2021, 1, 4)), 1);
  EXPECT_EQ(WeeksBetween(D(2023, 12, 25), D(2024, 12, 30)), 53);
}

TEST(CalendarRoutines, DifferencesAtTheEdges) {
  EXPECT_EQ(AlgDates::DaysBetween(D(2024, 3, 1), D(2024, 3, 10) + 0.9), 9);
  EXPECT_EQ(DaysBetweenDates(D(2024, 3, 1), D(2024, 3, 10)), -9);
  EXPECT_EQ(DayCountInclusive(D(2024, 3, 10), D(2024, 3, 1)), 10);
  EXPECT_EQ(AlgDates::MonthsBetween(D(2023, 11, 15), D(2024, 2, 2)), 3);
  EXPECT_EQ(AlgDates::YearsBetween(D(2023, 12, 31), D(2024, 1, 1)), 1);
  struct Case {
    TDateTime first, second;
    int byMonth, untilDay, between;
  } cases[] = {{D(1990, 5, 10), D(2024, 5, 10), 33, 34, 33},
               {D(1990, 5, 10), D(2024, 5, 11), 33, 34, 34},
               {D(1990, 5, 10), D(2024, 6, 1), 34, 34, 34},
               {D(1990, 5, 10), D(2024, 4, 30), 33, 33, 33},
               {D(2000, 2, 29), D(2023, 2, 28), 22, 22, 22}};
  for (auto &c : cases) {
    EXPECT_EQ(WholeYearsByMonth(c.first, c.second), c.byMonth);
    EXPECT_EQ(WholeYearsUntilDay(c.first, c.second), c.untilDay);
    EXPECT_EQ(WholeYearsBetween(c.first, c.second), c.between);
  }
  EXPECT_EQ(LastDayOfMonth(D(2024, 2, 10)), D(2024, 2, 29));
  EXPECT_EQ(LastDayOfMonth(D(2023, 2, 10)), D(2023, 2, 28));
  EXPECT_EQ(LastDayOfMonth(D(2023, 12, 31) + 0.5), D(2023, 12, 31));
  EXPECT_EQ(FirstDayOfYear(D(2024, 7, 7)), D(2024, 1, 1));
  EXPECT_EQ(LastDayOfYear(D(2024, 7, 7)), D(2024, 12, 31));
  EXPECT_EQ(DayOfYear(D(2024, 12, 31)), 366);
  EXPECT_EQ(DayOfYear(D(2023, 1, 1) + 0.5), 1);
  EXPECT_TRUE(LeapYearOf(D(2000, 6, 1)));
  EXPECT_FALSE(LeapYearOf(D(1900, 6, 1)));
  EXPECT_EQ(AddDays(1, D(2024, 2, 28) + 0.7), D(2024, 2, 29));
  EXPECT_EQ(SubtractDaysFromDate(1, D(2024, 1, 1) + 0.7), D(2023, 12, 31));
}

TEST(DateTexts, ReadAndWriteWithOurOwnSettings) {
  SettingsGuard guard;
  SetDutchDateFormat();
  EXPECT_EQ(DateToText(D(2024, 4, 3)), "03-04-2024");
  struct Case {
    const char *text;
    TDateTime expected;
  } cases[] = {{"03.04.2024", D(2024, 4, 3)}, {"03/04/2024", D(2024, 4, 3)}, {"3-4-2024", D(2024, 4, 3)},
               {"29-02-2024", D(2024, 2, 29)}};
  for (auto &c : cases) EXPECT_EQ(TextToDate(c.text), c.expected) << c.text;
  EXPECT_THROW(TextToDate("31-02-2024"), EConvertError);
  EXPECT_EQ(DateStrToMDY("03-04-2024"), "4/3/2024");
  EXPECT_EQ(DateStrToMDY("31-12-2024"), "12/31/2024");
  EXPECT_THROW(DateStrToMDY("2024"), EConvertError);
  EXPECT_EQ(DateToMDYText(false, D(2024, 4, 3)), "04/03/2024");
  EXPECT_EQ(DateToMDYText(true, D(2024, 4, 3)), "");
}
