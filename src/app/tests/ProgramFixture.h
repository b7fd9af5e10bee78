#pragma once
// A machine for the program to start on: its own registry files, user folders and data files
// folder with the translation files, an administrations file naming a fresh administration, and
// the dialog service of tests. The administration has the maintenance account and the users a
// test adds, with their rights.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Frm_MainTamberlode.h"
#include "app/un_Startup.h"
#include "core/session/DM_Security.h"
#include "core/session/DM_WorkFlowDocumentRights.h"
#include "ui/session/Frm_Bedrijven.h"
#include "ui/session/ProgramEnd.h"
#include "ui/session/U_Inlog.h"
#include "core/session/un_ApplicationSettings.h"
#include "core/objects/docLogger.h"
#include "ui/un_Translate.h"
#include "db/DBUtils.h"
#include "db/MachineConfig.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/RegistryTesting.h"

namespace tl::test {

class TProgramFixture : public ::testing::Test {
protected:
  void SetUp() override {
    tl::session::SetPasswordHashLimits(tl::session::MinimalPasswordHashLimits());
    namespace fs = std::filesystem;
    // The user's folders stay for the whole test program: the application settings, made once
    // per process, keep theirs.
    FHome = TestFolder() + "/home";
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
      ::setenv(v, (FHome + "/" + v).c_str(), 1);
      fs::create_directories(FHome + "/" + v);
    }
    FData = FRegistry.Folder() + "/data";
    fs::create_directories(FData + "/g11n");
    const char *source = std::getenv("TL_SOURCE_DIR");
    for (const auto &f : fs::directory_iterator(std::string(source ? source : ".") + "/g11n"))
      fs::copy_file(f.path(), FData + "/g11n/" + f.path().filename().string());
    // The administration: made and given its users before the program opens it.
    {
      auto conn = ConnectFreshAdministration(DefaultDatabaseName);
      FDatabase = conn->Database();
      // The home screen opens after every log-on while the administration has its activities;
      // tests of other windows go without it.
      if (!WithHomeScreen())
        tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_ACTIVITIES where ACT_ID in (32000, 32001)");
      PrepareAdministration();
    }
    FDatabaseFile = FData + "/Demo.fdb";
    fs::rename(FDatabase, FDatabaseFile);
    std::ofstream(FData + "/zezirid.ini") << "0\n5\nDemo Demo.fdb\n";
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.OpenKey("\\SOFTWARE\\Quorvanel", true);
    reg.WriteString("NetOfLocal", "Local");
    reg.WriteString("Bestanden", FData);
    reg.WriteString("Serverkind", "Interbase");
    reg.WriteString("language", "0");
    WriteMachineValues(reg);
    reg.CloseKey();
    ResetMachineConfiguration();
  }

  void TearDown() override {
    Application->DestroyForms();
    DoneTranslations();
    FreeLogger();
    Application->OnIdle = nullptr;
    SetSessionList(nullptr);
    tl::session::ResetHalt();
    ResetMachineConfiguration();
  }

  // Users and rights of the administration; on DefaultDatabaseName.
  virtual void PrepareAdministration() {}
  virtual bool WithHomeScreen() const { return false; }
  virtual void WriteMachineValues(TRegistry &) {}

  static int AddUser(const std::string &ident, const std::string &password, std::initializer_list<int> activities,
                     int language = 0) {
    TDMWorkFlowDocumentRights dm;
    TUserData u;
    u.Ident = ident;
    u.Password = password;
    u.Active = true;
    u.Language = language;
    int id = dm.NewUser(u);
    for (int a : activities)
      dm.AddProgramRight(1, a, 15, id);
    return id;
  }

  TFrm_MainTamberlode *Start(std::vector<std::string> commandLine = {}) {
    tl::app::TStartupEnvironment env;
    env.ScreenWidth = [] { return 1280; };
    env.ScreenHeight = [] { return 1024; };
    return tl::app::StartTamberlode(commandLine, env);
  }

  static std::string SettingsFile() { return GetApplicationSettings().SettingsFileName(); }

  // The log-on window on screen, if any.
  static TFrmInlog *LogonWindow() {
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto *f = dynamic_cast<TFrmInlog *>(Screen->Forms(i)); f && f->Visible())
        return f;
    return nullptr;
  }

  // Starts the program, chooses the administration and logs on as a user does.
  TFrm_MainTamberlode *LogOn(const std::string &user, const std::string &password) {
    TFrm_MainTamberlode *main = Start();
    EXPECT_NE(main, nullptr);
    if (!main)
      return nullptr;
    main->Show();
    tl::test::ProcessEvents();
    TFrmBedrijven *adm = TFrmBedrijven::StartWindow();
    EXPECT_NE(adm, nullptr);
    if (!adm)
      return main;
    tl::test::Click(adm->Btn_Ok);
    tl::test::ProcessEvents();
    TFrmInlog *logon = LogonWindow();
    EXPECT_NE(logon, nullptr);
    if (!logon)
      return main;
    for (auto [edit, text] : {std::pair{logon->edtUsername, &user}, std::pair{logon->edtPassword, &password}}) {
      edit->SetText("");
      tl::test::TypeText(edit, *text);
    }
    tl::test::Click(logon->btnOk);
    tl::test::ProcessEvents();
    return main;
  }

  TScopedRegistryFiles FRegistry;
  ScriptedDialogs FDialogs;
  std::string FHome, FData, FDatabase, FDatabaseFile;
};

} // namespace tl::test
