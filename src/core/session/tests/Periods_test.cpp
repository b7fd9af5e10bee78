#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/session/DM_WorkFlowDocumentRights.h"
#include "core/session/Dm_Periodes.h"
#include "core/session/un_PeriodTables.h"

using namespace tl::test;

namespace {
TAnnualConversionPeriod Conversion(int year) {
  TAnnualConversionPeriod c;
  c.DatabaseName = DefaultDatabaseName;
  c.OpeningFrom = EncodeDate(year, 1, 1);
  c.OpeningUntil = EncodeDate(year, 1, 1);
  c.Year = year;
  return c;
}
std::string D(TDateTime d) { return FormatDateTime("yyyy-mm-dd", d); }
} // namespace

TEST(PeriodSets, SchemesCutTheYearAsTheWagePeriodWindowAsks) {
  struct Case {
    int Year, Scheme;
    TDateTime Split;
    size_t Count;
    std::string FirstEnd, LastStart, LastEnd;
  } cases[] = {
      {2024, 0, 0, 12, "2024-01-31", "2024-12-01", "2024-12-31"},
      {2024, 3, EncodeDate(2024, 1, 28), 13, "2024-01-28", "2024-12-02", "2024-12-31"},
      {2025, 4, EncodeDate(2025, 1, 28), 14, "2025-01-28", "2025-12-31", "2025-12-31"},
      {2024, 2, EncodeDate(2024, 1, 28), 53, "2024-01-07", "2024-12-30", "2024-12-31"},
      {2024, 1, EncodeDate(2024, 1, 28), 52, "2024-01-07", "2024-12-23", "2024-12-31"},
  };
  for (const auto &c : cases) {
    auto set = BuildPeriodSet(Conversion(c.Year), {EncodeDate(c.Year, 1, 1), EncodeDate(c.Year, 12, 31)}, c.Scheme,
                              c.Split);
    ASSERT_EQ(set->GetCount(), static_cast<int>(c.Count)) << c.Scheme;
    TPeriodSet s = PeriodBounds(*set);
    ASSERT_EQ(s.size(), c.Count) << c.Scheme;
    EXPECT_EQ(D(s.front().second), c.FirstEnd) << c.Scheme;
    EXPECT_EQ(D(s.back().first), c.LastStart) << c.Scheme;
    EXPECT_EQ(D(s.back().second), c.LastEnd) << c.Scheme;
    for (size_t i = 1; i < s.size(); ++i)
      EXPECT_EQ(s[i].first, s[i - 1].second + 1) << "no gap, no overlap";
  }
  EXPECT_TRUE(BuildPeriodSet(Conversion(2024), {EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)}, 3,
                             EncodeDate(2025, 1, 5))
                  ->IsEmpty());
  EXPECT_EQ(D(FirstFourWeekSplitDate(EncodeDate(2024, 1, 1))), "2024-01-28");
}

TEST(WagePayDates, PayDayBeyondTheMonthEndsOnItsLastDay) {
  struct Case {
    int Y, M;
    int PayDay;
    std::string Expected;
  } cases[] = {{2025, 1, 31, "2025-02-28"}, {2028, 1, 31, "2028-02-29"}, {2025, 3, 31, "2025-04-30"},
               {2025, 1, 3, "2025-02-03"},  {2025, 4, 31, "2025-05-31"}};
  for (const auto &c : cases) {
    TPeriod p{EncodeDate(c.Y, c.M, 1), EncodeDate(c.Y, c.M, DaysInAMonth(c.Y, c.M))};
    EXPECT_EQ(D(WagePayDate(p, c.PayDay, true)), c.Expected) << c.Y << "-" << c.M;
  }
}

class PeriodTables : public TSessionFixture {};

TEST_F(PeriodTables, AdministrationYearIsBuiltAndAnswered) {
  TAnnualConversionPeriod c = Conversion(2024);
  c.OpeningFrom = EncodeDate(2024, 1, 1);
  c.OpeningUntil = EncodeDate(2024, 1, 1);
  BuildAdminPeriodTable(c, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), EncodeDate(2024, 1, 28), 3);
  TDmPeriodes p;
  EXPECT_EQ(p.GetAdminPeriodCount(), 14);
  EXPECT_EQ(p.GetAdminPeriodKind(), pdFourWeeks);
  EXPECT_EQ(p.GetFirstAdminPeriod(), 1);
  EXPECT_EQ(p.GetLastAdminPeriod(), 13);
  std::string text;
  p.GetAdminPeriodDescription(3, text);
  EXPECT_EQ(text, "Periode 3 26-02-2024 tot 24-03-2024");
  EXPECT_EQ(p.GetAdminPeriodOfDate(EncodeDate(2024, 3, 1)), 3);
  EXPECT_EQ(p.GetAdminPeriodOfDate(EncodeDate(2023, 12, 31)), -1);
  EXPECT_EQ(p.GetAdminPeriodOfDateClamped(EncodeDate(2023, 12, 31)), 1);
  EXPECT_EQ(p.GetAdminPeriodOfDateClamped(EncodeDate(2025, 1, 5)), 13);
  EXPECT_EQ(D(p.GetAdminYearEnd()), "2024-12-31");
  EXPECT_EQ(p.GetMonthPeriodOfDate(EncodeDate(2024, 5, 20)), 5);
  EXPECT_EQ(p.GetMonthOfDate(EncodeDate(2024, 5, 20)), 5);
  EXPECT_EQ(p.GetQuarterOfDate(EncodeDate(2025, 5, 20)), -1);
  EXPECT_EQ(p.GetMonthPeriodOfDate(EncodeDate(2025, 5, 20)), 0);
  EXPECT_EQ(Scalar("select count(*) from INDL_DAGEN").AsInteger(), 366);
  EXPECT_EQ(D(Scalar("select PI_TOT from INDL_WEKEN where NUMMER = 1").AsDateTime()), "2024-01-07");
  std::string month;
  p.GetMonthDescription(3, month);
  EXPECT_EQ(month, "Maart");
}

TEST_F(PeriodTables, FirstWeekOf2021RunsToTheSundayAfterIsoWeekOne) {
  TAnnualConversionPeriod c = Conversion(2021);
  BuildAdminPeriodTable(c, EncodeDate(2021, 1, 1), EncodeDate(2021, 12, 31), 0, 0);
  EXPECT_EQ(D(Scalar("select PI_TOT from INDL_WEKEN where NUMMER = 1").AsDateTime()), "2021-01-10");
  EXPECT_EQ(Scalar("select count(*) from INDL_MAANDEN").AsInteger(), 12);
  EXPECT_EQ(Scalar("select PI_OMSCHRIJVING from TBL_ADMIN_PERIODE_INDELING where PI_PERIODENUMMER = 0").AsString(),
            "Beginbalans");
}

TEST_F(PeriodTables, AFailedRebuildLeavesTheOldTables) {
  TAnnualConversionPeriod c = Conversion(2024);
  BuildAdminPeriodTable(c, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), 0, 0);
  ASSERT_EQ(Scalar("select count(*) from TBL_ADMIN_PERIODE_INDELING").AsInteger(), 13);
  Exec("alter table INDL_JAAR add constraint CK_INDL_JAAR_FAIL check (NUMMER < 0)");
  EXPECT_ANY_THROW(
      BuildAdminPeriodTable(c, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), EncodeDate(2024, 1, 28), 3));
  Exec("alter table INDL_JAAR drop constraint CK_INDL_JAAR_FAIL");
  EXPECT_EQ(Scalar("select count(*) from TBL_ADMIN_PERIODE_INDELING").AsInteger(), 13);
  EXPECT_EQ(Scalar("select count(*) from INDL_MAANDEN").AsInteger(), 12);
  EXPECT_EQ(Scalar("select PI_OMSCHRIJVING from TBL_ADMIN_PERIODE_INDELING where PI_PERIODENUMMER = 1").AsString(),
            "Januari");
}

TEST_F(PeriodTables, ClosedPeriodsCountOnlyWhileTheActivityIsOn) {
  TAnnualConversionPeriod c = Conversion(2024);
  BuildAdminPeriodTable(c, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), 0, 0);
  TDMWorkFlowDocumentRights users;
  TUserData a;
  a.Ident = "BOEK";
  a.Password = "x";
  const int user = users.NewUser(a);
  {
    TDmPeriodes p;
    p.ClosePeriod(5, 3);
  }
  Exec("delete from TBL_ACTIVITIES where ACT_ID = 2605");
  LogOnSession(user);
  {
    TDmPeriodes p;
    EXPECT_FALSE(p.IsPeriodClosed(5, 3)) << "without activity 2605 no period is closed";
  }
  Exec("insert into TBL_ACTIVITIES (ACT_ID, ACT_NAME, MODULE_ID) values (2605, 'Periodes blokkeren (systeem)', 26)");
  LogOnSession(user);
  TDmPeriodes p;
  EXPECT_TRUE(p.IsPeriodClosed(5, 3));
  EXPECT_TRUE(p.IsDateInClosedPeriod(5, EncodeDate(2024, 3, 15)));
  EXPECT_FALSE(p.IsPeriodClosed(6, 3));
  EXPECT_FALSE(p.IsDateInClosedPeriod(5, EncodeDate(2024, 4, 15)));
  p.ReopenPeriodForUser(6, 3, user);
  EXPECT_TRUE(p.IsPeriodClosed(5, 3)) << "re-opened in another journal";
  p.ReopenPeriodForUser(5, 3, user);
  EXPECT_FALSE(p.IsPeriodClosed(5, 3));
  LogOnSession(1);
  TDmPeriodes other;
  EXPECT_TRUE(other.IsPeriodClosed(5, 3)) << "closed for every other user";
}

TEST_F(PeriodTables, CalculationPeriodsStartOpenAndReportTheirState) {
  TAnnualConversionPeriod c = Conversion(2024);
  BuildCalculationPeriods(c, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), 0, 0, true);
  TDmPeriodes p;
  EXPECT_EQ(p.GetCalcPeriodCount(), 12);
  EXPECT_EQ(p.GetFirstOpenCalcPeriod(), 1);
  EXPECT_EQ(p.GetLastCalculatedCalcPeriod(), -1);
  Exec("update TBL_BEREKENING_PERIODE_INDELING set PI_BEREKEND = 'T' where PI_PERIODENUMMER <= 2");
  EXPECT_EQ(p.GetLastCalculatedCalcPeriod(), 2);
  EXPECT_EQ(p.GetFirstOpenCalcPeriod(), 3);
  std::string text;
  p.GetCalcPeriodDescription(5, text);
  EXPECT_EQ(text, "Mei 2024");
  EXPECT_EQ(Scalar("select PI_VAKANTIE_RONDE from TBL_BEREKENING_PERIODE_INDELING where PI_PERIODENUMMER = 5")
                .AsInteger(),
            2);
  EXPECT_EQ(p.GetCalcPeriodOfDate("", EncodeDate(2024, 7, 4)), 7);
  EXPECT_EQ(D(p.GetCalcYearStart()), "2024-01-01");
}
