// Splitting scripts into statements.

#include <gtest/gtest.h>

#include "platform/unidac/SqlScript.h"

using namespace tl::fb;

namespace {

std::vector<std::string> Texts(const std::vector<ScriptStatement> &v) {
  std::vector<std::string> out;
  for (const auto &s : v)
    out.push_back(s.Text);
  return out;
}

} // namespace

TEST(ScriptSplitting, TerminatorsCommentsAndLiterals) {
  struct Case {
    const char *script;
    std::vector<std::string> expected;
  } cases[] = {
      {"select 1 from a; select 2 from b;", {"select 1 from a", "select 2 from b"}},
      {"insert into t values ('a;b');\ninsert into t values (\"c;d\")", {"insert into t values ('a;b')", "insert into t values (\"c;d\")"}},
      {"insert into t values ('it''s;');", {"insert into t values ('it''s;')"}},
      {"-- leading; comment\nselect 1 from x; /* block ; comment */ ;", {"select 1 from x"}},
      {"select 1 /* inner; */ from x;", {"select 1 /* inner; */ from x"}},
      {"  ;  ; \n", {}},
      {"select 1 from x -- trailing; words\n;", {"select 1 from x -- trailing; words"}},
      {"update t set a = 1", {"update t set a = 1"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Texts(SplitScript(c.script)), c.expected) << c.script;
}

TEST(ScriptSplitting, SetTermChangesTheTerminatorForProcedureBodies) {
  const char *script = "create table T (A integer);\n"
                       "SET TERM ^ ;\n"
                       "create procedure P as\n"
                       "declare variable x integer;\n"
                       "begin\n"
                       "  x = 1; -- body keeps its ; and comments\n"
                       "end^\n"
                       "set term ;^\n"
                       "insert into T values (1);\n";
  auto stmts = SplitScript(script);
  ASSERT_EQ(stmts.size(), 3u);
  EXPECT_EQ(stmts[0].Text, "create table T (A integer)");
  EXPECT_EQ(stmts[1].Text, "create procedure P as\ndeclare variable x integer;\nbegin\n"
                           "  x = 1; -- body keeps its ; and comments\nend");
  EXPECT_EQ(stmts[1].Line, 3);
  EXPECT_EQ(stmts[2].Text, "insert into T values (1)");
  EXPECT_EQ(stmts[2].Line, 9);
}

TEST(ScriptSplitting, MultiCharacterTerminatorAndGivenDelimiter) {
  auto a = SplitScript("set term !! ;\nselect 1 from x!!select 2 from y!!");
  EXPECT_EQ(Texts(a), (std::vector<std::string>{"select 1 from x", "select 2 from y"}));
  auto b = SplitScript("select 1 from x; still one\n/\nselect 2 from y", "/");
  EXPECT_EQ(Texts(b), (std::vector<std::string>{"select 1 from x; still one", "select 2 from y"}));
}

TEST(ScriptSplitting, ClientCommandsAreRecognised) {
  auto s = SplitScript("SET SQL DIALECT 1; set names UTF8; commit work; Rollback; set generator G to 5; "
                       "commit retain; set statistics index I;");
  ASSERT_EQ(s.size(), 7u);
  EXPECT_EQ(s[0].Kind, ScriptKind::ClientSetting);
  EXPECT_EQ(s[1].Kind, ScriptKind::ClientSetting);
  EXPECT_EQ(s[2].Kind, ScriptKind::Commit);
  EXPECT_EQ(s[3].Kind, ScriptKind::Rollback);
  EXPECT_EQ(s[4].Kind, ScriptKind::Sql);
  EXPECT_EQ(s[5].Kind, ScriptKind::Sql); // COMMIT RETAIN is not the plain command
  EXPECT_EQ(s[6].Kind, ScriptKind::Sql);
}
