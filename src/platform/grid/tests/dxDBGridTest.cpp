// The older data-set grid: options, nodes and multi-selection by clicks.

#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridHost.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"

TEST(dxDBGridSelection, CtrlClicksCollectRowsAsBookmarksInClickOrder) {
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  form->SetBounds(0, 0, 400, 300);
  auto *table = new TkbmMemTable(form);
  table->FieldDefs().Add("CODE", ftInteger);
  table->CreateTable();
  table->Open();
  for (int i = 1; i <= 5; ++i) table->AppendRecord({i * 10});
  auto *src = new TDataSource(form);
  src->SetDataSet(table);
  auto *grid = new TdxDBGrid(form);
  grid->SetParent(form);
  grid->SetAlign(alClient);
  grid->SetDataSource(src);
  grid->CreateColumn()->SetFieldName("CODE");
  grid->SetOptions(grid->Options() | egoMultiSelect);
  grid->SetGroupPanelText("Sleep een kolom hierheen");
  form->Show();
  tl::test::Realize(form);
  EXPECT_EQ(tl::test::ShownGroupBoxText(grid), "Sleep een kolom hierheen");
  tl::test::ClickCell(grid, 3, 0);
  tl::test::ClickCell(grid, 1, 0, ssCtrl);
  ASSERT_EQ(grid->SelectedCount(), 2);
  table->GotoBookmark(grid->SelectedRows(1));
  EXPECT_EQ(table->FieldByName("CODE")->AsInteger(), 20);
  tl::test::ClickCell(grid, 0, 0);
  EXPECT_EQ(grid->SelectedCount(), 1) << "a plain click starts a new selection";
  grid->SetOptions(grid->Options() & ~egoMultiSelect);
  EXPECT_EQ(grid->SelectedCount(), 0);
  EXPECT_EQ(grid->NodeText(4, grid->ColumnByFieldName("CODE")), "50");
  form->Free();
}

namespace {
// A grid of forty rows in a small window, so that it has to scroll.
struct ScrollingGrid {
  TForm *Form = TCustomForm::Create<TForm>(nullptr);
  TkbmMemTable *Table = new TkbmMemTable(Form);
  TdxDBGrid *Grid = new TdxDBGrid(Form);
  ScrollingGrid() {
    Form->SetBounds(0, 0, 300, 200);
    Table->FieldDefs().Add("CODE", ftInteger);
    Table->CreateTable();
    Table->Open();
    for (int i = 1; i <= 40; ++i) Table->AppendRecord({i});
    Table->First();
    auto *src = new TDataSource(Form);
    src->SetDataSet(Table);
    Grid->SetParent(Form);
    Grid->SetAlign(alClient);
    Grid->SetDataSource(src);
    Grid->CreateColumn()->SetFieldName("CODE");
    Form->Show();
    tl::test::Realize(Form);
  }
  ~ScrollingGrid() { Form->Free(); }
  int Code() { return Table->FieldByName("CODE")->AsInteger(); }
};
} // namespace

TEST(dxDBGridWheel, TheWheelMovesTheFocusedRowUnlessSwitchedOff) {
  ScrollingGrid g;
  EXPECT_TRUE(g.Grid->Options() & egoMouseScroll) << "on by default";
  tl::test::ClickCell(g.Grid, 0, 0);
  tl::test::TurnWheel(g.Grid, -3); // three notches towards the user
  EXPECT_EQ(g.Grid->FocusedAbsoluteIndex(), 3);
  EXPECT_EQ(g.Code(), 4) << "the record follows the focused row";
  tl::test::TurnWheel(g.Grid, 1);
  EXPECT_EQ(g.Grid->FocusedAbsoluteIndex(), 2);
  tl::test::TurnWheel(g.Grid, 10);
  EXPECT_EQ(g.Grid->FocusedAbsoluteIndex(), 0) << "stops at the first row";
  EXPECT_EQ(g.Code(), 1);

  g.Grid->SetOptions(g.Grid->Options() & ~egoMouseScroll);
  const int top = tl::grid::GridWidgetTopRow(g.Grid->TableWidget());
  tl::test::TurnWheel(g.Grid, -3);
  EXPECT_EQ(g.Grid->FocusedAbsoluteIndex(), 0) << "switched off, the wheel leaves the focused row";
  EXPECT_EQ(g.Code(), 1);
  EXPECT_GT(tl::grid::GridWidgetTopRow(g.Grid->TableWidget()), top) << "and scrolls the rows instead";
}
