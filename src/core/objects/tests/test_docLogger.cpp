#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/objects/docLogger.h"
#include "platform/rtl/FileUtils.h"

namespace {

std::string TempFolder(const std::string &name) {
  auto dir = std::filesystem::temp_directory_path() / ("objB_log_" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

size_t CountOf(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

const char *const kStyles =
    "<html>\r\n"
    " <head>\r\n"
    "  <title>Log generated with docLog version 1.0.5</title>\r\n"
    "  <style>\r\n"
    "   body { font-size: 8pt; font-family: verdana; font-weight: normal; color: #000000; background-color: #ffffff; }\r\n"
    "   p { font-size: 8pt; font-family: verdana; font-weight: normal; }\r\n"
    "   p.copyright { font-size: 7pt; font-family: verdana; font-weight: bold; }\r\n"
    "   h1 { font-size: 14pt; font-family: verdana; font-weight: bold; }\r\n"
    "   tr.mtQuestion { font-size: 8pt; font-family: Verdana; font-weight: normal; font-style: normal; color: #000000; text-decoration: none; }\r\n"
    "   tr.mtInformation { font-size: 8pt; font-family: Verdana; font-weight: normal; font-style: normal; color: #000000; text-decoration: none; }\r\n"
    "   tr.mtDebug { font-size: 8pt; font-family: Verdana; font-weight: normal; font-style: normal; color: #000000; text-decoration: none; }\r\n"
    "   tr.mtWarning { font-size: 8pt; font-family: Verdana; font-weight: normal; font-style: normal; color: #000000; text-decoration: none; }\r\n"
    "   tr.mtError { font-size: 8pt; font-family: Verdana; font-weight: normal; font-style: normal; color: #000000; text-decoration: none; }\r\n"
    "   tr.mtFatalError { font-size: 8pt; font-family: Verdana; font-weight: normal; font-style: normal; color: #000000; text-decoration: none; }\r\n"
    "  </style>\r\n"
    " </head> <body>\r\n"
    "  <p>\r\n"
    "   <h1>Log generated with docLog version 1.0.5</h1>\r\n";

const char *const kTableStart = "   <table border=\"0\" width=\"100%\" cellspacing=\"1\" cellpadding=\"1\">\r\n";

} // namespace

TEST(HTMLLog, NewFileIsAPageWithStylesAndRowsBeforeTheClosingBlock) {
  const std::string file = TempFolder("html1") + "/Wage.log.html";
  {
    TdocHTMLLog log(file, true);
    log.SetLogDate(false);
    log.SetLogTime(false);
    TdocERMessage m("TWage.Run()", 2, "a < b & c > d", "");
    log.LogMessage(&m);
    TdocIFMessage skipped("x", 0, "level 2 skips information", "");
    log.LogMessage(&skipped);
  }
  const std::string text = tl::ReadFileBytes(file);
  ASSERT_EQ(text.rfind(kStyles, 0), 0u) << text;
  EXPECT_NE(text.find(kTableStart), std::string::npos);
  const std::string row = "    <tr class=\"mtError\">\r\n"
                          "     <td valign=\"top\">mtError :: TWage.Run() :: a &lt; b & c &gt; d</td>\r\n"
                          "    </tr>\r\n";
  const std::string ending = row + TdocHTMLLog::ClosingBlock;
  ASSERT_GE(text.size(), ending.size());
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  EXPECT_EQ(std::string(TdocHTMLLog::ClosingBlock).size(), 40u);
  EXPECT_EQ(CountOf(text, "<tr class="), 1u);
}

TEST(HTMLLog, ReopenedWithoutClearKeepsRowsAndReplacesTheHead) {
  const std::string file = TempFolder("html2") + "/G11n.log.html";
  {
    TdocHTMLLog log(file, true);
    TdocWAMessage m("s", 0, "first", "");
    log.LogMessage(&m);
  }
  {
    TdocHTMLLog log(file, false);
    TdocWAMessage m("s", 0, "second", "");
    log.LogMessage(&m);
  }
  const std::string text = tl::ReadFileBytes(file);
  EXPECT_EQ(CountOf(text, "<style>"), 1u);
  EXPECT_EQ(CountOf(text, "<tr class="), 2u);
  EXPECT_LT(text.find("first"), text.find("second"));
  EXPECT_EQ(text.substr(text.size() - 40), TdocHTMLLog::ClosingBlock);
  {
    TdocHTMLLog log(file, true);
  }
  EXPECT_EQ(CountOf(tl::ReadFileBytes(file), "<tr class="), 0u);
}

TEST(HTMLLog, QuestionShowsItsAnswerEvenWithColumnsOff) {
  const std::string file = TempFolder("html3") + "/x.log.html";
  TdocHTMLLog log(file, true);
  log.SetLevel(4);
  for (auto setter : {&TdocLog::SetLogDate, &TdocLog::SetLogTime, &TdocLog::SetLogMessageType,
                      &TdocLog::SetLogOriginator})
    (log.*setter)(false);
  TdocQNMessage q("s", 0, "Sure?", "", awYes);
  log.LogMessage(&q);
  EXPECT_NE(tl::ReadFileBytes(file).find("<td valign=\"top\">awYes :: Sure?</td>"), std::string::npos);
}

TEST(HTMLLog, FileNotEndingInTheClosingBlockIsAppendedTo) {
  const std::string file = TempFolder("html4") + "/x.log.html";
  { TdocHTMLLog log(file, true); }
  std::string text = tl::ReadFileBytes(file);
  text.resize(text.size() - 10); // cut off
  tl::WriteFileBytes(file, text);
  TdocHTMLLog log(file, false);
  TdocERMessage m("s", 0, "kept", "");
  log.LogMessage(&m);
  const std::string after = tl::ReadFileBytes(file);
  // The damaged end stays as it was; the row follows it instead of overwriting it.
  ASSERT_NE(after.find("kept"), std::string::npos);
  EXPECT_LT(after.find("   </table>"), after.find("kept"));
  EXPECT_EQ(after.substr(after.size() - 40), TdocHTMLLog::ClosingBlock);
}

TEST(ModuleNames, BothWays) {
  const char *names[] = {"Globals", "G11n", "Wage", "WageCalculation", "Declaration",
                         "UserMessagesEng", "UserMessagesFr", "VizDialog"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(TQuorvanelModules::GetModuleName(i), names[i]);
    EXPECT_EQ(TQuorvanelModules::GetModuleId(names[i]), i);
  }
  EXPECT_THROW(TQuorvanelModules::GetModuleName(8), EConstantException);
  try {
    TQuorvanelModules::GetModuleId("wage");
    FAIL();
  } catch (const EConstantException &e) {
    EXPECT_STREQ(e.what(), "No module id defined for module wage");
  }
}

struct LoggerFixture : ::testing::Test {
  TLogger logger;
  std::string folder;
  void SetUp() override {
    folder = TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    logger.SetLogFolder(folder);
    logger.SetClearOnStart(true);
  }
};

TEST_F(LoggerFixture, FileNamesPerModuleAndFormat) {
  logger.SetLevel(llNormal);
  logger.CreateLog(miWage);
  EXPECT_TRUE(FileExists(folder + "/Wage.log.txt"));
  logger.SetLogFormat(1);
  logger.CreateLog(miDeclaration);
  EXPECT_TRUE(FileExists(folder + "/Declaration.log.html"));
  try {
    logger.CreateLog(miWage);
    FAIL();
  } catch (const ELogException &e) {
    EXPECT_STREQ(e.what(), "A log already exists for module Wage");
  }
  try {
    logger.GetActiveLog(miG11n);
    FAIL();
  } catch (const ELogException &e) {
    EXPECT_STREQ(e.what(), "No log exists for module G11n");
  }
  EXPECT_EQ(logger.GetLogCount(), 2);
  EXPECT_EQ(logger.GetLogByIndex(1)->Module(), miDeclaration);
}

TEST_F(LoggerFixture, LevelsDecideWhatIsWritten) {
  logger.SetLevel(llErrors);
  logger.CreateLog(miGlobals);
  logger.LogMessage(miGlobals, "src", "a warning", mtdocWarning);
  logger.LogError(miGlobals, "src", "an error with %d");
  logger.GetLogItem(miGlobals)->SetLevel(llAll);
  logger.LogDebug(miGlobals, "src", "now debug too");
  const std::string text = tl::ReadFileBytes(folder + "/Globals.log.txt");
  EXPECT_EQ(text.find("a warning"), std::string::npos);
  EXPECT_NE(text.find(":: mtError :: src :: an error with %d\r\n"), std::string::npos);
  EXPECT_NE(text.find(":: mtDebug :: src :: now debug too\r\n"), std::string::npos);
}

TEST_F(LoggerFixture, DebugLogsHaveNoTimeStampsAndNumberIsTheModule) {
  logger.SetLevel(llDebug);
  logger.CreateLog(miWage);
  TdocLog *log = logger.GetActiveLog(miWage);
  ASSERT_TRUE(log);
  EXPECT_FALSE(log->LogDate());
  EXPECT_FALSE(log->LogTime());
  log->SetLogCode(true);
  logger.MarkEntry(miWage, "Evaluate DataTree.Calculation");
  logger.LogFormatted(miWage, "src", "%d items", {3}, mtdocInformation);
  const std::string text = tl::ReadFileBytes(folder + "/Wage.log.txt");
  EXPECT_NE(text.find("\r\nmtDebug :: 000002 :: Evaluate DataTree.Calculation :: [Mark] Entry\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\nmtInformation :: 000002 :: src :: 3 items\r\n"), std::string::npos);
  EXPECT_THROW(logger.LogFormatted(miWage, "src", "x", {}, 7), ELogException);
}

TEST_F(LoggerFixture, DisabledItemWritesNothingAndRaisesNothing) {
  logger.SetLevel(llAll);
  logger.CreateLog(miWageCalculation);
  logger.GetLogItem(miWageCalculation)->SetEnabled(false);
  EXPECT_EQ(logger.GetActiveLog(miWageCalculation), nullptr);
  logger.MarkEntry(miWageCalculation, "x");
  logger.LogFormatted(miWageCalculation, "src", "x", {}, 9);
  EXPECT_EQ(tl::ReadFileBytes(folder + "/WageCalculation.log.txt").find("[Mark]"), std::string::npos);
  logger.GetLogItem(miWageCalculation)->SetEnabled(true);
  logger.MarkExit(miWageCalculation, "x");
  EXPECT_NE(tl::ReadFileBytes(folder + "/WageCalculation.log.txt").find("[Mark] Exit"), std::string::npos);
}

TEST(HTMLLog, CreatedForTheUserOnly) {
  const std::string file = TempFolder("html-mode") + "/Globals.log.html";
  { TdocHTMLLog log(file, true); }
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}
