#include <gtest/gtest.h>

#include <set>

#include "SessionFixture.h"
#include "core/session/DM_WorkFlowDocumentRights.h"

using namespace tl::test;

class Rights : public TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_PROGRAM_RIGHTS");
    Exec("delete from TBL_RESOURCE_DEPARTMENT");
    Exec("delete from TBL_USERS where US_ID > 1");
    Exec("delete from TBL_PASSWORD_HISTORY");
  }
  int AddUser(const std::string &ident) {
    TDMWorkFlowDocumentRights dm;
    TUserData u;
    u.Ident = ident;
    u.Password = "pw";
    return dm.NewUser(u);
  }
};

TEST(ActivityCatalogue, HoldsEveryRowAndNumber) {
  const auto &c = ActivityCatalogue();
  EXPECT_EQ(c.size(), 934u);
  std::set<int> numbers;
  for (const auto &r : c)
    numbers.insert(r.Number);
  EXPECT_EQ(numbers.size(), 921u);
  EXPECT_STREQ(c.front().Name, "Systeem (niet verwijderen)");
}

TEST_F(Rights, MaintenanceAccountHoldsEveryActivityWithAllBits) {
  TQVSession *s = LogOnSession(1);
  const int activities = Scalar("select count(*) from TBL_ACTIVITIES").AsInteger();
  EXPECT_EQ(activities, 925) << "the catalogue and the rights of the units, external-user and script commands";
  EXPECT_EQ(static_cast<int>(s->Activities()->size()), activities);
  EXPECT_EQ(s->GetUserRightValue(2002), 15);
  EXPECT_FALSE(s->UseOrganizationUnits());
}

TEST_F(Rights, OwnRightWinsOverDepartmentAndUngrantedStaysUngranted) {
  int u = AddUser("PIET");
  TDMWorkFlowDocumentRights dm;
  int dept = dm.NewDepartment("ADM", "Administratie");
  dm.AddMembership(u, dept);
  dm.AddProgramRight(1, 2002, 5, u);
  dm.AddProgramRight(2, 2002, 15, dept);
  dm.AddProgramRight(2, 3332, 4, dept);
  TQVSession *s = LogOnSession(u);
  EXPECT_EQ(s->GetUserRightValue(2002), 5);
  EXPECT_EQ(s->GetUserRightValue(3332), 4);
  EXPECT_EQ(s->HasUserRight(1111), 0);
  EXPECT_EQ(s->GetUserRightValue(1111), 0);
  EXPECT_EQ(FSecurity->DepartmentList(), std::to_string(dept));
  FSecurity->BuildModuleList();
  EXPECT_TRUE(FSecurity->ModulePresent(2));
  EXPECT_TRUE(FSecurity->ModulePresent(3));
  EXPECT_FALSE(FSecurity->ModulePresent(21));
  dm.RemoveMembership(u, dept);
  FSecurity->LoadRights();
  EXPECT_EQ(FSecurity->DepartmentList(), "");
  EXPECT_EQ(s->HasUserRight(3332), 0);
}

TEST_F(Rights, SwitchedOffActivityAnswersNoWithoutReloading) {
  int u = AddUser("JO");
  TDMWorkFlowDocumentRights dm;
  dm.AddProgramRight(1, 3332, 15, u);
  TQVSession *s = LogOnSession(u);
  ASSERT_EQ(s->HasActivity(3332), 1);
  FSecurity->SetActivityDisabled(3332, true);
  EXPECT_EQ(s->HasActivity(3332), 0);
  EXPECT_EQ(s->HasUserRight(3332), 0);
  EXPECT_EQ(s->GetUserRightValue(3332), 0);
  EXPECT_TRUE(FSecurity->HasRight(3332));
  FSecurity->SetActivityDisabled(3332, false);
  EXPECT_EQ(s->HasActivity(3332), 1);
}

TEST_F(Rights, SwitchingAnActivityOffRemovesEveryRightOnItAndOnNamesItAgain) {
  int u = AddUser("KEES");
  TDMWorkFlowDocumentRights dm;
  dm.AddProgramRight(1, 3332, 15, u);
  dm.AddProgramRight(2, 3332, 15, 9);
  TDMProgramSecurity ps;
  ps.EnableActivity(3332, false);
  EXPECT_EQ(Scalar("select count(*) from TBL_PROGRAM_RIGHTS where PRG_ACT_ID = 3332").AsInteger(), 0);
  EXPECT_TRUE(Scalar("select ACT_ID from TBL_ACTIVITIES where ACT_ID = 3332").IsNullOrEmpty());
  ps.EnableActivity(3332, true);
  EXPECT_EQ(Scalar("select MODULE_ID from TBL_ACTIVITIES where ACT_ID = 3332").AsInteger(), 15);
  EXPECT_FALSE(Scalar("select ACT_NAME from TBL_ACTIVITIES where ACT_ID = 3332").AsString().empty());
  TQVSession *s = LogOnSession(u);
  EXPECT_EQ(s->HasUserRight(3332), 0) << "a right removed with its activity does not come back";
}

TEST_F(Rights, RefreshFillsOnlyGapsAndFirstCatalogueRowDecides) {
  Exec("update TBL_ACTIVITIES set ACT_NAME = null, MODULE_ID = null where ACT_ID in (2, 21600)");
  Exec("update TBL_ACTIVITIES set ACT_NAME = 'Eigen naam' where ACT_ID = 3000");
  TDMProgramSecurity ps;
  ps.RefreshActivityNames();
  EXPECT_EQ(Scalar("select ACT_NAME from TBL_ACTIVITIES where ACT_ID = 2").AsString(), "Afdelingen");
  EXPECT_EQ(Scalar("select MODULE_ID from TBL_ACTIVITIES where ACT_ID = 21600").AsInteger(), 7);
  EXPECT_EQ(Scalar("select ACT_NAME from TBL_ACTIVITIES where ACT_ID = 3000").AsString(), "Eigen naam");
  EXPECT_EQ(Scalar("select ACT_NAME from TBL_ACTIVITIES where ACT_ID = 2001").AsString(),
            "Rekeningschema - Stamgegevens");
}

TEST_F(Rights, DeletedUsersIdPassesToANewUserWithNothingAttached) {
  int u = AddUser("WEG");
  TDMWorkFlowDocumentRights dm;
  dm.AddProgramRight(1, 2002, 15, u);
  dm.SetUserOrgUnits(u, {1, 2});
  Exec("insert into TBL_INSTELLINGEN (INS_DESCRIPTION, INS_VALUE, INS_MODULE, INS_USER) values ('X', 'y', 0, " +
       std::to_string(u) + ")");
  dm.DeleteUser(u);
  int v = AddUser("NIEUW");
  ASSERT_EQ(v, u) << "the highest id is given again";
  TQVSession *s = LogOnSession(v);
  EXPECT_EQ(s->HasUserRight(2002), 0);
  EXPECT_TRUE(dm.UserOrgUnits(v).empty());
  EXPECT_EQ(Scalar("select count(*) from TBL_INSTELLINGEN where INS_USER = " + std::to_string(v)).AsInteger(), 0);
  EXPECT_THROW(dm.DeleteUser(1), EUserAdministration);
}

TEST_F(Rights, ReusedPasswordsAreRefusedWhenTheSettingSaysSo) {
  int u = AddUser("HANS");
  TDMWorkFlowDocumentRights dm;
  TUserData d;
  d.Id = u;
  d.Ident = "HANS";
  d.Password = "tweede";
  dm.EditUser(d);
  dm.RefuseReusedPasswords = true;
  d.Password = "pw";
  EXPECT_THROW(dm.EditUser(d), EUserAdministration);
  d.Password = "derde";
  d.FirstName = "Hans";
  EXPECT_NO_THROW(dm.EditUser(d));
  TDMSecurity s;
  s.CheckLogon("HANS", "derde");
  EXPECT_TRUE(s.LoggedOn);
  EXPECT_EQ(Scalar("select count(*) from TBL_PASSWORD_HISTORY where PH_USER_ID = " + std::to_string(u)).AsInteger(), 3);
  std::string h = Scalar("select first 1 PH_PASSWORD from TBL_PASSWORD_HISTORY").AsString();
  EXPECT_TRUE(tl::session::IsPasswordHash(h)) << "the history keeps hashes";
}

TEST_F(Rights, LanguageIsStoredAsANumberNotAListPosition) {
  EXPECT_EQ(TDMWorkFlowDocumentRights::LanguageNumberOfIndex(1), 2);
  EXPECT_EQ(TDMWorkFlowDocumentRights::LanguageIndexOfNumber(5), 4);
  TDMWorkFlowDocumentRights dm;
  TUserData u;
  u.Ident = "LANG";
  u.Password = "x";
  u.Language = 1; // not a language number
  EXPECT_THROW(dm.NewUser(u), EUserAdministration);
}
