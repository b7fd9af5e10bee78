#include <gtest/gtest.h>

#include "platform/rtl/tests/RtlTestSupport.h"

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"

namespace {
using TempDir = tl::test::TempDirectory;
} // namespace

TEST(StreamIntegers, LittleEndianOnTheWire) {
  TMemoryStream m;
  m.WriteInt32(0x01020304);
  m.WriteInt16(-2);
  m.WriteInt64(-1);
  m.WriteDouble(1.5);
  m.WriteBoolean(true);
  m.WriteLengthString("ab");
  EXPECT_EQ(m.Size(), 4 + 2 + 8 + 8 + 1 + 4 + 2);
  EXPECT_EQ(std::string(m.Memory(), 6), std::string("\x04\x03\x02\x01\xFE\xFF", 6));
  m.SetPosition(0);
  EXPECT_EQ(m.ReadInt32(), 0x01020304);
  EXPECT_EQ(m.ReadInt16(), -2);
  EXPECT_EQ(m.ReadInt64(), -1);
  EXPECT_DOUBLE_EQ(m.ReadDouble(), 1.5);
  EXPECT_TRUE(m.ReadBoolean());
  EXPECT_EQ(m.ReadLengthString(), "ab");
  try {
    m.ReadInt32();
    FAIL();
  } catch (const EReadError &e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
}

TEST(StreamIntegers, DamagedLengthIsAReadError) {
  TMemoryStream m;
  m.WriteInt32(1000000);
  m.WriteString("short");
  m.SetPosition(0);
  EXPECT_THROW(m.ReadLengthString(), EReadError);
}

TEST(MemoryStreams, SeekSizeAndOverwrite) {
  TMemoryStream m;
  m.WriteString("hello world");
  m.Seek(-5, soEnd);
  m.WriteString("there");
  EXPECT_EQ(std::string(m.Memory(), static_cast<size_t>(m.Size())), "hello there");
  m.SetSize(5);
  EXPECT_EQ(m.Position(), 5);
  m.Seek(10, soBeginning);
  m.WriteByte('!');
  EXPECT_EQ(m.Size(), 11);
  EXPECT_EQ(m.Memory()[7], '\0'); // the gap is zeros
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  char buf[4];
  EXPECT_EQ(m.Read(buf, 4), 0);
}

TEST(StringStreams, DataStringAndCopyFrom) {
  TStringStream s("abcdef");
  EXPECT_EQ(s.DataString(), "abcdef");
  s.SetPosition(2);
  EXPECT_EQ(s.ReadString(2), "cd");
  TStringStream target;
  target.CopyFrom(s, 0); // 0: the whole source
  EXPECT_EQ(target.DataString(), "abcdef");
  s.SetPosition(1);
  TStringStream part;
  part.CopyFrom(s, 3);
  EXPECT_EQ(part.DataString(), "bcd");
  EXPECT_THROW(part.CopyFrom(s, 10), EReadError);
  TBytesStream b({1, 2, 3});
  EXPECT_EQ(b.Size(), 3);
  b.SetPosition(3);
  b.WriteByte(4);
  EXPECT_EQ(b.Bytes(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(FileStreams, ModesAndErrors) {
  TempDir dir;
  std::string f = dir.File("data.bin");
  {
    TFileStream w(f, fmCreate);
    w.WriteInt32(7);
    w.WriteString("xyz");
  }
  {
    TFileStream r(f, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(r.Size(), 7);
    EXPECT_EQ(r.ReadInt32(), 7);
    EXPECT_EQ(r.ReadRest(), "xyz");
    EXPECT_THROW(r.WriteInt32(1), EWriteError); // opened for reading only
  }
  {
    TFileStream rw(f, fmOpenReadWrite);
    rw.Seek(0, soEnd);
    rw.WriteString("!");
    rw.SetPosition(4);
    EXPECT_EQ(rw.ReadRest(), "xyz!");
    rw.SetSize(4);
  }
  EXPECT_EQ(FileSize(f), 4);
  std::string missing = dir.File("nope/missing.bin");
  try {
    TFileStream r(missing, fmOpenRead);
    FAIL();
  } catch (const EFOpenError &e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + missing + "\". No such file or directory");
  }
  try {
    TFileStream w(missing, fmCreate);
    FAIL();
  } catch (const EFCreateError &e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + missing + "\". ", 0), 0u);
  }
  EXPECT_THROW(TFileStream(dir.Path, fmOpenRead), EFOpenError); // a folder is no file
  TMemoryStream m;
  m.LoadFromFile(f);
  EXPECT_EQ(m.Size(), 4);
  EXPECT_EQ(m.Position(), 0);
  m.Seek(0, soEnd);
  m.WriteString("more");
  m.SaveToFile(dir.File("copy.bin"));
  EXPECT_EQ(FileSize(dir.File("copy.bin")), 8);
}

TEST(FileStreams, ShareFlagsKeepOthersOut) {
  TempDir dir;
  std::string f = dir.File("log.txt");
  {
    TFileStream writer(f, fmCreate | fmShareExclusive);
    writer.WriteString("in use");
    try {
      TFileStream other(f, fmOpenRead | fmShareDenyWrite);
      FAIL();
    } catch (const EFOpenError &e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + f +
                                           "\". The process cannot access the file because it is being used by another process");
    }
    EXPECT_THROW(TFileStream(f, fmCreate), EFCreateError);
    TFileStream free(f, fmOpenRead | fmShareDenyNone); // asks for no lock, gets in
    EXPECT_EQ(free.ReadRest(), "in use");               // and the failed create emptied nothing
  }
  TFileStream r1(f, fmOpenRead | fmShareDenyWrite);
  TFileStream r2(f, fmOpenRead | fmShareDenyWrite); // readers share
  EXPECT_THROW(TFileStream(f, fmOpenReadWrite | fmShareExclusive), EFOpenError);
}
