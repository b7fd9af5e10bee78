#include "platform/win/Exports.h"

#include <dlfcn.h>

#include <string>

namespace {

thread_local std::string gLastError;

void KeepError() {
  const char *e = dlerror();
  gLastError = e ? e : "";
}

} // namespace

HMODULE GetModuleHandle(const char *moduleName) {
  if (moduleName == nullptr)
    return dlopen(nullptr, RTLD_LAZY);
  // Only a library already loaded counts; RTLD_NOLOAD does not load it.
  HMODULE m = dlopen(moduleName, RTLD_LAZY | RTLD_NOLOAD);
  if (!m)
    KeepError();
  return m;
}

HMODULE LoadLibrary(const std::string &fileName) {
  HMODULE m = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m)
    KeepError();
  return m;
}

bool FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }

void *GetProcAddress(HMODULE module, const char *name) {
  if (!module || !name)
    return nullptr;
  dlerror();
  void *p = dlsym(module, name);
  if (!p)
    KeepError();
  return p;
}

namespace tl {

void *FindExportedFunction(const char *name) {
  if (!name || !*name)
    return nullptr;
  static void *const program = dlopen(nullptr, RTLD_LAZY);
  dlerror();
  void *p = dlsym(program, name);
  if (!p) {
    KeepError();
    return nullptr;
  }
  // dlsym on the program also finds what the libraries loaded with it export (the C library's
  // functions and the like); only the program's own exports count. This code is linked into
  // the program, so its own address tells which loaded object the program is.
  Dl_info found{}, self{};
  if (!dladdr(p, &found) || !dladdr(reinterpret_cast<void *>(&LastLibraryError), &self) ||
      found.dli_fbase != self.dli_fbase) {
    gLastError = std::string("the program exports no function ") + name;
    return nullptr;
  }
  return p;
}

std::string LastLibraryError() { return gLastError; }

} // namespace tl
