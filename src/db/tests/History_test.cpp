// Change-history tables and their triggers.

#include <gtest/gtest.h>

#include "db/DBUtils.h"
#include "db/dm_Test.h"
#include "db/testing/AdministrationFixture.h"

class ChangeHistory : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    // A table of this test's own shape under the hour table's name: the administration's own
    // hour table makes way for it.
    if (TableExists("TBL_UREN"))
      Exec("drop table TBL_UREN");
    Exec("create table TBL_UREN (UR_ID integer not null primary key, UR_NAME varchar(30), UR_HOURS double "
         "precision, UR_DATE date, UR_FLOAT float, UR_MEMO blob sub_type 1)");
  }
  static std::string Trigger(const std::string &name) {
    return Scalar("select case rdb$trigger_inactive when 1 then 'off' else 'on' end from rdb$triggers where "
                  "rdb$trigger_name = '" + name + "'")
        .AsString();
  }
};

TEST_F(ChangeHistory, NamesFollowTheTable) {
  EXPECT_EQ(TDMTest::HistoryTableName("TBL_UREN"), "HIS_UREN");
  EXPECT_EQ(TDMTest::HistoryTableName("tbl_contract"), "HIS_CONTRACT");
  EXPECT_EQ(TDMTest::HistoryTableName("plain"), "HIS_PLAIN");
  EXPECT_EQ(TDMTest::TriggerBaseName("TBL_" + std::string(30, 'A')), std::string(27, 'A'));
}

TEST_F(ChangeHistory, TriggersRecordEveryChange) {
  TDMTest dm;
  dm.CreateHistoryTable("tbl_uren", true, false, false, false);
  EXPECT_TRUE(TableExists("HIS_UREN"));
  for (const char *t : {"UREN_H_I", "UREN_H_U", "UREN_H_D"})
    EXPECT_EQ(Trigger(t), "on") << t;
  EXPECT_FALSE(FieldExists("HIS_UREN", "UR_FLOAT"));
  EXPECT_TRUE(FieldExists("HIS_UREN", "UR_MEMO"));

  Exec("insert into TBL_UREN (UR_ID, UR_NAME, UR_HOURS) values (1, 'before', 8)");
  Exec("update TBL_UREN set UR_NAME = 'after' where UR_ID = 1");
  Exec("delete from TBL_UREN where UR_ID = 1");
  EXPECT_EQ(Scalar("select UR_NAME from HIS_UREN where CHANGE_ACTION = 'insert'").AsString(), "before");
  EXPECT_EQ(Scalar("select UR_NAME from HIS_UREN where CHANGE_ACTION = 'update'").AsString(), "before");
  EXPECT_EQ(Scalar("select UR_NAME from HIS_UREN where CHANGE_ACTION = 'delete'").AsString(), "after");
  EXPECT_EQ(Scalar("select count(*) from HIS_UREN where CHANGE_USER is not null and CHANGE_TRANSACTION > 0")
                .AsInteger(),
            3);
}

TEST_F(ChangeHistory, DisableSyncAndRemove) {
  TDMTest dm;
  dm.CreateHistoryTable("TBL_UREN", true, false, false, false);
  dm.CreateHistoryTable("TBL_UREN", false, false, true, false);
  EXPECT_EQ(Trigger("UREN_H_U"), "off");
  Exec("delete from HIS_UREN");
  Exec("insert into TBL_UREN (UR_ID, UR_NAME) values (2, 'quiet')");
  EXPECT_EQ(Scalar("select count(*) from HIS_UREN").AsInteger(), 0);

  Exec("alter table TBL_UREN add UR_EXTRA integer");
  dm.UpdateAllHistoryTables();
  EXPECT_EQ(Trigger("UREN_H_U"), "on");
  EXPECT_TRUE(FieldExists("HIS_UREN", "UR_EXTRA"));
  Exec("update TBL_UREN set UR_EXTRA = 5 where UR_ID = 2");
  EXPECT_EQ(Scalar("select count(*) from HIS_UREN where CHANGE_ACTION = 'update'").AsInteger(), 1);

  dm.CreateHistoryTable("TBL_UREN", false, true, true, false);
  EXPECT_FALSE(TableExists("HIS_UREN"));
  EXPECT_FALSE(TriggerExists("UREN_H_I"));
  Exec("delete from TBL_UREN");
}

TEST_F(ChangeHistory, DisablingWithoutHistoryCreatesNothing) {
  Exec("create table TBL_QUIET (Q_ID integer)");
  TDMTest dm;
  dm.CreateHistoryTable("TBL_QUIET", false, false, true, false);
  EXPECT_FALSE(TableExists("HIS_QUIET"));
  dm.CreateHistoryTable("HIS_QUIET", true, false, false, false);
  EXPECT_FALSE(TableExists("HIS_HIS_QUIET"));
  dm.CreateHistoryTable("TBL_QUIET", true, false, false, false);
  EXPECT_TRUE(TableExists("HIS_QUIET"));
}
