#include <gtest/gtest.h>

#include "core/objects/docBag.h"
#include "core/objects/docItem.h"

namespace {

// Counts destructions so that tests see exactly when an item dies.
struct Probe : TdocStringItem {
  Probe(const std::string &v, int *deaths) : TdocStringItem(v), FDeaths(deaths) {}
  ~Probe() override { ++*FDeaths; }
  int *FDeaths;
};

struct Uncounted : TdocOrderedItem {
  explicit Uncounted(int *deaths) : TdocOrderedItem(false), FDeaths(deaths) {}
  ~Uncounted() override { ++*FDeaths; }
  TdocCompareResult CompareTo(TObject *item) override { return item == this ? crEqual : crLess; }
  int *FDeaths;
};

struct Plain : TObject {};

} // namespace

TEST(ItemReferenceCount, NotCountedItemIgnoresReleasesAndIsFreedExplicitly) {
  int deaths = 0;
  auto *u = new Uncounted(&deaths);
  EXPECT_EQ(u->AddRef(), -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(u->Release(), -1);
  EXPECT_EQ(deaths, 0);
  TdocItem::FreeOrRelease(u);
  EXPECT_EQ(deaths, 1);
}

TEST(ItemReferenceCount, CountedItemWithCountZeroDiesOnRelease) {
  int deaths = 0;
  auto *p = new Probe("a", &deaths);
  EXPECT_EQ(p->Release(), 0);
  EXPECT_EQ(deaths, 1);
  TdocItem::FreeOrRelease(new Probe("b", &deaths));
  EXPECT_EQ(deaths, 2);
  TdocItem::FreeOrRelease(nullptr);
}

TEST(ItemReferenceCount, LastContainerToLetGoDestroysTheItem) {
  int deaths = 0;
  auto *p = new Probe("x", &deaths);
  TdocBag a, b;
  a.Add(p);
  b.Add(p);
  EXPECT_EQ(p->RefCount(), 2);
  EXPECT_TRUE(a.Remove(p));
  EXPECT_EQ(p->RefCount(), 1);
  EXPECT_EQ(deaths, 0);
  EXPECT_TRUE(b.Remove(p));
  EXPECT_EQ(deaths, 1);
}

TEST(ItemReferenceCount, FreeOfAHeldItemIsRefusedAndLeavesItInPlace) {
  int deaths = 0;
  auto *p = new Probe("x", &deaths);
  TdocBag bag;
  bag.Add(p);
  try {
    p->Free();
    FAIL() << "Free of a held item must raise";
  } catch (const ERefCountException &e) {
    EXPECT_EQ(std::string(e.what()), "Destroy called with a reference count > 0. Make sure that the item that is "
                                     "being destroyed is casted to the right type.");
  }
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(bag.GetCount(), 1);
  EXPECT_TRUE(bag.Contains(p));
}

TEST(ItemReferenceCount, ReleaseItemTellsWhetherItDestroyed) {
  int deaths = 0;
  Plain plain;
  EXPECT_FALSE(ReleaseItem(&plain));
  AddRefItem(&plain);
  auto *p = new Probe("x", &deaths);
  AddRefItem(p);
  AddRefItem(p);
  EXPECT_FALSE(ReleaseItem(p));
  EXPECT_TRUE(ReleaseItem(p));
  EXPECT_EQ(deaths, 1);
}

TEST(ItemComparison, NamesCompareByExactByteOrder) {
  TdocStringItem lower("abc"), upper("ABC"), same("abc"), longer("abcd");
  EXPECT_EQ(upper.CompareTo(&lower), crLess);
  EXPECT_EQ(lower.CompareTo(&upper), crGreater);
  EXPECT_EQ(lower.CompareTo(&same), crEqual);
  EXPECT_EQ(lower.CompareTo(&longer), crLess);
  EXPECT_TRUE(lower.IsEqual(&same));
  EXPECT_FALSE(lower.IsEqual(&upper));
}

TEST(ItemComparison, NumbersCompareExactlyAndOnlyWithTheirOwnClass) {
  TdocDoubleItem sum(0.1 + 0.2), third(0.3);
  EXPECT_NE(sum.CompareTo(&third), crEqual);
  TdocIntegerItem one(1), two(2), otherOne(1);
  EXPECT_EQ(one.CompareTo(&two), crLess);
  EXPECT_EQ(two.CompareTo(&one), crGreater);
  EXPECT_EQ(one.CompareTo(&otherOne), crEqual);
  EXPECT_THROW(one.CompareTo(&third), EInvalidCast);
  EXPECT_THROW(third.CompareTo(&one), EInvalidCast);
}

TEST(ItemComparison, ReferenceItemsAreEqualOnlyToThemselves) {
  TdocReferenceOrderedItem a, b;
  EXPECT_TRUE(a.IsEqual(&a));
  EXPECT_FALSE(a.IsEqual(&b));
  EXPECT_NE(a.CompareTo(&b), b.CompareTo(&a));
}

TEST(ItemInterfaces, MissingInterfaceRaisesWithItsMessage) {
  Plain plain;
  TdocIntegerItem number(3);
  struct Case {
    std::function<void()> call;
    const char *message;
  } cases[] = {
      {[&] { ItemIntf(&plain); }, "Interface IdocItem not supported"},
      {[&] { OrderedItemIntf(&plain); }, "IdocOrderedItem interface not supported"},
      {[&] { NameOrderedItemIntf(&number); }, "IdocNameOrderedItem interface not supported"},
      {[&] { TdocStringItem("a").CompareTo(&number); }, "IdocNameOrderedItem interface not supported"},
  };
  for (auto &c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.message;
    } catch (const EIntfCastError &e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_EQ(OrderedItemIntf(&number), &number);
}
