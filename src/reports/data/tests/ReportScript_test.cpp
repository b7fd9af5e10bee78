#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/db/DB.h"
#include "reports/data/frxBDEComponents.h"
#include "reports/data/frxClass.h"
#include "reports/data/frxScript.h"

using namespace tl::report;
using tl::reportscript::EfrxScriptError;

namespace {

class ReportScripts : public tl::test::TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TST_SCRIPTSALES (S_ID integer not null primary key, S_REGION varchar(20), "
         "S_NAME varchar(40), S_AMOUNT double precision)");
    const char *regions[] = {"Noord", "Oost", "Zuid"};
    for (int i = 1; i <= 9; ++i)
      Exec("insert into TST_SCRIPTSALES values (" + std::to_string(i) + ", \"" + regions[(i - 1) / 3] +
           "\", \"Klant " + std::to_string(i) + "\", " + std::to_string(i * 10) + ".5)");
  }

protected:
  // A list of the sales: a title, one band per sale (name and amount) and a summary line.
  void BuildSales(TfrxReport &report) {
    TReport &r = report.Engine();
    r.Title = "Verkopen";
    auto q = std::make_unique<TfrxBDEQuery>();
    q->SetName("Sales");
    q->SetDatabaseName("quorvanel");
    q->SQL()->SetText("select S_ID, S_REGION, S_NAME, S_AMOUNT from TST_SCRIPTSALES order by S_ID");
    r.AddDataComponent(std::move(q));
    auto &data = r.AddBand(bkMasterData, "Data", 6);
    data.DataSet = r.DataSets.at("Sales");
    data.AddText(0, 0, 60, 5, "[Sales.S_NAME]").Name = "NameMemo";
    data.AddText(100, 0, 30, 5, "[Sales.S_AMOUNT]").DisplayFormat = "0.00";
    r.AddBand(bkSummary, "Summary", 6).AddText(0, 0, 60, 5, "").Name = "Total";
  }

  static std::vector<std::string> Lines(TfrxReport &report) {
    std::vector<std::string> out;
    for (auto &p : report.Engine().Pages())
      for (auto &l : p.TextLines()) out.push_back(l);
    return out;
  }

  static const TPageItem *Item(TfrxReport &report, const std::string &text) {
    for (auto &p : report.Engine().Pages())
      for (auto &it : p.Items)
        if (it.Text == text) return &it;
    return nullptr;
  }
};

TEST_F(ReportScripts, EventHandlersChangeTextsAndHideBandsByTheData) {
  TfrxReport report;
  BuildSales(report);
  TReport &r = report.Engine();
  r.Variables["MinAmount"] = Variant(30);
  r.Script = "var Shown: Integer;\n"
             "\n"
             "procedure DataOnBeforePrint(Sender: TfrxComponent);\n"
             "begin\n"
             "  Data.Visible := <Sales.\"S_AMOUNT\"> >= <MinAmount>;\n"
             "  if Data.Visible then Shown := Shown + 1;\n"
             "end;\n"
             "\n"
             "procedure NameMemoOnBeforePrint(Sender: TfrxComponent);\n"
             "begin\n"
             "  NameMemo.Font.Bold := <Sales.\"S_REGION\"> = 'Zuid';\n"
             "  if NameMemo.Font.Bold then NameMemo.Text := 'Zuid: [Sales.S_NAME]'\n"
             "  else NameMemo.Memo.Text := '[Sales.S_NAME]';\n"
             "end;\n"
             "\n"
             "procedure SummaryOnBeforePrint(Sender: TfrxComponent);\n"
             "begin\n"
             "  Total.Text := 'Getoond: ' + IntToStr(Shown) + ' ' + TfrxComponent(Sender).Name;\n"
             "end;\n"
             "\n"
             "begin\n"
             "  Shown := 0;\n"
             "end.";
  r.FindBand("Data")->ScriptOnBeforePrint = "DataOnBeforePrint";
  r.FindBand("Data")->FindObject("NameMemo")->ScriptOnBeforePrint = "NameMemoOnBeforePrint";
  r.FindBand("Summary")->ScriptOnBeforePrint = "SummaryOnBeforePrint";
  report.PrepareReport();

  const std::vector<std::string> expected = {"Klant 3 30,50", "Klant 4 40,50", "Klant 5 50,50",
                                             "Klant 6 60,50", "Zuid: Klant 7 70,50", "Zuid: Klant 8 80,50",
                                             "Zuid: Klant 9 90,50", "Getoond: 7 Summary"};
  EXPECT_EQ(Lines(report), expected);
  ASSERT_NE(Item(report, "Zuid: Klant 8"), nullptr);
  EXPECT_TRUE(Item(report, "Zuid: Klant 8")->Font.Bold);
  ASSERT_NE(Item(report, "Klant 6"), nullptr);
  EXPECT_FALSE(Item(report, "Klant 6")->Font.Bold);

  // A second run starts from the script's main block again.
  report.PrepareReport();
  EXPECT_EQ(Lines(report).back(), "Getoond: 7 Summary");
}

TEST_F(ReportScripts, HandlersSizeColourAndCountInTheDesignersUnits) {
  TfrxReport report;
  BuildSales(report);
  TReport &r = report.Engine();
  r.Script = "var Printed: Integer;\n"
             "procedure DataBefore(Sender: TfrxComponent);\n"
             "begin\n"
             "  Data.Height := 2 * Data.Height;\n"
             "  NameMemo.Width := 100;\n"
             "  NameMemo.Font.Color := clRed;\n"
             "end;\n"
             "procedure DataAfter(Sender: TfrxComponent);\n"
             "begin\n"
             "  Printed := Printed + 1;\n"
             "end;\n"
             "begin\n"
             "end.";
  r.FindBand("Data")->ScriptOnBeforePrint = "DataBefore";
  r.FindBand("Data")->ScriptOnAfterPrint = "DataAfter";
  r.FindBand("Data")->Height = 1;
  r.FindBand("Summary")->FindObject("Total")->Text = "[Printed]";
  report.PrepareReport();
  // Sizes are the designer's pixels (96 per inch); the band doubled each time it printed.
  const auto &bands = r.Pages().front().Bands;
  ASSERT_GE(bands.size(), 2u);
  EXPECT_NEAR(bands[0].Height, 2, 1e-9);
  EXPECT_NEAR(bands[1].Height, 4, 1e-9);
  const TPageItem *name = Item(report, "Klant 1");
  ASSERT_NE(name, nullptr);
  EXPECT_NEAR(name->Width, 100 * 25.4 / 96, 1e-6);
  EXPECT_EQ(name->Font.Color, 0x0000FFu);
  EXPECT_EQ(Lines(report).back(), "9");
}

TEST_F(ReportScripts, ExpressionsReachAddedFunctionsAndTheScriptsOwn) {
  TfrxReport report;
  BuildSales(report);
  report.AddFunction("function Twice(Value: Integer): Integer", "Test", "Twice the value");
  report.AddFunction("function Greeting: String", "Test", "A greeting");
  report.AddFunction("procedure SplitAt(S: String; var Head, Tail: String)", "Test", "Splits at '-'");
  std::vector<std::string> calls;
  report.OnUserFunction = [&](const std::string &name, std::vector<Variant> &p) -> Variant {
    calls.push_back(name);
    if (name == "TWICE") return Variant(p[0].AsInteger() * 2);
    if (name == "GREETING") return Variant(std::string("Hallo"));
    if (name == "SPLITAT") {
      const std::string s = p[0].AsString();
      const size_t dash = s.find('-');
      p[1] = Variant(s.substr(0, dash));
      p[2] = Variant(s.substr(dash + 1));
    }
    return Variant();
  };
  TReport &r = report.Engine();
  r.Script = "var Counter: Integer; Parts: String;\n"
             "function Plus(A, B: Integer): Integer;\n"
             "begin\n"
             "  Result := A + B;\n"
             "end;\n"
             "var H, T: String;\n"
             "begin\n"
             "  Counter := Twice(21);\n"
             "  SplitAt('links-rechts', H, T);\n"
             "  Parts := T + '/' + H;\n"
             "end.";
  r.FindBand("Summary")->FindObject("Total")->Text =
      "[Twice(4)] [twice(Plus(1, 2))] [Greeting] [Counter] [Parts] [Plus(<Sales.\"S_ID\">, 100)]"; // the last sale when the summary prints
  report.PrepareReport();
  EXPECT_EQ(Lines(report).back(), "8 6 Hallo 42 rechts/links 109");
  EXPECT_EQ(calls.front(), "TWICE");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SPLITAT"), calls.end());
}

TEST_F(ReportScripts, ObjectsPassOnlyAsTheProgramHandedThemOut) {
  TfrxReport report;
  BuildSales(report);
  report.AddFunction("function SalesSet: TDataSet");
  report.AddFunction("function FieldCount(D: TDataSet): Integer");
  TDataSet *sales = report.Engine().DataSets.at("Sales");
  std::vector<long long> received;
  report.OnUserFunction = [&](const std::string &name, std::vector<Variant> &p) -> Variant {
    if (name == "SALESSET") return Variant(static_cast<long long>(reinterpret_cast<intptr_t>(sales)));
    if (name == "FIELDCOUNT") {
      received.push_back(p[0].AsInt64());
      auto *ds = reinterpret_cast<TDataSet *>(static_cast<intptr_t>(p[0].AsInt64()));
      return Variant(ds ? ds->FieldCount() : -1);
    }
    return Variant();
  };
  // The query opens after the main block: the summary's handler asks.
  report.Engine().Script = "var N: Integer;\nprocedure SumBefore(Sender: TfrxComponent);\nbegin\n"
                           "  N := FieldCount(SalesSet);\nend;\nbegin\nend.";
  report.Engine().FindBand("Summary")->ScriptOnBeforePrint = "SumBefore";
  report.Engine().FindBand("Summary")->FindObject("Total")->Text = "[N] [FieldCount(12345)] [FieldCount(SalesSet)]";
  report.PrepareReport();
  // A number typed in an expression never reaches the program as an object; a handed-out one does.
  EXPECT_EQ(Lines(report).back(), "4 -1 4");
  EXPECT_EQ(received, (std::vector<long long>{reinterpret_cast<intptr_t>(sales), 0,
                                               reinterpret_cast<intptr_t>(sales)}));
}

TEST_F(ReportScripts, CompileErrorRefusesTheRunAndSaysWhere) {
  TfrxReport report;
  BuildSales(report);
  report.PrepareReport();
  ASSERT_GT(report.PreparedPageCount(), 0);

  struct TCase {
    const char *Script;
    int Line, Col;
  };
  const TCase cases[] = {
      {"begin\n  ShowMessage(<Sales.\"S_NAME\"> + );\nend.", 2, 34},
      {"var A: Integer;\nbegin\n  A := DeleteFile('/etc/passwd');\nend.", 3, 8},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Script);
    report.Engine().Script = c.Script;
    try {
      report.PrepareReport();
      FAIL() << "the run was not refused";
    } catch (const EfrxScriptError &e) {
      EXPECT_EQ(e.Line, c.Line);
      EXPECT_EQ(e.Col, c.Col);
      EXPECT_NE(e.Message().find("Fout in het rapportscript op regel " + std::to_string(c.Line) + ", kolom " +
                                 std::to_string(c.Col)),
                std::string::npos)
          << e.Message();
    }
    EXPECT_EQ(report.PreparedPageCount(), 0);
    EXPECT_FALSE(report.Engine().Prepared());
  }

  // A band that names a procedure the script lacks is refused too.
  report.Engine().Script = "begin end.";
  report.Engine().FindBand("Data")->ScriptOnBeforePrint = "Missing";
  EXPECT_THROW(report.PrepareReport(), EReportError);
  EXPECT_EQ(report.PreparedPageCount(), 0);
}

TEST_F(ReportScripts, RuntimeErrorStopsTheRunAndSaysWhere) {
  TfrxReport report;
  BuildSales(report);
  TReport &r = report.Engine();
  r.FindBand("Data")->ScriptOnBeforePrint = "DataOnBeforePrint";
  r.Script = "var Zero, X: Integer;\n"
             "procedure DataOnBeforePrint(Sender: TfrxComponent);\n"
             "begin\n"
             "  if <Sales.\"S_ID\"> = 5 then\n"
             "    X := 10 div Zero;\n"
             "end;\n"
             "begin\n"
             "end.";
  try {
    report.PrepareReport();
    FAIL() << "the run went on";
  } catch (const EfrxScriptError &e) {
    EXPECT_EQ(e.Line, 5);
    EXPECT_NE(e.Message().find("DataOnBeforePrint"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("regel 5"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(report.PreparedPageCount(), 0);

  // In the main block, and an error the program raises in an added function likewise.
  report.AddFunction("function Fails: Integer");
  report.OnUserFunction = [](const std::string &, std::vector<Variant> &) -> Variant {
    throw EDatabaseError("Tabel bestaat niet");
  };
  r.Script = "var Zero, X: Integer;\nprocedure DataOnBeforePrint(Sender: TfrxComponent);\nbegin\nend;\n"
             "begin\n  X := 1;\n  X := Fails;\nend.";
  try {
    report.PrepareReport();
    FAIL() << "the run went on";
  } catch (const EfrxScriptError &e) {
    EXPECT_EQ(e.Line, 7);
    EXPECT_NE(e.Message().find("Tabel bestaat niet"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(report.PreparedPageCount(), 0);
}

} // namespace
