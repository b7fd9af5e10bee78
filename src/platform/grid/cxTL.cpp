#include "platform/grid/cxTL.h"

#include <algorithm>
#include <map>

#include "platform/grid/GridHost.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TcxDBTreeList, TWinControl)

namespace tl::grid {

class TreeLink : public TDataLink {
public:
  explicit TreeLink(TcxDBTreeList *t) : T(t) {}
  TcxDBTreeList *T;
  bool Syncing = false;

protected:
  void ActiveChanged() override { T->Invalidate(); }
  void DataSetChanged() override { T->Invalidate(); }
  void LayoutChanged() override { T->Invalidate(); }
  void DataSetScrolled(int) override { T->Scrolled(); }
  void RecordChanged(TField *) override {
    if (T->FTable) GridWidgetRefresh(T->FTable);
  }
};

class TreeHost : public GridHost {
public:
  explicit TreeHost(TcxDBTreeList *t) : T(t) {}
  TcxDBTreeList *T;
  std::vector<TcxDBTreeListColumn *> Cols;
  void Refresh() {
    Cols.clear();
    for (auto &c : T->FColumns)
      if (c->Visible()) Cols.push_back(c.get());
  }
  int HostRowCount() override { return T->VisibleCount(); }
  int HostColCount() override { return static_cast<int>(Cols.size()); }
  std::string HostCellText(int row, int col) override {
    TcxTreeListNode *n = T->VisibleItems(row);
    if (!n || col < 0 || col >= HostColCount()) return "";
    std::string text = Cols[col]->DisplayText(n);
    if (col == 0) {
      // The first column shows the tree: indentation and the fold mark.
      std::string mark = n->HasChildren() ? (n->Expanded() ? "- " : "+ ") : "  ";
      text = std::string((n->Level()) * 3, ' ') + mark + text;
    }
    return text;
  }
  std::string HostHeaderText(int col) override { return tl::TranslateCaption(Cols.at(col)->Caption()); }
  bool HostShowHeader() override { return T->Headers(); }
  int HostColumnWidth(int col) override { return Cols.at(col)->Width(); }
  int HostCurrentRow() override {
    TcxTreeListNode *n = T->FocusedNode();
    if (!n) return -1;
    auto it = std::find(T->FVisible.begin(), T->FVisible.end(), n);
    return it == T->FVisible.end() ? -1 : static_cast<int>(it - T->FVisible.begin());
  }
  void HostCurrentChanged(int row, int) override {
    TcxTreeListNode *n = T->VisibleItems(row);
    if (n) n->SetFocused(true);
  }
  bool HostToggleRow(int row) override {
    TcxTreeListNode *n = T->VisibleItems(row);
    if (!n || !n->HasChildren()) return false;
    n->SetExpanded(!n->Expanded());
    return true;
  }
  void HostColumnResized(int col, int width) override {
    if (col >= 0 && col < HostColCount()) Cols[col]->FWidth = width;
  }
  TcxViewParams HostCellLook(int row, int col, bool selected, bool active) override {
    try {
      if (selected) return T->SelectionParams(active);
      TcxTreeListNode *n = T->VisibleItems(row);
      if (!n || col < 0 || col >= HostColCount()) return {};
      return T->ContentParams(n, Cols[col]);
    } catch (...) {
      // Looks are asked while painting: a failing style event leaves the platform's look.
      return {};
    }
  }
  TcxViewParams HostHeaderLook(int col) override {
    try {
      return col >= 0 && col < HostColCount() ? T->HeaderParams(Cols[col]) : TcxViewParams();
    } catch (...) {
      return {};
    }
  }
};

} // namespace tl::grid

// ---------------------------------------------------------------- nodes

int TcxTreeListNode::Level() const {
  int l = -1;
  for (const TcxTreeListNode *p = FParent; p; p = p->FParent) ++l;
  return l;
}
void TcxTreeListNode::SetExpanded(bool e) {
  if (FExpanded == e) return;
  FExpanded = e;
  if (FTree) FTree->ShapeChanged();
}
void TcxTreeListNode::Expand(bool recurse) {
  FExpanded = true;
  if (recurse)
    for (auto &c : FChildren) c->Expand(true);
  if (FTree) FTree->ShapeChanged();
}
void TcxTreeListNode::Collapse(bool recurse) {
  FExpanded = false;
  if (recurse)
    for (auto &c : FChildren) c->Collapse(true);
  if (FTree) FTree->ShapeChanged();
}
Variant TcxTreeListNode::Values(int column) const {
  TField *f = FTree && column >= 0 && column < FTree->ColumnCount() ? FTree->Columns(column)->Field() : nullptr;
  return f && FRecord >= 0 ? FTree->DataSet()->GetFieldValue(FRecord, f->Index()) : Variant::Null();
}
std::string TcxTreeListNode::Texts(int column) const {
  TField *f = FTree && column >= 0 && column < FTree->ColumnCount() ? FTree->Columns(column)->Field() : nullptr;
  return f && FRecord >= 0 ? FTree->DataSet()->GetFieldDisplayText(FRecord, f->Index()) : std::string();
}
bool TcxTreeListNode::Focused() const { return FTree && FTree->FocusedNode() == this; }
void TcxTreeListNode::SetFocused(bool f) {
  if (!f || !FTree || FRecord < 0) return;
  // A focused node inside folded parents opens them, so that it can be seen.
  bool opened = false;
  for (TcxTreeListNode *p = FParent; p && p != &FTree->FRoot; p = p->FParent)
    if (!p->FExpanded) p->FExpanded = opened = true;
  if (opened) FTree->ShapeChanged();
  TDataSet *ds = FTree->DataSet();
  if (ds && ds->Active() && ds->RecordIndex() != FRecord) {
    FTree->FLink->Syncing = true;
    try {
      ds->SetRecordIndex(FRecord);
    } catch (...) {
      FTree->FLink->Syncing = false;
      throw;
    }
    FTree->FLink->Syncing = false;
  }
  FTree->Scrolled();
}

// ---------------------------------------------------------------- columns

std::string TcxDBTreeListColumn::Caption() const {
  if (!FCaption.empty()) return FCaption;
  if (TField *f = Field()) return f->DisplayLabel();
  return FFieldName;
}
void TcxDBTreeListColumn::SetCaption(const std::string &c) {
  FCaption = c;
  FTree->ShapeChanged();
}
void TcxDBTreeListColumn::SetFieldName(const std::string &n) {
  FFieldName = n;
  FTree->ShapeChanged();
}
void TcxDBTreeListColumn::SetWidth(int w) {
  FWidth = std::max(0, w);
  FTree->ShapeChanged();
}
void TcxDBTreeListColumn::SetVisible(bool v) {
  FVisible = v;
  FTree->ShapeChanged();
}
std::string TcxDBTreeListColumn::DisplayText(TcxTreeListNode *ANode) {
  if (!ANode) return "";
  std::string text = ANode->Texts(FIndex);
  if (OnGetDisplayText) OnGetDisplayText(this, ANode, text);
  return text;
}

TField *TcxDBTreeListColumn::Field() const {
  TDataSet *ds = FTree->DataSet();
  return ds && !FFieldName.empty() ? ds->FindField(FFieldName) : nullptr;
}

// ---------------------------------------------------------------- the tree list

TcxDBTreeList::TcxDBTreeList(TComponent *AOwner)
    : TWinControl(AOwner), FLink(std::make_unique<tl::grid::TreeLink>(this)),
      FHost(std::make_unique<tl::grid::TreeHost>(this)) {
  FWidth = 250;
  FHeight = 150;
  FTabStop = true;
  FColor = clWindow;
  FRoot.FTree = this;
  FRoot.FExpanded = true;
}
TcxDBTreeList::~TcxDBTreeList() {
  ReleaseNativeHooks();
  FLink->SetDataSource(nullptr);
  if (HasWidget()) DestroyWidget();
  FTable = nullptr;
}

TDataSource *TcxDBTreeList::DataSource() const { return FLink->DataSource(); }
void TcxDBTreeList::SetDataSource(TDataSource *ds) {
  FLink->SetDataSource(ds);
  Invalidate();
}
TDataSet *TcxDBTreeList::DataSet() const { return FLink->DataSet(); }
void TcxDBTreeList::SetKeyField(const std::string &f) {
  FKeyField = f;
  Invalidate();
}
void TcxDBTreeList::SetParentField(const std::string &f) {
  FParentField = f;
  Invalidate();
}
void TcxDBTreeList::SetRootValue(const Variant &v) {
  FRootValue = v;
  Invalidate();
}

TcxDBTreeListColumn *TcxDBTreeList::CreateColumn() {
  auto c = std::make_unique<TcxDBTreeListColumn>();
  c->FTree = this;
  c->FIndex = ColumnCount();
  FColumns.push_back(std::move(c));
  ShapeChanged();
  return FColumns.back().get();
}
void TcxDBTreeList::CreateAllItems() {
  TDataSet *ds = DataSet();
  if (!ds) return;
  for (TField *f : ds->Fields().List()) {
    auto *c = CreateColumn();
    c->FFieldName = f->FieldName();
    c->FVisible = f->Visible();
  }
  ShapeChanged();
}
TcxDBTreeListColumn *TcxDBTreeList::GetColumnByFieldName(const std::string &f) const {
  for (auto &c : FColumns)
    if (SameText(c->FieldName(), f)) return c.get();
  return nullptr;
}

void TcxDBTreeList::Invalidate() {
  FDirty = true;
  ShapeChanged();
}

void TcxDBTreeList::Ensure() {
  if (FDirty) Rebuild();
}

void TcxDBTreeList::Rebuild() {
  FDirty = false;
  // Keep which keys were open, so that a refresh does not fold the tree.
  std::map<std::string, bool> open;
  TDataSet *ds = DataSet();
  std::function<void(TcxTreeListNode &)> collect = [&](TcxTreeListNode &n) {
    for (auto &c : n.FChildren) {
      if (c->FExpanded && !c->FKeyText.empty()) open[c->FKeyText] = true;
      collect(*c);
    }
  };
  collect(FRoot);
  FRoot.FChildren.clear();
  FByRecord.clear();
  FLastFocused = nullptr;
  if (!ds || !ds->Active()) {
    ShapeChanged();
    return;
  }
  TField *key = ds->FindField(FKeyField), *parent = ds->FindField(FParentField);
  const int n = ds->RecordCount();
  std::vector<std::unique_ptr<TcxTreeListNode>> nodes(n);
  std::map<std::string, int> byKey;
  for (int r = 0; r < n; ++r) {
    nodes[r] = std::make_unique<TcxTreeListNode>();
    nodes[r]->FTree = this;
    nodes[r]->FRecord = r;
    if (key) {
      Variant k = ds->GetFieldValue(r, key->Index());
      nodes[r]->FKeyText = k.IsNullOrEmpty() ? std::string() : k.AsString();
      if (!nodes[r]->FKeyText.empty()) byKey.emplace(nodes[r]->FKeyText, r);
    }
    nodes[r]->FExpanded = open.count(nodes[r]->FKeyText) > 0;
  }
  std::vector<int> parentOf(n, -1);
  if (parent)
    for (int r = 0; r < n; ++r) {
      Variant p = ds->GetFieldValue(r, parent->Index());
      if (p.IsNullOrEmpty()) continue;
      if (!FRootValue.IsNullOrEmpty() && p.AsString() == FRootValue.AsString()) continue;
      auto it = byKey.find(p.AsString());
      if (it != byKey.end() && it->second != r) parentOf[r] = it->second;
    }
  // A record that is its own ancestor would hang nowhere; it becomes a top-level node.
  for (int r = 0; r < n; ++r) {
    int steps = 0;
    for (int p = parentOf[r]; p >= 0 && steps <= n; p = parentOf[p]) ++steps;
    if (steps > n) parentOf[r] = -1;
  }
  FByRecord.assign(n, nullptr);
  for (int r = 0; r < n; ++r) FByRecord[r] = nodes[r].get();
  for (int r = 0; r < n; ++r) {
    TcxTreeListNode *p = parentOf[r] >= 0 ? FByRecord[parentOf[r]] : &FRoot;
    nodes[r]->FParent = p;
  }
  for (int r = 0; r < n; ++r) {
    TcxTreeListNode *p = nodes[r]->FParent;
    p->FChildren.push_back(std::move(nodes[r]));
  }
  ShapeChanged();
}

void TcxDBTreeList::ShapeChanged() {
  FVisible.clear();
  if (!FDirty) {
    std::function<void(TcxTreeListNode &)> walk = [&](TcxTreeListNode &n) {
      for (auto &c : n.FChildren) {
        FVisible.push_back(c.get());
        if (c->FExpanded) walk(*c);
      }
    };
    walk(FRoot);
  }
  FHost->Refresh();
  if (FTable) {
    Ensure();
    if (FDirty) return;
    tl::grid::GridWidgetReset(FTable);
    tl::grid::GridWidgetSyncCurrent(FTable);
  }
}

void TcxDBTreeList::Scrolled() {
  TcxTreeListNode *now = FocusedNode();
  if (FTable && !FLink->Syncing) tl::grid::GridWidgetSyncCurrent(FTable);
  if (now != FLastFocused) {
    TcxTreeListNode *prev = FLastFocused;
    FLastFocused = now;
    if (OnFocusedNodeChanged) OnFocusedNodeChanged(this, prev, now);
  }
}

TcxTreeListNode *TcxDBTreeList::Root() {
  Ensure();
  return &FRoot;
}
int TcxDBTreeList::AbsoluteCount() {
  Ensure();
  return static_cast<int>(FByRecord.size());
}
int TcxDBTreeList::VisibleCount() {
  Ensure();
  return static_cast<int>(FVisible.size());
}
TcxTreeListNode *TcxDBTreeList::VisibleItems(int i) {
  Ensure();
  return i >= 0 && i < static_cast<int>(FVisible.size()) ? FVisible[i] : nullptr;
}
TcxTreeListNode *TcxDBTreeList::FocusedNode() {
  Ensure();
  TDataSet *ds = DataSet();
  if (!ds || !ds->Active()) return nullptr;
  int r = ds->RecordIndex();
  return r >= 0 && r < static_cast<int>(FByRecord.size()) ? FByRecord[r] : nullptr;
}
TcxTreeListNode *TcxDBTreeList::FindNodeByKeyValue(const Variant &key) {
  Ensure();
  if (key.IsNullOrEmpty()) return nullptr;
  std::string k = key.AsString();
  for (TcxTreeListNode *n : FByRecord)
    if (n->FKeyText == k) return n;
  return nullptr;
}
void TcxDBTreeList::FullExpand() {
  Ensure();
  for (TcxTreeListNode *n : FByRecord) n->FExpanded = true;
  ShapeChanged();
}
void TcxDBTreeList::FullCollapse() {
  Ensure();
  for (TcxTreeListNode *n : FByRecord) n->FExpanded = false;
  ShapeChanged();
}
void TcxDBTreeList::SetHeaders(bool h) {
  FHeaders = h;
  ShapeChanged();
}

void *TcxDBTreeList::CreateWidget(void *parentWidget) {
  Ensure();
  FHost->Refresh();
  FTable = tl::grid::NewGridWidget(parentWidget, FHost.get());
  tl::grid::GridWidgetSyncCurrent(FTable);
  return FTable;
}

// ---------------------------------------------------------------- styles

void TcxDBTreeList::StylesChanged() {
  if (FTable) tl::grid::GridWidgetRefresh(FTable);
}

TcxViewParams TcxDBTreeList::ContentParams(TcxTreeListNode *ANode, TcxDBTreeListColumn *AColumn) {
  TcxViewParams p;
  p.Apply(FStyles.Content);
  if (FStyles.OnGetContentStyle) {
    TcxStyle *s = nullptr;
    FStyles.OnGetContentStyle(this, AColumn, ANode, s);
    p.Apply(s);
  }
  return p;
}

TcxViewParams TcxDBTreeList::SelectionParams(bool AActive) {
  TcxViewParams p;
  p.Apply(!AActive && FStyles.Inactive ? FStyles.Inactive.Style() : FStyles.Selection.Style());
  return p;
}

TcxViewParams TcxDBTreeList::HeaderParams(TcxDBTreeListColumn *AColumn) {
  (void)AColumn;
  TcxViewParams p;
  p.Apply(FStyles.Header);
  return p;
}
