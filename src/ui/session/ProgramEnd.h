#pragma once
// Ending the program from a window (a refused administration, the third failed log-on, the
// close button of the start window): the message loop stops and the process leaves with the
// exit code. The program's main block reads the code; tests read it too.

namespace tl::session {

void HaltProgram(int exitCode);
bool HaltRequested();
int HaltExitCode();
// Forgets an earlier request (a test starting over).
void ResetHalt();

} // namespace tl::session
