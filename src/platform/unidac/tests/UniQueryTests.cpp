// Queries and tables: parameters, types, editing through generated statements, cached updates,
// master-detail.

#include <gtest/gtest.h>

#include "UniTestSupport.h"
#include "platform/rtl/Streams.h"

using tl::test::CountOf;
using tl::test::NewTestConnection;
using tl::test::ScalarOf;

namespace {

class UniQueryTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    auto c = NewTestConnection();
    c->ExecSQL("create table UQ_ALL (ID integer not null primary key, S varchar(30), C char(4), SM smallint, "
               "N numeric(15,2), D double precision, TS date, FLAG char(1), MEMO blob sub_type 1, "
               "BIN blob sub_type 0)");
    c->ExecSQL("create table UQ_EDIT (ID integer not null primary key, NAME varchar(30), AMOUNT numeric(15,2), "
               "NOTE blob sub_type 1, CREATED date default 'NOW')");
    c->ExecSQL("create generator GN_UQ_AUTO");
    c->ExecSQL("create table UQ_AUTO (ID integer not null primary key, NAME varchar(30), "
               "TWICE computed by (ID * 2))");
    c->ExecSQL("create trigger UQ_AUTO_BI for UQ_AUTO before insert as begin "
               "if (new.ID is null) then new.ID = gen_id(GN_UQ_AUTO, 1); end");
    c->ExecSQL("create table UQ_NOKEY (A integer, B varchar(10))");
    c->ExecSQL("create table UQ_MANY (ID integer not null primary key, NAME varchar(30), AMOUNT double precision, "
               "ON_DAY date, NOTE varchar(10))");
    c->ExecSQL("create table UQ_MASTER (ID integer not null primary key, NAME varchar(20))");
    c->ExecSQL("create table UQ_DETAIL (ID integer not null primary key, MASTER_ID integer, LINE varchar(20))");
    c->ExecSQL("insert into UQ_MASTER values (1, 'one')");
    c->ExecSQL("insert into UQ_MASTER values (2, 'two')");
    c->ExecSQL("insert into UQ_MASTER values (3, 'three')");
    c->ExecSQL("insert into UQ_DETAIL values (10, 1, 'a')");
    c->ExecSQL("insert into UQ_DETAIL values (11, 1, 'b')");
    c->ExecSQL("insert into UQ_DETAIL values (20, 2, 'c')");
  }

  void SetUp() override {
    FConn = NewTestConnection();
    FConn->ExecSQL("delete from UQ_EDIT");
    FConn->ExecSQL("delete from UQ_NOKEY");
    FConn->ExecSQL("delete from UQ_MANY");
  }

  std::unique_ptr<TUniQuery> Query(const std::string &sql) {
    auto q = std::make_unique<TUniQuery>();
    q->SetConnection(FConn.get());
    q->SQL()->SetText(sql);
    return q;
  }

  std::unique_ptr<TUniConnection> FConn;
};

} // namespace

TEST_F(UniQueryTest, ParametersCarryEveryTypeAndNullsBothWays) {
  FConn->ExecSQL("delete from UQ_ALL");
  std::string binary("\x00\x10\x80\xff", 4);
  TDateTime when = EncodeDateTime(2024, 3, 1, 10, 15, 0, 0);
  auto ins = Query("insert into UQ_ALL values (:ID, :S, :C, :SM, :N, :D, :TS, :FLAG, :MEMO, :BIN)");
  ins->ParamByName("ID")->SetAsInteger(1);
  ins->ParamByName("S")->SetAsString("Fran\xC3\xA7ois");
  ins->ParamByName("C")->SetAsString("xy");
  ins->ParamByName("SM")->SetAsInteger(12);
  ins->ParamByName("N")->SetAsCurrency(Currency(1234.56));
  ins->ParamByName("D")->SetAsFloat(-0.125);
  ins->ParamByName("TS")->SetAsDateTime(when);
  ins->ParamByName("FLAG")->SetAsBoolean(true);
  ins->ParamByName("MEMO")->SetAsMemo("regel\r\nr\xC3\xA9gel");
  ins->ParamByName("BIN")->SetAsBlob(binary);
  ins->ExecSQL();
  EXPECT_EQ(ins->RowsAffected(), 1);
  ins->ParamByName("ID")->SetAsInteger(2);
  for (const char *n : {"S", "C", "SM", "N", "D", "TS", "FLAG", "MEMO", "BIN"})
    ins->ParamByName(n)->Clear();
  ins->ExecSQL();

  auto q = Query("select * from UQ_ALL where ID >= :LOW order by ID");
  q->ParamByName("LOW")->SetAsInteger(1);
  q->Open();
  ASSERT_EQ(q->RecordCount(), 2);
  struct Expect {
    const char *field;
    TFieldType type;
  } types[] = {{"ID", ftInteger}, {"S", ftString},   {"C", ftString},  {"SM", ftSmallint}, {"N", ftFloat},
               {"D", ftFloat},    {"TS", ftDateTime}, {"FLAG", ftString}, {"MEMO", ftMemo},  {"BIN", ftBlob}};
  for (const Expect &e : types)
    EXPECT_EQ(q->FieldByName(e.field)->DataType(), e.type) << e.field;
  EXPECT_EQ(q->FieldByName("S")->Size(), 30);
  EXPECT_EQ(q->FieldByName("S")->AsString(), "Fran\xC3\xA7ois");
  EXPECT_EQ(q->FieldByName("C")->AsString(), "xy");
  EXPECT_EQ(q->FieldByName("SM")->AsInteger(), 12);
  EXPECT_DOUBLE_EQ(q->FieldByName("N")->AsFloat(), 1234.56);
  EXPECT_DOUBLE_EQ(q->FieldByName("D")->AsFloat(), -0.125);
  EXPECT_DOUBLE_EQ(q->FieldByName("TS")->AsDateTime(), when);
  EXPECT_EQ(q->FieldByName("FLAG")->AsString(), "T");
  EXPECT_EQ(q->FieldByName("MEMO")->AsString(), "regel\r\nr\xC3\xA9gel");
  EXPECT_EQ(q->FieldByName("BIN")->AsBytes(), binary);
  q->Next();
  for (const char *n : {"S", "C", "SM", "N", "D", "TS", "FLAG", "MEMO", "BIN"})
    EXPECT_TRUE(q->FieldByName(n)->IsNull()) << n;
}

TEST_F(UniQueryTest, DialectOneLiteralsInStatements) {
  FConn->ExecSQL("delete from UQ_ALL");
  auto ins = Query("insert into UQ_ALL (ID, FLAG, TS, S) values (1, \"T\", \"12-31-2024\", \"it's\")");
  ins->ExecSQL();
  FConn->ExecSQL("insert into UQ_ALL (ID, FLAG, TS) values (2, 'F', 'NOW')");
  auto q = Query("select ID, FLAG, TS, S from UQ_ALL where FLAG = \"T\" and TS = \"12/31/2024\"");
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("S")->AsString(), "it's");
  EXPECT_DOUBLE_EQ(q->FieldByName("TS")->AsDateTime(), EncodeDate(2024, 12, 31));
  q->Close();
  q->SQL()->SetText("select TS from UQ_ALL where ID = 2");
  q->Open();
  EXPECT_NEAR(q->FieldByName("TS")->AsDateTime(), Now(), 1.0 / 24);
}

TEST_F(UniQueryTest, BlobFieldsStreamInAndOut) {
  std::string data(100000, '\0');
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>(i * 7);
  FConn->ExecSQL("delete from UQ_ALL");
  auto q = Query("select ID, BIN from UQ_ALL");
  q->Open();
  q->Append();
  q->FieldByName("ID")->SetAsInteger(1);
  TStringStream in(data);
  static_cast<TBlobField *>(q->FieldByName("BIN"))->LoadFromStream(in);
  q->Post();
  auto r = Query("select BIN from UQ_ALL where ID = 1");
  r->Open();
  TMemoryStream out;
  static_cast<TBlobField *>(r->FieldByName("BIN"))->SaveToStream(out);
  ASSERT_EQ(out.Size(), static_cast<int64_t>(data.size()));
  EXPECT_EQ(std::string(out.Memory(), data.size()), data);
}

TEST_F(UniQueryTest, EditableQueryWritesInsertEditDelete) {
  auto q = Query("select * from UQ_EDIT order by ID");
  q->Open();
  q->Append();
  q->FieldByName("ID")->SetAsInteger(1);
  q->FieldByName("NAME")->SetAsString("eerste");
  q->FieldByName("AMOUNT")->SetAsFloat(10.5);
  q->Post();
  // the column's default comes back from the server with the insert
  EXPECT_FALSE(q->FieldByName("CREATED")->IsNull());
  q->Append();
  q->FieldByName("ID")->SetAsInteger(2);
  q->FieldByName("NAME")->SetAsString("tweede");
  q->Post();
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT"), 2);

  ASSERT_TRUE(q->Locate("ID", 1));
  q->Edit();
  q->FieldByName("NAME")->SetAsString("gewijzigd");
  q->FieldByName("NOTE")->SetAsString("memo");
  q->Post();
  EXPECT_EQ(ScalarOf(*FConn, "select NAME from UQ_EDIT where ID = 1").AsString(), "gewijzigd");
  EXPECT_EQ(ScalarOf(*FConn, "select NOTE from UQ_EDIT where ID = 1").AsString(), "memo");
  EXPECT_DOUBLE_EQ(ScalarOf(*FConn, "select AMOUNT from UQ_EDIT where ID = 1").AsFloat(), 10.5);

  ASSERT_TRUE(q->Locate("ID", 2));
  q->Delete();
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT"), 1);
  EXPECT_EQ(q->RecordCount(), 1);
}

TEST_F(UniQueryTest, InsertTakesKeysMadeByTriggersAndSkipsComputedColumns) {
  auto q = Query("select * from UQ_AUTO");
  q->Open();
  q->Append();
  q->FieldByName("NAME")->SetAsString("auto");
  q->Post();
  int id = q->FieldByName("ID")->AsInteger();
  EXPECT_GT(id, 0);
  // the new row can be edited at once: its key is known
  q->Edit();
  q->FieldByName("NAME")->SetAsString("auto 2");
  q->Post();
  EXPECT_EQ(ScalarOf(*FConn, "select NAME from UQ_AUTO where ID = " + std::to_string(id)).AsString(), "auto 2");
}

TEST_F(UniQueryTest, ColumnAddedAfterAnEditIsWrittenToo) {
  FConn->ExecSQL("create table UQ_GROW (ID integer not null primary key, A varchar(5))");
  auto q = Query("select * from UQ_GROW");
  q->Open();
  q->Append();
  q->FieldByName("ID")->SetAsInteger(1);
  q->Post();
  q->Close();
  FConn->ExecSQL("alter table UQ_GROW add B varchar(5)");
  q->Open();
  q->Edit();
  q->FieldByName("B")->SetAsString("nieuw");
  q->Post();
  EXPECT_EQ(ScalarOf(*FConn, "select B from UQ_GROW where ID = 1").AsString(), "nieuw");
}

TEST_F(UniQueryTest, FailedPostKeepsTheEditAndWritesNothing) {
  FConn->ExecSQL("insert into UQ_EDIT (ID, NAME) values (1, 'bestaat')");
  auto q = Query("select * from UQ_EDIT");
  q->Open();
  q->Append();
  q->FieldByName("ID")->SetAsInteger(1); // duplicate key
  q->FieldByName("NAME")->SetAsString("dubbel");
  try {
    q->Post();
    FAIL() << "duplicate key posted";
  } catch (const EUniError &e) {
    EXPECT_EQ(e.SQLCode(), -803);
    EXPECT_NE(e.Message().find("insert into UQ_EDIT"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(q->State(), dsInsert);
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "dubbel");
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT"), 1);
  q->FieldByName("ID")->SetAsInteger(2);
  q->Post();
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT"), 2);
}

TEST_F(UniQueryTest, EditOfARowChangedElsewhereFailsUnderWhereAll) {
  FConn->ExecSQL("insert into UQ_NOKEY values (1, 'x')");
  FConn->ExecSQL("insert into UQ_NOKEY values (2, 'y')");
  auto q = Query("select * from UQ_NOKEY order by A");
  q->SetUpdateMode(upWhereAll);
  q->Open();
  q->Edit();
  q->FieldByName("B")->SetAsString("x2");
  q->Post(); // no key: the row is found by all its values
  EXPECT_EQ(ScalarOf(*FConn, "select B from UQ_NOKEY where A = 1").AsString(), "x2");

  auto other = NewTestConnection();
  other->ExecSQL("update UQ_NOKEY set B = 'elders' where A = 2");
  q->Next();
  q->Edit();
  q->FieldByName("B")->SetAsString("mijn");
  EXPECT_THROW(q->Post(), EDAError);
  EXPECT_EQ(q->State(), dsEdit);
  EXPECT_EQ(ScalarOf(*FConn, "select B from UQ_NOKEY where A = 2").AsString(), "elders");
}

TEST_F(UniQueryTest, KeyFieldsFindTheRowWhenTheTableHasNoPrimaryKey) {
  FConn->ExecSQL("insert into UQ_NOKEY values (1, 'x')");
  FConn->ExecSQL("insert into UQ_NOKEY values (2, 'y')");
  auto q = Query("select * from UQ_NOKEY order by A");
  q->SetKeyFields("A");
  q->Open();
  auto other = NewTestConnection();
  other->ExecSQL("update UQ_NOKEY set B = 'elders' where A = 1");
  q->Edit();
  q->FieldByName("B")->SetAsString("mijn"); // found by the key alone, so the later change is overwritten
  q->Post();
  EXPECT_EQ(ScalarOf(*FConn, "select B from UQ_NOKEY where A = 1").AsString(), "mijn");
  EXPECT_EQ(ScalarOf(*FConn, "select B from UQ_NOKEY where A = 2").AsString(), "y");
  q->SetKeyFields("NOT_A_FIELD");
  q->Edit();
  q->FieldByName("B")->SetAsString("z");
  EXPECT_THROW(q->Post(), EDAError);
  EXPECT_EQ(q->State(), dsEdit);
}

TEST_F(UniQueryTest, RefreshReadsTheRowsAgain) {
  FConn->ExecSQL("insert into UQ_EDIT (ID, NAME) values (1, 'a')");
  auto q = Query("select * from UQ_EDIT order by ID");
  q->Open();
  EXPECT_EQ(q->RecordCount(), 1);
  NewTestConnection()->ExecSQL("insert into UQ_EDIT (ID, NAME) values (2, 'b')");
  q->Refresh();
  EXPECT_EQ(q->RecordCount(), 2);
}

TEST_F(UniQueryTest, CachedUpdatesApplyTogetherOrNotAtAll) {
  FConn->ExecSQL("insert into UQ_EDIT (ID, NAME) values (1, 'blijft')");
  FConn->ExecSQL("insert into UQ_EDIT (ID, NAME) values (2, 'weg')");
  auto q = Query("select ID, NAME from UQ_EDIT order by ID");
  q->SetCachedUpdates(true);
  q->Open();
  q->Edit();
  q->FieldByName("NAME")->SetAsString("anders");
  q->Post();
  q->Next();
  q->Delete();
  for (int id = 10; id < 15; ++id) {
    q->Append();
    q->FieldByName("ID")->SetAsInteger(id);
    q->FieldByName("NAME")->SetAsString("nieuw");
    q->Post();
  }
  EXPECT_TRUE(q->UpdatesPending());
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT"), 2); // nothing written before ApplyUpdates

  // a conflicting row makes the whole apply fail and roll back
  FConn->ExecSQL("insert into UQ_EDIT (ID, NAME) values (14, 'conflict')");
  EXPECT_THROW(q->ApplyUpdates(), EUniError);
  EXPECT_TRUE(q->UpdatesPending());
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT"), 3);
  EXPECT_EQ(ScalarOf(*FConn, "select NAME from UQ_EDIT where ID = 1").AsString(), "blijft");

  FConn->ExecSQL("delete from UQ_EDIT where ID = 14");
  q->ApplyUpdates();
  q->CommitUpdates();
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT"), 6);
  EXPECT_EQ(ScalarOf(*FConn, "select NAME from UQ_EDIT where ID = 1").AsString(), "anders");
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT", "ID = 2"), 0);
}

TEST_F(UniQueryTest, FailedApplyInsideTheCallersTransactionUndoesOnlyItself) {
  FConn->ExecSQL("insert into UQ_EDIT (ID, NAME) values (1, 'bestaat')");
  auto q = Query("select ID, NAME from UQ_EDIT");
  q->SetCachedUpdates(true);
  q->Open();
  for (int id : {5, 1}) { // the second clashes with the existing key
    q->Append();
    q->FieldByName("ID")->SetAsInteger(id);
    q->Post();
  }
  FConn->StartTransaction();
  FConn->ExecSQL("insert into UQ_EDIT (ID, NAME) values (2, 'van de aanroeper')");
  EXPECT_THROW(q->ApplyUpdates(), EUniError);
  EXPECT_TRUE(FConn->InTransaction());
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT", "ID = 5"), 0);
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT", "ID = 2"), 1);
  FConn->Commit();
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT"), 2);
}

namespace {

// Appends rows from..from+count-1 to an open query on UQ_MANY: rows 2200 to 2299 without an
// amount and rows 4400 to 4410 without a note, so that the rows fall into long runs of different
// columns (long runs are written in blocks). Returns the sum of the amounts.
double AppendMany(TUniQuery &q, int from, int count) {
  double sum = 0;
  for (int id = from; id < from + count; ++id) {
    q.Append();
    q.FieldByName("ID")->SetAsInteger(id);
    q.FieldByName("NAME")->SetAsString("rij " + std::to_string(id) + " \xc3\xa9\xc3\xa8");
    if (id < 2200 || id > 2299) {
      q.FieldByName("AMOUNT")->SetAsFloat(id * 0.25);
      sum += id * 0.25;
    }
    q.FieldByName("ON_DAY")->SetAsDateTime(45000 + id % 30);
    if (id < 4400 || id > 4410) q.FieldByName("NOTE")->SetAsString(std::to_string(id % 100));
    q.Post();
  }
  return sum;
}

} // namespace

TEST_F(UniQueryTest, ManyCachedInsertsAreWrittenAsTheyStandWhateverColumnsTheyFill) {
  auto q = Query("select * from UQ_MANY order by ID");
  q->SetCachedUpdates(true);
  q->Open();
  double sum = AppendMany(*q, 1, 5000);
  q->First();
  q->Edit(); // an edit among the inserts
  q->FieldByName("NAME")->SetAsString("eerste");
  q->Post();
  sum += AppendMany(*q, 5001, 5);
  q->ApplyUpdates();
  q->CommitUpdates();
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(CountOf(*FConn, "UQ_MANY"), 5005);
  EXPECT_EQ(CountOf(*FConn, "UQ_MANY", "AMOUNT is null"), 100);
  EXPECT_EQ(CountOf(*FConn, "UQ_MANY", "NOTE is null"), 11);
  EXPECT_DOUBLE_EQ(ScalarOf(*FConn, "select sum(AMOUNT) from UQ_MANY").AsFloat(), sum);
  EXPECT_EQ(ScalarOf(*FConn, "select NAME from UQ_MANY where ID = 1").AsString(), "eerste");
  for (int id : {2, 64, 65, 2199, 2250, 4096, 4405, 5005}) {
    EXPECT_EQ(ScalarOf(*FConn, "select NAME from UQ_MANY where ID = " + std::to_string(id)).AsString(),
              "rij " + std::to_string(id) + " \xc3\xa9\xc3\xa8")
        << id;
    EXPECT_DOUBLE_EQ(ScalarOf(*FConn, "select ON_DAY from UQ_MANY where ID = " + std::to_string(id)).AsDateTime(),
                     45000 + id % 30)
        << id;
  }
  EXPECT_EQ(ScalarOf(*FConn, "select NOTE from UQ_MANY where ID = 4096").AsString(), "96");
  // the records show what was written
  ASSERT_TRUE(q->Locate("ID", 123));
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "rij 123 \xc3\xa9\xc3\xa8");
  EXPECT_EQ(q->FieldByName("NOTE")->AsString(), "23");
}

TEST_F(UniQueryTest, ACachedInsertThatClashesAmongManyFailsWithItsOwnErrorAndWritesNothing) {
  FConn->ExecSQL("insert into UQ_MANY (ID, NAME) values (1500, 'bestaat')");
  auto q = Query("select * from UQ_MANY");
  q->SetCachedUpdates(true);
  q->Open();
  AppendMany(*q, 101, 3000);
  try {
    q->ApplyUpdates();
    ADD_FAILURE() << "the clash with row 1500 was not refused";
  } catch (const EUniError &e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("PRIMARY"), std::string::npos) << text;
    EXPECT_EQ(text.find("execute block"), std::string::npos) << text;
    EXPECT_NE(text.find("insert into UQ_MANY"), std::string::npos) << text;
  }
  EXPECT_TRUE(q->UpdatesPending());
  EXPECT_EQ(CountOf(*FConn, "UQ_MANY"), 1);

  // inside the caller's transaction the failed apply undoes only itself
  FConn->StartTransaction();
  FConn->ExecSQL("insert into UQ_MANY (ID, NAME) values (1, 'van de aanroeper')");
  EXPECT_THROW(q->ApplyUpdates(), EUniError);
  EXPECT_TRUE(FConn->InTransaction());
  FConn->Commit();
  EXPECT_EQ(CountOf(*FConn, "UQ_MANY"), 2);

  FConn->ExecSQL("delete from UQ_MANY where ID = 1500");
  q->ApplyUpdates();
  q->CommitUpdates();
  EXPECT_EQ(CountOf(*FConn, "UQ_MANY"), 3001);
  EXPECT_EQ(ScalarOf(*FConn, "select NAME from UQ_MANY where ID = 1500").AsString(), "rij 1500 \xc3\xa9\xc3\xa8");
}

TEST_F(UniQueryTest, CancelUpdatesWritesNothing) {
  FConn->ExecSQL("insert into UQ_EDIT (ID, NAME) values (1, 'oud')");
  auto q = Query("select ID, NAME from UQ_EDIT");
  q->SetCachedUpdates(true);
  q->Open();
  q->Edit();
  q->FieldByName("NAME")->SetAsString("nieuw");
  q->Post();
  q->Append();
  q->FieldByName("ID")->SetAsInteger(2);
  q->Post();
  q->CancelUpdates();
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName("NAME")->AsString(), "oud");
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT"), 1);
  EXPECT_EQ(ScalarOf(*FConn, "select NAME from UQ_EDIT").AsString(), "oud");
}

TEST_F(UniQueryTest, PostsInsideAnExplicitTransactionFollowIt) {
  auto q = Query("select ID, NAME from UQ_EDIT");
  q->Open();
  FConn->StartTransaction();
  q->Append();
  q->FieldByName("ID")->SetAsInteger(1);
  q->Post();
  FConn->Rollback();
  EXPECT_EQ(CountOf(*FConn, "UQ_EDIT"), 0);
}

TEST_F(UniQueryTest, ReadOnlyQueryRefusesEdits) {
  FConn->ExecSQL("insert into UQ_EDIT (ID, NAME) values (1, 'x')");
  auto q = Query("select * from UQ_EDIT");
  q->SetReadOnly(true);
  q->Open();
  EXPECT_FALSE(q->CanModify());
  EXPECT_THROW(q->Edit(), EDatabaseError);
}

TEST_F(UniQueryTest, DetailFollowsTheMasterThroughItsParameters) {
  auto master = Query("select * from UQ_MASTER order by ID");
  TDataSource src;
  src.SetDataSet(master.get());
  auto detail = Query("select * from UQ_DETAIL where MASTER_ID = :ID order by ID");
  detail->SetMasterSource(&src);
  master->Open();
  detail->Open();
  EXPECT_EQ(detail->RecordCount(), 2);
  master->Next();
  EXPECT_EQ(detail->RecordCount(), 1);
  EXPECT_EQ(detail->FieldByName("LINE")->AsString(), "c");
  master->Next();
  EXPECT_TRUE(detail->IsEmpty());
  master->First();
  EXPECT_EQ(detail->RecordCount(), 2);
}

TEST_F(UniQueryTest, DetailOpenedBeforeItsMasterFollowsOnceTheMasterOpens) {
  auto master = Query("select * from UQ_MASTER order by ID");
  TDataSource src;
  src.SetDataSet(master.get());
  auto detail = Query("select * from UQ_DETAIL where MASTER_ID = :ID order by ID");
  detail->SetMasterSource(&src);
  detail->Open();
  EXPECT_TRUE(detail->IsEmpty());
  master->Open();
  EXPECT_EQ(detail->RecordCount(), 2);
  master->Next();
  EXPECT_EQ(detail->RecordCount(), 1);
}

TEST_F(UniQueryTest, DetailWithMasterFieldsAlsoFollows) {
  auto master = Query("select * from UQ_MASTER order by ID");
  TDataSource src;
  src.SetDataSet(master.get());
  auto detail = Query("select * from UQ_DETAIL where MASTER_ID = :ID order by ID");
  detail->SetMasterSource(&src);
  detail->SetMasterFields("ID");
  detail->SetDetailFields("MASTER_ID");
  master->Open();
  detail->Open();
  EXPECT_EQ(detail->RecordCount(), 2);
  master->Next();
  EXPECT_EQ(detail->RecordCount(), 1);
}

TEST_F(UniQueryTest, ExecSqlCountsRowsAndChangingSqlUnprepares) {
  for (int i = 1; i <= 4; ++i)
    FConn->ExecSQL("insert into UQ_EDIT (ID, AMOUNT) values (:ID, :A)", {i, i * 10});
  auto q = Query("update UQ_EDIT set NAME = :N where AMOUNT > :A");
  q->Prepare();
  EXPECT_TRUE(q->Prepared());
  q->ParamByName("N")->SetAsString("groot");
  q->ParamByName("A")->SetAsInteger(15);
  q->ExecSQL();
  EXPECT_EQ(q->RowsAffected(), 3);
  q->SQL()->SetText("delete from UQ_EDIT where ID = :ID");
  EXPECT_FALSE(q->Prepared());
  ASSERT_EQ(q->Params().Count(), 1);
  q->ParamByName("ID")->SetAsInteger(1);
  q->ExecSQL();
  EXPECT_EQ(q->RowsAffected(), 1);
}

TEST_F(UniQueryTest, FailingStatementNamesItself) {
  auto q = Query("select NO_SUCH_COLUMN from UQ_EDIT");
  try {
    q->Open();
    FAIL() << "opened a bad select";
  } catch (const EUniError &e) {
    EXPECT_EQ(e.SQLCode(), -206);
    EXPECT_NE(e.Message().find("NO_SUCH_COLUMN"), std::string::npos);
    EXPECT_NE(e.Statement().find("from UQ_EDIT"), std::string::npos);
  }
  EXPECT_FALSE(q->Active());
}

TEST_F(UniQueryTest, TableComponentReadsAndWritesOneTable) {
  FConn->ExecSQL("insert into UQ_EDIT (ID, NAME) values (2, 'b')");
  FConn->ExecSQL("insert into UQ_EDIT (ID, NAME) values (1, 'a')");
  TUniTable t;
  t.SetConnection(FConn.get());
  t.SetTableName("uq_edit");
  t.SetOrderFields("ID");
  t.Open();
  ASSERT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "a");
  t.Edit();
  t.FieldByName("NAME")->SetAsString("A");
  t.Post();
  EXPECT_EQ(ScalarOf(*FConn, "select NAME from UQ_EDIT where ID = 1").AsString(), "A");
  t.Close();
  t.SetFilterSQL("ID > 1");
  t.Open();
  EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(UniQueryTest, DisconnectClosesDataSetsAndReopenReconnects) {
  auto q = Query("select * from UQ_MASTER");
  q->Open();
  FConn->Disconnect();
  EXPECT_FALSE(q->Active());
  q->Open(); // opening connects again
  EXPECT_TRUE(FConn->Connected());
  EXPECT_EQ(q->RecordCount(), 3);
}
