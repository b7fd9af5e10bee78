// The employer's name and export folder and the opening balance of a ledger account.

#include <gtest/gtest.h>

#include "db/MachineConfig.h"
#include "db/un_SharedRoutinesDb.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/rtl/FileUtils.h"

namespace {

class SharedRoutines : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    // The bookings view comes with the bookkeeping schema; the opening balance only needs these
    // columns of it.
    Exec("create table T_BOOKINGS (BR_ID integer not null primary key, BS_PERIODE integer, "
         "BR_GROOTBOEK_REF integer, BR_VALUE numeric(15,2), BR_DC integer)");
    Exec("create view VW_BOEKINGEN as select BR_ID, BS_PERIODE, BR_GROOTBOEK_REF, BR_VALUE, BR_DC "
         "from T_BOOKINGS");
  }
  void TearDown() override {
    tl::db::SetAdministrationYearSource(nullptr);
    ResetMachineConfiguration();
  }
};

} // namespace

TEST_F(SharedRoutines, EmployerNameIsEmptyWithoutRowElseTheFirstRowsName) {
  Exec("delete from TBL_WERKGEVER_NAW");
  EXPECT_EQ(GetEmployerName(), "");
  Exec("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM) values (1, 'Schoonmaak Noord')");
  EXPECT_EQ(GetEmployerName(), "Schoonmaak Noord");
}

TEST_F(SharedRoutines, ExportFolderIsMadeUnderDataFilesFolder) {
  Exec("delete from TBL_WERKGEVER_NAW");
  Exec("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM) values (1, 'Firma')");
  const std::string base = tl::test::TestFolder() + "/files";
  MachineConfiguration().FilesFolder = base;
  EXPECT_EQ(GetEmployerExportFolder(), base + "/Firma/2001/");
  tl::db::SetAdministrationYearSource([] { return 2025; });
  const std::string folder = GetEmployerExportFolder();
  EXPECT_EQ(folder, base + "/Firma/2025/");
  EXPECT_TRUE(DirectoryExists(folder));
}

TEST_F(SharedRoutines, ExportFolderStaysInsideDataFilesFolder) {
  const std::string base = tl::test::TestFolder() + "/files2";
  MachineConfiguration().FilesFolder = base;
  const struct {
    const char *Name, *Part;
  } cases[] = {{"../../etc", ".._.._etc"}, {"..", "_"}, {"a/b\\c", "a_b_c"}};
  for (const auto &c : cases) {
    Exec("delete from TBL_WERKGEVER_NAW");
    Exec(std::string("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM) values (1, '") + c.Name + "')");
    EXPECT_EQ(GetEmployerExportFolder(), base + "/" + c.Part + "/2001/") << c.Name;
  }
  MachineConfiguration().FilesFolder = "";
  EXPECT_THROW(GetEmployerExportFolder(), EInOutError);
}

TEST_F(SharedRoutines, OpeningBalanceSumsSignedPeriodZeroBookings) {
  Exec("delete from T_BOOKINGS");
  Exec("insert into T_BOOKINGS values (1, 0, 8000, 150.25, -1)");
  Exec("insert into T_BOOKINGS values (2, 0, 8000, 50.25, 1)");
  Exec("insert into T_BOOKINGS values (3, 1, 8000, 999, -1)");  // not an opening booking
  Exec("insert into T_BOOKINGS values (4, 0, 1000, 40.10, 1)");
  bool debit = true;
  EXPECT_EQ(GetOpeningBalance(8000, debit), Currency(100));
  EXPECT_FALSE(debit);
  EXPECT_EQ(GetOpeningBalance(1000, debit), Currency(40.10));
  EXPECT_TRUE(debit);
  debit = false;
  EXPECT_EQ(GetOpeningBalance(4711, debit), Currency(0)); // no bookings
  EXPECT_TRUE(debit);
}
