// The connection name registry and the wrappers' own properties.

#include <gtest/gtest.h>

#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "db/testing/AdministrationFixture.h"

TEST(ConnectionRegistry, NamesAreCaseInsensitive) {
  TUniQvConnection c;
  c.SetDatabaseName("RegCase");
  EXPECT_EQ(FindConnection("regcase"), &c);
  EXPECT_EQ(FindConnection("REGCASE"), &c);
  EXPECT_EQ(FindConnection("RegCase"), &c);
  EXPECT_EQ(FindConnection("other"), nullptr);
}

TEST(ConnectionRegistry, SecondRegistrationCountsOnTheFirst) {
  auto first = std::make_unique<TUniQvConnection>();
  auto second = std::make_unique<TUniQvConnection>();
  first->SetDatabaseName("Shared");
  second->SetDatabaseName("SHARED");
  EXPECT_EQ(FindConnection("shared"), first.get());
  EXPECT_EQ(first->UseCount(), 2);
  second.reset();
  EXPECT_EQ(first->UseCount(), 1);
  EXPECT_EQ(FindConnection("shared"), first.get());
  first.reset();
  EXPECT_EQ(FindConnection("shared"), nullptr);
}

TEST(ConnectionRegistry, FreeingTheFirstHandsTheNameOn) {
  auto first = std::make_unique<TUniQvConnection>();
  auto second = std::make_unique<TUniQvConnection>();
  first->SetDatabaseName("HandOn");
  second->SetDatabaseName("HandOn");
  first.reset();
  EXPECT_EQ(FindConnection("HandOn"), second.get());
}

TEST(ConnectionRegistry, RenamingReleasesTheOldName) {
  TUniQvConnection c;
  c.SetDatabaseName("OldName");
  c.SetDatabaseName("NewName");
  EXPECT_EQ(FindConnection("OldName"), nullptr);
  EXPECT_EQ(FindConnection("NewName"), &c);
}

TEST(ConnectionRegistry, QueryBindsAtTheMomentItIsNamed) {
  TUniQvQuery q;
  q.SetDatabaseName("LateConnection");
  EXPECT_EQ(q.Connection(), nullptr);
  TUniQvConnection c;
  c.SetDatabaseName("LateConnection");
  EXPECT_EQ(q.Connection(), nullptr);
  q.SetDatabaseName("latecONNECTION");
  EXPECT_EQ(q.Connection(), &c);
}

TEST(ConnectionRegistry, ConnectionFreedUnderABoundQueryLeavesItUnbound) {
  TUniQvQuery q;
  {
    TUniQvConnection c;
    c.SetDatabaseName("Gone");
    q.SetDatabaseName("Gone");
    EXPECT_EQ(q.Connection(), &c);
  }
  EXPECT_EQ(q.Connection(), nullptr);
}

TEST(WrapperProperties, RequestLiveIsTheOppositeOfReadOnly) {
  TUniQvQuery q;
  q.SetRequestLive(true);
  EXPECT_FALSE(q.ReadOnly());
  q.SetRequestLive(false);
  EXPECT_TRUE(q.ReadOnly());
  q.SetReadOnly(false);
  EXPECT_TRUE(q.RequestLive());
}

TEST(WrapperProperties, NilDatasourceKeepsTheMaster) {
  TUniQvQuery q;
  TDataSource src;
  q.SetDatasource(&src);
  q.SetDatasource(nullptr);
  EXPECT_EQ(q.Datasource(), &src);
}

TEST(WrapperProperties, SessionNameDefaultsToDefault) {
  TUniQvConnection c;
  EXPECT_EQ(c.SessionName(), "Default");
  c.SetSessionName("S1");
  EXPECT_EQ(c.SessionName(), "S1");
}

TEST(WrapperProperties, CloneCopiesTheLogOnAndRegistersUnconnected) {
  TUniQvConnection c;
  c.SetDatabase("/tmp/some.fdb");
  c.SetUsername("SYSDBA");
  c.SetPassword("secret");
  c.Params()->Add("USER NAME=SYSDBA");
  auto clone = c.Clone("LogThread");
  EXPECT_EQ(FindConnection("LOGTHREAD"), clone.get());
  EXPECT_EQ(clone->Database(), "/tmp/some.fdb");
  EXPECT_EQ(clone->Username(), "SYSDBA");
  EXPECT_EQ(clone->Password(), "secret");
  EXPECT_EQ(clone->Params()->Text(), c.Params()->Text());
  EXPECT_FALSE(clone->Connected());
}

class WrapperTables : public tl::test::TAdministrationFixture {};

TEST_F(WrapperTables, OldTableOperationsLeaveTheDatabaseAlone) {
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('KEEP', 1, 'one')");
  TUniQvTable t;
  t.SetDatabaseName("Quorvanel");
  t.SetTableName("TBL_DESCRIPTIONS");
  t.EmptyTable();
  t.DeleteTable();
  t.RenameTable("X");
  t.CreateTable();
  EXPECT_EQ(Scalar("select count(*) from TBL_DESCRIPTIONS where DS_GROUP='KEEP'").AsInteger(), 1);
  t.Open();
  EXPECT_TRUE(t.Locate("DS_GROUP", Variant("KEEP")));
}
