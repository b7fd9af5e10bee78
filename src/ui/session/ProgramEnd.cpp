#include "ui/session/ProgramEnd.h"

#include "platform/vcl/Forms.h"

namespace tl::session {

namespace {
bool requested = false;
int exitCode = 0;
} // namespace

void HaltProgram(int code) {
  if (!requested)
    exitCode = code;
  requested = true;
  if (Application)
    Application->Terminate();
}

bool HaltRequested() { return requested; }
int HaltExitCode() { return exitCode; }

void ResetHalt() {
  requested = false;
  exitCode = 0;
  if (Application)
    Application->ResetTerminated();
}

} // namespace tl::session
