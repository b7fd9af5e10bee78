// The free fields and screens administration is reached from the main window's modules.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/un_OpenForms.h"
#include "db/DBUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "ui/freefields/admin/Frm_VrijeVeldenEnSchermenBeheer.h"

using namespace tl::test;

namespace {

class FreeFieldsAction : public TProgramFixture {
protected:
  void PrepareAdministration() override {
    for (int activity : {50000, 50001, 50003})
      if (SelectSingleValue("select count(*) from TBL_ACTIVITIES where ACT_ID = :A", {{"A", activity}}).AsInteger() == 0)
        tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_ACTIVITIES (ACT_ID) values (:A)", {{"A", activity}});
    AddUser("VELDEN", "Velden!1", {0, 50000, 50001, 50003});
  }
};

TEST_F(FreeFieldsAction, TheModuleActionOpensTheAdministrationWindow) {
  TFrm_MainTamberlode *main = LogOn("VELDEN", "Velden!1");
  ASSERT_NE(main->Session(), nullptr);
  ASSERT_TRUE(main->Action("actVeldenEnSchermen")->Enabled());
  main->Action("actVeldenEnSchermen")->Execute();
  ProcessEvents();
  auto *w = dynamic_cast<TfrmVrijeVeldenEnSchermenBeheer *>(FindOpenForm("TfrmVrijeVeldenEnSchermenBeheer"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->FormStyle(), fsMDIChild);
  EXPECT_EQ(w->Caption(), "Vrije velden en schermen");
  EXPECT_TRUE(w->tabVelden->TabVisible());
  EXPECT_TRUE(w->tabFormulieren->TabVisible());
  EXPECT_FALSE(w->tabSelecties->TabVisible()) << "the user lacks activity 50002";
}

} // namespace
