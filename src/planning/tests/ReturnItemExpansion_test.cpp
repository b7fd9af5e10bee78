// Expansion of return items into dated occurrences, against calendars counted by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planning/un_ReturnItem.h"
#include "platform/rtl/DateUtils.h"

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

std::string Text(int day) { return FormatDateTime("yyyy-mm-dd", day); }

std::vector<std::string> Dates(const TReturnItem &item, TDateTime from, TDateTime until) {
  std::vector<std::string> out;
  for (const TPlanItem &p : item.GetPlanItems(from, until))
    out.push_back(Text(p.Date()));
  return out;
}

TReturnItem Weekly(TDateTime start, int everyN, const std::string &days) {
  TReturnItem r;
  r.ReturnPeriod = rppWeekly;
  r.DateFrom = start;
  r.EveryNWeeks = everyN;
  r.Weekdays = TextToWeekDays(days);
  return r;
}

struct Case {
  const char *Name;
  TReturnItem Item;
  TDateTime From, Until;
  std::vector<std::string> Expected;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  {
    TReturnItem r;
    r.ReturnPeriod = rppDaily;
    r.DayType = rpdtEveryNDays;
    r.EveryNDays = 3;
    r.DateFrom = D(2020, 3, 2);
    cases.push_back({"every 3 days asked from the Wednesday", r, D(2020, 3, 4), D(2020, 3, 12),
                     {"2020-03-05", "2020-03-08", "2020-03-11"}});
  }
  {
    TReturnItem r;
    r.ReturnPeriod = rppDaily;
    r.DayType = rpdtWorkingDays;
    r.DateFrom = D(2020, 1, 1);
    cases.push_back({"working days asked from a Saturday", r, D(2020, 3, 7), D(2020, 3, 10),
                     {"2020-03-09", "2020-03-10"}});
  }
  {
    TReturnItem r;
    r.ReturnPeriod = rppDaily;
    r.DayType = rpdtEveryNDays;
    r.EveryNDays = 1;
    r.DateFrom = D(2019, 12, 30);
    cases.push_back({"every day over the year end and a leap day", r, D(2019, 12, 30), D(2020, 1, 2),
                     {"2019-12-30", "2019-12-31", "2020-01-01", "2020-01-02"}});
  }
  cases.push_back({"Monday and Thursday every 2 weeks in March 2020",
                   Weekly(D(2020, 3, 2), 2, "0100100"), D(2020, 3, 1), D(2020, 3, 31),
                   {"2020-03-02", "2020-03-05", "2020-03-16", "2020-03-19", "2020-03-30"}});
  cases.push_back({"every 2 weeks asked from an off week keeps the rhythm",
                   Weekly(D(2020, 3, 2), 2, "0100100"), D(2020, 3, 9), D(2020, 3, 22),
                   {"2020-03-16", "2020-03-19"}});
  cases.push_back({"every 3 weeks on Sunday", Weekly(D(2020, 3, 2), 3, "1000000"), D(2020, 3, 1), D(2020, 4, 30),
                   {"2020-03-08", "2020-03-29", "2020-04-19"}});
  cases.push_back({"Monday to Friday every week over the year end", Weekly(D(2020, 12, 1), 1, "0111110"),
                   D(2020, 12, 30), D(2021, 1, 5),
                   {"2020-12-30", "2020-12-31", "2021-01-01", "2021-01-04", "2021-01-05"}});
  cases.push_back({"weekly starting mid-week skips the days before the start",
                   Weekly(D(2020, 3, 4), 1, "0100100"), D(2020, 3, 1), D(2020, 3, 12),
                   {"2020-03-05", "2020-03-09", "2020-03-12"}});
  {
    TReturnItem r;
    r.ReturnPeriod = rppMonthly;
    r.MonthType = rpmtSpecifiedDayOfMonthN;
    r.DayTypeOfMonth = rpmsdLast;
    r.ReturnDayOfMonth = rpdFriday;
    r.EveryNMonths = 1;
    r.DateFrom = D(2020, 1, 1);
    cases.push_back({"last Friday of the month", r, D(2020, 3, 1), D(2020, 5, 31),
                     {"2020-03-27", "2020-04-24", "2020-05-29"}});
  }
  {
    TReturnItem r;
    r.ReturnPeriod = rppMonthly;
    r.MonthType = rpmtDayNOfMonthN;
    r.DayOfMonth = 31;
    r.EveryNMonths = 1;
    r.DateFrom = D(2020, 1, 1);
    cases.push_back({"day 31 runs into the next month and skips none", r, D(2020, 2, 1), D(2020, 5, 31),
                     {"2020-03-02", "2020-03-31", "2020-05-01", "2020-05-31"}});
  }
  {
    TReturnItem r;
    r.ReturnPeriod = rppMonthly;
    r.MonthType = rpmtSpecifiedDayOfMonthN;
    r.DayTypeOfMonth = rpmsdSecond;
    r.ReturnDayOfMonth = rpdTuesday;
    r.EveryNMonths = 3;
    r.DateFrom = D(2020, 11, 1);
    cases.push_back({"second Tuesday every quarter over the year end", r, D(2020, 11, 1), D(2021, 8, 31),
                     {"2020-11-10", "2021-02-09", "2021-05-11", "2021-08-10"}});
  }
  {
    TReturnItem r;
    r.ReturnPeriod = rppYearly;
    r.YearType = rpytOnceInNYearsSameDate;
    r.YearAmount = 1;
    r.DateFrom = D(2020, 2, 29);
    cases.push_back({"yearly on 29 February", r, D(2020, 1, 1), D(2024, 12, 31),
                     {"2020-02-29", "2021-02-28", "2022-02-28", "2023-02-28", "2024-02-29"}});
  }
  {
    TReturnItem r;
    r.ReturnPeriod = rppYearly;
    r.YearType = rpytOnceInNYearsSameDate;
    r.YearAmount = 2;
    r.DateFrom = D(2019, 12, 31);
    cases.push_back({"once in 2 years on 31 December", r, D(2020, 1, 1), D(2024, 1, 1),
                     {"2021-12-31", "2023-12-31"}});
  }
  {
    // 4 times a year from Monday 6 January 2020: steps of 366/4 = 91 days, on a Monday.
    TReturnItem r;
    r.ReturnPeriod = rppYearly;
    r.YearType = rpytNTimesAYearSameDay;
    r.YearAmount = 4;
    r.DateFrom = D(2020, 1, 6);
    cases.push_back({"4 times a year on the same weekday", r, D(2020, 1, 1), D(2021, 1, 31),
                     {"2020-01-06", "2020-04-06", "2020-07-06", "2020-10-05", "2021-01-04"}});
  }
  {
    // A 14-day cycle with days 1-5 and 8-12 on (Monday to Friday of two weeks), from a Monday.
    TReturnItem r;
    r.ReturnPeriod = rppNDays;
    r.EveryNDays = 14;
    r.EveryNWeeks = 1;
    r.NDayDays = TextToNDays("11111001111100", 14);
    r.DateFrom = D(2020, 2, 24);
    cases.push_back({"14-day cycle over the leap day", r, D(2020, 2, 27), D(2020, 3, 10),
                     {"2020-02-27", "2020-02-28", "2020-03-02", "2020-03-03", "2020-03-04", "2020-03-05",
                      "2020-03-06", "2020-03-09", "2020-03-10"}});
  }
  {
    // A 3-day cycle, day 1 on, every 2nd cycle: every 6 days.
    TReturnItem r;
    r.ReturnPeriod = rppNDays;
    r.EveryNDays = 3;
    r.EveryNWeeks = 2;
    r.NDayDays = TextToNDays("100", 3);
    r.DateFrom = D(2020, 12, 25);
    cases.push_back({"cycle every second round over the year end", r, D(2020, 12, 25), D(2021, 1, 12),
                     {"2020-12-25", "2020-12-31", "2021-01-06", "2021-01-12"}});
  }
  {
    TReturnItem r = Weekly(D(2020, 3, 2), 1, "0100000");
    r.ReturnTerm = rptEndAfterNTimes;
    r.StopsAfterNTimes = 3;
    cases.push_back({"ending after 3 times, two of them before the period", r, D(2020, 3, 16), D(2020, 4, 30),
                     {"2020-03-16"}});
  }
  {
    TReturnItem r = Weekly(D(2020, 3, 2), 1, "0100000");
    r.ReturnTerm = rptEndAfterNTimes;
    r.StopsAfterNTimes = 2;
    cases.push_back({"ended after 2 times before the period gives nothing", r, D(2020, 3, 16), D(2020, 4, 30), {}});
  }
  {
    TReturnItem r = Weekly(D(2020, 3, 2), 1, "0100000");
    r.ReturnTerm = rptEndOnDate;
    r.DateUntil = D(2020, 3, 23);
    cases.push_back({"ending on a date takes the occurrence on that date", r, D(2020, 3, 1), D(2020, 3, 31),
                     {"2020-03-02", "2020-03-09", "2020-03-16", "2020-03-23"}});
  }
  {
    TReturnItem r = Weekly(D(2020, 3, 2), 1, "0100000");
    r.ReturnTerm = rptEndOnDate;
    r.DateUntil = D(2020, 2, 20);
    cases.push_back({"an item that ended before the period gives nothing", r, D(2020, 3, 1), D(2020, 3, 31), {}});
  }
  {
    // Weekly on Monday, only from 1 April to 30 April (season).
    TReturnItem r = Weekly(D(2020, 3, 2), 1, "0100000");
    r.Season = true;
    r.StartSeason = D(1900, 4, 1);
    r.EndSeason = D(1900, 4, 30);
    cases.push_back({"season keeps the occurrences within it", r, D(2020, 3, 20), D(2021, 4, 8),
                     {"2020-04-06", "2020-04-13", "2020-04-20", "2020-04-27", "2021-04-05"}});
  }
  {
    // A winter season over the year end: December to February.
    TReturnItem r;
    r.ReturnPeriod = rppMonthly;
    r.MonthType = rpmtDayNOfMonthN;
    r.DayOfMonth = 15;
    r.EveryNMonths = 1;
    r.DateFrom = D(2020, 1, 1);
    r.Season = true;
    r.StartSeason = D(1900, 12, 1);
    r.EndSeason = D(1900, 2, 28);
    cases.push_back({"winter season over the year end", r, D(2020, 1, 1), D(2021, 3, 31),
                     {"2020-01-15", "2020-02-15", "2020-12-15", "2021-01-15", "2021-02-15"}});
  }
  return cases;
}

TEST(ReturnItemExpansion, GivesTheHandCountedDates) {
  for (const Case &c : Cases())
    EXPECT_EQ(Dates(c.Item, c.From, c.Until), c.Expected) << c.Name;
}

TEST(ReturnItemExpansion, EveryStepLandsOnALaterDay) {
  // Whatever the pattern, a long expansion ends and its dates rise strictly.
  for (const Case &c : Cases()) {
    auto items = c.Item.GetPlanItems(D(2019, 1, 1), D(2030, 12, 31));
    for (size_t i = 1; i < items.size(); ++i)
      ASSERT_LT(items[i - 1].Date(), items[i].Date()) << c.Name;
    EXPECT_LT(items.size(), 4100u) << c.Name;
  }
}

TEST(ReturnItemExpansion, PlanItemsRunFromTheStartTimeForThePlannedHours) {
  TReturnItem r = Weekly(D(2020, 3, 2), 1, "0111110");
  r.AllDay = false;
  r.TimeFrom = EncodeTime(7, 0, 0, 0);
  r.PlanHours = 2.5;
  auto items = r.GetPlanItems(D(2020, 3, 2), D(2020, 3, 2));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", items[0].PeriodFrom), "2020-03-02 07:00");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", items[0].PeriodUntil), "2020-03-02 09:30");
}

TEST(ReturnItemExpansion, CycleItemsCarryTheirCycleDay) {
  TReturnItem r;
  r.ReturnPeriod = rppNDays;
  r.EveryNDays = 7;
  r.EveryNWeeks = 1;
  r.NDayDays = TextToNDays("0010001", 7);
  r.DateFrom = D(2020, 3, 2);
  auto items = r.GetPlanItems(D(2020, 3, 2), D(2020, 3, 11)); // 4, 8 and 11 March
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].NDay, 2);
  EXPECT_EQ(items[1].NDay, 6);
  EXPECT_EQ(items[2].NDay, 2);
}

TEST(ReturnItemExpansion, AnEmptyPatternGivesNoOccurrencesOrTheWeekdayFailure) {
  TReturnItem cycle;
  cycle.ReturnPeriod = rppNDays;
  cycle.EveryNDays = 5;
  cycle.DateFrom = D(2020, 3, 2);
  EXPECT_TRUE(cycle.GetPlanItems(D(2020, 3, 1), D(2020, 12, 31)).empty());
  TReturnItem weekly = Weekly(D(2020, 3, 2), 1, "0000000");
  EXPECT_THROW(weekly.GetPlanItems(D(2020, 3, 1), D(2020, 3, 31)), EIntOverflow);
}

TEST(ReturnItemCounting, EstimatesOccurrencesByRate) {
  TReturnItem r = Weekly(D(2020, 3, 2), 1, "0111110");
  EXPECT_DOUBLE_EQ(TReturnItemPlanner::CountOccurrences(r, D(2020, 3, 2), D(2020, 3, 15)), 10.0);
  r.ReturnPeriod = rppNDays;
  EXPECT_THROW(TReturnItemPlanner::CountOccurrences(r, D(2020, 3, 2), D(2020, 3, 15)), EConvertError);
}

TEST(ReturnItemWeekdays, DayTextsReadAndWriteSundayFirst) {
  TWeekDays mf = 0;
  for (int d = wdMonday; d <= wdFriday; ++d)
    Include(mf, d);
  EXPECT_EQ(WeekDaysToText(mf), "0111110");
  TWeekDays weekend = TextToWeekDays("1000001");
  EXPECT_TRUE(InSet(weekend, wdSunday));
  EXPECT_TRUE(InSet(weekend, wdSaturday));
  EXPECT_EQ(CountWeekDays(weekend), 2);
  TNDayDays cycle = TextToNDays("11111001111100", 14);
  EXPECT_EQ(NDaysToText(cycle, 14), "11111001111100");
  EXPECT_EQ(TextToNDays("", 14), 0u);
  EXPECT_THROW(NthWeekDayInSet(weekend, 3), EIntOverflow);
}

} // namespace
