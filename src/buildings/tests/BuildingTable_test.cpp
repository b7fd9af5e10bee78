#include <gtest/gtest.h>

#include "buildings/DM_gebouw.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/DB.h"

namespace {

class BuildingTable : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    for (const char *t : {"TBL_RELATIONS", "TBL_CONTACTS", "TBL_ADRES_CONTACT", "TBL_ADR_CITY", "TBL_GEBOUW_NAW"})
      Exec(std::string("delete from ") + t);
    Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME) values (1, 101, 'Kantoor met adres')");
    Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID) values (1, 1, 1)");
    Exec("insert into TBL_ADRES_CONTACT (AC_AW_ID, AC_NAME_ID, AC_KIND_ID) values (1, 1, 1)");
    Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET, AW_CITY) values (1, 'Stationsplein', 'AMERSFOORT')");
    Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME) values (2, 102, 'School zonder adres')");
    Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID) values (2, 2, 1)");
    Exec("insert into TBL_GEBOUW_NAW (GB_GEBOUWNUMMER, GB_NAAM, GB_RAYONKODE, GB_DISTRICT) values (101, 'Kantoor', -1, -1)");
    Exec("insert into TBL_GEBOUW_NAW (GB_GEBOUWNUMMER, GB_NAAM, GB_RAYONKODE) values (102, 'School', null)");
  }
};

TEST_F(BuildingTable, TheProjectListHoldsProjectsWithAndWithoutAddress) {
  TDM_gebouw dm;
  dm.OpenProjectList();
  TDataSet *q = dm.Qry_Gebouw_Naw;
  ASSERT_EQ(q->RecordCount(), 2);
  ASSERT_TRUE(q->Locate("GB_GEBOUWNUMMER", Variant(101)));
  EXPECT_EQ(q->FieldByName("Straatnaam")->AsString(), "Stationsplein");
  EXPECT_TRUE(q->FieldByName("RayonOmschrijving")->IsNull()) << "region -1 has no description";
  ASSERT_TRUE(q->Locate("GB_GEBOUWNUMMER", Variant(102)));
  EXPECT_EQ(q->FieldByName("Straatnaam")->AsString(), "");
  EXPECT_TRUE(q->FieldByName("DistrictOmschrijving")->IsNull());
  dm.CloseProjectList();
  EXPECT_FALSE(q->Active());
}

TEST_F(BuildingTable, AnUpdateStampsTheChangeAndKeepsTheProjectTypeWithTheBuildingType) {
  Exec("update TBL_GEBOUW_NAW set GB_BUILDINGTYPE = 4 where GB_GEBOUWNUMMER = 101");
  EXPECT_EQ(Scalar("select GB_PROJECT_TYPE from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 101").AsInteger(), 4);
  EXPECT_FALSE(Scalar("select GB_DATE_MODIFIED from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 101").IsNull());
  EXPECT_TRUE(Scalar("select GB_DATE_MODIFIED from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 102").IsNull());
}

TEST_F(BuildingTable, ACancelledSelectionLeavesTheRowAndAnswersMinusOne) {
  TDM_gebouw dm;
  Exec("insert into TBL_RAYONS (RA_ID, RA_NAAM) values (7, 'Noord')");
  dm.Qry_Rayon->Open();
  const auto installed = TDM_gebouw::SelectDescriptionHook;
  TDM_gebouw::SelectDescriptionHook = [](const std::string &, std::string &) { return false; };
  EXPECT_EQ(dm.SelectIntoField("DIS", dm.Qry_Rayon, "RA_DISTRICT").AsInteger(), -1);
  EXPECT_FALSE(dm.Qry_Rayon->IsEditing());
  TDM_gebouw::SelectDescriptionHook = [](const std::string &name, std::string &value) {
    value = name == "DIS" ? "3" : "";
    return true;
  };
  EXPECT_EQ(dm.SelectIntoField("DIS", dm.Qry_Rayon, "RA_DISTRICT").AsString(), "3");
  EXPECT_EQ(Scalar("select RA_DISTRICT from TBL_RAYONS where RA_ID = 7").AsInteger(), 3);
  TDM_gebouw::SelectDescriptionHook = installed;
}

} // namespace
