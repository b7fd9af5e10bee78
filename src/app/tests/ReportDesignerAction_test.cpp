// The report designer hub is reached from the main window's "Rapport ontwerper".

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/un_OpenForms.h"
#include "reports/design/ui/Frm_MainReportDesigner.h"

using namespace tl::test;

namespace {

class ReportDesignerAction : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("BEHEER", "Beheer!1", {0, 9031}); }
};

TEST_F(ReportDesignerAction, TheMainWindowOpensTheHubOnTheJuniorReports) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  ASSERT_TRUE(main->Action("actReportDesigner")->Enabled());
  main->Action("actReportDesigner")->Execute();
  ProcessEvents();
  auto *hub = dynamic_cast<TfrmMainReportDesigner *>(FindOpenForm("TfrmMainReportDesigner"));
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->FormStyle(), fsMDIChild);
  EXPECT_EQ(hub->ReportGroup, 18);
  EXPECT_EQ(hub->ReportClassGroupName, "TDMMIS_JuniorReports");
  EXPECT_EQ(hub->PrintFormClassName, "TFrmOverzichtenMISJunior");

  // A second time the same window is configured again.
  main->Action("actReportDesigner")->Execute();
  ProcessEvents();
  EXPECT_EQ(FindOpenForm("TfrmMainReportDesigner"), hub);
}

} // namespace
