// The program's main block.
#include <csignal>
#include <pthread.h>
#include <string>
#include <vector>

#include "app/un_Startup.h"
#include "platform/vcl/Forms.h"

int main(int argc, char **argv) {
  // A request to stop is blocked before the first thread starts: every thread (the window
  // system's, the database engine's) inherits the mask, so the request reaches the program's
  // own reader on the message loop (EndOnSignals) and not a library's handler.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  Application->Initialize(argc, argv);
  std::vector<std::string> commandLine(argv + 1, argv + argc);
  const int code = tl::app::RunTamberlode(commandLine);
  Application->DestroyForms();
  return code;
}
