#include <gtest/gtest.h>

#include "BuildingsFixture.h"
#include "db/SchemaRegistry.h"

namespace {

class BuildingsDemo : public tl::test::TBuildingsFixture {};

TEST_F(BuildingsDemo, TheDemoCompanyShowsItsClassificationGpsPointsAndASpaceTree) {
  const std::string path = tl::test::CopyTemplateAdministration("demo-buildings");
  tl::db::FillDemoAdministration(path);
  TUniQvConnection demo;
  demo.SetDatabaseName("DemoBld");
  demo.SetDatabase(path);
  demo.SetUsername("SYSDBA");
  demo.Connect();
  auto count = [](const std::string &sql) {
    auto q = NewQuery("DemoBld");
    q->SQL()->SetText(sql);
    q->Open();
    return q->Fields()[0]->AsInteger();
  };
  EXPECT_EQ(count("select count(*) from TBL_DISTRICTEN"), 2);
  EXPECT_EQ(count("select count(*) from TBL_RAYONS where RA_DISTRICT is not null"), 2);
  EXPECT_EQ(count("select count(*) from TBL_PROJECT_GROEPEN"), 3);
  EXPECT_EQ(count("select count(*) from VW_PROJECTEN P where exists (select 1 from VW_REL_ADDRESS A where A.REL_ID = "
                  "P.REL_ID and A.AW_LATITUDE is not null)"),
            5);
  EXPECT_EQ(count("select count(*) from TBL_DAZ_DEFINITION where THD_GROUP_ID = 2"), 3);
  EXPECT_EQ(count("select count(*) from TBL_RUIMTES_DEFINITION where RM_PROJECT = 11"), 6);
  EXPECT_EQ(count("select count(*) from TBL_PROJECT_ELEMENTEN where PE_PROJECT = 11"), 12);
  EXPECT_EQ(count("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'BDT'"), 3);
  EXPECT_EQ(count("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'LNK'"), 2);
  EXPECT_EQ(count("select count(*) from TBL_LINK_REL L join VW_RELATION A on A.REL_ID = L.LNK_REL_ID1 join VW_RELATION B "
                  "on B.REL_ID = L.LNK_REL_ID2 where A.REL_KIND_ID = 12 and B.REL_KIND_ID = 11"),
            1);
  demo.Disconnect();
}

} // namespace
