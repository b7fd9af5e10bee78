// Printing the shown rows of a grid page by page, with headers on every page.

#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridPrint.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/TestKit.h"

TEST(GridReportLink, PrintsTheFilteredRowsOverPagesWithHeadersAndTheFooter) {
  TkbmMemTable table(nullptr);
  table.FieldDefs().Add("NR", ftInteger);
  table.FieldDefs().Add("NAME", ftString, 30);
  table.CreateTable();
  table.Open();
  for (int i = 1; i <= 200; ++i) table.AppendRecord({i, "Regel " + std::to_string(i)});
  TDataSource src(nullptr);
  src.SetDataSet(&table);
  TcxGridDBTableView view(nullptr);
  view.SetDataSource(&src);
  view.CreateAllItems();
  view.SetFooter(true);
  view.Summary()->AddFooterItem(view.GetColumnByFieldName("NR"), skSum);
  view.Filter()->AddItem(view.GetColumnByFieldName("NR"), foLessEqual, 120);
  view.Filter()->SetActive(true);

  TPrinter printer;
  TdxGridReportLink link(nullptr);
  link.SetGridView(&view);
  link.SetReportTitle("Regels");
  std::string pdf = tl::test::TempDir() + "/grid-report.pdf";
  link.ExportToPDF(pdf, &printer);
  // 120 rows of 5,5 mm with a title and a header on each A4 page take three pages.
  EXPECT_EQ(printer.PageCount(), 3);
  auto page2 = printer.PageBitmap(1, 50);
  // The header row of page two is grey, right below the title.
  const int marginPx = 20, lineH = 11;
  EXPECT_EQ(page2->Pixel(385, marginPx + 2 * lineH + lineH / 2), clSilver);
  EXPECT_EQ(page2->Pixel(385, marginPx + 4 * lineH + lineH / 2), clWhite);
  EXPECT_EQ(view.Summary()->FooterSummaryValues(0).AsInteger(), 7260);

  tl::test::ScriptedDialogs dialogs;
  int shown = 0;
  dialogs.OnModal([&](TCustomForm *f) {
    ++shown;
    f->SetModalResult(mrOk);
  });
  link.Preview(&printer);
  EXPECT_EQ(shown, 1);
  TdxGridReportLink empty(nullptr);
  EXPECT_THROW(empty.ExportToPDF(pdf, &printer), EPrinter);
}
