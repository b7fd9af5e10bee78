// A grouped list of 10,000 rows (one group level): the report engine generates every page and
// writes the PDF; the same lines written straight to a PDF with the native painter are the
// yardstick. Prints both times and their ratio.
//
//   QT_QPA_PLATFORM=offscreen report_bench [rows] [out-folder]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/db/kbmMemTable.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBench.h"
#include "platform/vcl/TestKit.h"

using namespace tl::report;

namespace {

double Ms(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

void BuildReport(TReport &r, TDataSet *sales) {
  r.Title = "Omzet per regio";
  auto &hdr = r.AddBand(bkPageHeader, "PageHeader", 12);
  hdr.AddText(0, 0, 120, 6, "[REPORTTITLE]");
  auto &gh = r.AddBand(bkGroupHeader, "GroupHeader", 8);
  gh.DataBand = "Data";
  gh.Condition = "REGION";
  gh.AddText(0, 0, 100, 5, "Regio [REGION]");
  auto &data = r.AddBand(bkMasterData, "Data", 6);
  data.DataSet = sales;
  data.AddText(5, 0, 80, 5, "[NAME]");
  data.AddText(100, 0, 40, 5, "[AMOUNT]", tl::report::taRightJustify).DisplayFormat = "0.00";
  auto &gf = r.AddBand(bkGroupFooter, "GroupFooter", 8);
  gf.GroupHeader = "GroupHeader";
  gf.AddText(0, 0, 100, 5, "Totaal [REGION] ([COUNT()] regels)");
  gf.AddText(100, 0, 40, 5, "[SUM(AMOUNT)]", tl::report::taRightJustify).DisplayFormat = "0.00";
  auto &sum = r.AddBand(bkSummary, "Summary", 10);
  sum.AddText(0, 0, 100, 5, "Eindtotaal");
  sum.AddText(100, 0, 40, 5, "[SUM(AMOUNT, Data)]", tl::report::taRightJustify).DisplayFormat = "0.00";
  auto &ftr = r.AddBand(bkPageFooter, "PageFooter", 8);
  ftr.AddText(0, 1, 190, 6, "Pagina [PAGE]", tl::report::taRightJustify);
}

} // namespace

int main(int argc, char **argv) {
  tl::test::OffscreenApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
  const std::string folder = argc > 2 ? argv[2] : "/tmp";
  std::vector<TBenchRow> data;
  for (int i = 0; i < rows; ++i)
    data.push_back({"R" + std::to_string(i / 500 + 1), "Klant " + std::to_string(i + 1), (i % 977) * 1.25});
  TkbmMemTable sales;
  sales.FieldDefs().Add("REGION", ftString, 10);
  sales.FieldDefs().Add("NAME", ftString, 40);
  sales.FieldDefs().Add("AMOUNT", ftFloat);
  sales.CreateTable();
  for (auto &r : data) sales.AppendRecord({Variant(r.Group), Variant(r.Name), Variant(r.Amount)});

  // Warm the font caches once so that neither run pays for them.
  WritePlainPdf(folder + "/report_bench_warm.pdf", std::vector<TBenchRow>(data.begin(), data.begin() + 100));

  auto start = std::chrono::steady_clock::now();
  const int plainPages = WritePlainPdf(folder + "/report_bench_plain.pdf", data);
  const double plainMs = Ms(start);

  start = std::chrono::steady_clock::now();
  TReport r;
  BuildReport(r, &sales);
  r.Prepare();
  const double prepareMs = Ms(start);
  r.SaveToPdf(folder + "/report_bench_engine.pdf");
  const double engineMs = Ms(start);

  // The yardstick again after the engine, so that neither order favours one of them.
  start = std::chrono::steady_clock::now();
  WritePlainPdf(folder + "/report_bench_plain.pdf", data);
  const double plainMs2 = Ms(start);
  const double plainBest = std::min(plainMs, plainMs2);

  std::printf("rows %d\n", rows);
  std::printf("plain painter: %d pages, %.0f ms (runs %.0f and %.0f ms)\n", plainPages, plainBest, plainMs, plainMs2);
  std::printf("report engine: %d pages, %.0f ms (generating %.0f ms)\n", r.PageCount(), engineMs, prepareMs);
  std::printf("ratio engine / plain: %.2f\n", engineMs / plainBest);
  return 0;
}
