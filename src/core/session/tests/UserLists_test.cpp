#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "SessionFixture.h"
#include "core/objects/docUserMessaging.h"
#include "core/session/DM_WorkFlowDocumentRights.h"
#include "core/session/QvConstants.h"
#include "platform/unidac/UniError.h"

using namespace tl::test;

namespace {

// Answers questions from a queue (No when it runs dry) and keeps every text shown.
struct AnsweringPresenter : IdocUserMessagePresenter {
  std::deque<TdocAnswer> Answers;
  std::vector<std::string> Texts;
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(message->Text());
    if (auto *q = dynamic_cast<TdocQNUserMessage *>(message)) {
      q->Result = Answers.empty() ? awNo : Answers.front();
      if (!Answers.empty())
        Answers.pop_front();
    }
  }
};

struct BitsBoxes : IRightBitsView {
  int Shown = -1;
  bool Enabled = false;
  int Checked = 0;
  void ShowRightBits(int value, bool enabled) override {
    Shown = value;
    Enabled = enabled;
    Checked = value;
  }
  int CheckedRightBits() const override { return Checked; }
};

class UserLists : public TSessionFixture {
protected:
  void SetUp() override {
    for (const char *t : {"TBL_PROGRAM_RIGHTS", "TBL_RESOURCE_DEPARTMENT", "TBL_PASSWORD_HISTORY", "TBL_DEPARTMENTS",
                          "TBL_USER_RAYONS", "TBL_USER_ORGUNIT", "TBL_RAYONS", "TBL_ORGUNIT_UNITS"})
      Exec(std::string("delete from ") + t);
    Exec("delete from TBL_USERS where US_ID > 1");
    SetUserMessagePresenter(&presenter);
  }
  void TearDown() override {
    SetUserMessagePresenter(nullptr);
    TSessionFixture::TearDown();
  }
  int AddUser(const std::string &ident, const std::string &lastName) {
    TDMWorkFlowDocumentRights dm;
    TUserData u;
    u.Ident = ident;
    u.LastName = lastName;
    u.Password = "pw";
    return dm.NewUser(u);
  }
  std::map<int, int> RightsOf(int user) {
    std::map<int, int> r;
    auto q = NewQuery();
    tl::db::OpenWith(*q, "select PRG_ACT_ID, PRG_VALUE from TBL_PROGRAM_RIGHTS where PRG_RES_ID = 1 and PRG_RESOURCE = :U",
                     {{"U", user}});
    for (q->First(); !q->Eof(); q->Next())
      r[q->Fields()[0]->AsInteger()] = q->Fields()[1]->AsInteger();
    return r;
  }
  // A module as the window holds it: lists open, activity grid filled and marked.
  std::unique_ptr<TDMWorkFlowDocumentRights> OpenModule() {
    auto dm = std::make_unique<TDMWorkFlowDocumentRights>();
    dm->SetRightBitsView(&bits);
    dm->OpenLists();
    dm->FillActivityList();
    dm->MarkUserActivities();
    return dm;
  }
  static void GoToActivity(TDMWorkFlowDocumentRights &dm, int activity) {
    ASSERT_TRUE(dm.dxActivities->Locate("Nummer", Variant(activity)));
  }
  AnsweringPresenter presenter;
  BitsBoxes bits;
};

} // namespace

TEST_F(UserLists, GrantedAndRemovedRightsReachTheNextSession) {
  const int u = AddUser("ANNA", "Aalders");
  auto dm = OpenModule();
  ASSERT_TRUE(dm->LocateUser(u));
  dm->GrantSelected({2002, 1111, 2002, 3332});
  EXPECT_EQ(RightsOf(u), (std::map<int, int>{{1111, 15}, {2002, 15}, {3332, 15}}));
  GoToActivity(*dm, 3332);
  EXPECT_TRUE(dm->dxActivities->FieldByName("Selected")->AsBoolean());

  // Granting again with one row already held adds only the new one.
  dm->GrantSelected({3332, 4});
  EXPECT_EQ(RightsOf(u).size(), 4u);

  dm->RemoveProgramRight(1, 3332);
  GoToActivity(*dm, 3332);
  EXPECT_FALSE(dm->dxActivities->FieldByName("Selected")->AsBoolean());
  TQVSession *s = LogOnSession(u);
  EXPECT_EQ(s->HasUserRight(3332), 0);
  EXPECT_EQ(s->GetUserRightValue(2002), 15);
  EXPECT_EQ(s->HasUserRight(4), 1);
}

TEST_F(UserLists, RightBitsAreEditableOnTwoActivitiesAndStoredWhenTheRowIsLeft) {
  const int u = AddUser("BERT", "Bakker");
  auto dm = OpenModule();
  ASSERT_TRUE(dm->LocateUser(u));
  dm->GrantSelected({1111, 3332});
  GoToActivity(*dm, 3332);
  EXPECT_FALSE(bits.Enabled);
  bits.Checked = 4; // the boxes are disabled here: nothing changes
  GoToActivity(*dm, 1111);
  EXPECT_EQ(RightsOf(u)[3332], 15);
  EXPECT_TRUE(bits.Enabled);
  EXPECT_EQ(bits.Shown, 15);
  bits.Checked = 4 | 1;
  GoToActivity(*dm, 3332);
  EXPECT_EQ(RightsOf(u)[1111], 5);
  TQVSession *s = LogOnSession(u);
  EXPECT_EQ(s->GetUserRightValue(1111), 5);
  EXPECT_EQ(Scalar("select count(*) from TBL_PROGRAM_RIGHTS where PRG_ACT_ID = 1111").AsInteger(), 1)
      << "the value is stored in the same right row";
}

TEST_F(UserLists, PastingCopiedRightsGivesExactlyThoseRights) {
  const int from = AddUser("CEES", "Claassen");
  const int to = AddUser("DIRK", "Dekker");
  TDMWorkFlowDocumentRights setup;
  setup.AddProgramRight(1, 2002, 5, from);
  setup.AddProgramRight(1, 4, 15, from);
  setup.AddProgramRight(1, 3332, 15, to); // replaced by the paste
  setup.AddProgramRight(1, 2002, 15, to);
  auto dm = OpenModule();

  dm->PasteUserRights();
  ASSERT_EQ(presenter.Texts.size(), 1u);
  EXPECT_EQ(presenter.Texts[0], "U moet eerst de rechten van een bestaande gebruiker kopieren");

  ASSERT_TRUE(dm->LocateUser(from));
  dm->CopyUserRights();
  EXPECT_EQ(dm->RightsClipboard(), (std::vector<std::pair<int, int>>{{4, 15}, {2002, 5}}));
  ASSERT_TRUE(dm->LocateUser(to));

  presenter.Answers = {awNo};
  dm->PasteUserRights();
  EXPECT_EQ(presenter.Texts.back(),
            "Weet u zeker dat u de gekopieerde gebruikersrechten wilt toepassen voor gebruiker DIRK?");
  EXPECT_EQ(RightsOf(to).size(), 2u) << "No changes nothing";

  presenter.Answers = {awYes};
  dm->PasteUserRights();
  EXPECT_EQ(RightsOf(to), (std::map<int, int>{{4, 15}, {2002, 5}}));
  EXPECT_EQ(RightsOf(from), (std::map<int, int>{{4, 15}, {2002, 5}}));
  GoToActivity(*dm, 3332);
  EXPECT_FALSE(dm->dxActivities->FieldByName("Selected")->AsBoolean());

  // Rights copied from a user without rights take all of them away.
  const int empty = AddUser("EMMA", "Evers");
  dm->OpenLists();
  dm->MarkUserActivities();
  ASSERT_TRUE(dm->LocateUser(empty));
  dm->CopyUserRights();
  ASSERT_TRUE(dm->LocateUser(to));
  presenter.Answers = {awYes};
  dm->PasteUserRights();
  EXPECT_TRUE(RightsOf(to).empty());
  dm->LocateUser(from);
  dm->RemoveAllRights();
  EXPECT_TRUE(RightsOf(from).empty());
}

TEST_F(UserLists, RayonAndUnitSelectionsAreStoredWhenTheUserIsLeft) {
  Exec("insert into TBL_RAYONS (RA_ID, RA_NAAM) values (1, 'Noord')");
  Exec("insert into TBL_RAYONS (RA_ID, RA_NAAM) values (2, 'Zuid')");
  Exec("insert into TBL_ORGUNIT_ELEMENT (OE_ID, OE_NAME) values (901, 'Vestiging')");
  Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_OE_ID, OU_NAME) values (10, 901, 'Utrecht')");
  Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_NAME) values (11, 10, 901, 'Zeist')");
  const int a = AddUser("FRED", "Fransen");
  const int b = AddUser("GIJS", "Gerritsen");
  auto dm = OpenModule();
  ASSERT_TRUE(dm->LocateUser(a));
  auto tick = [](TkbmMemTable *t, int number, bool on) {
    ASSERT_TRUE(t->Locate("Number", Variant(number)));
    t->Edit();
    t->FieldByName("Selected")->SetAsBoolean(on);
    t->Post();
  };
  tick(dm->kbmUserRayons, 2, true);
  tick(dm->kbmUserRayons, 1, true);
  tick(dm->kbmUserRayons, 1, false); // checked and unchecked again: nothing to store
  tick(dm->kbmUserOrgUnits, 11, true);
  ASSERT_TRUE(dm->kbmUserOrgUnits->Locate("Number", Variant(11)));
  EXPECT_EQ(dm->kbmUserOrgUnits->FieldByName("pdescription")->AsString(), "Utrecht");
  EXPECT_EQ(dm->kbmUserOrgUnits->FieldByName("Soort")->AsString(), "Vestiging");
  EXPECT_EQ(Scalar("select count(*) from TBL_USER_RAYONS").AsInteger(), 0) << "nothing is stored before leaving";

  ASSERT_TRUE(dm->LocateUser(b));
  EXPECT_EQ(Scalar("select USR_RAYON from TBL_USER_RAYONS where USR_USER = " + std::to_string(a)).AsString(), "2");
  EXPECT_EQ(Scalar("select count(*) from TBL_USER_RAYONS").AsInteger(), 1);
  EXPECT_EQ(dm->UserOrgUnits(a), std::vector<int>{11});
  ASSERT_TRUE(dm->kbmUserRayons->Locate("Number", Variant(2)));
  EXPECT_FALSE(dm->kbmUserRayons->FieldByName("Selected")->AsBoolean()) << "the other user has none";

  ASSERT_TRUE(dm->LocateUser(a));
  ASSERT_TRUE(dm->kbmUserRayons->Locate("Number", Variant(2)));
  EXPECT_TRUE(dm->kbmUserRayons->FieldByName("Selected")->AsBoolean());
  tick(dm->kbmUserOrgUnits, 11, false);
  dm->SetAllRayons(true);
  dm->SaveSelections();
  EXPECT_TRUE(dm->UserOrgUnits(a).empty());
  EXPECT_EQ(Scalar("select count(*) from TBL_USER_RAYONS where USR_USER = " + std::to_string(a)).AsInteger(), 2);
  EXPECT_EQ(Scalar("select count(*) from TBL_PROGRAM_RIGHTS").AsInteger(), 0) << "a rayon is never a program right";
}

TEST_F(UserLists, ListModesMarkMembersAndShowTopLevelDepartments) {
  const int a = AddUser("HENK", "Hendriks");
  const int b = AddUser("INGE", "Jansen");
  TDMWorkFlowDocumentRights setup;
  const int top = setup.NewDepartment("ADM", "Administratie", 1);
  const int sub = setup.NewDepartment("LON", "Loonadministratie", 2);
  setup.AddMembership(a, top);
  setup.AddMembership(a, sub);
  setup.AddMembership(b, top);
  auto dm = OpenModule();
  ASSERT_TRUE(dm->LocateUser(a));
  EXPECT_EQ(dm->MembershipMarks(), (std::set<int>{top, sub}));
  EXPECT_EQ(dm->QryDepartments->RecordCount(), 1) << "the top-level groups are listed at first";
  ASSERT_TRUE(dm->LocateDepartment(top));
  EXPECT_EQ(dm->QryDepartments->FieldByName("X")->AsString(), "X");

  dm->SetListMode(1);
  EXPECT_EQ(dm->QryDepartments->RecordCount(), 1);
  EXPECT_EQ(dm->MembershipMarks(), (std::set<int>{a, b}));
  dm->SetAllDepartments(true);
  EXPECT_EQ(dm->QryDepartments->RecordCount(), 2);
  ASSERT_TRUE(dm->LocateDepartment(sub));
  EXPECT_EQ(dm->MembershipMarks(), (std::set<int>{a}));

  // F5 on a user who is not a member of the current department does nothing.
  ASSERT_TRUE(dm->LocateUser(b));
  dm->RemoveMembership();
  EXPECT_EQ(Scalar("select count(*) from TBL_RESOURCE_DEPARTMENT").AsInteger(), 3);
  ASSERT_TRUE(dm->LocateUser(a));
  dm->RemoveMembership();
  EXPECT_EQ(Scalar("select count(*) from TBL_RESOURCE_DEPARTMENT").AsInteger(), 2);
  EXPECT_TRUE(dm->MembershipMarks().empty());
}

TEST_F(UserLists, ActiveTextAndFlagFollowTheStoredValue) {
  const int a = AddUser("KAREL", "Kok");
  Exec("update TBL_USERS set US_ACTIVE = 'X' where US_ID = " + std::to_string(a));
  Exec("update TBL_USERS set US_ACTIVE = 'F' where US_ID = 1");
  auto dm = OpenModule();
  ASSERT_TRUE(dm->LocateUser(1));
  ASSERT_TRUE(dm->LocateUser(a));
  EXPECT_EQ(Scalar("select US_ACTIVE from TBL_USERS where US_ID = 1").AsString(), "T");
  EXPECT_EQ(Scalar("select US_ACTIVE from TBL_USERS where US_ID = " + std::to_string(a)).AsString(), "F");
  dm->OpenLists();
  ASSERT_TRUE(dm->LocateUser(a));
  EXPECT_EQ(dm->QryUsers->FieldByName("Active")->AsString(), "Inactief");
  ASSERT_TRUE(dm->LocateUser(1));
  EXPECT_EQ(dm->QryUsers->FieldByName("Active")->AsString(), "Actief");
}

TEST(Constants, SettingKeysAreDistinct) {
  std::set<std::string> keys(SettingKeys::All.begin(), SettingKeys::All.end());
  EXPECT_EQ(keys.size(), SettingKeys::All.size());
  EXPECT_TRUE(keys.count("VAT_PROCES_ID"));
  EXPECT_EQ(std::string(MaintenanceAccount), "SYSDBA");
}

TEST_F(UserLists, AnotherAdministratorsChangeIsNeverOverwrittenUnseen) {
  const int u = AddUser("LIES", "Lammers");
  auto dm = OpenModule();
  ASSERT_TRUE(dm->LocateUser(u));

  // The user dialog: someone else renamed him while the dialog was open.
  dm->OnUserDialog = [&](TUserData &user, bool editMode, int) {
    EXPECT_TRUE(editMode);
    user.FirstName = "Mijn";
    Exec("update TBL_USERS set US_FIRST_NAME = 'Ander' where US_ID = " + std::to_string(u));
    return true;
  };
  dm->EditUser();
  EXPECT_EQ(Scalar("select US_FIRST_NAME from TBL_USERS where US_ID = " + std::to_string(u)).AsString(), "Ander");
  ASSERT_FALSE(presenter.Texts.empty());
  EXPECT_EQ(presenter.Texts.back(), tl::uni::RecordChangedText);
  // Without anyone in between the change is stored.
  dm->OnUserDialog = [](TUserData &user, bool, int) {
    user.FirstName = "Mijn";
    return true;
  };
  dm->EditUser();
  EXPECT_EQ(Scalar("select US_FIRST_NAME from TBL_USERS where US_ID = " + std::to_string(u)).AsString(), "Mijn");

  // The right bits: the value was changed elsewhere after the grid read it.
  dm->GrantSelected({1111});
  GoToActivity(*dm, 1111);
  Exec("update TBL_PROGRAM_RIGHTS set PRG_VALUE = 4 where PRG_ACT_ID = 1111");
  bits.Checked = 1;
  GoToActivity(*dm, 2002);
  EXPECT_EQ(RightsOf(u)[1111], 4);
  EXPECT_EQ(presenter.Texts.back(), tl::uni::RecordChangedText);
  GoToActivity(*dm, 1111);
  EXPECT_EQ(bits.Shown, 4) << "the grid shows the stored value again";
}
