#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/session/DM_WorkFlowDocumentRights.h"
#include "core/session/dm_wizAddEditOrgUnit.h"

using namespace tl::test;

// Company 1 (element 1) with regions 2 and 3 (element 2) and team 4 (element 3) below 2.
class OrgUnitTree : public TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_ORGUNIT_UNITS");
    Exec("delete from TBL_ORGUNIT_ELEMENT");
    Exec("delete from TBL_ROWFILTER");
    Exec("delete from TBL_USER_ORGUNIT");
    for (int e = 1; e <= 3; ++e)
      Exec("insert into TBL_ORGUNIT_ELEMENT (OE_ID, OE_NAME, OE_LEVELTYPE) values (" + std::to_string(e) + ", 'E" +
           std::to_string(e) + "', " + std::to_string(e) + ")");
    Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_EXTID, OU_NAME, OU_GENINVOICES) values "
         "(1, null, 1, '1', 'Bedrijf', 'T')");
    Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_EXTID, OU_NAME) values (2, 1, 2, '1', "
         "'Noord')");
    Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_EXTID, OU_NAME) values (3, 1, 2, '2', 'Zuid')");
    Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_EXTID, OU_NAME) values (4, 2, 3, '1', "
         "'Team A')");
  }
};

TEST_F(OrgUnitTree, AParentThatWouldMakeTheTreeLoopIsRefused) {
  EXPECT_EQ(OrgUnits::Ancestors(4), (std::vector<int>{2, 1}));
  EXPECT_THROW(OrgUnits::SetParent(1, 4), EOrgUnitError);
  EXPECT_THROW(OrgUnits::SetParent(2, 2), EOrgUnitError);
  EXPECT_THROW(OrgUnits::SetParent(2, 99), EOrgUnitError);
  EXPECT_THROW(OrgUnits::SetParent(3, 2), EOrgUnitError) << "same element";
  EXPECT_EQ(OrgUnits::ParentOf(1), 0) << "a refused parent changes nothing";
  OrgUnits::SetParent(4, 3);
  EXPECT_EQ(OrgUnits::Ancestors(4), (std::vector<int>{3, 1}));
}

TEST_F(OrgUnitTree, UsersSeeOnlyRecordsOfTheirUnits) {
  // Records 100 (Noord), 101 (Zuid), 102 (none) of row definition 11.
  Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (100, 11, 2)");
  Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (100, 11, 1)");
  Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (101, 11, 3)");
  Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (101, 11, 1)");
  Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (100, 12, 3)");
  TDMWorkFlowDocumentRights dm;
  dm.SetUserOrgUnits(20, {2});
  dm.SetUserOrgUnits(21, {1});
  auto visible = [&](int user) {
    auto q = NewQuery();
    q->SQL()->SetText("select RDB$RELATION_ID from RDB$DATABASE"); // placeholder replaced below
    std::string sql = "select distinct R.ID from (select 100 as ID from RDB$DATABASE union select 101 from "
                      "RDB$DATABASE union select 102 from RDB$DATABASE) R where " +
                      OrgUnits::RowFilterCondition("R.ID", 11, user) + " order by 1";
    q->SQL()->SetText(sql);
    q->Open();
    std::vector<int> ids;
    for (q->First(); !q->Eof(); q->Next())
      ids.push_back(q->Fields()[0]->AsInteger());
    return ids;
  };
  EXPECT_EQ(visible(20), (std::vector<int>{100}));
  EXPECT_EQ(visible(21), (std::vector<int>{100, 101}));
  EXPECT_TRUE(visible(22).empty()) << "a user without units sees nothing";
}

TEST_F(OrgUnitTree, TickingAUnitTiesTheRecordToItsHeldAncestorsToo) {
  TDMWorkFlowDocumentRights users;
  users.SetUserOrgUnits(20, {1, 2, 4});
  TdmwizAddEditOrgUnit dm;
  dm.SetUserCode(20);
  dm.ApplyMarks = true;
  dm.SetRowDefId(1000);
  dm.SetRowId(500);
  ASSERT_EQ(dm.List().size(), 3u);
  dm.Tick(4, true);
  dm.CollectSelected();
  EXPECT_EQ(dm.SelectedOrgUnits().size(), 5u); // three ids and two commas, in list order
  dm.SaveRowFilterChanges();
  EXPECT_EQ(Scalar("select count(*) from TBL_ROWFILTER where RF_ROW_ID = 500 and RF_RD_ID = 1000").AsInteger(), 3);
  dm.Tick(4, false);
  dm.SaveRowFilterChanges();
  EXPECT_EQ(Scalar("select count(*) from TBL_ROWFILTER where RF_ROW_ID = 500 and RF_OU_ID = 4").AsInteger(), 0);
  EXPECT_EQ(Scalar("select count(*) from TBL_ROWFILTER where RF_ROW_ID = 500").AsInteger(), 2);
  TdmwizAddEditOrgUnit fresh;
  fresh.SetUserCode(20);
  fresh.SetRowDefId(1000);
  fresh.SetRowId(500);
  fresh.CollectSelected();
  EXPECT_EQ(fresh.SelectedOrgUnits(), "") << "without marks nothing is ticked";
}

TEST_F(OrgUnitTree, CleanUpsRemoveOrphansAndDuplicates) {
  for (int i = 0; i < 3; ++i)
    Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (7, 11, 2)");
  Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (0, 1003, 2)");
  Exec("insert into TBL_ROWFILTER (RF_ROW_ID, RF_RD_ID, RF_OU_ID) values (0, 1002, 2)");
  const int highest = Scalar("select max(RF_ID) from TBL_ROWFILTER where RF_ROW_ID = 7").AsInteger();
  TDMOrgUnitUtils::RemoveOrphanRowFilters();
  TDMOrgUnitUtils::RemoveDuplicateRowFilters();
  EXPECT_EQ(Scalar("select count(*) from TBL_ROWFILTER where RF_ROW_ID = 7").AsInteger(), 1);
  EXPECT_EQ(Scalar("select RF_ID from TBL_ROWFILTER where RF_ROW_ID = 7").AsInteger(), highest);
  EXPECT_EQ(Scalar("select count(*) from TBL_ROWFILTER where RF_ROW_ID = 0").AsInteger(), 1);
}
