// The block recurrence engine: blocks, look-ups by moment, hours per day, expansion.
#include <gtest/gtest.h>

#include "planning/un_QVTerugkeer.h"

namespace {

TDateTime T(int h, int m, int s = 0) { return EncodeTime(h, m, s, 0); }

TEST(BlockLookup, ABlockHoldsItsStartButNotItsEnd) {
  TQVTerugkeerlist list;
  int d = static_cast<int>(EncodeDate(2026, 3, 2));
  list.AddBlock(d, T(13, 0), T(17, 30));
  list.AddBlock(d, T(8, 0), T(12, 0));
  list.AddBlock(d + 1, T(8, 0), T(12, 0));
  int index = -1;
  ASSERT_TRUE(list.FindAt(d + T(8, 0), index));
  EXPECT_EQ(index, 0) << "the first block of the list";
  EXPECT_TRUE(list.FindAt(d + T(11, 59, 59), index));
  EXPECT_FALSE(list.FindAt(d + T(12, 0), index));
  ASSERT_TRUE(list.FindAt(d + T(17, 0), index));
  EXPECT_EQ(index, 1);
  ASSERT_TRUE(list.FindAt(d + 1 + T(9, 0), index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.FindAt(d + 2 + T(9, 0), index));
  auto hours = list.HoursPerDay(d, d + 2);
  EXPECT_EQ(hours[d], 850);
  EXPECT_EQ(hours[d + 1], 400);
  EXPECT_EQ(hours[d + 2], 0);
  TQVTerugkeerlist empty;
  EXPECT_FALSE(empty.FindAt(d, index));
}

TEST(BlockLookup, MergingKeepsTheOrder) {
  TQVTerugkeerlist a;
  int d = static_cast<int>(EncodeDate(2026, 3, 2));
  a.AddBlock(d + 2, T(8, 0), T(9, 0));
  auto b = std::make_unique<TQVTerugkeerlist>();
  b->AddBlock(d, T(8, 0), T(9, 0));
  b->AddBlock(d + 3, T(8, 0), T(9, 0));
  a.MergeFrom(std::move(b));
  ASSERT_EQ(a.Count(), 3);
  EXPECT_EQ(a.Block(0).Day, d);
  EXPECT_EQ(a.Block(1).Day, d + 2);
  EXPECT_EQ(a.Block(2).Day, d + 3);
}

std::vector<int> Days(TQVTerugkeerItem &item) {
  std::vector<int> out;
  auto list = item.BuildBlocks();
  for (int i = 0; i < list->Count(); ++i)
    out.push_back(list->Block(i).Day);
  return out;
}

TEST(BlockExpansion, WorkingDaysFromAThursdayStopAfterThree) {
  TQVTerugkeerItem item;
  item.DatumVan = EncodeDate(2026, 3, 5); // Thursday
  item.ReturnPeriod = 0;
  item.DayKind = 1;
  item.StopAfter = 3;
  item.TijdVan = T(8, 0);
  item.TijdTot = T(12, 0);
  int thu = static_cast<int>(EncodeDate(2026, 3, 5));
  EXPECT_EQ(Days(item), (std::vector<int>{thu, thu + 1, thu + 4}));
}

TEST(BlockExpansion, AnItemWithoutEndRunsToTheYearsLastDay) {
  TQVTerugkeerItem item;
  item.DatumVan = EncodeDate(2026, 12, 28);
  item.ReturnPeriod = 0;
  item.DayKind = 0;
  item.EveryNDays = 2;
  item.AdministrationYear = 2026;
  int first = static_cast<int>(EncodeDate(2026, 12, 28));
  EXPECT_EQ(Days(item), (std::vector<int>{first, first + 2}));
}

TEST(BlockExpansion, WeeklyEveryTwoWeeksTakesTheEndDateAndCountsOccurrences) {
  TQVTerugkeerItem item;
  item.DatumVan = EncodeDate(2026, 3, 2); // Monday
  item.DatumTot = EncodeDate(2026, 3, 16);
  item.ReturnPeriod = 1;
  item.EveryNWeeks = 2;
  item.WeekDays = "0100100"; // Monday and Thursday
  int mon = static_cast<int>(EncodeDate(2026, 3, 2));
  EXPECT_EQ(Days(item), (std::vector<int>{mon, mon + 3, mon + 14}));
  item.DatumTot = 0;
  item.StopAfter = 3;
  EXPECT_EQ(Days(item), (std::vector<int>{mon, mon + 3, mon + 14})) << "three occurrences, not three weeks";
  item.HeleDag = true;
  item.TijdVan = 0;
  item.TijdTot = 0.999999;
  auto list = item.BuildBlocks();
  ASSERT_EQ(list->Count(), 3) << "an all-day occurrence covers its own day";
  EXPECT_EQ(list->HoursPerDay(mon, mon)[mon], 2400);
}

} // namespace
