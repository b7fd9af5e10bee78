#pragma once
// The named tree: every node has a name unique among its siblings, holds one data object and
// is found by a dotted path of names from the root. Engines keep hierarchical data in it.

#include <memory>
#include <string>

#include "core/objects/docSets.h"

TL_DECLARE_EXCEPTION(EInvalidTreeItem, Exception)
TL_DECLARE_EXCEPTION(EDuplicateTreeItem, Exception)

class TdocTreeSet;
class TdocTreeIterator;

// Traversal orders: a node always comes before its descendants, siblings by ascending name.
enum TdocTreeOrder { toDepthFirst = 0, toBreadthFirst = 1 };

class TdocTreeItem : public TdocNameOrderedItem {
  TL_CLASS(TdocTreeItem, TdocNameOrderedItem)
public:
  // EInvalidTreeItem "Invalid item name" for an empty name or one holding ".".
  TdocTreeItem(const std::string &name, TObject *data);
  ~TdocTreeItem() override;

  std::string GetName() const override { return FName; }
  const std::string &Name() const { return FName; }
  TObject *Data() const { return FData; }
  void SetData(TObject *data);
  TdocTreeSet *TreeSet() const { return FTreeSet; }
  TdocTreeItem *Parent() const { return FParent; }
  TdocNameOrderedSet *Children() const { return FChildren.get(); }

  virtual bool AddChild(const std::string &name, TObject *data);
  // False, and nothing changes, when a child of that name exists.
  virtual bool AddChildNode(TdocTreeItem *node);
  virtual bool AddChildAt(const std::string &relativePath, const std::string &name, TObject *data);
  virtual bool AddNodeAt(const std::string &relativePath, TdocTreeItem *node);
  virtual bool AddAtPath(const std::string &fullPath, const std::string &name, TObject *data);
  virtual bool AddNodeAtPath(const std::string &fullPath, TdocTreeItem *node);
  virtual bool RemoveChild(const std::string &name);
  virtual bool RemoveAtRelativePath(const std::string &relativePath);
  // A node never removes itself: a path without "." answers false.
  virtual bool RemoveAtPath(const std::string &fullPath);
  // Deep copies of the source (asWhole) or of its children; a copy whose name is taken is a
  // duplicate: EDuplicateTreeItem unless ignoreDuplicates, else the answer is false.
  virtual bool InsertCopy(TdocTreeItem *source, bool asWhole, bool ignoreDuplicates);
  virtual bool InsertCopyAtRelativePath(const std::string &relativePath, TdocTreeItem *source, bool asWhole,
                                        bool ignoreDuplicates);
  virtual bool InsertCopyAtPath(const std::string &fullPath, TdocTreeItem *source, bool asWhole,
                                bool ignoreDuplicates);
  virtual std::unique_ptr<TdocTreeIterator> GetDataIterator(TdocTreeOrder order = toDepthFirst);
  virtual std::unique_ptr<TdocTreeIterator> GetReverseDataIterator(TdocTreeOrder order = toDepthFirst);
  virtual std::unique_ptr<TdocTreeIterator> GetItemIterator(TdocTreeOrder order = toDepthFirst);
  virtual std::unique_ptr<TdocTreeIterator> GetReverseItemIterator(TdocTreeOrder order = toDepthFirst);

  int GetChildCount() const { return FChildren->GetCount(); }
  TdocTreeItem *GetChild(int index) const;
  std::unique_ptr<TdocIterator> GetChildIterator() const { return FChildren->GetIterator(); }
  std::string GetPath() const;
  std::string GetRelativePath() const;
  int GetDepth() const;
  void Clear();
  TdocTreeItem *FindChild(const std::string &relativePath) const;
  TdocTreeItem *FindItem(const std::string &fullPath) const;
  TObject *GetDataByPath(const std::string &fullPath) const;
  TdocTreeItem *FindNodeByName(const std::string &name, TdocTreeOrder order = toDepthFirst);
  TObject *FindDataByName(const std::string &name, TdocTreeOrder order = toDepthFirst);
  TObject *GetDataByName(const std::string &name) { return FindDataByName(name, toDepthFirst); }
  bool ContainsName(const std::string &name) { return GetDataByName(name) != nullptr; }
  // A deep copy with the same names and shared (held) data, belonging to the given tree.
  TdocTreeItem *Copy(TdocTreeSet *treeSet) const;

  // The names the expression code uses for the same operations as AddChildAt and AddAtPath.
  bool AddChildAtRelativePath(const std::string &rel, const std::string &name, TObject *data) {
    return AddChildAt(rel, name, data);
  }
  bool AddChildAtPath(const std::string &path, const std::string &name, TObject *data) {
    return AddAtPath(path, name, data);
  }
  std::unique_ptr<TdocTreeIterator> GetSubtreeIterator(bool breadthFirst);
  std::unique_ptr<TdocTreeIterator> GetSubtreeDataIterator(bool breadthFirst);
  // Whether the first node of that name (depth first, this node included) holds data.
  bool HasData(const std::string &name);

protected:
  // This node and its descendants in the traversal order.
  TItemArray CollectNodes(TdocTreeOrder order) const;
  void SetTreeSetDeep(TdocTreeSet *treeSet);

  std::string FName;
  TObject *FData = nullptr;
  TdocTreeSet *FTreeSet = nullptr;
  TdocTreeItem *FParent = nullptr;
  std::unique_ptr<TdocNameOrderedSet> FChildren;

  friend class TdocTreeSet;
};

// The root of a tree: its own tree, created holding itself (count 1), so that one Release
// frees the whole tree.
class TdocTreeSet : public TdocTreeItem {
  TL_CLASS(TdocTreeSet, TdocTreeItem)
public:
  TdocTreeSet(const std::string &name, TObject *data);
};

// Walk a snapshot of nodes; Next answers the node's data, NextNode the node.
class TdocTreeIterator : public TdocIterator {
  TL_CLASS(TdocTreeIterator, TdocIterator)
public:
  using TdocIterator::TdocIterator;
  TObject *Next() override;
  virtual TdocTreeItem *NextNode();
};

class TdocTreeItemIterator : public TdocTreeIterator {
  TL_CLASS(TdocTreeItemIterator, TdocTreeIterator)
public:
  using TdocTreeIterator::TdocTreeIterator;
  TObject *Next() override { return NextNode(); }
};

class TdocReverseTreeIterator : public TdocTreeIterator {
  TL_CLASS(TdocReverseTreeIterator, TdocTreeIterator)
public:
  using TdocTreeIterator::TdocTreeIterator;
  TdocTreeItem *NextNode() override;
};

class TdocReverseTreeItemIterator : public TdocReverseTreeIterator {
  TL_CLASS(TdocReverseTreeItemIterator, TdocReverseTreeIterator)
public:
  using TdocReverseTreeIterator::TdocReverseTreeIterator;
  TObject *Next() override { return NextNode(); }
};
