// Speed of the data-access wrappers against bare prepared statements on the same embedded
// database: 100,000 inserts through an editable query with cached updates, 100,000 through a
// prepared parameterised insert, and reading them back through NewQuery, each set against the
// same work done with the Firebird layer's statements directly; and a write loop of 2,000 rows,
// auto-committed per row against one transaction with a prepared statement. Before that, the
// records in memory on their own (records_bench.cpp): bytes per row, lookup fields, searches and deletes.
//
//   db_bench [rows] [--records | --db]     (default 100000; --records: only the part without a database,
//                                           --db: only the part with one)

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/SchemaRegistry.h"
#include "db/UniQv.h"
#include "bench/db/CApiFloor.h"
#include "bench/db/HeapInUse.h"
#include "platform/db/Record.h"
#include "platform/unidac/FbClient.h"

namespace {

using tl::bench::HeapInUse;
using tl::bench::ProcessCpuSeconds;
using tl::bench::Seconds;

// Every run writes a fresh table of its own, so that no run pays for another's deleted rows.
std::string Create(const std::string &table) {
  return "create table " + table +
         " (B_ID integer not null primary key, B_NAME varchar(40), B_AMOUNT double precision, B_DATE date)";
}

std::string Name(int i) { return "row " + std::to_string(i); }

// A loop that writes: one auto-committed statement per row against the transaction scope with
// one prepared statement (the idiom of db/DbTransaction.h), on 2,000 rows.
void WriteLoopCase(TUniQvConnection &conn) {
  const int loopRows = 2000;
  conn.ExecSQL(Create("T_LOOP_AUTO"));
  conn.ExecSQL(Create("T_LOOP_IDIOM"));
  const std::string insert = " (B_ID, B_NAME) values (:B_ID, :B_NAME)";
  double autoCommit = Seconds([&] {
    for (int i = 1; i <= loopRows; ++i)
      tl::db::ExecWith(DefaultDatabaseName, "insert into T_LOOP_AUTO" + insert, {{"B_ID", i}, {"B_NAME", Name(i)}});
  });
  double idiom = Seconds([&] {
    tl::db::TTransactionScope transaction;
    tl::db::TPreparedStatement statement("insert into T_LOOP_IDIOM" + insert);
    for (int i = 1; i <= loopRows; ++i)
      statement.Execute({{"B_ID", i}, {"B_NAME", Name(i)}});
    transaction.Commit();
  });
  std::printf("write loop of %d rows: auto-commit per row %8.3f s, transaction scope + prepared %8.3f s, ratio %6.1f\n",
              loopRows, autoCommit, idiom, idiom > 0 ? autoCommit / idiom : 0.0);
}

} // namespace

void RunRecordBenches(int rows, const std::string &part);

int main(int argc, char **argv) {
  int rows = 100000;
  bool recordsOnly = false, dbOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--records") recordsOnly = true;
    else if (std::string(argv[i]) == "--db") dbOnly = true;
    else rows = std::atoi(argv[i]);
  }
  if (rows <= 0) {
    std::fprintf(stderr, "usage: db_bench [rows] [--records | --db]\n");
    return 2;
  }
  if (!dbOnly) RunRecordBenches(rows, "");
  std::fflush(stdout);
  if (recordsOnly)
    return 0;
  std::string folder = std::filesystem::temp_directory_path().string() + "/tl-dbbench-XXXXXX";
  if (!::mkdtemp(folder.data()))
    return 1;
  std::string path = folder + "/bench.fdb";
  tl::db::CreateAdministration(path, "SYSDBA", "", false);

  TUniQvConnection conn;
  conn.SetDatabase(path);
  conn.SetUsername("SYSDBA");
  conn.SetDatabaseName(DefaultDatabaseName);
  conn.Connect();
  const TDateTime day = 45000;
  // Each part runs `runs` times into fresh tables; the figures are the medians.
  const int runs = 3;
  auto table = [](const char *stem, int run) { return std::string(stem) + "_" + std::to_string(run); };
  for (int r = 0; r < runs; ++r)
    for (const char *t : {"T_CACHED", "T_PREPARED", "T_BARE1", "T_BARE2", "T_PSQL"})
      conn.ExecSQL(Create(table(t, r)));

  // ---- our data sets
  std::vector<double> cachedT, fillT, preparedT, readT, openT, bytesT;
  double sum = 0;
  for (int r = 0; r < runs; ++r) {
    double fill = 0;
    cachedT.push_back(ProcessCpuSeconds([&] {
      auto q = NewQuery();
      q->SetRequestLive(true);
      q->SetCachedUpdates(true);
      q->SQL()->SetText("select * from " + table("T_CACHED", r));
      q->Open();
      fill = ProcessCpuSeconds([&] {
        for (int i = 1; i <= rows; ++i) {
          q->Append();
          q->Fields()[0]->SetAsInteger(i);
          q->Fields()[1]->SetAsString(Name(i));
          q->Fields()[2]->SetAsFloat(i * 0.5);
          q->Fields()[3]->SetAsDateTime(day);
          q->Post();
        }
      });
      q->ApplyUpdates();
      q->CommitUpdates();
    }));
    fillT.push_back(fill);

    preparedT.push_back(ProcessCpuSeconds([&] {
      auto q = NewQuery();
      q->SQL()->SetText("insert into " + table("T_PREPARED", r) + " values (:B_ID, :B_NAME, :B_AMOUNT, :B_DATE)");
      q->Prepare();
      conn.StartTransaction();
      for (int i = 1; i <= rows; ++i) {
        q->Params()[0]->SetAsInteger(i);
        q->Params()[1]->SetAsString(Name(i));
        q->Params()[2]->SetAsFloat(i * 0.5);
        q->Params()[3]->SetAsDateTime(day);
        q->ExecSQL();
      }
      conn.Commit();
    }));

    sum = 0;
    double openPart = 0, queryBytes = 0;
    readT.push_back(ProcessCpuSeconds([&] {
      auto q = NewQuery();
      q->SQL()->SetText("select * from " + table("T_PREPARED", 0));
      size_t before = HeapInUse();
      openPart = ProcessCpuSeconds([&] { q->Open(); });
      queryBytes = static_cast<double>(HeapInUse() - before);
      for (q->First(); !q->Eof(); q->Next())
        sum += q->Fields()[0]->AsInteger() + q->Fields()[2]->AsFloat() + q->Fields()[1]->AsString().size() +
               q->Fields()[3]->AsDateTime();
    }));
    openT.push_back(openPart);
    bytesT.push_back(queryBytes);
  }
  WriteLoopCase(conn);
  conn.Disconnect();

  // ---- bare statements of the Firebird layer
  tl::fb::ConnectOptions o;
  o.Database = path;
  auto att = tl::fb::Attachment::Open(o);
  auto bareInsert = [&](const std::string &table) {
    tl::fb::Transaction tr(*att);
    tl::fb::Statement st(*att, tr, "insert into " + table + " values (?, ?, ?, ?)");
    for (int i = 1; i <= rows; ++i)
      st.Execute(tr, {Variant(i), Variant(Name(i)), Variant(i * 0.5), Variant::FromDate(day)});
    tr.Commit();
  };
  std::vector<double> bare1T, bare2T, bareReadT;
  double bareSum = 0;
  for (int r = 0; r < runs; ++r) {
    bare1T.push_back(ProcessCpuSeconds([&] { bareInsert(table("T_BARE1", r)); }));
    bare2T.push_back(ProcessCpuSeconds([&] { bareInsert(table("T_BARE2", r)); }));
    bareSum = 0;
    bareReadT.push_back(ProcessCpuSeconds([&] {
      tl::fb::Transaction tr(*att, tl::fb::TxKind::ReadOnly);
      tl::fb::Statement st(*att, tr, "select * from " + table("T_PREPARED", 0));
      st.Open(tr, {});
      std::vector<Variant> row;
      while (st.Fetch(row))
        bareSum += row[0].AsInteger() + row[2].AsFloat() + row[1].AsString().size() + row[3].AsDateTime();
      st.CloseCursor();
      tr.Commit();
    }));
  }
  att->Detach();

  // ---- the floors: a PSQL block inserting inside the engine, the C API's fetch
  std::vector<double> psqlT, capiT;
  double capiSum = 0, dataBytes = 0;
  {
    tl::bench::CApiDatabase capiDb(path);
    for (int r = 0; r < runs; ++r) {
      psqlT.push_back(ProcessCpuSeconds([&] { capiDb.InsertBlock(table("T_PSQL", r), rows, static_cast<int>(day)); }));
      capiT.push_back(ProcessCpuSeconds([&] { capiSum = capiDb.ReadSum(table("T_PREPARED", 0)); }));
    }
    dataBytes = capiDb.DataBytes(table("T_PREPARED", 0)) / rows;
  }
  std::filesystem::remove_all(folder);

  using tl::bench::Median;
  const double cached = Median(cachedT), prepared = Median(preparedT), read = Median(readT), openPart = Median(openT);
  const double bare1 = Median(bare1T), bare2 = Median(bare2T), bareRead = Median(bareReadT);
  const double psql = Median(psqlT), capi = Median(capiT);
  const double queryBytes = Median(bytesT) / rows;
  std::printf("rows: %d (processor time of the process, medians of %d runs)\n", rows, runs);
  std::printf("%-44s %8.3f s   bare %8.3f s   ratio %5.2f\n", "insert, editable query + cached updates", cached, bare1,
              cached / bare1);
  std::printf("  of the insert: filling the data set (Append, SetAs, Post) %.3f s, applying %.3f s\n", Median(fillT),
              cached - Median(fillT));
  std::printf("%-44s %8.3f s   bare %8.3f s   ratio %5.2f\n", "insert, prepared parameterised query", prepared, bare2,
              prepared / bare2);
  std::printf("%-44s %8.3f s   bare %8.3f s   ratio %5.2f\n", "read back through NewQuery", read, bareRead,
              read / bareRead);
  std::printf("  of the read: Open (fetch into the data set) %.3f s, walking the rows and fields %.3f s\n", openPart,
              read - openPart);
  std::printf("against the floors (aims in brackets):\n");
  auto aim = [](double ratio, double limit) { return ratio <= limit ? "met" : "NOT met"; };
  std::printf("  %-42s %8.3f s   PSQL EXECUTE BLOCK %8.3f s   ratio %5.2f (<= 1.5: %s)\n",
              "insert, editable query + cached updates", cached, psql, cached / psql, aim(cached / psql, 1.5));
  std::printf("  %-42s %8.3f s   PSQL EXECUTE BLOCK %8.3f s   ratio %5.2f (<= 1.5: %s)\n",
              "insert, prepared parameterised query", prepared, psql, prepared / psql, aim(prepared / psql, 1.5));
  std::printf("  %-42s %8.3f s   C API fetch        %8.3f s   ratio %5.2f (<= 1.3: %s)\n",
              "read back through NewQuery", read, capi, read / capi, aim(read / capi, 1.3));
  std::printf("  %-42s %8.1f bytes  its data %8.1f bytes  ratio %5.2f (<= 1.6: %s)\n",
              "memory per row of the open query", queryBytes, dataBytes, queryBytes / dataBytes,
              aim(queryBytes / dataBytes, 1.6));
  if (sum != bareSum || std::abs(sum - capiSum) > 1e-6 * std::abs(sum))
    std::printf("warning: the reads differ (%f / %f / %f)\n", sum, bareSum, capiSum);
  return 0;
}
