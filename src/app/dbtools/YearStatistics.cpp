#include "app/dbtools/YearStatistics.h"

#include <cstdio>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/report/Report.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "reports/design/DM_QVDesignReport.h"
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

namespace {

class TDesignedReport : public TStoredReport {
public:
  explicit TDesignedReport(TDMQuorvanel::Ptr<TDMQVDesignReport> module) : FModule(std::move(module)) {}
  tl::report::TReport &Report() override { return FModule->frxReport->Engine(); }

private:
  TDMQuorvanel::Ptr<TDMQVDesignReport> FModule;
};

} // namespace

std::unique_ptr<TStoredReport> LoadDesignedReport(int group, const std::string &name) {
  auto module = TDMQuorvanel::Make<TDMQVDesignReport>();
  module->SetReportGroup(group);
  if (module->LoadReportByName(name, group) == 0)
    return nullptr;
  return std::make_unique<TDesignedReport>(std::move(module));
}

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
  std::unique_ptr<TStoredReport> stored = Loader() ? Loader()(kYearStatisticsReportGroup, kYearStatisticsReportName)
                                                  : LoadDesignedReport(kYearStatisticsReportGroup, kYearStatisticsReportName);
  if (!stored) {
    tl::db::Tell(tl::db::ApplicationTitle(), TranslateText("Rapport niet gevonden."), 2);
    return false;
  }
  tl::report::TReport &report = stored->Report();
  auto [pdf, text] = SaveYearStatistics(report, folder, year, Now());
  report.ShowPreview();
  tl::db::Tell(tl::db::ApplicationTitle(),
               Format(TranslateText("De bestanden %s en %s zijn opgeslagen in de map %s."), {pdf, text, folder}), 2);
  return true;
}

} // namespace tl::dbtools
