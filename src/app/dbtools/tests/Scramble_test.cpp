// Scrambling changes only the chosen administration, after the user confirmed, in one go; adding
// activities by hand grants them and switches the super-user mode with the access code.

#include <gtest/gtest.h>

#include "DbToolsFixture.h"
#include "app/dbtools/Scramble.h"
#include "app/dbtools/SqlTool.h"
#include "core/objects/AlgFiles.h"
#include "db/DBUtils.h"

using namespace tl::test;

namespace {

class Scrambling : public TDbToolsFixture {
protected:
  void SetUp() override {
    TDbToolsFixture::SetUp();
    FOther = ConnectFreshAdministration("ANDERE");
    for (const std::string db : {DefaultDatabaseName, std::string("ANDERE")}) {
      tl::db::ExecWith(db, "recreate table TBL_CARS (CAR_ID integer not null, CAR_LICENSE_PLATE varchar(20))");
      for (auto [id, plate] : {std::pair{3, "12-AB-34"}, std::pair{7, ""}, std::pair{12, "99-ZZ-01"}})
        tl::db::ExecWith(db, "insert into TBL_CARS values (:I, :P)", {{"I", Variant(id)}, {"P", Variant(plate)}});
      tl::db::ExecWith(db, "insert into TBL_CARS values (20, null)");
      tl::db::ExecWith(db, "update TBL_USERS set US_FIRST_NAME = 'Anna' where US_FIRST_NAME is null");
    }
  }
  void TearDown() override {
    FOther.reset();
    TDbToolsFixture::TearDown();
  }
  static std::vector<std::string> Plates(const std::string &db) {
    auto q = NewQuery(db);
    tl::db::OpenWith(*q, "select CAR_LICENSE_PLATE from TBL_CARS order by CAR_ID");
    std::vector<std::string> r;
    for (; !q->Eof(); q->Next())
      r.push_back(q->Fields()[0]->IsNull() ? "<null>" : q->Fields()[0]->AsString());
    return r;
  }
  std::unique_ptr<TUniQvConnection> FOther;
};

TEST_F(Scrambling, RefusesWithoutConfirmationAndNamesTheAdministration) {
  Answer("btnCancel");
  EXPECT_FALSE(tl::dbtools::ScrambleAfterQuestion(DefaultDatabaseName, "Demo 2024"));
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_NE(FMessages[0].find("Demo 2024"), std::string::npos);
  EXPECT_EQ(Plates(DefaultDatabaseName), (std::vector<std::string>{"12-AB-34", "", "99-ZZ-01", "<null>"}));
}

TEST_F(Scrambling, ChangesOnlyTheChosenAdministration) {
  Answer("btnOK");
  Answer("btnOK");
  ASSERT_TRUE(tl::dbtools::ScrambleAfterQuestion(DefaultDatabaseName, "Demo 2024"));
  // Keys 3, 7 and 12 number 1, 2 and 3; empty and null values stay.
  EXPECT_EQ(Plates(DefaultDatabaseName),
            (std::vector<std::string>{"LicencePlate 1", "", "LicencePlate 3", "<null>"}));
  EXPECT_EQ(Scalar("select count(*) from TBL_USERS where US_FIRST_NAME like 'FirstName %'").AsInteger(),
            Scalar("select count(*) from TBL_USERS where US_FIRST_NAME <> ''").AsInteger());
  EXPECT_EQ(Plates("ANDERE"), (std::vector<std::string>{"12-AB-34", "", "99-ZZ-01", "<null>"}));
  auto q = NewQuery("ANDERE");
  tl::db::OpenWith(*q, "select count(*) from TBL_USERS where US_FIRST_NAME like 'FirstName %'");
  EXPECT_EQ(q->Fields()[0]->AsInteger(), 0);
}

TEST_F(Scrambling, AFailingEntryLeavesTheWholeAdministrationAsItWas) {
  // A value too long for its column once numbered stops the run: nothing of it stays.
  Exec("recreate table TBL_DISTRICTEN (DIS_ID integer not null, DIS_NAAM varchar(9))");
  Exec("insert into TBL_DISTRICTEN values (1, 'Noord')");
  Answer("btnOK");
  Answer("btnOK");
  EXPECT_FALSE(tl::dbtools::ScrambleAfterQuestion(DefaultDatabaseName, "Demo 2024"));
  EXPECT_EQ(Plates(DefaultDatabaseName), (std::vector<std::string>{"12-AB-34", "", "99-ZZ-01", "<null>"}));
  EXPECT_EQ(Scalar("select DIS_NAAM from TBL_DISTRICTEN").AsString(), "Noord");
}

TEST(ScrambleStatements, NumberOrFixedValue) {
  const auto &list = tl::dbtools::ScrambleList();
  ASSERT_EQ(list.size(), 61u);
  EXPECT_EQ(tl::dbtools::ScrambleStatement(list[4]),
            "Update TBL_ADR_CITY x set AW_ZIPCODE='Z' || (select count(*) from TBL_ADR_CITY where AW_ID <= x.AW_ID) "
            "where x.AW_ZIPCODE not like '' and x.AW_ZIPCODE is not null ");
  EXPECT_EQ(tl::dbtools::ScrambleStatement(list[39]),
            "Update TBL_WERKNEMER_DIVERSEN x set WE_FISCAALNUMMER='000000000' "
            "where x.WE_FISCAALNUMMER not like '' and x.WE_FISCAALNUMMER is not null ");
}

class Activities : public TDbToolsFixture {};

TEST_F(Activities, AddsAndGrantsNumbersRefusesOthersAndSwitchesTheSuperUser) {
  tl::dbtools::SetSuperUser(false);
  Exec("delete from TBL_ACTIVITIES where ACT_ID in (1001, 1002, 99999)");
  auto out = tl::dbtools::InsertActivities("1001,1002 abc 100000,,99999", 7, DefaultDatabaseName);
  EXPECT_EQ(out.Added, (std::vector<int>{1001, 1002, 99999}));
  ASSERT_EQ(out.Messages.size(), 3u);
  for (const auto &m : out.Messages)
    EXPECT_NE(m.find("kan niet worden toegevoegd"), std::string::npos) << m;
  EXPECT_EQ(Scalar("select count(*) from TBL_PROGRAM_RIGHTS where PRG_RESOURCE = 7 and PRG_VALUE = 15 and "
                   "PRG_ACT_ID in (1001, 1002, 99999)")
                .AsInteger(),
            3);
  EXPECT_EQ(Scalar("select count(*) from TBL_LOG where LOG_TEXT = 'Activities toegevoegd: 1001,1002 abc 100000,,99999'")
                .AsInteger(),
            1);

  // Already there: told, and no second right.
  out = tl::dbtools::InsertActivities("1001", 7, DefaultDatabaseName);
  EXPECT_TRUE(out.Added.empty());
  ASSERT_EQ(out.Messages.size(), 1u);
  EXPECT_EQ(out.Messages[0], "Activity 1001 is al aanwezig");
  EXPECT_EQ(Scalar("select count(*) from TBL_PROGRAM_RIGHTS where PRG_ACT_ID = 1001").AsInteger(), 1);

  const std::string wrong = std::to_string(TimeBasedCode() + 1);
  out = tl::dbtools::InsertActivities("su:" + wrong, 7, DefaultDatabaseName);
  EXPECT_FALSE(tl::dbtools::SuperUserOn());
  ASSERT_EQ(out.Messages.size(), 1u);
  EXPECT_NE(out.Messages[0].find("veiligheidscode"), std::string::npos);
  out = tl::dbtools::InsertActivities("su:" + std::to_string(TimeBasedCode()), 7, DefaultDatabaseName);
  EXPECT_TRUE(tl::dbtools::SuperUserOn());
  EXPECT_TRUE(out.Messages.empty());
  out = tl::dbtools::InsertActivities("su:" + wrong, 7, DefaultDatabaseName);
  EXPECT_FALSE(tl::dbtools::SuperUserOn());
  EXPECT_TRUE(out.Messages.empty());
}

} // namespace
