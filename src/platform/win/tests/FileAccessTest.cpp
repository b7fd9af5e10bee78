#include "platform/win/FileAccess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "WinTestSupport.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryTesting.h"

using tl::test::ReadFile;
using tl::test::ScopedEnv;
using tl::test::TempFolder;
using tl::test::TScopedRegistryFiles;
using tl::test::WriteFile;

namespace {

// The files a test writes count as an administrator's; the program runs as another user.
class AccessFixture : public ::testing::Test {
protected:
  void SetUp() override {
    tl::SetProgramUserForTesting(::geteuid() == 0 ? std::nullopt : std::optional<uid_t>(::geteuid() + 1));
  }
  void TearDown() override { tl::SetProgramUserForTesting(std::nullopt); }
  TempFolder Dir;
};

} // namespace

// ---------------------------------------------------------------- administrator-only files

using AdministratorOnlyFiles = AccessFixture;

TEST_F(AdministratorOnlyFiles, OnlyFilesTheUserCannotChangeQualify) {
  struct Case {
    const char *Name;
    std::function<std::string(const TempFolder &)> Make; // returns the file to judge
    bool Qualifies;
    const char *Why;
  };
  auto plain = [](const TempFolder &d, const std::string &name, mode_t mode) {
    WriteFile(d / name, "x");
    ::chmod((d / name).c_str(), mode);
    return d / name;
  };
  std::vector<Case> cases = {
      {"an administrator's file", [&](const TempFolder &d) { return plain(d, "a", 0644); }, true, ""},
      {"writable by its group", [&](const TempFolder &d) { return plain(d, "b", 0664); }, false, "its group or by other"},
      {"writable by others", [&](const TempFolder &d) { return plain(d, "c", 0646); }, false, "its group or by other"},
      {"the user's own file",
       [&](const TempFolder &d) {
         std::string f = plain(d, "d", 0644);
         TScopedRegistryFiles::MakeTheUsers(f);
         return f;
       },
       false, "belongs to the user running the program"},
      {"in a folder the user owns",
       [&](const TempFolder &d) {
         std::filesystem::create_directory(d / "own");
         std::string f = plain(d, "own/e", 0644);
         TScopedRegistryFiles::MakeTheUsers(d / "own");
         return f;
       },
       false, "belongs to the user running the program"},
      {"in a folder anyone may write",
       [&](const TempFolder &d) {
         std::filesystem::create_directory(d / "open");
         ::chmod((d / "open").c_str(), 0777);
         return plain(d, "open/f", 0644);
       },
       false, "the folder"},
      {"in a shared folder with the sticky bit",
       [&](const TempFolder &d) {
         std::filesystem::create_directory(d / "sticky");
         ::chmod((d / "sticky").c_str(), 01777);
         return plain(d, "sticky/g", 0644);
       },
       true, ""},
      {"a link in the user's folder to an administrator's file",
       [&](const TempFolder &d) {
         std::string target = plain(d, "h", 0644);
         std::filesystem::create_directory(d / "mine");
         std::filesystem::create_symlink(target, d / "mine/link");
         TScopedRegistryFiles::MakeTheUsers(d / "mine");
         return d / "mine/link";
       },
       false, "belongs to the user running the program"},
      {"a missing file", [&](const TempFolder &d) { return d / "none"; }, false, "cannot be examined"},
  };
  for (const auto &c : cases) {
    TempFolder d;
    tl::SetProgramUserForTesting(::geteuid() == 0 ? std::nullopt : std::optional<uid_t>(::geteuid() + 1));
    std::string file = c.Make(d);
    std::string why;
    EXPECT_EQ(tl::OnlyAdministratorsCanChange(file, why), c.Qualifies) << c.Name << ": " << why;
    EXPECT_NE(why.find(c.Why), std::string::npos) << c.Name << ": " << why;
  }
}

TEST_F(AdministratorOnlyFiles, AProgramRunByRootTrustsOnlyRootsFiles) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to hand files to other users";
  tl::SetProgramUserForTesting(0);
  WriteFile(Dir / "root", "x");
  WriteFile(Dir / "other", "x");
  ASSERT_EQ(::chown((Dir / "other").c_str(), 1000, static_cast<gid_t>(-1)), 0);
  std::string why;
  EXPECT_TRUE(tl::OnlyAdministratorsCanChange(Dir / "root", why)) << why;
  EXPECT_FALSE(tl::OnlyAdministratorsCanChange(Dir / "other", why));
}

// ---------------------------------------------------------------- private files

TEST(PrivateFiles, FilesOthersCanReadOrChangeAreReported) {
  TempFolder d;
  struct Case {
    mode_t Mode;
    bool Reachable;
    const char *Why;
  } cases[] = {{0600, false, ""},
               {0640, false, ""},
               {0400, false, ""},
               {0644, true, "read"},
               {0604, true, "read"},
               {0620, true, "change"},
               {0602, true, "change"}};
  WriteFile(d / "logon", "user\npassword\n");
  for (const auto &c : cases) {
    ::chmod((d / "logon").c_str(), c.Mode);
    std::string why;
    EXPECT_EQ(tl::OthersCanReachFile(d / "logon", why), c.Reachable) << std::oct << c.Mode;
    EXPECT_NE(why.find(c.Why), std::string::npos) << std::oct << c.Mode << ": " << why;
  }
  std::string why;
  EXPECT_TRUE(tl::OthersCanReachFile(d / "missing", why));
}

// ---------------------------------------------------------------- notices

TEST(SecurityNotices, GoToTheSecurityLogOrTheHook) {
  TempFolder d;
  ScopedEnv state("XDG_STATE_HOME", d.Path());
  auto previous = tl::SetSecurityNoticeHook(nullptr);
  auto restore = tl::ScopeExit([&] { tl::SetSecurityNoticeHook(previous); });
  tl::SecurityNotice("first notice");
  tl::SecurityNotice("second notice");
  std::string log = ReadFile(d / "tamberlode/log/security.log");
  EXPECT_NE(log.find("first notice\n"), std::string::npos) << log;
  EXPECT_NE(log.find("second notice\n"), std::string::npos) << log;

  std::vector<std::string> caught;
  tl::SetSecurityNoticeHook([&](const std::string &t) { caught.push_back(t); });
  tl::SecurityNotice("third");
  EXPECT_EQ(caught, std::vector<std::string>{"third"});
  EXPECT_EQ(ReadFile(d / "tamberlode/log/security.log").find("third"), std::string::npos);
}

// ---------------------------------------------------------------- protected registry values

TEST(ProtectedRegistryValues, ComeOnlyFromAMachineFileTheUserCannotChange) {
  TScopedRegistryFiles files;
  std::vector<std::string> notices;
  auto previous = tl::SetSecurityNoticeHook([&](const std::string &t) { notices.push_back(t); });
  auto restore = tl::ScopeExit([&] { tl::SetSecurityNoticeHook(previous); });
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    TRegistry reg;
    reg.SetRootKey(root);
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Quorvanel", true));
    reg.WriteString("TrustedLogonUser", root == HKEY_LOCAL_MACHINE ? "ANNA" : "BERT");
  }
  EXPECT_EQ(tl::ReadProtectedString(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Quorvanel", "TrustedLogonUser"), "ANNA");
  EXPECT_EQ(tl::ReadProtectedString(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Quorvanel", "Missing"), std::nullopt);
  EXPECT_TRUE(notices.empty());

  EXPECT_EQ(tl::ReadProtectedString(HKEY_CURRENT_USER, "\\SOFTWARE\\Quorvanel", "TrustedLogonUser"), std::nullopt);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("TrustedLogonUser"), std::string::npos) << notices[0];

  files.MakeMachineFileTheUsers();
  EXPECT_EQ(tl::ReadProtectedString(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Quorvanel", "TrustedLogonUser"), std::nullopt);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[1].find("belongs to the user running the program"), std::string::npos) << notices[1];
}
