#include "platform/vcl/TreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/NativeWidgets.h"

using namespace tl::vcl;

TL_IMPLEMENT_COMPONENT(TTreeView, TWinControl)

// ---------------------------------------------------------------- node

void TTreeNode::SetText(const std::string &Text) {
  FText = Text;
  if (FOwner) FOwner->NodesChanged();
}

int TTreeNode::Index() const {
  const auto &list = FParent ? FParent->FChildren : FOwner->FItems.FTop;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

TTreeNode *TTreeNode::GetNextSibling() const {
  const auto &list = FParent ? FParent->FChildren : FOwner->FItems.FTop;
  const int i = Index();
  return i >= 0 && static_cast<size_t>(i + 1) < list.size() ? list[static_cast<size_t>(i + 1)].get() : nullptr;
}

TTreeNode *TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front().get();
  for (const TTreeNode *n = this; n; n = n->FParent)
    if (TTreeNode *s = n->GetNextSibling()) return s;
  return nullptr;
}

TTreeNode *TTreeNode::GetPrev() const {
  const auto &list = FParent ? FParent->FChildren : FOwner->FItems.FTop;
  const int i = Index();
  if (i <= 0) return FParent;
  TTreeNode *n = list[static_cast<size_t>(i - 1)].get();
  while (!n->FChildren.empty()) n = n->FChildren.back().get();
  return n;
}

int TTreeNode::Level() const {
  int l = 0;
  for (TTreeNode *p = FParent; p; p = p->FParent) ++l;
  return l;
}

void TTreeNode::Expand(bool Recurse) {
  bool allow = true;
  if (!FExpanded && FOwner->OnExpanding) FOwner->OnExpanding(FOwner, this, allow);
  if (allow) FExpanded = true;
  if (Recurse)
    for (auto &c : FChildren) c->Expand(true);
  FOwner->NodesChanged();
}

void TTreeNode::Collapse(bool Recurse) {
  bool allow = true;
  if (FExpanded && FOwner->OnCollapsing) FOwner->OnCollapsing(FOwner, this, allow);
  if (allow) FExpanded = false;
  if (Recurse)
    for (auto &c : FChildren) c->Collapse(true);
  FOwner->NodesChanged();
}

bool TTreeNode::Focused() const { return FOwner && FOwner->FFocused == this; }

void TTreeNode::Delete() {
  TTreeView *view = FOwner;
  view->NodeGoing(this);
  auto &list = FParent ? FParent->FChildren : view->FItems.FTop;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto &p) { return p.get() == this; });
  if (it != list.end()) {
    std::unique_ptr<TTreeNode> going = std::move(*it);
    list.erase(it);
  }
  view->NodesChanged();
}

bool TTreeNode::EditText() {
  if (FOwner->FReadOnly) return false;
  bool allow = true;
  if (FOwner->OnEditing) FOwner->OnEditing(FOwner, this, allow);
  if (!allow) return false;
  FOwner->FEditing = this;
  return true;
}

// ---------------------------------------------------------------- nodes

TTreeNode *TTreeNodes::AddChildObject(TTreeNode *Parent, const std::string &Text, void *Data) {
  auto node = std::make_unique<TTreeNode>();
  node->FOwner = FOwner;
  node->FParent = Parent;
  node->FText = Text;
  node->FData = Data;
  TTreeNode *n = node.get();
  (Parent ? Parent->FChildren : FTop).push_back(std::move(node));
  FOwner->NodesChanged();
  return n;
}

void TTreeNodes::Clear() {
  BeginUpdate();
  while (!FTop.empty()) FTop.back()->Delete();
  EndUpdate();
}

TTreeNode *TTreeNodes::GetFirstNode() const { return FTop.empty() ? nullptr : FTop.front().get(); }

int TTreeNodes::Count() const {
  int n = 0;
  for (TTreeNode *t = GetFirstNode(); t; t = t->GetNext()) ++n;
  return n;
}

void TTreeNodes::BeginUpdate() { ++FUpdate; }

void TTreeNodes::EndUpdate() {
  if (FUpdate > 0 && --FUpdate == 0) FOwner->NodesChanged();
}

// ---------------------------------------------------------------- view

TTreeView::TTreeView(TComponent *AOwner) : TWinControl(AOwner) {
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  FColor = clWindow;
}

TTreeView::~TTreeView() {
  ReleaseNativeHooks();
  // The data of the nodes is the user's: OnDeletion still hears of every node.
  FItems.Clear();
}

void TTreeView::NodesChanged() {
  if (!FItems.Updating()) Changed(chOther);
}

void TTreeView::NodeGoing(TTreeNode *Node) {
  while (!Node->FChildren.empty()) Node->FChildren.back()->Delete();
  if (FEditing == Node) FEditing = nullptr;
  if (FFocused == Node) FFocused = nullptr;
  if (OnDeletion) OnDeletion(this, Node);
}

void TTreeView::SetSelected(TTreeNode *Node) { SetFocusedNode(Node); }

void TTreeView::SetFocusedNode(TTreeNode *Node) {
  if (!FMultiSelect) {
    if (FFocused) FFocused->FSelected = false;
  }
  const bool changed = Node != FFocused;
  FFocused = Node;
  if (Node) Node->FSelected = true;
  NodesChanged();
  if (changed && OnChange) OnChange(this, Node);
}

void TTreeView::CollectSelected(const std::vector<std::unique_ptr<TTreeNode>> &Nodes,
                                std::vector<TTreeNode *> &Out) const {
  for (const auto &n : Nodes) {
    if (n->FSelected) Out.push_back(n.get());
    CollectSelected(n->FChildren, Out);
  }
}

std::vector<TTreeNode *> TTreeView::Selections() const {
  std::vector<TTreeNode *> out;
  CollectSelected(FItems.FTop, out);
  return out;
}

int TTreeView::SelectionCount() const { return static_cast<int>(Selections().size()); }

void TTreeView::ClearSelection() {
  for (TTreeNode *n = FItems.GetFirstNode(); n; n = n->GetNext()) n->FSelected = false;
  NodesChanged();
}

void TTreeView::Select(TTreeNode *Node, bool Add) {
  if (!Add) ClearSelection();
  if (Node) Node->FSelected = true;
  NodesChanged();
}

void TTreeView::SetSortType(TSortType Value) {
  FSortType = Value;
  if (Value == stText || Value == stBoth) AlphaSort();
}

void TTreeView::SortChildren(std::vector<std::unique_ptr<TTreeNode>> &Nodes) {
  std::stable_sort(Nodes.begin(), Nodes.end(), [this](const auto &a, const auto &b) {
    if (OnCompare) return OnCompare(a.get(), b.get()) < 0;
    return a->FText < b->FText;
  });
  for (auto &n : Nodes) SortChildren(n->FChildren);
}

void TTreeView::AlphaSort() {
  SortChildren(FItems.FTop);
  NodesChanged();
}

void TTreeView::EndEditing(bool Cancel, const std::string &Text) {
  TTreeNode *node = FEditing;
  FEditing = nullptr;
  if (!node || Cancel) {
    NodesChanged();
    return;
  }
  std::string s = Text;
  if (OnEdited) OnEdited(this, node, s);
  node->SetText(s);
}

void TTreeView::UserClickNode(TTreeNode *Node, TShiftState Shift) {
  if (!Node) return;
  if (FMultiSelect && (Shift & ssCtrl)) {
    // Ctrl adds siblings of the focused node only.
    if (FFocused && FFocused->FParent == Node->FParent) {
      Node->FSelected = !Node->FSelected;
      NodesChanged();
      return;
    }
  } else if (FMultiSelect && (Shift & ssShift) && FFocused && FFocused->FParent == Node->FParent) {
    const int a = std::min(FFocused->Index(), Node->Index()), b = std::max(FFocused->Index(), Node->Index());
    const auto &list = Node->FParent ? Node->FParent->FChildren : FItems.FTop;
    ClearSelection();
    for (int i = a; i <= b; ++i) list[static_cast<size_t>(i)]->FSelected = true;
    NodesChanged();
    return;
  }
  ClearSelection();
  SetFocusedNode(Node);
}

void TTreeView::UserToggle(TTreeNode *Node) {
  if (!Node) return;
  if (Node->Expanded()) Node->Collapse(false);
  else Node->Expand(false);
}

namespace {

constexpr int NodeRole = Qt::UserRole + 1;

TTreeNode *NodeOf(QTreeWidgetItem *item) {
  return item ? static_cast<TTreeNode *>(item->data(0, NodeRole).value<void *>()) : nullptr;
}

void Fill(QTreeWidgetItem *parent, QTreeWidget *tw, TTreeNode *node) {
  for (; node; node = node->GetNextSibling()) {
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tw);
    item->setText(0, QStr(node->Text()));
    item->setData(0, NodeRole, QVariant::fromValue(static_cast<void *>(node)));
    item->setSelected(node->Selected());
    Fill(item, tw, node->GetFirstChild());
    item->setExpanded(node->Expanded());
  }
}

} // namespace

void *TTreeView::CreateWidget(void *parentWidget) {
  auto *tw = new QTreeWidget(static_cast<QWidget *>(parentWidget));
  tw->header()->hide();
  tw->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QObject::connect(tw, &QTreeWidget::itemPressed, NativeHooks(this), [this](QTreeWidgetItem *item, int) {
    if (FSyncing) return;
    RunGuarded(this, [&] { UserClickNode(NodeOf(item), ShiftFromQt(QApplication::keyboardModifiers().toInt())); });
  });
  QObject::connect(tw, &QTreeWidget::itemExpanded, NativeHooks(this), [this](QTreeWidgetItem *item) {
    if (FSyncing) return;
    if (TTreeNode *n = NodeOf(item); n && !n->Expanded()) RunGuarded(this, [&] { n->Expand(false); });
  });
  QObject::connect(tw, &QTreeWidget::itemCollapsed, NativeHooks(this), [this](QTreeWidgetItem *item) {
    if (FSyncing) return;
    if (TTreeNode *n = NodeOf(item); n && n->Expanded()) RunGuarded(this, [&] { n->Collapse(false); });
  });
  QObject::connect(tw, &QTreeWidget::itemDoubleClicked, NativeHooks(this),
                   [this](QTreeWidgetItem *, int) { RunGuarded(this, [&] { DblClick(); }); });
  return tw;
}

void TTreeView::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  auto *tw = qobject_cast<QTreeWidget *>(ExistingWidget(this));
  if (!tw || !(changes & chOther)) return;
  FSyncing = true;
  tw->clear();
  Fill(nullptr, tw, FItems.GetFirstNode());
  FSyncing = false;
}
