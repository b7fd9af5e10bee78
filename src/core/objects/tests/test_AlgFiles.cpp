#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/objects/AlgCol.h"
#include "core/objects/AlgFiles.h"
#include "platform/db/kbmMemTable.h"
#include "platform/win/ShellRecorder.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Boxes {
  std::vector<std::pair<std::string, std::string>> Shown;
  tl::TUtilityMessageBox Previous;
  Boxes() {
    Previous = tl::SetUtilityMessageBox([this](const std::string &c, const std::string &t) { Shown.emplace_back(c, t); });
  }
  ~Boxes() { tl::SetUtilityMessageBox(Previous); }
};

struct TempDir : tl::test::TempFolder {
  TempDir() : TempFolder("objA_files_") {}
};

} // namespace

TEST(FileTests, ExistenceMasksAndLocks) {
  TempDir dir;
  std::string file = (dir.path / "report.pdf").string();
  std::ofstream(file) << "x";
  EXPECT_TRUE(FileOrFolderExists(file));
  EXPECT_TRUE(FileOrFolderExists((dir.path / "*.pdf").string()));
  EXPECT_FALSE(FileOrFolderExists((dir.path / "*.doc").string()));
  EXPECT_TRUE(FolderExists(dir.path.string()));
  EXPECT_FALSE(FolderExists(file));

  Boxes boxes;
  EXPECT_FALSE(FileLocked(file));
  int holder = open(file.c_str(), O_RDWR);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  EXPECT_TRUE(FileLocked(file));
  close(holder);
  EXPECT_FALSE(FileLocked(file));
  EXPECT_TRUE(boxes.Shown.empty());
  std::string missing = (dir.path / "gone.txt").string();
  EXPECT_FALSE(FileLocked(missing));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].second, "File \"" + missing + "\" does not exist!");
  // A file the user may only read is asked about without being opened for writing.
  std::filesystem::permissions(file, std::filesystem::perms(0444));
  EXPECT_FALSE(FileLocked(file));
  std::filesystem::permissions(file, std::filesystem::perms(0644));
}

TEST(ShellOpen, AsksTheShellAndReportsFailures) {
  auto recorder = std::make_unique<tl::TRecordingShellService>();
  auto *shell = recorder.get();
  tl::TScopedShellService scoped(std::move(recorder));
  Boxes boxes;
  EXPECT_TRUE(ShellOpenFile(0, "docs\\sub\\x.pdf"));
  ASSERT_EQ(shell->Requests().size(), 1u);
  EXPECT_EQ(shell->Requests()[0].Verb, "open");
  EXPECT_EQ(shell->Requests()[0].File, "docs/sub/x.pdf");
  struct Case {
    intptr_t result;
    std::string text;
  } cases[] = {{2, "Bestand y.pdf niet gevonden!"},
               {11, "Bestand in verkeerd formaat! (.exe, .com, .bat)"},
               {5, "Opstarten om een onbekende reden mislukt!"}};
  for (auto &c : cases) {
    shell->ShellResult = c.result;
    boxes.Shown.clear();
    EXPECT_FALSE(ShellOpenFileWithParams(0, "y.pdf", "-p"));
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].first, "ERROR!");
    EXPECT_EQ(boxes.Shown[0].second, c.text);
  }
}

TEST(GeoBox, BoxAroundACentre) {
  TGeoBox point = GeoBoundingBox(0, 5.1, 52.1);
  EXPECT_NEAR(point.MinLatitude, 52.1, 1e-12);
  EXPECT_NEAR(point.MaxLatitude, 52.1, 1e-12);
  EXPECT_NEAR(point.MinLongitude, 5.1, 1e-12);
  EXPECT_NEAR(point.MaxLongitude, 5.1, 1e-12);
  TGeoBox box = GeoBoundingBox(10, 5.1, 52.1);
  // Ten kilometres north and south is about 0.09 degrees of latitude.
  EXPECT_NEAR(box.MaxLatitude - 52.1, 10 / 6371.0 * 180 / M_PI, 1e-9);
  EXPECT_NEAR(52.1 - box.MinLatitude, 10 / 6371.0 * 180 / M_PI, 1e-9);
  EXPECT_GT(box.MaxLongitude - 5.1, box.MaxLatitude - 52.1); // degrees of longitude are shorter here
  EXPECT_NEAR(box.MaxLongitude - 5.1, 5.1 - box.MinLongitude, 1e-9);
}

TEST(TimeCode, ChangesWithTheHourNotWithinIt) {
  TDateTime t = EncodeDate(2024, 5, 1) + EncodeTime(10, 5, 0, 0);
  EXPECT_EQ(TimeBasedCodeAt(t), TimeBasedCodeAt(t + 50 * OneMinute));
  EXPECT_NE(TimeBasedCodeAt(t), TimeBasedCodeAt(t + OneHour));
  EXPECT_NE(TimeBasedCodeAt(t), TimeBasedCodeAt(t + 1));
  EXPECT_GE(TimeBasedCodeAt(t), 100000);
}

TEST(SqlConditions, KeyListsAndWhereCut) {
  Int_Col keys;
  EXPECT_EQ(IntColToInCondition("WN_ID", keys), "");
  keys.InsertInts({5, 3});
  EXPECT_EQ(IntColToInCondition("WN_ID", keys), "(WN_ID in (3,5))");
  keys.FreeAll();
  EXPECT_EQ(SqlUpToWhere("select * from T where A=1"), "select * from T where ");
  EXPECT_EQ(SqlUpToWhere("select * from T"), "select * from T");
}

TEST(DataSetHelpers, ValuesTextAndPosting) {
  TkbmMemTable t;
  t.FieldDefs().Add("NAME", ftString, 20);
  t.FieldDefs().Add("AMOUNT", ftFloat);
  t.FieldDefs().Add("AT", ftDateTime);
  t.FieldDefs().Add("N", ftInteger);
  t.CreateTable();
  t.AppendRecord({Variant("Jan"), Variant(1234.5), Variant::FromDate(EncodeDate(2024, 3, 1) + 0.5), Variant(7)});
  t.AppendRecord({Variant("Piet"), Variant::Null(), Variant::Null(), Variant::Null()});
  t.FieldByName("N")->SetTag(1);
  t.FieldByName("NAME")->SetTag(1);

  TFormatSettings saved = FormatSettings;
  FormatSettings.ThousandSeparator = '.';
  FormatSettings.DecimalSeparator = ',';
  std::string all = DataSetToTabText(t, 2, 0, false);
  EXPECT_EQ(all, "NAME\tAMOUNT\tAT\tN\t\r\nJan\t1.234,50\t01-03-2024 12:00:00\t7\t\r\nPiet\t0,00\t" +
                     FormatDateTime("dd-mm-yyyy hh:nn:ss", 0) + "\t\t");
  std::string copied;
  auto previous = tl::SetClipboardWriter([&](const std::string &text) { copied = text; });
  CopyDataSetToClipboard(t, 2, 1, true);
  tl::SetClipboardWriter(previous);
  FormatSettings = saved;
  EXPECT_EQ(copied, "NAME\tN\t\r\nJan\t7\t\r\nPiet\t\t");

  t.First();
  Variant v;
  EXPECT_TRUE(GetFieldValue("N", t, fvInteger, Variant(0), v, false));
  EXPECT_EQ(v.AsInteger(), 7);
  EXPECT_TRUE(GetFieldValue("AMOUNT", t, fvString, Variant(""), v, false));
  t.Next();
  EXPECT_FALSE(GetFieldValue("AMOUNT", t, fvDouble, Variant(2.5), v, false));
  EXPECT_DOUBLE_EQ(v.AsFloat(), 2.5);
  EXPECT_FALSE(GetFieldValue("AT", t, fvDateTime, Variant(45000), v, false));
  EXPECT_EQ(v.VarType(), varDate);
  t.First();
  EXPECT_EQ(TableFieldAsInteger("N", t, false), 7);
  EXPECT_FLOAT_EQ(TableFieldAsSingle("AMOUNT", t, false), 1234.5f);

  t.Edit();
  t.FieldByName("N")->SetAsInteger(8);
  PostIfEditing(t);
  EXPECT_EQ(t.State(), dsBrowse);
  EXPECT_EQ(t.FieldByName("N")->AsInteger(), 8);
  PostIfEditing(t); // nothing to post

  TStringList list;
  AddMessageOrRaise(list, "Geen periode", false);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_THROW(AddMessageOrRaise(list, "Geen periode", true), Exception);
}

#include <zip.h>

TEST(ZipArchive, FilesPasswordAndComment) {
  TempDir dir;
  std::string a = (dir.path / "a.txt").string(), b = (dir.path / "b.txt").string();
  std::ofstream(a) << "alpha";
  std::ofstream(b) << "beta";
  std::string archive = (dir.path / "out.zip").string();
  TStringList files;
  files.Add(a);
  files.Add(b);
  ASSERT_TRUE(ZipFiles(files, archive, "geheim", "Loonstroken"));

  int error = 0;
  zip_t *z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(zip_get_num_entries(z, 0), 2);
  int len = 0;
  EXPECT_STREQ(zip_get_archive_comment(z, &len, 0), "Loonstroken");
  EXPECT_EQ(zip_fopen(z, "a.txt", 0), nullptr); // encrypted: no reading without the password
  zip_file_t *f = zip_fopen_encrypted(z, "a.txt", 0, "geheim");
  ASSERT_NE(f, nullptr);
  char buf[16] = {0};
  EXPECT_EQ(zip_fread(f, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "alpha");
  zip_fclose(f);
  zip_close(z);

  // A missing file fails and leaves the archive as it was.
  auto before = fs::file_size(archive);
  files.Add((dir.path / "missing.txt").string());
  EXPECT_FALSE(ZipFiles(files, archive, "", ""));
  EXPECT_EQ(fs::file_size(archive), before);
  EXPECT_FALSE(ZipFiles(files, (dir.path / "no" / "dir.zip").string(), "", ""));
}
