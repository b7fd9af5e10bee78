#include <gtest/gtest.h>

#include <fstream>

#include "ExchangeFixture.h"
#include "Messages.h"
#include "db/QVSession.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/report/Report.h"
#include "platform/rtl/FileUtils.h"
#include "platform/storage/StructuredStorage.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "reports/exchange/Frm_ImportExportReport.h"
#include "reports/exchange/ReportExchange.h"

namespace {

class ImportExportWizard : public tl::test::TTwoAdministrations {
public:
  static void SetUpTestSuite() {
    TTwoAdministrations::SetUpTestSuite();
    CreateOrders(Connection());
    CreateOrders(Target());
    auto &c = Connection();
    c.ExecSQL("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (901, 'RPTAB', '3', 'Overzichten')");
    c.ExecSQL("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (902, 'RPGRP', '500', 'Orderlijsten')");
    for (auto [id, name, cls] : {std::tuple{1, "Adressen", "TDMQVReport"}, std::tuple{2, "Orders per regio", "TDMQVReport"},
                                 std::tuple{3, "Zonder module", "TDMGeenRapportModule"}})
      c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_GROUP, WFD_REPORT) "
                "values (:I, :D, 500, :C, 3, :R)",
                {Variant(id), Variant(name), Variant(cls), Variant(OrderListDefinition())});
  }
  void TearDown() override { UseSource(); }

  static std::string File(const std::string &name) { return tl::test::TestFolder() + "/" + name; }

  // Runs the wizard; the steps drive the window while it is shown.
  static void RunWizard(std::function<void(TfrmImportExportReport *)> steps) {
    tl::test::ScriptedDialogs dialogs;
    dialogs.OnModal([&](TCustomForm *f) {
      auto *w = dynamic_cast<TfrmImportExportReport *>(f);
      ASSERT_NE(w, nullptr);
      steps(w);
      tl::test::Click(w->btnAfsluiten);
    });
    auto *w = TCustomForm::Create<TfrmImportExportReport>(nullptr);
    w->ShowWizard();
    w->Free();
  }
  static void ChooseAction(TfrmImportExportReport *w, int action) {
    tl::test::Click(w->rgActions->Buttons(action));
    ASSERT_EQ(w->rgActions->ItemIndex(), action);
  }
  static void TypeFileName(TfrmImportExportReport *w, const std::string &file) {
    w->edtFileName->SetText("");
    tl::test::TypeText(w->edtFileName, file);
  }
};

} // namespace

TEST_F(ImportExportWizard, ExportedReportIsImportedThroughTheWizardAndRefusedWhenItExists) {
  tl::test::TShownMessages shown;
  tl::test::ManualClock clock;
  const std::string file = File("wizard.dat");
  RunWizard([&](TfrmImportExportReport *w) {
    EXPECT_EQ(w->Caption(), "Importeer / exporteer rapporten");
    EXPECT_EQ(w->pgcWizard->ActivePage(), w->tsSelectAction);
    EXPECT_EQ(w->kbmReports->RecordCount(), 2); // the report without a report module stays home
    ChooseAction(w, 0);
    tl::test::Click(w->btnNext);
    EXPECT_EQ(shown.Texts, (std::vector<std::string>{"Een bestandsnaam moet worden verstrekt"}));
    EXPECT_EQ(w->pgcWizard->ActivePage(), w->tsSelectAction);
    TypeFileName(w, "\"" + file + "\"");
    EXPECT_EQ(w->edtFileName->Text(), file);
    tl::test::Click(w->btnNext);
    ASSERT_EQ(w->pgcWizard->ActivePage(), w->tsSelectReports);
    EXPECT_FALSE(w->btnVooltoinen->Enabled());
    w->grdReports->SetFocusedAbsoluteIndex(1);
    ASSERT_EQ(w->kbmReports->FieldByName("WFD_DESCRIPTION")->AsString(), "Orders per regio");
    tl::test::Click(w->btnNext);
    ASSERT_EQ(w->pgcWizard->ActivePage(), w->tsDesc);
    EXPECT_EQ(w->tblDesc->FieldByName("DS_DESCRIPTION")->AsString(), "Orderlijsten");
    EXPECT_TRUE(w->btnVooltoinen->Enabled());
    EXPECT_FALSE(w->btnNext->Enabled());
    tl::test::Click(w->btnVooltoinen);
    EXPECT_EQ(w->memMessages->Lines()->Strings(w->memMessages->Lines()->Count() - 1), "Export finished.");
  });
  ASSERT_TRUE(FileExists(file));
  const auto sourcePages = PrintedLines(2);

  // Back through the pages; an existing file is kept when the user says No.
  shown.Texts.clear();
  shown.Answers = {awNo};
  const std::string exported = tl::ReadFileBytes(file);
  RunWizard([&](TfrmImportExportReport *w) {
    TypeFileName(w, file);
    tl::test::Click(w->btnNext);
    tl::test::Click(w->btnNext);
    ASSERT_EQ(w->pgcWizard->ActivePage(), w->tsDesc);
    tl::test::Click(w->btnPrev);
    EXPECT_EQ(w->pgcWizard->ActivePage(), w->tsSelectReports);
    EXPECT_TRUE(w->btnPrev->Enabled());
    EXPECT_TRUE(w->btnNext->Enabled());
    tl::test::Click(w->btnPrev);
    EXPECT_EQ(w->pgcWizard->ActivePage(), w->tsSelectAction);
    EXPECT_FALSE(w->btnPrev->Enabled());
    tl::test::Click(w->btnNext);
    tl::test::Click(w->btnNext);
    tl::test::Click(w->btnVooltoinen);
    EXPECT_EQ(w->pgcWizard->ActivePage(), w->tsSelectAction);
    EXPECT_EQ(w->memMessages->Lines()->Text(), "Choose another file for export!\r\n");
  });
  EXPECT_EQ(shown.Texts, (std::vector<std::string>{"Het bestand bestaat. Wilt u het bestand overschrijven?"}));
  EXPECT_EQ(tl::ReadFileBytes(file), exported);

  UseTarget();
  shown.Texts.clear();
  RunWizard([&](TfrmImportExportReport *w) {
    ChooseAction(w, 1);
    EXPECT_TRUE(w->pnlOverwrite->Visible());
    EXPECT_FALSE(w->btnNext->Enabled());
    EXPECT_TRUE(w->btnVooltoinen->Enabled());
    TypeFileName(w, file);
    EXPECT_EQ(w->lblReportName->Caption(), "Orders per regio");
    EXPECT_EQ(w->lblExists->Caption(), "bestaat niet in de administratie");
    tl::test::Click(w->btnVooltoinen);
    EXPECT_NE(w->memMessages->Lines()->IndexOf("tbl_workflow_desc imported"), -1);
    clock.Advance(500);
    EXPECT_TRUE(w->ReportExistsFlag);
    EXPECT_TRUE(w->lblRepExists->Visible());
    // Again, without overwriting and without a new name: refused.
    tl::test::Click(w->btnVooltoinen);
    EXPECT_EQ(shown.Texts.back(),
              "Het rapport bestaat reeds in de administratie. Geef een nieuwe naam op of klik op overschrijven.");
    // Overwritten: still one row.
    tl::test::Click(w->cbOverwrite);
    tl::test::Click(w->btnVooltoinen);
  });
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Orders per regio'"), 1);
  const int id = Count("select WFD_ID from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Orders per regio'");
  EXPECT_EQ(PrintedLines(id), sourcePages);
}

TEST_F(ImportExportWizard, DamagedFileIsToldAndInstallsNothing) {
  tl::test::TShownMessages shown;
  tl::test::ManualClock clock;
  const std::string file = File("kapot.dat");
  std::ofstream(file) << "geen uitwisselingsbestand";
  UseTarget();
  const int before = Count("select count(*) from TBL_WORKFLOW_DESC");
  RunWizard([&](TfrmImportExportReport *w) {
    ChooseAction(w, 1);
    TypeFileName(w, file);
    EXPECT_EQ(w->lblReportName->Caption(), "");
    tl::test::Click(w->btnVooltoinen);
  });
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW_DESC"), before);
  ASSERT_FALSE(shown.Texts.empty());
  EXPECT_NE(shown.Texts.back().find("Het bestand kan niet geopend worden \"" + file + "\"!"), std::string::npos);
  EXPECT_NE(shown.Texts.back().find("geen uitwisselingsbestand"), std::string::npos);
}

TEST_F(ImportExportWizard, AnImportedScriptWaitsForAUserWithTheRightToDesignReports) {
  tl::report::TReport source;
  source.Title = "Met script";
  source.Script = "var x: Integer; begin x := 1 end.";
  const std::string file = File("metscript.dat");
  {
    auto out = TStructuredStorage::Create(file);
    out->WriteStream("Version", "2.0\r\n");
    out->WriteStream("SQL", "500\r\nMetScript\r\nOverzichten\r\nWFD_DESCRIPTION, WFD_KIND\r\nMetScript\r\n500\r\n");
    out->WriteStream("Report", source.SaveToXml());
    out->Commit();
  }
  auto awaiting = [] {
    tl::report::TReport r;
    r.LoadFromXml(SelectSingleValue("select first 1 WFD_REPORT from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = "
                                    "'MetScript' order by WFD_ID desc")
                      .AsString());
    return r.ScriptAwaitingAcceptance;
  };
  std::vector<int> designer{TfrmImportExportReport::kReportDesignActivity}, clerk{};
  struct TCase {
    const char *Who;
    std::vector<int> *Activities;
    TdocAnswer Answer;
    bool Awaits;
    const char *Told;
  } cases[] = {
      {"clerk", &clerk, awNone, true, "Een gebruiker met het recht om rapporten te ontwerpen"},
      {"designer who declines", &designer, awNo, true, "Wilt u het script accepteren?"},
      {"designer who accepts", &designer, awYes, false, "Wilt u het script accepteren?"},
  };
  UseTarget();
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Who);
    SetSessionList(std::make_unique<TQVSessionList>());
    TQVSession *s = GetSessionList()->CreateSession(nullptr, nullptr, nullptr);
    s->SetActivities(c.Activities);
    GetSessionList()->SetCurrentSession(s);
    tl::test::TShownMessages shown;
    shown.Answers = {c.Answer};
    RunWizard([&](TfrmImportExportReport *w) {
      ChooseAction(w, 1);
      TypeFileName(w, file);
      if (!w->cbOverwrite->Checked()) tl::test::Click(w->cbOverwrite);
      tl::test::Click(w->btnVooltoinen);
    });
    ASSERT_FALSE(shown.Texts.empty());
    EXPECT_NE(shown.Texts.back().find(c.Told), std::string::npos) << shown.Texts.back();
    EXPECT_EQ(awaiting(), c.Awaits);
    SetSessionList(nullptr);
  }
}
