// Opens the plan grid over 10,000 key combinations and 53 week columns on an embedded
// database and scrolls to its last row, against the data grid over a memory table of the same
// number of cells (the grid layer's own yardstick, as in bench/grid).
//
//   QT_QPA_PLATFORM=offscreen plangrid_bench [rows]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/SchemaRegistry.h"
#include "db/UniQv.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/DBGrids.h"
#include "platform/grid/GridBench.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "ui/controls/PlanGrid.h"

namespace {

double Ms(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

constexpr int kWeeks = 53;

// Departments times buildings make the rows; every combination has hours in three weeks.
void Fill(int rows) {
  tl::db::TTransactionScope transaction;
  {
    tl::db::TPreparedStatement dep("insert into TBL_B_AFD values (:ID, :NAAM)");
    tl::db::TPreparedStatement geb("insert into TBL_B_GEB values (:ID, :NAAM)");
    for (int i = 1; i <= 100; ++i) {
      dep.Execute({{"ID", i}, {"NAAM", "Afdeling " + std::to_string(i)}});
      geb.Execute({{"ID", i}, {"NAAM", "Gebouw " + std::to_string(i)}});
    }
    tl::db::TPreparedStatement plan("insert into TBL_B_PLAN values (:ID, :AFD, :GEB, :WEEK, :TIJD)");
    int id = 0;
    for (int r = 0; r < rows; ++r)
      for (int k = 0; k < 3; ++k)
        plan.Execute({{"ID", ++id}, {"AFD", r / 100 + 1}, {"GEB", r % 100 + 1}, {"WEEK", 202401 + (r * 7 + k * 17) % kWeeks},
                      {"TIJD", 1.25 * (k + 1)}});
  }
  transaction.Commit();
}

tl::grid::TableTiming TimePlanGrid(double &queriesMs) {
  tl::grid::TableTiming t;
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  form->SetBounds(0, 0, 800, 600);
  std::unique_ptr<TUniQvQuery> q[4];
  TDataSource *s[4];
  for (int i = 0; i < 4; ++i) {
    q[i] = NewQuery();
    s[i] = new TDataSource(form);
    s[i]->SetDataSet(q[i].get());
  }
  auto *grid = new TPlanGrid(form);
  grid->SetParent(form);
  grid->SetAlign(alClient);
  grid->SetDataSource(s[0]);
  grid->SetDataSource2(s[1]);
  grid->SetDataTimeTotal(s[2]);
  grid->SetDataItemTotal(s[3]);
  grid->SetTableName("TBL_B_PLAN");
  grid->SetTimeColumn("PLAN_WEEK");
  grid->SetTimeColumnType(ftInteger);
  grid->SetSelectColumn("PLAN_WEEK");
  grid->SetPeriodType(1);
  grid->SelectField = "PLAN_TIJD";
  TStringList aggregates;
  aggregates.Add("SUM(PLAN_TIJD) AS PLAN_TIJD");
  grid->SetAggregateColumns(&aggregates);
  struct Key {
    const char *Link, *ShowLink, *Show, *Table;
  } keys[] = {{"PLAN_AFDELING", "AFD_ID", "AFD_NAAM", "TBL_B_AFD"}, {"PLAN_GEBOUW", "GEB_ID", "GEBOUW_NAAM", "TBL_B_GEB"}};
  for (const auto &k : keys) {
    TFilterSelection *f = grid->FilterSelection()->AddItem();
    f->SetLinkField(k.Link);
    f->SetShowLinkField(k.ShowLink);
    f->SetShowField(k.Show);
    f->SetShowTable(k.Table);
    auto *use = new TCheckBox(form);
    use->SetChecked(true);
    f->SetUseInSelection(use);
  }
  grid->SetFrom(202401);
  grid->SetFTo(202401 + kWeeks);
  grid->SetVan(202401);
  grid->SetTot(202401 + kWeeks);
  form->Show();
  tl::test::Realize(form);
  auto start = std::chrono::steady_clock::now();
  grid->UpdateGrid(3);
  queriesMs = Ms(start);
  tl::grid::PaintNow(grid);
  t.OpenMs = Ms(start);
  start = std::chrono::steady_clock::now();
  q[0]->Last();
  tl::grid::PaintNow(grid);
  t.ScrollEndMs = Ms(start);
  std::printf("plan grid rows: %d, columns: %d\n", q[0]->RecordCount(), grid->Columns()->Count());
  form->Free();
  return t;
}

tl::grid::TableTiming TimeDataGrid(TkbmMemTable *table) {
  tl::grid::TableTiming t;
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  form->SetBounds(0, 0, 800, 600);
  auto *ds = new TDataSource(form);
  table->First();
  auto start = std::chrono::steady_clock::now();
  ds->SetDataSet(table);
  auto *grid = new TDBGrid(form);
  grid->SetParent(form);
  grid->SetAlign(alClient);
  grid->SetDataSource(ds);
  form->Show();
  tl::test::Realize(form);
  tl::grid::PaintNow(grid);
  t.OpenMs = Ms(start);
  start = std::chrono::steady_clock::now();
  table->Last();
  tl::grid::PaintNow(grid);
  t.ScrollEndMs = Ms(start);
  form->Free();
  return t;
}

} // namespace

int main(int argc, char **argv) {
  tl::test::OffscreenApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
  std::string folder = std::filesystem::temp_directory_path().string() + "/tl-plangrid-XXXXXX";
  if (!::mkdtemp(folder.data())) return 1;
  const std::string path = folder + "/bench.fdb";
  tl::db::CreateAdministration(path, "SYSDBA", "", false);
  {
    TUniQvConnection conn;
    conn.SetDatabase(path);
    conn.SetUsername("SYSDBA");
    conn.SetDatabaseName(DefaultDatabaseName);
    conn.Connect();
    conn.ExecSQL("create table TBL_B_AFD (AFD_ID integer, AFD_NAAM varchar(30))");
    conn.ExecSQL("create table TBL_B_GEB (GEB_ID integer, GEBOUW_NAAM varchar(30))");
    conn.ExecSQL("create table TBL_B_PLAN (PLAN_ID integer, PLAN_AFDELING integer, PLAN_GEBOUW integer, "
                 "PLAN_WEEK integer, PLAN_TIJD double precision)");
    auto fill = std::chrono::steady_clock::now();
    Fill(rows);
    std::printf("fact rows: %d (filled in %.0f ms)\n", rows * 3, Ms(fill));

    // The same cells in a memory table: two key texts, the row total and 53 weeks.
    TkbmMemTable table(nullptr);
    table.FieldDefs().Add("AFD_NAAM", ftString, 30);
    table.FieldDefs().Add("GEBOUW_NAAM", ftString, 30);
    table.FieldDefs().Add("TOTAAL", ftFloat);
    for (int w = 0; w < kWeeks; ++w) table.FieldDefs().Add("W" + std::to_string(w), ftFloat);
    table.CreateTable();
    table.Open();
    table.DisableControls();
    for (int r = 0; r < rows; ++r) {
      table.Append();
      table.Fields()[0]->SetAsString("Afdeling " + std::to_string(r / 100 + 1));
      table.Fields()[1]->SetAsString("Gebouw " + std::to_string(r % 100 + 1));
      for (int c = 2; c < table.FieldCount(); ++c) table.Fields()[c]->SetAsFloat((r + c) % 7 * 1.25);
      table.Post();
    }
    table.EnableControls();

    tl::grid::TimePlainNativeTable(&table, 780, 580); // the first window pays for fonts
    auto dbgrid = TimeDataGrid(&table);
    double queries = 0;
    auto plan = TimePlanGrid(queries);
    std::printf("%-34s %10s %14s\n", "", "open (ms)", "to end (ms)");
    std::printf("%-34s %10.1f %14.1f\n", "TDBGrid, memory table", dbgrid.OpenMs, dbgrid.ScrollEndMs);
    std::printf("%-34s %10.1f %14.1f\n", "TPlanGrid, with its statements", plan.OpenMs, plan.ScrollEndMs);
    std::printf("%-34s %10.1f %14s\n", "  of which layout and statements", queries, "");
    std::printf("%-34s %10.1f %14.1f\n", "TPlanGrid, grid part", plan.OpenMs - queries, plan.ScrollEndMs);
    std::printf("ratio of the grid part to TDBGrid: open %.2f, to end %.2f\n",
                dbgrid.OpenMs > 0 ? (plan.OpenMs - queries) / dbgrid.OpenMs : 0.0,
                dbgrid.ScrollEndMs > 0 ? plan.ScrollEndMs / dbgrid.ScrollEndMs : 0.0);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
