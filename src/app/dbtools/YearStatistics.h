#pragma once
// The administration's yearly usage statistics as two files in a folder the user chooses: the
// report rendered as PDF and as text, named after the administration year and the time of day.
// The report definition is stored in the administration (report group 84); the reports module
// that keeps stored definitions hands it over through the loader below.

#include <functional>
#include <string>

#include "platform/rtl/DateUtils.h"

namespace tl::report {
class TReport;
}

namespace tl::dbtools {

constexpr int kYearStatisticsReportGroup = 84;
extern const char *const kYearStatisticsReportName;

// Loads the stored definition of the report group and name into the report; false when the
// administration has none. Without a loader no definition is found.
using TStoredReportLoader = std::function<bool(int group, const std::string &name, tl::report::TReport &report)>;
void SetStoredReportLoader(TStoredReportLoader loader);

// "hh-nn-ss" of the moment.
std::string StatisticsTimeString(TDateTime moment);
// "YearStatistics_" + year + "_" + time + ending.
std::string StatisticsFileName(int year, const std::string &timeString, const std::string &ending);

// Renders the prepared statistics into the folder; returns the PDF and text paths.
std::pair<std::string, std::string> SaveYearStatistics(tl::report::TReport &report, const std::string &folder, int year,
                                                       TDateTime moment);
// The menu item: asks the folder, finds the report, saves the two files, shows the preview and
// says where the files are. False when cancelled or the report is not found.
bool ExportYearStatistics(int year);

} // namespace tl::dbtools
