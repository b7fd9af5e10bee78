// The dialog that enters one record of a record group at a record.

#include <gtest/gtest.h>

#include "FreeFieldsTestData.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/freefields/Frm_NewFieldGroupRecordAtItems.h"

namespace {

// The record group "Sleutels": a key number, a note (memo) and a yes/no field.
class FreeFieldsRecordDialog : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    tl::test::ClearFreeFields();
    FKey = tl::test::NewField("Sleutel", ffkText);
    FNote = tl::test::NewField("Notitie", ffkMemo);
    FBack = tl::test::NewField("Terug", ffkBoolean);
    FGroup = tl::test::NewGroup("Sleutels", {FKey, FNote, FBack}, true);
  }
  TfrmNewFieldGroupRecordAtItems *Dialog(bool edit, int record) {
    auto *d = TCustomForm::Create<TfrmNewFieldGroupRecordAtItems>(nullptr);
    TFreeFieldGroup g;
    g.Load(FGroup);
    d->FieldIds = g.FieldIds;
    d->Master = 100;
    d->GroupId = FGroup;
    d->EditMode = edit;
    d->RecordNumber = record;
    return d;
  }
  std::string Values(int record) {
    auto q = NewQuery();
    q->SQL()->SetText("select FFV_FREEFIELD_ID, FFV_VALUE from TBL_FREEFIELDVALUE where FFV_MASTER = 100 and FFV_GROUP = "
                      ":G order by FFV_FREEFIELD_ID");
    q->ParamByName("G")->SetAsInteger(record);
    q->Open();
    std::string out;
    for (; !q->Eof(); q->Next())
      out += (q->Fields()[0]->AsInteger() == FKey ? "key=" : q->Fields()[0]->AsInteger() == FNote ? "note=" : "back=") +
             q->Fields()[1]->AsString() + ";";
    return out;
  }
  int FKey = 0, FNote = 0, FBack = 0, FGroup = 0;
  tl::test::ScriptedDialogs FDialogs;
};

TEST_F(FreeFieldsRecordDialog, ANewRecordGetsTheNextNumberForAllItsValues) {
  tl::test::NewValue(FKey, 100, "S1", 1);
  tl::test::NewValue(FKey, 100, "S2", 2);
  auto *d = Dialog(false, 0);
  FDialogs.OnModal([&](TCustomForm *) {
    auto *key = dynamic_cast<TEdit *>(d->FieldControl(0));
    auto *note = dynamic_cast<TMemo *>(d->FieldControl(1));
    auto *back = dynamic_cast<TCheckBox *>(d->FieldControl(2));
    ASSERT_TRUE(key && note && back);
    // The field after the memo stands one row lower than the plain layout.
    EXPECT_EQ(2 * 26 + 20 + 26 + 2, back->Top());
    tl::test::TypeText(key, "S3");
    note->Lines()->SetText("bij de receptie");
    tl::test::Click(d->btnOk);
  });
  EXPECT_EQ(mrOk, d->ShowModal());
  d->Free();
  const std::string memoId = Scalar("select FFV_VALUE from TBL_FREEFIELDVALUE where FFV_FREEFIELD_ID = " +
                                    std::to_string(FNote)).AsString();
  // An unchecked box writes nothing.
  EXPECT_EQ("key=S3;note=" + memoId + ";", Values(3));
  EXPECT_EQ("bij de receptie", Scalar("select TM_MEMO from TBL_MEMO").AsString());
}

TEST_F(FreeFieldsRecordDialog, EditingARecordClearsAndChangesOnlyItsOwnValues) {
  tl::test::NewValue(FKey, 100, "S1", 1);
  tl::test::NewValue(FBack, 100, "T", 1);
  tl::test::NewValue(FKey, 100, "S2", 2);
  auto *d = Dialog(true, 1);
  FDialogs.OnModal([&](TCustomForm *) {
    auto *key = dynamic_cast<TEdit *>(d->FieldControl(0));
    auto *back = dynamic_cast<TCheckBox *>(d->FieldControl(2));
    EXPECT_EQ("S1", key->Text());
    EXPECT_TRUE(back->Checked());
    key->SetText("S1b");
    tl::test::Click(back);
    tl::test::Click(d->btnOk);
  });
  EXPECT_EQ(mrOk, d->ShowModal());
  d->Free();
  EXPECT_EQ("key=S1b;", Values(1));
  EXPECT_EQ("key=S2;", Values(2));

  // Cancel writes nothing.
  auto *c = Dialog(true, 2);
  FDialogs.OnModal([&](TCustomForm *) {
    dynamic_cast<TEdit *>(c->FieldControl(0))->SetText("");
    tl::test::Click(c->btnCancel);
  });
  EXPECT_EQ(mrCancel, c->ShowModal());
  c->Free();
  EXPECT_EQ("key=S2;", Values(2));
}

} // namespace
