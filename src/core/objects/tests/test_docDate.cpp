#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/objects/docDate.h"

namespace {

std::string Ymd(const TdocCustomDateTime &d) {
  char buf[32];
  snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.GetYear(), d.GetMonth(), d.GetDay());
  return buf;
}

// A held date for periods: periods share their bounds by reference count.
TdocDate *D(int y, int m, int d) { return new TdocDate(y, m, d); }

std::string Pieces(const TdocDatePeriodSet &set) {
  std::string s;
  for (int i = 0; i < set.GetCount(); ++i) {
    auto *p = static_cast<TdocDatePeriod *>(set.PeriodAt(i));
    if (!s.empty()) s += " ";
    s += Ymd(*p->LowerBound()).substr(5) + "/" + Ymd(*p->UpperBound()).substr(5);
  }
  return s;
}

} // namespace

TEST(DateCalendar, FieldsAcrossYearAndMonthEnds) {
  struct Case {
    int y, m, d, dow;
  } cases[] = {{2000, 12, 31, 7}, {2001, 1, 1, 1}, {2024, 1, 1, 1}, {2000, 1, 1, 6}, {2024, 2, 29, 4},
               {2023, 2, 28, 2}, {2023, 3, 1, 3},  {1900, 3, 1, 4},  {2100, 2, 28, 7}, {1752, 9, 14, 4},
               {9999, 12, 31, 5}};
  for (auto &c : cases) {
    TdocDate d(c.y, c.m, c.d);
    EXPECT_EQ(d.GetYear(), c.y) << Ymd(d);
    EXPECT_EQ(d.GetMonth(), c.m) << Ymd(d);
    EXPECT_EQ(d.GetDay(), c.d) << Ymd(d);
    EXPECT_EQ(d.GetDayOfWeek(), c.dow) << Ymd(d);
  }
  // Every day of 1999-2025 decodes to what the platform's calendar says.
  TdocDate walker(1999, 1, 1);
  for (TDateTime t = EncodeDate(1999, 1, 1); t <= EncodeDate(2025, 12, 31); t += 1) {
    ASSERT_EQ(walker.GetAsDateTime(), t);
    ASSERT_EQ(walker.GetDayOfWeek(), DayOfTheWeek(t));
    walker.AddDays(1);
  }
}

TEST(DateCalendar, IsoWeeksAroundTheYearEnd) {
  struct Case {
    int y, m, d, week, weekYear;
  } cases[] = {{2021, 1, 1, 53, 2020}, {2024, 12, 31, 1, 2025}, {2026, 12, 28, 53, 2026}, {2025, 12, 29, 1, 2026},
               {2022, 1, 1, 52, 2021}, {2023, 1, 1, 52, 2022},  {2023, 1, 2, 1, 2023},    {2020, 12, 31, 53, 2020},
               {2015, 12, 31, 53, 2015}, {2016, 1, 3, 53, 2015}, {2016, 1, 4, 1, 2016},   {2019, 12, 30, 1, 2020}};
  for (auto &c : cases) {
    TdocDate d(c.y, c.m, c.d);
    EXPECT_EQ(d.GetWeekOfYear(), c.week) << Ymd(d);
    int w, wy;
    GetISOWeekAndYear(EncodeDate(c.y, c.m, c.d), w, wy);
    EXPECT_EQ(w, c.week) << Ymd(d);
    EXPECT_EQ(wy, c.weekYear) << Ymd(d);
  }
  for (TDateTime t = EncodeDate(2010, 1, 1); t <= EncodeDate(2030, 12, 31); t += 1) {
    TdocDate d(t);
    ASSERT_EQ(d.GetWeekOfYear(), WeekOfTheYear(t)) << Ymd(d);
  }
}

TEST(DateArithmetic, YearsAndMonthsClampAtMonthEnds) {
  struct Case {
    const char *what;
    std::function<void(TdocDate &)> step;
    int y, m, d;
    const char *expected;
  } cases[] = {
      {"leap day plus a year", [](TdocDate &x) { x.AddYears(1); }, 2024, 2, 29, "2025-03-01"},
      {"31 Jan plus a month", [](TdocDate &x) { x.AddMonths(1); }, 2023, 1, 31, "2023-02-28"},
      {"31 Jan 2024 plus a month", [](TdocDate &x) { x.AddMonths(1); }, 2024, 1, 31, "2024-02-29"},
      {"plus twelve months", [](TdocDate &x) { x.AddMonths(12); }, 2023, 5, 15, "2024-05-15"},
      {"December plus a month", [](TdocDate &x) { x.AddMonths(1); }, 2023, 12, 15, "2024-01-15"},
      {"November plus fourteen months", [](TdocDate &x) { x.AddMonths(14); }, 2023, 11, 30, "2025-01-30"},
      {"minus thirteen months", [](TdocDate &x) { x.SubtractMonths(13); }, 2024, 1, 15, "2022-12-15"},
      {"31 March minus a month", [](TdocDate &x) { x.SubtractMonths(1); }, 2024, 3, 31, "2024-02-29"},
      {"January minus a month", [](TdocDate &x) { x.SubtractMonths(1); }, 2024, 1, 31, "2023-12-31"},
      {"31 Dec plus a day", [](TdocDate &x) { x.AddDays(1); }, 2023, 12, 31, "2024-01-01"},
      {"1 March minus a day in a leap year", [](TdocDate &x) { x.SubtractDays(1); }, 2024, 3, 1, "2024-02-29"},
      {"March 2023 to 2024 keeps the day", [](TdocDate &x) { x.SetYear(2024); }, 2023, 3, 1, "2024-03-01"},
      {"March 2024 to 2023 keeps the day", [](TdocDate &x) { x.SetYear(2023); }, 2024, 3, 1, "2023-03-01"},
      {"day 0 is the last of the month before", [](TdocDate &x) { x.SetDay(0); }, 2024, 3, 10, "2024-02-29"},
      {"weekday moves within the week", [](TdocDate &x) { x.SetDayOfWeek(7); }, 2024, 1, 3, "2024-01-07"},
      {"week 1 from the last week of the year before", [](TdocDate &x) { x.SetWeekNumber(1); }, 2021, 1, 2,
       "2021-01-09"},
      {"week 10", [](TdocDate &x) { x.SetWeekNumber(10); }, 2024, 1, 3, "2024-03-06"},
  };
  for (auto &c : cases) {
    TdocDate d(c.y, c.m, c.d);
    c.step(d);
    EXPECT_EQ(Ymd(d), c.expected) << c.what;
  }
}

TEST(DateArithmetic, DayBeyondTheMonthIsRefusedAndChangesNothing) {
  TdocDate d(2024, 4, 10);
  try {
    d.SetDay(31);
    FAIL();
  } catch (const EIncorrectDay &e) {
    EXPECT_STREQ(e.what(), "The specified day of the month is incorrect.");
  }
  EXPECT_EQ(Ymd(d), "2024-04-10");
}

TEST(DateConversion, EmptyDateAndPlatformValues) {
  TdocDate empty(0.0);
  EXPECT_EQ(empty.DateTimeRepr(), 0);
  EXPECT_EQ(empty.GetAsDateTime(), 0);
  TdocDate half(0.5);
  EXPECT_EQ(half.GetYear(), 1);
  EXPECT_EQ(half.GetHour(), 12);
  TdocDate fromPlatform(EncodeDate(2024, 2, 29) + 0.25);
  EXPECT_EQ(Ymd(fromPlatform), "2024-02-29");
  EXPECT_EQ(fromPlatform.GetHour(), 6);
  EXPECT_EQ(fromPlatform.GetAsDateTime(), EncodeDate(2024, 2, 29));
  EXPECT_EQ(TdocDate(1899, 12, 30).GetAsDateTime(), 0);
  TdocDate today;
  EXPECT_EQ(today.GetAsDateTime(), Date());
  EXPECT_EQ(today.GetHour(), 0);
}

TEST(DateConversion, AssignDateKeepsTheOwnTimeOfDay) {
  TdocDate d(EncodeDate(2024, 5, 1) + EncodeTime(10, 30, 0, 0));
  TdocDate other(2025, 1, 31);
  d.AssignDate(other);
  EXPECT_EQ(Ymd(d), "2025-01-31");
  EXPECT_EQ(d.GetHour(), 10);
  EXPECT_EQ(d.GetMinute(), 30);
  TdocDate later(EncodeDate(2024, 5, 1) + EncodeTime(10, 0, 0, 0));
  TdocDate day(2024, 5, 1);
  EXPECT_EQ(day.CompareTo(&later), crLess);
  EXPECT_EQ(later.CompareTo(&day), crGreater);
}

TEST(DatePeriodMeasures, DaysMonthsAndYears) {
  struct Case {
    int y1, m1, d1, y2, m2, d2;
    double days, months, years;
  } cases[] = {
      {2024, 1, 1, 2024, 1, 31, 31, 1.0, 31.0 / 366},
      {2023, 1, 15, 2023, 2, 14, 31, 1.0, 31.0 / 365},
      {2023, 1, 1, 2023, 12, 31, 365, 12.0, 1.0},
      {2024, 1, 1, 2024, 12, 31, 366, 12.0, 1.0},
      {2023, 1, 1, 2023, 2, 28, 59, 1 + 28.0 / 31, 59.0 / 365},
      {2024, 2, 1, 2024, 2, 29, 29, 1.0, 29.0 / 366},
      {2021, 1, 1, 2023, 12, 31, 1095, 36.0, 3.0},
  };
  for (auto &c : cases) {
    TdocDatePeriod p(D(c.y1, c.m1, c.d1), D(c.y2, c.m2, c.d2));
    EXPECT_DOUBLE_EQ(p.GetDays(), c.days);
    EXPECT_DOUBLE_EQ(p.GetWeeks(), c.days / 7);
    EXPECT_DOUBLE_EQ(p.GetMonths(), c.months);
    EXPECT_DOUBLE_EQ(p.GetYears(), c.years);
  }
  TdocDatePeriod reversed(D(2024, 1, 10), D(2024, 1, 1));
  EXPECT_TRUE(reversed.BoundsReversed());
  EXPECT_DOUBLE_EQ(reversed.GetDays(), -10);
  EXPECT_TRUE(reversed.BoundsReversed()); // measuring leaves the bounds as they were
  TdocDatePeriod open(D(2024, 1, 1), nullptr);
  EXPECT_DOUBLE_EQ(open.GetMilliSeconds(), -1);
  EXPECT_DOUBLE_EQ(open.GetMonths(), -1);
  EXPECT_DOUBLE_EQ(open.GetYears(), -1);
  EXPECT_DOUBLE_EQ(open.GetSeconds(), -0.001);
}

TEST(DatePeriodRelations, RelationsContainsAndOrder) {
  auto P = [](int a, int b) { return std::make_unique<TdocDatePeriod>(D(2024, 1, a), D(2024, 1, b)); };
  struct Case {
    int a1, b1, a2, b2;
    TdocPeriodRelation r;
  } cases[] = {{1, 10, 5, 20, prOverlapsStart}, {5, 20, 1, 10, prOverlapsEnd}, {1, 4, 5, 20, prBefore},
               {1, 5, 5, 20, prOverlapsStart},  {5, 10, 5, 20, prWithin},      {5, 20, 5, 20, prEqual},
               {1, 30, 5, 20, prEncloses},      {21, 30, 5, 20, prAfter},      {6, 10, 5, 20, prWithin},
               {5, 25, 5, 20, prEncloses}};
  for (auto &c : cases) {
    auto p1 = P(c.a1, c.b1), p2 = P(c.a2, c.b2);
    EXPECT_EQ(p1->GetRelation(p2.get()), c.r) << c.a1 << "-" << c.b1 << " to " << c.a2 << "-" << c.b2;
  }
  TdocDatePeriod unbounded;
  auto bounded = P(1, 10);
  EXPECT_EQ(unbounded.GetRelation(bounded.get()), prEncloses);
  TdocDatePeriod openEnd(D(2024, 1, 5), nullptr);
  EXPECT_EQ(openEnd.GetRelation(bounded.get()), prOverlapsEnd);

  auto p = P(5, 20);
  TdocDate d5(2024, 1, 5), d20(2024, 1, 20), d21(2024, 1, 21);
  EXPECT_TRUE(p->Contains(&d20, true, true));
  EXPECT_FALSE(p->Contains(&d20, true, false));
  EXPECT_FALSE(p->Contains(&d5, false, true));
  EXPECT_FALSE(p->Contains(&d21));
  EXPECT_TRUE(openEnd.Contains(&d21));

  // A missing lower bound sorts first, a missing upper bound last.
  TdocDatePeriod noLower(nullptr, D(2024, 1, 3)), noUpper(D(2024, 1, 5), nullptr);
  EXPECT_EQ(noLower.CompareTo(p.get()), crLess);
  EXPECT_EQ(noUpper.CompareTo(p.get()), crGreater);
  TdocDate notAPeriod(2024, 1, 1);
  EXPECT_THROW(p->CompareTo(&notAPeriod), EInvalidCast);
}

TEST(DatePeriodNumbered, NumberSortsBeforeTheBounds) {
  TdocNumberedDatePeriod jan(D(2024, 1, 1), D(2024, 1, 31), 2), feb(D(2024, 2, 1), D(2024, 2, 29), 1);
  EXPECT_EQ(feb.CompareTo(&jan), crLess);
  TdocNumberedDatePeriod jan2(D(2024, 1, 1), D(2024, 1, 31), 2);
  EXPECT_EQ(jan.CompareTo(&jan2), crEqual);
  TdocDatePeriod plain(D(2024, 1, 1), D(2024, 1, 31));
  try {
    jan.CompareTo(&plain);
    FAIL();
  } catch (const EIncompatibleTypes &e) {
    EXPECT_STREQ(e.what(), "Invalid typecast: TdocDatePeriod object expected.");
  }
}

TEST(DatePeriodSplit, RunsOfDaysAndMonthsWithRemainderModes) {
  struct Case {
    int fromMonth, fromDay, toMonth, toDay, n;
    bool months;
    TdocRemainderMode mode;
    const char *expected;
  } cases[] = {
      {1, 1, 1, 17, 7, false, rmMerge, "01-01/01-07 01-08/01-17"},
      {1, 1, 1, 17, 7, false, rmSeparate, "01-01/01-07 01-08/01-14 01-15/01-17"},
      {1, 1, 1, 17, 7, false, rmDrop, "01-01/01-07 01-08/01-14"},
      {1, 1, 1, 5, 7, false, rmMerge, "01-01/01-05"},
      {1, 1, 1, 5, 7, false, rmDrop, ""},
      {1, 1, 1, 14, 7, false, rmSeparate, "01-01/01-07 01-08/01-14"},
      {1, 1, 3, 15, 1, true, rmSeparate, "01-01/01-31 02-01/02-29 03-01/03-15"},
      {1, 1, 3, 15, 1, true, rmMerge, "01-01/01-31 02-01/03-15"},
      {1, 31, 4, 29, 1, true, rmSeparate, "01-31/02-28 02-29/03-28 03-29/04-28 04-29/04-29"},
      {1, 1, 12, 31, 3, true, rmDrop, "01-01/03-31 04-01/06-30 07-01/09-30 10-01/12-31"},
  };
  for (auto &c : cases) {
    TdocDatePeriod p(D(2024, c.fromMonth, c.fromDay), D(2024, c.toMonth, c.toDay));
    auto set = c.months ? p.SplitByMonths(c.n, c.mode) : p.SplitByDays(c.n, c.mode);
    EXPECT_EQ(Pieces(*set), c.expected) << c.fromMonth << "-" << c.fromDay << " n=" << c.n << " mode " << c.mode;
  }
  TdocDatePeriod p(D(2024, 1, 1), D(2024, 1, 17));
  auto set = p.SplitByDays(7, rmSeparate);
  // The remainder ends on the period's own upper bound object.
  EXPECT_EQ(static_cast<TdocDatePeriod *>(set->PeriodAt(2))->UpperBound(), p.UpperBound());
  set.reset();
  EXPECT_EQ(p.UpperBound()->RefCount(), 1);
}

TEST(DatePeriodWeekdays, CountsChosenWeekdays) {
  TdocWeekdays workdays{1, 2, 3, 4, 5};
  TdocDatePeriod fromMonday(D(2024, 1, 1), D(2024, 1, 14));
  EXPECT_EQ(fromMonday.CountWeekdays(workdays), 10);
  TdocDatePeriod fromSaturday(D(2024, 1, 6), D(2024, 1, 14));
  EXPECT_EQ(fromSaturday.CountWeekdays(workdays), 5);
  TdocDatePeriod oneSunday(D(2024, 1, 7), D(2024, 1, 7));
  EXPECT_EQ(oneSunday.CountWeekdays({7}), 1);
  EXPECT_EQ(oneSunday.CountWeekdays(workdays), 0);
}

TEST(DatePeriodSets, TotalsAndContainment) {
  TdocDatePeriodSet set;
  set.Add(new TdocDatePeriod(D(2024, 1, 20), D(2024, 1, 30)));
  set.Add(new TdocDatePeriod(D(2024, 1, 1), D(2024, 1, 10)));
  EXPECT_DOUBLE_EQ(set.TotalDays(), 21);
  EXPECT_EQ(static_cast<TdocDatePeriod *>(set.PeriodAt(0))->LowerBound()->GetDay(), 1);
  TdocDate d15(2024, 1, 15), d10(2024, 1, 10);
  EXPECT_FALSE(set.ContainsDateTime(&d15));
  EXPECT_TRUE(set.ContainsDateTime(&d10));
  EXPECT_EQ(FindPeriodOfDate(&set, &d15), nullptr);
  ASSERT_NE(FindPeriodOfDate(&set, &d10), nullptr);
  EXPECT_EQ(FindPeriodOfDate(&set, &d10)->UpperBound()->GetDay(), 10);
  TdocDatePeriod wide(D(2024, 1, 15), D(2024, 2, 15)), narrow(D(2024, 1, 25), D(2024, 1, 26));
  EXPECT_TRUE(set.HasPeriodWithin(&wide));
  EXPECT_FALSE(set.HasPeriodWithin(&narrow));
  // An equal period is refused by the set.
  auto *dup = new TdocDatePeriod(D(2024, 1, 1), D(2024, 1, 10));
  EXPECT_FALSE(set.Add(dup));
  TdocItem::FreeOrRelease(dup);
}

TEST(DatePeriodBounds, BoundsAreSharedAndReleased) {
  auto *lower = new TdocDate(2024, 1, 1);
  lower->AddRef(); // the test's own reference
  {
    TdocDatePeriod a(lower, D(2024, 1, 5)), b(lower, D(2024, 1, 9));
    EXPECT_EQ(lower->RefCount(), 3);
    a.AddDaysToLowerBound(2);
    EXPECT_EQ(b.LowerBound()->GetDay(), 3); // shared, not copied
  }
  EXPECT_EQ(lower->RefCount(), 1);
  lower->Release();
}

TEST(DatePublishedProperties, SerializersReachValuesAndBounds) {
  TdocNumberedDatePeriod p(D(2024, 1, 1), D(2024, 1, 31), 3);
  EXPECT_EQ(GetPropValue(&p, "Nr").AsInteger(), 3);
  SetPropValue(&p, "Nr", Variant(4));
  EXPECT_EQ(p.Nr(), 4);
  EXPECT_EQ(GetObjectProp(&p, "LowerBound"), p.LowerBound());
  auto *feb = new TdocDate(2024, 2, 29);
  SetObjectProp(&p, "UpperBound", feb);
  EXPECT_EQ(p.UpperBound(), feb);
  EXPECT_EQ(feb->RefCount(), 1);
  TdocDate copy(2000, 1, 1);
  SetPropValue(&copy, "DateTimeRepr", GetPropValue(feb, "DateTimeRepr"));
  EXPECT_EQ(copy.CompareTo(feb), crEqual);
  TdocStringItem s("x");
  SetPropValue(&s, "Value", Variant("y"));
  EXPECT_EQ(s.Value(), "y");
  EXPECT_EQ(std::string(p.ClassName()), "TdocNumberedDatePeriod");
}
