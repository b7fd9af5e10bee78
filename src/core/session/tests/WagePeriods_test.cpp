#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/session/un_PeriodTables.h"
#include "db/un_SharedRoutinesDb.h"

using namespace tl::test;

namespace {
std::string Ymd(TDateTime d) { return FormatDateTime("yyyy-mm-dd", d); }
} // namespace

class WagePeriods : public TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_WAGE_PERIOD_ATTRIBUTES");
    Exec("delete from TBL_WAGE_PERIODS");
    Exec("delete from TBL_BEREKENING_PERIODE_INDELING");
    Exec("delete from TBL_WERKGEVER_NAW");
    tl::db::SetAdministrationYearSource([this] { return FYear; });
  }
  void TearDown() override {
    tl::db::SetAdministrationYearSource(nullptr);
    TSessionFixture::TearDown();
  }
  void Country(const std::string &code) {
    Exec("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_KODE_LAND) values (1, '" + code + "')");
  }
  TAnnualConversionPeriod Conversion() const {
    TAnnualConversionPeriod c;
    c.DatabaseName = DefaultDatabaseName;
    c.InitialWageFrom = EncodeDate(2023, 1, 1);
    c.InitialWageUntil = EncodeDate(2023, 12, 31);
    c.Year = 2024;
    return c;
  }
  TPeriodSet Months() {
    return BuildWagePeriods(Conversion(), EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), 0, 0, DefaultDatabaseName,
                            3, true);
  }
  static const TWagePeriodRecord &Nr(const std::vector<TWagePeriodRecord> &list, int nr) {
    for (const auto &p : list)
      if (p.Nr == nr)
        return p;
    throw Exception("no wage period " + IntToStr(nr));
  }
  int FYear = 2024;
};

TEST_F(WagePeriods, MonthlyYearGetsPeriodZeroDescriptionsPayDatesAndCalculationRows) {
  Country("BE");
  Months();
  std::vector<TWagePeriodRecord> list = ReadWagePeriods(DefaultDatabaseName);
  ASSERT_EQ(list.size(), 13u);
  EXPECT_EQ(Nr(list, 0).Description, "Cumulatie");
  EXPECT_EQ(Ymd(Nr(list, 0).LowerBound), "2023-01-01");
  EXPECT_EQ(Ymd(Nr(list, 0).PayDate), "2024-01-03");
  EXPECT_EQ(Nr(list, 2).Description, "Februari 2024");
  EXPECT_EQ(Ymd(Nr(list, 2).UpperBound), "2024-02-29");
  EXPECT_EQ(Ymd(Nr(list, 2).DeclarationUpperBound), "2024-02-29");
  EXPECT_EQ(Ymd(Nr(list, 2).PayDate), "2024-03-03");
  EXPECT_TRUE(Nr(list, 5).Attributes.empty());
  EXPECT_EQ(Scalar("select count(*) from TBL_BEREKENING_PERIODE_INDELING").AsInteger(), 12);
  EXPECT_EQ(Scalar("select PI_VAKANTIE_RONDE from TBL_BEREKENING_PERIODE_INDELING where PI_PERIODENUMMER = 5")
                .AsInteger(),
            2);
  // A four-week rebuild over it leaves only its own rows.
  BuildWagePeriods(Conversion(), EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), 3, EncodeDate(2024, 1, 28),
                   DefaultDatabaseName, 3, true);
  list = ReadWagePeriods(DefaultDatabaseName);
  ASSERT_EQ(list.size(), 14u);
  EXPECT_EQ(Nr(list, 3).Description, "Periode 3 26-02-2024 tot 24-03-2024");
  EXPECT_EQ(Ymd(Nr(list, 13).UpperBound), "2024-12-31");
  EXPECT_EQ(Scalar("select count(*) from TBL_BEREKENING_PERIODE_INDELING").AsInteger(), 13);
}

TEST_F(WagePeriods, FrenchAttributesFollowTheAdministrationYearAndKeepStoredValues) {
  Country("FR");
  Months();
  // A user switched planning on for March; the rebuild keeps it.
  Exec("update TBL_WAGE_PERIOD_ATTRIBUTES set WPA_VALUE = 'True' where WPA_WP_ID = 3 and WPA_NAME = 'UsePlanning'");
  Months();
  std::vector<TWagePeriodRecord> list = ReadWagePeriods(DefaultDatabaseName);
  EXPECT_EQ(Nr(list, 0).Description, "P\xC3\xA9riode initiale");
  for (const auto &p : list) {
    SCOPED_TRACE(p.Nr);
    EXPECT_EQ(p.Attributes.size(), 5u);
    EXPECT_EQ(p.Attribute("TransfertCP", "?"), p.Nr == 6 ? "True" : "False");
    EXPECT_EQ(p.Attribute("Number", "?"), IntToStr(p.Nr));
    EXPECT_EQ(p.Attribute("UsePlanning", "?"), p.Nr == 3 ? "True" : "False");
    EXPECT_EQ(p.Attribute("ForfaitApec", "?"), "False");
  }
  FYear = 2022;
  Exec("update TBL_WAGE_PERIOD_ATTRIBUTES set WPA_VALUE = '12' where WPA_WP_ID = 1 and WPA_NAME = 'Number'");
  Months();
  list = ReadWagePeriods(DefaultDatabaseName);
  EXPECT_EQ(Nr(list, 4).Attributes.size(), 19u);
  EXPECT_EQ(Nr(list, 4).Attribute("TXReductionEmployeur", "?"), "0.50");
  EXPECT_EQ(Nr(list, 4).Attribute("Abattement", "?"), "8.00");
  EXPECT_EQ(Nr(list, 1).Attribute("Number", "?"), "1"); // the number is never carried over
  EXPECT_EQ(Nr(list, 3).Attribute("UsePlanning", "?"), "True");
}

TEST_F(WagePeriods, DutchRebuildKeepsEachPeriodNumbersAttributeTree) {
  Country("NL");
  Months();
  EXPECT_EQ(Scalar("select count(*) from TBL_WAGE_PERIOD_ATTRIBUTES").AsInteger(), 0);
  Exec("insert into TBL_WAGE_PERIOD_ATTRIBUTES (WPA_WP_ID, WPA_NAME, WPA_VALUE) values (7, 'Toeslag', '1.5')");
  Exec("insert into TBL_WAGE_PERIOD_ATTRIBUTES (WPA_WP_ID, WPA_NAME, WPA_VALUE) values (0, 'Toeslag', '9')");
  Months();
  std::vector<TWagePeriodRecord> list = ReadWagePeriods(DefaultDatabaseName);
  EXPECT_EQ(Nr(list, 7).Attribute("Toeslag", "?"), "1.5");
  EXPECT_TRUE(Nr(list, 0).Attributes.empty()); // period 0 starts empty
  EXPECT_TRUE(Nr(list, 8).Attributes.empty());
}

TEST_F(WagePeriods, AFailedRebuildLeavesTheOldWagePeriods) {
  Country("NL");
  Months();
  Exec("insert into TBL_WAGE_PERIOD_ATTRIBUTES (WPA_WP_ID, WPA_NAME, WPA_VALUE) values (2, 'Toeslag', '2')");
  Exec("alter table TBL_BEREKENING_PERIODE_INDELING add constraint CK_BPI_FAIL check (PI_PERIODENUMMER < 5)");
  EXPECT_ANY_THROW(BuildWagePeriods(Conversion(), EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), 3,
                                    EncodeDate(2024, 1, 28), DefaultDatabaseName, 3, true));
  Exec("alter table TBL_BEREKENING_PERIODE_INDELING drop constraint CK_BPI_FAIL");
  std::vector<TWagePeriodRecord> list = ReadWagePeriods(DefaultDatabaseName);
  ASSERT_EQ(list.size(), 13u);
  EXPECT_EQ(Nr(list, 2).Description, "Februari 2024");
  EXPECT_EQ(Nr(list, 2).Attribute("Toeslag", "?"), "2");
  EXPECT_EQ(Scalar("select count(*) from TBL_BEREKENING_PERIODE_INDELING").AsInteger(), 12);
  // A split date outside the year is refused before anything is touched.
  EXPECT_ANY_THROW(BuildWagePeriods(Conversion(), EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), 3,
                                    EncodeDate(2025, 1, 28), DefaultDatabaseName, 3, true));
  EXPECT_EQ(ReadWagePeriods(DefaultDatabaseName).size(), 13u);
}

TEST_F(WagePeriods, OldDivisionModuleFillsEmptyCalendarTablesOnly) {
  Country("NL");
  Months();
  for (const char *t : {"INDL_DAGEN", "INDL_WEKEN", "INDL_4WEKEN", "INDL_MAANDEN", "INDL_KWARTAAL", "INDL_HALFJAAR",
                        "INDL_JAAR"})
    Exec(std::string("delete from ") + t);
  {
    TDM_Perioden p(DefaultDatabaseName);
    EXPECT_TRUE(p.Filled());
  }
  EXPECT_EQ(Scalar("select count(*) from INDL_DAGEN").AsInteger(), 366);
  EXPECT_EQ(Ymd(Scalar("select PI_VAN from INDL_DAGEN where NUMMER = 60").AsDateTime()), "2024-02-29");
  EXPECT_EQ(Scalar("select count(*) from INDL_WEKEN").AsInteger(), 53);
  EXPECT_EQ(Ymd(Scalar("select PI_TOT from INDL_WEKEN where NUMMER = 1").AsDateTime()), "2024-01-07");
  EXPECT_EQ(Ymd(Scalar("select PI_TOT from INDL_WEKEN where NUMMER = 53").AsDateTime()), "2024-12-31");
  EXPECT_EQ(Scalar("select count(*) from INDL_4WEKEN").AsInteger(), 14);
  EXPECT_EQ(Ymd(Scalar("select PI_TOT from INDL_MAANDEN where NUMMER = 2").AsDateTime()), "2024-02-29");
  EXPECT_EQ(Ymd(Scalar("select PI_VAN from INDL_KWARTAAL where NUMMER = 4").AsDateTime()), "2024-10-01");
  EXPECT_EQ(Ymd(Scalar("select PI_TOT from INDL_HALFJAAR where NUMMER = 1").AsDateTime()), "2024-06-30");
  EXPECT_EQ(Ymd(Scalar("select PI_TOT from INDL_JAAR").AsDateTime()), "2024-12-31");
  Exec("update INDL_MAANDEN set PI_TOT = '2024-02-28' where NUMMER = 2");
  TDM_Perioden again(DefaultDatabaseName);
  EXPECT_FALSE(again.Filled());
  EXPECT_EQ(Ymd(Scalar("select PI_TOT from INDL_MAANDEN where NUMMER = 2").AsDateTime()), "2024-02-28");
}
