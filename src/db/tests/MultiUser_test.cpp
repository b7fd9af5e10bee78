// Several programs on one administration, each with its own connection through a Firebird
// server: a post over another user's change is refused and loses nothing, a row another user
// holds is waited for and then reported, and concurrent editors never overwrite each other.
//
// The server is the private one of scripts/server; scripts/test starts it and exports
// TL_TEST_FB_SERVER ("host/port"), TL_TEST_FB_DATA (a folder the server writes in),
// TL_TEST_FB_USER and TL_TEST_FB_PASSWORD or TL_TEST_FB_PASSWORD_FILE. Without them these tests
// are skipped, except under CI (CI=true), where a missing server is a failure; a server that is
// named but cannot be used is a failure always.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

#include "db/DBHooks.h"
#include "db/ScriptConnection.h"
#include "db/UniQv.h"
#include "db/testing/AdministrationFixture.h"

namespace {

struct ServerSettings {
  std::string Server, Data, User, Password;
};

std::string Env(const char *name) {
  const char *v = std::getenv(name);
  return v ? v : "";
}

// The settings of the test server, or the reason there are none.
bool ReadServerSettings(ServerSettings &s, std::string &why) {
  s.Server = Env("TL_TEST_FB_SERVER");
  s.Data = Env("TL_TEST_FB_DATA");
  s.User = Env("TL_TEST_FB_USER");
  s.Password = Env("TL_TEST_FB_PASSWORD");
  if (s.Server.empty() || s.Data.empty()) {
    why = "no Firebird server for the multi-user tests (TL_TEST_FB_SERVER, TL_TEST_FB_DATA); "
          "scripts/test starts one";
    return false;
  }
  if (s.User.empty())
    s.User = "SYSDBA";
  std::string file = Env("TL_TEST_FB_PASSWORD_FILE");
  if (s.Password.empty() && !file.empty()) {
    std::ifstream in(file);
    std::getline(in, s.Password);
    if (s.Password.empty()) {
      why = "the password file " + file + " cannot be read";
      return false;
    }
  }
  return true;
}

bool UnderCI() {
  std::string ci = Env("CI");
  return !ci.empty() && ci != "false" && ci != "0";
}

class MultiUserTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    gConfigured = ReadServerSettings(gServer, gWhy);
    if (!gConfigured)
      return;
    std::random_device rd;
    gDatabase = gServer.Server + ":" + gServer.Data + "/multiuser-" + std::to_string(getpid()) + "-" +
                std::to_string(rd() % 1000000) + ".fdb";
    try {
      TUniQvConnection c;
      Configure(c);
      c.CreateDatabase();
      c.ExecSQL("create table MU_PERSON (ID integer not null primary key, NAME varchar(40), CITY varchar(40), "
                "VISITS integer, NOTE blob sub_type 1)");
      c.Disconnect();
      gReady = true;
    } catch (const std::exception &e) {
      gWhy = std::string("the test database cannot be made on the server: ") + e.what();
    }
  }

  static void TearDownTestSuite() {
    if (!gReady)
      return;
    try {
      TUniQvConnection c;
      Configure(c);
      c.Connect();
      c.DropDatabase();
    } catch (...) {
    }
    gReady = false;
  }

  static void Configure(TUniConnection &c) {
    c.SetDatabase(gDatabase);
    c.SetUsername(gServer.User);
    c.SetPassword(gServer.Password);
  }

  void SetUp() override {
    if (!gReady) {
      // a server that was named but cannot be used is a failure everywhere
      if (gConfigured || UnderCI())
        FAIL() << gWhy;
      GTEST_SKIP() << gWhy;
    }
    auto c = Program();
    c->ExecSQL("delete from MU_PERSON");
    c->ExecSQL("insert into MU_PERSON (ID, NAME, CITY, VISITS, NOTE) values (1, 'Jansen', 'Utrecht', 0, 'nota')");
  }

  void TearDown() override { tl::db::SetTranslateUserMessageHook({}); }

  // One program's connection to the administration on the server.
  static std::unique_ptr<TUniQvConnection> Program() {
    auto c = std::make_unique<TUniQvConnection>();
    Configure(*c);
    c->Connect();
    return c;
  }

  static std::unique_ptr<TUniQvQuery> PersonQuery(TUniQvConnection &c) {
    auto q = std::make_unique<TUniQvQuery>();
    q->SetConnection(&c);
    q->SetRequestLive(true);
    q->SQL()->SetText("select * from MU_PERSON where ID = 1");
    q->Open();
    return q;
  }

  static std::string Stored(TUniQvConnection &c, const std::string &column) {
    TUniQvQuery q;
    q.SetConnection(&c);
    q.SQL()->SetText("select " + column + " from MU_PERSON where ID = 1");
    q.Open();
    return q.Fields()[0]->AsString();
  }

  static ServerSettings gServer;
  static std::string gDatabase, gWhy;
  static bool gConfigured, gReady;
};

ServerSettings MultiUserTest::gServer;
std::string MultiUserTest::gDatabase, MultiUserTest::gWhy;
bool MultiUserTest::gConfigured = false, MultiUserTest::gReady = false;

TEST_F(MultiUserTest, TheSecondOfTwoEditsOfOneRowIsRefusedAndNothingIsLost) {
  auto a = Program();
  auto b = Program();
  auto qa = PersonQuery(*a);
  auto qb = PersonQuery(*b);
  qa->Edit();
  qb->Edit();
  qa->FieldByName("CITY")->SetAsString("Gent");
  qb->FieldByName("NAME")->SetAsString("Janssens");
  qa->Post();
  try {
    qb->Post();
    FAIL() << "the second post overwrote the first";
  } catch (const ERecordChanged &e) {
    EXPECT_EQ(e.Message(), tl::uni::RecordChangedText);
  }
  // the first program's change stands, the second still shows what its user typed
  EXPECT_EQ(Stored(*a, "CITY"), "Gent");
  EXPECT_EQ(Stored(*a, "NAME"), "Jansen");
  EXPECT_EQ(qb->State(), dsEdit);
  EXPECT_EQ(qb->FieldByName("NAME")->AsString(), "Janssens");

  // read again, the second user's change goes in beside the first one's
  qb->Cancel();
  qb->Refresh();
  qb->Edit();
  qb->FieldByName("NAME")->SetAsString("Janssens");
  qb->Post();
  EXPECT_EQ(Stored(*a, "CITY"), "Gent");
  EXPECT_EQ(Stored(*a, "NAME"), "Janssens");
}

TEST_F(MultiUserTest, ADeleteOfARowAnotherProgramChangedIsRefused) {
  auto a = Program();
  auto b = Program();
  auto qa = PersonQuery(*a);
  auto qb = PersonQuery(*b);
  qa->Edit();
  qa->FieldByName("VISITS")->SetAsInteger(5);
  qa->Post();
  EXPECT_THROW(qb->Delete(), ERecordChanged);
  EXPECT_EQ(Stored(*a, "VISITS"), "5");
}

TEST_F(MultiUserTest, ARowHeldByAnotherProgramIsWaitedForAndThenReportedInTheUsersLanguage) {
  tl::db::SetTranslateUserMessageHook([](const std::string &text) {
    return text == tl::uni::RecordLockedText ? std::string("Held by another user; waited %d seconds.") : text;
  });
  auto a = Program();
  auto b = Program();
  b->DefaultTransaction()->SetLockTimeout(1);
  auto qb = PersonQuery(*b);
  a->StartTransaction();
  a->ExecSQL("update MU_PERSON set CITY = 'bezet' where ID = 1");
  qb->Edit();
  qb->FieldByName("NAME")->SetAsString("Janssens");
  try {
    qb->Post();
    FAIL() << "a post over a held row went through";
  } catch (const ERecordLocked &e) {
    EXPECT_EQ(e.Seconds(), 1);
    EXPECT_EQ(e.Message(), "Held by another user; waited 1 seconds.");
  }
  EXPECT_EQ(qb->State(), dsEdit);
  a->Rollback();
  qb->Post();
  EXPECT_EQ(Stored(*a, "NAME"), "Janssens");
  EXPECT_EQ(Stored(*a, "CITY"), "Utrecht");
}

// Two programs add visits to one row as fast as they can, each on its own thread with its own
// connection: every post that was acknowledged is in the total.
TEST_F(MultiUserTest, ConcurrentEditorsNeverOverwriteEachOther) {
  const int rounds = 25;
  std::atomic<int> acknowledged{0}, refused{0}, ready{0};
  std::string failures;
  std::mutex failureLock;
  auto editor = [&] {
    try {
      auto c = Program();
      c->DefaultTransaction()->SetLockTimeout(5);
      auto q = PersonQuery(*c);
      // both have read the row before either writes
      ++ready;
      while (ready.load() < 2)
        std::this_thread::yield();
      for (int done = 0; done < rounds;) {
        q->Edit();
        q->FieldByName("VISITS")->SetAsInteger(q->FieldByName("VISITS")->AsInteger() + 1);
        try {
          q->Post();
          ++acknowledged;
          ++done;
        } catch (const ERecordChanged &) {
          ++refused;
          q->Cancel();
          q->Refresh();
        } catch (const ERecordLocked &) {
          ++refused;
          q->Cancel();
          q->Refresh();
        }
      }
    } catch (const std::exception &e) {
      ready += 2; // the other does not wait for us
      std::lock_guard<std::mutex> g(failureLock);
      failures += std::string(e.what()) + "\n";
    }
  };
  std::thread first(editor), second(editor);
  first.join();
  second.join();
  ASSERT_EQ(failures, "");
  EXPECT_EQ(acknowledged.load(), 2 * rounds);
  auto c = Program();
  EXPECT_EQ(Stored(*c, "VISITS"), std::to_string(2 * rounds)) << refused.load() << " posts were refused on the way";
}

// The same on the embedded engine, two connections in one program: the wrappers hand the update
// mode they are given to the data set, and find the row as it was read unless told otherwise.
class WrapperUpdateMode : public tl::test::TAdministrationFixture {};

TEST_F(WrapperUpdateMode, TheModeGivenDecidesAndTheDefaultFindsTheRowAsRead) {
  Exec("create table MU_WRAP (ID integer not null primary key, NAME varchar(20), CITY varchar(20))");
  auto other = Connection().Clone("MuWrapOther");
  other->Connect();
  struct Case {
    bool Table;
    int Mode; // -1: as the wrapper has it
    const char *OtherChanges;
    bool Refused;
  };
  const Case cases[] = {
      {false, -1, "CITY", true},           {true, -1, "CITY", true},
      {false, upWhereKeyOnly, "NAME", false}, {true, upWhereKeyOnly, "NAME", false},
      {false, upWhereChanged, "CITY", false}, {true, upWhereChanged, "NAME", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Table ? "table" : "query") + ", mode " + std::to_string(c.Mode) + ", other changes " +
                 c.OtherChanges);
    Exec("delete from MU_WRAP");
    Exec("insert into MU_WRAP values (1, 'Jansen', 'Utrecht')");
    std::unique_ptr<TCustomUniDataSet> ds;
    if (c.Table) {
      auto t = std::make_unique<TUniQvTable>();
      t->SetDatabaseName(DefaultDatabaseName);
      t->SetTableName("MU_WRAP");
      ds = std::move(t);
    } else {
      auto q = std::make_unique<TUniQvQuery>();
      q->SetDatabaseName(DefaultDatabaseName);
      q->SetRequestLive(true);
      q->SQL()->SetText("select * from MU_WRAP");
      ds = std::move(q);
    }
    if (c.Mode >= 0)
      ds->SetUpdateMode(static_cast<TUpdateMode>(c.Mode));
    ds->Open();
    other->ExecSQL(std::string("update MU_WRAP set ") + c.OtherChanges + " = 'ander' where ID = 1");
    ds->Edit();
    ds->FieldByName("NAME")->SetAsString("mijn");
    if (c.Refused) {
      EXPECT_THROW(ds->Post(), ERecordChanged);
      EXPECT_EQ(Scalar(std::string("select ") + c.OtherChanges + " from MU_WRAP").AsString(), "ander");
      EXPECT_EQ(ds->State(), dsEdit);
    } else {
      ds->Post();
      EXPECT_EQ(Scalar("select NAME from MU_WRAP").AsString(), "mijn");
    }
  }
}

} // namespace

// On a server the scripts' user logs on with its own password and holds only what the program
// granted its role: the same refusals as on the embedded engine.
TEST_F(MultiUserTest, ScriptsReachTheServerOnlyAsTheirOwnUser) {
  if (Env("TL_SCRIPT_PASSWORD").empty()) {
    if (UnderCI())
      FAIL() << "TL_SCRIPT_PASSWORD is not set (scripts/server env exports it)";
    GTEST_SKIP() << "no password of the scripts' user on this server (TL_SCRIPT_PASSWORD)";
  }
  auto main = Program();
  try {
    main->ExecSQL("create table TBL_USERS (US_ID integer not null primary key, US_PASSWORD varchar(60))");
  } catch (const std::exception &) {
    // made by an earlier run of this test on the same database
  }
  main->ExecSQL("delete from TBL_USERS");
  main->ExecSQL("insert into TBL_USERS (US_ID, US_PASSWORD) values (1, 'bewaard')");
  main->SetDatabaseName(DefaultDatabaseName);
  TUniQvConnection &scripts = tl::db::ScriptConnection();
  EXPECT_EQ(scripts.Username(), "TL_SCRIPT");
  EXPECT_THROW(scripts.ExecSQL("update TBL_USERS set US_PASSWORD = 'gekend'"), EDatabaseError);
  EXPECT_THROW(scripts.ExecSQL("create view VW_PW (P) as select US_PASSWORD from TBL_USERS"), EDatabaseError);
  scripts.ExecSQL("update MU_PERSON set VISITS = 7 where ID = 1");
  tl::db::CloseScriptConnection();
  EXPECT_EQ(Stored(*main, "VISITS"), "7");
  TUniQvQuery q;
  q.SetConnection(main.get());
  q.SQL()->SetText("select US_PASSWORD from TBL_USERS");
  q.Open();
  EXPECT_EQ(q.Fields()[0]->AsString(), "bewaard");
  q.Close();
  main->SetDatabaseName("");
}
