// A window with a data-aware edit and grids over a Firebird query, driven as a user would:
// the rows show, an edit posts to the database, a grouped and filtered banded view shows the
// right rows and sums.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/grid/GridTestKit.h"
#include "platform/grid/cxGrid.h"
#include "platform/unidac/FbClient.h"
#include "platform/unidac/Uni.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"

namespace {

std::string gFolder, gDatabase;

class GridDatabase : public ::testing::Environment {
public:
  void SetUp() override {
    std::string base = std::filesystem::temp_directory_path().string() + "/tl-grid-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    gFolder = base;
    gDatabase = gFolder + "/grid.fdb";
    tl::fb::CreateOptions o;
    o.Database = gDatabase;
    o.ForcedWrites = false;
    tl::fb::Attachment::Create(o)->Detach();
  }
  void TearDown() override {
    std::error_code ec;
    if (!gFolder.empty()) std::filesystem::remove_all(gFolder, ec);
  }
};
[[maybe_unused]] const auto *gEnv = ::testing::AddGlobalTestEnvironment(new GridDatabase);

std::unique_ptr<TUniConnection> Connect() {
  auto c = std::make_unique<TUniConnection>();
  c->SetProviderName("InterBase");
  c->SetDatabase(gDatabase);
  c->SetUsername("SYSDBA");
  c->SetLoginPrompt(false);
  c->Connect();
  return c;
}

class TFrmHours : public TForm {
public:
  explicit TFrmHours(TComponent *owner, TUniConnection *conn) : TForm(owner), FConn(conn) {}
  TUniQuery *qryHours = nullptr;
  TDataSource *dsHours = nullptr;
  TDBEdit *edtName = nullptr;
  TcxGrid *grdHours = nullptr;
  TcxGridDBBandedTableView *tvHours = nullptr;

protected:
  void CreateComponents() override {
    SetBounds(0, 0, 700, 500);
    qryHours = new TUniQuery(this);
    qryHours->SetName("qryHours");
    qryHours->SetConnection(FConn);
    qryHours->SQL()->SetText("select ID, EMPLOYEE, PROJECT, HOURS from GT_HOURS order by ID");
    qryHours->SetKeyFields("ID");
    dsHours = new TDataSource(this);
    dsHours->SetName("dsHours");
    dsHours->SetDataSet(qryHours);
    edtName = new TDBEdit(this);
    edtName->SetName("edtName");
    edtName->SetParent(this);
    edtName->SetBounds(8, 8, 200, 21);
    edtName->SetDataSource(dsHours);
    edtName->SetDataField("EMPLOYEE");
    grdHours = new TcxGrid(this);
    grdHours->SetName("grdHours");
    grdHours->SetParent(this);
    grdHours->SetBounds(8, 40, 680, 440);
    tvHours = new TcxGridDBBandedTableView(this);
    tvHours->SetName("tvHours");
    tvHours->AddBand("Wie", fkLeft);
    tvHours->AddBand("Uren");
    tvHours->SetDataSource(dsHours);
    grdHours->AddLevel()->SetGridView(tvHours);
    qryHours->Open();
    tvHours->CreateAllItems();
    tvHours->GetColumnByFieldName("EMPLOYEE")->SetBandIndex(0);
    tvHours->GetColumnByFieldName("HOURS")->SetBandIndex(1);
    tvHours->GetColumnByFieldName("PROJECT")->SetBandIndex(1);
    tvHours->GetColumnByFieldName("ID")->SetVisible(false);
  }

private:
  TUniConnection *FConn;
};

class GridOverDatabase : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    auto c = Connect();
    c->ExecSQL("create table GT_HOURS (ID integer not null primary key, EMPLOYEE varchar(30), "
               "PROJECT varchar(10), HOURS numeric(9,2))");
  }
  void SetUp() override {
    FConn = Connect();
    FConn->ExecSQL("delete from GT_HOURS");
    const char *rows[] = {"1, 'Jansen', 'P1', 8", "2, 'Peeters', 'P2', 4.5", "3, 'Jansen', 'P2', 2",
                          "4, 'Dubois', 'P1', 6", "5, 'Peeters', 'P1', 1.25"};
    for (const char *r : rows) FConn->ExecSQL(std::string("insert into GT_HOURS values (") + r + ")");
    FForm = TCustomForm::Create<TFrmHours>(nullptr, FConn.get());
    FForm->Show();
    tl::test::Realize(FForm);
  }
  void TearDown() override {
    FForm->Free();
    FConn.reset();
  }
  std::unique_ptr<TUniConnection> FConn;
  TFrmHours *FForm = nullptr;
};

TEST_F(GridOverDatabase, TheGridShowsTheQueryRowsWithFixedBandFirst) {
  TcxGrid *g = FForm->grdHours;
  ASSERT_EQ(tl::test::ShownRowCount(g), 5);
  EXPECT_EQ(tl::test::ShownHeaderText(g, 0), "Wie\nEMPLOYEE");
  EXPECT_EQ(tl::test::ShownCellText(g, 1, 0), "Peeters");
  EXPECT_EQ(tl::test::ShownCellText(g, 1, 1), "P2");
  tl::test::ClickCell(g, 3, 1);
  EXPECT_EQ(FForm->edtName->Text(), "Dubois");
  // Typing in the grid searches the focused column from the focused row on.
  tl::test::ClickCell(g, 0, 0);
  tl::test::TypeText(g, "pe");
  EXPECT_EQ(FForm->edtName->Text(), "Peeters");
  EXPECT_EQ(FForm->tvHours->IncSearchingText(), "pe");
  tl::test::TypeText(g, "x");
  EXPECT_EQ(FForm->tvHours->IncSearchingText(), "pe") << "a letter that matches nothing is dropped";
}

TEST_F(GridOverDatabase, TheFilterRowNarrowsAsTheUserTypes) {
  TcxGrid *g = FForm->grdHours;
  FForm->tvHours->SetFilterRow(true);
  tl::test::TypeFilterRow(g, 0, "pe");
  ASSERT_EQ(tl::test::ShownRowCount(g), 2);
  EXPECT_EQ(tl::test::ShownCellText(g, 1, 0), "Peeters");
  tl::test::TypeFilterRow(g, 1, "p1");
  EXPECT_EQ(tl::test::ShownRowCount(g), 1);
  EXPECT_EQ(FForm->tvHours->GetColumnByFieldName("PROJECT")->FilterRowText(), "p1");
}

TEST_F(GridOverDatabase, ButtonColumnsRunTheirButtonForTheClickedRecord) {
  TcxGridColumn *project = FForm->tvHours->GetColumnByFieldName("PROJECT");
  project->SetKind(ckButton);
  std::string clicked;
  project->OnButtonClick = [&](TcxGridColumn *c, int record) { clicked = c->GridView()->DisplayTexts(record, c); };
  tl::test::ClickCell(FForm->grdHours, 2, project->VisibleIndex());
  EXPECT_EQ(clicked, "P2");
}

TEST_F(GridOverDatabase, AnEditPostsToTheDatabaseWhenTheUserMovesOn) {
  TcxGrid *g = FForm->grdHours;
  tl::test::ClickCell(g, 1, 0);
  ASSERT_EQ(FForm->edtName->Text(), "Peeters");
  FForm->edtName->SetFocus();
  FForm->edtName->SelectAll();
  tl::test::TypeText(FForm->edtName, "Pieters");
  tl::test::ClickCell(g, 0, 0);
  EXPECT_EQ(FForm->qryHours->State(), dsBrowse);
  EXPECT_EQ(tl::test::ShownCellText(g, 1, 0), "Pieters");
  TUniQuery check;
  check.SetConnection(FConn.get());
  check.SQL()->SetText("select EMPLOYEE from GT_HOURS where ID = 2");
  check.Open();
  EXPECT_EQ(check.Fields()[0]->AsString(), "Pieters");
}

TEST_F(GridOverDatabase, AGroupedFilteredBandedViewShowsTheRightRowsAndSums) {
  TcxGridDBBandedTableView *v = FForm->tvHours;
  TcxGrid *g = FForm->grdHours;
  TcxGridColumn *hours = v->GetColumnByFieldName("HOURS");
  v->SetFooter(true);
  v->Summary()->AddFooterItem(hours, skSum);
  v->Summary()->AddGroupItem(hours, skSum);
  v->GetColumnByFieldName("EMPLOYEE")->SetGroupIndex(0);
  v->Filter()->AddItem(v->GetColumnByFieldName("PROJECT"), foEqual, "P1");
  v->Filter()->SetActive(true);
  // Dubois (6), Jansen (8), Peeters (1,25), each one row.
  ASSERT_EQ(tl::test::ShownRowCount(g), 6);
  std::vector<std::string> groups;
  for (int r = 0; r < 6; r += 2) groups.push_back(tl::test::ShownCellText(g, r, 0));
  EXPECT_EQ(groups, (std::vector<std::string>{"- EMPLOYEE : Dubois (6)", "- EMPLOYEE : Jansen (8)",
                                              "- EMPLOYEE : Peeters (1,25)"}));
  int hoursCol = hours->VisibleIndex();
  EXPECT_EQ(tl::test::ShownCellText(g, 3, hoursCol), "8");
  EXPECT_EQ(tl::test::ShownFooterText(g, hoursCol), "15,25");
  EXPECT_EQ(tl::test::ShownGroupBoxText(g), "EMPLOYEE");
  // A double click on a group row folds it.
  tl::test::DblClickCell(g, 0, 0);
  EXPECT_EQ(tl::test::ShownRowCount(g), 5);
  // The header click sorts the rows inside their groups.
  v->ClearGrouping();
  v->Filter()->SetActive(false);
  tl::test::ClickHeader(g, hoursCol);
  tl::test::ClickHeader(g, hoursCol);
  EXPECT_EQ(tl::test::ShownCellText(g, 0, hoursCol), "8");
  EXPECT_EQ(tl::test::ShownCellText(g, 4, hoursCol), "1,25");
}

} // namespace

TEST_F(GridOverDatabase, AQueryThatReadsAsItGoesShowsItsRowsAndReadsTheRestToSort) {
  TcxGrid *g = FForm->grdHours;
  TUniQuery *q = FForm->qryHours;
  q->Close();
  q->SetFetchAll(false);
  q->SetFetchRows(2);
  q->Open();
  ASSERT_TRUE(q->RowsPending());
  EXPECT_EQ(tl::test::ShownRowCount(g), 2);
  // moving past the last row read reads on
  q->Last();
  EXPECT_EQ(tl::test::ShownRowCount(g), 5);
  q->Close();
  q->Open();
  ASSERT_EQ(tl::test::ShownRowCount(g), 2);
  // sorting is over every row
  tl::test::ClickHeader(g, 0);
  EXPECT_EQ(tl::test::ShownRowCount(g), 5);
  EXPECT_EQ(tl::test::ShownCellText(g, 0, 0), "Dubois");
  EXPECT_EQ(tl::test::ShownCellText(g, 4, 0), "Peeters");
}
