#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/controls/QvCalendarPanel.h"

namespace {

class CalendarPanel : public ::testing::Test {
protected:
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 300);
    cal = new TQvCalendarPanel(form);
    cal->SetParent(form);
    cal->OnDaySelect = [this](TObject *, TDateTime d) { chosen.push_back(d); };
    form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override { form->Free(); }
  // A left click at a client point, as the mouse gives it.
  void ClickAt(TPoint p) {
    cal->MouseDown(mbLeft, 0, p.X, p.Y);
    cal->MouseUp(mbLeft, 0, p.X, p.Y);
  }
  void ClickDay(int column, int row) { ClickAt(cal->DayCellPoint(column, row)); }
  TForm *form = nullptr;
  TQvCalendarPanel *cal = nullptr;
  std::vector<TDateTime> chosen;
};

TEST_F(CalendarPanel, TheFirstOfTheMonthStandsUnderItsWeekday) {
  cal->SetDate(10, 8, 2021); // 1 August 2021 is a Sunday
  ClickDay(7, 1);
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2021, 8, 1));
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], EncodeDate(2021, 8, 1));
  ClickDay(6, 1); // the Saturday before: the last day of July, shown in grey
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2021, 7, 31));
  EXPECT_EQ(cal->Month(), 7);
  EXPECT_EQ(chosen.size(), 1u); // stepping the month by a grey day reports nothing
  cal->SetDate(10, 8, 2021);
  cal->SetStartDay(7); // weeks start on Sunday
  ClickDay(1, 1);
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2021, 8, 1));
  ClickDay(3, 2); // Tuesday of the second week
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2021, 8, 10));
}

TEST_F(CalendarPanel, WeeksCountFromTheYearStart) {
  EXPECT_EQ(cal->WeekNumber(1, 1, 2021), 1);
  EXPECT_EQ(cal->WeekNumber(3, 1, 2021), 1);
  EXPECT_EQ(cal->WeekNumber(4, 1, 2021), 2);
  cal->YearStartAt()->SetStartMonth(7);
  EXPECT_EQ(cal->WeekNumber(1, 7, 2021), 1);
  EXPECT_EQ(cal->WeekNumber(1, 7, 2020), 1);
  EXPECT_EQ(cal->WeekNumber(30, 6, 2021), 53); // counted from 1 July 2020, a Wednesday
}

TEST_F(CalendarPanel, TheArrowsStepMonthsAndInTheChooserYears) {
  cal->SetDate(31, 1, 2024);
  const TPoint right{cal->Width() - 8, 5};
  ClickAt(right);
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2024, 2, 29));
  EXPECT_TRUE(chosen.empty());
  ClickAt({8, 5}); // back
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2024, 1, 29));
  cal->SetDate(29, 2, 2024);
  cal->SetDayMode(false);
  EXPECT_EQ(cal->CaptionText(), "2024");
  ClickAt(right);
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2025, 2, 28));
  ASSERT_EQ(chosen.size(), 1u); // a year step reports the new day
  EXPECT_EQ(chosen[0], EncodeDate(2025, 2, 28));
  // A month picked in the chooser returns to the days.
  ClickAt({cal->Width() / 4 * 2 + 5, 16 + (cal->Height() - 16) / 4 * 2 - 5}); // third column, second row: July
  EXPECT_TRUE(cal->DayMode());
  EXPECT_EQ(cal->Month(), 7);
}

TEST_F(CalendarPanel, KeysMoveTheSelectedDay) {
  std::vector<std::pair<TDateTime, TDateTime>> dateChanges, monthChanges;
  cal->OnDateChange = [&](TObject *, TDateTime a, TDateTime b) { dateChanges.push_back({a, b}); };
  cal->OnMonthChange = [&](TObject *, TDateTime a, TDateTime b) { monthChanges.push_back({a, b}); };
  cal->SetDate(31, 1, 2024);
  cal->SetFocus();
  tl::test::PressKey(cal, VK_RIGHT);
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2024, 2, 1));
  tl::test::PressKey(cal, VK_UP);
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2024, 1, 25));
  tl::test::PressKey(cal, VK_NEXT);
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2024, 2, 25));
  EXPECT_EQ(dateChanges.size(), 3u);
  ASSERT_EQ(monthChanges.size(), 1u);
  EXPECT_EQ(monthChanges[0].first, EncodeDate(2024, 1, 25));
  tl::test::PressKey(cal, VK_ESCAPE);
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2024, 1, 31)); // back to the date last set
}

TEST_F(CalendarPanel, SpecialDatesTheFirstEnabledOneWins) {
  const TDateTime d = EncodeDate(2024, 12, 25);
  cal->AddSpecialDate("Uit", "niet", d, false, false, clGreen);
  cal->AddSpecialDate("", "Kerstmis", d, true, false, clRed);
  cal->AddSpecialDate("Tweede", "ook", d, true, true, clBlue);
  TColor c = clNone;
  std::string hint, name;
  EXPECT_FALSE(cal->GetSpecialDate(d, c, hint, name)); // not shown yet
  cal->SetShowSpecialDates(true);
  ASSERT_TRUE(cal->GetSpecialDate(d, c, hint, name));
  EXPECT_EQ(c, clRed);
  EXPECT_EQ(hint, "Kerstmis");
  EXPECT_EQ(name, "Unknown");
  EXPECT_FALSE(cal->GetSpecialDate(d + 1, c, hint, name));
  cal->ClearSpecialDates();
  EXPECT_FALSE(cal->GetSpecialDate(d, c, hint, name));
}

TEST_F(CalendarPanel, ImpossibleValuesAreRefusedWithAMessage) {
  tl::test::ScriptedDialogs dialogs;
  cal->SetDate(15, 2, 2023);
  dialogs.AnswerMessage(mrOk);
  cal->SetDay(30);
  EXPECT_EQ(dialogs.Last().Text, "Invalid date");
  EXPECT_EQ(cal->SelectedDate(), EncodeDate(2023, 2, 15));
  dialogs.AnswerMessage(mrOk);
  cal->YearStartAt()->SetStartDay(32);
  EXPECT_EQ(dialogs.Last().Text, "Invalid day. Should be in [1..31]");
  EXPECT_EQ(cal->YearStartAt()->StartDay(), 1);
  dialogs.AnswerMessage(mrOk);
  cal->YearStartAt()->SetStartMonth(0);
  EXPECT_EQ(dialogs.Last().Text, "Invalid month. Should be in [1..12]");
  cal->SetStartDay(0);
  EXPECT_EQ(cal->StartDay(), 1);
  cal->SetStartDay(9);
  EXPECT_EQ(cal->StartDay(), 7);
  EXPECT_EQ(cal->NameofDays()->GetDay(8), cal->NameofDays()->GetDay(1));
  EXPECT_EQ(cal->NameofDays()->GetDay(15), "");
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(CalendarPanel, TheSelectedDayIsPaintedInTheSelectionColour) {
  cal->SetDate(10, 8, 2021);
  TBitmap bmp(cal->Width(), cal->Height());
  cal->PaintOn(bmp.Canvas());
  // 10 August 2021 is the Tuesday of the third week row.
  const TPoint p = cal->DayCellPoint(2, 3);
  int hits = 0;
  for (int dx = -6; dx <= 6; ++dx)
    if (bmp.Pixel(p.X + dx, p.Y) == cal->SelectColor()) ++hits;
  EXPECT_GT(hits, 0);
  const TPoint q = cal->DayCellPoint(2, 4);
  for (int dx = -6; dx <= 6; ++dx) EXPECT_NE(bmp.Pixel(q.X + dx, q.Y), cal->SelectColor());
}

} // namespace
