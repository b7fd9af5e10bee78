// The employer's payroll settings, the wage tax and premium tables and the opener of the shared
// payroll modules.

#include <gtest/gtest.h>

#include "PayrollMessages.h"
#include "db/testing/AdministrationFixture.h"
#include "payroll/DM_Algemeen.h"
#include "payroll/DM_Belasting.h"
#include "payroll/DM_Berekening.h"
#include "payroll/DM_OpenDataModules.h"
#include "payroll/DM_Werkgever.h"
#include "payroll/un_Periodes.h"

namespace {

class EmployerModules : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override { ResetPeriodState(5); }
  void TearDown() override { ResetPeriodState(0); }
  static void Layout(int n, int calculated) {
    Exec("delete from TBL_BEREKENING_PERIODE_INDELING");
    for (int i = 1; i <= n; ++i)
      Exec("insert into TBL_BEREKENING_PERIODE_INDELING (PI_PERIODENUMMER, PI_DATUM_BEGIN_PERIODE, "
           "PI_DATUM_EINDE_PERIODE, PI_BEREKEND) values (" + std::to_string(i) + ", '2023-" + std::to_string(i) +
           "-01', '2023-" + std::to_string(i) + "-28', '" + (i <= calculated ? "T" : "F") + "')");
  }
};

TEST_F(EmployerModules, EmployerDataCompleteNeedsNameAndOneAccount) {
  Exec("delete from TBL_WERKGEVER_NAW");
  auto dm = TDMQuorvanel::Make<TDM_Werkgever>();
  EXPECT_FALSE(dm->EmployerDataComplete());
  EXPECT_EQ(Scalar("select WG_KODE from TBL_WERKGEVER_NAW").AsInteger(), 1);
  EXPECT_FALSE(dm->EmployerDataComplete());
  Exec("update TBL_WERKGEVER_NAW set WG_NAAM = 'Glansrijk Schoonmaak BV'");
  EXPECT_FALSE(dm->EmployerDataComplete());
  Exec("update TBL_WERKGEVER_NAW set WG_BANKREKENINGNUMMER2 = 'NL91ABNA0417164300'");
  EXPECT_TRUE(dm->EmployerDataComplete());
}

TEST_F(EmployerModules, PeriodsOneAndTwoCalculated) {
  auto dm = TDMQuorvanel::Make<TDM_Werkgever>();
  struct Case {
    int calculated;
    bool expected;
  } cases[] = {{2, true}, {1, false}, {12, false}, {0, false}};
  for (const Case &c : cases) {
    Layout(12, c.calculated);
    EXPECT_EQ(dm->PeriodsOneAndTwoCalculated(), c.expected) << c.calculated;
  }
}

TEST_F(EmployerModules, NewPayFrequencyRebuildsTheLayout) {
  Exec("update ZZZ_BIJSLUITTABEL set JAARTAL = 2023");
  Layout(12, 0);
  Exec("update TBL_WERKGEVER_BEREKENING set WG_VERLONEN_PER = 2");
  tl::test::PayrollMessages messages;
  auto dm = TDMQuorvanel::Make<TDM_Werkgever>();
  dm->OpenAll();
  TDataSet *t = dm->Tbl_Werkgever_Berekening;
  t->Edit();
  t->FieldByName("WG_VERLONEN_PER")->SetValue(1);
  t->Post();
  EXPECT_EQ(Scalar("select count(*) from TBL_BEREKENING_PERIODE_INDELING").AsInteger(), 14);
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], "De periode indeling wordt aangepast wilt u doorgaan");
  // Declined: the frequency stays as typed, the layout as it was.
  messages.Answer = awCancel;
  t->Edit();
  t->FieldByName("WG_VERLONEN_PER")->SetValue(2);
  EXPECT_THROW(t->Post(), EAbort);
  EXPECT_EQ(Scalar("select count(*) from TBL_BEREKENING_PERIODE_INDELING").AsInteger(), 14);
  EXPECT_EQ(Scalar("select WG_VERLONEN_PER from TBL_WERKGEVER_BEREKENING").AsInteger(), 1);
  t->Cancel();
}

TEST_F(EmployerModules, PremiumChangesAreLogged) {
  Exec("update ZZZ_BIJSLUITTABEL set JAARTAL = 2023");
  AdministrationYear = 2023;
  Exec("insert into TBL_FINANCE_PREMIE_DESC (FD_PRM_NUMMER, FD_PRM_DESCRIPTION, FD_AFDRACHTINSTANTIE_ID) "
       "values (5, 'WW-premie', 1)");
  Exec("insert into TBL_BELASTING_PERCENTAGES (BV_PERIONUMMER, BV_WERKNEMER___ZW, BV_WERKNEMER___WW) values (1, 1.2, 3.45)");
  auto dm = TDMQuorvanel::Make<TDM_Belasting>();
  dm->OpenAll();
  EXPECT_EQ(dm->Tbl_Belasting_Percentages->FieldByName("premieWW/WA")->AsCurrency(), Currency(4.65));
  TDataSet *p = dm->Tbl_Berekening_Premie;
  ASSERT_TRUE(p->Active());
  p->Append();
  p->FieldByName("BP_ID")->SetValue(5);
  p->FieldByName("BP_PERIODE")->SetValue(1);
  p->FieldByName("BP_CUMHERBEREKEN")->SetAsString("F");
  p->FieldByName("BP_CAO")->SetValue(1);
  p->FieldByName("BP_UNIEK_ID")->SetValue(1);
  p->Post();
  EXPECT_EQ(p->FieldByName("AfdrachtInstantie")->AsString(), "Uitvoering");
  EXPECT_EQ(Scalar("select count(*) from TBL_BEREKENING_PREMIES").AsInteger(), 1);
  EXPECT_EQ(Scalar("select LOG_TEXT from TBL_LOG where LOG_MODULE = 11").AsString(),
            "Aanpassing in premies (Werkgever instellingen) voor premie 5, WW-premie");

  AdministrationYear = 1999;
  auto old = TDMQuorvanel::Make<TDM_Belasting>();
  old->OpenAll();
  EXPECT_FALSE(old->Tbl_Berekening_Premie->Active());
  EXPECT_FALSE(old->Tbl_PremieDesc->Active());
}

TEST_F(EmployerModules, OpenerCreatesTheModulesOnceAndWarnsOnTheLastRound) {
  Layout(12, 12);
  tl::test::PayrollMessages messages;
  TComponent owner;
  TdmOpenDataModules *first = EnsureOpenDataModules(&owner);
  EXPECT_EQ(EnsureOpenDataModules(&owner), first);
  ASSERT_NE(DMBerekening, nullptr);
  ASSERT_NE(DM_Algemeen, nullptr);
  ASSERT_NE(DM_Werkgever, nullptr);
  ASSERT_NE(DM_Belasting, nullptr);
  EXPECT_TRUE(GlobalPeriods);
  EXPECT_TRUE(LastPeriodCalculated);
  first->CheckLastWageRound();
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_NE(messages.Texts[0].find("De laatste loonronde is berekend."), std::string::npos);
  Exec("insert into TBL_LOONRUN_HERBEREKEN (LH_REL_ID) values (1)");
  first->CheckLastWageRound();
  EXPECT_EQ(messages.Texts.size(), 1u) << "an employee waits to be calculated again";
  Exec("delete from TBL_LOONRUN_HERBEREKEN");
  delete first;
  EXPECT_EQ(dmOpenDataModules, nullptr);
  EXPECT_EQ(DMBerekening, nullptr);
  EXPECT_EQ(DM_Werkgever, nullptr);
}

} // namespace
