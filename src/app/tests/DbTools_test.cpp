// The database tools open from the main window's actions for a user who holds their activities,
// and stay out of sight for a user who does not.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/MainDbTools.h"
#include "app/dbtools/Frm_Datapump.h"
#include "app/dbtools/SQLManager.h"
#include "app/dbtools/TableView.h"
#include "app/un_OpenForms.h"

using namespace tl::test;

namespace {

class DbTools : public TProgramFixture {
protected:
  void PrepareAdministration() override {
    AddUser("BEHEER", "Beheer!1", {0, 7, 700, 707, 709});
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
