#include "platform/win/Folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "WinTestSupport.h"

using tl::test::ScopedEnv;
using tl::test::TempFolder;
using tl::test::WriteFile;

namespace {

// Every XDG variable pointed into one temporary home, so nothing of the real user is read.
class FolderFixture : public ::testing::Test {
protected:
  TempFolder Home;
  ScopedEnv HomeVar{"HOME", Home.Path()};
  ScopedEnv Config{"XDG_CONFIG_HOME", Home / "cfg"};
  ScopedEnv Data{"XDG_DATA_HOME", Home / "data"};
  ScopedEnv State{"XDG_STATE_HOME", Home / "state"};
  ScopedEnv Cache{"XDG_CACHE_HOME", Home / "cache"};
  ScopedEnv DataDirs{"XDG_DATA_DIRS", "relative/ignored:" + (Home / "shared") + ":/usr/share"};
  ScopedEnv Documents{"XDG_DOCUMENTS_DIR", std::nullopt};
  ScopedEnv Desktop{"XDG_DESKTOP_DIR", std::nullopt};
  ScopedEnv Pictures{"XDG_PICTURES_DIR", std::nullopt};
  ScopedEnv Tmp{"TMPDIR", Home / "tmp/"};
};

} // namespace

using SpecialFolders = FolderFixture;

TEST_F(SpecialFolders, MapOntoTheXdgFolders) {
  std::filesystem::create_directories(Home / "cfg");
  WriteFile(Home / "cfg/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                         "XDG_DESKTOP_DIR=\"$HOME/Bureaublad\"\n"
                                         "XDG_DOCUMENTS_DIR=\"$HOME/Documenten\"\n");
  struct Case {
    int csidl;
    std::string folder;
  } cases[] = {
      {CSIDL_APPDATA, Home / "cfg"},
      {CSIDL_LOCAL_APPDATA, Home / "data"},
      {CSIDL_INTERNET_CACHE, Home / "cache"},
      {CSIDL_COMMON_APPDATA, Home / "shared"},
      {CSIDL_PERSONAL, Home / "Documenten"},
      {CSIDL_DESKTOPDIRECTORY, Home / "Bureaublad"},
      {CSIDL_MYPICTURES, Home.Path()}, // not named in user-dirs.dirs: the home folder
      {CSIDL_PROFILE, Home.Path()},
      {CSIDL_APPDATA | CSIDL_FLAG_CREATE, Home / "cfg"},
      {CSIDL_WINDOWS, ""},
      {CSIDL_SYSTEM, ""},
      {CSIDL_STARTMENU, ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(tl::GetSpecialFolder(c.csidl), c.folder) << "CSIDL " << c.csidl;
  EXPECT_EQ(tl::GetUserLogFolder(), Home / "state/tamberlode/log");
  EXPECT_EQ(tl::GetUserConfigFolder(), Home / "cfg/tamberlode");
  EXPECT_EQ(GetTempPath(), Home / "tmp/");
  EXPECT_EQ(tl::GetTempFolder(), Home / "tmp");
}

TEST_F(SpecialFolders, UnsetOrRelativeVariablesFallBackBelowHome) {
  ScopedEnv config("XDG_CONFIG_HOME", std::string("relative/cfg"));
  ScopedEnv data("XDG_DATA_HOME", std::string(""));
  ScopedEnv state("XDG_STATE_HOME", std::nullopt);
  ScopedEnv dirs("XDG_DATA_DIRS", std::nullopt);
  ScopedEnv tmp("TMPDIR", std::nullopt);
  ScopedEnv docs("XDG_DOCUMENTS_DIR", Home / "Docs/");
  EXPECT_EQ(tl::GetSpecialFolder(CSIDL_APPDATA), Home / ".config");
  EXPECT_EQ(tl::GetSpecialFolder(CSIDL_LOCAL_APPDATA), Home / ".local/share");
  EXPECT_EQ(tl::GetUserLogFolder(), Home / ".local/state/tamberlode/log");
  EXPECT_EQ(tl::GetSpecialFolder(CSIDL_COMMON_APPDATA), "/usr/local/share");
  EXPECT_EQ(tl::GetSpecialFolder(CSIDL_PERSONAL), Home / "Docs");
  EXPECT_EQ(GetTempPath(), "/tmp/");
}

TEST_F(SpecialFolders, AreCreatedOnlyWhenAskedFor) {
  std::string path;
  ASSERT_TRUE(SHGetSpecialFolderPath(CSIDL_LOCAL_APPDATA, path, false));
  EXPECT_EQ(path, Home / "data");
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_TRUE(SHGetSpecialFolderPath(CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, path));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_FALSE(SHGetSpecialFolderPath(CSIDL_WINDOWS, path, true));
  EXPECT_TRUE(path.empty());
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
  std::string exe = tl::GetProgramFileName();
  EXPECT_EQ(std::filesystem::path(exe).filename(), "platform_win_tests");
  EXPECT_TRUE(std::filesystem::exists(exe));
  EXPECT_EQ(tl::GetProgramFolder(), std::filesystem::path(exe).parent_path().string());
}

using PrivateTempFiles = FolderFixture;

TEST_F(PrivateTempFiles, LiveInAFolderOfTheUserAloneWithNamesNoOneGuesses) {
  const std::string folder = tl::GetPrivateTempFolder();
  EXPECT_EQ(folder, Home / ("tmp/tamberlode-" + std::to_string(::geteuid())));
  struct stat st {};
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string a = tl::CreatePrivateTempFile("Export_", ".xlsx"), b = tl::CreatePrivateTempFile("Export_", ".xlsx");
  EXPECT_NE(a, b);
  EXPECT_EQ(std::filesystem::path(a).parent_path().string(), folder);
  EXPECT_EQ(std::filesystem::path(a).filename().string().size(), std::string("Export_").size() + 12 + 5);
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PrivateTempFiles, NoPathLeadsOutAndNoLinkIsFollowed) {
  const std::string folder = tl::GetPrivateTempFolder();
  const std::string outside = Home / "buiten.txt";
  WriteFile(outside, "van iemand anders");
  std::filesystem::create_symlink(outside, folder + "/reportlog.txt");
  EXPECT_THROW(tl::WritePrivateTempFile("reportlog.txt", "x", true, true), EInOutError);
  EXPECT_THROW(tl::WritePrivateTempFile("reportlog.txt", "x", false), EInOutError);
  tl::WritePrivateTempFile("../../buiten.txt", "eigen", false); // the last part of the name only
  EXPECT_EQ(tl::test::ReadFile(outside), "van iemand anders");
  EXPECT_EQ(tl::test::ReadFile(folder + "/buiten.txt"), "eigen");
  EXPECT_THROW(tl::WritePrivateTempFile("nieuw.txt", "x", true, true), EInOutError) << "a log is only added to";
}

TEST_F(PrivateTempFiles, AFolderOthersCanEnterOrALinkIsRefused) {
  const std::string folder = Home / ("tmp/tamberlode-" + std::to_string(::geteuid()));
  std::filesystem::create_directories(Home / "tmp");
  std::filesystem::create_directories(Home / "elders");
  std::filesystem::create_directory_symlink(Home / "elders", folder);
  EXPECT_THROW(tl::GetPrivateTempFolder(), EInOutError);
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, std::filesystem::perms(0755));
  EXPECT_THROW(tl::GetPrivateTempFolder(), EInOutError);
}
