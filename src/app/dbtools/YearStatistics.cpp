#include "app/dbtools/YearStatistics.h"

#include <cstdio>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/report/Report.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "ui/un_Translate.h"

namespace tl::dbtools {

const char *const kYearStatisticsReportName = "Statistiques d\xE2\x80\x99utilisation annuelle";

namespace {
TStoredReportLoader &Loader() {
  static TStoredReportLoader loader;
  return loader;
}
} // namespace

void SetStoredReportLoader(TStoredReportLoader loader) { Loader() = std::move(loader); }

std::string StatisticsTimeString(TDateTime moment) {
  int h, n, s, ms;
  DecodeTime(moment, h, n, s, ms);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", h, n, s);
  return buf;
}

std::string StatisticsFileName(int year, const std::string &timeString, const std::string &ending) {
  return "YearStatistics_" + IntToStr(year) + "_" + timeString + ending;
}

std::pair<std::string, std::string> SaveYearStatistics(tl::report::TReport &report, const std::string &folder, int year,
                                                       TDateTime moment) {
  const std::string time = StatisticsTimeString(moment);
  const std::string pdf = IncludeTrailingPathDelimiter(folder) + StatisticsFileName(year, time, ".pdf");
  const std::string text = IncludeTrailingPathDelimiter(folder) + StatisticsFileName(year, time, ".txt");
  report.Variables["ExportFolder"] = Variant("'" + folder + "'");
  report.Variables["TimeString"] = Variant("'" + time + "'");
  report.Prepare();
  report.SaveToPdf(pdf);
  report.SaveToText(text);
  return {pdf, text};
}

bool ExportYearStatistics(int year) {
  std::string folder;
  if (!SelectDirectory(TranslateText("Jaarlijkse gebruiksstatistieken verzenden"), "", folder) || folder.empty())
    return false;
  tl::report::TReport report;
  if (!Loader() || !Loader()(kYearStatisticsReportGroup, kYearStatisticsReportName, report)) {
    tl::db::Tell(tl::db::ApplicationTitle(), TranslateText("Rapport niet gevonden."), 2);
    return false;
  }
  auto [pdf, text] = SaveYearStatistics(report, folder, year, Now());
  report.ShowPreview();
  tl::db::Tell(tl::db::ApplicationTitle(),
               Format(TranslateText("De bestanden %s en %s zijn opgeslagen in de map %s."), {pdf, text, folder}), 2);
  return true;
}

} // namespace tl::dbtools
