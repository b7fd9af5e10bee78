// Two programs on one administration on a Firebird server change the same user or the same
// organisation unit: the one who stores second is refused in the data layer's clear text and
// nothing the first stored is lost; a row the other program holds is waited for once, for the
// lock wait the message names. A run that grants many rights stores all of them or none.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "SessionFixture.h"
#include "core/session/DM_ExternalUsers.h"
#include "core/session/DM_WorkFlowDocumentRights.h"
#include "core/session/Dm_Instellingen.h"
#include "core/session/Dm_Opties.h"
#include "core/session/Dm_wizOrganizationUnits.h"
#include "db/DBHooks.h"
#include "db/testing/ServerAdministration.h"
#include "platform/unidac/UniError.h"

using namespace tl::test;

namespace {

std::string StoredText(TUniQvConnection &c, const std::string &sql, int id) {
  TUniQvQuery q;
  q.SetConnection(&c);
  q.SQL()->SetText(sql);
  q.ParamByName("ID")->SetAsInteger(id);
  q.Open();
  return q.Fields()[0]->AsString();
}

class SharedRowEdits : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tl::session::SetPasswordHashLimits(tl::session::MinimalPasswordHashLimits()); }
  void SetUp() override { TL_REQUIRE_SERVER(admin); }

  TUserData ReadUser(int id) {
    TUserData u;
    u.Id = id;
    auto q = NewQuery();
    tl::db::OpenWith(*q,
                     "select US_IDENT, US_FIRST_NAME, US_LAST_NAME, US_DESCRIPTION, US_EMAIL, US_LANGUAGE from "
                     "TBL_USERS where US_ID = :ID",
                     {{"ID", id}});
    u.Ident = q->Fields()[0]->AsString();
    u.FirstName = q->Fields()[1]->AsString();
    u.LastName = q->Fields()[2]->AsString();
    u.Description = q->Fields()[3]->AsString();
    u.Email = q->Fields()[4]->AsString();
    u.Language = q->Fields()[5]->IsNull() ? 0 : q->Fields()[5]->AsInteger();
    return u;
  }

  TServerAdministration admin;
};

TEST_F(SharedRowEdits, TheSecondOfTwoEditsOfOneUserIsRefusedAndNothingIsLost) {
  auto a = admin.Connect(), b = admin.Connect();
  admin.ActAs(*a);
  TDMWorkFlowDocumentRights usersA;
  TUserData fresh;
  fresh.Ident = "jansen";
  fresh.LastName = "Jansen";
  fresh.Email = "jansen@schoon.example";
  fresh.Password = "Geheim-123";
  const int id = usersA.NewUser(fresh);
  // both programs open the user's dialog
  TUserData inA = ReadUser(id);
  const tl::db::TColumnsAsRead rowA = usersA.UserColumnsAsRead(id);
  admin.ActAs(*b);
  TDMWorkFlowDocumentRights usersB;
  TUserData inB = ReadUser(id);
  const tl::db::TColumnsAsRead rowB = usersB.UserColumnsAsRead(id);

  admin.ActAs(*a);
  inA.LastName = "Jansen-de Vries";
  usersA.EditUser(inA, &rowA);

  admin.ActAs(*b);
  inB.Email = "k.jansen@schoon.example";
  try {
    usersB.EditUser(inB, &rowB);
    FAIL() << "the second edit overwrote the first";
  } catch (const ERecordChanged &e) {
    EXPECT_EQ(e.Message(), tl::db::TranslateUserMessageVia(tl::uni::RecordChangedText));
  }
  EXPECT_EQ(StoredText(*b, "select US_LAST_NAME from TBL_USERS where US_ID = :ID", id), "Jansen-de Vries");
  EXPECT_EQ(StoredText(*b, "select US_EMAIL from TBL_USERS where US_ID = :ID", id), "jansen@schoon.example");
  EXPECT_EQ(inB.Email, "k.jansen@schoon.example") << "what the user typed is still there";

  // read again, the second change goes in beside the first
  TUserData again = ReadUser(id);
  again.Email = inB.Email;
  const tl::db::TColumnsAsRead now = usersB.UserColumnsAsRead(id);
  usersB.EditUser(again, &now);
  EXPECT_EQ(StoredText(*a, "select US_LAST_NAME from TBL_USERS where US_ID = :ID", id), "Jansen-de Vries");
  EXPECT_EQ(StoredText(*a, "select US_EMAIL from TBL_USERS where US_ID = :ID", id), "k.jansen@schoon.example");
}

TEST_F(SharedRowEdits, AUserHeldByTheOtherProgramIsWaitedForOnceAndReportedWithTheWait) {
  auto a = admin.Connect(), b = admin.Connect(2);
  admin.ActAs(*a);
  TDMWorkFlowDocumentRights usersA;
  TUserData fresh;
  fresh.Ident = "pieters";
  fresh.Password = "Geheim-123";
  const int id = usersA.NewUser(fresh);

  admin.ActAs(*b);
  TDMWorkFlowDocumentRights usersB;
  TUserData inB = ReadUser(id);
  const tl::db::TColumnsAsRead rowB = usersB.UserColumnsAsRead(id);
  // the first program is in the middle of changing the user
  a->StartTransaction();
  a->ExecSQL("update TBL_USERS set US_DESCRIPTION = 'bezig' where US_ID = :ID", {id});
  inB.Description = "Planner";
  const auto started = std::chrono::steady_clock::now();
  try {
    usersB.EditUser(inB, &rowB);
    FAIL() << "a change of a held user went through";
  } catch (const ERecordLocked &e) {
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(e.Seconds(), 2);
    EXPECT_EQ(e.Message(), ERecordLocked::FormatText(tl::db::TranslateUserMessageVia(tl::uni::RecordLockedText), 2));
    EXPECT_NE(e.Message().find(" 2 seconden"), std::string::npos) << e.Message();
    EXPECT_GE(waited, 1.0) << "the lock wait was not waited";
    EXPECT_LT(waited, 3.5) << "the lock wait was waited more than once";
  }
  a->Rollback();
  // once the first program let go, the change goes in
  usersB.EditUser(inB, &rowB);
  EXPECT_EQ(StoredText(*a, "select US_DESCRIPTION from TBL_USERS where US_ID = :ID", id), "Planner");
}

TEST_F(SharedRowEdits, TheSecondOfTwoEditsOfOneOrganisationUnitIsRefused) {
  auto a = admin.Connect(), b = admin.Connect();
  admin.ActAs(*a);
  const int element = OrgUnits::NewElementId();
  OrgUnits::InsertElement(element, "Regio", "");
  Tdm_wizOrganizationUnits unitA;
  unitA.ClearForNewUnit();
  unitA.ElementId = element;
  unitA.Name = "Noord";
  unitA.InsertOrgUnit();
  const int id = unitA.OrgUnitId;
  unitA.LoadOrgUnit();
  admin.ActAs(*b);
  Tdm_wizOrganizationUnits unitB;
  unitB.OrgUnitId = id;
  unitB.LoadOrgUnit();

  admin.ActAs(*a);
  unitA.Name = "Noord-Holland";
  unitA.UpdateOrgUnit();
  admin.ActAs(*b);
  unitB.GenInvoices = true;
  EXPECT_THROW(unitB.UpdateOrgUnit(), ERecordChanged);
  EXPECT_EQ(StoredText(*b, "select OU_NAME from TBL_ORGUNIT_UNITS where OU_ID = :ID", id), "Noord-Holland");
  EXPECT_EQ(StoredText(*b, "select OU_GENINVOICES from TBL_ORGUNIT_UNITS where OU_ID = :ID", id), "F");
  EXPECT_TRUE(unitB.GenInvoices) << "what the user chose is still there";

  // the first program changes its unit again: it starts from what it stored itself
  admin.ActAs(*a);
  unitA.Name = "Noord-Holland en Flevoland";
  unitA.UpdateOrgUnit();
  EXPECT_EQ(StoredText(*a, "select OU_NAME from TBL_ORGUNIT_UNITS where OU_ID = :ID", id),
            "Noord-Holland en Flevoland");
}

// Two settings windows of the administration: the one saved second is refused over a value the
// first stored, a value it left as shown is not written back over the first's, and the options
// row takes both programs' changes of different columns but refuses a change of the same one.
TEST_F(SharedRowEdits, SettingsAndOptionsSavedSecondOverAnotherUsersChangeAreRefused) {
  auto a = admin.Connect(), b = admin.Connect();
  a->ExecSQL("delete from TBL_INSTELLINGEN");
  admin.ActAs(*a);
  TDmInstellingen settingsA;
  settingsA.SetSetting("MailUitgaandeServer", "smtp.schoon.example", 7, 0);
  settingsA.GetSetting("MailUitgaandeServer", "", 7, 0);
  settingsA.GetSetting("MailPort", "25", 7, 0);
  admin.ActAs(*b);
  TDmInstellingen settingsB;
  settingsB.GetSetting("MailUitgaandeServer", "", 7, 0);
  settingsB.GetSetting("MailPort", "25", 7, 0);

  admin.ActAs(*a);
  settingsA.SetSetting("MailUitgaandeServer", "mail.schoon.example", 7, 0);
  settingsA.SetSetting("MailPort", "587", 7, 0);
  admin.ActAs(*b);
  settingsB.SetSetting("MailUitgaandeServer", "smtp.schoon.example", 7, 0); // left as shown: not written
  try {
    settingsB.SetSetting("MailPort", "465", 7, 0);
    FAIL() << "a port stored by the other program was overwritten";
  } catch (const ESettingsException &e) {
    EXPECT_NE(e.Message().find(tl::db::TranslateUserMessageVia(tl::uni::RecordChangedText)), std::string::npos)
        << e.Message();
  }
  EXPECT_EQ(StoredText(*b, "select INS_VALUE from TBL_INSTELLINGEN where INS_MODULE = 7 and INS_DESCRIPTION = "
                           "'MailUitgaandeServer' and 0 * :ID = 0", 0),
            "mail.schoon.example");
  EXPECT_EQ(StoredText(*b, "select INS_VALUE from TBL_INSTELLINGEN where INS_MODULE = 7 and INS_DESCRIPTION = "
                           "'MailPort' and 0 * :ID = 0", 0),
            "587");
  // read again, the change goes in
  EXPECT_EQ(settingsB.GetSetting("MailPort", "25", 7, 0), "587");
  settingsB.SetSetting("MailPort", "465", 7, 0);
  EXPECT_EQ(GetSetting("MailPort", "", 7, 0), "465");

  // the mail texts of the external users' window
  admin.ActAs(*a);
  TDmExternalUserInstellingen textsA;
  textsA.ReadMemo(MailTextOrigin::ContactPlain);
  admin.ActAs(*b);
  TDmExternalUserInstellingen textsB;
  textsB.ReadMemo(MailTextOrigin::ContactPlain);
  admin.ActAs(*a);
  textsA.WriteMemo(MailTextOrigin::ContactPlain, "Beste klant,");
  admin.ActAs(*b);
  EXPECT_THROW(textsB.WriteMemo(MailTextOrigin::ContactPlain, "Geachte klant,"), ERecordChanged);
  EXPECT_EQ(textsB.ReadMemo(MailTextOrigin::ContactPlain), "Beste klant,");

  // the options row: different columns both go in, the same column is refused
  admin.ActAs(*a);
  auto optionsA = std::make_unique<TDmOpties>();
  admin.ActAs(*b);
  auto optionsB = std::make_unique<TDmOpties>();
  admin.ActAs(*a);
  optionsA->SetTelebankPad("/bank/a");
  optionsA->SetPayslipFlag(22, true);
  optionsA->SaveOptions();
  admin.ActAs(*b);
  optionsB->SetPayslipModel(4);
  optionsB->SaveOptions();
  optionsB->SetTelebankPad("/bank/b");
  EXPECT_THROW(optionsB->SaveOptions(), ERecordChanged);
  EXPECT_EQ(optionsB->GetTelebankPad(), "/bank/b") << "what the user typed is still there";
  EXPECT_EQ(StoredText(*b, "select QV_TELEBANK_PAD from TBL_QUORVANEL where 0 * :ID = 0", 0), "/bank/a");
  EXPECT_EQ(StoredText(*b, "select QV_LNSTRK_MODEL from TBL_QUORVANEL where 0 * :ID = 0", 0), "4");
  admin.ActAs(*a);
  optionsA.reset();
  admin.ActAs(*b);
  optionsB.reset(); // its refused change is only logged when it goes
}

// Granting on the embedded engine: the database refuses the sixth right, as a broken-off run
// would stop halfway; nothing of the run stays.
class GrantingRights : public TSessionFixture {};

TEST_F(GrantingRights, ARunThatFailsHalfwayLeavesNoRightAndAWholeRunGrantsEachOnce) {
  TDMWorkFlowDocumentRights users;
  TUserData fresh;
  fresh.Ident = "rechten";
  fresh.Password = "Geheim-123";
  const int id = users.NewUser(fresh);
  auto count = [&] {
    return Scalar("select count(*) from TBL_PROGRAM_RIGHTS where PRG_RES_ID = 1 and PRG_RESOURCE = " +
                  std::to_string(id))
        .AsInteger();
  };
  const std::vector<int> activities = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
  Exec("create exception E_TL_HALFWAY 'halverwege afgebroken'");
  Exec("create trigger TL_HALFWAY for TBL_PROGRAM_RIGHTS before insert as begin if ((select count(*) from "
       "TBL_PROGRAM_RIGHTS where PRG_RESOURCE = new.PRG_RESOURCE and PRG_RES_ID = 1) >= 5) then exception "
       "E_TL_HALFWAY; end");
  EXPECT_ANY_THROW(users.GrantRights(id, activities));
  EXPECT_EQ(count(), 0) << "a run broken off halfway left rights behind";
  Exec("drop trigger TL_HALFWAY");
  Exec("drop exception E_TL_HALFWAY");

  users.GrantRights(id, {101, 102});
  users.GrantRights(id, activities);
  EXPECT_EQ(count(), static_cast<int>(activities.size())) << "each right once";
  EXPECT_EQ(Scalar("select min(PRG_VALUE) from TBL_PROGRAM_RIGHTS where PRG_RESOURCE = " + std::to_string(id))
                .AsInteger(),
            15);
}

} // namespace
