#include <gtest/gtest.h>

#include "DbTestUtil.h"
#include "platform/rtl/Streams.h"

TEST(ParamsByName, CaseInsensitiveAndMissingNameRaises) {
  TParams p;
  p.CreateParam(ftInteger, "UserID");
  p.ParamByName("userid")->SetAsInteger(12);
  EXPECT_EQ(p.ParamByName("USERID")->AsInteger(), 12);
  EXPECT_EQ(p.FindParam("Other"), nullptr);
  try {
    p.ParamByName("Other");
    FAIL();
  } catch (EDatabaseError &e) {
    EXPECT_EQ(e.Message(), "Parameter 'Other' not found");
  }
}

TEST(ParamsValues, TypedSettersSetTheDataType) {
  TParams p;
  TParam *a = p.CreateParam(ftUnknown, "A");
  EXPECT_FALSE(a->Bound());
  a->SetAsString("x");
  EXPECT_EQ(a->DataType(), ftString);
  a->SetAsCurrency(Currency(1.5));
  EXPECT_EQ(a->DataType(), ftCurrency);
  EXPECT_EQ(a->AsCurrency(), Currency(1.5));
  a->SetAsDateTime(EncodeDate(2024, 1, 2));
  EXPECT_EQ(a->DataType(), ftDateTime);
  EXPECT_DOUBLE_EQ(a->AsDateTime(), EncodeDate(2024, 1, 2));
  a->SetAsBoolean(true);
  EXPECT_TRUE(a->AsBoolean());
  a->SetAsLargeInt(1LL << 40);
  EXPECT_EQ(a->AsLargeInt(), 1LL << 40);
  a->Clear();
  EXPECT_TRUE(a->IsNull());
  EXPECT_TRUE(a->Bound());
  EXPECT_EQ(a->AsInteger(), 0);
  std::string bytes("\x01\x00\x02", 3);
  TStringStream s(bytes);
  s.SetPosition(2);
  a->LoadFromStream(s, ftBlob);
  EXPECT_EQ(a->DataType(), ftBlob);
  EXPECT_EQ(a->AsBlob(), bytes) << "the whole stream, from its start";
  a->SetAsMemo("text");
  EXPECT_EQ(a->DataType(), ftMemo);
}

TEST(ParamsParseSQL, FindsNamesOutsideLiteralsAndComments) {
  struct Case {
    const char *In;
    const char *Out;
    std::vector<std::string> Names;
  };
  const std::vector<Case> cases = {
      {"select * from T where ID=:ID and N=:name", "select * from T where ID=? and N=?", {"ID", "name"}},
      {"update T set A=:A where B=:A", "update T set A=? where B=?", {"A", "A"}},
      {"select ':no' from T where X = :yes", "select ':no' from T where X = ?", {"yes"}},
      {"select \"a :b\" from T", "select \"a :b\" from T", {}},
      {"select 'it''s :x' , :y", "select 'it''s :x' , ?", {"y"}},
      {"select 1 -- :c\nfrom T where Z=:z", "select 1 -- :c\nfrom T where Z=?", {"z"}},
      {"select /* :c */ a from T where Q=:q_1", "select /* :c */ a from T where Q=?", {"q_1"}},
      {"select a::int, :p", "select a:int, ?", {"p"}},
      {"select 'x' || :P2||'y'", "select 'x' || ?||'y'", {"P2"}},
      {"insert into T values (:a,:b)", "insert into T values (?,?)", {"a", "b"}},
  };
  for (const Case &c : cases) {
    tl::ParsedSQL r = TParams::ParseSQL(c.In);
    EXPECT_EQ(r.SQL, c.Out) << c.In;
    EXPECT_EQ(r.Names, c.Names) << c.In;
  }
}

TEST(ParamsParseSQL, CreatingKeepsExistingValues) {
  TParams p;
  p.CreateParam(ftInteger, "B")->SetAsInteger(5);
  p.CreateParam(ftInteger, "OLD");
  std::string sql = p.ParseSQL("select :A, :b, :a", true);
  EXPECT_EQ(sql, "select ?, ?, ?");
  ASSERT_EQ(p.Count(), 2);
  EXPECT_EQ(p[0]->Name(), "A");
  EXPECT_EQ(p[1]->Name(), "B");
  EXPECT_EQ(p[1]->AsInteger(), 5);
}

TEST(ParamsFromFields, AssignFieldTakesNameTypeAndValue) {
  TkbmMemTable t;
  tl::test::FillPeople(t);
  TParam prm;
  prm.AssignField(t.FieldByName("SALARY"));
  EXPECT_EQ(prm.Name(), "SALARY");
  EXPECT_EQ(prm.DataType(), ftFloat);
  EXPECT_DOUBLE_EQ(prm.AsFloat(), 2500.5);
  TParams a, b;
  a.CreateParam(ftString, "X")->SetAsString("1");
  b.CreateParam(ftString, "x");
  b.CreateParam(ftString, "Y");
  b.AssignValues(a);
  EXPECT_EQ(b.ParamByName("X")->AsString(), "1");
  EXPECT_TRUE(b.ParamByName("Y")->IsNull());
  EXPECT_EQ(b.ParamValues("x;y")[0].AsString(), "1");
}
