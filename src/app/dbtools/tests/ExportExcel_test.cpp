// A data set exported to a spreadsheet: a workbook with the fields' titles and the rows' values,
// opened with the desktop's program, written again from A1 by the same instance.

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include "DbToolsFixture.h"
#include "app/dbtools/DM_ExportExcel.h"
#include "db/DBUtils.h"
#include "db/testing/XlsxCells.h"
#include "platform/rtl/FileUtils.h"
#include "platform/win/Folders.h"
#include "platform/win/ShellRecorder.h"

using namespace tl::test;

namespace {

class ExportExcel : public TDbToolsFixture {
protected:
  void SetUp() override {
    TDbToolsFixture::SetUp();
    auto shell = std::make_unique<tl::TRecordingShellService>();
    FShell = shell.get();
    FScoped = std::make_unique<tl::TScopedShellService>(std::move(shell));
  }
  void TearDown() override {
    ReleaseExportExcel();
    FScoped.reset();
    TDbToolsFixture::TearDown();
  }
  tl::TRecordingShellService *FShell = nullptr;
  std::unique_ptr<tl::TScopedShellService> FScoped;
};

TEST_F(ExportExcel, TheRowsOfADataSetReadBackFromTheWorkbookWithTheirTitles) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select KL_ID, KL_NAAM, KL_BEDRAG, KL_DATUM from TBL_DBT_KLANT order by KL_ID");
  q->FieldByName("KL_NAAM")->SetDisplayLabel("Naam klant");
  q->Next(); // the current row is kept
  ExportDatasetToExcel(q.get());
  TDMExportExcel *module = ExportExcelModule();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Dataset(), nullptr); // the sender may free its data set now
  EXPECT_EQ(q->FieldByName("KL_ID")->AsInteger(), 2);
  const std::string file = module->WorkbookFile();
  ASSERT_TRUE(FileExists(file));
  // In the user's own temporary folder, under a name no one can foretell.
  EXPECT_EQ(ExtractFilePath(file), IncludeTrailingPathDelimiter(tl::GetPrivateTempFolder()));
  EXPECT_EQ(ExtractFileName(file).find("Export_" + std::to_string(::getpid())), std::string::npos);
  std::map<std::string, std::string> cells = XlsxCells(file);
  EXPECT_EQ(cells["A1"], "KL_ID");
  EXPECT_EQ(cells["B1"], "Naam klant");
  EXPECT_EQ(cells["D1"], "KL_DATUM");
  EXPECT_EQ(cells["A2"], "1");
  EXPECT_EQ(cells["B2"], "Schoonmaak \"De Ster\"");
  EXPECT_EQ(cells["C2"], "125.5");
  EXPECT_EQ(cells["D2"].substr(0, 5), "45366"); // 15 March 2024 as the sheet counts days
  EXPECT_EQ(cells["B3"], "Glazenwasserij Noord");
  EXPECT_EQ(cells["A4"], "3");
  EXPECT_EQ(cells.count("B4"), 0u); // a null stays empty
  EXPECT_EQ(cells.count("A5"), 0u);
  // Opened with the desktop's program for it.
  ASSERT_EQ(FShell->Requests().size(), 1u);
  EXPECT_EQ(FShell->Requests()[0].Kind, "shell");
  EXPECT_EQ(FShell->Requests()[0].File, file);

  // The same instance writes its workbook again from A1; a release lets it go.
  auto orders = NewQuery();
  tl::db::OpenWith(*orders, "select OR_OMSCHRIJVING from TBL_DBT_ORDER order by OR_ID");
  ExportDatasetToExcel(orders.get());
  EXPECT_EQ(ExportExcelModule(), module);
  cells = XlsxCells(file);
  EXPECT_EQ(cells["A1"], "OR_OMSCHRIJVING");
  EXPECT_EQ(cells["A3"], "Vloeren");
  EXPECT_EQ(cells.count("B1"), 0u);
  ReleaseExportExcel();
  EXPECT_EQ(ExportExcelModule(), nullptr);
  ExportDatasetToExcel(orders.get());
  EXPECT_NE(ExportExcelModule()->WorkbookFile(), file);
}

} // namespace
