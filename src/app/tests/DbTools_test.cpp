// The database tools open from the main window's actions for a user who holds their activities,
// and stay out of sight for a user who does not.

#include <gtest/gtest.h>

#include <cstring>

#include "ProgramFixture.h"
#include "app/MainDbTools.h"
#include "app/dbtools/Frm_DataBaseServersInfo.h"
#include "app/dbtools/Frm_Datapump.h"
#include "app/dbtools/SQLManager.h"
#include "app/dbtools/TableView.h"
#include "app/un_OpenForms.h"

using namespace tl::test;

namespace {

class DbTools : public TProgramFixture {
protected:
  void PrepareAdministration() override {
    AddUser("BEHEER", "Beheer!1", {0, 7, 700, 707, 709, 710});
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
  ProcessEvents();
  EXPECT_TRUE(Windows<TFrm_Viewer>().empty());
  EXPECT_TRUE(Windows<TFrmDatapump>().empty());
}

} // namespace

#include "platform/win/Exports.h"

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

#include "platform/rtl/FileUtils.h"
#include "platform/vcl/Menus.h"
#include "platform/win/ShellRecorder.h"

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
