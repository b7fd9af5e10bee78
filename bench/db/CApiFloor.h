// The floors the data-set benches are measured against: the Firebird C API's own fetch, and a
// PSQL block that inserts inside the engine.
#pragma once

#include <string>

namespace tl::bench {

// Reads every row of table through the C API (isc_dsql_fetch into an XSQLDA) and sums the
// columns as the data-set bench does (integer, double, date, length of the text): the cheapest a
// client can read. Returns the sum.
double CApiReadSum(const std::string &database, const std::string &table);

// The number of bytes of the rows' values that the C API hands over (4 for an integer, 8 for a
// double or a date, the text's length), summed over the table, as CApiReadSum reads them.
double CApiDataBytes(const std::string &database, const std::string &table);

// Inserts rows (B_ID 1..rows, B_NAME 'row <i>', B_AMOUNT i * 0.5, B_DATE the given day) into
// table inside the engine with one EXECUTE BLOCK, and commits.
void PsqlInsertBlock(const std::string &database, const std::string &table, int rows, int dayAsDate);

} // namespace tl::bench
