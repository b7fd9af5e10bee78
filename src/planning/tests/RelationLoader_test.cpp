// The projects joined in memory with their debtor, region and district.
#include <gtest/gtest.h>

#include "db/testing/AdministrationFixture.h"
#include "planning/DM_MEMRelatieloader.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"

namespace {

class RelationLoader : public tl::test::TAdministrationFixture {};

TEST_F(RelationLoader, JoinsProjectsWithDebtorRegionAndDistrict) {
  Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME) values (8801, 88, 'Debiteur Noord')");
  Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID) values (8801, 8801, 11)");
  Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME) values (8802, 8802, 'Crediteur')");
  Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID) values (8802, 8802, 12)");
  Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME) values (8803, 881, 'Kantoor Noord')");
  Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID, REL_PARENT_ID) values (8803, 8803, 1, 8801)");
  Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME) values (8804, 882, 'Loods')");
  Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID, REL_PARENT_ID) values (8804, 8804, 1, 8802)");
  Exec("insert into TBL_RAYONS (RA_ID, RA_NAAM) values (61, 'Rayon Noord')");
  Exec("insert into TBL_DISTRICTEN (DIS_ID, DIS_NAAM) values (62, 'District Eem')");
  Exec("insert into TBL_GEBOUW_NAW (GB_GEBOUWNUMMER, GB_NAAM, GB_RAYONKODE, GB_DISTRICT) values (881, 'Kantoor Noord', 61, 62)");
  Exec("insert into TBL_GEBOUW_NAW (GB_GEBOUWNUMMER, GB_NAAM, GB_RAYONKODE, GB_DISTRICT) values (882, 'Loods', 99, null)");
  auto dm = TDMQuorvanel::Make<TDMMEMRelatieloader>();
  int steps = 0;
  dm->OnLoadStep = [&steps](TDataSet *) { ++steps; };
  dm->LoadAll();
  TkbmMemTable *r = dm->kbmRelatie;
  ASSERT_TRUE(r->Locate("REL_ID", Variant(8803)));
  EXPECT_EQ(r->FieldByName("DEBNR")->AsInteger(), 88);
  EXPECT_EQ(r->FieldByName("DEBNAAM")->AsString(), "Debiteur Noord");
  EXPECT_EQ(r->FieldByName("RAYONNAAM")->AsString(), "Rayon Noord");
  EXPECT_EQ(r->FieldByName("DistrictName")->AsString(), "District Eem");
  ASSERT_TRUE(r->Locate("REL_ID", Variant(8804)));
  EXPECT_TRUE(r->FieldByName("DEBNR")->IsNull()) << "a project under a creditor has no debtor";
  EXPECT_TRUE(r->FieldByName("RAYONNAAM")->IsNull()) << "an unknown region stays empty";
  EXPECT_EQ(steps, r->RecordCount());
  auto quiet = TDMQuorvanel::Make<TDMMEMRelatieloader>();
  quiet->LoadAll(); // without events the load runs silently
  EXPECT_EQ(quiet->kbmRelatie->RecordCount(), r->RecordCount());
}

} // namespace
