#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/docSortedList.h"
#include "core/objects/un_EventList.h"

namespace {
std::vector<int> All(const TSortedIntegerList &l) {
  std::vector<int> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l.GetItem(i));
  return v;
}
} // namespace

TEST(SortedIntegerList, AddKeepsOrderAndAcceptsEquals) {
  TSortedIntegerList l;
  int index = -5;
  EXPECT_FALSE(l.Find(7, index));
  EXPECT_EQ(index, 0);
  for (int v : {5, 3, 5}) l.Add(v);
  EXPECT_EQ(All(l), (std::vector<int>{3, 5, 5}));
  EXPECT_FALSE(l.Find(4, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(l.Find(9, index));
  EXPECT_EQ(index, 3);
}

TEST(SortedIntegerList, DuplicatesFindsTheLeftmostEqual) {
  TSortedIntegerList l;
  l.SetDuplicates(true);
  for (int v : {1, 2, 2, 2, 3}) l.Add(v);
  int index = -1;
  EXPECT_TRUE(l.Find(2, index));
  EXPECT_EQ(index, 1);
  TSortedIntegerList plain;
  for (int v : {1, 2, 2, 2, 3}) plain.Add(v);
  EXPECT_TRUE(plain.Find(2, index));
  EXPECT_EQ(plain.GetItem(index), 2);
}

TEST(SortedIntegerList, PairsAndClear) {
  // Callers fill both lists at the same positions.
  TSortedIntegerListWithRelationList pl;
  pl.Add(2);
  pl.RelationList().Add(20);
  pl.Add(4);
  pl.RelationList().Add(40);
  int index = 0;
  EXPECT_TRUE(pl.FindPair(4, 40, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(pl.FindPair(4, 41, index));
  EXPECT_EQ(index, -1);
  pl.Clear();
  EXPECT_EQ(pl.Count(), 0);
  EXPECT_EQ(pl.Capacity(), 0);
  EXPECT_EQ(pl.RelationList().Count(), 0);
  EXPECT_EQ(pl.RelationList().Capacity(), 0);
}

TEST(EventList, FiresLastToFirstAndSkipsInactive) {
  std::string fired;
  TEventList list;
  for (const char *n : {"A", "B", "C"})
    list.Add(new TEventItem(n, [&fired](TEventItem *i) { fired += i->Name(); }));
  list.FireAll();
  EXPECT_EQ(fired, "CBA");
  fired.clear();
  list.SetActive("b", false); // other letter case: nothing changes
  list.FireAll();
  EXPECT_EQ(fired, "CBA");
  fired.clear();
  list.SetActive("B", false);
  list.FireAll();
  EXPECT_EQ(fired, "CA");
  EXPECT_EQ(list.GetCount(), 3);
  for (TObject *o : list.Snapshot()) EXPECT_EQ(dynamic_cast<TEventItem *>(o)->RefCount(), 1);
}
