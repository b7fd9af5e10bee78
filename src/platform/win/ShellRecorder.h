#pragma once
// A shell service for tests: it writes down every request, starts and opens nothing, and
// answers with what the test sets. Put in place with tl::TScopedShellService.

#include <mutex>
#include <string>
#include <vector>

#include "platform/win/Shell.h"

namespace tl {

class TRecordingShellService : public IShellService {
public:
  struct Request {
    std::string Kind; // "shell" or "start"
    std::string Verb;
    std::string File; // the document, address or program
    std::string Params; // ShellExecute's parameters; for "start" the arguments as one command line
    std::vector<std::string> Args;
    std::string Dir;
    int Show = SW_SHOWNORMAL;
  };

  // Answers: ShellResult for ShellExecute (above 32 is success); StartError non-zero makes
  // StartProcess fail with it, else it answers NextPid and counts it up.
  intptr_t ShellResult = 42;
  int StartError = 0;
  int NextPid = 50000;
  int ExitCode = 0;
  std::vector<TProcessEntry> Processes;

  std::vector<Request> Requests() const;
  void Clear();

  intptr_t ShellExecute(HWND wnd, const std::string &verb, const std::string &file, const std::string &params,
                        const std::string &dir, int show) override;
  int StartProcess(const std::string &program, const std::vector<std::string> &args, const std::string &dir, bool hidden,
                   int *error = nullptr) override;
  bool WaitForProcess(int pid, int timeoutMs, int *exitCode = nullptr) override;
  std::vector<TProcessEntry> ProcessList() override;

private:
  mutable std::mutex FMutex;
  std::vector<Request> FRequests;
};

} // namespace tl
