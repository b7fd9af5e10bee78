// Queries, tables and scripts through the wrappers on a real administration database.

#include <gtest/gtest.h>

#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/unidac/UniError.h"

namespace {

class EditableQueries : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table T_EDIT (E_ID integer not null primary key, E_NAME varchar(40) not null, E_VALUE double precision)");
  }
  void SetUp() override {
    Exec("delete from T_EDIT");
    Exec("insert into T_EDIT values (1, 'one', 1.5)");
    Exec("insert into T_EDIT values (2, 'two', 2.5)");
  }
  std::unique_ptr<TUniQvQuery> Live() {
    auto q = NewQuery();
    q->SetRequestLive(true);
    q->SQL()->SetText("select * from T_EDIT order by E_ID");
    q->Open();
    return q;
  }
};

} // namespace

TEST_F(EditableQueries, PostsInsertsEditsAndDeletes) {
  auto q = Live();
  q->Append();
  q->FieldByName("E_ID")->SetAsInteger(3);
  q->FieldByName("E_NAME")->SetAsString("three \"quoted\" 'x'");
  q->Post();
  ASSERT_TRUE(q->Locate("E_ID", Variant(1)));
  q->Edit();
  q->FieldByName("E_NAME")->SetAsString("uno");
  q->Post();
  ASSERT_TRUE(q->Locate("E_ID", Variant(2)));
  q->Delete();
  EXPECT_EQ(Scalar("select count(*) from T_EDIT").AsInteger(), 2);
  EXPECT_EQ(Scalar("select E_NAME from T_EDIT where E_ID = 1").AsString(), "uno");
  EXPECT_EQ(Scalar("select E_NAME from T_EDIT where E_ID = 3").AsString(), "three \"quoted\" 'x'");
}

TEST_F(EditableQueries, FailedPostStaysInEditStateAndWritesNothing) {
  auto q = Live();
  q->Append();
  q->FieldByName("E_ID")->SetAsInteger(1); // duplicate key
  q->FieldByName("E_NAME")->SetAsString("dup");
  EXPECT_THROW(q->Post(), EDatabaseError);
  EXPECT_EQ(q->State(), dsInsert);
  EXPECT_EQ(q->FieldByName("E_NAME")->AsString(), "dup");
  EXPECT_EQ(Scalar("select count(*) from T_EDIT").AsInteger(), 2);
}

TEST_F(EditableQueries, CachedUpdatesApplyTogetherAndCancel) {
  auto q = Live();
  q->SetCachedUpdates(true);
  q->Edit();
  q->FieldByName("E_NAME")->SetAsString("changed");
  q->Post();
  q->Append();
  q->FieldByName("E_ID")->SetAsInteger(5);
  q->FieldByName("E_NAME")->SetAsString("five");
  q->Post();
  EXPECT_EQ(Scalar("select count(*) from T_EDIT").AsInteger(), 2);
  q->CancelUpdates();
  EXPECT_EQ(q->RecordCount(), 2);
  EXPECT_FALSE(q->UpdatesPending());

  q->Append();
  q->FieldByName("E_ID")->SetAsInteger(5);
  q->FieldByName("E_NAME")->SetAsString("five");
  q->Post();
  EXPECT_TRUE(ApplyDataSetUpdates(DefaultDatabaseName, q.get()));
  EXPECT_EQ(Scalar("select E_NAME from T_EDIT where E_ID = 5").AsString(), "five");
}

TEST_F(EditableQueries, ApplyInInsertStateWithoutUpdatesDoesNothing) {
  auto q = Live();
  q->SetCachedUpdates(true);
  q->Append();
  q->FieldByName("E_ID")->SetAsInteger(8);
  q->FieldByName("E_NAME")->SetAsString("eight");
  EXPECT_FALSE(ApplyDataSetUpdates(DefaultDatabaseName, q.get()));
  EXPECT_EQ(q->State(), dsInsert);
  EXPECT_EQ(Scalar("select count(*) from T_EDIT").AsInteger(), 2);
}

TEST_F(EditableQueries, FailingStatementNamesTheStatement) {
  auto q = NewQuery();
  q->SQL()->SetText("insert into T_EDIT (E_ID, E_NAME) values (1, 'again')");
  try {
    q->ExecSQL();
    FAIL() << "no error";
  } catch (const EUniError &e) {
    EXPECT_NE(std::string(e.what()).find("insert into T_EDIT"), std::string::npos) << e.what();
    EXPECT_NE(e.ServerMessage().find("PRIMARY"), std::string::npos) << e.ServerMessage();
  }
}

class MasterDetail : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table T_MASTER (M_ID integer not null primary key, M_NAME varchar(40), M_CITY integer)");
    Exec("create table T_DETAIL (D_ID integer not null primary key, M_ID integer, D_AMOUNT double precision)");
    Exec("create table T_CITY (C_ID integer not null primary key, C_NAME varchar(40))");
    Exec("insert into T_CITY values (1, 'Zwolle')");
    Exec("insert into T_CITY values (2, 'Gent')");
    for (int m = 1; m <= 3; ++m) {
      Exec("insert into T_MASTER values (" + std::to_string(m) + ", 'Master " + std::to_string(m) + "', " +
           std::to_string(m % 2 + 1) + ")");
      for (int d = 1; d <= m; ++d)
        Exec("insert into T_DETAIL values (" + std::to_string(m * 10 + d) + ", " + std::to_string(m) + ", " +
             std::to_string(d) + ")");
    }
  }
};

TEST_F(MasterDetail, DetailFollowsTheMaster) {
  TComponent owner;
  auto *master = new TUniQvQuery(&owner);
  master->SetDatabaseName("quorvanel");
  master->SQL()->SetText("select * from T_MASTER order by M_ID");
  auto *src = new TDataSource(&owner);
  src->SetDataSet(master);
  auto *detail = new TUniQvQuery(&owner);
  detail->SetDatabaseName("Quorvanel");
  detail->SQL()->SetText("select * from T_DETAIL where M_ID = :M_ID order by D_ID");
  detail->SetDatasource(src);
  master->Open();
  detail->Open();
  std::vector<int> counts;
  for (master->First(); !master->Eof(); master->Next())
    counts.push_back(detail->RecordCount());
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  master->Locate("M_ID", Variant(2));
  EXPECT_EQ(detail->FieldByName("D_ID")->AsInteger(), 21);
}

TEST_F(MasterDetail, LookupAndCalculatedFieldsShow) {
  TComponent owner;
  auto *cities = new TUniQvQuery(&owner);
  cities->SetName("qryCity");
  cities->SetDatabaseName("Quorvanel");
  cities->SQL()->SetText("select * from T_CITY");
  auto *q = new TUniQvQuery(&owner);
  q->SetDatabaseName("Quorvanel");
  q->SQL()->SetText("select M_ID, M_NAME, M_CITY from T_MASTER order by M_ID");
  for (auto [n, t] : {std::pair{"M_ID", ftInteger}, std::pair{"M_NAME", ftString}, std::pair{"M_CITY", ftInteger}}) {
    TField *f = CreateFieldOfType(t, &owner);
    f->SetFieldName(n);
    if (t == ftString)
      f->SetSize(40);
    f->SetDataSet(q);
  }
  auto *city = new TStringField(&owner);
  city->SetFieldName("CITY_NAME");
  city->SetSize(40);
  city->SetFieldKind(fkLookup);
  city->SetKeyFields("M_CITY");
  city->SetLookupDataSet(cities);
  city->SetLookupKeyFields("C_ID");
  city->SetLookupResultField("C_NAME");
  city->SetDataSet(q);
  auto *label = new TStringField(&owner);
  label->SetFieldName("LABEL");
  label->SetSize(80);
  label->SetFieldKind(fkCalculated);
  label->SetDataSet(q);
  q->OnCalcFields = [](TDataSet *ds) {
    ds->FieldByName("LABEL")->SetAsString(ds->FieldByName("M_NAME")->AsString() + " in " +
                                          ds->FieldByName("CITY_NAME")->AsString());
  };
  cities->Open();
  q->Open();
  ASSERT_TRUE(q->Locate("M_ID", Variant(1)));
  EXPECT_EQ(q->FieldByName("CITY_NAME")->AsString(), "Gent");
  EXPECT_EQ(q->FieldByName("LABEL")->AsString(), "Master 1 in Gent");
  ASSERT_TRUE(q->Locate("M_NAME", Variant("master 2"), loCaseInsensitive));
  EXPECT_EQ(q->FieldByName("CITY_NAME")->AsString(), "Zwolle");
  EXPECT_FALSE(q->Locate("M_NAME", Variant("nobody")));
}

class Scripts : public tl::test::TAdministrationFixture {};

TEST_F(Scripts, SetTermCreatesAProcedure) {
  auto s = NewScript();
  s->SQL()->SetText("create table T_SCRIPT (X integer);\n"
                    "SET TERM ^ ;\n"
                    "create procedure P_DOUBLE (A integer) returns (B integer) as\n"
                    "begin\n  B = A * 2;\n  suspend;\nend^\n"
                    "SET TERM ; ^\n"
                    "insert into T_SCRIPT values (21);\n");
  s->Execute();
  EXPECT_TRUE(ProcedureExists("p_double"));
  EXPECT_EQ(Scalar("select B from P_DOUBLE(21)").AsInteger(), 42);
  EXPECT_EQ(Scalar("select X from T_SCRIPT").AsInteger(), 21);
}

TEST_F(Scripts, FailingScriptLeavesNothingBehind) {
  Exec("create table T_ATOMIC (X integer not null primary key)");
  auto s = NewScript();
  s->SQL()->SetText("insert into T_ATOMIC values (1);\n"
                    "insert into T_ATOMIC values (2);\n"
                    "insert into T_ATOMIC values (1);\n"
                    "insert into T_ATOMIC values (3);\n");
  EXPECT_THROW(s->Execute(), Exception);
  EXPECT_EQ(Scalar("select count(*) from T_ATOMIC").AsInteger(), 0);
}
