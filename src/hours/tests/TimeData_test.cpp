// The time-data tables: day data read and written through a real administration, a damaged
// blob read as empty day data and logged, and two users who write the same employee's hours on
// two connections keep both their changes.

#include <gtest/gtest.h>

#include "HourStoreFixture.h"
#include "db/DBUtils.h"
#include "db/SchemaRegistry.h"
#include "db/testing/AdministrationFixture.h"
#include "db/testing/ServerAdministration.h"
#include "hours/HourStoreFormat.h"
#include "hours/TydData.h"
#include "platform/vcl/TestKit.h"

using namespace tl::test;

namespace {


class HourStoreTable : public TAdministrationFixture {
protected:
  void SetUp() override { UseYear2024(); }
  tl::test::ScriptedDialogs dialogs;
  static std::unique_ptr<TUniQvConnection> SecondUser() {
    auto c = std::make_unique<TUniQvConnection>();
    c->SetDatabase(DatabasePath());
    c->SetUsername("SYSDBA");
    c->SetDriverName("INTRBASE");
    c->SetDatabaseName("TweedeGebruiker");
    c->Connect();
    return c;
  }
};

TEST_F(HourStoreTable, DayDataIsWrittenAndReadBack) {
  TTydData tyd(nullptr, DefaultDatabaseName);
  auto d = tyd.ReadDagdata(501);
  EXPECT_FALSE(tyd.Locate(501));
  EXPECT_EQ(d->ReadVersion, -1);
  d->AddHours(Monday, 480, 960, 101, 1, 100, 0, 0, 7, 1);
  tyd.WriteDagdata(*d);
  EXPECT_TRUE(tyd.Locate(501));
  EXPECT_EQ(Scalar("select VERSIE from TYDDATA where OBJ_NUM = 501").AsInteger(), 1);
  auto again = tyd.ReadDagdata(501);
  EXPECT_EQ(again->Days, d->Days);
  again->ClearDays(Monday, Monday);
  tyd.WriteDagdata(*again);
  EXPECT_EQ(Scalar("select VERSIE from TYDDATA where OBJ_NUM = 501").AsInteger(), 2);
  EXPECT_EQ(tyd.ReadDagdata(501)->DayTotal(0, 402, {}), 0);
}

TEST_F(HourStoreTable, ADamagedBlobReadsAsEmptyDayDataAndIsLogged) {
  TTydData tyd(nullptr, DefaultDatabaseName);
  auto d = tyd.ReadDagdata(502);
  d->AddHours(Monday, 480, 960, 101, 1, 100, 0, 0, 7, 1);
  tyd.WriteDagdata(*d);
  std::string bytes = tl::hours::EncodeDagdata(*d);
  for (const std::string &damaged : {bytes.substr(0, bytes.size() - 5), std::string("rommel")}) {
    auto q = NewQuery();
    q->SQL()->SetText("update TYDDATA set DATA = :D where OBJ_NUM = 502");
    q->ParamByName("D")->SetAsBlob(damaged);
    q->ExecSQL();
    auto read = tyd.ReadDagdata(502);
    EXPECT_TRUE(read->IsConsistent());
    EXPECT_EQ(read->DayTotal(0, 402, {}), 0);
    EXPECT_EQ(read->Employee, 502);
    ASSERT_FALSE(tl::hours::DamageReports().empty());
    EXPECT_NE(tl::hours::DamageReports().back().find("TYDDATA 502"), std::string::npos);
  }
  // The next write replaces the damaged row with sound day data.
  auto fresh = tyd.ReadDagdata(502);
  fresh->AddHours(Monday, 600, 660, 101, 1, 100, 0, 0, 7, 1);
  tyd.WriteDagdata(*fresh);
  EXPECT_EQ(tyd.ReadDagdata(502)->DayTotal(0, 402, {}), 60);
}

TEST_F(HourStoreTable, TwoUsersWritingOneEmployeeKeepBothChanges) {
  auto second = SecondUser();
  TTydData userA(nullptr, DefaultDatabaseName), userB(nullptr, "TweedeGebruiker");
  {
    auto start = userA.ReadDagdata(503);
    start->AddHours(Monday, 480, 600, 101, 1, 100, 0, 0, 7, 1);
    start->AddHours(Monday + 1, 480, 600, 101, 1, 100, 0, 0, 7, 1);
    userA.WriteDagdata(*start);
  }
  // Both open the employee's hours.
  auto a = userA.ReadDagdata(503);
  auto b = userB.ReadDagdata(503);
  // A adds a morning on Wednesday and changes Monday's block; B adds an afternoon on Monday and
  // clears Tuesday.
  a->AddHours(Monday + 2, 480, 720, 202, 1, 100, 0, 0, 7, 1);
  a->AddHours(Monday, 480, 540, 101, 1, 600, 0, 0, 7, 1);
  b->AddHours(Monday, 780, 900, 101, 1, 100, 0, 0, 7, 1);
  b->ClearDays(Monday + 1, Monday + 1);
  userA.WriteDagdata(*a);
  userB.WriteDagdata(*b);
  EXPECT_EQ(userA.MergeCount, 0);
  EXPECT_EQ(userB.MergeCount, 1);

  auto stored = userA.ReadDagdata(503);
  EXPECT_EQ(stored->MinutesOfKind(6, Monday, Monday, {}), 60);   // A's holiday hour
  EXPECT_EQ(stored->MinutesOfKind(1, Monday, Monday, {}), 60 + 120); // the rest of the morning and B's afternoon
  EXPECT_EQ(stored->DayTotal(Monday + 1, Monday + 1, {}), 0);        // B cleared Tuesday
  EXPECT_EQ(stored->DayTotal(Monday + 2, Monday + 2, {202}), 240);   // A's Wednesday
  EXPECT_EQ(b->Days, stored->Days); // B's object holds what was stored
  EXPECT_EQ(Scalar("select VERSIE from TYDDATA where OBJ_NUM = 503").AsInteger(), 3);
}

TEST_F(HourStoreTable, BuildingDataListsItsEmployees) {
  TTydData tyd(nullptr, DefaultDatabaseName);
  tyd.LinkEmployeeToBuilding(101, 7, true);
  tyd.LinkEmployeeToBuilding(101, 8, true);
  tyd.LinkEmployeeToBuilding(101, 7, false);
  auto g = tyd.ReadGebouwData(101);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Employees, (std::vector<int>{8}));
  Exec("update GEBOUWDATA set DATA = 'kapot' where OBJ_NUM = 101");
  EXPECT_FALSE(tyd.ReadGebouwData(101));
}

TEST_F(HourStoreTable, FunctionsComeFromTheBuildingFunctions) {
  TTydData tyd(nullptr, DefaultDatabaseName);
  dagdata d(504);
  RegisterEmployeeBuildingFunction(DefaultDatabaseName, d, 101, 3);
  RegisterEmployeeBuildingFunction(DefaultDatabaseName, d, 101, 4); // replaces the first
  tyd.LoadEmployeeFunctions(d);
  tyd.LoadProjectFunctions(d);
  EXPECT_EQ(d.EmployeeFunctions, (std::vector<int>{4}));
  EXPECT_EQ(d.ProjectFunctions.at(101), 4);
}

TEST_F(HourStoreTable, SignedOffKeysAndTheirLog) {
  TTydData tyd(nullptr, DefaultDatabaseName);
  Exec("insert into TBL_AFGEMELDE_UREN (AUN_ID, AUN_PERIODE, AUN_WEEK, AUN_WERKNEMERNUMMER, AUN_GEBOUWNUMMER) values "
       "(1, 2, 6, 505, 101)");
  EXPECT_TRUE(tyd.IsSignedOff("2-6-505-101"));
  EXPECT_FALSE(tyd.IsSignedOff("2-6-505-102"));
  tyd.WriteSignOffLog(505, 101, "1", 2, 4);
  tyd.WriteSignOffLog(505, -1, "3", 2, 4, "", "-1");
  EXPECT_EQ(Scalar("select count(*) from TBL_AFGEMELDE_UREN_LOG").AsInteger(), 2);
  EXPECT_EQ(Scalar("select AUL_GEBOUW_ID from TBL_AFGEMELDE_UREN_LOG where AUL_ID = 2").AsString(), "-1");
}

} // namespace

namespace {

// The demo company's hours are stored day data that read back without damage.
TEST(HourDemo, TheDemoHoursReadBackFromTheStore) {
  const std::string path = tl::test::CopyTemplateAdministration("demo");
  tl::db::FillDemoAdministration(path);
  auto c = std::make_unique<TUniQvConnection>();
  c->SetDatabase(path);
  c->SetUsername("SYSDBA");
  c->SetDriverName("INTRBASE");
  c->SetDatabaseName("DemoUren");
  c->Connect();
  const size_t damaged = tl::hours::DamageReports().size();
  TTydData tyd(nullptr, "DemoUren");
  auto jansen = tyd.ReadDagdata(1); // de Vries of the staff demo
  EXPECT_TRUE(jansen->IsConsistent());
  // January 2023 from day 1 (Sunday 1 January): 22 working days of 7 hours, one of them sick.
  EXPECT_EQ(jansen->MinutesOfKindRange(1, 31, 1, 1), 21 * 420);
  EXPECT_EQ(jansen->MinutesOfKindRange(1, 31, 5, 5), 480);
  auto g = tyd.ReadGebouwData(301);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Employees, (std::vector<int>{2}));
  EXPECT_EQ(tl::hours::DamageReports().size(), damaged);
}

} // namespace

namespace {

// Two programs on one administration through a Firebird server write the same employee's
// hours: each keeps what it entered.
TEST(HourStoreServer, TwoProgramsWritingOneEmployeeKeepBothChanges) {
  tl::test::TServerAdministration admin;
  TL_REQUIRE_SERVER(admin);
  UseYear2024();
  auto a = admin.Connect(), b = admin.Connect();
  admin.ActAs(*a);
  TTydData tydA(nullptr, DefaultDatabaseName);
  auto inA = tydA.ReadDagdata(601);
  admin.ActAs(*b);
  TTydData tydB(nullptr, DefaultDatabaseName);
  auto inB = tydB.ReadDagdata(601);
  inA->AddHours(Monday, 480, 720, 101, 1, 100, 0, 0, 7, 1);
  inB->AddHours(Monday, 780, 900, 101, 1, 600, 0, 0, 7, 1);
  admin.ActAs(*a);
  tydA.WriteDagdata(*inA);
  admin.ActAs(*b);
  tydB.WriteDagdata(*inB);
  admin.ActAs(*a);
  auto stored = tydA.ReadDagdata(601);
  EXPECT_EQ(stored->MinutesOfKind(1, Monday, Monday, {}), 240);
  EXPECT_EQ(stored->MinutesOfKind(6, Monday, Monday, {}), 120);
}

} // namespace
