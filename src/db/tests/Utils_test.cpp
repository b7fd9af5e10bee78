// Query creation, one-value reads, generators, next keys and metadata questions.

#include <gtest/gtest.h>

#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"

class DatabaseUtilities : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table T_KEYS (K_ID integer not null primary key, K_NAME varchar(20), K_CODE integer)");
    Exec("create index IDX_KEYS_A on T_KEYS (K_NAME, K_CODE)");
    Exec("create generator GN_X");
  }
};

TEST_F(DatabaseUtilities, NewQueryBindsByLogicalName) {
  auto q = NewQuery("quorvanel");
  EXPECT_EQ(q->Connection(), &Connection());
  EXPECT_EQ(NewQuery("unknown")->Connection(), nullptr);
}

TEST_F(DatabaseUtilities, RunRoutinesAnswerZeroOrOne) {
  EXPECT_EQ(ExecSQLOnDatabase(DefaultDatabaseName, "delete from T_KEYS"), 0);
  EXPECT_EQ(ExecSQLOnDatabase(DefaultDatabaseName, "delete from NO_SUCH_TABLE"), 1);
  TParams params;
  params.CreateParam(ftString, "NAME")->SetAsString("o'neil \"x\"");
  EXPECT_EQ(ExecSQLOnDatabase(DefaultDatabaseName, "insert into T_KEYS values (1, :NAME, 3)", &params), 0);
  EXPECT_EQ(LookupFieldValue("T_KEYS", "K_NAME", "K_ID = 1").AsString(), "o'neil \"x\"");
  EXPECT_EQ(LookupFieldValue("T_KEYS", "K_NAME", "K_ID = 99").AsString(), "");
  EXPECT_TRUE(SelectSingleValue("select K_NAME from T_KEYS where K_ID = 99").IsEmpty());
  auto q = NewQuery();
  EXPECT_EQ(OpenQuerySQL(q.get(), "select * from T_KEYS"), 0);
  EXPECT_EQ(OpenQuerySQL(q.get(), "select * from NOPE"), 1);
  EXPECT_EQ(ExecQryForLogDbMon("marker \" ' text"), 0);
  EXPECT_EQ(RecordCountOf(DefaultDatabaseName, "select * from T_KEYS"), 1);
  EXPECT_TRUE(HasRecords(DefaultDatabaseName, "select * from T_KEYS"));
}

TEST_F(DatabaseUtilities, GeneratorsAndNextKeys) {
  SetGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_X", 10);
  EXPECT_EQ(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_X", 5), 15);
  EXPECT_EQ(CurrentGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_X"), 15);
  EXPECT_EQ(NextGeneratorValue(2, DefaultDatabaseName, "GN_X", 1), -1);
  EXPECT_EQ(CurrentGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_X"), 15);
  Exec("delete from T_KEYS");
  auto q = NewQuery();
  EXPECT_EQ(NextId(q.get(), "T_KEYS", "K_ID"), 1);
  Exec("insert into T_KEYS values (41, 'a', 1)");
  EXPECT_EQ(NextId(q.get(), "T_KEYS", "K_ID"), 42);
  UpdateGenerator(dbkFirebird, DefaultDatabaseName, "T_KEYS", "K_ID", "GN_X");
  EXPECT_EQ(CurrentGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_X"), 41);
  EXPECT_THROW(SetGeneratorValue(dbkSqlServer, DefaultDatabaseName, "GN_X", 1), Exception);
}

TEST_F(DatabaseUtilities, MetadataQuestions) {
  EXPECT_TRUE(TableExists(" tbl_log "));
  EXPECT_TRUE(ViewExists("TBL_LOG"));
  EXPECT_FALSE(TableExists("TBL_NOPE"));
  EXPECT_TRUE(FieldExists("tbl_log", "log_text"));
  EXPECT_FALSE(FieldExists("tbl_log", "log_nope"));
  EXPECT_TRUE(ConstraintExists("tbl_log", "pk_tbl_log"));
  EXPECT_TRUE(GeneratorExists("gn_log"));
  EXPECT_TRUE(IndexExists("idx_tbl_log_date"));
  EXPECT_TRUE(TriggerExists("tbl_log_bi"));
  EXPECT_FALSE(ProcedureExists("nope"));
  EXPECT_FALSE(TableExists("x' or '1'='1"));
  std::string index = "unchanged";
  EXPECT_TRUE(FindIndexOnFields("T_KEYS", "K_NAME,K_CODE", index));
  EXPECT_EQ(index, "IDX_KEYS_A");
  Exec("create index IDX_KEYS_B on T_KEYS (K_CODE, K_NAME)");
  index = "unchanged";
  EXPECT_FALSE(FindIndexOnFields("T_KEYS", "K_NAME,K_CODE", index));
  EXPECT_EQ(index, "unchanged");
  EXPECT_FALSE(UsesOrganizationUnits());
  EXPECT_TRUE(SettingMissing("Nothing", 1));
  EXPECT_FALSE(RecordMissing(1, "ZZZ_ID", "ZZZ_BIJSLUITTABEL"));
}

TEST_F(DatabaseUtilities, ConcatAndLookupLists) {
  Exec("delete from T_KEYS");
  Exec("insert into T_KEYS values (1, 'a', 1)");
  Exec("insert into T_KEYS values (2, null, 2)");
  Exec("insert into T_KEYS values (3, ' b ', 3)");
  Exec("insert into T_KEYS values (4, 'a', 4)");
  auto q = NewQuery();
  q->SQL()->SetText("select * from T_KEYS order by K_ID");
  q->Open();
  q->Locate("K_ID", Variant(3));
  EXPECT_EQ(ConcatFieldValues(q.get(), "K_NAME", ','), "a, b ,a");
  EXPECT_EQ(q->FieldByName("K_ID")->AsInteger(), 3);
  q->Close();
  EXPECT_EQ(ConcatFieldValues(q.get(), "K_NAME", ','), "");

  auto list = LoadLookupList(DefaultDatabaseName, "T_KEYS", "K_NAME", "K_ID", "K_ID > 1", true, true);
  ASSERT_EQ(list->Count(), 3); // "", "A", "B"
  EXPECT_EQ(list->Strings(2), "B");
  EXPECT_EQ(LookupListKey(*list, 2), 3);
}

TEST_F(DatabaseUtilities, OpenInterbaseConnectionByPath) {
  auto c = OpenInterbaseConnection("PreviousYear", "", "Linux", false, "", "SYSDBA", "");
  EXPECT_EQ(c, nullptr); // no such database: told, nothing registered
  EXPECT_EQ(FindConnection("PreviousYear"), nullptr);
  EXPECT_THROW(OpenInterbaseConnection("x.fdb", "/tmp", "Linux", true, "/no/such/logon.ini", "", ""), Exception);
  std::string folder = DatabasePath().substr(0, DatabasePath().rfind('/'));
  std::string name = DatabasePath().substr(folder.size() + 1);
  // A second connection to this suite's database under another logical name.
  auto second = OpenInterbaseConnection(name, folder, "Linux", false, "", "SYSDBA", "");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->Connected());
  EXPECT_EQ(FindConnection(name), second.get());
  EXPECT_EQ(second->DriverName(), "INTRBASE");
}
