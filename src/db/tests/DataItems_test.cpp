// Data items and data lists over real tables: saving by state, loading by key and by group,
// the group filter of description items, and lists saved together.

#include <gtest/gtest.h>

#include "db/DBHooks.h"
#include "db/un_CoreDataItem.h"
#include "db/un_DataList.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/kbmMemTable.h"
#include "platform/unidac/UniError.h"

namespace {

class DataItemsBase : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table T_ITEMS (IT_ID integer not null primary key, IT_NAME varchar(10))");
    Exec("create generator GN_ITEMS");
  }
  void SetUp() override {
    Exec("delete from TBL_DESCRIPTIONS");
    Exec("delete from T_ITEMS");
  }
  static int Count(const std::string &where) {
    return Scalar("select count(*) from TBL_DESCRIPTIONS where " + where).AsInteger();
  }
};

class DescriptionItems : public DataItemsBase {};
class DataLists : public DataItemsBase {};

// Frees a counted item the test holds.
struct Held {
  TdocItem *Item;
  explicit Held(TdocItem *item) : Item(item) { Item->AddRef(); }
  ~Held() { Item->Release(); }
};

TCoreDataItem *NewDescription(const std::string &group, int value, const std::string &text) {
  auto *d = new TCoreDataItem();
  d->SetTypeGroup(group);
  d->Value = value;
  d->Description = text;
  d->SetState(disNew);
  return d;
}

// A named row of T_ITEMS, ordered by name.
class TNamedItem : public TStructuredDataItem {
public:
  explicit TNamedItem(const std::string &name = "") : Name(name) { Initialize(); }
  std::string Name;
  void Finalize() override {}
  void SetParams(TUniQvQuery *q) override {
    q->ParamByName("ID")->SetAsInteger(GetID());
    q->ParamByName("Name")->SetAsString(Name);
  }
  void LoadFromDataSet(TDataSet *ds) override {
    SetID(ds->FieldByName("ID")->AsInteger());
    Name = ds->FieldByName("Name")->AsString();
  }
  void SaveToDataSet(TDataSet *) override {}
  TdocCompareResult CompareTo(TObject *item) override {
    return static_cast<TdocCompareResult>(CompareStrValues(Name, static_cast<TNamedItem *>(item)->Name));
  }
};

class TNamedList : public TDataList {
public:
  TDataStructure *CreateStructure() override {
    auto *s = new TDataStructure();
    s->TableName = "T_ITEMS";
    s->GeneratorName = "GN_ITEMS";
    s->SetKeyField("IT_ID", "ID");
    s->AddField("IT_NAME", "Name", dftString);
    return s;
  }
  bool LoadFromDataSet(TDataSet *ds) override {
    for (ds->First(); !ds->Eof(); ds->Next()) {
      auto *item = new TNamedItem();
      item->LoadFromDataSet(ds);
      if ((OnAcceptItem && !OnAcceptItem(item)) || !Add(item))
        delete item;
    }
    return true;
  }
  void LoadAll() {
    auto select = Structure()->BuildSelectSQL();
    Query()->SQL()->SetText(select->Text());
    Query()->Open();
    LoadFromDataSet(Query());
    Query()->Close();
  }
};

} // namespace

TEST_F(DescriptionItems, SaveCarriesTheStateOutAndStores) {
  TCoreDataItem *d = NewDescription("AT", 3, "Postadres");
  Held hold(d);
  d->Save();
  EXPECT_EQ(d->GetState(), disStored);
  ASSERT_GT(d->GetID(), 0);
  EXPECT_EQ(Count("DS_ID = " + std::to_string(d->GetID()) +
                  " and DS_GROUP = 'AT' and DS_VALUE = 3 and DS_DESCRIPTION = 'Postadres'"), 1);

  d->Description = "changed while stored";
  d->Save(); // state 3: no statement
  EXPECT_EQ(Count("DS_DESCRIPTION = 'Postadres'"), 1);

  d->Description = "Bezoekadres";
  d->SetState(disChanged);
  d->Save();
  EXPECT_EQ(Count("DS_DESCRIPTION = 'Bezoekadres'"), 1);

  d->SetState(disDeleted);
  d->Save();
  EXPECT_EQ(Count("1 = 1"), 0);
  EXPECT_EQ(d->GetState(), disStored);
}

TEST_F(DescriptionItems, UpdateOfAGroupItemChangesOnlyItsOwnRow) {
  TCoreDataItem *a = NewDescription("AT", 1, "een");
  TCoreDataItem *b = NewDescription("AT", 2, "twee");
  Held ha(a), hb(b);
  a->Save();
  b->Save();
  a->Description = "one";
  a->SetState(disChanged);
  a->Save();
  EXPECT_EQ(Count("DS_DESCRIPTION = 'twee'"), 1);
  EXPECT_EQ(Count("DS_DESCRIPTION = 'one'"), 1);
}

TEST_F(DescriptionItems, FailedSaveKeepsTheStateForALaterTry) {
  TCoreDataItem *d = NewDescription("A GROUP FAR LONGER THAN TWENTY", 1, "x");
  Held hold(d);
  EXPECT_THROW(d->Save(), Exception);
  EXPECT_EQ(d->GetState(), disNew);
  d->SetTypeGroup("AT");
  d->Save();
  EXPECT_EQ(Count("DS_GROUP = 'AT'"), 1);
}

TEST_F(DescriptionItems, TypeGroupKeepsOneFilterAndNarrowsLoads) {
  TCoreDataItem d;
  EXPECT_EQ(d.Structure()->WhereClause().Count(), 0);
  d.SetTypeGroup("AT");
  d.SetTypeGroup("LND");
  EXPECT_EQ(d.Structure()->WhereClause().Count(), 1);
  EXPECT_EQ(d.GroupFilter()->GetSQLText(), "(DS_GROUP = 'LND')");
  d.SetTypeGroup("");
  EXPECT_EQ(d.GroupFilter(), nullptr);
  EXPECT_EQ(d.Structure()->WhereClause().Count(), 0);

  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (50, 'AT', 4, 'Adres')");
  d.SetTypeGroup("LND");
  d.LoadByID(50); // the row is of another group
  EXPECT_EQ(d.GetID(), -1);
  EXPECT_EQ(d.Description, "");
  d.SetTypeGroup("AT");
  d.LoadByID(50);
  EXPECT_EQ(d.GetID(), 50);
  EXPECT_EQ(d.Value, 4);
  EXPECT_EQ(d.Description, "Adres");
  EXPECT_EQ(d.Structure()->WhereClause().Count(), 1);
}

TEST_F(DescriptionItems, LoadByGroupValueTakesTheGroupAsQuotedText) {
  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (7, 'O''X', 2, 'quote')");
  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (8, 'LND', 2, 'Land')");
  TCoreDataItem d;
  d.Description = "untouched";
  d.LoadByGroupValue(2, "X' or DS_GROUP = 'LND");
  EXPECT_EQ(d.Description, "untouched");
  d.LoadByGroupValue(3, "O'X");
  EXPECT_EQ(d.Description, "untouched");
  d.LoadByGroupValue(2, "O'X");
  EXPECT_EQ(d.GetID(), 7);
  EXPECT_EQ(d.TypeGroup(), "O'X");
  EXPECT_EQ(d.Description, "quote");
  EXPECT_EQ(d.Structure()->WhereClause().Count(), 1); // only the type group's filter stays
}

TEST_F(DescriptionItems, OrderAssignAndDataSetRows) {
  TCoreDataItem a, b;
  a.SetTypeGroup("AT");
  a.Value = 2;
  b.SetTypeGroup("AT");
  b.Value = 10;
  EXPECT_EQ(a.CompareTo(&b), crLess);
  b.SetTypeGroup("A");
  EXPECT_EQ(a.CompareTo(&b), crGreater);
  TdocStringItem other("x");
  EXPECT_THROW(a.CompareTo(&other), EInvalidCast);

  a.SetID(12);
  a.Description = "twaalf";
  a.SetState(disChanged);
  b.Assign(&a);
  EXPECT_EQ(b.CompareTo(&a), crEqual);
  EXPECT_EQ(b.GetID(), 12);
  EXPECT_EQ(b.GetState(), disChanged);
  EXPECT_EQ(b.GroupFilter()->GetSQLText(), "(DS_GROUP = 'AT')");

  TkbmMemTable table;
  table.SetName("mt");
  a.Structure()->CreateMemTableFields(&table, false);
  table.Open();
  a.OnBeforePost = [](TDataSet *) { return false; };
  a.SaveToDataSet(&table);
  EXPECT_EQ(table.State(), dsInsert);
  table.Cancel();
  a.OnBeforePost = nullptr;
  a.SaveToDataSet(&table);
  EXPECT_EQ(table.RecordCount(), 1);
  TCoreDataItem c;
  c.SetState(disNew);
  c.LoadFromDataSet(&table);
  EXPECT_EQ(c.GetID(), 12);
  EXPECT_EQ(c.Description, "twaalf");
  EXPECT_EQ(c.TypeGroup(), "AT");
  EXPECT_EQ(c.GetState(), disChanged);
}

TEST_F(DescriptionItems, PublishedPropertiesGoThroughTheAccessors) {
  TCoreDataItem d;
  SetPropValue(&d, "TypeGroup", std::string("RS"));
  SetPropValue(&d, "ID", 9);
  SetPropValue(&d, "Value", 4);
  SetPropValue(&d, "Description", std::string("Klant"));
  EXPECT_EQ(d.GroupFilter()->GetSQLText(), "(DS_GROUP = 'RS')");
  EXPECT_EQ(d.GetID(), 9);
  EXPECT_EQ(GetPropValue(&d, "Value").AsInteger(), 4);
  EXPECT_EQ(GetPropValue(&d, "Description").AsString(), "Klant");
}

TEST_F(DataLists, SaveAllHonoursTheVetoAndDeletesMarkedItems) {
  TNamedList list;
  for (const char *name : {"b", "a", "c"}) {
    auto *item = new TNamedItem(name);
    item->SetState(disNew);
    EXPECT_TRUE(list.Add(item));
    EXPECT_EQ(item->GetStructure(), list.Structure());
  }
  list.OnBeforeSaveItem = [](TObject *o) { return static_cast<TNamedItem *>(o)->Name != "c"; };
  list.SaveAll();
  EXPECT_EQ(Scalar("select list(IT_NAME) from (select IT_NAME from T_ITEMS order by IT_NAME)").AsString(), "a,b");
  auto *c = static_cast<TNamedItem *>(list.GetItemAt(2));
  EXPECT_EQ(c->Name, "c");
  EXPECT_EQ(c->GetState(), disNew);

  auto *a = static_cast<TNamedItem *>(list.GetItemAt(0));
  EXPECT_EQ(list.FindByID(a->GetID()), a);
  EXPECT_EQ(list.FindByID(-5), nullptr);
  list.MarkDeleted(a);
  list.OnBeforeSaveItem = nullptr;
  list.SaveAll();
  EXPECT_EQ(Scalar("select list(IT_NAME) from (select IT_NAME from T_ITEMS order by IT_NAME)").AsString(), "b,c");
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(a->GetState(), disStored);
}

TEST_F(DataLists, LoadedListSkipsRefusedItemsAndWritesAllButDeleted) {
  Exec("insert into T_ITEMS values (1, 'x')");
  Exec("insert into T_ITEMS values (2, 'y')");
  Exec("insert into T_ITEMS values (3, 'z')");
  TNamedList list;
  list.OnAcceptItem = [](TObject *o) { return static_cast<TNamedItem *>(o)->Name != "y"; };
  list.LoadAll();
  ASSERT_EQ(list.GetCount(), 2);
  list.MarkDeleted(list.FindByID(3));
  std::vector<std::string> written;
  list.OnItemWritten = [&](TObject *o) { written.push_back(static_cast<TNamedItem *>(o)->Name); };
  list.SaveToDataSet(nullptr);
  EXPECT_EQ(written, std::vector<std::string>{"x"});
}

// A description another user changed or removed since it was read is not overwritten: the save
// is refused in the clear text, the item keeps what was typed and stays to be saved.
TEST_F(DescriptionItems, ASaveOverAChangeMadeSinceTheReadIsRefusedAndKeepsTheInput) {
  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (60, 'PER', 1, 'Week')");
  TCoreDataItem d;
  d.LoadByGroupValue(1, "PER");
  ASSERT_EQ(d.GetID(), 60);
  Exec("update TBL_DESCRIPTIONS set DS_DESCRIPTION = 'Weekperiode' where DS_ID = 60");
  d.Description = "Vier weken";
  d.SetState(disChanged);
  try {
    d.Save();
    FAIL() << "the change made since the read was overwritten";
  } catch (const ERecordChanged &e) {
    EXPECT_EQ(e.Message(), tl::db::TranslateUserMessageVia(tl::uni::RecordChangedText));
  }
  EXPECT_EQ(Count("DS_ID = 60 and DS_DESCRIPTION = 'Weekperiode'"), 1);
  EXPECT_EQ(d.Description, "Vier weken");
  EXPECT_EQ(d.GetState(), disChanged);

  // read again, the change goes in; a second change starts from what was stored
  d.LoadByGroupValue(1, "PER");
  d.Description = "Vier weken";
  d.SetState(disChanged);
  d.Save();
  d.Description = "Maand";
  d.SetState(disChanged);
  d.Save();
  EXPECT_EQ(Count("DS_ID = 60 and DS_DESCRIPTION = 'Maand'"), 1);

  Exec("update TBL_DESCRIPTIONS set DS_VALUE = 2 where DS_ID = 60");
  d.SetState(disDeleted);
  EXPECT_THROW(d.Save(), ERecordChanged) << "a row changed since it was read is not deleted";
  EXPECT_EQ(Count("DS_ID = 60"), 1);
}

// A list is saved whole or not at all: a refused item rolls back the items saved before it and
// every item keeps its state for the next try.
TEST_F(DataLists, ARefusalHalfwayLeavesNothingWrittenAndEveryStateAsItWas) {
  // Keys far above what the generator hands out to the new items of any test.
  Exec("insert into T_ITEMS values (9001, 'x')");
  Exec("insert into T_ITEMS values (9002, 'y')");
  TNamedList list;
  auto select = list.Structure()->BuildSelectSQL();
  list.Query()->SQL()->SetText(select->Text() + " order by IT_ID");
  list.Query()->Open();
  for (list.Query()->First(); !list.Query()->Eof(); list.Query()->Next()) {
    auto *item = new TNamedItem();
    item->LoadRow(list.Query());
    list.Add(item);
  }
  list.Query()->Close();
  ASSERT_EQ(list.GetCount(), 2);
  auto *x = static_cast<TNamedItem *>(list.FindByID(9001));
  auto *y = static_cast<TNamedItem *>(list.FindByID(9002));
  auto *fresh = new TNamedItem("nieuw");
  fresh->SetState(disNew);
  list.Add(fresh);
  x->Name = "x2";
  x->SetState(disChanged);
  y->Name = "y2";
  y->SetState(disChanged);
  Exec("update T_ITEMS set IT_NAME = 'ander' where IT_ID = 9002"); // another user, after the read
  EXPECT_THROW(list.SaveAll(), ERecordChanged);
  EXPECT_EQ(Scalar("select list(IT_NAME) from (select IT_NAME from T_ITEMS order by IT_ID)").AsString(), "x,ander");
  EXPECT_EQ(x->GetState(), disChanged);
  EXPECT_EQ(y->GetState(), disChanged);
  EXPECT_EQ(fresh->GetState(), disNew);

  Exec("update T_ITEMS set IT_NAME = 'y' where IT_ID = 9002"); // the other user's change undone
  list.SaveAll();
  EXPECT_EQ(Scalar("select list(IT_NAME) from (select IT_NAME from T_ITEMS order by IT_NAME)").AsString(),
            "nieuw,x2,y2");
}
