#include "platform/win/Shell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "WinTestSupport.h"
#include "platform/win/ShellRecorder.h"

using tl::test::ReadFile;
using tl::test::ScopedEnv;
using tl::test::TempFolder;
using tl::test::WriteFile;

namespace {

void WriteScript(const std::string &path, const std::string &body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

// Waits until the file has content (a started program writes it).
std::string AwaitFile(const std::string &path) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string text = ReadFile(path);
    if (!text.empty() && text.back() == '\n')
      return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ReadFile(path);
}

} // namespace

// ---------------------------------------------------------------- command lines

TEST(CommandLines, SplitTheWayWindowsProgramsReadThem) {
  struct Case {
    std::string line;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"prog a  b\tc", {"prog", "a", "b", "c"}},
      {"\"C:\\Program Files\\Quorvanel\\Tamberlode.exe\" /ao \"Bedrijf 2024.fdb\"",
       {"C:\\Program Files\\Quorvanel\\Tamberlode.exe", "/ao", "Bedrijf 2024.fdb"}},
      {"a\\\\b c:\\dir\\", {"a\\\\b", "c:\\dir\\"}},   // backslashes not before a quote stay
      {"\"a\\\\\" b", {"a\\", "b"}},                    // 2n backslashes + quote: n, quote closes
      {"\"a\\\"b\"", {"a\"b"}},                          // 2n+1: n and a literal quote
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},            // "" inside quotes
      {"\"\" x", {"", "x"}},                             // an empty argument
      {"ab\"c d\"e", {"abc de"}},                        // quotes inside an argument
  };
  for (const auto &c : cases)
    EXPECT_EQ(tl::SplitCommandLine(c.line), c.args) << c.line;
}

TEST(CommandLines, QuotedArgumentsComeBackUnchanged) {
  std::vector<std::string> args = {"plain", "with blank", "", "quote\"inside", "ends\\", "dir\\ with\\\\ \\\"q",
                                   "tab\there", "\\\\server\\share"};
  std::string line;
  for (const auto &a : args)
    line += (line.empty() ? "" : " ") + tl::QuoteArgument(a);
  EXPECT_EQ(tl::SplitCommandLine(line), args) << line;
}

// ---------------------------------------------------------------- the real service

class RealShell : public ::testing::Test {
protected:
  TempFolder Dir;
  tl::TDefaultShellService Shell;
};

TEST_F(RealShell, StartsAProgramWithItsArgumentsAsTheyAre) {
  std::string script = Dir / "show-args";
  WriteScript(script, "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$OUT\"; pwd >> \"$OUT\"; exit 7\n");
  ScopedEnv out("OUT", Dir / "out.txt");
  std::filesystem::create_directory(Dir / "work");
  int error = -1;
  int pid = Shell.StartProcess(script, {"a b", "$(touch hacked)", "x;y", "*"}, Dir / "work", true, &error);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(error, 0);
  int exitCode = 0;
  ASSERT_TRUE(Shell.WaitForProcess(pid, 10000, &exitCode));
  EXPECT_EQ(exitCode, 7);
  EXPECT_EQ(ReadFile(Dir / "out.txt"), "[a b][$(touch hacked)][x;y][*]" + (Dir / "work") + "\n");
  EXPECT_FALSE(std::filesystem::exists(Dir / "work/hacked"));
}

TEST_F(RealShell, AMissingProgramIsReportedAsFileNotFound) {
  int error = 0;
  EXPECT_EQ(Shell.StartProcess(Dir / "no-such-program", {}, "", false, &error), 0);
  EXPECT_EQ(error, SE_ERR_FNF);
  EXPECT_EQ(WinExec(Dir / "no-such-program" + " /x", SW_SHOWNORMAL), static_cast<UINT>(SE_ERR_FNF));
  WriteFile(Dir / "not-executable", "data");
  EXPECT_EQ(Shell.StartProcess(Dir / "not-executable", {}, "", false, &error), 0);
  EXPECT_EQ(error, SE_ERR_ACCESSDENIED);
}

TEST_F(RealShell, WindowsStylePathsAndExeNamesFindTheProgram) {
  std::filesystem::create_directory(Dir / "Tools");
  WriteScript(Dir / "Tools/DBMonitor", "echo started \"$1\" > \"$OUT\"\n");
  ScopedEnv out("OUT", Dir / "out.txt");
  std::string windowsStyle = Dir.Path() + "\\Tools\\DBMonitor.exe";
  UINT result = WinExec("\"" + windowsStyle + "\" \"two words\"", SW_SHOWNORMAL);
  EXPECT_GT(result, 31u);
  EXPECT_EQ(AwaitFile(Dir / "out.txt"), "started two words\n");
}

TEST_F(RealShell, SeesWhetherAProgramIsRunning) {
  // A copy of sleep under a name no other process has.
  std::string name = "tlSleeper" + std::to_string(::getpid());
  std::filesystem::copy_file("/bin/sleep", Dir / name);
  ::chmod((Dir / name).c_str(), 0755);
  EXPECT_FALSE(tl::IsProcessRunning(name));
  int pid = Shell.StartProcess(Dir / name, {"30"}, "", true);
  ASSERT_GT(pid, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!tl::IsProcessRunning(name) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(tl::IsProcessRunning(name));
  std::string upper = name;
  for (char &c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(tl::IsProcessRunning("C:\\Quorvanel\\" + upper + ".EXE"));
  bool listed = false;
  for (const auto &p : Shell.ProcessList())
    listed = listed || (p.Pid == pid && p.ExeFile == name && p.ParentPid == ::getpid());
  EXPECT_TRUE(listed);
  EXPECT_FALSE(Shell.WaitForProcess(pid, 20));
  ::kill(pid, SIGTERM);
  int exitCode = 0;
  ASSERT_TRUE(Shell.WaitForProcess(pid, 10000, &exitCode));
  EXPECT_EQ(exitCode, 128 + SIGTERM);
  EXPECT_FALSE(tl::IsProcessRunning(name)); // no zombie is left that would still count
}

TEST_F(RealShell, AChildNobodyWaitsForLeavesNoZombie) {
  int pid = Shell.StartProcess("/bin/true", {}, "", true);
  ASSERT_GT(pid, 0);
  std::string proc = "/proc/" + std::to_string(pid);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::filesystem::exists(proc) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(std::filesystem::exists(proc)) << "the ended child was not collected";
  int exitCode = -1;
  EXPECT_TRUE(Shell.WaitForProcess(pid, 0, &exitCode)); // its exit code is still known
  EXPECT_EQ(exitCode, 0);
}

TEST_F(RealShell, OpensDocumentsAndAddressesWithTheDesktopOpener) {
  std::filesystem::create_directory(Dir / "bin");
  WriteScript(Dir / "bin/xdg-open", "echo \"$1\" >> \"$OUT\"\n");
  ScopedEnv path("PATH", (Dir / "bin") + ":/usr/bin:/bin");
  ScopedEnv out("OUT", Dir / "opened.txt");
  WriteFile(Dir / "factuur.pdf", "%PDF");
  WriteFile(Dir / "-odd.pdf", "%PDF");
  std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(Dir.Path());

  EXPECT_GT(Shell.ShellExecute(0, "open", Dir / "factuur.pdf", "", "", SW_SHOWNORMAL), 32);
  EXPECT_EQ(AwaitFile(Dir / "opened.txt"), (Dir / "factuur.pdf") + "\n");
  std::filesystem::remove(Dir / "opened.txt");
  EXPECT_GT(Shell.ShellExecute(0, "", "https://example.org/a?b=1&c=2", "", "", SW_SHOWNORMAL), 32);
  EXPECT_EQ(AwaitFile(Dir / "opened.txt"), "https://example.org/a?b=1&c=2\n");
  std::filesystem::remove(Dir / "opened.txt");
  EXPECT_GT(Shell.ShellExecute(0, "open", "-odd.pdf", "", "", SW_SHOWNORMAL), 32);
  EXPECT_EQ(AwaitFile(Dir / "opened.txt"), "./-odd.pdf\n"); // never taken for an option
  std::filesystem::current_path(cwd);

  EXPECT_EQ(Shell.ShellExecute(0, "open", Dir / "missing.pdf", "", "", SW_SHOWNORMAL), SE_ERR_FNF);
  EXPECT_EQ(Shell.ShellExecute(0, "print", Dir / "factuur.pdf", "", "", SW_SHOWNORMAL), SE_ERR_NOASSOC);
  EXPECT_EQ(Shell.ShellExecute(0, "runas", Dir / "factuur.pdf", "", "", SW_SHOWNORMAL), SE_ERR_NOASSOC);
}

TEST_F(RealShell, WithoutADesktopOpenerDocumentsHaveNoAssociation) {
  ScopedEnv path("PATH", Dir.Path());
  WriteFile(Dir / "brief.doc", "x");
  EXPECT_EQ(Shell.ShellExecute(0, "open", Dir / "brief.doc", "", "", SW_SHOWNORMAL), SE_ERR_NOASSOC);
}

TEST_F(RealShell, ShellExecuteOfAProgramStartsItWithTheParameters) {
  WriteScript(Dir / "prog", "printf '%s|%s\\n' \"$1\" \"$2\" > \"$OUT\"\n");
  ScopedEnv out("OUT", Dir / "out.txt");
  EXPECT_GT(Shell.ShellExecute(0, "open", Dir / "prog", "\"first arg\" second", "", SW_HIDE), 32);
  EXPECT_EQ(AwaitFile(Dir / "out.txt"), "first arg|second\n");
}

// ---------------------------------------------------------------- replacing the service

TEST(ShellServiceReplacement, RoutesEveryCallToTheStandInForItsScope) {
  auto owned = std::make_unique<tl::TRecordingShellService>();
  tl::TRecordingShellService *fake = owned.get();
  fake->Processes.push_back(tl::TProcessEntry{100, 1, "DBMonitor.exe", "C:/x/DBMonitor.exe"});
  std::vector<tl::TRecordingShellService::Request> requests;
  {
    tl::TScopedShellService scope(std::move(owned));
    EXPECT_EQ(ShellExecute(0, "open", "c:\\docs\\x.pdf", "", "", SW_SHOWNORMAL), 42);
    EXPECT_EQ(WinExec("\"/opt/q/Tamberlode\" /ao \"Bedrijf 2024\"", SW_HIDE), 33u);
    EXPECT_TRUE(tl::IsProcessRunning("dbmonitor.EXE"));
    EXPECT_FALSE(tl::IsProcessRunning("other.exe"));
    fake->StartError = static_cast<int>(SE_ERR_FNF);
    EXPECT_EQ(WinExec("missing", SW_SHOWNORMAL), static_cast<UINT>(SE_ERR_FNF));
    requests = fake->Requests();
  }
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].Kind, "shell");
  EXPECT_EQ(requests[0].Verb, "open");
  EXPECT_EQ(requests[0].File, "c:\\docs\\x.pdf");
  EXPECT_EQ(requests[1].Kind, "start");
  EXPECT_EQ(requests[1].File, "/opt/q/Tamberlode");
  EXPECT_EQ(requests[1].Args, (std::vector<std::string>{"/ao", "Bedrijf 2024"}));
  EXPECT_EQ(requests[1].Params, "/ao \"Bedrijf 2024\"");
  EXPECT_EQ(requests[1].Show, SW_HIDE);
  // Out of the scope the real service is back.
  EXPECT_NE(dynamic_cast<tl::TDefaultShellService *>(&tl::ShellService()), nullptr);
}
