// The contract data module against a real administration: contracts from a standard, end dates
// carried down, and task and tariff changes carried into the open planning lines.
#include <gtest/gtest.h>

#include "contracts/DM_Contract.h"
#include "ContractsFixture.h"
#include "db/SchemaRegistry.h"
#include "platform/rtl/DateUtils.h"

namespace {

using tl::test::TContractsFixture;
using tl::test::TQuestionScript;

std::string D(int y, int m, int d) { return FormatDateTime("mm/dd/yyyy", EncodeDate(y, m, d)); }

class ContractFromStandard : public TContractsFixture {};

TEST_F(ContractFromStandard, CopiesSchedulesTariffsTasksAndTextsUnderTheNewContract) {
  auto dm = TDMQuorvanel::Make<TDMContract>();
  int con = dm->CreateContractFromStandard(Standard, "Schoonmaak kantoor", EncodeDate(2026, 1, 1), Debtor, Project, "");
  std::string c = std::to_string(con);
  EXPECT_EQ(Scalar("select CON_REFERENCE from TBL_CONTRACT where CON_ID = " + c).AsString(), c);
  EXPECT_EQ(Scalar("select CON_BILL_SEPARATE from TBL_CONTRACT where CON_ID = " + c).AsString(), "F");
  EXPECT_EQ(Scalar("select CON_CONTRACTGROEP from TBL_CONTRACT where CON_ID = " + c).AsInteger(), 3);
  EXPECT_EQ(Count("select count(*) from TBL_PROJECT_CONTRACT where PC_PROJECT_ID = 9002 and PC_CONTRACT_ID = " + c), 1);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_FACTUUR where CF_CONTRACT_ID = " + c), 2);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_FACTUUR where CF_TIMES_PER = 1 and CF_CONTRACT_ID = " + c), 1)
      << "a schedule without a count gets 1";
  int lastSchedule = Scalar("select max(CF_ID) from TBL_CONTRACT_FACTUUR where CF_CONTRACT_ID = " + c).AsInteger();
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_CONTRACT_ID = " + c + " and CT_FACTUUR_ID = " +
                  std::to_string(lastSchedule)),
            2)
      << "every copied tariff hangs under the last schedule";
  EXPECT_TRUE(Scalar("select CT_PARENT_ID from TBL_CONTRACT_TARIFFS where CT_LINENBR = 1 and CT_CONTRACT_ID = " + c).IsNull());
  EXPECT_DOUBLE_EQ(Scalar("select CT_TARIFF_SALES from TBL_CONTRACT_TARIFFS where CT_LINENBR = 1 and CT_CONTRACT_ID = " + c).AsFloat(), 1250.5);
  EXPECT_DOUBLE_EQ(Scalar("select CH_DURATION from TBL_CONTRACT_HANDELING where CH_HANDELING_ID = 1 and CH_CONTRACT_ID = " + c).AsFloat(), 2.5);
  // The task's tariff is the copy of its own; a tariff outside the standard gives 0.
  EXPECT_EQ(Scalar("select T.CT_LINENBR from TBL_CONTRACT_HANDELING H join TBL_CONTRACT_TARIFFS T on T.CT_ID = "
                   "H.CH_CONTRACT_TARIFF_ID where H.CH_HANDELING_ID = 3 and H.CH_CONTRACT_ID = " + c).AsInteger(), 2);
  EXPECT_EQ(Scalar("select CH_CONTRACT_TARIFF_ID from TBL_CONTRACT_HANDELING where CH_HANDELING_ID = 2 and CH_CONTRACT_ID = " + c).AsInteger(), 0);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_PROJECT_ID = 9002 and CH_FROM = '" +
                  D(2026, 1, 1) + "' and CH_CONTRACT_ID = " + c),
            3);
  EXPECT_EQ(Scalar("select TM_MEMO from TBL_MEMO M join TBL_CONTRACT_FACTUUR F on F.CF_ID = M.TM_MASTER where "
                   "M.TM_ORIGIN = 111 and F.CF_CONTRACT_ID = " + c).AsString(), "Factuur per maand");
  EXPECT_EQ(Scalar("select TM_MEMO from TBL_MEMO M join TBL_CONTRACT_TARIFFS T on T.CT_ID = M.TM_MASTER where "
                   "M.TM_ORIGIN = 112 and T.CT_CONTRACT_ID = " + c).AsString(), "Meerwerk op nacalculatie");
  EXPECT_EQ(Scalar("select TM_MEMO from TBL_MEMO M join TBL_CONTRACT_HANDELING H on H.CH_ID = M.TM_MASTER where "
                   "M.TM_ORIGIN = 4 and H.CH_CONTRACT_ID = " + c).AsString(), "Bureaus en vloeren");
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_CONTRACT_ID = -7"), 2) << "the standard stays";
}

TEST_F(ContractFromStandard, AFailureInTheTariffCopyLeavesNothing) {
  auto dm = TDMQuorvanel::Make<TDMContract>();
  int contracts = Count("select count(*) from TBL_CONTRACT");
  int links = Count("select count(*) from TBL_PROJECT_CONTRACT");
  int schedules = Count("select count(*) from TBL_CONTRACT_FACTUUR");
  int tariffs = Count("select count(*) from TBL_CONTRACT_TARIFFS");
  int memos = Count("select count(*) from TBL_MEMO");
  dm->OnCopyTariff = [](int n) {
    if (n == 2)
      throw Exception("schijf vol");
  };
  try {
    dm->CreateContractFromStandard(Standard, "Mislukt", EncodeDate(2026, 1, 1), Debtor, Project, "X1");
    FAIL() << "the failure must reach the caller";
  } catch (const Exception &e) {
    EXPECT_NE(std::string(e.what()).find("Voor addTarief"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT"), contracts);
  EXPECT_EQ(Count("select count(*) from TBL_PROJECT_CONTRACT"), links);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_FACTUUR"), schedules);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS"), tariffs);
  EXPECT_EQ(Count("select count(*) from TBL_MEMO"), memos);
}

// A contract with a staffing task (kind 4) and a work-order task (kind 1), their return items,
// and work orders before, on and after 30 June 2026.
class ContractEndDate : public TContractsFixture {
protected:
  int Con = 0, StaffTask = 0, OrderTask = 0;
  void SetUp() override {
    auto dm = TDMQuorvanel::Make<TDMContract>();
    Con = dm->CreateContractFromStandard(Standard, "Einde", EncodeDate(2026, 1, 1), Debtor, Project, "");
    std::string c = std::to_string(Con);
    StaffTask = Scalar("select CH_ID from TBL_CONTRACT_HANDELING where CH_HANDELING_ID = 1 and CH_CONTRACT_ID = " + c).AsInteger();
    OrderTask = Scalar("select CH_ID from TBL_CONTRACT_HANDELING where CH_HANDELING_ID = 3 and CH_CONTRACT_ID = " + c).AsInteger();
    std::string st = std::to_string(StaffTask), ot = std::to_string(OrderTask);
    Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND, RI_RETURN_TERM, RI_DATE_FROM) values "
         "(70" + c + "1, " + st + ", 101, 0, '01/01/2026')");
    for (int kind : {103, 104, 105, 106})
      Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND, RI_PARENT_ID, RI_RETURN_TERM, "
           "RI_DATE_FROM) values (70" + c + std::to_string(kind) + ", 12, " + std::to_string(kind) + ", 70" + c +
           "1, 0, '01/01/2026')");
    struct Order {
      int Id;
      const char *Start;
      const char *Started;
    } orders[] = {{1, "06/29/2026", "F"}, {2, "06/30/2026", "F"}, {3, "07/06/2026", "F"}, {4, "07/13/2026", "T"}};
    for (const Order &o : orders) {
      std::string w = c + "0" + std::to_string(o.Id);
      Exec("insert into TBL_WORKFLOW (WF_ID, WF_SUB_ID, WF_DAT_PLN_START, WF_STARTED, WF_STATE) values (" + w + ", " +
           c + ", '" + o.Start + "', '" + o.Started + "', 0)");
      Exec("insert into TBL_PLANNING (PLAN_TEST, PLAN_WIZNUM, PLAN_TIJD) values (" + w + ", " + ot + ", 1)");
      Exec("insert into TBL_HANDELING_WORKFLOW (BH_HANDELING_ID, BH_WORKFLOW_ID) values (" + w + ", " + w + ")");
    }
  }
  std::string C() const { return std::to_string(Con); }
};

TEST_F(ContractEndDate, EndsTariffsTasksReturnItemsAndTheUnstartedWorkOrdersAfterTheDate) {
  TQuestionScript questions;
  questions.Answers = {awYes /* the work-order task's orders */, awYes /* the contract's orders */};
  auto dm = TDMQuorvanel::Make<TDMContract>();
  dm->EndContract(Con, EncodeDate(2026, 6, 30));
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT where CON_UNTIL = '" + D(2026, 6, 30) + "' and CON_ID = " + C()), 1);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_UNTIL = '" + D(2026, 6, 30) + "' and CT_CONTRACT_ID = " + C()), 2);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_UNTIL = '" + D(2026, 6, 30) + "' and CH_CONTRACT_ID = " + C()), 3);
  // Return items: the task's item and every staff item under it end on the date with term 2.
  EXPECT_EQ(Count("select count(*) from TBL_RETURN_ITEM where RI_RETURN_TERM = 2 and RI_DATE_UNTIL = '" +
                  D(2026, 6, 30) + "' and RI_ID between 70" + C() + "0 and 70" + C() + "999"),
            5);
  // Work orders: those up to the date and the started one stay; the unstarted one after it goes.
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW where WF_SUB_ID = " + C()), 3);
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW where WF_ID = " + C() + "03"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_PLANNING where PLAN_TEST = " + C() + "03"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_HANDELING_WORKFLOW where BH_WORKFLOW_ID = " + C() + "03"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW where WF_ID in (" + C() + "01, " + C() + "02, " + C() + "04)"), 3);
}

TEST_F(ContractEndDate, AnsweringNoKeepsTheWorkOrdersAndRemovingTheDateReopensOnlyWhatEndedOnIt) {
  TQuestionScript questions; // every question answered No
  Exec("update TBL_CONTRACT_HANDELING set CH_UNTIL = '05/31/2026' where CH_ID = " + std::to_string(OrderTask));
  auto dm = TDMQuorvanel::Make<TDMContract>();
  dm->EndContract(Con, EncodeDate(2026, 6, 30));
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW where WF_SUB_ID = " + C()), 4);
  EXPECT_EQ(Scalar("select CH_UNTIL from TBL_CONTRACT_HANDELING where CH_ID = " + std::to_string(OrderTask)).AsDateTime(),
            EncodeDate(2026, 5, 31))
      << "a task that ends earlier keeps its date";
  dm->EndContract(Con, 0);
  EXPECT_TRUE(Scalar("select CON_UNTIL from TBL_CONTRACT where CON_ID = " + C()).IsNull());
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_UNTIL is null and CH_CONTRACT_ID = " + C()), 2);
  EXPECT_EQ(Scalar("select CH_UNTIL from TBL_CONTRACT_HANDELING where CH_ID = " + std::to_string(OrderTask)).AsDateTime(),
            EncodeDate(2026, 5, 31));
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_UNTIL = '" + D(2026, 6, 30) + "' and CT_CONTRACT_ID = " + C()), 2)
      << "tariffs keep their end dates";
  EXPECT_TRUE(Scalar("select RI_DATE_UNTIL from TBL_RETURN_ITEM where RI_ID = 70" + C() + "1").IsNull());
}

TEST_F(ContractEndDate, EndingATaskEndsItsStaffItemsExceptTheSixthKind) {
  TQuestionScript questions;
  auto dm = TDMQuorvanel::Make<TDMContract>();
  dm->PreviousTaskEndDate = 0;
  dm->SetTaskEndDate(StaffTask, 0, EncodeDate(2026, 3, 31));
  for (int kind : {101, 103, 104, 105})
    EXPECT_EQ(Count("select count(*) from TBL_RETURN_ITEM where RI_RETURN_TERM = 2 and RI_DATE_UNTIL = '" +
                    D(2026, 3, 31) + "' and RI_RESOURCE_KIND = " + std::to_string(kind) + " and RI_ID between 70" + C() +
                    "0 and 70" + C() + "999"),
              1)
        << kind;
  EXPECT_TRUE(Scalar("select RI_DATE_UNTIL from TBL_RETURN_ITEM where RI_ID = 70" + C() + "106").IsNull());
  EXPECT_EQ(Scalar("select CH_UNTIL from TBL_CONTRACT_HANDELING where CH_ID = " + std::to_string(StaffTask)).AsDateTime(),
            EncodeDate(2026, 3, 31));
  EXPECT_GE(Count("select count(*) from TBL_LOG where LOG_TEXT like '%Added an end date for action: " +
                  std::to_string(StaffTask) + "%'"),
            1);
}

class TariffChange : public TContractsFixture {};

TEST_F(TariffChange, MovesOnlyTheUnstartedPlanningLinesOfItsOwnTask) {
  auto dm = TDMQuorvanel::Make<TDMContract>();
  int con = dm->CreateContractFromStandard(Standard, "Tarief", EncodeDate(2026, 1, 1), Debtor, Project, "");
  std::string c = std::to_string(con);
  int own = Scalar("select CH_CONTRACT_TARIFF_ID from TBL_CONTRACT_HANDELING where CH_HANDELING_ID = 3 and CH_CONTRACT_ID = " + c).AsInteger();
  int other = Scalar("select CH_CONTRACT_TARIFF_ID from TBL_CONTRACT_HANDELING where CH_HANDELING_ID = 1 and CH_CONTRACT_ID = " + c).AsInteger();
  struct Line {
    int Id, Tariff;
    const char *Started;
  } lines[] = {{1, own, "F"}, {2, own, "T"}, {3, other, "F"}};
  for (const Line &l : lines) {
    std::string w = c + "9" + std::to_string(l.Id);
    Exec("insert into TBL_WORKFLOW (WF_ID, WF_SUB_ID, WF_STARTED) values (" + w + ", " + c + ", '" + l.Started + "')");
    Exec("insert into TBL_PLANNING (PLAN_TEST, PLAN_TARIEF_ID, PLAN_TIJD, PLAN_USED_TIME, PLAN_TARIEF) values (" + w +
         ", " + std::to_string(l.Tariff) + ", 2, 3, 1)");
    Exec("insert into TBL_HANDELING_WORKFLOW (BH_HANDELING_ID, BH_WORKFLOW_ID) values (" + w + ", " + w + ")");
  }
  dm->SetProject(Project, Debtor);
  ASSERT_TRUE(dm->QryProjectContract->Locate("PC_CONTRACT_ID", Variant(con)));
  dm->QryFactuur->Last(); // the copied tariffs hang under the last schedule
  ASSERT_TRUE(dm->QryTariffFactuur->Locate("CT_ID", Variant(own)));
  dm->QryTariffFactuur->Edit();
  dm->QryTariffFactuur->FieldByName("CT_TARIFF_SALES")->SetAsFloat(45);
  dm->QryTariffFactuur->Post();
  EXPECT_DOUBLE_EQ(Scalar("select PLAN_TARIEF from TBL_PLANNING where PLAN_TEST = " + c + "91").AsFloat(), 45);
  EXPECT_DOUBLE_EQ(Scalar("select PLAN_OMZET_SALES from TBL_PLANNING where PLAN_TEST = " + c + "91").AsFloat(), 90);
  EXPECT_DOUBLE_EQ(Scalar("select PLAN_CALCOMZET from TBL_PLANNING where PLAN_TEST = " + c + "91").AsFloat(), 135);
  EXPECT_DOUBLE_EQ(Scalar("select PLAN_TARIEF from TBL_PLANNING where PLAN_TEST = " + c + "92").AsFloat(), 1) << "started";
  EXPECT_DOUBLE_EQ(Scalar("select PLAN_TARIEF from TBL_PLANNING where PLAN_TEST = " + c + "93").AsFloat(), 1) << "other task";
  EXPECT_EQ(dm->CurrentTariffId, own);
}

} // namespace

namespace {

class DemoContracts : public tl::test::TContractsFixture {};

TEST_F(DemoContracts, TheDemoAdministrationHoldsContractsOnFourProjects) {
  const std::string path = tl::test::CopyTemplateAdministration("demo-contracts");
  tl::db::FillDemoAdministration(path);
  TUniQvConnection demo;
  demo.SetDatabaseName("DemoCon");
  demo.SetDatabase(path);
  demo.SetUsername("SYSDBA");
  demo.Connect();
  auto count = [](const std::string &sql) {
    auto q = NewQuery("DemoCon");
    q->SQL()->SetText(sql);
    q->Open();
    return q->Fields()[0]->AsInteger();
  };
  EXPECT_EQ(count("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'CS'"), 2);
  EXPECT_EQ(count("select count(distinct PC_PROJECT_ID) from TBL_PROJECT_CONTRACT P join VW_PROJECTEN V on V.REL_ID = "
                  "P.PC_PROJECT_ID"),
            4);
  EXPECT_EQ(count("select count(*) from TBL_CONTRACT C where C.CON_ID > 0 and C.CON_DEBITEUR = (select REL_PARENT_ID "
                  "from VW_PROJECTEN where REL_ID = C.CON_PROJECT_ID)"),
            4);
  EXPECT_EQ(count("select count(*) from TBL_CONTRACT_FACTUUR where CF_CONTRACT_ID > 0 and CF_TIMEUNIT_ID = 2"), 4)
      << "a monthly invoicing schedule on every contract";
  EXPECT_EQ(count("select count(*) from TBL_CONTRACT_TARIFFS where CT_CONTRACT_ID > 0 and CT_TARIFF_SALES > 0 and "
                  "CT_TARIFF_PURCHASE > 0"),
            4);
  EXPECT_EQ(count("select count(*) from TBL_CONTRACT_HANDELING H where H.CH_CONTRACT_ID > 0 and not exists (select "
                  "RI_ID from TBL_RETURN_ITEM where RI_RESOURCE_KIND = 101 and RI_RESOURCE = H.CH_ID)"),
            0)
      << "every task has its pattern";
  EXPECT_EQ(count("select count(*) from TBL_WORKFLOW W join TBL_HANDELING_WORKFLOW H on H.BH_WORKFLOW_ID = W.WF_ID "
                  "join TBL_PLANNING P on P.PLAN_TEST = H.BH_HANDELING_ID"),
            4)
      << "the window washing of the year";
  EXPECT_EQ(count("select count(*) from TBL_MEMO where TM_ORIGIN = 4"), 6);
  EXPECT_EQ(count("select count(*) from TBL_MEMO where TM_ORIGIN = 100"), 6) << "the other areas' notes stay";
}

} // namespace

namespace {

using tl::test::TContractsFixture;
using tl::test::TQuestionScript;

class ContractMaintenance : public TContractsFixture {
protected:
  TDMQuorvanel::Ptr<TDMContract> dm = TDMQuorvanel::Make<TDMContract>();
  int Con = 0;
  std::string C() const { return std::to_string(Con); }
  void SetUp() override {
    Con = dm->CreateContractFromStandard(Standard, "Onderhoud", EncodeDate(2026, 1, 1), Debtor, Project, "");
    dm->SetShowRosterTasks(true);
    dm->SetProject(Project, Debtor);
    ASSERT_TRUE(dm->QryProjectContract->Locate("PC_CONTRACT_ID", Variant(Con)));
  }
  int TaskOf(int workKind) {
    return Scalar("select CH_ID from TBL_CONTRACT_HANDELING where CH_HANDELING_ID = " + std::to_string(workKind) +
                  " and CH_CONTRACT_ID = " + C())
        .AsInteger();
  }
};

TEST_F(ContractMaintenance, DeletingATaskTakesItsItemsAndUnstartedWorkOrdersOrRefusesForItsHours) {
  TQuestionScript questions;
  int task = TaskOf(3);
  std::string t = std::to_string(task);
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND) values (6" + C() + "1, " + t + ", 101)");
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND, RI_PARENT_ID) values (6" + C() + "2, 12, 103, 6" +
       C() + "1)");
  Exec("insert into TBL_WORKFLOW (WF_ID, WF_SUB_ID, WF_STARTED, WF_STATE) values (6" + C() + "3, " + C() + ", 'F', 0)");
  Exec("insert into TBL_PLANNING (PLAN_TEST, PLAN_WIZNUM) values (6" + C() + "3, " + t + ")");
  Exec("insert into TBL_HANDELING_WORKFLOW (BH_HANDELING_ID, BH_WORKFLOW_ID) values (6" + C() + "3, 6" + C() + "3)");
  Exec("insert into TBL_UREN (UH_ID, UH_WNM, UH_WERKSOORT, UH_DATUM) values (6" + C() + "4, 12, " + t + ", 46000)");
  ASSERT_TRUE(dm->QryHandelingen->Locate("CH_ID", Variant(task)));
  EXPECT_FALSE(dm->DeleteTask());
  ASSERT_FALSE(questions.Texts.empty());
  EXPECT_NE(questions.Texts.back().find("heeft uren die verbonden zijn"), std::string::npos) << questions.Texts.back();
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_ID = " + t), 1);
  Exec("delete from TBL_UREN where UH_ID = 6" + C() + "4");
  questions.Answers = {awYes};
  ASSERT_TRUE(dm->QryHandelingen->Locate("CH_ID", Variant(task)));
  EXPECT_TRUE(dm->DeleteTask());
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_ID = " + t), 0);
  EXPECT_EQ(Count("select count(*) from TBL_RETURN_ITEM where RI_ID in (6" + C() + "1, 6" + C() + "2)"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW where WF_ID = 6" + C() + "3"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_MEMO where TM_ORIGIN = 4 and TM_MASTER = " + t), 0);
}

TEST_F(ContractMaintenance, ATariffInUseIsKeptAndAFreeOneDeleted) {
  TQuestionScript questions;
  dm->QryFactuur->Last();
  int used = TaskOf(1);
  int tariff = Scalar("select CH_CONTRACT_TARIFF_ID from TBL_CONTRACT_HANDELING where CH_ID = " + std::to_string(used)).AsInteger();
  ASSERT_TRUE(dm->QryTariffFactuur->Locate("CT_ID", Variant(tariff)));
  dm->DeleteTariff();
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_ID = " + std::to_string(tariff)), 1);
  EXPECT_NE(questions.Texts.back().find("handeling gekoppeld aan dit tarief"), std::string::npos);
  dm->AddTariff();
  int added = dm->QryTariffFactuur->FieldByName("CT_ID")->AsInteger();
  EXPECT_EQ(dm->QryTariffFactuur->FieldByName("CT_LINENBR")->AsInteger(), 3) << "highest line plus one";
  EXPECT_FALSE(TDMContract::ContractTariffsHaveLedger(Con)) << "the new tariff has no revenue account";
  EXPECT_FALSE(TDMContract::ProjectTariffsHaveLedger(Project));
  dm->DeleteTariff();
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_ID = " + std::to_string(added)), 0);
}

TEST_F(ContractMaintenance, AContractStoredAsStandardMakesTheSameContractAgain) {
  dm->QryFactuur->Last();
  int s = dm->SaveAsStandardContract("Kopie standaard", true, true);
  ASSERT_GT(s, Standard);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = " + std::to_string(-s)), 3);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_CONTRACT_ID = " + std::to_string(-s)), 2);
  int copy = dm->CreateContractFromStandard(s, "Van kopie", EncodeDate(2026, 3, 1), Debtor, Project, "");
  std::string c = std::to_string(copy);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = " + c), 3);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING H join TBL_CONTRACT_TARIFFS T on T.CT_ID = "
                  "H.CH_CONTRACT_TARIFF_ID where H.CH_CONTRACT_ID = " + c + " and T.CT_CONTRACT_ID = " + c),
            2)
      << "the tasks keep their own tariffs through the standard";
  EXPECT_EQ(Count("select count(*) from TBL_MEMO M join TBL_CONTRACT_HANDELING H on H.CH_ID = M.TM_MASTER where "
                  "M.TM_ORIGIN = 4 and H.CH_CONTRACT_ID = " + c),
            1);
  EXPECT_GE(Count("select count(*) from TBL_LOG where LOG_TEXT = 'Std contract aangemaakt.'"), 1);
}

TEST_F(ContractMaintenance, AMovedTariffTakesItsTasksAndWorkOrdersIntoANewContract) {
  dm->QryFactuur->Last();
  int task = TaskOf(3);
  int tariff = Scalar("select CH_CONTRACT_TARIFF_ID from TBL_CONTRACT_HANDELING where CH_ID = " + std::to_string(task)).AsInteger();
  Exec("insert into TBL_WORKFLOW (WF_ID, WF_SUB_ID, WF_STARTED) values (5" + C() + "1, " + C() + ", 'T')");
  Exec("insert into TBL_PLANNING (PLAN_TEST, PLAN_WIZNUM, PLAN_TARIEF_ID) values (5" + C() + "1, " + std::to_string(task) +
       ", " + std::to_string(tariff) + ")");
  Exec("insert into TBL_HANDELING_WORKFLOW (BH_HANDELING_ID, BH_WORKFLOW_ID) values (5" + C() + "1, 5" + C() + "1)");
  ASSERT_TRUE(dm->QryTariffFactuur->Locate("CT_ID", Variant(tariff)));
  int moved = dm->MoveTariffToNewContract();
  ASSERT_GT(moved, 0);
  std::string m = std::to_string(moved);
  EXPECT_EQ(Count("select CT_CONTRACT_ID from TBL_CONTRACT_TARIFFS where CT_ID = " + std::to_string(tariff)), moved);
  EXPECT_EQ(Count("select CH_CONTRACT_ID from TBL_CONTRACT_HANDELING where CH_ID = " + std::to_string(task)), moved);
  EXPECT_EQ(Count("select WF_SUB_ID from TBL_WORKFLOW where WF_ID = 5" + C() + "1"), moved) << "started ones too";
  EXPECT_EQ(Scalar("select CON_DESCRIPTION from TBL_CONTRACT where CON_ID = " + m).AsString(), "Glascontract");
  EXPECT_EQ(Count("select count(*) from TBL_PROJECT_CONTRACT where PC_PROJECT_ID = 9002 and PC_CONTRACT_ID = " + m), 1);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_CONTRACT_ID = " + C()), 1) << "the other stays";
}

TEST_F(ContractMaintenance, PlannedHoursFollowTheWeeklyItems) {
  int task = TaskOf(1);
  std::string t = std::to_string(task);
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND, RI_EVERY_N_WEEKS, RI_HOURSAWEEK) values (4" +
       C() + "1, " + t + ", 101, 1, 12.5)");
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND, RI_EVERY_N_WEEKS, RI_HOURSAWEEK, RI_PARENT_ID) "
       "values (4" + C() + "2, 12, 103, 1, 7.5, 4" + C() + "1)");
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND, RI_EVERY_N_WEEKS, RI_HOURSAWEEK, RI_PARENT_ID) "
       "values (4" + C() + "3, 13, 103, 2, 99, 4" + C() + "1)");
  TDMContract::RecalculatePlannedHours();
  EXPECT_DOUBLE_EQ(Scalar("select CH_DURATION from TBL_CONTRACT_HANDELING where CH_ID = " + t).AsFloat(), 12.5);
  EXPECT_DOUBLE_EQ(Scalar("select CH_PLANNED_HOURS from TBL_CONTRACT_HANDELING where CH_ID = " + t).AsFloat(), 7.5)
      << "only employees planned every week count";
}

TEST_F(ContractMaintenance, TheCleanUpLeavesStandardsAndLinkedContracts) {
  Exec("insert into TBL_CONTRACT (CON_ID) values (3" + C() + "9)");
  Exec("insert into TBL_CONTRACT_TARIFFS (CT_ID, CT_CONTRACT_ID) values (3" + C() + "9, 3" + C() + "9)");
  Exec("insert into TBL_CONTRACT_HANDELING (CH_ID, CH_CONTRACT_ID) values (3" + C() + "9, 3" + C() + "8)");
  TDMContract::DeleteOrphanContracts();
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT where CON_ID = 3" + C() + "9"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_ID = 3" + C() + "9"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_ID = 3" + C() + "9"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = -7"), 3);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT where CON_ID = " + C()), 1);
}

} // namespace
