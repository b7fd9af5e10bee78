#pragma once
// A fresh folder of one test under the system's temp folder, removed with all it holds.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tl::test {

struct TempFolder {
  std::filesystem::path path;

  // The prefix keeps the folders of the test files apart; process and object make it unique.
  explicit TempFolder(const std::string &prefix) {
    path = std::filesystem::temp_directory_path() /
           (prefix + std::to_string(getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  std::string File(const std::string &name) const { return (path / name).string(); }
  // Writes the bytes to a file of that name in the folder; gives its path.
  std::string Write(const std::string &name, const std::string &content) const {
    const std::string file = File(name);
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
};

} // namespace tl::test
