// The year and month planners: days selected across a month end and a year end, items of whole
// days bound to rows, colours and hints per day.

#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/planner/Calendar.h"
#include "platform/planner/PlannerTestKit.h"
#include "platform/print/Printers.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"

using tl::test::CellPoint;
using tl::test::DragInPlanner;

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

class CalendarTest : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = TCustomForm::Create<TForm>(nullptr);
    FForm->SetBounds(0, 0, 1000, 600);
    FTable = new TkbmMemTable(FForm);
    FTable->FieldDefs().Add("VRE_ID", ftInteger);
    FTable->FieldDefs().Add("VRE_STARTDATUM", ftDateTime);
    FTable->FieldDefs().Add("VRE_EINDDATUM", ftDateTime);
    FTable->FieldDefs().Add("VRE_OMSCHRIJVING", ftString, 40);
    FTable->CreateTable();
    FTable->Open();
    FData = new TDataSource(FForm);
    FData->SetDataSet(FTable);
    FSource = new TDBDaySource(FForm);
    FSource->SetKeyField("VRE_ID");
    FSource->SetStartTimeField("VRE_STARTDATUM");
    FSource->SetEndTimeField("VRE_EINDDATUM");
    FSource->SetNotesField("VRE_OMSCHRIJVING");
    FSource->SetDataSource(FData);
    FSource->OnCreateKey = [this](TObject *, TPlannerItem *, std::string &key) { key = std::to_string(++FLastId); };
  }
  void TearDown() override { FForm->Free(); }

  template <class T> T *Make() {
    auto *p = new T(FForm);
    p->SetParent(FForm);
    p->SetBounds(0, 0, 980, 580);
    p->SetItemSource(FSource);
    FForm->Show();
    tl::test::Realize(FForm);
    return p;
  }
  TYearPlanner *Year(int year, int startMonth = 1, int months = 12) {
    auto *p = Make<TYearPlanner>();
    p->SetSlotSize(28);
    p->SetPositionSize(30);
    p->SetYear(year);
    p->SetStartMonth(startMonth);
    p->SetMonthCount(months);
    return p;
  }
  TPoint DayPoint(TCalendarPlanner *p, TDateTime day) {
    int pos, slot;
    EXPECT_TRUE(p->CellOfDate(day, pos, slot));
    return CellPoint(p, pos, slot);
  }

  TForm *FForm = nullptr;
  TkbmMemTable *FTable = nullptr;
  TDataSource *FData = nullptr;
  TDBDaySource *FSource = nullptr;
  int FLastId = 0;
};

} // namespace

TEST_F(CalendarTest, YearPlannerSelectsDaysAcrossAMonthEndAndMakesAnItemOfThem) {
  TYearPlanner *p = Year(2024);
  TDateTime first = 0, last = 0;
  p->OnDaysSelected = [&](TObject *, TDateTime a, TDateTime b) {
    first = a;
    last = b;
  };
  DragInPlanner(p, DayPoint(p, D(2024, 1, 30)), DayPoint(p, D(2024, 2, 2)));
  EXPECT_EQ(D(2024, 1, 30), first);
  EXPECT_EQ(D(2024, 2, 2), last);
  int pos, slot;
  struct Case {
    TDateTime day;
    bool selected;
  } cases[] = {{D(2024, 1, 29), false}, {D(2024, 1, 30), true}, {D(2024, 1, 31), true},
               {D(2024, 2, 1), true},   {D(2024, 2, 2), true},  {D(2024, 2, 3), false}};
  for (const Case &c : cases) {
    ASSERT_TRUE(p->CellOfDate(c.day, pos, slot));
    EXPECT_EQ(c.selected, p->CellInSelection(pos, slot)) << FormatDateTime("dd-mm-yyyy", c.day);
  }

  tl::test::PressKey(p, VK_INSERT);
  ASSERT_EQ(1, FTable->RecordCount());
  EXPECT_EQ(D(2024, 1, 30), FTable->FieldByName("VRE_STARTDATUM")->AsDateTime());
  EXPECT_EQ(D(2024, 2, 3), FTable->FieldByName("VRE_EINDDATUM")->AsDateTime());
  // The item lies in two month rows.
  ASSERT_EQ(1, p->ItemCount());
  EXPECT_EQ(2u, p->ItemRects(p->Items(0)).size());

  // A cell without a day (30 February) selects nothing.
  tl::test::ClickInPlanner(p, DayPoint(p, D(2024, 1, 10)));
  EXPECT_TRUE(p->HasDaySelection());
  TPoint none = CellPoint(p, 1, 29);
  EXPECT_EQ(0, p->DateOfCell(1, 29));
  tl::test::ClickInPlanner(p, none);
  EXPECT_FALSE(p->HasDaySelection());
  tl::test::PressKey(p, VK_INSERT);
  EXPECT_EQ(1, FTable->RecordCount());
}

TEST_F(CalendarTest, SelectionCrossesTheYearEnd) {
  // Thirteen months from December, as the year card shows a year that starts in December.
  TYearPlanner *p = Year(2023, 12, 13);
  DragInPlanner(p, DayPoint(p, D(2023, 12, 30)), DayPoint(p, D(2024, 1, 2)));
  EXPECT_EQ(D(2023, 12, 30), p->SelFirstDay());
  EXPECT_EQ(D(2024, 1, 2), p->SelLastDay());

  // With the keyboard from 30 December of a calendar year: the next year comes into view and
  // the selection runs on.
  TYearPlanner *q = Year(2024);
  tl::test::ClickInPlanner(q, DayPoint(q, D(2024, 12, 30)));
  for (int i = 0; i < 3; ++i) tl::test::PressKey(q, VK_RIGHT, ssShift);
  EXPECT_EQ(D(2024, 12, 30), q->SelFirstDay());
  EXPECT_EQ(D(2025, 1, 2), q->SelLastDay());
  EXPECT_EQ(2025, q->Year());

  // The month planner shows the last days of the month before: January 2025 from 30 December.
  auto *m = Make<TMonthPlanner>();
  m->SetMonth(2025, 1);
  EXPECT_EQ(D(2024, 12, 30), m->DateOfCell(0, 0));
  DragInPlanner(m, DayPoint(m, D(2024, 12, 31)), DayPoint(m, D(2025, 1, 8)));
  EXPECT_EQ(D(2024, 12, 31), m->SelFirstDay());
  EXPECT_EQ(D(2025, 1, 8), m->SelLastDay());
  tl::test::PressKey(m, VK_DOWN);
  EXPECT_EQ(D(2025, 1, 15), m->SelFirstDay());
  EXPECT_EQ(m->SelFirstDay(), m->SelLastDay());
}

TEST_F(CalendarTest, ItemsOfRowsMoveAndResizeByWholeDays) {
  FTable->AppendRecord({Variant(1), Variant::FromDate(D(2024, 3, 4)), Variant::FromDate(D(2024, 3, 7)), Variant("Vakantie")});
  FLastId = 1;
  TYearPlanner *p = Year(2024);
  ASSERT_EQ(1, p->ItemCount());
  TPlannerItem *item = p->Items(0);
  EXPECT_EQ("Vakantie", item->Text()->Strings(0));
  bool refuse = false;
  p->BeforeItemUpdate = [&](TObject *, TPlannerItem *, TDateTime, TDateTime, int, bool &allow) { allow = !refuse; };
  // Drag the first day onto 11 March: three days from the 11th.
  DragInPlanner(p, tl::test::ItemPoint(p, item), DayPoint(p, D(2024, 3, 11)));
  EXPECT_EQ(D(2024, 3, 11), FTable->FieldByName("VRE_STARTDATUM")->AsDateTime());
  EXPECT_EQ(D(2024, 3, 14), FTable->FieldByName("VRE_EINDDATUM")->AsDateTime());
  // Its end edge to the 15th: the last day is the 15th.
  DragInPlanner(p, tl::test::ItemPoint(p, item, true), DayPoint(p, D(2024, 3, 15)));
  EXPECT_EQ(D(2024, 3, 16), FTable->FieldByName("VRE_EINDDATUM")->AsDateTime());
  tl::test::PressKey(p, VK_RIGHT, ssCtrl);
  EXPECT_EQ(D(2024, 3, 12), FTable->FieldByName("VRE_STARTDATUM")->AsDateTime());
  refuse = true;
  tl::test::PressKey(p, VK_RIGHT, ssCtrl);
  EXPECT_EQ(D(2024, 3, 12), FTable->FieldByName("VRE_STARTDATUM")->AsDateTime());
  EXPECT_EQ(D(2024, 3, 12), item->ItemStartTime());
}

TEST_F(CalendarTest, DaysCarryColoursCaptionsAndHints) {
  TYearPlanner *p = Year(2024);
  p->SetDayColor(D(2024, 12, 25), clSilver);
  p->SetDayCaption(D(2024, 12, 25), "F");
  p->SetDayHint(D(2024, 12, 25), "Eerste Kerstdag");
  int pos, slot;
  ASSERT_TRUE(p->CellOfDate(D(2024, 12, 25), pos, slot));
  EXPECT_EQ(11, pos);
  EXPECT_EQ(24, slot);
  EXPECT_EQ(clSilver, p->CellColor(pos, slot));
  EXPECT_EQ("F", p->CellText(pos, slot));
  TPoint at = DayPoint(p, D(2024, 12, 25));
  EXPECT_EQ("Eerste Kerstdag", p->HintAtPoint(at.X, at.Y));
  // A Saturday without a mark has the weekend colour; a weekday none.
  ASSERT_TRUE(p->CellOfDate(D(2024, 12, 28), pos, slot));
  EXPECT_EQ(p->WeekendColor(), p->CellColor(pos, slot));
  ASSERT_TRUE(p->CellOfDate(D(2024, 12, 27), pos, slot));
  EXPECT_EQ(clWindow, p->CellColor(pos, slot));
  // A background item (as the year card puts holidays) tells its hint too.
  TPlannerItem *holiday = p->AddItem(D(2024, 5, 9), D(2024, 5, 10), 0);
  holiday->SetBackground(true);
  holiday->SetHint("Hemelvaartsdag");
  at = DayPoint(p, D(2024, 5, 9));
  EXPECT_EQ("Hemelvaartsdag", p->HintAtPoint(at.X, at.Y));
  EXPECT_EQ(nullptr, p->ItemAtPoint(at.X, at.Y));
  p->ClearDayMarks();
  EXPECT_EQ(clNone, p->DayColor(D(2024, 12, 25)));
}

TEST_F(CalendarTest, TheYearIsPrintedOnOnePage) {
  TYearPlanner *p = Year(2024);
  p->SetDayColor(D(2024, 12, 25), clSilver);
  auto printer = std::make_unique<TPrinter>();
  printer->SetOutput(pouPreview);
  tl::test::ScriptedDialogs dialogs;
  dialogs.OnModal([](TCustomForm *) {});
  EXPECT_EQ(1, p->Render(printer.get(), "Jaaroverzicht 2024"));
  EXPECT_EQ(1, printer->PageCount());
  EXPECT_EQ(1, dialogs.Count(tl::DialogRequest::Modal));
}
