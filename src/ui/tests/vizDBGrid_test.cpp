#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/vizDBGrid.h"

namespace {

// A list window's grid over codes and names; codes 7 twice.
class SelectionDataGrid : public ::testing::Test {
protected:
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    table = new TkbmMemTable(form);
    table->FieldDefs().Add("CODE", ftInteger);
    table->FieldDefs().Add("NAAM", ftString, 30);
    table->CreateTable();
    table->Open();
    for (auto &[code, name] : std::vector<std::pair<int, std::string>>{{3, "Utrecht"}, {4, "Zwolle"}, {7, "Den Haag"},
                                                                        {7, "Breda"}, {9, "Assen"}})
      table->AppendRecord({code, name});
    table->First();
    source = new TDataSource(form);
    source->SetDataSet(table);
    grid = new TvizDBGrid(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetDataSource(source);
    grid->View()->CreateAllItems();
    grid->View()->SetMultiSelect(true);
    form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override { form->Free(); }
  TForm *form = nullptr;
  TkbmMemTable *table = nullptr;
  TDataSource *source = nullptr;
  TvizDBGrid *grid = nullptr;
};

TEST_F(SelectionDataGrid, CommaListsOfTheChosenRows) {
  grid->SetSelectedStringField("CODE");
  EXPECT_EQ(grid->GetSelectedValues(), "3") << "nothing selected: the focused row";
  EXPECT_EQ(grid->SelectedOrFocusedCount(), 1);
  tl::test::ClickCell(grid, 0, 0);
  tl::test::ClickCell(grid, 1, 0, ssCtrl);
  EXPECT_EQ(grid->GetSelectedValues(), "3, 4");
  grid->SetForceQuotes(true);
  EXPECT_EQ(grid->GetSelectedValues(), "\"3\", \"4\"");
  grid->SetForceQuotes(false);
  grid->SetSelectedStringField("NAAM");
  EXPECT_EQ(grid->GetSelectedValues(), "\"Utrecht\", \"Zwolle\"");
  grid->SetSelectedStringField("GEEN");
  EXPECT_EQ(grid->GetSelectedValues(), "") << "no column for the field";
}

TEST_F(SelectionDataGrid, SelectingFromACommaList) {
  grid->SetSelectedStringField("CODE");
  tl::test::ClickCell(grid, 0, 0);
  grid->SelectValues("7");
  EXPECT_EQ(grid->SelectedCount(), 2) << "both rows of 7, the earlier choice cleared";
  EXPECT_EQ(grid->GetSelectedValues(), "7, 7");
  grid->SetSelectedStringField("NAAM");
  grid->SelectValues("\"Den Haag\", Assen");
  EXPECT_EQ(grid->GetSelectedValues(), "\"Den Haag\", \"Assen\"");
  grid->SelectValues("");
  EXPECT_EQ(grid->SelectedCount(), 0);
}

TEST_F(SelectionDataGrid, ALockedGridKeepsItsRow) {
  int refused = 0;
  grid->OnScrollLock = [&](TObject *) { ++refused; };
  grid->SetLockScroll(true);
  const int before = grid->View()->FocusedRecordIndex();
  tl::test::PressKey(grid, VK_DOWN);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(grid->View()->FocusedRecordIndex(), before);
  tl::test::PressKey(grid, 'A', ssCtrl);
  EXPECT_EQ(grid->SelectedCount(), 0) << "no select-all while locked";
  grid->SetLockScroll(false);
  tl::test::PressKey(grid, 'A', ssCtrl);
  EXPECT_EQ(grid->SelectedCount(), 5);
}

TEST_F(SelectionDataGrid, TheWindowMayRefuseEachRowChange) {
  int refused = 0;
  bool allow = false;
  grid->OnScrollLock = [&](TObject *) { ++refused; };
  grid->OnCheckScroll = [&](TObject *, bool &Allow) { Allow = allow; };
  grid->SetSelectedStringField("CODE");
  tl::test::ClickCell(grid, 2, 0);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(grid->View()->FocusedRecordIndex(), 0);
  EXPECT_EQ(grid->SelectedCount(), 0) << "the refused click selects nothing";
  EXPECT_EQ(grid->GetSelectedValues(), "3");
  tl::test::ClickCell(grid, 0, 0); // the focused row: no change asked
  EXPECT_EQ(refused, 1);
  allow = true;
  tl::test::ClickCell(grid, 2, 0);
  EXPECT_EQ(grid->View()->FocusedRecordIndex(), 2);
}

} // namespace
