#include <gtest/gtest.h>

#include "BuildingsFixture.h"
#include "buildings/DM_ProjectSpaces.h"
#include "buildings/Frm_BuildingTypes.h"
#include "buildings/Frm_ProjectSpaces.h"
#include "buildings/Frm_TypeDEspaces.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using tl::test::Click;

class ProjectSpaces : public tl::test::TBuildingsFixture {
protected:
  void SetUp() override {
    TBuildingsFixture::SetUp();
    for (const char *t : {"TBL_RUIMTES_DEFINITION", "TBL_RUIMTESJABLOON", "TBL_PROJECT_ELEMENTEN", "TBL_DAZ_DEFINITION",
                          "TBL_RUIMTESOORT"})
      Exec(std::string("delete from ") + t);
    Exec("delete from TBL_DESCRIPTIONS where DS_GROUP = 'BDT'");
    Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('BDT', 4, 'Kantoorgebouw')");
    Exec("insert into TBL_RUIMTESOORT (RS_ID, RS_NAAM, RS_BUILDINGTYPE) values (1, 'Verdieping', null)");
    Exec("insert into TBL_RUIMTESOORT (RS_ID, RS_NAAM, RS_BUILDINGTYPE) values (2, 'Kantoorruimte', 4)");
    Relation(1, 11, 1, "Debiteur");
    Project(10, 101, "Kantoor A", 1);
    Project(11, 102, "Kantoor B", 1);
    dm = TDMQuorvanel::Make<TDMProjectSpaces>();
    floor = dm->InsertSpace(0, "Eerste verdieping", 1, "V1", 0, 10, "Boven", 1);
    roomA = dm->InsertSpace(floor, "Kamer 1.01", 1, "K101", 0, 10, "Boven", 2);
    roomB = dm->InsertSpace(floor, "Kamer 1.02", 1, "K102", 0, 10, "Boven", 2);
    closet = dm->InsertSpace(roomB, "Kast", 2, "K102a", 0, 10, "", 2);
  }
  // The tree of a project or template as lines "depth:name/kind/grouping/code/level", in tree order.
  std::vector<std::string> Tree(int project, int type) {
    std::vector<std::string> lines;
    auto q = NewQuery();
    q->SQL()->SetText("select RM_ID from TBL_RUIMTES_DEFINITION where RM_PROJECT = " + std::to_string(project) +
                      " and RM_PROJECTTYPE = " + std::to_string(type) +
                      " and RM_PARENT not in (select RM_ID from TBL_RUIMTES_DEFINITION where RM_PROJECT = " +
                      std::to_string(project) + " and RM_PROJECTTYPE = " + std::to_string(type) + ") order by RM_ID");
    q->Open();
    std::vector<int> roots;
    for (; !q->Eof(); q->Next())
      roots.push_back(q->FieldByName("RM_ID")->AsInteger());
    for (int root : roots)
      for (int id : TDMProjectSpaces::Subtree(root))
        lines.push_back(Scalar("select RM_NAAM || '/' || RM_RUIMTEKIND || '/' || coalesce(RM_GROUPING, '') || '/' || "
                               "coalesce(RM_CODE, '') || '/' || cast(RM_LEVEL as integer) from TBL_RUIMTES_DEFINITION "
                               "where RM_ID = " + std::to_string(id))
                            .AsString());
    return lines;
  }
  TDMQuorvanel::Ptr<TDMProjectSpaces> dm;
  int floor = 0, roomA = 0, roomB = 0, closet = 0;
};

TEST_F(ProjectSpaces, ASubtreeSavedAsTemplateIsInsertedIntoAnotherProjectAsItWas) {
  const std::vector<std::string> original = Tree(10, 0);
  ASSERT_EQ(original.size(), 4u);
  const int templateId = dm->SaveAsTemplate(floor, "Verdieping met kamers");
  EXPECT_EQ(Tree(templateId, 1), original);
  const int templateRoot = Count("select min(RM_ID) from TBL_RUIMTES_DEFINITION where RM_PROJECTTYPE = 1");
  dm->InsertTemplate(templateRoot, 0, 11);
  EXPECT_EQ(Tree(11, 0), original);
  EXPECT_EQ(TDMProjectSpaces::BuildingTypeOf(11), 4) << "the type of the last copied kind";
  EXPECT_EQ(Tree(10, 0), original) << "the source project is untouched";
}

TEST_F(ProjectSpaces, DeletingASpaceTakesItsSubtreeButLeavesTheElements) {
  const int element = dm->InsertElement(closet);
  dm->DeleteSpace(roomB);
  EXPECT_EQ(Tree(10, 0), (std::vector<std::string>{"Eerste verdieping/1/Boven/V1/1", "Kamer 1.01/2/Boven/K101/1"}));
  EXPECT_EQ(Count("select count(*) from TBL_PROJECT_ELEMENTEN where PE_ID = " + std::to_string(element)), 1);
}

TEST_F(ProjectSpaces, PastingIntoItsOwnSubtreeCopiesOnceAndMovingThereIsRefused) {
  dm->CopySpace(floor, closet, 0, 10);
  EXPECT_EQ(Count("select count(*) from TBL_RUIMTES_DEFINITION where RM_PROJECT = 10"), 8);
  EXPECT_THROW(dm->MoveSpace(floor, roomA), ESpaceTreeError);
  dm->MoveSpace(closet, roomA);
  EXPECT_EQ(Count("select RM_PARENT from TBL_RUIMTES_DEFINITION where RM_ID = " + std::to_string(closet)), roomA);
}

TEST_F(ProjectSpaces, FillAllElementsGivesEverySpaceTheQuestionsOfItsKind) {
  for (int i = 1; i <= 3; ++i)
    Exec("insert into TBL_DAZ_DEFINITION (THD_ID, THD_GROUP_ID, THD_INQUERY_TEXT, THD_WEIGHTING) values (" +
         std::to_string(i) + ", 2, 'Vraag " + std::to_string(i) + "', " + std::to_string(i) + ")");
  dm->FillAllElements(10);
  EXPECT_EQ(Count("select count(*) from TBL_PROJECT_ELEMENTEN where PE_RUIMTE = " + std::to_string(roomA)), 3);
  EXPECT_EQ(Count("select count(*) from TBL_PROJECT_ELEMENTEN where PE_RUIMTE = " + std::to_string(floor)), 1)
      << "a kind without questions gives one element";
  Exec("update TBL_PROJECT_ELEMENTEN set PE_AMOUNT = 5");
  Exec("update TBL_DAZ_DEFINITION set THD_INQUERY_TEXT = 'Vloer schoon?' where THD_ID = 1");
  dm->FillAllElements(10);
  EXPECT_EQ(Count("select count(*) from TBL_PROJECT_ELEMENTEN where PE_RUIMTE = " + std::to_string(roomA)), 3);
  EXPECT_EQ(Count("select max(PE_AMOUNT) from TBL_PROJECT_ELEMENTEN where PE_DAZ_DEF_ID is not null"), 1);
  EXPECT_EQ(Count("select count(*) from TBL_PROJECT_ELEMENTEN where PE_INQUERY_TEXT = 'Vloer schoon?'"), 3);
}

TEST_F(ProjectSpaces, ThroughTheWindowATreeSavedAsTemplateGoesIntoAnotherProject) {
  auto *w = TForm::Create<TfrmProjectSpaces>(Application);
  w->Show();
  w->SetProject(10);
  w->FocusSpace(floor);
  // Cancelling the name writes nothing.
  dialogs.OnModal([](TCustomForm *f) { Click(dynamic_cast<TfrmProjectSpacesTemplate *>(f)->btnCancel); });
  w->actSaveTemplate->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_RUIMTESJABLOON"), 0);
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmProjectSpacesTemplate *>(f);
    tl::test::TypeText(d->edtTemplateName, "Verdieping met kamers");
    Click(d->btnOk);
  });
  w->actSaveTemplate->Execute();
  EXPECT_EQ(Scalar("select RMS_NAME from TBL_RUIMTESJABLOON").AsString(), "Verdieping met kamers");

  w->SetProject(11);
  EXPECT_EQ(w->CurrentSpace(), -1);
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmProjectSpacesTreeTemplates *>(f);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->btnOk->Enabled());
    Click(d->btnOk);
  });
  w->actInsertTemplate->Execute();
  EXPECT_EQ(Tree(11, 0), Tree(10, 0));
  EXPECT_EQ(w->DBCBuildingType->Text(), "Kantoorgebouw");
  // A new child of a space on level 2 opens with level 2.
  const int copiedCloset = Count("select RM_ID from TBL_RUIMTES_DEFINITION where RM_PROJECT = 11 and RM_NAAM = 'Kast'");
  w->FocusSpace(copiedCloset);
  std::string level;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmProjectSpacesDetail *>(f);
    level = d->edtLevel->Text();
    tl::test::TypeText(d->edtRoomName, "Plank");
    Click(d->btnOk);
  });
  Click(w->btnAddChild);
  EXPECT_EQ(level, "2");
  EXPECT_EQ(Count("select count(*) from TBL_RUIMTES_DEFINITION where RM_PARENT = " + std::to_string(copiedCloset)), 1);
  w->Free();
}

TEST_F(ProjectSpaces, ABuildingTypeInUseIsKeptAndAFreeOneGoes) {
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('BDT', 9, 'School')");
  auto *w = TForm::Create<TFrmBuildingTypes>(Application);
  w->Show();
  ASSERT_TRUE(w->ListQuery->Locate("DS_VALUE", Variant(4)));
  NextMessage();
  w->ACtdelitem->Execute();
  EXPECT_NE(LastMessage().find("Can't delete"), std::string::npos) << LastMessage();
  EXPECT_EQ(Count("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'BDT'"), 2);
  // Used only by a building with spaces: kept as well.
  Exec("update TBL_RUIMTESOORT set RS_BUILDINGTYPE = null");
  Exec("update TBL_GEBOUW_NAW set GB_BUILDINGTYPE = 4 where GB_GEBOUWNUMMER = 101");
  EXPECT_TRUE(TFrmBuildingTypes::TypeInUse(4));
  ASSERT_TRUE(w->ListQuery->Locate("DS_VALUE", Variant(9)));
  w->ACtdelitem->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'BDT'"), 1);
  w->Actadditem->Execute();
  EXPECT_EQ(Count("select max(DS_VALUE) from TBL_DESCRIPTIONS where DS_GROUP = 'BDT'"), 5) << "the highest plus one";
  w->Free();
}

TEST_F(ProjectSpaces, KindsKeepTheirQuestionsAndAKindInUseIsKept) {
  auto *w = TForm::Create<TfrmTypeDEspaces>(Application);
  w->Show();
  ASSERT_TRUE(w->DM->qryRuimteSoort->Locate("RS_ID", Variant(2)));
  w->ActiveGrid = w->tvTypeDeSpace;
  w->actNieuw->Execute();
  EXPECT_EQ(Count("select THD_GROUP_ID from TBL_DAZ_DEFINITION"), 2) << "a new question belongs to the current kind";
  w->ActiveGrid = w->tvInquery;
  w->actNieuw->Execute();
  const int type = w->DM->qryInquery->FieldByName("IQ_ID")->AsInteger();
  w->ActiveGrid = w->tvINQUERY_ANSWERS;
  w->actNieuw->Execute();
  EXPECT_EQ(Count("select IA_INQUERY_GROUP from TBL_INQUERY_ANSWERS where IA_INQUERY_GROUP = " + std::to_string(type)), type);
  w->ActiveGrid = w->tvRuimtesoort;
  ASSERT_TRUE(w->DM->qryRuimteSoort->Locate("RS_ID", Variant(2)));
  NextMessage();
  w->actVerwijderen->Execute();
  EXPECT_NE(LastMessage().find("Can't delete"), std::string::npos) << LastMessage();
  EXPECT_EQ(Count("select count(*) from TBL_RUIMTESOORT where RS_ID = 2"), 1);
  Exec("update TBL_RUIMTES_DEFINITION set RM_RUIMTEKIND = 1");
  ASSERT_TRUE(w->DM->qryRuimteSoort->Locate("RS_ID", Variant(2)));
  w->actVerwijderen->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_RUIMTESOORT where RS_ID = 2"), 0);
  w->Free();
}

} // namespace
