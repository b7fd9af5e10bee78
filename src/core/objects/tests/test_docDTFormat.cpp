#include <gtest/gtest.h>

#include "core/objects/docDTFormat.h"

namespace {
std::string Expect(const std::function<void()> &f) {
  try {
    f();
  } catch (const EIncorrectFormat &e) {
    return e.what();
  } catch (const EIncorrectDay &e) {
    return std::string("day: ") + e.what();
  }
  return "no error";
}
} // namespace

TEST(DTFormatScanner, LongestPatternAndLoneLetters) {
  TdocDTFormatScanner s;
  auto kinds = [&](const std::string &p) {
    std::string out;
    s.SetText(p);
    for (TToken t = s.NextToken(); t.Kind != dtkEnd; t = s.NextToken()) out += "[" + t.Text + "]";
    return out;
  };
  EXPECT_EQ(kinds("MMMM d"), "[MMMM][ ][d]");
  EXPECT_EQ(kinds("y"), "[yy]");
  EXPECT_EQ(kinds("yyy"), "[yy][yy]");
  EXPECT_EQ(kinds("a:G"), "[ap][:][GMT]");
  EXPECT_EQ(kinds("hh:mm:ss:SS"), "[hh][:][mm][:][ss][:][SS]");
  EXPECT_EQ(kinds("ddMMyyyy"), "[dd][MM][yyyy]");
  EXPECT_EQ(kinds("DST tz x"), "[DST][ ][tz][ ][x]");
  EXPECT_EQ(kinds(""), "");
}

TEST(DTFormatFormatting, DatesTimesAndNames) {
  TdocDTFormat f;
  TdocDate d(2024, 3, 5);
  EXPECT_EQ(f.FormatDate(d), "03/05/24");
  EXPECT_EQ(f.FormatDate(d, f.GetDateFormat(true)), "March 5, 2024");
  EXPECT_EQ(f.FormatDate(d, "dddd"), "Tuesday");
  EXPECT_EQ(f.FormatDate(d, "ddd d MMM w ww"), "Tue 5 Mar 10 10");
  EXPECT_EQ(f.FormatDate(d, "hh:mm"), "hh:mm"); // time patterns do not apply to a date
  TdocTime t(15, 7, 9, 4);
  EXPECT_EQ(f.FormatTime(t, "H:mm ap"), "3:07 pm");
  EXPECT_EQ(f.FormatTime(t, "hh:mm:ss:SS"), "15:07:09:004");
  EXPECT_EQ(f.FormatTime(t, "dd"), "dd");
  EXPECT_EQ(f.FormatTime(t), "3:07:09");
  TdocTime midnight(0, 0, 0, 0), noon(12, 0, 0, 45);
  EXPECT_EQ(f.FormatTime(midnight, "HH"), "00");
  EXPECT_EQ(f.FormatTime(midnight, "H AP"), "0 AM");
  EXPECT_EQ(f.FormatTime(noon, "H AP S"), "12 PM 45");
  TdocDate today;
  EXPECT_EQ(f.FormatDate(today, "D"), "Today");
  TdocDate tomorrow;
  tomorrow.AddDays(1);
  EXPECT_EQ(f.FormatDate(tomorrow, "DDD"), "Tomorrow");
  TdocDate yesterday;
  yesterday.AddDays(-1);
  EXPECT_EQ(f.FormatDate(yesterday, "DD"), "Yesterday");
  TdocDate far(2020, 1, 6);
  EXPECT_EQ(f.FormatDate(far, "D|DD|DDD|"), "Mon|Monday||");
}

TEST(DTFormatFormatting, ZonesSummerTimeAndBeats) {
  TdocDTFormat f;
  TdocTimeZone behind("Atlantic", -5400000);
  TdocDateTime dt(&behind, EncodeDate(2024, 7, 1) + EncodeTime(12, 0, 0, 0));
  EXPECT_EQ(f.FormatDateTime(dt, "GMT tz DST"), "(GMT -01:30) Atlantic Wintertime");
  TdocTimeZone summer("Summer", 3600000);
  summer.DSTChanges()->Add(new TdocDSTPeriod(new TdocDSTDateTime(0), new TdocDSTDateTime(INT64_MAX), 3600000));
  TdocDateTime s(&summer, EncodeDate(2024, 7, 1));
  EXPECT_EQ(f.FormatDateTime(s, "DST GMT"), "Summertime (GMT +01:00)");
  TdocDateTime plain(nullptr, EncodeDate(2024, 7, 1));
  EXPECT_EQ(f.FormatDateTime(plain, "GMT bbb"), "(GMT +00:00) 41");
  EXPECT_EQ(f.FormatDateTime(plain), "07/01/24 0:00:00");
  TdocDate date(2024, 7, 1);
  EXPECT_EQ(f.FormatDate(date, "GMT DST"), "GMT DST");
}

TEST(DTFormatNames, LookupByExactName) {
  TdocDTFormat f;
  EXPECT_EQ(f.MonthFromName("December", true), 12);
  EXPECT_EQ(f.MonthFromName("december", true), -1);
  EXPECT_EQ(f.DayFromName("Mon", false), 1);
  EXPECT_EQ(f.DayFromName("Monday", false), -1);
  EXPECT_EQ(f.GetMonthName(2, false), "Feb");
  EXPECT_EQ(f.GetDayName(7, true), "Sunday");
}

TEST(DTFormatParsing, ReadsValuesBack) {
  TdocDTFormat f;
  struct Case {
    const char *input, *pattern, *expected;
  } cases[] = {
      {"05032024", "ddMMyyyy", "2024-03-05"}, {"99", "yy", "1999-"}, {"50", "yy", "2050-"},
      {"5 march 2024", "d MMMM yyyy", "2024-03-05"}, {"Tue 5 mar 24", "ddd d MMM yy", "2024-03-05"},
      {"15-01-2023", "dd-MM-yyyy", "2023-01-15"},
  };
  for (auto &c : cases) {
    TdocDate d(2000, 1, 31);
    f.ParseDate(d, c.input, c.pattern);
    char buf[32];
    snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.GetYear(), d.GetMonth(), d.GetDay());
    EXPECT_TRUE(std::string(buf).rfind(c.expected, 0) == 0) << c.input << " gave " << buf;
  }
  TdocDateTime dt(nullptr, EncodeDate(2024, 1, 1));
  f.ParseDateTime(dt, "10:30 pm", "H:mm ap");
  EXPECT_EQ(dt.GetHour(), 22);
  EXPECT_EQ(dt.GetMinute(), 30);
  TdocDateTime dt2(nullptr, EncodeDate(2024, 1, 1));
  f.ParseDateTime(dt2, "pm 10:30", "ap H:mm");
  EXPECT_EQ(dt2.GetHour(), 22);
  TdocTime t(0, 0, 0, 0);
  f.Parse("07:05:09.123", "hh:mm:ss.SS", t);
  EXPECT_EQ(f.FormatTime(t, "hh:mm:ss.SS"), "07:05:09.123");
  TdocDate today(2000, 1, 1);
  f.ParseDate(today, "today", "D");
  EXPECT_EQ(today.GetAsDateTime(), Date());
}

TEST(DTFormatParsing, ErrorsNameTheProblem) {
  TdocDTFormat f;
  TdocDate d(2024, 1, 1);
  TdocTime t(0, 0, 0, 0);
  EXPECT_EQ(Expect([&] { f.ParseDate(d, "31-02-2024", "dd-MM-yyyy"); }),
            "day: The specified day of the month is incorrect.");
  EXPECT_EQ(Expect([&] { f.ParseDate(d, "01/02/2024", "dd-MM-yyyy"); }),
            "Expected character \"-\" not found: \"/\" was found.");
  EXPECT_EQ(Expect([&] { f.ParseDate(d, "01", "dd-"); }), "Expected character \"-\" not found: \"\" was found.");
  EXPECT_EQ(Expect([&] { f.ParseDate(d, "13-2024", "MM-yyyy"); }), "The specified month is incorrect.");
  EXPECT_EQ(Expect([&] { f.Parse("25", "hh", t); }), "The specified hour is incorrect.");
  EXPECT_EQ(Expect([&] { f.Parse("10 xm", "hh ap", t); }), "Expected AM or PM symbol not found.");
  EXPECT_EQ(Expect([&] { f.Parse("10", "hh:mm", t); }), "Expected character \":\" not found: \"\" was found.");
  EXPECT_EQ(Expect([&] { f.Parse("10:", "hh:mm", t); }), "End of formatted string: cannot read more characters.");
  EXPECT_EQ(Expect([&] { f.ParseDate(d, "Mon 02-01-2024", "ddd dd-MM-yyyy"); }),
            "The string that was read is not a valid date!");
  EXPECT_THROW(f.Parse("500", "bbb", t), EInvalidCast);
  EXPECT_THROW(f.Parse("x5", "hh", t), EConvertError);
}
