#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/docStack.h"
#include "core/objects/docTree.h"

namespace {

struct Data : TdocStringItem {
  Data(const std::string &v, int *deaths) : TdocStringItem(v), FDeaths(deaths) {}
  ~Data() override { ++*FDeaths; }
  int *FDeaths;
};

std::string Names(std::unique_ptr<TdocTreeIterator> it) {
  std::string s;
  while (it->HasNext()) s += static_cast<TdocTreeItem *>(it->Next())->Name();
  return s;
}

std::string DataNames(std::unique_ptr<TdocTreeIterator> it) {
  std::string s;
  while (it->HasNext()) {
    auto *d = static_cast<TdocStringItem *>(it->Next());
    s += d ? d->Value() : "-";
  }
  return s;
}

// A with children C and B (added in that order), B with child D; data are lower-case names.
TdocTreeSet *MakeTree(int *deaths) {
  auto *a = new TdocTreeSet("A", new Data("a", deaths));
  a->AddChild("C", new Data("c", deaths));
  a->AddChild("B", new Data("b", deaths));
  EXPECT_TRUE(a->AddAtPath("A.B", "D", new Data("d", deaths)));
  return a;
}

} // namespace

TEST(StackAndQueue, PopOrderAndEmptyErrors) {
  TdocStack stack;
  TdocQueue queue;
  for (int v : {1, 2, 3}) {
    stack.Push(new TdocIntegerItem(v));
    queue.Enqueue(new TdocIntegerItem(v));
  }
  std::vector<int> fromStack, fromQueue;
  while (!stack.IsEmpty()) {
    TObject *o = stack.Pop();
    EXPECT_EQ(static_cast<TdocItem *>(o)->RefCount(), 1); // the caller's reference
    fromStack.push_back(static_cast<TdocIntegerItem *>(o)->Value());
    TdocItem::FreeOrRelease(o);
  }
  while (!queue.IsEmpty()) {
    TObject *o = queue.Pop();
    fromQueue.push_back(static_cast<TdocIntegerItem *>(o)->Value());
    TdocItem::FreeOrRelease(o);
  }
  EXPECT_EQ(fromStack, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(fromQueue, (std::vector<int>{1, 2, 3}));
  try {
    stack.Pop();
    FAIL();
  } catch (const EOverflow &e) {
    EXPECT_STREQ(e.what(), "Stack is empty");
  }
  try {
    queue.Pop();
    FAIL();
  } catch (const EOverflow &e) {
    EXPECT_STREQ(e.what(), "Queue is empty");
  }
}

TEST(TreeTraversal, PreOrderWithSiblingsByName) {
  int deaths = 0;
  TdocTreeSet *a = MakeTree(&deaths);
  EXPECT_EQ(Names(a->GetItemIterator(toDepthFirst)), "ABDC");
  EXPECT_EQ(Names(a->GetItemIterator(toBreadthFirst)), "ABCD");
  EXPECT_EQ(Names(a->GetReverseItemIterator(toDepthFirst)), "CDBA");
  EXPECT_EQ(DataNames(a->GetDataIterator(toDepthFirst)), "abdc");
  EXPECT_EQ(DataNames(a->GetReverseDataIterator(toBreadthFirst)), "dcba");
  EXPECT_EQ(Names(a->GetSubtreeIterator(true)), "ABCD");
  EXPECT_EQ(a->GetDepth(), 3);
  EXPECT_EQ(a->GetChild(0)->Name(), "B");
  EXPECT_EQ(a->GetChild(2), nullptr);
  a->Release();
  EXPECT_EQ(deaths, 4);
}

TEST(TreePaths, FindByFullAndRelativePath) {
  int deaths = 0;
  TdocTreeSet *a = MakeTree(&deaths);
  auto *d = static_cast<TdocStringItem *>(a->GetDataByPath("A.B.D"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Value(), "d");
  EXPECT_EQ(a->GetDataByPath("B.D"), nullptr);
  TdocTreeItem *node = a->FindChild("B.D");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetPath(), "A.B.D");
  EXPECT_EQ(node->GetRelativePath(), "B.D");
  EXPECT_EQ(node->TreeSet(), a);
  EXPECT_EQ(a->GetRelativePath(), "");
  EXPECT_EQ(a->FindItem("A"), a);
  EXPECT_EQ(a->FindItem("X.B"), nullptr);
  EXPECT_EQ(a->FindNodeByName("D"), node);
  EXPECT_TRUE(a->ContainsName("C"));
  EXPECT_FALSE(a->ContainsName("E"));
  a->Release();
}

TEST(TreeEditing, RemoveAtPathNeverRemovesTheNodeItself) {
  int deaths = 0;
  TdocTreeSet *a = MakeTree(&deaths);
  EXPECT_FALSE(a->RemoveAtPath("A"));
  EXPECT_FALSE(a->RemoveAtPath("X.B"));
  EXPECT_TRUE(a->RemoveAtPath("A.B"));
  EXPECT_EQ(deaths, 2); // B's and D's data
  EXPECT_EQ(a->FindChild("B.D"), nullptr);
  EXPECT_EQ(Names(a->GetItemIterator()), "AC");
  EXPECT_FALSE(a->RemoveAtRelativePath("B"));
  a->Release();
  EXPECT_EQ(deaths, 4);
}

TEST(TreeEditing, DuplicateOrMisplacedNodeIsRefusedAndFreed) {
  int deaths = 0;
  TdocTreeSet *a = MakeTree(&deaths);
  EXPECT_FALSE(a->AddChild("B", new Data("b2", &deaths)));
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(a->AddChildAt("X", "E", new Data("e", &deaths)));
  EXPECT_EQ(deaths, 2);
  EXPECT_TRUE(a->AddChildAt("B.D", "E", nullptr));
  EXPECT_EQ(a->FindChild("B.D.E")->GetPath(), "A.B.D.E");
  for (const char *bad : {"", "x.y"}) EXPECT_THROW(TdocTreeItem(bad, nullptr), EInvalidTreeItem);
  a->Release();
}

TEST(TreeCopy, InsertCopyReportsDuplicatesAfterAddingTheRest) {
  int deaths = 0;
  TdocTreeSet *target = MakeTree(&deaths);
  auto *source = new TdocTreeSet("S", nullptr);
  source->AddChild("B", nullptr); // exists under the target
  source->AddChild("E", new Data("e", &deaths));
  source->AddChildAt("E", "F", nullptr);

  EXPECT_FALSE(target->InsertCopy(source, false, true));
  EXPECT_NE(target->FindChild("E.F"), nullptr);
  EXPECT_EQ(target->FindChild("E")->Data(), source->FindChild("E")->Data()); // shared data
  EXPECT_EQ(target->FindChild("E.F")->TreeSet(), target);

  TdocTreeSet *other = MakeTree(&deaths);
  EXPECT_THROW(other->InsertCopy(source, false, false), EDuplicateTreeItem);
  EXPECT_NE(other->FindChild("E"), nullptr);
  EXPECT_TRUE(other->InsertCopyAtPath("A.C", source, true, false));
  EXPECT_NE(other->FindChild("C.S.E.F"), nullptr);

  source->Release();
  EXPECT_EQ(deaths, 0); // e is still held by the copies
  target->Release();
  other->Release();
  EXPECT_EQ(deaths, 9);
}

TEST(TreeData, SetDataHoldsNewAndLetsOldGo) {
  int deaths = 0;
  auto *t = new TdocTreeSet("R", new Data("old", &deaths));
  t->SetData(new Data("new", &deaths));
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(t->HasData("R"));
  t->SetData(nullptr);
  EXPECT_FALSE(t->HasData("R"));
  EXPECT_EQ(deaths, 2);
  t->Release();
}
