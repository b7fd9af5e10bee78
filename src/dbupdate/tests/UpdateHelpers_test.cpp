#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"
#include "dbupdate/DM_VersionManagement.h"
#include "dbupdate/un_UpdateHelpers.h"

using tl::test::TAdministrationFixture;

namespace {

std::unique_ptr<TStringList> Lines(const std::vector<std::string> &lines) {
  auto l = std::make_unique<TStringList>();
  for (const std::string &s : lines)
    l->Add(s);
  return l;
}

class UpdateHelpers : public TAdministrationFixture {};

} // namespace

TEST_F(UpdateHelpers, TheSplitterRunsProceduresAndPlainStatements) {
  // Until a SET TERM names another, "/" ends a statement on a line without ";".
  RunScriptLines(*Lines({"create table T_SPLIT (A integer, B varchar(20))",
                        "/",
                        "SET TERM ^ ;",
                        "create procedure P_SPLIT (X integer) as",
                        "declare variable y integer;",
                        "begin",
                        "  y = :x + 1;",
                        "  insert into T_SPLIT (A) values (:y);",
                        "end^",
                        "SET TERM ; ^",
                        "execute procedure P_SPLIT 4; insert into T_SPLIT (A, B) values (7, 'x');",
                        "insert into T_SPLIT (A)",
                        "values (8);"}));
  EXPECT_EQ(Scalar("select sum(A) from T_SPLIT").AsInteger(), 5 + 7 + 8);
  EXPECT_EQ(Scalar("select count(*) from T_SPLIT").AsInteger(), 3);
}

TEST_F(UpdateHelpers, TheSplitterNamesTheFailingLineAndKeepsWhatRanBefore) {
  Exec("create table T_KEEP (A integer)");
  try {
    RunScriptLines(*Lines({"insert into T_KEEP values (1);", "", "insert into", "T_NOPE values (2);"}));
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError &e) {
    EXPECT_NE(std::string(e.what()).find(". Error on line 3"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Scalar("select count(*) from T_KEEP").AsInteger(), 1);

  struct Case {
    std::vector<std::string> Lines;
    const char *Message;
  } cases[] = {
      {{}, "No SQL statement available"},
      {{"", "  ", "SET TERM ^ ;", "^"}, "List index out of bounds (-1)"},
  };
  for (const Case &c : cases) {
    try {
      RunScriptLines(*Lines(c.Lines));
      ADD_FAILURE() << "no error for " << c.Message;
    } catch (const EDatabaseError &e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
}

TEST_F(UpdateHelpers, ScriptFilesComeFromTheScriptsFolder) {
  const std::string missing = tl::test::TestFolder() + "/none.sql";
  try {
    ExecSQLScript(missing.c_str());
    ADD_FAILURE();
  } catch (const EInOutError &e) {
    EXPECT_EQ(std::string(e.what()), "SQL Script " + missing + " does not exist");
  }
  const std::string file = tl::test::TestFolder() + "/one.dat";
  {
    std::ofstream out(file);
    out << "create or alter procedure P_ONE (X integer) returns (Y integer) as\nbegin\n  y = :x * 2;\n"
           "  suspend;\nend\n";
  }
  ExecSQLFileStatement(file);
  EXPECT_EQ(Scalar("select Y from P_ONE(21)").AsInteger(), 42);
}

TEST_F(UpdateHelpers, ActivitiesAndRightsFollowTheBaseActivity) {
  Exec("delete from TBL_PROGRAM_RIGHTS where PRG_ACT_ID in (88001, 88002)");
  Exec("delete from TBL_ACTIVITIES where ACT_ID in (88001, 88002)");
  Exec("delete from TBL_USERS where US_ID in (0, 1, 41, 42)");
  for (int id : {0, 1, 41, 42})
    Exec("insert into TBL_USERS (US_ID, US_IDENT) values (" + std::to_string(id) + ", 'u" + std::to_string(id) + "')");
  const int users = Scalar("select count(*) from TBL_USERS where US_ID > 1").AsInteger();
  AddActivityForAllUsers(88001, -1, "Nieuwe functie");
  AddActivityForAllUsers(88001, -1, "Nieuwe functie"); // a second run adds nothing
  EXPECT_EQ(Scalar("select count(*) from TBL_PROGRAM_RIGHTS where PRG_ACT_ID = 88001").AsInteger(), users);
  EXPECT_EQ(Scalar("select count(*) from TBL_ACTIVITIES where ACT_ID = 88001").AsInteger(), 1);
  // The base activity does not exist: no user gets the right and the activity is not added.
  AddActivityForAllUsers(88002, 77777, "Hangt af van niets");
  EXPECT_EQ(Scalar("select count(*) from TBL_PROGRAM_RIGHTS where PRG_ACT_ID = 88002").AsInteger(), 0);
  EXPECT_EQ(Scalar("select count(*) from TBL_ACTIVITIES where ACT_ID = 88002").AsInteger(), 0);

  Exec("insert into TBL_PROGRAM_RIGHTS (PRG_ACT_ID, PRG_RES_ID, PRG_RESOURCE, PRG_VALUE) values (88001, 1, 1, 15)");
  Exec("insert into TBL_PROGRAM_RIGHTS (PRG_ACT_ID, PRG_RES_ID, PRG_RESOURCE, PRG_VALUE) values (88001, 1, 0, 15)");
  RemoveActivityForAllUsers(88001);
  EXPECT_EQ(Scalar("select count(*) from TBL_PROGRAM_RIGHTS where PRG_ACT_ID = 88001").AsInteger(), 0);
  EXPECT_FALSE(ProgramRightExists(88001, -1));
}

TEST_F(UpdateHelpers, GeneratorsDescriptionsAndIncomeTaxes) {
  Exec("create generator GN_TEST_2013");
  Exec("create generator GN_TEST_201301");
  Exec("create generator GN_TEST_2014");
  DropYearGenerators(2013);
  EXPECT_FALSE(GeneratorExists("GN_TEST_2013"));
  EXPECT_FALSE(GeneratorExists("GN_TEST_201301"));
  EXPECT_TRUE(GeneratorExists("GN_TEST_2014"));

  EXPECT_TRUE(DescriptionMissing(990, "TESTGRP"));
  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE) values (-99, 'TESTGRP', 990)");
  EXPECT_FALSE(DescriptionMissing(990, "TESTGRP"));

  EXPECT_TRUE(AddIncomeTaxTemplate("Premie O'Neill", "Een premie"));
  EXPECT_FALSE(AddIncomeTaxTemplate("Premie O'Neill", "Nog eens"));
  EXPECT_EQ(Scalar("select count(*) from TBL_INCOME_TAXES where IT_NAME = 'Premie O''Neill'").AsInteger(), 1);
  EXPECT_EQ(Scalar("select count(*) from TBL_INCOME_TAXES_TEMPLATE T join TBL_INCOME_TAXES I on I.IT_ID = "
                   "T.ITT_IT_ID where I.IT_NAME = 'Premie O''Neill'")
                .AsInteger(),
            1);
}

TEST_F(UpdateHelpers, OldSecurityUsersAreConvertedWithTheirMasks) {
  Exec("delete from TBL_QVSECURITY");
  // Piet: every employee right but 21210 (bit 2^1); Solmerak with mask 128 (bit 2^7): no absence
  // group, but notifications. Klaas: Solmerak with mask 0 gets both.
  Exec("insert into TBL_QVSECURITY (USERNAME, QV_PASSWORD, WERKNEMER, SOLMERAK, QV_WERKNEMER_1_R, QV_SOLMERAK_1_R) "
       "values ('pietjanssen-lang', 'x', 'T', 'T', 2, 128)");
  Exec("insert into TBL_QVSECURITY (USERNAME, QV_PASSWORD, SOLMERAK, QV_SOLMERAK_1_R) values ('klaas', 'y', 'T', 0)");
  TDM_VersionManagement vm;
  vm.DataBaseName = DefaultDatabaseName;
  vm.ConvertOldSecurity();
  const int piet = Scalar("select US_ID from TBL_USERS where US_IDENT = 'pietjanssen-'").AsInteger();
  const int klaas = Scalar("select US_ID from TBL_USERS where US_IDENT = 'klaas'").AsInteger();
  ASSERT_GT(piet, 0);
  ASSERT_GT(klaas, 0);
  auto has = [](int user, int act) {
    return Scalar("select count(*) from TBL_PROGRAM_RIGHTS where PRG_RESOURCE = " + std::to_string(user) +
                  " and PRG_ACT_ID = " + std::to_string(act))
               .AsInteger() > 0;
  };
  EXPECT_FALSE(has(piet, 21210));
  EXPECT_TRUE(has(piet, 21220));
  EXPECT_FALSE(has(piet, 27000));
  EXPECT_TRUE(has(piet, 26000));
  EXPECT_TRUE(has(klaas, 27000));
  EXPECT_TRUE(has(klaas, 26000));
  EXPECT_TRUE(has(klaas, 29100));
  // A second run converts no user twice.
  vm.ConvertOldSecurity();
  EXPECT_EQ(Scalar("select count(*) from TBL_USERS where US_IDENT = 'klaas'").AsInteger(), 1);
}

TEST_F(UpdateHelpers, TheStandardActivitiesAreTheBuiltInList) {
  Exec("delete from TBL_PROGRAM_RIGHTS where PRG_ACT_ID in (select ACT_ID from TBL_ACTIVITIES where ACT_ID >= 1005 "
       "and ACT_ID <= 29220)");
  Exec("delete from TBL_ACTIVITIES where ACT_ID >= 1005 and ACT_ID <= 29220");
  TDM_VersionManagement vm;
  vm.DataBaseName = DefaultDatabaseName;
  vm.InsertStandardActivities();
  EXPECT_EQ(Scalar("select ACT_NAME from TBL_ACTIVITIES where ACT_ID = 29214").AsString(),
            "Vakantietoeslag doorboeken naar  loonronde");
  EXPECT_EQ(Scalar("select FORMCLASS from TBL_ACTIVITIES where ACT_ID = 21480").AsString(), "UserRight");
  // A second run fails on its first row and adds nothing.
  EXPECT_THROW(vm.InsertStandardActivities(), EDatabaseError);
}
