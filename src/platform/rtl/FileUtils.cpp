#include "platform/rtl/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"

namespace fs = std::filesystem;

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string r(path);
  if (r.empty() || r.back() != PathDelim) r.push_back(PathDelim);
  return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
  std::string r(path);
  while (r.size() > 1 && r.back() == PathDelim) r.pop_back();
  return r;
}

std::string ExtractFilePath(std::string_view fileName) {
  size_t p = fileName.rfind(PathDelim);
  return p == std::string_view::npos ? std::string() : std::string(fileName.substr(0, p + 1));
}

std::string ExtractFileDir(std::string_view fileName) {
  size_t p = fileName.rfind(PathDelim);
  if (p == std::string_view::npos) return {};
  if (p == 0) return "/";
  return std::string(fileName.substr(0, p));
}

std::string ExtractFileName(std::string_view fileName) {
  size_t p = fileName.rfind(PathDelim);
  return std::string(p == std::string_view::npos ? fileName : fileName.substr(p + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
  size_t p = fileName.find_last_of("./");
  if (p == std::string_view::npos || fileName[p] != '.') return {};
  return std::string(fileName.substr(p));
}

std::string ChangeFileExt(std::string_view fileName, std::string_view ext) {
  size_t p = fileName.find_last_of("./");
  std::string base(p == std::string_view::npos || fileName[p] != '.' ? fileName : fileName.substr(0, p));
  return base + std::string(ext);
}

std::string ExpandFileName(std::string_view fileName) {
  std::string path(fileName);
  if (path.empty()) return GetCurrentDir();
  if (path[0] != PathDelim) path = IncludeTrailingPathDelimiter(GetCurrentDir()) + path;
  std::vector<std::string> parts;
  for (const std::string &part : SplitString(path, "/")) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string r;
  for (const std::string &part : parts) r += "/" + part;
  if (r.empty()) r = "/";
  if (path.size() > 1 && path.back() == PathDelim && r != "/") r.push_back(PathDelim);
  return r;
}

std::string ExtractRelativePath(std::string_view baseName, std::string_view destName) {
  std::string base = ExtractFilePath(ExpandFileName(baseName));
  std::string dest = ExpandFileName(destName);
  std::vector<std::string> b = SplitString(ExcludeTrailingPathDelimiter(base), "/");
  std::vector<std::string> d = SplitString(ExtractFileDir(dest), "/");
  size_t common = 0;
  while (common < b.size() && common < d.size() && b[common] == d[common]) ++common;
  std::string r;
  for (size_t i = common; i < b.size(); ++i)
    if (!b[i].empty()) r += "../";
  for (size_t i = common; i < d.size(); ++i)
    if (!d[i].empty()) r += d[i] + "/";
  return r + ExtractFileName(dest);
}

bool FileExists(const std::string &fileName) {
  struct stat st;
  return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string &dir) {
  struct stat st;
  return !dir.empty() && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string &dir) {
  std::string d = ExcludeTrailingPathDelimiter(dir);
  if (d.empty()) throw EInOutError("Unable to create directory");
  if (DirectoryExists(d)) return true;
  std::error_code ec;
  fs::create_directories(d, ec);
  return DirectoryExists(d);
}

bool CreateDir(const std::string &dir) { return ::mkdir(dir.c_str(), 0777) == 0; }
bool RemoveDir(const std::string &dir) { return ::rmdir(ExcludeTrailingPathDelimiter(dir).c_str()) == 0; }
bool DeleteFile(const std::string &fileName) { return FileExists(fileName) && ::unlink(fileName.c_str()) == 0; }

bool RenameFile(const std::string &oldName, const std::string &newName) {
  // The platform's rename does not replace an existing file.
  struct stat st;
  if (::lstat(newName.c_str(), &st) == 0) return false;
  return ::rename(oldName.c_str(), newName.c_str()) == 0;
}

bool CopyFile(const std::string &source, const std::string &dest, bool failIfExists) {
  if (!FileExists(source)) return false;
  if (failIfExists && FileExists(dest)) return false;
  try {
    tl::WriteFileAtomic(dest, tl::ReadFileBytes(source));
  } catch (const Exception &) {
    // As the platform's copy: a failure is the answer false, the destination left as it was.
    return false;
  }
  return true;
}

int64_t FileSize(const std::string &fileName) {
  struct stat st;
  if (::stat(fileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

std::string GetCurrentDir() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

bool SetCurrentDir(const std::string &dir) { return ::chdir(dir.c_str()) == 0; }

int64_t FileAge(const std::string &fileName) {
  struct stat st;
  if (::stat(fileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_mtime);
}

TDateTime FileDateToDateTime(int64_t fileDate) {
  std::time_t t = static_cast<std::time_t>(fileDate);
  std::tm lt{};
  localtime_r(&t, &lt);
  return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                        lt.tm_sec > 59 ? 59 : lt.tm_sec, 0);
}

bool FileAge(const std::string &fileName, TDateTime &dt) {
  int64_t a = FileAge(fileName);
  if (a < 0) return false;
  dt = FileDateToDateTime(a);
  return true;
}

bool FileSetDate(const std::string &fileName, TDateTime dt) {
  int y, m, d, h, n, s, z;
  DecodeDateTime(dt, y, m, d, h, n, s, z);
  std::tm lt{};
  lt.tm_year = y - 1900;
  lt.tm_mon = m - 1;
  lt.tm_mday = d;
  lt.tm_hour = h;
  lt.tm_min = n;
  lt.tm_sec = s;
  lt.tm_isdst = -1;
  std::time_t t = std::mktime(&lt);
  struct timeval tv[2];
  tv[0].tv_sec = tv[1].tv_sec = t;
  tv[0].tv_usec = tv[1].tv_usec = 0;
  return ::utimes(fileName.c_str(), tv) == 0;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  // Iterative wildcard match with back-tracking to the last '*'.
  size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || up(mask[m]) == up(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // "*.*" matches names without a dot too, as it always did.
  if (m + 2 == mask.size() && mask.substr(m) == ".*") return true;
  return m == mask.size();
}

namespace tl {

std::vector<std::string> FindFiles(const std::string &dir, const std::string &mask, bool recursive) {
  std::vector<std::string> r;
  std::error_code ec;
  std::string base = ExcludeTrailingPathDelimiter(dir);
  if (!DirectoryExists(base)) return r;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code e2;
    if (it->is_directory(e2)) {
      if (recursive) {
        std::vector<std::string> sub = FindFiles(it->path().string(), mask, true);
        r.insert(r.end(), sub.begin(), sub.end());
      }
    } else if (MatchesMask(name, mask)) {
      r.push_back(it->path().string());
    }
  }
  std::sort(r.begin(), r.end());
  return r;
}

std::vector<std::string> FindDirectories(const std::string &dir, const std::string &mask) {
  std::vector<std::string> r;
  std::error_code ec;
  std::string base = ExcludeTrailingPathDelimiter(dir);
  if (!DirectoryExists(base)) return r;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (it->is_directory(e2) && MatchesMask(it->path().filename().string(), mask)) r.push_back(it->path().string());
  }
  std::sort(r.begin(), r.end());
  return r;
}

std::string ReadFileBytes(const std::string &fileName) {
  int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      fd = -1;
      errno = EISDIR;
    }
  }
  if (fd < 0) throw EFOpenError("Cannot open file \"" + fileName + "\". " + SysErrorMessage(errno));
  std::string r;
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      ::close(fd);
      throw EReadError("Stream read error: " + SysErrorMessage(e));
    }
    if (n == 0) break;
    r.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return r;
}

namespace {

void WriteAll(int fd, std::string_view data, const std::string &fileName) {
  const char *p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EWriteError("Stream write error: " + fileName + ": " + SysErrorMessage(errno));
    p += n;
    left -= static_cast<size_t>(n);
  }
}

} // namespace

void WriteFileBytes(const std::string &fileName, std::string_view data) {
  int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(errno));
  try {
    WriteAll(fd, data, fileName);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) throw EWriteError("Stream write error: " + fileName + ": " + SysErrorMessage(errno));
}

void WriteFileAtomic(const std::string &fileName, std::string_view data) {
  std::string dir = ExtractFileDir(fileName);
  std::string tmpl = (dir.empty() ? std::string() : IncludeTrailingPathDelimiter(dir)) + "." +
                     ExtractFileName(fileName) + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) throw EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(errno));
  std::string tmp(name.data());
  try {
    WriteAll(fd, data, fileName);
    // Keep the rights of the file we replace, or the usual ones for a new file.
    struct stat st;
    mode_t mode = 0666;
    if (::stat(fileName.c_str(), &st) == 0) mode = st.st_mode & 07777;
    else {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode &= ~mask;
    }
    ::fchmod(fd, mode);
    if (::fsync(fd) != 0) throw EWriteError("Stream write error: " + fileName + ": " + SysErrorMessage(errno));
  } catch (...) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    throw EWriteError("Stream write error: " + fileName + ": " + SysErrorMessage(e));
  }
  if (::rename(tmp.c_str(), fileName.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(e));
  }
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

std::vector<std::string> ReadLines(const std::string &fileName, bool utf8) {
  std::string bytes = ReadFileBytes(fileName);
  std::string text;
  if (HasUtf8Bom(bytes)) text = bytes.substr(3);
  else text = utf8 ? bytes : Cp1252ToUtf8(bytes);
  std::vector<std::string> lines;
  size_t start = 0, i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    ++i;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

void WriteLines(const std::string &fileName, const std::vector<std::string> &lines, bool utf8,
                std::string_view lineBreak) {
  std::string text;
  for (const std::string &l : lines) {
    text += l;
    text += lineBreak;
  }
  WriteFileAtomic(fileName, utf8 ? text : Utf8ToCp1252(text));
}

void AppendLine(const std::string &fileName, std::string_view line, bool utf8, std::string_view lineBreak) {
  int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) throw EFOpenError("Cannot open file \"" + fileName + "\". " + SysErrorMessage(errno));
  std::string text = std::string(line) + std::string(lineBreak);
  try {
    WriteAll(fd, utf8 ? text : Utf8ToCp1252(text), fileName);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
}

std::string TempDirectory() {
  const char *t = std::getenv("TMPDIR");
  std::string d = (t && *t) ? t : "/tmp";
  return IncludeTrailingPathDelimiter(d);
}

std::string CreateTempDirectory(const std::string &prefix) {
  std::string tmpl = TempDirectory() + prefix + "-XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) throw EInOutError("Unable to create directory " + tmpl + ": " + SysErrorMessage(errno));
  return std::string(name.data());
}

bool RemoveDirectoryTree(const std::string &dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  return !ec && !DirectoryExists(dir);
}

} // namespace tl
