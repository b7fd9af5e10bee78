// The persistence of free fields, values, groups and attachments on a fresh administration.

#include <gtest/gtest.h>

#include <functional>

#include "db/testing/AdministrationFixture.h"
#include "db/testing/ServerAdministration.h"
#include "platform/unidac/UniError.h"
#include "ui/freefields/un_FreeFields.h"

using tl::test::TAdministrationFixture;

namespace {

class FreeFieldData : public TAdministrationFixture {
protected:
  void SetUp() override {
    for (const char *t : {"TBL_FREEFIELD", "TBL_FREEFIELDVALUE", "TBL_FREEGROUP", "TBL_FREEFIELDGROUP",
                          "TBL_FREEGROUPORIGIN", "TBL_MEMO"})
      Exec(std::string("delete from ") + t);
  }
  static int NewField(const std::string &name, int kind) {
    TFreeField f;
    f.Name = name;
    f.Kind = kind;
    f.Insert();
    return f.Id;
  }
  static int Count(const std::string &sql) { return Scalar(sql).AsInteger(); }
};

TEST_F(FreeFieldData, ValuesAtARecordAreNumberedAndTheSingleLoaderReadsTheFirst) {
  const int field = NewField("Sleutelnummer", ffkText);
  for (const char *text : {"A-12", "B-7"}) {
    TFreeFieldValue v;
    v.FieldId = field;
    v.Master = 501;
    v.Value = text;
    v.Insert();
  }
  EXPECT_EQ(2, Count("select max(FFV_GROUP) from TBL_FREEFIELDVALUE where FFV_MASTER = 501"));
  EXPECT_EQ(1, Count("select FFV_GROUP from TBL_FREEFIELDVALUE where FFV_VALUE = 'A-12'"));
  TFreeFieldValue first;
  first.LoadFieldMaster(field, 501);
  EXPECT_EQ("A-12", first.Value);
  EXPECT_FALSE(first.Standard);
  TFreeFieldValue second;
  second.LoadFieldMasterGroup(field, 501, 2);
  EXPECT_EQ("B-7", second.Value);
  // Another record has no value of the field: the loader leaves the value empty.
  TFreeFieldValue none;
  none.LoadFieldMaster(field, 502);
  EXPECT_EQ(0, none.Id);
  EXPECT_EQ("", none.Value);
  EXPECT_EQ(502, none.Master);
}

TEST_F(FreeFieldData, AMemoValueLivesWithItsMemoRow) {
  const int field = NewField("Toelichting", ffkMemo);
  TFreeFieldValue v;
  v.FieldId = field;
  v.Master = 7;
  v.InMemo = true;
  v.MemoLines.SetText("eerste regel\ntweede regel");
  v.Insert();
  const std::string memoId = v.Value;
  EXPECT_EQ(1, Count("select count(*) from TBL_MEMO where TM_ORIGIN = 5000 and TM_MASTER = 7 and TM_ID = " + memoId));
  EXPECT_EQ("eerste regel\r\ntweede regel", Scalar("select TM_MEMO from TBL_MEMO where TM_ID = " + memoId).AsString());

  // Saved with new text: the value keeps the memo id, only the memo row's text changes.
  TFreeFieldValue edit;
  edit.Load(v.Id);
  ASSERT_TRUE(edit.InMemo);
  ASSERT_EQ(2, edit.MemoLines.Count());
  edit.MemoLines.SetText("nieuw");
  edit.Update();
  EXPECT_EQ(memoId, Scalar("select FFV_VALUE from TBL_FREEFIELDVALUE where FFV_ID = " + std::to_string(v.Id)).AsString());
  EXPECT_EQ("nieuw", Scalar("select TM_MEMO from TBL_MEMO where TM_ID = " + memoId).AsString());

  // Cleared and saved: value and memo row are gone together.
  TFreeFieldValue clear;
  clear.Load(v.Id);
  clear.MemoLines.Clear();
  clear.Update();
  EXPECT_EQ(0, Count("select count(*) from TBL_FREEFIELDVALUE"));
  EXPECT_EQ(0, Count("select count(*) from TBL_MEMO"));
}

TEST_F(FreeFieldData, AKindChangeLeavesNoMemoHalfWritten) {
  const int field = NewField("Notitie", ffkText);
  // A text value saved as a memo: its text moves into a memo row.
  TFreeFieldValue v;
  v.FieldId = field;
  v.Master = 9;
  v.Value = "kort";
  v.Insert();
  TFreeFieldValue asMemo;
  asMemo.Load(v.Id);
  asMemo.InMemo = true;
  asMemo.MemoLines.SetText("lang verhaal");
  asMemo.Update();
  const std::string memoId = Scalar("select FFV_VALUE from TBL_FREEFIELDVALUE").AsString();
  EXPECT_EQ("T", Scalar("select FFV_MEMO from TBL_FREEFIELDVALUE").AsString());
  EXPECT_EQ("lang verhaal", Scalar("select TM_MEMO from TBL_MEMO where TM_ID = " + memoId).AsString());
  // And back: the memo row goes, the value keeps its new text.
  TFreeFieldValue back;
  back.Load(v.Id);
  back.InMemo = false;
  back.Value = "weer kort";
  back.Update();
  EXPECT_EQ(0, Count("select count(*) from TBL_MEMO"));
  EXPECT_EQ("weer kort", Scalar("select FFV_VALUE from TBL_FREEFIELDVALUE").AsString());
  EXPECT_EQ("F", Scalar("select FFV_MEMO from TBL_FREEFIELDVALUE").AsString());
}

TEST_F(FreeFieldData, AnotherUsersChangeIsNotOverwrittenUnseen) {
  const int field = NewField("Kleur", ffkText);
  TFreeFieldValue v;
  v.FieldId = field;
  v.Master = 3;
  v.Value = "rood";
  v.Insert();
  TFreeFieldValue mine, theirs;
  mine.Load(v.Id);
  theirs.Load(v.Id);
  theirs.Value = "groen";
  theirs.Update();
  mine.Value = "blauw";
  EXPECT_THROW(mine.Update(), ERecordChanged);
  EXPECT_EQ("groen", Scalar("select FFV_VALUE from TBL_FREEFIELDVALUE").AsString());
  // Read again, the change goes through.
  mine.Load(v.Id);
  mine.Value = "blauw";
  mine.Update();
  EXPECT_EQ("blauw", Scalar("select FFV_VALUE from TBL_FREEFIELDVALUE").AsString());

  // The same for the text of a memo.
  const int memoField = NewField("Verslag", ffkMemo);
  TFreeFieldValue m;
  m.FieldId = memoField;
  m.Master = 3;
  m.InMemo = true;
  m.MemoLines.SetText("begin");
  m.Insert();
  TFreeFieldValue a, b;
  a.Load(m.Id);
  b.Load(m.Id);
  b.MemoLines.SetText("door b");
  b.Update();
  a.MemoLines.SetText("door a");
  EXPECT_THROW(a.Update(), ERecordChanged);
  EXPECT_EQ("door b", Scalar("select TM_MEMO from TBL_MEMO").AsString());
}

TEST_F(FreeFieldData, DeletingALookupFieldTakesItsChoicesATextFieldOnlyItself) {
  const int lookup = NewField("Regio", ffkLookup);
  const int text = NewField("Code", ffkText);
  for (const char *choice : {"Noord", "Zuid"}) {
    TFreeFieldValue s;
    s.FieldId = lookup;
    s.Master = -1;
    s.Standard = true;
    s.Value = choice;
    s.Remark = std::string("regio ") + choice;
    s.Insert();
  }
  TFreeFieldValue atRecord;
  atRecord.FieldId = text;
  atRecord.Master = 11;
  atRecord.Value = "X";
  atRecord.Insert();

  TFreeField f;
  f.Load(lookup);
  EXPECT_EQ("Regio", f.Name);
  ASSERT_EQ(2, f.ValueCount());
  EXPECT_EQ("Noord", f.Values(0)->Value);
  EXPECT_EQ("regio Zuid", f.Values(1)->Remark);
  f.Delete();
  EXPECT_EQ(0, Count("select count(*) from TBL_FREEFIELDVALUE where FFV_STANDARD = 'T'"));

  TFreeField t;
  t.Load(text);
  t.Delete();
  EXPECT_EQ(0, Count("select count(*) from TBL_FREEFIELD"));
  EXPECT_EQ(1, Count("select count(*) from TBL_FREEFIELDVALUE"));
}

TEST_F(FreeFieldData, SavingAGroupRewritesOnlyWhatChanged) {
  const int a = NewField("A", ffkText), b = NewField("B", ffkText), c = NewField("C", ffkText);
  TFreeFieldGroup g;
  g.Name = "Sleutels";
  g.RecordGroup = true;
  g.FieldIds = std::to_string(a) + "," + std::to_string(b);
  g.Insert();

  TFreeFieldGroup load;
  load.Load(g.Id);
  EXPECT_EQ("Sleutels", load.Name);
  EXPECT_TRUE(load.RecordGroup);
  EXPECT_EQ(g.FieldIds, load.LoadedFieldIds);
  const int linkOfB = Count("select FFG_ID from TBL_FREEFIELDGROUP where FFG_FREEFIELD_ID = " + std::to_string(b));

  // b first, a removed, c added at the end.
  load.FieldIds = std::to_string(b) + "," + std::to_string(c);
  load.Update();
  TFreeFieldGroup again;
  again.Load(g.Id);
  EXPECT_EQ(load.FieldIds, again.FieldIds);
  EXPECT_EQ(linkOfB, Count("select FFG_ID from TBL_FREEFIELDGROUP where FFG_FREEFIELD_ID = " + std::to_string(b)));
  EXPECT_EQ(0, Count("select count(*) from TBL_FREEFIELDGROUP where FFG_FREEFIELD_ID = " + std::to_string(a)));

  // A group without fields loads with its name and flag.
  TFreeFieldGroup empty;
  empty.Name = "Leeg";
  empty.Insert();
  TFreeFieldGroup e;
  e.Load(empty.Id);
  EXPECT_EQ("Leeg", e.Name);
  EXPECT_FALSE(e.RecordGroup);
  EXPECT_EQ("", e.FieldIds);

  again.Delete();
  EXPECT_EQ(0, Count("select count(*) from TBL_FREEFIELDGROUP where FFG_FREEGROUP_ID = " + std::to_string(g.Id)));
}

TEST_F(FreeFieldData, AGroupIsAttachedToOneCombinationOnly) {
  TFreeFieldGroup g1, g2;
  g1.Name = "Een";
  g1.Insert();
  g2.Name = "Twee";
  g2.Insert();
  TFreeFieldGroupOrigin o;
  o.SaveCombination(std::to_string(g1.Id) + "," + std::to_string(g2.Id), 1, 2, "T,F");
  TFreeFieldGroupOrigin combo;
  combo.Origin = 1;
  combo.TypeId = 2;
  EXPECT_EQ(std::to_string(g1.Id) + "," + std::to_string(g2.Id), combo.GroupIds());
  EXPECT_EQ("T,F", combo.StandardFlags());

  TFreeFieldGroupOrigin other;
  other.GroupId = g1.Id;
  other.Origin = 2;
  other.TypeId = 5;
  try {
    other.Insert();
    FAIL() << "attached twice";
  } catch (const Exception &e) {
    EXPECT_EQ("Groupnumber " + std::to_string(g1.Id) + " is already in use.", e.Message());
  }
  EXPECT_EQ(2, Count("select count(*) from TBL_FREEGROUPORIGIN"));
  // A list with a group of another combination is refused as a whole: nothing changes.
  TFreeFieldGroup g3;
  g3.Name = "Drie";
  g3.Insert();
  TFreeFieldGroupOrigin elsewhere;
  elsewhere.SaveCombination(std::to_string(g3.Id), 2, 5, "T");
  TFreeFieldGroupOrigin refused;
  refused.Load(Count("select min(FGO_ID) from TBL_FREEGROUPORIGIN where FGO_TYPE = 2"));
  EXPECT_THROW(refused.SaveCombination(std::to_string(g2.Id) + "," + std::to_string(g3.Id), 1, 2, "T,T"), Exception);
  EXPECT_EQ("T,F", combo.StandardFlags());
  EXPECT_EQ(std::to_string(g1.Id) + "," + std::to_string(g2.Id), combo.GroupIds());
  elsewhere.DeleteCombination();

  // Moving the groups to another type: the old attachments go, new ones are written in order.
  TFreeFieldGroupOrigin edit;
  edit.Load(Count("select min(FGO_ID) from TBL_FREEGROUPORIGIN"));
  edit.SaveCombination(std::to_string(g2.Id), 1, 3, "T");
  EXPECT_EQ(1, Count("select count(*) from TBL_FREEGROUPORIGIN where FGO_TYPE = 3 and FGO_ORDER = 0"));
  EXPECT_EQ(0, Count("select count(*) from TBL_FREEGROUPORIGIN where FGO_TYPE = 2"));
  // An empty list removes every attachment of the loaded combination.
  TFreeFieldGroupOrigin clear;
  clear.Load(Count("select min(FGO_ID) from TBL_FREEGROUPORIGIN"));
  clear.SaveCombination("", 1, 3, "");
  EXPECT_EQ(0, Count("select count(*) from TBL_FREEGROUPORIGIN"));
}

} // namespace

namespace {

// A field definition or a group changed by another user since it was read is not overwritten:
// the save is refused, what was typed stays, and read again it goes through.
TEST_F(FreeFieldData, AnotherUsersChangeOfADefinitionOrGroupIsNotOverwritten) {
  const int field = NewField("Sleutel", ffkText);
  TFreeField mine, theirs;
  mine.Load(field);
  theirs.Load(field);
  theirs.Name = "Sleutelnummer";
  theirs.Update();
  mine.Ident = "SLEUTEL";
  EXPECT_THROW(mine.Update(), ERecordChanged);
  EXPECT_EQ("Sleutelnummer", Scalar("select FF_NAME from TBL_FREEFIELD").AsString());
  EXPECT_EQ("SLEUTEL", mine.Ident) << "what was typed stays";
  // theirs goes on from what it stored itself
  theirs.Kind = ffkMemo;
  theirs.Update();
  mine.Load(field);
  mine.Ident = "SLEUTEL";
  mine.Update();
  EXPECT_EQ(1, Count("select count(*) from TBL_FREEFIELD where FF_NAME = 'Sleutelnummer' and FF_IDENT = 'SLEUTEL' "
                     "and FF_TYPE = " + std::to_string(ffkMemo)));

  const int a = NewField("A", ffkText), b = NewField("B", ffkText);
  TFreeFieldGroup g;
  g.Name = "Groep";
  g.FieldIds = std::to_string(a);
  g.Insert();
  struct Change {
    const char *What;
    std::function<void(TFreeFieldGroup &)> Theirs;
  };
  const Change changes[] = {
      {"name", [](TFreeFieldGroup &t) { t.Name = "Andere groep"; }},
      {"fields", [&](TFreeFieldGroup &t) { t.FieldIds = std::to_string(a) + "," + std::to_string(b); }},
  };
  for (const Change &c : changes) {
    SCOPED_TRACE(c.What);
    TFreeFieldGroup me, other;
    me.Load(g.Id);
    other.Load(g.Id);
    c.Theirs(other);
    other.Update();
    const std::string stored = Scalar("select list(FFG_FREEFIELD_ID) from TBL_FREEFIELDGROUP where "
                                      "FFG_FREEGROUP_ID = " + std::to_string(g.Id)).AsString();
    me.RecordGroup = true;
    me.FieldIds = std::to_string(b);
    EXPECT_THROW(me.Update(), ERecordChanged);
    EXPECT_EQ("F", Scalar("select FG_RECORD from TBL_FREEGROUP where FG_ID = " + std::to_string(g.Id)).AsString());
    EXPECT_EQ(stored, Scalar("select list(FFG_FREEFIELD_ID) from TBL_FREEFIELDGROUP where FFG_FREEGROUP_ID = " +
                             std::to_string(g.Id)).AsString());
    EXPECT_EQ(std::to_string(b), me.FieldIds);
  }
}

} // namespace


namespace {

// The same with two programs on a Firebird server, each with its own connection.
class SharedFreeFieldEdits : public ::testing::Test {
protected:
  void SetUp() override { TL_REQUIRE_SERVER(admin); }
  tl::test::TServerAdministration admin;
};

TEST_F(SharedFreeFieldEdits, TheSecondOfTwoEditsOfOneFieldIsRefusedAndNothingIsLost) {
  auto a = admin.Connect(), b = admin.Connect();
  admin.ActAs(*a);
  TFreeField fresh;
  fresh.Name = "Sleutel";
  fresh.Kind = ffkText;
  fresh.Insert();
  TFreeField inA;
  inA.Load(fresh.Id);
  admin.ActAs(*b);
  TFreeField inB;
  inB.Load(fresh.Id);

  admin.ActAs(*a);
  inA.Name = "Sleutelnummer";
  inA.Update();
  admin.ActAs(*b);
  inB.Ident = "SLEUTEL";
  EXPECT_THROW(inB.Update(), ERecordChanged);
  EXPECT_EQ(inB.Ident, "SLEUTEL") << "what the user typed is still there";
  TUniQvQuery q;
  q.SetConnection(b.get());
  q.SQL()->SetText("select FF_NAME, coalesce(FF_IDENT, '') from TBL_FREEFIELD where FF_ID = :ID");
  q.ParamByName("ID")->SetAsInteger(fresh.Id);
  q.Open();
  EXPECT_EQ(q.Fields()[0]->AsString(), "Sleutelnummer");
  EXPECT_EQ(q.Fields()[1]->AsString(), "");
}

} // namespace
