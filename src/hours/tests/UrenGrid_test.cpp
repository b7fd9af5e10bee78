// The hour grid over a memory table of hour lines, driven as a user drives it: lines drawn and
// typed, split at midnight, refused past 24 hours, on the last day, over other lines and on
// signed-off weeks; selected, copied, pasted, moved and deleted; the time bar's zoom and scroll.

#include <gtest/gtest.h>

#include <cmath>

#include "db/testing/AdministrationFixture.h"
#include "hours/unUrenGrid.h"
#include "platform/db/kbmMemTable.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"

using namespace tl::test;

namespace {

const TDateTime Jan1 = EncodeDate(2024, 1, 1); // a Monday

class HourGrid : public TAdministrationFixture {
protected:
  void SetUp() override {
    form = TCustomForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 1200, 500);
    lines = new TkbmMemTable(form);
    for (const char *f : {"UH_ID", "UH_WNM", "UH_PROJECT", "UH_EXPORT", "UH_TYPEWERK", "Color", "TextColor", "EDIT"})
      lines->FieldDefs().Add(f, ftInteger);
    for (const char *f : {"UH_DATUM", "UH_VAN", "UH_TOT", "UH_UREN", "UH_PERCENTAGE"}) lines->FieldDefs().Add(f, ftFloat);
    lines->CreateTable();
    lines->Open();
    grid = new TUrenGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 1180, 480);
    grid->HoursData = lines;
    grid->Viewmode = 1;
    grid->CurrentEmployee = 1001;
    grid->ProjectRelId = 101;
    grid->StartDatum = Jan1;
    grid->EndDatum = Jan1 + 6;
    grid->PeriodDays = 7;
    grid->OnShowMessage = [this](const std::string &m) { messages.push_back(m); };
    grid->OnShowError = [this](const std::string &m) { messages.push_back(m); };
    grid->OnGetWeekandPeriod = [](TDateTime d, int &week, int &period) {
      week = WeekOfTheYear(d);
      period = MonthOf(d);
    };
    form->Show();
    ProcessEvents();
    grid->RebuildRows();
  }
  void TearDown() override { form->Free(); }
  void Drag(int row, int from, int to) {
    const TPoint a = grid->PointOf(row, from), b = grid->PointOf(row, to);
    grid->MouseDown(mbLeft, 0, a.X, a.Y);
    grid->MouseMove(0, b.X, b.Y);
    grid->MouseUp(mbLeft, 0, b.X, b.Y);
  }
  void Type(const std::string &text) {
    TypeText(grid, text);
    PressKey(grid, VK_RETURN);
  }
public:
  // (day offset, start minute, end minute, hours) of every line.
  struct Line {
    int day, from, to;
    double hours;
    bool operator==(const Line &o) const {
      return day == o.day && from == o.from && to == o.to && std::fabs(hours - o.hours) < 1e-6;
    }
  };
  std::vector<Line> Lines() {
    std::vector<Line> out;
    for (lines->First(); !lines->Eof(); lines->Next())
      out.push_back({static_cast<int>(lines->FieldByName("UH_DATUM")->AsFloat() - Jan1),
                     static_cast<int>(std::lround(lines->FieldByName("UH_VAN")->AsFloat() * 1440)),
                     static_cast<int>(std::lround(lines->FieldByName("UH_TOT")->AsFloat() * 1440)),
                     lines->FieldByName("UH_UREN")->AsFloat()});
    std::sort(out.begin(), out.end(), [](const Line &a, const Line &b) { return a.day != b.day ? a.day < b.day : a.from < b.from; });
    return out;
  }

protected:
  TForm *form = nullptr;
  TkbmMemTable *lines = nullptr;
  TUrenGrid *grid = nullptr;
  std::vector<std::string> messages;
};

std::ostream &operator<<(std::ostream &os, const HourGrid::Line &l) {
  return os << "{dag " << l.day << " " << l.from << "-" << l.to << " " << l.hours << " u}";
}

TEST_F(HourGrid, ADragMakesALineInStepsOfTheSnapUnit) {
  ASSERT_EQ(grid->RowCount() - 1, 7); // a row per day
  Drag(1, 8 * 60 + 7, 10 * 60 + 52);
  EXPECT_EQ(Lines(), (std::vector<Line>{{0, 480, 645, 2.75}}));
  EXPECT_EQ(lines->FieldByName("EDIT")->AsInteger(), 1);
  Drag(2, 600, 600); // a click
  Drag(2, 600, 500); // to the left
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(grid->Modified);
  EXPECT_DOUBLE_EQ(grid->TotalHours, 2.75);
}

TEST_F(HourGrid, TypedLengthsFollowTheStart) {
  const TPoint at = grid->PointOf(1, 13 * 60);
  grid->MouseDown(mbLeft, 0, at.X, at.Y);
  grid->MouseUp(mbLeft, 0, at.X, at.Y);
  Type("2");
  Type("*7.5");
  Type("4");
  EXPECT_EQ(Lines(), (std::vector<Line>{{0, 780, 900, 2}, {1, 450, 690, 4}}));
  EXPECT_DOUBLE_EQ(TUrenGrid::ParseTypedTime("7:30", TUrenGrid::tmMinute) * 24, 7.5);
  EXPECT_DOUBLE_EQ(TUrenGrid::ParseTypedTime("7.30", TUrenGrid::tmMinute) * 24, 7.5);
  EXPECT_DOUBLE_EQ(TUrenGrid::ParseTypedTime("7:30", TUrenGrid::tmDigital) * 24, 7.3);
  EXPECT_EQ(TUrenGrid::ParseTypedTime("acht", TUrenGrid::tmDigital), 0);
}

TEST_F(HourGrid, ABlockPastMidnightGoesOnTheNextDayButNotPastThePeriod) {
  grid->EditRow = grid->CurrentRow = 1;
  Type("*22");
  Type("4");
  EXPECT_EQ(Lines(), (std::vector<Line>{{0, 1320, 1440, 2}, {1, 0, 120, 2}}));
  grid->EditRow = grid->CurrentRow = grid->RowOfHour(static_cast<int>(Jan1) + 6, 1001, 0);
  ASSERT_GT(grid->CurrentRow, 0);
  Type("*22");
  Type("4");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "U kunt op de laatste dag van de periode na 22,00 niet meer dan 2,00 uren invoeren ");
  EXPECT_EQ(Lines().size(), 2u);
  Type("*0");
  Type("24");
  EXPECT_EQ(messages.back(), "Het is niet toegstaan meer dan 24 uur in te voeren");
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(HourGrid, OverlapsAreRefusedTouchingIsNot) {
  Drag(1, 480, 720);
  Drag(1, 600, 780);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "De ingevoerde uren overlappen reeds eerder ingevoerde uren !");
  Drag(1, 720, 780);
  EXPECT_EQ(Lines().size(), 2u);
  grid->AllowOverlappingHours = true;
  grid->OnConfirm = [](const std::string &q) { return q == "Do you want to copy over the existing items" && false; };
  Drag(1, 500, 540);
  EXPECT_EQ(Lines().size(), 2u);
  const struct {
    double a, b, c, d;
    bool overlap;
  } cases[] = {{0.3, 0.5, 0.3, 0.5, true},  {0.3, 0.5, 0.2, 0.6, true},   {0.3, 0.5, 0.35, 0.4, true},
               {0.3, 0.5, 0.2, 0.4, true},  {0.3, 0.5, 0.4, 0.6, true},   {0.3, 0.5, 0.5, 0.6, false},
               {0.3, 0.5, 0.1, 0.3, false},
               // An end of exactly 1.0 is the next date: such a line overlaps nothing of its own
               // day, which is why new lines end at 23:59:51 instead.
               {0.5, 1.0, 0.6, 0.7, false}};
  for (const auto &c : cases)
    EXPECT_EQ(TUrenGrid::TimesOverlap(100 + c.a, 100 + c.b, 100 + c.c, 100 + c.d), c.overlap) << c.a << " " << c.c;
}

TEST_F(HourGrid, SignedOffHoursRefuseEveryChange) {
  Exec("delete from TBL_AFGEMELDE_UREN");
  Drag(1, 480, 720);
  grid->SetUseBlockedHours(true);
  grid->BlockHours(true, 1);
  EXPECT_EQ(Scalar("select count(*) from TBL_AFGEMELDE_UREN where AUN_WERKNEMERNUMMER = 1001 and AUN_GEBOUWNUMMER = 101")
                .AsInteger(),
            1);
  grid->BlockHours(true, 1); // a key already blocked is not written twice
  EXPECT_EQ(Scalar("select count(*) from TBL_AFGEMELDE_UREN").AsInteger(), 1);
  Drag(1, 780, 840);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "De uren van deze werknemer voor dit project zijn afgemeld, U kunt niets meer wijzigen!");
  PressKey(grid, 'A', ssCtrl);
  PressKey(grid, VK_DELETE);
  EXPECT_EQ(Lines().size(), 1u) << "a blocked line stays";
  grid->BlockHours(true, 2);
  EXPECT_EQ(Scalar("select count(*) from TBL_AFGEMELDE_UREN").AsInteger(), 0);
  Drag(1, 780, 840);
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(HourGrid, LinesAreCopiedMovedResizedAndDeletedWithTheKeyboard) {
  Drag(1, 480, 720);
  PressKey(grid, 'A', ssCtrl);
  PressKey(grid, 'C', ssCtrl);
  grid->CurrentRow = 3;
  PressKey(grid, 'V', ssCtrl);
  EXPECT_EQ(Lines(), (std::vector<Line>{{0, 480, 720, 4}, {2, 480, 720, 4}}));
  grid->ClearSelection();
  const TPoint at = grid->PointOf(1, 600);
  grid->MouseDown(mbLeft, ssCtrl, at.X, at.Y);
  grid->MouseUp(mbLeft, ssCtrl, at.X, at.Y);
  ASSERT_EQ(grid->SelectedIds.size(), 1u);
  PressKey(grid, VK_LEFT, ssCtrl); // 15 minutes earlier
  PressKey(grid, VK_RIGHT, ssAlt); // 15 minutes longer
  EXPECT_EQ(Lines()[0], (Line{0, 465, 720, 4.25}));
  PressKey(grid, VK_DELETE);
  EXPECT_EQ(Lines(), (std::vector<Line>{{2, 480, 720, 4}}));
}

TEST_F(HourGrid, TheTimeBarZoomsAndScrollsWithinTheDay) {
  EXPECT_FALSE(grid->ScrollTimeWindow(grid->TimeColumn, 60)) << "the whole day is shown at zoom level 1";
  EXPECT_EQ(grid->FirstMinute, 0);
  grid->ChangeZoom(10);
  EXPECT_EQ(grid->ZoomLevel, 4);
  EXPECT_TRUE(grid->ScrollTimeWindow(grid->TimeColumn, 100000));
  EXPECT_EQ(grid->LastMinute, 1440);
  EXPECT_GT(grid->FirstMinute, 1200);
  EXPECT_EQ(grid->MinuteAtX(grid->TimeColumn, grid->XOfMinute(grid->TimeColumn, 1380)), 1380);
  grid->ChangeZoom(-10);
  EXPECT_EQ(grid->ZoomLevel, 1);
  EXPECT_EQ(grid->FirstMinute, 0);
}

} // namespace
