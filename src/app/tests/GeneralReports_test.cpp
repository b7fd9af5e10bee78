// The printed lists of the general data, reached from the general data window.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/un_OpenForms.h"
#include "db/DBUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "reports/overview/Frm_QvOverzichten.h"

using namespace tl::test;

namespace {

class GeneralReports : public TProgramFixture {
protected:
  void PrepareAdministration() override {
    AddUser("BEHEER", "Beheer!1", {0, 1, 19100, 950});
    auto exec = [](const std::string &sql) {
      auto q = NewQuery();
      q->SQL()->SetText(sql);
      q->ExecSQL();
    };
    auto count = NewQuery();
    count->SQL()->SetText("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBL_WORKFLOW_DESC'");
    count->Open();
    if (count->Fields()[0]->AsInteger() == 0)
      exec("CREATE TABLE TBL_WORKFLOW_DESC (WFD_ID INTEGER NOT NULL PRIMARY KEY, WFD_DESCRIPTION VARCHAR(100), "
           "WFD_FROM INTEGER, WFD_TO INTEGER, WFD_KIND INTEGER, DOCUMENTCLASS VARCHAR(50), WFD_GROUP INTEGER, "
           "WFD_REPORTORDER INTEGER, WFD_FILTER BLOB SUB_TYPE 1, WFD_ORDER BLOB SUB_TYPE 1, WFD_PARAMS BLOB SUB_TYPE 1, "
           "WFD_OWNED_BY VARCHAR(100), WFD_SECURITY INTEGER, WFD_SUBCODE INTEGER)");
    count->Close();
    exec("INSERT INTO TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS) "
         "VALUES (9101, 'Bankenlijst', 91, 'TQRPALGBANK')");
    // The administration's bank table holds its fixed rows; the report lists this test's own.
    count->SQL()->SetText("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBL_ALGEMEEN_KODE_BANK'");
    count->Open();
    const bool banks = count->Fields()[0]->AsInteger() > 0;
    count->Close();
    exec(banks ? "DELETE FROM TBL_ALGEMEEN_KODE_BANK"
               : "CREATE TABLE TBL_ALGEMEEN_KODE_BANK (BK_KODE_BANK INTEGER, BK_BANKNAAM VARCHAR(40))");
    exec("INSERT INTO TBL_ALGEMEEN_KODE_BANK VALUES (1, 'Rabobank')");
  }
};

TEST_F(GeneralReports, TheGeneralDataWindowPrintsThroughTheGeneralReportOverview) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  main->Action("ActAlgemeenLonen")->Execute();
  ProcessEvents();
  ASSERT_NE(FindOpenForm("TMardeluneAlgemeen"), nullptr);
  std::string overview, listed, previewed;
  FDialogs.OnModal([&](TCustomForm *f) {
    overview = f->ClassName();
    auto *o = dynamic_cast<TFrmQvOverzichten *>(f);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->ActiveList, nullptr);
    ASSERT_EQ(o->ActiveList->Count(), 1);
    auto *box = dynamic_cast<TCheckBox *>(o->ActiveList->Item(0)->Control);
    ASSERT_NE(box, nullptr);
    listed = box->Caption();
    Click(box);
    Click(o->btnPreview);
    f->SetModalResult(mrCancel);
  });
  FDialogs.OnModal([&](TCustomForm *f) { previewed = f->Caption(); });
  ASSERT_TRUE(main->Action("ActPreview")->Enabled());
  main->Action("ActPreview")->Execute();
  ProcessEvents();
  EXPECT_EQ(overview, "TFrm_U_MdAlgemeenReports");
  EXPECT_EQ(listed, "Bankenlijst");
  EXPECT_EQ(previewed, "Overzicht van aanwezige banken");
}

} // namespace
