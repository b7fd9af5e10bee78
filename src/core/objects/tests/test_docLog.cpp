#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/objects/docLog.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct TempDir : tl::test::TempFolder {
  TempDir() : TempFolder("objA_log_") {}
};

std::string ReadFile(const std::string &name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Lines(const std::string &name) {
  std::vector<std::string> lines;
  std::string all = ReadFile(name);
  size_t pos = 0, eol;
  while ((eol = all.find("\r\n", pos)) != std::string::npos) {
    lines.push_back(all.substr(pos, eol - pos));
    pos = eol + 2;
  }
  EXPECT_EQ(pos, all.size()) << "every line ends with CR LF";
  return lines;
}

const std::string Title = "Log generated with docLog version 1.0.5";

// A message of none of the six kinds.
class TOddMessage : public TdocMessage {
public:
  using TdocMessage::TdocMessage;
};

} // namespace

TEST(TextLogFile, NewFileStartsWithTheTwoHeaderLines) {
  TempDir dir;
  std::string f = dir.File("Globals.log.txt");
  { TdocTXTLog log(f, false); }
  auto lines = Lines(f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Title);
  EXPECT_EQ(ReadFile(f).substr(0, 41), Title + "\r\n");
}

TEST(TextLogFile, ExistingFileIsKeptOrEmptied) {
  TempDir dir;
  std::string f = dir.File("Wage.log.txt");
  {
    TdocTXTLog log(f, false);
    TdocERMessage m("TWage.Run()", 7, "first", "t");
    log.LogMessage(&m);
  }
  {
    TdocTXTLog log(f, false);
    TdocERMessage m("TWage.Run()", 8, "second", "t");
    log.LogMessage(&m);
  }
  auto kept = Lines(f);
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_NE(kept[2].find("first"), std::string::npos);
  EXPECT_NE(kept[3].find("second"), std::string::npos);
  { TdocTXTLog log(f, true); }
  auto emptied = Lines(f);
  ASSERT_EQ(emptied.size(), 2u);
  EXPECT_EQ(emptied[0], Title);
}

TEST(TextLogFile, HeldFileIsNotEmptiedByASecondLog) {
  TempDir dir;
  std::string f = dir.File("G11n.log.txt");
  TdocTXTLog first(f, false);
  TdocWAMessage m("TdocTranslate.Load()", 1, "kept", "t");
  first.LogMessage(&m);
  TdocTXTLog second(f, true);
  second.LogMessage(&m);
  auto lines = Lines(f);
  EXPECT_EQ(lines.size(), 4u);
}

TEST(TextLogFile, UnwritableFolderRaisesTheLogError) {
  try {
    TdocTXTLog log("/nonexistent-folder/x/Globals.log.txt", false);
    FAIL();
  } catch (const ETXTLogException &e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create log file /nonexistent-folder/x/Globals.log.txt. " + std::string(std::strerror(ENOENT)));
  }
}

TEST(TextLogLevels, LevelDecidesWhichKindsAreWritten) {
  TempDir dir;
  std::string f = dir.File("levels.log.txt");
  TdocTXTLog log(f, true);
  log.SetLogDate(false);
  log.SetLogTime(false);
  log.SetLogOriginator(false);
  auto writeAll = [&] {
    TdocQNMessage q("s", 1, "question", "t", awYes);
    TdocIFMessage i("s", 2, "information", "t");
    TdocDGMessage d("s", 3, "debug", "t");
    TdocWAMessage w("s", 4, "warning", "t");
    TdocERMessage e("s", 5, "error", "t");
    TdocFEMessage fe("s", 6, "fatal", "t");
    for (TdocMessage *m : std::initializer_list<TdocMessage *>{&q, &i, &d, &w, &e, &fe}) log.LogMessage(m);
  };
  struct Case {
    int level;
    std::vector<std::string> written;
  } cases[] = {
      {2, {"mtWarning :: warning", "mtError :: error", "mtFatalError :: fatal"}},
      {0, {}},
      {1, {"mtError :: error", "mtFatalError :: fatal"}},
      {3,
       {"mtQuestion :: awYes :: question", "mtInformation :: information", "mtWarning :: warning", "mtError :: error",
        "mtFatalError :: fatal"}},
      {4,
       {"mtQuestion :: awYes :: question", "mtInformation :: information", "mtDebug :: debug", "mtWarning :: warning",
        "mtError :: error", "mtFatalError :: fatal"}},
      {9, // above 5 changes nothing: still level 4
       {"mtQuestion :: awYes :: question", "mtInformation :: information", "mtDebug :: debug", "mtWarning :: warning",
        "mtError :: error", "mtFatalError :: fatal"}},
  };
  for (auto &c : cases) {
    size_t before = Lines(f).size();
    log.SetLevel(c.level);
    writeAll();
    auto lines = Lines(f);
    std::vector<std::string> added(lines.begin() + before, lines.end());
    EXPECT_EQ(added, c.written) << "level " << c.level;
  }
  TOddMessage odd("s", 1, "odd", "t");
  try {
    log.LogMessage(&odd);
    FAIL();
  } catch (const EInvalidMessageType &e) {
    EXPECT_STREQ(e.what(), "The message that is logged has an invalid message type.");
  }
}

TEST(TextLogLine, AllColumnsInTheirOrder) {
  TempDir dir;
  std::string f = dir.File("columns.log.txt");
  TdocTXTLog log(f, true);
  log.SetProductName("Tamberlode");
  log.SetProductVersion("24.1");
  log.SetUserName("jan");
  log.SetLogAppName(true);
  log.SetLogAppVersion(true);
  log.SetLogUsername(true);
  log.SetLogCode(true);
  TdocERMessage e("TdocTranslationDB.Load()", 42, "Damaged file", "docTranslate error");
  log.LogMessage(&e);
  log.LogMessage(&e);
  EXPECT_EQ(log.LineCount(), 2);
  auto lines = Lines(f);
  ASSERT_EQ(lines.size(), 4u);
  std::vector<std::string> fields = SplitString(lines[3], "\x01");
  std::string rest = lines[3];
  fields.clear();
  for (size_t p; (p = rest.find(" :: ")) != std::string::npos; rest.erase(0, p + 4)) fields.push_back(rest.substr(0, p));
  fields.push_back(rest);
  ASSERT_EQ(fields.size(), 10u) << lines[3];
  TdocDTFormat fmt;
  TdocDate today;
  EXPECT_EQ(fields[0], fmt.FormatDate(today, "MM/dd/yy"));
  EXPECT_EQ(fields[1].size(), std::string("hh:mm:ss:SSS").size());
  EXPECT_TRUE(fields[2] == "0,000000" || fields[2].find(',') != std::string::npos || fields[2] == "0") << fields[2];
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 3, fields.end()),
            (std::vector<std::string>{"Tamberlode", "24.1", "jan", "mtError", "000042", "TdocTranslationDB.Load()",
                                      "Damaged file"}));
  EXPECT_EQ(lines[3].find("docTranslate error"), std::string::npos); // the title is never written
}

TEST(TimingLog, LinesOfTimesAndElapsedCounts) {
  TLogClass log;
  log.LogTimes("load", EncodeTime(10, 0, 0, 0), EncodeTime(10, 0, 1, 500));
  EXPECT_EQ(log.Lines()[0], "1 : 10:00:00:000 : 00:00:01:500 load");
  int64_t start = log.GetCounter();
  log.LogElapsed("calc", start, start + log.Frequency() / 4);
  std::string line = log.Lines()[1];
  EXPECT_EQ(line.substr(0, 4), "2 ; ");
  EXPECT_NE(line.find(" ; 250" + std::string(1, FormatSettings.DecimalSeparator) + "0000000 ;calc"), std::string::npos)
      << line;
  EXPECT_EQ(log.Counter(), 3);
  std::vector<std::string> shown;
  log.ShowHandler = [&](const std::vector<std::string> &l) { shown = l; };
  log.Show();
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(log.Lines().Count(), 0);
}

TEST(TextLogFile, ModuleFileNameIsInTheUserLogFolder) {
  std::string name = TdocTXTLog::FileNameForModule("Globals");
  EXPECT_NE(name.find("log"), std::string::npos);
  EXPECT_EQ(name.substr(name.size() - std::string("/Globals.log.txt").size()), "/Globals.log.txt");
}

TEST(TextLogFile, CreatedForTheUserOnly) {
  TempDir dir;
  std::string f = dir.File("Declaration.log.txt");
  { TdocTXTLog log(f, false); }
  struct stat st {};
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(TextLogFile, TornLastLineIsEndedWhenOpened) {
  const struct {
    const char *Tail; // how the earlier run's last line was cut off
  } cases[] = {{"half a li"}, {"half a line\r"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Tail);
    TempDir dir;
    std::string f = dir.File("Wage.log.txt");
    {
      std::ofstream out(f, std::ios::binary);
      out << Title << "\r\nmaker\r\n" << c.Tail;
    }
    {
      TdocTXTLog log(f, false);
      TdocERMessage m("TWage.Run()", 1, "next run", "t");
      log.LogMessage(&m);
    }
    auto lines = Lines(f); // every line ends with CR LF
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].rfind("half a li", 0), 0u);
    EXPECT_NE(lines[3].find("next run"), std::string::npos);
  }
}

TEST(TextLogFile, FullDiskNamesTheReason) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  TdocTXTLog log("/dev/full", false);
  TdocERMessage m("TWage.Run()", 1, "lost", "t");
  try {
    log.LogMessage(&m);
    FAIL() << "no error";
  } catch (const ETXTLogException &e) {
    EXPECT_EQ(std::string(e.what()), "Could not write line to log file /dev/full. " + std::string(std::strerror(ENOSPC)));
  }
  // The log stays usable: the next line fails the same way, no worse.
  EXPECT_THROW(log.LogMessage(&m), ETXTLogException);
}

// A file size limit cuts a line short as a full disk does: the error names the reason and the
// next line first ends the torn one.
TEST(TextLogFile, LineCutShortIsEndedByTheNextLine) {
  TempDir dir;
  std::string f = dir.File("WageCalculation.log.txt");
  TdocTXTLog log(f, false);
  const auto size = static_cast<rlim_t>(std::filesystem::file_size(f));
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto *oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  limited.rlim_cur = size + 12;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string error;
  try {
    TdocERMessage m("TWage.Run()", 1, "a line much longer than twelve bytes", "t");
    log.LogMessage(&m);
  } catch (const ETXTLogException &e) {
    error = e.what();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(error, "Could not write line to log file " + f + ". " + std::string(std::strerror(EFBIG)));
  EXPECT_EQ(std::filesystem::file_size(f), size + 12);

  TdocERMessage next("TWage.Run()", 2, "whole again", "t");
  log.LogMessage(&next);
  auto lines = Lines(f); // every line ends with CR LF
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].size(), 12u);
  EXPECT_NE(lines[3].find("whole again"), std::string::npos);
}
