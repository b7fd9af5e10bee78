#include "app/dbtools/DM_ExportExcel.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <unistd.h>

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
    static std::atomic<int> counter{0};
    const std::string folder = IncludeTrailingPathDelimiter(tl::GetTempFolder());
    tl::ForceFolder(folder);
    FWorkbook = folder + "Export_" + IntToStr(static_cast<int64_t>(::getpid())) + "_" + IntToStr(++counter) + ".xlsx";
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
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd-mm-yyyy");
    lxw_format *dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "dd-mm-yyyy hh:mm:ss");
    lxw_format *timeFormat = workbook_add_format(book);
    format_set_num_format(timeFormat, "hh:mm:ss");
    std::vector<size_t> widths(fields.size(), 8);
    for (size_t c = 0; c < fields.size(); ++c) {
      worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), fields[c]->DisplayLabel().c_str(), title);
      Widen(widths, c, fields[c]->DisplayLabel());
    }
    lxw_row_t row = 1;
    for (FDataset->First(); !FDataset->Eof(); FDataset->Next(), ++row) {
      for (size_t c = 0; c < fields.size(); ++c) {
        TField *f = fields[c];
        const auto col = static_cast<lxw_col_t>(c);
        if (f->IsNull())
          continue;
        switch (f->DataType()) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftLargeint:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftFMTBcd:
          worksheet_write_number(sheet, row, col, f->AsFloat(), nullptr);
          Widen(widths, c, f->DisplayText());
          break;
        case ftBoolean:
          worksheet_write_boolean(sheet, row, col, f->AsBoolean() ? 1 : 0, nullptr);
          break;
        // The day count of a date-time is the spreadsheet's own serial date.
        case ftDate:
          worksheet_write_number(sheet, row, col, f->AsDateTime(), dateFormat);
          Widen(widths, c, "00-00-0000");
          break;
        case ftTime:
          worksheet_write_number(sheet, row, col, f->AsDateTime(), timeFormat);
          break;
        case ftDateTime:
        case ftTimeStamp:
          worksheet_write_number(sheet, row, col, f->AsDateTime(), dateTimeFormat);
          Widen(widths, c, "00-00-0000 00:00:00");
          break;
        default: {
          const std::string text = f->DisplayText();
          worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
          Widen(widths, c, text);
        }
        }
      }
    }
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
