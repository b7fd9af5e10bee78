#pragma once
// Private to this folder: what the native table asks of a grid front end, and the calls the
// front ends make on their native table. The widget is passed around as void* so that no
// header names a native class.

#include <string>

#include "platform/grid/cxStyles.h"
#include "platform/vcl/Controls.h"

namespace tl::grid {

class GridHost {
public:
  virtual ~GridHost() = default;
  virtual int HostRowCount() = 0;
  virtual int HostColCount() = 0; // the shown columns, in shown order
  virtual std::string HostCellText(int row, int col) = 0;
  virtual std::string HostHeaderText(int col) = 0;
  virtual int HostColumnWidth(int col) = 0;
  virtual bool HostRightAligned(int col) { (void)col; return false; }
  // A group row spans the whole width and shows its own text.
  virtual bool HostIsGroupRow(int row) { (void)row; return false; }
  virtual std::string HostGroupRowText(int row) { (void)row; return ""; }
  virtual void HostToggleGroup(int row) { (void)row; }
  // The colour of a group row's fold mark ("+ " or "- " before its text); clNone: the text's.
  virtual TColor HostGroupMarkColor() { return clNone; }
  // The mouse wheel moves the current row (one row a notch) instead of scrolling the view.
  virtual bool HostWheelMovesRow() { return false; }
  // A double click on a row that folds (tree nodes); true when it did.
  virtual bool HostToggleRow(int row) { (void)row; return false; }
  virtual int HostCurrentRow() = 0;
  virtual void HostCurrentChanged(int row, int col) = 0;
  virtual void HostHeaderClicked(int col, TShiftState shift) { (void)col; (void)shift; }
  virtual bool HostEditable(int row, int col) { (void)row; (void)col; return false; }
  virtual bool HostSetCellText(int row, int col, const std::string &text) { (void)row; (void)col; (void)text; return false; }
  // Paints the cell itself when the front end has an owner-draw handler (painter: QPainter*).
  virtual bool HostOwnerDraw(void *painter, const TRect &r, int row, int col, bool selected) {
    (void)painter; (void)r; (void)row; (void)col; (void)selected;
    return false;
  }
  virtual std::string HostCellHint(int row, int col) { (void)row; (void)col; return ""; }
  virtual void HostColumnResized(int col, int width) { (void)col; (void)width; }
  virtual void HostColumnMoved(int from, int to) { (void)from; (void)to; }
  virtual bool HostHasFooter() { return false; }
  virtual std::string HostFooterText(int col) { (void)col; return ""; }
  // The group-by box above the header; empty: no box.
  virtual bool HostHasGroupBox() { return false; }
  virtual std::string HostGroupBoxText() { return ""; }
  // The grouped columns shown in the box, one " > " between them.
  virtual int HostGroupedCount() { return 0; }
  // A header dropped in the box (place: among the grouped columns, -1 at the end); a group
  // dragged out of the box back onto the header.
  virtual void HostGroupByColumn(int col, int place) { (void)col; (void)place; }
  virtual void HostUngroup(int groupIndex) { (void)groupIndex; }
  // A right click on a header (col -1: beside the columns), at a screen point.
  virtual void HostHeaderMenu(int col, int x, int y) { (void)col; (void)x; (void)y; }
  // The filter row under the header: one text per column, typed by the user.
  virtual bool HostHasFilterRow() { return false; }
  virtual std::string HostFilterRowText(int col) { (void)col; return ""; }
  virtual void HostSetFilterRowText(int col, const std::string &text) { (void)col; (void)text; }
  virtual TColor HostHeaderColor() { return clNone; }
  virtual TColor HostSelectionColor() { return clNone; }
  // The look of a cell (selected: painted as selected; active: the table has the focus), of a
  // column's header, of the band above it (banded views: its caption, empty when none), of
  // its footer cell and of the group-by box. Empty looks leave the platform's own.
  virtual TcxViewParams HostCellLook(int row, int col, bool selected, bool active) {
    (void)row; (void)col; (void)active;
    TcxViewParams p;
    if (selected) p.Color = HostSelectionColor();
    return p;
  }
  virtual TcxViewParams HostHeaderLook(int col) {
    (void)col;
    TcxViewParams p;
    p.Color = HostHeaderColor();
    return p;
  }
  virtual std::string HostBandText(int col) { (void)col; return ""; }
  virtual TcxViewParams HostBandLook(int col) { return HostHeaderLook(col); }
  virtual TcxViewParams HostFooterLook(int col) { (void)col; return {}; }
  virtual TcxViewParams HostGroupBoxLook() { return {}; }
  virtual int HostDefaultRowHeight() { return 0; }
  virtual bool HostShowHeader() { return true; }
  // The columns share the shown width out between them, each in proportion to its own width.
  virtual bool HostAutoWidth() { return false; }
  virtual bool HostRowSelect() { return true; }
  // Rows marked by multi-selection (painted as selected besides the current one).
  virtual bool HostRowMarked(int row) { (void)row; return false; }
  // The current column the front end wants shown (-1: keep the native one).
  virtual int HostCurrentCol() { return -1; }
  virtual void HostDblClick() {}
  // A mouse click on a data cell, after the current row moved there.
  virtual void HostCellClicked(int row, int col, TShiftState shift) { (void)row; (void)col; (void)shift; }
  virtual bool HostKeyDown(WORD &key, TShiftState shift) { (void)key; (void)shift; return false; }
  // A typed character while no cell is edited (incremental search); true when used.
  virtual bool HostTypeChar(const std::string &ch) { (void)ch; return false; }
};

// The native table for a front end (a QWidget* child of parent).
void *NewGridWidget(void *parent, GridHost *host);
// The rows or columns changed: read everything again.
void GridWidgetReset(void *widget);
// Cell contents changed: paint again.
void GridWidgetRefresh(void *widget);
// Shows the host's current row.
void GridWidgetSyncCurrent(void *widget);
// The cell rectangle in the table's client coordinates (empty when not shown).
TRect GridWidgetCellRect(void *widget, int row, int col);
// The row and column under a client point of the table (-1 when none).
void GridWidgetHitTest(void *widget, int x, int y, int &row, int &col);
bool GridWidgetHeaderAt(void *widget, int x, int y);
// Index of the first and last row that fit on screen now.
int GridWidgetTopRow(void *widget);
void GridWidgetScrollTo(void *widget, int row);
int GridWidgetVisibleRowCount(void *widget);
// What the table shows, read back from the native side (tests and exports of the screen).
int GridWidgetRowCount(void *widget);
int GridWidgetColCount(void *widget);
// The shown width of a column and the width the columns have to share (the data area).
int GridWidgetColumnWidth(void *widget, int col);
int GridWidgetDataWidth(void *widget);
std::string GridWidgetCellText(void *widget, int row, int col);
std::string GridWidgetHeaderText(void *widget, int col);
std::string GridWidgetCellHint(void *widget, int row, int col);
std::string GridWidgetGroupBoxText(void *widget);
std::string GridWidgetFooterText(void *widget, int col);
// A user's mouse click (or double click) on a cell, or on a column header.
void GridWidgetClickCell(void *widget, int row, int col, bool doubleClick, TShiftState shift);
void GridWidgetClickHeader(void *widget, int col, TShiftState shift);
// The end of a user's drag of a column header onto another place.
void GridWidgetDragHeader(void *widget, int from, int to);
// A user's drag of a column header into the group-by box, before the group shown at place
// (-1: after the last); and of a group in the box back onto the header.
void GridWidgetDragHeaderToGroupBox(void *widget, int col, int place);
void GridWidgetDragGroupToHeader(void *widget, int groupIndex);
// A right click on a column header.
void GridWidgetRightClickHeader(void *widget, int col);
// Types into the filter row's box of a column, key by key.
void GridWidgetTypeFilterRow(void *widget, int col, const std::string &text);
// A user's turn of the mouse wheel over the table (positive: up), in notches.
void GridWidgetTurnWheel(void *widget, int notches);
// How many pixels of the cell, as the table paints it now, have the colour (near enough for
// smoothed text).
int GridWidgetCellPixels(void *widget, int row, int col, TColor color);
// Opens the in-place editor of the cell, types the text and confirms with Enter.
void GridWidgetEditCell(void *widget, int row, int col, const std::string &text);

// A host with nothing to show and nothing to do: what a table talks to while it has no front end
// (none focused yet, or the one it had is going).
GridHost &EmptyGridHost();

} // namespace tl::grid
