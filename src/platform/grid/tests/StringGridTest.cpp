// String and draw grids: texts per cell, the focused cell, editing, painting and hints.

#include <gtest/gtest.h>

#include "platform/grid/GridTestKit.h"
#include "platform/grid/Grids.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"

namespace {

class StringGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = TCustomForm::Create<TForm>(nullptr);
    FForm->SetBounds(0, 0, 500, 300);
    FGrid = new TStringGrid(FForm);
    FGrid->SetParent(FForm);
    FGrid->SetBounds(0, 0, 480, 280);
    FGrid->SetColCount(3);
    FGrid->SetRowCount(4);
    FGrid->SetRows(0, {"", "Week", "Uren"});
    FGrid->SetRows(1, {"Ma", "1", "8"});
    FGrid->SetRows(2, {"Di", "1", "7,5"});
    FGrid->SetRows(3, {"Wo", "1", "6"});
    FForm->Show();
    tl::test::Realize(FForm);
  }
  void TearDown() override { FForm->Free(); }
  TForm *FForm = nullptr;
  TStringGrid *FGrid = nullptr;
};

TEST_F(StringGridTest, ShowsCellsWithTheFixedRowAsTitles) {
  EXPECT_EQ(tl::test::ShownCellText(FGrid, 2, 0), "Uren");
  EXPECT_EQ(tl::test::ShownCellText(FGrid, 2, 2), "7,5");
  FGrid->SetCells(2, 2, "7");
  EXPECT_EQ(tl::test::ShownCellText(FGrid, 2, 2), "7");
  EXPECT_EQ(FGrid->Cols(0), (std::vector<std::string>{"", "Ma", "Di", "Wo"}));
}

TEST_F(StringGridTest, SelectCellCanRefuseAndFixedCellsAreNeverFocused) {
  FGrid->OnSelectCell = [](TObject *, int col, int row, bool &can) { can = !(col == 2 && row == 3); };
  tl::test::ClickCell(FGrid, 2, 2);
  EXPECT_EQ(FGrid->Col(), 2);
  EXPECT_EQ(FGrid->Row(), 2);
  tl::test::ClickCell(FGrid, 2, 3);
  EXPECT_EQ(FGrid->Row(), 2) << "refused";
  tl::test::ClickCell(FGrid, 0, 3);
  EXPECT_EQ(FGrid->Col(), 2) << "fixed column";
  TRect r = FGrid->CellRect(1, 3);
  int col = -1, row = -1;
  FGrid->MouseToCell(r.Left + 2, r.Top + 2, col, row);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 3);
}

TEST_F(StringGridTest, InPlaceEditingStoresTheTextOnlyWithEditingOn) {
  std::string seen;
  FGrid->OnSetEditText = [&](TObject *, int c, int r, const std::string &v) { seen = std::to_string(c) + "," + std::to_string(r) + "=" + v; };
  tl::test::EditCell(FGrid, 2, 1, "9");
  EXPECT_EQ(FGrid->Cells(2, 1), "8");
  FGrid->SetOptions(FGrid->Options() | goEditing);
  tl::test::EditCell(FGrid, 2, 1, "9");
  EXPECT_EQ(FGrid->Cells(2, 1), "9");
  EXPECT_EQ(seen, "2,1=9");
}

TEST(DrawGrid, DrawCellPaintsEveryShownCellWithItsStateAndHintsAreAskedPerCell) {
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 200);
  auto *g = new TDrawGrid(form);
  g->SetParent(form);
  g->SetBounds(0, 0, 280, 180);
  g->SetColCount(3);
  g->SetRowCount(3);
  int fixed = 0, focused = 0, cells = 0;
  g->OnDrawCell = [&](TObject *, int, int, const TRect &r, TGridDrawState st) {
    ++cells;
    fixed += (st & gdFixed) != 0;
    focused += (st & gdFocused) != 0;
    g->Canvas()->Brush()->SetColor(clRed);
    g->Canvas()->FillRect(r);
  };
  g->OnGetCellHint = [](TObject *, int c, int r, std::string &h) { h = "cel " + std::to_string(c) + "/" + std::to_string(r); };
  form->Show();
  tl::test::Realize(form);
  cells = fixed = focused = 0; // one paint of the whole grid from here
  std::string png = tl::test::GrabToPng(g, "drawgrid.png");
  EXPECT_FALSE(png.empty());
  // Two body rows of three cells; the first column is fixed; cell (1,1) has the focus.
  EXPECT_EQ(cells, 6);
  EXPECT_EQ(fixed, 2);
  EXPECT_EQ(focused, 1);
  EXPECT_EQ(tl::test::ShownCellHint(g, 2, 1), "cel 2/1");
  form->Free();
}

} // namespace
