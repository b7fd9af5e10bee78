#include <gtest/gtest.h>

#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"
#include "db/un_SharedRoutinesDb.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/Frm_AanpassenPeriodeIndeling.h"

// The period division window: the year's bounds and the kind and number of periods as a user
// sets them, and the periods that division gives.
namespace {

class PeriodDivisionWindow : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    tl::db::SetAdministrationYearSource([] { return 2024; });
    Exec("delete from TBL_BEREKENING_PERIODE_INDELING");
  }
  void TearDown() override { tl::db::SetAdministrationYearSource(nullptr); }
  static std::string D(TDateTime d) { return FormatDateTime("yyyy-mm-dd", d); }
  // Adds calculation periods 0..n.
  static void CalcPeriods(int n) {
    for (int i = 0; i <= n; ++i)
      Exec("insert into TBL_BEREKENING_PERIODE_INDELING (PI_PERIODENUMMER) values (" + std::to_string(i) + ")");
  }
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(PeriodDivisionWindow, StartsOnTheYearAndTheWageDivisionAsItStands) {
  struct Case {
    int WagePeriods, Type, Count;
  } cases[] = {{12, 0, 0}, {13, 1, 1}, {14, 1, 2}};
  for (const auto &c : cases) {
    Exec("delete from TBL_BEREKENING_PERIODE_INDELING");
    CalcPeriods(c.WagePeriods);
    auto *w = TCustomForm::Create<TFrmAanpassenPeriodeIndeling>(Application);
    EXPECT_EQ(D(w->Edt_EersteLoondag->Date()), "2024-01-01");
    EXPECT_EQ(D(w->Edt_LaatsteLoondag->Date()), "2024-12-31");
    EXPECT_EQ(w->LblEersteDag->Caption(), "Eerste dag in loonjaar 2024");
    EXPECT_EQ(w->RgPeriodeType->ItemIndex(), c.Type) << c.WagePeriods;
    EXPECT_EQ(w->RgAantalPeriodes->ItemIndex(), c.Count) << c.WagePeriods;
    w->SetForBookYear(true);
    EXPECT_EQ(w->LblLaatsteDag->Caption(), "Laatste dag in boekjaar 2024");
    w->Free();
  }
}

TEST_F(PeriodDivisionWindow, AFourWeekYearIsSetAndGivesItsPeriods) {
  auto *w = TCustomForm::Create<TFrmAanpassenPeriodeIndeling>(Application);
  w->Show();
  tl::test::Click(w->RgPeriodeType->Buttons(1));
  EXPECT_EQ(w->RgAantalPeriodes->ItemIndex(), 1) << "four weeks come thirteen to a year";
  // A year starting on Monday 1 January 2024 ends 363 days later with thirteen periods.
  w->FocusControl(w->Edt_EersteLoondag);
  w->Edt_EersteLoondag->SetText("");
  tl::test::TypeText(w->Edt_EersteLoondag, "1-1-2024");
  w->FocusControl(w->Edt_LaatsteLoondag);
  tl::test::ProcessEvents();
  EXPECT_EQ(D(w->Edt_LaatsteLoondag->Date()), "2024-12-29");
  EXPECT_EQ(w->Scheme(), 3);
  EXPECT_EQ(D(w->SplitDate()), "2024-01-28");
  auto periods = w->Periods();
  ASSERT_EQ(periods->GetCount(), 13);
  auto bound = [&](int i, bool upper) {
    auto *p = periods->PeriodAt(i);
    return D(static_cast<TdocDate *>(upper ? p->GetUpperBound() : p->GetLowerBound())->GetAsDateTime());
  };
  EXPECT_EQ(bound(0, false), "2024-01-01");
  EXPECT_EQ(bound(0, true), "2024-01-28");
  EXPECT_EQ(bound(2, false), "2024-02-26");
  EXPECT_EQ(bound(2, true), "2024-03-24");
  EXPECT_EQ(bound(12, true), "2024-12-29");

  // Back to months: twelve periods, and leaving the first day gives a year of 365 days.
  tl::test::Click(w->RgPeriodeType->Buttons(0));
  EXPECT_EQ(w->RgAantalPeriodes->ItemIndex(), 0);
  w->FocusControl(w->Edt_EersteLoondag);
  w->Edt_EersteLoondag->SetText("");
  tl::test::TypeText(w->Edt_EersteLoondag, "1-7-2024");
  w->FocusControl(w->Edt_LaatsteLoondag);
  tl::test::ProcessEvents();
  EXPECT_EQ(D(w->Edt_LaatsteLoondag->Date()), "2025-06-30");
  EXPECT_EQ(w->Periods()->GetCount(), 12);
  w->Free();
}

TEST_F(PeriodDivisionWindow, OkSaysItIsNotAvailableAndChangesNothing) {
  CalcPeriods(12);
  auto *w = TCustomForm::Create<TFrmAanpassenPeriodeIndeling>(Application);
  w->Show();
  dialogs.AnswerMessage(mrOk);
  tl::test::Click(w->BtnOk);
  ASSERT_EQ(dialogs.Count(tl::DialogRequest::Message), 1);
  EXPECT_NE(dialogs.Last().Text.find("This function is currently not available"), std::string::npos);
  EXPECT_EQ(Scalar("select count(*) from TBL_BEREKENING_PERIODE_INDELING").AsInteger(), 13);
  w->Free();
}

} // namespace
