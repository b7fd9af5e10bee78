#pragma once
// The administration's yearly usage statistics as two files in a folder the user chooses: the
// report rendered as PDF and as text, named after the administration year and the time of day.
// The report definition is stored in the administration (report group 84) and run by the
// designable reports module; a loader of one's own can take its place.

#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/DateUtils.h"

namespace tl::report {
class TReport;
}

namespace tl::dbtools {

constexpr int kYearStatisticsReportGroup = 84;
extern const char *const kYearStatisticsReportName;

// A stored report made ready to run, with whatever runs it kept alive as long as the object.
class TStoredReport {
public:
  virtual ~TStoredReport() = default;
  virtual tl::report::TReport &Report() = 0;
};

// Finds the stored definition of the report group by its name; nullptr when the administration
// has none. The loader in place at first (and after setting an empty one) is LoadDesignedReport.
using TStoredReportLoader = std::function<std::unique_ptr<TStoredReport>(int group, const std::string &name)>;
void SetStoredReportLoader(TStoredReportLoader loader);
// The designable reports module of the open administration with the group set and the first
// definition of that name loaded.
std::unique_ptr<TStoredReport> LoadDesignedReport(int group, const std::string &name);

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
