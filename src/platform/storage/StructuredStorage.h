#pragma once
// Compound files: the structured-storage container ([MS-CFB]) that exchange files travel in.
// Only the streams of the root storage are used. A storage is read whole when it is opened and
// written whole when it is committed, so a file is never left half written: Commit writes a
// new file beside the old one and puts it in its place.
//
//   auto stg = TStructuredStorage::Create(fileName);   // a new, empty compound file
//   stg->WriteStream("Version", "2.0\r\n");
//   stg->Commit();
//
//   auto in = TStructuredStorage::Open(fileName);      // EStorageError when not a compound file
//   std::string bytes;
//   if (in->ReadStream("SQL", bytes)) ...

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"

// A file that cannot be read or written as a compound file; the message says why, in the
// program's own words.
class EStorageError : public Exception {
public:
  enum TKind { skCannotOpen, skNotCompound, skDamaged, skCannotWrite };
  EStorageError(TKind kind, const std::string &message) : Exception(message), FKind(kind) {}
  TKind Kind() const { return FKind; }

private:
  TKind FKind;
};

class TStructuredStorage {
public:
  // A new compound file without streams; nothing is on disk before Commit (which replaces a
  // file of that name).
  static std::unique_ptr<TStructuredStorage> Create(const std::string &fileName);
  // Reads the compound file with every stream of its root storage. Raises EStorageError when
  // the file cannot be read, is no compound file or is damaged.
  static std::unique_ptr<TStructuredStorage> Open(const std::string &fileName);

  const std::string &FileName() const { return FFileName; }
  // The names of the root storage's streams, in the order of the file.
  std::vector<std::string> StreamNames() const;
  bool StreamExists(const std::string &name) const;
  // The stream's bytes; false (bytes untouched) when there is no such stream.
  bool ReadStream(const std::string &name, std::string &bytes) const;
  // Creates the stream, replacing one of that name. Names are case-sensitive, at most 31
  // characters and without "/", "\", ":" or "!" (EStorageError otherwise).
  void WriteStream(const std::string &name, const std::string &bytes);
  bool Modified() const { return FModified; }
  // Writes the compound file; raises EStorageError when it cannot be written (the old file
  // then stays as it was).
  void Commit();

private:
  explicit TStructuredStorage(std::string fileName) : FFileName(std::move(fileName)) {}
  std::string FFileName;
  std::vector<std::string> FOrder;
  std::map<std::string, std::string> FStreams;
  bool FModified = false;
};
