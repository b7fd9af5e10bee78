// After log-on the home screen opens by itself while the administration has its activity, showing
// the user's tasks.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/home/DM_HomeScreen.h"
#include "app/home/Frm_HomeScreen.h"
#include "app/home/frm_DashboardScreen.h"
#include "platform/vcl/Menus.h"
#include "platform/web/Chromium.h"
#include <chrono>
#include <fstream>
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
    FPage = tl::test::TempDir() + "/dashboard.html";
    std::ofstream(FPage) << "<html><head><title>Cijfers</title></head><body>Omzet</body></html>";
    tl::db::ExecWith(DefaultDatabaseName, "update TBL_USERS set US_DASHBOARD_URL = :U where US_ID = :ID",
                     {{"U", Variant(FPage)}, {"ID", Variant(FAnna)}});
    for (auto [id, name, user] : {std::tuple{1, "Offerte bellen", FAnna}, std::tuple{2, "Sleutel ophalen", FPiet}})
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into TBL_CRM_TASKS (TSK_ID, TSK_NAME, TSK_CREATOR, TSK_EXECUTOR, TSK_ST_ID, "
                       "TSK_STARTDATE) values (:ID, :N, :U, :U2, 1, :SD)",
                       {{"ID", Variant(id)}, {"N", Variant(name)}, {"U", Variant(user)}, {"U2", Variant(user)},
                        {"SD", Variant::FromDate(Date())}});
  }
  int FAnna = 0, FPiet = 0;
  std::string FPage;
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

TEST_F(HomeScreenRoad, AUserWithADashboardAddressGetsTheDashboardBesideTheHomeScreen) {
  TFrm_MainTamberlode *main = LogOn("ANNA", "Anna!123");
  ASSERT_NE(main->Session(), nullptr);
  ProcessEvents();
  TfrmDashboardScreen *dashboard = DashboardScreen();
  ASSERT_NE(dashboard, nullptr);
  EXPECT_EQ(dashboard->DashboardUrl, FPage);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (dashboard->chrMain->Title() != "Cijfers" && std::chrono::steady_clock::now() < end) ProcessEvents();
  EXPECT_EQ(dashboard->chrMain->Title(), "Cijfers");
  // The Home button drops down the home menu, whose "Dashboard" brings the same window back.
  auto *item = dynamic_cast<TMenuItem *>(main->FindComponent("mniModHome_Dashboard"));
  ASSERT_NE(item, nullptr);
  ClickMenu(item);
  EXPECT_EQ(DashboardScreen(), dashboard);
  // Closing waits for the browser; then the reference is cleared.
  dashboard->Close();
  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (DashboardScreen() && std::chrono::steady_clock::now() < stop) ProcessEvents();
  EXPECT_EQ(DashboardScreen(), nullptr);
}

TEST_F(HomeScreenRoad, WithoutADashboardAddressNoDashboardOpens) {
  TFrm_MainTamberlode *main = LogOn("PIET", "Piet!123");
  ASSERT_NE(main->Session(), nullptr);
  ProcessEvents();
  EXPECT_EQ(DashboardScreen(), nullptr);
  EXPECT_NE(FindOpenForm("TfrmHomeScreen"), nullptr);
}

} // namespace
