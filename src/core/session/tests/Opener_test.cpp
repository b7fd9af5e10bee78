#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SessionFixture.h"
#include "core/session/Frm_Bedrijven.h"
#include "db/MachineConfig.h"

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

TEST_F(OpenAdministration, AnAdministrationOfAnotherYearIsRefusedAndLeftClosed) {
  std::string copy = CopyTemplateAdministration("year");
  {
    TUniConnection c;
    c.SetDatabase(copy);
    c.SetUsername("SYSDBA");
    c.SetLoginPrompt(false);
    c.Connect();
    c.ExecSQL("alter table TBL_VERSION add JAARTAL integer");
    c.ExecSQL("update TBL_VERSION set JAARTAL = 2023");
    c.Disconnect();
  }
  MachineConfiguration().NetworkMode = false;
  MachineConfiguration().LogonPresent = false;
  MachineConfiguration().DatabaseFileName = "voor";
  TUniQvConnection *before = FindConnection(DefaultDatabaseName);
  TAdministrationOpener o;
  o.ProgramYear = 2024;
  try {
    o.OpenAdministration(copy);
    FAIL() << "no error";
  } catch (const EAdministrationOpenError &e) {
    EXPECT_NE(std::string(e.what()).find("2023"), std::string::npos);
  }
  EXPECT_EQ(o.Connection(), nullptr);
  EXPECT_EQ(FindConnection(DefaultDatabaseName), before);
  EXPECT_EQ(MachineConfiguration().DatabaseFileName, "voor");
  o.ProgramYear = 2023;
  o.OpenAdministration(copy);
  EXPECT_NE(o.Connection(), nullptr);
}
