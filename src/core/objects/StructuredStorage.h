#pragma once
// The shared routines over structured-storage (compound) files: the text of a named stream of
// the root storage, read and written with the user told of a failure. The files themselves are
// read and written by the platform's compound files (platform/storage).

#include <string>

#include "platform/rtl/Classes.h"
#include "platform/storage/StructuredStorage.h"

// The text of the named stream; on failure the user is told "Failed opening stream " and the
// name, and the answer is empty.
std::string ReadStorageStream(TStructuredStorage *storage, const std::string &name);
// Creates or replaces the stream with the text's lines and commits the storage; on failure the
// same message and false.
bool WriteStorageStream(TStructuredStorage *storage, const std::string &name, const TStrings &text);
