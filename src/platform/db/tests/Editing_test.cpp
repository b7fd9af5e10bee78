#include <gtest/gtest.h>

#include "DbTestUtil.h"

using namespace tl::test;

namespace {
std::string Msg(const std::function<void()> &fn) {
  try {
    fn();
  } catch (Exception &e) {
    return e.Message();
  }
  return "(no error)";
}
} // namespace

TEST(DataSetEditing, EditPostAndCancel) {
  TkbmMemTable t;
  FillPeople(t);
  t.SetRecNo(2);
  t.Edit();
  EXPECT_EQ(t.State(), dsEdit);
  t.FieldByName("NAME")->SetAsString("Dekker");
  EXPECT_TRUE(t.Modified());
  EXPECT_EQ(t.FieldByName("NAME")->OldValue().AsString(), "de Vries");
  t.Post();
  EXPECT_EQ(t.State(), dsBrowse);
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Dekker");

  t.Edit();
  t.FieldByName("NAME")->SetAsString("Other");
  t.Cancel();
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Dekker");
  EXPECT_EQ(t.RecNo(), 2);
}

TEST(DataSetEditing, InsertGoesBeforeTheCurrentRecordAppendToTheEnd) {
  TkbmMemTable t;
  FillPeople(t);
  t.SetRecNo(2);
  t.Insert();
  EXPECT_EQ(t.InsertIndex(), 1);
  EXPECT_EQ(t.RecordCount(), 5) << "the new record is not a row until posted";
  t.FieldByName("ID")->SetAsInteger(10);
  t.Post();
  EXPECT_EQ(t.InsertIndex(), -1);
  EXPECT_EQ(t.RecNo(), 2);
  t.First();
  t.Append();
  t.FieldByName("ID")->SetAsInteger(11);
  t.Post();
  EXPECT_EQ(t.RecNo(), 7);
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 10, 2, 3, 4, 5, 11}));
}

TEST(DataSetEditing, WritingOutsideEditModeAndReadOnlyAreRefused) {
  TkbmMemTable t;
  FillPeople(t);
  EXPECT_EQ(Msg([&] { t.FieldByName("NAME")->SetAsString("x"); }), "Dataset not in edit or insert mode");
  t.FieldByName("NAME")->SetReadOnly(true);
  t.Edit();
  EXPECT_EQ(Msg([&] { t.FieldByName("NAME")->SetAsString("x"); }), "Field 'NAME' cannot be modified");
  t.Cancel();
  t.SetReadOnly(true);
  EXPECT_EQ(Msg([&] { t.Edit(); }), "Cannot modify a read-only dataset");
  EXPECT_EQ(Msg([&] { t.Append(); }), "Cannot modify a read-only dataset");
  EXPECT_EQ(Msg([&] { t.Delete(); }), "Cannot modify a read-only dataset");
}

TEST(DataSetEditing, RequiredFieldMustHaveAValueAndTheEditStays) {
  TkbmMemTable t;
  FillPeople(t);
  t.FieldByName("NAME")->SetDisplayLabel("Naam");
  t.FieldByName("NAME")->SetRequired(true);
  t.Append();
  t.FieldByName("ID")->SetAsInteger(7);
  EXPECT_EQ(Msg([&] { t.Post(); }), "Field 'Naam' must have a value");
  EXPECT_EQ(t.State(), dsInsert);
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 7);
  t.FieldByName("NAME")->SetAsString("Smit");
  t.Post();
  EXPECT_EQ(t.RecordCount(), 6);
}

TEST(DataSetEditing, EditOnEmptyDataSetInsertsAndDeleteOnEmptyRaises) {
  TkbmMemTable t;
  DefinePeople(t);
  t.Open();
  EXPECT_EQ(Msg([&] { t.Delete(); }), "Cannot perform this operation on an empty dataset");
  t.Edit();
  EXPECT_EQ(t.State(), dsInsert);
  EXPECT_FALSE(t.IsEmpty());
  t.Cancel();
  EXPECT_TRUE(t.IsEmpty());
}

TEST(DataSetEditing, DeleteKeepsPositionOnTheNextRecord) {
  TkbmMemTable t;
  FillPeople(t);
  t.SetRecNo(2);
  t.Delete();
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 3);
  t.Last();
  t.Delete();
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 4);
  EXPECT_EQ(Ids(t), (std::vector<int>{1, 3, 4}));
}

TEST(DataSetEditing, ScrollingPostsAPendingEdit) {
  TkbmMemTable t;
  FillPeople(t);
  t.Edit();
  t.FieldByName("CITY")->SetAsString("Delft");
  t.Next();
  EXPECT_EQ(t.State(), dsBrowse);
  t.First();
  EXPECT_EQ(t.FieldByName("CITY")->AsString(), "Delft");
}

TEST(DataSetEditing, OnNewRecordSetsDefaultsAndEventsRunInOrder) {
  TkbmMemTable t;
  FillPeople(t);
  std::vector<std::string> log;
  t.OnNewRecord = [&](TDataSet *ds) {
    log.push_back("OnNewRecord");
    ds->FieldByName("CITY")->SetAsString("Gouda");
  };
  t.BeforeInsert = [&](TDataSet *) { log.push_back("BeforeInsert"); };
  t.AfterInsert = [&](TDataSet *) { log.push_back("AfterInsert"); };
  t.BeforePost = [&](TDataSet *ds) {
    log.push_back("BeforePost");
    ds->FieldByName("SALARY")->SetAsFloat(1); // still editable here
  };
  t.AfterPost = [&](TDataSet *ds) { log.push_back("AfterPost:" + std::to_string(ds->State())); };
  t.Append();
  EXPECT_FALSE(t.Modified());
  t.FieldByName("ID")->SetAsInteger(6);
  t.Post();
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost",
                                           "AfterPost:1"}));
  EXPECT_EQ(t.FieldByName("CITY")->AsString(), "Gouda");
  EXPECT_EQ(t.FieldByName("SALARY")->AsFloat(), 1);
}

TEST(DataSetEditing, BeforePostAbortKeepsTheEdit) {
  TkbmMemTable t;
  FillPeople(t);
  t.BeforePost = [](TDataSet *) { Abort(); };
  t.Edit();
  t.FieldByName("NAME")->SetAsString("Kok");
  EXPECT_THROW(t.Post(), EAbort);
  EXPECT_EQ(t.State(), dsEdit);
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Kok");
}

TEST(DataSetEditing, OnValidateCanRejectAValue) {
  TkbmMemTable t;
  FillPeople(t);
  t.FieldByName("SALARY")->OnValidate = [](TField *f) {
    if (f->AsFloat() < 0) throw EDatabaseError("Salary cannot be negative");
  };
  t.Edit();
  EXPECT_THROW(t.FieldByName("SALARY")->SetAsFloat(-5), EDatabaseError);
  EXPECT_DOUBLE_EQ(t.FieldByName("SALARY")->AsFloat(), 2500.5);
}

// ---------------------------------------------------------------- descendants' hooks

TEST(DataSetWriteThrough, PostAndDeleteReachTheDescendant) {
  RecordingDataSet ds;
  ds.Rows = {{Variant(1), Variant("Aa"), Variant(Currency(10))}, {Variant(2), Variant("Bb"), ::Null}};
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.FieldByName("AMOUNT")->AsCurrency(), Currency(10));
  ds.Edit();
  ds.FieldByName("NAME")->SetAsString("Ab");
  ds.Post();
  ASSERT_EQ(ds.Calls.size(), 1u);
  EXPECT_EQ(ds.Calls[0].Kind, "post-update");
  EXPECT_EQ(ds.Calls[0].Old[1].AsString(), "Aa");
  EXPECT_EQ(ds.Calls[0].New[1].AsString(), "Ab");

  ds.Append();
  ds.FieldByName("NAME")->SetAsString("Cc");
  ds.Post();
  EXPECT_EQ(ds.Calls[1].Kind, "post-insert");
  EXPECT_TRUE(ds.Calls[1].Old.empty());
  // The server-made key came back into the record.
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 100);

  ds.First();
  ds.Delete();
  EXPECT_EQ(ds.Calls[2].Kind, "delete");
  EXPECT_EQ(ds.Calls[2].Old[0].AsInteger(), 1);
  EXPECT_EQ(ds.RecordCount(), 2);
}

TEST(DataSetWriteThrough, FailingPostKeepsTheEditAndWritesNothing) {
  RecordingDataSet ds;
  ds.Rows = {{Variant(1), Variant("Aa"), ::Null}};
  ds.Open();
  ds.Edit();
  ds.FieldByName("NAME")->SetAsString("Zz");
  ds.FailPost = true;
  EXPECT_THROW(ds.Post(), EDatabaseError);
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "Zz");
  ds.FailPost = false;
  ds.Post();
  EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "Zz");

  ds.FailDelete = true;
  EXPECT_THROW(ds.Delete(), EDatabaseError);
  EXPECT_EQ(ds.RecordCount(), 1);
}

TEST(DataSetWriteThrough, RefreshReloadsAndKeepsThePosition) {
  RecordingDataSet ds;
  ds.Rows = {{Variant(1), Variant("A"), ::Null}, {Variant(2), Variant("B"), ::Null}, {Variant(3), Variant("C"), ::Null}};
  ds.Open();
  ds.SetRecNo(2);
  ds.Rows[1][1] = Variant("B2");
  int before = 0, after = 0;
  ds.BeforeRefresh = [&](TDataSet *) { ++before; };
  ds.AfterRefresh = [&](TDataSet *) { ++after; };
  ds.Refresh();
  EXPECT_EQ(ds.OpenCount, 2);
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "B2");
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
}

TEST(CachedUpdates, ChangesWaitForApplyAndCommit) {
  RecordingDataSet ds;
  ds.Rows = {{Variant(1), Variant("A"), ::Null}, {Variant(2), Variant("B"), ::Null}};
  ds.SetCachedUpdates(true);
  ds.Open();
  ds.Edit();
  ds.FieldByName("NAME")->SetAsString("A2");
  ds.Post();
  ds.Append();
  ds.FieldByName("ID")->SetAsInteger(3);
  ds.Post();
  ds.SetRecNo(2);
  ds.Delete();
  EXPECT_TRUE(ds.Calls.empty());
  EXPECT_TRUE(ds.UpdatesPending());
  ds.ApplyUpdates();
  ASSERT_EQ(ds.Calls.size(), 5u);
  EXPECT_EQ(ds.Calls[0].Kind, "begin");
  EXPECT_EQ(ds.Calls[1].Kind, "post-update");
  EXPECT_EQ(ds.Calls[1].Old[1].AsString(), "A");
  EXPECT_EQ(ds.Calls[2].Kind, "delete");
  EXPECT_EQ(ds.Calls[2].Old[0].AsInteger(), 2);
  EXPECT_EQ(ds.Calls[3].Kind, "post-insert");
  EXPECT_EQ(ds.Calls[4].Kind, "end-ok");
  EXPECT_FALSE(ds.UpdatesPending());
  ds.CommitUpdates();
  EXPECT_EQ(ds.UpdateStatus(), usUnmodified);
  ds.ApplyUpdates(); // nothing left to write
  EXPECT_EQ(ds.Calls.size(), 5u);
}

TEST(CachedUpdates, FailedApplyRollsBackAndKeepsEverythingPending) {
  RecordingDataSet ds;
  ds.Rows = {{Variant(1), Variant("A"), ::Null}};
  ds.SetCachedUpdates(true);
  ds.Open();
  ds.Edit();
  ds.FieldByName("NAME")->SetAsString("A2");
  ds.Post();
  ds.FailPost = true;
  EXPECT_THROW(ds.ApplyUpdates(), EDatabaseError);
  ASSERT_EQ(ds.Calls.size(), 2u);
  EXPECT_EQ(ds.Calls[1].Kind, "end-fail");
  EXPECT_TRUE(ds.UpdatesPending());
  ds.FailPost = false;
  ds.ApplyUpdates();
  EXPECT_EQ(ds.Calls.back().Kind, "end-ok");
}

TEST(CachedUpdates, CancelUpdatesRestoresTheLoadedRows) {
  RecordingDataSet ds;
  ds.Rows = {{Variant(1), Variant("A"), ::Null}, {Variant(2), Variant("B"), ::Null}};
  ds.SetCachedUpdates(true);
  ds.Open();
  ds.Edit();
  ds.FieldByName("NAME")->SetAsString("A2");
  ds.Post();
  ds.Last();
  ds.Delete();
  ds.Append();
  ds.FieldByName("ID")->SetAsInteger(9);
  ds.Post();
  EXPECT_EQ(ds.UpdateStatus(), usInserted);
  ds.CancelUpdates();
  EXPECT_FALSE(ds.UpdatesPending());
  EXPECT_EQ(Ids(ds), (std::vector<int>{1, 2}));
  ds.First();
  EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "A");
  ds.SetCachedUpdates(false); // nothing pending: allowed
  ds.SetCachedUpdates(true);
  ds.Edit();
  ds.FieldByName("NAME")->SetAsString("A3");
  ds.Post();
  EXPECT_THROW(ds.SetCachedUpdates(false), EDatabaseError);
}

namespace {
// A table that numbers new rows itself and still calls its user's handler, as the
// generator-keyed memory tables do.
class KeyedTable : public TkbmMemTable {
public:
  using TkbmMemTable::TkbmMemTable;
  int Next = 500;

protected:
  void DoAfterInsert() override {
    FieldByName("ID")->SetAsInteger(Next++);
    TkbmMemTable::DoAfterInsert();
  }
};
} // namespace

TEST(DataSetEventSteps, DescendantWorkRunsAroundTheUsersHandler) {
  KeyedTable t;
  DefinePeople(t);
  t.Open();
  int seen = 0;
  t.AfterInsert = [&](TDataSet *ds) { seen = ds->FieldByName("ID")->AsInteger(); };
  t.Append();
  t.Post();
  EXPECT_EQ(seen, 500);
  EXPECT_EQ(t.FieldByName("ID")->AsInteger(), 500);
}
