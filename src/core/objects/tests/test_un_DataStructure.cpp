#include <gtest/gtest.h>

#include "core/objects/un_DataStructure.h"
#include "platform/db/kbmMemTable.h"

namespace {

std::unique_ptr<TDataStructure> Sample() {
  auto s = std::make_unique<TDataStructure>();
  s->TableName = "T";
  s->SetKeyField("ID_COL", "ID");
  s->AddField("COL_A", "A", dftInteger);
  return s;
}

} // namespace

TEST(WhereFilters, RenderedConditions) {
  struct Case {
    const char *Field;
    TLogicalOperator Op;
    const char *Value;
    bool Quote;
    const char *Expected;
  } cases[] = {
      {"DS_VALUE", loEqual, "7", false, "(DS_VALUE = 7)"},
      {"DS_VALUE", loEqual, "7", true, "(DS_VALUE = '7')"},
      {"D", loBetween, "1 AND 5", false, "(D BETWEEN 1 AND 5)"},
      {"F", loIn, "1, 2", false, "(F IN (1, 2))"},
      {"F", loNotIn, "1", false, "(F NOT IN (1))"},
      {"NAME", loEqual, "O'Brien", true, "(NAME = 'O''Brien')"},
      {"NAME", loLike, "A%", true, "(NAME LIKE 'A%')"},
      {"D", loLessOrEqual, "3", false, "(D <= 3)"},
  };
  for (const Case &c : cases) {
    TWhereFilter f(c.Field, c.Op, c.Value);
    f.QuoteValue = c.Quote;
    EXPECT_EQ(f.GetSQLText(), c.Expected);
  }
  TWhereFilter bad("F", static_cast<TLogicalOperator>(10), "1");
  bad.QuoteValue = false;
  try {
    bad.GetSQLText();
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "TLogicalOperator with ordinal value 10 is not supported.");
  }
}

// A filter quotes its value unless told otherwise: text from outside stays a literal.
TEST(WhereFilters, ValuesAreQuotedLiteralsByDefault) {
  const struct {
    const char *Value;
    const char *Expected;
  } quoted[] = {
      {"x", "(NAME = 'x')"},
      {"O'Brien", "(NAME = 'O''Brien')"},
      {"1) or (1 = 1", "(NAME = '1) or (1 = 1')"},
      {"'; delete from T; --", "(NAME = '''; delete from T; --')"},
      {"say \"hi\"", "(NAME = 'say \"hi\"')"},
      {"", "(NAME = '')"},
  };
  for (const auto &c : quoted) {
    TWhereFilter f("NAME", loEqual, c.Value);
    EXPECT_TRUE(f.QuoteValue);
    EXPECT_EQ(f.GetSQLText(), c.Expected);
  }
  TWhereFilter empty;
  EXPECT_TRUE(empty.QuoteValue);

  // What cannot be one literal is refused, not sent.
  const struct {
    TLogicalOperator Op;
    std::string Value;
  } refused[] = {{loIn, "1, 2"}, {loNotIn, "'a'"}, {loBetween, "1 AND 5"}, {loEqual, std::string("a\0b", 3)}};
  for (const auto &c : refused) {
    TWhereFilter f("F", c.Op, c.Value);
    EXPECT_THROW(f.GetSQLText(), EConvertError) << c.Op;
  }
}

TEST(WhereFilters, GroupsAndClauses) {
  auto *group = new TWhereFilterGroup();
  group->AddRef();
  EXPECT_THROW(group->GetSQLText(), ERangeError);
  group->AddFilter(new TWhereFilter("A", loEqual, "1"));
  group->AddFilter(new TWhereFilter("B", loGreater, "2"));
  auto *twice = new TWhereFilter("A", loEqual, "1");
  EXPECT_FALSE(group->AddFilter(twice)); // the same condition twice
  TdocItem::FreeOrRelease(twice);
  EXPECT_EQ(group->GetSQLText(), "( (A = '1') AND (B > '2'))");
  group->Conjunction = fcOr;
  EXPECT_EQ(group->GetSQLText(), "( (A = '1') OR (B > '2'))");

  auto *copy = new TWhereFilterGroup();
  copy->Assign(group);
  EXPECT_EQ(copy->GetSQLText(), group->GetSQLText());
  EXPECT_TRUE(copy->IsEqual(group));
  TdocItem::FreeOrRelease(copy);

  TWhereClause clause;
  EXPECT_THROW(clause.GetSQLText(), ERangeError);
  auto *f = new TWhereFilter("C", loEqual, "3");
  clause.AddFilter(f);
  clause.AddGroup(group);
  EXPECT_EQ(clause.GetSQLText(), "where  (C = '3') AND ( (A = '1') OR (B > '2'))");
  clause.RemoveGroup(group);
  EXPECT_EQ(clause.GetSQLText(), "where  (C = '3')");
  group->Release();

  TWhereFilter x;
  TdocIntegerItem notAFilter(1);
  EXPECT_THROW(x.IsEqual(&notAFilter), EIntfCastError);
  EXPECT_THROW(x.Assign(&notAFilter), EInvalidCast);
}

TEST(DataStructureStatements, SelectInsertUpdateDelete) {
  auto s = Sample();
  EXPECT_EQ(s->BuildSelectSQL()->ToVector(), (std::vector<std::string>{"select", "ID_COL as ID,", "COL_A as A", "from T"}));
  EXPECT_EQ(s->BuildInsertSQL()->ToVector(),
            (std::vector<std::string>{"insert into T (ID_COL, ", "COL_A)", "values (:ID, ", ":A)"}));
  s->AddField("COL_B", "B", dftString);
  EXPECT_EQ(s->BuildUpdateSQL()->ToVector(),
            (std::vector<std::string>{"update T", "set", "COL_A = :A,", "COL_B = :B", "where (ID_COL = :ID)"}));
  EXPECT_EQ(s->BuildDeleteSQL()->ToVector(), (std::vector<std::string>{"delete from T", "where (ID_COL = :ID)"}));
  auto *f = new TWhereFilter("DS_GROUP", loEqual, "X");
  s->WhereClause().AddFilter(f);
  EXPECT_EQ(s->BuildSelectSQL()->ToVector().back(), "where  (DS_GROUP = 'X')");
  // Updates and deletes stay on the item's own row.
  EXPECT_EQ(s->BuildUpdateSQL()->ToVector().back(), "where (ID_COL = :ID)");
}

TEST(DataStructureStatements, IncompleteStructuresAreRefused) {
  TDataStructure empty;
  try {
    empty.BuildSelectSQL();
    FAIL();
  } catch (const EIncompleteData &e) {
    EXPECT_STREQ(e.what(), "The objects datastructure is undefined");
  }
  auto s = Sample();
  s->TableName.clear();
  EXPECT_THROW(s->BuildInsertSQL(), EIncompleteData);
  auto k = Sample();
  k->SetKeyField(nullptr);
  try {
    k->BuildDeleteSQL();
    FAIL();
  } catch (const EIncompleteData &e) {
    EXPECT_STREQ(e.what(), "No key field is specified");
  }
  try {
    k->NextID();
    FAIL();
  } catch (const EIncompleteData &e) {
    EXPECT_STREQ(e.what(), "No generator name is specified");
  }
}

TEST(DataStructureFields, LookupByDataName) {
  auto s = Sample();
  EXPECT_EQ(s->FindByDataName("A")->FieldName, "COL_A");
  EXPECT_EQ(s->FindByDataName("Z"), nullptr);
  EXPECT_THROW(s->FindByDataName("a"), EConvertError);
  EXPECT_EQ(s->FieldNameOf("A"), "COL_A");
  try {
    s->FieldNameOf("Q");
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "Q has no corresponding datafield in this structure");
  }
}

TEST(DataStructureFields, MemoryTableFieldsAndValues) {
  TDataStructure s;
  s.TableName = "TBL_DESCRIPTIONS";
  s.SetKeyField("DS_ID", "ID");
  s.AddField("DS_GROUP", "SelectionGroup", dftString);
  s.AddField("DS_VALUE", "SelectionValue", dftInteger);
  s.AddField("DS_PIC", "Picture", dftBlob);
  TkbmMemTable table;
  table.SetName("mt");
  s.CreateMemTableFields(&table, false);
  ASSERT_EQ(table.Fields().Count(), 3);
  EXPECT_EQ(table.FieldByName("SelectionGroup")->Size(), 255);
  EXPECT_EQ(table.FieldByName("ID")->Name(), "mtID");
  table.Open();
  table.Append();
  EXPECT_TRUE(TDataStructure::SetFieldValue(&table, s.FindByDataName("SelectionValue"), Variant(7)));
  EXPECT_FALSE(TDataStructure::SetFieldValue(&table, s.FindByDataName("Picture"), Variant(1)));
  table.Post();
  EXPECT_EQ(table.FieldByName("SelectionValue")->AsInteger(), 7);
  TDataField odd("X", "X", 99);
  EXPECT_THROW(TDataStructure::CreateMemTableField(&table, &odd, true), EConvertError);
}
