#include "platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_CLASS(TStream, TObject)
TL_IMPLEMENT_CLASS(THandleStream, TStream)
TL_IMPLEMENT_CLASS(TFileStream, THandleStream)
TL_IMPLEMENT_CLASS(TCustomMemoryStream, TStream)
TL_IMPLEMENT_CREATABLE(TMemoryStream, TCustomMemoryStream)
TL_IMPLEMENT_CREATABLE(TBytesStream, TMemoryStream)
TL_IMPLEMENT_CREATABLE(TStringStream, TMemoryStream)

// ---------------------------------------------------------------- TStream

int64_t TStream::Position() const { return const_cast<TStream *>(this)->Seek(0, soCurrent); }

void TStream::SetPosition(int64_t pos) { Seek(pos, soBeginning); }

int64_t TStream::Size() const {
  auto *self = const_cast<TStream *>(this);
  int64_t pos = self->Seek(0, soCurrent);
  int64_t size = self->Seek(0, soEnd);
  self->Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void *buffer, int64_t count) {
  char *p = static_cast<char *>(buffer);
  while (count > 0) {
    int64_t n = Read(p, count);
    if (n <= 0) throw EReadError("Stream read error");
    p += n;
    count -= n;
  }
}

void TStream::WriteBuffer(const void *buffer, int64_t count) {
  const char *p = static_cast<const char *>(buffer);
  while (count > 0) {
    int64_t n = Write(p, count);
    if (n <= 0) throw EWriteError("Stream write error");
    p += n;
    count -= n;
  }
}

int64_t TStream::CopyFrom(TStream &source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  int64_t total = count;
  char buf[65536];
  while (count > 0) {
    int64_t n = std::min<int64_t>(count, sizeof buf);
    source.ReadBuffer(buf, n);
    WriteBuffer(buf, n);
    count -= n;
  }
  return total;
}

namespace {
template <class T> T ReadLE(TStream &s) {
  unsigned char b[sizeof(T)];
  s.ReadBuffer(b, sizeof(T));
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(b[i]) << (8 * i);
  T r;
  if constexpr (sizeof(T) == 8) {
    std::memcpy(&r, &v, 8);
  } else {
    using U = std::conditional_t<sizeof(T) == 4, uint32_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>;
    U u = static_cast<U>(v);
    std::memcpy(&r, &u, sizeof(T));
  }
  return r;
}

template <class T> void WriteLE(TStream &s, T value) {
  uint64_t v = 0;
  std::memcpy(&v, &value, sizeof(T));
  unsigned char b[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  s.WriteBuffer(b, sizeof(T));
}
} // namespace

uint8_t TStream::ReadByte() { return ReadLE<uint8_t>(*this); }
int16_t TStream::ReadInt16() { return ReadLE<int16_t>(*this); }
uint16_t TStream::ReadUInt16() { return ReadLE<uint16_t>(*this); }
int32_t TStream::ReadInt32() { return ReadLE<int32_t>(*this); }
uint32_t TStream::ReadUInt32() { return ReadLE<uint32_t>(*this); }
int64_t TStream::ReadInt64() { return ReadLE<int64_t>(*this); }
double TStream::ReadDouble() { return ReadLE<double>(*this); }
bool TStream::ReadBoolean() { return ReadByte() != 0; }
void TStream::WriteByte(uint8_t v) { WriteLE(*this, v); }
void TStream::WriteInt16(int16_t v) { WriteLE(*this, v); }
void TStream::WriteUInt16(uint16_t v) { WriteLE(*this, v); }
void TStream::WriteInt32(int32_t v) { WriteLE(*this, v); }
void TStream::WriteUInt32(uint32_t v) { WriteLE(*this, v); }
void TStream::WriteInt64(int64_t v) { WriteLE(*this, v); }
void TStream::WriteDouble(double v) { WriteLE(*this, v); }
void TStream::WriteBoolean(bool v) { WriteByte(v ? 1 : 0); }

std::string TStream::ReadString(int64_t count) {
  if (count < 0) throw EReadError("Stream read error");
  std::string s(static_cast<size_t>(count), '\0');
  if (count > 0) ReadBuffer(s.data(), count);
  return s;
}

void TStream::WriteString(std::string_view s) {
  if (!s.empty()) WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
}

std::string TStream::ReadLengthString() {
  int32_t n = ReadInt32();
  // A length beyond what is left is a damaged stream, not a reason to allocate gigabytes.
  if (n < 0 || n > Size() - Position()) throw EReadError("Stream read error");
  return ReadString(n);
}

void TStream::WriteLengthString(std::string_view s) {
  WriteInt32(static_cast<int32_t>(s.size()));
  WriteString(s);
}

std::string TStream::ReadRest() {
  std::string r;
  char buf[65536];
  while (true) {
    int64_t n = Read(buf, sizeof buf);
    if (n <= 0) break;
    r.append(buf, static_cast<size_t>(n));
  }
  return r;
}

// ---------------------------------------------------------------- handle and file streams

int64_t THandleStream::Read(void *buffer, int64_t count) {
  if (count <= 0) return 0;
  while (true) {
    ssize_t n = ::read(FHandle, buffer, static_cast<size_t>(count));
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? 0 : n;
  }
}

int64_t THandleStream::Write(const void *buffer, int64_t count) {
  if (count <= 0) return 0;
  while (true) {
    ssize_t n = ::write(FHandle, buffer, static_cast<size_t>(count));
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? 0 : n;
  }
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(FHandle, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

void THandleStream::SetSize(int64_t size) {
  int64_t pos = Position();
  if (::ftruncate(FHandle, static_cast<off_t>(size)) != 0) throw EStreamError("Stream size cannot be changed: " + SysErrorMessage(errno));
  if (pos > size) Seek(size, soBeginning);
}

TFileStream::TFileStream(const std::string &fileName, uint16_t mode, uint32_t rights)
    : THandleStream(-1), FFileName(fileName) {
  uint16_t share = mode & 0x00F0;
  auto lockOrFail = [&](bool creating) {
    int op = share == fmShareExclusive ? LOCK_EX : (share == fmShareDenyWrite || share == fmShareDenyRead) ? LOCK_SH : 0;
    if (op == 0) return;
    if (::flock(FHandle, op | LOCK_NB) != 0) {
      ::close(FHandle);
      FHandle = -1;
      std::string msg = "\"" + fileName +
                        "\". The process cannot access the file because it is being used by another process";
      if (creating) throw EFCreateError("Cannot create file " + msg);
      throw EFOpenError("Cannot open file " + msg);
    }
  };
  if ((mode & fmCreate) == fmCreate) {
    // Opened without truncating first, so that a file someone holds locked is not emptied.
    FHandle = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, rights ? rights : 0666);
    if (FHandle < 0)
      throw EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(errno));
    if (share == fmShareCompat) share = fmShareExclusive; // creating a file is exclusive
    lockOrFail(true);
    if (::ftruncate(FHandle, 0) != 0) {
      int e = errno;
      ::close(FHandle);
      FHandle = -1;
      throw EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(e));
    }
    return;
  }
  int flags = O_CLOEXEC;
  switch (mode & 3) {
  case fmOpenWrite: flags |= O_WRONLY; break;
  case fmOpenReadWrite: flags |= O_RDWR; break;
  default: flags |= O_RDONLY; break;
  }
  FHandle = ::open(fileName.c_str(), flags);
  if (FHandle >= 0) {
    struct stat st;
    if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(FHandle);
      FHandle = -1;
      errno = EISDIR;
    }
  }
  if (FHandle < 0) throw EFOpenError("Cannot open file \"" + fileName + "\". " + SysErrorMessage(errno));
  lockOrFail(false);
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

void TFileStream::Flush() {
  if (::fsync(FHandle) != 0) throw EWriteError("Stream write error: " + SysErrorMessage(errno));
}

// ---------------------------------------------------------------- memory streams

int64_t TCustomMemoryStream::Read(void *buffer, int64_t count) {
  if (count <= 0 || FPos >= static_cast<int64_t>(FData.size())) return 0;
  int64_t n = std::min<int64_t>(count, static_cast<int64_t>(FData.size()) - FPos);
  std::memcpy(buffer, FData.data() + FPos, static_cast<size_t>(n));
  FPos += n;
  return n;
}

int64_t TCustomMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPos : static_cast<int64_t>(FData.size());
  int64_t p = base + offset;
  if (p < 0) p = 0;
  FPos = p;
  return FPos;
}

void TCustomMemoryStream::SaveToStream(TStream &stream) const {
  if (!FData.empty()) stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TCustomMemoryStream::SaveToFile(const std::string &fileName) const {
  TFileStream f(fileName, fmCreate);
  SaveToStream(f);
}

int64_t TMemoryStream::Write(const void *buffer, int64_t count) {
  if (count <= 0) return 0;
  if (FPos + count > static_cast<int64_t>(FData.size())) FData.resize(static_cast<size_t>(FPos + count));
  std::memcpy(FData.data() + FPos, buffer, static_cast<size_t>(count));
  FPos += count;
  return count;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) size = 0;
  FData.resize(static_cast<size_t>(size));
  if (FPos > size) FPos = size;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPos = 0;
}

void TMemoryStream::LoadFromStream(TStream &stream) {
  stream.SetPosition(0);
  int64_t n = stream.Size();
  FData.resize(static_cast<size_t>(n));
  if (n > 0) stream.ReadBuffer(FData.data(), n);
  FPos = 0;
}

void TMemoryStream::LoadFromFile(const std::string &fileName) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

TBytesStream::TBytesStream(const std::vector<uint8_t> &bytes) { FData.assign(bytes.begin(), bytes.end()); }

std::vector<uint8_t> TBytesStream::Bytes() const { return std::vector<uint8_t>(FData.begin(), FData.end()); }

TStringStream::TStringStream(std::string_view s) { FData.assign(s.begin(), s.end()); }
