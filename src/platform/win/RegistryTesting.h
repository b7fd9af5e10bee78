#pragma once
// For tests: both registry roots moved into a fresh temporary folder for one scope, so a test
// neither reads nor changes the user's own registry files. The folder is removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/win/Registry.h"

namespace tl::test {

class TScopedRegistryFiles {
public:
  TScopedRegistryFiles() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tlreg-XXXXXX").string();
    if (::mkdtemp(tmpl.data()))
      FFolder = tmpl;
    Move("TL_REGISTRY_MACHINE", MachineFile(), FOldMachine);
    Move("TL_REGISTRY_USER", UserFile(), FOldUser);
  }
  ~TScopedRegistryFiles() {
    Restore("TL_REGISTRY_MACHINE", FOldMachine);
    Restore("TL_REGISTRY_USER", FOldUser);
    std::error_code ec;
    if (!FFolder.empty())
      std::filesystem::remove_all(FFolder, ec);
  }
  TScopedRegistryFiles(const TScopedRegistryFiles &) = delete;
  TScopedRegistryFiles &operator=(const TScopedRegistryFiles &) = delete;

  const std::string &Folder() const { return FFolder; }
  std::string MachineFile() const { return FFolder + "/registry-machine.reg"; }
  std::string UserFile() const { return FFolder + "/registry-user.reg"; }

private:
  static void Move(const char *variable, const std::string &file, std::optional<std::string> &old) {
    if (const char *v = std::getenv(variable))
      old = v;
    ::setenv(variable, file.c_str(), 1);
  }
  static void Restore(const char *variable, const std::optional<std::string> &old) {
    if (old)
      ::setenv(variable, old->c_str(), 1);
    else
      ::unsetenv(variable);
  }
  std::string FFolder;
  std::optional<std::string> FOldMachine, FOldUser;
};

} // namespace tl::test
