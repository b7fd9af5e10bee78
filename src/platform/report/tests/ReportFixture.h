#pragma once
// Small data and reports for the engine's tests.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/db/kbmMemTable.h"
#include "platform/report/Report.h"
#include "platform/rtl/FileUtils.h"

namespace tl::test {

// Sales rows: REGION (the group), NAME, AMOUNT; in region order.
struct TSale {
  const char *Region;
  const char *Name;
  double Amount;
};

inline void FillSales(TkbmMemTable &t, const std::vector<TSale> &rows) {
  t.FieldDefs().Add("REGION", ftString, 20);
  t.FieldDefs().Add("NAME", ftString, 40);
  t.FieldDefs().Add("AMOUNT", ftFloat);
  t.CreateTable();
  for (auto &r : rows) t.AppendRecord({Variant(r.Region), Variant(r.Name), Variant(r.Amount)});
  t.First();
}

// A grouped list: page header with title and page x of y, group header and footer with the
// group's sum and count, a data band, a summary with the grand total, a page footer.
inline void BuildGroupedReport(tl::report::TReport &r, TDataSet *sales, double dataHeight = 6) {
  using namespace tl::report;
  r.Title = "Omzet per regio";
  r.DataSets["Sales"] = sales;
  auto &hdr = r.AddBand(bkPageHeader, "PageHeader", 12);
  hdr.AddText(0, 0, 120, 6, "[REPORTTITLE]");
  hdr.AddText(120, 0, 70, 6, "Pagina [PAGE] van [TOTALPAGES]", taRightJustify);
  auto &gh = r.AddBand(bkGroupHeader, "GroupHeader", 8);
  gh.DataBand = "Data";
  gh.Condition = "Sales.REGION";
  gh.AddText(0, 1, 100, 6, "Regio [REGION]");
  auto &data = r.AddBand(bkMasterData, "Data", dataHeight);
  data.DataSet = sales;
  data.AddText(5, 0, 80, 5, "[NAME]");
  data.AddText(100, 0, 40, 5, "[AMOUNT]", taRightJustify).DisplayFormat = "0.00";
  auto &gf = r.AddBand(bkGroupFooter, "GroupFooter", 8);
  gf.GroupHeader = "GroupHeader";
  gf.AddText(0, 1, 100, 6, "Totaal [REGION] ([COUNT()] regels)");
  gf.AddText(100, 1, 40, 6, "[SUM(AMOUNT)]", taRightJustify).DisplayFormat = "0.00";
  auto &sum = r.AddBand(bkSummary, "Summary", 10);
  sum.AddText(0, 2, 100, 6, "Eindtotaal");
  sum.AddText(100, 2, 40, 6, "[SUM(AMOUNT, Data)]", taRightJustify).DisplayFormat = "0.00";
  auto &ftr = r.AddBand(bkPageFooter, "PageFooter", 8);
  ftr.AddText(0, 1, 190, 6, "Pagina [PAGE#]", taRightJustify);
}

inline std::string TempPath(const std::string &name) {
  static std::string dir = [] {
    char tmpl[] = "/tmp/tl_report_XXXXXX";
    const char *d = mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
  return dir + "/" + name;
}

// The text of a PDF as pdftotext reads it (layout kept).
inline std::string PdfText(const std::string &pdfFile) {
  const std::string out = pdfFile + ".txt";
  const std::string cmd = "pdftotext -layout '" + pdfFile + "' '" + out + "'";
  if (std::system(cmd.c_str()) != 0) return "<pdftotext failed>";
  return tl::ReadFileBytes(out);
}

} // namespace tl::test
