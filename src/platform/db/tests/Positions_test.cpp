// Bookmarks, Locate, Lookup and lookup fields find their rows through maps and key indexes kept
// beside the rows. Whatever happens to the rows, every answer must be the one a row-by-row scan
// of the visible rows gives.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "DbTestUtil.h"

using namespace tl::test;

namespace {

// ID integer, CODE string, GRP integer, AMOUNT BCD, DAY date; 200 rows, enough for the indexes.
void FillRows(TkbmMemTable &t, int rows = 200) {
  t.FieldDefs().Add("ID", ftInteger, 0, true);
  t.FieldDefs().Add("CODE", ftString, 20);
  t.FieldDefs().Add("GRP", ftInteger);
  t.FieldDefs().Add("AMOUNT", ftBCD);
  t.FieldDefs().Add("DAY", ftDate);
  t.Open();
  t.DisableControls();
  for (int i = 1; i <= rows; ++i) {
    t.Append();
    t.FieldByName("ID")->SetAsInteger(i);
    t.FieldByName("CODE")->SetAsString((i % 2 ? "Code" : "CODE") + std::to_string(i % 37));
    if (i % 11) t.FieldByName("GRP")->SetAsInteger(i % 7);
    t.FieldByName("AMOUNT")->SetAsCurrency(Currency(i % 13));
    t.FieldByName("DAY")->SetAsDateTime(EncodeDate(2026, 1, 1 + i % 28));
    t.Post();
  }
  t.EnableControls();
  t.First();
}

struct Row {
  int Id;
  std::string Code;
  Variant Grp;
  Variant Amount, Day; // Null or their values
};

std::vector<Row> VisibleRows(TDataSet &t) {
  std::vector<Row> out;
  for (int i = 0; i < t.RecordCount(); ++i) {
    auto value = [&](int field) {
      Variant v = t.GetFieldValue(i, field);
      return v.IsNullOrEmpty() ? Variant(::Null) : v;
    };
    out.push_back({t.GetFieldValue(i, 0).AsInteger(), t.GetFieldValue(i, 1).AsString(), value(2), value(3), value(4)});
  }
  return out;
}

// Every search, twice (the second goes through the index), against a scan of the visible rows.
void ExpectSearchesAgreeWithScan(TkbmMemTable &t, const std::vector<TBookmark> &gone, const std::string &label) {
  SCOPED_TRACE(label);
  std::vector<Row> rows = VisibleRows(t);
  auto firstWhere = [&](const std::function<bool(const Row &)> &pred) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (pred(rows[i])) return static_cast<int>(i) + 1;
    return -1;
  };
  auto locate = [&](const char *fields, const Variant &v, TLocateOptions o, int expected) {
    for (int pass = 0; pass < 2; ++pass) {
      bool found = t.Locate(fields, v, o);
      EXPECT_EQ(found, expected > 0) << fields << " = " << v.AsString() << ", pass " << pass;
      if (found && expected > 0) {
        EXPECT_EQ(t.RecNo(), expected) << fields << " = " << v.AsString() << ", pass " << pass;
      }
    }
  };

  for (size_t i = 0; i < rows.size(); ++i) {
    TBookmark bm = t.BookmarkAt(static_cast<int>(i));
    ASSERT_TRUE(t.BookmarkValid(bm));
    t.GotoBookmark(bm);
    ASSERT_EQ(t.RecNo(), static_cast<int>(i) + 1);
    ASSERT_EQ(t.FieldByName("ID")->AsInteger(), rows[i].Id);
    if (i > 0) {
      EXPECT_LT(t.CompareBookmarks(t.BookmarkAt(static_cast<int>(i) - 1), bm), 0);
    }
  }
  for (const TBookmark &b : gone) {
    EXPECT_FALSE(t.BookmarkValid(b));
    EXPECT_THROW(t.GotoBookmark(b), EDatabaseError);
  }

  for (size_t i = 0; i < rows.size(); i += 7) {
    int id = rows[i].Id;
    locate("ID", Variant(id), 0, firstWhere([&](const Row &r) { return r.Id == id; }));
    EXPECT_EQ(t.Lookup("ID", Variant(id), "CODE").AsString(), rows[i].Code);
  }
  locate("ID", Variant(100000), 0, -1);
  locate("ID", Variant("not a number"), 0, -1);
  for (int g = 0; g < 8; ++g)
    locate("GRP", Variant(g), 0, firstWhere([&](const Row &r) { return !r.Grp.IsNull() && r.Grp.AsInteger() == g; }));
  locate("GRP", ::Null, 0, firstWhere([&](const Row &r) { return r.Grp.IsNull(); }));
  for (const char *code : {"code5", "CODE5", "Code6", "code36", "code99"}) {
    std::string up = AnsiUpperCase(code);
    locate("CODE", Variant(code), loCaseInsensitive,
           firstWhere([&](const Row &r) { return AnsiUpperCase(r.Code) == up; }));
    locate("CODE", Variant(code), 0, firstWhere([&](const Row &r) { return r.Code == code; }));
  }
  locate("CODE", Variant("code1"), loCaseInsensitive | loPartialKey,
         firstWhere([&](const Row &r) { return AnsiUpperCase(r.Code).rfind("CODE1", 0) == 0; }));
  for (int a : {0, 5, 12}) {
    Variant keys = VarArrayOf({Variant(Currency(a)), Variant::FromDate(EncodeDate(2026, 1, 1 + a))});
    double day = EncodeDate(2026, 1, 1 + a);
    locate("AMOUNT;DAY", keys, 0,
           firstWhere([&](const Row &r) { 
             return !r.Amount.IsNull() && r.Amount.AsCurrency() == Currency(a) && !r.Day.IsNull() &&
                    r.Day.AsDateTime() == day;
           }));
  }
}

struct PositionCase {
  const char *Name;
  std::function<void(TkbmMemTable &, std::vector<TBookmark> &gone)> Change;
};

void DeleteAt(TkbmMemTable &t, int recNo, std::vector<TBookmark> &gone) {
  t.SetRecNo(recNo);
  gone.push_back(t.GetBookmark());
  t.Delete();
}

void InsertAt(TkbmMemTable &t, int recNo, int id, const std::string &code) {
  t.SetRecNo(recNo);
  t.Insert();
  t.FieldByName("ID")->SetAsInteger(id);
  t.FieldByName("CODE")->SetAsString(code);
  t.FieldByName("GRP")->SetAsInteger(id % 7);
  t.Post();
}

} // namespace

TEST(RecordPositions, SearchesAgreeWithAScanAfterEveryKindOfChange) {
  const std::vector<PositionCase> cases = {
      {"as loaded", [](TkbmMemTable &, std::vector<TBookmark> &) {}},
      {"deletes at the front, back and middle",
       [](TkbmMemTable &t, std::vector<TBookmark> &gone) {
         for (int k = 0; k < 5; ++k) {
           DeleteAt(t, 1, gone);
           DeleteAt(t, t.RecordCount(), gone);
           DeleteAt(t, t.RecordCount() / 2, gone);
         }
         t.Refresh();
       }},
      {"inserts at the front, back and middle",
       [](TkbmMemTable &t, std::vector<TBookmark> &) {
         for (int k = 0; k < 5; ++k) {
           InsertAt(t, 1, 1000 + k, "front");
           t.Last();
           t.AppendRecord({Variant(2000 + k), Variant("back")});
           InsertAt(t, t.RecordCount() / 2, 3000 + k, "Code5");
         }
       }},
      {"searches between inserts and deletes",
       [](TkbmMemTable &t, std::vector<TBookmark> &gone) {
         for (int k = 0; k < 20; ++k) {
           t.Locate("ID", Variant(50 + k), 0);
           t.Locate("ID", Variant(60 + k), 0);
           DeleteAt(t, 3 + k, gone);
           InsertAt(t, 10 + k, 4000 + k, "CODE5");
         }
       }},
      {"a key value changed by an edit",
       [](TkbmMemTable &t, std::vector<TBookmark> &) {
         t.Locate("ID", Variant(3), 0);
         t.Locate("ID", Variant(3), 0);
         t.Edit();
         t.FieldByName("ID")->SetAsInteger(5003);
         t.FieldByName("CODE")->SetAsString("code5");
         t.Post();
         t.Locate("GRP", Variant(1), 0);
         t.Locate("GRP", Variant(1), 0);
         t.Edit();
         t.FieldByName("GRP")->Clear();
         t.Post();
       }},
      {"sorted, then changed",
       [](TkbmMemTable &t, std::vector<TBookmark> &gone) {
         t.SortOn("GRP;ID", mtcoDescending);
         DeleteAt(t, 1, gone);
         DeleteAt(t, 40, gone);
         t.Locate("ID", Variant(77), 0);
         t.Edit();
         t.FieldByName("GRP")->SetAsInteger(0);
         t.Post();
         InsertAt(t, 5, 6000, "code5");
       }},
      {"filtered, then changed",
       [](TkbmMemTable &t, std::vector<TBookmark> &gone) {
         t.SetFilter("GRP = 3 or GRP = 4");
         t.SetFiltered(true);
         DeleteAt(t, 2, gone);
         t.Locate("ID", Variant(4), 0);
         t.Edit();
         t.FieldByName("GRP")->SetAsInteger(5); // stays visible until the filter is applied again
         t.Post();
         InsertAt(t, 3, 7000, "code6");
       }},
      {"filter taken away again",
       [](TkbmMemTable &t, std::vector<TBookmark> &) {
         t.SetFilter("GRP = 3");
         t.SetFiltered(true);
         t.Locate("ID", Variant(3), 0);
         t.SetFiltered(false);
       }},
      {"versioned deletes and inserts, then cancelled",
       [](TkbmMemTable &t, std::vector<TBookmark> &gone) {
         t.SetCachedUpdates(true);
         std::vector<TBookmark> back;
         DeleteAt(t, 1, back);
         DeleteAt(t, 50, back);
         InsertAt(t, 20, 8000, "code7");
         gone.push_back(t.GetBookmark());
         t.Locate("ID", Variant(9), 0);
         t.Locate("ID", Variant(9), 0);
         t.CancelUpdates();
         t.SetCachedUpdates(false);
       }},
      {"versioned changes committed",
       [](TkbmMemTable &t, std::vector<TBookmark> &gone) {
         t.SetCachedUpdates(true);
         DeleteAt(t, 3, gone);
         InsertAt(t, 30, 8100, "code8");
         t.Locate("ID", Variant(10), 0);
         t.Edit();
         t.FieldByName("ID")->SetAsInteger(8110);
         t.Post();
         t.ApplyUpdates();
         t.CommitUpdates();
         t.SetCachedUpdates(false);
         DeleteAt(t, t.RecordCount() - 1, gone);
       }},
      {"versioned deletes checkpointed, then rows inserted and deleted",
       [](TkbmMemTable &t, std::vector<TBookmark> &gone) {
         t.SetEnableVersioning(true);
         DeleteAt(t, 2, gone);
         DeleteAt(t, 100, gone);
         InsertAt(t, 10, 8200, "code2");
         t.CheckPoint(); // the table rewrites its own store
         DeleteAt(t, 5, gone);
         InsertAt(t, 7, 8201, "code3");
         DeleteAt(t, 9, gone);
         t.SetEnableVersioning(false);
         DeleteAt(t, 3, gone);
         DeleteAt(t, 11, gone);
         t.Refresh(); // the visible rows made again from the store: nothing deleted comes back
       }},
      {"an inserted row reverted",
       [](TkbmMemTable &t, std::vector<TBookmark> &gone) {
         t.SetCachedUpdates(true);
         InsertAt(t, 1, 9000, "code9");
         gone.push_back(t.GetBookmark());
         t.RevertRecord();
         t.CancelUpdates();
         t.SetCachedUpdates(false);
       }},
      {"emptied and filled again",
       [](TkbmMemTable &t, std::vector<TBookmark> &gone) {
         gone.push_back(t.GetBookmark());
         t.EmptyTable();
         for (int i = 0; i < 60; ++i) t.AppendRecord({Variant(i), Variant("CODE" + std::to_string(i % 4))});
       }},
  };
  for (const PositionCase &c : cases) {
    TkbmMemTable t;
    FillRows(t);
    ExpectSearchesAgreeWithScan(t, {}, std::string(c.Name) + " (before)");
    std::vector<TBookmark> gone;
    c.Change(t, gone);
    ExpectSearchesAgreeWithScan(t, gone, c.Name);
  }
}

// Many deletes and inserts in the middle between bookmark jumps: the map answers from entries
// that are some places off, and reads its entries again only now and then; every jump must land
// on the row the bookmark was taken on.
TEST(RecordPositions, BookmarksStayRightThroughManyChangesInTheMiddle) {
  TkbmMemTable t;
  FillRows(t, 3000);
  std::vector<std::pair<TBookmark, int>> marks; // bookmark, ID
  for (int i = 0; i < t.RecordCount(); i += 50) {
    TBookmark bm = t.BookmarkAt(i);
    t.GotoBookmark(bm);
    marks.emplace_back(bm, t.FieldByName("ID")->AsInteger());
  }
  std::vector<TBookmark> gone;
  for (int round = 0; round < 400; ++round) {
    const int at = 1 + (round * 37) % (t.RecordCount() - 1);
    if (round % 3 == 2) InsertAt(t, at, 10000 + round, "new");
    else {
      t.SetRecNo(at);
      gone.push_back(t.GetBookmark());
      const int id = t.FieldByName("ID")->AsInteger();
      t.Delete();
      for (auto &m : marks)
        if (m.second == id) m.second = -1;
    }
    if (round % 7 == 0)
      for (const auto &[bm, id] : marks) {
        if (id < 0) continue;
        t.GotoBookmark(bm);
        ASSERT_EQ(t.FieldByName("ID")->AsInteger(), id) << "round " << round;
      }
  }
  ExpectSearchesAgreeWithScan(t, gone, "after the changes");
}

TEST(RecordPositions, DeletingEveryRowFromAnyPlaceLeavesTheRightNeighbours) {
  // Deleting in a pattern that hits the front, the back and the middle in turn; after each
  // delete the cursor and the bookmarks of the neighbours must still name the right rows.
  TkbmMemTable t;
  FillRows(t, 300);
  std::vector<int> expected = Ids(t);
  int step = 0;
  while (!t.IsEmpty()) {
    int n = t.RecordCount();
    int at = step % 3 == 0 ? 0 : (step % 3 == 1 ? n - 1 : n / 2);
    ++step;
    TBookmark before = at > 0 ? t.BookmarkAt(at - 1) : TBookmark{};
    TBookmark after = at + 1 < n ? t.BookmarkAt(at + 1) : TBookmark{};
    t.SetRecNo(at + 1);
    t.Delete();
    expected.erase(expected.begin() + at);
    if (before) {
      t.GotoBookmark(before);
      ASSERT_EQ(t.FieldByName("ID")->AsInteger(), expected[static_cast<size_t>(at - 1)]);
    }
    if (after) {
      t.GotoBookmark(after);
      ASSERT_EQ(t.RecNo(), at + 1);
      ASSERT_EQ(t.FieldByName("ID")->AsInteger(), expected[static_cast<size_t>(at)]);
    }
  }
  EXPECT_TRUE(expected.empty());
}

namespace {

// A main table of 100 rows over a lookup table of 40 codes; the main row's LOOK shows the
// code's description.
struct LookupFixture {
  TkbmMemTable Codes, Main;
  TField *Look = nullptr;

  explicit LookupFixture(bool cache) {
    Codes.FieldDefs().Add("CODE", ftString, 10);
    Codes.FieldDefs().Add("DESCR", ftString, 40);
    Codes.Open();
    for (int c = 0; c < 40; ++c) Codes.AppendRecord({Variant("C" + std::to_string(c)), Variant("first " + std::to_string(c))});
    Main.FieldDefs().Add("ID", ftInteger);
    Main.FieldDefs().Add("CODE", ftString, 10);
    for (int i = 0; i < Main.FieldDefs().Count(); ++i) {
      TField *f = CreateFieldOfType(Main.FieldDefs()[i]->DataType(), &Main);
      f->SetFieldName(Main.FieldDefs()[i]->Name());
      f->SetDataSet(&Main);
    }
    Look = new TStringField(&Main);
    Look->SetFieldName("LOOK");
    Look->SetFieldKind(fkLookup);
    Look->SetKeyFields("CODE");
    Look->SetLookupDataSet(&Codes);
    Look->SetLookupKeyFields("CODE");
    Look->SetLookupResultField("DESCR");
    Look->SetLookupCache(cache);
    Look->SetDataSet(&Main);
    Main.Open();
    for (int i = 0; i < 100; ++i) Main.AppendRecord({Variant(i), Variant("C" + std::to_string(i % 45))});
  }

  // LOOK of every main row against a scan of the lookup table.
  void ExpectLookedUpValues(const std::string &label) {
    SCOPED_TRACE(label);
    std::map<std::string, std::string> descr;
    for (int r = Codes.RecordCount() - 1; r >= 0; --r) // the first row of a code wins
      descr[Codes.GetFieldValue(r, 0).AsString()] = Codes.GetFieldValue(r, 1).AsString();
    for (int pass = 0; pass < 2; ++pass)
      for (int r = 0; r < Main.RecordCount(); ++r) {
        std::string code = Main.GetFieldValue(r, 1).AsString();
        auto it = descr.find(code);
        Variant v = Main.GetFieldValue(r, Look->Index());
        if (it == descr.end()) EXPECT_TRUE(v.IsNullOrEmpty()) << "row " << r << " code " << code;
        else EXPECT_EQ(v.AsString(), it->second) << "row " << r << " code " << code;
      }
  }
};

} // namespace

TEST(LookupFields, FollowTheLookupTableAsItChanges) {
  const std::vector<std::pair<const char *, std::function<void(LookupFixture &)>>> changes = {
      {"a description edited",
       [](LookupFixture &f) {
         f.Codes.Locate("CODE", Variant("C3"));
         f.Codes.Edit();
         f.Codes.FieldByName("DESCR")->SetAsString("second 3");
         f.Codes.Post();
       }},
      {"a code deleted", [](LookupFixture &f) {
         f.Codes.Locate("CODE", Variant("C7"));
         f.Codes.Delete();
       }},
      {"a missing code added", [](LookupFixture &f) { f.Codes.AppendRecord({Variant("C42"), Variant("late 42")}); }},
      {"a code given twice, the new one first",
       [](LookupFixture &f) {
         f.Codes.First();
         f.Codes.InsertRecord({Variant("C5"), Variant("other 5")});
       }},
      {"the lookup table filtered",
       [](LookupFixture &f) {
         f.Codes.SetFilter("CODE <> 'C9'");
         f.Codes.SetFiltered(true);
       }},
      {"the lookup table closed and opened empty",
       [](LookupFixture &f) {
         f.Codes.Close();
         f.Codes.Open();
       }},
      {"a main row's key changed",
       [](LookupFixture &f) {
         f.Main.Locate("ID", Variant(4));
         f.Main.Edit();
         f.Main.FieldByName("CODE")->SetAsString("C11");
         f.Main.Post();
       }},
  };
  for (bool cache : {false, true})
    for (const auto &[name, change] : changes) {
      LookupFixture f(cache);
      std::string label = std::string(name) + (cache ? " (cached)" : "");
      f.ExpectLookedUpValues(label + " before");
      change(f);
      f.ExpectLookedUpValues(label);
    }
}

TEST(LookupFields, ChoosingALookedUpValueSetsTheKey) {
  LookupFixture f(true);
  f.Main.Locate("ID", Variant(2));
  f.Main.Edit();
  f.Look->SetAsString("first 17");
  EXPECT_EQ(f.Main.FieldByName("CODE")->AsString(), "C17");
  f.Main.Post();
  EXPECT_EQ(f.Look->AsString(), "first 17");
}
