#pragma once
// The shared routines that read the administration: the employer's name and export folder and
// the opening balance of a ledger account. (The file and check routines of the same unit need
// no database and live with the object framework.)

#include <functional>
#include <string>

#include "platform/rtl/Currency.h"

std::string GetEmployerName();
// <data files folder>/<employer name>/<administration year>/, made with its parents. Path
// separators in the employer's name become "_", so the name cannot lead out of the folder.
std::string GetEmployerExportFolder();
// The opening bookings (period 0) of the ledger account, summed with their debit/credit sign;
// debit tells the sign, the answer is the amount without it.
Currency GetOpeningBalance(int ledgerAccount, bool &debit);

class TDataSet;

// Writes the data set into a new workbook (Office Open XML) whose only sheet is sheetName:
// with a header, the field names in row rowOffset + 1 from column columnOffset + 1 on, the rows
// below it; without, the rows from row rowOffset + 1. An existing file is replaced. The data
// set is back on its record afterwards, also after an error. Raises EInOutError when the sheet
// name is not allowed, the file cannot be written, or the program was built without the
// spreadsheet writer.
void ExportDataSetToExcel(TDataSet *dataSet, const std::string &fileName, const std::string &sheetName,
                          bool withHeader, int rowOffset, int columnOffset);

namespace tl::db {
// Whether the program was built with the spreadsheet writer (libxlsxwriter).
bool SpreadsheetExportAvailable();
// The year of the open administration as the period initialisation sets it; 2001 until a
// source is installed (the start-up installs the session's).
using TAdministrationYearSource = std::function<int()>;
void SetAdministrationYearSource(TAdministrationYearSource source);
int CurrentAdministrationYear();
} // namespace tl::db
