// Two users on one row: how the update mode finds the row as it was read, what a post over
// another user's change does, waiting for a row another transaction holds, and the thread a
// connection belongs to.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "UniTestSupport.h"

using tl::test::CountOf;
using tl::test::NewTestConnection;
using tl::test::ScalarOf;

namespace {

class TwoUsersTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    auto c = NewTestConnection();
    c->ExecSQL("create table CC_ROW (ID integer not null primary key, NAME varchar(30), CITY varchar(30), "
               "AMOUNT numeric(9,2), RATE float, PRICE double precision, BIG numeric(18,4), VISIT_DAY date, "
               "NOTE blob sub_type 1, PHOTO blob sub_type 0, CODE char(4))");
  }

  void SetUp() override {
    FMine = NewTestConnection();
    FOther = NewTestConnection();
    FMine->ExecSQL("delete from CC_ROW");
    FMine->ExecSQL("insert into CC_ROW (ID, NAME, CITY, AMOUNT, RATE, PRICE, BIG, VISIT_DAY, NOTE, PHOTO, CODE) values "
                   "(1, 'Jansen', 'Utrecht', 12.34, 0.1, 1.0 / 3.0, 123456.7891, '2026-03-01 13:45:12', "
                   "'notitie', 'beeld', 'AB')");
  }

  std::unique_ptr<TUniQuery> OpenRow(TUniConnection &c, TUpdateMode mode) {
    auto q = std::make_unique<TUniQuery>();
    q->SetConnection(&c);
    q->SQL()->SetText("select * from CC_ROW where ID = 1");
    q->SetUpdateMode(mode);
    q->Open();
    return q;
  }

  std::string Stored(const std::string &column) {
    Variant v = ScalarOf(*FMine, "select " + column + " from CC_ROW where ID = 1");
    return v.IsNullOrEmpty() ? "<null>" : v.AsString();
  }

  std::unique_ptr<TUniConnection> FMine, FOther;
};

struct ModeCase {
  TUpdateMode Mode;
  const char *OtherChanges; // the column the other user changed after we read the row
  bool Refused;
};

// Both users change NAME or the other changes CITY; which posts are refused per mode.
TEST_F(TwoUsersTest, UpdateModeDecidesWhetherAPostOverAnotherUsersChangeIsRefused) {
  const ModeCase cases[] = {
      {upWhereKeyOnly, "NAME", false}, {upWhereKeyOnly, "CITY", false}, {upWhereChanged, "NAME", true},
      {upWhereChanged, "CITY", false}, {upWhereAll, "NAME", true},      {upWhereAll, "CITY", true},
  };
  for (const ModeCase &c : cases) {
    SCOPED_TRACE(std::string("mode ") + std::to_string(c.Mode) + ", other changes " + c.OtherChanges);
    SetUp();
    auto q = OpenRow(*FMine, c.Mode);
    FOther->ExecSQL(std::string("update CC_ROW set ") + c.OtherChanges + " = 'van de ander' where ID = 1");
    q->Edit();
    q->FieldByName("NAME")->SetAsString("van mij");
    if (c.Refused) {
      EXPECT_THROW(q->Post(), ERecordChanged);
      // nothing written, the other's change kept, the edit kept with what was typed
      EXPECT_EQ(Stored(c.OtherChanges), "van de ander");
      EXPECT_EQ(q->State(), dsEdit);
      EXPECT_EQ(q->FieldByName("NAME")->AsString(), "van mij");
    } else {
      q->Post();
      EXPECT_EQ(Stored("NAME"), "van mij");
    }
  }
}

TEST_F(TwoUsersTest, ARefusedPostCanBeRedoneAfterReadingTheRowAgain) {
  auto q = OpenRow(*FMine, upWhereAll);
  FOther->ExecSQL("update CC_ROW set CITY = 'Gent' where ID = 1");
  q->Edit();
  q->FieldByName("NAME")->SetAsString("Pietersen");
  EXPECT_THROW(q->Post(), ERecordChanged);
  q->Cancel();
  q->Refresh();
  EXPECT_EQ(q->FieldByName("CITY")->AsString(), "Gent");
  q->Edit();
  q->FieldByName("NAME")->SetAsString("Pietersen");
  q->Post();
  EXPECT_EQ(Stored("NAME"), "Pietersen");
  EXPECT_EQ(Stored("CITY"), "Gent");
}

TEST_F(TwoUsersTest, DeleteOfARowAnotherUserChangedOrDeletedIsRefused) {
  auto q = OpenRow(*FMine, upWhereAll);
  FOther->ExecSQL("update CC_ROW set CITY = 'Gent' where ID = 1");
  EXPECT_THROW(q->Delete(), ERecordChanged);
  EXPECT_EQ(CountOf(*FMine, "CC_ROW"), 1);
  EXPECT_EQ(q->RecordCount(), 1);

  auto k = OpenRow(*FMine, upWhereKeyOnly);
  FOther->ExecSQL("delete from CC_ROW");
  EXPECT_THROW(k->Delete(), ERecordChanged);
}

// Values that do not survive a careless round trip: nulls, padded text, a float, a scaled numeric, a double
// that has no exact decimal form, a date with a time, blobs. Reading and posting a row
// unchanged elsewhere must find it in every mode.
TEST_F(TwoUsersTest, EveryKindOfColumnFindsItsOwnRowAgain) {
  FMine->ExecSQL("insert into CC_ROW (ID) values (2)"); // a row of nulls beside the full one
  for (TUpdateMode mode : {upWhereAll, upWhereChanged}) {
    for (int id : {1, 2}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", row " + std::to_string(id));
      auto q = std::make_unique<TUniQuery>();
      q->SetConnection(FMine.get());
      q->SQL()->SetText("select * from CC_ROW where ID = " + std::to_string(id));
      q->SetUpdateMode(mode);
      q->Open();
      for (const char *column : {"NAME", "CODE", "AMOUNT", "RATE", "PRICE", "BIG", "VISIT_DAY", "NOTE", "PHOTO"}) {
        // each change compares the value as read in its own update (upWhereChanged)
        q->Edit();
        Variant old = q->FieldByName(column)->Value();
        if (std::string(column) == "CODE") // read back padded to its length
          q->FieldByName(column)->SetAsString(!old.IsNullOrEmpty() && old.AsString().rfind("AB", 0) == 0 ? "CD" : "AB");
        else if (std::string(column) == "NOTE" || std::string(column) == "PHOTO" || std::string(column) == "NAME")
          q->FieldByName(column)->SetAsString(old.IsNullOrEmpty() ? "nieuw" : old.AsString() + "+");
        else if (std::string(column) == "VISIT_DAY")
          q->FieldByName(column)->SetAsDateTime(old.IsNullOrEmpty() ? 46000.5 : old.AsDateTime() + 1);
        else
          q->FieldByName(column)->SetAsFloat(old.IsNullOrEmpty() ? 7.25 : old.AsFloat() * 2);
        ASSERT_NO_THROW(q->Post()) << column;
      }
    }
  }
  EXPECT_DOUBLE_EQ(ScalarOf(*FMine, "select AMOUNT from CC_ROW where ID = 1").AsFloat(), 12.34 * 4);
  EXPECT_DOUBLE_EQ(ScalarOf(*FMine, "select RATE from CC_ROW where ID = 1").AsFloat(), double(0.1f) * 4);
  EXPECT_EQ(Stored("NOTE"), "notitie++");
}

TEST_F(TwoUsersTest, AChangedBlobIsComparedWhenTheWriteChangesItToo) {
  auto q = OpenRow(*FMine, upWhereAll);
  FOther->ExecSQL("update CC_ROW set NOTE = 'notitie van de ander' where ID = 1");
  q->Edit();
  q->FieldByName("NOTE")->SetAsString("mijn notitie");
  EXPECT_THROW(q->Post(), ERecordChanged);
  EXPECT_EQ(Stored("NOTE"), "notitie van de ander");

  // a write that leaves the blob alone cannot lose the other's blob and is not refused for it
  q->Cancel();
  q->Refresh();
  FOther->ExecSQL("update CC_ROW set PHOTO = 'ander beeld' where ID = 1");
  q->Edit();
  q->FieldByName("NAME")->SetAsString("Smit");
  q->Post();
  EXPECT_EQ(Stored("NAME"), "Smit");
  EXPECT_EQ(Stored("PHOTO"), "ander beeld");
}

// A trigger that changes the row as it is written: the record takes the stored values, so the
// next post of the same record finds its row; another user's change is still refused.
TEST_F(TwoUsersTest, ARowATriggerChangesOnUpdateIsFoundAgainByTheNextPost) {
  FMine->ExecSQL("create table CC_STAMPED (ID integer not null primary key, NAME varchar(30), EDITS integer)");
  FMine->ExecSQL("create trigger CC_STAMPED_BU for CC_STAMPED before update as begin "
                 "new.EDITS = coalesce(old.EDITS, 0) + 1; end");
  FMine->ExecSQL("insert into CC_STAMPED values (1, 'a', 0)");
  auto q = std::make_unique<TUniQuery>();
  q->SetConnection(FMine.get());
  q->SQL()->SetText("select * from CC_STAMPED");
  q->SetUpdateMode(upWhereAll);
  q->Open();
  for (const char *name : {"b", "c", "d"}) {
    q->Edit();
    q->FieldByName("NAME")->SetAsString(name);
    ASSERT_NO_THROW(q->Post()) << name;
  }
  EXPECT_EQ(q->FieldByName("EDITS")->AsInteger(), 3);
  FOther->ExecSQL("update CC_STAMPED set NAME = 'ander' where ID = 1");
  q->Edit();
  q->FieldByName("NAME")->SetAsString("e");
  EXPECT_THROW(q->Post(), ERecordChanged);
  EXPECT_EQ(ScalarOf(*FMine, "select NAME from CC_STAMPED").AsString(), "ander");
  q->Cancel();
  q->Close();
  FMine->ExecSQL("drop table CC_STAMPED");
}

TEST_F(TwoUsersTest, CachedUpdatesOverAnotherUsersChangeApplyNothing) {
  FMine->ExecSQL("insert into CC_ROW (ID, NAME) values (2, 'tweede')");
  auto q = std::make_unique<TUniQuery>();
  q->SetConnection(FMine.get());
  q->SQL()->SetText("select ID, NAME from CC_ROW order by ID");
  q->SetUpdateMode(upWhereAll);
  q->SetCachedUpdates(true);
  q->Open();
  q->Edit();
  q->FieldByName("NAME")->SetAsString("eerste nieuw");
  q->Post();
  q->Next();
  q->Edit();
  q->FieldByName("NAME")->SetAsString("tweede nieuw");
  q->Post();
  FOther->ExecSQL("update CC_ROW set NAME = 'ander' where ID = 2");
  EXPECT_THROW(q->ApplyUpdates(), ERecordChanged);
  EXPECT_TRUE(q->UpdatesPending());
  EXPECT_EQ(Stored("NAME"), "Jansen");
  EXPECT_EQ(ScalarOf(*FMine, "select NAME from CC_ROW where ID = 2").AsString(), "ander");
}

// The other user holds the row in an unfinished transaction.
TEST_F(TwoUsersTest, ARowHeldByAnotherTransactionWaitsTheLockTimeoutAndThenSaysSo) {
  for (int seconds : {0, 1}) {
    SCOPED_TRACE("lock timeout " + std::to_string(seconds));
    SetUp();
    FMine->DefaultTransaction()->SetLockTimeout(seconds);
    auto q = OpenRow(*FMine, upWhereAll);
    FOther->StartTransaction();
    FOther->ExecSQL("update CC_ROW set CITY = 'bezet' where ID = 1");
    q->Edit();
    q->FieldByName("NAME")->SetAsString("van mij");
    try {
      q->Post();
      ADD_FAILURE() << "post over a held row succeeded";
    } catch (const ERecordLocked &e) {
      EXPECT_EQ(e.Seconds(), seconds);
      EXPECT_NE(e.Message().find(std::to_string(seconds) + " seconden"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(q->State(), dsEdit);
    EXPECT_EQ(q->FieldByName("NAME")->AsString(), "van mij");
    FOther->Rollback(); // the other gives up: the row is as we read it and the post goes through
    q->Post();
    EXPECT_EQ(Stored("NAME"), "van mij");
    EXPECT_EQ(Stored("CITY"), "Utrecht");
  }
}

TEST_F(TwoUsersTest, ARowTheOtherCommitsWhileWeWaitIsRefusedAsChanged) {
  FMine->DefaultTransaction()->SetLockTimeout(60);
  auto q = OpenRow(*FMine, upWhereAll);
  // the other user is a thread of its own with its own connection
  std::atomic<bool> holding{false};
  std::string failure;
  std::thread other([&] {
    try {
      auto c = NewTestConnection();
      c->StartTransaction();
      c->ExecSQL("update CC_ROW set CITY = 'Brugge' where ID = 1");
      holding = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      c->Commit();
    } catch (const std::exception &e) {
      failure = e.what();
      holding = true;
    }
  });
  while (!holding)
    std::this_thread::yield();
  q->Edit();
  q->FieldByName("NAME")->SetAsString("van mij");
  // whether the post waited for the commit or came after it, the other's change wins
  EXPECT_THROW(q->Post(), ERecordChanged);
  other.join();
  EXPECT_EQ(failure, "");
  EXPECT_EQ(Stored("CITY"), "Brugge");
  EXPECT_EQ(Stored("NAME"), "Jansen");
  EXPECT_EQ(q->State(), dsEdit);
}

// ---- the thread a connection belongs to

// Runs f on a thread of its own and gives back the message of what it raised ("" when nothing).
template <class F> std::string OnOtherThread(F &&f) {
  std::string message = "";
  std::thread t([&] {
    try {
      f();
    } catch (const EDAError &e) {
      message = e.Message();
    } catch (const std::exception &e) {
      message = std::string("unexpected: ") + e.what();
    }
  });
  t.join();
  return message;
}

TEST(ConnectionThread, AConnectionRefusesUseFromAThreadThatDoesNotOwnIt) {
  auto c = NewTestConnection();
  c->SetName("Administratie");
  c->ExecSQL("create table CT_ROWS (ID integer not null primary key)");
  c->ExecSQL("insert into CT_ROWS values (1)");
  auto q = std::make_unique<TUniQuery>();
  q->SetConnection(c.get());
  q->SQL()->SetText("select * from CT_ROWS");
  TUniTransaction tr;
  tr.SetDefaultConnection(c.get());

  const std::pair<const char *, std::function<void()>> uses[] = {
      {"statement", [&] { c->ExecSQL("insert into CT_ROWS values (2)"); }},
      {"query", [&] { q->Open(); }},
      {"transaction", [&] { c->StartTransaction(); }},
      {"own transaction", [&] { tr.StartTransaction(); }},
      {"disconnect", [&] { c->Disconnect(); }},
      {"connect", [&] { c->Connect(); }},
  };
  for (const auto &[what, use] : uses) {
    std::string message = OnOtherThread(use);
    EXPECT_NE(message.find("'Administratie' is used from a thread that does not own it"), std::string::npos)
        << what << ": " << message;
  }
  // nothing happened: still connected, nothing written, usable on its own thread
  EXPECT_TRUE(c->Connected());
  EXPECT_FALSE(c->InTransaction());
  EXPECT_FALSE(tr.Active());
  EXPECT_EQ(CountOf(*c, "CT_ROWS"), 1);
  q->Open();
  EXPECT_EQ(q->RecordCount(), 1);
}

TEST(ConnectionThread, ADisconnectedConnectionPassesToTheThreadThatConnectsIt) {
  auto c = NewTestConnection();
  c->ExecSQL("create table CT_PASS (ID integer)");
  c->Disconnect();
  EXPECT_EQ(OnOtherThread([&] {
              c->Connect();
              c->ExecSQL("insert into CT_PASS values (1)");
              c->Disconnect();
            }),
            "");
  c->Connect();
  EXPECT_EQ(CountOf(*c, "CT_PASS"), 1);

  // connected by a worker that ended without letting go: not ours to use, but freed cleanly
  auto left = NewTestConnection(false);
  EXPECT_EQ(OnOtherThread([&] { left->Connect(); }), "");
  EXPECT_THROW(left->ExecSQL("insert into CT_PASS values (2)"), EDAError);
  EXPECT_NO_THROW(left.reset());
  EXPECT_EQ(CountOf(*c, "CT_PASS"), 1);
}

} // namespace
