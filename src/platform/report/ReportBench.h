#pragma once
// For the report benchmark: the same grouped list written straight to a PDF with the native
// painter, without the report engine, as the yardstick of what the engine adds.

#include <string>
#include <vector>

namespace tl::report {

struct TBenchRow {
  std::string Group, Name;
  double Amount;
};

// Writes a page title, each group's heading, its rows (name and amount) and its total, and the
// grand total, on A4 pages of 10 mm margins with a page number at the bottom. Returns the pages.
int WritePlainPdf(const std::string &fileName, const std::vector<TBenchRow> &rows);

} // namespace tl::report
