#pragma once

namespace tl::buildings {
// Names the windows and modules of the buildings so that the program links and registers them
// (the main window and the relation windows open them by class name).
void LinkBuildingWindows();
} // namespace tl::buildings
