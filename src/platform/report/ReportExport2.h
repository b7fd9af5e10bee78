#pragma once
// Further outputs of a prepared report (Prepare runs first when it has not run): rich text with
// one paragraph per row of texts and a page break between pages; the spreadsheet XML of the
// office suites, one row per row of texts with the cells in the page's columns; and pictures of
// all pages in one file, as a multi-page TIFF (PackBits) or a GIF with one frame per page.

#include <string>

#include "platform/report/Report.h"

namespace tl::report {

std::string AsRtf(TReport &report);
void SaveToRtf(TReport &report, const std::string &fileName);

std::string AsSpreadsheetXml(TReport &report);
void SaveToSpreadsheetXml(TReport &report, const std::string &fileName);

// One line per row of texts, the texts separated by the separator and quoted when they hold it,
// a quote or a line end; lines end in CR LF.
std::string AsCsv(TReport &report, const std::string &separator = ";");
void SaveToCsv(TReport &report, const std::string &fileName, const std::string &separator = ";");

std::string AsTiff(TReport &report, int dpi = 96);
void SaveToTiff(TReport &report, const std::string &fileName, int dpi = 96);

std::string AsGif(TReport &report, int dpi = 96);
void SaveToGif(TReport &report, const std::string &fileName, int dpi = 96);

} // namespace tl::report
