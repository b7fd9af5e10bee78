#pragma once
// Measuring aids for the planner benchmark: the native side is only reachable from here.

#include <vector>

#include "platform/planner/Planner.h"

namespace tl::planner {

struct PlannerTiming {
  double OpenMs = 0;   // from binding the items to the first painted screen
  double ScrollMs = 0; // across every position, a screen at a time, each step painted
  double DragMs = 0;   // the drags, each one painted
};

// Paints the control's window now (not when the event loop gets to it).
void PaintNow(TControl *control);
// Scrolls the planner across all its positions a screen at a time, painting every step.
void ScrollAcross(TCustomPlanner *planner);
// The same rectangles as plain items of a native graphics scene, in a view of the given size:
// shown, scrolled across a screen at a time, and `drags` of them moved by a cell.
PlannerTiming TimePlainScene(const std::vector<TRect> &rects, int sceneWidth, int sceneHeight, int viewWidth,
                             int viewHeight, int drags);
// The rectangles the planner shows for its items (scene pixels, without scrolling).
std::vector<TRect> SceneRects(const TCustomPlanner *planner);

} // namespace tl::planner
