#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/objects/AlgCol.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/Streams.h"

namespace {

std::vector<int> Keys(const Int_Col &c) { return c.KeysAsInts(); }

// A rates table valid between dates, as the tax and premium tables are kept.
void FillRates(TkbmMemTable &t, bool twoKeys) {
  t.FieldDefs().Add("K1", ftInteger);
  if (twoKeys) t.FieldDefs().Add("K2", ftInteger);
  t.FieldDefs().Add("VAL", ftFloat);
  t.FieldDefs().Add("DATE_FROM", ftDate);
  t.FieldDefs().Add("DATE_TO", ftDate);
  t.CreateTable();
}

} // namespace

TEST(KeyedIntList, DuplicatesSwitchAndHalvingSearch) {
  Int_Col unique;
  EXPECT_TRUE(unique.InsertKey(5));
  EXPECT_FALSE(unique.InsertKey(5));
  EXPECT_TRUE(unique.InsertKey(1));
  EXPECT_TRUE(unique.InsertKey(9));
  EXPECT_EQ(Keys(unique), (std::vector<int>{1, 5, 9}));
  int index;
  EXPECT_TRUE(unique.Search(9, index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(unique.Search(6, index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(unique.Insert(new Int_Object(5))); // freed by the list
  ASSERT_TRUE(unique.Search(5, index));
  Int_Object *five = unique.At(index);
  EXPECT_TRUE(unique.DeleteKey(5)); // removed, not freed
  delete five;
  EXPECT_EQ(Keys(unique), (std::vector<int>{1, 9}));
  unique.FreeAll();

  Int_Col dups;
  dups.Duplicates = true;
  auto *first = new Int_Object(5);
  auto *second = new Int_Object(5);
  dups.Insert(first);
  dups.Insert(new Int_Object(7));
  dups.Insert(second);
  EXPECT_EQ(dups.At(0), second); // the second goes before the first
  EXPECT_EQ(dups.At(1), first);
  EXPECT_TRUE(dups.Search(5, index));
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(dups.FindLinear(7, index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(dups.FindLinear(8, index));
  EXPECT_EQ(index, 3);
  dups.FreeAll();

  Int_Col empty;
  EXPECT_FALSE(empty.Search(1, index));
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(empty.KeysAsInts().empty());
  empty.InsertSmallInts({3, -2, 3});
  EXPECT_EQ(empty.KeysAsSmallInts(), (std::vector<int16_t>{-2, 3}));
  empty.FreeAll();
}

TEST(KeyedIntList, KeysToTextFileAndTableTexts) {
  Int_Col col;
  col.InsertInts({12, 3});
  auto file = std::filesystem::temp_directory_path() / "objA_keys.txt";
  col.SaveKeysToTextFile(file.string());
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "3\r\n12\r\n");
  std::filesystem::remove(file);
  EXPECT_THROW(col.SaveKeysToTextFile("/nonexistent-dir/keys.txt"), EFCreateError);
  col.FreeAll();

  TkbmMemTable t;
  t.FieldDefs().Add("ID", ftInteger);
  t.FieldDefs().Add("NAME", ftString, 20);
  t.CreateTable();
  t.AppendRecord({Variant(20), Variant("twintig")});
  t.AppendRecord({Variant(10), Variant("tien")});
  t.AppendRecord({Variant(20), Variant("dubbel")});
  IntTbl_Col names("ID", "NAME");
  names.LoadFromTable(t);
  EXPECT_EQ(names.Count(), 2);
  EXPECT_EQ(names.GetText(20), "twintig");
  EXPECT_EQ(names.GetText(10), "tien");
  EXPECT_EQ(names.GetText(30), "");
  names.FreeAll();
}

TEST(KeyedDoubleList, ValuesWithinTheToleranceAreRefused) {
  Dbl_Col c;
  EXPECT_TRUE(c.InsertValue(1.00));
  EXPECT_FALSE(c.InsertValue(1.04));
  EXPECT_TRUE(c.InsertValue(1.05));
  EXPECT_TRUE(c.InsertValue(0.5));
  c.Duplicates = true;
  EXPECT_FALSE(c.InsertValue(0.52));
  ASSERT_EQ(c.Count(), 3);
  EXPECT_DOUBLE_EQ(c.At(0)->Value, 0.5);
  EXPECT_DOUBLE_EQ(c.At(2)->Value, 1.05);
  c.FreeAll();
}

TEST(TextLists, SortedTextsAndStreamRoundTrip) {
  StrCol c(false);
  EXPECT_TRUE(c.InsertText("beta"));
  EXPECT_TRUE(c.InsertText("Alpha"));
  EXPECT_FALSE(c.InsertText("beta"));
  EXPECT_TRUE(c.InsertText(std::string(300, 'x')));
  EXPECT_EQ(c.At(0)->Text, "Alpha");
  TMemoryStream stream;
  c.Store(stream);
  stream.SetPosition(0);
  StreamList back;
  back.Load(stream);
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back.At(1)->Text, "beta");
  EXPECT_EQ(back.At(2)->Text.size(), 300u);
  // A damaged stream raises and leaves the list as it was.
  TMemoryStream bad;
  const unsigned char bytes[] = {1, 4, 5, 0, 0, 0, 6, 3, 'a'};
  bad.WriteBuffer(bytes, sizeof bytes);
  bad.SetPosition(0);
  EXPECT_THROW(back.Load(bad), EReadError);
  EXPECT_EQ(back.Count(), 3);
}

TEST(IntervalTable, StepValuesBetweenKeys) {
  TIntervalList list;
  list.SetLengte_Een(3);
  list.AddValue(list.KeyText(10), 5);
  list.AddValue(list.KeyText(20), 7);
  EXPECT_FALSE(list.AddValue("010", 9));
  struct Case {
    int key;
    double value;
  } cases[] = {{15, 5}, {25, 7}, {5, 5}, {10, 5}, {20, 7}, {19, 5}};
  for (auto &c : cases) EXPECT_DOUBLE_EQ(list.GetValue(c.key), c.value) << c.key;
  list.SetUseLessThanMin(true);
  list.SetLessThanMin(-1);
  EXPECT_DOUBLE_EQ(list.GetValue(5), -1);
  EXPECT_DOUBLE_EQ(list.GetValue(15), 5);
}

TEST(IntervalTable, TwoPartKeys) {
  TIntervalList list;
  list.SetLengte_Een(2);
  list.SetLengte_Twee(3);
  list.AddValue(list.KeyText2(1, 100), 1.1);
  list.AddValue(list.KeyText2(1, 200), 1.2);
  list.AddValue(list.KeyText2(3, 100), 3.1);
  struct Case {
    int k1, k2;
    double value;
  } cases[] = {{1, 150, 1.1}, {1, 250, 1.2}, {1, 100, 1.1}, {3, 500, 3.1}, {2, 100, 1.2}, {9, 1, 3.1}, {1, 50, 1.1},
               {3, 50, 3.1}};
  for (auto &c : cases) EXPECT_DOUBLE_EQ(list.GetValue2(c.k1, c.k2), c.value) << c.k1 << "/" << c.k2;
  list.SetUseLessThanMin(true);
  list.SetLessThanMin(0);
  EXPECT_DOUBLE_EQ(list.GetValue2(1, 50), 0);
  EXPECT_DOUBLE_EQ(list.GetValue2(3, 50), 0);
}

TEST(IntervalTable, LoadsRowsValidOnTheDate) {
  TkbmMemTable t;
  FillRates(t, false);
  TDateTime jan = EncodeDate(2024, 1, 1), jun = EncodeDate(2024, 6, 30);
  t.AppendRecord({Variant(10), Variant(5.0), Variant::FromDate(jan), Variant::FromDate(jun)});
  t.AppendRecord({Variant(10), Variant(6.0), Variant::FromDate(EncodeDate(2024, 7, 1)), Variant::Null()});
  t.AppendRecord({Variant(20), Variant(7.0), Variant::FromDate(jan), Variant::Null()});
  t.AppendRecord({Variant(30), Variant(9.0), Variant::FromDate(EncodeDate(2023, 1, 1)), Variant::FromDate(
                                                                                           EncodeDate(2023, 12, 31))});
  TIntervalList spring;
  spring.SetLengte_Een(3);
  spring.LoadFromTable(t, "K1", "VAL", EncodeDate(2024, 3, 1) + 0.5);
  EXPECT_EQ(spring.Count(), 2);
  EXPECT_DOUBLE_EQ(spring.GetValue(10), 5);
  EXPECT_DOUBLE_EQ(spring.GetValue(35), 7); // row 30 ended in 2023
  TIntervalList lastDay;
  lastDay.SetLengte_Een(3);
  lastDay.LoadFromTable(t, "K1", "VAL", jun + 0.9);
  EXPECT_DOUBLE_EQ(lastDay.GetValue(10), 5);
  TIntervalList autumn;
  autumn.SetLengte_Een(3);
  autumn.LoadFromTable(t, "K1", "VAL", EncodeDate(2024, 9, 1));
  EXPECT_DOUBLE_EQ(autumn.GetValue(10), 6);

  TkbmMemTable t2;
  FillRates(t2, true);
  t2.AppendRecord({Variant(1), Variant(100), Variant(1.5), Variant::FromDate(jan), Variant::FromDate(0.0)});
  t2.AppendRecord({Variant(1), Variant(100), Variant(9.9), Variant::FromDate(jan), Variant::Null()});
  TIntervalList two;
  two.SetLengte_Een(2);
  two.SetLengte_Twee(3);
  two.LoadFromTable2(t2, "K1", {EncodeDate(2024, 5, 1), "VAL", "K2"});
  EXPECT_EQ(two.Count(), 1);
  EXPECT_DOUBLE_EQ(two.GetValue2(1, 100), 1.5); // the first value stays
}
