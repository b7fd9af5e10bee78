#pragma once
// Driving the designer in tests as a user does with the mouse and the keys: the events go to
// the overlay of the design surface (coordinates in the surface's client area).

#include "platform/designer/Designer.h"

namespace tl::test {
void DesignPress(TDreamDesigner *d, int x, int y, TShiftState shift = 0);
void DesignMoveTo(TDreamDesigner *d, int x, int y, TShiftState shift = 0);
void DesignRelease(TDreamDesigner *d, int x, int y, TShiftState shift = 0);
void DesignClick(TDreamDesigner *d, int x, int y, TShiftState shift = 0);
void DesignDrag(TDreamDesigner *d, int fromX, int fromY, int toX, int toY);
void DesignKey(TDreamDesigner *d, WORD vk, TShiftState shift = 0);
} // namespace tl::test
