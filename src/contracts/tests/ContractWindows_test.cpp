// The contracts hub and the contract window driven as a user would: a contract from the standard,
// a task with its weekly pattern, a contract ended by the dialog and a task ended in the grid.
#include <gtest/gtest.h>

#include "ContractsFixture.h"
#include "contracts/Frm_Contract.h"
#include "contracts/Frm_Handeling.h"
#include "contracts/Frm_ProjectContract.h"
#include "planning/frm_BaseTerugkeerpatroon.h"
#include "platform/db/DB.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/Frm_SmallDialogs.h"
#include "ui/vizDBGrid.h"
#include "platform/grid/GridTestKit.h"

namespace {

using tl::test::Click;
using tl::test::TContractsFixture;
using tl::test::TQuestionScript;

class ContractWindows : public TContractsFixture {
protected:
  tl::test::ScriptedDialogs dialogs;
  TFrmProjectContract *Open() {
    auto *w = TForm::Create<TFrmProjectContract>(Application);
    w->Show();
    SendMessage(w->Handle(), WM_SHOWPROJECTCONTRACTS, 0, Project);
    return w;
  }
  // The modal windows of a new contract from the standard: number and date, then the standard.
  void AnswerNewContract(const std::string &number, TDateTime start) {
    dialogs.OnModal([number, start](TCustomForm *f) {
      auto *insert = dynamic_cast<TFrmInvoeg *>(f);
      ASSERT_NE(insert, nullptr);
      insert->InvoegEdit->SetText(number);
      insert->cxdConStartdate->SetDate(start);
      Click(insert->Ok);
    });
    dialogs.OnModal([](TCustomForm *f) {
      auto *pick = dynamic_cast<TFrm_DescriptionSelection *>(f);
      ASSERT_NE(pick, nullptr);
      TDataSet *rows = pick->dxDBSearch->View()->DataSource()->DataSet();
      ASSERT_TRUE(rows->Locate("DS_VALUE", Variant(std::string("7"))));
      tl::test::PressKey(pick->dxDBSearch, VK_RETURN);
    });
  }
};

TEST_F(ContractWindows, TheHubMakesAContractFromTheStandardWithEveryCopiedRow) {
  auto *w = Open();
  ASSERT_EQ(w->Projects->CurrentProject(), Project);
  AnswerNewContract("K-100", EncodeDate(2026, 2, 1));
  w->ContractView->actNieuwContract->Execute();
  int con = Scalar("select CON_ID from TBL_CONTRACT where CON_REFERENCE = 'K-100'").AsInteger();
  ASSERT_GT(con, 0);
  std::string c = std::to_string(con);
  EXPECT_EQ(Count("select count(*) from TBL_PROJECT_CONTRACT where PC_PROJECT_ID = 9002 and PC_CONTRACT_ID = " + c), 1);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_FACTUUR where CF_CONTRACT_ID = " + c), 2);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_CONTRACT_ID = " + c), 2);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = " + c), 3);
  EXPECT_EQ(Count("select count(*) from TBL_MEMO M join TBL_CONTRACT_HANDELING H on H.CH_ID = M.TM_MASTER where "
                  "M.TM_ORIGIN = 4 and H.CH_CONTRACT_ID = " + c),
            1);
  EXPECT_EQ(Scalar("select CON_DEBITEUR from TBL_CONTRACT where CON_ID = " + c).AsInteger(), Debtor);
  // The window shows the new contract with its tasks.
  EXPECT_EQ(w->ContractView->Contract->CurrentContractId(), con);
  EXPECT_EQ(w->ContractView->Contract->QryHandelingen->RecordCount(), 1) << "roster tasks are hidden at first";
  w->ContractView->actRoostertaken->Execute();
  EXPECT_EQ(w->ContractView->Contract->QryHandelingen->RecordCount(), 3);
  w->Free();
}

TEST_F(ContractWindows, ATaskGetsItsWeeklyPatternThroughTheTaskDialog) {
  auto dm = TDMQuorvanel::Make<TDMContract>();
  int con = dm->CreateContractFromStandard(Standard, "Patroon", EncodeDate(2026, 1, 1), Debtor, Project, "P-1");
  dm.reset();
  auto *w = Open();
  ASSERT_TRUE(w->ContractView->Contract->QryProjectContract->Locate("PC_CONTRACT_ID", Variant(con)));
  int tasksBefore = Count("select count(*) from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = " + std::to_string(con));
  dialogs.OnModal([](TCustomForm *f) {
    auto *task = dynamic_cast<TFrmHandeling *>(f);
    ASSERT_NE(task, nullptr);
    task->SetWorkKind(1);
    task->SetDescription("Ochtendschoonmaak");
    Click(task->btnPatroonNieuw);
    Click(task->btnOk);
  });
  dialogs.OnModal([](TCustomForm *f) {
    auto *editor = dynamic_cast<TfrmBaseTerugkeerPatroon *>(f);
    ASSERT_NE(editor, nullptr);
    Click(editor->rbWekelijks);
    for (int d = wdMonday; d <= wdSunday; ++d)
      editor->chkWeekday[d]->SetChecked(d <= wdFriday);
    editor->seWeken->SetValue(1);
    Click(editor->rdbTijd);
    editor->edtTijdVan->SetText("7:00");
    editor->edtTijdTot->SetText("9:00");
    editor->edtStart->SetDate(EncodeDate(2026, 1, 5));
    editor->cmbItemType->SetItemIndex(0);
    Click(editor->btnOk);
  });
  w->ContractView->actTaakNieuw->Execute();
  std::string c = std::to_string(con);
  ASSERT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = " + c), tasksBefore + 1);
  int task = Scalar("select CH_ID from TBL_CONTRACT_HANDELING where CH_DESCRIPTION = 'Ochtendschoonmaak'").AsInteger();
  std::string t = std::to_string(task);
  EXPECT_EQ(Scalar("select RI_WEEKDAYS from TBL_RETURN_ITEM where RI_RESOURCE_KIND = 101 and RI_RESOURCE = " + t).AsString(),
            "0111110");
  EXPECT_EQ(Scalar("select RI_ALL_DAY from TBL_RETURN_ITEM where RI_RESOURCE_KIND = 101 and RI_RESOURCE = " + t).AsString(), "F");
  EXPECT_EQ(Scalar("select RI_EVERY_N_WEEKS from TBL_RETURN_ITEM where RI_RESOURCE_KIND = 101 and RI_RESOURCE = " + t).AsInteger(), 1);
  EXPECT_DOUBLE_EQ(Scalar("select RI_PLAN_HOURS from TBL_RETURN_ITEM where RI_RESOURCE_KIND = 101 and RI_RESOURCE = " + t).AsFloat(), 2.0);
  EXPECT_DOUBLE_EQ(Scalar("select RI_HOURSAWEEK from TBL_RETURN_ITEM where RI_RESOURCE_KIND = 101 and RI_RESOURCE = " + t).AsFloat(), 10.0);
  EXPECT_DOUBLE_EQ(Scalar("select CH_DURATION from TBL_CONTRACT_HANDELING where CH_ID = " + t).AsFloat(), 10.0)
      << "the task's hours a week follow its pattern";
  // The tasks tab shows the pattern's texts for the task.
  ASSERT_TRUE(w->ContractView->Contract->QryHandelingen->Locate("CH_ID", Variant(task)));
  std::string text = w->ContractView->lblPatroon->Caption();
  EXPECT_NE(text.find("1 wekelijks op:  maandag, dinsdag, woensdag, donderdag, vrijdag"), std::string::npos) << text;
  EXPECT_NE(text.find("onbepaald"), std::string::npos) << text;
  EXPECT_NE(text.find("van 07:00:00 tot 9:00:00"), std::string::npos) << text;
  w->Free();
}

TEST_F(ContractWindows, CancellingTheTaskDialogTakesItsPatternsBack) {
  auto dm = TDMQuorvanel::Make<TDMContract>();
  int con = dm->CreateContractFromStandard(Standard, "Annuleren", EncodeDate(2026, 1, 1), Debtor, Project, "P-2");
  dm.reset();
  auto *w = Open();
  ASSERT_TRUE(w->ContractView->Contract->QryProjectContract->Locate("PC_CONTRACT_ID", Variant(con)));
  int items = Count("select count(*) from TBL_RETURN_ITEM");
  dialogs.OnModal([](TCustomForm *f) {
    auto *task = dynamic_cast<TFrmHandeling *>(f);
    ASSERT_NE(task, nullptr);
    Click(task->btnPatroonNieuw);
    EXPECT_EQ(task->Patterns().Count(), 1);
    Click(task->btnCancel);
  });
  dialogs.OnModal([](TCustomForm *f) {
    auto *editor = dynamic_cast<TfrmBaseTerugkeerPatroon *>(f);
    ASSERT_NE(editor, nullptr);
    editor->cmbItemType->SetItemIndex(0);
    Click(editor->btnOk);
  });
  w->ContractView->actTaakNieuw->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_RETURN_ITEM"), items);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_CONTRACT_ID = " + std::to_string(con)), 3);
  w->Free();
}

TEST_F(ContractWindows, EndingTheContractByTheDialogRemovesTheWorkOrdersAfterTheDate) {
  auto dm = TDMQuorvanel::Make<TDMContract>();
  int con = dm->CreateContractFromStandard(Standard, "Einde", EncodeDate(2026, 1, 1), Debtor, Project, "E-1");
  dm.reset();
  std::string c = std::to_string(con);
  int task = Scalar("select CH_ID from TBL_CONTRACT_HANDELING where CH_HANDELING_ID = 3 and CH_CONTRACT_ID = " + c).AsInteger();
  for (auto [n, start] : {std::pair{1, "05/25/2026"}, {2, "06/08/2026"}, {3, "06/22/2026"}}) {
    std::string w = c + "7" + std::to_string(n);
    Exec("insert into TBL_WORKFLOW (WF_ID, WF_SUB_ID, WF_DAT_PLN_START, WF_STARTED, WF_STATE) values (" + w + ", " + c +
         ", '" + start + "', 'F', 0)");
    Exec("insert into TBL_PLANNING (PLAN_TEST, PLAN_WIZNUM) values (" + w + ", " + std::to_string(task) + ")");
    Exec("insert into TBL_HANDELING_WORKFLOW (BH_HANDELING_ID, BH_WORKFLOW_ID) values (" + w + ", " + w + ")");
  }
  TQuestionScript questions;
  questions.Answers = {awYes, awYes};
  auto *w = Open();
  ASSERT_TRUE(w->ContractView->Contract->QryProjectContract->Locate("PC_CONTRACT_ID", Variant(con)));
  dialogs.OnModal([](TCustomForm *f) {
    auto *insert = dynamic_cast<TFrmInvoeg *>(f);
    ASSERT_NE(insert, nullptr);
    insert->cxdConStartdate->SetDate(EncodeDate(2026, 5, 31));
    Click(insert->Ok);
  });
  w->ContractView->actContractBeeindigen->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW where WF_SUB_ID = " + c), 1);
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW where WF_ID = " + c + "71"), 1);
  EXPECT_EQ(Count("select count(*) from TBL_PLANNING where PLAN_WIZNUM = " + std::to_string(task)), 1);
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_UNTIL = '05/31/2026' and CH_CONTRACT_ID = " + c), 3);
  EXPECT_EQ(w->ContractView->Contract->QryworkFlow->RecordCount(), 1) << "the work-order tab shows what is left";
  w->Free();
}

TEST_F(ContractWindows, EndingATaskInTheGridEndsItsReturnItemsAndItsWorkOrders) {
  auto dm = TDMQuorvanel::Make<TDMContract>();
  int con = dm->CreateContractFromStandard(Standard, "Grid", EncodeDate(2026, 1, 1), Debtor, Project, "G-1");
  dm.reset();
  std::string c = std::to_string(con);
  int staffTask = Scalar("select CH_ID from TBL_CONTRACT_HANDELING where CH_HANDELING_ID = 1 and CH_CONTRACT_ID = " + c).AsInteger();
  int orderTask = Scalar("select CH_ID from TBL_CONTRACT_HANDELING where CH_HANDELING_ID = 3 and CH_CONTRACT_ID = " + c).AsInteger();
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND, RI_RETURN_TERM, RI_DATE_FROM) values (8" + c +
       "1, " + std::to_string(staffTask) + ", 101, 0, '01/01/2026')");
  Exec("insert into TBL_WORKFLOW (WF_ID, WF_SUB_ID, WF_DAT_PLN_START, WF_STARTED, WF_STATE) values (8" + c +
       "2, " + c + ", '09/01/2026', 'F', 0)");
  Exec("insert into TBL_PLANNING (PLAN_TEST, PLAN_WIZNUM) values (8" + c + "2, " + std::to_string(orderTask) + ")");
  Exec("insert into TBL_HANDELING_WORKFLOW (BH_HANDELING_ID, BH_WORKFLOW_ID) values (8" + c + "2, 8" + c + "2)");
  TQuestionScript questions;
  questions.Answers = {awYes};
  auto *w = Open();
  TDMContract *m = w->ContractView->Contract;
  ASSERT_TRUE(m->QryProjectContract->Locate("PC_CONTRACT_ID", Variant(con)));
  // The user types an end date in the task grid of each task.
  w->ContractView->actRoostertaken->Execute();
  TDataSet *grid = w->ContractView->dbgHandelingen->View()->DataSource()->DataSet();
  for (int t : {staffTask, orderTask}) {
    ASSERT_TRUE(grid->Locate("CH_ID", Variant(t)));
    grid->Edit();
    grid->FieldByName("CH_UNTIL")->SetAsDateTime(EncodeDate(2026, 8, 31));
    grid->Post();
  }
  EXPECT_EQ(Scalar("select RI_RETURN_TERM from TBL_RETURN_ITEM where RI_ID = 8" + c + "1").AsInteger(), 2);
  EXPECT_EQ(Scalar("select RI_DATE_UNTIL from TBL_RETURN_ITEM where RI_ID = 8" + c + "1").AsDateTime(), EncodeDate(2026, 8, 31));
  EXPECT_EQ(Count("select count(*) from TBL_WORKFLOW where WF_ID = 8" + c + "2"), 0);
  w->Free();
}

TEST_F(ContractWindows, TheHubListsPerContractSearchesAndOpensOnADebtorsProject) {
  auto dm = TDMQuorvanel::Make<TDMContract>();
  int first = dm->CreateContractFromStandard(Standard, "Eerste", EncodeDate(2026, 1, 1), Debtor, Project, "L-1");
  int second = dm->CreateContractFromStandard(Standard, "Tweede", EncodeDate(2026, 1, 1), Debtor, Project, "L-2");
  dm.reset();
  auto *w = TForm::Create<TFrmProjectContract>(Application);
  w->Show();
  SendMessage(w->Handle(), WM_SHOWPROJECTCONTRACTS, 0, Debtor);
  EXPECT_EQ(w->Projects->CurrentProject(), Project) << "a debtor shows its first project";
  w->actZoeklijstPerContract->Execute();
  TDataSet *list = w->Projects->QryProjects;
  ASSERT_TRUE(list->Locate("CON_ID", Variant(second)));
  EXPECT_EQ(w->ContractView->Contract->CurrentContractId(), second) << "the row's contract is shown";
  ASSERT_TRUE(list->Locate("CON_ID", Variant(first)));
  EXPECT_EQ(w->ContractView->Contract->CurrentContractId(), first);
  w->actZoeklijstPerContract->Execute();
  w->edtSearch->SetText("601");
  EXPECT_EQ(w->Projects->QryProjects->RecordCount(), 1) << "digits search the project number";
  w->edtSearch->SetText("kantoor t");
  EXPECT_EQ(w->Projects->CurrentProject(), Project);
  w->edtSearch->SetText("bestaat niet");
  EXPECT_EQ(w->Projects->QryProjects->RecordCount(), 0);
  w->edtSearch->SetText("");
  // "Zoek contract" by its number.
  dialogs.AnswerInput(true, "L-2");
  w->actZoekContract->Execute();
  EXPECT_EQ(w->ContractView->Contract->CurrentContractId(), second);
  TQuestionScript messages;
  dialogs.AnswerInput(true, "GEEN");
  w->actZoekContract->Execute();
  ASSERT_FALSE(messages.Texts.empty());
  EXPECT_EQ(messages.Texts.back(), "Contractnummer bestaat niet");
  w->Free();
}

TEST_F(ContractWindows, TheContractRowInTheGridCarriesItsDatesDown) {
  auto dm = TDMQuorvanel::Make<TDMContract>();
  int con = dm->CreateContractFromStandard(Standard, "Rij", EncodeDate(2026, 1, 1), Debtor, Project, "R-1");
  dm.reset();
  std::string c = std::to_string(con);
  Exec("update TBL_CONTRACT_TARIFFS set CT_UNTIL = '12/31/2025' where CT_LINENBR = 2 and CT_CONTRACT_ID = " + c);
  TQuestionScript questions; // the work-order question answered No
  auto *w = Open();
  ASSERT_TRUE(w->ContractView->Contract->QryProjectContract->Locate("PC_CONTRACT_ID", Variant(con)));
  TDataSet *row = w->ContractView->dbgContract->View()->DataSource()->DataSet();
  row->Edit();
  row->FieldByName("CON_FROM")->SetAsDateTime(EncodeDate(2026, 2, 1));
  row->FieldByName("CON_UNTIL")->SetAsDateTime(EncodeDate(2026, 12, 31));
  row->Post();
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_FROM = '02/01/2026' and CT_CONTRACT_ID = " + c), 1)
      << "only the open tariff takes the new start";
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_TARIFFS where CT_UNTIL = '12/31/2026' and CT_CONTRACT_ID = " + c), 1)
      << "a tariff that ended earlier keeps its end";
  EXPECT_EQ(Count("select count(*) from TBL_CONTRACT_HANDELING where CH_UNTIL = '12/31/2026' and CH_CONTRACT_ID = " + c), 3);
  // The contract's invoice text is kept when the user leaves the field, and shown again.
  w->ContractView->memFactuurtekst->SetText("Factuur per kwartaal");
  w->ContractView->memFactuurtekst->OnExit(w->ContractView->memFactuurtekst);
  EXPECT_EQ(Scalar("select TM_MEMO from TBL_MEMO where TM_ORIGIN = 110 and TM_MASTER = " + c).AsString(), "Factuur per kwartaal");
  w->ContractView->Contract->ReopenDetails();
  EXPECT_EQ(w->ContractView->memFactuurtekst->Text(), "Factuur per kwartaal");
  w->Free();
}

TEST_F(ContractWindows, ItemsWithoutDaysAreFoundAndGivenTheFixedDayText) {
  Exec("insert into TBL_CONTRACT_HANDELING (CH_ID, CH_CONTRACT_ID) values (7701, 1)");
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND, RI_RETURN_PERIOD, RI_WEEKDAYS, RI_ALL_DAY) "
       "values (7702, 7701, 101, 1, '00000000', 'F')");
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND, RI_RETURN_PERIOD, RI_WEEKDAYS, RI_ALL_DAY) "
       "values (7703, 7701, 101, 1, '0100000', 'F')");
  auto dm = TDMQuorvanel::Make<TDMProjectContract>();
  std::vector<int> ids;
  ASSERT_TRUE(dm->LoadTasksWithoutDays(ids));
  EXPECT_EQ(ids, (std::vector<int>{7702}));
  TDMProjectContract::SetWeekdaysOfItems(ids);
  EXPECT_EQ(Scalar("select RI_WEEKDAYS from TBL_RETURN_ITEM where RI_ID = 7702").AsString(), "10000000");
  EXPECT_EQ(Scalar("select RI_WEEKDAYS from TBL_RETURN_ITEM where RI_ID = 7703").AsString(), "0100000");
}

} // namespace
