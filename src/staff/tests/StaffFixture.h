#pragma once
// A fresh administration with a logged-on session for the staff tests: the wage periods of the
// year, an employer of a chosen country, and a ready employee record.

#include <string>

#include "core/session/tests/SessionFixture.h"
#include "db/DbTransaction.h"
#include "db/un_SharedRoutinesDb.h"
#include "platform/vcl/TestKit.h"
#include "staff/DM_PersoneelsRegistratie.h"
#include "RelationsFixture.h"

namespace tl::test {

class TStaffFixture : public TSessionFixture {
public:
  static void SetUpTestSuite() {
    TSessionFixture::SetUpTestSuite();
    tl::db::SetAdministrationYearSource([] { return 2023; });
    // Twelve monthly wage periods of 2023; the key is the number.
    for (int m = 1; m <= 12; ++m) {
      const TDateTime b = EncodeDate(2023, m, 1), e = EncodeDate(2023, m, DaysInAMonth(2023, m));
      auto q = NewQuery();
      q->SQL()->SetText("insert into TBL_WAGE_PERIODS (WP_ID, WP_NR, WP_LOWER_BOUND, WP_UPPER_BOUND) "
                        "values (:N, :N, :B, :E)");
      q->ParamByName("N")->SetValue(m);
      q->ParamByName("B")->SetValue(Variant::FromDate(b));
      q->ParamByName("E")->SetValue(Variant::FromDate(e));
      q->ExecSQL();
    }
    Exec("update or insert into TBL_RAYONS (RA_ID, RA_NAAM) values (1, 'Noord') matching (RA_ID)");
    Exec("update or insert into TBL_RAYONS (RA_ID, RA_NAAM) values (2, 'Zuid') matching (RA_ID)");
    Exec("delete from TBL_WERKGEVER_NAW");
    Exec("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM, WG_KODE_LAND) values (1, 'Glansrijk Schoonmaak BV', 'NL')");
  }

protected:
  void SetUp() override {
    LogOnSession(1);
    TdmPersoneelsRegistratie::FailInsertInto.clear();
  }
  void TearDown() override {
    TdmPersoneelsRegistratie::FailInsertInto.clear();
    TSessionFixture::TearDown();
  }
  static void SetCountry(const std::string &country) {
    Exec("update TBL_WERKGEVER_NAW set WG_KODE_LAND = '" + country + "'");
  }
  // Every window a test does not script fails the test instead of waiting for a user.
  tl::test::ScriptedDialogs Dialogs;
  tl::test::TMessagesSeen Messages{Dialogs};
  static int Count(const std::string &sql) { return Scalar(sql).AsInteger(); }
  // A complete Dutch record as the wizard leaves it.
  static void FillRecord(TdmPersoneelsRegistratie &dm, const std::string &lastName, int number) {
    dm.FEmployeeNumber = number;
    dm.InitNewEmployeeDefaults();
    dm.FFirstName = "Anna";
    dm.FLastName = lastName;
    dm.FListName = lastName + " Anna";
    dm.FInitials = "A.";
    dm.FGender = 1;
    dm.FBirthDate = EncodeDate(1985, 7, 1);
    dm.FFiscalNumber = "111222333";
    dm.FStreet = "Lindenlaan";
    dm.FHouseNumber = "12";
    dm.FHouseNumberSuffix = "b";
    dm.FZipCode = "8011 AB";
    dm.FCity = "ZWOLLE";
    dm.FPhone = "038-4221100";
    dm.FMobile = "06-12345678";
    dm.FEmail = "anna@example.nl";
    dm.FInServiceDate = EncodeDate(2023, 5, 10);
    dm.FFunctionCode = 1;
    dm.FWageGroup = 1;
    dm.FWage = 13.27;
    dm.FRegistrationKind = 1;
    dm.FRegistrationCode = "NX1234567";
    dm.FRegistrationValidUntil = EncodeDate(2030, 1, 1);
    dm.FSalaryBankId = 3;
    dm.FSalaryIban = "NL91ABNA0417164300";
    dm.FContractTypeId = 1;
    dm.FContractStart = dm.FInServiceDate;
    dm.FHoursPerWeek = 24;
  }
  // An employee written through the data module; its REL_ID.
  static int MakeEmployee(const std::string &lastName, int number) {
    auto dm = TDMQuorvanel::Make<TdmPersoneelsRegistratie>();
    FillRecord(*dm, lastName, number);
    EXPECT_TRUE(dm->InsertEmployee());
    return dm->FRelId;
  }
};

} // namespace tl::test
