// Keys in blocks and the next-key routines.

#include <gtest/gtest.h>

#include "db/BulkGenerator.h"
#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"

class KeyGenerators : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create generator GN_BULK");
    Exec("create table T_BULK (B_ID integer not null primary key)");
  }
};

TEST_F(KeyGenerators, BlocksCostOneServerCall) {
  Exec("set generator GN_BULK to 100");
  TBulkGenerator g(nullptr, "Quorvanel", "GN_BULK", "", "");
  g.SetBulkAantal(10);
  std::vector<int64_t> keys;
  for (int i = 0; i < 10; ++i)
    keys.push_back(g.id());
  EXPECT_EQ(keys.front(), 101);
  EXPECT_EQ(keys.back(), 110);
  EXPECT_EQ(g.ServerCalls(), 1);
  EXPECT_EQ(g.id(), 111);
  EXPECT_EQ(g.ServerCalls(), 2);
  TBulkGenerator single(nullptr, "Quorvanel", "GN_BULK", "", "");
  single.id();
  single.id();
  EXPECT_EQ(single.ServerCalls(), 2);
}

TEST_F(KeyGenerators, SyncCreatesAMissingGenerator) {
  Exec("insert into T_BULK values (57)");
  TBulkGenerator g(nullptr, "Quorvanel", "GN_NEW_ONE", "B_ID", "T_BULK");
  EXPECT_EQ(g.id(), 58);
  EXPECT_TRUE(GeneratorExists("GN_NEW_ONE"));
}

TEST_F(KeyGenerators, NextIdAndCreate) {
  CreateGeneratorGN("Quorvanel", "MADE");
  EXPECT_EQ(GetNextId(0, "Quorvanel", "GN_MADE"), 1);
  EXPECT_EQ(GetNextId(0, "Quorvanel", "GN_MADE"), 2);
  EXPECT_EQ(GetNextId(5, "Quorvanel", "GN_MADE"), -1);
  InitPlanningHorizon(2024);
  EXPECT_EQ(PlanningHorizonDate, EncodeDate(2025, 12, 31));
}
