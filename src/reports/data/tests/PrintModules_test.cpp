#include <gtest/gtest.h>

#include <cstdlib>

#include "core/objects/docUserMessaging.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/rtl/FileUtils.h"
#include "platform/win/Shell.h"
#include "reports/data/DM_Reporting.h"

using namespace tl::report;

namespace {

struct TMessages : IdocUserMessagePresenter {
  TMessages() { SetUserMessagePresenter(this); }
  ~TMessages() override { SetUserMessagePresenter(nullptr); }
  std::vector<std::string> Texts;
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(message->Text());
  }
};

// A layout of the invoice print module: its invoices, by name.
std::string InvoiceLayout() {
  TReport r;
  r.Title = "Factuur";
  TkbmMemTable shape;
  r.DataSets["qryInvoices"] = &shape;
  auto &d = r.AddBand(bkMasterData, "Data", 6);
  d.DataSet = &shape;
  d.AddText(0, 0, 60, 5, "Factuur [qryInvoices.INV_NR] voor [qryInvoices.INV_KLANT]");
  return r.SaveToXml();
}

// An invoice print module as the invoicing module derives one.
class TDMTestInvoicePrint : public TDMReporting {
  TL_CLASS(TDMTestInvoicePrint, TDMReporting)
public:
  explicit TDMTestInvoicePrint(TComponent *owner = nullptr) : TDMReporting(owner) {
    qryInvoices = new TUniQvQuery(this);
    qryInvoices->SetName("qryInvoices");
    qryInvoices->SetDatabaseName("Quorvanel");
    qryInvoices->SQL()->SetText("select INV_NR, INV_KLANT from TST_INVOICES order by INV_NR");
    OnBeforePrintReport = [this](int id, const std::string &, int, TQRepDesignerDialog *dia, bool &cancel) {
      Events.push_back("before " + std::to_string(id));
      dia->DatasetNames.Add("qryInvoices");
      cancel = CancelNext;
      qryInvoices->Open();
    };
    OnAfterPrintReport = [this](int kind, const std::string &, int, TQRepDesignerDialog *) {
      Events.push_back("after " + std::to_string(kind));
      qryInvoices->Close();
    };
  }
  TUniQvQuery *qryInvoices;
  std::vector<std::string> Events;
  bool CancelNext = false;
};

class PrintModules : public tl::test::TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TST_INVOICES (INV_NR integer, INV_KLANT varchar(40))");
    Exec("insert into TST_INVOICES values (2024001, 'Bakkerij Van Dijk')");
    Exec("insert into TST_INVOICES values (2024002, 'O''Neill Kantoren')");
    Connection().ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT, WFD_PARAMS) "
                         "values (10, 'Factuur standaard', 1, :R, 'x=TQvRPEdit')",
                         {Variant(InvoiceLayout())});
    Exec("set generator GN_WORKFLOW_DESC to 10");
  }
  // Every test starts from the one stored layout as it was made: copies and changes of an
  // earlier test are undone, whatever order the tests run in.
  void SetUp() override {
    Exec("delete from TBL_WORKFLOW_DESC where WFD_ID <> 10");
    Connection().ExecSQL("update TBL_WORKFLOW_DESC set WFD_DESCRIPTION = 'Factuur standaard', WFD_KIND = 1, "
                         "WFD_REPORT = :R, WFD_PARAMS = 'x=TQvRPEdit', WFD_DATE_MODIFIED = null where WFD_ID = 10",
                         {Variant(InvoiceLayout())});
    Exec("set generator GN_WORKFLOW_DESC to 10");
  }
};

std::string PdfText(const std::string &pdf) {
  const std::string cmd = "pdftotext -layout '" + pdf + "' '" + pdf + ".txt'";
  if (std::system(cmd.c_str()) != 0) return "<pdftotext failed>";
  return tl::ReadFileBytes(pdf + ".txt");
}

// The PDF tool stand-in: records what it was asked and writes the merged file.
struct TPdfTool : tl::IShellService {
  std::vector<std::string> Args;
  int Exit = 0;
  intptr_t ShellExecute(HWND, const std::string &, const std::string &, const std::string &, const std::string &,
                        int) override {
    return 33;
  }
  int StartProcess(const std::string &, const std::vector<std::string> &args, const std::string &, bool,
                   int *) override {
    Args = args;
    for (size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == "output" && Exit == 0) tl::WriteFileAtomic(args[i + 1], "%PDF-samengevoegd");
    return 4242;
  }
  bool WaitForProcess(int, int, int *exitCode) override {
    if (exitCode) *exitCode = Exit;
    return true;
  }
  std::vector<tl::TProcessEntry> ProcessList() override { return {}; }
};

} // namespace

TL_IMPLEMENT_COMPONENT(TDMTestInvoicePrint, TDMReporting)

TEST_F(PrintModules, LayoutWritesThePdfWithTheModulesData) {
  auto m = TDMQuorvanel::Make<TDMTestInvoicePrint>();
  m->SetReportKind(1);
  m->PdfFolder = tl::test::TestFolder();
  m->PdfFileName = "factuur.pdf";
  m->ExportReportToPdf(10);
  EXPECT_TRUE(m->PdfExported);
  EXPECT_EQ(m->Events, (std::vector<std::string>{"before 10", "after 1"}));
  const std::string text = PdfText(tl::test::TestFolder() + "/factuur.pdf");
  EXPECT_NE(text.find("Factuur 2024001 voor Bakkerij Van Dijk"), std::string::npos) << text;
  EXPECT_NE(text.find("Factuur 2024002 voor O'Neill Kantoren"), std::string::npos) << text;
}

TEST_F(PrintModules, CancelledPrintStillFiresTheAfterEvent) {
  auto m = TDMQuorvanel::Make<TDMTestInvoicePrint>();
  m->SetReportKind(1);
  m->CancelNext = true;
  m->PdfFolder = tl::test::TestFolder();
  m->PdfFileName = "geannuleerd.pdf";
  m->ExportReportToPdf(10);
  EXPECT_FALSE(m->PdfExported);
  EXPECT_FALSE(FileExists(tl::test::TestFolder() + "/geannuleerd.pdf"));
  EXPECT_EQ(m->Events, (std::vector<std::string>{"before 10", "after 1"}));
}

TEST_F(PrintModules, MissingLayoutIsReportedNotRaised) {
  TMessages messages;
  auto m = TDMQuorvanel::Make<TDMTestInvoicePrint>();
  m->SetReportKind(1);
  m->RunReport(true, 999);
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0],
            "Rapport (TDMTestInvoicePrint nummer 999) is niet in de database aanwezig. Bel Quorvanel.");
  EXPECT_TRUE(m->Events.empty());
  m->SetReportKind(3); // layout 10 is of another kind
  m->RunReport(true, 10);
  EXPECT_EQ(messages.Texts.size(), 2u);
}

TEST_F(PrintModules, CopyGetsANewNumberTheKindAndTheName) {
  auto m = TDMQuorvanel::Make<TDMTestInvoicePrint>();
  m->SetReportKind(1);
  Exec("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND) values (11, 'in de weg', 1)");
  const int id = m->CopyReport("Factuur met logo", 10);
  EXPECT_EQ(id, 12); // the generator's 11 was taken
  EXPECT_EQ(Scalar("select WFD_DESCRIPTION from TBL_WORKFLOW_DESC where WFD_ID = 12").AsString(), "Factuur met logo");
  EXPECT_EQ(Scalar("select WFD_KIND from TBL_WORKFLOW_DESC where WFD_ID = 12").AsInteger(), 1);
  EXPECT_EQ(Scalar("select WFD_PARAMS from TBL_WORKFLOW_DESC where WFD_ID = 12").AsString(), "x=TQvRPEdit");
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_ID = 12 and WFD_REPORT is not null").AsInteger(), 1);
  EXPECT_EQ(m->CopyReport("Niets", 555), -1);
}

TEST_F(PrintModules, DesignerEditsTheStoredLayout) {
  std::vector<std::string> offered;
  auto previous = TQRepDesignerDialog::SetDesignerHook(
      [&](std::string &definition, const std::string &caption, bool isNew, const std::vector<std::string> &names) {
        offered = names;
        EXPECT_EQ(caption, isNew ? "Rapport editor" : "Quorvanel Rapport Editor");
        TReport r;
        TkbmMemTable shape;
        r.DataSets["qryInvoices"] = &shape;
        if (!isNew) r.LoadFromXml(definition);
        r.Title = isNew ? "Nieuw" : "Factuur gewijzigd";
        definition = r.SaveToXml();
        return true;
      });
  auto prevInput = TDMReporting::SetInputHook([](const std::string &, const std::string &, std::string &v) {
    v = "Pakbon";
    return true;
  });
  auto m = TDMQuorvanel::Make<TDMTestInvoicePrint>();
  m->SetReportKind(1);
  m->OnBeforeEditReport = [](int, const std::string &, int, TQRepDesignerDialog *dia) { dia->DatasetNames.Add("qryInvoices"); };
  m->EditReport(1, "", false, 10);
  EXPECT_EQ(offered, std::vector<std::string>{"qryInvoices"});
  EXPECT_NE(Scalar("select WFD_REPORT from TBL_WORKFLOW_DESC where WFD_ID = 10").AsString().find("Factuur gewijzigd"),
            std::string::npos);
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_ID = 10 and WFD_DATE_MODIFIED is not null").AsInteger(), 1);

  m->NewReport(8, "");
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Pakbon' and WFD_KIND = 8").AsInteger(), 1);
  TDMReporting::SetInputHook(prevInput);
  TQRepDesignerDialog::SetDesignerHook(previous);
  m->NewReport(8, ""); // no designer: nothing is added
  EXPECT_EQ(Scalar("select count(*) from TBL_WORKFLOW_DESC where WFD_KIND = 8").AsInteger(), 1);
}

TEST_F(PrintModules, PdfPostProcessingWithoutActivitiesLeavesTheFile) {
  auto *tool = new TPdfTool;
  tl::TScopedShellService scoped{std::unique_ptr<tl::IShellService>(tool)};
  auto m = TDMQuorvanel::Make<TDMTestInvoicePrint>();
  const std::string file = tl::test::TestFolder() + "/los.pdf";
  tl::WriteFileAtomic(file, "%PDF-origineel");
  TStringList attachments;
  EXPECT_TRUE(m->PostProcessPdf(1, file, true, &attachments));
  EXPECT_TRUE(tool->Args.empty());
  EXPECT_EQ(tl::ReadFileBytes(file), "%PDF-origineel");
  EXPECT_EQ(m->LastError(), "");
}

TEST_F(PrintModules, PdfToolPutsTheWatermarkBehindOrAppendsDocuments) {
  auto *tool = new TPdfTool;
  tl::TScopedShellService scoped{std::unique_ptr<tl::IShellService>(tool)};
  const std::string dir = tl::test::TestFolder();
  const std::string watermark = dir + "/brief papier.pdf", bijlage = dir + "/voorwaarden.pdf";
  tl::WriteFileAtomic(watermark, "%PDF-wm");
  tl::WriteFileAtomic(bijlage, "%PDF-bijlage");
  Connection().ExecSQL("insert into TBL_INSTELLINGEN (INS_DESCRIPTION, INS_VALUE, INS_MODULE) values "
                       "('InvoiceWatermark', :V, 1)",
                       {Variant(" " + watermark + " ")});
  TQVSession session;
  std::vector<int> activities{4453};
  session.SetActivities(&activities);
  auto m = TDMQuorvanel::Make<TDMTestInvoicePrint>();
  m->SetSession(&session);
  const std::string file = dir + "/factuur 1.pdf";
  tl::WriteFileAtomic(file, "%PDF-origineel");
  EXPECT_TRUE(m->PostProcessPdf(1, file, true, nullptr)) << m->LastError();
  EXPECT_EQ(tool->Args, (std::vector<std::string>{file, "multibackground", watermark, "output",
                                                  dir + "/factuur 1_merged.pdf", "dont_ask"}));
  EXPECT_EQ(tl::ReadFileBytes(file), "%PDF-samengevoegd");
  EXPECT_FALSE(FileExists(dir + "/factuur 1_merged.pdf"));

  // A watermark setting naming no file stops before the tool runs.
  Connection().ExecSQL("update TBL_INSTELLINGEN set INS_VALUE = :V where INS_DESCRIPTION = 'InvoiceWatermark'",
                       {Variant(dir + "/weg.pdf")});
  EXPECT_FALSE(m->PostProcessPdf(1, file, true, nullptr));
  EXPECT_EQ(m->LastError(), "De PDF voor het watermerk (" + dir + "/weg.pdf) is niet gevonden.");

  activities = {4456};
  TStringList attachments;
  attachments.Add(bijlage);
  tool->Args.clear();
  EXPECT_TRUE(m->PostProcessPdf(1, file, true, &attachments)) << m->LastError();
  EXPECT_EQ(tool->Args, (std::vector<std::string>{file, bijlage, "cat", "output", dir + "/factuur 1_merged.pdf",
                                                  "dont_ask"}));
  attachments.Add(dir + "/ontbreekt.pdf");
  EXPECT_FALSE(m->PostProcessPdf(1, file, false, &attachments));
  EXPECT_EQ(m->LastError(), "De PDF (" + dir + "/ontbreekt.pdf) is niet gevonden.");
  attachments.Delete(1);
  tool->Exit = 1;
  tl::WriteFileAtomic(file, "%PDF-origineel");
  EXPECT_FALSE(m->PostProcessPdf(1, file, false, &attachments));
  EXPECT_FALSE(m->LastError().empty());
  EXPECT_EQ(tl::ReadFileBytes(file), "%PDF-origineel"); // a failing tool leaves the document
  m->SetSession(nullptr);
}

TEST_F(PrintModules, TheReportListNamesTheKindOfEachReport) {
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('DG', 1, 'Facturen')");
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('DG', 3, 'Werkbonnen')");
  // The same value in another group names nothing here.
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('RPTAB', 1, 'Tabblad')");
  auto m = TDMQuorvanel::Make<TDMTestInvoicePrint>();
  m->SetReportKind(1);
  m->QryReports->Open();
  ASSERT_FALSE(m->QryReports->Eof());
  EXPECT_EQ(m->QryReports->FieldByName("WFD_DESCRIPTION")->AsString(), "Factuur standaard");
  EXPECT_EQ(m->QryReports->FieldByName("DocumentGroup")->AsString(), "Facturen");
  m->QryReports->Close();
  EXPECT_FALSE(m->qryZLReportclass->Active());
}
