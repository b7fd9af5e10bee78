// Any text handed to the script engine must end in a compile error with its position, or in a run
// that finishes, fails with a run-time error naming its line, or is stopped by the step limit: no
// crash, no hang, no leak.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/script/fsScript.h"

using namespace tl::script;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 20000) return 0;
  std::string text(reinterpret_cast<const char *>(data), size);
  TfsScript s;
  s.SetParent(&fsGlobalUnit());
  s.AddVariable("Shared", "Variant", TfsValue::Int(1));
  s.SetLines(text);
  if (!s.Compile()) {
    if (s.ErrorLine() < 1 || s.ErrorCol() < 1 || s.ErrorMsg().empty()) __builtin_trap();
    return 0;
  }
  s.SetMaxSteps(5000);
  try {
    s.Execute();
  } catch (const EfsRuntimeError &e) {
    if (e.Line < 0) __builtin_trap();
  }
  return 0;
}
