#include <gtest/gtest.h>

#include "BuildingsFixture.h"
#include "buildings/Frm_ProjectGegevens.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class ProjectData : public tl::test::TBuildingsFixture {
protected:
  void SetUp() override {
    TBuildingsFixture::SetUp();
    for (const char *t : {"TBL_RAYONS", "TBL_DISTRICTEN", "TBL_PROJECT_CONTRACT", "TBL_CONTRACT", "TBL_WORKFLOW"})
      Exec(std::string("delete from ") + t);
    Exec("insert into TBL_DISTRICTEN (DIS_ID, DIS_NAAM) values (7, 'Zeven')");
    Exec("insert into TBL_DISTRICTEN (DIS_ID, DIS_NAAM) values (8, 'Acht')");
    Exec("insert into TBL_DISTRICTEN (DIS_ID, DIS_NAAM) values (9, 'Zonder rayons')");
    Exec("insert into TBL_RAYONS (RA_ID, RA_NAAM, RA_DISTRICT) values (1, 'In zeven', 7)");
    Exec("insert into TBL_RAYONS (RA_ID, RA_NAAM, RA_DISTRICT) values (2, 'In acht', 8)");
    Exec("insert into TBL_RAYONS (RA_ID, RA_NAAM, RA_DISTRICT) values (3, 'Los', null)");
    Relation(1, 11, 1, "Oude debiteur");
    Relation(2, 11, 2, "Nieuwe debiteur");
    Project(10, 101, "Kantoor", 1);
    Exec("update TBL_GEBOUW_NAW set GB_RAYONKODE = 2, GB_DISTRICT = 8, GB_GROEPKODE = -1 where GB_GEBOUWNUMMER = 101");
    w = TForm::Create<TFrmProjectGegevens>(Application);
    w->Show();
    w->ShowRelation(10);
  }
  void TearDown() override {
    w->Free();
    TBuildingsFixture::TearDown();
  }
  std::string Codes() {
    return Scalar("select GB_RAYONKODE || '/' || GB_DISTRICT from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 101").AsString();
  }
  TFrmProjectGegevens *w = nullptr;
};

TEST_F(ProjectData, ARegionBringsItsDistrictAndALooseRegionClearsIt) {
  ASSERT_TRUE(w->HasBuildingRow());
  EXPECT_EQ(w->DBCRayon->Text(), "In acht");
  w->ChooseRegion(1);
  EXPECT_EQ(Codes(), "1/7");
  EXPECT_EQ(w->DBEDistrict->Text(), "Zeven");
  w->ChooseRegion(3);
  EXPECT_EQ(Codes(), "3/-1") << "the district had regions, the chosen region has none";
}

TEST_F(ProjectData, ADistrictWithoutRegionsClearsARegionThatBelongsToADistrict) {
  w->ChooseDistrict(9);
  EXPECT_EQ(Codes(), "-1/9");
  w->ChooseRegion(3);
  w->ChooseDistrict(7);
  EXPECT_EQ(Codes(), "3/7") << "district 7 has regions: the region stays";
  Exec("update TBL_GEBOUW_NAW set GB_RAYONKODE = 3 where GB_GEBOUWNUMMER = 101");
  w->ShowRelation(10);
  w->ChooseDistrict(9);
  EXPECT_EQ(Codes(), "3/9") << "a loose region stays";
}

TEST_F(ProjectData, ANewDebtorTakesTheContractsAndOpenWorkFlowWhenTheUserSaysSo) {
  w->ChangeDebtor(2);
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Message), 0) << "no contracts: nothing asked";
  EXPECT_EQ(Count("select REL_PARENT_ID from TBL_RELATIONS where REL_ID = 10"), 2);
  Exec("insert into TBL_CONTRACT (CON_ID, CON_DEBITEUR) values (1, 2)");
  Exec("insert into TBL_PROJECT_CONTRACT (PC_ID, PC_PROJECT_ID, PC_CONTRACT_ID) values (1, 10, 1)");
  Exec("insert into TBL_WORKFLOW (WF_ID, WF_PROJECT, WF_DEBITEUR) values (1, 10, 2)");
  dialogs.AnswerMessage(mrNo);
  w->ChangeDebtor(1);
  EXPECT_EQ(Count("select REL_PARENT_ID from TBL_RELATIONS where REL_ID = 10"), 1);
  EXPECT_EQ(Count("select CON_DEBITEUR from TBL_CONTRACT where CON_ID = 1"), 2);
  dialogs.AnswerMessage(mrYes);
  w->ChangeDebtor(2);
  EXPECT_EQ(Count("select CON_DEBITEUR from TBL_CONTRACT where CON_ID = 1"), 2);
  Exec("update TBL_CONTRACT set CON_DEBITEUR = 1");
  dialogs.AnswerMessage(mrYes);
  w->ChangeDebtor(1);
  dialogs.AnswerMessage(mrYes);
  w->ChangeDebtor(2);
  EXPECT_EQ(Count("select CON_DEBITEUR from TBL_CONTRACT where CON_ID = 1"), 2);
  EXPECT_EQ(Count("select WF_DEBITEUR from TBL_WORKFLOW where WF_ID = 1"), 2);
  // Another user moved the project meanwhile: refused, nothing else changes.
  Exec("update TBL_RELATIONS set REL_PARENT_ID = 1 where REL_ID = 10");
  dialogs.AnswerMessage(mrOk);
  w->ChangeDebtor(1);
  EXPECT_NE(LastMessage().find("andere gebruiker"), std::string::npos) << LastMessage();
  EXPECT_EQ(Count("select CON_DEBITEUR from TBL_CONTRACT where CON_ID = 1"), 2);
}

TEST_F(ProjectData, AProjectWithoutBuildingRowHasNoPage) {
  Relation(20, 1, 999, "Zonder gebouw", 1);
  w->ShowRelation(20);
  EXPECT_FALSE(w->HasBuildingRow());
}

} // namespace
