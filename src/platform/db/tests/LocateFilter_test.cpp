#include <gtest/gtest.h>

#include "DbTestUtil.h"

using namespace tl::test;

TEST(DataSetLocate, FindsByOneOrSeveralFieldsWithOptions) {
  struct Case {
    const char *Fields;
    Variant Values;
    TLocateOptions Options;
    int ExpectId; // 0 = not found
  };
  const std::vector<Case> cases = {
      {"ID", Variant(4), 0, 4},
      {"ID", Variant("3"), 0, 3},          // text converted to the field's type
      {"ID", Variant("x"), 0, 0},          // not a number: no match, no error
      {"NAME", Variant("janssen"), 0, 4},  // exact, case-sensitive
      {"NAME", Variant("JANSEN"), 0, 0},
      {"NAME", Variant("JANSEN"), loCaseInsensitive, 1},
      {"NAME", Variant("jans"), loPartialKey, 4},
      {"NAME", Variant("JANS"), loPartialKey | loCaseInsensitive, 1},
      {"CITY;SALARY", VarArrayOf({Variant("Utrecht"), Variant(2750.25)}), 0, 4},
      {"CITY", ::Null, 0, 3},              // Null finds the Null
      {"city;name", VarArrayOf({Variant("utrecht"), Variant("JANSSEN")}), loCaseInsensitive, 4},
  };
  TkbmMemTable t;
  FillPeople(t);
  for (const Case &c : cases) {
    t.Last();
    bool found = t.Locate(c.Fields, c.Values, c.Options);
    EXPECT_EQ(found, c.ExpectId != 0) << c.Fields << " " << VarToStr(c.Values);
    if (c.ExpectId) EXPECT_EQ(t.FieldByName("ID")->AsInteger(), c.ExpectId) << c.Fields;
    else EXPECT_EQ(t.RecNo(), 5) << "a failed Locate does not move";
  }
  EXPECT_THROW(t.Locate("NOPE", Variant(1)), EDatabaseError);
}

TEST(DataSetLocate, LookupReturnsWithoutMoving) {
  TkbmMemTable t;
  FillPeople(t);
  t.SetRecNo(2);
  EXPECT_EQ(t.Lookup("ID", Variant(5), "NAME").AsString(), "Visser");
  Variant two = t.Lookup("ID", Variant(1), "NAME;CITY");
  ASSERT_TRUE(two.IsArray());
  EXPECT_EQ(two[1].AsString(), "Utrecht");
  EXPECT_TRUE(t.Lookup("ID", Variant(77), "NAME").IsNull());
  EXPECT_EQ(t.RecNo(), 2);
}

TEST(DataSetFilter, ExpressionsOfThePlatform) {
  struct Case {
    const char *Filter;
    TFilterOptions Options;
    std::vector<int> Ids;
  };
  const std::vector<Case> cases = {
      {"(CITY is null) or (ID=5)", 0, {3, 5}},
      {"CITY like \"%tr%\"", 0, {1, 4}},
      {"CITY like '%TR%'", foCaseInsensitive, {1, 4}},
      {"CITY not like '%dam'", 0, {1, 4}},
      {"CITY <> 'Utrecht'", 0, {2, 5}}, // Null is not unequal either
      {"NAME = 'Jans*'", 0, {1}},
      {"NAME = 'jans*'", foCaseInsensitive, {1, 4}},
      {"NAME = 'Jans*'", foNoPartialCompare, {}},
      {"SALARY >= 2750.25 and not (ID = 5)", 0, {2, 4}},
      {"ID in (1, 3, 9)", 0, {1, 3}},
      {"ACTIVE = true", 0, {1, 3, 5}},
      {"SALARY * 2 > 7000", 0, {5}},
      {"BORN < '01-01-1973'", 0, {1, 2}},
      {"BORN >= '1974-04-14'", 0, {4, 5}},
      {"upper(NAME) = 'VISSER'", 0, {5}},
      {"[CITY] is not null and ID > 3", 0, {4, 5}},
  };
  TFormatSettings saved = FormatSettings;
  FormatSettings = TFormatSettings::Dutch();
  TkbmMemTable t;
  FillPeople(t);
  for (const Case &c : cases) {
    t.SetFilterOptions(c.Options);
    t.SetFilter(c.Filter);
    t.SetFiltered(true);
    EXPECT_EQ(Ids(t), c.Ids) << c.Filter;
    EXPECT_EQ(t.RecordCount(), static_cast<int>(c.Ids.size())) << c.Filter;
    t.SetFiltered(false);
  }
  EXPECT_EQ(t.RecordCount(), 5);
  FormatSettings = saved;
}

TEST(DataSetFilter, BadExpressionsRaiseAndChangeNothing) {
  TkbmMemTable t;
  FillPeople(t);
  t.SetFilter("ID = ");
  EXPECT_THROW(t.SetFiltered(true), EDatabaseError);
  EXPECT_FALSE(t.Filtered());
  EXPECT_EQ(t.RecordCount(), 5);
  t.SetFilter("ID = 2");
  t.SetFiltered(true);
  EXPECT_THROW(t.SetFilter("ID = = 3"), EDatabaseError);
  EXPECT_EQ(t.Filter(), "ID = 2");
  EXPECT_EQ(Ids(t), (std::vector<int>{2}));
  t.SetFiltered(false);
  t.SetFilter("NOFIELD = 1");
  try {
    t.SetFiltered(true);
    FAIL();
  } catch (EDatabaseError &e) {
    EXPECT_EQ(e.Message(), "Field 'NOFIELD' not found");
  }
}

TEST(DataSetFilter, OnFilterRecordAndFindNext) {
  TkbmMemTable t;
  FillPeople(t);
  t.OnFilterRecord = [](TDataSet *ds, bool &accept) { accept = ds->FieldByName("SALARY")->AsFloat() > 2600; };
  t.SetFiltered(true);
  EXPECT_EQ(Ids(t), (std::vector<int>{2, 4, 5}));
  t.SetFiltered(false);
  t.OnFilterRecord = nullptr;
  t.SetFilter("CITY = 'Utrecht'");
  EXPECT_TRUE(t.FindFirst());
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 1);
  EXPECT_TRUE(t.FindNext());
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 4);
  EXPECT_FALSE(t.FindNext());
  EXPECT_EQ(t.RecordCount(), 5) << "Find* does not filter";
}

TEST(DataSetFilter, PostedRecordStaysVisibleUntilTheFilterIsApplied) {
  TkbmMemTable t;
  FillPeople(t);
  t.SetFilter("CITY = 'Utrecht'");
  t.SetFiltered(true);
  t.Edit();
  t.FieldByName("CITY")->SetAsString("Breda");
  t.Post();
  EXPECT_EQ(t.RecordCount(), 2);
  t.Refresh();
  EXPECT_EQ(Ids(t), (std::vector<int>{4}));
}
