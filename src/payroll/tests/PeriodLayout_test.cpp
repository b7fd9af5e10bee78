// The period layout of the payroll year and the process-wide period state built from it.

#include <gtest/gtest.h>

#include "PayrollMessages.h"
#include "db/testing/AdministrationFixture.h"
#include "payroll/DM_Berekening.h"
#include "payroll/un_Periodes.h"
#include "platform/rtl/DateUtils.h"

namespace {

class PeriodLayout : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override { ResetPeriodState(5); }
  void TearDown() override { ResetPeriodState(0); }
  // A layout of n periods of seven days from 2 January 2023 on.
  static void WriteLayout(int n, const std::string &calculatedFirst = "F") {
    Exec("delete from TBL_BEREKENING_PERIODE_INDELING");
    for (int i = 1; i <= n; ++i) {
      auto q = NewQuery();
      q->SQL()->SetText("insert into TBL_BEREKENING_PERIODE_INDELING (PI_PERIODENUMMER, PI_DATUM_BEGIN_PERIODE, "
                        "PI_DATUM_EINDE_PERIODE, PI_BEREKEND) values (:N, :B, :E, :C)");
      const TDateTime b = EncodeDate(2023, 1, 2) + (i - 1) * 7;
      q->ParamByName("N")->SetValue(i);
      q->ParamByName("B")->SetValue(Variant::FromDate(b));
      q->ParamByName("E")->SetValue(Variant::FromDate(b + 6));
      q->ParamByName("C")->SetValue(i == 1 ? calculatedFirst : std::string("F"));
      q->ExecSQL();
    }
  }
  static void SetYear(int year) { Exec("update ZZZ_BIJSLUITTABEL set JAARTAL = " + std::to_string(year)); }
};

TEST_F(PeriodLayout, RowCountChoosesKindAndCount) {
  struct Case {
    int rows, kind, count;
  } cases[] = {{12, 4, 12}, {13, 5, 13}, {14, 5, 13}, {11, 5, 13}, {0, 5, 13},
               {53, 7, 52}, {52, 7, 52}, {54, 8, 54}, {15, 7, 52}};
  SetYear(2023);
  for (const Case &c : cases) {
    WriteLayout(c.rows);
    ResetPeriodState(5);
    auto dm = TDMQuorvanel::Make<TDMBerekening>();
    dm->OpenTables();
    ASSERT_TRUE(GlobalPeriods) << c.rows;
    EXPECT_EQ(GlobalPeriodKind, c.kind) << c.rows;
    EXPECT_EQ(GlobalPeriodCount, c.count) << c.rows;
    EXPECT_EQ(HourPeriodKind, c.kind) << c.rows;
    EXPECT_EQ(GlobalPeriods->Count(), c.rows);
  }
}

TEST_F(PeriodLayout, BuiltOncePerRun) {
  SetYear(2023);
  WriteLayout(12);
  auto dm = TDMQuorvanel::Make<TDMBerekening>();
  dm->OpenTables();
  EXPECT_EQ(AdministrationYear, 2023);
  ASSERT_EQ(GlobalPeriods->Count(), 12);
  const TPeriodes *first = GlobalPeriods.get();
  // The layout is rewritten within the run: the state keeps the layout read first.
  WriteLayout(52);
  dm->CloseTables();
  dm->OpenTables();
  dm->InitPeriods();
  EXPECT_EQ(GlobalPeriods.get(), first);
  EXPECT_EQ(GlobalPeriods->Count(), 12);
  EXPECT_EQ(GlobalPeriodKind, 4);
}

TEST_F(PeriodLayout, PeriodsCarryDatesDayNumbersAndCalculatedFlag) {
  SetYear(2023);
  WriteLayout(52, "T");
  auto dm = TDMQuorvanel::Make<TDMBerekening>();
  dm->OpenTables();
  const TPeriode &p1 = (*GlobalPeriods)[0];
  const TPeriode &p2 = (*GlobalPeriods)[1];
  EXPECT_TRUE(p1.Calculated);
  EXPECT_FALSE(p2.Calculated);
  EXPECT_EQ(p1.BeginDate, EncodeDate(2023, 1, 2));
  // From 1999 on the day numbering starts at period 1 and runs on without gaps.
  EXPECT_FALSE(YearFollowsCalendar());
  EXPECT_EQ(p1.FirstDay, 1);
  EXPECT_EQ(p1.EndDay, 8);
  EXPECT_EQ(p2.FirstDay, 8);
  EXPECT_EQ(DayNumberOfDate(EncodeDate(2023, 1, 2)), 1);
  EXPECT_EQ(DayNumberToDate(8), EncodeDate(2023, 1, 9));
  EXPECT_EQ(GlobalPeriods->PeriodNumberOfDate(EncodeDate(2023, 1, 9)).value_or(-1), 2);
  EXPECT_FALSE(GlobalPeriods->PeriodNumberOfDate(EncodeDate(2024, 6, 1)).has_value());
  EXPECT_EQ(AdministrationYearEnd(), (*GlobalPeriods)[51].EndDate);
}

TEST_F(PeriodLayout, CalculatedShowsItsText) {
  SetYear(2023);
  WriteLayout(12, "T");
  auto dm = TDMQuorvanel::Make<TDMBerekening>();
  dm->OpenTables();
  TDataSet *t = dm->Tbl_Berekening_Periode_Indeling;
  t->First();
  EXPECT_EQ(t->FieldByName("Berekend")->AsString(), "Berekend");
  t->Next();
  EXPECT_EQ(t->FieldByName("Berekend")->AsString(), "Niet");
}

TEST_F(PeriodLayout, MonthlyRebuildFollowsLeapYears) {
  for (int year : {2024, 2023}) {
    SetYear(year);
    WriteLayout(13);
    ResetPeriodState(5);
    tl::test::PayrollMessages answers;
    auto dm = TDMQuorvanel::Make<TDMBerekening>();
    dm->OpenTables();
    dm->RememberPayFrequency(1);
    dm->RebuildPeriodLayout(2);
    EXPECT_EQ(Scalar("select count(*) from TBL_BEREKENING_PERIODE_INDELING").AsInteger(), 12);
    EXPECT_EQ(Scalar("select PI_DATUM_EINDE_PERIODE from TBL_BEREKENING_PERIODE_INDELING where PI_PERIODENUMMER = 2")
                  .AsDateTime(),
              EncodeDate(year, 2, year == 2024 ? 29 : 28));
    EXPECT_EQ(Scalar("select PI_BEREKEND from TBL_BEREKENING_PERIODE_INDELING where PI_PERIODENUMMER = 1").AsString(),
              "F");
  }
}

TEST_F(PeriodLayout, FourWeeklyRebuildClosesTheYear) {
  SetYear(2023);
  WriteLayout(12);
  tl::test::PayrollMessages answers;
  auto dm = TDMQuorvanel::Make<TDMBerekening>();
  dm->OpenTables();
  dm->RememberPayFrequency(2);
  dm->RebuildPeriodLayout(1);
  auto q = NewQuery();
  q->SQL()->SetText("select PI_DATUM_BEGIN_PERIODE, PI_DATUM_EINDE_PERIODE from TBL_BEREKENING_PERIODE_INDELING "
                    "order by PI_PERIODENUMMER");
  q->Open();
  q->FetchAllRows();
  ASSERT_EQ(q->RecordCount(), 14);
  TDateTime expectedBegin = EncodeDate(2023, 1, 1);
  for (q->First(); !q->Eof(); q->Next()) {
    EXPECT_EQ(q->Fields()[0]->AsDateTime(), expectedBegin);
    expectedBegin = q->Fields()[1]->AsDateTime() + 1;
  }
  EXPECT_EQ(expectedBegin, EncodeDate(2024, 1, 1));
}

TEST_F(PeriodLayout, RebuildRefusedOrDeclinedKeepsRows) {
  SetYear(2023);
  {
    WriteLayout(13);
    tl::test::PayrollMessages answers;
    answers.Answer = awCancel;
    auto dm = TDMQuorvanel::Make<TDMBerekening>();
    dm->OpenTables();
    dm->RememberPayFrequency(1);
    EXPECT_THROW(dm->RebuildPeriodLayout(2), EAbort);
    EXPECT_EQ(Scalar("select count(*) from TBL_BEREKENING_PERIODE_INDELING").AsInteger(), 13);
  }
  {
    WriteLayout(13, "T");
    tl::test::PayrollMessages answers;
    auto dm = TDMQuorvanel::Make<TDMBerekening>();
    dm->OpenTables();
    dm->RememberPayFrequency(1);
    EXPECT_THROW(dm->RebuildPeriodLayout(2), EAbort);
    ASSERT_EQ(answers.Texts.size(), 1u);
    EXPECT_EQ(answers.Texts[0], "Periode 1 is al berekend deze optie kan niet meer worden gewijzigd");
    EXPECT_EQ(Scalar("select count(*) from TBL_BEREKENING_PERIODE_INDELING").AsInteger(), 13);
  }
}

} // namespace
