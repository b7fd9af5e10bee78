#pragma once
// Structured-storage files (the compound file format: a small FAT file system inside one file,
// with storages as folders and streams as files). Documents and report definitions keep named
// text streams in them.
//
// TStructuredStorage holds the whole tree in memory: Open reads a file (storages, streams and
// their class ids are kept, so nothing the program does not know is lost), Commit writes it
// back as a version 3 file (512-byte sectors, streams under 4096 bytes in the mini stream),
// first under a temporary name, so a failed write leaves the old file as it was.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

TL_DECLARE_EXCEPTION(EStructuredStorageError, Exception)

struct TStorageEntry {
  std::string Name;       // UTF-8; at most 31 UTF-16 characters
  bool IsStorage = false; // a storage (folder) rather than a stream
  uint8_t ClassId[16] = {};
  std::string Data;       // the stream's bytes
  std::vector<std::unique_ptr<TStorageEntry>> Children;
  // The child of that name (compared without regard to letter case), or nullptr.
  TStorageEntry *Find(const std::string &name) const;
};

class TStructuredStorage {
public:
  // An empty storage that Commit writes to fileName.
  explicit TStructuredStorage(std::string fileName);
  // Reads an existing file; EStructuredStorageError when it is no compound file or damaged.
  static std::unique_ptr<TStructuredStorage> Open(const std::string &fileName);
  // Open when the file exists, else a new empty storage for it.
  static std::unique_ptr<TStructuredStorage> OpenOrCreate(const std::string &fileName);

  TStorageEntry &Root() { return FRoot; }
  const std::string &FileName() const { return FFileName; }
  // The stream's bytes; EStructuredStorageError when the root has no stream of that name.
  std::string ReadStream(const std::string &name) const;
  // Creates or replaces the stream in the root storage.
  void WriteStream(const std::string &name, const std::string &data);
  void Commit() const;

  // The file image, and the tree from an image.
  std::string Serialize() const;
  void Deserialize(const std::string &image);

private:
  std::string FFileName;
  TStorageEntry FRoot;
};

// The text of the named stream; on failure the user is told "Failed opening stream " and the
// name, and the answer is empty.
std::string ReadStorageStream(TStructuredStorage *storage, const std::string &name);
// Creates or replaces the stream with the text's lines and commits the storage; on failure the
// same message and false.
bool WriteStorageStream(TStructuredStorage *storage, const std::string &name, const TStrings &text);
