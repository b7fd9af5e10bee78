// The database tools open from the main window's actions for a user who holds their activities,
// and stay out of sight for a user who does not.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ProgramFixture.h"
#include "app/MainDbTools.h"
#include "app/dbtools/ConnectionDefinitions.h"
#include "app/dbtools/DM_ExportExcel.h"
#include "app/dbtools/Frm_DataBaseServersInfo.h"
#include "app/dbtools/Frm_Datapump.h"
#include "app/dbtools/SQLManager.h"
#include "app/dbtools/TableView.h"
#include "app/un_OpenForms.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Exports.h"
#include "platform/win/Registry.h"
#include "platform/win/ShellRecorder.h"
#include "ui/MessageForms.h"

using namespace tl::test;

namespace {

class DbTools : public TProgramFixture {
protected:
  void PrepareAdministration() override {
    AddUser("BEHEER", "Beheer!1", {0, 7, 599, 700, 707, 709, 710});
    AddUser("GEWOON", "Gewoon!2", {0, 1001});
  }
  template <class W> static std::vector<W *> Windows() {
    std::vector<W *> found;
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto *w = dynamic_cast<W *>(Screen->Forms(i)))
        found.push_back(w);
    return found;
  }
};

const char *const kTools[] = {"ActTableViewer", "Actdatapump", "Actsqlmanager", "Actsqlmonitor", "ActScrambleDatabase"};

TEST_F(DbTools, TheDataManagerOpensAViewerOnTheAdministrationEveryTime) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  ASSERT_TRUE(main->Action("ActTableViewer")->Visible());
  main->Action("ActTableViewer")->Execute();
  ProcessEvents();
  auto viewers = Windows<TFrm_Viewer>();
  ASSERT_EQ(viewers.size(), 1u);
  EXPECT_EQ(viewers[0]->FormStyle(), fsMDIChild);
  EXPECT_GE(viewers[0]->cxTables->Items()->IndexOf("TBL_USERS"), 0);
  main->Action("ActTableViewer")->Execute();
  ProcessEvents();
  EXPECT_EQ(Windows<TFrm_Viewer>().size(), 2u);
}

TEST_F(DbTools, AStatementHandedToTheMainWindowOpensAViewerWithIt) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  const char *sql = "select count(*) from TBL_USERS";
  SendMessage(main->Handle(), 0x81F6, 0, reinterpret_cast<LPARAM>(sql));
  auto viewers = Windows<TFrm_Viewer>();
  ASSERT_EQ(viewers.size(), 1u);
  EXPECT_EQ(viewers[0]->Qry_Memo->Text(), sql);
  EXPECT_EQ(viewers[0]->DataPage->ActivePageIndex(), TFrm_Viewer::pgQuery);
}

TEST_F(DbTools, TheDatapumpAndTheSqlManagerOpenFromTheirActions) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  main->Action("Actdatapump")->Execute();
  ProcessEvents();
  auto pumps = Windows<TFrmDatapump>();
  ASSERT_EQ(pumps.size(), 1u);
  EXPECT_NE(pumps[0]->Source->Edtdbname->Text().find("Demo.fdb"), std::string::npos);

  TAction *manager = main->Action("Actsqlmanager");
  ASSERT_TRUE(manager->Visible());
  manager->Execute();
  ProcessEvents();
  auto *window = dynamic_cast<TfrmSQLManager *>(SqlManagerWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Visible());
  EXPECT_TRUE(manager->Checked());
  // A statement the program sends now is recorded.
  Variant users = SelectSingleValue("select count(*) from TBL_USERS");
  EXPECT_GE(users.AsInteger(), 2);
  ASSERT_FALSE(window->Events().empty());
  EXPECT_NE(window->Events().back().SQLStatement.find("TBL_USERS"), std::string::npos);
  manager->Execute();
  ProcessEvents();
  EXPECT_FALSE(window->Visible());
  EXPECT_FALSE(manager->Checked());
}

TEST_F(DbTools, TheExportMessageOpensADataSetInASpreadsheetAndItsNeighbourLetsTheModuleGo) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  auto shell = std::make_unique<tl::TRecordingShellService>();
  auto *recorder = shell.get();
  tl::TScopedShellService scoped(std::move(shell));
  {
    auto q = NewQuery();
    q->SQL()->SetText("select US_IDENT from TBL_USERS");
    q->Open();
    SendMessage(main->Handle(), WM_EXPORTDATASET, 0, reinterpret_cast<LPARAM>(q.get()));
  }
  TDMExportExcel *module = ExportExcelModule();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Owner(), Application);
  ASSERT_EQ(recorder->Requests().size(), 1u);
  EXPECT_EQ(recorder->Requests()[0].File, module->WorkbookFile());
  EXPECT_TRUE(FileExists(module->WorkbookFile()));
  SendMessage(main->Handle(), WM_EXPORTEXCEL_RELEASE, 0, reinterpret_cast<LPARAM>(module));
  EXPECT_EQ(ExportExcelModule(), nullptr);
}

TEST_F(DbTools, TheDbaseImportOfTheMainWindowBringsATableIn) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  // A dBase III file of one text field and two records.
  std::string dbf("\x03\x7C\x0C\x11\x02\x00\x00\x00\x41\x00\x06\x00", 12);
  dbf += std::string(20, '\0');
  dbf[29] = '\x57';
  std::string field(32, '\0');
  field.replace(0, 4, "CODE");
  field[11] = 'C';
  field[16] = 5;
  dbf += field + "\x0D" + " AB-12" + " CD-34" + "\x1A";
  const std::string file = TestFolder() + "/dbfcodes.dbf";
  std::ofstream(file, std::ios::binary) << dbf;
  TAction *action = main->Action("actimportdbfile");
  ASSERT_TRUE(action->Visible());
  FDialogs.AnswerFile(file);
  action->Execute();
  ProcessEvents();
  EXPECT_EQ(SelectSingleValue("select count(*) from DBFCODES").AsInteger(), 2);
  EXPECT_EQ(SelectSingleValue("select CODE from DBFCODES where CODE starting with 'C'").AsString(), "CD-34");
}

TEST_F(DbTools, TheServerInformationShowsTheAdministrationsServer) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  ASSERT_TRUE(main->Action("actDataBaseServerInfo")->Visible());
  std::string body;
  FDialogs.OnModal([&](TCustomForm *f) {
    if (auto *info = dynamic_cast<TFrmDataBaseServersInfo *>(f))
      body = info->BodyText();
    f->SetModalResult(mrOk);
  });
  main->Action("actDataBaseServerInfo")->Execute();
  ProcessEvents();
  for (size_t p; (p = body.find("<br><IND x=\"40\">")) != std::string::npos;)
    body.erase(p, 16);
  EXPECT_NE(body.find(FDatabaseFile), std::string::npos) << body;
  EXPECT_NE(body.find("FIREBIRD"), std::string::npos) << body;
}

TEST_F(DbTools, AUserWithoutTheRightDoesNotSeeTheTools) {
  TFrm_MainTamberlode *main = LogOn("GEWOON", "Gewoon!2");
  ASSERT_NE(main->Session(), nullptr);
  for (const char *tool : kTools) {
    EXPECT_FALSE(main->Action(tool)->Visible()) << tool;
    EXPECT_FALSE(main->Action(tool)->Enabled()) << tool;
    main->Action(tool)->Execute();
  }
  const char *sql = "select * from TBL_USERS";
  SendMessage(main->Handle(), 0x81F6, 0, reinterpret_cast<LPARAM>(sql));
  ProcessEvents();
  EXPECT_TRUE(Windows<TFrm_Viewer>().empty());
  EXPECT_TRUE(Windows<TFrmDatapump>().empty());
}

} // namespace


namespace {

class FormHosting : public DbTools {};

TEST_F(FormHosting, AHostCreatesShowsAsksAndClosesWindowsThroughTheExportedFunctions) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  using Create = void *(const char *, void *);
  using Close = void(const char *);
  using Caption = void(const char *, char *, int);
  using Size = void(const char *, int *, int *);
  auto *create = tl::FindExportedFunction<Create>("Admin_CreateForm");
  auto *close = tl::FindExportedFunction<Close>("Admin_CloseForm");
  auto *caption = tl::FindExportedFunction<Caption>("Admin_GetCaption");
  auto *size = tl::FindExportedFunction<Size>("Admin_GetFormSize");
  ASSERT_TRUE(create && close && caption && size);

  void *form = create("TfrmSQLManager", nullptr);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(create("TFRMSQLMANAGER", nullptr), form);
  auto *f = static_cast<TCustomForm *>(form);
  EXPECT_EQ(f->FormStyle(), fsNormal);
  EXPECT_TRUE(f->Visible());
  char text[64] = "unchanged";
  caption("tfrmsqlmanager", text, sizeof text);
  EXPECT_STREQ(text, "SQL manager");
  int height = -1, width = -1;
  size("TFrmNietGeopend", &height, &width);
  EXPECT_EQ(height, -1);
  EXPECT_EQ(width, -1);
  size("TfrmSQLManager", &height, &width);
  EXPECT_EQ(height, f->Height());
  EXPECT_EQ(width, f->Width());

  close("TfrmSQLManager");
  std::strcpy(text, "unchanged");
  caption("TfrmSQLManager", text, sizeof text);
  EXPECT_STREQ(text, "unchanged");

  // An unknown class gives nothing and says so.
  FDialogs.OnModal([](TCustomForm *m) { m->SetModalResult(mrOk); });
  EXPECT_EQ(create("TFrmBestaatNiet", nullptr), nullptr);
}

} // namespace


namespace {

class SecondProgram : public DbTools {};

TEST_F(SecondProgram, TheSameAdministrationStartsTheProgramAgainWithItsArguments) {
  auto *shell = new tl::TRecordingShellService;
  tl::TScopedShellService scoped{std::unique_ptr<tl::IShellService>(shell)};
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  auto *item = main->Find<TMenuItem>("mniOpenSameAdministration");
  ASSERT_NE(item, nullptr);
  item->Click();
  ProcessEvents();
  std::vector<tl::TRecordingShellService::Request> starts;
  for (const auto &r : shell->Requests())
    if (r.Kind == "start")
      starts.push_back(r);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].File, Application->ExeName());
  EXPECT_EQ(starts[0].Args, (std::vector<std::string>{"/ao", "Demo.fdb", FData + "/Demo.fdb", FData,
                                                      main->Session()->Username(), " "}));
}

TEST(SecondProgramParts, ArgumentsStaySeparateAndTheNextYearEditionIsFound) {
  // A double quote in a user name stays inside its own argument.
  EXPECT_EQ(SecondProgramArguments("a", "b", "c", "Jan \"de\" Vries"),
            (std::vector<std::string>{"/ao", "a", "b", "c", "Jan \"de\" Vries", " "}));
  const std::string folder = tl::test::TestFolder() + "/prog2024";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(NextYearProgram(folder + "/Tamberlode2024", 2024, "/net"), "/net/Tamberlode");
  const std::string next = tl::test::TestFolder() + "/prog2025";
  std::filesystem::create_directories(next);
  std::ofstream(next + "/Tamberlode2025") << "x";
  EXPECT_EQ(NextYearProgram(folder + "/Tamberlode2024", 2024, "/net"), next + "/Tamberlode2025");
}

} // namespace

namespace {

class RemoteSupport : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("HELP", "Helpen!1", {0, 100}); }
};

TEST_F(RemoteSupport, WaykNowStartsFromTheNetworkFolderAndSaysSoWhereNoneIsSet) {
  auto *shell = new tl::TRecordingShellService;
  tl::TScopedShellService scoped{std::unique_ptr<tl::IShellService>(shell)};
  TFrm_MainTamberlode *main = LogOn("HELP", "Helpen!1");
  ASSERT_NE(main->Session(), nullptr);
  ASSERT_TRUE(main->Action("actWaykNow")->Visible());

  MachineConfiguration().FilesFolder = "";
  std::vector<std::string> told;
  auto answer = [&] {
    FDialogs.OnModal([&](TCustomForm *f) {
      if (auto *m = dynamic_cast<TMessageForm *>(f))
        told.push_back(m->memMessage->Text());
      f->SetModalResult(mrOk);
    });
  };
  answer();
  main->Action("actWaykNow")->Execute();
  ProcessEvents();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("netwerkbestanden"), std::string::npos) << told[0];
  EXPECT_TRUE(shell->Requests().empty());

  const std::string net = FData + "/net";
  std::filesystem::create_directories(net + "/teamviewer");
  std::ofstream(net + "/teamviewer/WaykNow.exe") << "x";
  MachineConfiguration().FilesFolder = net;
  answer();
  main->Action("actWaykNow")->Execute();
  ProcessEvents();
  ASSERT_EQ(shell->Requests().size(), 1u);
  EXPECT_EQ(shell->Requests()[0].File, net + "/teamviewer/WaykNow.exe");
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], "Team Viewer Quick Support is opening!");
}

} // namespace

namespace {

class UserSettings : public DbTools {};

TEST_F(UserSettings, ClearingTheRegistrySettingsRemovesTheUsersKey) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("Software\\Quorvanel\\Homepage", true));
    reg.WriteString("Layout", "breed");
  }
  ASSERT_TRUE(main->Action("actClearRegistrySettings")->Visible());
  main->Action("actClearRegistrySettings")->Execute();
  ProcessEvents();
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.KeyExists("Software\\Quorvanel"));
}

} // namespace

namespace {

class ConnectionFile : public DbTools {};

TEST_F(ConnectionFile, TheDefinitionsFileOfTheCommandLineReachesTheSessionList) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  ASSERT_NE(GetSessionList(), nullptr);
  EXPECT_FALSE(GetSessionList()->UseConnectionDialog);
  const std::string file = FData + "/systemen.cfg";
  std::ofstream(file) << "[DEFAULT]\nDC=KANTOOR\nCONDIA=1\n[KANTOOR]\nDB=adm.fdb\n";
  LoadSessionConnectionDefinitions({"/x", "cfg=" + file});
  EXPECT_TRUE(GetSessionList()->UseConnectionDialog);
  ASSERT_NE(ConnectionDefinitions().Current(), nullptr);
  EXPECT_EQ(ConnectionDefinitions().Current()->DB, "ADM.FDB");

  // A file that is not there is told.
  std::string told;
  FDialogs.OnModal([&](TCustomForm *f) {
    if (auto *m = dynamic_cast<TMessageForm *>(f))
      told = m->memMessage->Text();
    f->SetModalResult(mrOk);
  });
  LoadSessionConnectionDefinitions({"cfg=" + FData + "/weg.cfg"});
  EXPECT_NE(told.find("verbindingsdefinities"), std::string::npos) << told;

  // A definition in use that asks for a dial-up entry is told, not dialled.
  const std::string dial = FData + "/inbellen.cfg";
  std::ofstream(dial) << "[DEFAULT]\nDC=THUIS\n[THUIS]\nDB=thuis.fdb\nDIAL=inbellen\n";
  FDialogs.AnswerMessage(mrOk);
  LoadSessionConnectionDefinitions({"cfg=" + dial});
  EXPECT_FALSE(GetSessionList()->UseConnectionDialog) << "a file without CONDIA asks for no dialog";
  EXPECT_EQ(FDialogs.Last().Text, "De verbinding THUIS vraagt om de inbelverbinding INBELLEN. Inbelverbindingen worden "
                                  "in deze versie van het programma niet ondersteund: er wordt niet ingebeld.");
  EXPECT_EQ(FDialogs.Pending(), 0);
}

} // namespace
