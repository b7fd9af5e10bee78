// The user administration's windows open from the main window's actions for a user who holds
// their activities.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/un_OpenForms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/session/Frm_Afdelingen.h"
#include "ui/session/Frm_Bedrijven.h"
#include "ui/session/Frm_WorkFlowDocumentRights.h"
#include "ui/session/U_Inlog.h"

using namespace tl::test;

namespace {

class RightsWindows : public TProgramFixture {
protected:
  void PrepareAdministration() override {
    AddUser("BEHEER", "Beheer!1", {0, 4, 101});
    AddUser("GEWOON", "Gewoon!2", {0, 1001});
  }};

TEST_F(RightsWindows, TheAdministratorOpensTheAccessRightsWindowAndTheDepartmentsList) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  ASSERT_TRUE(main->Action("ActSysteembeheer")->Visible());
  main->Action("ActSysteembeheer")->Execute();
  ProcessEvents();
  auto *rights = dynamic_cast<TFrmWorkFlowDocumentRights *>(FindOpenForm("TFrmWorkFlowDocumentRights"));
  ASSERT_NE(rights, nullptr);
  EXPECT_EQ(rights->FormStyle(), fsMDIChild);
  EXPECT_EQ(rights->DM()->QryUsers->RecordCount(), 3);

  ASSERT_TRUE(main->Action("ActAfdelingen")->Visible());
  main->Action("ActAfdelingen")->Execute();
  ProcessEvents();
  EXPECT_NE(dynamic_cast<TFrmAfdelingen *>(FindOpenForm("TFrmAfdelingen")), nullptr);
  EXPECT_EQ(main->MDIChildCount(), 2);
}

TEST_F(RightsWindows, AUserWithoutTheActivitiesDoesNotSeeTheActions) {
  TFrm_MainTamberlode *main = LogOn("GEWOON", "Gewoon!2");
  ASSERT_NE(main->Session(), nullptr);
  EXPECT_FALSE(main->Action("ActSysteembeheer")->Visible());
  EXPECT_FALSE(main->Action("ActAfdelingen")->Visible());
}

} // namespace
