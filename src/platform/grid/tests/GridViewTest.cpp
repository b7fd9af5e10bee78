// The table view over a memory table: filter, sort, grouping, sums, iteration, export.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"

namespace {

struct Sale {
  int Id;
  const char *Region;
  const char *Name;
  double Amount;
};

const Sale kSales[] = {
    {1, "Noord", "Utrecht", 10.5}, {2, "Zuid", "Breda", 20.0},  {3, "Noord", "Zwolle", 5.0},
    {4, "Zuid", "Tilburg", 7.25},  {5, "West", "Leiden", 1.0},  {6, "Noord", "Assen", 3.0},
};

class GridViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    FTable = std::make_unique<TkbmMemTable>(nullptr);
    FTable->FieldDefs().Add("ID", ftInteger);
    FTable->FieldDefs().Add("REGION", ftString, 20);
    FTable->FieldDefs().Add("NAME", ftString, 30);
    FTable->FieldDefs().Add("AMOUNT", ftFloat);
    FTable->CreateTable();
    FTable->Open();
    for (const auto &s : kSales) FTable->AppendRecord({s.Id, s.Region, s.Name, s.Amount});
    FTable->First();
    FSource = std::make_unique<TDataSource>(nullptr);
    FSource->SetDataSet(FTable.get());
    FView = std::make_unique<TcxGridDBTableView>(nullptr);
    FView->SetDataSource(FSource.get());
    FView->CreateAllItems();
  }
  TcxGridColumn *Col(const char *f) { return FView->GetColumnByFieldName(f); }
  std::vector<int> ShownIds() {
    std::vector<int> ids;
    for (int i = 0; i < FView->RowCount(); ++i) {
      TcxGridRowInfo r = FView->Rows(i);
      if (r.IsData) ids.push_back(FView->Values(r.RecordIndex, Col("ID")).AsInteger());
    }
    return ids;
  }
  std::unique_ptr<TkbmMemTable> FTable;
  std::unique_ptr<TDataSource> FSource;
  std::unique_ptr<TcxGridDBTableView> FView;
};

TEST_F(GridViewTest, ColumnsComeFromFieldsAndRowsFollowTheDataSet) {
  ASSERT_EQ(FView->ColumnCount(), 4);
  EXPECT_EQ(Col("NAME")->Caption(), "NAME");
  EXPECT_EQ(FView->RowCount(), 6);
  FTable->AppendRecord({7, "Oost", "Enschede", 2.0});
  EXPECT_EQ(FView->RowCount(), 7);
  FTable->Delete();
  EXPECT_EQ(FView->RowCount(), 6);
}

TEST_F(GridViewTest, MultiColumnSortKeepsTheOrderAskedFor) {
  FView->HeaderClick(Col("REGION"));
  FView->HeaderClick(Col("AMOUNT"), ssShift);
  FView->HeaderClick(Col("AMOUNT"), ssShift); // descending now
  EXPECT_EQ(ShownIds(), (std::vector<int>{1, 3, 6, 5, 2, 4}));
  FView->HeaderClick(Col("NAME")); // a plain click sorts by that column only
  EXPECT_EQ(ShownIds(), (std::vector<int>{6, 2, 5, 4, 1, 3}));
  EXPECT_EQ(FView->SortedColumnCount(), 1);
}

TEST_F(GridViewTest, FiltersNarrowRowsAndFooterSums) {
  int sum = FView->Summary()->AddFooterItem(Col("AMOUNT"), skSum);
  int cnt = FView->Summary()->AddFooterItem(Col("ID"), skCount);
  EXPECT_DOUBLE_EQ(FView->Summary()->FooterSummaryValues(sum).AsFloat(), 46.75);
  struct Case {
    TcxFilterOperatorKind Op;
    Variant Value;
    std::vector<int> Ids;
  } cases[] = {
      {foEqual, Variant("noord"), {1, 3, 6}},
      {foGreater, Variant(6.0), {1, 2, 4}},
      {foLike, Variant("%l%"), {}},
      {foNotEqual, Variant("Noord"), {2, 4, 5}},
  };
  for (const auto &c : cases) {
    FView->Filter()->Clear();
    FView->Filter()->AddItem(c.Op == foGreater ? Col("AMOUNT") : Col("REGION"), c.Op, c.Value);
    FView->Filter()->SetActive(true);
    EXPECT_EQ(ShownIds(), c.Ids) << FView->Filter()->FilterText();
    double expect = 0;
    for (int id : c.Ids) expect += kSales[id - 1].Amount;
    if (!c.Ids.empty()) {
      EXPECT_DOUBLE_EQ(FView->Summary()->FooterSummaryValues(sum).AsFloat(), expect);
    } else {
      EXPECT_TRUE(FView->Summary()->FooterSummaryValues(sum).IsNull()) << "no rows, no sum";
    }
    EXPECT_EQ(FView->Summary()->FooterSummaryValues(cnt).AsInteger(), static_cast<int>(c.Ids.size()));
  }
  FView->Filter()->SetActive(false);
  Col("NAME")->SetFilterRowText("z");
  EXPECT_EQ(ShownIds(), (std::vector<int>{3}));
}

TEST_F(GridViewTest, GroupingShowsGroupRowsWithSumsAndIteratesInShownOrder) {
  FView->Summary()->AddGroupItem(Col("AMOUNT"), skSum);
  Col("REGION")->SetGroupIndex(0);
  ASSERT_EQ(FView->GroupedColumnCount(), 1);
  // Groups in ascending order: Noord, West, Zuid, each followed by its rows.
  std::vector<std::string> shape;
  for (int i = 0; i < FView->RowCount(); ++i) {
    TcxGridRowInfo r = FView->Rows(i);
    shape.push_back(r.IsData ? std::to_string(FView->Values(r.RecordIndex, Col("ID")).AsInteger()) : r.GroupText);
  }
  EXPECT_EQ(shape, (std::vector<std::string>{"REGION : Noord (18,5)", "1", "3", "6", "REGION : West (1)", "5",
                                             "REGION : Zuid (27,25)", "2", "4"}));
  FView->Expand(0, false);
  EXPECT_EQ(FView->RowCount(), 6);
  EXPECT_EQ(FView->FilteredRecordCount(), 6) << "collapsed groups still hold their records";
  EXPECT_NE(FView->GroupByBoxText().find("REGION"), std::string::npos);
}

TEST_F(GridViewTest, FocusFollowsTheDataSetBothWays) {
  FView->HeaderClick(Col("NAME"));
  FView->SetFocusedRowIndex(0); // Assen
  EXPECT_EQ(FTable->FieldByName("ID")->AsInteger(), 6);
  FTable->Locate("ID", 2);
  EXPECT_EQ(FView->FocusedRowIndex(), 1); // Breda
  EXPECT_TRUE(FView->IncSearch("til", Col("NAME")));
  EXPECT_EQ(FTable->FieldByName("NAME")->AsString(), "Tilburg");
  EXPECT_FALSE(FView->IncSearch("xyz", Col("NAME")));
}

TEST_F(GridViewTest, LayoutRoundTripRestoresOrderWidthsSortGroupAndFilter) {
  Col("NAME")->SetIndex(0);
  Col("AMOUNT")->SetWidth(123);
  Col("ID")->SetVisible(false);
  Col("AMOUNT")->SetSortOrder(soDescending);
  Col("REGION")->SetGroupIndex(0);
  FView->Filter()->AddItem(Col("AMOUNT"), foGreater, 2.0);
  FView->Filter()->SetActive(true);
  std::string text = FView->LayoutText(true);

  TcxGridDBTableView other(nullptr);
  other.SetDataSource(FSource.get());
  other.CreateAllItems();
  other.ApplyLayoutText(text, true);
  EXPECT_EQ(other.Columns(0)->FieldName(), "NAME");
  EXPECT_EQ(other.GetColumnByFieldName("AMOUNT")->Width(), 123);
  EXPECT_FALSE(other.GetColumnByFieldName("ID")->Visible());
  EXPECT_EQ(other.GetColumnByFieldName("AMOUNT")->SortOrder(), soDescending);
  EXPECT_EQ(other.GetColumnByFieldName("REGION")->GroupIndex(), 0);
  EXPECT_EQ(other.FilteredRecordCount(), 5);
  EXPECT_EQ(other.FilteredRecordIndex(0), FView->FilteredRecordIndex(0));
}

TEST_F(GridViewTest, CsvExportWritesShownRowsInShownOrder) {
  FView->HeaderClick(Col("AMOUNT"));
  FView->Filter()->AddItem(Col("REGION"), foEqual, "Zuid");
  FView->Filter()->SetActive(true);
  Col("ID")->SetVisible(false);
  Col("NAME")->SetCaption("Naam; plaats");
  std::string file = tl::test::TempDir() + "/grid-export.csv";
  ExportGridToCSV(file, FView.get());
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "REGION;\"Naam; plaats\";AMOUNT\r\nZuid;Tilburg;7,25\r\nZuid;Breda;20\r\n");
}

} // namespace

namespace {

TEST(GridCheckColumn, AClickTurnsTheTextFlagOverInAnEditedView) {
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  form->SetBounds(0, 0, 400, 300);
  auto *table = new TkbmMemTable(form);
  table->FieldDefs().Add("NAME", ftString, 20);
  table->FieldDefs().Add("ACTIVE", ftString, 1);
  table->CreateTable();
  table->Open();
  table->AppendRecord({"Jansen", "T"});
  table->AppendRecord({"Peeters", "F"});
  auto *src = new TDataSource(form);
  src->SetDataSet(table);
  auto *grid = new TcxGrid(form);
  grid->SetParent(form);
  grid->SetAlign(alClient);
  auto *view = new TcxGridDBTableView(form);
  view->SetDataSource(src);
  view->CreateAllItems();
  view->GetColumnByFieldName("ACTIVE")->SetKind(ckCheck);
  grid->AddLevel()->SetGridView(view);
  form->Show();
  tl::test::Realize(form);
  tl::test::ClickCell(grid, 1, 1);
  EXPECT_EQ(table->FieldByName("ACTIVE")->AsString(), "F") << "a view that is not edited changes nothing";
  view->SetEditing(true);
  tl::test::ClickCell(grid, 1, 1);
  EXPECT_EQ(table->FieldByName("ACTIVE")->AsString(), "T");
  EXPECT_EQ(tl::test::ShownCellText(grid, 1, 1), "\u2611");
  form->Free();
}

} // namespace

namespace {

TEST_F(GridViewTest, LookupColumnsShowTheListTextAndDisplayTextEventsHaveTheLastWord) {
  TkbmMemTable regions(nullptr);
  regions.FieldDefs().Add("CODE", ftString, 10);
  regions.FieldDefs().Add("TITLE", ftString, 30);
  regions.CreateTable();
  regions.Open();
  regions.AppendRecord({"Noord", "Regio Noord"});
  regions.AppendRecord({"Zuid", "Regio Zuid"});
  TDataSource rs(nullptr);
  rs.SetDataSet(&regions);
  Col("REGION")->SetLookup(&rs, "CODE", "TITLE");
  EXPECT_EQ(FView->DisplayTexts(0, Col("REGION")), "Regio Noord");
  EXPECT_EQ(FView->DisplayTexts(4, Col("REGION")), "") << "West is not in the list";
  Col("NAME")->OnGetDisplayText = [](TcxGridColumn *, int record, std::string &text) {
    if (record == 0) text += " (hoofdkantoor)";
  };
  EXPECT_EQ(FView->DisplayTexts(0, Col("NAME")), "Utrecht (hoofdkantoor)");
  Col("REGION")->SetLookup(nullptr, "", "");
}

} // namespace

namespace {

// With auto width on, the shown columns fill the data area exactly, keep their shares of it,
// and fit again when the grid is made wider or narrower; with it off they keep their widths.
TEST(GridColumnAutoWidth, ColumnsFillTheGridAndFollowAResize) {
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  form->SetBounds(0, 0, 500, 300);
  auto *table = new TkbmMemTable(form);
  table->FieldDefs().Add("CODE", ftString, 10);
  table->FieldDefs().Add("NAME", ftString, 40);
  table->FieldDefs().Add("CITY", ftString, 20);
  table->CreateTable();
  table->Open();
  table->AppendRecord({"A1", "Jansen", "Gent"});
  auto *src = new TDataSource(form);
  src->SetDataSet(table);
  auto *grid = new TcxGrid(form);
  grid->SetParent(form);
  grid->SetAlign(alClient);
  auto *view = new TcxGridDBTableView(form);
  view->SetDataSource(src);
  view->CreateAllItems();
  view->Columns(0)->SetWidth(50);
  view->Columns(1)->SetWidth(150);
  view->Columns(2)->SetWidth(100);
  grid->AddLevel()->SetGridView(view);
  form->Show();
  tl::test::Realize(form);
  auto shown = [&] {
    std::vector<int> w;
    for (int c = 0; c < 3; ++c) w.push_back(tl::test::ShownColumnWidth(grid, c));
    return w;
  };
  EXPECT_EQ(shown(), (std::vector<int>{50, 150, 100})) << "without auto width the columns keep their widths";

  view->SetColumnAutoWidth(true);
  tl::test::ProcessEvents();
  for (int width : {500, 800, 360}) {
    form->SetBounds(0, 0, width, 300);
    tl::test::ProcessEvents();
    const int area = tl::test::ShownDataWidth(grid);
    ASSERT_GT(area, 300) << "form width " << width;
    std::vector<int> w = shown();
    EXPECT_EQ(w[0] + w[1] + w[2], area) << "form width " << width;
    // Each column keeps its share (1 : 3 : 2) up to rounding.
    EXPECT_NEAR(w[1], 3 * w[0], 3) << "form width " << width;
    EXPECT_NEAR(w[2], 2 * w[0], 3) << "form width " << width;
  }

  view->SetColumnAutoWidth(false);
  view->Columns(0)->SetWidth(40);
  tl::test::ProcessEvents();
  EXPECT_EQ(tl::test::ShownColumnWidth(grid, 0), 40) << "switched off, a set width shows as it is";
  form->Free();
}

} // namespace
