#include <gtest/gtest.h>

#include "DefinitionText.h"

#include <algorithm>

#include "../../docs/tests/MessageRecorder.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "reports/data/frxBDEComponents.h"
#include "reports/overview/U_MdAlgemeenPrinten.h"
#include "reports/design/dm_U_MdAlgemeenReports.h"

// The general reports of kind 91: designed definitions stored under the general report module,
// listed on the overview "Reports" and run through that module.

namespace {

// A stored definition: the banks of the general code tables, one line each.
std::string BanksDefinition() {
  TfrxReport r;
  r.ReportOptions.Name = "Banken";
  auto q = std::make_unique<TfrxBDEQuery>();
  q->SetName("qryBanken");
  q->SetDatabaseName("quorvanel");
  q->SQL()->SetText("select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'TSTBANK' order by DS_VALUE");
  tl::report::TReportDataComponent &c = r.Engine().AddDataComponent(std::move(q));
  auto &band = r.Engine().AddBand(tl::report::bkMasterData, "Banken", 6);
  band.DataSet = c.DataSet();
  band.AddText(0, 0, 80, 5, "Bank [qryBanken.DS_VALUE]: [qryBanken.DS_DESCRIPTION]");
  return tl::test::DefinitionText(r);
}

class GeneralDesignReports : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    auto &c = Connection();
    for (auto [value, name] : {std::pair{"1", "Rabobank"}, std::pair{"2", "ING Bank"}})
      c.ExecSQL("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('TSTBANK', :V, :D)",
                {Variant(value), Variant(name)});
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORT, "
              "WFD_REPORTORDER, WFD_SYSTEM, WFD_SUBCODE) values (9101, 'Banken', 91, 'TdmU_MdAlgemeenReports', :R, 1, 0, 0)",
              {Variant(BanksDefinition())});
  }
};

TEST_F(GeneralDesignReports, TheModuleIsADesignableReportModuleOfItsOwnName) {
  auto m = TDMQuorvanel::Make<TDMU_MdAlgemeenReports>();
  EXPECT_EQ(m->GetReportClassName(), "TdmU_MdAlgemeenReports");
  const TStringList &classes = DesignableReportClasses();
  EXPECT_GE(classes.IndexOf("TDMU_MDALGEMEENREPORTS"), 0);
  // The stored class name finds it, whatever its letter case.
  TDMQVReport *made = CreateReportModule("TdmU_MdAlgemeenReports");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<TDMU_MdAlgemeenReports *>(made), nullptr);
  made->Free();
}

TEST_F(GeneralDesignReports, TheOverviewRunsAStoredGeneralReportThroughTheModule) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TFrm_U_MdAlgemeenReports> f(TCustomForm::Create<TFrm_U_MdAlgemeenReports>(nullptr));
  f->Show();
  ASSERT_EQ(f->ReportLists.size(), 1u);
  ASSERT_EQ(f->ReportLists[0]->Count(), 1);
  TReportItem *banks = f->ReportLists[0]->Item(0);
  EXPECT_EQ(banks->Description, "Banken");
  tl::test::Click(dynamic_cast<TCheckBox *>(banks->Control));
  std::vector<std::string> lines;
  bool ranThroughModule = false;
  dialogs.OnModal([&](TCustomForm *) {
    // The module the overview made for the run is the general report module, with the
    // stored definition loaded and prepared.
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto *m = dynamic_cast<TDMU_MdAlgemeenReports *>(Application->Components(i))) {
        ranThroughModule = true;
        for (auto &p : m->frxReport->Engine().Pages())
          for (auto &l : p.TextLines()) lines.push_back(l);
      }
  });
  tl::test::Click(f->btnPreview);
  EXPECT_TRUE(ranThroughModule);
  EXPECT_EQ(lines, (std::vector<std::string>{"Bank 1: Rabobank", "Bank 2: ING Bank"}));
}

} // namespace
