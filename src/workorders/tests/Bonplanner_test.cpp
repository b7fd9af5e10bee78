// The work-order builder and the deletion of unstarted work orders against a real administration.
#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "platform/rtl/DateUtils.h"
#include "workorders/DM_Bonplanner.h"

namespace {

class WorkOrderBuilder : public tl::test::TAdministrationFixture {
protected:
  static int Count(const std::string &sql) { return Scalar(sql).AsInteger(); }
};

TEST_F(WorkOrderBuilder, MakesOneWorkOrderPerDayWithALinkedLinePerTask) {
  auto b = TDMQuorvanel::Make<TDMBonplanner>();
  b->SetDebtor(1);
  b->SetBuilding(11);
  b->SetContext(5);
  b->AddTask(70, 3, -1, 1, 10, 245, 80, 3, 3, 0, "Glasbewassing binnen en buiten", 1, true, 0, 10, false);
  b->AddTask(71, 1, -1, 1, 9, 30, 81, 2.5, 3, 0, "Kozijnen", 1, true, 0, 0, false);
  b->AddTask(72, 1, -1, 1, 2, 999, 82, 1, 3, 0, "Per maand", 1, true, 0, 0, false);
  EXPECT_DOUBLE_EQ(b->Tasks()[0].Amount, 220.5) << "a fixed amount less 10 percent";
  EXPECT_DOUBLE_EQ(b->Tasks()[1].Amount, 75) << "hours times the hour price";
  EXPECT_DOUBLE_EQ(b->Tasks()[2].Amount, 0) << "period units are not invoiced per work order";
  EXPECT_EQ(b->SalesTimeUnit(), 10);
  b->Days = {{EncodeDate(2026, 12, 28), 0}, {EncodeDate(2027, 1, 4), 0}};
  std::vector<int> ids = b->CreateWorkOrders(false);
  ASSERT_EQ(ids.size(), 2u);
  std::string w = std::to_string(ids[0]);
  EXPECT_EQ(Count("select WF_WEEK from TBL_WORKFLOW where WF_ID = " + w), 202653);
  EXPECT_EQ(Count("select WF_WEEK from TBL_WORKFLOW where WF_ID = " + std::to_string(ids[1])), 202701);
  EXPECT_EQ(Scalar("select WF_DAT_PLN_GEREED from TBL_WORKFLOW where WF_ID = " + w).AsDateTime(), EncodeDate(2027, 1, 4));
  EXPECT_DOUBLE_EQ(Scalar("select WF_TIMEAMOUNT from TBL_WORKFLOW where WF_ID = " + w).AsFloat(), 6.5);
  EXPECT_EQ(Count("select count(*) from TBL_PLANNING P join TBL_HANDELING_WORKFLOW H on H.BH_HANDELING_ID = P.PLAN_TEST "
                  "where H.BH_WORKFLOW_ID = " + w),
            3);
  EXPECT_EQ(Scalar("select PLAN_DESCRIPTION from TBL_PLANNING P join TBL_HANDELING_WORKFLOW H on H.BH_HANDELING_ID = "
                   "P.PLAN_TEST where P.PLAN_WIZNUM = 70 and H.BH_WORKFLOW_ID = " + w).AsString(),
            "Glasbewassing binnen en b");
  EXPECT_EQ(Count("select WF_SUB_ID from TBL_WORKFLOW where WF_ID = " + w), 5);
}

TEST_F(WorkOrderBuilder, CopiesTheMaterialsOfThePreviousWorkOrder) {
  auto b = TDMQuorvanel::Make<TDMBonplanner>();
  b->AddTask(73, 1, -1, 1, 10, 50, 0, 1, 3, 0, "Vloer", 1, true, 0, 0, false);
  b->SetPlanDate(EncodeDate(2026, 3, 2));
  int first = b->InsertWorkOrder();
  Exec("insert into TBL_BONMATERIAAL (BM_ID, BM_WF_ID, BM_ARTICLENUMBER, BM_AMOUNT) values (9001, " +
       std::to_string(first) + ", 'ZEEP-1', 2)");
  b->Days = {{EncodeDate(2026, 3, 9), first}};
  int second = b->CreateWorkOrders(true).at(0);
  EXPECT_EQ(Scalar("select BM_ARTICLENUMBER from TBL_BONMATERIAAL where BM_WF_ID = " + std::to_string(second)).AsString(),
            "ZEEP-1");
  EXPECT_EQ(Count("select WF_PREV_ID from TBL_WORKFLOW where WF_ID = " + std::to_string(second)), first);
}

TEST_F(WorkOrderBuilder, DeletesUnstartedWorkOrdersOnlyWhenNoneHasStarted) {
  auto b = TDMQuorvanel::Make<TDMBonplanner>();
  b->AddTask(74, 1, -1, 1, 10, 50, 0, 1, 3, 0, "Trap", 1, true, 0, 0, false);
  b->Days = {{EncodeDate(2026, 5, 4), 0}, {EncodeDate(2026, 5, 11), 0}};
  std::vector<int> ids = b->CreateWorkOrders(false);
  std::string list = std::to_string(ids[0]) + ", " + std::to_string(ids[1]);
  Exec("update TBL_WORKFLOW set WF_STARTED = 'T' where WF_ID = " + std::to_string(ids[1]));
  auto d = TDMQuorvanel::Make<TDMAfmeldenBonnen>();
  d->WorkOrderIds = list;
  EXPECT_FALSE(d->DeleteWorkOrders());
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW where WF_ID in (" + list + ")"), 2);
  Exec("update TBL_WORKFLOW set WF_STARTED = 'F' where WF_ID = " + std::to_string(ids[1]));
  EXPECT_TRUE(d->DeleteWorkOrders());
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW where WF_ID in (" + list + ")"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_PLANNING where PLAN_WIZNUM = 74"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_HANDELING_WORKFLOW where BH_WORKFLOW_ID in (" + list + ")"), 0);
  d->WorkOrderIds = "1; drop table TBL_WORKFLOW";
  EXPECT_ANY_THROW(d->DeleteWorkOrders()) << "a list that is not made of numbers is refused";
}

} // namespace
