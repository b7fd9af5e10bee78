// The older data-set grid: options, nodes and multi-selection by clicks.

#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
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
