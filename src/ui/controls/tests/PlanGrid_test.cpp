#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/controls/PlanGrid.h"

namespace {

// Planned hours per department and building over weeks 202401 to 202405.
class PlanGridTest : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TBL_PG_AFD (AFD_NUMMER integer, AFD_NAAM varchar(20))");
    Exec("create table TBL_PG_GEB (GEB_ID integer, GEBOUW_NAAM varchar(20))");
    Exec("create table TBL_PG_PLAN (PLAN_ID integer, PLAN_AFDELING integer, PLAN_GEBOUW integer, "
         "PLAN_WEEK integer, PLAN_TIJD double precision)");
    Exec("insert into TBL_PG_AFD values (1, 'Noord')");
    Exec("insert into TBL_PG_AFD values (2, 'Zuid')");
    Exec("insert into TBL_PG_GEB values (10, 'Kantoor')");
    Exec("insert into TBL_PG_GEB values (20, 'School')");
    // id, department, building, week, hours
    const char *rows[] = {"1, 1, 10, 202401, 2.5", "2, 1, 10, 202401, 1.5", "3, 1, 10, 202403, 4",
                          "4, 1, 20, 202402, 3",   "5, 2, 10, 202401, 6",   "6, 2, 20, 202405, 8",
                          "7, 2, 20, 202407, 99" /* outside the range */};
    for (const char *r : rows) Exec(std::string("insert into TBL_PG_PLAN values (") + r + ")");
  }

  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 900, 500);
    auto source = [this](std::unique_ptr<TUniQvQuery> &q) {
      q = NewQuery();
      auto *s = new TDataSource(form);
      s->SetDataSet(q.get());
      return s;
    };
    grid = new TPlanGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 900, 300);
    grid->SetDataSource(source(rows));
    grid->SetDataSource2(source(cells));
    grid->SetDataTimeTotal(source(times));
    grid->SetDataItemTotal(source(items));
    grid->SetDataDetail(source(detail));
    detailGrid = new TPlanDetail(form);
    detailGrid->SetParent(form);
    detailGrid->SetBounds(0, 300, 900, 200);
    detailGrid->SetDataSource(grid->DataDetail());
    detailGrid->SetPlanGrid(grid);
    grid->SetTableName("TBL_PG_PLAN");
    grid->SetTimeColumn("PLAN_WEEK");
    grid->SetTimeColumnType(ftInteger);
    grid->SetSelectColumn("PLAN_WEEK");
    grid->SetPeriodType(1);
    grid->SelectField = "PLAN_TIJD";
    TStringList aggregates;
    aggregates.Add("SUM(PLAN_TIJD) AS PLAN_TIJD");
    aggregates.Add("COUNT(PLAN_TIJD) AS FREQ_BONNEN");
    grid->SetAggregateColumns(&aggregates);
    AddFilter("PLAN_AFDELING", "AFD_NUMMER", "AFD_NAAM", "TBL_PG_AFD", afdGrid, afdQuery, afdAll);
    AddFilter("PLAN_GEBOUW", "GEB_ID", "GEBOUW_NAAM", "TBL_PG_GEB", gebGrid, gebQuery, gebAll);
    grid->SetFrom(202401);
    grid->SetFTo(202406);
    grid->SetVan(202401);
    grid->SetTot(202406);
    form->Show();
    grid->UpdateGrid(3);
    grid->SetAllowUpdate(true);
    tl::test::ProcessEvents();
  }
  void AddFilter(const std::string &link, const std::string &showLink, const std::string &show, const std::string &table,
                 TDBSearchGrid *&selGrid, std::unique_ptr<TUniQvQuery> &q, TCheckBox *&all) {
    TFilterSelection *f = grid->FilterSelection()->AddItem();
    f->SetLinkField(link);
    f->SetShowLinkField(showLink);
    f->SetShowField(show);
    f->SetShowTable(table);
    auto *use = new TCheckBox(form);
    use->SetChecked(true);
    f->SetUseInSelection(use);
    all = new TCheckBox(form);
    all->SetChecked(true);
    f->SetSelectAll(all);
    q = NewQuery();
    q->SQL()->SetText("select " + showLink + ", " + show + " from " + table + " order by " + showLink);
    q->Open();
    auto *s = new TDataSource(form);
    s->SetDataSet(q.get());
    selGrid = new TDBSearchGrid(form);
    selGrid->SetDataSource(s);
    selGrid->UseSelectedRows = true;
    f->SetSelectionGrid(selGrid);
  }
  void TearDown() override {
    form->Free();
    for (auto *q : {&rows, &cells, &times, &items, &detail, &afdQuery, &gebQuery}) q->reset();
  }
  // The texts of a shown row from the first column on.
  std::vector<std::string> Row(int row) {
    std::vector<std::string> out;
    for (int c = 0; c < grid->Columns()->Count(); ++c) out.push_back(tl::test::ShownCellText(grid, row, c));
    return out;
  }
  std::vector<std::string> Footer() {
    std::vector<std::string> out;
    for (int c = 0; c < grid->Columns()->Count(); ++c) out.push_back(grid->FooterText(c));
    return out;
  }
  std::vector<int> DetailIds() {
    std::vector<int> ids;
    if (!detail->Active()) return ids;
    for (detail->First(); !detail->Eof(); detail->Next()) ids.push_back(detail->FieldByName("PLAN_ID")->AsInteger());
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  TForm *form = nullptr;
  TPlanGrid *grid = nullptr;
  TPlanDetail *detailGrid = nullptr;
  std::unique_ptr<TUniQvQuery> rows, cells, times, items, detail, afdQuery, gebQuery;
  TDBSearchGrid *afdGrid = nullptr, *gebGrid = nullptr;
  TCheckBox *afdAll = nullptr, *gebAll = nullptr;
};

TEST_F(PlanGridTest, ShowsTheTotalsOfEveryKeyCombinationPerWeek) {
  ASSERT_EQ(grid->Columns()->Count(), 2 + 1 + 5);
  EXPECT_EQ(grid->FixedCols(), 2);
  EXPECT_EQ(tl::test::ShownHeaderText(grid, 0), "AFD_NAAM");
  EXPECT_EQ(tl::test::ShownHeaderText(grid, 2), "Totaal");
  EXPECT_EQ(tl::test::ShownHeaderText(grid, 3), "202401");
  EXPECT_EQ(tl::test::ShownHeaderText(grid, 7), "202405");
  ASSERT_EQ(tl::test::ShownRowCount(grid), 4); // every combination shows, the first one too
  using V = std::vector<std::string>;
  EXPECT_EQ(Row(0), (V{"Noord", "Kantoor", "8,00", "4,00", "0", "4,00", "0", "0"}));
  EXPECT_EQ(Row(1), (V{"Noord", "School", "3,00", "0", "3,00", "0", "0", "0"}));
  EXPECT_EQ(Row(2), (V{"Zuid", "Kantoor", "6,00", "6,00", "0", "0", "0", "0"}));
  EXPECT_EQ(Row(3), (V{"Zuid", "School", "8,00", "0", "0", "0", "0", "8,00"}));
  EXPECT_EQ(Footer(), (V{"", "Totaal", "0", "10,00", "3,00", "4,00", "0", "8,00"}));
}

TEST_F(PlanGridTest, ClickingACellLoadsItsDetail) {
  tl::test::ClickCell(grid, 0, 3); // Noord, Kantoor, week 202401
  EXPECT_EQ(grid->SelectedRowIndex(), 0);
  EXPECT_EQ(grid->SelectedColumnOffset(), 1);
  EXPECT_EQ(DetailIds(), (std::vector<int>{1, 2}));
  tl::test::ClickCell(grid, 3, 7); // Zuid, School, week 202405
  EXPECT_EQ(DetailIds(), (std::vector<int>{6}));
  tl::test::ClickCell(grid, 2, 4); // an empty cell: no detail
  EXPECT_TRUE(DetailIds().empty());
  EXPECT_EQ(tl::test::ShownRowCount(detailGrid), 0);
  grid->SelectCell(1, 1); // again by code: Noord, School, week 202401 is empty too
  EXPECT_TRUE(DetailIds().empty());
  grid->SelectCell(2, 1); // Noord, School, week 202402
  EXPECT_EQ(DetailIds(), (std::vector<int>{4}));
  EXPECT_EQ(tl::test::ShownRowCount(detailGrid), 1);
}

TEST_F(PlanGridTest, TheStatementsFollowTheFilterSelections) {
  const auto &r = grid->RowsSQL();
  std::string rowsText;
  for (const auto &l : r) rowsText += l + "\n";
  EXPECT_EQ(rowsText, "SELECT DISTINCT\nTBL_PG_PLAN.PLAN_AFDELING,TBL_PG_PLAN.PLAN_GEBOUW,\nAFD_NAAM,GEBOUW_NAAM\nFROM\n"
                      "TBL_PG_AFD  INNER JOIN (TBL_PG_GEB\nRIGHT JOIN TBL_PG_PLAN\n"
                      "ON TBL_PG_GEB.GEB_ID = TBL_PG_PLAN.PLAN_GEBOUW) ON TBL_PG_AFD.AFD_NUMMER = TBL_PG_PLAN.PLAN_AFDELING\n"
                      "WHERE\n(((TBL_PG_PLAN.PLAN_WEEK)>=:RANGE_FROM\nAnd\n(TBL_PG_PLAN.PLAN_WEEK)<=:RANGE_TO))\n"
                      "ORDER BY\nAFD_NAAM,GEBOUW_NAAM\n");
  // Without the building as a key the cells group by department alone.
  grid->FilterSelection()->Items(1)->UseInSelection()->SetChecked(false);
  grid->UpdateGrid(1);
  EXPECT_EQ(grid->Columns()->Count(), 1 + 1 + 5);
  EXPECT_EQ(grid->CellsSQL().back(), "PLAN_WEEK");
  EXPECT_EQ(grid->CellsSQL()[1], "TBL_PG_PLAN.PLAN_AFDELING,");
  EXPECT_EQ(tl::test::ShownRowCount(grid), 2);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"Noord", "11,00", "4,00", "3,00", "4,00", "0", "0"}));
  // The detail still joins the building, which is boxed.
  std::string detailText;
  for (const auto &l : grid->DetailSQL()) detailText += l + " ";
  EXPECT_NE(detailText.find("TBL_PG_GEB"), std::string::npos);
}

// An item without a check box is never a row key, but the detail selects its show field: the
// detail joins its table, opens and loads the records of a chosen cell.
TEST_F(PlanGridTest, TheDetailJoinsAnItemWithoutACheckBox) {
  grid->FilterSelection()->Items(1)->SetUseInSelection(nullptr);
  grid->UpdateGrid(3);
  std::string detailText;
  for (const auto &l : grid->DetailSQL()) detailText += l + " ";
  EXPECT_NE(detailText.find("GEBOUW_NAAM"), std::string::npos);
  EXPECT_NE(detailText.find("TBL_PG_GEB.GEB_ID = TBL_PG_PLAN.PLAN_GEBOUW"), std::string::npos);
  grid->SelectCell(1, 0); // Noord, week 202401
  EXPECT_EQ(DetailIds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(detail->FieldByName("GEBOUW_NAAM")->AsString(), "Kantoor");
}

TEST_F(PlanGridTest, PickedKeyValuesRestrictTheRowsAfterAPause) {
  tl::test::ManualClock clock;
  int opens = 0;
  rows->AfterOpen = [&](TDataSet *) { ++opens; };
  afdAll->SetChecked(false);
  grid->UpdateGrid(2); // hooks the department grid; the current department (Noord) is picked
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(tl::test::ShownRowCount(grid), 2);
  std::string s;
  for (const auto &l : grid->RowsSQL()) s += l + " ";
  EXPECT_NE(s.find("AND TBL_PG_PLAN.PLAN_AFDELING IN ("), std::string::npos) << s;
  // Two moves in the department grid within the pause give one rebuild.
  afdQuery->Next();
  clock.Advance(100);
  afdQuery->First();
  afdQuery->Next();
  clock.Advance(200);
  EXPECT_EQ(opens, 1);
  clock.Advance(100);
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(tl::test::ShownRowCount(grid), 2);
  EXPECT_EQ(tl::test::ShownCellText(grid, 0, 0), "Zuid");
  // Everything again: the department grid no longer rebuilds.
  afdAll->SetChecked(true);
  grid->UpdateGrid(2);
  EXPECT_EQ(tl::test::ShownRowCount(grid), 4);
  const int before = opens;
  afdQuery->First();
  clock.Advance(500);
  EXPECT_EQ(opens, before);
}

TEST_F(PlanGridTest, MovingAKeyColumnToTheFrontReordersTheFilters) {
  tl::test::DragHeader(grid, 1, 0);
  EXPECT_EQ(grid->FilterSelection()->Items(0)->LinkField(), "PLAN_GEBOUW");
  EXPECT_EQ(tl::test::ShownHeaderText(grid, 0), "GEBOUW_NAAM");
  EXPECT_EQ(grid->RowsSQL().back(), "GEBOUW_NAAM,AFD_NAAM");
  EXPECT_EQ(Row(0)[0], "Kantoor");
}

TEST_F(PlanGridTest, AWrongTableFailsWithThePlainMessage) {
  grid->SetTableName("TBL_BESTAAT_NIET");
  try {
    grid->UpdateGrid(2);
    FAIL() << "no error";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Error updating grid");
  }
}

} // namespace

namespace {
TEST_F(PlanGridTest, AWeekPastTheEndOfTheYearCountsInTheNextYear) {
  Exec("insert into TBL_PG_PLAN values (8, 1, 10, 202501, 5)");
  grid->OnGetWeeksInYear = [](int &value) { value = value == 2024 ? 52 : 53; };
  grid->SetFrom(202452);
  grid->SetFTo(202502);
  grid->SetVan(202452);
  grid->SetTot(202454);
  // Columns 202452 and 202453; the second one's total is that of 202501.
  ASSERT_EQ(grid->Columns()->Count(), 2 + 1 + 2);
  EXPECT_EQ(grid->FooterText(4), "5,00");
  Exec("delete from TBL_PG_PLAN where PLAN_ID = 8");
}
} // namespace

namespace {
TEST_F(PlanGridTest, ArrowKeysSelectTheNeighbouringCell) {
  tl::test::ClickCell(grid, 0, 3); // Noord, Kantoor, week 202401
  EXPECT_EQ(DetailIds(), (std::vector<int>{1, 2}));
  grid->SetFocus();
  tl::test::PressKey(grid, VK_RIGHT);
  tl::test::PressKey(grid, VK_RIGHT); // week 202403
  EXPECT_EQ(grid->SelectedColumnOffset(), 3);
  EXPECT_EQ(DetailIds(), (std::vector<int>{3}));
  tl::test::PressKey(grid, VK_LEFT); // week 202402: nothing planned
  EXPECT_TRUE(DetailIds().empty());
}
} // namespace

namespace {
TEST_F(PlanGridTest, UpAndDownSelectTheCellOfTheNextRow) {
  tl::test::ClickCell(grid, 0, 3); // Noord, Kantoor, week 202401
  grid->SetFocus();
  tl::test::PressKey(grid, VK_DOWN); // Noord, School, week 202401: empty
  EXPECT_EQ(grid->SelectedRowIndex(), 1);
  EXPECT_TRUE(DetailIds().empty());
  tl::test::PressKey(grid, VK_DOWN); // Zuid, Kantoor, week 202401
  EXPECT_EQ(DetailIds(), (std::vector<int>{5}));
}
} // namespace

namespace {
TEST_F(PlanGridTest, AChangedDetailRowIsWrittenBackUnlessSomeoneElseChangedIt) {
  grid->DetailKeyField = "PLAN_ID";
  grid->UpdateGrid(2);
  grid->SelectCell(2, 1); // Noord, School, week 202402: plan 4
  ASSERT_EQ(DetailIds(), (std::vector<int>{4}));
  detail->First();
  detail->Edit();
  detail->FieldByName("PLAN_TIJD")->SetAsFloat(3.5);
  detail->Post();
  EXPECT_DOUBLE_EQ(Scalar("select PLAN_TIJD from TBL_PG_PLAN where PLAN_ID = 4").AsFloat(), 3.5);
  // Another user changes the hours meanwhile: this write is refused and the row kept.
  Exec("update TBL_PG_PLAN set PLAN_TIJD = 9 where PLAN_ID = 4");
  detail->Edit();
  detail->FieldByName("PLAN_TIJD")->SetAsFloat(1);
  EXPECT_ANY_THROW(detail->Post());
  detail->Cancel();
  EXPECT_DOUBLE_EQ(Scalar("select PLAN_TIJD from TBL_PG_PLAN where PLAN_ID = 4").AsFloat(), 9);
  Exec("update TBL_PG_PLAN set PLAN_TIJD = 3 where PLAN_ID = 4");
}
} // namespace

namespace {
// Hours per department by day over the week from Friday 1 March 2024.
class PlanGridDays : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TBL_PG_AFD (AFD_NUMMER integer, AFD_NAAM varchar(20))");
    Exec("create table TBL_PG_DAG (DAG_ID integer, DAG_AFD integer, DAG_DATUM date, DAG_TIJD double precision)");
    Exec("insert into TBL_PG_AFD values (1, 'Noord')");
    const char *rows[] = {"1, 1, '2024-03-01', 2", "2, 1, '2024-03-02', 3", "3, 1, '2024-03-07', 4",
                          "4, 1, '2024-03-08', 50" /* the end is not in the range */, "5, 1, '2024-02-29', 60"};
    for (const char *r : rows) Exec(std::string("insert into TBL_PG_DAG values (") + r + ")");
  }
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 900, 400);
    auto source = [this](std::unique_ptr<TUniQvQuery> &q) {
      q = NewQuery();
      auto *s = new TDataSource(form);
      s->SetDataSet(q.get());
      return s;
    };
    grid = new TPlanGrid(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetDataSource(source(rows));
    grid->SetDataSource2(source(cells));
    grid->SetDataTimeTotal(source(times));
    grid->SetDataItemTotal(source(items));
    grid->SetDataDetail(source(detail));
    grid->SetTableName("TBL_PG_DAG");
    grid->SetTimeColumn("DAG_DATUM");
    grid->SetTimeColumnType(ftDate);
    grid->SetSelectColumn("DAG_DATUM");
    grid->SetPeriodType(0);
    grid->SelectField = "DAG_TIJD";
    TStringList aggregates;
    aggregates.Add("SUM(DAG_TIJD) AS DAG_TIJD");
    grid->SetAggregateColumns(&aggregates);
    TFilterSelection *f = grid->FilterSelection()->AddItem();
    f->SetLinkField("DAG_AFD");
    f->SetShowLinkField("AFD_NUMMER");
    f->SetShowField("AFD_NAAM");
    f->SetShowTable("TBL_PG_AFD");
    auto *use = new TCheckBox(form);
    use->SetChecked(true);
    f->SetUseInSelection(use);
    grid->SetFrom(EncodeDate(2024, 3, 1));
    grid->SetFTo(EncodeDate(2024, 3, 8));
    grid->SetVan(1);
    grid->SetTot(8);
    form->Show();
    grid->UpdateGrid(3);
    grid->SetAllowUpdate(true);
    tl::test::ProcessEvents();
  }
  void TearDown() override {
    form->Free();
    for (auto *q : {&rows, &cells, &times, &items, &detail}) q->reset();
  }
  TForm *form = nullptr;
  TPlanGrid *grid = nullptr;
  std::unique_ptr<TUniQvQuery> rows, cells, times, items, detail;
};

TEST_F(PlanGridDays, DaysOfTheRangeWithWeekendsMarked) {
  ASSERT_EQ(grid->Columns()->Count(), 1 + 1 + 7);
  std::vector<std::string> row;
  for (int c = 0; c < 9; ++c) row.push_back(tl::test::ShownCellText(grid, 0, c));
  EXPECT_EQ(row, (std::vector<std::string>{"Noord", "9,00", "2,00", "3,00", "0", "0", "0", "0", "4,00"}));
  EXPECT_EQ(grid->CellColor(0, grid->Columns()->Items(2)), clWhite);    // Friday 1 March
  EXPECT_EQ(grid->CellColor(0, grid->Columns()->Items(3)), cl3DLight);  // Saturday
  EXPECT_EQ(grid->CellColor(0, grid->Columns()->Items(4)), cl3DLight);  // Sunday
  EXPECT_EQ(grid->CellColor(0, grid->Columns()->Items(5)), clWhite);
  EXPECT_EQ(grid->CellColor(0, grid->Columns()->Items(0)), clNone);     // key cells keep the grid's own
}

TEST_F(PlanGridDays, ADaysDetailAndItsDiagnostics) {
  const std::string folder = tl::test::TempDir();
  grid->Diagnostics = true;
  grid->DiagnosticFolder = folder;
  tl::test::ClickCell(grid, 0, 3); // Saturday 2 March
  ASSERT_TRUE(detail->Active());
  EXPECT_EQ(detail->RecordCount(), 1);
  EXPECT_EQ(detail->FieldByName("DAG_ID")->AsInteger(), 2);
  TStringList count;
  count.LoadFromFile(folder + "/recordcountdetaildata.txt");
  EXPECT_EQ(count.Strings(0), "1");
}
} // namespace

namespace {
TEST_F(PlanGridTest, CtrlDraggingStaysOnTheRowOfItsCell) {
  std::vector<TPoint> drops;
  grid->OnDragDrop = [&](TObject *, TObject *, int x, int y) { drops.push_back({x, y}); };
  tl::test::ClickCell(grid, 0, 3, ssCtrl);
  auto middle = [this](int col, int row) {
    const TRect r = grid->CellRect(col, row);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  TPoint other = middle(5, 1);
  tl::test::DragDrop(grid, grid, other.X, other.Y); // another row: refused
  EXPECT_TRUE(drops.empty());
  tl::test::ClickCell(grid, 0, 3, ssCtrl);
  TPoint key = middle(1, 0);
  tl::test::DragDrop(grid, grid, key.X, key.Y); // a key column: refused
  EXPECT_TRUE(drops.empty());
  tl::test::ClickCell(grid, 0, 3, ssCtrl);
  TPoint same = middle(5, 0);
  tl::test::DragDrop(grid, grid, same.X, same.Y);
  EXPECT_EQ(drops.size(), 1u);
}
} // namespace
