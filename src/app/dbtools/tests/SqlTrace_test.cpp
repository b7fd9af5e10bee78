// The SQL manager records the statements the data-access layer sends, with their titles, and
// saves them as a comma-separated file.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DbToolsFixture.h"
#include "app/dbtools/SQLManager.h"
#include "db/DBUtils.h"
#include "platform/grid/GridTestKit.h"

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

} // namespace
