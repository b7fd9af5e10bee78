#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/objects/docSets.h"

namespace {

std::vector<int> Values(const TdocItemStructure &s) {
  std::vector<int> v;
  auto it = s.GetIterator();
  while (it->HasNext()) v.push_back(static_cast<TdocIntegerItem *>(it->Next())->Value());
  return v;
}

std::vector<int> ReverseValues(const TdocItemStructure &s) {
  std::vector<int> v;
  auto it = s.GetReverseIterator();
  while (it->HasNext()) v.push_back(static_cast<TdocIntegerItem *>(it->Next())->Value());
  return v;
}

template <class S> void AddInts(S &s, std::initializer_list<int> values) {
  for (int v : values) {
    auto *item = new TdocIntegerItem(v);
    if (!s.Add(item)) TdocItem::FreeOrRelease(item);
  }
}

} // namespace

TEST(ContainerBag, SameItemTwiceIsStoredTwiceAndCounted) {
  TdocBag bag;
  auto *item = new TdocIntegerItem(7);
  bag.Add(item);
  bag.Add(item);
  EXPECT_EQ(bag.GetCount(), 2);
  EXPECT_EQ(item->RefCount(), 2);
  EXPECT_TRUE(bag.Remove(item));
  EXPECT_EQ(bag.GetCount(), 1);
  EXPECT_EQ(item->RefCount(), 1);
}

TEST(ContainerBag, RemoveMovesTheLastItemIntoTheGap) {
  TdocBag bag;
  AddInts(bag, {1, 2, 3});
  TdocIntegerItem one(1);
  EXPECT_TRUE(bag.Remove(&one));
  EXPECT_EQ(Values(bag), (std::vector<int>{3, 2}));
  EXPECT_FALSE(bag.Remove(&one));
}

TEST(ContainerCapacity, GrowsAndShrinksByTheGrowStep) {
  TdocBag bag;
  AddInts(bag, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_EQ(bag.Capacity(), 10);
  AddInts(bag, {11});
  EXPECT_EQ(bag.Capacity(), 20);
  TdocIntegerItem probe(0);
  for (int v = 11; v >= 10; --v) {
    probe.SetValue(v);
    bag.Remove(&probe);
  }
  EXPECT_EQ(bag.GetCount(), 9);
  EXPECT_EQ(bag.Capacity(), 10);
  TdocBag sized(5, 0, true);
  EXPECT_EQ(sized.Capacity(), 5);
  EXPECT_EQ(sized.GrowStep(), 1);
}

TEST(ContainerSet, RefusesAnEqualItemWithoutCountingIt) {
  TdocSet set;
  AddInts(set, {4});
  auto *dup = new TdocIntegerItem(4);
  EXPECT_FALSE(set.Add(dup));
  EXPECT_EQ(dup->RefCount(), 0);
  EXPECT_EQ(set.GetCount(), 1);
  TdocItem::FreeOrRelease(dup);
}

TEST(ContainerOrdered, BinarySearchGivesPositionOrInsertionPlace) {
  TdocOrderedSet set;
  AddInts(set, {5, 1, 3});
  EXPECT_EQ(Values(set), (std::vector<int>{1, 3, 5}));
  struct Case {
    int value;
    bool found;
    int index;
  } cases[] = {{4, false, 2}, {0, false, 0}, {6, false, 3}, {5, true, 2}, {1, true, 0}, {3, true, 1}, {2, false, 1}};
  for (auto &c : cases) {
    TdocIntegerItem probe(c.value);
    TSearchResult r = set.BinarySearch(&probe);
    EXPECT_EQ(r.Found, c.found) << c.value;
    EXPECT_EQ(r.Index, c.index) << c.value;
    EXPECT_EQ(r.Item != nullptr, c.found) << c.value;
  }
  TdocOrderedSet empty;
  TdocIntegerItem probe(1);
  TSearchResult r = empty.BinarySearch(&probe);
  EXPECT_FALSE(r.Found);
  EXPECT_EQ(r.Index, 0);
}

TEST(ContainerOrdered, BagKeepsEqualItemsAdjacentAndSetDropsThem) {
  TdocOrderedBag bag;
  AddInts(bag, {3, 1, 3, 2, 3, 1});
  EXPECT_EQ(Values(bag), (std::vector<int>{1, 1, 2, 3, 3, 3}));
  EXPECT_EQ(ReverseValues(bag), (std::vector<int>{3, 3, 3, 2, 1, 1}));
  TdocIntegerItem three(3);
  EXPECT_TRUE(bag.Remove(&three));
  EXPECT_EQ(Values(bag), (std::vector<int>{1, 1, 2, 3, 3}));
  TdocOrderedSet set;
  set.Assign(&bag);
  EXPECT_EQ(Values(set), (std::vector<int>{1, 2, 3}));
}

TEST(ContainerEquality, SameItemsInAnyOrderAreEqualButCountsMustMatch) {
  TdocSet a, b;
  AddInts(a, {1, 2, 3});
  AddInts(b, {3, 1, 2});
  EXPECT_TRUE(a.IsEqual(&b));
  TdocBag withDup;
  AddInts(withDup, {1, 2, 3, 3});
  EXPECT_FALSE(a.IsEqual(&withDup));
  TdocIntegerItem notAStructure(1);
  EXPECT_THROW(a.IsEqual(&notAStructure), EInvalidCast);
  TdocSet empty;
  EXPECT_TRUE(empty.IsSubsetOf(&a));
  EXPECT_FALSE(a.IsSubsetOf(&empty));
}

TEST(ContainerIteration, IteratorKeepsItsSnapshot) {
  TdocBag bag;
  AddInts(bag, {1, 2});
  auto it = bag.GetIterator();
  AddInts(bag, {3});
  std::vector<int> seen;
  while (it->HasNext()) seen.push_back(static_cast<TdocIntegerItem *>(it->Next())->Value());
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  it->Reset();
  EXPECT_TRUE(it->HasNext());
  TdocBag empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.GetIterator()->HasNext());
  EXPECT_FALSE(empty.GetReverseIterator()->HasNext());
}

TEST(ContainerNameOrderedSet, FindsByExactName) {
  TdocNameOrderedSet set;
  for (const char *n : {"beta", "alpha", "Gamma"}) set.Add(new TdocStringItem(n));
  EXPECT_EQ(set.NamesText(), "Gamma, alpha, beta");
  auto *found = dynamic_cast<TdocStringItem *>(set.FindByName("alpha"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Value(), "alpha");
  EXPECT_EQ(set.FindByName("gamma"), nullptr);
  TdocNameOrderedSet empty;
  EXPECT_EQ(empty.FindByName("x"), nullptr);
}

TEST(ContainerInterfaces, ContainedObjectWithoutItemInterfaceRaises) {
  TdocBag bag;
  TObject plain;
  bag.Add(&plain); // stored, not counted
  TdocIntegerItem probe(1);
  EXPECT_THROW(bag.Contains(&probe), EIntfCastError);
  EXPECT_EQ(bag.GetCount(), 1);
  bag.Clear();
  TdocNameOrderedSet names;
  names.Add(new TdocStringItem("a"));
  EXPECT_THROW(names.Add(&plain), EIntfCastError);
  EXPECT_EQ(names.GetCount(), 1);
  TdocOrderedSet numbers;
  AddInts(numbers, {1});
  EXPECT_THROW(numbers.Add(&plain), EInvalidCast);
}

