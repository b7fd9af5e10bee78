#pragma once
// For tests: both registry roots moved into a fresh temporary folder for one scope, so a test
// neither reads nor changes the user's own registry files. The folder is removed afterwards.
// The machine file the test writes counts as an administrator's (it may grant trust and hold
// secrets), as the machine part of a real installation does, until MakeMachineFileTheUsers.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "platform/win/FileAccess.h"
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
    // Run by root, the test's files are root's already; otherwise the program takes the part
    // of another user than the one who wrote them.
    tl::SetProgramUserForTesting(::geteuid() == 0 ? std::nullopt : std::optional<uid_t>(::geteuid() + 1));
  }
  ~TScopedRegistryFiles() {
    tl::SetProgramUserForTesting(std::nullopt);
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

  // From here on the machine file (which must exist) is one the user running the program could
  // change: it grants no trust. Registry writes after this make it an administrator's again.
  void MakeMachineFileTheUsers() const { MakeTheUsers(MachineFile()); }

  // The same for any file: run by root it is given to an ordinary user whose part the program
  // takes; otherwise the program takes the part of the test's own user.
  static void MakeTheUsers(const std::string &file) {
    constexpr uid_t OrdinaryUser = 1000;
    if (::geteuid() == 0) {
      if (::chown(file.c_str(), OrdinaryUser, static_cast<gid_t>(-1)) != 0)
        throw std::runtime_error("cannot give " + file + " to an ordinary user");
      tl::SetProgramUserForTesting(OrdinaryUser);
    } else {
      tl::SetProgramUserForTesting(::geteuid());
    }
  }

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
