#pragma once
// Driving grids in tests as a user would, and reading back what their native table shows.

#include <string>

#include "platform/vcl/Controls.h"

class TcxGrid;
class TCustomDBGrid;
class TCustomGrid;

namespace tl::test {

int ShownRowCount(TcxGrid *grid);
std::string ShownCellText(TcxGrid *grid, int row, int col);
std::string ShownHeaderText(TcxGrid *grid, int col);
// A column's shown width and the width of the data area the columns share.
int ShownColumnWidth(TcxGrid *grid, int col);
int ShownDataWidth(TcxGrid *grid);
std::string ShownGroupBoxText(TcxGrid *grid);
std::string ShownFooterText(TcxGrid *grid, int col);
void ClickCell(TcxGrid *grid, int row, int col, TShiftState shift = 0);
void DblClickCell(TcxGrid *grid, int row, int col);
void ClickHeader(TcxGrid *grid, int col, TShiftState shift = 0);
// Turns the mouse wheel over the grid's rows by notches (positive: up, away from the user).
void TurnWheel(TcxGrid *grid, int notches);
// How many pixels of a shown cell have the colour (give or take smoothing).
int ShownCellPixels(TcxGrid *grid, int row, int col, TColor color);

int ShownRowCount(TCustomDBGrid *grid);
std::string ShownCellText(TCustomDBGrid *grid, int row, int col);
std::string ShownHeaderText(TCustomDBGrid *grid, int col);
void ClickCell(TCustomDBGrid *grid, int row, int col, TShiftState shift = 0);
void DblClickCell(TCustomDBGrid *grid, int row, int col);
void ClickHeader(TCustomDBGrid *grid, int col, TShiftState shift = 0);
void DragHeader(TCustomDBGrid *grid, int from, int to);
void DragHeader(TcxGrid *grid, int from, int to);
// Drags the header of a shown column into the group-by box, before the group shown at place
// (-1: after the last); drags a group out of the box back onto the header.
void DragHeaderToGroupBox(TcxGrid *grid, int col, int place = -1);
void DragGroupToHeader(TcxGrid *grid, int groupIndex);
// A right click on a column header: its menu goes through the dialog service (script it with
// ScriptedDialogs::OnPopup).
void RightClickHeader(TcxGrid *grid, int col);
void TypeFilterRow(TcxGrid *grid, int col, const std::string &text);
// Types a new value into the cell's in-place editor and confirms it with Enter.
void EditCell(TCustomDBGrid *grid, int row, int col, const std::string &text);

// Plain grids address cells (column, row) from the top-left corner, fixed ones included.
std::string ShownCellText(TCustomGrid *grid, int col, int row);
std::string ShownCellHint(TCustomGrid *grid, int col, int row);
void ClickCell(TCustomGrid *grid, int col, int row, TShiftState shift = 0);
// A click on the title of a column of a grid whose first row is fixed.
void ClickHeader(TCustomGrid *grid, int col, TShiftState shift = 0);
void EditCell(TCustomGrid *grid, int col, int row, const std::string &text);

} // namespace tl::test
