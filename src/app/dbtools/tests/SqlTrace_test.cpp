// The SQL manager records the statements the data-access layer sends, with their titles, and
// saves them as a comma-separated file.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DbToolsFixture.h"
#include "app/dbtools/SQLManager.h"
#include "db/DBUtils.h"
#include "platform/grid/GridTestKit.h"
#include "platform/unidac/UniConnection.h"
#include "platform/win/Messages.h"
#include "platform/win/ShellRecorder.h"

using namespace tl::test;

namespace {

class SqlTrace : public TDbToolsFixture {};

TEST_F(SqlTrace, RecordsAStatementSentByAQuery) {
  auto *m = TCustomForm::Create<TfrmSQLManager>(Application);
  m->Show();
  ASSERT_TRUE(m->Tracing());
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select KL_NAAM from TBL_DBT_KLANT where KL_ID = :ID", {{"ID", Variant(2)}});
  ASSERT_FALSE(m->Events().empty());
  const TsqlEvent &e = m->Events().back();
  EXPECT_NE(e.SQLStatement.find("from TBL_DBT_KLANT"), std::string::npos);
  EXPECT_EQ(e.Title, "select  from TBL_DBT_KLANT ");
  EXPECT_GE(e.TickCount, 0);
  EXPECT_EQ(ShownCellText(m->dg, 4, static_cast<int>(m->Events().size())), e.Title);
  EXPECT_EQ(m->SynEdit1->Text(), e.SQLStatement);

  // Stopped, nothing more is recorded; started again, it records on.
  const size_t count = m->Events().size();
  Click(m->tBtnTrace);
  EXPECT_EQ(m->tBtnTrace->Caption(), "Start Trace");
  Scalar("select count(*) from TBL_DBT_ORDER");
  EXPECT_EQ(m->Events().size(), count);
  Click(m->tBtnTrace);
  Scalar("select count(*) from TBL_DBT_ORDER");
  EXPECT_EQ(m->Events().size(), count + 1);
  // Ids count on from the window's creation.
  EXPECT_EQ(m->Events().back().ID, static_cast<int>(count) + 1);

  Click(m->btnClearTrace1);
  EXPECT_TRUE(m->Events().empty());
  Click(m->ToolButton1);
  EXPECT_FALSE(m->Tracing());
  Scalar("select count(*) from TBL_DBT_ORDER");
  EXPECT_TRUE(m->Events().empty());
}

TEST_F(SqlTrace, TitlesSortingAndTheFileExport) {
  struct Case {
    std::string statement, title;
  } cases[] = {
      {"select a, b from TBL_X where a = 1", "select  from TBL_X "},
      {"SELECT * FROM TBL_Y", "SELECT  FROM TBL_Y"},
      {"commit work now", "commit  commit work "},
  };
  for (const Case &c : cases)
    EXPECT_EQ(SqlEventTitle(c.statement), c.title) << c.statement;

  auto *m = TCustomForm::Create<TfrmSQLManager>(Application);
  m->TraceStatement("update b set x = 1", 5);
  m->TraceStatement("select * from a", 9);
  m->TraceStatement("delete from c", 1);
  m->SortBy(4); // Title
  ASSERT_EQ(m->Events().size(), 3u);
  EXPECT_EQ(m->Events()[0].SQLStatement, "delete from c");
  EXPECT_EQ(m->Events()[0].ID, 3);
  EXPECT_EQ(m->Events()[2].SQLStatement, "update b set x = 1");
  EXPECT_EQ(m->Events()[2].TickCount, 5);

  const std::string file = TestFolder() + "/trace.csv";
  FDialogs.AnswerFile(file);
  Click(m->btnExport);
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(text.rfind("0,", 0), 0u);
  EXPECT_NE(text.find("\"delete  from c\""), std::string::npos) << text;
}

// The outside database of the SQL manager: a fresh Firebird database of its own.
class SqlManagerOutside : public TDbToolsFixture {
protected:
  void SetUp() override {
    TDbToolsFixture::SetUp();
    FPath = TestFolder() + "/trace-" + std::to_string(++FCount) + ".fdb";
    TUniConnection c;
    c.SetDatabase(FPath);
    c.SetUsername("SYSDBA");
    c.CreateDatabase();
    c.Disconnect();
  }
  // TITLE|TICKCOUNT|SQLSTATEMENT of every saved row, by id.
  std::vector<std::string> Saved(const std::string &table = "SQLSTATEMENTS") {
    TUniQvConnection c;
    c.SetDatabase(FPath);
    c.SetUsername("SYSDBA");
    c.SetDatabaseName("TRACEOUT");
    c.Connect();
    auto q = NewQuery("TRACEOUT");
    tl::db::OpenWith(*q, "select ID, TITLE, TICKCOUNT, SQLSTATEMENT from " + table + " order by ID");
    std::vector<std::string> rows;
    for (; !q->Eof(); q->Next())
      rows.push_back(q->Fields()[0]->AsString() + "|" + q->Fields()[1]->AsString() + "|" + q->Fields()[3]->AsString());
    q.reset();
    c.Disconnect();
    return rows;
  }
  TfrmSQLManager *Manager() {
    auto *m = TCustomForm::Create<TfrmSQLManager>(Application);
    m->Show();
    ChooseItem(m->cbWhereToExport, 1);
    m->syeConnStr->SetText(FPath);
    return m;
  }
  std::string FPath;
  static inline int FCount = 0;
};

TEST_F(SqlManagerOutside, AutosaveKeepsEveryStatementAsItArrives) {
  auto *m = Manager();
  EXPECT_TRUE(m->pnlAll->Visible());
  Answer("btnOK"); // the table does not exist yet: create it
  Click(m->cbAutosave);
  ASSERT_TRUE(m->cbAutosave->Checked()) << (FMessages.empty() ? std::string() : FMessages.back());
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_NE(FMessages[0].find("Table does not exists in database!"), std::string::npos);
  EXPECT_FALSE(m->btnExport->Enabled());
  EXPECT_FALSE(m->btnSQLstr->Enabled());
  EXPECT_FALSE(m->edtSQLsTable->Enabled());

  Scalar("select count(*) from TBL_DBT_ORDER");
  Scalar("select KL_NAAM from TBL_DBT_KLANT where KL_ID = 2");
  std::vector<std::string> saved = Saved();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0], "1|select  from TBL_DBT_ORDER|select count(*) from TBL_DBT_ORDER");
  EXPECT_EQ(saved[1], "2|select  from TBL_DBT_KLANT |select KL_NAAM from TBL_DBT_KLANT where KL_ID = 2");
  // The events carry the ids of their rows (the test's own read was a statement too).
  EXPECT_EQ(m->Events()[m->Events().size() - 2].ID, 2);

  // Switched off, nothing more is saved and the controls are back.
  Click(m->cbAutosave);
  EXPECT_FALSE(m->OutsideConnected());
  EXPECT_TRUE(m->btnExport->Enabled());
  const size_t before = Saved().size();
  Scalar("select count(*) from TBL_DBT_KLANT");
  EXPECT_EQ(Saved().size(), before);
}

TEST_F(SqlManagerOutside, ExportToADatabaseSavesTheWholeListAndRefusesAnOddTableName) {
  auto *m = Manager();
  m->SetTracing(false);
  m->TraceStatement("update b set x = 1 where y < 3", 5);
  m->TraceStatement("select * from a", 9);
  m->edtSQLsTable->SetText("mijn_trace");
  Answer("btnOK");
  Click(m->btnExport);
  EXPECT_FALSE(m->OutsideConnected());
  std::vector<std::string> saved = Saved("MIJN_TRACE");
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0], "1|update  update b |update b set x = 1 where y < 3");
  EXPECT_EQ(saved[1], "2|select  from a|select * from a");
  // Again with "Empty table": the table holds the list once, no question asked.
  Click(m->cbEmptyTable);
  Click(m->btnExport);
  EXPECT_EQ(Saved("MIJN_TRACE").size(), 2u);
  EXPECT_EQ(FMessages.size(), 1u);

  // A table name that is no plain name never reaches a statement.
  m->edtSQLsTable->SetText("x; drop table MIJN_TRACE");
  Answer("btnOK");
  Click(m->btnExport);
  ASSERT_EQ(FMessages.size(), 2u);
  EXPECT_NE(FMessages[1].find("is niet geldig"), std::string::npos) << FMessages[1];
  EXPECT_EQ(Saved("MIJN_TRACE").size(), 2u);
  // Cancel of the creation question creates nothing and leaves Autosave off.
  m->edtSQLsTable->SetText("andere_tabel");
  Answer("btnCancel");
  Click(m->cbAutosave);
  EXPECT_FALSE(m->cbAutosave->Checked());
  EXPECT_TRUE(m->btnExport->Enabled());
  EXPECT_THROW(Saved("ANDERE_TABEL"), std::exception);
}

TEST_F(SqlManagerOutside, TheConnectionStringIsKeptForTheNextRun) {
  auto *m = Manager();
  m->Free();
  auto *again = TCustomForm::Create<TfrmSQLManager>(Application);
  EXPECT_EQ(again->syeConnStr->Text(), FPath);
  again->Free();
}

TEST_F(SqlTrace, TheOutsideAnalyserGetsEveryEventAsAnXmlDocument) {
  std::vector<std::string> documents;
  const HWND analyser = tl::AllocateHWnd([&documents](UINT msg, WPARAM, LPARAM l) -> LRESULT {
    if (msg == WM_COPYDATA) {
      const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(l);
      EXPECT_EQ(data->dwData, 0u);
      documents.emplace_back(static_cast<const char *>(data->lpData), data->cbData);
    }
    return 0;
  });
  auto previous = tl::dbtools::SetAnalyserWindowFinder([analyser] { return analyser; });
  auto *m = TCustomForm::Create<TfrmSQLManager>(Application);
  m->TraceStatement("select * from TBL_A where A < 3", 7);
  ASSERT_EQ(documents.size(), 2u);
  const std::string &first = documents[0];
  EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<EventList>\r\n  <Event type=\"0\">\r\n  <Time>", 0),
            0u)
      << first;
  EXPECT_NE(first.find("<TickCount>0</TickCount>"), std::string::npos);
  EXPECT_NE(first.find("<SQLStatement>select * from TBL_A where A &lt; 3</SQLStatement>\r\n</Event>\r\n</EventList>"),
            std::string::npos)
      << first;
  EXPECT_NE(documents[1].find("<Event type=\"1\">"), std::string::npos);
  EXPECT_NE(documents[1].find("<TickCount>7</TickCount>"), std::string::npos);
  EXPECT_NE(documents[1].find("<ID>1</ID>"), std::string::npos);

  // "External" starts the analyser without a shell and steps aside for its window.
  auto shell = std::make_unique<tl::TRecordingShellService>();
  auto *recorder = shell.get();
  tl::TScopedShellService scoped(std::move(shell));
  m->Show();
  Click(m->ToolButton2);
  ASSERT_EQ(recorder->Requests().size(), 1u);
  EXPECT_EQ(recorder->Requests()[0].Kind, "start");
  EXPECT_EQ(recorder->Requests()[0].File, "SQLAnalizer.exe");
  EXPECT_FALSE(m->Visible());
  // The analyser gives the window back with its own copy-data message; other data leave it hidden.
  const std::string wrong(37, 'x');
  COPYDATASTRUCT other{140, static_cast<DWORD>(wrong.size()), wrong.data()};
  SendMessage(m->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other));
  EXPECT_FALSE(m->Visible());
  const std::string back(38, 'x');
  COPYDATASTRUCT show{140, static_cast<DWORD>(back.size()), back.data()};
  SendMessage(m->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&show));
  EXPECT_TRUE(m->Visible());

  tl::dbtools::SetAnalyserWindowFinder(previous);
  tl::DeallocateHWnd(analyser);
}

} // namespace
