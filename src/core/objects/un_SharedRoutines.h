#pragma once
// Routines that bookkeeping, payroll and import windows share: delimited text files through
// data sets and the check of a Dutch nine-digit bank account number. (The employer's name and
// export folder, the opening balance and the spreadsheet export read the administration and
// live with the database layer.)

#include <string>
#include <vector>

class TDataSet;

// Only a to z, A to Z and 0 to 9 stay.
std::string StripNonAlphaNumeric(const std::string &text);

// 0 valid; 1 nine digits that fail the eleven test; 2 not exactly nine digits; 3 shorter
// than nine characters; 4 the test could not be computed.
int CheckBankAccountNumber(const std::string &text);

// One record from Position (1-based) on: values split by Separator, Quote switching quoting
// on and off, CR LF ending the record outside quotes; Position moves past the record.
std::vector<std::string> SplitCsvRecord(const std::string &text, int &position, const std::string &quote,
                                        const std::string &separator);
// The first record names the columns (string fields of 255); every further record is a row.
// File and data-set errors reach the caller; rows read before stay.
void LoadCsvIntoDataSet(TDataSet *dataSet, const std::string &fileName, const std::string &quote,
                        const std::string &separator);
// One line per row, every value enclosed in Quote (quotes inside are not doubled), joined by
// Separator; a header line of the field names first when asked.
void SaveDataSetToCsv(TDataSet *dataSet, const std::string &fileName, const std::string &quote,
                      const std::string &separator, bool withHeader);
