// Two programs on one administration on a Firebird server change the same description (the
// period and code descriptions of the general data windows): the one who stores second is
// refused in the data layer's clear text, nothing the first stored is lost, and what the second
// typed stays until it reads the row again.

#include <gtest/gtest.h>

#include "db/DBHooks.h"
#include "db/testing/ServerAdministration.h"
#include "db/un_CoreDataItem.h"
#include "platform/unidac/UniError.h"

namespace {

std::string StoredDescription(TUniQvConnection &c, int id) {
  TUniQvQuery q;
  q.SetConnection(&c);
  q.SQL()->SetText("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_ID = :ID");
  q.ParamByName("ID")->SetAsInteger(id);
  q.Open();
  return q.Fields()[0]->AsString();
}

class SharedDescriptionEdits : public ::testing::Test {
protected:
  void SetUp() override { TL_REQUIRE_SERVER(admin); }
  tl::test::TServerAdministration admin;
};

TEST_F(SharedDescriptionEdits, TheSecondOfTwoEditsIsRefusedAndNothingIsLost) {
  auto a = admin.Connect(), b = admin.Connect();
  a->ExecSQL("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (900, 'PER', 3, "
             "'Kwartaal')");
  admin.ActAs(*a);
  TCoreDataItem inA;
  inA.LoadByGroupValue(3, "PER");
  admin.ActAs(*b);
  TCoreDataItem inB;
  inB.LoadByGroupValue(3, "PER");
  ASSERT_EQ(inA.GetID(), 900);
  ASSERT_EQ(inB.GetID(), 900);

  admin.ActAs(*a);
  inA.Description = "Drie maanden";
  inA.SetState(disChanged);
  inA.Save();

  admin.ActAs(*b);
  inB.Description = "Trimester";
  inB.SetState(disChanged);
  try {
    inB.Save();
    FAIL() << "the second edit overwrote the first";
  } catch (const ERecordChanged &e) {
    EXPECT_EQ(e.Message(), tl::db::TranslateUserMessageVia(tl::uni::RecordChangedText));
  }
  EXPECT_EQ(StoredDescription(*b, 900), "Drie maanden");
  EXPECT_EQ(inB.Description, "Trimester") << "what the user typed is still there";

  // the first program changes it again: it starts from what it stored itself
  admin.ActAs(*a);
  inA.Description = "Kwartaal (3 maanden)";
  inA.SetState(disChanged);
  inA.Save();
  EXPECT_EQ(StoredDescription(*b, 900), "Kwartaal (3 maanden)");
}

TEST_F(SharedDescriptionEdits, ADescriptionHeldByTheOtherProgramIsReportedAfterTheLockWait) {
  // Two seconds: the server counts its wait in whole seconds and may end it up to one early.
  auto a = admin.Connect(), b = admin.Connect(2);
  a->ExecSQL("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (901, 'PER', 4, "
             "'Jaar')");
  admin.ActAs(*b);
  TCoreDataItem inB;
  inB.LoadByGroupValue(4, "PER");
  a->StartTransaction();
  a->ExecSQL("update TBL_DESCRIPTIONS set DS_DESCRIPTION = 'bezig' where DS_ID = 901");
  inB.Description = "Boekjaar";
  inB.SetState(disChanged);
  try {
    inB.Save();
    FAIL() << "a change of a held description went through";
  } catch (const ERecordLocked &e) {
    EXPECT_EQ(e.Seconds(), 2);
    EXPECT_EQ(e.Message(), ERecordLocked::FormatText(tl::db::TranslateUserMessageVia(tl::uni::RecordLockedText), 2));
  }
  EXPECT_EQ(inB.GetState(), disChanged);
  a->Rollback();
  inB.Save();
  EXPECT_EQ(StoredDescription(*a, 901), "Boekjaar");
}

} // namespace
