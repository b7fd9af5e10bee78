#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/rtl/FileUtils.h"
#include "reports/un_PreviewTexts.h"
#include "ui/docTranslator.h"

namespace {

// The rows of a translation file: key and its translations.
std::map<std::string, std::vector<std::string>> Rows(const std::string &file) {
  std::map<std::string, std::vector<std::string>> rows;
  const std::string text = tl::ReadFileBytes(file);
  const std::regex cell(R"('((?:[^'\\]|\\.)*)','Final')");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    std::vector<std::string> cells;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), cell); it != std::sregex_iterator(); ++it)
      cells.push_back((*it)[1]);
    if (!cells.empty()) rows[cells[0]] = cells;
    start = end + 1;
  }
  return rows;
}

class TDutchOnly : public IdocTranslator {
public:
  void Translate(const std::string &text, std::string &result) override {
    if (text == "Page") result = "Pagina";
    if (text == "Close") result = "Sluiten";
    if (text == "Add band") result = "Band toevoegen";
  }
  void Translate(TComponent *) override {}
};

} // namespace

TEST(PreviewTexts, EveryTextHasEnglishDutchAndFrench) {
  const std::string dir = std::string(std::getenv("TL_SOURCE_DIR")) + "/g11n/";
  const auto rows = Rows(dir + "English.tdb");
  const auto french = Rows(dir + "French.tdb");
  for (const auto *texts : {&tl::report::PreviewTexts(), &tl::report::DesignerTexts()})
    for (const std::string &t : *texts) {
      auto it = rows.find(t);
      ASSERT_NE(it, rows.end()) << t;
      ASSERT_EQ(it->second.size(), 3u) << t;
      EXPECT_FALSE(it->second[1].empty()) << t;
      EXPECT_FALSE(it->second[2].empty()) << t;
      if (texts == &tl::report::DesignerTexts()) {
        auto fr = french.find(t);
        ASSERT_NE(fr, french.end()) << t;
        EXPECT_EQ(fr->second[1], it->second[2]) << t;
      }
    }
}

TEST(PreviewTexts, TranslatedOnceForThePreview) {
  TDutchOnly translator;
  TranslatePreviewTexts(&translator);
  EXPECT_EQ(tl::report::PreviewText("Page"), "Pagina");
  EXPECT_EQ(tl::report::PreviewText("Close"), "Sluiten");
  EXPECT_EQ(tl::report::PreviewText("Add band"), "Band toevoegen"); // the designer's texts too
  EXPECT_EQ(tl::report::PreviewText("Zoom to fit"), "Zoom to fit"); // no translation: English stays
  TranslatePreviewTexts(nullptr);
  EXPECT_EQ(tl::report::PreviewText("Page"), "Page");
  tl::report::SetPreviewTextHook(nullptr);
}
