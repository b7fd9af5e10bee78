// Creating, deleting, renumbering employees, their tax periods, leaving service and re-entry,
// and the signals, against a real administration.

#include <gtest/gtest.h>

#include <filesystem>

#include "StaffFixture.h"
#include "core/session/Dm_Instellingen.h"
#include "db/testing/AdministrationFixture.h"
#include "core/objects/AlgBank.h"
#include "db/SchemaRegistry.h"
#include "platform/vcl/TestKit.h"

namespace {

using tl::test::TStaffFixture;

// Every table a new employee gets a row in, with its relation-id column.
const std::pair<const char *, const char *> kEmployeeRows[] = {
    {"TBL_RELATIONS", "REL_ID"},
    {"TBL_WERKNEMER_NAW", "PE_REL_ID"},
    {"TBL_WERKNEMER_LOONTECHNISCH", "WE_REL_ID"},
    {"TBL_WERKNEMER_DIVERSEN", "WE_REL_ID"},
    {"TBL_WERKNEMER_SPAARLOON", "WS_REL_ID"},
    {"TBL_WERKNEMER_LEVENSLOOP", "WL_REL_ID"},
    {"TBL_WERKNEMER_LOONAFDELING", "WLG_REL_ID"},
    {"TBL_FINANCE_WERKNEMER_CUMULATIE", "C_REL_ID"},
    {"TBL_WERKNEMER_FUNCTIES", "FC_REL_ID"},
    {"TBL_BANKNUMMERS", "BN_REL_ID"},
    {"TBL_REGISTRATIE_BEWIJS", "RB_REL_ID"},
    {"TBL_ARBEIDSOVEREENKOMST", "AOT_REL_ID"},
    {"TBL_WERKNEMER_PREMIE_TEMPLATE", "WPT_REL_ID"},
    {"TBL_WERKNEMER_PLANDAGEN", "PD_REL_ID"},
    {"TBL_TAX_YEARS", "TY_EMPLOYEE"},
    {"TBL_TAX_SETTINGS_HOUR_KINDS", "TSH_SETTING"},
    {"TBL_ADRES_CONTACT", "AC_NAME_ID"},
    {"TBL_COMM_RELATIE", "RC_NAME_ID"}};

// The tables of the list that hold a row of the employee.
std::vector<std::string> TablesOf(int relId) {
  std::vector<std::string> found;
  for (const auto &[table, column] : kEmployeeRows)
    if (TStaffFixture::Scalar(std::string("select count(*) from ") + table + " where " + column + " = " +
                              std::to_string(relId))
            .AsInteger() > 0)
      found.push_back(table);
  return found;
}
std::vector<std::string> AllTables() {
  std::vector<std::string> all;
  for (const auto &[table, column] : kEmployeeRows)
    all.push_back(table);
  return all;
}

class EmployeeCreation : public TStaffFixture {};

TEST_F(EmployeeCreation, WritesEveryTableInOneGo) {
  const int relId = MakeEmployee("Visser", 101);
  ASSERT_GT(relId, 0);
  EXPECT_EQ(TablesOf(relId), AllTables());
  EXPECT_EQ(Scalar("select CN_MORE_ID from VW_RELATION where REL_ID = " + std::to_string(relId)).AsInteger(), 101);
  EXPECT_EQ(Scalar("select REL_KIND_ID from TBL_RELATIONS where REL_ID = " + std::to_string(relId)).AsInteger(), 13);
  EXPECT_EQ(Scalar("select PE_HUISNUMMER from TBL_WERKNEMER_NAW where PE_REL_ID = " + std::to_string(relId)).AsString(),
            "12 b");
  EXPECT_EQ(Count("select count(*) from TYDDATA where OBJ_NUM = 101"), 1);
  EXPECT_EQ(Count("select count(*) from ROOSTERTYD where OBJ_NUM = 101"), 1);
  EXPECT_EQ(Count("select count(*) from VW_REL_COMMUNICATION where REL_ID = " + std::to_string(relId) +
                  " and COM_KIND_ID = 3 and COM_NUMBER = '06-12345678'"),
            1);
  // Type of full time from the agreement: 8 hours a day times 5 above 24 a week is part time.
  EXPECT_EQ(Scalar("select WE_TYPE_FULLTIMEPARTTIME from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = " +
                   std::to_string(relId))
                .AsInteger(),
            5);
  // Paid by the month (the employer's frequency 2): tax table 1.
  EXPECT_EQ(Scalar("select WE_WELKETABEL from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = " + std::to_string(relId))
                .AsInteger(),
            1);
}

TEST_F(EmployeeCreation, WithoutStreetTheAddressIsUnknownAndSignalled) {
  auto dm = TDMQuorvanel::Make<TdmPersoneelsRegistratie>();
  FillRecord(*dm, "Bakker", 102);
  dm->FStreet.clear();
  ASSERT_TRUE(dm->InsertEmployee());
  EXPECT_EQ(Scalar("select PE_ADRES from TBL_WERKNEMER_NAW where PE_REL_ID = " + std::to_string(dm->FRelId)).AsString(),
            "Onbekend adres");
  dm->LoadUnknownAddressSignals();
  EXPECT_TRUE(dm->FSignUnknownAddress.count(dm->FRelId));
}

TEST_F(EmployeeCreation, AFailureHalfwayLeavesNothingAndMakesNoFolder) {
  const std::string folder = tl::test::TestFolder() + "/documents";
  SetSetting("OpslagRelatie", folder + "/$Extern Nummer$", 0, 0);
  for (const char *table : {"TBL_WERKNEMER_LOONTECHNISCH", "TBL_WERKNEMER_FUNCTIES", "TBL_ARBEIDSOVEREENKOMST",
                            "TBL_WERKNEMER_PLANDAGEN"}) {
    const int relations = Count("select count(*) from TBL_RELATIONS");
    const int contacts = Count("select count(*) from TBL_CONTACTS");
    const int addresses = Count("select count(*) from TBL_ADR_CITY");
    TdmPersoneelsRegistratie::FailInsertInto = table;
    auto dm = TDMQuorvanel::Make<TdmPersoneelsRegistratie>();
    FillRecord(*dm, "Smit", 150);
    Messages.Next();
    EXPECT_FALSE(dm->InsertEmployee()) << table;
    EXPECT_EQ(dm->FRelId, -1) << "no id of an employee that is not there";
    EXPECT_NE(Messages.Last().find("De werknemer is niet toegevoegd of gewijzigd: "), std::string::npos);
    EXPECT_EQ(Count("select count(*) from TBL_RELATIONS"), relations) << table;
    EXPECT_EQ(Count("select count(*) from TBL_CONTACTS"), contacts) << table;
    EXPECT_EQ(Count("select count(*) from TBL_ADR_CITY"), addresses) << table;
    EXPECT_EQ(Count("select count(*) from TBL_WERKNEMER_NAW where PE_WERKNEMERNUMMER = 150"), 0) << table;
    EXPECT_EQ(Count("select count(*) from TYDDATA where OBJ_NUM = 150"), 0) << table;
    EXPECT_EQ(Count("select count(*) from TBL_TAX_YEARS where TY_EMPLOYEE not in (select REL_ID from TBL_RELATIONS)"), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "/150"));
  TdmPersoneelsRegistratie::FailInsertInto.clear();
  auto dm = TDMQuorvanel::Make<TdmPersoneelsRegistratie>();
  FillRecord(*dm, "Smit", 150);
  ASSERT_TRUE(dm->InsertEmployee()) << "the same record is finished again";
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/150"));
  EXPECT_EQ(TablesOf(dm->FRelId), AllTables());
  SetSetting("OpslagRelatie", "", 0, 0);
}

class TaxPeriods : public TStaffFixture {};

TEST_F(TaxPeriods, FromThePeriodBeforeTheInServiceDate) {
  const int relId = MakeEmployee("Mulder", 201); // in service 10 May 2023
  const std::string year = "(select TY_ID from TBL_TAX_YEARS where TY_EMPLOYEE = " + std::to_string(relId) + ")";
  EXPECT_EQ(Scalar("select TY_YEAR from TBL_TAX_YEARS where TY_EMPLOYEE = " + std::to_string(relId)).AsInteger(), 2023);
  EXPECT_EQ(Count("select count(*) from TBL_TAX_PERIODS where TP_TAX_YEAR = " + year), 9) << "periods 4 to 12";
  EXPECT_EQ(Count("select min(TP_WAGE_PERIOD) from TBL_TAX_PERIODS where TP_TAX_YEAR = " + year), 4);
  EXPECT_EQ(Count("select TP_WAGE_PERIOD from TBL_TAX_PERIODS where TP_WAGE_CALCULATION = -1 and TP_TAX_YEAR = " + year),
            4);
  auto dm = TDMQuorvanel::Make<TdmPersoneelsRegistratie>();
  dm->FRelId = relId;
  dm->CreateTaxYearAndPeriods(true, EncodeDate(2023, 5, 10));
  EXPECT_EQ(Count("select count(*) from TBL_TAX_PERIODS where TP_TAX_YEAR = " + year), 9) << "no duplicates";
  dm->CreateTaxYearAndPeriods(false, EncodeDate(2023, 1, 15));
  EXPECT_EQ(Count("select count(*) from TBL_TAX_PERIODS where TP_TAX_YEAR = " + year), 12) << "in the first period: all";
  dm->CreateTaxYearAndPeriods(false, EncodeDate(2024, 2, 1));
  EXPECT_EQ(Count("select count(*) from TBL_TAX_PERIODS where TP_TAX_YEAR = " + year), 0) << "after the year: none";
  EXPECT_EQ(Count("select count(*) from TBL_TAX_YEARS where TY_EMPLOYEE = " + std::to_string(relId)), 1);
}

class EmployeeDeletion : public TStaffFixture {};

TEST_F(EmployeeDeletion, RefusedWithPayrollRowsElseEverythingGoes) {
  const int relId = MakeEmployee("Jansen", 301);
  auto dm = TDMQuorvanel::Make<TdmPersoneelsRegistratie>();
  dm->FRelId = relId;
  dm->FEmployeeNumber = dm->FRemarksMaster = 301;
  EXPECT_EQ(dm->CheckEmployeeDeletable(), -1);
  Exec("update TBL_FINANCE_WERKNEMER_CUMULATIE set C_PERIODENUMMER = 3, C_NETTO_TE_BETALEN = 1250.5 where C_REL_ID = " +
       std::to_string(relId));
  EXPECT_EQ(dm->CheckEmployeeDeletable(), 1);
  Exec("update TBL_FINANCE_WERKNEMER_CUMULATIE set C_NETTO_TE_BETALEN = 0, C_BASIS_VAKANTIETOESLAG = 0 where C_REL_ID = " +
       std::to_string(relId));
  EXPECT_EQ(dm->CheckEmployeeDeletable(), -1) << "periods with nothing paid do not block";
  Exec("insert into TBL_JOURNAALDATA (JD_ID, JD_EMPLOYEEID) values (1, " + std::to_string(relId) + ")");
  Exec("insert into TBL_SUPPORT_PAYMENTDATA (SP_ID, SP_REL_ID) values (1, " + std::to_string(relId) + ")");
  EXPECT_EQ(dm->CheckEmployeeDeletable(), -1) << "two of the three payroll tables do not block";
  Exec("insert into TBL_WAGE_EMPLOYEE_DATA (WED_ID, WED_EMPLOYEE_ID) values (1, " + std::to_string(relId) + ")");
  EXPECT_EQ(dm->CheckEmployeeDeletable(), 11);
  Exec("delete from TBL_JOURNAALDATA");
  Exec("delete from TBL_SUPPORT_PAYMENTDATA");
  Exec("delete from TBL_WAGE_EMPLOYEE_DATA");
  dm->DeleteEmployee();
  EXPECT_EQ(TablesOf(relId), std::vector<std::string>());
  EXPECT_EQ(Count("select count(*) from TBL_TAX_PERIODS where TP_TAX_YEAR not in (select TY_ID from TBL_TAX_YEARS)"), 0);
  EXPECT_EQ(Count("select count(*) from TYDDATA where OBJ_NUM = 301"), 0);
  EXPECT_EQ(Count("select count(*) from TBL_CONTACTS where CN_MORE_ID = 301"), 0);
}

TEST_F(EmployeeDeletion, NumbersInUseAndTheGenerator) {
  const int a = MakeEmployee("Dekker", 120);
  MakeEmployee("Peters", 121);
  auto dm = TDMQuorvanel::Make<TdmPersoneelsRegistratie>();
  dm->FRelId = a;
  EXPECT_FALSE(dm->EmployeeNumberUsedByOther(120)) << "its own number";
  EXPECT_TRUE(dm->EmployeeNumberUsedByOther(121));
  EXPECT_FALSE(dm->EmployeeNumberFree(121));
  EXPECT_GE(dm->NextEmployeeNumber(), 122);
  dm->SyncEmployeeNumberGenerator();
  const int highest = Count("select max(CN_MORE_ID) from VW_RELATION where REL_KIND_ID = 13");
  EXPECT_EQ(Count("select gen_id(GN_EMPLOYEENBR, 0) from RDB$DATABASE"), highest + 1);
}

class EmployeeRenumbering : public TStaffFixture {};

TEST_F(EmployeeRenumbering, MovesEveryTable) {
  const int relId = MakeEmployee("Hendriks", 401);
  // A row with the old number in every table that holds employee numbers.
  auto cols = NewQuery();
  cols->SQL()->SetText("select trim(RF.RDB$RELATION_NAME), trim(RF.RDB$FIELD_NAME) from RDB$RELATION_FIELDS RF "
                       "where RF.RDB$FIELD_NAME in ('PE_WERKNEMERNUMMER', 'WE_WERKNEMERNUMMER', 'WS_WERKNEMERNUMMER', "
                       "'FC_WERKNEMERNUMMER', 'WR_WERKNEMER', 'AOT_WERKNEMERNUMMER', 'PD_WNM', 'WL_WERKNEMERNUMMER', "
                       "'C_WERKNEMERNUMMER', 'L_WERKNEMERNUMMER', 'FP_WERKNEMER', 'WERKNEMERNUMMER', 'UH_WNM', "
                       "'LA_WERKNEMERNUMMER', 'LC_WERKNEMERNUMMER', 'ZG_WERKNEMERNUMMER', 'DIP_WERKNEMERNUMMER', "
                       "'VRE_WERKNEMERNUMMER', 'WT_WERKNEMERNUMMER', 'WV_WERKNEMERNUMMER', 'PV_WERKNEMERNUMMER', "
                       "'CV_WERKNEMERNUMMER', 'GF_WERKNEMER', 'LH_WERKNEMERNUMMER', 'TD_WERKNEMERNUMMER') "
                       "and RF.RDB$RELATION_NAME <> 'TBL_CONTACTPERS'");
  cols->Open();
  std::vector<std::pair<std::string, std::string>> columns;
  for (; !cols->Eof(); cols->Next())
    columns.push_back({cols->Fields()[0]->AsString(), cols->Fields()[1]->AsString()});
  cols->Close();
  ASSERT_GT(columns.size(), 30u);
  for (const auto &[table, column] : columns)
    if (Count("select count(*) from " + table + " where " + column + " = 401") == 0) {
      try {
        Exec("insert into " + table + " (" + column + ") values (401)");
      } catch (const std::exception &) {
        // a table whose key is not this column already holds the employee's row
      }
    }
  Exec("insert into TBL_RETURN_ITEM (RI_ID, RI_RESOURCE, RI_RESOURCE_KIND) values (9001, 401, 103)");
  auto dm = TDMQuorvanel::Make<TdmPersoneelsRegistratie>();
  dm->FRelId = relId;
  ASSERT_TRUE(dm->RenumberEmployee(401, 4010));
  for (const auto &[table, column] : columns) {
    EXPECT_EQ(Count("select count(*) from " + table + " where " + column + " = 401"), 0) << table << "." << column;
  }
  EXPECT_EQ(Count("select count(*) from TBL_WERKNEMER_NAW where PE_WERKNEMERNUMMER = 4010"), 1);
  EXPECT_EQ(Count("select count(*) from TYDDATA where OBJ_NUM = 4010"), 1);
  EXPECT_EQ(Count("select RI_RESOURCE from TBL_RETURN_ITEM where RI_ID = 9001"), 4010);
  EXPECT_EQ(Scalar("select CN_MORE_ID from VW_RELATION where REL_ID = " + std::to_string(relId)).AsInteger(), 4010);
  EXPECT_EQ(Scalar("select first 1 LOG_TEXT from TBL_LOG where LOG_MODULE = 12 order by LOG_ID desc").AsString(),
            "Werknemer 401 is hernummerd naar 4010");
}

class LeavingService : public TStaffFixture {};

TEST_F(LeavingService, ExpectedDateEndsAgreementsAndReEntryClearsIt) {
  const int relId = MakeEmployee("Vos", 501);
  auto dm = TDMQuorvanel::Make<TdmPersoneelsRegistratie>();
  dm->FRelId = relId;
  dm->FEmployeeNumber = 501;
  const std::string rel = std::to_string(relId);
  const TDateTime d1 = EncodeDate(2023, 9, 30), d2 = EncodeDate(2023, 10, 31);
  dm->ChangeExpectedLeaveDate(d1, false);
  EXPECT_EQ(Scalar("select WE_VERWACHTE_UITDIENST_DATUM from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = " + rel)
                .AsDateTime(),
            d1);
  EXPECT_EQ(Scalar("select WE_DATUM_UIT_DIENST from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = " + rel).AsDateTime(),
            d1);
  EXPECT_EQ(Scalar("select AOT_DATUM_STOP from TBL_ARBEIDSOVEREENKOMST where AOT_REL_ID = " + rel).AsDateTime(), d1);
  EXPECT_EQ(Count("select count(*) from TBL_DATE_UNTIL where DUL_ORIGIN_ID = " + rel), 1);
  dm->ChangeExpectedLeaveDate(d2, true);
  EXPECT_EQ(Scalar("select AOT_DATUM_STOP from TBL_ARBEIDSOVEREENKOMST where AOT_REL_ID = " + rel).AsDateTime(), d2)
      << "the recorded agreement moves with the date";
  EXPECT_EQ(Count("select count(*) from TBL_DATE_UNTIL where DUL_ORIGIN_ID = " + rel), 1);
  dm->ChangeExpectedLeaveDate(0, true);
  EXPECT_EQ(Scalar("select AOT_DATUM_STOP from TBL_ARBEIDSOVEREENKOMST where AOT_REL_ID = " + rel).AsDateTime(), 0)
      << "cleared: the open end comes back";
  EXPECT_EQ(Count("select count(*) from TBL_DATE_UNTIL where DUL_ORIGIN_ID = " + rel), 0);
  dm->ChangeExpectedLeaveDate(d1, false);
  dm->ReEnterService(rel);
  EXPECT_TRUE(Scalar("select WE_DATUM_UIT_DIENST from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = " + rel).IsNull());
  EXPECT_TRUE(
      Scalar("select WE_VERWACHTE_UITDIENST_DATUM from TBL_WERKNEMER_LOONTECHNISCH where WE_REL_ID = " + rel).IsNull());
  EXPECT_THROW(dm->ReEnterService("1, 2 or 1=1"), EConvertError) << "only ids reach the statement";
}

class Signals : public TStaffFixture {};

TEST_F(Signals, ExpiringCertificatesAndJubilees) {
  const int expiring = MakeEmployee("Kok", 601);
  const int renewed = MakeEmployee("Bos", 602);
  const TDateTime today = Date();
  Exec("update TBL_REGISTRATIE_BEWIJS set RB_GELDIG_TOT = '" + FormatDateTime("yyyy-mm-dd", today + 3) +
       "' where RB_REL_ID in (" + std::to_string(expiring) + ", " + std::to_string(renewed) + ")");
  Exec("insert into TBL_REGISTRATIE_BEWIJS (RB_ID, RB_REL_ID, RB_SOORT_ID, RB_GELDIG_TOT) values (gen_id("
       "GN_REGISTRATIEBEWIJS, 1), " + std::to_string(renewed) + ", 1, '" + FormatDateTime("yyyy-mm-dd", today + 400) + "')");
  auto dm = TDMQuorvanel::Make<TdmPersoneelsRegistratie>();
  dm->LoadSignals(12, false);
  EXPECT_TRUE(dm->FSignRegistration.count(expiring));
  EXPECT_FALSE(dm->FSignRegistration.count(renewed)) << "a still valid certificate takes the signal away";
  int y, m, d;
  DecodeDate(today, y, m, d);
  EXPECT_EQ(dm->JubileeYears(EncodeDate(y - 10, m, d), today), 10);
  EXPECT_EQ(dm->JubileeYears(EncodeDate(y - 11, m, d), today), -1);
  EXPECT_EQ(dm->JubileeYears(IncYear(today + 3, -25), today), 25)
      << "within the window of seven days";
  EXPECT_EQ(dm->JubileeYears(IncYear(today + 8, -25), today), -1);
  SetSetting("Sign Z REGISTRATIE", "FALSE", 12, 1);
  dm->FSignRegistration.clear();
  dm->LoadSignals(12, false);
  EXPECT_TRUE(dm->FSignRegistration.empty()) << "switched off for the user";
  dm->LoadSignals(12, true);
  EXPECT_TRUE(dm->FSignRegistration.count(expiring)) << "all forced";
  SetSetting("Sign Z REGISTRATIE", "TRUE", 12, 1);
}

} // namespace

namespace {
class StaffDemo : public TStaffFixture {};

TEST_F(StaffDemo, EightEmployeesWithTheirSignals) {
  const std::string path = tl::test::CopyTemplateAdministration("demo-staff");
  tl::db::FillDemoAdministration(path);
  TUniQvConnection demo;
  demo.SetDatabaseName("DemoStaff");
  demo.SetDatabase(path);
  demo.SetUsername("SYSDBA");
  demo.Connect();
  auto count = [](const std::string &sql) {
    auto q = NewQuery("DemoStaff");
    q->SQL()->SetText(sql);
    q->Open();
    return q->Fields()[0]->AsInteger();
  };
  EXPECT_EQ(count("select count(*) from VW_RELATION R inner join TBL_WERKNEMER_NAW N on N.PE_REL_ID = R.REL_ID "
                  "inner join TBL_WERKNEMER_LOONTECHNISCH L on L.WE_REL_ID = R.REL_ID where R.REL_KIND_ID = 13"),
            8);
  EXPECT_EQ(count("select count(distinct WR_RAYON) from TBL_WERKNEMER_RAYON"), 2);
  EXPECT_EQ(count("select count(distinct WA_AFDELING_ID) from TBL_WERKNEMER_AFDELING"), 2);
  EXPECT_EQ(count("select count(*) from TBL_WERKNEMER_LOONTECHNISCH where WE_DATUM_UIT_DIENST is not null"), 1);
  EXPECT_EQ(count("select count(*) from TBL_REGISTRATIE_BEWIJS where RB_GELDIG_TOT between CAST('TODAY' AS DATE) and "
                  "CAST('TODAY' AS DATE) + 7"),
            1);
  EXPECT_EQ(count("select count(*) from TBL_WERKNEMER_FUNCTIES where FL_LOON > 0 and FC_STANDAARDFUNCTIE = 'T'"), 8);
  EXPECT_EQ(count("select count(*) from TBL_BEREKENING_PERIODE_INDELING"), 12);
  // Every citizen number passes the eleven-test.
  auto q = NewQuery("DemoStaff");
  q->SQL()->SetText("select WE_FISCAALNUMMER, (select first 1 WE_DATUM_IN_DIENST from TBL_WERKNEMER_LOONTECHNISCH L "
                    "where L.WE_REL_ID = D.WE_REL_ID) from TBL_WERKNEMER_DIVERSEN D");
  q->Open();
  auto dm = TDMQuorvanel::Make<TdmPersoneelsRegistratie>();
  dm->FJubileeYears = {"10", "12,5", "25", "40"};
  int jubilees = 0;
  for (; !q->Eof(); q->Next()) {
    EXPECT_TRUE(IsValidBsn(q->Fields()[0]->AsString())) << q->Fields()[0]->AsString();
    jubilees += dm->JubileeYears(q->Fields()[1]->AsDateTime(), Date()) > 0;
  }
  EXPECT_EQ(jubilees, 1);
}
} // namespace
