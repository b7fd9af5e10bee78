#pragma once
// One data-set field written into a cell of a workbook sheet: numbers as numbers, dates and times
// as the sheet's serial dates in the given formats, everything else as text. Shared by the
// spreadsheet exports of the shared routines and of the main window's data-set export.

#include <string>

#include <xlsxwriter.h>

class TField;

namespace tl::db {

struct TSpreadsheetFormats {
  lxw_format *Date = nullptr, *DateTime = nullptr, *Time = nullptr;
  // Adds the three date formats to the workbook.
  explicit TSpreadsheetFormats(lxw_workbook *book);
};

// Writes the field (nothing for null) and answers the text that stands for its width in the
// sheet. Texts are the field's display text when displayText, else its stored text.
std::string WriteSpreadsheetCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const TField *field,
                                 const TSpreadsheetFormats &formats, bool displayText = false);

} // namespace tl::db
