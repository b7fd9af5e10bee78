// The administration data of the free fields: the item tree of a record, the administration
// tree, the lists and the checks, on a fresh administration.

#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "ui/freefields/DM_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/un_FreeFields.h"
#include "FreeFieldsTestData.h"

using tl::test::TAdministrationFixture;

namespace {

class FreeFieldsAdmin : public TAdministrationFixture {
protected:
  void SetUp() override {
    tl::test::ClearFreeFields();
    FDM = TDMQuorvanel::Make<TdmVrijeVeldenEnSchermenBeheer>();
  }
  // The item tree as lines: "group" for a top node, "  field=value" for a field node.
  std::vector<std::string> Tree(int type, int origin, int master) {
    FDM->BuildItemTree(type, origin, master);
    std::vector<std::string> out;
    auto *t = FDM->kbmFreeFieldAtItem;
    for (t->First(); !t->Eof(); t->Next()) {
      if (t->FieldByName("ParentID")->AsInteger() == -1)
        out.push_back(t->FieldByName("Omschrijving")->AsString());
      else
        out.push_back("  " + t->FieldByName("Omschrijving")->AsString() + "=" + t->FieldByName("Value")->AsString());
    }
    return out;
  }
  TDMQuorvanel::Ptr<TdmVrijeVeldenEnSchermenBeheer> FDM;
};

using Lines = std::vector<std::string>;

TEST_F(FreeFieldsAdmin, ARecordWithoutValuesShowsItsStandardGroupsAndTheOneStandardRecordGroupEmpty) {
  const int code = tl::test::NewField("Code", ffkText), ok = tl::test::NewField("Gekeurd", ffkBoolean);
  const int key = tl::test::NewField("Sleutel", ffkText), extra = tl::test::NewField("Extra", ffkText);
  const int std1 = tl::test::NewGroup("Algemeen", {code, ok});
  const int opt = tl::test::NewGroup("Aanvullend", {extra});
  const int rec = tl::test::NewGroup("Sleutels", {key}, true);
  TFreeFieldGroupOrigin o;
  o.SaveCombination(tl::test::Ids({std1, opt, rec}), 1, 2, "T,F,T");

  EXPECT_EQ((Lines{"Algemeen", "  Code=", "  Gekeurd=", "Sleutels", "  Sleutel="}), Tree(2, 1, 100));
  // Another origin with the same type number has nothing attached.
  EXPECT_TRUE(Tree(2, 2, 100).empty());
}

TEST_F(FreeFieldsAdmin, OptionalGroupsAndRecordsShowAsTheRecordHasValues) {
  const int code = tl::test::NewField("Code", ffkText), ok = tl::test::NewField("Gekeurd", ffkBoolean);
  const int a = tl::test::NewField("A", ffkText), b = tl::test::NewField("B", ffkText);
  const int key = tl::test::NewField("Sleutel", ffkText), note = tl::test::NewField("Notitie", ffkMemo);
  const int std1 = tl::test::NewGroup("Algemeen", {code, ok});
  const int opt = tl::test::NewGroup("Aanvullend", {a, b});
  const int rec = tl::test::NewGroup("Sleutels", {key, note}, true);
  TFreeFieldGroupOrigin o;
  o.SaveCombination(tl::test::Ids({std1, opt, rec}), 1, 2, "T,F,F");
  tl::test::NewValue(ok, 100, "T");
  tl::test::NewValue(b, 100, "beta");
  for (int r = 1; r <= 3; ++r) tl::test::NewValue(key, 100, "S" + std::to_string(r), r);
  TFreeFieldValue memo;
  memo.FieldId = note;
  memo.Master = 100;
  memo.InMemo = true;
  memo.MemoLines.SetText("   ");
  memo.GroupNumber = 2;
  memo.Insert();

  EXPECT_EQ((Lines{"Algemeen", "  Code=", "  Gekeurd=Waar", "Aanvullend", "  B=beta", "Sleutels", "  Sleutel=S1",
                   "  Notitie=", "Sleutels", "  Sleutel=S2", "  Notitie=", "Sleutels", "  Sleutel=S3", "  Notitie="}),
            Tree(2, 1, 100));
  // The optional group is not shown at a record without values in it.
  EXPECT_EQ((Lines{"Algemeen", "  Code=", "  Gekeurd="}), Tree(2, 1, 101));
  // Field nodes carry the value id and the record number; node numbers start at 2.
  FDM->BuildItemTree(2, 1, 100);
  auto *t = FDM->kbmFreeFieldAtItem;
  t->First();
  EXPECT_EQ(2, t->FieldByName("RecId")->AsInteger());
  ASSERT_TRUE(t->Locate("Value", "S2"));
  EXPECT_EQ(2, t->FieldByName("Group")->AsInteger());
  EXPECT_GT(t->FieldByName("ValueID")->AsInteger(), 0);
  EXPECT_EQ(ffkText, t->FieldByName("KindID")->AsInteger());
  // The statements edited on the way are as they were.
  EXPECT_EQ(std::string::npos, UpperCase(FDM->qryFreeFieldAtItemTreeField->SQL()->Text()).find("INNER JOIN"));
  EXPECT_NE(std::string::npos, FDM->qryIsStandardIsRecord->SQL()->Text().find("FFV_Value is not null"));
}

TEST_F(FreeFieldsAdmin, ChoicesAndRecordNumbersAreListedInOrder) {
  const int lookup = tl::test::NewField("Regio", ffkLookup);
  tl::test::NewChoice(lookup, "Noord", "");
  tl::test::NewChoice(lookup, "Zuid", "onder de rivieren");
  EXPECT_EQ("Noord\nZuid\n", FDM->StandardValueTexts(lookup));
  EXPECT_EQ(" \nonder de rivieren\n", FDM->StandardValueRemarks(lookup));
  EXPECT_FALSE(FDM->FieldHasValues(lookup));

  const int key = tl::test::NewField("Sleutel", ffkText), other = tl::test::NewField("Los", ffkText);
  const int rec = tl::test::NewGroup("Sleutels", {key}, true);
  EXPECT_EQ(0, FDM->MaxRecordNumber(100, rec));
  tl::test::NewValue(key, 100, "S1", 1);
  tl::test::NewValue(key, 100, "S2", 2);
  tl::test::NewValue(other, 100, "los", 2);
  EXPECT_EQ(2, FDM->MaxRecordNumber(100, rec));
  EXPECT_TRUE(FDM->FieldHasValues(key));
  // Deleting record 2 of the group leaves the other field's value with the same number alone.
  FDM->DeleteGroupRecord(100, rec, 2);
  EXPECT_EQ(1, FDM->MaxRecordNumber(100, rec));
  EXPECT_EQ(1, Scalar("select count(*) from TBL_FREEFIELDVALUE where FFV_FREEFIELD_ID = " + std::to_string(other)).AsInteger());

  EXPECT_FALSE(FDM->AttachmentsExist(1, 2));
  TFreeFieldGroupOrigin o;
  o.SaveCombination(std::to_string(rec), 1, 2, "T");
  EXPECT_TRUE(FDM->AttachmentsExist(1, 2));
  EXPECT_EQ(std::to_string(key), FDM->FieldIdsAtType(2));
  EXPECT_EQ(std::to_string(rec), FDM->GroupIdsAtType(2));
}

TEST_F(FreeFieldsAdmin, MasterListsComeFromDescriptionGroupsAndStoredSelections) {
  Exec("delete from TBL_DESC_GROUP");
  Exec("delete from TBL_SELECTIONS");
  Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT, DG_GROUP_NAME) values (1, 'KLR', 'Kleuren')");
  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9001, 'KLR', 1, 'Rood')");
  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9002, 'KLR', 2, 'Groen')");
  Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_REFERENCE, SEL_HEADERQUERY) values (1, 'PROJ', 'Projecten')");
  Exec("insert into TBL_SELECTIONS (SEL_ID, SEL_REFERENCE, SEL_HEADERQUERY) values (2, 'XYZ', 'Niet toegestaan')");
  EXPECT_EQ("Kleuren\nProjecten\n", FDM->MasterListNames());
  EXPECT_EQ("KLR", FDM->MasterListIdent("Kleuren"));
  EXPECT_EQ("PROJ", FDM->MasterListIdent("Projecten"));
  EXPECT_EQ("", FDM->MasterListIdent("Onbekend"));
  EXPECT_EQ("Kleuren", FDM->MasterListName("KLR"));
  EXPECT_EQ("Rood\nGroen\n", FDM->MasterListValues("KLR"));
  Exec("delete from TBL_DESCRIPTIONS where DS_ID in (9001, 9002)");
}

TEST_F(FreeFieldsAdmin, TheAdministrationTreeNamesOriginsAndTypesFromTheDescriptions) {
  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_FIELDNAME) "
       "values (9101, 'FFC', 2, 'Contracten', 'CGRP')");
  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (9102, 'CGRP', 7, 'Glasbewassing')");
  const int f = tl::test::NewField("Ladder", ffkDocument);
  const int g = tl::test::NewGroup("Materiaal", {f});
  TFreeFieldGroupOrigin o;
  o.SaveCombination(std::to_string(g), 2, 7, "T");
  // An attachment whose type has no description stays out of the tree.
  const int g2 = tl::test::NewGroup("Zonder naam", {});
  TFreeFieldGroupOrigin o2;
  o2.SaveCombination(std::to_string(g2), 2, 8, "T");

  FDM->BuildAdminTree();
  std::vector<std::string> rows;
  auto *t = FDM->kbmTreeView;
  for (t->First(); !t->Eof(); t->Next())
    rows.push_back(t->FieldByName("RecId")->AsString() + ":" + t->FieldByName("ParentID")->AsString() + ":" +
                   t->FieldByName("Omschrijving")->AsString() + ":" + t->FieldByName("Type")->AsString());
  EXPECT_EQ((Lines{"2:-1:Glasbewassing:Contracten", "3:2:Materiaal:Veldgroep", "4:3:Ladder:Document"}), rows);
  Exec("delete from TBL_DESCRIPTIONS where DS_ID in (9101, 9102)");
}

} // namespace
