#pragma once
// The binary element format: a positional sequence of blocks, each opened by a code byte
// (identifier in bits 7..5, kind code in bits 4..0) and, except a list end, a name. The
// payroll engines keep their calculation trees in database blobs in this form, so every byte
// of it is a stored format.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/docSerialize.h"

class TStream;

enum TdocHeaderBlockIdentifier : uint8_t {
  hbiRoot = 0,
  hbiProperty = 1,
  hbiElement = 2,
  hbiBeginReadList = 3,
  hbiEndreadList = 4,
};

enum TdocHeaderBlockKind : uint8_t {
  hbkNone = 0,
  hbkObject = 1,
  hbkNilObject = 2,
  hbkReference = 3,
  hbkString = 4,
  hbkWideString = 5,
  hbkChar = 6,
  hbkBoolean = 7,
  hbkInteger = 8,
  hbkInt64 = 9,
  hbkReal = 10,
};

// One block's code byte and name.
class TdocHeaderBlock {
public:
  uint8_t Identifier = hbiRoot;
  uint8_t Kind = hbkNone;
  std::string Name;

  uint8_t CodeByte() const;
  // A code byte of 160 or more, or a kind code of 10 or more, is no block a writer makes:
  // answers false and leaves the block as it was.
  bool DecodeCodeByte(uint8_t code);
  static std::string IdentifierName(uint8_t identifier); // "hbiRoot" ...
  static std::string KindName(uint8_t kind);             // "hbkNone" ...
};

class TdocBinaryWriter : public TdocUniformSerializationWriter {
  TL_CLASS(TdocBinaryWriter, TdocUniformSerializationWriter)
public:
  // Writes the header (referencing off meanwhile) from the stream's current position; the
  // stream stays the caller's.
  TdocBinaryWriter(TStream *stream, IdocMessageSink *sink, bool objectReferencing, int bufferSize = 32768);
  ~TdocBinaryWriter() override;

  void WriteObject(const std::string &name, TObject *object) override;
  void WriteStringProperty(const std::string &name, const std::string &value) override;
  void WriteWideStringProperty(const std::string &name, const std::string &value) override;
  void WriteCharProperty(const std::string &name, char value) override;
  void WriteBooleanProperty(const std::string &name, bool value) override;
  void WriteEnumProperty(const std::string &name, int32_t value) override;
  void WriteIntegerProperty(const std::string &name, int32_t value) override;
  void WriteInt64Property(const std::string &name, int64_t value) override;
  void WriteRealProperty(const std::string &name, double value) override;
  // Writes the buffered bytes; EReadError when the stream takes fewer.
  void Flush() override;

  void WriteObjectProperty(const std::string &name, TObject *object) override;
  void WriteObjectElement(TObject *object) override;
  void WriteStringElement(const std::string &value) override;
  void WriteWideStringElement(const std::string &value) override;
  void WriteCharElement(char value) override;
  void WriteBooleanElement(bool value) override;
  void WriteEnumElement(int32_t value) override;
  void WriteIntegerElement(int32_t value) override;
  void WriteInt64Element(int64_t value) override;
  void WriteRealElement(double value) override;
  void BeginWriteList(const std::string &name) override;
  void EndWriteList() override;

  TdocSerializationHeader *Header() const { return FHeader.get(); }

private:
  void WriteObjectToStream(const std::string &name, TObject *object, uint8_t identifier);
  void WriteBlock(uint8_t identifier, uint8_t kind, const std::string &name);
  void WriteBytes(const void *data, size_t count);
  void WriteInt32(int32_t v);
  void WriteLengthString(const std::string &s);
  // Property or element value blocks with their reports.
  void WriteValueProperty(const std::string &name, uint8_t kind, const char *typeName, const void *payload, size_t size);
  void WriteValueElement(uint8_t kind, const char *typeName, const void *payload, size_t size);

  TStream *FStream;
  tl::SnWriteBuffer FOut;
  std::unique_ptr<TdocSerializationHeader> FHeader;
};

class TdocBinaryReader : public TdocUniformSerializationReader {
  TL_CLASS(TdocBinaryReader, TdocUniformSerializationReader)
public:
  // Reads and checks the header from the stream's current position. An empty or cut-off
  // stream raises EReadError here already.
  TdocBinaryReader(TStream *stream, IdocMessageSink *sink, int bufferSize = 32768);
  ~TdocBinaryReader() override;

  TObject *ReadObject(const std::string &name) override;
  std::string ReadStringProperty(const std::string &name) override;
  std::string ReadWideStringProperty(const std::string &name) override;
  char ReadCharProperty(const std::string &name) override;
  bool ReadBooleanProperty(const std::string &name) override;
  int32_t ReadEnumProperty(const std::string &name) override;
  int32_t ReadIntegerProperty(const std::string &name) override;
  int64_t ReadInt64Property(const std::string &name) override;
  double ReadRealProperty(const std::string &name) override;

  TObject *ReadObjectProperty(const std::string &name) override;
  TObject *ReadObjectElement() override;
  std::string ReadStringElement() override;
  std::string ReadWideStringElement() override;
  char ReadCharElement() override;
  bool ReadBooleanElement() override;
  int32_t ReadEnumElement() override;
  int32_t ReadIntegerElement() override;
  int64_t ReadInt64Element() override;
  double ReadRealElement() override;
  void BeginReadList(const std::string &name) override;
  bool EndOfList() override;

  TdocSerializationHeader *Header() const { return FHeader.get(); }
  const TdocHeaderBlock &Block() const { return FBlock; }

private:
  TObject *ReadObjectFromStream(const std::string &name, uint8_t identifier);
  void ReadHeaderBlock();
  bool CheckName(const std::string &expected, const char *operation);
  bool CheckId(uint8_t expected, const char *operation);
  bool CheckKind(uint8_t expected, const char *operation);
  // A value block of the kind under the name and identifier; false (payload unread) when a
  // check failed.
  bool ReadValueBlock(const std::string &name, uint8_t identifier, uint8_t kind, const char *operation);
  void ReadBytes(void *data, size_t count);
  int32_t ReadInt32();
  std::string ReadLengthString();
  std::string ReadStringPayload();
  std::string ReadWideStringPayload();
  template <class T> T ReadPod() {
    T v;
    ReadBytes(&v, sizeof v);
    return v;
  }

  TStream *FStream;
  std::unique_ptr<TdocSerializationHeader> FHeader;
  TdocHeaderBlock FBlock;
  bool FBlockPending = false;
  std::vector<uint8_t> FBuffer;
  size_t FBufferPos = 0;
  size_t FBufferFill = 0;
};

namespace tl {
// UTF-8 and UTF-16 (code units) for the wide strings of the object formats.
std::u16string Utf8ToUtf16(const std::string &s);
std::string Utf16ToUtf8(const std::u16string &s);
} // namespace tl
