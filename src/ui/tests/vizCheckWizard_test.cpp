#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>
#include <sstream>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/vizCheckWizard.h"
#include "ui/vizWizardForms.h"
#include "ui/tests/WizardTestKit.h"

namespace {

using tl::test::WizardMain;

std::string ReadFile(const std::string &name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(CheckWizardMarkup, LinesAndColours) {
  EXPECT_EQ(HtmlColourToRtf("#008000"), "\\red0\\green128\\blue0");
  EXPECT_EQ(HtmlColourToRtf("#FF00ff"), "\\red255\\green0\\blue255");
  EXPECT_EQ(RtfReportLine("Regel 3 fout", 3, true), "{\\b \\cf3 Regel 3 fout\\par}");
  EXPECT_EQ(RtfReportLine("Klaar", 1, false), "{\\cf1 Klaar\\par}");
  EXPECT_EQ(HtmlResultLine("Goed", false, "#00FF00"), "<FONT COLOR=\"#00FF00\">Goed</FONT><BR>");
  EXPECT_EQ(HtmlResultLine("Fout", true, "#FF0000"), "<B><FONT COLOR=\"#FF0000\">Fout</FONT></B><BR>");
}

TEST(CheckWizardMarkup, TheReportIsShownWithItsColoursAndBold) {
  const std::string html = ReportRtfToHtml("{\\rtf\\ansi\n{\\colortbl;\n\\red0\\green0\\blue0;\n\\red255\\green0\\blue0;\n}\n"
                                           "{\\b \\cf2 Fout <1>\\par}\n{\\cf1 Goed\\par}\n}");
  EXPECT_EQ(html, "<B><FONT COLOR=\"#FF0000\">Fout &lt;1&gt;</FONT></B><BR><FONT COLOR=\"#000000\">Goed</FONT><BR>");
}

// Three checks: one passes, one fails and is repaired, one fails and its repair fails.
class CheckWizardRun : public ::testing::Test {
protected:
  void SetUp() override {
    wiz = std::make_unique<TvizCheckWizard>(nullptr);
    wiz->SetName("wizArtikel");
    wiz->Title = "Artikel controle";
    wiz->ConfirmCancel = false;
    wiz->Description()->SetHtml("Controleert de artikelen");
    auto add = [&](const std::string &name, bool canRepair, bool passes, bool repairs) {
      TdocCheckItem *item = wiz->CheckItems()->AddItem();
      item->SetDisplayName(name);
      item->SetCanRepair(canRepair);
      item->SetDoCheck(true);
      item->SetDoRepair(canRepair);
      item->OnCheck = [this, name, passes](TdocCheckItem *i) {
        checked.push_back(name);
        if (!passes) i->AddReportError(name + " heeft fouten");
        else i->AddReportMessage(name + " is in orde");
        return passes;
      };
      item->OnRepair = [this, name, repairs](TdocCheckItem *) {
        repaired.push_back(name);
        return repairs;
      };
      return item;
    };
    add("Prijzen", false, true, false);
    add("Eenheden", true, false, true);
    add("Grootboek", true, false, false);
    std::remove(TvizCheckWizard::ReportFileName().c_str());
  }
  TfrmCheckWizardChecks *ChecksPage(TCustomForm *f) { return dynamic_cast<TfrmCheckWizardChecks *>(WizardMain(f)->Page()); }
  TfrmCheckWizardResult *ResultPage(TCustomForm *f) { return dynamic_cast<TfrmCheckWizardResult *>(WizardMain(f)->Page()); }

  std::unique_ptr<TvizCheckWizard> wiz;
  std::vector<std::string> checked, repaired;
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(CheckWizardRun, RunsTheChosenChecksRepairsAndReports) {
  std::string summary;
  bool openChecked = false;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *m = WizardMain(f);
    auto *info = dynamic_cast<TfrmCheckWizardInfo *>(m->Page());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pnlInfo->HTMLText(), "Controleert de artikelen");
    tl::test::Click(m->btnNext);
    TfrmCheckWizardChecks *page = ChecksPage(f);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CheckBox(0)->Caption(), "Prijzen");
    EXPECT_EQ(page->RepairBox(0), nullptr);
    ASSERT_NE(page->RepairBox(1), nullptr);
    EXPECT_EQ(page->RepairBox(1)->Caption(), "Repareer");
    // The layout of the Part: a repair box below its check, the next check below that.
    EXPECT_EQ(page->CheckBox(1)->Top(), 40);
    EXPECT_EQ(page->RepairBox(1)->Top(), 60);
    EXPECT_EQ(page->RepairBox(1)->Left(), 30);
    EXPECT_EQ(page->CheckBox(2)->Top(), 100);
    tl::test::Click(m->btnNext);
    TfrmCheckWizardResult *result = ResultPage(f);
    ASSERT_NE(result, nullptr);
    summary = result->pnlResults->HTMLText();
    openChecked = result->chkOpen->Checked();
    EXPECT_EQ(result->chkOpen->Caption(), "Open verslag na voltooien");
    tl::test::Click(result->chkOpen); // no report window after finishing
    tl::test::Click(m->btnFinish);
  });
  EXPECT_TRUE(wiz->Execute());
  EXPECT_EQ(checked, (std::vector<std::string>{"Prijzen", "Eenheden", "Grootboek"}));
  EXPECT_EQ(repaired, (std::vector<std::string>{"Eenheden", "Grootboek"}));
  EXPECT_TRUE(openChecked);
  EXPECT_EQ(summary, HtmlResultLine("Controle Prijzen is geslaagd", false, "#00FF00") + "<BR>" +
                         HtmlResultLine("Controle Eenheden bevat fouten", true, "#FF0000") + "<IND x=\"40\">" +
                         HtmlResultLine("Fouten zijn gerepareerd", false, "#00FF00") + "<BR>" +
                         HtmlResultLine("Controle Grootboek bevat fouten", true, "#FF0000") + "<IND x=\"40\">" +
                         HtmlResultLine("Reparatie van fouten in controle Grootboek is NIET geslaagd", true, "#FF0000") +
                         "<BR>");
  const std::string report = ReadFile(TvizCheckWizard::ReportFileName());
  EXPECT_EQ(report.rfind("{\\rtf\\ansi", 0), 0u) << report;
  EXPECT_NE(report.find("\\red0\\green0\\blue0;"), std::string::npos);
  EXPECT_NE(report.find("{\\b \\cf3 Grootboek heeft fouten\\par}"), std::string::npos);
  EXPECT_NE(report.find("{\\cf1 Prijzen is in orde\\par}"), std::string::npos);
  EXPECT_FALSE(wiz->OpenReport);
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(CheckWizardRun, UncheckedItemsAndRepairsTakeNoPart) {
  std::string summary;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *m = WizardMain(f);
    tl::test::Click(m->btnNext);
    TfrmCheckWizardChecks *page = ChecksPage(f);
    // No repair for "Eenheden"; "Grootboek" not checked at all, so its repair box goes off too.
    tl::test::Click(page->RepairBox(1));
    tl::test::Click(page->CheckBox(2));
    EXPECT_FALSE(page->RepairBox(2)->Enabled());
    EXPECT_FALSE(page->RepairBox(2)->Checked());
    tl::test::Click(m->btnNext);
    summary = ResultPage(f)->pnlResults->HTMLText();
    // Back and Next again: the checks run again.
    tl::test::Click(m->btnBack);
    tl::test::Click(m->btnNext);
    tl::test::Click(m->btnFinish);
  });
  dialogs.OnModal([&](TCustomForm *f) {
    // The report window after finishing (a check failed, so the box stayed ticked).
    EXPECT_EQ(f->Caption(), "Verslag Artikel controle");
    auto *print = dynamic_cast<TfrmCheckWizardPrint *>(f);
    ASSERT_NE(print, nullptr);
    EXPECT_NE(print->edtReport->Text().find("Eenheden heeft fouten"), std::string::npos);
    tl::test::Click(print->btnOpen);
    tl::test::Click(print->btnClose);
  });
  EXPECT_TRUE(wiz->Execute());
  EXPECT_EQ(checked, (std::vector<std::string>{"Prijzen", "Eenheden", "Prijzen", "Eenheden"}));
  EXPECT_TRUE(repaired.empty());
  EXPECT_EQ(summary.find("Grootboek"), std::string::npos);
  EXPECT_EQ(summary.find("gerepareerd"), std::string::npos);
  EXPECT_FALSE(wiz->CheckItems()->GetItem(2)->DoCheck());
  EXPECT_EQ(ReadFile(TvizCheckWizard::ReportFileName()).find("Grootboek"), std::string::npos);
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Shell), 1);
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(CheckWizardRun, ACheckThatRaisesEndsTheRunAndReachesTheCaller) {
  wiz->CheckItems()->GetItem(1)->OnCheck = [](TdocCheckItem *) -> bool { throw Exception("Database weg"); };
  dialogs.OnModal([&](TCustomForm *f) {
    tl::test::Click(WizardMain(f)->btnNext);
    // Next by its command (the Enter key's way): the error is to leave through the wizard, not
    // through the toolkit's click delivery.
    WizardMain(f)->actNext->Execute();
  });
  EXPECT_THROW(wiz->Execute(), Exception);
  EXPECT_EQ(checked, (std::vector<std::string>{"Prijzen"}));
}

TEST(CheckWizardReport, IsWrittenOnlyInAFolderOfTheUserAlone) {
  const std::string base = tl::test::TempDir() + "/report-" + std::to_string(::getpid());
  ::mkdir(base.c_str(), 0700);
  const char *old = ::getenv("TMPDIR");
  const std::string keep = old ? old : "";
  ::setenv("TMPDIR", base.c_str(), 1);
  const std::string own = base + "/tamberlode-" + std::to_string(::geteuid());
  ::mkdir(own.c_str(), 0755); // others may read it
  TvizCheckWizard wiz(nullptr);
  EXPECT_THROW(wiz.WriteReport(), EInOutError);
  ::chmod(own.c_str(), 0700);
  EXPECT_NO_THROW(wiz.WriteReport());
  EXPECT_EQ(TvizCheckWizard::ReportFileName(), own + "/ControleResults.rtf");
  EXPECT_EQ(::access(TvizCheckWizard::ReportFileName().c_str(), R_OK), 0);
  if (old) ::setenv("TMPDIR", keep.c_str(), 1);
  else ::unsetenv("TMPDIR");
  std::filesystem::remove_all(base);
}

} // namespace
