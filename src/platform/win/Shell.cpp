#include "platform/win/Shell.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

extern char **environ;

namespace {

bool IsRegularFile(const std::string &p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Exists(const std::string &p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}

bool IsExecutableFile(const std::string &p) { return IsRegularFile(p) && ::access(p.c_str(), X_OK) == 0; }

bool EndsWithNoCase(const std::string &s, const std::string &tail) {
  if (s.size() < tail.size())
    return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) !=
        std::tolower(static_cast<unsigned char>(tail[i])))
      return false;
  return true;
}

bool SameNoCase(const std::string &a, const std::string &b) { return a.size() == b.size() && EndsWithNoCase(a, b); }

std::string BaseName(const std::string &p) {
  size_t slash = p.find_last_of("/\\");
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// A file written the Windows way: try it as given, then with "/" for "\".
std::string LocalPath(const std::string &p) {
  if (p.empty() || Exists(p) || p.find('\\') == std::string::npos)
    return p;
  std::string q = p;
  for (char &c : q)
    if (c == '\\')
      c = '/';
  return Exists(q) ? q : p;
}

// A program named "x.exe" that is installed here as "x", maybe written with "\" too.
std::string LocalProgram(const std::string &program) {
  std::string p = LocalPath(program);
  if (Exists(p) || !EndsWithNoCase(p, ".exe"))
    return p;
  std::string bare = LocalPath(program.substr(0, program.size() - 4));
  return bare.find('/') != std::string::npos && IsExecutableFile(bare) ? bare : p;
}

bool IsAddress(const std::string &s) {
  // scheme ":" with a scheme of two or more letters, so "C:\..." stays a path
  size_t colon = s.find(':');
  if (colon == std::string::npos || colon < 2)
    return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = s[i];
    bool ok = std::isalpha(static_cast<unsigned char>(c)) || (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
    if (!ok)
      return false;
  }
  return true;
}

bool FindInPath(const std::string &name, std::string &found) {
  if (name.find('/') != std::string::npos) {
    found = name;
    return IsExecutableFile(name);
  }
  const char *path = std::getenv("PATH");
  std::stringstream ss(path ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string dir;
  while (std::getline(ss, dir, ':')) {
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (IsExecutableFile(candidate)) {
      found = candidate;
      return true;
    }
  }
  return false;
}

int ErrnoToShellError(int err) {
  switch (err) {
  case ENOENT:
    return static_cast<int>(SE_ERR_FNF);
  case ENOTDIR:
    return static_cast<int>(SE_ERR_PNF);
  case EACCES:
  case EPERM:
    return static_cast<int>(SE_ERR_ACCESSDENIED);
  case ENOEXEC:
    return static_cast<int>(ERROR_BAD_FORMAT);
  case ENOMEM:
    return static_cast<int>(SE_ERR_OOM);
  default:
    return static_cast<int>(SE_ERR_OUTOFRESOURCES);
  }
}

// Children we started and, once they ended, their exit codes. Each child gets a small thread
// that waits for it, so no finished child stays behind as a zombie whether anybody asks for
// it or not.
// The record outlives static destruction: a watcher may still be waiting when the program ends.
struct ChildRecord {
  std::mutex Mutex;
  std::condition_variable Ended;
  std::map<int, std::optional<int>> Codes;
};
ChildRecord &gChildRecord = *new ChildRecord;
std::mutex &gChildMutex = gChildRecord.Mutex;
std::condition_variable &gChildEnded = gChildRecord.Ended;
std::map<int, std::optional<int>> &gChildren = gChildRecord.Codes;

void WatchChild(pid_t pid) {
  {
    std::lock_guard<std::mutex> guard(gChildMutex);
    gChildren[pid] = std::nullopt;
  }
  std::thread([pid] {
    int status = 0;
    pid_t r;
    do
      r = ::waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
    int code = -1;
    if (r == pid)
      code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    std::lock_guard<std::mutex> guard(gChildMutex);
    gChildren[pid] = code;
    // Keep the exit codes nobody asked for within bounds.
    size_t finished = 0;
    for (auto &c : gChildren)
      finished += c.second.has_value();
    for (auto it = gChildren.begin(); finished > 256 && it != gChildren.end();) {
      if (it->second && it->first != pid) {
        it = gChildren.erase(it);
        --finished;
      } else {
        ++it;
      }
    }
    gChildEnded.notify_all();
  }).detach();
}

int Spawn(const std::string &program, const std::vector<std::string> &args, const std::string &dir, bool hidden,
          int *error) {
  std::string exe = LocalProgram(program);
  std::string resolved;
  if (!FindInPath(exe, resolved)) {
    if (error)
      *error = static_cast<int>(Exists(resolved) ? SE_ERR_ACCESSDENIED : SE_ERR_FNF);
    return 0;
  }
  std::vector<std::string> argStore;
  argStore.push_back(exe);
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (auto &a : argStore)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!dir.empty())
    posix_spawn_file_actions_addchdir_np(&actions, LocalPath(dir).c_str());
  if (hidden) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group, so a Ctrl+C meant for us does not end it; default signal handling
  // and an empty signal mask whatever ours are.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, resolved.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    if (error)
      *error = ErrnoToShellError(rc);
    return 0;
  }
  WatchChild(pid);
  if (error)
    *error = 0;
  return pid;
}

std::string ReadSmallFile(const std::string &p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::unique_ptr<tl::IShellService> gService;
std::mutex gServiceMutex;

tl::IShellService &DefaultService() {
  static tl::TDefaultShellService service;
  return service;
}

} // namespace

namespace tl {

intptr_t TDefaultShellService::ShellExecute(HWND, const std::string &verb, const std::string &file,
                                            const std::string &params, const std::string &dir, int show) {
  std::string v = verb;
  for (char &c : v)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!v.empty() && v != "open" && v != "edit" && v != "explore" && v != "print")
    return SE_ERR_NOASSOC;
  std::string target = LocalPath(file);
  bool address = !Exists(target) && IsAddress(target);
  if (!address) {
    std::string program = LocalProgram(file);
    if ((v.empty() || v == "open") && IsExecutableFile(program)) {
      int error = 0;
      int pid = StartProcess(program, SplitCommandLine(params), dir, show == SW_HIDE, &error);
      return pid ? 42 : error;
    }
    if (!Exists(target))
      return SE_ERR_FNF;
  }
  // Printing a document needs a program that knows its format; the desktop offers none.
  if (v == "print")
    return SE_ERR_NOASSOC;
  std::string opener;
  if (!FindInPath("xdg-open", opener))
    return SE_ERR_NOASSOC;
  // A relative name starting with "-" would be read as an option.
  if (!address && !target.empty() && target[0] == '-')
    target = "./" + target;
  int error = 0;
  int pid = StartProcess(opener, {target}, dir, true, &error);
  return pid ? 42 : (error ? error : SE_ERR_NOASSOC);
}

int TDefaultShellService::StartProcess(const std::string &program, const std::vector<std::string> &args,
                                       const std::string &dir, bool hidden, int *error) {
  return Spawn(program, args, dir, hidden, error);
}

bool TDefaultShellService::WaitForProcess(int pid, int timeoutMs, int *exitCode) {
  if (exitCode)
    *exitCode = -1;
  if (pid <= 0)
    return true;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  {
    std::unique_lock<std::mutex> lock(gChildMutex);
    if (gChildren.count(pid)) {
      auto ended = [&] {
        auto it = gChildren.find(pid);
        return it == gChildren.end() || it->second.has_value();
      };
      if (timeoutMs < 0)
        gChildEnded.wait(lock, ended);
      else if (!gChildEnded.wait_until(lock, deadline, ended))
        return false;
      auto it = gChildren.find(pid);
      if (it != gChildren.end()) {
        if (exitCode)
          *exitCode = *it->second;
        gChildren.erase(it);
      }
      return true;
    }
  }
  // Somebody else's process: it has ended when it is gone or only a zombie is left.
  while (true) {
    std::string stat = ReadSmallFile("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    if (stat.empty() || (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z'))
      return true;
    if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::vector<TProcessEntry> TDefaultShellService::ProcessList() {
  std::vector<TProcessEntry> list;
  DIR *d = ::opendir("/proc");
  if (!d)
    return list;
  while (dirent *e = ::readdir(d)) {
    char *end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    if (!end || *end != '\0' || pid <= 0)
      continue;
    std::string base = "/proc/" + std::string(e->d_name);
    std::string stat = ReadSmallFile(base + "/stat");
    size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 > stat.size())
      continue;
    char state = stat[close + 2];
    if (state == 'Z' || state == 'X')
      continue;
    TProcessEntry entry;
    entry.Pid = static_cast<int>(pid);
    entry.ParentPid = std::atoi(stat.c_str() + close + 4);
    char buf[4096];
    ssize_t n = ::readlink((base + "/exe").c_str(), buf, sizeof buf - 1);
    if (n > 0) {
      entry.ExePath.assign(buf, static_cast<size_t>(n));
      const std::string deleted = " (deleted)";
      if (entry.ExePath.size() > deleted.size() &&
          entry.ExePath.compare(entry.ExePath.size() - deleted.size(), deleted.size(), deleted) == 0)
        entry.ExePath.resize(entry.ExePath.size() - deleted.size());
    } else {
      std::string cmdline = ReadSmallFile(base + "/cmdline");
      entry.ExePath = cmdline.substr(0, cmdline.find('\0'));
    }
    entry.ExeFile = entry.ExePath.empty() ? stat.substr(open + 1, close - open - 1) : BaseName(entry.ExePath);
    list.push_back(std::move(entry));
  }
  ::closedir(d);
  return list;
}

IShellService &ShellService() {
  std::lock_guard<std::mutex> guard(gServiceMutex);
  return gService ? *gService : DefaultService();
}

std::unique_ptr<IShellService> SetShellService(std::unique_ptr<IShellService> service) {
  std::lock_guard<std::mutex> guard(gServiceMutex);
  std::unique_ptr<IShellService> previous = std::move(gService);
  gService = std::move(service);
  return previous;
}

TScopedShellService::TScopedShellService(std::unique_ptr<IShellService> service)
    : FPrevious(SetShellService(std::move(service))) {}

TScopedShellService::~TScopedShellService() { SetShellService(std::move(FPrevious)); }

std::vector<std::string> SplitCommandLine(const std::string &commandLine) {
  std::vector<std::string> args;
  const std::string &s = commandLine;
  size_t i = 0;
  while (true) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
      ++i;
    if (i >= s.size())
      break;
    std::string arg;
    bool quoted = false;
    while (i < s.size()) {
      char c = s[i];
      if (!quoted && (c == ' ' || c == '\t'))
        break;
      if (c == '\\') {
        size_t n = 0;
        while (i < s.size() && s[i] == '\\') {
          ++n;
          ++i;
        }
        if (i < s.size() && s[i] == '"') {
          arg.append(n / 2, '\\');
          if (n % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(n, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += c;
      ++i;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::string QuoteArgument(const std::string &arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos)
    return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
      out += '"';
    } else {
      out.append(backslashes, '\\');
      out += c;
    }
    backslashes = 0;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

int StartCommandLine(const std::string &commandLine, bool hidden, const std::string &dir, int *error) {
  std::vector<std::string> args = SplitCommandLine(commandLine);
  if (args.empty()) {
    if (error)
      *error = static_cast<int>(SE_ERR_FNF);
    return 0;
  }
  std::string program = args.front();
  args.erase(args.begin());
  return ShellService().StartProcess(program, args, dir, hidden, error);
}

bool IsProcessRunning(const std::string &exeName) {
  std::string wanted = BaseName(exeName);
  if (wanted.empty())
    return false;
  std::string bare = EndsWithNoCase(wanted, ".exe") ? wanted.substr(0, wanted.size() - 4) : std::string();
  for (const auto &p : ShellService().ProcessList())
    if (SameNoCase(p.ExeFile, wanted) || (!bare.empty() && SameNoCase(p.ExeFile, bare)))
      return true;
  return false;
}

} // namespace tl

intptr_t ShellExecute(HWND wnd, const std::string &verb, const std::string &file, const std::string &params,
                      const std::string &dir, int show) {
  return tl::ShellService().ShellExecute(wnd, verb, file, params, dir, show);
}

UINT WinExec(const std::string &commandLine, UINT show) {
  int error = 0;
  int pid = tl::StartCommandLine(commandLine, show == SW_HIDE, std::string(), &error);
  return pid ? 33 : static_cast<UINT>(error);
}
