// Connections and transactions against the embedded engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "UniTestSupport.h"

using tl::test::CountOf;
using tl::test::NewTestConnection;
using tl::test::ScalarOf;

TEST(UniConnectionSetup, DatabaseTextCombinesServerAndPort) {
  TUniConnection c;
  c.SetDatabase("/data/admin.fdb");
  EXPECT_EQ(c.ConnectString(), "/data/admin.fdb");
  c.SetServer("dbhost");
  EXPECT_EQ(c.ConnectString(), "dbhost:/data/admin.fdb");
  c.SetPort(3051);
  EXPECT_EQ(c.ConnectString(), "dbhost/3051:/data/admin.fdb");
  c.SpecificOptions().Add("InterBase.SQLDialect=3");
  c.SpecificOptions().Add("Charset=WIN1252");
  EXPECT_EQ(c.SQLDialect(), 3);
  EXPECT_EQ(c.Charset(), "WIN1252");
}

TEST(UniConnectionSetup, ConnectDisconnectAndEvents) {
  auto c = NewTestConnection(false);
  std::vector<std::string> events;
  c->AfterConnect = [&](TObject *) { events.push_back("after connect"); };
  c->BeforeDisconnect = [&](TObject *) { events.push_back("before disconnect"); };
  EXPECT_FALSE(c->Connected());
  c->SetConnected(true);
  EXPECT_TRUE(c->Connected());
  EXPECT_THROW(c->SetDatabase("/elsewhere.fdb"), EDAError);
  c->Disconnect();
  EXPECT_FALSE(c->Connected());
  EXPECT_EQ(events, (std::vector<std::string>{"after connect", "before disconnect"}));
}

TEST(UniConnectionSetup, ConnectedReadFromAFormConnectsOnceLoaded) {
  TUniConnection c;
  c.SetLoading(true);
  SetPropValue(&c, "Connected", true); // arrives before the database, as a form streams it
  SetPropValue(&c, "Database", tl::test::UnidacTestDatabase());
  EXPECT_FALSE(c.Connected());
  c.Loaded();
  EXPECT_TRUE(c.Connected());
}

TEST(UniConnectionSetup, UnknownProviderAndMissingFileAreRefused) {
  auto c = NewTestConnection(false);
  c->SetProviderName("MSSQL");
  EXPECT_THROW(c->Connect(), EDAError);
  c->SetProviderName("InterBase");
  c->SetDatabase(tl::test::UnidacTestFolder() + "/nothing-here.fdb");
  EXPECT_THROW(c->Connect(), EUniError);
  EXPECT_FALSE(c->Connected());
}

TEST(UniConnectionSetup, CreateDatabaseMakesDialectOneWin1252) {
  TUniConnection c;
  std::string path = tl::test::UnidacTestFolder() + "/created.fdb";
  c.SetDatabase(path);
  c.CreateDatabase("WIN1252", 8192, false);
  ASSERT_TRUE(c.Connected());
  EXPECT_EQ(ScalarOf(c, "select mon$sql_dialect from mon$database").AsInteger(), 1);
  EXPECT_EQ(ScalarOf(c, "select mon$page_size from mon$database").AsInteger(), 8192);
  EXPECT_EQ(Trim(ScalarOf(c, "select rdb$character_set_name from rdb$database").AsString()), "WIN1252");
  c.DropDatabase();
  EXPECT_FALSE(c.Connected());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(UniAutoCommit, StatementsOutsideATransactionAreVisibleAtOnce) {
  auto a = NewTestConnection();
  auto b = NewTestConnection();
  a->ExecSQL("create table UC_AUTO (ID integer, NAME varchar(20))");
  a->ExecSQL("insert into UC_AUTO values (:ID, :NAME)", {1, "een"});
  EXPECT_FALSE(a->InTransaction());
  EXPECT_EQ(CountOf(*b, "UC_AUTO"), 1);
}

TEST(UniTransactions, CommitPublishesAndRollbackDiscards) {
  auto a = NewTestConnection();
  auto b = NewTestConnection();
  a->ExecSQL("create table UC_TX (ID integer)");
  a->StartTransaction();
  EXPECT_TRUE(a->InTransaction());
  EXPECT_THROW(a->StartTransaction(), EDAError);
  a->ExecSQL("insert into UC_TX values (1)");
  EXPECT_EQ(CountOf(*a, "UC_TX"), 1); // the own transaction sees its work
  EXPECT_EQ(CountOf(*b, "UC_TX"), 0);
  a->Commit();
  EXPECT_FALSE(a->InTransaction());
  EXPECT_EQ(CountOf(*b, "UC_TX"), 1);

  a->StartTransaction();
  a->ExecSQL("insert into UC_TX values (2)");
  a->Rollback();
  EXPECT_EQ(CountOf(*b, "UC_TX"), 1);
}

TEST(UniTransactions, CloseActionDecidesWhatDisconnectDoes) {
  auto b = NewTestConnection();
  b->ExecSQL("create table UC_CLOSE (ID integer)");
  struct Case {
    TCRTransactionAction action;
    int expected;
  } cases[] = {{taRollback, 0}, {taCommit, 1}};
  for (const Case &k : cases) {
    b->ExecSQL("delete from UC_CLOSE");
    auto a = NewTestConnection();
    a->DefaultTransaction()->SetDefaultCloseAction(k.action);
    a->StartTransaction();
    a->ExecSQL("insert into UC_CLOSE values (1)");
    a->Disconnect();
    EXPECT_EQ(CountOf(*b, "UC_CLOSE"), k.expected) << "close action " << k.action;
  }
}

TEST(UniTransactions, WithoutAutoCommitTheFirstStatementStartsTheTransaction) {
  auto a = NewTestConnection();
  auto b = NewTestConnection();
  a->ExecSQL("create table UC_NOAUTO (ID integer)");
  a->SetAutoCommit(false);
  a->ExecSQL("insert into UC_NOAUTO values (1)");
  EXPECT_TRUE(a->InTransaction());
  EXPECT_EQ(CountOf(*b, "UC_NOAUTO"), 0);
  a->Commit();
  EXPECT_EQ(CountOf(*b, "UC_NOAUTO"), 1);
}

TEST(UniTransactions, ReadsLetTheirTransactionGo) {
  auto a = NewTestConnection();
  a->ExecSQL("create table UC_READ (ID integer)");
  a->ExecSQL("insert into UC_READ values (1)");
  TUniQuery q;
  q.SetConnection(a.get());
  q.SQL()->SetText("select * from UC_READ");
  q.Open();
  EXPECT_TRUE(q.Active());
  // only the transaction of the counting query itself is left on this attachment
  EXPECT_EQ(ScalarOf(*a, "select count(*) from mon$transactions where mon$attachment_id = current_connection")
                .AsInteger(),
            1);
}

TEST(UniConnectionExec, ReturningValueAndParameterCountCheck) {
  auto a = NewTestConnection();
  a->ExecSQL("create generator GN_UC_EXEC");
  Variant v = a->ExecSQL("select gen_id(GN_UC_EXEC, 5) from rdb$database");
  EXPECT_EQ(v.AsInteger(), 5);
  EXPECT_THROW(a->ExecSQL("select 1 from rdb$database where 1 = :X"), EDAError);
  // a name used twice takes one value
  a->ExecSQL("create table UC_TWICE (X integer, Y integer, Z integer)");
  a->ExecSQL("insert into UC_TWICE values (:A, :B, :A)", {1, 10});
  EXPECT_EQ(ScalarOf(*a, "select X + Y + Z from UC_TWICE").AsInteger(), 12);
}

TEST(UniConnectionSetup, ServerDatabaseTextGoesThroughTheNetwork) {
  TUniConnection c;
  c.SetDatabase("127.0.0.1/3999:/no/such/admin.fdb"); // nothing listens there
  c.SetUsername("SYSDBA");
  c.SetPassword("x");
  try {
    c.Connect();
    FAIL() << "connected without a server";
  } catch (const EUniError &e) {
    EXPECT_NE(e.ServerMessage().find("127.0.0.1"), std::string::npos) << e.ServerMessage();
  }
}

TEST(UniSqlTrace, HookReceivesStatementParametersAndTime) {
  auto a = NewTestConnection();
  a->ExecSQL("create table UC_TRACE (ID integer, NAME varchar(10))");
  std::vector<std::string> seen;
  tl::uni::SetSqlTraceHook([&](const std::string &sql, const std::string &params, double ms) {
    EXPECT_GE(ms, 0.0);
    seen.push_back(sql + " | " + params);
  });
  a->ExecSQL("insert into UC_TRACE values (:ID, :NAME)", {7, "zeven"});
  TUniQuery q;
  q.SetConnection(a.get());
  q.SQL()->SetText("select * from UC_TRACE where ID = :ID");
  q.ParamByName("ID")->SetAsInteger(7);
  q.Open();
  tl::uni::SetSqlTraceHook({});
  a->ExecSQL("delete from UC_TRACE");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "insert into UC_TRACE values (:ID, :NAME) | ID=7, NAME='zeven'");
  EXPECT_EQ(seen[1], "select * from UC_TRACE where ID = :ID | ID=7");
}

TEST(UniWaitHooks, CalledOncePerOuterCallAndOnlyOnTheInstallingThread) {
  auto a = NewTestConnection();
  int starts = 0, stops = 0;
  tl::uni::SetWaitHooks([&] { ++starts; }, [&] { ++stops; });
  tl::uni::SetChangeCursor(true);
  a->ExecSQL("create table UC_WAIT (ID integer)");
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 1);
  std::thread worker([] {
    auto b = NewTestConnection();
    b->ExecSQL("insert into UC_WAIT values (1)");
  });
  worker.join();
  EXPECT_EQ(starts, 1);
  tl::uni::SetChangeCursor(false);
  a->ExecSQL("insert into UC_WAIT values (2)");
  EXPECT_EQ(starts, 1);
  tl::uni::SetWaitHooks({}, {});
  EXPECT_EQ(CountOf(*a, "UC_WAIT"), 2);
}
