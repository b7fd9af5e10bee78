// Writing many rows: one transaction around a prepared statement, seen from a second connection.

#include <gtest/gtest.h>

#include "db/DbTransaction.h"
#include "db/testing/AdministrationFixture.h"

namespace {

class WriteLoops : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table T_LOOP (L_ID integer not null primary key, L_TEXT varchar(20))");
  }
  void SetUp() override {
    Exec("delete from T_LOOP");
    // Another user of the same database, on a connection of its own.
    Other = std::make_unique<TUniQvConnection>();
    Other->SetProviderName("InterBase");
    Other->SetDatabase(DatabasePath());
    Other->SetUsername("SYSDBA");
    Other->SetLoginPrompt(false);
    Other->Connect();
  }
  int RowsSeenByOther() {
    TUniQuery q;
    q.SetConnection(Other.get());
    q.SQL()->SetText("select count(*) from T_LOOP");
    q.Open();
    return q.Fields()[0]->AsInteger();
  }
  std::unique_ptr<TUniQvConnection> Other;
};

constexpr int Rows = 2000;

} // namespace

TEST_F(WriteLoops, ALoopOfInsertsIsOneTransaction) {
  int seenMidway = -1;
  {
    tl::db::TTransactionScope transaction;
    EXPECT_TRUE(transaction.Owns());
    tl::db::TPreparedStatement insert("insert into T_LOOP (L_ID, L_TEXT) values (:ID, :T)");
    for (int i = 1; i <= Rows; ++i) {
      insert.Execute({{"ID", i}, {"T", "rij " + std::to_string(i)}});
      EXPECT_EQ(insert.RowsAffected(), 1);
      if (i == Rows / 2)
        seenMidway = RowsSeenByOther();
    }
    EXPECT_EQ(RowsSeenByOther(), 0);
    transaction.Commit();
  }
  EXPECT_EQ(seenMidway, 0);
  EXPECT_EQ(RowsSeenByOther(), Rows);
  EXPECT_FALSE(Connection().InTransaction());
  EXPECT_EQ(Scalar("select L_TEXT from T_LOOP where L_ID = 1234").AsString(), "rij 1234");
}

TEST_F(WriteLoops, AFailureMidwayRollsBackEveryRow) {
  Exec("insert into T_LOOP values (1500, 'er al')");
  try {
    tl::db::TTransactionScope transaction;
    tl::db::TPreparedStatement insert("insert into T_LOOP (L_ID) values (:ID)");
    for (int i = 1; i <= Rows; ++i) {
      insert.Param("ID").SetValue(i);
      insert.Execute();
    }
    transaction.Commit();
    FAIL() << "the duplicate key should have stopped the loop";
  } catch (const EDatabaseError &) {
  }
  EXPECT_FALSE(Connection().InTransaction());
  EXPECT_EQ(RowsSeenByOther(), 1);
  EXPECT_EQ(Scalar("select count(*) from T_LOOP").AsInteger(), 1);
}

TEST_F(WriteLoops, AScopeInsideAnotherJoinsIt) {
  {
    tl::db::TTransactionScope outer;
    {
      tl::db::TTransactionScope inner;
      EXPECT_FALSE(inner.Owns());
      tl::db::TPreparedStatement("insert into T_LOOP (L_ID) values (:ID)").Execute({{"ID", 1}});
      inner.Commit(); // leaves the commit to the outer scope
    }
    EXPECT_TRUE(Connection().InTransaction());
    EXPECT_EQ(RowsSeenByOther(), 0);
    // the outer scope ends without Commit: everything is rolled back
  }
  EXPECT_FALSE(Connection().InTransaction());
  EXPECT_EQ(Scalar("select count(*) from T_LOOP").AsInteger(), 0);
}

TEST_F(WriteLoops, WithoutAScopeEachRunCommitsOnItsOwn) {
  tl::db::TPreparedStatement insert("insert into T_LOOP (L_ID) values (:ID)");
  insert.Execute({{"ID", 1}});
  EXPECT_EQ(RowsSeenByOther(), 1);
  EXPECT_THROW(insert.Param("NOPE"), EDatabaseError);
  EXPECT_THROW(tl::db::TTransactionScope("NoSuchDatabase"), EDatabaseError);
}
