// The general log records what its settings ask for, from one start of the program to the next:
// log-on and log-off, users and rights changed, scripts run and the language changed, as whole lines in a
// file only its owner reads.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "ProgramFixture.h"
#include "ui/Frm_SmallDialogs.h"

using namespace tl::test;

namespace {

class UserEventLog : public TProgramFixture {
protected:
  void PrepareAdministration() override { FUser = AddUser("LOGGER", "Logger!123", {0, 740, 741}, 0); }
  void TearDown() override {
    TProgramFixture::TearDown();
    // The next tests of this program start without these log settings.
    GetApplicationSettings().LogSettings.ModuleLogs.clear();
    std::filesystem::remove(SettingsFile());
  }

  // The log settings as the logging settings window leaves them in settings.xml; the settings in
  // memory are then forgotten, as at the end of a run.
  static void ChooseGeneralLog(bool enabled, TdocLogLevel level) {
    TApplicationSettings &s = GetApplicationSettings();
    s.LogSettings.ModuleLogs.clear();
    TModuleLogSettings &m = s.LogSettings.GetModule(miGlobals);
    m.Enabled = enabled;
    m.Level = level;
    s.LogSettings.EmptyLog = true;
    s.SaveToFile();
    s.LogSettings.ModuleLogs.clear();
  }

  static std::string GeneralLogFile() {
    return (std::filesystem::path(GetApplicationSettings().PathSettings.LogPath) / "Globals.log.txt").string();
  }

  static std::string Contents(const std::string &file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Logs on, grants a right, switches to French and ends the program.
  void Session() {
    TFrm_MainTamberlode *main = LogOn("LOGGER", "Logger!123");
    ASSERT_NE(main->Session(), nullptr);
    TDMWorkFlowDocumentRights rights;
    rights.AddProgramRight(1, 19100, 15, FUser);
    FDialogs.OnModal([](TCustomForm *f) {
      auto *w = dynamic_cast<TfrmLanguageSelector *>(f);
      ASSERT_NE(w, nullptr);
      w->cbLanguage->SetItemIndex(2);
      Click(w->btnOk);
    });
    main->Action("actChangeLanguage")->Execute();
    ProcessEvents();
    Application->DestroyForms();
    tl::app::FinishTamberlode();
    SetSessionList(nullptr);
  }

  int FUser = 0;
};

TEST_F(UserEventLog, WhatTheSettingsAskIsRecordedInWholeLines) {
  ChooseGeneralLog(true, llInformational);
  std::filesystem::remove(GeneralLogFile());
  Session();
  const std::string log = Contents(GeneralLogFile());
  for (const char *line : {"User LOGGER logged on", "Right on activity 19100 (value 15) granted to resource 1/",
                           "User LOGGER changed the language from 0 to 5", "User LOGGER logged off"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in:\n" << log;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n") << "the last line is whole";
  struct stat st {};
  ASSERT_EQ(stat(GeneralLogFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "only its owner reads the log";
}

// A stored script run from the main window and a window's own scripts are scripts run: the log
// names each one.
TEST_F(UserEventLog, ScriptRunsAreRecordedByName) {
  ChooseGeneralLog(true, llInformational);
  std::filesystem::remove(GeneralLogFile());
  TFrm_MainTamberlode *main = LogOn("LOGGER", "Logger!123");
  ASSERT_NE(main->Session(), nullptr);
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_SCRIPTING (SCC_ID, SCC_NAME, SCC_FUNCTIONNAME, SCC_SCRIPT) values "
                   "(1, 'Test', 'Groet', 'begin ShowMessage(''Hallo'') end.')");
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_SCRIPTING (SCC_ID, SCC_NAME, SCC_FUNCTIONNAME, SCC_SCRIPT) values "
                   "(2, 'SalarisEditOpties', 'Vullen', 'var i: Integer; begin i := 1 end.')");
  FDialogs.AnswerMessage(mrOk);
  main->Action("actRunScript")->Execute();
  ProcessEvents();
  auto *window = TForm::Create<TFrmQuorvanel>(Application);
  window->LoadSubForms();
  window->Free();
  Application->DestroyForms();
  tl::app::FinishTamberlode();
  SetSessionList(nullptr);
  const std::string log = Contents(GeneralLogFile());
  for (const char *line : {"Script Test run", "Script SalarisEditOpties.Vullen run for window TFrmQuorvanel"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in:\n" << log;
}

TEST_F(UserEventLog, ALogSwitchedOffOrBelowInformationRecordsNoEvents) {
  struct Case {
    bool Enabled;
    TdocLogLevel Level;
  } cases[] = {{false, llAll}, {true, llNormal}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Level);
    ChooseGeneralLog(c.Enabled, c.Level);
    std::filesystem::remove(GeneralLogFile());
    Session();
    EXPECT_EQ(Contents(GeneralLogFile()).find("logged on"), std::string::npos);
  }
}

} // namespace
