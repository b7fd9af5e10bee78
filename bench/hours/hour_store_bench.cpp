// The hour store against plain blobs: for 1,000 employees with a year of day data each, load the
// day data, change one block and write it back (one transaction per employee, as the hour
// screens do), then count the worked minutes of one month for all of them; and the same rows
// read and written as the bare bytes of their blobs, in the same run on the same database.
//
//   hour_store_bench [employees]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/BenchUtil.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/SchemaRegistry.h"
#include "db/UniQv.h"
#include "hours/HourPeriods.h"
#include "hours/TydData.h"

using tl::bench::MedianSeconds;

namespace {

// A year of an employee: two blocks on every weekday on two buildings, a sick week, holidays.
void FillYear(dagdata &d, int employee) {
  for (int day = 1; day <= 365; ++day) {
    const int slot = dagdata::SlotOfDay(day), weekday = (day - 1) % 7; // day 1 a Monday
    if (weekday >= 5) continue;
    const int code = day >= 100 && day < 105 ? 500 : day >= 200 && day < 215 ? 600 : 100;
    d.Put(slot, 420 + employee % 4 * 15, 660, TDagItem{0, 100 + employee % 7, 1, code, 0, 1, 0, 0});
    d.Put(slot, 720, 900 + employee % 3 * 15, TDagItem{0, 200 + employee % 5, 2, code, 0, 1, 0, 0});
  }
}

} // namespace

int main(int argc, char **argv) {
  const int employees = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (employees <= 0) {
    std::fprintf(stderr, "usage: hour_store_bench [employees]\n");
    return 2;
  }
  std::string folder = std::filesystem::temp_directory_path().string() + "/tl-hourbench-XXXXXX";
  if (!::mkdtemp(folder.data())) return 1;
  const std::string path = folder + "/bench.fdb";
  tl::db::CreateAdministration(path, "SYSDBA", "", false);
  TUniQvConnection conn;
  conn.SetDatabase(path);
  conn.SetUsername("SYSDBA");
  conn.SetDatabaseName(DefaultDatabaseName);
  conn.Connect();
  tl::hours::BuildMonthPeriods(2024);

  TTydData tyd(nullptr, DefaultDatabaseName);
  size_t bytes = 0;
  {
    tl::db::TTransactionScope tx;
    for (int e = 1; e <= employees; ++e) {
      dagdata d(e);
      FillYear(d, e);
      tyd.WriteDagdata(d);
    }
    tx.Commit();
  }
  {
    auto q = NewQuery();
    tl::db::OpenWith(*q, "select sum(octet_length(DATA)) from TYDDATA");
    bytes = static_cast<size_t>(q->Fields()[0]->AsInteger());
  }
  int first, end, count;
  tl::hours::PeriodDayRange(4, 3, first, end, count); // March

  long long minutes = 0;
  int round = 0;
  const double store = MedianSeconds(3, [&] {
    ++round;
    for (int e = 1; e <= employees; ++e) {
      auto d = tyd.ReadDagdata(e);
      d->OnMessage = [](const std::string &) {};
      d->AddHours(dagdata::SlotOfDay(10 + round), 1200, 1260, 100 + e % 7, 1, 100, 0, 0, 1, 1);
      tyd.WriteDagdata(*d);
    }
    minutes = 0;
    for (int e = 1; e <= employees; ++e) minutes += tyd.ReadDagdata(e)->MinutesOfKindRange(first, end - 1, 1, 1);
  });

  size_t plainBytes = 0;
  const double plain = MedianSeconds(3, [&] {
    for (int e = 1; e <= employees; ++e) {
      tl::db::TTransactionScope tx;
      auto q = NewQuery();
      tl::db::OpenWith(*q, "select VERSIE, DATA from TYDDATA where OBJ_NUM = :N", {{"N", e}});
      const int version = q->Fields()[0]->AsInteger();
      const std::string data = q->Fields()[1]->AsBytes();
      q->Close();
      auto u = NewQuery();
      u->SQL()->SetText("update TYDDATA set DATA = :D, VERSIE = :NV where OBJ_NUM = :N and VERSIE = :V");
      u->ParamByName("D")->SetAsBlob(data);
      u->ParamByName("NV")->SetAsInteger(version + 1);
      u->ParamByName("N")->SetAsInteger(e);
      u->ParamByName("V")->SetAsInteger(version);
      u->ExecSQL();
      tx.Commit();
    }
    plainBytes = 0;
    for (int e = 1; e <= employees; ++e) {
      auto q = NewQuery();
      tl::db::OpenWith(*q, "select DATA from TYDDATA where OBJ_NUM = :N", {{"N", e}});
      plainBytes += q->Fields()[0]->AsBytes().size();
    }
  });

  std::printf("hour store: %d employees, a year each, %zu bytes stored (%.0f per employee)\n", employees, bytes,
              static_cast<double>(bytes) / employees);
  std::printf("  day data: load, change a block, write back, count a month: %.3f s (%lld worked minutes in March)\n",
              store, minutes);
  std::printf("  plain blobs: read and write the same bytes, read them again: %.3f s (%zu bytes)\n", plain, plainBytes);
  std::printf("  ratio day data / plain blobs: %.2f\n", plain > 0 ? store / plain : 0.0);
  conn.Disconnect();
  std::filesystem::remove_all(folder);
  return 0;
}
