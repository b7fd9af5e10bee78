// The yearly usage statistics are saved as a PDF and a text file named after the year and the
// time of day, in the folder the user chose.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DbToolsFixture.h"
#include "app/dbtools/YearStatistics.h"
#include "platform/report/Report.h"

using namespace tl::test;

namespace {

class YearStatistics : public TDbToolsFixture {
protected:
  void TearDown() override {
    tl::dbtools::SetStoredReportLoader({});
    TDbToolsFixture::TearDown();
  }
};

TEST(YearStatisticsNames, TimeStringAndFileNames) {
  EXPECT_EQ(tl::dbtools::StatisticsTimeString(EncodeTime(9, 5, 3, 0)), "09-05-03");
  EXPECT_EQ(tl::dbtools::StatisticsFileName(2024, "09-05-03", ".pdf"), "YearStatistics_2024_09-05-03.pdf");
}

TEST_F(YearStatistics, SavesThePdfAndTheTextOfTheStoredReport) {
  // Without a stored report: said so, nothing written.
  const std::string folder = TestFolder() + "/statistieken";
  std::filesystem::create_directories(folder);
  FDialogs.AnswerFolder(folder);
  Answer("btnOK");
  EXPECT_FALSE(tl::dbtools::ExportYearStatistics(2024));
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages[0], "Rapport niet gevonden.");
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  int asked = 0;
  tl::dbtools::SetStoredReportLoader([&](int group, const std::string &name, tl::report::TReport &report) {
    ++asked;
    EXPECT_EQ(group, 84);
    EXPECT_EQ(name, tl::dbtools::kYearStatisticsReportName);
    report.AddBand(tl::report::bkTitle, "Titel", 20).AddText(0, 0, 150, 8, "Gebruik van het jaar");
    return true;
  });
  FDialogs.AnswerFolder(folder);
  FDialogs.OnModal([](TCustomForm *preview) { preview->SetModalResult(mrOk); });
  Answer("btnOK");
  EXPECT_TRUE(tl::dbtools::ExportYearStatistics(2024));
  EXPECT_EQ(asked, 1);
  std::vector<std::string> files;
  for (const auto &f : std::filesystem::directory_iterator(folder))
    files.push_back(f.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].rfind("YearStatistics_2024_", 0), 0u);
  EXPECT_EQ(files[0].substr(files[0].size() - 4), ".pdf");
  EXPECT_EQ(files[1].substr(0, files[1].size() - 4), files[0].substr(0, files[0].size() - 4));
  std::ifstream text(folder + "/" + files[1]);
  std::stringstream all;
  all << text.rdbuf();
  EXPECT_NE(all.str().find("Gebruik van het jaar"), std::string::npos);
  ASSERT_EQ(FMessages.size(), 2u);
  EXPECT_NE(FMessages[1].find(folder), std::string::npos);
  EXPECT_EQ(FDialogs.Pending(), 0);

  // Cancelling the folder choice writes nothing.
  FDialogs.AnswerFolder("");
  EXPECT_FALSE(tl::dbtools::ExportYearStatistics(2024));
  EXPECT_EQ(asked, 1);
}

} // namespace
