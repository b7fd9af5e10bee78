// The yearly usage statistics are saved as a PDF and a text file named after the year and the
// time of day, in the folder the user chose.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DbToolsFixture.h"
#include "app/dbtools/YearStatistics.h"
#include "db/DBUtils.h"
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

// The files of the folder, sorted.
std::vector<std::string> Files(const std::string &folder) {
  std::vector<std::string> files;
  for (const auto &f : std::filesystem::directory_iterator(folder))
    files.push_back(f.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Text(const std::string &file) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST_F(YearStatistics, SavesThePdfAndTheTextOfTheDefinitionStoredInTheAdministration) {
  // Without a stored report: said so, nothing written.
  const std::string folder = TestFolder() + "/statistieken";
  std::filesystem::create_directories(folder);
  FDialogs.AnswerFolder(folder);
  Answer("btnOK");
  EXPECT_FALSE(tl::dbtools::ExportYearStatistics(2024));
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_EQ(FMessages[0], "Rapport niet gevonden.");
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  // The definition as the report designer stores it: group 84, named as the statistics are; one
  // of the same name in another group is not it.
  auto store = [](int id, int group, const std::string &text) {
    tl::report::TReport definition;
    definition.Title = tl::dbtools::kYearStatisticsReportName;
    definition.AddBand(tl::report::bkTitle, "Titel", 20).AddText(0, 0, 150, 8, text);
    auto q = NewQuery();
    q->SQL()->SetText("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORT) "
                      "values (:ID, :D, :K, 'TDMQVDesignReport', :R)");
    q->ParamByName("ID")->SetAsInteger(id);
    q->ParamByName("D")->SetAsString(tl::dbtools::kYearStatisticsReportName);
    q->ParamByName("K")->SetAsInteger(group);
    q->ParamByName("R")->SetAsBlob(definition.SaveToXml());
    q->ExecSQL();
  };
  store(901, 85, "Niet dit rapport");
  store(902, 84, "Gebruik van het jaar");
  FDialogs.AnswerFolder(folder);
  FDialogs.OnModal([](TCustomForm *preview) { preview->SetModalResult(mrOk); });
  Answer("btnOK");
  EXPECT_TRUE(tl::dbtools::ExportYearStatistics(2024));
  std::vector<std::string> files = Files(folder);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].rfind("YearStatistics_2024_", 0), 0u);
  EXPECT_EQ(files[0].substr(files[0].size() - 4), ".pdf");
  EXPECT_EQ(files[1].substr(0, files[1].size() - 4), files[0].substr(0, files[0].size() - 4));
  EXPECT_NE(Text(folder + "/" + files[1]).find("Gebruik van het jaar"), std::string::npos);
  EXPECT_EQ(Text(folder + "/" + files[0]).rfind("%PDF", 0), 0u);
  ASSERT_EQ(FMessages.size(), 2u);
  EXPECT_NE(FMessages[1].find(folder), std::string::npos);
  EXPECT_EQ(FDialogs.Pending(), 0);

  // Cancelling the folder choice writes nothing.
  FDialogs.AnswerFolder("");
  EXPECT_FALSE(tl::dbtools::ExportYearStatistics(2024));
  EXPECT_EQ(Files(folder).size(), 2u);
}

TEST_F(YearStatistics, ALoaderOfOnesOwnTakesThePlaceOfTheStoredDefinition) {
  struct TOwn : tl::dbtools::TStoredReport {
    tl::report::TReport report;
    tl::report::TReport &Report() override { return report; }
  };
  int asked = 0;
  tl::dbtools::SetStoredReportLoader([&](int group, const std::string &name) {
    ++asked;
    EXPECT_EQ(group, 84);
    EXPECT_EQ(name, tl::dbtools::kYearStatisticsReportName);
    auto own = std::make_unique<TOwn>();
    own->report.AddBand(tl::report::bkTitle, "Titel", 20).AddText(0, 0, 150, 8, "Eigen statistiek");
    return own;
  });
  const std::string folder = TestFolder() + "/eigen";
  std::filesystem::create_directories(folder);
  FDialogs.AnswerFolder(folder);
  FDialogs.OnModal([](TCustomForm *preview) { preview->SetModalResult(mrOk); });
  Answer("btnOK");
  EXPECT_TRUE(tl::dbtools::ExportYearStatistics(2023));
  EXPECT_EQ(asked, 1);
  const std::vector<std::string> files = Files(folder);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(Text(folder + "/" + files[1]).find("Eigen statistiek"), std::string::npos);
}

} // namespace
