// Scripts and report definitions reach the administration over the scripts' connection: the
// database itself refuses them the security tables, whatever statement they write.

#include <gtest/gtest.h>

#include "db/ScriptConnection.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/unidac/Uni.h"

using tl::test::TAdministrationFixture;

namespace {

class ScriptDatabaseRights : public TAdministrationFixture {
protected:
  static bool Refused(const std::string &sql) {
    try {
      tl::db::ScriptConnection().ExecSQL(sql);
      return false;
    } catch (const EDatabaseError &) {
      return true;
    }
  }
};

} // namespace

TEST_F(ScriptDatabaseRights, SecurityTablesAndViewsOverThemAreRefused) {
  Exec("insert into TBL_INSTELLINGEN (INS_DESCRIPTION, INS_VALUE, INS_MODULE) values ('MailWachtwoord', 'geheim', 0)");
  const std::string before = Scalar("select count(*) from TBL_INSTELLINGEN").AsString();
  const char *const statements[] = {
      "select INS_VALUE from TBL_INSTELLINGEN",
      "update TBL_INSTELLINGEN set INS_VALUE = 'x'",
      "delete from TBL_INSTELLINGEN",
      "create view VW_STOLEN (V) as select INS_VALUE from TBL_INSTELLINGEN",
      "execute block as begin delete from TBL_INSTELLINGEN; end",
      "grant select on TBL_INSTELLINGEN to user TL_SCRIPT",
      "drop table TBL_DESCRIPTIONS",
      "update TBL_VERSION set VER_VERSION = 0",
      "delete from TBL_LOG",
  };
  for (const char *sql : statements) {
    SCOPED_TRACE(sql);
    EXPECT_TRUE(Refused(sql));
  }
  EXPECT_EQ(before, Scalar("select count(*) from TBL_INSTELLINGEN").AsString());
  EXPECT_EQ("geheim", Scalar("select INS_VALUE from TBL_INSTELLINGEN where INS_DESCRIPTION = 'MailWachtwoord'").AsString());
  EXPECT_EQ(0, Scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VW_STOLEN'").AsInteger());
}

TEST_F(ScriptDatabaseRights, BusinessTablesAreReadAndWritten) {
  TUniQvConnection &c = tl::db::ScriptConnection();
  c.ExecSQL("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('TEST', '1', 'door een script')");
  EXPECT_EQ(1, Scalar("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'TEST'").AsInteger());
  TUniQuery q;
  q.SetConnection(&c);
  q.SQL()->SetText("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'TEST'");
  q.Open();
  EXPECT_EQ("door een script", q.Fields()[0]->AsString());
}

TEST_F(ScriptDatabaseRights, AFailedRunRollsBackAndAGoodOneCommits) {
  for (bool ok : {false, true}) {
    tl::db::BeginScriptRun();
    tl::db::ScriptConnection().ExecSQL(
        "insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('RUN', '1', 'run')");
    tl::db::BeginScriptRun(); // a handler called inside the run joins it
    tl::db::EndScriptRun(true);
    tl::db::EndScriptRun(ok);
    EXPECT_EQ(ok ? 1 : 0, Scalar("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'RUN'").AsInteger());
  }
}
