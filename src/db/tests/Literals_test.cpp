// Dialect-1 literals, statement builders and the condition builders.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/objects/AlgUtils.h"
#include "db/DBUtils.h"
#include "db/SQLLiterals.h"
#include "platform/db/kbmMemTable.h"

TEST(SqlLiterals, TextLiterals) {
  struct Case {
    std::string Got, Want;
  } cases[] = {
      {StrToSQL("it's \"x\""), "\"it s  x\""},
      {StrToSQL("'\"'"), "null"},
      {StrToSQL("café"), "\"café\""},
      {StrToSQL("a\nb"), "\"a b\""},
      {QuoteSQLOrNull("say \"hi\""), "\"say \"\"hi\"\"\""},
      {QuoteSQLOrNull(""), "null"},
      {IntToSQLZeroNull(0), "null"},
      {IntToSQLZeroNull(7), "7"},
      {IntToSQLMinusOneNull(-1), "null"},
      {IntToSQLMinusOneNull(0), "0"},
      {BoolToSQL(true), "\"T\""},
      {BoolToSQL(false), "\"F\""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.Got, c.Want);
}

TEST(SqlLiterals, DatesAndTimes) {
  EXPECT_EQ(DateToSQL(EncodeDate(2024, 3, 1)), "\"3/1/2024\"");
  EXPECT_EQ(DateToSQL(EncodeTime(10, 0, 0, 0)), "null");
  EXPECT_EQ(TimeToSQL(EncodeDate(2024, 3, 1)), "null");
  EXPECT_EQ(TimeToSQL(EncodeDate(2024, 3, 1) + EncodeTime(13, 5, 9, 0)), "\"12/30/1899 13:05:09\"");
  EXPECT_EQ(QuotedSQLDate(EncodeDate(2024, 3, 1)), "'03/01/2024'");
}

TEST(SqlLiterals, NumbersIgnoreTheDutchSeparators) {
  SetDutchSeparators();
  EXPECT_EQ(FloatToSQL(1234.5), "1234.50");
  EXPECT_EQ(FloatToSQLDecimals(2.5, 3), "2.500");
  EXPECT_EQ(FloatToSQLDecimalsPoint(-1234567.125, 2), "-1234567.13");
  EXPECT_EQ(FloatToSQL(std::numeric_limits<double>::quiet_NaN()), "0.00");
  EXPECT_EQ(FloatToSQL(std::numeric_limits<double>::infinity()), "0.00");
  SetEnglishSeparators();
  EXPECT_EQ(FloatToSQL(1234.5), "1234.50");
  SetDutchSeparators();
}

namespace {

struct BuilderTable {
  TComponent Owner;
  TkbmMemTable *T = new TkbmMemTable(&Owner);
  BuilderTable() {
    auto add = [&](const char *name, TFieldType type, int tag) {
      TField *f = CreateFieldOfType(type, &Owner);
      f->SetFieldName(name);
      if (type == ftString)
        f->SetSize(40);
      f->SetTag(tag);
      f->SetDataSet(T);
      return f;
    };
    add("ID", ftInteger, 0);
    add("NAME", ftString, 0);
    add("AMOUNT", ftFloat, 0);
    add("ON_DATE", ftDate, 0);
    add("ACTIVE", ftBoolean, 0);
    add("SKIPPED", ftInteger, 1);
    auto *calc = new TStringField(&Owner);
    calc->SetFieldName("CALC");
    calc->SetFieldKind(fkCalculated);
    calc->SetDataSet(T);
    T->Open();
    T->AppendRecord({Variant(4), Variant("a \"b\""), Variant(2.5), Variant::FromDate(EncodeDate(2024, 3, 1)),
                     Variant(true), Variant(9)});
  }
};

} // namespace

TEST(StatementBuilders, InsertLeavesOutCalculatedAndOtherTags) {
  BuilderTable b;
  EXPECT_EQ(BuildInsertStatement(b.T, "TBL_X", true, 0, 2, "", ""),
            "insert into TBL_X (ID,NAME,AMOUNT,ON_DATE,ACTIVE) values (4,\"a \"\"b\"\"\",2.50,\"03/01/2024\",\"T\");");
  EXPECT_EQ(BuildInsertStatement(b.T, "TBL_X", true, 0, 2, "GN_X", "ID"),
            "insert into TBL_X (ID,NAME,AMOUNT,ON_DATE,ACTIVE) values (GEN_ID(GN_X, 1),\"a \"\"b\"\"\",2.50,"
            "\"03/01/2024\",\"T\");");
}

TEST(StatementBuilders, UpdateNeverSetsTheKey) {
  BuilderTable b;
  EXPECT_EQ(BuildUpdateStatement(b.T, "TBL_X", 0, "4", false, 0, 1),
            "update TBL_X set NAME=\"a \"\"b\"\"\",AMOUNT=2.5,ON_DATE=\"03/01/2024\",ACTIVE=\"T\",SKIPPED=9 where ID=4;");
}

TEST(StatementBuilders, UpdateWritesTheKeyValueAsALiteral) {
  BuilderTable b;
  struct Case {
    int KeyIndex;
    std::string KeyValue, WhereEnd;
  } cases[] = {
      {0, "4", " where ID=4;"},
      {0, "-12.5", " where ID=-12.5;"},
      {0, "4 or 1=1", " where ID=\"4 or 1=1\";"},
      {0, "", " where ID=\"\";"},
      {1, "1", " where NAME=\"1\";"},
      {1, "x\" or \"a\"=\"a", " where NAME=\"x\"\" or \"\"a\"\"=\"\"a\";"},
  };
  for (const Case &c : cases) {
    std::string sql = BuildUpdateStatement(b.T, "TBL_X", c.KeyIndex, c.KeyValue, true, 0, 1);
    ASSERT_GE(sql.size(), c.WhereEnd.size());
    EXPECT_EQ(sql.substr(sql.size() - c.WhereEnd.size()), c.WhereEnd) << c.KeyValue;
  }
}

TEST(SqlLiterals, FieldValuesOfDatesAreQuotedMonthFirst) {
  BuilderTable b;
  EXPECT_EQ(FieldToSQLValue(b.T->FieldByName("ON_DATE")), "\"03/01/2024\"");
  EXPECT_EQ(FieldToSQLValue(b.T->FieldByName("NAME")), "\"a \"\"b\"\"\"");
  EXPECT_EQ(FieldToSQLValue(b.T->FieldByName("ID")), "4");
  TComponent owner;
  auto *t = new TkbmMemTable(&owner);
  TField *stamp = CreateFieldOfType(ftDateTime, &owner);
  stamp->SetFieldName("STAMP");
  stamp->SetDataSet(t);
  t->Open();
  t->AppendRecord({Variant::FromDate(EncodeDate(2024, 12, 31) + EncodeTime(7, 8, 9, 0))});
  EXPECT_EQ(FieldToSQLValue(stamp), "\"12/31/2024 07:08:09\"");
}

TEST(StatementBuilders, CommandsCarryValuesAsParameters) {
  BuilderTable b;
  auto c = tl::db::BuildInsertCommand(b.T, "TBL_X", true, 0, "", "");
  EXPECT_EQ(c.SQL, "insert into TBL_X (ID,NAME,AMOUNT,ON_DATE,ACTIVE) values (:P1,:P2,:P3,:P4,:P5)");
  ASSERT_EQ(c.Params.size(), 5u);
  EXPECT_EQ(c.Params[1].second.AsString(), "a \"b\"");
  auto u = tl::db::BuildUpdateCommand(b.T, "TBL_X", 0, Variant(4), true, 0);
  EXPECT_EQ(u.SQL, "update TBL_X set NAME=:P1,AMOUNT=:P2,ON_DATE=:P3,ACTIVE=:P4 where ID=:KEYVALUE");
}

TEST(ConditionBuilders, InConditions) {
  struct Case {
    std::string Got, Want;
  } cases[] = {
      {BuildInCondition("F", "3,1,2,2", false), "(( F in (1, 2, 3)))"},
      {BuildInCondition("F", "", false), "()"},
      {BuildChunkedInCondition(2, "F", "1,2,3", true), "(F not in (1,2) and F not in (3))"},
      {BuildChunkedInCondition(3, "FAC_ID", "1,2,3,4,5"), "(FAC_ID in (1,2,3) or FAC_ID in (4,5))"},
      {BuildChunkedInCondition(2, "F", ""), "()"},
      // a value that is no number can never leave its list
      {BuildChunkedInCondition(5, "F", "1,\"x) or (1=1\""), "(F in (1,\"x) or (1=1\"))"},
      {BuildInCondition("F", "a\"b", false), "(( F in (\"a\"\"b\")))"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.Got, c.Want);
  std::string many;
  for (int i = 1; i <= 1401; ++i)
    many += (i > 1 ? "," : "") + std::to_string(i);
  std::string big = BuildInCondition("F", many, false);
  EXPECT_NE(big.find(")) or ( F in ("), std::string::npos);
  EXPECT_EQ(big.substr(big.size() - 14), "( F in (999)))"); // sorted as text
}

TEST(ConditionBuilders, SplitIntoChunksGivesNoEmptyChunk) {
  TStringList values{"1", "2", "3", "4"}, chunks;
  SplitIntoChunks(values, chunks, 2);
  ASSERT_EQ(chunks.Count(), 2);
  EXPECT_EQ(chunks[1], "3,4");
}

TEST(ConditionBuilders, PeriodConditions) {
  std::string p = PeriodOverlapCondition("F", "U");
  EXPECT_EQ(p.find('-'), std::string::npos);
  EXPECT_NE(p.find("(F < :F and U > :U)"), std::string::npos);
  EXPECT_NE(p.find("U = \"12/30/1899\""), std::string::npos);
  std::string d = PeriodOverlapConditionDates("F", "U", EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 31));
  EXPECT_NE(d.find("F <= '01/31/2024' and U >= '01/01/2024' and U <= '01/31/2024'"), std::string::npos);
}
