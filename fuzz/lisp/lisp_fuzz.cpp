// Any text handed to the Lisp reader must end in a value or in one of its own errors, and any
// bytes handed to the buffer form of a variable list must end in a list (with its faults
// reported): no crash, no hang, no leak. The variables a text leaves behind must also come back
// the same from their buffer form.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "expr/lisp/LispInterpeter.h"
#include "expr/lisp/LispReader.h"

using namespace LispInterpeter;

namespace {

// Whether the buffer form keeps every value of the list: numbers that are numbers, strings
// without zero bytes (the form ends a string at one).
bool Storable(const TVar_Col &vars) {
  for (int i = 0; i < vars.Count(); ++i) {
    const TAtom *a = vars.Items(i);
    if (a->Kind() == lkNumber && std::isnan(a->Number())) return false;
    if (IsStringKind(a->Kind()) && a->Str().find('\0') != std::string::npos) return false;
    if (a->Kind() == lkVarList && a->Vars() && !Storable(*a->Vars())) return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static TMemoryLispHost host;
  StartLispInterpreter();
  SetHost(&host);
  host.StatusLines.clear();
  host.Messages.clear();

  if (size > 0 && data[0] == 0xFF) { // the buffer form
    TLispBufferPos pos;
    pos.Owned.assign(data + 1, data + size);
    pos.Data = pos.Owned.data();
    pos.Size = pos.Owned.size();
    TVar_Col vars;
    vars.CreateFromBuffer(pos);
    TLispBufferPos again;
    try {
      vars.SaveToBuffer(again, true);
    } catch (const Exception &) {
    }
    return 0;
  }

  std::string text(reinterpret_cast<const char *>(data), size);
  TLispReader reader;
  reader.MaxCalls = 5000;
  try {
    auto result = reader.Evaluate(text);
    TLispReader::Print(result.get());
  } catch (const ELispError &) {
  }

  host.Messages.clear();
  TLispBufferPos pos;
  try {
    reader.Globals.SaveToBuffer(pos, true);
  } catch (const Exception &) {
    return 0;
  }
  TVar_Col back;
  back.CreateFromBuffer(pos);
  if (host.Messages.empty() && Storable(reader.Globals) && !reader.Globals.SameAs(&back))
    __builtin_trap(); // the buffer form lost a variable
  return 0;
}
