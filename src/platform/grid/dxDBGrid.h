#pragma once
// The pack's older data-set grid, as the program's own grids build on it: one table view in a
// grid control, with nodes (the shown rows), a focused node, multi-selection kept as
// bookmarks, option sets and the group panel text.

#include "platform/grid/cxGrid.h"

enum TdxDBGridOption : unsigned {
  egoEditing = 1,
  egoMultiSelect = 2,
  egoAutoSearch = 4,
  egoAutoSort = 8,
  egoCaseInsensitive = 16,
  egoTabs = 32,
  egoImmediateEditor = 64,
  egoCanDelete = 128,
  egoCanInsert = 256,
  egoDragScroll = 512,
  egoAnsiSort = 1024,
  egoMouseScroll = 2048, // the mouse wheel moves the focused row
};
using TdxDBGridOptions = unsigned;

enum TdxDBGridOptionView : unsigned {
  edgoInvertSelect = 1,
  edgoAutoWidth = 2,
  edgoBandHeaderWidth = 4,
  edgoRowSelect = 8,
  edgoIndicator = 16,
  edgoUseBitmap = 32,
};
using TdxDBGridOptionsView = unsigned;

class TdxDBGridColumn : public TcxGridDBColumn {
  TL_CLASS(TdxDBGridColumn, TcxGridDBColumn)
public:
  using TcxGridDBColumn::TcxGridDBColumn;
  TcxDataSortOrder Sorted() const { return SortOrder(); }
  void SetSorted(TcxDataSortOrder o) { SetSortOrder(o); }
};

class TdxDBGrid : public TcxGrid {
  TL_CLASS(TdxDBGrid, TcxGrid)
public:
  explicit TdxDBGrid(TComponent *AOwner);
  ~TdxDBGrid() override;

  TcxGridDBTableView *View() const { return FView; }
  TDataSource *DataSource() const { return FView->DataSource(); }
  void SetDataSource(TDataSource *ds) { FView->SetDataSource(ds); }
  const std::string &KeyField() const { return FView->KeyFieldNames(); }
  void SetKeyField(const std::string &k) { FView->SetKeyFieldNames(k); }

  TdxDBGridOptions Options() const { return FOptions; }
  void SetOptions(TdxDBGridOptions o);
  // The colour of the fold marks of the group rows.
  TColor ArrowsColor() const { return FView->GroupMarkColor(); }
  void SetArrowsColor(TColor c) { FView->SetGroupMarkColor(c); }
  TdxDBGridOptionsView OptionsView() const { return FOptionsView; }
  void SetOptionsView(TdxDBGridOptionsView o) { FOptionsView = o; }

  TdxDBGridColumn *CreateColumn();
  int ColumnCount() const { return FView->ColumnCount(); }
  TcxGridColumn *Columns(int i) const { return FView->Columns(i); }
  TcxGridColumn *ColumnByFieldName(const std::string &f) const { return FView->GetColumnByFieldName(f); }

  // Nodes: the shown rows.
  int Count() { return FView->RowCount(); }
  int FocusedAbsoluteIndex() { return FView->FocusedRowIndex(); }
  void SetFocusedAbsoluteIndex(int i) { FView->SetFocusedRowIndex(i); }
  // The record of a node (-1 for group nodes).
  int NodeRecord(int node);
  // The value of a node in a column, as text.
  std::string NodeText(int node, TcxGridColumn *column);

  // Selection as bookmarks of the data set, in the order the rows were selected.
  int SelectedCount() const { return FView->SelectedRecordCount(); }
  TBookmark SelectedRows(int i) const;
  int SelectedNodeRecord(int i) const { return FView->SelectedRecords(i); }
  void SelectNode(int node, bool select = true);
  void ClearSelection() { FView->ClearSelection(); }
  void SelectAll() { FView->SelectAll(); }

  const std::string &GroupPanelText() const { return FView->GroupPanelText(); }
  void SetGroupPanelText(const std::string &t) { FView->SetGroupPanelText(t); }
  void FullExpand() { FView->FullExpand(); }
  void FullCollapse() { FView->FullCollapse(); }

private:
  TcxGridDBTableView *FView;
  TdxDBGridOptions FOptions = egoTabs | egoCanDelete | egoCanInsert | egoMouseScroll;
  TdxDBGridOptionsView FOptionsView = edgoIndicator | edgoUseBitmap;
};
