#include "platform/grid/Grids.h"

#include <algorithm>

#include "platform/grid/GridHost.h"
#include "platform/vcl/CanvasImpl.h"

TL_IMPLEMENT_COMPONENT(TCustomGrid, TWinControl)
TL_IMPLEMENT_COMPONENT(TDrawGrid, TCustomGrid)
TL_IMPLEMENT_COMPONENT(TStringGrid, TDrawGrid)

namespace tl::grid {

// The first fixed row is the native table's header; every other row is a table row.
class PlainGridHost : public GridHost {
public:
  explicit PlainGridHost(TCustomGrid *g) : G(g) {}
  TCustomGrid *G;
  bool Syncing = false;
  int Off() const { return G->FFixedRows > 0 ? 1 : 0; }

  int HostRowCount() override { return std::max(0, G->FRowCount - Off()); }
  int HostColCount() override { return G->FColCount; }
  std::string HostCellText(int row, int col) override { return G->ShownText(col, row + Off()); }
  std::string HostHeaderText(int col) override { return Off() ? G->ShownText(col, 0) : std::string(); }
  bool HostShowHeader() override { return Off() > 0; }
  int HostColumnWidth(int col) override { return G->ColWidths(col); }
  int HostDefaultRowHeight() override { return G->FDefaultRowHeight; }
  bool HostRowSelect() override { return (G->FOptions & goRowSelect) != 0; }
  int HostCurrentRow() override { return G->FRow - Off(); }
  int HostCurrentCol() override { return G->FCol; }
  void HostCurrentChanged(int row, int col) override {
    if (Syncing) return;
    int r = row + Off();
    if (col < G->FFixedCols || r < G->FFixedRows || !G->CanSelect(col, r)) {
      if (G->FTable) GridWidgetSyncCurrent(G->FTable);
      return;
    }
    G->FCol = col;
    G->FRow = r;
    G->Click();
  }
  bool HostEditable(int row, int col) override {
    return (G->FOptions & goEditing) && !(G->FOptions & goRowSelect) && col >= G->FFixedCols && row + Off() >= G->FFixedRows;
  }
  bool HostSetCellText(int row, int col, const std::string &text) override {
    G->SetEditText(col, row + Off(), text);
    return true;
  }
  bool HostOwnerDraw(void *painter, const TRect &r, int row, int col, bool selected) override {
    int gr = row + Off();
    TGridDrawState st = (selected ? unsigned(gdSelected) : 0u) | (gr == G->FRow && col == G->FCol ? unsigned(gdFocused) : 0u) |
                        (col < G->FFixedCols || gr < G->FFixedRows ? unsigned(gdFixed) : 0u);
    tl::vcl::AttachPainter(G->FCanvas.get(), static_cast<QPainter *>(painter));
    bool done = false;
    try {
      done = G->DrawCell(col, gr, r, st);
    } catch (...) {
      done = false;
    }
    tl::vcl::DetachPainter(G->FCanvas.get());
    return done;
  }
  std::string HostCellHint(int row, int col) override { return G->CellHint(col, row + Off()); }
  void HostColumnResized(int col, int width) override {
    if (col >= 0 && col < G->FColCount) {
      if (static_cast<int>(G->FColWidths.size()) < G->FColCount) G->FColWidths.resize(G->FColCount, -1);
      G->FColWidths[col] = width;
    }
  }
  TColor HostHeaderColor() override { return G->FFixedColor; }
  // the form layer reports the double click of every control, this one too
  void HostDblClick() override {}
  void HostHeaderClicked(int col, TShiftState shift) override { G->HeaderClicked(col, shift); }
};

} // namespace tl::grid

TCustomGrid::TCustomGrid(TComponent *AOwner)
    : TWinControl(AOwner), FHost(std::make_unique<tl::grid::PlainGridHost>(this)),
      FCanvas(tl::vcl::CanvasFromPainter(nullptr)) {
  FWidth = 320;
  FHeight = 120;
  FTabStop = true;
  FColor = clWindow;
}
TCustomGrid::~TCustomGrid() {
  ReleaseNativeHooks();
  if (HasWidget()) DestroyWidget();
  FTable = nullptr;
}

void TCustomGrid::Reshape() {
  FCol = std::clamp(FCol, std::min(FFixedCols, FColCount - 1), std::max(0, FColCount - 1));
  FRow = std::clamp(FRow, std::min(FFixedRows, FRowCount - 1), std::max(0, FRowCount - 1));
  if (FTable) {
    tl::grid::GridWidgetReset(FTable);
    tl::grid::GridWidgetSyncCurrent(FTable);
  }
}
void TCustomGrid::SetColCount(int n) {
  FColCount = std::max(1, n);
  FFixedCols = std::min(FFixedCols, FColCount - 1);
  Reshape();
}
void TCustomGrid::SetRowCount(int n) {
  FRowCount = std::max(1, n);
  FFixedRows = std::min(FFixedRows, FRowCount - 1);
  Reshape();
}
void TCustomGrid::SetFixedCols(int n) {
  if (n < 0 || n >= FColCount) throw EInvalidOperation("Fixed column count must be less than column count");
  FFixedCols = n;
  Reshape();
}
void TCustomGrid::SetFixedRows(int n) {
  if (n < 0 || n >= FRowCount) throw EInvalidOperation("Fixed row count must be less than row count");
  FFixedRows = n;
  Reshape();
}
void TCustomGrid::SetDefaultColWidth(int w) {
  FDefaultColWidth = std::max(0, w);
  FColWidths.clear();
  Reshape();
}
void TCustomGrid::SetDefaultRowHeight(int h) {
  FDefaultRowHeight = std::max(1, h);
  Reshape();
}
int TCustomGrid::ColWidths(int col) const {
  return col >= 0 && col < static_cast<int>(FColWidths.size()) && FColWidths[col] >= 0 ? FColWidths[col] : FDefaultColWidth;
}
void TCustomGrid::SetColWidths(int col, int w) {
  if (col < 0 || col >= FColCount) return;
  if (static_cast<int>(FColWidths.size()) < FColCount) FColWidths.resize(FColCount, -1);
  FColWidths[col] = std::max(0, w);
  Reshape();
}
void TCustomGrid::SetOptions(TGridOptions o) {
  FOptions = o;
  Reshape();
}

bool TCustomGrid::CanSelect(int col, int row) {
  bool ok = true;
  if (OnSelectCell) OnSelectCell(this, col, row, ok);
  return ok;
}
void TCustomGrid::FocusCell(int col, int row) {
  if (col < 0 || col >= FColCount || row < 0 || row >= FRowCount) throw EInvalidOperation("Grid index out of range");
  if (!CanSelect(col, row)) return;
  FCol = col;
  FRow = row;
  if (FTable) tl::grid::GridWidgetSyncCurrent(FTable);
}
void TCustomGrid::SetCol(int c) { FocusCell(c, FRow); }
void TCustomGrid::SetRow(int r) { FocusCell(FCol, r); }

TRect TCustomGrid::CellRect(int col, int row) {
  int off = FFixedRows > 0 ? 1 : 0;
  if (row < off) return {};
  return tl::grid::GridWidgetCellRect(FTable, row - off, col);
}
void TCustomGrid::MouseToCell(int x, int y, int &col, int &row) {
  tl::grid::GridWidgetHitTest(FTable, x, y, row, col);
  if (row >= 0) row += FFixedRows > 0 ? 1 : 0;
}
int TCustomGrid::TopRow() { return tl::grid::GridWidgetTopRow(FTable) + (FFixedRows > 0 ? 1 : 0); }
void TCustomGrid::SetTopRow(int row) { tl::grid::GridWidgetScrollTo(FTable, row - (FFixedRows > 0 ? 1 : 0)); }
int TCustomGrid::VisibleRowCount() { return tl::grid::GridWidgetVisibleRowCount(FTable); }

std::string TCustomGrid::CellHint(int col, int row) {
  std::string hint = Hint();
  if (OnGetCellHint) OnGetCellHint(this, col, row, hint);
  return hint;
}

bool TCustomGrid::DrawCell(int ACol, int ARow, const TRect &ARect, TGridDrawState AState) {
  if (!OnDrawCell) return false;
  OnDrawCell(this, ACol, ARow, ARect, AState);
  return true;
}
std::string TCustomGrid::GetEditText(int ACol, int ARow) {
  std::string v;
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, v);
  return v;
}
void TCustomGrid::SetEditText(int ACol, int ARow, const std::string &value) {
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, value);
}

void *TCustomGrid::CreateWidget(void *parentWidget) {
  FTable = tl::grid::NewGridWidget(parentWidget, FHost.get());
  tl::grid::GridWidgetSyncCurrent(FTable);
  return FTable;
}
void TCustomGrid::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  if ((changes & chOther) && FTable) tl::grid::GridWidgetRefresh(FTable);
}

// ---------------------------------------------------------------- string grid

TStringGrid::TStringGrid(TComponent *AOwner) : TDrawGrid(AOwner) { Resize(); }
TStringGrid::~TStringGrid() = default;

void TStringGrid::Resize() {
  FCells.resize(FRowCount);
  FObjects.resize(FRowCount);
  for (auto &r : FCells) r.resize(FColCount);
  for (auto &r : FObjects) r.resize(FColCount, nullptr);
}
void TStringGrid::SetColCount(int n) {
  TDrawGrid::SetColCount(n);
  Resize();
}
void TStringGrid::SetRowCount(int n) {
  TDrawGrid::SetRowCount(n);
  Resize();
}
std::string TStringGrid::Cells(int col, int row) const {
  if (row < 0 || row >= FRowCount || col < 0 || col >= FColCount) return "";
  // While the column or row count grows the table may ask before the store has grown.
  if (row >= static_cast<int>(FCells.size()) || col >= static_cast<int>(FCells[row].size())) return "";
  return FCells[row][col];
}
void TStringGrid::SetCells(int col, int row, const std::string &s) {
  if (row < 0 || col < 0) throw EInvalidOperation("Grid index out of range");
  if (row >= FRowCount || col >= FColCount) {
    // The platform's string grid keeps texts beyond its shown size; so do we, by growing the store.
    if (row >= static_cast<int>(FCells.size())) FCells.resize(row + 1), FObjects.resize(row + 1);
    if (col >= static_cast<int>(FCells[row].size())) FCells[row].resize(col + 1), FObjects[row].resize(col + 1, nullptr);
    FCells[row][col] = s;
    return;
  }
  FCells[row][col] = s;
  if (FTable) tl::grid::GridWidgetRefresh(FTable);
}
TObject *TStringGrid::Objects(int col, int row) const {
  if (row < 0 || row >= FRowCount || col < 0 || col >= FColCount) return nullptr;
  if (row >= static_cast<int>(FObjects.size()) || col >= static_cast<int>(FObjects[row].size())) return nullptr;
  return FObjects[row][col];
}
void TStringGrid::SetObjects(int col, int row, TObject *o) {
  if (row < 0 || row >= FRowCount || col < 0 || col >= FColCount) throw EInvalidOperation("Grid index out of range");
  FObjects[row][col] = o;
}
std::vector<std::string> TStringGrid::Rows(int row) const {
  std::vector<std::string> out;
  for (int c = 0; c < FColCount; ++c) out.push_back(Cells(c, row));
  return out;
}
void TStringGrid::SetRows(int row, const std::vector<std::string> &values) {
  for (int c = 0; c < static_cast<int>(values.size()) && c < FColCount; ++c) FCells.at(row)[c] = values[c];
  if (FTable) tl::grid::GridWidgetRefresh(FTable);
}
std::vector<std::string> TStringGrid::Cols(int col) const {
  std::vector<std::string> out;
  for (int r = 0; r < FRowCount; ++r) out.push_back(Cells(col, r));
  return out;
}

bool TStringGrid::DrawCell(int ACol, int ARow, const TRect &ARect, TGridDrawState AState) {
  if (!OnDrawCell) return false;
  // The default drawing first, so that a handler that only colours a cell keeps its text.
  TCanvas *c = FCanvas.get();
  c->Brush()->SetColor(AState & gdFixed ? FFixedColor : AState & gdSelected ? clHighlight : Color());
  c->FillRect(ARect);
  c->Font()->SetColor(AState & gdSelected && !(AState & gdFixed) ? clHighlightText : clWindowText);
  c->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
  OnDrawCell(this, ACol, ARow, ARect, AState);
  return true;
}
std::string TStringGrid::GetEditText(int ACol, int ARow) {
  std::string v = Cells(ACol, ARow);
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, v);
  return v;
}
void TStringGrid::SetEditText(int ACol, int ARow, const std::string &value) {
  SetCells(ACol, ARow, value);
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, value);
}
