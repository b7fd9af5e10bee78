#include <gtest/gtest.h>

#include "RelationsFixture.h"
#include "relations/DM_Relations.h"

namespace {

using tl::test::TRelationsFixture;

class RelationDeletion : public TRelationsFixture {
protected:
  void SetUp() override {
    TRelationsFixture::SetUp();
    dm = TDMQuorvanel::Make<TDMRelations>();
    dm->ExtraWhere = "";
    dm->ValidOnly = false;
  }
  void TearDown() override {
    dm.reset();
    TRelationsFixture::TearDown();
  }
  void Reload() {
    dm->BuildRelationQuery();
    dm->ReloadList();
  }
  std::string Rows(int relId) {
    const std::string id = std::to_string(relId);
    return std::to_string(Count("select count(*) from TBL_RELATIONS where REL_ID = " + id)) + "/" +
           std::to_string(Count("select count(*) from TBL_ADRES_CONTACT where AC_NAME_ID = " + id)) + "/" +
           std::to_string(Count("select count(*) from TBL_COMM_RELATIE where RC_NAME_ID = " + id));
  }
  TDMQuorvanel::Ptr<TDMRelations> dm;
  tl::test::ScriptedDialogs dialogs;
  tl::test::TMessagesSeen messages{dialogs};
};

TEST_F(RelationDeletion, ADebtorWithAProjectIsRefusedAndNothingChanges) {
  const int debtor = MakeRelation(11, "Debiteur met project");
  const int project = MakeRelation(1, "Kantoor Noord", debtor, 97701);
  Reload();
  const std::string before = Rows(debtor);
  messages.Next();
  EXPECT_FALSE(dm->DeleteRelations(std::to_string(debtor)));
  EXPECT_EQ(Rows(debtor), before);
  EXPECT_EQ(Count("select count(*) from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 97701"), 1);
  EXPECT_EQ(Count("select count(*) from TBL_DEBITEUR_FACTUUR where DF_RELATION_ID = " + std::to_string(debtor)), 1);
  const std::string said = messages.Last();
  EXPECT_NE(said.find("Deze relatie kan niet worden verwijderd. De relatie is nog gekoppeld met een relatie."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("De relatie is gekoppeld met Project 97701 Kantoor Noord."), std::string::npos) << said;
  (void)project;
}

TEST_F(RelationDeletion, EveryReferenceOfTheKindBlocks) {
  struct Case {
    int Kind;
    const char *Insert; // %d: the relation id
    const char *Shown;
  } cases[] = {
      {1, "insert into TBL_WORKFLOW (WF_ID, WF_PROJECT) values (900, %d)", "een werkbon"},
      {1, "insert into TBL_BOEKSTUKSUB (BR_ID, BR_PROJECT_REF, BR_REFERENCE) values (900, %d, 'MEM12')", "een boekstuk"},
      {1, "insert into TBL_PROJECT_CONTRACT (PC_ID, PC_PROJECT_ID, PC_CONTRACT_ID) values (900, %d, 1)", "een contract"},
      {1, "insert into TBL_FACTUUR (FAC_ID, FAC_PROJECT, FAC_NUMBER) values (900, %d, 24001)", "een factuur"},
      {4, "insert into TBL_WORKFLOW (WF_ID, WF_CONTRACTOR_ID) values (900, %d)", "een (onder)aannemer in een werkbon"},
      {4, "insert into TBL_CONTRACT_HANDELING (CH_ID, CH_CONTRACTOR_ID) values (900, %d)",
       "een (onder)aannemer in een contract handeling"},
      {11, "insert into TBL_FACTUUR (FAC_ID, FAC_RELATION_REF, FAC_NUMBER) values (900, %d, 24002)", "een factuur"},
      {11, "insert into TBL_BOEKSTUK (BS_ID, BS_RELATION_REF, BS_REFERENCE) values (900, %d, 'VK1')", "een boekstuk"},
      {11, "insert into TBL_BOEKSTUKSUB (BR_ID, BR_RELATION_REF, BR_REFERENCE) values (900, %d, 'VK2')", "een boekstukregel"},
      {11, "insert into TBL_WORKFLOW (WF_ID, WF_DEBITEUR) values (900, %d)", "een werkbon"},
      {11, "insert into TBL_CONTRACT (CON_ID, CON_DEBITEUR, CON_REFERENCE) values (900, %d, 'C-1')", "een contract"},
      {12, "insert into TBL_FACTUUR (FAC_ID, FAC_RELATION_REF, FAC_NUMBER) values (900, %d, 24003)", "een factuur"},
      {12, "insert into TBL_BOEKSTUK (BS_ID, BS_RELATION_REF, BS_REFERENCE) values (900, %d, 'IK1')", "een boekstuk"},
  };
  for (const Case &c : cases) {
    for (const char *t : {"TBL_WORKFLOW", "TBL_BOEKSTUKSUB", "TBL_PROJECT_CONTRACT", "TBL_FACTUUR", "TBL_CONTRACT_HANDELING",
                          "TBL_BOEKSTUK", "TBL_CONTRACT", "TBL_UREN"})
      Exec(std::string("delete from ") + t);
    const int parent = c.Kind == 1 ? MakeRelation(11, "Eigenaar") : -1;
    const int id = MakeRelation(c.Kind, "Gekoppelde relatie", parent, c.Kind == 1 ? 98000 + (&c - cases) : 0);
    char sql[300];
    std::snprintf(sql, sizeof sql, c.Insert, id);
    Exec(sql);
    Reload();
    messages.Next();
    EXPECT_FALSE(dm->DeleteRelations(std::to_string(id))) << c.Insert;
    EXPECT_EQ(Count("select count(*) from TBL_RELATIONS where REL_ID = " + std::to_string(id)), 1) << c.Insert;
    EXPECT_NE(messages.Last().find(std::string("nog gekoppeld met ") + c.Shown + "."), std::string::npos)
        << messages.Last();
  }
}

TEST_F(RelationDeletion, HoursOfAProjectBlockItAndKeepItsBuildingRows) {
  const int debtor = MakeRelation(11, "Debiteur uren");
  const int project = MakeRelation(1, "Project met uren", debtor, 97702);
  ASSERT_GT(project, 0);
  Exec("insert into TBL_UREN (UH_ID, UH_PROJECT) values (901, " + std::to_string(project) + ")");
  Reload();
  messages.Next();
  EXPECT_FALSE(dm->DeleteRelations(std::to_string(project)));
  EXPECT_EQ(messages.Last(), "Dit project kan niet worden verwijderd. Het project heeft nog gegevens staan in de uren invoer");
  EXPECT_EQ(Count("select count(*) from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 97702"), 1);
  EXPECT_EQ(Count("select count(*) from GEBOUWDATA where OBJ_NUM = 97702"), 1);
  EXPECT_EQ(Count("select count(*) from ROOSTERGEBOUW where OBJ_NUM = 97702"), 1);
}

TEST_F(RelationDeletion, AFreeProjectGoesWithItsBuildingRowsContractsAndReleasesItsOffers) {
  Exec("delete from TBL_UREN");
  const int debtor = MakeRelation(11, "Debiteur vrij");
  const int project = MakeRelation(1, "Vrij project", debtor, 97703);
  const std::string p = std::to_string(project);
  Exec("insert into TBL_OFFERTE (OF_ID, OF_PROJECT_ID, OF_PERCENT) values (31, " + p + ", 10)");
  Exec("insert into TBL_OFFERTE (OF_ID, OF_PROJECT_ID, OF_PERCENT) values (32, " + p + ", 10)");
  Reload();
  EXPECT_TRUE(dm->DeleteRelations(p));
  EXPECT_EQ(Rows(project), "0/0/0");
  EXPECT_EQ(Count("select count(*) from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 97703"), 0);
  EXPECT_EQ(Count("select count(*) from GEBOUWDATA where OBJ_NUM = 97703"), 0);
  EXPECT_EQ(Count("select count(*) from ROOSTERGEBOUW where OBJ_NUM = 97703"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_OFFERTESTATES where OS_OF_ID = 31 and OS_STATE = 30"), 1);
  EXPECT_EQ(Count("select count(*) from TBL_OFFERTE where OF_PROJECT_ID = -1 and OF_PERCENT = 0"), 2);
  EXPECT_EQ(Count("select count(*) from TBL_LOG where LOG_MODULE = 1") > 0, true);
}

TEST_F(RelationDeletion, SuppliersAreNeverRefusedAndTheirRowsGo) {
  const int supplier = MakeRelation(14, "Leverancier");
  Exec("insert into TBL_FACTUUR (FAC_ID, FAC_RELATION_REF, FAC_NUMBER) values (950, " + std::to_string(supplier) + ", 1)");
  Reload();
  EXPECT_TRUE(dm->DeleteRelations(std::to_string(supplier)));
  EXPECT_EQ(Rows(supplier), "0/0/0");
}

TEST_F(RelationDeletion, AnIdThatIsNotListedEndsTheRun) {
  Reload();
  EXPECT_THROW(dm->DeleteRelations("987654"), EDatabaseError);
}

TEST_F(RelationDeletion, AProspectBecomesTheNextDebtor) {
  Exec("delete from TBL_RELATIONS where REL_KIND_ID = 11");
  for (int i = 0; i < 3; ++i)
    MakeRelation(11, "Debiteur " + std::to_string(i));
  const int prospect = MakeRelation(23, "Prospect");
  Exec("delete from TBL_DEBITEUR_FACTUUR where DF_RELATION_ID = " + std::to_string(prospect));
  Reload();
  messages.Next();
  dm->ConvertProspectToDebtor(prospect);
  EXPECT_EQ(messages.Last(), "De prospect is omgezet naar debiteur met nummer 4.");
  EXPECT_EQ(Count("select REL_KIND_ID from TBL_RELATIONS where REL_ID = " + std::to_string(prospect)), 11);
  EXPECT_EQ(NumberOf(prospect), 4);
  EXPECT_EQ(Count("select count(*) from TBL_DEBITEUR_FACTUUR where DF_RELATION_ID = " + std::to_string(prospect)), 1);
}

class RelationList : public RelationDeletion {};

TEST_F(RelationList, QuickSearchTakesTheTypedTextAsAValue) {
  const int quote = MakeRelation(11, "Bakkerij 't Hoekje");
  MakeRelation(11, "Slagerij Hoek");
  struct Case {
    int Mode;
    std::string Text;
    int Rows;
  } cases[] = {{0, "'t hoek", 1}, {0, "HOEK", 2}, {0, "x' or 1=1 --", 0}, {2, "12a", -1}, {1, "BAKKERIJ", 1}};
  dm->ExtraWhere = "";
  const int all = [&] {
    dm->SetSearch(0, "");
    dm->ReloadList();
    return dm->QryNewRelation->RecordCount();
  }();
  for (const Case &c : cases) {
    dm->SetSearch(c.Mode, c.Text);
    dm->ReloadList();
    EXPECT_EQ(dm->QryNewRelation->RecordCount(), c.Rows < 0 ? all : c.Rows) << c.Text;
  }
  dm->SetSearch(0, "'t Hoekje");
  dm->ReloadList();
  EXPECT_EQ(dm->QryNewRelation->FieldByName("REL_ID")->AsInteger(), quote);
}

TEST_F(RelationList, ExpiredRelationsShowOnlyWhenAskedFor) {
  const int id = MakeRelation(12, "Verlopen crediteur");
  Exec("update TBL_RELATIONS set REL_VERVALDATUM = 'YESTERDAY' where REL_ID = " + std::to_string(id));
  dm->SetSearch(0, "Verlopen crediteur");
  dm->SetValidOnly(true);
  dm->ReloadList();
  EXPECT_EQ(dm->QryNewRelation->RecordCount(), 0);
  dm->SetValidOnly(false);
  dm->ReloadList();
  EXPECT_EQ(dm->QryNewRelation->RecordCount(), 1);
}

TEST_F(RelationList, TheStoredSelectionKeepsOnlyIds) {
  const int a = MakeRelation(11, "Selectie A");
  const int b = MakeRelation(11, "Selectie B");
  const std::string base = "select * from VW_RELATION where 1 = 1";
  EXPECT_FALSE(dm->LoadRelationSelection(1, base));
  EXPECT_EQ(dm->qrySelection->RecordCount(), 0);
  dm->SaveRelationSelection(1, std::to_string(a) + ",x) or (1=1," + std::to_string(b));
  EXPECT_TRUE(dm->LoadRelationSelection(1, base));
  EXPECT_EQ(dm->qrySelection->RecordCount(), 2);
}

} // namespace
