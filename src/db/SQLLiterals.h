#pragma once
// Firebird dialect-1 literals (strings in double quotes, dates month first, Booleans "T"/"F")
// and the builders that turn the current record of a dataset into an insert or update.
//
// Text built from values is for statements whose values come from the program itself. Values a
// user typed or a file brought go to the server as parameters: the Command builders below give
// the same statements with ":Name" parameters and their values, and the memory-table write-back
// uses them.

#include <string>
#include <utility>
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Variant.h"

std::string SanitizeSQLText(const std::string &text);
std::string StrToSQL(const std::string &text);
std::string QuoteSQLOrNull(const std::string &text);
std::string FieldToSQLValue(const TField *field);
std::string IntToSQLZeroNull(int value);
std::string IntToSQLMinusOneNull(int value);
std::string BoolToSQL(bool value);
std::string DateToSQL(TDateTime value);
std::string TimeToSQL(TDateTime value);
// Numbers are written with "." as decimal separator and no thousands separator, whatever the
// process-wide separators are.
std::string FloatToSQL(double value);
std::string FloatToSQLDecimals(double value, int decimals);
std::string FloatToSQLDecimals2(double value, int decimals);
std::string FloatToSQLDecimalsPoint(double value, int decimals);

std::string BuildInsertFieldList(TDataSet *dataSet, const std::string &tableName, bool useTagFilter, int tag);
std::string BuildInsertValueList(TDataSet *dataSet, const std::string &tableName, bool useTagFilter, int tag,
                                 int decimals, const std::string &generatorName, const std::string &keyFieldName);
std::string BuildInsertStatement(TDataSet *dataSet, const std::string &tableName, bool useTagFilter, int tag,
                                 int decimals, const std::string &generatorName, const std::string &keyFieldName);
// One insert per row (tag filter on with tag 0, 2 decimals, no generator); the caller owns it.
std::unique_ptr<TStringList> BuildInsertStatements(TDataSet *memoryTable, const std::string &tableName);
std::string BuildUpdateStatement(TDataSet *dataSet, const std::string &tableName, int keyFieldIndex,
                                 const std::string &keyValue, bool useTagFilter, int tag, int decimals);

namespace tl::db {

// A statement with ":Name" parameters and their values in order.
struct SqlCommand {
  std::string SQL;
  std::vector<std::pair<std::string, Variant>> Params;
  // The statement with the values written in as literals, for diagnostics files.
  std::string Readable() const;
};

// Whether a field takes part in a built statement (a data field, with the tag filter its tag).
bool TakesPart(const TField *f, bool useTagFilter, int tag);
SqlCommand BuildInsertCommand(TDataSet *dataSet, const std::string &tableName, bool useTagFilter, int tag,
                              const std::string &generatorName, const std::string &keyFieldName);
SqlCommand BuildUpdateCommand(TDataSet *dataSet, const std::string &tableName, int keyFieldIndex,
                              const Variant &keyValue, bool useTagFilter, int tag);

} // namespace tl::db
