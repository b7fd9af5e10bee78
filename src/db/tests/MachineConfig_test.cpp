// The machine configuration from the registry and the administrations file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/MachineConfig.h"
#include "db/RegEdit.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/FileAccess.h"
#include "platform/win/RegistryTesting.h"

namespace {

class MachineConfigurationRead : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMachineConfiguration();
    Folder = Registry.Folder() + "/data";
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { ResetMachineConfiguration(); }

  void Write(HKEY root, const std::string &name, const std::string &value) {
    TRegistry reg;
    reg.SetRootKey(root);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Quorvanel", true));
    reg.WriteString(name, value);
  }
  void Machine(const std::string &name, const std::string &value) { Write(HKEY_LOCAL_MACHINE, name, value); }
  void User(const std::string &name, const std::string &value) { Write(HKEY_CURRENT_USER, name, value); }
  void AdministrationsFile(const std::string &name, const std::string &text) {
    std::ofstream(Folder + "/" + name) << text;
  }
  void Local() {
    Machine("NetOfLocal", "LOCAL");
    Machine("Bestanden", Folder);
  }

  tl::test::TScopedRegistryFiles Registry;
  std::string Folder;
};

} // namespace

TEST_F(MachineConfigurationRead, LocalInstallationLoadsTheAdministrations) {
  Local();
  Machine("language", "5");
  Machine("DebugLevel", "2");
  AdministrationsFile("zezirid.ini", "1\n5\nDemo demo2024.fdb\nOther other2024.fdb\n");
  ConfigLoad();
  const TMachineConfiguration &c = MachineConfiguration();
  EXPECT_EQ(c.LanguageCode, "fr");
  EXPECT_EQ(c.FallbackCountryCode, "FR");
  EXPECT_EQ(c.DebugLevel, 2);
  EXPECT_EQ(c.PeriodKind, 5);
  EXPECT_EQ(c.DatabaseAlias, "Quorvanel");
  EXPECT_FALSE(c.NetworkMode);
  EXPECT_EQ(GetDataFilesFolder(), Folder);
  EXPECT_EQ(AdministrationDatabases(), (std::vector<std::string>{"Demo demo2024.fdb", "Other other2024.fdb"}));
  EXPECT_EQ(c.DatabaseAdministratorUser, "SYSDBA");
}

TEST_F(MachineConfigurationRead, MissingKeyStopsTheStart) {
  try {
    ConfigLoad();
    FAIL();
  } catch (const EMachineConfigError &e) {
    EXPECT_STREQ(e.what(), "Quorvanel entry in de registry kan niet gelezen worden");
  }
}

TEST_F(MachineConfigurationRead, ReadAllFromCurrentUserWithEmptyUserKeyGivesDefaults) {
  Machine("language", "5");
  User("ReadAllFromCurrentUser", "True");
  ConfigLoad();
  const TMachineConfiguration &c = MachineConfiguration();
  EXPECT_EQ(c.LanguageCode, "nl");
  EXPECT_EQ(c.ServerKind, "Interbase");
  EXPECT_EQ(c.AdministrationsFileName, "zezirid.ini");
}

TEST_F(MachineConfigurationRead, ZeziridBeAndLowerCaseNetwork) {
  Machine("UseZeziridBE", "1");
  Machine("NetOfLocal", "network");
  Machine("TypeServer", "LINUX");
  Machine("Netbestanden", Folder);
  Machine("Localhost", "/srv/db");
  AdministrationsFile("zeziridbe.ini", "1\n3\nA a2024.fdb\n");
  ConfigLoad();
  const TMachineConfiguration &c = MachineConfiguration();
  EXPECT_EQ(c.AdministrationsFileName, "zeziridbe.ini");
  EXPECT_TRUE(c.NetworkMode);
  EXPECT_EQ(ServerPathDelimiter(), '/');
  EXPECT_EQ(c.PeriodKind, 3);
  EXPECT_EQ(GetDatabaseFolder(), "");
}

TEST_F(MachineConfigurationRead, LanguageNumbers) {
  struct Case {
    std::string Number, Language, Country, FallbackLanguage, FallbackCountry;
  } cases[] = {{"abc", "nl", "NL", "en", "US"}, {"1", "an", "NL", "en", "US"}, {"8", "nl", "BE", "nl", "NL"},
               {"10", "pt", "BR", "pt", "PT"}, {"99", "nl", "NL", "en", "US"}};
  for (const Case &k : cases) {
    MachineConfiguration().LanguageNumber = k.Number;
    SetLanguageCodes();
    const TMachineConfiguration &c = MachineConfiguration();
    EXPECT_EQ(c.LanguageCode + c.CountryCode + c.FallbackLanguageCode + c.FallbackCountryCode,
              k.Language + k.Country + k.FallbackLanguage + k.FallbackCountry)
        << k.Number;
  }
}

TEST_F(MachineConfigurationRead, AdministrationsFileFaults) {
  Local();
  AdministrationsFile("zezirid.ini", "1\n");
  EXPECT_THROW(ConfigLoad(), EMachineConfigError);
  ResetMachineConfiguration();
  AdministrationsFile("zezirid.ini", "");
  EXPECT_THROW(ConfigLoad(), EMachineConfigError);
  ResetMachineConfiguration();
  std::filesystem::remove(Folder + "/zezirid.ini");
  try {
    ConfigLoad();
    FAIL();
  } catch (const EMachineConfigError &e) {
    EXPECT_EQ(std::string(e.what()), "De zezirid.ini kan niet gevonden worden in: " + Folder);
  }
}

TEST_F(MachineConfigurationRead, AutoLogonNeedsTheInstallationCode) {
  Local();
  AdministrationsFile("zezirid.ini", "1\n1\n");
  Machine("Tlgn", "1234");
  Machine("Tlgn_user", "piet");
  ConfigLoad();
  EXPECT_FALSE(MachineConfiguration().AutoLogon);
  ResetMachineConfiguration();
  Machine("AutoLogonCode", "1234");
  ConfigLoad();
  EXPECT_TRUE(MachineConfiguration().AutoLogon);
  EXPECT_EQ(MachineConfiguration().AutoLogonUser, "piet");
}

// The machine key the user could change himself grants no automatic log-on and supplies no
// administrator password; the other settings still count, and the security log says why.
TEST_F(MachineConfigurationRead, TrustAndSecretsComeOnlyFromAMachineKeyTheUserCannotChange) {
  ::unsetenv("TL_DBA_PASSWORD");
  std::vector<std::string> notices;
  auto previous = tl::SetSecurityNoticeHook([&](const std::string &t) { notices.push_back(t); });
  auto restore = tl::ScopeExit([&] { tl::SetSecurityNoticeHook(previous); });
  Local();
  AdministrationsFile("zezirid.ini", "1\n1\n");
  Machine("language", "5");
  Machine("Tlgn", "1234");
  Machine("Tlgn_user", "piet");
  Machine("AutoLogonCode", "1234");
  Machine("DBAPassword", "dba-geheim");

  ConfigLoad();
  EXPECT_TRUE(MachineConfiguration().AutoLogon);
  EXPECT_EQ(MachineConfiguration().DatabaseAdministratorPassword, "dba-geheim");
  EXPECT_TRUE(notices.empty());

  ResetMachineConfiguration();
  Registry.MakeMachineFileTheUsers();
  ConfigLoad();
  EXPECT_FALSE(MachineConfiguration().AutoLogon);
  EXPECT_EQ(MachineConfiguration().AutoLogonUser, "");
  EXPECT_EQ(MachineConfiguration().DatabaseAdministratorPassword, "");
  EXPECT_EQ(MachineConfiguration().LanguageNumber, "5");
  EXPECT_EQ(MachineConfiguration().FilesFolder, Folder);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[0].find("AutoLogonCode is ignored"), std::string::npos) << notices[0];
  EXPECT_NE(notices[1].find("DBAPassword is ignored"), std::string::npos) << notices[1];
  for (const auto &n : notices)
    EXPECT_EQ(n.find("dba-geheim"), std::string::npos) << "no secret in the log";
}

TEST_F(MachineConfigurationRead, EmployeePictureName) {
  MachineConfiguration().FilesFolder = "/data";
  MachineConfiguration().DatabaseFileName = "Bedrijf2024.idb";
  EXPECT_EQ(GetEmployeePictureFileName(123, 2024), "/data/Pictures/Bedrijf123.JPG");
}

TEST_F(MachineConfigurationRead, RegistrySnapshotsHoldTheTree) {
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.OpenKey("\\Software\\Snap\\A", true);
    reg.WriteString("x", "1");
    reg.WriteInteger("n", 7);
    reg.OpenKey("\\Software\\Snap\\B", true);
    reg.WriteString("y", "2");
  }
  auto key = ReadMachineKey("\\Software\\Snap");
  ASSERT_NE(key, nullptr);
  RegValue *a = key->Children()->Find("A");
  RegValue *b = key->Children()->Find("B");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->KeyFlag());
  EXPECT_EQ(a->Children()->Find("x")->Text(), "1");
  EXPECT_EQ(a->Children()->Find("n")->Size(), 7);
  EXPECT_EQ(a->Children()->Find("X"), nullptr); // exact names
  EXPECT_EQ(b->Children()->Find("y")->Text(), "2");
  EXPECT_EQ(ReadMachineKey("\\Software\\Nope"), nullptr);
  EXPECT_EQ(ReadUserKey("\\Software\\Snap"), nullptr);
}
