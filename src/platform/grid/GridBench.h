#pragma once
// Measuring aids for the grid benchmark: the native side is only reachable from here.

#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/vcl/Controls.h"

namespace tl::grid {

struct TableTiming {
  double OpenMs = 0;      // from binding the rows to the first painted screen
  double ScrollEndMs = 0; // from the first row to the last row painted
};

// Paints the control's window now (not when the event loop gets to it).
void PaintNow(TControl *control);
// The same rows in a plain native table model over copied values, shown in a window of the
// given size: the yardstick for the grid.
TableTiming TimePlainNativeTable(TDataSet *ds, int width, int height);

} // namespace tl::grid
