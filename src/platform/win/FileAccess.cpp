#include "platform/win/FileAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/win/Folders.h"

namespace fs = std::filesystem;

namespace tl {

namespace {

std::mutex gMutex;
std::optional<uid_t> gProgramUser;
TSecurityNoticeHook gNoticeHook;

// An owner the running user cannot act for: root, or (for a program not run by root) any other
// user. A program run by root trusts only root's files.
bool OwnerIsAdministrator(uid_t owner, uid_t me) { return owner == 0 || (me != 0 && owner != me); }

bool CheckEntry(const fs::path &p, bool folder, uid_t me, std::string &why) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) {
    why = "'" + p.string() + "' cannot be examined: " + std::strerror(errno);
    return false;
  }
  const char *what = folder ? "the folder" : "the file";
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) {
    why = std::string(what) + " '" + p.string() + "' is not a " + (folder ? "folder" : "regular file");
    return false;
  }
  if (!OwnerIsAdministrator(st.st_uid, me)) {
    why = std::string(what) + " '" + p.string() + "' belongs to the user running the program (" +
          std::to_string(st.st_uid) + "), who could change it";
    return false;
  }
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !(folder && (st.st_mode & S_ISVTX) != 0)) {
    why = std::string(what) + " '" + p.string() + "' can be changed by its group or by other users";
    return false;
  }
  return true;
}

bool CheckFoldersAbove(const fs::path &file, uid_t me, std::string &why) {
  for (fs::path dir = file.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (!CheckEntry(dir, true, me, why))
      return false;
    if (dir == dir.root_path())
      break;
  }
  return true;
}

} // namespace

bool OnlyAdministratorsCanChange(const std::string &path, std::string &why) {
  why.clear();
  if (path.empty()) {
    why = "no file is named";
    return false;
  }
  const uid_t me = ProgramUser();
  std::error_code ec;
  fs::path given = fs::absolute(path, ec).lexically_normal();
  if (ec) {
    why = "'" + path + "' cannot be examined: " + ec.message();
    return false;
  }
  fs::path real = fs::canonical(given, ec);
  if (ec) {
    why = "'" + path + "' cannot be examined: " + ec.message();
    return false;
  }
  if (!CheckEntry(real, false, me, why) || !CheckFoldersAbove(real, me, why))
    return false;
  // Whoever may change a folder on the way to a link may point the link elsewhere.
  return real == given || CheckFoldersAbove(given, me, why);
}

bool OthersCanReachFile(const std::string &path, std::string &why) {
  why.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    why = "'" + path + "' cannot be examined: " + std::strerror(errno);
    return true;
  }
  if ((st.st_mode & S_IROTH) != 0)
    why = "other users can read it";
  else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    why = "other users can change it";
  return !why.empty();
}

void SecurityNotice(const std::string &text) {
  TSecurityNoticeHook hook;
  {
    std::lock_guard<std::mutex> guard(gMutex);
    hook = gNoticeHook;
  }
  if (hook) {
    hook(text);
    return;
  }
  std::fprintf(stderr, "tamberlode: %s\n", text.c_str());
  std::lock_guard<std::mutex> guard(gMutex);
  const std::string folder = GetUserLogFolder();
  if (!ForceFolder(folder))
    return;
  std::ofstream log(folder + "/security.log", std::ios::app);
  char stamp[32] = "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local))
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  log << stamp << ' ' << text << '\n';
}

TSecurityNoticeHook SetSecurityNoticeHook(TSecurityNoticeHook hook) {
  std::lock_guard<std::mutex> guard(gMutex);
  return std::exchange(gNoticeHook, std::move(hook));
}

uid_t ProgramUser() {
  std::lock_guard<std::mutex> guard(gMutex);
  return gProgramUser ? *gProgramUser : ::geteuid();
}

void SetProgramUserForTesting(std::optional<uid_t> uid) {
  std::lock_guard<std::mutex> guard(gMutex);
  gProgramUser = uid;
}

} // namespace tl
