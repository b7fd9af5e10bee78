// The organisation-unit and external-user windows are reached from the main window's menu.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/un_OpenForms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/orgunits/Frm_ExternalUser.h"
#include "ui/orgunits/Frm_MainOrganizationUnits.h"
#include "ui/session/Frm_Bedrijven.h"
#include "ui/session/U_Inlog.h"

using namespace tl::test;

namespace {

class OrgExtActions : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("BEHEER", "Beheer!1", {0, 36300, 38100}); }
};

TEST_F(OrgExtActions, TheMenuOpensTheUnitsAndTheExternalUsers) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  struct Case {
    const char *Action, *Window;
  } cases[] = {{"actOrganizationUnits", "TfrmMainOrganizationUnits"}, {"actExternalUsers", "TfrmExternalUser"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Action);
    ASSERT_TRUE(main->Action(c.Action)->Enabled());
    main->Action(c.Action)->Execute();
    ProcessEvents();
    TCustomForm *w = FindOpenForm(c.Window);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FormStyle(), fsMDIChild);
  }
  auto *units = dynamic_cast<TfrmMainOrganizationUnits *>(FindOpenForm("TfrmMainOrganizationUnits"));
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->Caption(), "Organisatie eenheden");
  auto *users = dynamic_cast<TfrmExternalUser *>(FindOpenForm("TfrmExternalUser"));
  ASSERT_NE(users, nullptr);
  EXPECT_GE(users->Users().Rows().size(), 2u) << "the maintenance account and BEHEER";
}

} // namespace

namespace {

TEST_F(OrgExtActions, TheUtilityCommandsCleanTheRowFilters) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  for (const char *values : {"(10, 1, 5)", "(10, 1, 5)", "(10, 1, 5)", "(0, 1002, 5)", "(0, 1003, 5)"})
    tl::db::ExecWith(DefaultDatabaseName,
                     std::string("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values ") + values);
  auto count = [](const std::string &where) {
    return SelectSingleValue("select count(*) from TBL_ROWFILTER where " + where).AsInteger();
  };
  main->Action("actRemove0FromRowFilter")->Execute();
  ProcessEvents();
  EXPECT_EQ(count("RF_ROW_ID = 0"), 1) << "definitions 1003 and 1004 keep their rows of record 0";
  main->Action("actRemoveDoubleRowFilter")->Execute();
  ProcessEvents();
  EXPECT_EQ(count("RF_ROW_ID = 10"), 1);
}

} // namespace
