#include "core/objects/docTree.h"

#include <deque>
#include <vector>

TL_IMPLEMENT_CLASS(TdocTreeItem, TdocNameOrderedItem)
TL_IMPLEMENT_CLASS(TdocTreeSet, TdocTreeItem)
TL_IMPLEMENT_CLASS(TdocTreeIterator, TdocIterator)
TL_IMPLEMENT_CLASS(TdocTreeItemIterator, TdocTreeIterator)
TL_IMPLEMENT_CLASS(TdocReverseTreeIterator, TdocTreeIterator)
TL_IMPLEMENT_CLASS(TdocReverseTreeItemIterator, TdocReverseTreeIterator)

namespace {

// Splits "a.b.c" into "a" and "b.c"; rest is empty without a ".".
bool SplitPath(const std::string &path, std::string &first, std::string &rest) {
  auto p = path.find('.');
  if (p == std::string::npos) {
    first = path;
    rest.clear();
    return false;
  }
  first = path.substr(0, p);
  rest = path.substr(p + 1);
  return true;
}

} // namespace

TdocTreeItem::TdocTreeItem(const std::string &name, TObject *data) {
  if (name.empty() || name.find('.') != std::string::npos) throw EInvalidTreeItem("Invalid item name");
  FName = name;
  FChildren = std::make_unique<TdocNameOrderedSet>();
  FData = data;
  AddRefItem(FData);
}

TdocTreeItem::~TdocTreeItem() {
  FChildren.reset();
  TObject *d = FData;
  FData = nullptr;
  ReleaseItem(d);
}

void TdocTreeItem::SetData(TObject *data) { AssignItem(FData, data); }

void TdocTreeItem::SetTreeSetDeep(TdocTreeSet *treeSet) {
  FTreeSet = treeSet;
  for (TObject *o : FChildren->Snapshot()) static_cast<TdocTreeItem *>(o)->SetTreeSetDeep(treeSet);
}

bool TdocTreeItem::AddChildNode(TdocTreeItem *node) {
  if (!node || FChildren->FindByName(node->FName)) return false;
  node->FParent = this;
  node->SetTreeSetDeep(FTreeSet);
  return FChildren->Add(node);
}

bool TdocTreeItem::AddChild(const std::string &name, TObject *data) {
  auto *node = new TdocTreeItem(name, data);
  if (AddChildNode(node)) return true;
  TdocItem::FreeOrRelease(node);
  return false;
}

bool TdocTreeItem::AddNodeAt(const std::string &relativePath, TdocTreeItem *node) {
  std::string first, rest;
  bool more = SplitPath(relativePath, first, rest);
  auto *child = static_cast<TdocTreeItem *>(FChildren->FindByName(first));
  if (!child) return false;
  return more ? child->AddNodeAt(rest, node) : child->AddChildNode(node);
}

bool TdocTreeItem::AddChildAt(const std::string &relativePath, const std::string &name, TObject *data) {
  auto *node = new TdocTreeItem(name, data);
  if (AddNodeAt(relativePath, node)) return true;
  TdocItem::FreeOrRelease(node);
  return false;
}

bool TdocTreeItem::AddNodeAtPath(const std::string &fullPath, TdocTreeItem *node) {
  std::string first, rest;
  bool more = SplitPath(fullPath, first, rest);
  if (first != FName) return false;
  return more ? AddNodeAt(rest, node) : AddChildNode(node);
}

bool TdocTreeItem::AddAtPath(const std::string &fullPath, const std::string &name, TObject *data) {
  auto *node = new TdocTreeItem(name, data);
  if (AddNodeAtPath(fullPath, node)) return true;
  TdocItem::FreeOrRelease(node);
  return false;
}

bool TdocTreeItem::RemoveChild(const std::string &name) {
  TObject *child = FChildren->FindByName(name);
  if (!child) return false;
  return FChildren->Remove(child);
}

bool TdocTreeItem::RemoveAtRelativePath(const std::string &relativePath) {
  std::string first, rest;
  if (!SplitPath(relativePath, first, rest)) return RemoveChild(first);
  auto *child = static_cast<TdocTreeItem *>(FChildren->FindByName(first));
  return child && child->RemoveAtRelativePath(rest);
}

bool TdocTreeItem::RemoveAtPath(const std::string &fullPath) {
  std::string first, rest;
  if (!SplitPath(fullPath, first, rest) || first != FName) return false;
  return RemoveAtRelativePath(rest);
}

TdocTreeItem *TdocTreeItem::Copy(TdocTreeSet *treeSet) const {
  auto *node = new TdocTreeItem(FName, FData);
  node->FTreeSet = treeSet;
  for (TObject *o : FChildren->Snapshot()) node->AddChildNode(static_cast<TdocTreeItem *>(o)->Copy(treeSet));
  return node;
}

bool TdocTreeItem::InsertCopy(TdocTreeItem *source, bool asWhole, bool ignoreDuplicates) {
  std::vector<TdocTreeItem *> sources;
  if (asWhole)
    sources.push_back(source);
  else
    for (TObject *o : source->FChildren->Snapshot()) sources.push_back(static_cast<TdocTreeItem *>(o));
  bool duplicates = false;
  for (TdocTreeItem *s : sources) {
    TdocTreeItem *copy = s->Copy(FTreeSet);
    if (!AddChildNode(copy)) {
      TdocItem::FreeOrRelease(copy);
      duplicates = true;
    }
  }
  if (duplicates && !ignoreDuplicates) throw EDuplicateTreeItem("Duplicate elements found during tree insertion");
  return !duplicates;
}

bool TdocTreeItem::InsertCopyAtRelativePath(const std::string &relativePath, TdocTreeItem *source, bool asWhole,
                                            bool ignoreDuplicates) {
  TdocTreeItem *node = FindChild(relativePath);
  return node && node->InsertCopy(source, asWhole, ignoreDuplicates);
}

bool TdocTreeItem::InsertCopyAtPath(const std::string &fullPath, TdocTreeItem *source, bool asWhole,
                                    bool ignoreDuplicates) {
  TdocTreeItem *node = FindItem(fullPath);
  return node && node->InsertCopy(source, asWhole, ignoreDuplicates);
}

TItemArray TdocTreeItem::CollectNodes(TdocTreeOrder order) const {
  TItemArray out;
  std::deque<const TdocTreeItem *> work{this};
  while (!work.empty()) {
    const TdocTreeItem *n;
    if (order == toBreadthFirst) {
      n = work.front();
      work.pop_front();
    } else {
      n = work.back();
      work.pop_back();
    }
    out.push_back(const_cast<TdocTreeItem *>(n));
    TItemArray kids = n->FChildren->Snapshot();
    if (order == toBreadthFirst)
      for (TObject *k : kids) work.push_back(static_cast<TdocTreeItem *>(k));
    else
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) work.push_back(static_cast<TdocTreeItem *>(*it));
  }
  return out;
}

std::unique_ptr<TdocTreeIterator> TdocTreeItem::GetDataIterator(TdocTreeOrder order) {
  return std::make_unique<TdocTreeIterator>(CollectNodes(order));
}

std::unique_ptr<TdocTreeIterator> TdocTreeItem::GetReverseDataIterator(TdocTreeOrder order) {
  return std::make_unique<TdocReverseTreeIterator>(CollectNodes(order));
}

std::unique_ptr<TdocTreeIterator> TdocTreeItem::GetItemIterator(TdocTreeOrder order) {
  return std::make_unique<TdocTreeItemIterator>(CollectNodes(order));
}

std::unique_ptr<TdocTreeIterator> TdocTreeItem::GetReverseItemIterator(TdocTreeOrder order) {
  return std::make_unique<TdocReverseTreeItemIterator>(CollectNodes(order));
}

std::unique_ptr<TdocTreeIterator> TdocTreeItem::GetSubtreeIterator(bool breadthFirst) {
  return GetItemIterator(breadthFirst ? toBreadthFirst : toDepthFirst);
}

std::unique_ptr<TdocTreeIterator> TdocTreeItem::GetSubtreeDataIterator(bool breadthFirst) {
  return GetDataIterator(breadthFirst ? toBreadthFirst : toDepthFirst);
}

TdocTreeItem *TdocTreeItem::GetChild(int index) const {
  return static_cast<TdocTreeItem *>(FChildren->GetItemAt(index));
}

std::string TdocTreeItem::GetPath() const { return FParent ? FParent->GetPath() + "." + FName : FName; }

std::string TdocTreeItem::GetRelativePath() const {
  if (!FParent) return "";
  std::string up = FParent->GetRelativePath();
  return up.empty() ? FName : up + "." + FName;
}

int TdocTreeItem::GetDepth() const {
  int deepest = 0;
  for (TObject *o : FChildren->Snapshot()) deepest = std::max(deepest, static_cast<TdocTreeItem *>(o)->GetDepth());
  return 1 + deepest;
}

void TdocTreeItem::Clear() {
  for (TObject *o : FChildren->Snapshot()) static_cast<TdocTreeItem *>(o)->Clear();
  FChildren->Clear();
}

TdocTreeItem *TdocTreeItem::FindChild(const std::string &relativePath) const {
  if (relativePath.empty()) return nullptr;
  std::string first, rest;
  bool more = SplitPath(relativePath, first, rest);
  auto *child = static_cast<TdocTreeItem *>(FChildren->FindByName(first));
  if (!child || !more) return child;
  return child->FindChild(rest);
}

TdocTreeItem *TdocTreeItem::FindItem(const std::string &fullPath) const {
  std::string first, rest;
  bool more = SplitPath(fullPath, first, rest);
  if (first != FName) return nullptr;
  return more ? FindChild(rest) : const_cast<TdocTreeItem *>(this);
}

TObject *TdocTreeItem::GetDataByPath(const std::string &fullPath) const {
  TdocTreeItem *n = FindItem(fullPath);
  return n ? n->FData : nullptr;
}

TdocTreeItem *TdocTreeItem::FindNodeByName(const std::string &name, TdocTreeOrder order) {
  for (TObject *o : CollectNodes(order)) {
    auto *n = static_cast<TdocTreeItem *>(o);
    if (n->FName == name) return n;
  }
  return nullptr;
}

TObject *TdocTreeItem::FindDataByName(const std::string &name, TdocTreeOrder order) {
  TdocTreeItem *n = FindNodeByName(name, order);
  return n ? n->FData : nullptr;
}

bool TdocTreeItem::HasData(const std::string &name) { return GetDataByName(name) != nullptr; }

TdocTreeSet::TdocTreeSet(const std::string &name, TObject *data) : TdocTreeItem(name, data) {
  FTreeSet = this;
  AddRef();
}

TObject *TdocTreeIterator::Next() {
  TdocTreeItem *n = NextNode();
  return n ? n->Data() : nullptr;
}

TdocTreeItem *TdocTreeIterator::NextNode() {
  if (!HasNext()) return nullptr;
  return static_cast<TdocTreeItem *>(FItems[FIndex++]);
}


TdocTreeItem *TdocReverseTreeIterator::NextNode() {
  if (!HasNext()) return nullptr;
  return static_cast<TdocTreeItem *>(FItems[FItems.size() - 1 - FIndex++]);
}
