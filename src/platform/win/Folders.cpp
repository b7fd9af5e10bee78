#include "platform/win/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/rtl/SysUtils.h"

namespace fs = std::filesystem;

namespace {

std::string Env(const char *name) {
  const char *v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string StripTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/')
    p.pop_back();
  return p;
}

// The XDG rule: an unset, empty or relative value is ignored.
std::string XdgDir(const char *variable, const char *fallbackBelowHome) {
  std::string v = Env(variable);
  if (!v.empty() && v[0] == '/')
    return StripTrailingSlash(v);
  return tl::GetHomeFolder() + "/" + fallbackBelowHome;
}

// The first absolute entry of a colon-separated XDG list.
std::string FirstXdgEntry(const char *variable, const char *fallback) {
  std::string v = Env(variable);
  size_t start = 0;
  while (start <= v.size()) {
    size_t end = v.find(':', start);
    if (end == std::string::npos)
      end = v.size();
    std::string entry = v.substr(start, end - start);
    if (!entry.empty() && entry[0] == '/')
      return StripTrailingSlash(entry);
    start = end + 1;
  }
  return fallback;
}

// A user folder (XDG_DOCUMENTS_DIR and kin): the environment first, then user-dirs.dirs, whose
// lines read XDG_DOCUMENTS_DIR="$HOME/Documents"; the home folder when neither names one.
std::string UserDir(const std::string &key) {
  std::string v = Env(key.c_str());
  if (!v.empty() && v[0] == '/')
    return StripTrailingSlash(v);
  std::ifstream in(XdgDir("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, key.size() + 1, key + "=") != 0)
      continue;
    std::string value = line.substr(key.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0)
      value = tl::GetHomeFolder() + value.substr(5);
    if (!value.empty() && value[0] == '/')
      return StripTrailingSlash(value);
  }
  return tl::GetHomeFolder();
}

} // namespace

namespace tl {

std::string GetHomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty())
    return StripTrailingSlash(home);
  if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
    return StripTrailingSlash(pw->pw_dir);
  return "/";
}

std::string GetUserConfigFolder() { return XdgDir("XDG_CONFIG_HOME", ".config") + "/tamberlode"; }

std::string GetUserLogFolder() { return XdgDir("XDG_STATE_HOME", ".local/state") + "/tamberlode/log"; }

std::string GetTempFolder() {
  std::string t = Env("TMPDIR");
  if (!t.empty() && t[0] == '/')
    return StripTrailingSlash(t);
  return "/tmp";
}

std::string GetProgramFileName() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string GetProgramFolder() {
  std::string f = GetProgramFileName();
  size_t slash = f.rfind('/');
  if (slash == std::string::npos)
    return std::string();
  return slash == 0 ? "/" : f.substr(0, slash);
}

bool ForceFolder(const std::string &path) {
  if (path.empty())
    return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

std::string GetSpecialFolder(int csidl) {
  switch (csidl & ~CSIDL_FLAG_CREATE) {
  case CSIDL_APPDATA:
    return XdgDir("XDG_CONFIG_HOME", ".config");
  case CSIDL_LOCAL_APPDATA:
    return XdgDir("XDG_DATA_HOME", ".local/share");
  case CSIDL_INTERNET_CACHE:
    return XdgDir("XDG_CACHE_HOME", ".cache");
  case CSIDL_COMMON_APPDATA:
    return FirstXdgEntry("XDG_DATA_DIRS", "/usr/local/share");
  case CSIDL_PERSONAL:
    return UserDir("XDG_DOCUMENTS_DIR");
  case CSIDL_DESKTOP:
  case CSIDL_DESKTOPDIRECTORY:
    return UserDir("XDG_DESKTOP_DIR");
  case CSIDL_MYPICTURES:
    return UserDir("XDG_PICTURES_DIR");
  case CSIDL_MYMUSIC:
    return UserDir("XDG_MUSIC_DIR");
  case CSIDL_MYVIDEO:
    return UserDir("XDG_VIDEOS_DIR");
  case CSIDL_TEMPLATES:
    return UserDir("XDG_TEMPLATES_DIR");
  case CSIDL_PROFILE:
    return GetHomeFolder();
  case CSIDL_FONTS:
    return XdgDir("XDG_DATA_HOME", ".local/share") + "/fonts";
  default:
    return std::string();
  }
}

std::string GetPrivateTempFolder() {
  const std::string folder = GetTempFolder() + "/tamberlode-" + std::to_string(::geteuid());
  std::error_code ec;
  fs::create_directories(GetTempFolder(), ec);
  ::mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
    throw EInOutError("The folder " + folder + " is not the user's alone; nothing is written there.");
  return folder;
}

std::string CreatePrivateTempFile(const std::string &prefix, const std::string &suffix) {
  const std::string folder = GetPrivateTempFolder();
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < 16; ++attempt) {
    unsigned char bytes[12];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
      throw EInOutError("No random name for a temporary file.");
    std::string name = prefix;
    for (unsigned char b : bytes) name += digits[b % 36];
    const std::string path = folder + "/" + name + suffix;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST)
      break;
  }
  throw EInOutError("The temporary file " + prefix + "*" + suffix + " cannot be made in " + folder + ".");
}

void WritePrivateTempFile(const std::string &name, const std::string &bytes, bool append, bool mustExist) {
  const std::string base = fs::path(name).filename().string();
  if (base.empty() || base == "." || base == "..")
    throw EInOutError("No valid file name: " + name);
  const std::string path = GetPrivateTempFolder() + "/" + base;
  int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  if (!mustExist)
    flags |= O_CREAT;
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0)
    throw EInOutError("Cannot open file \"" + path + "\"");
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      throw EInOutError("Cannot write to file \"" + path + "\"");
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

} // namespace tl

bool SHGetSpecialFolderPath(int csidl, std::string &path, bool create) {
  path = tl::GetSpecialFolder(csidl);
  if (path.empty())
    return false;
  if (create || (csidl & CSIDL_FLAG_CREATE))
    return tl::ForceFolder(path);
  return true;
}

std::string GetTempPath() { return tl::GetTempFolder() + "/"; }
