#include <gtest/gtest.h>

#include "BuildingsFixture.h"
#include "buildings/DM_OmnummerProject.h"
#include "buildings/Frm_HernummerProject.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/VirtualKeys.h"

namespace {

using tl::test::Click;
using tl::test::TypeText;

class ProjectRenumbering : public tl::test::TBuildingsFixture {
protected:
  void SetUp() override {
    TBuildingsFixture::SetUp();
    Relation(1, 11, 100, "Debiteur honderd");
    Project(2, 100, "Kantoor", 1);
    Project(3, 101, "School", 1);
    Exec("insert into BONNEN (BN_ID, BN_GEBOUWNUMMER) values (1, 100)");
    Exec("insert into TBL_MACHTIGING (PM_ID, PM_PERIODE, PM_OBJECT, PM_TYPE) values (1, 1, 100, 1)");
  }
  TFrmHernummerProject *Open() {
    auto *w = TForm::Create<TFrmHernummerProject>(Application);
    w->Show();
    return w;
  }
  void AddPair(TFrmHernummerProject *w, const std::string &oldNo, const std::string &newNo) {
    TypeText(w->ME_Oud, oldNo);
    TypeText(w->ME_Nieuw, newNo);
    Click(w->Bb_Toevoegen);
  }
  // Start omnummeren, answering the question with Yes and the outcome with OK.
  void Start(TFrmHernummerProject *w) {
    dialogs.AnswerMessage(mrYes);
    NextMessage();
    Click(w->Bb_omnummeren);
  }
  // Where the number of a project stands, table by table.
  std::string Where(int number) {
    const std::string n = std::to_string(number);
    return std::to_string(Count("select count(*) from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = " + n)) +
           std::to_string(Count("select count(*) from GEBOUWDATA where OBJ_NUM = " + n)) +
           std::to_string(Count("select count(*) from ROOSTERGEBOUW where OBJ_NUM = " + n)) +
           std::to_string(Count("select count(*) from BONNEN where BN_GEBOUWNUMMER = " + n)) +
           std::to_string(Count("select count(*) from TBL_MACHTIGING where PM_OBJECT = " + n)) +
           std::to_string(Count("select count(*) from VW_PROJECTEN where CN_MORE_ID = " + n));
  }
};

TEST_F(ProjectRenumbering, TheNewNumberStandsInEveryTableAndTheDebtorKeepsItsOwn) {
  auto *w = Open();
  AddPair(w, "100", "200");
  EXPECT_EQ(w->ME_Oud->Text(), "") << "a pair taken clears both edits";
  ASSERT_EQ(Count("select count(*) from CONVERSIE"), 1);
  Start(w);
  EXPECT_EQ(Where(200), "111111");
  EXPECT_EQ(Where(100), "000000");
  EXPECT_EQ(Count("select CN_MORE_ID from TBL_CONTACTS where CN_ID = 1"), 100) << "the debtor numbered 100 keeps it";
  EXPECT_EQ(Count("select count(*) from VW_PROJECTEN where REL_ID = 2 and CN_MORE_ID = 200"), 1)
      << "the relation id stays";
  EXPECT_EQ(Count("select count(*) from CONVERSIE"), 0) << "a successful run empties the pairs";
  EXPECT_NE(LastMessage().find("succesvol"), std::string::npos) << LastMessage();
  dialogs.AnswerMessage(mrOk);
  Click(w->Bb_omnummeren);
  EXPECT_EQ(LastMessage(), "Er zijn geen waardes ingevoerd.");
  w->Free();
}

TEST_F(ProjectRenumbering, AFailureHalfwayLeavesEveryTableOnTheOldNumber) {
  // The building table refuses the new number, after the work orders, the authorisations and the
  // contact rows have already moved within the run.
  Exec("CREATE EXCEPTION E_TEST_RENUMBER 'building row refused'");
  Exec("CREATE TRIGGER TR_TEST_RENUMBER FOR TBL_GEBOUW_NAW BEFORE UPDATE AS BEGIN "
       "IF (NEW.GB_GEBOUWNUMMER = 200) THEN EXCEPTION E_TEST_RENUMBER; END");
  auto *w = Open();
  AddPair(w, "100", "200");
  Start(w);
  EXPECT_EQ(Where(100), "111111");
  EXPECT_EQ(Where(200), "000000");
  EXPECT_NE(LastMessage().find("Het omnummeren ging niet goed"), std::string::npos) << LastMessage();
  EXPECT_NE(LastMessage().find("building row refused"), std::string::npos) << LastMessage();
  EXPECT_EQ(Count("select count(*) from CONVERSIE"), 1) << "the pairs stay after a failed run";
  w->Free();
  Exec("DROP TRIGGER TR_TEST_RENUMBER");
  Exec("DROP EXCEPTION E_TEST_RENUMBER");
}

TEST_F(ProjectRenumbering, ANumberInUseIsRefusedAtEntryAndAtTheRun) {
  auto *w = Open();
  dialogs.AnswerMessage(mrOk);
  AddPair(w, "100", "101");
  EXPECT_EQ(LastMessage(), "Het nieuwe nummer bestaat al, voer een ander nummer in a.u.b. !");
  EXPECT_EQ(w->ME_Nieuw->Text(), "101") << "the edits keep what was typed";
  EXPECT_EQ(Count("select count(*) from CONVERSIE"), 0);
  // Pairs entered another way (a second user, the wizard) are checked again before anything moves.
  Exec("insert into CONVERSIE (COL1, COL2) values (100, 101)");
  Start(w);
  EXPECT_NE(LastMessage().find("101"), std::string::npos) << LastMessage();
  EXPECT_EQ(Where(100), "111111");
  EXPECT_EQ(Where(101), "111001") << "the school is untouched";
  w->Free();
}

TEST_F(ProjectRenumbering, OldNumbersThatAreNoProjectsAreAllNamedAndNothingChanges) {
  Exec("insert into CONVERSIE (COL1, COL2) values (100, 300)");
  Exec("insert into CONVERSIE (COL1, COL2) values (555, 556)");
  Exec("insert into CONVERSIE (COL1, COL2) values (777, 778)");
  auto *w = Open();
  Start(w);
  EXPECT_NE(LastMessage().find("Project(en) 555,777 niet gevonden!"), std::string::npos) << LastMessage();
  EXPECT_EQ(Where(100), "111111");
  EXPECT_EQ(Count("select count(*) from CONVERSIE"), 3);
  w->Free();
}

TEST_F(ProjectRenumbering, DayDataInTheHourStoreRefusesTheRunUntilItsConversionIsThere) {
  Exec("insert into TYDDATA (OBJ_NUM, DATA) values (7, 'dagen')");
  auto *w = Open();
  AddPair(w, "100", "200");
  Start(w);
  EXPECT_NE(LastMessage().find("urenregistratie bevat daggegevens"), std::string::npos) << LastMessage();
  EXPECT_EQ(Where(100), "111111");
  // With the hour store's own conversion installed the run goes through, and inside the same
  // transaction.
  std::map<int, int> seen;
  TDMOmnummerProject::ConvertBuildingNumbersInHourStore = [&](const std::map<int, int> &c) { seen = c; };
  Start(w);
  TDMOmnummerProject::ConvertBuildingNumbersInHourStore = nullptr;
  EXPECT_EQ(seen, (std::map<int, int>{{100, 200}}));
  EXPECT_EQ(Where(200), "111111");
  w->Free();
}

TEST_F(ProjectRenumbering, ProjectsOnlyModeOffersOneKindAndF4RevealsTheNumberingTools) {
  auto *w = Open();
  w->SetProjectsOnly();
  EXPECT_EQ(w->RGItem->Items()->Count(), 1);
  EXPECT_EQ(w->RGItem->ItemIndex(), 0);
  w->SetOldNumber(101);
  EXPECT_EQ(w->ME_Oud->Text(), "101");
  EXPECT_FALSE(w->Button1->Visible());
  WORD key = VK_F4;
  w->FormKeyDown(w, key, {});
  EXPECT_TRUE(w->Button1->Visible());
  // Numbering a table from 10 gives 10, 11, 12; names that are no table are refused.
  Exec("delete from CONVERSIE");
  for (int i = 0; i < 3; ++i)
    Exec("insert into CONVERSIE (COL1, COL2) values (" + std::to_string(i) + ", 0)");
  TypeText(w->ME_Oud, "10");
  TypeText(w->Edit1, "CONVERSIE");
  TypeText(w->Edit2, "COL2");
  Click(w->Button1);
  EXPECT_EQ(Count("select min(COL2) from CONVERSIE"), 10);
  EXPECT_EQ(Count("select max(COL2) from CONVERSIE"), 12);
  EXPECT_EQ(Count("select count(distinct COL2) from CONVERSIE"), 3);
  TypeText(w->Edit1, "CONVERSIE; drop table BONNEN");
  NextMessage();
  dialogs.AnswerMessage(mrOk);
  Click(w->Button1);
  EXPECT_EQ(Count("select count(*) from BONNEN"), 1);
  w->Free();
}

} // namespace
