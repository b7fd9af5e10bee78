// The spreadsheet export of the shared routines. It needs libxlsxwriter; the build defines
// TL_HAVE_XLSXWRITER where it links the library.

#include "db/un_SharedRoutinesDb.h"

#include "platform/db/DB.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"

#ifdef TL_HAVE_XLSXWRITER
#include "db/SpreadsheetCells.h"

bool tl::db::SpreadsheetExportAvailable() { return true; }

tl::db::TSpreadsheetFormats::TSpreadsheetFormats(lxw_workbook *book) {
  Date = workbook_add_format(book);
  format_set_num_format(Date, "dd-mm-yyyy");
  DateTime = workbook_add_format(book);
  format_set_num_format(DateTime, "dd-mm-yyyy hh:mm:ss");
  Time = workbook_add_format(book);
  format_set_num_format(Time, "hh:mm:ss");
}

std::string tl::db::WriteSpreadsheetCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const TField *field,
                                         const TSpreadsheetFormats &formats, bool displayText) {
  if (field->IsNull())
    return {};
  switch (field->DataType()) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint:
    worksheet_write_number(sheet, row, col, static_cast<double>(field->AsLargeInt()), nullptr);
    return field->DisplayText();
  case ftFloat:
  case ftCurrency:
  case ftBCD:
  case ftFMTBcd:
    worksheet_write_number(sheet, row, col, field->AsFloat(), nullptr);
    return field->DisplayText();
  case ftBoolean:
    worksheet_write_boolean(sheet, row, col, field->AsBoolean() ? 1 : 0, nullptr);
    return {};
  // The day count of a date-time is the spreadsheet's own serial date.
  case ftDate:
    worksheet_write_number(sheet, row, col, field->AsDateTime(), formats.Date);
    return "00-00-0000";
  case ftTime:
    worksheet_write_number(sheet, row, col, field->AsDateTime(), formats.Time);
    return {};
  case ftDateTime:
  case ftTimeStamp:
    worksheet_write_number(sheet, row, col, field->AsDateTime(), formats.DateTime);
    return "00-00-0000 00:00:00";
  default: {
    const std::string text = displayText ? field->DisplayText() : field->AsString();
    worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
    return text;
  }
  }
}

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
    const tl::db::TSpreadsheetFormats formats(book);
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
        tl::db::WriteSpreadsheetCell(sheet, row, static_cast<lxw_col_t>(columnOffset + i), dataSet->Fields()[i],
                                     formats);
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
