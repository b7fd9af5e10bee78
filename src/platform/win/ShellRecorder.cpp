#include "platform/win/ShellRecorder.h"

namespace tl {

std::vector<TRecordingShellService::Request> TRecordingShellService::Requests() const {
  std::lock_guard<std::mutex> guard(FMutex);
  return FRequests;
}

void TRecordingShellService::Clear() {
  std::lock_guard<std::mutex> guard(FMutex);
  FRequests.clear();
}

intptr_t TRecordingShellService::ShellExecute(HWND, const std::string &verb, const std::string &file,
                                              const std::string &params, const std::string &dir, int show) {
  std::lock_guard<std::mutex> guard(FMutex);
  FRequests.push_back(Request{"shell", verb, file, params, {}, dir, show});
  return ShellResult;
}

int TRecordingShellService::StartProcess(const std::string &program, const std::vector<std::string> &args,
                                         const std::string &dir, bool hidden, int *error) {
  std::lock_guard<std::mutex> guard(FMutex);
  std::string line;
  for (const auto &a : args)
    line += (line.empty() ? "" : " ") + QuoteArgument(a);
  FRequests.push_back(Request{"start", "", program, line, args, dir, hidden ? SW_HIDE : SW_SHOWNORMAL});
  if (error)
    *error = StartError;
  return StartError ? 0 : NextPid++;
}

bool TRecordingShellService::WaitForProcess(int, int, int *exitCode) {
  if (exitCode)
    *exitCode = ExitCode;
  return true;
}

std::vector<TProcessEntry> TRecordingShellService::ProcessList() {
  std::lock_guard<std::mutex> guard(FMutex);
  return Processes;
}

} // namespace tl
