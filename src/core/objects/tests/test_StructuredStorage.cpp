// Structured-storage files: a file made by hand from the format's description reads, and the
// stream helpers tell the user about failures and lose nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "core/objects/AlgFiles.h"
#include "core/objects/StructuredStorage.h"

namespace {

// A folder of this test run, removed when the run ends.
struct TempFolder {
  std::filesystem::path Dir =
      std::filesystem::temp_directory_path() / ("tl-storage-" + std::to_string(::getpid()));
  TempFolder() { std::filesystem::create_directories(Dir); }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

std::string TempPath(const std::string &name) {
  static TempFolder folder;
  return (folder.Dir / name).string();
}

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put16(std::string &b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string &b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v));
  Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// A directory entry written field by field.
void Entry(std::string &b, size_t at, const std::u16string &name, uint8_t type, uint32_t left, uint32_t right,
           uint32_t child, uint32_t start, uint32_t size) {
  for (size_t i = 0; i < name.size(); ++i) Put16(b, at + 2 * i, name[i]);
  Put16(b, at + 64, static_cast<uint16_t>(2 * (name.size() + 1)));
  b[at + 66] = static_cast<char>(type);
  b[at + 67] = 1;
  Put32(b, at + 68, left);
  Put32(b, at + 72, right);
  Put32(b, at + 76, child);
  Put32(b, at + 116, start);
  Put32(b, at + 120, size);
}

// Header, FAT in sector 0, directory in 1, mini FAT in 2, mini stream in 3: the root holds
// "Version" ("1.0") with "Data" ("Hello") as its left sibling.
std::string HandMadeFile() {
  const uint32_t end = 0xFFFFFFFE, none = 0xFFFFFFFF;
  std::string b(5 * 512, '\0');
  const unsigned char sig[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<char>(sig[i]);
  Put16(b, 24, 0x3E);
  Put16(b, 26, 3);
  Put16(b, 28, 0xFFFE);
  Put16(b, 30, 9);
  Put16(b, 32, 6);
  Put32(b, 44, 1);
  Put32(b, 48, 1);
  Put32(b, 56, 4096);
  Put32(b, 60, 2);
  Put32(b, 64, 1);
  Put32(b, 68, end);
  for (int i = 0; i < 109; ++i) Put32(b, 76 + 4 * i, i == 0 ? 0 : none);
  const size_t fat = 512, dir = 1024, miniFat = 1536, mini = 2048;
  for (int i = 0; i < 128; ++i) Put32(b, fat + 4 * i, none);
  Put32(b, fat, 0xFFFFFFFD);
  Put32(b, fat + 4, end);
  Put32(b, fat + 8, end);
  Put32(b, fat + 12, end);
  Entry(b, dir, u"Root Entry", 5, none, none, 2, 3, 128);
  Entry(b, dir + 128, u"Data", 2, none, none, none, 1, 5);
  Entry(b, dir + 256, u"Version", 2, 1, none, none, 0, 3);
  for (int i = 0; i < 3; ++i) Put32(b, dir + 384 + 68 + 4 * i, none);
  for (int i = 0; i < 128; ++i) Put32(b, miniFat + 4 * i, i < 2 ? end : none);
  b.replace(mini, 3, "1.0");
  b.replace(mini + 64, 5, "Hello");
  return b;
}

struct MessageRecorder {
  std::vector<std::string> Texts;
  MessageRecorder() {
    tl::SetUtilityMessageBox([this](const std::string &, const std::string &text) { Texts.push_back(text); });
  }
  ~MessageRecorder() { tl::SetUtilityMessageBox(nullptr); }
};

} // namespace

TEST(StorageStreamText, HandMadeFileReads) {
  const std::string path = TempPath("hand.stg");
  {
    std::ofstream out(path, std::ios::binary);
    const std::string image = HandMadeFile();
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
  }
  auto s = TStructuredStorage::Open(path);
  EXPECT_EQ(ReadStorageStream(s.get(), "Version"), "1.0");
  EXPECT_EQ(ReadStorageStream(s.get(), "Data"), "Hello");
  EXPECT_EQ(s->StreamNames().size(), 2u);
}

TEST(StorageStreamText, WriteReplacesAndKeepsTheRest) {
  const std::string path = TempPath("doc.stg");
  {
    std::ofstream out(path, std::ios::binary);
    const std::string image = HandMadeFile();
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
  }
  auto s = TStructuredStorage::Open(path);
  TStringList lines;
  lines.Add("2.0");
  lines.Add("regel twee");
  MessageRecorder messages;
  EXPECT_TRUE(WriteStorageStream(s.get(), "Version", lines));
  auto r = TStructuredStorage::Open(path);
  EXPECT_EQ(ReadStorageStream(r.get(), "Version"), lines.Text());
  EXPECT_EQ(ReadStorageStream(r.get(), "Data"), "Hello");
  EXPECT_TRUE(messages.Texts.empty());
}

TEST(StorageStreamText, FailuresAreToldAndLoseNothing) {
  const std::string path = TempPath("fail.stg");
  auto s = TStructuredStorage::Create(path);
  TStringList lines;
  lines.Add("x");
  MessageRecorder messages;
  ASSERT_TRUE(WriteStorageStream(s.get(), "Keep", lines));
  const std::string before = ReadFile(path);
  EXPECT_FALSE(WriteStorageStream(s.get(), "A name far longer than thirty-one characters", lines));
  EXPECT_FALSE(WriteStorageStream(s.get(), "bad/name", lines));
  EXPECT_EQ(ReadStorageStream(s.get(), "Missing"), "");
  ASSERT_EQ(messages.Texts.size(), 3u);
  EXPECT_EQ(messages.Texts[2], "Failed opening stream Missing");
  EXPECT_EQ(ReadFile(path), before);
}
