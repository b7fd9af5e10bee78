// The printed lists of the general data, reached from the general data window.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/un_OpenForms.h"
#include "db/DBUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/print/Printers.h"
#include "platform/vcl/ActnList.h"
#include "reports/data/frxDesgn.h"
#include "reports/design/ui/Frm_MainReportDesigner.h"
#include "reports/design/ui/Frm_ReportProperties.h"
#include "reports/overview/Frm_QvOverzichten.h"
#include "ui/U_MdAlgemeen.h"

using namespace tl::test;
using namespace tl::report;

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

// The maintenance account holds every right: from the general data window it designs a new
// general report, which is stored, listed in the overview and printed.
class GeneralReportDesign : public GeneralReports {
protected:
  void PrepareAdministration() override {
    GeneralReports::PrepareAdministration();
    tl::db::ExecWith(DefaultDatabaseName, "update TBL_USERS set US_PASSWORD = :PW where US_ID = 1",
                     {{"PW", tl::session::HashPassword("Beheer!Sysdba1")}});
  }
};

TEST_F(GeneralReportDesign, SysdbaDesignsSavesAndPrintsANewReport) {
  FDialogs.AnswerMessage(mrOk); // the warning that the maintenance account is in use
  TFrm_MainTamberlode *main = LogOn("SYSDBA", "Beheer!Sysdba1");
  ASSERT_NE(main->Session(), nullptr);
  main->Action("ActAlgemeenLonen")->Execute();
  ProcessEvents();
  auto *general = dynamic_cast<TMardeluneAlgemeen *>(FindOpenForm("TMardeluneAlgemeen"));
  ASSERT_NE(general, nullptr);
  ASSERT_TRUE(general->actRapportOntwerper->Visible());
  general->actRapportOntwerper->Execute();
  ProcessEvents();
  auto *hub = dynamic_cast<TfrmMainReportDesigner *>(FindOpenForm("TfrmMainReportDesigner"));
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->ReportGroup, 91);
  ASSERT_TRUE(hub->Action("ActNieuw")->Enabled()) << "New is there for the one who may design";

  // New: the designer opens on an empty report, the user draws and saves it, then names it.
  SetDesignerWindow([](TfrxReport &report, TfrxDesigner *designer, bool) {
    report.Engine().AddBand(bkTitle, "Kop", 8).AddText(0, 0, 80, 6, "Eigen lijst van de beheerder");
    report.ReportOptions.Name = "Eigen lijst";
    designer->OnSaveReport(&report, false);
  });
  FDialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmReportProperties *>(f);
    ASSERT_NE(d, nullptr);
    d->edtName->SetText("");
    TypeText(d->edtName, "Eigen lijst");
    Click(d->btnOk);
  });
  hub->Action("ActNieuw")->Execute();
  ProcessEvents();
  SetDesignerWindow(nullptr);
  EXPECT_EQ(SelectSingleValue("select count(*) from TBL_WORKFLOW_DESC where WFD_KIND = 91 and "
                              "WFD_DESCRIPTION = 'Eigen lijst' and WFD_REPORT is not null")
                .AsInteger(),
            1);

  // Printed from the overview of the general reports.
  const std::string pdf = TempDir() + "/eigen-lijst.pdf";
  std::filesystem::remove(pdf);
  std::unique_ptr<TPrinter> previous = SetPrinter(std::make_unique<TPrinter>());
  Printer()->SetOutput(pouPdf);
  Printer()->SetFileName(pdf);
  bool listed = false;
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *o = dynamic_cast<TFrmQvOverzichten *>(f);
    ASSERT_NE(o, nullptr);
    for (TReportList *list : o->ReportLists)
      for (int i = 0; i < list->Count(); ++i)
        if (auto *box = dynamic_cast<TCheckBox *>(list->Item(i)->Control); box && box->Caption() == "Eigen lijst") {
          listed = true;
          box->SetChecked(true);
        }
    o->ActPrint->Execute();
    f->SetModalResult(mrCancel);
  });
  FDialogs.AnswerPrint(true);
  hub->Action("actOverzichten")->Execute();
  ProcessEvents();
  SetPrinter(std::move(previous));
  EXPECT_TRUE(listed);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 0u);
}

} // namespace
