#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/DBGrids.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/AlgGridUtils.h"

namespace {

// Four wage periods in a multi-select grid, as the period choice windows show them.
class GridSelection : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = TCustomForm::Create<TForm>(nullptr);
    FForm->SetBounds(0, 0, 500, 400);
    FTable = new TkbmMemTable(FForm);
    FTable->FieldDefs().Add("PER_NR", ftInteger);
    FTable->FieldDefs().Add("PER_START", ftString, 10);
    FTable->FieldDefs().Add("PER_END", ftString, 10);
    FTable->CreateTable();
    FTable->Open();
    const char *starts[] = {"01-01-2026", "01-02-2026", "01-03-2026", "01-04-2026"};
    const char *ends[] = {"31-01-2026", "28-02-2026", "31-03-2026", "30-04-2026"};
    for (int i = 0; i < 4; ++i) FTable->AppendRecord({i + 1, starts[i], ends[i]});
    FTable->First();
    FSource = new TDataSource(FForm);
    FSource->SetDataSet(FTable);
    FGrid = new TDBGrid(FForm);
    FGrid->SetParent(FForm);
    FGrid->SetBounds(0, 0, 480, 380);
    FGrid->SetDataSource(FSource);
    FGrid->SetOptions(FGrid->Options() | dgMultiSelect | dgRowSelect);
    FForm->Show();
    tl::test::Realize(FForm);
  }
  void TearDown() override { FForm->Free(); }
  std::string Text(bool all) { return GridSelectionPeriodText(all, *FGrid, "PER_NR", "PER_END", "PER_START"); }
  TForm *FForm = nullptr;
  TkbmMemTable *FTable = nullptr;
  TDataSource *FSource = nullptr;
  TDBGrid *FGrid = nullptr;
};

TEST_F(GridSelection, AllGivesNoConditionAndTheRecordCount) {
  std::string condition = "stale";
  int count = 0;
  GridSelectionInCondition(true, *FGrid, "PER_NR", condition, count);
  EXPECT_EQ(condition, "");
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Text(true), "Periode 1 t/m 4 (01-01-2026 t/m 30-04-2026)");
}

TEST_F(GridSelection, WithoutSelectionTheCurrentRowCounts) {
  tl::test::ClickCell(FGrid, 2, 0);
  std::string condition;
  int count = 0;
  GridSelectionInCondition(false, *FGrid, "PER_NR", condition, count);
  EXPECT_EQ(condition, "(PER_NR in (3))");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Text(false), "Periode 3 (01-03-2026 t/m 31-03-2026)");
}

TEST_F(GridSelection, SelectedRowsInDataSetOrderAndTheCurrentRowStays) {
  tl::test::ClickCell(FGrid, 3, 0, ssCtrl);
  tl::test::ClickCell(FGrid, 1, 0, ssCtrl);
  ASSERT_EQ(FGrid->SelectedRows()->Count(), 2);
  const int here = FTable->RecNo();
  std::string condition;
  int count = 0;
  GridSelectionInCondition(false, *FGrid, "PER_NR", condition, count);
  EXPECT_EQ(condition, "(PER_NR in (2,4))");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Text(false), "Periode 2..4 (01-02-2026..30-04-2026)");
  EXPECT_EQ(FTable->RecNo(), here);
}

TEST_F(GridSelection, TextKeysAreQuotedSoTheyCannotChangeTheStatement) {
  FTable->First();
  FTable->Edit();
  FTable->FieldByName("PER_START")->SetAsString("x') or ('1");
  FTable->Post();
  tl::test::ClickCell(FGrid, 0, 0, ssCtrl);
  tl::test::ClickCell(FGrid, 1, 0, ssCtrl);
  std::string condition;
  int count = 0;
  GridSelectionInCondition(false, *FGrid, "PER_START", condition, count);
  EXPECT_EQ(condition, "(PER_START in ('x'') or (''1','01-02-2026'))");
  EXPECT_EQ(count, 2);
}

TEST_F(GridSelection, OneSelectedRowUsesTheOneRowForm) {
  tl::test::ClickCell(FGrid, 0, 0, ssCtrl);
  ASSERT_EQ(FGrid->SelectedRows()->Count(), 1);
  EXPECT_EQ(Text(false), "Periode 1 (01-01-2026 t/m 31-01-2026)");
}

TEST(ExclusiveCheckBoxes, KeepsOneOfThePairWithoutRunningClickHandlers) {
  struct Case {
    bool first, second, firstAfter, secondAfter;
  };
  const Case cases[] = {{true, true, true, false}, {true, false, true, false}, {false, false, true, false},
                        {false, true, false, true}};
  for (const Case &c : cases) {
    TForm *form = TCustomForm::Create<TForm>(nullptr);
    auto *first = new TCheckBox(form);
    auto *second = new TCheckBox(form);
    first->SetChecked(c.first);
    second->SetChecked(c.second);
    int clicks = 0;
    first->OnClick = [&](TObject *) { ++clicks; };
    second->OnClick = [&](TObject *) { ++clicks; };
    ExclusiveCheckBoxes(*first, *second);
    EXPECT_EQ(first->Checked(), c.firstAfter);
    EXPECT_EQ(second->Checked(), c.secondAfter);
    EXPECT_EQ(clicks, 0);
    first->SetChecked(!first->Checked()); // the handlers are back in place
    EXPECT_EQ(clicks, 1);
    form->Free();
  }
}

TEST(ConfirmYesNo, AsksWithYesAndNoAndAnswersTrueOnlyForYes) {
  tl::test::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(mrYes);
  EXPECT_TRUE(ConfirmYesNo("Periode afsluiten?"));
  EXPECT_EQ(dialogs.Last().Text, "Periode afsluiten?");
  EXPECT_EQ(dialogs.Last().Type, mtConfirmation);
  dialogs.AnswerMessage(mrNo);
  EXPECT_FALSE(ConfirmYesNo("Periode afsluiten?"));
  EXPECT_EQ(dialogs.Pending(), 0);
}

} // namespace
