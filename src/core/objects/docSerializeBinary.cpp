#include "core/objects/docSerializeBinary.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Streams.h"

TL_IMPLEMENT_CLASS(TdocBinaryWriter, TdocUniformSerializationWriter)
TL_IMPLEMENT_CLASS(TdocBinaryReader, TdocUniformSerializationReader)

static_assert(sizeof(double) == 8, "the stored format keeps reals as 64-bit IEEE doubles");

namespace tl {

std::u16string Utf8ToUtf16(const std::string &s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { cp = 0xFFFD; extra = 0; }
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
      if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) { cp = 0xFFFD; break; }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp > 0xFFFF ? 0xFFFD : cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(const std::u16string &s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    tl::AppendUtf8(out, static_cast<uint32_t>(cp));
  }
  return out;
}

} // namespace tl

namespace {

void PutLE32(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetLE32(const uint8_t *p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void PutLE64(uint8_t *p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t GetLE64(const uint8_t *p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

} // namespace

// ---------------------------------------------------------------- header block

uint8_t TdocHeaderBlock::CodeByte() const {
  const uint8_t kindCode = Kind == hbkNone ? 0 : static_cast<uint8_t>(Kind - 1);
  return static_cast<uint8_t>((Identifier << 5) | kindCode);
}

bool TdocHeaderBlock::DecodeCodeByte(uint8_t code) {
  const uint8_t identifier = code >> 5;
  const uint8_t kindCode = code & 0x1F;
  if (identifier > hbiEndreadList || kindCode >= 10) return false;
  Identifier = identifier;
  Kind = (identifier == hbiBeginReadList || identifier == hbiEndreadList) && kindCode == 0
             ? static_cast<uint8_t>(hbkNone)
             : static_cast<uint8_t>(kindCode + 1);
  return true;
}

std::string TdocHeaderBlock::IdentifierName(uint8_t identifier) {
  static const char *const names[] = {"hbiRoot", "hbiProperty", "hbiElement", "hbiBeginReadList", "hbiEndreadList"};
  return identifier <= hbiEndreadList ? names[identifier] : "hbiUnknown";
}

std::string TdocHeaderBlock::KindName(uint8_t kind) {
  static const char *const names[] = {"hbkNone",       "hbkObject", "hbkNilObject", "hbkReference",
                                      "hbkString",     "hbkWideString", "hbkChar",  "hbkBoolean",
                                      "hbkInteger",    "hbkInt64",  "hbkReal"};
  return kind <= hbkReal ? names[kind] : "hbkUnknown";
}

// ---------------------------------------------------------------- writer

TdocBinaryWriter::TdocBinaryWriter(TStream *stream, IdocMessageSink *sink, bool objectReferencing, int bufferSize)
    : TdocUniformSerializationWriter(sink, false), FStream(stream),
      FOut(stream, bufferSize) {
  Report(1100, "Create", {std::string(objectReferencing ? "on" : "off")});
  FHeader = std::make_unique<TdocSerializationHeader>(1, 0, 0, 0, objectReferencing);
  WriteObject("Header", FHeader.get());
  FObjectReferencing = objectReferencing;
}

TdocBinaryWriter::~TdocBinaryWriter() = default;

void TdocBinaryWriter::Flush() { FOut.Flush(); }

void TdocBinaryWriter::WriteBytes(const void *data, size_t count) { FOut.Write(data, count); }

void TdocBinaryWriter::WriteInt32(int32_t v) {
  uint8_t b[4];
  PutLE32(b, static_cast<uint32_t>(v));
  WriteBytes(b, 4);
}

void TdocBinaryWriter::WriteLengthString(const std::string &s) {
  WriteInt32(static_cast<int32_t>(s.size()));
  WriteBytes(s.data(), s.size());
}

void TdocBinaryWriter::WriteBlock(uint8_t identifier, uint8_t kind, const std::string &name) {
  TdocHeaderBlock block;
  block.Identifier = identifier;
  block.Kind = kind;
  const uint8_t code = block.CodeByte();
  WriteBytes(&code, 1);
  if (identifier != hbiEndreadList) WriteLengthString(name);
}

void TdocBinaryWriter::WriteValueProperty(const std::string &name, uint8_t kind, const char *typeName,
                                          const void *payload, size_t size) {
  Report(1219, "WriteProperty", {name, std::string(typeName)});
  WriteBlock(hbiProperty, kind, name);
  WriteBytes(payload, size);
  Report(1220, "WriteProperty", {name, std::string(typeName)});
}

void TdocBinaryWriter::WriteValueElement(uint8_t kind, const char *typeName, const void *payload, size_t size) {
  Report(1221, "WriteElement", {std::string(typeName)});
  const std::string name = NextElementName();
  Report(1222, "WriteElement", {name});
  WriteBlock(hbiElement, kind, name);
  WriteBytes(payload, size);
  Report(1223, "WriteElement", {std::string(typeName)});
}

namespace {

// The stored blobs hold 8-bit text in code page 1252, as the administrations have always kept
// it; a character that code page cannot hold is written as '?', as the platform's own
// conversion did, so a calculation can always be saved.
std::vector<uint8_t> StringPayload(const std::string &text) {
  const std::string s = tl::Utf8ToCp1252(text);
  std::vector<uint8_t> p(4 + s.size());
  PutLE32(p.data(), static_cast<uint32_t>(s.size()));
  std::memcpy(p.data() + 4, s.data(), s.size());
  return p;
}

std::vector<uint8_t> WideStringPayload(const std::string &s) {
  const std::u16string w = tl::Utf8ToUtf16(s);
  std::vector<uint8_t> p(4 + 2 * w.size());
  PutLE32(p.data(), static_cast<uint32_t>(w.size()));
  for (size_t i = 0; i < w.size(); ++i) {
    p[4 + 2 * i] = static_cast<uint8_t>(w[i] & 0xFF);
    p[5 + 2 * i] = static_cast<uint8_t>(w[i] >> 8);
  }
  return p;
}

std::vector<uint8_t> Int32Payload(int32_t v) {
  std::vector<uint8_t> p(4);
  PutLE32(p.data(), static_cast<uint32_t>(v));
  return p;
}

std::vector<uint8_t> Int64Payload(int64_t v) {
  std::vector<uint8_t> p(8);
  PutLE64(p.data(), static_cast<uint64_t>(v));
  return p;
}

std::vector<uint8_t> RealPayload(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return Int64Payload(static_cast<int64_t>(bits));
}

} // namespace

void TdocBinaryWriter::WriteStringProperty(const std::string &name, const std::string &value) {
  auto p = StringPayload(value);
  WriteValueProperty(name, hbkString, sntString, p.data(), p.size());
}
void TdocBinaryWriter::WriteWideStringProperty(const std::string &name, const std::string &value) {
  auto p = WideStringPayload(value);
  WriteValueProperty(name, hbkWideString, sntWideString, p.data(), p.size());
}
void TdocBinaryWriter::WriteCharProperty(const std::string &name, char value) {
  WriteValueProperty(name, hbkChar, sntChar, &value, 1);
}
void TdocBinaryWriter::WriteBooleanProperty(const std::string &name, bool value) {
  const uint8_t b = value ? 1 : 0;
  WriteValueProperty(name, hbkBoolean, sntBoolean, &b, 1);
}
void TdocBinaryWriter::WriteEnumProperty(const std::string &name, int32_t value) {
  auto p = Int32Payload(value);
  WriteValueProperty(name, hbkInteger, sntEnumeration, p.data(), p.size());
}
void TdocBinaryWriter::WriteIntegerProperty(const std::string &name, int32_t value) {
  auto p = Int32Payload(value);
  WriteValueProperty(name, hbkInteger, sntInteger, p.data(), p.size());
}
void TdocBinaryWriter::WriteInt64Property(const std::string &name, int64_t value) {
  auto p = Int64Payload(value);
  WriteValueProperty(name, hbkInt64, sntInt64, p.data(), p.size());
}
void TdocBinaryWriter::WriteRealProperty(const std::string &name, double value) {
  auto p = RealPayload(value);
  WriteValueProperty(name, hbkReal, sntReal, p.data(), p.size());
}

void TdocBinaryWriter::WriteStringElement(const std::string &value) {
  auto p = StringPayload(value);
  WriteValueElement(hbkString, sntString, p.data(), p.size());
}
void TdocBinaryWriter::WriteWideStringElement(const std::string &value) {
  auto p = WideStringPayload(value);
  WriteValueElement(hbkWideString, sntWideString, p.data(), p.size());
}
void TdocBinaryWriter::WriteCharElement(char value) { WriteValueElement(hbkChar, sntChar, &value, 1); }
void TdocBinaryWriter::WriteBooleanElement(bool value) {
  const uint8_t b = value ? 1 : 0;
  WriteValueElement(hbkBoolean, sntBoolean, &b, 1);
}
void TdocBinaryWriter::WriteEnumElement(int32_t value) {
  auto p = Int32Payload(value);
  WriteValueElement(hbkInteger, sntEnumeration, p.data(), p.size());
}
void TdocBinaryWriter::WriteIntegerElement(int32_t value) {
  auto p = Int32Payload(value);
  WriteValueElement(hbkInteger, sntInteger, p.data(), p.size());
}
void TdocBinaryWriter::WriteInt64Element(int64_t value) {
  auto p = Int64Payload(value);
  WriteValueElement(hbkInt64, sntInt64, p.data(), p.size());
}
void TdocBinaryWriter::WriteRealElement(double value) {
  auto p = RealPayload(value);
  WriteValueElement(hbkReal, sntReal, p.data(), p.size());
}

void TdocBinaryWriter::WriteObjectToStream(const std::string &name, TObject *object, uint8_t identifier) {
  if (!object) {
    Report(1206, "WriteObject", {name});
    WriteBlock(identifier, hbkNilObject, name);
    return;
  }
  if (FObjectReferencing) {
    if (TdocObjectReference *ref = FReferences.FindByObject(object)) {
      Report(1207, "WriteObject", {name});
      WriteBlock(identifier, hbkReference, name);
      WriteInt32(ref->Id);
      return;
    }
  }
  const int32_t id = BeginObject(object);
  WriteBlock(identifier, hbkObject, name);
  if (FObjectReferencing) WriteInt32(id);
  WriteLengthString(object->ClassName());
  WriteObjectContent(name, object);
  EndObject(object);
}

void TdocBinaryWriter::WriteObject(const std::string &name, TObject *object) {
  Report(1205, "WriteObject", {name});
  WriteObjectToStream(name, object, hbiRoot);
  Report(1208, "WriteObject", {name});
}

void TdocBinaryWriter::WriteObjectProperty(const std::string &name, TObject *object) {
  Report(1219, "WriteObjectProperty", {name, std::string(sntObject)});
  WriteObjectToStream(name, object, hbiProperty);
  Report(1220, "WriteObjectProperty", {name, std::string(sntObject)});
}

void TdocBinaryWriter::WriteObjectElement(TObject *object) {
  Report(1221, "WriteObjectElement", {std::string(sntObject)});
  const std::string name = NextElementName();
  Report(1222, "WriteObjectElement", {name});
  WriteObjectToStream(name, object, hbiElement);
  Report(1223, "WriteObjectElement", {std::string(sntObject)});
}

void TdocBinaryWriter::BeginWriteList(const std::string &name) {
  Report(1241, "BeginWriteList", {name});
  FElementCounters.Push();
  WriteBlock(hbiBeginReadList, hbkNone, name);
  Report(1242, "BeginWriteList", {name});
}

void TdocBinaryWriter::EndWriteList() {
  Report(1243, "EndWriteList");
  WriteBlock(hbiEndreadList, hbkNone, std::string());
  FElementCounters.Pop();
  Report(1244, "EndWriteList");
}

// ---------------------------------------------------------------- reader

TdocBinaryReader::TdocBinaryReader(TStream *stream, IdocMessageSink *sink, int bufferSize)
    : TdocUniformSerializationReader(sink), FStream(stream), FBuffer(static_cast<size_t>(std::max(bufferSize, 16))) {
  FHeader = ReadSerializationHeader();
}

TdocBinaryReader::~TdocBinaryReader() = default;

void TdocBinaryReader::ReadBytes(void *data, size_t count) {
  auto *p = static_cast<uint8_t *>(data);
  while (count > 0) {
    if (FBufferPos == FBufferFill) {
      const int64_t got = FStream->Read(FBuffer.data(), static_cast<int64_t>(FBuffer.size()));
      FBufferPos = 0;
      FBufferFill = got > 0 ? static_cast<size_t>(got) : 0;
      if (FBufferFill == 0)
        throw EReadError(Format("No more bytes could read from the stream, %d bytes were expected still to be read.",
                                {static_cast<long long>(count)}));
    }
    const size_t n = std::min(count, FBufferFill - FBufferPos);
    std::memcpy(p, FBuffer.data() + FBufferPos, n);
    FBufferPos += n;
    p += n;
    count -= n;
  }
}

int32_t TdocBinaryReader::ReadInt32() {
  uint8_t b[4];
  ReadBytes(b, 4);
  return static_cast<int32_t>(GetLE32(b));
}

std::string TdocBinaryReader::ReadLengthString() {
  const int32_t n = ReadInt32();
  if (n < 0) throw EdocSerializationError(Format("Damaged object stream: negative text length %d.", {n}));
  // Taken in pieces, so that a damaged length fails at the end of the stream instead of
  // claiming the memory it announces.
  std::string s;
  size_t left = static_cast<size_t>(n);
  char chunk[4096];
  while (left > 0) {
    const size_t k = std::min(left, sizeof chunk);
    ReadBytes(chunk, k);
    s.append(chunk, k);
    left -= k;
  }
  return s;
}

std::string TdocBinaryReader::ReadStringPayload() { return tl::Cp1252ToUtf8(ReadLengthString()); }

std::string TdocBinaryReader::ReadWideStringPayload() {
  const int32_t n = ReadInt32();
  if (n < 0) throw EdocSerializationError(Format("Damaged object stream: negative text length %d.", {n}));
  std::u16string w;
  for (int32_t i = 0; i < n; ++i) {
    uint8_t b[2];
    ReadBytes(b, 2);
    w.push_back(static_cast<char16_t>(b[0] | (b[1] << 8)));
  }
  return tl::Utf16ToUtf8(w);
}

void TdocBinaryReader::ReadHeaderBlock() {
  if (FBlockPending) {
    FBlockPending = false;
    return;
  }
  uint8_t code;
  ReadBytes(&code, 1);
  if (!FBlock.DecodeCodeByte(code))
    throw EdocSerializationError(Format("Damaged object stream: %d is no block code.", {static_cast<int>(code)}));
  FBlock.Name = FBlock.Identifier == hbiEndreadList ? std::string() : ReadLengthString();
}

bool TdocBinaryReader::CheckName(const std::string &expected, const char *operation) {
  if (FBlock.Name == expected) return true;
  Report(3540, operation, {FBlock.Name, expected});
  return false;
}

bool TdocBinaryReader::CheckId(uint8_t expected, const char *operation) {
  if (FBlock.Identifier == expected) return true;
  Report(3544, operation,
         {TdocHeaderBlock::IdentifierName(FBlock.Identifier), TdocHeaderBlock::IdentifierName(expected)});
  return false;
}

bool TdocBinaryReader::CheckKind(uint8_t expected, const char *operation) {
  if (FBlock.Kind == expected) return true;
  Report(3546, operation, {TdocHeaderBlock::KindName(FBlock.Kind), TdocHeaderBlock::KindName(expected)});
  return false;
}

bool TdocBinaryReader::ReadValueBlock(const std::string &name, uint8_t identifier, uint8_t kind, const char *operation) {
  ReadHeaderBlock();
  return CheckName(name, operation) && CheckId(identifier, operation) && CheckKind(kind, operation);
}

#define TL_BINARY_READ_PROPERTY(Method, Type, Kind, TypeName, Payload, Default)                \
  Type TdocBinaryReader::Method(const std::string &name) {                                     \
    Report(3119, #Method, {name, std::string(TypeName)});                                      \
    Type result = Default;                                                                     \
    if (ReadValueBlock(name, hbiProperty, Kind, #Method)) result = Payload;                    \
    Report(3120, #Method, {name, std::string(TypeName)});                                      \
    return result;                                                                             \
  }

#define TL_BINARY_READ_ELEMENT(Method, Type, Kind, TypeName, Payload, Default)                 \
  Type TdocBinaryReader::Method() {                                                            \
    Report(3121, #Method, {std::string(TypeName)});                                            \
    const std::string name = FElementCounters.IsEmpty() ? std::string("elt_0") : FElementCounters.TopName(); \
    Type result = Default;                                                                     \
    if (ReadValueBlock(name, hbiElement, Kind, #Method)) result = Payload;                     \
    if (!FElementCounters.IsEmpty()) FElementCounters.Increment();                             \
    Report(3123, #Method, {std::string(TypeName)});                                            \
    return result;                                                                             \
  }

TL_BINARY_READ_PROPERTY(ReadStringProperty, std::string, hbkString, sntString, ReadStringPayload(), std::string())
TL_BINARY_READ_PROPERTY(ReadWideStringProperty, std::string, hbkWideString, sntWideString, ReadWideStringPayload(),
                        std::string())
TL_BINARY_READ_PROPERTY(ReadCharProperty, char, hbkChar, sntChar, ReadPod<char>(), '\0')
TL_BINARY_READ_PROPERTY(ReadBooleanProperty, bool, hbkBoolean, sntBoolean, ReadPod<uint8_t>() != 0, false)
TL_BINARY_READ_PROPERTY(ReadEnumProperty, int32_t, hbkInteger, sntEnumeration, ReadInt32(), 0)
TL_BINARY_READ_PROPERTY(ReadIntegerProperty, int32_t, hbkInteger, sntInteger, ReadInt32(), 0)
TL_BINARY_READ_PROPERTY(ReadInt64Property, int64_t, hbkInt64, sntInt64,
                        static_cast<int64_t>(GetLE64(ReadPod<std::array<uint8_t, 8>>().data())), 0)
TL_BINARY_READ_PROPERTY(ReadRealProperty, double, hbkReal, sntReal,
                        std::bit_cast<double>(GetLE64(ReadPod<std::array<uint8_t, 8>>().data())), 0.0)

TL_BINARY_READ_ELEMENT(ReadStringElement, std::string, hbkString, sntString, ReadStringPayload(), std::string())
TL_BINARY_READ_ELEMENT(ReadWideStringElement, std::string, hbkWideString, sntWideString, ReadWideStringPayload(),
                       std::string())
TL_BINARY_READ_ELEMENT(ReadCharElement, char, hbkChar, sntChar, ReadPod<char>(), '\0')
TL_BINARY_READ_ELEMENT(ReadBooleanElement, bool, hbkBoolean, sntBoolean, ReadPod<uint8_t>() != 0, false)
TL_BINARY_READ_ELEMENT(ReadEnumElement, int32_t, hbkInteger, sntEnumeration, ReadInt32(), 0)
TL_BINARY_READ_ELEMENT(ReadIntegerElement, int32_t, hbkInteger, sntInteger, ReadInt32(), 0)
TL_BINARY_READ_ELEMENT(ReadInt64Element, int64_t, hbkInt64, sntInt64,
                       static_cast<int64_t>(GetLE64(ReadPod<std::array<uint8_t, 8>>().data())), 0)
TL_BINARY_READ_ELEMENT(ReadRealElement, double, hbkReal, sntReal,
                       std::bit_cast<double>(GetLE64(ReadPod<std::array<uint8_t, 8>>().data())), 0.0)

#undef TL_BINARY_READ_PROPERTY
#undef TL_BINARY_READ_ELEMENT

TObject *TdocBinaryReader::ReadObjectFromStream(const std::string &name, uint8_t identifier) {
  ReadHeaderBlock();
  if (!CheckName(name, "ReadObject") || !CheckId(identifier, "ReadObject")) return nullptr;
  switch (FBlock.Kind) {
  case hbkNilObject: Report(3106, "ReadObject", {name}); return nullptr;
  case hbkReference:
    if (!FObjectReferencing) return nullptr;
    Report(3107, "ReadObject", {name});
    return ResolveReference(name, ReadInt32());
  case hbkObject: {
    const int32_t id = FObjectReferencing ? ReadInt32() : -1;
    const std::string className = ReadLengthString();
    return CreateAndReadContent(name, className, id);
  }
  default: return nullptr;
  }
}

TObject *TdocBinaryReader::ReadObject(const std::string &name) {
  Report(3105, "ReadObject", {name});
  TObject *result = GuardTopLevel([&] { return ReadObjectFromStream(name, hbiRoot); });
  Report(3108, "ReadObject", {name});
  return result;
}

TObject *TdocBinaryReader::ReadObjectProperty(const std::string &name) {
  Report(3119, "ReadObjectProperty", {name, std::string(sntObject)});
  TObject *result = ReadObjectFromStream(name, hbiProperty);
  Report(3120, "ReadObjectProperty", {name, std::string(sntObject)});
  return result;
}

TObject *TdocBinaryReader::ReadObjectElement() {
  Report(3121, "ReadObjectElement", {std::string(sntObject)});
  const std::string name = FElementCounters.IsEmpty() ? std::string("elt_0") : FElementCounters.TopName();
  Report(3122, "ReadObjectElement", {name});
  TObject *result = ReadObjectFromStream(name, hbiElement);
  if (!FElementCounters.IsEmpty()) FElementCounters.Increment();
  Report(3123, "ReadObjectElement", {std::string(sntObject)});
  return result;
}

void TdocBinaryReader::BeginReadList(const std::string &name) {
  ReadHeaderBlock();
  CheckName(name, "BeginReadList");
  CheckId(hbiBeginReadList, "BeginReadList");
  FElementCounters.Push();
}

bool TdocBinaryReader::EndOfList() {
  ReadHeaderBlock();
  if (FBlock.Identifier == hbiEndreadList) {
    if (!FElementCounters.IsEmpty()) FElementCounters.Pop();
    return true;
  }
  FBlockPending = true;
  return false;
}
