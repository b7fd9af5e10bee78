#pragma once
// The tree view: nodes with a text and a data pointer, shown as an outline the user folds,
// selects (several with Ctrl and Shift when asked for), renames in place and sorts by text.
// The nodes live in the control; the native view only shows them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class TTreeView;
class TTreeNodes;

class TTreeNode {
public:
  const std::string &Text() const { return FText; }
  void SetText(const std::string &Text);
  void *Data() const { return FData; }
  void SetData(void *Data) { FData = Data; }
  TTreeNode *Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode *Item(int Index) const { return FChildren.at(static_cast<size_t>(Index)).get(); }
  bool HasChildren() const { return !FChildren.empty(); }
  TTreeNode *GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
  TTreeNode *GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
  // The next and previous node of the whole outline, folded or not.
  TTreeNode *GetNext() const;
  TTreeNode *GetPrev() const;
  TTreeNode *GetNextSibling() const;
  int Index() const;
  int Level() const;
  bool Expanded() const { return FExpanded; }
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  bool Selected() const { return FSelected; }
  bool Focused() const;
  // Removes the node and its descendants (the view's OnDeletion runs for each, children first).
  void Delete();
  // Starts editing the text in place; false when the view refuses it.
  bool EditText();
  TTreeView *TreeView() const { return FOwner; }

private:
  friend class TTreeView;
  friend class TTreeNodes;
  TTreeView *FOwner = nullptr;
  TTreeNode *FParent = nullptr;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  std::string FText;
  void *FData = nullptr;
  bool FExpanded = false;
  bool FSelected = false;
};

class TTreeNodes {
public:
  explicit TTreeNodes(TTreeView *Owner) : FOwner(Owner) {}
  // A new last child of Parent (a top node for none).
  TTreeNode *AddChildObject(TTreeNode *Parent, const std::string &Text, void *Data);
  TTreeNode *AddChild(TTreeNode *Parent, const std::string &Text) { return AddChildObject(Parent, Text, nullptr); }
  void Clear();
  TTreeNode *GetFirstNode() const;
  int Count() const; // every node
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdate > 0; }

private:
  friend class TTreeView;
  friend class TTreeNode;
  TTreeView *FOwner;
  std::vector<std::unique_ptr<TTreeNode>> FTop;
  int FUpdate = 0;
};

enum TSortType { stNone, stData, stText, stBoth };
using TTVChangedEvent = std::function<void(TObject *Sender, TTreeNode *Node)>;
using TTVEditingEvent = std::function<void(TObject *Sender, TTreeNode *Node, bool &AllowEdit)>;
using TTVEditedEvent = std::function<void(TObject *Sender, TTreeNode *Node, std::string &S)>;
using TTVExpandingEvent = std::function<void(TObject *Sender, TTreeNode *Node, bool &AllowExpansion)>;
using TTVCompareEvent = std::function<int(const TTreeNode *A, const TTreeNode *B)>;

class TTreeView : public TWinControl {
  TL_CLASS(TTreeView, TWinControl)
public:
  explicit TTreeView(TComponent *AOwner);
  ~TTreeView() override;

  TTreeNodes *Items() { return &FItems; }
  // The focused node (also selected).
  TTreeNode *Selected() const { return FFocused; }
  void SetSelected(TTreeNode *Node);
  TTreeNode *FocusedNode() const { return FFocused; }
  void SetFocusedNode(TTreeNode *Node);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value) { FMultiSelect = Value; }
  int SelectionCount() const;
  // The selected nodes in outline order.
  std::vector<TTreeNode *> Selections() const;
  void ClearSelection();
  // Adds the node to the selection (the focus stays).
  void Select(TTreeNode *Node, bool Add);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType Value);
  // Sorts the children of every node by OnCompare, or by text in byte order.
  void AlphaSort();
  bool IsEditing() const { return FEditing != nullptr; }
  TTreeNode *EditingNode() const { return FEditing; }
  // Ends in-place editing: the text is taken (through OnEdited) unless Cancel.
  void EndEditing(bool Cancel, const std::string &Text);

  // What a user does (the native view and the test kit call these).
  void UserClickNode(TTreeNode *Node, TShiftState Shift = 0);
  void UserToggle(TTreeNode *Node);

  TTVChangedEvent OnChange;
  TTVChangedEvent OnDeletion;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TTVExpandingEvent OnExpanding;
  TTVExpandingEvent OnCollapsing;
  TTVCompareEvent OnCompare;

protected:
  friend class TTreeNode;
  friend class TTreeNodes;
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  void NodesChanged();
  void NodeGoing(TTreeNode *Node);
  void SortChildren(std::vector<std::unique_ptr<TTreeNode>> &Nodes);
  void CollectSelected(const std::vector<std::unique_ptr<TTreeNode>> &Nodes, std::vector<TTreeNode *> &Out) const;

  TTreeNodes FItems{this};
  TTreeNode *FFocused = nullptr;
  TTreeNode *FEditing = nullptr;
  bool FMultiSelect = false;
  bool FReadOnly = false;
  bool FSyncing = false;
  TSortType FSortType = stNone;
};
