#include <gtest/gtest.h>

#include "BuildingsFixture.h"
#include "buildings/DM_ProjectTypesMaintenance.h"
#include "buildings/Frm_ProjectTypesMaintenance.h"

namespace {

class ProjectTypes : public tl::test::TBuildingsFixture {
protected:
  void SetUp() override {
    TBuildingsFixture::SetUp();
    for (const char *t : {"TBL_DAZ_DEFINITION", "TBL_RUIMTESOORT", "TBL_RUIMTES", "TBL_RUIMTES_DEFINITION"})
      Exec(std::string("delete from ") + t);
    Exec("delete from TBL_DESCRIPTIONS where DS_GROUP = 'PROJ_TYPE'");
    dm = TDMQuorvanel::Make<TdmProjectTypesMaintenance>();
  }
  static std::string KindsOf(int type) {
    return Scalar("select coalesce(list(RS_NAAM || ':' || (select count(*) from TBL_DAZ_DEFINITION where THD_GROUP_ID = "
                  "RS_ID), ','), '') from (select RS_ID, RS_NAAM from TBL_RUIMTESOORT where RS_PROJECTTYPE_ID = " +
                  std::to_string(type) + " order by RS_NAAM)")
        .AsString();
  }
  TDMQuorvanel::Ptr<TdmProjectTypesMaintenance> dm;
};

TEST_F(ProjectTypes, PastingTypesMergesKindsAndQuestionsByNameWithoutDoubling) {
  EXPECT_EQ(dm->NextProjectTypeCode() + 1, 1) << "the first type of an empty group gets code 1";
  ASSERT_TRUE(dm->InsertProjectType(3, "Kantoor", 0));
  ASSERT_TRUE(dm->InsertProjectType(5, "Hotel", 1));
  const int office = dm->InsertSpaceKind("Kantoorruimte", 3, 80);
  dm->InsertDefinition("Vloer schoon", 3, office, -1);
  const int room = dm->InsertSpaceKind("Kantoorruimte", 5, 90);
  dm->InsertDefinition("Vloer schoon", 3, room, -1);
  dm->InsertDefinition("Bed opgemaakt", 2, room, -1);
  const int bath = dm->InsertSpaceKind("Badkamer", 5, 87.456);
  dm->InsertDefinition("Douche schoon", 3, bath, -1);
  dm->PasteProjectTypes(3, {3, 5});
  EXPECT_EQ(KindsOf(3), "Badkamer:1,Kantoorruimte:2");
  EXPECT_EQ(Scalar("select RS_TARGET from TBL_RUIMTESOORT where RS_PROJECTTYPE_ID = 3 and RS_NAAM = 'Badkamer'").AsFloat(),
            87.46);
  dm->PasteProjectTypes(3, {5});
  EXPECT_EQ(KindsOf(3), "Badkamer:1,Kantoorruimte:2") << "a second paste adds nothing";
  dm->PasteSpaceKinds(5, {bath});
  EXPECT_EQ(KindsOf(5), "Badkamer:1,Kantoorruimte:2") << "back into the type it came from: nothing";
}

TEST_F(ProjectTypes, ATypeUsedByABuildingIsKeptAndADeleteTakesItsKindsAlong) {
  dm->InsertProjectType(1, "Kantoor", 0);
  dm->InsertProjectType(2, "School", 2);
  const int kind = dm->InsertSpaceKind("Klaslokaal", 2, 80);
  dm->InsertDefinition("Borden schoon", 1, kind, -1);
  Relation(1, 11, 1, "Debiteur");
  Project(2, 101, "Kantoor", 1);
  Exec("update TBL_GEBOUW_NAW set GB_BUILDINGTYPE = 1 where GB_GEBOUWNUMMER = 101");
  EXPECT_TRUE(dm->ProjectTypeInUse(1));
  EXPECT_FALSE(dm->ProjectTypeInUse(2));
  ASSERT_TRUE(dm->DeleteProjectType(2));
  EXPECT_EQ(Count("select count(*) from TBL_RUIMTESOORT where RS_PROJECTTYPE_ID = 2"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_DAZ_DEFINITION"), 0);
}

TEST_F(ProjectTypes, AKindWhoseSpacesWereInspectedIsInUse) {
  dm->InsertProjectType(1, "Kantoor", 0);
  const int kind = dm->InsertSpaceKind("Kantoorruimte", 1, 80);
  EXPECT_FALSE(dm->SpaceKindInUse(kind));
  Exec("insert into TBL_RUIMTES_DEFINITION (RM_ID, RM_PROJECT, RM_PROJECTTYPE, RM_PARENT, RM_NAAM, RM_RUIMTEKIND) values "
       "(1, 2, 0, 0, 'Kamer', " + std::to_string(kind) + ")");
  Exec("insert into TBL_RUIMTES (RM_ID, RM_DEF_ID, RM_PROJECT, RM_DOCUMENT_ID, RM_SCORE) values (1, 1, 2, 7, 80)");
  EXPECT_TRUE(dm->SpaceKindInUse(kind));
  const int question = dm->InsertDefinition("Vloer", 1, kind, -1);
  EXPECT_FALSE(dm->DefinitionAnswered(question));
  Exec("insert into TBL_DAZ_ELEMENTEN (THE_ID, THE_INQUERYNBR, THE_RUIMTE) values (1, " + std::to_string(question) + ", 1)");
  EXPECT_TRUE(dm->DefinitionAnswered(question));
}

TEST_F(ProjectTypes, TheWindowMakesATypeAKindAndAQuestionAndCopyingTwiceCancels) {
  auto *w = TForm::Create<TFrmProjectTypesMaintenance>(Application);
  w->Show();
  dialogs.AnswerInput(true, "Kantoor");
  w->actNewProjectTypeExecute(w);
  EXPECT_EQ(Scalar("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'PROJ_TYPE' and DS_VALUE = 1").AsString(),
            "Kantoor");
  dialogs.AnswerInput(true, "Kantoorruimte");
  w->actNewSpaceExecute(w);
  dialogs.AnswerInput(true, "Vloer schoon");
  w->actNewElementExecute(w);
  EXPECT_EQ(KindsOf(1), "Kantoorruimte:1");
  w->actCopySpaceExecute(w);
  EXPECT_EQ(w->CopiedKinds.size(), 1u);
  w->actCopySpaceExecute(w);
  EXPECT_TRUE(w->CopiedKinds.empty());
  w->Free();
}

} // namespace
