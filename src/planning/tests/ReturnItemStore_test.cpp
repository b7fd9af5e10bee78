// The record list against a real administration, the description texts and the pattern editor.
#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "planning/frm_BaseTerugkeerpatroon.h"
#include "planning/un_ReturnItemFormat.h"
#include "planning/un_TerugkeerList.h"
#include "platform/db/DB.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"

namespace {

using tl::test::Click;

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

class ReturnItemStore : public tl::test::TAdministrationFixture {};

TEST_F(ReturnItemStore, AWeeklyRecordIsInsertedWithItsDayTextAndTheOtherPeriodsCleared) {
  TTerugkeerList list;
  TTerugkeerItem it = TTerugkeerList::NewItem();
  it.RelatieID = 55;
  it.KindID = 101;
  it.HeleDag = false;
  it.DatumVan = Day(2026, 3, 2);
  it.TijdVan = 7.0 / 24;
  it.TijdTot = 9.0 / 24;
  it.TerugkeerPeriode = rppWeekly;
  it.ElkeNWeken = 2;
  it.WelkeDagen = TextToWeekDays("0010100"); // Tuesday and Thursday
  it.Uren = 3;
  list.Add(it);
  list.SaveItems();
  int id = list.GetItem(0).ID;
  ASSERT_GT(id, 0);
  EXPECT_EQ(list.InsertedIDs().count(id), 1u);
  std::string r = "select %s from TBL_RETURN_ITEM where RI_ID = " + std::to_string(id);
  auto col = [&](const std::string &c) { return Scalar(Format(r, {c})); };
  EXPECT_EQ(col("RI_WEEKDAYS").AsString(), "0010100");
  for (const char *c : {"RI_DAY_KIND", "RI_EVERY_N_DAYS", "RI_MONTH_KIND", "RI_DAY_OF_MONTH", "RI_DAY_TYPE_OF_MONTH",
                        "RI_RETURNDAY_OF_MONTH", "RI_EVERY_N_MONTHS"})
    EXPECT_EQ(col(c).AsInteger(), -1) << c;
  // Hours a week: 3 on two days every 2 weeks; a month 13/3 of that.
  EXPECT_DOUBLE_EQ(col("RI_HOURSAWEEK").AsFloat(), 3.0);
  EXPECT_NEAR(col("RI_HOURSMONTHLY").AsFloat(), 13.0, 1e-9);
  EXPECT_EQ(col("RI_STARTSEASON").AsDateTime(), Day(1900, 4, 1));
  // Read back, the record expands as it was stored.
  TTerugkeerList again;
  ASSERT_EQ(again.LoadFor(55, 101), 0);
  TQVPlanItems days;
  TTerugkeerList::ExpandItem(again.GetItem(0), Day(2026, 3, 1), Day(2026, 3, 31), days);
  std::vector<int> dates;
  for (const auto &d : days)
    dates.push_back(d.Date - static_cast<int>(Day(2026, 3, 1)) + 1);
  EXPECT_EQ(dates, (std::vector<int>{3, 5, 17, 19, 31}));
  EXPECT_EQ(days[0].Week, 10);
  EXPECT_EQ(days[0].Day, 1) << "Tuesday";
}

TEST_F(ReturnItemStore, ARecordWhoseIdHasNoRowIsInsertedUnderThatId) {
  TTerugkeerList list;
  TTerugkeerItem it = TTerugkeerList::NewItem();
  it.ID = 9301;
  it.RelatieID = 56;
  it.KindID = 103;
  it.Parent = 77;
  it.Functie = 12;
  it.DatumVan = Day(2026, 1, 1);
  it.TerugkeerPeriode = rppDaily;
  it.DagType = rpdtWorkingDays;
  list.Add(it);
  list.SaveItems();
  EXPECT_EQ(list.GetItem(0).ID, 9301);
  EXPECT_EQ(Scalar("select RI_PARENT_ID from TBL_RETURN_ITEM where RI_ID = 9301").AsInteger(), 77);
  EXPECT_EQ(Scalar("select RI_FUNCTION from TBL_RETURN_ITEM where RI_ID = 9301").AsInteger(), 12);
  EXPECT_EQ(Scalar("select RI_DAY_KIND from TBL_RETURN_ITEM where RI_ID = 9301").AsInteger(), 1);
  TTerugkeerList again;
  again.LoadFor(56, 103);
  ASSERT_EQ(again.Count(), 1);
  EXPECT_EQ(again.GetItem(0).WelkeDagen, WorkingDays) << "working days read back as Monday to Friday";
}

TEST_F(ReturnItemStore, AnEndDateWithoutTermIsStoredAsEndingOnTheDate) {
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND, RI_RETURN_TERM, RI_DATE_UNTIL) values "
       "(9001, 1, 101, 0, '05/31/2026')");
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND, RI_RETURN_TERM, RI_DATE_UNTIL) values "
       "(9002, 1, 101, 0, '12/30/1899')");
  EXPECT_EQ(Scalar("select RI_RETURN_TERM from TBL_RETURN_ITEM where RI_ID = 9001").AsInteger(), 2);
  EXPECT_EQ(Scalar("select RI_RETURN_TERM from TBL_RETURN_ITEM where RI_ID = 9002").AsInteger(), 0);
}

TEST_F(ReturnItemStore, DeletingATaskItemTakesItsDirectChildrenOnly) {
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE_KIND, RI_PARENT_ID) values (9101, 101, 0)");
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE_KIND, RI_PARENT_ID) values (9102, 103, 9101)");
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE_KIND, RI_PARENT_ID, RI_RPL_PARENT) values (9103, 104, 9102, 9102)");
  TTerugkeerList list;
  list.DeleteItem(9101);
  EXPECT_EQ(Scalar("select count(*) from TBL_RETURN_ITEM where RI_ID in (9101, 9102)").AsInteger(), 0);
  EXPECT_EQ(Scalar("select count(*) from TBL_RETURN_ITEM where RI_ID = 9103").AsInteger(), 1);
}

TEST_F(ReturnItemStore, APatternLoadsItsItemsAndOrdersThem) {
  TTerugkeerList list;
  for (const char *days : {"0010000", "0100000"}) {
    TTerugkeerItem it = TTerugkeerList::NewItem();
    it.RelatieID = 57;
    it.KindID = 1;
    it.DatumVan = Day(2026, 1, 5);
    it.TerugkeerPeriode = rppWeekly;
    it.ElkeNWeken = 1;
    it.WelkeDagen = TextToWeekDays(days);
    it.Beschikbaarheid.ID = 1;
    list.Add(it);
  }
  list.SaveItems();
  TReturnPattern pattern;
  pattern.LoadFor(57, 1);
  ASSERT_EQ(pattern.Count(), 2);
  EXPECT_EQ(pattern.Items[1].CompareTo(pattern.Items[0]), 0) << "0100000 before 0010000";
  EXPECT_EQ(pattern.Items[0].CompareTo(pattern.Items[1]), 2);
  EXPECT_EQ(pattern.Items[0].CompareTo(pattern.Items[0]), 1);
  std::string kind;
  TReturnItemFormat().AvailabilityText(pattern.Items[0], kind);
  EXPECT_EQ(kind, "Werktijd");
  TQVPlanItems days;
  TTerugkeerList::ExpandWeeks(list.GetItem(1), days, Day(2026, 1, 1), Day(2026, 1, 14));
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].Date, static_cast<int>(Day(2026, 1, 5)));
  EXPECT_EQ(days[0].Day, 1) << "Monday, counted from Sunday 0";
}

TEST(ReturnItemTexts, DescribePeriodTermAndTimes) {
  TReturnItemFormat f;
  TReturnItem r;
  std::string t;
  r.ReturnPeriod = rppWeekly;
  r.EveryNWeeks = 2;
  r.Weekdays = TextToWeekDays("0010010");
  f.PeriodText(r, t);
  EXPECT_EQ(t, "2 wekelijks op:  dinsdag, vrijdag");
  r.ReturnPeriod = rppMonthly;
  r.MonthType = rpmtSpecifiedDayOfMonthN;
  r.DayTypeOfMonth = rpmsdLast;
  r.ReturnDayOfMonth = rpdFriday;
  r.EveryNMonths = 1;
  f.PeriodText(r, t);
  EXPECT_EQ(t, "De laatste vrijdag van elke 1 maanden");
  r.ReturnPeriod = rppDaily;
  r.DayType = rpdtEveryNDays;
  r.EveryNDays = 1;
  f.PeriodText(r, t);
  EXPECT_EQ(t, "elke dag");
  r.ReturnPeriod = rppNDays;
  t = "unchanged";
  f.PeriodText(r, t);
  EXPECT_EQ(t, "unchanged") << "a cycle has no period text";
  r.ReturnTerm = rptEndAfterNTimes;
  r.StopsAfterNTimes = 4;
  f.TermText(r, t);
  EXPECT_EQ(t, "na 4 keer");
  r.AllDay = false;
  r.TimeFrom = EncodeTime(8, 5, 0, 0);
  r.TimeUntil = EncodeTime(9, 30, 0, 0);
  f.TimeText(r, true, t);
  EXPECT_EQ(t, "van 08:05:00 tot 09:30:00");
  f.TimeText(r, false, t);
  EXPECT_EQ(t, "van 08:05:00 tot 9:30:00");
}

class PatternEditor : public tl::test::TAdministrationFixture {
protected:
  tl::test::ScriptedDialogs dialogs;
  TfrmBaseTerugkeerPatroon *Make() {
    auto *e = TForm::Create<TfrmBaseTerugkeerPatroon>(Application);
    e->AvailabilityGroup = "HLBSTP";
    return e;
  }
};

TEST_F(PatternEditor, TimesAcrossMidnightGiveTheHoursOfTheNight) {
  auto *e = Make();
  dialogs.OnModal([](TCustomForm *f) {
    auto *ed = static_cast<TfrmBaseTerugkeerPatroon *>(f);
    Click(ed->rdbTijd);
    ed->edtTijdVan->SetText("22:00");
    ed->edtTijdTot->SetText("6:00");
    EXPECT_EQ(ed->edtUren->Text(), "8");
    ed->cmbItemType->SetItemIndex(0);
    Click(ed->btnOk);
  });
  ASSERT_EQ(e->ShowModal(), mrOk);
  e->GatherValues();
  EXPECT_DOUBLE_EQ(e->PlanHours, 8);
  EXPECT_EQ(e->ReturnPeriod, rppWeekly);
  EXPECT_EQ(e->Weekdays, TextToWeekDays("0100000")) << "a new pattern is weekly on Monday";
  EXPECT_EQ(e->AvailabilityTypeID, 1);
  e->Free();
}

TEST_F(PatternEditor, RefusesAWeekWithoutDaysAndAnEndOnTheStart) {
  auto *e = Make();
  dialogs.OnModal([](TCustomForm *f) {
    auto *ed = static_cast<TfrmBaseTerugkeerPatroon *>(f);
    ed->cmbItemType->SetItemIndex(0);
    for (auto *c : ed->chkWeekday)
      c->SetChecked(false);
    Click(ed->btnOk);
    EXPECT_EQ(ed->ModalResult(), mrNone) << "no day: the dialog stays";
    ed->chkWeekday[wdWednesday]->SetChecked(true);
    ed->edtStart->SetDate(EncodeDate(2026, 3, 10));
    Click(ed->rdbEindigtOp);
    ed->edtEinde->SetDate(EncodeDate(2026, 3, 10));
    Click(ed->btnOk); // the close is refused: the end lies on the start
  });
  dialogs.AnswerMessage(mrOk);
  dialogs.AnswerMessage(mrOk);
  EXPECT_NE(e->ShowModal(), mrOk);
  std::vector<std::string> messages;
  for (const auto &r : dialogs.Requests())
    if (r.kind == tl::DialogRequest::Message)
      messages.push_back(r.Text);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("minimaal 1 dag"), std::string::npos) << messages[0];
  EXPECT_NE(messages[1].find("De einddatum van het terugkeerpatroon"), std::string::npos) << messages[1];
  e->Free();

  auto *again = Make();
  dialogs.OnModal([](TCustomForm *f) {
    auto *ed = static_cast<TfrmBaseTerugkeerPatroon *>(f);
    ed->cmbItemType->SetItemIndex(0);
    ed->chkWeekday[wdMonday]->SetChecked(false);
    ed->chkWeekday[wdWednesday]->SetChecked(true);
    ed->edtStart->SetDate(EncodeDate(2026, 3, 10));
    Click(ed->rdbEindigtOp);
    ed->edtEinde->SetDate(EncodeDate(2026, 6, 30));
    Click(ed->btnOk);
  });
  ASSERT_EQ(again->ShowModal(), mrOk);
  again->GatherValues();
  EXPECT_EQ(again->ReturnTerm, rptEndOnDate);
  EXPECT_EQ(again->DateUntil, EncodeDate(2026, 6, 30));
  EXPECT_EQ(again->Weekdays, TextToWeekDays("0001000"));
  again->Free();
}

TEST_F(PatternEditor, AStoredCycleComesBackThroughTheEditor) {
  TTerugkeerList list;
  TTerugkeerItem it = TTerugkeerList::NewItem();
  it.DatumVan = Day(2026, 1, 5);
  it.TerugkeerPeriode = rppNDays;
  it.ElkeNDagen = 14;
  it.ElkeNWeken = 1;
  it.NDagen = TextToNDays("11111001111100", 14);
  it.Beschikbaarheid.ID = 1;
  list.Add(it);
  auto *e = Make();
  list.ShowInEditor(0, e);
  dialogs.OnModal([](TCustomForm *f) {
    auto *ed = static_cast<TfrmBaseTerugkeerPatroon *>(f);
    EXPECT_TRUE(ed->rbNDagen->Checked());
    EXPECT_TRUE(ed->chkday[7]->Checked());
    EXPECT_FALSE(ed->chkday[5]->Checked());
    EXPECT_FALSE(ed->chkday[20]->Visible()) << "only the 14 days of the cycle are shown";
    ed->chkday[13]->SetChecked(true);
    Click(ed->btnOk);
  });
  ASSERT_EQ(e->ShowModal(), mrOk);
  list.StoreFromEditor(e, 0);
  EXPECT_EQ(NDaysToText(list.GetItem(0).NDagen, 14), "11111001111101");
  EXPECT_EQ(list.GetItem(0).ElkeNDagen, 14);
  e->Free();
}

} // namespace
