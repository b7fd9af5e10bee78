#pragma once
// Streams: the byte stream base and its file, memory, string and byte-array kinds.
// Integers are read and written little-endian, as the files of the platform have them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Classes.h"

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// File modes. The share flags become advisory locks: fmShareExclusive fails while anyone else
// holds the file with a share flag, fmShareDenyWrite (and fmShareDenyRead) let others read with
// the same flag but keep an exclusive opener out, fmShareDenyNone and fmShareCompat take no lock.
// Another program instance, or another stream in this one, sees the lock.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
  TL_CLASS(TStream, TObject)
public:
  // Read and Write move as many bytes as they can and return that number.
  virtual int64_t Read(void *buffer, int64_t count) = 0;
  virtual int64_t Write(const void *buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() const;
  void SetPosition(int64_t pos);
  virtual int64_t Size() const;
  virtual void SetSize(int64_t size);

  // All or nothing: EReadError "Stream read error" / EWriteError "Stream write error".
  void ReadBuffer(void *buffer, int64_t count);
  void WriteBuffer(const void *buffer, int64_t count);
  // Copies count bytes from the source's position; count 0 copies the whole source from its start.
  int64_t CopyFrom(TStream &source, int64_t count);

  uint8_t ReadByte();
  int16_t ReadInt16();
  uint16_t ReadUInt16();
  int32_t ReadInt32();
  uint32_t ReadUInt32();
  int64_t ReadInt64();
  double ReadDouble();
  bool ReadBoolean();
  void WriteByte(uint8_t v);
  void WriteInt16(int16_t v);
  void WriteUInt16(uint16_t v);
  void WriteInt32(int32_t v);
  void WriteUInt32(uint32_t v);
  void WriteInt64(int64_t v);
  void WriteDouble(double v);
  void WriteBoolean(bool v);
  // Raw bytes.
  std::string ReadString(int64_t count);
  void WriteString(std::string_view s);
  // A 32-bit length followed by the bytes.
  std::string ReadLengthString();
  void WriteLengthString(std::string_view s);
  // From the position to the end.
  std::string ReadRest();
};

class THandleStream : public TStream {
  TL_CLASS(THandleStream, TStream)
public:
  explicit THandleStream(int handle) : FHandle(handle) {}
  int Handle() const { return FHandle; }
  int64_t Read(void *buffer, int64_t count) override;
  int64_t Write(const void *buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t size) override;

protected:
  int FHandle = -1;
};

// EFCreateError "Cannot create file \"%s\". %s" / EFOpenError "Cannot open file \"%s\". %s".
class TFileStream : public THandleStream {
  TL_CLASS(TFileStream, THandleStream)
public:
  TFileStream(const std::string &fileName, uint16_t mode, uint32_t rights = 0);
  ~TFileStream() override;
  const std::string &FileName() const { return FFileName; }
  // Pushes written data to the disk.
  void Flush();

private:
  std::string FFileName;
};

class TCustomMemoryStream : public TStream {
  TL_CLASS(TCustomMemoryStream, TStream)
public:
  int64_t Read(void *buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() const override { return static_cast<int64_t>(FData.size()); }
  char *Memory() { return FData.data(); }
  const char *Memory() const { return FData.data(); }
  void SaveToStream(TStream &stream) const;
  void SaveToFile(const std::string &fileName) const;

protected:
  std::vector<char> FData;
  int64_t FPos = 0;
};

class TMemoryStream : public TCustomMemoryStream {
  TL_CLASS(TMemoryStream, TCustomMemoryStream)
public:
  TMemoryStream() = default;
  int64_t Write(const void *buffer, int64_t count) override;
  void SetSize(int64_t size) override;
  void Clear();
  void LoadFromStream(TStream &stream);
  void LoadFromFile(const std::string &fileName);
};

class TBytesStream : public TMemoryStream {
  TL_CLASS(TBytesStream, TMemoryStream)
public:
  TBytesStream() = default;
  explicit TBytesStream(const std::vector<uint8_t> &bytes);
  std::vector<uint8_t> Bytes() const;
};

// A memory stream whose bytes are a string (UTF-8 unless the writer put something else in).
class TStringStream : public TMemoryStream {
  TL_CLASS(TStringStream, TMemoryStream)
public:
  TStringStream() = default;
  explicit TStringStream(std::string_view s);
  std::string DataString() const { return std::string(FData.begin(), FData.end()); }
};
