#pragma once
// Temporary folders and environment settings that the tests of this folder undo afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace tl::test {

class TempFolder {
public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tlwin-XXXXXX").string();
    char *made = ::mkdtemp(tmpl.data());
    FPath = made ? made : "";
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;
  const std::string &Path() const { return FPath; }
  std::string operator/(const std::string &name) const { return FPath + "/" + name; }

private:
  std::string FPath;
};

// Sets (or, with nullopt, removes) an environment variable and puts the old value back.
class ScopedEnv {
public:
  ScopedEnv(std::string name, std::optional<std::string> value) : FName(std::move(name)) {
    if (const char *old = std::getenv(FName.c_str()))
      FOld = old;
    if (value)
      ::setenv(FName.c_str(), value->c_str(), 1);
    else
      ::unsetenv(FName.c_str());
  }
  ~ScopedEnv() {
    if (FOld)
      ::setenv(FName.c_str(), FOld->c_str(), 1);
    else
      ::unsetenv(FName.c_str());
  }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
  std::string FName;
  std::optional<std::string> FOld;
};

inline std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteFile(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

} // namespace tl::test
