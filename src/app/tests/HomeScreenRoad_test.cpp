// After log-on the home screen opens by itself while the administration has its activity, showing
// the user's tasks.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/home/DM_HomeScreen.h"
#include "app/home/Frm_HomeScreen.h"
#include "app/un_OpenForms.h"
#include "db/DBUtils.h"
#include "platform/grid/GridTestKit.h"
#include "platform/rtl/DateUtils.h"

using namespace tl::test;

namespace {

class HomeScreenRoad : public TProgramFixture {
protected:
  bool WithHomeScreen() const override { return true; }
  void PrepareAdministration() override {
    FAnna = AddUser("ANNA", "Anna!123", {0, 32000});
    FPiet = AddUser("PIET", "Piet!123", {0});
    for (auto [id, name, user] : {std::tuple{1, "Offerte bellen", FAnna}, std::tuple{2, "Sleutel ophalen", FPiet}})
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into TBL_CRM_TASKS (TSK_ID, TSK_NAME, TSK_CREATOR, TSK_EXECUTOR, TSK_ST_ID, "
                       "TSK_STARTDATE) values (:ID, :N, :U, :U2, 1, :SD)",
                       {{"ID", Variant(id)}, {"N", Variant(name)}, {"U", Variant(user)}, {"U2", Variant(user)},
                        {"SD", Variant::FromDate(Date())}});
  }
  int FAnna = 0, FPiet = 0;
};

TEST_F(HomeScreenRoad, TheHomeScreenOpensAfterLogOnWithTheUsersTasks) {
  TFrm_MainTamberlode *main = LogOn("ANNA", "Anna!123");
  ASSERT_NE(main->Session(), nullptr);
  ProcessEvents();
  auto *home = dynamic_cast<TfrmHomeScreen *>(FindOpenForm("TfrmHomeScreen"));
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->FormStyle(), fsMDIChild);
  ASSERT_EQ(ShownRowCount(home->TasksGrid), 1);
  EXPECT_EQ(home->DMHomeScreen->qryTasks->FieldByName("TSK_NAME")->AsString(), "Offerte bellen");
  // The main window's actions are offered for shortcuts.
  EXPECT_GT(home->DMHomeScreen->kbmAvailableActions->RecordCount(), 0);

}

} // namespace
