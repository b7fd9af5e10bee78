// The spreadsheet export: cells where the offsets put them, typed values, replacing a file and
// the data set's position. The workbook is read back from its zip parts.

#include <gtest/gtest.h>

#include <map>

#include "db/un_SharedRoutinesDb.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/DateUtils.h"
#include "db/testing/XlsxCells.h"
#include "platform/rtl/FileUtils.h"

namespace {

using tl::test::ZipPart;
using tl::test::XlsxCells;

class SpreadsheetExport : public ::testing::Test {
protected:
  void SetUp() override {
    table.SetName("mt");
    table.FieldDefs().Add("NAAM", ftString, 20);
    table.FieldDefs().Add("AANTAL", ftInteger);
    table.FieldDefs().Add("BEDRAG", ftFloat);
    table.FieldDefs().Add("DATUM", ftDate);
    table.CreateTable();
    const struct {
      const char *Name;
      int Count;
      double Amount;
    } rows[] = {{"Jansen & Zn", 3, 12.5}, {"<Pieters>", -1, 0.25}};
    for (const auto &r : rows) {
      table.Append();
      table.FieldByName("NAAM")->SetAsString(r.Name);
      table.FieldByName("AANTAL")->SetAsInteger(r.Count);
      table.FieldByName("BEDRAG")->SetAsFloat(r.Amount);
      table.FieldByName("DATUM")->SetAsDateTime(EncodeDate(2025, 3, 1));
      table.Post();
    }
    table.Last();
  }
  TkbmMemTable table;
  std::string file = tl::test::TestFolder() + "/export.xls";
};

} // namespace

TEST_F(SpreadsheetExport, CellsFollowTheOffsetsAndTheHeader) {
  ASSERT_TRUE(tl::db::SpreadsheetExportAvailable());
  ExportDataSetToExcel(&table, file, "Lonen", true, 1, 2);
  EXPECT_NE(ZipPart(file, "xl/workbook.xml").find("name=\"Lonen\""), std::string::npos);
  auto cells = XlsxCells(file);
  EXPECT_EQ(cells.size(), 12u);
  EXPECT_EQ(cells["C2"], "NAAM");
  EXPECT_EQ(cells["F2"], "DATUM");
  EXPECT_EQ(cells["C3"], "Jansen & Zn");
  EXPECT_EQ(cells["D3"], "3");
  EXPECT_EQ(cells["E3"], "12.5");
  EXPECT_EQ(cells["F3"], std::to_string(static_cast<int>(EncodeDate(2025, 3, 1))));
  EXPECT_EQ(cells["C4"], "<Pieters>");
  EXPECT_EQ(cells["D4"], "-1");
  EXPECT_EQ(table.RecNo(), 1); // back on the first row

  // Without a header the rows start right at the offset; the old file is replaced.
  ExportDataSetToExcel(&table, file, "Lonen", false, 0, 0);
  cells = XlsxCells(file);
  EXPECT_EQ(cells.size(), 8u);
  EXPECT_EQ(cells["A1"], "Jansen & Zn");
  EXPECT_EQ(cells["B2"], "-1");
}

TEST_F(SpreadsheetExport, RefusedSheetNameLeavesTheOldFile) {
  ASSERT_TRUE(tl::db::SpreadsheetExportAvailable());
  ExportDataSetToExcel(&table, file, "Goed", true, 0, 0);
  const int64_t size = FileSize(file);
  EXPECT_THROW(ExportDataSetToExcel(&table, file, "Fout[1]", true, 0, 0), EInOutError);
  EXPECT_EQ(FileSize(file), size);
  EXPECT_FALSE(FileExists(file + ".tmp"));
}
