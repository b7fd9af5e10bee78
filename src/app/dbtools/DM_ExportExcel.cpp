#include "app/dbtools/DM_ExportExcel.h"

#include <algorithm>
#include <atomic>
#include <unistd.h>

#include "db/SpreadsheetCells.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Folders.h"
#include "platform/win/Shell.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TDMExportExcel, TComponent)

namespace {

TDMExportExcel *GExportExcel = nullptr;

// Column widths in characters: the longest text of the column, within what a sheet shows.
void Widen(std::vector<size_t> &widths, size_t column, const std::string &text) {
  size_t chars = 0;
  for (unsigned char c : text)
    chars += (c & 0xC0) != 0x80;
  widths[column] = std::min<size_t>(80, std::max(widths[column], chars));
}

} // namespace

TDMExportExcel::TDMExportExcel(TComponent *owner) : TComponent(owner) { SetName("DMExportExcel"); }

// Freed with its owner at the end, the kept instance is gone too.
TDMExportExcel::~TDMExportExcel() {
  if (GExportExcel == this)
    GExportExcel = nullptr;
}

void TDMExportExcel::ExportDataset() {
  if (!FDataset)
    return;
  if (FWorkbook.empty()) {
    // In the user's private temporary folder under a name no one can guess: nobody else can
    // read the export or put a link where it is written.
    FWorkbook = tl::CreatePrivateTempFile("Export_", ".xlsx");
  }
  FDataset->Open();
  std::vector<TField *> fields;
  for (int i = 0; i < FDataset->FieldCount(); ++i)
    if (FDataset->Fields()[i]->Visible())
      fields.push_back(FDataset->Fields()[i]);

  const std::string temporary = FWorkbook + ".tmp";
  lxw_workbook *book = workbook_new(temporary.c_str());
  if (!book)
    throw EInOutError(Format(TranslateText("Het bestand %s kan niet worden geschreven."), {FWorkbook}));
  const bool empty = FDataset->IsEmpty();
  const TBookmark position = empty ? TBookmark() : FDataset->GetBookmark();
  FDataset->DisableControls();
  try {
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Blad1");
    lxw_format *title = workbook_add_format(book);
    format_set_bold(title);
    const tl::db::TSpreadsheetFormats formats(book);
    std::vector<size_t> widths(fields.size(), 8);
    for (size_t c = 0; c < fields.size(); ++c) {
      worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), fields[c]->DisplayLabel().c_str(), title);
      Widen(widths, c, fields[c]->DisplayLabel());
    }
    lxw_row_t row = 1;
    for (FDataset->First(); !FDataset->Eof(); FDataset->Next(), ++row)
      for (size_t c = 0; c < fields.size(); ++c)
        Widen(widths, c,
              tl::db::WriteSpreadsheetCell(sheet, row, static_cast<lxw_col_t>(c), fields[c], formats, true));
    for (size_t c = 0; c < fields.size(); ++c)
      worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                           static_cast<double>(widths[c]) + 2, nullptr);
  } catch (...) {
    workbook_close(book);
    DeleteFile(temporary);
    if (!empty)
      FDataset->GotoBookmark(position);
    FDataset->EnableControls();
    throw;
  }
  const lxw_error result = workbook_close(book);
  if (!empty)
    FDataset->GotoBookmark(position);
  FDataset->EnableControls();
  if (result != LXW_NO_ERROR || (FileExists(FWorkbook) && !DeleteFile(FWorkbook)) || !RenameFile(temporary, FWorkbook)) {
    DeleteFile(temporary);
    throw EInOutError(Format(TranslateText("Het bestand %s kan niet worden geschreven."), {FWorkbook}));
  }
  ShellExecute(0, "open", FWorkbook, "", "", SW_SHOWNORMAL);
}

TDMExportExcel *ExportExcelModule() { return GExportExcel; }

void ExportDatasetToExcel(TDataSet *dataSet) {
  if (!GExportExcel)
    GExportExcel = new TDMExportExcel(Application);
  GExportExcel->SetDataset(dataSet);
  // The sender may free its data set as soon as the message returns.
  struct Forget {
    ~Forget() {
      if (GExportExcel)
        GExportExcel->SetDataset(nullptr);
    }
  } forget;
  GExportExcel->ExportDataset();
}

void ReleaseExportExcel() {
  delete GExportExcel;
  GExportExcel = nullptr;
}
