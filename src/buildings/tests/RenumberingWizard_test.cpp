#include <gtest/gtest.h>

#include "BuildingsFixture.h"
#include "buildings/Dm_WizRenumberProjects.h"
#include "buildings/Frm_WizRenumberProjects.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "ui/vizDBGrid.h"
#include "ui/vizWizardForms.h"

namespace {

using tl::test::Click;

class ProjectRenumberingWizard : public tl::test::TBuildingsFixture {
protected:
  void SetUp() override {
    TBuildingsFixture::SetUp();
    Relation(1, 11, 12, "Debiteur twaalf");
    Relation(2, 11, 13, "Debiteur dertien");
    Project(40, 500, "Eerste", 1);
    Project(41, 501, "Tweede", 1);
    Project(45, 502, "Derde", 1);
  }
  // Walks the wizard: ticks debtor 12, Next, lets the test look and change, Finish.
  void Walk(const std::function<void(TFrmWizRenumberProjects20 *)> &onProjects) {
    dialogs.OnModal([&](TCustomForm *f) {
      auto *main = static_cast<TfrmvizWizardCustomMainForm *>(f);
      auto *first = dynamic_cast<TFrmWizRenumberProjects10 *>(main->Page());
      ASSERT_NE(first, nullptr);
      ASSERT_EQ(tl::test::ShownRowCount(first->cxGridDebtors), 2);
      TDataSet *debtors = first->Module->kbmDebtors;
      ASSERT_TRUE(debtors->Locate("NUMBER", Variant(12)));
      tl::test::ClickCell(first->cxGridDebtors, debtors->RecNo() - 1, 0);
      Click(main->btnNext);
      auto *second = dynamic_cast<TFrmWizRenumberProjects20 *>(main->Page());
      ASSERT_NE(second, nullptr);
      onProjects(second);
      NextMessage();
      Click(main->btnFinish);
    });
    RunRenumberProjectsWizard();
  }
  static std::map<int, int> Proposed(TFrmWizRenumberProjects20 *page) {
    std::map<int, int> m;
    TDataSet *t = page->Module->kbmProjects;
    for (t->First(); !t->Eof(); t->Next())
      m[t->FieldByName("PROJECTOLDNO")->AsInteger()] = t->FieldByName("PROJECTNEWNO")->AsInteger();
    return m;
  }
  static int NumberOf(int contact) {
    return Count("select CN_MORE_ID from TBL_CONTACTS where CN_ID = " + std::to_string(contact));
  }
};

TEST_F(ProjectRenumberingWizard, TheNewestProjectGetsTheFirstNumberAndEveryTableFollows) {
  std::map<int, int> proposed;
  Walk([&](TFrmWizRenumberProjects20 *page) {
    EXPECT_EQ(tl::test::ShownRowCount(page->cxGridProjects), 3);
    proposed = Proposed(page);
  });
  EXPECT_EQ(proposed, (std::map<int, int>{{502, 1201}, {501, 1202}, {500, 1203}}));
  EXPECT_EQ(NumberOf(45), 1201);
  EXPECT_EQ(NumberOf(41), 1202);
  EXPECT_EQ(NumberOf(40), 1203);
  EXPECT_EQ(Count("select count(*) from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER between 1201 and 1203"), 3);
  EXPECT_EQ(Count("select count(*) from GEBOUWDATA where OBJ_NUM between 1201 and 1203"), 3);
}

TEST_F(ProjectRenumberingWizard, NumbersHeldByOtherProjectsAreSkipped) {
  Project(60, 1202, "Van dertien", 2);
  std::map<int, int> proposed;
  Walk([&](TFrmWizRenumberProjects20 *page) { proposed = Proposed(page); });
  EXPECT_EQ(proposed, (std::map<int, int>{{502, 1201}, {501, 1203}, {500, 1204}}));
  EXPECT_EQ(NumberOf(60), 1202);
  EXPECT_EQ(NumberOf(41), 1203);
}

TEST_F(ProjectRenumberingWizard, ATypedNumberInUseIsRefusedAndNothingMoves) {
  Project(60, 777, "Van dertien", 2);
  Walk([&](TFrmWizRenumberProjects20 *page) {
    TDataSet *t = page->Module->kbmProjects;
    ASSERT_TRUE(t->Locate("PROJECTOLDNO", Variant(501)));
    t->Edit();
    t->FieldByName("PROJECTNEWNO")->SetAsInteger(777);
    t->Post();
  });
  EXPECT_NE(LastMessage().find("777"), std::string::npos) << LastMessage();
  EXPECT_EQ(NumberOf(45), 502);
  EXPECT_EQ(NumberOf(41), 501);
  EXPECT_EQ(NumberOf(60), 777);
}

TEST(ProjectNumberProposal, ADebtorWithManyProjectsRunsIntoTheNextHundred) {
  auto dm = TDMQuorvanel::Make<TDmWizRenumberProjects>();
  int counter = 99;
  EXPECT_EQ(dm->FreeProjectNumber(12, counter, 1), 1299);
  ++counter;
  EXPECT_EQ(dm->FreeProjectNumber(12, counter, 1), 1300);
}

} // namespace
