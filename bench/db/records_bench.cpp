// Records in memory, without a database: what a row costs, how lookup fields, Locate, bookmarks
// and deletes grow with the rows, and the memory table's usual work on 100,000 rows.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "bench/db/HeapInUse.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"

namespace {

using tl::bench::HeapInUse;
using tl::bench::Seconds;

std::string RowName(int i) { return "row " + std::to_string(i); }

// A data set that loads generated rows when it opens, as a query loads what it fetches:
// ID integer, NAME varchar, AMOUNT double, DAY date.
class RowsDataSet : public TDataSet {
public:
  explicit RowsDataSet(int rows) : FRows(rows) {}
  ~RowsDataSet() override { CloseWithoutEvents(); }
  // The bytes of the rows' own values: 4 for the integer, the text, 8 for the double and the date.
  double OwnBytesPerRow() const {
    double total = 0;
    for (int i = 0; i < FRows; ++i) total += 4 + RowName(i).size() + 8 + 8;
    return FRows ? total / FRows : 0;
  }

protected:
  void InternalOpen() override {
    FieldDefs().Clear();
    FieldDefs().Add("ID", ftInteger);
    FieldDefs().Add("NAME", ftString, 40);
    FieldDefs().Add("AMOUNT", ftFloat);
    FieldDefs().Add("DAY", ftDate);
    for (int i = 0; i < FRows; ++i)
      AddLoadedRecord({Variant(i), Variant(RowName(i)), Variant(i * 0.5), Variant::FromDate(45000 + i % 365)});
  }

private:
  int FRows;
};

void BytesPerRow(int rows) {
  size_t before = HeapInUse();
  size_t blocksBefore = tl::blocks::BytesInUse();
  RowsDataSet ds(rows);
  ds.Open();
  size_t after = HeapInUse();
  size_t blocksAfter = tl::blocks::BytesInUse();
  // A grid walks the rows and keeps bookmarks: the position map is part of the cost.
  double sum = 0;
  for (ds.First(); !ds.Eof(); ds.Next()) sum += ds.Fields()[0]->AsInteger();
  ds.GotoBookmark(ds.BookmarkAt(rows / 2));
  size_t withMap = HeapInUse();
  double own = ds.OwnBytesPerRow();
  double per = static_cast<double>(after - before) / rows;
  std::printf("memory per row, %d rows of four small columns (own data %.1f bytes):\n", rows, own);
  std::printf("  %-42s %7.1f bytes   %5.2f x own data\n", "loaded (records, store, view)", per, per / own);
  std::printf("  %-42s %7.1f bytes\n", "  of which record buffers",
              static_cast<double>(blocksAfter - blocksBefore) / rows);
  std::printf("  %-42s %7.1f bytes   %5.2f x own data\n", "after walking and a bookmark", static_cast<double>(withMap - before) / rows,
              static_cast<double>(withMap - before) / rows / own);
  if (sum < 0) std::printf("?\n");
}

// Rows loaded as a query loads them: ID, NAME, CODE (one of codes), AMOUNT.
class CodedRows : public TDataSet {
public:
  CodedRows(int rows, int codes) : FRows(rows), FCodes(codes) {}
  ~CodedRows() override { CloseWithoutEvents(); }

protected:
  void InternalOpen() override {
    FieldDefs().Clear();
    FieldDefs().Add("ID", ftInteger);
    FieldDefs().Add("NAME", ftString, 40);
    FieldDefs().Add("CODE", ftInteger);
    FieldDefs().Add("AMOUNT", ftFloat);
    for (int i = 0; i < FRows; ++i)
      AddLoadedRecord({Variant(i), Variant(RowName(i)), Variant((i * 7919) % FCodes), Variant(i * 0.25)});
  }

private:
  int FRows, FCodes;
};

// 100,000 rows with a lookup field over 10,000 codes against the same rows without it: open
// (load) and read every field of every row, as a grid showing all rows would.
void LookupCase(int rows, int codes) {
  TkbmMemTable lookup;
  lookup.FieldDefs().Add("CODE", ftInteger);
  lookup.FieldDefs().Add("DESCR", ftString, 40);
  lookup.Open();
  lookup.DisableControls();
  for (int c = 0; c < codes; ++c) lookup.AppendRecord({Variant(c), Variant("code " + std::to_string(c))});
  lookup.EnableControls();

  auto run = [&](int mode) { // 0 without the lookup field, 1 with it, 2 with it and LookupCache
    CodedRows t(rows, codes);
    if (mode > 0) {
      const char *names[] = {"ID", "NAME", "CODE", "AMOUNT"};
      TFieldType types[] = {ftInteger, ftString, ftInteger, ftFloat};
      for (int i = 0; i < 4; ++i) {
        TField *f = CreateFieldOfType(types[i], &t);
        f->SetFieldName(names[i]);
        f->SetDataSet(&t);
      }
      TField *look = new TStringField(&t);
      look->SetFieldName("DESCR");
      look->SetFieldKind(fkLookup);
      look->SetKeyFields("CODE");
      look->SetLookupDataSet(&lookup);
      look->SetLookupKeyFields("CODE");
      look->SetLookupResultField("DESCR");
      look->SetLookupCache(mode == 2);
      look->SetDataSet(&t);
    }
    size_t text = 0;
    double secs = Seconds([&] {
      t.Open();
      for (int r = 0; r < t.RecordCount(); ++r)
        for (int f = 0; f < t.FieldCount(); ++f) text += t.GetFieldDisplayText(r, f).size();
    });
    if (text == 0) std::printf("?\n");
    return secs;
  };
  // The best of five, as the machine may be busy with other work.
  auto best = [&](int mode) {
    double b = run(mode);
    for (int k = 0; k < 4; ++k) b = std::min(b, run(mode));
    return b;
  };
  double plain = best(0), looked = best(1), cached = best(2);
  std::printf("lookup field, %d rows over %d codes (open and show every field of every row; best of 5):\n", rows,
              codes);
  std::printf("  %-42s %8.3f s\n", "without the lookup field", plain);
  std::printf("  %-42s %8.3f s   ratio %5.2f\n", "with the lookup field", looked, looked / plain);
  std::printf("  %-42s %8.3f s   ratio %5.2f\n", "with the lookup field and LookupCache", cached, cached / plain);
}

// Per operation on n rows and on 10n rows: searches, bookmarks and deletes must not grow with
// the rows.
void Scaling(int small) {
  struct Costs {
    double FirstLocate, FirstBookmark, Locate, Bookmark, Delete;
    double RowTouch, Move; // the floors: a random row's memory read, a memory move of the entries after the middle
  };
  const int ops = 2000;
  auto measure = [&](int rows) {
    TkbmMemTable t;
    t.FieldDefs().Add("ID", ftInteger);
    t.FieldDefs().Add("NAME", ftString, 40);
    t.Open();
    t.DisableControls();
    for (int i = 0; i < rows; ++i) t.AppendRecord({Variant(i), Variant(RowName(i))});
    std::mt19937 rnd(7);
    std::vector<TBookmark> marks;
    for (int k = 0; k < ops; ++k) marks.push_back(t.BookmarkAt(static_cast<int>(rnd() % static_cast<unsigned>(rows))));
    Costs c{};
    // The first searches and the first bookmark make the key index and the position map; they
    // are timed apart. A search scans row by row until the scans have compared as many rows as
    // the table holds: the first here scans them all, the second makes the index.
    c.FirstLocate = Seconds([&] {
      t.Locate("ID", Variant(rows - 1));
      t.Locate("ID", Variant(rows - 1));
    });
    c.FirstBookmark = Seconds([&] { t.GotoBookmark(marks.back()); });
    c.Locate = Seconds([&] {
      for (int k = 0; k < ops; ++k) t.Locate("ID", Variant(static_cast<int>(rnd() % static_cast<unsigned>(rows))));
    });
    c.Bookmark = Seconds([&] {
      for (const TBookmark &b : marks) t.GotoBookmark(b);
    });
    int64_t touched = 0;
    c.RowTouch = Seconds([&] {
      for (int k = 0; k < ops; ++k) touched += t.BookmarkAt(static_cast<int>(rnd() % static_cast<unsigned>(rows))).Id;
    });
    c.Delete = Seconds([&] {
      for (int k = 0; k < ops; ++k) {
        t.SetRecNo(t.RecordCount() / 2);
        t.Delete();
      }
    });
    std::vector<void *> entries(static_cast<size_t>(rows), &t);
    c.Move = Seconds([&] {
      for (int k = 0; k < ops; ++k) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2));
    });
    if (touched < 0 || entries.empty()) std::printf("?\n");
    t.EnableControls();
    return c;
  };
  // Each size three times, each figure the median: the machine may be busy with other work.
  auto medianOf = [&](int rows) {
    std::vector<Costs> runs;
    for (int k = 0; k < 3; ++k) runs.push_back(measure(rows));
    Costs m{};
    auto pick = [&](double Costs::*f) {
      std::vector<double> v;
      for (const Costs &c : runs) v.push_back(c.*f);
      m.*f = tl::bench::Median(v);
    };
    for (double Costs::*f : {&Costs::FirstLocate, &Costs::FirstBookmark, &Costs::Locate, &Costs::Bookmark,
                             &Costs::Delete, &Costs::RowTouch, &Costs::Move})
      pick(f);
    return m;
  };
  Costs a = medianOf(small), b = medianOf(small * 10);
  std::printf("per operation on %d and %d rows (%d operations each, medians of 3; ratio 1 = does not grow):\n", small,
              small * 10, ops);
  auto line = [&](const char *what, double x, double y) {
    std::printf("  %-42s %8.2f us %8.2f us   ratio %5.2f\n", what, x / ops * 1e6, y / ops * 1e6, y / x);
  };
  std::printf("  %-42s %8.2f ms %8.2f ms\n", "two Locates of the last row (scan, index)", a.FirstLocate * 1e3,
              b.FirstLocate * 1e3);
  std::printf("  %-42s %8.2f ms %8.2f ms\n", "first GotoBookmark (makes the map)", a.FirstBookmark * 1e3,
              b.FirstBookmark * 1e3);
  line("Locate on the key field", a.Locate, b.Locate);
  line("GotoBookmark", a.Bookmark, b.Bookmark);
  line("Delete in the middle", a.Delete, b.Delete);
  line("floor: read a random row's memory", a.RowTouch, b.RowTouch);
  line("floor: memory move of the entries after it", a.Move, b.Move);
  // Aims: a search and a bookmark grow with the rows no more than reading a random row does (the
  // memory grows, the work does not); a delete grows no more than a memory move of the entries
  // after it. Growth against the floor's growth: 1 = as the floor, 10 = linear where the floor
  // is constant.
  auto ratio = [](const char *what, double x, double floorX, double y, double floorY) {
    const double growth = (y / x) / (floorY / floorX);
    std::printf("  %-42s %6.2f x floor %6.2f x floor   growth against the floor's %5.2f (<= 1.5: %s)\n", what,
                x / floorX, y / floorY, growth, growth <= 1.5 ? "met" : "NOT met");
  };
  ratio("Locate against a row's read", a.Locate, a.RowTouch, b.Locate, b.RowTouch);
  ratio("GotoBookmark against a row's read", a.Bookmark, a.RowTouch, b.Bookmark, b.RowTouch);
  ratio("Delete against moving the entries", a.Delete, a.Move, b.Delete, b.Move);
}

// The memory table's usual work on 100,000 rows: load from a data set, walk, locate, sort, find
// a key, filter; and deleting 50,000 rows one by one from either end.
void MemTableWork(int rows) {
  RowsDataSet source(rows);
  TkbmMemTable t;
  double load = 0, walk = 0, locate = 0, sort = 0, filter = 0;
  load = Seconds([&] {
    source.Open();
    t.LoadFromDataSet(&source, mtcpoStructure);
  });
  walk = Seconds([&] {
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    if (n != rows) std::printf("warning: walked %d rows\n", n);
  });
  locate = Seconds([&] {
    if (!t.Locate("NAME", Variant(RowName(rows - 1)), 0)) std::printf("warning: Locate missed\n");
  });
  sort = Seconds([&] {
    t.SortOn("NAME", 0);
    t.First();
    if (!t.FindKey({Variant(RowName(5))})) std::printf("warning: FindKey missed\n");
  });
  filter = Seconds([&] {
    t.SetFilter("ID < 100");
    t.SetFiltered(true);
    if (t.RecordCount() != std::min(rows, 100)) std::printf("warning: filter kept %d rows\n", t.RecordCount());
  });
  TkbmMemTable d;
  d.FieldDefs().Add("ID", ftInteger);
  d.Open();
  int half = rows / 2;
  auto fill = [&] {
    d.DisableControls();
    for (int i = 0; i < half; ++i) d.AppendRecord({Variant(i)});
    d.EnableControls();
  };
  double deletes = Seconds([&] {
    fill();
    d.First();
    while (!d.IsEmpty()) d.Delete();
    fill();
    while (!d.IsEmpty()) {
      d.Last();
      d.Delete();
    }
  });
  std::printf("memory table, %d rows:\n", rows);
  std::printf("  %-42s %8.3f s\n", "load from a data set", load);
  std::printf("  %-42s %8.3f s\n", "walk all rows", walk);
  std::printf("  %-42s %8.3f s\n", "Locate the last row by NAME", locate);
  std::printf("  %-42s %8.3f s\n", "sort on NAME and FindKey", sort);
  std::printf("  %-42s %8.3f s\n", "filter", filter);
  std::printf("  %-42s %8.3f s\n", "fill and delete row by row, from each end", deletes);
}

} // namespace

// part: "memory", "lookup", "scaling", "memtable"; empty for all.
void RunRecordBenches(int rows, const std::string &part) {
  if (part.empty() || part == "memory") BytesPerRow(std::max(rows, 100000) * 10);
  if (part.empty() || part == "lookup") LookupCase(100000, 10000);
  if (part.empty() || part == "scaling") Scaling(20000);
  if (part.empty() || part == "memtable") MemTableWork(rows);
}
