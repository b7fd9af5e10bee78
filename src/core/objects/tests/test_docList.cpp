#include <gtest/gtest.h>

#include <vector>

#include "core/objects/docList.h"

namespace {

std::vector<int> Values(const TdocList &l) {
  std::vector<int> v;
  for (TObject *o : l.Snapshot()) v.push_back(dynamic_cast<TdocIntegerItem *>(o)->Value());
  return v;
}

} // namespace

TEST(DocList, RemoveTakesTheFirstEqualAndKeepsOrder) {
  TdocList l;
  auto *a = new TdocIntegerItem(1);
  auto *b = new TdocIntegerItem(2);
  auto *c = new TdocIntegerItem(3);
  l.Add(a);
  l.Add(b);
  l.Add(c);
  l.Add(b);
  TdocIntegerItem probe(2);
  EXPECT_TRUE(l.Remove(&probe));
  EXPECT_EQ(Values(l), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(b->RefCount(), 1);
  TdocIntegerItem absent(9);
  EXPECT_FALSE(l.Remove(&absent));
}

TEST(DocList, IndexesOutOfRangeAreIgnored) {
  TdocList l;
  l.Add(new TdocIntegerItem(1));
  l.Add(new TdocIntegerItem(2));
  EXPECT_EQ(l.GetItemAt(-1), nullptr);
  EXPECT_EQ(l.GetItemAt(2), nullptr);
  auto *x = new TdocIntegerItem(7);
  l.SetItemAt(2, x);
  l.Delete(2);
  l.Delete(-1);
  EXPECT_EQ(Values(l), (std::vector<int>{1, 2}));
  EXPECT_EQ(x->RefCount(), 0);
  TdocItem::FreeOrRelease(x);
}

TEST(DocList, SetItemAtSwapsCountsAndDeleteReleases) {
  TdocList l;
  auto *keep = new TdocIntegerItem(1);
  keep->AddRef(); // held by the test too
  l.Add(keep);
  l.Add(new TdocIntegerItem(2));
  auto *x = new TdocIntegerItem(5);
  l.SetItemAt(0, x);
  EXPECT_EQ(keep->RefCount(), 1);
  EXPECT_EQ(x->RefCount(), 1);
  EXPECT_EQ(Values(l), (std::vector<int>{5, 2}));
  l.Delete(0);
  EXPECT_EQ(Values(l), (std::vector<int>{2}));
  EXPECT_EQ(dynamic_cast<TdocIntegerItem *>(l.First())->Value(), 2);
  EXPECT_EQ(l.First(), l.Last());
  keep->Release();
}

TEST(DocList, ExchangeAndInsert) {
  TdocList l;
  for (int i : {1, 2, 3}) l.Add(new TdocIntegerItem(i));
  l.Exchange(0, 2);
  EXPECT_EQ(Values(l), (std::vector<int>{3, 2, 1}));
  EXPECT_THROW(l.Exchange(0, 3), EListError);
  l.Insert(0, new TdocIntegerItem(0));
  l.Insert(4, new TdocIntegerItem(9));
  EXPECT_EQ(Values(l), (std::vector<int>{0, 3, 2, 1, 9}));
  TdocList empty;
  EXPECT_EQ(empty.First(), nullptr);
  EXPECT_EQ(empty.Last(), nullptr);
}

TEST(DocList, VectorIsAListOfItsOwnClass) {
  TdocVector v;
  EXPECT_EQ(v.ClassName(), "TdocVector");
  EXPECT_TRUE(v.InheritsFrom(TdocList::StaticClass()));
}
