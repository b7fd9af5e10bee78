#pragma once
// Functions the program exports by name (extern "C", the executable linked with
// ENABLE_EXPORTS) and libraries loaded at run time.

#include <string>

#include "platform/win/WinTypes.h"

// nullptr: the running program itself.
HMODULE GetModuleHandle(const char *moduleName);
// Loads a shared library; nullptr when it cannot be loaded (tl::LastLibraryError tells why).
HMODULE LoadLibrary(const std::string &fileName);
bool FreeLibrary(HMODULE module);
// The address of an exported function, nullptr when the module has none of that name.
void *GetProcAddress(HMODULE module, const char *name);

namespace tl {

// A function the running program exports, nullptr when it has none of that name. Only the
// program's own exports count, not those of the libraries it loaded.
void *FindExportedFunction(const char *name);

template <class F> F *FindExportedFunction(const char *name) {
  return reinterpret_cast<F *>(FindExportedFunction(name));
}

// The loader's message for the last failed LoadLibrary or lookup.
std::string LastLibraryError();

} // namespace tl
