#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/storage/StructuredStorage.h"

namespace {

std::string Folder() {
  static const std::string dir = [] {
    std::string base = std::filesystem::temp_directory_path().string() + "/tl-storage-XXXXXX";
    if (!::mkdtemp(base.data())) throw std::runtime_error("no temporary folder");
    return base;
  }();
  return dir;
}

std::string ReadFile(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
void WriteFile(const std::string &path, const std::string &bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// Text, binary bytes with zeros, an empty stream and one large enough for the big sectors.
std::string Binary(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 31 + 7) % 256);
  return s;
}

} // namespace

TEST(StructuredStorage, StreamsComeBackByteForByteInTheirOrder) {
  const std::string path = Folder() + "/round.dat";
  const std::vector<std::pair<std::string, std::string>> streams = {
      {"Version", "2.0\r\n"},
      {"Report", Binary(9000)},
      {"Description_img", std::string("\0\1\2\0", 4)},
      {"Filters", ""},
      {"flt_sel_Medewerker", "SEL_TYPE, SEL_REFERENCE\r\n1\r\nMedewerker\r\n"}};
  {
    auto out = TStructuredStorage::Create(path);
    for (auto &[name, bytes] : streams) out->WriteStream(name, bytes);
    out->WriteStream("Version", "2.0\r\n"); // replaced, not doubled
    out->Commit();
  }
  auto in = TStructuredStorage::Open(path);
  std::vector<std::string> names;
  for (auto &s : streams) names.push_back(s.first);
  EXPECT_EQ(in->StreamNames().size(), names.size());
  for (auto &[name, bytes] : streams) {
    std::string read = "untouched";
    ASSERT_TRUE(in->ReadStream(name, read)) << name;
    EXPECT_EQ(read, bytes) << name;
  }
  std::string none = "untouched";
  EXPECT_FALSE(in->ReadStream("version", none)); // names are case-sensitive
  EXPECT_EQ(none, "untouched");
  EXPECT_FALSE(in->StreamExists("SQL"));
}

TEST(StructuredStorage, FilesOfAnotherKindOrDamagedAreRefusedWithTheirReason) {
  const std::string good = Folder() + "/good.dat";
  {
    auto out = TStructuredStorage::Create(good);
    out->WriteStream("Version", "2.0\r\n");
    out->WriteStream("Report", Binary(20000));
    out->Commit();
  }
  const std::string bytes = ReadFile(good);
  ASSERT_GT(bytes.size(), 512u);
  std::string badHeader = bytes;
  for (size_t i = 0x30; i < 0x50; ++i) badHeader[i] = '\xFF'; // directory and FAT locations
  struct TCase {
    const char *Name;
    std::string Bytes;
    EStorageError::TKind Kind;
  } cases[] = {
      {"text.dat", "SQL\r\nWFD_KIND\r\n", EStorageError::skNotCompound},
      {"empty.dat", "", EStorageError::skNotCompound},
      {"cut.dat", bytes.substr(0, 600), EStorageError::skDamaged},
      {"header.dat", badHeader, EStorageError::skDamaged},
  };
  for (auto &c : cases) {
    const std::string path = Folder() + "/" + c.Name;
    WriteFile(path, c.Bytes);
    try {
      TStructuredStorage::Open(path);
      ADD_FAILURE() << c.Name << " was read";
    } catch (const EStorageError &e) {
      EXPECT_EQ(e.Kind(), c.Kind) << c.Name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  try {
    TStructuredStorage::Open(Folder() + "/missing.dat");
    ADD_FAILURE() << "a missing file was read";
  } catch (const EStorageError &e) {
    EXPECT_EQ(e.Kind(), EStorageError::skCannotOpen);
  }
}

TEST(StructuredStorage, BadNamesAndUnwritableFilesRaiseAndLeaveTheOldFile) {
  auto out = TStructuredStorage::Create(Folder() + "/names.dat");
  for (const char *bad : {"", "a/b", "a:b", "0123456789012345678901234567890123"})
    EXPECT_THROW(out->WriteStream(bad, "x"), EStorageError) << bad;
  out->WriteStream("0123456789012345678901234567890", "31 tekens");
  auto nowhere = TStructuredStorage::Create(Folder() + "/no/such/folder/x.dat");
  nowhere->WriteStream("Version", "2.0\r\n");
  EXPECT_THROW(nowhere->Commit(), EStorageError);

  const std::string path = Folder() + "/kept.dat";
  WriteFile(path, "oud");
  std::filesystem::permissions(Folder(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  auto locked = TStructuredStorage::Create(path);
  locked->WriteStream("Version", "2.0\r\n");
  const bool root = ::geteuid() == 0; // root writes anyway
  if (!root) {
    EXPECT_THROW(locked->Commit(), EStorageError);
  }
  std::filesystem::permissions(Folder(), std::filesystem::perms::owner_all);
  if (!root) {
    EXPECT_EQ(ReadFile(path), "oud");
  }
}
