#include <gtest/gtest.h>

#include "platform/rtl/tests/RtlTestSupport.h"

#include <sys/stat.h>

#include "platform/rtl/FileUtils.h"

namespace {
using TempDir = tl::test::TempDirectory;
} // namespace

TEST(PathParts, ExtractAndChange) {
  struct Case {
    const char *Name, *Path, *Dir, *File, *Ext, *NewExt;
  } cases[] = {
      {"/a/b/c.txt", "/a/b/", "/a/b", "c.txt", ".txt", "/a/b/c.ini"},
      {"c.tar.gz", "", "", "c.tar.gz", ".gz", "c.tar.ini"},
      {"/a.b/c", "/a.b/", "/a.b", "c", "", "/a.b/c.ini"},
      {"/c", "/", "/", "c", "", "/c.ini"},
      {"dir/", "dir/", "dir", "", "", "dir/.ini"},
      {".profile", "", "", ".profile", ".profile", ".ini"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ExtractFilePath(c.Name), c.Path) << c.Name;
    EXPECT_EQ(ExtractFileDir(c.Name), c.Dir) << c.Name;
    EXPECT_EQ(ExtractFileName(c.Name), c.File) << c.Name;
    EXPECT_EQ(ExtractFileExt(c.Name), c.Ext) << c.Name;
    EXPECT_EQ(ChangeFileExt(c.Name, ".ini"), c.NewExt) << c.Name;
  }
  EXPECT_EQ(ChangeFileExt("/a/b.txt", ""), "/a/b");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a//"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
  EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
  EXPECT_EQ(ExpandFileName("/../x"), "/x");
  EXPECT_EQ(ExpandFileName("rel/f.txt"), IncludeTrailingPathDelimiter(GetCurrentDir()) + "rel/f.txt");
  EXPECT_EQ(ExtractRelativePath("/a/b/base.txt", "/a/c/d.txt"), "../c/d.txt");
  EXPECT_EQ(ExtractRelativePath("/a/b/", "/a/b/e/f.txt"), "e/f.txt");
}

TEST(FileMasks, WildcardsCaseInsensitive) {
  struct Case {
    const char *Name, *Mask;
    bool Match;
  } cases[] = {
      {"report.TXT", "*.txt", true}, {"report.txt", "r?port.*", true}, {"report", "*.*", true},
      {"a.b.c", "*.c", true},        {"abc", "a*c*", true},            {"abc", "a?", false},
      {"update2024.sql", "update*.sql", true}, {"update.sq", "*.sql", false}, {"", "*", true},
  };
  for (const Case &c : cases) EXPECT_EQ(MatchesMask(c.Name, c.Mask), c.Match) << c.Name << " " << c.Mask;
}

TEST(FileOperations, CreateRenameCopyDelete) {
  TempDir d;
  std::string deep = d.File("x/y/z");
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_FALSE(FileExists(deep));
  EXPECT_THROW(ForceDirectories(""), EInOutError);
  std::string a = d.File("a.txt"), b = d.File("b.txt");
  tl::WriteFileBytes(a, "one");
  EXPECT_TRUE(FileExists(a));
  EXPECT_EQ(FileSize(a), 3);
  EXPECT_TRUE(CopyFile(a, b, true));
  EXPECT_FALSE(CopyFile(a, b, true)); // exists
  tl::WriteFileBytes(a, "two");
  EXPECT_TRUE(CopyFile(a, b, false));
  EXPECT_EQ(tl::ReadFileBytes(b), "two");
  EXPECT_FALSE(RenameFile(a, b)); // the target exists: not replaced
  EXPECT_TRUE(RenameFile(a, d.File("c.txt")));
  EXPECT_FALSE(FileExists(a));
  EXPECT_TRUE(DeleteFile(b));
  EXPECT_FALSE(DeleteFile(b));
  EXPECT_FALSE(DeleteFile(deep)); // a folder is no file
  EXPECT_EQ(FileSize(b), -1);
  EXPECT_EQ(FileAge(b), -1);
  TDateTime when;
  EXPECT_TRUE(FileAge(d.File("c.txt"), when));
  EXPECT_LT(std::abs(when - Now()), 1.0 / 24);
  ASSERT_TRUE(FileSetDate(d.File("c.txt"), EncodeDateTime(2020, 5, 6, 7, 8, 10, 0)));
  ASSERT_TRUE(FileAge(d.File("c.txt"), when));
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", when), "2020-05-06 07:08:10");
}

TEST(FileSearch, MaskAndRecursion) {
  TempDir d;
  ForceDirectories(d.File("sub/deeper"));
  for (const char *f : {"b.sql", "a.SQL", "c.txt", "sub/d.sql", "sub/deeper/e.sql"}) tl::WriteFileBytes(d.File(f), "");
  EXPECT_EQ(tl::FindFiles(d.Path, "*.sql"), (std::vector<std::string>{d.File("a.SQL"), d.File("b.sql")}));
  EXPECT_EQ(tl::FindFiles(d.Path, "*.sql", true).size(), 4u);
  EXPECT_EQ(tl::FindDirectories(d.Path), (std::vector<std::string>{d.File("sub")}));
  EXPECT_TRUE(tl::FindFiles(d.File("missing")).empty());
}

TEST(AtomicWrites, ReplaceWholeAndKeepRights) {
  TempDir d;
  std::string f = d.File("settings.ini");
  tl::WriteFileAtomic(f, "first");
  ::chmod(f.c_str(), 0600);
  tl::WriteFileAtomic(f, "second version");
  EXPECT_EQ(tl::ReadFileBytes(f), "second version");
  struct stat st;
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // No temporary file stays behind.
  EXPECT_EQ(tl::FindFiles(d.Path, "*").size(), 1u);
  EXPECT_EQ(tl::FindFiles(d.Path, ".*").size(), 0u);
  // A folder that does not exist fails cleanly and leaves nothing.
  EXPECT_THROW(tl::WriteFileAtomic(d.File("no/such/file"), "x"), EFCreateError);
}

TEST(LineFiles, Cp1252AndLineEnds) {
  TempDir d;
  std::string f = d.File("lines.txt");
  tl::WriteLines(f, {"\xC3\xA9\xC3\xA9n", "twee"});
  EXPECT_EQ(tl::ReadFileBytes(f), "\xE9\xE9n\r\ntwee\r\n");
  tl::AppendLine(f, "drie \xE2\x82\xAC");
  EXPECT_EQ(tl::ReadLines(f), (std::vector<std::string>{"\xC3\xA9\xC3\xA9n", "twee", "drie \xE2\x82\xAC"}));
  tl::WriteFileBytes(f, "a\nb\rc\r\n\r\nd");
  EXPECT_EQ(tl::ReadLines(f), (std::vector<std::string>{"a", "b", "c", "", "d"}));
  tl::WriteLines(f, {"x"}, true, "\n");
  EXPECT_EQ(tl::ReadFileBytes(f), "x\n");
  EXPECT_THROW(tl::ReadLines(d.File("missing")), EFOpenError);
}
