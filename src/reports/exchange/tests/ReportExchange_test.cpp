#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ExchangeFixture.h"
#include "Messages.h"
#include "platform/report/Report.h"
#include "platform/storage/StructuredStorage.h"
#include "platform/vcl/TestKit.h"
#include "reports/data/frxClass.h"
#include "reports/exchange/ReportExchange.h"

using namespace tl::reports;

namespace {

const std::string kParams = "Klant=TQvRPEdit;Text=O'Brien\r\nRegio=TQvRPCombo";

class ReportExchange : public tl::test::TTwoAdministrations {
public:
  static void SetUpTestSuite() {
    TTwoAdministrations::SetUpTestSuite();
    CreateOrders(Connection());
    CreateOrders(Target());
    auto &c = Connection();
    c.ExecSQL("create view VW_REGIO (REGIO, AANTAL) as select ORD_REGIO, count(*) from TST_ORDERS group by ORD_REGIO");
    c.ExecSQL("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (901, 'RPTAB', '3', 'Overzichten')");
    c.ExecSQL("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_SHORTDESCRIPTION, DS_IMAGE) "
              "values (902, 'RPGRP', '500', 'Orderlijsten', 'Orders', :I)",
              {Variant(std::string("\x89PNG\0\1\2", 7))});
    c.ExecSQL("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE) "
              "values (1, 1, 'Regio', 'REGIO', 'REGIO', 'vw_regio')");
    c.ExecSQL("insert into TBL_SELECTIONS (SEL_ID, SEL_TYPE, SEL_REFERENCE, SEL_VALUE, SEL_DESCRIPTION, SEL_TABLE, SEL_FILTER) "
              "values (2, 1, 'Klant', 'ORD_KLANT', 'ORD_KLANT', 'TST_ORDERS', '')");
    c.ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_GROUP, WFD_REPORTORDER, "
              "WFD_FILTER, WFD_PARAMS, WFD_ORDER, WFD_REPORT, WFD_DATE_INSERTED) values (1, :D, 500, 'TDMQVReport', 3, 4, :F, :P, '', :R, "
              "'1-1-2020')",
              {Variant("Orders per regio"), Variant("Regio=ORD_REGIO\r\nKlant=ORD_KLANT"), Variant(kParams),
               Variant(OrderListDefinition())});
  }
  void TearDown() override { UseSource(); }

  static std::string File(const std::string &name) { return tl::test::TestFolder() + "/" + name; }

  // Exports report 1 of the source administration.
  static std::string Export(const std::string &name, std::vector<std::string> *log = nullptr) {
    UseSource();
    auto report = NewQuery();
    report->SQL()->SetText("select * from TBL_WORKFLOW_DESC where WFD_ID = 1");
    report->Open();
    auto desc = NewQuery();
    desc->SQL()->SetText("select * from TBL_DESCRIPTIONS where DS_GROUP = 'RPGRP' and DS_VALUE = '500'");
    desc->Open();
    TStringList lines;
    EXPECT_TRUE(ExportReportFile(File(name), report.get(), desc.get(), &lines));
    if (log)
      for (int i = 0; i < lines.Count(); ++i) log->push_back(lines[i]);
    return File(name);
  }

  // The rows an import can touch, counted on the target.
  struct TCounts {
    int Reports, Descriptions, Selections, Views;
    bool operator==(const TCounts &) const = default;
  };
  static TCounts Counts() {
    return {Count("select count(*) from TBL_WORKFLOW_DESC"), Count("select count(*) from TBL_DESCRIPTIONS"),
            Count("select count(*) from TBL_SELECTIONS"),
            Count("select count(*) from RDB$RELATIONS where RDB$VIEW_BLR is not null and RDB$SYSTEM_FLAG = 0")};
  }

  // The columns of a report row that travel, as text, for comparison.
  static std::vector<std::string> ReportRow(const std::string &where) {
    auto q = NewQuery();
    q->SQL()->SetText("select WFD_DESCRIPTION, WFD_KIND, DOCUMENTCLASS, WFD_REPORTORDER, WFD_FILTER, WFD_PARAMS, WFD_ORDER, "
                      "WFD_OWNED_BY, WFD_REPORT, (select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB' and "
                      "DS_VALUE = cast(w.WFD_GROUP as varchar(40))) from TBL_WORKFLOW_DESC w where " + where);
    q->Open();
    std::vector<std::string> row;
    for (int i = 0; i < q->FieldCount(); ++i)
      row.push_back(q->Fields()[i]->IsNull() ? "<NULL>" : q->Fields()[i]->AsString());
    return row;
  }
};

// The first import into an administration that has none of the report's kind, tab, selections
// or views: a suite of its own, so that no other test's import came first.
class ReportExchangeIntoAFreshAdministration : public ReportExchange {};

} // namespace

TEST_F(ReportExchangeIntoAFreshAdministration, ReportWithKindTabAndFiltersArrivesAsTheSameRowAndPrintsTheSame) {
  tl::test::TShownMessages shown;
  std::vector<std::string> exportLog;
  const std::string file = Export("orders.dat", &exportLog);
  EXPECT_EQ(exportLog.front(), "Start exporting report to file...");
  EXPECT_EQ(exportLog.back(), "Export finished.");
  EXPECT_NE(std::find(exportLog.begin(), exportLog.end(), "Filter_qry flt_qry_Regio saved"), exportLog.end());
  const auto sourceRow = ReportRow("WFD_ID = 1");
  const auto sourcePages = PrintedLines(1);
  ASSERT_GT(sourcePages.size(), 40u);

  auto stg = TStructuredStorage::Open(file);
  std::string sql, filters;
  ASSERT_TRUE(stg->ReadStream("SQL", sql));
  EXPECT_EQ(sql.substr(0, sql.find("\r\n", sql.find("\r\n", sql.find("\r\n") + 2) + 2) + 2),
            "500\r\nOrders per regio\r\nOverzichten\r\n");
  EXPECT_NE(sql.find("Klant=TQvRPEdit;Text=O'Brien#13#10Regio=TQvRPCombo"), std::string::npos);
  ASSERT_TRUE(stg->ReadStream("Filters", filters));
  EXPECT_EQ(filters, "Regio=ORD_REGIO\r\nKlant=ORD_KLANT\r\n");
  for (const char *s : {"Version", "Report", "Description_sql", "Description_img", "flt_sel_Regio", "flt_qry_Regio", "flt_sel_Klant"})
    EXPECT_TRUE(stg->StreamExists(s)) << s;
  EXPECT_FALSE(stg->StreamExists("flt_qry_Klant"));

  UseTarget();
  TStringList log;
  ImportReportFile(file, &log, -1, false, "");
  EXPECT_EQ(log.Text(), "tbl_workflow_desc imported\r\ntbl_description imported\r\ntbl_selections Regio updated\r\n"
                        "View Regio created\r\ntbl_selections Klant updated\r\n");
  EXPECT_EQ(ReportRow("WFD_DESCRIPTION = 'Orders per regio'"), sourceRow);
  const int id = Count("select WFD_ID from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Orders per regio'");
  EXPECT_EQ(PrintedLines(id), sourcePages);
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW_DESC where WFD_DATE_INSERTED = 'TODAY'"), 1);
  EXPECT_EQ(SelectSingleValue("select DS_IMAGE from TBL_DESCRIPTIONS where DS_GROUP = 'RPGRP' and DS_VALUE = '500'").AsString(),
            std::string("\x89PNG\0\1\2", 7));
  EXPECT_EQ(SelectSingleValue("select DS_SHORTDESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'RPGRP'").AsString(), "Orders");
  EXPECT_EQ(SelectSingleValue("select SEL_FILTER from TBL_SELECTIONS where SEL_REFERENCE = 'Klant'").AsString(), "");
  EXPECT_EQ(Count("select AANTAL from VW_REGIO where REGIO = 'Zuid'"), 20);

  // A second import: the description, the selections and the view are there; a second row of the name.
  log.Clear();
  ImportReportFile(file, &log, -1, false, "");
  EXPECT_EQ(log.Text(), "tbl_workflow_desc imported\r\n"
                        "tbl_description was not updated because there already exists a record with values:\r\n"
                        "DS_GROUP=RPGRP and DS_VALUE=500\r\nFilter Regio exists\r\nFilter Klant exists\r\n");
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Orders per regio'"), 2);
  EXPECT_EQ(Count("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB' and DS_DESCRIPTION = 'Overzichten'"), 1);
  EXPECT_TRUE(shown.Texts.empty());
}

TEST_F(ReportExchange, OverwriteNewNameAndReportOrderAsAsked) {
  tl::test::TShownMessages shown;
  const std::string file = Export("order.dat");
  UseTarget();
  Target().ExecSQL("delete from TBL_WORKFLOW_DESC");
  // Two stored rows of the name and kind: an overwrite keeps the higher id and leaves one row.
  Target().ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORTORDER) values (70, 'Orders per regio', 500, 1)");
  Target().ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND, WFD_REPORTORDER) values (71, 'Orders per regio', 500, 1)");
  Target().ExecSQL("insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_DESCRIPTION, WFD_KIND) values (72, 'Orders per regio', 501)");
  struct TCase {
    bool Overwrite;
    std::string NewName;
    int Order;
    std::string Name;
    int Rows;       // of that name and kind 500 afterwards
    int KeptId;     // the id of the imported row, 0: a new one
    int StoredOrder;
  } cases[] = {
      {true, "", -1, "Orders per regio", 1, 71, 4},
      {false, "Orders kopie", 9, "Orders kopie", 1, 0, 9},
      {true, "Orders kopie", 2, "Orders kopie", 1, -1, 2}, // -1: the id the case before made
      {false, "", -1, "Orders per regio", 2, 0, 4},
  };
  int previousId = 0;
  for (auto &c : cases) {
    TStringList log;
    ImportReportFile(file, &log, c.Order, c.Overwrite, c.NewName);
    const std::string name = c.Name;
    EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW_DESC where WFD_KIND = 500 and WFD_DESCRIPTION = '" + name + "'"), c.Rows) << name;
    const int id = Count("select max(WFD_ID) from TBL_WORKFLOW_DESC where WFD_KIND = 500 and WFD_DESCRIPTION = '" + name + "'");
    const int expected = c.KeptId > 0 ? c.KeptId : c.KeptId < 0 ? previousId : 0;
    if (expected != 0) {
      EXPECT_EQ(id, expected) << name;
    } else {
      EXPECT_GT(id, 72) << name; // a new id, above every stored one
    }
    EXPECT_EQ(Count("select WFD_REPORTORDER from TBL_WORKFLOW_DESC where WFD_ID = " + std::to_string(id)), c.StoredOrder);
    previousId = id;
  }
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW_DESC where WFD_ID = 72"), 1); // another kind stays
  EXPECT_TRUE(ReportExists("Orders kopie", "500"));
  EXPECT_FALSE(ReportExists("Orders kopie", ""));
  EXPECT_FALSE(ReportExists("Orders kopie", "501"));
}

namespace {

// An exchange file as another program, or a damaged or crafted one, might have it.
void WriteExchange(const std::string &path, const std::vector<std::pair<std::string, std::string>> &streams) {
  auto out = TStructuredStorage::Create(path);
  for (auto &[name, text] : streams) out->WriteStream(name, text);
  out->Commit();
}

const std::string kSql = "500\r\nGemaakt\r\nOverzichten\r\nWFD_DESCRIPTION, WFD_KIND, WFD_FILTER\r\nGemaakt\r\n500\r\n"
                         "Gebied=X#13#10Debiteur=Y\r\n";
const std::string kGoodSel = "SEL_TYPE, SEL_REFERENCE, SEL_TABLE\r\n1\r\nGebied\r\nVW_REGIO2\r\n";
const std::string kGoodView = "CREATE VIEW VW_REGIO2(REGIO) AS select ORD_REGIO from TST_ORDERS";

} // namespace

TEST_F(ReportExchange, FilesOfAnotherKindDamagedOrCraftedAreRefusedAndInstallNothing) {
  tl::test::TShownMessages shown;
  const std::string good = Export("goed.dat");
  std::string bytes;
  {
    std::ifstream f(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), {});
  }
  struct TCase {
    std::string Name;
    std::function<void(const std::string &)> Make;
  } cases[] = {
      {"tekst.dat", [](const std::string &p) { std::ofstream(p) << "500\r\nOrders\r\n"; }},
      {"afgekapt.dat", [&](const std::string &p) { std::ofstream(p, std::ios::binary) << bytes.substr(0, bytes.size() / 3); }},
      {"anders.dat", [](const std::string &p) { WriteExchange(p, {{"WordDocument", "x"}, {"Version", "2.0\r\n"}}); }},
      {"geenreport.dat", [](const std::string &p) { WriteExchange(p, {{"Version", "2.0\r\n"}, {"SQL", kSql}}); }},
      {"kolom.dat",
       [](const std::string &p) {
         WriteExchange(p, {{"Version", "2.0\r\n"},
                           {"SQL", "500\r\nX\r\nTab\r\nWFD_KIND, WFD_ID) values (1); delete from TBL_LOG; --\r\n500\r\n"},
                           {"Report", "<r/>"}});
       }},
      {"soort.dat",
       [](const std::string &p) {
         WriteExchange(p, {{"Version", "2.0\r\n"}, {"SQL", "vijf\r\nX\r\nTab\r\nWFD_KIND\r\n5\r\n"}, {"Report", "<r/>"}});
       }},
      {"view.dat",
       [](const std::string &p) {
         WriteExchange(p, {{"Version", "2.0\r\n"}, {"SQL", kSql}, {"Report", "<r/>"}, {"Filters", "Gebied=X\r\n"},
                           {"flt_sel_Gebied", kGoodSel}, {"flt_qry_Gebied", "DELETE FROM TBL_WORKFLOW_DESC"}});
       }},
      {"andereview.dat",
       [](const std::string &p) {
         WriteExchange(p, {{"Version", "2.0\r\n"}, {"SQL", kSql}, {"Report", "<r/>"}, {"Filters", "Gebied=X\r\n"},
                           {"flt_sel_Gebied", kGoodSel},
                           {"flt_qry_Gebied", "CREATE VIEW VW_ANDERS(REGIO) AS select ORD_REGIO from TST_ORDERS"}});
       }},
      // A view over the users' passwords, after a good one: refused by the database, nothing stays.
      {"wachtwoord.dat",
       [](const std::string &p) {
         WriteExchange(p, {{"Version", "2.0\r\n"}, {"SQL", kSql}, {"Report", "<r/>"}, {"Filters", "Gebied=X\r\nDebiteur=Y\r\n"},
                           {"flt_sel_Gebied", kGoodSel}, {"flt_qry_Gebied", kGoodView},
                           {"flt_sel_Debiteur", "SEL_TYPE, SEL_REFERENCE, SEL_TABLE\r\n1\r\nDebiteur\r\nVW_PW\r\n"},
                           {"flt_qry_Debiteur", "CREATE VIEW VW_PW(P) AS select US_PASSWORD from TBL_USERS"}});
       }},
      // A good selection with its view, then a selection that cannot be stored: nothing stays.
      {"halverwege.dat",
       [](const std::string &p) {
         WriteExchange(p, {{"Version", "2.0\r\n"}, {"SQL", kSql}, {"Report", "<r/>"}, {"Filters", "Gebied=X\r\nDebiteur=Y\r\n"},
                           {"flt_sel_Gebied", kGoodSel}, {"flt_qry_Gebied", kGoodView},
                           {"flt_sel_Debiteur", "SEL_TYPE, SEL_REFERENCE, SEL_VALUE\r\n1\r\nDebiteur\r\n" + std::string(300, 'x') + "\r\n"}});
       }},
  };
  UseTarget();
  for (auto &c : cases) {
    const std::string path = File(c.Name);
    c.Make(path);
    const TCounts before = Counts();
    const int logRows = Count("select count(*) from TBL_LOG");
    TStringList log;
    try {
      ImportReportFile(path, &log, -1, true, "");
      ADD_FAILURE() << c.Name << " was imported";
    } catch (const EReportExchange &e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    } catch (const std::exception &e) {
      EXPECT_EQ(c.Name, "halverwege.dat") << e.what(); // the database's own refusal
    }
    EXPECT_EQ(Counts(), before) << c.Name;
    EXPECT_EQ(Count("select count(*) from TBL_LOG"), logRows) << c.Name;
  }
  EXPECT_EQ(Count("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VW_REGIO2'"), 0);
  EXPECT_EQ(Count("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VW_PW'"), 0);
  // The same file with a sound second selection goes in whole.
  WriteExchange(File("heel.dat"), {{"Version", "2.0\r\n"}, {"SQL", kSql}, {"Report", "<r/>"}, {"Filters", "Gebied=X\r\nDebiteur=Y\r\n"},
                                   {"flt_sel_Gebied", kGoodSel}, {"flt_qry_Gebied", kGoodView},
                                   {"flt_sel_Debiteur", "SEL_TYPE, SEL_REFERENCE\r\n1\r\nDebiteur\r\n"}});
  // An earlier test may have imported a report of this name and kind, which this import would
  // overwrite: the count below is of a new row.
  Target().ExecSQL("delete from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Gemaakt' and WFD_KIND = 500");
  const TCounts before = Counts();
  // The report's tab is made when no earlier import made it; no other description is.
  const std::string tabs = "select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB'";
  const int tabsBefore = Count(tabs);
  shown.Texts.clear();
  TStringList log;
  ImportReportFile(File("heel.dat"), &log, -1, true, "");
  const int tabsMade = Count(tabs) - tabsBefore;
  EXPECT_GE(tabsMade, 0);
  EXPECT_LE(tabsMade, 1);
  EXPECT_EQ(Counts(), (TCounts{before.Reports + 1, before.Descriptions + tabsMade, before.Selections + 2, before.Views + 1}));
  // The file has no description of the kind.
  EXPECT_EQ(shown.Texts, (std::vector<std::string>{"Failed opening stream Description_sql"}));
}

TEST_F(ReportExchange, ColumnsThisAdministrationLacksAndEmptyOrNullValues) {
  tl::test::TShownMessages shown;
  WriteExchange(File("kolommen.dat"),
                {{"Version", "2.0\r\n"},
                 {"SQL", "500\r\nOud\r\n\r\nWFD_DESCRIPTION, WFD_KIND, WFD_EXTRA, WFD_PARAMS, WFD_DATE_MODIFIED, WFD_ORDER\r\n"
                         "Oud\r\n500\r\nweg\r\nA=1#13#10B=2\r\n1-1-2020\r\n"},
                 {"Report", ""},
                 {"Description_sql", ""},
                 {"Filters", ""}});
  UseTarget();
  TStringList log;
  ImportReportFile(File("kolommen.dat"), &log, -1, false, "");
  auto q = NewQuery();
  q->SQL()->SetText("select WFD_PARAMS, WFD_ORDER, WFD_OWNED_BY, WFD_GROUP, WFD_DATE_MODIFIED from TBL_WORKFLOW_DESC "
                    "where WFD_DESCRIPTION = 'Oud'");
  q->Open();
  ASSERT_FALSE(q->IsEmpty());
  EXPECT_EQ(q->FieldByName("WFD_PARAMS")->AsString(), "A=1\r\nB=2");
  EXPECT_FALSE(q->FieldByName("WFD_ORDER")->IsNull());
  EXPECT_EQ(q->FieldByName("WFD_ORDER")->AsString(), "");
  EXPECT_TRUE(q->FieldByName("WFD_OWNED_BY")->IsNull());
  EXPECT_TRUE(q->FieldByName("WFD_GROUP")->IsNull()); // no group column in the file: the general tab
  EXPECT_TRUE(q->FieldByName("WFD_DATE_MODIFIED")->IsNull());
  // The empty tab name found or made as a tab of its own.
  EXPECT_EQ(Count("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB' and DS_DESCRIPTION = ''"), 1);
  EXPECT_TRUE(shown.Texts.empty());
}

TEST_F(ReportExchange, OlderLayoutsAndExistingViewsAreReadAsTheyCome) {
  tl::test::TShownMessages shown;
  WriteExchange(File("versie1.dat"), {{"Version", "1.0\r\n"},
                                      {"SQL", "Archief\r\nWFD_DESCRIPTION, WFD_KIND, WFD_GROUP\r\nOude lijst\r\n500\r\n77\r\n"},
                                      {"Report", "<r/>"}});
  WriteExchange(File("versie0.dat"), {{"SQL", "WFD_DESCRIPTION, WFD_KIND, WFD_GROUP\r\nOudste lijst\r\n500\r\n77\r\n"},
                                      {"Report", "<r/>"}});
  // A file whose selection names a view the administration has: the view stays as it is.
  WriteExchange(File("bestaand.dat"),
                {{"Version", "2.0\r\n"}, {"SQL", kSql}, {"Report", "<r/>"}, {"Filters", "Streek=X\r\n"},
                 {"flt_sel_Streek", "SEL_TYPE, SEL_REFERENCE, SEL_TABLE\r\n1\r\nStreek\r\nVW_STREEK\r\n"},
                 {"flt_qry_Streek", "CREATE OR ALTER VIEW VW_STREEK(REGIO) AS select 'anders' from RDB$DATABASE"}});
  UseTarget();
  Target().ExecSQL("create view VW_STREEK (REGIO) as select ORD_REGIO from TST_ORDERS");
  for (const char *f : {"versie1.dat", "versie0.dat", "bestaand.dat"}) {
    TStringList log;
    ImportReportFile(File(f), &log, -1, false, "");
    if (std::string(f) == "bestaand.dat") {
      EXPECT_NE(log.IndexOf("View Streek already exists"), -1);
    }
  }
  const int archive = Count("select cast(DS_VALUE as integer) from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB' and DS_DESCRIPTION = 'Archief'");
  EXPECT_EQ(Count("select WFD_GROUP from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Oude lijst' and WFD_KIND = 500"), archive);
  // Without a version the report keeps no tab of the file.
  EXPECT_EQ(Count("select WFD_GROUP from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = 'Oudste lijst' and WFD_KIND = 500"), 0);
  EXPECT_EQ(Count("select count(*) from VW_STREEK where REGIO = 'anders'"), 0);
  EXPECT_EQ(Count("select count(*) from VW_STREEK"), 40);
}

TEST_F(ReportExchange, AnImportedScriptRunsOnlyAfterTheImportWasAccepted) {
  tl::report::TReport source;
  source.Title = "Met script";
  source.Script = "var x: Integer; begin x := 1 end.";
  const std::string definition = source.SaveToXml();
  WriteExchange(File("script.dat"), {{"Version", "2.0\r\n"},
                                     {"SQL", "500\r\nMetScript\r\nOverzichten\r\nWFD_DESCRIPTION, WFD_KIND\r\nMetScript\r\n500\r\n"},
                                     {"Report", definition}});
  UseTarget();
  TStringList log;
  const long long id = ImportReportFile(File("script.dat"), &log, -1, true, "");
  EXPECT_NE(log.IndexOf("The report's script awaits acceptance"), -1);
  auto stored = [&] {
    return SelectSingleValue("select WFD_REPORT from TBL_WORKFLOW_DESC where WFD_ID = " + std::to_string(id)).AsString();
  };
  auto run = [&](const std::string &xml) {
    TfrxReport report;
    TStringStream stream(xml);
    report.LoadFromStream(&stream);
    report.PrepareReport();
  };
  try {
    run(stored());
    ADD_FAILURE() << "the script ran before the import was accepted";
  } catch (const std::exception &e) {
    EXPECT_NE(std::string(e.what()).find("pas uitgevoerd"), std::string::npos) << e.what();
  }
  // The mark is the program's, not the file's: a file that leaves it out is held all the same.
  bool awaiting = false;
  EXPECT_EQ(HoldImportedScript(definition, false, awaiting) == definition, false);
  EXPECT_TRUE(awaiting);

  AcceptImportedReportScript(id);
  HoldImportedScript(stored(), true, awaiting);
  EXPECT_FALSE(awaiting);
  EXPECT_NO_THROW(run(stored()));
}
