#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/session/un_ApplicationSettings.h"
#include "platform/win/RegistryTesting.h"

TEST(ApplicationSettings, RegistryGivesFoldersAndLanguage) {
  tl::test::TScopedRegistryFiles files;
  ::setenv("XDG_CONFIG_HOME", files.Folder().c_str(), 1);
  TApplicationSettings s;
  EXPECT_EQ(s.PathSettings.LogPath, files.Folder() + "/quorvanel/logs");
  EXPECT_TRUE(std::filesystem::is_directory(s.PathSettings.LogPath)) << "made even while every log is off";
  EXPECT_THROW(s.LoadFromRegistry(), ESettingsException);
  TRegistry m;
  m.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(m.OpenKey("SOFTWARE\\Quorvanel", true));
  m.WriteString("NetOfLocal", "local");
  m.WriteString("Bestanden", "/opt/local");
  EXPECT_THROW(s.LoadFromRegistry(), ESettingsException) << "\"local\" is a network installation without NetBestanden";
  m.WriteString("NetOfLocal", "Local");
  struct Case {
    const char *Language;
    const char *L, *C, *FL, *FC;
  } cases[] = {{"abc", "nl", "NL", "en", "US"}, {"8", "nl", "BE", "nl", "NL"}, {"5", "fr", "FR", "fr", "FR"},
               {"2", "en", "US", "en", "US"},   {"1", "nl", "NL", "en", "US"}};
  for (const auto &c : cases) {
    m.WriteString("language", c.Language);
    ASSERT_TRUE(s.LoadFromRegistry());
    EXPECT_EQ(s.G11nSettings.LanguageStr, c.L) << c.Language;
    EXPECT_EQ(s.G11nSettings.CountryStr, c.C) << c.Language;
    EXPECT_EQ(s.G11nSettings.FallbackLanguageStr, c.FL) << c.Language;
    EXPECT_EQ(s.G11nSettings.FallbackCountryStr, c.FC) << c.Language;
  }
  EXPECT_EQ(s.PathSettings.InstallType, itLocal);
  EXPECT_EQ(s.PathSettings.G11nPath, "/opt/local/g11n");
}
