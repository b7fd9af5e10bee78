// The spreadsheet export of the shared routines. It needs libxlsxwriter; the build defines
// TL_HAVE_XLSXWRITER where it links the library.

#include "db/un_SharedRoutinesDb.h"

#include "platform/db/DB.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"

#ifdef TL_HAVE_XLSXWRITER
#include <xlsxwriter.h>

bool tl::db::SpreadsheetExportAvailable() { return true; }

namespace {

void WriteCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const TField *field, lxw_format *dateFormat,
               lxw_format *dateTimeFormat, lxw_format *timeFormat) {
  if (field->IsNull())
    return;
  switch (field->DataType()) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint:
    worksheet_write_number(sheet, row, col, static_cast<double>(field->AsLargeInt()), nullptr);
    break;
  case ftFloat:
  case ftCurrency:
  case ftBCD:
  case ftFMTBcd:
    worksheet_write_number(sheet, row, col, field->AsFloat(), nullptr);
    break;
  case ftBoolean:
    worksheet_write_boolean(sheet, row, col, field->AsBoolean() ? 1 : 0, nullptr);
    break;
  // The day count of a date-time is the spreadsheet's own serial date.
  case ftDate:
    worksheet_write_number(sheet, row, col, field->AsDateTime(), dateFormat);
    break;
  case ftTime:
    worksheet_write_number(sheet, row, col, field->AsDateTime(), timeFormat);
    break;
  case ftDateTime:
  case ftTimeStamp:
    worksheet_write_number(sheet, row, col, field->AsDateTime(), dateTimeFormat);
    break;
  default:
    worksheet_write_string(sheet, row, col, field->AsString().c_str(), nullptr);
    break;
  }
}

} // namespace

void ExportDataSetToExcel(TDataSet *dataSet, const std::string &fileName, const std::string &sheetName,
                          bool withHeader, int rowOffset, int columnOffset) {
  dataSet->Open();
  dataSet->First();
  const bool empty = dataSet->IsEmpty();
  const TBookmark position = empty ? TBookmark() : dataSet->GetBookmark();
  const auto restore = [&] {
    if (!empty)
      dataSet->GotoBookmark(position);
  };
  // The workbook is written under a temporary name first, so a failed export leaves an
  // existing file as it was.
  const std::string temporary = fileName + ".tmp";
  lxw_workbook *book = workbook_new(temporary.c_str());
  if (!book)
    throw EInOutError("Cannot create \"" + fileName + "\"");
  try {
    if (workbook_validate_sheet_name(book, sheetName.c_str()) != LXW_NO_ERROR)
      throw EInOutError("Invalid sheet name \"" + sheetName + "\"");
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName.c_str());
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd-mm-yyyy");
    lxw_format *dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "dd-mm-yyyy hh:mm:ss");
    lxw_format *timeFormat = workbook_add_format(book);
    format_set_num_format(timeFormat, "hh:mm:ss");
    auto row = static_cast<lxw_row_t>(rowOffset);
    const int count = dataSet->Fields().Count();
    if (withHeader) {
      for (int i = 0; i < count; ++i)
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(columnOffset + i),
                               dataSet->Fields()[i]->FieldName().c_str(), nullptr);
      ++row;
    }
    for (; !dataSet->Eof(); dataSet->Next(), ++row)
      for (int i = 0; i < count; ++i)
        WriteCell(sheet, row, static_cast<lxw_col_t>(columnOffset + i), dataSet->Fields()[i], dateFormat,
                  dateTimeFormat, timeFormat);
  } catch (...) {
    workbook_close(book);
    DeleteFile(temporary);
    restore();
    throw;
  }
  const lxw_error result = workbook_close(book);
  restore();
  if (result != LXW_NO_ERROR) {
    DeleteFile(temporary);
    throw EInOutError("Cannot write \"" + fileName + "\": " + lxw_strerror(result));
  }
  DeleteFile(fileName);
  if (!RenameFile(temporary, fileName)) {
    DeleteFile(temporary);
    throw EInOutError("Cannot write \"" + fileName + "\"");
  }
}

#else

bool tl::db::SpreadsheetExportAvailable() { return false; }

void ExportDataSetToExcel(TDataSet *, const std::string &fileName, const std::string &, bool, int, int) {
  throw EInOutError("Cannot write \"" + fileName + "\": this program was built without the spreadsheet writer");
}

#endif
