#include "platform/grid/DBGrids.h"

#include <algorithm>

#include "platform/grid/GridCore.h"
#include "platform/grid/GridHost.h"
#include "platform/vcl/CanvasImpl.h"

TL_IMPLEMENT_COMPONENT(TCustomDBGrid, TWinControl)
TL_IMPLEMENT_COMPONENT(TDBGrid, TCustomDBGrid)

namespace tl::grid {

class DBGridLink : public TDataLink {
public:
  explicit DBGridLink(TCustomDBGrid *g) : G(g) {}
  TCustomDBGrid *G;

protected:
  void ActiveChanged() override { G->LayoutChanged(); }
  void LayoutChanged() override { G->LayoutChanged(); }
  void DataSetChanged() override { G->DataChanged(); }
  void DataSetScrolled(int) override { G->Scrolled(); }
  void RecordChanged(TField *) override {
    if (G->FTable) GridWidgetRefresh(G->FTable);
  }
};

class DBGridHost : public GridHost {
public:
  explicit DBGridHost(TCustomDBGrid *g) : G(g) {}
  TCustomDBGrid *G;
  std::vector<TColumn *> Cols;
  bool Syncing = false;
  void Refresh() { Cols = G->VisibleColumns(); }

  int HostRowCount() override { return G->FCore->RowCount(); }
  int HostColCount() override { return static_cast<int>(Cols.size()); }
  std::string HostCellText(int row, int col) override {
    if (col < 0 || col >= HostColCount()) return "";
    return G->CellText(row, Cols[col]);
  }
  std::string HostHeaderText(int col) override {
    return (G->Options() & dgTitles) ? tl::TranslateCaption(Cols.at(col)->Title()->Caption()) : std::string();
  }
  int HostColumnWidth(int col) override { return Cols.at(col)->Width(); }
  bool HostRightAligned(int col) override { return Cols.at(col)->Alignment() == taRightJustify; }
  int HostCurrentRow() override {
    TDataSet *ds = G->DataSet();
    return ds && ds->Active() ? ds->RecordIndex() : -1;
  }
  void HostCurrentChanged(int row, int col) override {
    if (col >= 0 && col < HostColCount() && col != G->FSelectedIndex) {
      G->FSelectedIndex = col;
      if (G->OnColEnter) G->OnColEnter(G);
    }
    TDataSet *ds = G->DataSet();
    if (!ds || !ds->Active() || row == ds->RecordIndex()) return;
    Syncing = true;
    try {
      ds->SetRecordIndex(row);
    } catch (...) {
      Syncing = false;
      throw;
    }
    Syncing = false;
  }
  void HostCellClicked(int row, int col, TShiftState shift) override { G->CellClicked(row, col, shift); }
  bool HostHasFooter() override { return G->HasFooter(); }
  std::string HostFooterText(int col) override { return G->FooterText(col); }
  TcxViewParams HostCellLook(int row, int col, bool selected, bool active) override {
    TcxViewParams p = GridHost::HostCellLook(row, col, selected, active);
    if (!selected && col >= 0 && col < HostColCount()) {
      const TColor c = G->CellColor(row, Cols[col]);
      if (c != clNone) p.Color = c;
    }
    return p;
  }
  void HostHeaderClicked(int col, TShiftState) override {
    if (G->OnTitleClick && col >= 0 && col < HostColCount()) G->OnTitleClick(Cols[col]);
  }
  bool HostEditable(int, int col) override {
    if (!(G->Options() & dgEditing) || (G->Options() & dgRowSelect) || G->ReadOnly()) return false;
    if (col < 0 || col >= HostColCount() || Cols[col]->ReadOnly()) return false;
    TField *f = Cols[col]->Field();
    return f && !f->ReadOnly() && G->DataSet()->CanModify();
  }
  bool HostSetCellText(int row, int col, const std::string &text) override {
    TDataSet *ds = G->DataSet();
    TField *f = Cols.at(col)->Field();
    if (!ds || !f) return false;
    ds->SetRecordIndex(row);
    ds->Edit();
    f->SetText(text);
    ds->Post();
    return true;
  }
  bool HostOwnerDraw(void *painter, const TRect &r, int row, int col, bool selected) override {
    if (!G->OnDrawColumnCell || col < 0 || col >= HostColCount()) return false;
    tl::vcl::AttachPainter(G->FCanvas.get(), static_cast<QPainter *>(painter));
    TDataSet *ds = G->DataSet();
    TGridDrawState st = (selected ? unsigned(gdSelected) : 0u) | (ds && row == ds->RecordIndex() ? unsigned(gdFocused) : 0u);
    // The handler reads the fields of the row it draws, as on the platform: the data set
    // stands on that row while it runs.
    int keep = ds ? ds->RecordIndex() : -1;
    bool moved = false;
    try {
      if (ds && row != keep && ds->State() == dsBrowse) {
        ds->DisableControls();
        moved = true;
        ds->SetRecordIndex(row);
      }
      if (G->FDefaultDrawing) G->DefaultDrawColumnCell(r, col, Cols[col], st);
      G->OnDrawColumnCell(G, r, col, Cols[col], st);
    } catch (...) {
      // a drawing handler that fails leaves the cell drawn plainly; a message from inside a paint would paint again
    }
    if (moved) {
      ds->SetRecordIndex(keep);
      ds->EnableControls();
    }
    tl::vcl::DetachPainter(G->FCanvas.get());
    return true;
  }
  void HostColumnResized(int col, int width) override {
    if (col >= 0 && col < HostColCount()) Cols[col]->FWidth = width;
  }
  void HostColumnMoved(int from, int to) override {
    if (from < 0 || to < 0 || from >= HostColCount() || to >= HostColCount()) return;
    int fromIndex = Cols[from]->Index(), toIndex = Cols[to]->Index();
    Cols[from]->SetIndex(toIndex);
    if (G->OnColumnMoved) G->OnColumnMoved(G, fromIndex, toIndex);
  }
  TColor HostHeaderColor() override { return G->FixedColor(); }
  // the form layer reports the double click of every control, this one too
  void HostDblClick() override {}
};

} // namespace tl::grid

// ---------------------------------------------------------------- columns

std::string TColumnTitle::Caption() const {
  if (!FCaption.empty()) return FCaption;
  if (TField *f = FColumn ? FColumn->Field() : nullptr) return f->DisplayLabel();
  return FColumn ? FColumn->FieldName() : std::string();
}
void TColumnTitle::SetCaption(const std::string &c) {
  FCaption = c;
  if (FColumn) FColumn->FGrid->LayoutChanged();
}

TColumn::TColumn(TCustomDBGrid *grid) : FGrid(grid) { FTitle.FColumn = this; }
void TColumn::SetFieldName(const std::string &n) {
  FFieldName = n;
  FGrid->LayoutChanged();
}
TField *TColumn::Field() const {
  TDataSet *ds = FGrid->DataSet();
  return ds && !FFieldName.empty() ? ds->FindField(FFieldName) : nullptr;
}
int TColumn::Width() const {
  if (FWidth >= 0) return FWidth;
  TField *f = Field();
  return f ? std::clamp(f->DisplayWidth() * 7 + 8, 24, 400) : 64;
}
void TColumn::SetWidth(int w) {
  FWidth = std::max(0, w);
  FGrid->LayoutChanged();
}
void TColumn::SetVisible(bool v) {
  FVisible = v;
  FGrid->LayoutChanged();
}
int TColumn::Index() const {
  const auto &items = FGrid->FColumns.FItems;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == this) return static_cast<int>(i);
  return -1;
}
void TColumn::SetIndex(int i) {
  auto &items = FGrid->FColumns.FItems;
  int cur = Index();
  i = std::clamp(i, 0, static_cast<int>(items.size()) - 1);
  if (cur < 0 || cur == i) return;
  auto keep = std::move(items[cur]);
  items.erase(items.begin() + cur);
  items.insert(items.begin() + i, std::move(keep));
  FGrid->FColumns.FCustom = true;
  FGrid->LayoutChanged();
}
TAlignment TColumn::Alignment() const {
  if (FAlignmentSet) return FAlignment;
  TField *f = Field();
  return f && dynamic_cast<TNumericField *>(f) ? taRightJustify : taLeftJustify;
}

TColumn *TDBGridColumns::Add() {
  if (!FCustom) FItems.clear(); // the grid's own columns make way for the program's
  FCustom = true;
  FItems.push_back(std::make_unique<TColumn>(FGrid));
  FGrid->LayoutChanged();
  return FItems.back().get();
}
void TDBGridColumns::Clear() {
  FItems.clear();
  FCustom = false;
  FGrid->LayoutChanged();
}
void TDBGridColumns::Delete(int i) {
  FItems.erase(FItems.begin() + i);
  FGrid->LayoutChanged();
}
void TDBGridColumns::RebuildColumns() {
  FItems.clear();
  FCustom = false;
  if (TDataSet *ds = FGrid->DataSet())
    for (TField *f : ds->Fields().List()) {
      if (!f->Visible()) continue;
      FItems.push_back(std::make_unique<TColumn>(FGrid));
      FItems.back()->FFieldName = f->FieldName();
    }
}

// ---------------------------------------------------------------- selected rows

bool TBookmarkList::CurrentRowSelected() const {
  TDataSet *ds = FGrid->DataSet();
  return ds && ds->Active() && !ds->IsEmpty() && IndexOf(ds->GetBookmark()) >= 0;
}
void TBookmarkList::SetCurrentRowSelected(bool v) {
  TDataSet *ds = FGrid->DataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  TBookmark b = ds->GetBookmark();
  int i = IndexOf(b);
  if (v && i < 0) FItems.push_back(b);
  if (!v && i >= 0) FItems.erase(FItems.begin() + i);
  if (FGrid->FTable) tl::grid::GridWidgetRefresh(FGrid->FTable);
}
int TBookmarkList::IndexOf(const TBookmark &b) const {
  auto it = std::find(FItems.begin(), FItems.end(), b);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}
void TBookmarkList::Clear() {
  FItems.clear();
  if (FGrid->FTable) tl::grid::GridWidgetRefresh(FGrid->FTable);
}
void TBookmarkList::Refresh() {
  TDataSet *ds = FGrid->DataSet();
  FItems.erase(std::remove_if(FItems.begin(), FItems.end(), [ds](const TBookmark &b) { return !ds || !ds->BookmarkValid(b); }),
               FItems.end());
}
void TBookmarkList::Delete() {
  TDataSet *ds = FGrid->DataSet();
  if (!ds) return;
  ds->DisableControls();
  try {
    auto items = FItems;
    for (const auto &b : items) {
      if (!ds->BookmarkValid(b)) continue;
      ds->GotoBookmark(b);
      ds->Delete();
    }
  } catch (...) {
    ds->EnableControls();
    Refresh();
    throw;
  }
  FItems.clear();
  ds->EnableControls();
}

// ---------------------------------------------------------------- the grid

TCustomDBGrid::TCustomDBGrid(TComponent *AOwner)
    : TWinControl(AOwner), FCore(std::make_unique<tl::grid::GridCore>()),
      FLink(std::make_unique<tl::grid::DBGridLink>(this)), FHost(std::make_unique<tl::grid::DBGridHost>(this)),
      FCanvas(tl::vcl::CanvasFromPainter(nullptr)) {
  FWidth = 320;
  FHeight = 120;
  FTabStop = true;
  FColor = clWindow;
}

TCustomDBGrid::~TCustomDBGrid() {
  ReleaseNativeHooks();
  FLink->SetDataSource(nullptr);
  if (HasWidget()) DestroyWidget();
  FTable = nullptr;
}

TDataSource *TCustomDBGrid::DataSource() const { return FLink->DataSource(); }
void TCustomDBGrid::SetDataSource(TDataSource *ds) {
  if (ds) ds->FreeNotification(this);
  FLink->SetDataSource(ds);
  LayoutChanged();
}
TDataSet *TCustomDBGrid::DataSet() const { return FLink->DataSet(); }
void TCustomDBGrid::Notification(TComponent *component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == FLink->DataSource()) FLink->SetDataSource(nullptr);
}

void TCustomDBGrid::SetOptions(TDBGridOptions o) {
  FOptions = o;
  if (!(o & dgMultiSelect)) FSelectedRows.FItems.clear();
  LayoutChanged();
}
void TCustomDBGrid::SetSelectedIndex(int i) {
  FSelectedIndex = std::clamp(i, 0, std::max(0, static_cast<int>(VisibleColumns().size()) - 1));
}
TField *TCustomDBGrid::SelectedField() const {
  auto vc = VisibleColumns();
  return FSelectedIndex >= 0 && FSelectedIndex < static_cast<int>(vc.size()) ? vc[FSelectedIndex]->Field() : nullptr;
}
void TCustomDBGrid::SetFixedColor(TColor c) {
  FFixedColor = c;
  LayoutChanged();
}

std::vector<TColumn *> TCustomDBGrid::VisibleColumns() const {
  std::vector<TColumn *> out;
  for (const auto &c : FColumns.FItems)
    if (c->Visible()) out.push_back(c.get());
  return out;
}

std::string TCustomDBGrid::CellText(int record, TColumn *column) {
  TDataSet *ds = DataSet();
  TField *f = column ? column->Field() : nullptr;
  if (!ds || !f) return "";
  return ds->GetFieldDisplayText(record, f->Index());
}

void TCustomDBGrid::DefaultDrawColumnCell(const TRect &rect, int dataCol, TColumn *column, TGridDrawState state) {
  (void)dataCol;
  TCanvas *c = FCanvas.get();
  if (!c->HasPainter() || !column) return;
  c->Brush()->SetColor(state & gdSelected ? clHighlight : column->Color());
  c->FillRect(rect);
  c->Font()->SetColor(state & gdSelected ? clHighlightText : clWindowText);
  TDataSet *ds = DataSet();
  // The data set stands on the row being drawn.
  std::string text;
  if (ds && column->Field()) text = column->Field()->DisplayText();
  c->TextRect(rect, rect.Left + 2, rect.Top + 2, text);
}

void TCustomDBGrid::LayoutChanged() {
  if (!FColumns.FCustom) FColumns.RebuildColumns();
  TDataSet *ds = DataSet();
  FCore->SetDataSet(ds && ds->Active() ? ds : nullptr);
  FSelectedRows.Refresh();
  FHost->Refresh();
  if (FTable) {
    tl::grid::GridWidgetReset(FTable);
    tl::grid::GridWidgetSyncCurrent(FTable);
  }
}

void TCustomDBGrid::DataChanged() {
  TDataSet *ds = DataSet();
  FCore->SetDataSet(ds && ds->Active() ? ds : nullptr);
  if (FTable) {
    tl::grid::GridWidgetReset(FTable);
    tl::grid::GridWidgetSyncCurrent(FTable);
  }
}

void TCustomDBGrid::Scrolled() {
  if (FTable && !FHost->Syncing) tl::grid::GridWidgetSyncCurrent(FTable);
}

void TCustomDBGrid::CellClicked(int row, int col, TShiftState shift) {
  (void)row;
  if ((FOptions & dgMultiSelect)) {
    if (shift & ssCtrl) {
      FSelectedRows.SetCurrentRowSelected(!FSelectedRows.CurrentRowSelected());
    } else if (shift & ssShift) {
      FSelectedRows.SetCurrentRowSelected(true);
    } else {
      FSelectedRows.Clear();
    }
  }
  if (OnCellClick && col >= 0 && col < static_cast<int>(FHost->Cols.size())) OnCellClick(FHost->Cols[col]);
}

TGridCoord TCustomDBGrid::MouseCoord(int x, int y) {
  TGridCoord c;
  if (!FTable) return c;
  tl::grid::GridWidgetHitTest(FTable, x, y, c.Y, c.X);
  return c;
}

TRect TCustomDBGrid::CellRect(int col, int row) { return tl::grid::GridWidgetCellRect(FTable, row, col); }

void *TCustomDBGrid::CreateWidget(void *parentWidget) {
  FHost->Refresh();
  FTable = tl::grid::NewGridWidget(parentWidget, FHost.get());
  return FTable;
}
