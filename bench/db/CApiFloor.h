// The floors the data-set benches are measured against: the Firebird C API's own fetch, and a
// PSQL block that inserts inside the engine.
#pragma once

#include <string>

#include <memory>

namespace tl::bench {

// One attachment through the C API, made before the timing starts.
class CApiDatabase {
public:
  explicit CApiDatabase(const std::string &database);
  ~CApiDatabase();
  // Reads every row of table (isc_dsql_fetch into an XSQLDA) and sums the columns as the
  // data-set bench does (integer, double, date, length of the text): the cheapest a client can
  // read. Returns the sum.
  double ReadSum(const std::string &table);
  // The bytes of the rows' values as the C API hands them over (4 for an integer, 8 for a double
  // or a date, the text's length), summed over the table.
  double DataBytes(const std::string &table);
  // Inserts rows (B_ID 1..rows, B_NAME 'row <i>', B_AMOUNT i * 0.5, B_DATE the given day) into
  // table inside the engine with one EXECUTE BLOCK, and commits.
  void InsertBlock(const std::string &table, int rows, int dayAsDate);

private:
  struct Session;
  std::unique_ptr<Session> FSession;
};

} // namespace tl::bench
