#pragma once
// Small helpers the tests of several folders share.

#include <string>

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"

namespace tl::test {

// Puts the process's format settings back as they were when a test changed them.
struct FormatSettingsGuard {
  TFormatSettings Saved = FormatSettings;
  ~FormatSettingsGuard() { FormatSettings = Saved; }
};

// Sets the decimal separator for the scope of a test and puts it back.
struct DecimalSeparatorScope {
  char Saved = FormatSettings.DecimalSeparator;
  explicit DecimalSeparatorScope(char c) { FormatSettings.DecimalSeparator = c; }
  ~DecimalSeparatorScope() { FormatSettings.DecimalSeparator = Saved; }
};

// A temporary folder, removed with all it holds at the end of the test.
struct TempDirectory {
  std::string Path = tl::CreateTempDirectory("tl-test");
  ~TempDirectory() { tl::RemoveDirectoryTree(Path); }
  std::string File(const std::string &name) const { return Path + "/" + name; }
};

} // namespace tl::test
