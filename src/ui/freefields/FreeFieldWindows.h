#pragma once
// Makes the windows of the free fields part of the program: a program that calls this once can
// create them by class name (the free-field panel that record windows dock, the value dialogs,
// the record group record dialog and the values table).

namespace tl::ui::freefields {
void LinkFreeFieldWindows();
} // namespace tl::ui::freefields
