#include <gtest/gtest.h>

#include "DbTestUtil.h"

using namespace tl::test;

namespace {

// A link that writes down what it was told, like a data-aware control would react.
class LogLink : public TDataLink {
public:
  std::vector<std::string> Log;
  int Pending = 0; // a value typed in the "control", written back on UpdateData

protected:
  void ActiveChanged() override { Log.push_back(Active() ? "active" : "inactive"); }
  void DataSetChanged() override { Log.push_back("changed"); }
  void DataSetScrolled(int d) override { Log.push_back("scrolled:" + std::to_string(d)); }
  void RecordChanged(TField *f) override { Log.push_back("record:" + (f ? f->FieldName() : std::string("-"))); }
  void EditingChanged() override { Log.push_back(Editing() ? "editing" : "browsing"); }
  void UpdateData() override {
    if (Pending) DataSet()->FieldByName("ID")->SetAsInteger(Pending);
    Log.push_back("update");
  }
};

} // namespace

TEST(DataLinks, ReceiveStateScrollAndFieldChanges) {
  TkbmMemTable t;
  DefinePeople(t);
  TDataSource src;
  src.SetDataSet(&t);
  LogLink link;
  link.SetDataSource(&src);
  t.Open();
  EXPECT_EQ(link.Log, (std::vector<std::string>{"active"}));
  t.AppendRecord({Variant(1), Variant("A")});
  t.AppendRecord({Variant(2), Variant("B")});
  link.Log.clear();
  t.First();
  EXPECT_EQ(link.Log, (std::vector<std::string>{"scrolled:-1"}));
  link.Log.clear();
  t.Edit();
  t.FieldByName("NAME")->SetAsString("Z");
  link.Pending = 9;
  t.Post();
  EXPECT_EQ(link.Log, (std::vector<std::string>{"editing", "record:-", "record:NAME", "update", "browsing", "changed"}))
      << "the link's own write-back is not echoed to it";
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 9) << "UpdateData wrote the control's value before the post";
  EXPECT_EQ(link.ActiveRecord(), 0);
  EXPECT_EQ(link.RecordCount(), 2);
  link.Log.clear();
  t.Close();
  EXPECT_EQ(link.Log, (std::vector<std::string>{"inactive"}));
}

TEST(DataLinks, DataSourceEventsAndAutoEdit) {
  TkbmMemTable t;
  FillPeople(t);
  TDataSource src;
  int dataChanges = 0, stateChanges = 0;
  TField *changed = nullptr;
  src.OnDataChange = [&](TObject *, TField *f) {
    ++dataChanges;
    changed = f;
  };
  src.OnStateChange = [&](TObject *) { ++stateChanges; };
  src.SetDataSet(&t);
  EXPECT_EQ(src.State(), dsBrowse);
  EXPECT_EQ(stateChanges, 1);
  src.Edit();
  EXPECT_EQ(t.State(), dsEdit);
  dataChanges = 0;
  t.FieldByName("CITY")->SetAsString("Ede");
  EXPECT_EQ(dataChanges, 1);
  EXPECT_EQ(changed, t.FieldByName("CITY"));
  t.Cancel();
  src.SetAutoEdit(false);
  src.Edit();
  EXPECT_EQ(t.State(), dsBrowse);
  src.SetEnabled(false);
  EXPECT_EQ(src.State(), dsInactive);
}

TEST(DataLinks, DisableControlsSilencesLinksUntilEnabled) {
  TkbmMemTable t;
  FillPeople(t);
  TDataSource src;
  src.SetDataSet(&t);
  LogLink link;
  link.SetDataSource(&src);
  link.Log.clear();
  t.DisableControls();
  t.DisableControls();
  t.Next();
  t.Edit();
  t.FieldByName("NAME")->SetAsString("x");
  t.Post();
  t.EnableControls();
  EXPECT_TRUE(link.Log.empty());
  EXPECT_TRUE(t.ControlsDisabled());
  t.EnableControls();
  EXPECT_EQ(link.Log, (std::vector<std::string>{"changed"}));
}

TEST(DataLinks, FieldDataLinkFollowsItsField) {
  TkbmMemTable t;
  FillPeople(t);
  TDataSource src;
  src.SetDataSet(&t);
  TFieldDataLink fl;
  std::vector<std::string> shown;
  fl.OnDataChange = [&](TObject *) { shown.push_back(fl.Field() ? fl.Field()->AsString() : "?"); };
  fl.OnUpdateData = [&](TObject *) { fl.Field()->SetAsString("typed"); };
  fl.SetDataSource(&src);
  fl.SetFieldName("NAME");
  ASSERT_NE(fl.Field(), nullptr);
  t.Next();
  EXPECT_EQ(shown.back(), "de Vries");
  EXPECT_TRUE(fl.Edit());
  fl.SetModified();
  t.Post();
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "typed");
}

TEST(DataSourceLifetime, FreeingEitherSideUnhooksTheOther) {
  auto *t = new TkbmMemTable();
  FillPeople(*t);
  auto src = std::make_unique<TDataSource>();
  src->SetDataSet(t);
  LogLink link;
  link.SetDataSource(src.get());
  delete t;
  EXPECT_EQ(src->DataSet(), nullptr);
  EXPECT_EQ(link.Log.back(), "inactive");
  src.reset();
  EXPECT_EQ(link.DataSource(), nullptr);
}

TEST(MasterDetail, MemoryDetailFollowsTheMasterByIndexFields) {
  TkbmMemTable master;
  FillPeople(master);
  TDataSource ms;
  ms.SetDataSet(&master);

  TkbmMemTable detail;
  detail.FieldDefs().Add("LINE", ftInteger);
  detail.FieldDefs().Add("PERSON", ftInteger);
  detail.Open();
  int line = 0;
  for (int p : {1, 1, 2, 4, 4, 4}) detail.AppendRecord({Variant(++line), Variant(p)});
  int scrolls = 0;
  detail.AfterScroll = [&](TDataSet *) { ++scrolls; };
  detail.SetIndexFieldNames("PERSON");
  detail.SetMasterFields("ID");
  detail.SetMasterSource(&ms);
  EXPECT_EQ(detail.RecordCount(), 2);
  master.Next();
  EXPECT_EQ(detail.RecordCount(), 1);
  master.Next();
  EXPECT_EQ(detail.RecordCount(), 0);
  EXPECT_TRUE(detail.IsEmpty());
  master.Next();
  EXPECT_EQ(detail.RecordCount(), 3);
  EXPECT_GT(scrolls, 0);
  // A new detail record takes the master's key.
  detail.Append();
  EXPECT_EQ(detail.FieldByName("PERSON")->AsInteger(), 4);
  detail.FieldByName("LINE")->SetAsInteger(99);
  detail.Post();
  EXPECT_EQ(detail.RecordCount(), 4);
  // While the master's controls are disabled the detail does not follow.
  master.DisableControls();
  master.First();
  EXPECT_EQ(detail.RecordCount(), 4);
  master.EnableControls();
  EXPECT_EQ(detail.RecordCount(), 2);
  master.Close();
  EXPECT_EQ(detail.RecordCount(), 0);
}

namespace {
// A detail that re-reads its rows for the master's key, as a parameterised query does.
class RereadDetail : public TDataSet {
public:
  using TDataSet::TDataSet;
  std::vector<int> Keys;

protected:
  bool FiltersByMaster() const override { return false; }
  void MasterChanged() override {
    TDataSet *m = MasterSource()->DataSet();
    Keys.push_back(m->Active() ? m->FieldByName("ID")->AsInteger() : -1);
    if (Active()) Refresh();
  }
  void InternalOpen() override {
    FieldDefs().Clear();
    FieldDefs().Add("K", ftInteger);
    AddLoadedRecord({Variant(Keys.empty() ? 0 : Keys.back())});
  }
};
} // namespace

TEST(MasterDetail, QueryStyleDetailIsToldToReread) {
  TkbmMemTable master;
  FillPeople(master);
  TDataSource ms;
  ms.SetDataSet(&master);
  RereadDetail d;
  d.SetMasterSource(&ms);
  d.SetMasterFields("ID");
  d.Open();
  master.Next();
  EXPECT_EQ(d.FieldByName("K")->AsInteger(), 2);
  master.Last();
  EXPECT_EQ(d.FieldByName("K")->AsInteger(), 5);
}

TEST(MasterDetail, DetailFieldsNameTheDetailSide) {
  TkbmMemTable master;
  master.FieldDefs().Add("ORD_ID", ftInteger);
  master.FieldDefs().Add("ORD_YEAR", ftInteger);
  master.Open();
  master.AppendRecord({Variant(1), Variant(2023)});
  master.AppendRecord({Variant(1), Variant(2024)});
  master.First();
  TDataSource ms;
  ms.SetDataSet(&master);
  TkbmMemTable lines;
  lines.FieldDefs().Add("LN_ORDER", ftInteger);
  lines.FieldDefs().Add("LN_YEAR", ftString, 4); // compared after conversion to the detail's type
  lines.FieldDefs().Add("LN_NR", ftInteger);
  lines.Open();
  lines.AppendRecord({Variant(1), Variant("2023"), Variant(1)});
  lines.AppendRecord({Variant(1), Variant("2024"), Variant(2)});
  lines.AppendRecord({Variant(1), Variant("2024"), Variant(3)});
  lines.SetMasterFields("ORD_ID;ORD_YEAR");
  lines.SetDetailFields("LN_ORDER;LN_YEAR");
  lines.SetIndexFieldNames("LN_NR:D");
  lines.SetMasterSource(&ms);
  EXPECT_EQ(lines.RecordCount(), 1);
  master.Next();
  ASSERT_EQ(lines.RecordCount(), 2);
  EXPECT_EQ(lines.FieldByName("LN_NR")->AsInteger(), 3) << "descending index order within the range";
  lines.SetMasterSource(nullptr);
  EXPECT_EQ(lines.RecordCount(), 3);
}

TEST(DataSetEditingModes, ScrollingAwayFromAnUntouchedInsertDropsIt) {
  TkbmMemTable t;
  FillPeople(t);
  t.OnNewRecord = [](TDataSet *ds) { ds->FieldByName("CITY")->SetAsString("Gouda"); };
  t.Append();
  t.First();
  EXPECT_EQ(t.RecordCount(), 5) << "defaults alone do not make a record";
  t.Append();
  t.FieldByName("ID")->SetAsInteger(6);
  t.First();
  EXPECT_EQ(t.RecordCount(), 6);
}
