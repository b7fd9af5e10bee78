#pragma once
// Driving a planner in tests as a user does: mouse presses, drags and double clicks on its
// cells and items, sent to the planner's window as the windowing system would send them.

#include "platform/planner/Planner.h"

namespace tl::test {

// The middle of a cell, in the planner's client pixels; the cell is scrolled into view first.
TPoint CellPoint(TCustomPlanner *planner, int position, int slot);
// A point inside an item: near its start (edge false) or on its end edge (edge true).
TPoint ItemPoint(TCustomPlanner *planner, TPlannerItem *item, bool edge = false);
// Press at one point, move to the other in a few steps, release there.
void DragInPlanner(TCustomPlanner *planner, TPoint from, TPoint to, TShiftState shift = 0);
void ClickInPlanner(TCustomPlanner *planner, TPoint at, TShiftState shift = 0);
void DblClickInPlanner(TCustomPlanner *planner, TPoint at);

} // namespace tl::test
