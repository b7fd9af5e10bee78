#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/objects/un_SharedRoutines.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/FileUtils.h"

namespace {
std::string TempFile(const std::string &name) {
  auto dir = std::filesystem::temp_directory_path() / ("objB_csv_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}
} // namespace

TEST(BankAccountCheck, ElevenTest) {
  struct Case {
    const char *Text;
    int Expected;
  } cases[] = {{"123456789", 0}, {"123456788", 1}, {"12.345.6789", 0}, {"1234.5678.", 2},
               {"12345678", 3},  {"abcdefgh", 3},  {"12345678901", 2}};
  for (const Case &c : cases) EXPECT_EQ(CheckBankAccountNumber(c.Text), c.Expected) << c.Text;
  EXPECT_EQ(StripNonAlphaNumeric("a-B_9 !z"), "aB9z");
}

TEST(CsvRecords, QuotesSeparatorsAndLineEnds) {
  const std::string text = "a;b\r\n\"x;y\";z\r\nlast;one";
  int pos = 1;
  EXPECT_EQ(SplitCsvRecord(text, pos, "\"", ";"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitCsvRecord(text, pos, "\"", ";"), (std::vector<std::string>{"x;y", "z"}));
  EXPECT_EQ(SplitCsvRecord(text, pos, "\"", ";"), (std::vector<std::string>{"last", "one"}));
  EXPECT_GT(pos, static_cast<int>(text.size()));
}

TEST(CsvFiles, LoadAndSaveThroughAMemoryTable) {
  const std::string in = TempFile("in.csv");
  tl::WriteFileBytes(in, "a;b\r\n\"x;y\";z\r\n\r\nlast;one");
  TkbmMemTable table;
  table.SetName("mtCsv");
  LoadCsvIntoDataSet(&table, in, "\"", ";");
  ASSERT_EQ(table.Fields().Count(), 2);
  EXPECT_EQ(table.FieldByName("a")->Name(), "mtCsva");
  EXPECT_EQ(table.RecordCount(), 3);
  EXPECT_EQ(table.FieldByName("a")->AsString(), "x;y");
  EXPECT_EQ(table.FieldByName("b")->AsString(), "z");

  const std::string out = TempFile("out.csv");
  SaveDataSetToCsv(&table, out, "\"", ";", true);
  EXPECT_EQ(tl::ReadFileBytes(out), "\"a\";\"b\"\r\n\"x;y\";\"z\"\r\n\"\";\"\"\r\n\"last\";\"one\"\r\n");

  tl::WriteFileBytes(in, "a\r\n1;2");
  TkbmMemTable narrow;
  narrow.SetName("mtNarrow");
  EXPECT_THROW(LoadCsvIntoDataSet(&narrow, in, "\"", ";"), Exception);
}

TEST(CsvFiles, EmptyDataSetWritesOnlyTheHeader) {
  TkbmMemTable table;
  table.FieldDefs().Add("Code", ftString, 10, false);
  table.CreateTable();
  table.Open();
  const std::string out = TempFile("empty.csv");
  SaveDataSetToCsv(&table, out, "\"", ";", true);
  EXPECT_EQ(tl::ReadFileBytes(out), "\"Code\"\r\n");
}
