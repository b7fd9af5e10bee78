// Making a new administration from the schema scripts.

#include <gtest/gtest.h>

#include <filesystem>

#include "db/SchemaRegistry.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/unidac/Uni.h"

namespace {

Variant ScalarOn(const std::string &path, const std::string &sql) {
  TUniConnection c;
  c.SetDatabase(path);
  c.SetUsername("SYSDBA");
  c.Connect();
  TUniQuery q;
  q.SetConnection(&c);
  q.SQL()->SetText(sql);
  q.Open();
  return q.Fields()[0]->Value();
}

} // namespace

TEST(AdministrationCreator, ScriptsAreEmbeddedInOrder) {
  auto scripts = tl::db::SchemaScripts();
  ASSERT_GE(scripts.size(), 2u);
  EXPECT_STREQ(scripts[0].Name, "db/schema/010_base.sql");
  EXPECT_STREQ(scripts[1].Name, "db/schema/020_orgunits.sql");
}

TEST(AdministrationCreator, NewAdministrationHasSchemaAndVersion) {
  std::string path = tl::test::TestFolder() + "/created.fdb";
  tl::db::CreateAdministration(path, "SYSDBA", "", false);
  tl::db::TDatabaseVersion v = tl::db::CurrentDatabaseVersion();
  EXPECT_EQ(ScalarOn(path, "select VER_VERSION * 10000 + VER_SUBVERSION * 100 + VER_BUILD from TBL_VERSION").AsInteger(),
            v.Version * 10000 + v.SubVersion * 100 + v.Build);
  EXPECT_EQ(ScalarOn(path, "select count(*) from ZZZ_BIJSLUITTABEL").AsInteger(), 1);
  EXPECT_EQ(ScalarOn(path, "select mon$sql_dialect from mon$database").AsInteger(), 1);
  EXPECT_EQ(Trim(ScalarOn(path, "select rdb$character_set_name from rdb$database").AsString()), "WIN1252");
  EXPECT_THROW(tl::db::CreateAdministration(path), EDatabaseError);
  EXPECT_FALSE(tl::db::EnsureDemoAdministration(path));
}

TEST(AdministrationCreator, FailingScriptLeavesNoDatabase) {
  std::string path = tl::test::TestFolder() + "/broken.fdb";
  static const char good[] = "create table T_GOOD (X integer);";
  static const char bad[] = "create table T_BAD (X integer);\ninsert into T_NOPE values (1);";
  std::vector<tl::db::TSchemaScript> scripts{{"db", "good.sql", good, sizeof good - 1},
                                             {"db", "bad.sql", bad, sizeof bad - 1}};
  try {
    tl::db::CreateAdministrationFrom(path, scripts, "SYSDBA", "", false);
    FAIL();
  } catch (const EDatabaseError &e) {
    EXPECT_NE(std::string(e.what()).find("bad.sql"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("T_NOPE"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(tl::db::EnsureDemoAdministration(path, false));
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(AdministrationCreator, FreshCopiesAreIndependent) {
  auto a = tl::test::ConnectFreshAdministration("CopyA");
  auto b = tl::test::ConnectFreshAdministration("CopyB");
  a->ExecSQL("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE) values ('A', 1)");
  EXPECT_EQ(FindConnection("copya"), a.get());
  TUniQuery q;
  q.SetConnection(b.get());
  q.SQL()->SetText("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = 'A'");
  q.Open();
  EXPECT_EQ(q.Fields()[0]->AsInteger(), 0);
}
