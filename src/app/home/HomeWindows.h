#pragma once
// Makes the home screen part of the program: a program that calls this once can create the home
// screen, its side bar, the dashboard and their dialogs by class name, and the CRM's task and
// note dialogs edit what the home screen hands them.

namespace tl::app::home {
void LinkHomeWindows();
} // namespace tl::app::home
