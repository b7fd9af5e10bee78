#include <gtest/gtest.h>

#include <string>

#include "DbTestUtil.h"
#include "platform/db/Record.h"

using namespace tl::test;

// Rows of every length keep their values through packing, copying and changing one value; long
// rows (past a small block) included.
TEST(PackedRows, KeepTheirValuesAtEveryLength) {
  const tl::RecordLayout &layout =
      tl::RecordLayout::Of({tl::SlotKind::Int32, tl::SlotKind::Text, tl::SlotKind::Double, tl::SlotKind::Any});
  for (size_t len : {0u, 1u, 200u, 225u, 226u, 227u, 234u, 235u, 236u, 237u, 240u, 254u, 255u, 256u, 300u, 70000u}) {
    std::string text(len, 'x');
    if (len) text.back() = 'z';
    tl::PackedRow row = tl::PackedRow::Pack(layout, {Variant(7), Variant(text), Variant(2.5), Variant("k")});
    tl::PackedRow copy = row;
    tl::PackedRow changed = copy.With(layout, 0, Variant(8));
    row.Reset();
    for (const tl::PackedRow *r : {&copy, &changed}) {
      EXPECT_EQ(r->Get(layout, 1).AsString(), text) << len;
      EXPECT_EQ(r->Get(layout, 2).AsFloat(), 2.5) << len;
      EXPECT_EQ(r->Get(layout, 3).AsString(), "k") << len;
    }
    EXPECT_EQ(copy.Get(layout, 0).AsInteger(), 7);
    EXPECT_EQ(changed.Get(layout, 0).AsInteger(), 8);
    EXPECT_EQ(copy.ByteSize(), changed.ByteSize()) << len;
    EXPECT_GE(copy.ByteSize(), len) << len;
  }
}

// Changing one value in place leaves the row as packing all its values afresh makes it: every
// kind of slot, to and from null, texts growing and shrinking across the long-row boundary.
TEST(PackedRows, ChangingOneValueInPlaceEqualsPackingAfresh) {
  using K = tl::SlotKind;
  const tl::RecordLayout &layout =
      tl::RecordLayout::Of({K::Int32, K::Text, K::Int64, K::Double, K::Currency, K::Bool, K::Date, K::Any, K::Text});
  const std::vector<Variant> start = {Variant(7),         Variant("name"), Variant(static_cast<long long>(1) << 40),
                                      Variant(2.5),       Variant(Currency(12)), Variant(true),
                                      Variant::FromDate(45000.25), Variant("any"), Variant("tail")};
  struct Case {
    int Slot;
    Variant Value;
  };
  const std::vector<Case> cases = {
      {0, Variant(-3)},          {0, ::Null},
      {1, Variant("")},          {1, Variant(std::string(300, 'a'))},
      {1, ::Null},               {1, Variant("n")},
      {2, Variant(5LL)},         {3, ::Null},
      {4, Variant(Currency(-1))}, {5, Variant(false)},
      {6, Variant::FromDate(1)}, {7, Variant(42)},
      {7, ::Null},               {7, Variant(std::string(250, 'b'))},
      {8, Variant(std::string(70000, 'c'))}, {8, ::Null},
  };
  for (const std::string &first : {std::string("name"), std::string(240, 'l'), std::string()}) {
    std::vector<Variant> values = start;
    values[1] = first.empty() ? Variant(::Null) : Variant(first);
    tl::PackedRow row = tl::PackedRow::Pack(layout, values);
    for (const Case &c : cases) {
      row.Set(layout, c.Slot, c.Value);
      values[static_cast<size_t>(c.Slot)] = c.Value;
      tl::PackedRow fresh = tl::PackedRow::Pack(layout, values);
      for (int i = 0; i < layout.Count(); ++i) {
        EXPECT_EQ(row.IsNull(layout, i), fresh.IsNull(layout, i)) << "slot " << c.Slot << ", value slot " << i;
        if (!fresh.IsNull(layout, i)) {
          EXPECT_EQ(row.Get(layout, i).AsString(), fresh.Get(layout, i).AsString())
              << "slot " << c.Slot << ", value slot " << i;
        }
      }
      EXPECT_EQ(row.ByteSize() >= 256, fresh.ByteSize() >= 256) << "slot " << c.Slot;
    }
  }
  tl::PackedRow empty;
  empty.Set(layout, 2, Variant(9LL));
  EXPECT_EQ(empty.Get(layout, 2).AsInt64(), 9);
  EXPECT_TRUE(empty.IsNull(layout, 1));
}

// The rows shown follow the stored order, the filter and the sort through switching them on and
// off, with records added and deleted in between.
TEST(DataSetView, OrderStaysRightWhenFilterAndSortSwitch) {
  TkbmMemTable t;
  FillPeople(t); // salaries 1: 2500.5, 2: 3100, 3: 1800, 4: 2750.25, 5: 4000
  auto add = [&](bool append, int id, double salary) {
    if (append) t.Append();
    else t.Insert();
    t.FieldByName("ID")->SetAsInteger(id);
    t.FieldByName("NAME")->SetAsString("n" + std::to_string(id));
    t.FieldByName("SALARY")->SetAsFloat(salary);
    t.Post();
  };
  auto remove = [&](int id) {
    ASSERT_TRUE(t.Locate("ID", Variant(id)));
    t.Delete();
  };
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 2, 3, 4, 5}));

  t.SetRecNo(2);
  add(false, 6, 5000);
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 6, 2, 3, 4, 5}));

  t.SetFilter("SALARY > 2000");
  t.SetFiltered(true);
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 6, 2, 4, 5}));
  remove(2);
  add(true, 7, 2600);
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 6, 4, 5, 7}));

  t.SetFiltered(false);
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 6, 3, 4, 5, 7}));

  t.SetIndexFieldNames("SALARY");
  EXPECT_EQ(Ids(t), (std::vector<int>{3, 1, 7, 4, 5, 6}));
  remove(1);
  add(true, 8, 2000);
  EXPECT_EQ(Ids(t), (std::vector<int>{3, 8, 7, 4, 5, 6}));

  t.SetIndexFieldNames("");
  EXPECT_EQ(Ids(t), (std::vector<int>{6, 3, 4, 5, 7, 8}));
  remove(3);
  t.First();
  add(false, 9, 2100);
  EXPECT_EQ(Ids(t), (std::vector<int>{9, 6, 4, 5, 7, 8}));

  t.SetFiltered(true);
  t.SetIndexFieldNames("SALARY");
  EXPECT_EQ(Ids(t), (std::vector<int>{9, 7, 4, 5, 6}));
  t.SetFiltered(false);
  t.SetIndexFieldNames("");
  EXPECT_EQ(Ids(t), (std::vector<int>{9, 6, 4, 5, 7, 8}));
  EXPECT_EQ(t.RecordCount(), 6);
}

// Each record keeps its own calculated values through edits, cancels, deletes, inserts and a
// sort on the calculated field; a value is calculated once until its record changes.
TEST(CalculatedValues, StayWithTheirRecord) {
  TComponent owner;
  TkbmMemTable t(&owner);
  for (auto [n, ty] : {std::pair{"ID", ftInteger}, std::pair{"NAME", ftString}}) {
    TField *f = CreateFieldOfType(ty, &owner);
    f->SetFieldName(n);
    if (ty == ftString) f->SetSize(20);
    f->SetDataSet(&t);
  }
  auto *label = new TStringField(&owner);
  label->SetFieldName("LABEL");
  label->SetSize(40);
  label->SetFieldKind(fkCalculated);
  label->SetDataSet(&t);
  int calls = 0;
  t.OnCalcFields = [&](TDataSet *ds) {
    ++calls;
    ds->FieldByName("LABEL")->SetAsString(ds->FieldByName("NAME")->AsString() + "#" + ds->FieldByName("ID")->AsString());
  };
  t.Open();
  for (auto [id, name] : {std::pair{1, "d"}, std::pair{2, "b"}, std::pair{3, "c"}, std::pair{4, "a"}})
    t.AppendRecord({Variant(id), Variant(name)});
  auto labels = [&] {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(label->AsString());
    return out;
  };
  EXPECT_EQ(labels(), (std::vector<std::string>{"d#1", "b#2", "c#3", "a#4"}));
  int before = calls;
  EXPECT_EQ(labels(), (std::vector<std::string>{"d#1", "b#2", "c#3", "a#4"}));
  EXPECT_EQ(calls, before) << "kept values are not calculated again";

  ASSERT_TRUE(t.Locate("ID", Variant(2)));
  t.Edit();
  t.FieldByName("NAME")->SetAsString("x");
  EXPECT_EQ(label->AsString(), "x#2");
  t.Cancel();
  EXPECT_EQ(label->AsString(), "b#2");
  t.Edit();
  t.FieldByName("NAME")->SetAsString("e");
  t.Post();
  ASSERT_TRUE(t.Locate("ID", Variant(3)));
  t.Delete();
  t.AppendRecord({Variant(5), Variant("f")});
  EXPECT_EQ(labels(), (std::vector<std::string>{"d#1", "e#2", "a#4", "f#5"}));

  t.SetIndexFieldNames("LABEL");
  EXPECT_EQ(labels(), (std::vector<std::string>{"a#4", "d#1", "e#2", "f#5"}));
  t.SetIndexFieldNames("");
  t.EmptyTable();
  t.AppendRecord({Variant(6), Variant("g")});
  EXPECT_EQ(labels(), (std::vector<std::string>{"g#6"}));
}
