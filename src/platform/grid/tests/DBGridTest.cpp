// The data grid over a memory table: columns, titles, editing, selected rows, owner drawing.

#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/DBGrids.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

class DBGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = TCustomForm::Create<TForm>(nullptr);
    FForm->SetBounds(0, 0, 500, 400);
    FTable = new TkbmMemTable(FForm);
    FTable->FieldDefs().Add("CODE", ftInteger);
    FTable->FieldDefs().Add("CITY", ftString, 20);
    FTable->CreateTable();
    FTable->Open();
    const char *cities[] = {"Utrecht", "Zwolle", "Breda", "Assen"};
    for (int i = 0; i < 4; ++i) FTable->AppendRecord({10 + i, cities[i]});
    FTable->First();
    FSource = new TDataSource(FForm);
    FSource->SetDataSet(FTable);
    FGrid = new TDBGrid(FForm);
    FGrid->SetParent(FForm);
    FGrid->SetBounds(0, 0, 480, 380);
    FGrid->SetDataSource(FSource);
    FForm->Show();
    tl::test::Realize(FForm);
  }
  void TearDown() override { FForm->Free(); }
  TForm *FForm = nullptr;
  TkbmMemTable *FTable = nullptr;
  TDataSource *FSource = nullptr;
  TDBGrid *FGrid = nullptr;
};

TEST_F(DBGridTest, ColumnsFollowFieldsUntilTheProgramSetsItsOwn) {
  ASSERT_EQ(FGrid->Columns()->Count(), 2);
  EXPECT_EQ(tl::test::ShownHeaderText(FGrid, 1), "CITY");
  EXPECT_EQ(tl::test::ShownCellText(FGrid, 2, 1), "Breda");
  FGrid->Columns()->Add()->SetFieldName("CITY");
  FGrid->Columns()->Items(0)->Title()->SetCaption("Plaats");
  ASSERT_EQ(FGrid->Columns()->Count(), 1);
  EXPECT_EQ(tl::test::ShownHeaderText(FGrid, 0), "Plaats");
  EXPECT_EQ(tl::test::ShownCellText(FGrid, 3, 0), "Assen");
}

TEST_F(DBGridTest, ClicksMoveTheDataSetAndCtrlClicksCollectBookmarks) {
  FGrid->SetOptions(FGrid->Options() | dgMultiSelect | dgRowSelect);
  tl::test::ClickCell(FGrid, 1, 0);
  EXPECT_EQ(FTable->FieldByName("CITY")->AsString(), "Zwolle");
  tl::test::ClickCell(FGrid, 1, 0, ssCtrl);
  tl::test::ClickCell(FGrid, 3, 1, ssCtrl);
  ASSERT_EQ(FGrid->SelectedRows()->Count(), 2);
  FTable->GotoBookmark(FGrid->SelectedRows()->Items(1));
  EXPECT_EQ(FTable->FieldByName("CODE")->AsInteger(), 13);
  tl::test::ClickCell(FGrid, 3, 1, ssCtrl); // again: unselects
  EXPECT_EQ(FGrid->SelectedRows()->Count(), 1);
  FGrid->SelectedRows()->Delete();
  EXPECT_EQ(FTable->RecordCount(), 3);
  EXPECT_EQ(tl::test::ShownRowCount(FGrid), 3);
  EXPECT_EQ(tl::test::ShownCellText(FGrid, 1, 1), "Breda");
}

TEST_F(DBGridTest, DraggedHeadersMoveTheirColumns) {
  int from = -1, to = -1;
  FGrid->OnColumnMoved = [&](TObject *, int f, int t) { from = f, to = t; };
  tl::test::DragHeader(FGrid, 1, 0);
  EXPECT_EQ(FGrid->Columns()->Items(0)->FieldName(), "CITY");
  EXPECT_EQ(tl::test::ShownHeaderText(FGrid, 0), "CITY");
  EXPECT_EQ(tl::test::ShownCellText(FGrid, 0, 0), "Utrecht");
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 0);
}

TEST_F(DBGridTest, EditingInTheCellPostsAndRowSelectForbidsIt) {
  tl::test::EditCell(FGrid, 2, 1, "Bergen");
  EXPECT_EQ(FTable->State(), dsBrowse);
  FTable->Locate("CODE", 12);
  EXPECT_EQ(FTable->FieldByName("CITY")->AsString(), "Bergen");
  FGrid->SetOptions(FGrid->Options() | dgRowSelect);
  tl::test::EditCell(FGrid, 2, 1, "Breda");
  EXPECT_EQ(FTable->FieldByName("CITY")->AsString(), "Bergen");
}

TEST_F(DBGridTest, TitleClicksHitTestsAndOwnerDrawingSeeTheirRow) {
  std::string titled;
  FGrid->OnTitleClick = [&](TColumn *c) { titled = c->FieldName(); };
  tl::test::ClickHeader(FGrid, 1);
  EXPECT_EQ(titled, "CITY");
  TRect r = FGrid->CellRect(1, 2);
  ASSERT_GT(r.Width(), 0);
  TGridCoord c = FGrid->MouseCoord(r.Left + 3, r.Top + 3);
  EXPECT_EQ(c.X, 1);
  EXPECT_EQ(c.Y, 2);
  std::vector<std::string> drawn;
  FGrid->OnDrawColumnCell = [&](TObject *, const TRect &, int, TColumn *col, TGridDrawState) {
    if (col->FieldName() == "CITY") drawn.push_back(FTable->FieldByName("CITY")->AsString());
  };
  tl::test::GrabToPng(FGrid, "dbgrid.png");
  EXPECT_EQ(drawn, (std::vector<std::string>{"Utrecht", "Zwolle", "Breda", "Assen"}));
  EXPECT_EQ(FTable->RecordIndex(), 0) << "drawing left the data set where it was";
}

} // namespace

// One double click is one OnDblClick, on the record clicked.
TEST_F(DBGridTest, ADoubleClickIsReportedOnce) {
  int clicks = 0;
  std::string city;
  FGrid->OnDblClick = [&](TObject *) {
    ++clicks;
    city = FTable->FieldByName("CITY")->AsString();
  };
  tl::test::DblClickCell(FGrid, 2, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(city, "Breda");
}

// A grid put over a data set that stands on a later row shows that row as current, and the
// first focus leaves the data set where it is.
TEST(DBGridFocus, FirstFocusKeepsTheDataSetsRow) {
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  form->SetBounds(0, 0, 500, 400);
  auto *table = new TkbmMemTable(form);
  table->FieldDefs().Add("CODE", ftInteger);
  table->CreateTable();
  table->Open();
  for (int i = 0; i < 5; ++i) table->AppendRecord({10 + i});
  table->First();
  table->MoveBy(3);
  auto *source = new TDataSource(form);
  source->SetDataSet(table);
  auto *edit = new TEdit(form);
  edit->SetParent(form);
  auto *grid = new TDBGrid(form);
  grid->SetParent(form);
  grid->SetBounds(0, 30, 480, 350);
  grid->SetDataSource(source);
  form->Show();
  tl::test::Realize(form);
  edit->SetFocus();
  tl::test::Realize(form);
  grid->SetFocus();
  tl::test::Realize(form);
  EXPECT_EQ(table->FieldByName("CODE")->AsInteger(), 13);
  form->Free();
}
