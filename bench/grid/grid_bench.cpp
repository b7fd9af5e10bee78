// Opens a grid over 100,000 memory-table rows and scrolls to the last row, once through the
// table view and once through the data grid, against a plain native table over the same rows.
//
//   QT_QPA_PLATFORM=offscreen grid_bench [rows]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/DBGrids.h"
#include "platform/grid/GridBench.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"

namespace {

double Ms(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

template <class MakeGrid>
tl::grid::TableTiming TimeGrid(TkbmMemTable *table, MakeGrid make) {
  tl::grid::TableTiming t;
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  form->SetBounds(0, 0, 800, 600);
  TDataSource *ds = new TDataSource(form);
  table->First();
  auto start = std::chrono::steady_clock::now();
  ds->SetDataSet(table);
  TControl *grid = make(form, ds);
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
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  TkbmMemTable table(nullptr);
  table.FieldDefs().Add("ID", ftInteger);
  table.FieldDefs().Add("NAME", ftString, 40);
  table.FieldDefs().Add("AMOUNT", ftFloat);
  table.FieldDefs().Add("CODE", ftString, 10);
  table.CreateTable();
  table.Open();
  auto fill = std::chrono::steady_clock::now();
  table.DisableControls();
  for (int i = 0; i < rows; ++i)
    table.AppendRecord({i + 1, "Relatie " + std::to_string(i + 1), (i % 1000) * 1.25, "C" + std::to_string(i % 97)});
  table.EnableControls();
  std::printf("rows: %d (filled in %.0f ms)\n", rows, Ms(fill));

  // The first native window of the process pays for fonts and styles; warm up once.
  tl::grid::TimePlainNativeTable(&table, 780, 580);
  auto plain = tl::grid::TimePlainNativeTable(&table, 780, 580);
  auto view = TimeGrid(&table, [](TForm *form, TDataSource *ds) {
    auto *grid = new TcxGrid(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    auto *tv = new TcxGridDBTableView(form);
    tv->SetDataSource(ds);
    tv->CreateAllItems();
    grid->AddLevel()->SetGridView(tv);
    return grid;
  });
  auto dbgrid = TimeGrid(&table, [](TForm *form, TDataSource *ds) {
    auto *grid = new TDBGrid(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetDataSource(ds);
    return grid;
  });
  std::printf("%-28s %10s %14s\n", "", "open (ms)", "to end (ms)");
  std::printf("%-28s %10.1f %14.1f\n", "plain native table", plain.OpenMs, plain.ScrollEndMs);
  std::printf("%-28s %10.1f %14.1f\n", "TcxGridDBTableView", view.OpenMs, view.ScrollEndMs);
  std::printf("%-28s %10.1f %14.1f\n", "TDBGrid", dbgrid.OpenMs, dbgrid.ScrollEndMs);
  return 0;
}
