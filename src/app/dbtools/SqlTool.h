#pragma once
// The parts of the table viewer's SQL tool that need no window: what counts as a query, which
// protected tables a text names, the table an export writes to, the literals of exported rows,
// and the process-wide super-user switch that opens the support functions.

#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/DateUtils.h"

namespace tl::dbtools {

// The tables the SQL tool leaves alone unless editing is switched on.
const std::vector<std::string> &ProtectedTables();
// The protected tables whose names occur in the text (compared upper-cased), in list order.
std::vector<std::string> ProtectedTablesIn(const std::string &sql);
// A query opens a result; anything else runs as a script. Forced, or the text starts with SELECT.
bool IsQueryText(const std::string &sql, bool forceSelect);
// The first word after the first FROM of the text (upper-cased search); empty when there is none.
std::string ExportTableName(const std::string &sql);
// "hh:nn:ss:zzz" of a duration in milliseconds.
std::string FormatDuration(double milliseconds);

// The literal of a field of the current row for an exported statement: null, double-quoted
// text with double quotes doubled, numbers with "." and the given decimals, Booleans "T"/"F",
// dates month first (the time only when it is not midnight), times "hh:nn:ss", binary data as a
// hexadecimal literal.
std::string ExportValue(const TField *field, int decimals);
// "insert into T (A,B) values (...);" for every row of the data set, from the first.
std::vector<std::string> InsertStatements(TDataSet *dataSet, const std::string &table, int decimals);
// "update T set A=..,B=.. Where K=..;" for every row; keyColumn is left out of the set part.
std::vector<std::string> UpdateStatements(TDataSet *dataSet, const std::string &table, const std::string &keyColumn,
                                          int decimals);
// How memo fields go to the clipboard: rich text as its plain text (tabs written "\t", line
// breaks "\n"), one line per paragraph or wrapped at the width of a text box of 80 characters;
// without the conversion line breaks are written "\n" and NUL characters dropped.
struct TClipboardOptions {
  bool RtfToText = false;
  bool RtfWordwrap = true;
};
// Tab-separated text of the rows with the field names in the first line.
std::string ClipboardText(TDataSet *dataSet, const TClipboardOptions &options = {});
// The text of a memo value as the clipboard export writes it.
std::string ClipboardMemoText(const std::string &text, const TClipboardOptions &options);

// Whether a name is a plain identifier (letters, digits, "_" and "$", not starting with a digit),
// so that it can stand in a statement as a table or column name.
bool IsPlainIdentifier(const std::string &name);

// The super-user switch of the support functions (off at start).
bool SuperUserOn();
void SetSuperUser(bool on);

} // namespace tl::dbtools
