#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/session/dm_AttributeEditor.h"

// The attribute editor's data: groups and their entries in the table the group's type names.
using namespace tl::test;

namespace {

class AttributeEditorData : public TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_DESCRIPTIONS");
    Exec("delete from TBL_STRING_DESCRIPTIONS");
    Exec("delete from TBL_DESC_GROUP");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_GROUP_NAME, DG_TYPE) values (1, 'KLEUR', 'Kleuren', -2)");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_GROUP_NAME, DG_TYPE) values (5, 'TEKST', 'Teksten', -3)");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (1, 'KLEUR', '1', 'Rood')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_PROJECT) values "
         "(2, 'KLEUR', '2', 'Groen', 7)");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (3, 'TEKST', 'x', 'Vreemd')");
    Exec("insert into TBL_STRING_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values "
         "(4, 'TEKST', 'A', 'Alfa')");
    dm = TDMQuorvanel::Make<TDMAttributeEditor>();
    dm->OpenEditor();
  }
  void TearDown() override {
    dm.reset();
    TSessionFixture::TearDown();
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    TDataSet *d = dm->QryDescriptionDetail;
    for (d->First(); !d->Eof(); d->Next()) out.push_back(d->FieldByName("DS_DESCRIPTION")->AsString());
    return out;
  }
  TDMQuorvanel::Ptr<TDMAttributeEditor> dm;
};

TEST_F(AttributeEditorData, EachGroupShowsTheEntriesOfItsOwnTable) {
  ASSERT_TRUE(dm->QryDescription->Locate("DG_IDENT", Variant("TEKST"), 0));
  EXPECT_EQ(dm->EntryTable(), "TBL_STRING_DESCRIPTIONS");
  EXPECT_EQ(Entries(), std::vector<std::string>{"Alfa"});
  ASSERT_TRUE(dm->QryDescription->Locate("DG_IDENT", Variant("KLEUR"), 0));
  EXPECT_EQ(dm->EntryTable(), "TBL_DESCRIPTIONS");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Rood", "Groen"}));
}

TEST_F(AttributeEditorData, AProjectSeesItsOwnEntriesAndThoseOfNoProject) {
  dm.reset();
  dm = TDMQuorvanel::Make<TDMAttributeEditor>();
  dm->ProjectId = 8;
  dm->OpenEditor();
  ASSERT_TRUE(dm->QryDescription->Locate("DG_IDENT", Variant("KLEUR"), 0));
  EXPECT_EQ(Entries(), std::vector<std::string>{"Rood"});
}

TEST_F(AttributeEditorData, ANewGroupIsATextGroupWithTheNextKeyAndTakesEntries) {
  dm->AddGroup();
  EXPECT_EQ(dm->QryDescription->FieldByName("DG_ID")->AsInteger(), 6);
  EXPECT_EQ(dm->QryDescription->FieldByName("DG_TYPE")->AsInteger(), -3);
  dm->QryDescription->Edit();
  dm->QryDescription->FieldByName("DG_IDENT")->SetAsString("NIEUW");
  dm->QryDescription->FieldByName("DG_GROUP_NAME")->SetAsString("Nieuwe groep");
  dm->ApplyEditorUpdates(dm->QryDescription);
  EXPECT_EQ(dm->QryDescription->FieldByName("DG_IDENT")->AsString(), "NIEUW") << "still on the new group";
  dm->AddItem();
  dm->QryDescriptionDetail->Edit();
  dm->QryDescriptionDetail->FieldByName("DS_VALUE")->SetAsString("Z");
  dm->QryDescriptionDetail->FieldByName("DS_DESCRIPTION")->SetAsString("Zeta");
  dm->ApplyEditorUpdates(dm->QryDescriptionDetail);
  EXPECT_EQ(Scalar("select DS_DESCRIPTION from TBL_STRING_DESCRIPTIONS where DS_GROUP = 'NIEUW' and DS_VALUE = 'Z'")
                .AsString(),
            "Zeta");
  EXPECT_EQ(Scalar("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'NIEUW'").AsInteger(), 0);
  EXPECT_EQ(Scalar("select DG_GROUP_NAME from TBL_DESC_GROUP where DG_ID = 6").AsString(), "Nieuwe groep");
}

TEST_F(AttributeEditorData, DeletingAGroupTakesItsEntriesAndNoOthers) {
  ASSERT_TRUE(dm->QryDescription->Locate("DG_IDENT", Variant("TEKST"), 0));
  dm->DeleteGroup();
  EXPECT_EQ(Scalar("select count(*) from TBL_DESC_GROUP where DG_IDENT = 'TEKST'").AsInteger(), 0);
  EXPECT_EQ(Scalar("select count(*) from TBL_STRING_DESCRIPTIONS").AsInteger(), 0);
  EXPECT_EQ(Scalar("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'TEKST'").AsInteger(), 1)
      << "a text group's entries live in the text table only";
  EXPECT_EQ(Scalar("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'KLEUR'").AsInteger(), 2);
}

TEST_F(AttributeEditorData, APictureOfLessThanTwoBytesIsNoPicture) {
  ASSERT_TRUE(dm->QryDescription->Locate("DG_IDENT", Variant("KLEUR"), 0));
  struct Case {
    std::string Bytes;
    bool Stored;
  } cases[] = {{"", false}, {"x", false}, {"xy", true}};
  for (const auto &c : cases) {
    ASSERT_TRUE(dm->QryDescriptionDetail->Locate("DS_ID", Variant(1), 0));
    dm->QryDescriptionDetail->Edit();
    dm->QryDescriptionDetail->FieldByName("DS_IMAGE")->SetAsBytes(c.Bytes);
    dm->ApplyEditorUpdates(dm->QryDescriptionDetail);
    EXPECT_EQ(Scalar("select count(*) from TBL_DESCRIPTIONS where DS_ID = 1 and DS_IMAGE is not null").AsInteger(),
              c.Stored ? 1 : 0)
        << c.Bytes.size();
  }
}

TEST_F(AttributeEditorData, AnotherUsersChangeIsNotOverwritten) {
  ASSERT_TRUE(dm->QryDescription->Locate("DG_IDENT", Variant("KLEUR"), 0));
  ASSERT_TRUE(dm->QryDescriptionDetail->Locate("DS_ID", Variant(1), 0));
  Exec("update TBL_DESCRIPTIONS set DS_DESCRIPTION = 'Karmijn' where DS_ID = 1");
  dm->QryDescriptionDetail->Edit();
  dm->QryDescriptionDetail->FieldByName("DS_DESCRIPTION")->SetAsString("Scharlaken");
  EXPECT_ANY_THROW(dm->ApplyEditorUpdates(dm->QryDescriptionDetail));
  EXPECT_EQ(Scalar("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_ID = 1").AsString(), "Karmijn");
  dm->QryDescriptionDetail->Cancel();
}

} // namespace
