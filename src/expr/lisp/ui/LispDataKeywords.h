#pragma once
// The data keywords of the Lisp interpreter (datasets on the selection connection), and the
// start-up of the interpreter inside the program: keywords, scanners, the input-line editor's
// selections and the status window, message boxes and selection registry as its host.

namespace LispInterpeter {

void RegisterDataKeywords();
// Once: starts the interpreter with the data keywords and installs the windows' host.
void StartLispInterpreterWithWindows();

} // namespace LispInterpeter
