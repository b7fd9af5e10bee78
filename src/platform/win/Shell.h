#pragma once
// The shell and processes: opening documents and addresses with the desktop's program for
// them, starting programs, waiting for them and looking at the running processes. All of it goes
// through one replaceable service, so tests put a recording one in its place and nothing is
// opened or started for real.
//
// Paths written the Windows way still work: a file or program that does not exist as given is
// tried with "\" turned into "/", and a program "name.exe" that does not exist as "name".
// No command text ever passes through a command interpreter: arguments go to the new process
// as they are.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// ShellExecute and WinExec answer a number above 32 on success, else one of these.
constexpr intptr_t SE_ERR_OUTOFRESOURCES = 0;
constexpr intptr_t SE_ERR_FNF = 2;
constexpr intptr_t SE_ERR_PNF = 3;
constexpr intptr_t SE_ERR_ACCESSDENIED = 5;
constexpr intptr_t SE_ERR_OOM = 8;
constexpr intptr_t ERROR_BAD_FORMAT = 11;
constexpr intptr_t SE_ERR_NOASSOC = 31;

// Opens file (a document, folder, address or program) with verb "open", "edit", "explore" or
// "print" (empty means "open"); a program file is started with params as its arguments.
intptr_t ShellExecute(HWND wnd, const std::string &verb, const std::string &file, const std::string &params,
                      const std::string &dir, int show);
// Starts the program named first on the command line with the other arguments.
UINT WinExec(const std::string &commandLine, UINT show);

namespace tl {

struct TProcessEntry {
  int Pid = 0;
  int ParentPid = 0;
  std::string ExeFile; // the executable's file name without its folder
  std::string ExePath; // full path when it can be read, else as the process was started
};

class IShellService {
public:
  virtual ~IShellService() = default;
  // See ::ShellExecute.
  virtual intptr_t ShellExecute(HWND wnd, const std::string &verb, const std::string &file, const std::string &params,
                                const std::string &dir, int show) = 0;
  // Starts program with args (without the program itself) in dir (empty: the current folder).
  // Hidden starts it without a terminal to write to. Returns the process id, or 0 with
  // *error set to a ShellExecute error number.
  virtual int StartProcess(const std::string &program, const std::vector<std::string> &args, const std::string &dir,
                           bool hidden, int *error = nullptr) = 0;
  // Waits for the process to end, at most timeoutMs (below 0: no limit). False when it still
  // runs. The exit code is known for processes this service started, else -1.
  virtual bool WaitForProcess(int pid, int timeoutMs, int *exitCode = nullptr) = 0;
  virtual std::vector<TProcessEntry> ProcessList() = 0;
};

// The real service: xdg-open for documents and addresses, posix_spawn for programs.
class TDefaultShellService : public IShellService {
public:
  intptr_t ShellExecute(HWND wnd, const std::string &verb, const std::string &file, const std::string &params,
                        const std::string &dir, int show) override;
  int StartProcess(const std::string &program, const std::vector<std::string> &args, const std::string &dir, bool hidden,
                   int *error = nullptr) override;
  bool WaitForProcess(int pid, int timeoutMs, int *exitCode = nullptr) override;
  std::vector<TProcessEntry> ProcessList() override;
};

IShellService &ShellService();
// Puts service in place (nullptr: the real one again) and returns the one it replaces
// (nullptr when that was the real one).
std::unique_ptr<IShellService> SetShellService(std::unique_ptr<IShellService> service);

// Puts a service in place for one scope and restores the previous one after it.
class TScopedShellService {
public:
  explicit TScopedShellService(std::unique_ptr<IShellService> service);
  ~TScopedShellService();
  TScopedShellService(const TScopedShellService &) = delete;
  TScopedShellService &operator=(const TScopedShellService &) = delete;

private:
  std::unique_ptr<IShellService> FPrevious;
};

// Splits a command line the way Windows programs read theirs: blanks separate arguments
// outside double quotes; 2n backslashes before a quote are n backslashes and the quote
// opens or closes, 2n+1 are n backslashes and a literal quote; "" inside quotes is a quote.
std::vector<std::string> SplitCommandLine(const std::string &commandLine);
// Quotes an argument so that SplitCommandLine gives it back unchanged.
std::string QuoteArgument(const std::string &arg);

// Starts the command line's program with its arguments; the process id, or 0.
int StartCommandLine(const std::string &commandLine, bool hidden, const std::string &dir = std::string(),
                     int *error = nullptr);

// True when a running process's executable has this file name, compared without regard to
// case; a folder before the name is ignored and "name.exe" also finds "name".
bool IsProcessRunning(const std::string &exeName);

} // namespace tl
