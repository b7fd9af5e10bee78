// The Firebird layer against a real embedded database.

#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "platform/rtl/DateUtils.h"
#include "platform/unidac/FbClient.h"

using namespace tl::fb;

namespace {

std::unique_ptr<Attachment> Attach() {
  ConnectOptions o;
  o.Database = tl::test::UnidacTestDatabase();
  return Attachment::Open(o);
}

void Exec(Attachment &att, const std::string &sql, const std::vector<Variant> &params = {}) {
  Transaction tr(att);
  Statement st(att, tr, sql);
  st.Execute(tr, params);
  tr.Commit();
}

std::vector<std::vector<Variant>> Select(Attachment &att, const std::string &sql,
                                         const std::vector<Variant> &params = {}) {
  Transaction tr(att, TxKind::ReadOnly);
  Statement st(att, tr, sql);
  st.Open(tr, params);
  std::vector<std::vector<Variant>> rows;
  std::vector<Variant> row;
  while (st.Fetch(row))
    rows.push_back(row);
  st.CloseCursor();
  tr.Commit();
  return rows;
}

} // namespace

TEST(FbAttachment, CreatedDatabaseIsDialectOneWin1252WithPageSize8192) {
  auto att = Attach();
  auto rows = Select(*att, "select mon$sql_dialect, mon$page_size, rdb$character_set_name "
                           "from mon$database, rdb$database");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].AsInteger(), 1);
  EXPECT_EQ(rows[0][1].AsInteger(), 8192);
  EXPECT_EQ(rows[0][2].AsString(), "WIN1252");
  auto cs = Select(*att, "select mon$character_set_id from mon$attachments where mon$attachment_id = current_connection");
  EXPECT_EQ(cs[0][0].AsInteger(), 4); // UTF8
}

TEST(FbAttachment, OpeningAMissingDatabaseRaisesTheServerMessage) {
  ConnectOptions o;
  o.Database = tl::test::UnidacTestFolder() + "/missing.fdb";
  try {
    Attachment::Open(o);
    FAIL() << "attached to a missing file";
  } catch (const EUniError &e) {
    EXPECT_NE(e.ErrorCode(), 0);
    EXPECT_NE(e.ServerMessage().find("missing.fdb"), std::string::npos) << e.Message();
  }
}

TEST(FbStatement, ValuesOfEveryTypeRoundTripThroughParameters) {
  auto att = Attach();
  Exec(*att, "create table FB_TYPES (ID integer not null primary key, S varchar(40), C char(5), SM smallint, "
             "BI numeric(18,0), N numeric(15,2), NS numeric(4,2), F float, D double precision, TS date, "
             "MEMO blob sub_type 1, BIN blob sub_type 0)");
  std::string binary("\x00\x01\xff\x7f", 4);
  binary += std::string(70000, 'x'); // more than one segment
  TDateTime when = EncodeDateTime(2024, 12, 31, 13, 45, 30, 250);
  Exec(*att, "insert into FB_TYPES values (?,?,?,?,?,?,?,?,?,?,?,?)",
       {1, "caf\xC3\xA9 \xE2\x82\xAC", "ab", short(-7), 1234567890123LL, 12.34, 1.5, 0.25, 1e10,
        Variant::FromDate(when), "regel 1\r\nr\xC3\xA9gel 2", binary});
  Exec(*att, "insert into FB_TYPES (ID) values (?)", {2});

  auto rows = Select(*att, "select * from FB_TYPES order by ID");
  ASSERT_EQ(rows.size(), 2u);
  const auto &r = rows[0];
  EXPECT_EQ(r[1].AsString(), "caf\xC3\xA9 \xE2\x82\xAC"); // euro sign survives WIN1252 storage
  EXPECT_EQ(r[2].AsString(), "ab");                      // fixed width comes back without padding
  EXPECT_EQ(r[3].AsInteger(), -7);
  EXPECT_DOUBLE_EQ(r[4].AsFloat(), 1234567890123.0);     // dialect 1 keeps numeric(18) as double
  EXPECT_DOUBLE_EQ(r[5].AsFloat(), 12.34);
  EXPECT_DOUBLE_EQ(r[6].AsFloat(), 1.5);
  EXPECT_DOUBLE_EQ(r[7].AsFloat(), 0.25);
  EXPECT_DOUBLE_EQ(r[8].AsFloat(), 1e10);
  EXPECT_NEAR(r[9].AsDateTime(), when, OneMillisecond / 2);
  EXPECT_EQ(r[10].AsString(), "regel 1\r\nr\xC3\xA9gel 2");
  EXPECT_EQ(r[11].AsString(), binary);
  // stored in the database's WIN1252: one byte per character, also in the text blob
  auto lengths = Select(*att, "select octet_length(S), octet_length(MEMO) from FB_TYPES where ID = 1");
  EXPECT_EQ(lengths[0][0].AsInteger(), 6);
  EXPECT_EQ(lengths[0][1].AsInteger(), 16);
  for (size_t i = 1; i < rows[1].size(); ++i)
    EXPECT_TRUE(rows[1][i].IsNull()) << "column " << i;
}

TEST(FbStatement, ColumnsDescribeTypesAsDialectOneStoresThem) {
  auto att = Attach();
  Exec(*att, "create table FB_DESC (S varchar(10), N numeric(15,2), DT date, M blob sub_type 1)");
  Transaction tr(*att);
  Statement st(*att, tr, "select S, N, DT as WHEN_, M from FB_DESC");
  ASSERT_EQ(st.Columns().size(), 4u);
  EXPECT_EQ(st.Columns()[0].Type, sqlVarying);
  EXPECT_EQ(st.Columns()[0].CharLength(), 10u);
  EXPECT_EQ(st.Columns()[1].Type, sqlDouble);
  EXPECT_EQ(st.Columns()[2].Type, sqlTimestamp);
  EXPECT_EQ(st.Columns()[2].Name, "WHEN_");
  EXPECT_EQ(st.Columns()[2].Field, "DT");
  EXPECT_EQ(st.Columns()[2].Relation, "FB_DESC");
  EXPECT_EQ(st.Columns()[3].Type, sqlBlob);
  EXPECT_EQ(st.Columns()[3].SubType, 1);
  EXPECT_EQ(st.Type(), StatementType::Select);
  EXPECT_TRUE(st.HasCursor());
}

TEST(FbStatement, DialectOneLiteralsAndTextParametersForDates) {
  auto att = Attach();
  Exec(*att, "create table FB_LIT (ID integer, FLAG char(1), D date)");
  Exec(*att, "insert into FB_LIT values (1, \"T\", \"12-31-2024\")");
  Exec(*att, "insert into FB_LIT values (2, 'F', \"NOW\")");
  Exec(*att, "insert into FB_LIT values (3, ?, ?)", {true, "01/15/2023"});
  auto rows = Select(*att, "select ID, FLAG, D from FB_LIT order by ID");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][1].AsString(), "T");
  EXPECT_DOUBLE_EQ(rows[0][2].AsDateTime(), EncodeDate(2024, 12, 31));
  EXPECT_EQ(rows[1][1].AsString(), "F");
  EXPECT_NEAR(rows[1][2].AsDateTime(), Now(), 1.0 / 24);
  EXPECT_EQ(rows[2][1].AsString(), "T"); // a Boolean goes into a text column as the system's "T"
  EXPECT_DOUBLE_EQ(rows[2][2].AsDateTime(), EncodeDate(2023, 1, 15));
  auto found = Select(*att, "select count(*) from FB_LIT where FLAG = \"T\" and D >= ?", {"12/31/2024"});
  EXPECT_EQ(found[0][0].AsInteger(), 1);
}

TEST(FbStatement, ParameterKindsMayChangeBetweenRuns) {
  auto att = Attach();
  Exec(*att, "create table FB_KINDS (ID integer, V varchar(300), N double precision)");
  Transaction tr(*att);
  Statement ins(*att, tr, "insert into FB_KINDS values (?, ?, ?)");
  ins.Execute(tr, {1, "kort", 1});
  ins.Execute(tr, {2, std::string(300, 'L'), 2.5});         // longer text than before
  ins.Execute(tr, {3, Variant::Null(), Variant::Null()});   // nulls after values
  ins.Execute(tr, {4.0, 17, Currency(12.3456)});            // numbers into other column kinds
  tr.Commit();
  auto rows = Select(*att, "select ID, V, N from FB_KINDS order by ID");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1][1].AsString(), std::string(300, 'L'));
  EXPECT_DOUBLE_EQ(rows[1][2].AsFloat(), 2.5);
  EXPECT_TRUE(rows[2][1].IsNull());
  EXPECT_EQ(rows[3][0].AsInteger(), 4);
  EXPECT_EQ(rows[3][1].AsString(), "17");
  EXPECT_DOUBLE_EQ(rows[3][2].AsFloat(), 12.3456);
}

TEST(FbStatement, WrongParameterCountIsRefused) {
  auto att = Attach();
  Transaction tr(*att);
  Statement st(*att, tr, "select 1 from rdb$database where 1 = ?");
  EXPECT_THROW(st.Open(tr, {}), EDAError);
}

TEST(FbStatement, AffectedRowsCountInsertsUpdatesDeletes) {
  auto att = Attach();
  Exec(*att, "create table FB_AFF (ID integer)");
  Transaction tr(*att);
  Statement ins(*att, tr, "insert into FB_AFF values (?)");
  for (int i = 0; i < 5; ++i) {
    ins.Execute(tr, {i});
    EXPECT_EQ(ins.AffectedRows(), 1u);
  }
  Statement upd(*att, tr, "update FB_AFF set ID = ID + 10 where ID >= ?");
  upd.Execute(tr, {2});
  EXPECT_EQ(upd.AffectedRows(), 3u);
  Statement del(*att, tr, "delete from FB_AFF where ID < ?");
  del.Execute(tr, {100});
  // asked after the transaction ended, as a caller may
  tr.Commit();
  EXPECT_EQ(del.AffectedRows(), 5u);
  EXPECT_EQ(upd.AffectedRows(), 3u);
}

TEST(FbStatement, ExecuteProcedureAndReturningGiveOneRow) {
  auto att = Attach();
  Exec(*att, "create generator GN_FB_RET");
  Exec(*att, "create table FB_RET (ID integer, NAME varchar(10))");
  Transaction tr(*att);
  Statement st(*att, tr, "insert into FB_RET values (gen_id(GN_FB_RET, 1), ?) returning ID, NAME");
  std::vector<Variant> row;
  st.Execute(tr, {"een"}, &row);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[0].AsInteger(), 1);
  EXPECT_EQ(row[1].AsString(), "een");
  tr.Commit();
}

TEST(FbTransaction, RollbackDiscardsAndCommitKeeps) {
  auto att = Attach();
  Exec(*att, "create table FB_TX (ID integer)");
  {
    Transaction tr(*att);
    Statement st(*att, tr, "insert into FB_TX values (?)");
    st.Execute(tr, {1});
    tr.Rollback();
  }
  {
    Transaction tr(*att);
    Statement st(*att, tr, "insert into FB_TX values (?)");
    st.Execute(tr, {2});
    // leaving the scope without commit rolls back as well
  }
  Exec(*att, "insert into FB_TX values (3)");
  auto rows = Select(*att, "select ID from FB_TX");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].AsInteger(), 3);
}

TEST(FbTransaction, PreparedStatementRunsInLaterTransactions) {
  auto att = Attach();
  Exec(*att, "create table FB_REUSE (ID integer)");
  Transaction prep(*att);
  Statement st(*att, prep, "insert into FB_REUSE values (?)");
  prep.Commit();
  for (int i = 0; i < 3; ++i) {
    Transaction tr(*att);
    st.Execute(tr, {i});
    tr.Commit();
  }
  EXPECT_EQ(Select(*att, "select count(*) from FB_REUSE")[0][0].AsInteger(), 3);
}

TEST(FbErrors, FailingStatementCarriesServerTextCodesAndStatement) {
  auto att = Attach();
  Transaction tr(*att);
  try {
    Statement st(*att, tr, "select * from NO_SUCH_TABLE");
    FAIL() << "prepared a select on a missing table";
  } catch (const EUniError &e) {
    EXPECT_EQ(e.SQLCode(), -204);
    EXPECT_EQ(e.ErrorCode(), 335544569); // isc_dsql_error
    EXPECT_NE(e.ServerMessage().find("Table unknown"), std::string::npos) << e.ServerMessage();
    EXPECT_EQ(e.Statement(), "select * from NO_SUCH_TABLE");
    EXPECT_NE(e.Message().find("NO_SUCH_TABLE"), std::string::npos);
  }
}

TEST(FbErrors, ConstraintViolationAtExecute) {
  auto att = Attach();
  Exec(*att, "create table FB_PK (ID integer not null primary key)");
  Exec(*att, "insert into FB_PK values (1)");
  try {
    Exec(*att, "insert into FB_PK values (?)", {1});
    FAIL() << "duplicate key accepted";
  } catch (const EUniError &e) {
    EXPECT_EQ(e.SQLCode(), -803);
    EXPECT_NE(e.ServerMessage().find("PRIMARY"), std::string::npos) << e.ServerMessage();
  }
}

TEST(FbAttachment, DetachWithOpenWorkRollsBackAndInvalidatesStatements) {
  auto att = Attach();
  Exec(*att, "create table FB_DET (ID integer)");
  auto tr = std::make_unique<Transaction>(*att);
  auto st = std::make_unique<Statement>(*att, *tr, "insert into FB_DET values (?)");
  st->Execute(*tr, {1});
  att->Detach();
  EXPECT_FALSE(tr->Active());
  EXPECT_FALSE(st->Valid());
  st.reset();
  tr.reset();
  auto again = Attach();
  EXPECT_EQ(Select(*again, "select count(*) from FB_DET")[0][0].AsInteger(), 0);
}

TEST(FbDates, TimestampConversionKeepsThePlatformsDayNumbers) {
  struct Case {
    int y, m, d, h, n, s, ms;
  } cases[] = {{1899, 12, 30, 0, 0, 0, 0}, {2024, 2, 29, 23, 59, 59, 999}, {1850, 6, 1, 6, 0, 0, 0}, {2100, 1, 1, 12, 0, 0, 1}};
  for (const Case &c : cases) {
    TDateTime dt = EncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s, c.ms);
    int date;
    unsigned time;
    DateTimeToTimestamp(dt, date, time);
    EXPECT_NEAR(TimestampToDateTime(date, time), dt, OneMillisecond / 4) << c.y << "-" << c.m << "-" << c.d;
  }
  int date;
  unsigned time;
  DateTimeToTimestamp(0, date, time);
  EXPECT_EQ(date, 15018); // 30-12-1899 in Firebird's day count
}

TEST(FbStatement, TextWithANulByteIsRefusedNotCutShort) {
  auto att = Attach();
  Exec(*att, "create table FB_NUL (ID integer not null primary key)");
  Exec(*att, "insert into FB_NUL values (1)");
  Exec(*att, "insert into FB_NUL values (2)");
  ASSERT_EQ(Select(*att, "select count(*) from FB_NUL")[0][0].AsInteger(), 2);
  // cut at the NUL this would be "delete from FB_NUL": every row gone
  std::string sql = std::string("delete from FB_NUL") + '\0' + " where ID = 1";
  EXPECT_THROW(Exec(*att, sql), EDAError);
  {
    Transaction tr(*att);
    EXPECT_THROW(att->ExecuteImmediate(tr, sql), EDAError);
    tr.Commit();
  }
  EXPECT_EQ(Select(*att, "select count(*) from FB_NUL")[0][0].AsInteger(), 2);
}
