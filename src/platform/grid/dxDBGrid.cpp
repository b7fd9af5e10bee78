#include "platform/grid/dxDBGrid.h"

TL_IMPLEMENT_COMPONENT(TdxDBGridColumn, TcxGridDBColumn)
TL_IMPLEMENT_COMPONENT(TdxDBGrid, TcxGrid)

TdxDBGrid::TdxDBGrid(TComponent *AOwner) : TcxGrid(AOwner) {
  // The view belongs to the grid itself: the old grid had no separate views.
  FView = new TcxGridDBTableView(this);
  FView->SetGroupByBox(true);
  FView->SetIncSearchOption(false);
  AddLevel()->SetGridView(FView);
}
TdxDBGrid::~TdxDBGrid() = default;

void TdxDBGrid::SetOptions(TdxDBGridOptions o) {
  FOptions = o;
  FView->SetMultiSelect(o & egoMultiSelect);
  FView->SetEditing(o & egoEditing);
  FView->SetIncSearchOption(o & egoAutoSearch);
  if (!(o & egoMultiSelect)) FView->ClearSelection();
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
