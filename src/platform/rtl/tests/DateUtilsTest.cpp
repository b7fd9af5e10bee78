#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/DateUtils.h"

namespace {
struct ClockPin {
  explicit ClockPin(TDateTime t) { SetNowOverride(t); }
  ~ClockPin() { SetNowOverride(0); }
};
} // namespace

TEST(DateEncoding, KnownSerials) {
  struct Case {
    int Y, M, D;
    double Serial;
  } cases[] = {
      {1899, 12, 30, 0},   {1899, 12, 31, 1},   {1900, 1, 1, 2},       {1899, 12, 29, -1},
      {1800, 1, 1, -36522}, {1, 1, 1, -693593}, {2000, 1, 1, 36526},   {2024, 2, 29, 45351},
      {1970, 1, 1, 25569}, {9999, 12, 31, 2958465},
  };
  for (const Case &c : cases) {
    EXPECT_DOUBLE_EQ(EncodeDate(c.Y, c.M, c.D), c.Serial) << c.Y << "-" << c.M << "-" << c.D;
    int y, m, d;
    DecodeDate(c.Serial, y, m, d);
    EXPECT_EQ(y, c.Y);
    EXPECT_EQ(m, c.M);
    EXPECT_EQ(d, c.D);
  }
}

TEST(DateEncoding, InvalidDatesRaise) {
  struct Case {
    int Y, M, D;
  } bad[] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1}, {2024, 0, 1}, {2024, 4, 31}, {0, 1, 1}, {10000, 1, 1}};
  for (const Case &c : bad) {
    try {
      EncodeDate(c.Y, c.M, c.D);
      ADD_FAILURE() << c.Y << "-" << c.M << "-" << c.D;
    } catch (const EConvertError &e) {
      EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
  }
  EXPECT_THROW(EncodeTime(24, 1, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);
}

TEST(LeapYears, Rules) {
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(2100, 2), 28);
  EXPECT_EQ(DaysInAYear(2000), 366);
}

TEST(NegativeDates, FractionCountsForwardFromTheDay) {
  // -1.25 is 29-12-1899 06:00: the day is the whole part, the time the fraction's size.
  int y, m, d, h, n, s, z;
  DecodeDateTime(-1.25, y, m, d, h, n, s, z);
  EXPECT_EQ(y, 1899);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(d, 29);
  EXPECT_EQ(h, 6);
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30, 6, 0, 0, 0), 0.25);
  // Arithmetic crosses 30-12-1899 on the time line, not on the number line.
  EXPECT_DOUBLE_EQ(IncHour(-1.25, 24), 0.25);
  EXPECT_DOUBLE_EQ(IncHour(0.25, -24), -1.25);
  EXPECT_DOUBLE_EQ(IncHour(0.25, -12), -1.75); // 29-12-1899 18:00
  EXPECT_EQ(MinutesBetween(-1.25, 0.25), 24 * 60);
  EXPECT_EQ(DaysBetween(-1.25, 0.25), 1);
  EXPECT_EQ(DayOfWeek(-1), 6); // 29-12-1899 was a Friday
  EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn", -1.75), "29-12-1899 18:00");
}

TEST(DateArithmetic, MonthEndsAndLeapDays) {
  struct Case {
    TDateTime From;
    int Months;
    TDateTime Expected;
  } cases[] = {
      {EncodeDate(2024, 1, 31), 1, EncodeDate(2024, 2, 29)},
      {EncodeDate(2023, 1, 31), 1, EncodeDate(2023, 2, 28)},
      {EncodeDate(2024, 3, 31), -1, EncodeDate(2024, 2, 29)},
      {EncodeDate(2024, 2, 29), 12, EncodeDate(2025, 2, 28)},
      {EncodeDate(2024, 12, 15), 1, EncodeDate(2025, 1, 15)},
      {EncodeDate(2024, 1, 15), -13, EncodeDate(2022, 12, 15)},
      {EncodeDate(2024, 10, 31), 1, EncodeDate(2024, 11, 30)},
  };
  for (const Case &c : cases) EXPECT_DOUBLE_EQ(IncMonth(c.From, c.Months), c.Expected) << c.From << " " << c.Months;
  // The time of day travels along.
  EXPECT_DOUBLE_EQ(IncMonth(EncodeDateTime(2024, 1, 31, 12, 0, 0, 0)), EncodeDateTime(2024, 2, 29, 12, 0, 0, 0));
  EXPECT_DOUBLE_EQ(IncYear(EncodeDate(2024, 2, 29)), EncodeDate(2025, 2, 28));
  EXPECT_DOUBLE_EQ(IncDay(EncodeDate(2024, 2, 28), 2), EncodeDate(2024, 3, 1));
  EXPECT_DOUBLE_EQ(EndOfTheMonth(EncodeDate(2024, 2, 10)), EncodeDateTime(2024, 2, 29, 23, 59, 59, 999));
  EXPECT_DOUBLE_EQ(StartOfTheMonth(EncodeDate(2024, 2, 10)), EncodeDate(2024, 2, 1));
  EXPECT_EQ(DaysInMonth(EncodeDate(2023, 2, 1)), 28);
  EXPECT_EQ(MonthsBetween(EncodeDate(2024, 1, 31), EncodeDate(2024, 2, 29)), 1);
  EXPECT_EQ(MonthsBetween(EncodeDate(2024, 1, 15), EncodeDate(2024, 3, 14)), 1);
  EXPECT_EQ(YearsBetween(EncodeDate(2000, 2, 29), EncodeDate(2024, 2, 28)), 23);
  EXPECT_EQ(DaysBetween(EncodeDate(2024, 1, 1), EncodeDate(2025, 1, 1)), 366);
}

TEST(WeekDays, DayOfWeekAndIsoWeeks) {
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2); // Monday, Sunday being 1
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 1, 7)), 7);
  EXPECT_EQ(DayOfWeek(0), 7); // 30-12-1899 was a Saturday
  struct Case {
    int Y, M, D, Week, WeekYear;
  } cases[] = {{2024, 1, 1, 1, 2024}, {2021, 1, 3, 53, 2020}, {2020, 12, 31, 53, 2020},
               {2019, 12, 30, 1, 2020}, {2024, 12, 30, 1, 2025}, {2023, 6, 15, 24, 2023}};
  for (const Case &c : cases) {
    int wy;
    EXPECT_EQ(WeekOfTheYear(EncodeDate(c.Y, c.M, c.D), wy), c.Week) << c.Y << "-" << c.M << "-" << c.D;
    EXPECT_EQ(wy, c.WeekYear);
  }
  EXPECT_EQ(WeeksInYear(2020), 53);
  EXPECT_EQ(WeeksInYear(2024), 52);
  EXPECT_DOUBLE_EQ(EncodeDateWeek(2020, 53, 5), EncodeDate(2021, 1, 1));
  EXPECT_DOUBLE_EQ(StartOfTheWeek(EncodeDate(2024, 1, 7)), EncodeDate(2024, 1, 1));
  EXPECT_EQ(DayOfTheYear(EncodeDate(2024, 12, 31)), 366);
}

TEST(TimeParts, EncodeDecodeAndRounding) {
  TDateTime t = EncodeTime(13, 45, 30, 250);
  int h, n, s, z;
  DecodeTime(t, h, n, s, z);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(n, 45);
  EXPECT_EQ(s, 30);
  EXPECT_EQ(z, 250);
  // A value a hair under the next second decodes to the nearest millisecond, not one less.
  DecodeTime(EncodeTime(10, 0, 0, 0) - 1e-12, h, n, s, z);
  EXPECT_EQ(h, 10);
  EXPECT_EQ(z, 0);
  EXPECT_EQ(SecondsBetween(EncodeTime(10, 0, 0, 0), EncodeTime(10, 1, 1, 0)), 61);
  EXPECT_DOUBLE_EQ(IncMinute(EncodeDateTime(2024, 12, 31, 23, 59, 0, 0)), EncodeDate(2025, 1, 1));
  EXPECT_EQ(DateTimeToUnix(EncodeDate(1970, 1, 2)), 86400);
  EXPECT_DOUBLE_EQ(UnixToDateTime(86400 * 2), EncodeDate(1970, 1, 3));
  EXPECT_TRUE(SameDate(EncodeDateTime(2024, 5, 5, 1, 0, 0, 0), EncodeDateTime(2024, 5, 5, 23, 0, 0, 0)));
  EXPECT_EQ(CompareDateTime(EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 2)), -1);
}

TEST(DateFormatting, PatternLetters) {
  const TFormatSettings nl = TFormatSettings::Dutch(), en = TFormatSettings::English();
  TDateTime dt = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
  struct Case {
    const char *Pattern;
    const char *Dutch;
    const char *English;
  } cases[] = {
      {"dd-mm-yyyy", "05-03-2024", "05-03-2024"},
      {"d/m/yy", "5-3-24", "5/3/24"},
      {"dddd d mmmm yyyy", "dinsdag 5 maart 2024", "Tuesday 5 March 2024"},
      {"ddd d mmm", "di 5 mrt", "Tue 5 Mar"},
      {"hh:nn:ss.zzz", "14:07:09.045", "14:07:09.045"},
      {"h:mm", "14:07", "14:07"}, // m after h is minutes
      {"hh:mm am/pm", "02:07 pm", "02:07 pm"},
      {"h a/p", "2 p", "2 p"},
      {"h:nn ampm", "2:07 PM", "2:07 PM"},
      {"HH:NN", "14:07", "14:07"}, // letters in either case
      {"ddddd", "05-03-2024", "05/03/2024"},
      {"c", "05-03-2024 14:07:09", "05/03/2024 14:07:09"},
      {"t", "14:07", "14:07"},
      {"yyyy\"'s week\"", "2024's week", "2024's week"},
      {"'dag' d", "dag 5", "dag 5"},
      {"MM/dd/yyyy", "03-05-2024", "03/05/2024"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FormatDateTime(c.Pattern, dt, nl), c.Dutch) << c.Pattern;
    EXPECT_EQ(FormatDateTime(c.Pattern, dt, en), c.English) << c.Pattern;
  }
  EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5), nl), "05-03-2024"); // no time at midnight
  EXPECT_EQ(DateToStr(EncodeDate(2024, 12, 31), nl), "31-12-2024");
  EXPECT_EQ(TimeToStr(EncodeTime(8, 5, 0, 0), nl), "08:05:00");
}

TEST(DateParsing, RoundTripsInBothSettings) {
  const TFormatSettings nl = TFormatSettings::Dutch(), en = TFormatSettings::English();
  for (TDateTime d : {EncodeDate(2024, 2, 29), EncodeDate(1899, 12, 30), EncodeDate(1850, 7, 14), EncodeDate(2030, 11, 1)}) {
    EXPECT_DOUBLE_EQ(StrToDate(DateToStr(d, nl), nl), d);
    EXPECT_DOUBLE_EQ(StrToDate(DateToStr(d, en), en), d);
  }
  TDateTime dt = EncodeDateTime(2024, 7, 1, 9, 30, 15, 0);
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(dt, nl), nl), dt);
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(dt, en), en), dt);
  TDateTime before = EncodeDateTime(1899, 12, 29, 18, 0, 0, 0);
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(before, nl), nl), before);
  EXPECT_DOUBLE_EQ(StrToDate("1-2-2024", nl), EncodeDate(2024, 2, 1));
  EXPECT_DOUBLE_EQ(StrToDate("2024-02-01", nl), EncodeDate(2024, 2, 1)); // ISO order from a 4-digit start
  EXPECT_DOUBLE_EQ(StrToTime("9:05"), EncodeTime(9, 5, 0, 0));
  EXPECT_DOUBLE_EQ(StrToTime("9:05 PM"), EncodeTime(21, 5, 0, 0));
}

TEST(DateParsing, TwoDigitYearsAndMissingYear) {
  ClockPin pin(EncodeDate(2024, 6, 1));
  const TFormatSettings nl = TFormatSettings::Dutch();
  EXPECT_DOUBLE_EQ(StrToDate("1-2-24", nl), EncodeDate(2024, 2, 1));
  EXPECT_DOUBLE_EQ(StrToDate("1-2-80", nl), EncodeDate(1980, 2, 1)); // beyond the 50-year window
  EXPECT_DOUBLE_EQ(StrToDate("1-2-73", nl), EncodeDate(2073, 2, 1));
  EXPECT_DOUBLE_EQ(StrToDate("1-2", nl), EncodeDate(2024, 2, 1));
  EXPECT_DOUBLE_EQ(Date(), EncodeDate(2024, 6, 1));
}

TEST(DateParsing, BadTextsRaise) {
  const TFormatSettings nl = TFormatSettings::Dutch();
  for (const char *bad : {"31-02-2024", "abc", "", "1-2-2024x", "32-1-2024", "12-13-2024", "1--2024"}) {
    TDateTime d;
    EXPECT_FALSE(TryStrToDate(bad, d, nl)) << bad;
  }
  try {
    StrToDate("31-02-2024", nl);
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "'31-02-2024' is not a valid date");
  }
  EXPECT_THROW(StrToTime("25:00"), EConvertError);
  EXPECT_THROW(StrToDateTime("1-1-2024 25:00", nl), EConvertError);
  EXPECT_DOUBLE_EQ(StrToDateDef("x", 7), 7);
}
