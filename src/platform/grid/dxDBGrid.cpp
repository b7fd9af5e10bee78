#include "platform/grid/dxDBGrid.h"

TL_IMPLEMENT_COMPONENT(TdxDBGridColumn, TcxGridDBColumn)
TL_IMPLEMENT_COMPONENT(TdxDBGrid, TcxGrid)

TdxDBGrid::TdxDBGrid(TComponent *AOwner) : TcxGrid(AOwner) {
  // The view belongs to the grid itself: the old grid had no separate views.
  FView = new TcxGridDBTableView(this);
  FView->SetGroupByBox(true);
  FView->SetIncSearchOption(false);
  FView->SetWheelMovesFocus(FOptions & egoMouseScroll);
  AddLevel()->SetGridView(FView);
}
TdxDBGrid::~TdxDBGrid() = default;

// Only the options that change reach the view, so that switching one option leaves what
// was set on the view itself alone.
void TdxDBGrid::SetOptions(TdxDBGridOptions o) {
  const TdxDBGridOptions changed = o ^ FOptions;
  FOptions = o;
  if (changed & egoMultiSelect) {
    FView->SetMultiSelect(o & egoMultiSelect);
    if (!(o & egoMultiSelect)) FView->ClearSelection();
  }
  if (changed & egoEditing) FView->SetEditing(o & egoEditing);
  if (changed & egoAutoSearch) FView->SetIncSearchOption(o & egoAutoSearch);
  if (changed & egoMouseScroll) FView->SetWheelMovesFocus(o & egoMouseScroll);
}

TdxDBGridColumn *TdxDBGrid::CreateColumn() {
  auto *c = new TdxDBGridColumn(Owner() ? Owner() : this);
  c->SetGridView(FView);
  return c;
}

int TdxDBGrid::NodeRecord(int node) {
  TcxGridRowInfo r = FView->Rows(node);
  return r.IsData ? r.RecordIndex : -1;
}
std::string TdxDBGrid::NodeText(int node, TcxGridColumn *column) {
  int rec = NodeRecord(node);
  return rec >= 0 && column ? column->DisplayText(rec) : std::string();
}

TBookmark TdxDBGrid::SelectedRows(int i) const {
  TDataSet *ds = FView->DataSet();
  return ds ? ds->BookmarkAt(FView->SelectedRecords(i)) : TBookmark();
}

void TdxDBGrid::SelectNode(int node, bool select) {
  int rec = NodeRecord(node);
  if (rec >= 0) FView->SelectRecord(rec, select);
}
