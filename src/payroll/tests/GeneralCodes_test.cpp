// The general code tables: numbering, guards against deleting codes in use, checks before
// posting, and the public holidays in the day table.

#include <gtest/gtest.h>

#include "PayrollMessages.h"
#include "db/testing/AdministrationFixture.h"
#include "payroll/DM_Algemeen.h"
#include "payroll/DM_Berekening.h"
#include "payroll/un_Periodes.h"
#include "platform/rtl/DateUtils.h"

namespace {

class GeneralCodes : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override { ResetPeriodState(5); }
  void TearDown() override { ResetPeriodState(0); }
};

TEST_F(GeneralCodes, NationalHolidaysMarkedWithinTheDayTable) {
  // A calendar layout of twelve months from 1 January 2023 on: day d is 1 January + d - 1.
  Exec("update ZZZ_BIJSLUITTABEL set JAARTAL = 2023");
  Exec("delete from TBL_BEREKENING_PERIODE_INDELING");
  Exec("insert into TBL_BEREKENING_PERIODE_INDELING (PI_PERIODENUMMER, PI_DATUM_BEGIN_PERIODE, PI_DATUM_EINDE_PERIODE, "
       "PI_BEREKEND) values (1, '2023-01-01', '2023-01-31', 'F')");
  auto berekening = TDMQuorvanel::Make<TDMBerekening>();
  berekening->OpenTables();
  ASSERT_EQ(DayNumberOfDate(EncodeDate(2023, 1, 1)), 1);
  struct Case {
    int day;
    const char *national;
    int marker;
  } cases[] = {{1, "T", 1}, {100, "F", 2}, {371, "T", 1}, {372, "T", 2}, {402, "F", 2}, {403, "T", 0}, {0, "T", 0}};
  Exec("delete from TBL_ALGEMEEN_BIJZONDERE_DAGEN");
  int id = 0;
  for (const Case &c : cases) {
    auto q = NewQuery();
    q->SQL()->SetText("insert into TBL_ALGEMEEN_BIJZONDERE_DAGEN (ID, BD_DATUM, BD_OMSCHRIJVING, BD_NATIONALE_FEESTDAG, "
                      "BD_KODE_LAND) values (:ID, :D, 'dag', :N, '1')");
    q->ParamByName("ID")->SetValue(++id);
    q->ParamByName("D")->SetValue(Variant::FromDate(DayNumberToDate(c.day)));
    q->ParamByName("N")->SetValue(std::string(c.national));
    q->ExecSQL();
  }
  DayRecord(50).Kind = 2; // left from before: cleared by the marking
  auto algemeen = TDMQuorvanel::Make<TDM_Algemeen>();
  algemeen->OpenAll();
  for (const Case &c : cases) {
    if (c.day >= 1 && c.day <= DayTableSize) {
      EXPECT_EQ(DayRecord(c.day).Kind, c.marker) << c.day;
    }
  }
  EXPECT_EQ(DayRecord(50).Kind, 0);
}

TEST_F(GeneralCodes, CodesInUseCannotBeDeleted) {
  tl::test::PayrollMessages messages;
  auto dm = TDMQuorvanel::Make<TDM_Algemeen>();
  dm->OpenTables();
  TDataSet *banks = dm->Tbl_KodeBank;
  ASSERT_TRUE(banks->Locate("BK_KODE_BANK", Variant(3)));
  EXPECT_THROW(banks->Delete(), EAbort);
  EXPECT_EQ(messages.Texts.back(), "Kode postbank, kasbetaling, bank naam niet bekend kunt U niet laten vervallen");
  banks->Append();
  EXPECT_EQ(banks->FieldByName("BK_KODE_BANK")->AsInteger(), 4);
  banks->FieldByName("BK_BANKNAAM")->SetAsString("Regiobank");
  banks->Post();
  Exec("update TBL_WERKGEVER_NAW set WG_KODE_BANK2 = 4");
  Exec("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_KODE_BANK2) select 1, 4 from RDB$DATABASE "
       "where not exists (select 1 from TBL_WERKGEVER_NAW)");
  ASSERT_TRUE(banks->Locate("BK_KODE_BANK", Variant(4)));
  try {
    banks->Delete();
    FAIL() << "a bank of the employer was deleted";
  } catch (const EDatabaseError &e) {
    EXPECT_STREQ(e.what(), "Kode bank wordt nog gebruikt bij de werkgever bank 2, u kunt deze niet laten vervallen");
  }
  Exec("update TBL_WERKGEVER_NAW set WG_KODE_BANK2 = null");
  ASSERT_TRUE(banks->Locate("BK_KODE_BANK", Variant(4)));
  banks->Delete();
  EXPECT_EQ(Scalar("select count(*) from TBL_ALGEMEEN_KODE_BANK where BK_KODE_BANK = 4").AsInteger(), 0);

  TDataSet *allowances = dm->Tbl_Bao_Vergoedingen;
  allowances->Append();
  EXPECT_EQ(allowances->FieldByName("VG_IS_VERGOEDING_OF_INHOUDING")->AsInteger(), 1);
  EXPECT_EQ(allowances->FieldByName("VG_KODE_VERMENIGVULDIG")->AsInteger(), 1);
  EXPECT_EQ(allowances->FieldByName("VG_KODE_BEREKENING")->AsInteger(), 6);
  EXPECT_EQ(allowances->FieldByName("VG_DRUKT_OP_GEBOUWEN")->AsString(), "T");
  allowances->FieldByName("VG_KODE_VERGOEDING")->SetValue(11);
  allowances->FieldByName("VG_OMSCHRIJVING")->SetAsString("Kledinggeld");
  allowances->Post();
  Exec("insert into TBL_LOONRUN_COR_VERGOEDINGEN (CV_ID, CV_KODE_VERGOEDING) values (1, 11)");
  ASSERT_TRUE(allowances->Locate("VG_KODE_VERGOEDING", Variant(2)));
  EXPECT_THROW(allowances->Delete(), EAbort);
  EXPECT_EQ(messages.Texts.back(), "Deze door Quorvanel aangemaakte vergoeding/inhhouding kan niet worden verwijderd");
  ASSERT_TRUE(allowances->Locate("VG_KODE_VERGOEDING", Variant(11)));
  EXPECT_THROW(allowances->Delete(), EAbort);
  EXPECT_EQ(messages.Texts.back(),
            "Deze vergoeding/inhhouding kan niet worden verwijderd omdat hij in het systeem wordt gebruikt");
  EXPECT_EQ(Scalar("select count(*) from TBL_BAO_VERGOEDINGEN where VG_KODE_VERGOEDING = 11").AsInteger(), 1);
}

TEST_F(GeneralCodes, SurchargeAmountMustNotBeNegative) {
  tl::test::PayrollMessages messages;
  auto dm = TDMQuorvanel::Make<TDM_Algemeen>();
  dm->OpenTables();
  TDataSet *t = dm->Tbl_Bao_toeslagen;
  t->Append();
  t->FieldByName("TU_OMSCHRIJVING")->SetAsString("Nachttoeslag");
  t->FieldByName("TU_BEDRAGE")->SetValue(-1);
  EXPECT_THROW(t->Post(), EAbort);
  EXPECT_EQ(messages.Texts.back(),
            "U kiest een voor toeslag bedrag, u dient een waarde groter als nul in het veld bedrag op te geven");
  EXPECT_TRUE(t->IsEditing()) << "the row stays as typed";
  t->FieldByName("TU_BEDRAGE")->SetValue(0);
  t->Post();
  EXPECT_EQ(Scalar("select count(*) from TBL_BAO_TOESLAGEN where TU_OMSCHRIJVING = 'Nachttoeslag'").AsInteger(), 1);
}

TEST_F(GeneralCodes, EmployerCountryMustBeKnown) {
  Exec("delete from TBL_WERKGEVER_NAW");
  Exec("insert into TBL_WERKGEVER_NAW (WG_KODE, WG_KODE_LAND) values (1, 'XX')");
  auto dm = TDMQuorvanel::Make<TDM_Algemeen>();
  try {
    dm->GetEmployerCountry();
    FAIL();
  } catch (const Exception &e) {
    EXPECT_STREQ(e.what(), "XX is not a valid country code");
  }
  Exec("update TBL_WERKGEVER_NAW set WG_KODE_LAND = 'BE'");
  auto fresh = TDMQuorvanel::Make<TDM_Algemeen>();
  EXPECT_EQ(fresh->GetEmployerCountry(), "BE");
}

} // namespace
