// Saving a data set's work: post with AfterPost set aside, apply in one transaction, and how a
// failure reaches the caller or the user.

#include <gtest/gtest.h>

#include "core/objects/docUserMessaging.h"
#include "db/AlgDb.h"
#include "db/DBHooks.h"
#include "db/DM_Quorvanel.h"
#include "db/testing/AdministrationFixture.h"

namespace {

struct RecordedMessages : IdocUserMessagePresenter {
  std::vector<std::string> Texts;
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(message->Text());
  }
};

class Saving : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table T_SAVE (S_ID integer not null primary key, S_NAME varchar(20))");
  }
  void SetUp() override {
    Exec("delete from T_SAVE");
    Exec("insert into T_SAVE values (1, 'een')");
    SetUserMessagePresenter(&Messages);
    tl::db::SetTranslateUserMessageHook([](const std::string &t) { return "[" + t + "]"; });
  }
  void TearDown() override {
    SetUserMessagePresenter(nullptr);
    tl::db::SetTranslateUserMessageHook(nullptr);
  }
  std::unique_ptr<TUniQvQuery> Live() {
    auto q = NewQuery();
    q->SetRequestLive(true);
    q->SetCachedUpdates(true);
    q->SQL()->SetText("select * from T_SAVE order by S_ID");
    q->Open();
    return q;
  }
  RecordedMessages Messages;
};

} // namespace

TEST_F(Saving, AfterPostIsSetAsideWhileSavingAndBackAfterwards) {
  auto q = Live();
  int afterPosts = 0;
  q->AfterPost = [&](TDataSet *) { ++afterPosts; };
  q->Edit();
  q->FieldByName("S_NAME")->SetAsString("one");
  EXPECT_TRUE(tl::db::PostAndApplyUpdates(Connection(), q.get(), tl::db::TSaveFailure::Raise));
  EXPECT_EQ(afterPosts, 0);
  EXPECT_EQ(Scalar("select S_NAME from T_SAVE where S_ID = 1").AsString(), "one");
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_FALSE(Connection().InTransaction());
  q->Edit();
  q->Post();
  EXPECT_EQ(afterPosts, 1); // the handler is back
  EXPECT_FALSE(tl::db::PostAndApplyUpdates(Connection(), nullptr, tl::db::TSaveFailure::Raise));
}

// Every way a save fails, through every caller: the failure is raised or told (translated, once),
// nothing is written, and what the user did is kept.
TEST_F(Saving, AFailedSaveLosesNothingAndIsRaisedOrToldAsTheCallerChose) {
  enum class Failing { Post, Apply };
  enum class Caller { RoutineRaise, RoutineTell, PostInTransaction, ApplyDataSetUpdates, ModuleApplyUpdates };
  struct Case {
    Failing What;
    Caller Who;
    bool Raises;
  };
  const Case cases[] = {
      {Failing::Post, Caller::RoutineRaise, true},       {Failing::Apply, Caller::RoutineRaise, true},
      {Failing::Post, Caller::RoutineTell, false},       {Failing::Apply, Caller::RoutineTell, false},
      {Failing::Post, Caller::PostInTransaction, true},  {Failing::Apply, Caller::PostInTransaction, true},
      {Failing::Post, Caller::ApplyDataSetUpdates, false}, {Failing::Apply, Caller::ApplyDataSetUpdates, false},
      {Failing::Post, Caller::ModuleApplyUpdates, false},  {Failing::Apply, Caller::ModuleApplyUpdates, false},
  };
  TDMQuorvanel dm;
  for (const Case &c : cases) {
    const std::string label = std::to_string(static_cast<int>(c.What)) + "/" + std::to_string(static_cast<int>(c.Who));
    Exec("delete from T_SAVE where S_ID <> 1");
    Messages.Texts.clear();
    auto q = Live();
    if (c.What == Failing::Post) {
      q->BeforePost = [](TDataSet *) { throw EDatabaseError("Naam ontbreekt"); };
      q->Edit();
      q->FieldByName("S_NAME")->SetAsString("getypt");
    } else {
      for (int id : {5, 1}) { // 1 clashes when applied, after 5 was written
        q->Append();
        q->FieldByName("S_ID")->SetAsInteger(id);
        q->Post();
      }
    }
    auto run = [&]() -> bool {
      switch (c.Who) {
      case Caller::RoutineRaise:
        return tl::db::PostAndApplyUpdates(Connection(), q.get(), tl::db::TSaveFailure::Raise);
      case Caller::RoutineTell:
        return tl::db::PostAndApplyUpdates(Connection(), q.get(), tl::db::TSaveFailure::Tell);
      case Caller::PostInTransaction:
        return PostInTransaction(DefaultDatabaseName, q.get());
      case Caller::ApplyDataSetUpdates:
        return ApplyDataSetUpdates(DefaultDatabaseName, q.get());
      case Caller::ModuleApplyUpdates:
        return dm.ApplyUpdates(q.get());
      }
      return true;
    };
    if (c.Raises) {
      EXPECT_THROW(run(), std::exception) << label;
      EXPECT_TRUE(Messages.Texts.empty()) << label;
    } else {
      EXPECT_FALSE(run()) << label;
      ASSERT_EQ(Messages.Texts.size(), 1u) << label;
      EXPECT_EQ(Messages.Texts[0].front(), '[') << label; // translated
      if (c.What == Failing::Post) {
        EXPECT_EQ(Messages.Texts[0], "[Naam ontbreekt]") << label;
      }
    }
    EXPECT_FALSE(Connection().InTransaction()) << label;
    EXPECT_EQ(Scalar("select count(*) from T_SAVE").AsInteger(), 1) << label;
    EXPECT_EQ(Scalar("select S_NAME from T_SAVE where S_ID = 1").AsString(), "een") << label;
    if (c.What == Failing::Post) {
      EXPECT_EQ(q->State(), dsEdit) << label;
      EXPECT_EQ(q->FieldByName("S_NAME")->AsString(), "getypt") << label;
    } else {
      EXPECT_TRUE(q->UpdatesPending()) << label;
    }
  }
}

TEST_F(Saving, ASaveInsideTheCallersTransactionIsCommittedByTheCaller) {
  auto q = Live();
  q->Edit();
  q->FieldByName("S_NAME")->SetAsString("binnen");
  Connection().StartTransaction();
  EXPECT_TRUE(ApplyDataSetUpdates(DefaultDatabaseName, q.get()));
  EXPECT_TRUE(Connection().InTransaction());
  Connection().Rollback();
  EXPECT_EQ(Scalar("select S_NAME from T_SAVE where S_ID = 1").AsString(), "een");
}
