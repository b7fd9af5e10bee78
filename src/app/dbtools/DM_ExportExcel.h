#pragma once
// The export of a data set to a spreadsheet: the rows of any open data set, with the fields'
// titles above them, go into the first worksheet of a workbook that is then opened with the
// desktop's program for spreadsheets. Windows and data modules reach it through the main
// window's message WM_EXPORTDATASET, which keeps one instance; every further export of that
// instance writes its workbook again from A1.

#include <string>

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"

class TDMExportExcel : public TComponent {
  TL_CLASS(TDMExportExcel, TComponent)
public:
  explicit TDMExportExcel(TComponent *owner = nullptr);
  ~TDMExportExcel() override;

  TDataSet *Dataset() const { return FDataset; }
  void SetDataset(TDataSet *dataSet) { FDataset = dataSet; }

  // Writes every row of Dataset (from the first; the current row is kept) into the workbook and
  // opens it. EInOutError when the workbook cannot be written.
  void ExportDataset();
  // The workbook of this instance (empty before the first export).
  const std::string &WorkbookFile() const { return FWorkbook; }

private:
  TDataSet *FDataset = nullptr;
  std::string FWorkbook;
};

// WM_EXPORTDATASET and its neighbour that lets the export module go.
constexpr unsigned WM_EXPORTDATASET = 0x806E;
constexpr unsigned WM_EXPORTEXCEL_RELEASE = 0x806F;

// The instance the main window keeps (nullptr until the first export, and after a release).
TDMExportExcel *ExportExcelModule();
// What the main window does on the two messages.
void ExportDatasetToExcel(TDataSet *dataSet);
void ReleaseExportExcel();
