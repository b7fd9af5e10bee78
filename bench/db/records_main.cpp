// The records-in-memory part of db_bench on its own: it needs no database.
//
//   records_bench [rows] [memory|lookup|scaling|memtable]     (default 100000 rows, every part)

#include <cstdio>
#include <cstdlib>
#include <string>

void RunRecordBenches(int rows, const std::string &part);

int main(int argc, char **argv) {
  int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (rows <= 0) {
    std::fprintf(stderr, "usage: records_bench [rows] [memory|lookup|scaling|memtable]\n");
    return 2;
  }
  RunRecordBenches(rows, argc > 2 ? argv[2] : "");
  return 0;
}
