// Speed of the data-access wrappers against bare prepared statements on the same embedded
// database: 100,000 inserts through an editable query with cached updates, 100,000 through a
// prepared parameterised insert, and reading them back through NewQuery, each set against the
// same work done with the Firebird layer's statements directly; and a write loop of 2,000 rows,
// auto-committed per row against one transaction with a prepared statement. Before that, the
// records in memory on their own (records_bench.cpp): bytes per row, lookup fields, searches and deletes.
//
//   db_bench [rows] [--records]     (default 100000; --records: only the part without a database)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <malloc.h>

#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/SchemaRegistry.h"
#include "db/UniQv.h"
#include "platform/db/Record.h"
#include "platform/unidac/FbClient.h"

namespace {

double Seconds(const std::function<void()> &fn) {
  auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

// The heap in use and the slabs the records live in (mapped apart from the heap).
size_t HeapInUse() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd + tl::blocks::BytesInUse();
}

} // namespace

void RunRecordBenches(int rows, const std::string &part);

int main(int argc, char **argv) {
  int rows = 100000;
  bool recordsOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--records") recordsOnly = true;
    else rows = std::atoi(argv[i]);
  }
  if (rows <= 0) {
    std::fprintf(stderr, "usage: db_bench [rows] [--records]\n");
    return 2;
  }
  RunRecordBenches(rows, "");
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
  for (const char *t : {"T_CACHED", "T_PREPARED", "T_BARE1", "T_BARE2"})
    conn.ExecSQL(Create(t));
  const TDateTime day = 45000;

  // ---- our data sets
  double cached = Seconds([&] {
    auto q = NewQuery();
    q->SetRequestLive(true);
    q->SetCachedUpdates(true);
    q->SQL()->SetText("select * from T_CACHED");
    q->Open();
    for (int i = 1; i <= rows; ++i) {
      q->Append();
      q->Fields()[0]->SetAsInteger(i);
      q->Fields()[1]->SetAsString(Name(i));
      q->Fields()[2]->SetAsFloat(i * 0.5);
      q->Fields()[3]->SetAsDateTime(day);
      q->Post();
    }
    q->ApplyUpdates();
    q->CommitUpdates();
  });

  double prepared = Seconds([&] {
    auto q = NewQuery();
    q->SQL()->SetText("insert into T_PREPARED values (:B_ID, :B_NAME, :B_AMOUNT, :B_DATE)");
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
  });

  double sum = 0;
  double openPart = 0;
  double queryBytes = 0;
  double read = Seconds([&] {
    auto q = NewQuery();
    q->SQL()->SetText("select * from T_PREPARED");
    size_t before = HeapInUse();
    openPart = Seconds([&] { q->Open(); });
    queryBytes = static_cast<double>(HeapInUse() - before) / rows;
    for (q->First(); !q->Eof(); q->Next())
      sum += q->Fields()[0]->AsInteger() + q->Fields()[2]->AsFloat() + q->Fields()[1]->AsString().size() +
             q->Fields()[3]->AsDateTime();
  });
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
  double bare1 = Seconds([&] { bareInsert("T_BARE1"); });
  double bare2 = Seconds([&] { bareInsert("T_BARE2"); });
  double bareSum = 0;
  double bareRead = Seconds([&] {
    tl::fb::Transaction tr(*att, tl::fb::TxKind::ReadOnly);
    tl::fb::Statement st(*att, tr, "select * from T_BARE2");
    st.Open(tr, {});
    std::vector<Variant> row;
    while (st.Fetch(row))
      bareSum += row[0].AsInteger() + row[2].AsFloat() + row[1].AsString().size() + row[3].AsDateTime();
    st.CloseCursor();
    tr.Commit();
  });
  att->Detach();
  std::filesystem::remove_all(folder);

  std::printf("rows: %d\n", rows);
  std::printf("%-44s %8.3f s   bare %8.3f s   ratio %5.2f\n", "insert, editable query + cached updates", cached, bare1,
              cached / bare1);
  std::printf("%-44s %8.3f s   bare %8.3f s   ratio %5.2f\n", "insert, prepared parameterised query", prepared, bare2,
              prepared / bare2);
  std::printf("%-44s %8.3f s   bare %8.3f s   ratio %5.2f\n", "read back through NewQuery", read, bareRead,
              read / bareRead);
  std::printf("  of the read: Open (fetch into the data set) %.3f s, walking the rows and fields %.3f s\n", openPart,
              read - openPart);
  std::printf("  memory per row of the open query: %.1f bytes\n", queryBytes);
  if (sum != bareSum)
    std::printf("warning: the two reads differ (%f / %f)\n", sum, bareSum);
  return 0;
}
