// Scripts against the embedded engine.

#include <gtest/gtest.h>

#include "UniTestSupport.h"
#include "platform/unidac/UniScript.h"

using tl::test::CountOf;
using tl::test::NewTestConnection;
using tl::test::ScalarOf;

namespace {

std::unique_ptr<TUniScript> NewScript(TUniConnection &c, const std::string &text) {
  auto s = std::make_unique<TUniScript>();
  s->SetConnection(&c);
  s->SQL()->SetText(text);
  return s;
}

} // namespace

TEST(UniScriptRun, SetTermCreatesAProcedureThatTheScriptThenUses) {
  auto c = NewTestConnection();
  auto s = NewScript(*c, "/* schema */\n"
                         "create table US_PROC (ID integer, NAME varchar(20));\n"
                         "insert into US_PROC values (1, 'een; twee');\n"
                         "SET TERM ^ ;\n"
                         "create procedure US_DOUBLE (X integer) returns (Y integer) as\n"
                         "begin\n"
                         "  Y = X * 2; -- the body keeps its own terminators\n"
                         "  suspend;\n"
                         "end^\n"
                         "SET TERM ; ^\n"
                         "insert into US_PROC select Y, 'dubbel' from US_DOUBLE(21);\n");
  s->Execute();
  EXPECT_FALSE(c->InTransaction());
  EXPECT_EQ(CountOf(*c, "US_PROC"), 2);
  EXPECT_EQ(ScalarOf(*c, "select NAME from US_PROC where ID = 1").AsString(), "een; twee");
  EXPECT_EQ(ScalarOf(*c, "select Y from US_DOUBLE(5)").AsInteger(), 10);
}

TEST(UniScriptRun, FailingStatementRollsBackTheRunAndNamesTheLine) {
  auto c = NewTestConnection();
  c->ExecSQL("create table US_FAIL (ID integer not null primary key)");
  auto s = NewScript(*c, "insert into US_FAIL values (1);\n"
                         "insert into US_FAIL values (2);\n"
                         "insert into US_FAIL values (1);\n"
                         "insert into US_FAIL values (3);\n");
  try {
    s->Execute();
    FAIL() << "duplicate key accepted";
  } catch (const EUniError &e) {
    EXPECT_EQ(e.SQLCode(), -803);
    EXPECT_NE(e.Message().find("line 3"), std::string::npos) << e.Message();
    EXPECT_EQ(e.Statement(), "insert into US_FAIL values (1)");
  }
  EXPECT_FALSE(c->InTransaction());
  EXPECT_EQ(CountOf(*c, "US_FAIL"), 0);
}

TEST(UniScriptRun, ErrorActionsDecideHowTheRunGoesOn) {
  auto c = NewTestConnection();
  c->ExecSQL("create table US_ACT (ID integer not null primary key)");
  struct Case {
    TErrorAction action;
    bool raises;
    int rowsAfter;
  } cases[] = {{eaContinue, false, 3}, {eaAbort, false, 0}, {eaFail, true, 0}, {eaException, true, 0}};
  for (const Case &k : cases) {
    c->ExecSQL("delete from US_ACT");
    auto s = NewScript(*c, "insert into US_ACT values (1); insert into US_ACT values (1); "
                           "insert into US_ACT values (2); insert into US_ACT values (3);");
    int errors = 0;
    s->OnError = [&](TObject *, Exception &, const std::string &sql, TErrorAction &action) {
      ++errors;
      EXPECT_EQ(sql, "insert into US_ACT values (1)");
      action = k.action;
    };
    if (k.raises)
      EXPECT_THROW(s->Execute(), EUniError) << k.action;
    else
      EXPECT_NO_THROW(s->Execute()) << k.action;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(CountOf(*c, "US_ACT"), k.rowsAfter) << "action " << k.action;
    EXPECT_FALSE(c->InTransaction());
  }
}

TEST(UniScriptRun, RunsInsideTheCallersTransaction) {
  auto c = NewTestConnection();
  c->ExecSQL("create table US_CALLER (ID integer)");
  c->StartTransaction();
  c->ExecSQL("insert into US_CALLER values (1)");
  NewScript(*c, "insert into US_CALLER values (2); insert into US_CALLER values (3);")->Execute();
  EXPECT_TRUE(c->InTransaction()); // the caller still decides
  auto other = NewTestConnection();
  EXPECT_EQ(CountOf(*other, "US_CALLER"), 0);
  c->Rollback();
  EXPECT_EQ(CountOf(*c, "US_CALLER"), 0);
}

TEST(UniScriptRun, FailureInsideTheCallersTransactionRollsItBack) {
  auto c = NewTestConnection();
  c->ExecSQL("create table US_CALLFAIL (ID integer not null primary key)");
  c->StartTransaction();
  c->ExecSQL("insert into US_CALLFAIL values (1)");
  EXPECT_THROW(NewScript(*c, "insert into US_CALLFAIL values (2); insert into US_CALLFAIL values (1);")->Execute(),
               EUniError);
  EXPECT_FALSE(c->InTransaction());
  EXPECT_EQ(CountOf(*c, "US_CALLFAIL"), 0);
}

TEST(UniScriptRun, ExecuteNextRunsOneStatementAtATime) {
  auto c = NewTestConnection();
  c->ExecSQL("create table US_NEXT (ID integer)");
  auto s = NewScript(*c, "insert into US_NEXT values (1); SET NAMES UTF8; insert into US_NEXT values (2);");
  std::vector<std::string> ran;
  s->AfterExecute = [&](TObject *, const std::string &sql) { ran.push_back(sql); };
  s->BeforeExecute = [&](TObject *, std::string &sql, bool &omit) { omit = sql.find("(2)") != std::string::npos; };
  int steps = 0;
  while (s->ExecuteNext())
    ++steps;
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(ran, (std::vector<std::string>{"insert into US_NEXT values (1)"}));
  EXPECT_FALSE(c->InTransaction());
  EXPECT_EQ(CountOf(*c, "US_NEXT"), 1);
}

TEST(UniScriptRun, DelimiterAndCommitStatements) {
  auto c = NewTestConnection();
  auto s = NewScript(*c, "create table US_DELIM (ID integer)\n/\ninsert into US_DELIM values (1)\n/\ncommit\n/\n"
                         "insert into US_DELIM values (2)\n/\nselect * from NO_SUCH_TABLE\n/\n");
  s->SetDelimiter("/");
  EXPECT_THROW(s->Execute(), EUniError);
  // the commit in the script kept the first row; the failure undid the second
  EXPECT_EQ(CountOf(*c, "US_DELIM"), 1);
}
