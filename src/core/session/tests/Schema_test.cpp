#include <gtest/gtest.h>

#include <filesystem>


#include "db/SchemaRegistry.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/unidac/Uni.h"

// The administration creator runs this folder's scripts after the base scripts.
TEST(SessionSchema, CreatorBuildsTheTablesAndBuiltInRows) {
  std::vector<tl::db::TSchemaScript> scripts = tl::db::SchemaScripts();
  bool listed = false;
  for (const auto &sc : scripts)
    listed = listed || std::string(sc.Area) == "core/session";
  ASSERT_TRUE(listed) << "the creator does not run the session scripts";
  const std::string path = tl::test::TestFolder() + "/creator-session.fdb";
  tl::db::CreateAdministrationFrom(path, scripts, "SYSDBA", "", false);
  TUniConnection c;
  c.SetDatabase(path);
  c.SetUsername("SYSDBA");
  c.SetLoginPrompt(false);
  c.Connect();
  TUniQuery q;
  q.SetConnection(&c);
  auto count = [&](const std::string &sql) {
    q.Close();
    q.SQL()->SetText(sql);
    q.Open();
    return q.Fields()[0]->AsInteger();
  };
  EXPECT_EQ(count("select count(*) from TBL_ACTIVITIES"), 925); // the catalogue, the units, external-user and script commands
  EXPECT_EQ(count("select count(*) from TBL_USERS where US_ID = 1 and US_IDENT = 'SYSDBA' and US_PASSWORD is null"), 1);
  EXPECT_EQ(count("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'PDM'"), 12);
  EXPECT_EQ(count("select count(*) from TBL_QUORVANEL"), 1);
  c.Disconnect();
  std::filesystem::remove(path);
}
