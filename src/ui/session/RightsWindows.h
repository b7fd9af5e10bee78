#pragma once
// Makes the windows of the user administration part of the program: a program that calls this
// once can open them by class name (the access-rights window, the user, department and activity
// dialogs and the company departments list).

namespace tl::ui::session {
void LinkRightsWindows();
} // namespace tl::ui::session
