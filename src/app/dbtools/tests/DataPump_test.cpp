// The data pump copies tables with their rows between two Firebird databases, one transaction per
// table, and refuses what it cannot reach.

#include <gtest/gtest.h>

#include <fstream>

#include "DbToolsFixture.h"
#include "app/dbtools/DM_Tablelist.h"
#include "app/dbtools/Frm_Datapump.h"
#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"

using namespace tl::test;

namespace {

class DataPump : public TDbToolsFixture {
protected:
  void SetUp() override {
    TDbToolsFixture::SetUp();
    FDestPath = TestFolder() + "/pump-" + std::to_string(++FCount) + ".fdb";
    TUniConnection c;
    c.SetDatabase(FDestPath);
    c.SetUsername("SYSDBA");
    c.CreateDatabase();
    c.Disconnect();
    FSource.SetPartner(&FDest);
    FDest.SetPartner(&FSource);
    ASSERT_TRUE(FSource.ConnectDatabase("Firebird", DatabasePath(), "SYSDBA", "", "source", "", "Windows"));
    ASSERT_TRUE(FDest.ConnectDatabase("Firebird", FDestPath, "SYSDBA", "", "destination", "", "Windows"));
  }
  void TearDown() override {
    FSource.DisconnectDatabase();
    FDest.DisconnectDatabase();
    TDbToolsFixture::TearDown();
  }

  // Every row of a table as text, ordered by its first column.
  static std::vector<std::string> Rows(const std::string &database, const std::string &table) {
    auto q = NewQuery(database);
    tl::db::OpenWith(*q, "select * from " + table + " order by 1");
    std::vector<std::string> rows;
    for (q->First(); !q->Eof(); q->Next()) {
      std::string row;
      for (int i = 0; i < q->FieldCount(); ++i)
        row += q->Fields()[i]->IsNull() ? "<null>|" : q->Fields()[i]->AsString() + "|";
      rows.push_back(row);
    }
    return rows;
  }

  TDMTablelist FSource, FDest;
  std::string FDestPath;
  static inline int FCount = 0;
};

TEST_F(DataPump, CopiesTwoTablesIntoAFreshDatabaseWithTheSameRows) {
  FSource.LoadTableList();
  FDest.LoadTableList();
  EXPECT_TRUE(FSource.dxTables->Locate("Name", Variant("TBL_DBT_KLANT"), 0));
  EXPECT_EQ(FDest.dxTables->RecordCount(), 0);
  std::vector<int> progress;
  FSource.OnProgress = [&](const std::string &, int done, int total) { progress.push_back(done * 10 + total); };

  for (const std::string table : {"TBL_DBT_KLANT", "TBL_DBT_ORDER"}) {
    TPumpResult r = FSource.CopyTable(table);
    EXPECT_FALSE(r.Failed) << r.Error;
    EXPECT_TRUE(r.Created);
    EXPECT_EQ(r.Rows, table == "TBL_DBT_KLANT" ? 3 : 2);
    EXPECT_EQ(Rows("SOURCE", table), Rows("DESTINATION", table)) << table;
  }
  EXPECT_EQ(progress, (std::vector<int>{13, 23, 33, 12, 22}));
  // The column types came along: a timestamp keeps its time, a memo its text.
  auto q = NewQuery("DESTINATION");
  tl::db::OpenWith(*q, "select KL_DATUM, KL_MEMO from TBL_DBT_KLANT where KL_ID = 1");
  EXPECT_EQ(FormatDateTime("hh:nn", q->Fields()[0]->AsDateTime()), "10:30");
  EXPECT_EQ(q->Fields()[1]->AsString(), "eerste regel");
}

TEST_F(DataPump, ADestinationWithRowsIsAskedAboutAndAFailingRowLeavesTheTableAsItWas) {
  Exec("insert into TBL_DBT_ORDER values (12, 3, 'Trappen')");
  ASSERT_FALSE(FSource.CopyTable("TBL_DBT_ORDER").Failed);
  const std::vector<std::string> before = Rows("DESTINATION", "TBL_DBT_ORDER");
  ASSERT_EQ(before.size(), 3u);

  // No: both tables as they were.
  Answer("btnNo");
  TPumpResult no = FSource.CopyTable("TBL_DBT_ORDER");
  EXPECT_TRUE(no.Skipped);
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_NE(FMessages[0].find("TBL_DBT_ORDER"), std::string::npos);
  EXPECT_EQ(Rows("DESTINATION", "TBL_DBT_ORDER"), before);

  // Yes: the rows clash with the keys already there; the whole table's copy is rolled back.
  Answer("btnYes");
  TPumpResult yes = FSource.CopyTable("TBL_DBT_ORDER");
  EXPECT_TRUE(yes.Failed);
  EXPECT_FALSE(yes.Error.empty());
  EXPECT_EQ(yes.Rows, 0);
  EXPECT_EQ(Rows("DESTINATION", "TBL_DBT_ORDER"), before);
  EXPECT_EQ(FDialogs.Pending(), 0);
}

TEST_F(DataPump, AnotherKindOfDatabaseIsRefusedWithAMessage) {
  TDMTablelist other;
  for (const std::string kind : {"MSSQL", "MySql", "Access", "ODBC", "Progress"}) {
    Answer("btnOK");
    EXPECT_FALSE(other.ConnectDatabase(kind, "adm.mdb", "sa", "x", "elders", "server", "Windows")) << kind;
    EXPECT_FALSE(other.Connected());
    ASSERT_FALSE(FMessages.empty());
    EXPECT_NE(FMessages.back().find(kind), std::string::npos) << FMessages.back();
  }
  EXPECT_EQ(FindConnection("ELDERS"), nullptr);
}

TEST_F(DataPump, AColumnOfATypeThatCannotBeMadeStopsTheTableBeforeAnyRow) {
  // A table name that is no plain name never reaches a statement.
  TPumpResult odd = FSource.CopyTable("TBL_DBT_KLANT; drop table TBL_DBT_ORDER");
  EXPECT_TRUE(odd.Failed);
  EXPECT_EQ(Rows("SOURCE", "TBL_DBT_ORDER").size(), 2u);
  // A destination table lacking a column of the source: nothing is written.
  FDest.ExecuteStatement("create table TBL_DBT_KLANT (KL_ID integer not null, KL_NAAM varchar(40))");
  TPumpResult r = FSource.CopyTable("TBL_DBT_KLANT");
  EXPECT_TRUE(r.Failed);
  EXPECT_NE(r.Error.find("KL_BEDRAG"), std::string::npos) << r.Error;
  EXPECT_EQ(Rows("DESTINATION", "TBL_DBT_KLANT").size(), 0u);
}

TEST(DataPumpTypes, FirebirdColumnsKeepTheirType) {
  struct Case {
    int type, sub, length, precision, scale;
    std::string expected;
  } cases[] = {
      {7, 0, 2, 0, 0, " smallint"},         {8, 0, 4, 0, 0, " integer"},
      {8, 0, 4, 9, 2, " numeric(9,2)"},     {16, 0, 8, 18, 4, " numeric(18,4)"},
      {16, 0, 8, 0, 0, " bigint"},          {27, 0, 8, 0, 0, " double precision"},
      {35, 0, 8, 0, 0, " timestamp"},       {13, 0, 4, 0, 0, " time"},
      {14, 0, 3, 0, 0, " char(3)"},         {37, 0, 60, 0, 0, " varchar(60)"},
      {261, 1, 8, 0, 0, " blob sub_type 1"}, {261, 0, 8, 0, 0, " blob sub_type 0"},
      {9, 0, 8, 0, 0, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TDMTablelist::ColumnType(c.type, c.sub, c.length, c.precision, c.scale), c.expected) << c.type;
}

// The pump's destination columns: texts as varchars, small whole numbers as integers and
// timestamps as dates (which keep their time in the administrations' dialect); what that would
// lose keeps its own type.
TEST(DataPumpTypes, DestinationColumnsLoseNothing) {
  struct Case {
    int type, sub, length, precision, scale;
    std::string expected;
  } cases[] = {
      {7, 0, 2, 0, 0, " integer"},          {8, 0, 4, 0, 0, " integer"},
      {7, 0, 2, 4, 1, " numeric(4,1)"},     {8, 0, 4, 9, 2, " numeric(9,2)"},
      {16, 0, 8, 18, 4, " numeric(18,4)"},  {16, 0, 8, 0, 0, " bigint"},
      {27, 0, 8, 0, 0, " double precision"}, {35, 0, 8, 0, 0, " date"},
      {13, 0, 4, 0, 0, " time"},            {1, 0, 10, 0, 0, " varchar(10)"},
      {14, 0, 3, 0, 0, " varchar(3)"},      {37, 0, 60, 0, 0, " varchar(60)"},
      {261, 1, 8, 0, 0, " blob sub_type 1"}, {261, 0, 8, 0, 0, " blob sub_type 0"},
      {261, 2, 8, 0, 0, " blob sub_type 2"}, {9, 0, 8, 0, 0, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TDMTablelist::PumpColumnType(c.type, c.sub, c.length, c.precision, c.scale), c.expected) << c.type;
}

} // namespace

namespace {

class DataPumpWindow : public TDbToolsFixture {};

TEST_F(DataPumpWindow, CopiesTheTickedTablesAndReportsWhatWasCopied) {
  const std::string dest = TestFolder() + "/pump-window.fdb";
  {
    TUniConnection c;
    c.SetDatabase(dest);
    c.SetUsername("SYSDBA");
    c.CreateDatabase();
  }
  auto *w = TCustomForm::Create<TFrmDatapump>(Application);
  w->Show();
  for (auto [side, file] : {std::pair{w->Source, DatabasePath()}, std::pair{w->Destination, dest}}) {
    side->Edtdbname->SetText("");
    TypeText(side->Edtdbname, file);
    EXPECT_FALSE(side->BitBtn2->Enabled());
    Click(side->BitBtn1);
    EXPECT_TRUE(side->DM()->Connected());
    EXPECT_TRUE(side->BitBtn2->Enabled());
  }
  // Space in the list ticks the current row.
  for (const std::string table : {"TBL_DBT_KLANT", "TBL_DBT_ORDER"}) {
    ASSERT_TRUE(w->Source->DM()->dxTables->Locate("Name", Variant(table), 0));
    PressKey(w->Source->dxDBGActivities, VK_SPACE);
  }
  EXPECT_EQ(w->Source->TickedTables(), (std::vector<std::string>{"TBL_DBT_KLANT", "TBL_DBT_ORDER"}));
  Click(w->btnCopyAll);
  ASSERT_EQ(w->Results().size(), 2u);
  EXPECT_EQ(w->Results()[0].Rows, 3);
  EXPECT_EQ(w->Results()[1].Rows, 2);
  EXPECT_TRUE(w->Source->TickedTables().empty());
  EXPECT_EQ(w->memReport->Lines()->Count(), 2);
  EXPECT_NE(w->memReport->Lines()->Strings(0).find("TBL_DBT_KLANT"), std::string::npos);
  EXPECT_TRUE(w->Destination->DM()->dxTables->Locate("Name", Variant("TBL_DBT_ORDER"), 0));
  EXPECT_EQ(w->pgBar->Position(), 2);

  // A dBase table (one text field, two records) comes into the destination's database and list.
  std::string dbf("\x03\x7C\x0C\x11\x02\x00\x00\x00\x41\x00\x04\x00", 12);
  dbf += std::string(20, '\0');
  std::string field(32, '\0');
  field.replace(0, 3, "NAM");
  field[11] = 'C';
  field[16] = 3;
  dbf += field + "\x0D" + " abc" + " xyz" + "\x1A";
  const std::string file = TestFolder() + "/pompdbf.dbf";
  std::ofstream(file, std::ios::binary) << dbf;
  FDialogs.AnswerFile(file);
  w->Destination->Actimportdbfile->Execute();
  EXPECT_TRUE(w->Destination->DM()->dxTables->Locate("Name", Variant("POMPDBF"), 0));
  EXPECT_EQ(w->Destination->DM()->CountRows("POMPDBF"), 2);
  EXPECT_FALSE(w->Source->DM()->HasTable("POMPDBF"));

  // Counting the ticked tables of the destination fills their row counts.
  w->Destination->SetTicked("TBL_DBT_KLANT", true);
  w->Destination->actCountRecords->Execute();
  ASSERT_TRUE(w->Destination->DM()->dxTables->Locate("Name", Variant("TBL_DBT_KLANT"), 0));
  EXPECT_EQ(w->Destination->DM()->dxTables->FieldByName("RecordCount")->AsInteger(), 3);
  // The list's print preview.
  bool previewed = false;
  FDialogs.OnModal([&](TCustomForm *f) {
    previewed = true;
    f->SetModalResult(mrOk);
  });
  w->Source->ActPrint->Execute();
  EXPECT_TRUE(previewed);
  w->Close();
  ProcessEvents();
  EXPECT_EQ(FindConnection("SOURCE"), nullptr);
}

} // namespace
