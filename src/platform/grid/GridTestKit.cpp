#include "platform/grid/GridTestKit.h"

#include "platform/grid/GridHost.h"
#include "platform/grid/DBGrids.h"
#include "platform/grid/Grids.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/TestKit.h"

namespace tl::test {

namespace {
void *TableOf(TcxGrid *g) {
  Realize(g);
  return g->TableWidget();
}
void *TableOf(TCustomGrid *g) {
  Realize(g);
  return g->TableWidget();
}
int HeaderOff(TCustomGrid *g) { return g->FixedRows() > 0 ? 1 : 0; }
void *TableOf(TCustomDBGrid *g) {
  Realize(g);
  return g->TableWidget();
}
} // namespace

int ShownRowCount(TcxGrid *grid) { return tl::grid::GridWidgetRowCount(TableOf(grid)); }
std::string ShownCellText(TcxGrid *grid, int row, int col) { return tl::grid::GridWidgetCellText(TableOf(grid), row, col); }
std::string ShownHeaderText(TcxGrid *grid, int col) { return tl::grid::GridWidgetHeaderText(TableOf(grid), col); }
int ShownColumnWidth(TcxGrid *grid, int col) { return tl::grid::GridWidgetColumnWidth(TableOf(grid), col); }
int ShownDataWidth(TcxGrid *grid) { return tl::grid::GridWidgetDataWidth(TableOf(grid)); }
std::string ShownGroupBoxText(TcxGrid *grid) { return tl::grid::GridWidgetGroupBoxText(TableOf(grid)); }
std::string ShownFooterText(TcxGrid *grid, int col) { return tl::grid::GridWidgetFooterText(TableOf(grid), col); }
void TurnWheel(TcxGrid *grid, int notches) {
  tl::grid::GridWidgetTurnWheel(TableOf(grid), notches);
  ProcessEvents();
}
int ShownCellPixels(TcxGrid *grid, int row, int col, TColor color) {
  return tl::grid::GridWidgetCellPixels(TableOf(grid), row, col, color);
}
void ClickCell(TcxGrid *grid, int row, int col, TShiftState shift) {
  tl::grid::GridWidgetClickCell(TableOf(grid), row, col, false, shift);
  ProcessEvents();
}
void DblClickCell(TcxGrid *grid, int row, int col) {
  tl::grid::GridWidgetClickCell(TableOf(grid), row, col, true, 0);
  ProcessEvents();
}
void ClickHeader(TcxGrid *grid, int col, TShiftState shift) {
  tl::grid::GridWidgetClickHeader(TableOf(grid), col, shift);
  ProcessEvents();
}

int ShownRowCount(TCustomDBGrid *grid) { return tl::grid::GridWidgetRowCount(TableOf(grid)); }
std::string ShownCellText(TCustomDBGrid *grid, int row, int col) { return tl::grid::GridWidgetCellText(TableOf(grid), row, col); }
std::string ShownHeaderText(TCustomDBGrid *grid, int col) { return tl::grid::GridWidgetHeaderText(TableOf(grid), col); }
void ClickCell(TCustomDBGrid *grid, int row, int col, TShiftState shift) {
  tl::grid::GridWidgetClickCell(TableOf(grid), row, col, false, shift);
  ProcessEvents();
}
void DblClickCell(TCustomDBGrid *grid, int row, int col) {
  tl::grid::GridWidgetClickCell(TableOf(grid), row, col, true, 0);
  ProcessEvents();
}
void ClickHeader(TCustomDBGrid *grid, int col, TShiftState shift) {
  tl::grid::GridWidgetClickHeader(TableOf(grid), col, shift);
  ProcessEvents();
}
void DragHeader(TCustomDBGrid *grid, int from, int to) {
  tl::grid::GridWidgetDragHeader(TableOf(grid), from, to);
  ProcessEvents();
}
void DragHeader(TcxGrid *grid, int from, int to) {
  tl::grid::GridWidgetDragHeader(TableOf(grid), from, to);
  ProcessEvents();
}
void DragHeaderToGroupBox(TcxGrid *grid, int col, int place) {
  tl::grid::GridWidgetDragHeaderToGroupBox(TableOf(grid), col, place);
  ProcessEvents();
}
void DragGroupToHeader(TcxGrid *grid, int groupIndex) {
  tl::grid::GridWidgetDragGroupToHeader(TableOf(grid), groupIndex);
  ProcessEvents();
}
void RightClickHeader(TcxGrid *grid, int col) {
  tl::grid::GridWidgetRightClickHeader(TableOf(grid), col);
  ProcessEvents();
}
void TypeFilterRow(TcxGrid *grid, int col, const std::string &text) {
  tl::grid::GridWidgetTypeFilterRow(TableOf(grid), col, text);
  ProcessEvents();
}
void EditCell(TCustomDBGrid *grid, int row, int col, const std::string &text) {
  tl::grid::GridWidgetEditCell(TableOf(grid), row, col, text);
  ProcessEvents();
}

std::string ShownCellText(TCustomGrid *grid, int col, int row) {
  if (row < HeaderOff(grid)) return tl::grid::GridWidgetHeaderText(TableOf(grid), col);
  return tl::grid::GridWidgetCellText(TableOf(grid), row - HeaderOff(grid), col);
}
std::string ShownCellHint(TCustomGrid *grid, int col, int row) {
  return tl::grid::GridWidgetCellHint(TableOf(grid), row - HeaderOff(grid), col);
}
void ClickHeader(TCustomGrid *grid, int col, TShiftState shift) {
  tl::grid::GridWidgetClickHeader(TableOf(grid), col, shift);
  ProcessEvents();
}
void ClickCell(TCustomGrid *grid, int col, int row, TShiftState shift) {
  tl::grid::GridWidgetClickCell(TableOf(grid), row - HeaderOff(grid), col, false, shift);
  ProcessEvents();
}
void EditCell(TCustomGrid *grid, int col, int row, const std::string &text) {
  tl::grid::GridWidgetEditCell(TableOf(grid), row - HeaderOff(grid), col, text);
  ProcessEvents();
}

} // namespace tl::test
