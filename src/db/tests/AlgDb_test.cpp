// Next keys, free key values, numbering a new record and applying changes in a transaction.

#include <gtest/gtest.h>

#include "core/objects/docUserMessaging.h"
#include "db/AlgDb.h"
#include "db/testing/AdministrationFixture.h"

namespace {

struct RecordedMessages : IdocUserMessagePresenter {
  std::vector<std::string> Texts;
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(message->Text());
  }
};

class KeyHelpers : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table T_ALG (A_ID integer not null primary key, A_NAME varchar(20), A_CODE integer)");
  }
  void SetUp() override { Exec("delete from T_ALG"); }
  std::unique_ptr<TUniQvQuery> Live() {
    auto q = NewQuery();
    q->SetRequestLive(true);
    q->SQL()->SetText("select * from T_ALG order by A_ID");
    q->Open();
    return q;
  }
};

} // namespace

TEST_F(KeyHelpers, NextMaxIdIsOneOnEmptyTableElseMaximumPlusOne) {
  EXPECT_EQ(NextMaxId(DefaultDatabaseName, "T_ALG", "A_ID"), 1);
  Exec("insert into T_ALG values (41, 'a', 1)");
  Exec("insert into T_ALG values (7, 'b', 2)");
  EXPECT_EQ(NextMaxId(DefaultDatabaseName, "t_alg", "a_id"), 42);
}

TEST_F(KeyHelpers, KeyValueUnusedComparesAsParameter) {
  Exec("insert into T_ALG values (3, 'x''y', 1)");
  EXPECT_FALSE(KeyValueUnused(DefaultDatabaseName, "T_ALG", "A_ID", 3));
  EXPECT_TRUE(KeyValueUnused(DefaultDatabaseName, "T_ALG", "A_ID", 4));
  EXPECT_FALSE(KeyValueUnused(DefaultDatabaseName, "T_ALG", "A_NAME", std::string("x'y")));
  EXPECT_TRUE(KeyValueUnused(DefaultDatabaseName, "T_ALG", "A_NAME", std::string("x' or 1=1 --")));
}

TEST_F(KeyHelpers, NamesThatAreNoIdentifiersAreRefusedBeforeAnyStatement) {
  Exec("insert into T_ALG values (1, 'a', 1)");
  const char *bad[] = {"", "T_ALG; delete from T_ALG", "T_ALG where 1=0", "1T", "T-ALG", "\"T_ALG\"", "A_ID)"};
  for (const char *name : bad) {
    EXPECT_THROW(NextMaxId(DefaultDatabaseName, name, "A_ID"), EDatabaseError) << name;
    EXPECT_THROW(NextMaxId(DefaultDatabaseName, "T_ALG", name), EDatabaseError) << name;
    EXPECT_THROW(KeyValueUnused(DefaultDatabaseName, "T_ALG", name, 1), EDatabaseError) << name;
  }
  EXPECT_EQ(Scalar("select count(*) from T_ALG").AsInteger(), 1);
}

TEST_F(KeyHelpers, AssignNextMaxIdNumbersAndFillsTheNewRecord) {
  Exec("insert into T_ALG values (9, 'a', 1)");
  auto q = NewQuery();
  TUniQvTable table;
  table.SetDatabaseName(DefaultDatabaseName);
  table.SetTableName("T_ALG");
  TStringList values;
  values.Add("A_NAME=nieuw");
  values.Add("A_CODE=12");
  EXPECT_EQ(AssignNextMaxId(q.get(), &table, "A_ID", &values, true), 10);
  ASSERT_EQ(table.State(), dsInsert);
  EXPECT_EQ(table.FieldByName("A_ID")->AsInteger(), 10);
  table.Post();
  EXPECT_EQ(Scalar("select A_NAME || '/' || A_CODE from T_ALG where A_ID = 10").AsString(), "nieuw/12");
  // Without insert the table is left as it is: only the number is answered.
  EXPECT_EQ(AssignNextMaxId(q.get(), &table, "A_ID", nullptr, false), 11);
  EXPECT_EQ(table.State(), dsBrowse);
}

TEST_F(KeyHelpers, PostInTransactionAppliesPendingChanges) {
  Exec("insert into T_ALG values (1, 'one', 1)");
  auto q = Live();
  q->SetCachedUpdates(true);
  EXPECT_FALSE(PostInTransaction(DefaultDatabaseName, q.get())); // nothing to do
  q->Append();
  q->FieldByName("A_ID")->SetAsInteger(2);
  q->FieldByName("A_NAME")->SetAsString("two");
  q->Post();
  q->First();
  q->Edit();
  q->FieldByName("A_NAME")->SetAsString("een");
  EXPECT_FALSE(PostInTransaction("NoSuchConnection", q.get()));
  EXPECT_EQ(q->State(), dsEdit);
  EXPECT_TRUE(PostInTransaction(DefaultDatabaseName, q.get()));
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_FALSE(Connection().InTransaction());
  EXPECT_FALSE(tl::db::InTransactionFlag());
  EXPECT_EQ(Scalar("select list(A_NAME) from (select A_NAME from T_ALG order by A_ID)").AsString(), "een,two");
}

TEST_F(KeyHelpers, PostInTransactionRollsBackAFailedApplyAndRaises) {
  Exec("insert into T_ALG values (1, 'one', 1)");
  auto q = Live();
  q->SetCachedUpdates(true);
  for (int id : {5, 1}) { // 1 clashes when applied, after 5 was written
    q->Append();
    q->FieldByName("A_ID")->SetAsInteger(id);
    q->FieldByName("A_NAME")->SetAsString("new");
    q->Post();
  }
  EXPECT_THROW(PostInTransaction(DefaultDatabaseName, q.get()), EDatabaseError);
  EXPECT_FALSE(Connection().InTransaction());
  EXPECT_FALSE(tl::db::InTransactionFlag());
  EXPECT_EQ(Scalar("select count(*) from T_ALG").AsInteger(), 1);
  EXPECT_TRUE(q->UpdatesPending());
}

TEST_F(KeyHelpers, PostInTransactionThatCannotStartKeepsTheChangesAndTells) {
  auto q = Live();
  q->SetCachedUpdates(true);
  q->Append();
  q->FieldByName("A_ID")->SetAsInteger(3);
  q->Post();
  RecordedMessages messages;
  SetUserMessagePresenter(&messages);
  Connection().StartTransaction(); // someone else's transaction is active
  const bool result = PostInTransaction(DefaultDatabaseName, q.get());
  Connection().Rollback();
  SetUserMessagePresenter(nullptr);
  EXPECT_FALSE(result);
  EXPECT_TRUE(q->UpdatesPending());
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], "Start transaction failed");
  EXPECT_EQ(Scalar("select count(*) from T_ALG").AsInteger(), 0);
  // Nothing the user typed was thrown away: once the other work is done, the save goes through.
  EXPECT_TRUE(PostInTransaction(DefaultDatabaseName, q.get()));
  EXPECT_EQ(Scalar("select count(*) from T_ALG where A_ID = 3").AsInteger(), 1);
}
