#include <gtest/gtest.h>

#include <functional>

#include "DbTestUtil.h"
#include "platform/rtl/Streams.h"

using namespace tl::test;

namespace {

// Writes down the changes a resolve hands it, as the write-back to a database would.
class LogDeltaHandler : public TkbmCustomDeltaHandler {
public:
  using TkbmCustomDeltaHandler::TkbmCustomDeltaHandler;
  std::vector<std::string> Log;
  bool FailOnModify = false;

protected:
  void InsertRecord(bool &, TUpdateStatus &) override {
    Log.push_back("insert " + ValuesByName("ID").AsString() + " " + ValuesByName("NAME").AsString());
  }
  void ModifyRecord(bool &, TUpdateStatus &) override {
    if (FailOnModify) throw EDatabaseError("lock conflict");
    Log.push_back("modify " + OrigValuesByName("NAME").AsString() + "->" + ValuesByName("NAME").AsString());
  }
  void DeleteRecord(bool &, TUpdateStatus &) override { Log.push_back("delete " + VarToStr(Values(0))); }
};

} // namespace

TEST(MemTableVersioning, TracksChangesUntilCheckPoint) {
  TkbmMemTable t;
  FillPeople(t);
  t.SetEnableVersioning(true);
  EXPECT_EQ(t.ChangedRecordCount(), 0) << "rows loaded before versioning are the base";
  t.Locate("ID", Variant(2));
  t.Edit();
  t.FieldByName("NAME")->SetAsString("Dekker");
  t.Post();
  EXPECT_EQ(t.UpdateStatus(), usModified);
  t.Edit();
  t.FieldByName("NAME")->SetAsString("Dekkers");
  t.Post();
  t.Locate("ID", Variant(3));
  t.Delete();
  t.AppendRecord({Variant(6), Variant("Mulder")});
  EXPECT_EQ(t.UpdateStatus(), usInserted);
  t.AppendRecord({Variant(7), Variant("Kort")});
  t.Delete(); // inserted and deleted again: no change at all
  EXPECT_EQ(t.ChangedRecordCount(), 3);

  LogDeltaHandler h;
  h.SetDataSet(&t);
  EXPECT_EQ(t.DeltaHandler(), &h);
  t.SetFilter("ID = 1");
  t.SetFiltered(true); // the resolve sees hidden rows too
  h.Resolve();
  EXPECT_EQ(h.Log, (std::vector<std::string>{"modify de Vries->Dekkers", "delete 3", "insert 6 Mulder"}));
  t.SetFiltered(false);
  t.CheckPoint();
  EXPECT_EQ(t.ChangedRecordCount(), 0);
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 2, 4, 5, 6}));
  h.Log.clear();
  h.Resolve();
  EXPECT_TRUE(h.Log.empty());
}

TEST(MemTableVersioning, FailedResolveKeepsTheChanges) {
  TkbmMemTable t;
  FillPeople(t);
  t.SetEnableVersioning(true);
  t.Edit();
  t.FieldByName("NAME")->SetAsString("X");
  t.Post();
  LogDeltaHandler h;
  h.FailOnModify = true;
  t.SetDeltaHandler(&h);
  EXPECT_EQ(h.DataSet(), &t);
  EXPECT_THROW(h.Resolve(), EDatabaseError);
  EXPECT_EQ(t.ChangedRecordCount(), 1);
  t.SetDeltaHandler(nullptr);
  EXPECT_EQ(h.DataSet(), nullptr);
}

TEST(MemTableSort, SortOnSeveralFieldsWithDirections) {
  struct Case {
    const char *Fields;
    TkbmMemTableCompareOptions Options;
    std::vector<int> Ids;
  };
  const std::vector<Case> cases = {
      {"NAME", 0, {3, 1, 5, 2, 4}},                  // byte order: capitals first
      {"NAME", mtcoCaseInsensitive, {3, 2, 1, 4, 5}},
      {"NAME", mtcoDescending | mtcoCaseInsensitive, {5, 4, 1, 2, 3}},
      {"CITY;SALARY", 0, {3, 2, 5, 1, 4}},           // Null first
      {"CITY;SALARY:D", 0, {3, 2, 5, 4, 1}},
      {"CITY DESC;ID", 0, {1, 4, 5, 2, 3}},
      {"ACTIVE;ID:D", 0, {4, 2, 5, 3, 1}},
  };
  TkbmMemTable t;
  FillPeople(t);
  for (const Case &c : cases) {
    t.SortOn(c.Fields, c.Options);
    EXPECT_EQ(Ids(t), c.Ids) << c.Fields;
  }
}

TEST(MemTableIndexes, IndexFieldNamesKeepsPostedRowsInOrderAndFindKeySearches) {
  TkbmMemTable t;
  FillPeople(t);
  t.SetIndexFieldNames("SALARY");
  EXPECT_EQ(Ids(t), (std::vector<int>{3, 1, 4, 2, 5}));
  t.AppendRecord({Variant(6), Variant("Bos"), ::Null, Variant(2000.0)});
  EXPECT_EQ(t.RecNo(), 2) << "the new row went to its place in the order";
  EXPECT_EQ(Ids(t), (std::vector<int>{3, 6, 1, 4, 2, 5}));
  EXPECT_TRUE(t.FindKey({Variant(3100)}));
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 2);
  EXPECT_FALSE(t.FindKey({Variant(3101)}));
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 2);
  t.FindNearest({Variant(2600)});
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 4);

  t.AddIndex("byCity", "CITY;NAME", ixCaseInsensitive);
  t.SetIndexName("byCity");
  EXPECT_EQ(Ids(t), (std::vector<int>{3, 6, 2, 5, 1, 4}));
  t.SetIndexName("");
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_THROW(t.SetIndexName("nope"), EDatabaseError);
}

TEST(MemTableAutoInc, NumbersInsertedRowsWithoutAValue) {
  TkbmMemTable t;
  t.FieldDefs().Add("ID", ftAutoInc);
  t.FieldDefs().Add("TXT", ftString, 10);
  t.Open();
  t.AppendRecord({::Null, Variant("a")});
  t.AppendRecord({::Null, Variant("b")});
  t.AppendRecord({Variant(10), Variant("c")});
  t.AppendRecord({::Null, Variant("d")});
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 2, 10, 11}));
  EXPECT_NE(dynamic_cast<TAutoIncField *>(t.FieldByName("ID")), nullptr);
}

TEST(MemTableCopy, LoadFromAndSaveToDataSetsByFieldName) {
  RecordingDataSet src;
  src.Rows = {{Variant(1), Variant("A"), Variant(Currency(1.25))}, {Variant(2), Variant("B"), ::Null}};
  src.Open();
  src.Last();

  TkbmMemTable copy;
  copy.LoadFromDataSet(&src, mtcpoStructure | mtcpoProperties);
  EXPECT_EQ(copy.FieldCount(), 3);
  EXPECT_EQ(copy.FieldByName("AMOUNT")->DataType(), ftBCD);
  EXPECT_EQ(copy.RecordCount(), 2);
  EXPECT_EQ(copy.FieldByName("AMOUNT")->AsCurrency(), Currency(1.25));
  EXPECT_EQ(src.RecNo(), 2) << "the source keeps its position";

  // Into a table of a different shape: only same-named fields are taken.
  TkbmMemTable other;
  other.FieldDefs().Add("NAME", ftString, 10);
  other.FieldDefs().Add("EXTRA", ftInteger);
  other.Open();
  std::vector<std::string> loaded;
  other.OnLoadField = [&](TDataSet *, int, TField *f) { loaded.push_back(f->FieldName() + "=" + f->AsString()); };
  other.LoadFromDataSet(&src);
  EXPECT_EQ(loaded, (std::vector<std::string>{"NAME=A", "NAME=B"}));
  other.LoadFromDataSet(&src, mtcpoAppend);
  EXPECT_EQ(other.RecordCount(), 4);
  EXPECT_TRUE(other.FieldByName("EXTRA")->IsNull());

  // Saving appends and posts every row through the destination.
  copy.SaveToDataSet(&src);
  ASSERT_EQ(src.Calls.size(), 2u);
  EXPECT_EQ(src.Calls[0].Kind, "post-insert");
  EXPECT_EQ(src.Calls[1].New[1].AsString(), "B");
  EXPECT_EQ(src.RecordCount(), 4);
}

TEST(MemTableCopy, CreateTableAsCopiesCalculatedAndLookupFieldsOnRequest) {
  TComponent owner;
  TkbmMemTable src(&owner);
  auto *id = new TIntegerField(&owner);
  id->SetFieldName("ID");
  id->SetDataSet(&src);
  auto *calc = new TIntegerField(&owner);
  calc->SetFieldName("DOUBLED");
  calc->SetFieldKind(fkCalculated);
  calc->SetDisplayLabel("Twice");
  calc->SetDataSet(&src);
  src.Open();
  TkbmMemTable plain, full;
  plain.CreateTableAs(&src);
  EXPECT_EQ(plain.FieldCount(), 1);
  full.CreateTableAs(&src, mtcpoCalculated | mtcpoProperties);
  ASSERT_EQ(full.FieldCount(), 2);
  EXPECT_EQ(full.FieldByName("DOUBLED")->FieldKind(), fkCalculated);
  EXPECT_EQ(full.FieldByName("DOUBLED")->DisplayLabel(), "Twice");
  full.OnCalcFields = [](TDataSet *ds) { ds->FieldByName("DOUBLED")->SetAsInteger(ds->FieldByName("ID")->AsInteger() * 2); };
  full.AppendRecord({Variant(21)});
  EXPECT_EQ(full.FieldByName("DOUBLED")->AsInteger(), 42);
}

TEST(MemTableCopy, EmptyTableAndCloseDiscardRows) {
  TkbmMemTable t;
  FillPeople(t);
  t.EmptyTable();
  EXPECT_TRUE(t.IsEmpty());
  t.AppendRecord({Variant(1)});
  t.Close();
  t.Open();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_EQ(t.FieldCount(), 6);
}

// The timings of this work on 100,000 rows are in bench/db; here the answers on a few thousand.
TEST(MemTableLargeTables, OpenScrollLocateSortAndFilter) {
  const int rows = 5000;
  RecordingDataSet big;
  big.Rows.reserve(rows);
  for (int i = 0; i < rows; ++i)
    big.Rows.push_back({Variant(i), Variant("Name " + std::to_string((i * 7919) % rows)),
                        Variant(Currency(static_cast<int64_t>(i % 1000)))});
  big.Open();
  TkbmMemTable t;
  t.LoadFromDataSet(&big, mtcpoStructure);
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) ++n;
  EXPECT_EQ(n, rows);
  EXPECT_TRUE(t.Locate("NAME", Variant("Name 4999"), 0));
  EXPECT_EQ(t.FieldByName("ID")->AsInteger() * 7919 % rows, 4999);
  t.SortOn("NAME", 0);
  t.First();
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Name 0");
  EXPECT_TRUE(t.FindKey({Variant("Name 5")}));
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Name 5");
  t.SetFilter("AMOUNT = 5");
  t.SetFiltered(true);
  EXPECT_EQ(t.RecordCount(), rows / 1000);
  EXPECT_EQ(t.GetFieldValue(rows / 1000 - 1, 2).AsCurrency(), Currency(5));
}

TEST(MemTableIndexes, FindKeyOnSeveralFieldsAndTextKeys) {
  TkbmMemTable t;
  FillPeople(t);
  t.SetIndexFieldNames("CITY;ID");
  EXPECT_TRUE(t.FindKey({Variant("Utrecht"), Variant("4")}));
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "janssen");
  EXPECT_TRUE(t.FindKey({Variant("Rotterdam")}));
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 5);
  EXPECT_FALSE(t.FindKey({Variant("Utrecht"), Variant("x")}));
  t.Close();
  t.Open(); // the index survives reopening
  t.AppendRecord({Variant(8), Variant("A"), Variant("Zeist")});
  t.AppendRecord({Variant(9), Variant("B"), Variant("Assen")});
  EXPECT_EQ(Ids(t), (std::vector<int>{9, 8}));
}

TEST(MemTableDeletes, RowByRowFromEitherEndEmptiesTheTableInOrder) {
  TkbmMemTable t;
  t.FieldDefs().Add("ID", ftInteger);
  t.Open();
  const int rows = 2000;
  auto fill = [&] {
    t.DisableControls();
    for (int i = 0; i < rows; ++i) t.AppendRecord({Variant(i)});
    t.EnableControls();
  };
  fill();
  t.First();
  for (int expected = 0; !t.IsEmpty(); ++expected) {
    ASSERT_EQ(t.FieldByName("ID")->AsInteger(), expected);
    t.Delete();
  }
  fill();
  for (int expected = rows - 1; !t.IsEmpty(); --expected) {
    t.Last();
    ASSERT_EQ(t.FieldByName("ID")->AsInteger(), expected);
    t.Delete();
  }
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_TRUE(t.Eof() && t.Bof());
}

TEST(MemTableFiles, SaveAndLoadRoundTripStructureAndRows) {
  std::string path = ::testing::TempDir() + "/people.tlm";
  TkbmMemTable t;
  FillPeople(t);
  t.SetFilter("ID <> 2");
  t.SetFiltered(true);
  t.SortOn("SALARY", mtcoDescending);
  t.SaveToFile(path);

  TkbmMemTable fresh;
  fresh.LoadFromFile(path);
  ASSERT_TRUE(fresh.Active());
  EXPECT_EQ(fresh.FieldDefs().Count(), 6);
  EXPECT_EQ(Ids(fresh), (std::vector<int>{5, 4, 1, 3})) << "the visible rows in their order";
  fresh.Locate("ID", Variant(3));
  EXPECT_TRUE(fresh.FieldByName("CITY")->IsNull());
  EXPECT_DOUBLE_EQ(fresh.FieldByName("BORN")->AsDateTime(), EncodeDate(1973, 3, 13));
  EXPECT_TRUE(fresh.FieldByName("ACTIVE")->AsBoolean());

  TkbmMemTable narrow;
  narrow.FieldDefs().Add("NAME", ftString, 40);
  narrow.FieldDefs().Add("ID", ftLargeint);
  narrow.Open();
  narrow.AppendRecord({Variant("old"), Variant(99)});
  narrow.LoadFromFile(path);
  EXPECT_EQ(narrow.RecordCount(), 4);
  EXPECT_EQ(narrow.FieldByName("ID")->Value().VarType(), varInt64);

  TStringStream junk("not a table at all");
  EXPECT_THROW(narrow.LoadFromStream(junk), EDatabaseError);
  EXPECT_EQ(narrow.RecordCount(), 4) << "a bad file changes nothing";
}

namespace {

// Hand-made memory table files: the magic, then what each case writes.
struct DamagedFile {
  const char *What;
  std::function<void(TStream &)> Write;
};

void WriteFieldDef(TStream &s, const std::string &name, int32_t type) {
  s.WriteLengthString(name);
  s.WriteInt32(type);
  s.WriteInt32(0);       // size
  s.WriteBoolean(false); // required
  s.WriteInt32(0);       // precision
  s.WriteInt32(0);       // scale
}

} // namespace

TEST(MemTableFiles, DamagedFilesRaiseAClearErrorAndChangeNothing) {
  const std::vector<DamagedFile> cases = {
      {"shorter than the magic", [](TStream &s) { s.WriteString("TLM"); }},
      {"no fields and two billion rows in 16 bytes",
       [](TStream &s) {
         s.WriteString("TLMEMTB1");
         s.WriteInt32(0);
         s.WriteInt32(0x7fffffff);
       }},
      {"a field count the file cannot hold",
       [](TStream &s) {
         s.WriteString("TLMEMTB1");
         s.WriteInt32(100000);
       }},
      {"a row count the file cannot hold",
       [](TStream &s) {
         s.WriteString("TLMEMTB1");
         s.WriteInt32(1);
         WriteFieldDef(s, "ID", ftInteger);
         s.WriteInt32(1000000000);
         s.WriteByte(0);
       }},
      {"a field type that does not exist",
       [](TStream &s) {
         s.WriteString("TLMEMTB1");
         s.WriteInt32(1);
         WriteFieldDef(s, "ID", 999);
         s.WriteInt32(0);
       }},
      {"a field name longer than the file",
       [](TStream &s) {
         s.WriteString("TLMEMTB1");
         s.WriteInt32(1);
         s.WriteInt32(1 << 30);
         s.WriteString("ID and more bytes to pass the first check");
       }},
      {"rows cut short",
       [](TStream &s) {
         s.WriteString("TLMEMTB1");
         s.WriteInt32(2);
         WriteFieldDef(s, "ID", ftInteger);
         WriteFieldDef(s, "NAME", ftString);
         s.WriteInt32(2);
         s.WriteByte(2); // an int32 value
         s.WriteInt32(7);
         s.WriteByte(1); // a string value whose length runs past the end
         s.WriteInt32(50);
       }},
      {"a value of an unknown kind",
       [](TStream &s) {
         s.WriteString("TLMEMTB1");
         s.WriteInt32(1);
         WriteFieldDef(s, "ID", ftInteger);
         s.WriteInt32(1);
         s.WriteByte(77);
       }},
      {"a text where the field holds numbers",
       [](TStream &s) {
         s.WriteString("TLMEMTB1");
         s.WriteInt32(1);
         WriteFieldDef(s, "ID", ftInteger);
         s.WriteInt32(1);
         s.WriteByte(1);
         s.WriteLengthString("not a number");
       }},
  };
  for (const DamagedFile &c : cases) {
    SCOPED_TRACE(c.What);
    TMemoryStream file;
    c.Write(file);
    file.SetPosition(0);

    TkbmMemTable filled;
    FillPeople(filled);
    filled.Locate("ID", Variant(4));
    EXPECT_THROW(filled.LoadFromStream(file), EDatabaseError);
    EXPECT_EQ(Ids(filled), (std::vector<int>{1, 2, 3, 4, 5})) << "the rows stay";
    EXPECT_EQ(filled.FieldByName("ID")->AsInteger(), 4) << "and so does the position";

    file.SetPosition(0);
    TkbmMemTable empty;
    EXPECT_THROW(empty.LoadFromStream(file), EDatabaseError);
    EXPECT_FALSE(empty.Active()) << "a table without structure stays closed";
    EXPECT_EQ(empty.FieldDefs().Count(), 0) << "and takes no structure from a damaged file";
  }
}
