#pragma once
// The grid pack's tree list bound to a data set: every record is a node, hung under the
// record whose key field equals its parent field; records whose parent is the root value (or
// not found) are top-level nodes. Columns show fields as in the table view.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/grid/cxStyles.h"
#include "platform/vcl/Controls.h"

class TcxDBTreeList;

namespace tl::grid {
class TreeHost;
class TreeLink;
} // namespace tl::grid

class TcxTreeListNode {
public:
  TcxTreeListNode *Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  TcxTreeListNode *Items(int i) const { return FChildren.at(i).get(); }
  bool HasChildren() const { return !FChildren.empty(); }
  int Level() const;
  int RecordIndex() const { return FRecord; }
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool e);
  void Expand(bool recurse = false);
  void Collapse(bool recurse = false);
  Variant Values(int column) const;
  std::string Texts(int column) const;
  bool Focused() const;
  void SetFocused(bool f);

private:
  friend class TcxDBTreeList;
  friend class tl::grid::TreeHost;
  TcxDBTreeList *FTree = nullptr;
  TcxTreeListNode *FParent = nullptr;
  std::vector<std::unique_ptr<TcxTreeListNode>> FChildren;
  int FRecord = -1;
  std::string FKeyText;
  bool FExpanded = false;
};

class TcxDBTreeListColumn;
// The handler may change the text a cell shows (the node's value stays as it is).
using TcxTreeListGetDisplayTextEvent =
    std::function<void(TcxDBTreeListColumn *Sender, TcxTreeListNode *ANode, std::string &Value)>;

class TcxDBTreeListColumn {
public:
  // The text the column shows for a node: its value, through OnGetDisplayText.
  std::string DisplayText(TcxTreeListNode *ANode);
  TcxTreeListGetDisplayTextEvent OnGetDisplayText;
  std::string Caption() const;
  void SetCaption(const std::string &c);
  const std::string &FieldName() const { return FFieldName; }
  void SetFieldName(const std::string &n);
  int Width() const { return FWidth; }
  void SetWidth(int w);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  int ItemIndex() const { return FIndex; }
  TField *Field() const;

private:
  friend class TcxDBTreeList;
  friend class tl::grid::TreeHost;
  TcxDBTreeList *FTree = nullptr;
  std::string FCaption, FFieldName;
  int FWidth = 100;
  bool FVisible = true;
  int FIndex = 0;
};

// The handler may set AStyle to the style of one cell.
using TcxTreeListGetContentStyleEvent =
    std::function<void(TcxDBTreeList *Sender, TcxDBTreeListColumn *AColumn, TcxTreeListNode *ANode, TcxStyle *&AStyle)>;

// The styles of a tree list's parts: Selection paints the focused node while the tree list
// has the focus, Inactive while it has not (Selection when Inactive is not set).
class TcxTreeListStyles {
public:
  explicit TcxTreeListStyles(std::function<void()> changed)
      : Content(changed), Header(changed), Selection(changed), Inactive(changed) {}
  TcxStyleSlot Content, Header, Selection, Inactive;
  TcxTreeListGetContentStyleEvent OnGetContentStyle;
};

using TcxTreeListFocusedNodeChangedEvent =
    std::function<void(TcxDBTreeList *Sender, TcxTreeListNode *APrevFocusedNode, TcxTreeListNode *AFocusedNode)>;

class TcxDBTreeList : public TWinControl {
  TL_CLASS(TcxDBTreeList, TWinControl)
public:
  explicit TcxDBTreeList(TComponent *AOwner);
  ~TcxDBTreeList() override;

  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *ds);
  TDataSet *DataSet() const;
  const std::string &KeyField() const { return FKeyField; }
  void SetKeyField(const std::string &f);
  const std::string &ParentField() const { return FParentField; }
  void SetParentField(const std::string &f);
  // The parent value of top-level records (Null: an empty parent field).
  const Variant &RootValue() const { return FRootValue; }
  void SetRootValue(const Variant &v);

  TcxDBTreeListColumn *CreateColumn();
  void CreateAllItems();
  int ColumnCount() const { return static_cast<int>(FColumns.size()); }
  TcxDBTreeListColumn *Columns(int i) const { return FColumns.at(i).get(); }
  TcxDBTreeListColumn *GetColumnByFieldName(const std::string &f) const;

  // The invisible root: its children are the top-level nodes.
  TcxTreeListNode *Root();
  int AbsoluteCount(); // every node
  // The nodes on screen (inside expanded parents), in shown order.
  int VisibleCount();
  TcxTreeListNode *VisibleItems(int i);
  TcxTreeListNode *FocusedNode();
  TcxTreeListNode *FindNodeByKeyValue(const Variant &key);
  void FullExpand();
  void FullCollapse();
  bool Headers() const { return FHeaders; }
  void SetHeaders(bool h);

  void *TableWidget() const { return FTable; }

  TcxTreeListStyles *Styles() { return &FStyles; }
  // The looks of a cell (selected: as the focused node, with the tree list focused or not)
  // and of a column's header, with the styles and the style event put together.
  TcxViewParams ContentParams(TcxTreeListNode *ANode, TcxDBTreeListColumn *AColumn);
  TcxViewParams SelectionParams(bool AActive);
  TcxViewParams HeaderParams(TcxDBTreeListColumn *AColumn);

  TcxTreeListFocusedNodeChangedEvent OnFocusedNodeChanged;

protected:
  friend class TcxTreeListNode;
  friend class TcxDBTreeListColumn;
  friend class tl::grid::TreeHost;
  friend class tl::grid::TreeLink;
  void *CreateWidget(void *parentWidget) override;
  void Rebuild();
  void Invalidate();
  void ShapeChanged();
  void Scrolled();
  void Ensure();
  std::unique_ptr<tl::grid::TreeLink> FLink;
  std::unique_ptr<tl::grid::TreeHost> FHost;
  std::vector<std::unique_ptr<TcxDBTreeListColumn>> FColumns;
  std::string FKeyField, FParentField;
  Variant FRootValue;
  TcxTreeListNode FRoot;
  std::vector<TcxTreeListNode *> FByRecord;
  std::vector<TcxTreeListNode *> FVisible;
  bool FDirty = true;
  bool FHeaders = true;
  TcxTreeListNode *FLastFocused = nullptr;
  void *FTable = nullptr;
  TcxTreeListStyles FStyles{[this] { StylesChanged(); }};
  void StylesChanged();
};

// Writes the tree list's visible columns to a spreadsheet file (xlsx), one row per node in shown
// order, the first column indented by the node's level; with expand every node is written, as if
// the tree were fully open, otherwise only the nodes inside open parents. Numbers and dates stay
// values. Raises EcxGridError when the file cannot be written.
void ExportTreeListToXLSX(const std::string &fileName, TcxDBTreeList *tree, bool expand);
