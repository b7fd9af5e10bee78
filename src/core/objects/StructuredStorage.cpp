#include "core/objects/StructuredStorage.h"

#include "core/objects/AlgFiles.h"

namespace {
void TellStreamFailure(const std::string &name) {
  // The message box of the utility helpers, as installed by the user interface.
  tl::TUtilityMessageBox box = tl::SetUtilityMessageBox(nullptr);
  tl::SetUtilityMessageBox(box);
  if (box) box("", "Failed opening stream " + name);
}
} // namespace

std::string ReadStorageStream(TStructuredStorage *storage, const std::string &name) {
  std::string bytes;
  if (!storage || !storage->ReadStream(name, bytes)) {
    TellStreamFailure(name);
    return {};
  }
  return bytes;
}

bool WriteStorageStream(TStructuredStorage *storage, const std::string &name, const TStrings &text) {
  try {
    if (!storage) throw Exception("No storage");
    storage->WriteStream(name, text.Text());
    storage->Commit();
    return true;
  } catch (const Exception &) {
    TellStreamFailure(name);
    return false;
  }
}
