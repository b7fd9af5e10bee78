#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "SessionFixture.h"
#include "core/session/Frm_Bedrijven.h"
#include "db/MachineConfig.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/FileAccess.h"

using namespace tl::test;

class OpenAdministration : public TSessionFixture {
protected:
  void SetUp() override { FSaved = MachineConfiguration(); }
  void TearDown() override {
    MachineConfiguration() = FSaved;
    TSessionFixture::TearDown();
  }
  TMachineConfiguration FSaved;
};

TEST_F(OpenAdministration, ListLinesGiveTheirDatabaseFiles) {
  MachineConfiguration().AdministrationList.SetText("2\n0\nDemo demo2024.fdb\nZonder\n");
  MachineConfiguration().FilesFolder = "/data";
  MachineConfiguration().NetworkMode = false;
  TAdministrationOpener o;
  ASSERT_EQ(o.ListLines().size(), 2u);
  EXPECT_EQ(o.DatabaseOfLine(0), "/data\\demo2024.fdb");
  EXPECT_EQ(o.DatabaseOfLine(1), "/data\\Zonder");
  EXPECT_EQ(o.DatabaseOfLine(5), "");
  o.FilterYear = 2024;
  EXPECT_EQ(o.ListAdministrationsOfYear().size(), 1u);
}

TEST_F(OpenAdministration, MissingFileOrLogOnFileIsRefusedWithItsMessage) {
  MachineConfiguration().NetworkMode = false;
  MachineConfiguration().FilesFolder = TestFolder();
  TAdministrationOpener o;
  bool opened = false;
  o.OnAdministrationOpened = [&](TAdministrationOpener &) { opened = true; };
  try {
    o.OpenAdministration("bestaatniet.fdb");
    FAIL() << "no error";
  } catch (const EAdministrationOpenError &e) {
    EXPECT_NE(std::string(e.what()).find("Het bestand bestaatniet.fdb bestaat niet."), std::string::npos);
  }
  MachineConfiguration().LogonPresent = true;
  try {
    o.OpenAdministration(DatabasePath());
    FAIL() << "no error";
  } catch (const EAdministrationOpenError &e) {
    EXPECT_NE(std::string(e.what()).find("aanloggegevens is niet gevonden"), std::string::npos);
  }
  EXPECT_FALSE(opened);
  EXPECT_EQ(o.Connection(), nullptr);
}

// The log-on file holds the database password in the clear; one that other users can read or
// change is refused with its message, and the administration stays closed.
TEST_F(OpenAdministration, ALogOnFileOthersCanReachIsRefused) {
  std::string copy = CopyTemplateAdministration("logonfile");
  MachineConfiguration().NetworkMode = false;
  MachineConfiguration().UseLocalFilesFolder = false;
  MachineConfiguration().FilesFolder = TestFolder();
  MachineConfiguration().LogonPresent = true;
  const std::string file = TestFolder() + "/qvlogon.ini";
  std::ofstream(file) << "SYSDBA\n\n";
  // The suite's other tests expect no log-on file in the shared folder, in whatever order they run.
  auto removeFile = tl::ScopeExit([&] { std::filesystem::remove(file); });
  std::vector<std::string> notices;
  auto previous = tl::SetSecurityNoticeHook([&](const std::string &t) { notices.push_back(t); });
  auto restore = tl::ScopeExit([&] { tl::SetSecurityNoticeHook(previous); });
  for (mode_t mode : {0644, 0660, 0606}) {
    ::chmod(file.c_str(), mode);
    TAdministrationOpener o;
    try {
      o.OpenAdministration(copy);
      FAIL() << "opened with mode " << std::oct << mode;
    } catch (const EAdministrationOpenError &e) {
      EXPECT_EQ(std::string(e.what()), "Het bestand met de administratie aanloggegevens (" + file +
                                           ") wordt niet gebruikt omdat andere gebruikers het kunnen lezen of "
                                           "wijzigen.\r\nMaak het alleen voor de eigenaar toegankelijk (chmod 600) "
                                           "en start de applicatie opnieuw.");
    }
    EXPECT_EQ(o.Connection(), nullptr);
  }
  EXPECT_EQ(notices.size(), 3u);
  ::chmod(file.c_str(), 0600);
  TAdministrationOpener o;
  o.OpenAdministration(copy);
  ASSERT_NE(o.Connection(), nullptr);
  EXPECT_TRUE(o.Connection()->Connected());
}

TEST_F(OpenAdministration, OpensWithTheMachineSettingsAndRecordsLoadDb) {
  std::string copy = CopyTemplateAdministration("opener");
  MachineConfiguration().NetworkMode = false;
  MachineConfiguration().LogonPresent = false;
  MachineConfiguration().DatabaseAdministratorUser = "SYSDBA";
  TAdministrationOpener o;
  int flag = -1;
  o.OnCompanyFlag = [&](int f) { flag = f; };
  o.OpenAdministration(copy);
  ASSERT_NE(o.Connection(), nullptr);
  EXPECT_TRUE(o.Connection()->Connected());
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(GlobalSession().GetValue("LOADDB").AsString(), copy);
  EXPECT_EQ(MachineConfiguration().DatabaseFileName, copy);
}

// The year sits on the newest version row; the creator leaves it empty until the wage year is
// initialised, and such an administration opens in any program year.
TEST_F(OpenAdministration, TheYearCheckRefusesAnotherYearAndOpensTheSameOrNone) {
  std::string copy = CopyTemplateAdministration("year");
  auto setYear = [&](const char *value) {
    TUniConnection c;
    c.SetDatabase(copy);
    c.SetUsername("SYSDBA");
    c.SetLoginPrompt(false);
    c.Connect();
    c.ExecSQL(std::string("update ZZZ_BIJSLUITTABEL set JAARTAL = ") + value);
    c.Disconnect();
  };
  MachineConfiguration().NetworkMode = false;
  MachineConfiguration().LogonPresent = false;
  TUniQvConnection *before = FindConnection(DefaultDatabaseName);
  GlobalSession().SetValue("LOADDB", Variant());
  struct Case {
    const char *stored;
    int programYear;
    const char *message; // empty: opens
  } cases[] = {
      {"2024", 2023, "Il n'est pas possible d'ouvrir une base 2024 avec une application 2023. L'application va se fermer."},
      {"2023", 2024, "De administratie is van het jaar 2023; open deze met het programma van 2023."},
      {"2024", 2024, ""},
      {"null", 2024, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " in " + std::to_string(c.programYear));
    setYear(c.stored);
    MachineConfiguration().DatabaseFileName = "voor";
    TAdministrationOpener o;
    o.ProgramYear = c.programYear;
    if (*c.message) {
      try {
        o.OpenAdministration(copy);
        ADD_FAILURE() << "no error";
      } catch (const EAdministrationOpenError &e) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
      EXPECT_EQ(o.Connection(), nullptr);
      EXPECT_EQ(FindConnection(DefaultDatabaseName), before);
      EXPECT_EQ(MachineConfiguration().DatabaseFileName, "voor");
      EXPECT_EQ(GlobalSession().GetValue("LOADDB").AsString(), "");
    } else {
      o.OpenAdministration(copy);
      EXPECT_NE(o.Connection(), nullptr);
      EXPECT_EQ(MachineConfiguration().DatabaseFileName, copy);
      GlobalSession().SetValue("LOADDB", Variant());
    }
  }
}

TEST_F(OpenAdministration, TheCreatorLeavesTheYearOfTheVersionRowEmpty) {
  EXPECT_EQ(Scalar("select count(*) from TBL_VERSION where JAARTAL is null").AsInteger(), 1);
  EXPECT_EQ(Scalar("select count(*) from TBL_VERSION").AsInteger(), 1);
}
