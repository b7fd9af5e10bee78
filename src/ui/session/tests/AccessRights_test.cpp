// The access-rights window, the user and department dialogs and the departments list, driven as
// an administrator drives them; what they store is read back from the administration and through
// a new log-on.

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "core/objects/docUserMessaging.h"
#include "core/session/DM_WorkFlowDocumentRights.h"
#include "core/session/SessionUtils.h"
#include "core/session/U_Inlog.h"
#include "core/session/un_ApplicationSettings.h"
#include "ui/un_Translate.h"
#include "core/session/tests/SessionFixture.h"
#include "core/session/un_SessionBuilder.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/controls/DBSearchGrid.h"
#include "ui/session/Frm_Afdeling.h"
#include "ui/session/Frm_Afdelingen.h"
#include "ui/session/Frm_Users.h"
#include "ui/session/Frm_WorkFlowDocumentRights.h"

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

void SetText(TCustomEdit *e, const std::string &text) {
  e->SetText("");
  TypeText(e, text);
}

class AccessRights : public TSessionFixture {
protected:
  void SetUp() override {
    for (const char *t : {"TBL_PROGRAM_RIGHTS", "TBL_RESOURCE_DEPARTMENT", "TBL_PASSWORD_HISTORY", "TBL_DEPARTMENTS",
                          "TBL_USER_RAYONS", "TBL_USER_ORGUNIT", "TBL_RAYONS", "TBL_ORGUNIT_UNITS", "TBL_AFDELING",
                          "TBL_USER_CONNECTIONS"})
      Exec(std::string("delete from ") + t);
    Exec("delete from TBL_USERS where US_ID > 1");
    SetUserMessagePresenter(&presenter);
    LogOnSession(1);
    // The main window the module windows open in.
    mainForm = TCustomForm::Create<TForm>(Application);
    mainForm->SetFormStyle(fsMDIForm);
    previousMain = Application->MainForm();
    Application->SetMainForm(mainForm);
  }
  void TearDown() override {
    if (window)
      window->Free();
    ProcessEvents();
    Application->SetMainForm(previousMain);
    mainForm->Free();
    SetUserMessagePresenter(nullptr);
    TSessionFixture::TearDown();
  }
  int AddUser(const std::string &ident, const std::string &lastName, const std::string &password = "pw") {
    TDMWorkFlowDocumentRights dm;
    TUserData u;
    u.Ident = ident;
    u.LastName = lastName;
    u.Password = password;
    return dm.NewUser(u);
  }
  TFrmWorkFlowDocumentRights *Open() {
    window = dynamic_cast<TFrmWorkFlowDocumentRights *>(CreateFormByClassName("TFrmWorkFlowDocumentRights", nullptr));
    EXPECT_NE(window, nullptr);
    Realize(window);
    return window;
  }
  // The shown row of the grid whose column holds the text; -1 when none.
  static int RowOf(TCustomDBGrid *grid, int col, const std::string &text) {
    for (int r = 0; r < ShownRowCount(grid); ++r)
      if (ShownCellText(grid, r, col) == text)
        return r;
    return -1;
  }
  static int RowOf(TcxGrid *grid, int col, const std::string &text) {
    for (int r = 0; r < ShownRowCount(grid); ++r)
      if (ShownCellText(grid, r, col) == text)
        return r;
    return -1;
  }
  // Clicks the user's row (the log-on code is the second column).
  void ChooseUser(const std::string &ident) {
    const int row = RowOf(window->DBSUsers, 1, ident);
    ASSERT_GE(row, 0) << ident;
    ClickCell(window->DBSUsers, row, 1);
    ASSERT_EQ(window->DM()->QryUsers->FieldByName("US_IDENT")->AsString(), ident);
  }
  // Clicks the Selected box of the activity row (columns: module, selected, number, name).
  void ToggleActivity(int activity) {
    const int row = RowOf(window->dxDBGActivities, 2, std::to_string(activity));
    ASSERT_GE(row, 0) << activity;
    ClickCell(window->dxDBGActivities, row, 1);
  }
  // A new log-on of the user through the session builder; the rights it loads.
  TQVSession *LogOnAgain(const std::string &ident, const std::string &password) {
    SetSessionList(nullptr);
    TLogonEngine e;
    e.OnMessage = [](const std::string &) {};
    TQVSession *built = nullptr;
    e.OnLogon = [&](TLogonEngine &l) { built = BuildLogonSession(nullptr, "Default", l); };
    e.Username = ident;
    e.Password = password;
    EXPECT_TRUE(e.OkPressed());
    return built;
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
  AnsweringPresenter presenter;
  ScriptedDialogs dialogs;
  TFrmWorkFlowDocumentRights *window = nullptr;
  TForm *mainForm = nullptr;
  TCustomForm *previousMain = nullptr;
};

} // namespace

TEST_F(AccessRights, ARightGivenAndTakenAwayReachesTheUsersNextSession) {
  AddUser("ANNA", "Aalders", "welkom");
  Open();
  EXPECT_EQ(window->Caption(), "Toegangsrechten gebruikers");
  EXPECT_EQ(ShownHeaderText(window->DBSUsers, 5), "Gebruikers Status") << "the hidden Actief column is not shown";
  ChooseUser("ANNA");
  ToggleActivity(3332);
  window->Close();
  window = nullptr;
  ProcessEvents();
  TQVSession *s = LogOnAgain("ANNA", "welkom");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->HasUserRight(3332), 1);
  EXPECT_EQ(s->GetUserRightValue(3332), 15);

  LogOnSession(1);
  Open();
  ChooseUser("ANNA");
  ToggleActivity(3332);
  EXPECT_TRUE(RightsOf(s->UserCode()).empty());
  window->Close();
  window = nullptr;
  ProcessEvents();
  s = LogOnAgain("ANNA", "welkom");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->HasUserRight(3332), 0);
}

TEST_F(AccessRights, RightBitsAreShownAndStoredOnTheTwoActivitiesThatHaveThem) {
  const int u = AddUser("BERT", "Bakker");
  Open();
  ChooseUser("BERT");
  ToggleActivity(1111);
  ToggleActivity(3332);
  EXPECT_FALSE(window->CLBProgUser->Enabled());
  const int row = RowOf(window->dxDBGActivities, 2, "1111");
  ClickCell(window->dxDBGActivities, row, 3);
  EXPECT_TRUE(window->CLBProgUser->Enabled());
  EXPECT_TRUE(window->CLBProgUser->Checked(0) && window->CLBProgUser->Checked(3));
  EXPECT_EQ(window->CLBProgUser->Items()->Strings(2), "Bekijken");
  window->CLBProgUser->SetChecked(1, false);
  window->CLBProgUser->SetChecked(3, false);
  ClickCell(window->dxDBGActivities, RowOf(window->dxDBGActivities, 2, "3332"), 3);
  EXPECT_EQ(RightsOf(u), (std::map<int, int>{{1111, 5}, {3332, 15}}));

  // Rows chosen with Ctrl are granted together; a row held already keeps its value.
  ClickCell(window->dxDBGActivities, RowOf(window->dxDBGActivities, 2, "2002"), 3);
  ClickCell(window->dxDBGActivities, RowOf(window->dxDBGActivities, 2, "4"), 3, ssCtrl);
  ClickCell(window->dxDBGActivities, RowOf(window->dxDBGActivities, 2, "1111"), 3, ssCtrl);
  ClickMenu(window->mniRechtenToekennen);
  EXPECT_EQ(RightsOf(u), (std::map<int, int>{{4, 15}, {1111, 5}, {2002, 15}, {3332, 15}}));
}

TEST_F(AccessRights, CopyingRightsFromOneUserToAnotherCopiesExactlyThoseRights) {
  const int from = AddUser("CEES", "Claassen");
  const int to = AddUser("DIRK", "Dekker");
  TDMWorkFlowDocumentRights setup;
  setup.AddProgramRight(1, 2002, 5, from);
  setup.AddProgramRight(1, 4, 15, from);
  setup.AddProgramRight(1, 3332, 15, to);
  Open();
  ChooseUser("CEES");
  ClickMenu(window->mniRechtenKopieren);
  ChooseUser("DIRK");
  presenter.Answers = {awYes};
  ClickMenu(window->mniRechtenPlakken);
  EXPECT_EQ(presenter.Texts.back(),
            "Weet u zeker dat u de gekopieerde gebruikersrechten wilt toepassen voor gebruiker DIRK?");
  EXPECT_EQ(RightsOf(to), (std::map<int, int>{{4, 15}, {2002, 5}}));
  EXPECT_EQ(RightsOf(from), (std::map<int, int>{{4, 15}, {2002, 5}}));

  // "Rayons plakken" pastes program rights too; removing all asks first (No keeps them).
  setup.AddProgramRight(1, 3332, 15, to);
  presenter.Answers = {awYes};
  ClickMenu(window->mniRayonsPlakken);
  EXPECT_EQ(RightsOf(to).size(), 2u);
  presenter.Answers = {awNo};
  ClickMenu(window->mniRechtenVerwijderen);
  EXPECT_EQ(RightsOf(to).size(), 2u);
  presenter.Answers = {awYes};
  ClickMenu(window->mniRechtenVerwijderen);
  EXPECT_TRUE(RightsOf(to).empty());
}

TEST_F(AccessRights, AUserIsCreatedWithADepartmentAndUnits) {
  Exec("insert into TBL_ORGUNIT_ELEMENT (OE_ID, OE_NAME) values (901, 'Vestiging')");
  Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_OE_ID, OU_NAME) values (10, 901, 'Utrecht')");
  Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_NAME) values (11, 10, 901, 'Zeist')");
  Exec("insert into TBL_ORGUNIT_UNITS (OU_ID, OU_PARENT_ID, OU_OE_ID, OU_NAME) values (12, 10, 901, 'Houten')");
  AddUser("ANNA", "Aalders");
  Open();

  // A new department through its dialog.
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TFrmAfdeling *>(f);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->edtAfdelingsniveau->Visible());
    SetText(d->edtGroepsnaam, "Planning");
    Click(d->btnOk);
  });
  PressKey(window->DBSDepartments, VK_INSERT);
  ASSERT_EQ(dialogs.Count(tl::DialogRequest::Modal), 1);
  ASSERT_EQ(Scalar("select count(*) from TBL_DEPARTMENTS").AsInteger(), 1);
  const int dept = Scalar("select DP_ID from TBL_DEPARTMENTS where DP_NEW_DESCR = 'Planning'").AsInteger();
  ASSERT_GT(dept, 0);

  // A new user through the user dialog.
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TFrmUsers *>(f);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->chkActive->Checked());
    EXPECT_EQ(d->cmbLanguage->Text(), "Nederlands");
    SetText(d->edtIdent, "piet");
    SetText(d->edtFirstName, "Piet");
    SetText(d->edtLastName, "Zwart");
    SetText(d->edtPassword, "Geheim!9");
    ChooseItem(d->cmbLanguage, 5); // Frans Frans
    Click(d->btnOk);
  });
  PressKey(window->DBSUsers, VK_INSERT);
  ASSERT_EQ(dialogs.Count(tl::DialogRequest::Modal), 2);
  ASSERT_EQ(Scalar("select count(*) from TBL_USERS where US_IDENT = 'PIET'").AsInteger(), 1)
      << (presenter.Texts.empty() ? "" : presenter.Texts.back());
  const int id = Scalar("select US_ID from TBL_USERS where US_IDENT = 'PIET'").AsInteger();
  ASSERT_GT(id, 1);
  EXPECT_EQ(Scalar("select US_LANGUAGE from TBL_USERS where US_ID = " + std::to_string(id)).AsInteger(), 5);
  EXPECT_EQ(window->DM()->CurrentUserId(), id) << "the list moves to the new user";

  // His units are ticked on their page and stored when the administrator moves on.
  window->pgcRights->SetActivePage(window->tsOrgUnits);
  for (const char *unit : {"Zeist", "Houten"}) {
    const int row = RowOf(window->dxDBGOrgUnits, 2, unit);
    ASSERT_GE(row, 0) << unit;
    ClickCell(window->dxDBGOrgUnits, row, 0);
  }
  tl::session::TTransactionScope tr(DefaultDatabaseName);
  window->DM()->AddMembership(id, dept);
  tr.Commit();
  ChooseUser("ANNA");
  EXPECT_EQ(window->DM()->UserOrgUnits(id), (std::vector<int>{11, 12}));
  EXPECT_EQ(Scalar("select count(*) from TBL_PROGRAM_RIGHTS").AsInteger(), 0) << "a unit is never a program right";
  ChooseUser("PIET");
  const int deptRow = RowOf(window->DBSDepartments, 1, "Planning");
  ASSERT_GE(deptRow, 0);
  EXPECT_EQ(ShownCellText(window->DBSDepartments, deptRow, 0), "X") << "the department is marked as his";

  // The groups: the top level at first, every group once the box is ticked.
  Exec("insert into TBL_DEPARTMENTS (DP_ID, DP_NEW_DESCR, DP_LEVEL) values (99, 'Subgroep', 2)");
  EXPECT_FALSE(window->CbxAllDepartments->Checked());
  Click(window->RB_Departments);
  EXPECT_FALSE(window->RB_Users->Checked());
  EXPECT_EQ(window->DM()->ListMode(), 1);
  EXPECT_EQ(ShownRowCount(window->DBSDepartments), 1);
  Click(window->CbxAllDepartments);
  EXPECT_EQ(ShownRowCount(window->DBSDepartments), 2);
  ClickCell(window->DBSDepartments, RowOf(window->DBSDepartments, 1, "Planning"), 1);
  const int pietRow = RowOf(window->DBSUsers, 1, "PIET");
  ASSERT_GE(pietRow, 0);
  EXPECT_EQ(ShownCellText(window->DBSUsers, pietRow, 0), "X") << "departments mode marks the members";
  EXPECT_EQ(ShownCellText(window->DBSUsers, RowOf(window->DBSUsers, 1, "ANNA"), 0), "");

  // He logs on with his password and belongs to the department.
  window->Close();
  window = nullptr;
  ProcessEvents();
  TQVSession *s = LogOnAgain("PIET", "Geheim!9");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SessionProgramSecurity(s)->DepartmentList(), std::to_string(dept));
}

TEST_F(AccessRights, TheUserDialogKeepsOneActiveUserAndProtectsTheMaintenanceAccount) {
  Open();
  // Only SYSDBA exists: a new inactive user is refused and the dialog stays open.
  dialogs.OnModal([this](TCustomForm *f) {
    auto *d = static_cast<TFrmUsers *>(f);
    SetText(d->edtIdent, "LEEG");
    SetText(d->edtPassword, "x");
    Click(d->chkActive);
    Click(d->btnOk);
    EXPECT_EQ(d->ModalResult(), mrNone);
    EXPECT_EQ(dialogs.Count(tl::DialogRequest::Message), 1);
    EXPECT_EQ(dialogs.Last().Text, "Er moet minstens 1 actieve code zijn naast SYSDBA");
    Click(d->btnCancel);
  });
  dialogs.AnswerMessage(mrOk);
  window->ActNieuw->Execute();
  EXPECT_EQ(Scalar("select count(*) from TBL_USERS").AsInteger(), 1);

  // SYSDBA can change only password, language, e-mail and dashboard link; it cannot be deleted.
  ChooseUser("SYSDBA");
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = static_cast<TFrmUsers *>(f);
    EXPECT_FALSE(d->edtIdent->Enabled());
    EXPECT_FALSE(d->edtFirstName->Enabled());
    EXPECT_FALSE(d->chkActive->Enabled());
    EXPECT_FALSE(d->dteBirthday->Enabled());
    EXPECT_TRUE(d->edtPassword->Enabled());
    EXPECT_TRUE(d->edtEmail->Enabled());
    EXPECT_TRUE(d->edtPassword->Text().empty()) << "a stored password is never shown";
    SetText(d->edtEmail, "beheer@example.org");
    Click(d->btnOk);
  });
  PressKey(window->DBSUsers, VK_F2);
  EXPECT_EQ(Scalar("select US_EMAIL from TBL_USERS where US_ID = 1").AsString(), "beheer@example.org");
  presenter.Texts.clear();
  window->actVerwijderen->Execute();
  ASSERT_EQ(presenter.Texts.size(), 1u) << "nothing is asked";
  EXPECT_EQ(presenter.Texts[0], "De gebruiker SYSDBA kan niet verwijderd worden.");

  AddUser("WEG", "Weg");
  window->DM()->OpenLists();
  ChooseUser("WEG");
  presenter.Answers = {awNo};
  window->actVerwijderen->Execute();
  EXPECT_EQ(Scalar("select count(*) from TBL_USERS where US_IDENT = 'WEG'").AsInteger(), 1);
  presenter.Answers = {awYes};
  window->actVerwijderen->Execute();
  EXPECT_EQ(Scalar("select count(*) from TBL_USERS where US_IDENT = 'WEG'").AsInteger(), 0);
}

TEST_F(AccessRights, TheDepartmentsListEditsADepartment) {
  Exec("insert into TBL_AFDELING (AFD_NUMMER, AFD_NAAM) values (1, 'Schoonmaak')");
  Exec("insert into TBL_AFDELING (AFD_NUMMER, AFD_NAAM) values (2, 'Glasbewassing')");
  auto *list = dynamic_cast<TFrmAfdelingen *>(CreateFormByClassName("TFrmAfdelingen", nullptr));
  ASSERT_NE(list, nullptr);
  Realize(list);
  EXPECT_EQ(list->Caption(), "Afdelingen");
  EXPECT_EQ(ShownRowCount(list->grdList), 2);

  // A new department gets the next number; its name is typed in the description edit.
  list->Insertrecord();
  EXPECT_EQ(list->edtNummer->Text(), "3");
  SetText(list->edtOmschrijving, "Hoveniers");
  list->Saverecord();
  EXPECT_EQ(Scalar("select AFD_NAAM from TBL_AFDELING where AFD_NUMMER = 3").AsString(), "Hoveniers");

  // Editing an existing one in the edits.
  ClickCell(list->grdList, 0, 1);
  SetText(list->edtOmschrijving, "Schoonmaak en reiniging");
  list->Saverecord();
  EXPECT_EQ(Scalar("select AFD_NAAM from TBL_AFDELING where AFD_NUMMER = 1").AsString(), "Schoonmaak en reiniging");

  // A number that exists already is refused and the old number put back.
  ClickCell(list->grdList, 1, 0);
  SetText(list->edtNummer, "3");
  presenter.Texts.clear();
  list->Saverecord();
  ASSERT_EQ(presenter.Texts.size(), 1u);
  EXPECT_EQ(presenter.Texts[0], "Het door u ingevoerde nummer bestaat al, voer een andere in");
  EXPECT_EQ(Scalar("select AFD_NAAM from TBL_AFDELING where AFD_NUMMER = 2").AsString(), "Glasbewassing");
  EXPECT_EQ(Scalar("select count(*) from TBL_AFDELING").AsInteger(), 3);

  // Another user's change meanwhile is not overwritten.
  ClickCell(list->grdList, 0, 1);
  Exec("update TBL_AFDELING set AFD_NAAM = 'Elders gewijzigd' where AFD_NUMMER = 1");
  SetText(list->edtOmschrijving, "Mijn wijziging");
  EXPECT_FALSE(list->PostList());
  EXPECT_EQ(Scalar("select AFD_NAAM from TBL_AFDELING where AFD_NUMMER = 1").AsString(), "Elders gewijzigd");
  list->qryList->Cancel();
  list->Free();
}

TEST_F(AccessRights, TheWindowsSpeakEnglishAndFrench) {
  const char *source = std::getenv("TL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  GetApplicationSettings().PathSettings.G11nPath = std::string(source) + "/g11n";
  GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
  MachineLanguage = "0";
  ASSERT_TRUE(InitTranslations());
  struct Case {
    int Language;
    const char *Caption, *Users, *Status, *View, *Copy, *Question;
  } cases[] = {
      {2, "User access rights", "Users", "User status", "View", "Copy rights",
       "Are you sure you want to apply the copied user rights to user DIRK?"},
      {5, "Droits d'accès des utilisateurs", "Utilisateurs", "Statut de l'utilisateur", "Consulter",
       "Copier les droits", "Voulez-vous vraiment appliquer les droits copiés à l'utilisateur DIRK ?"},
  };
  AddUser("DIRK", "Dekker");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Language);
    GetApplicationSettings().SetLanguage(c.Language);
    MachineLanguage = std::to_string(c.Language);
    ReloadTranslationLanguages();
    Open();
    EXPECT_EQ(window->Caption(), c.Caption);
    EXPECT_EQ(window->RB_Users->Caption(), c.Users);
    EXPECT_EQ(ShownHeaderText(window->DBSUsers, 5), c.Status);
    EXPECT_EQ(window->CLBProgUser->Items()->Strings(2), c.View);
    EXPECT_EQ(window->mniRechtenKopieren->Caption(), c.Copy);
    ClickMenu(window->mniRechtenKopieren);
    ChooseUser("DIRK");
    ClickMenu(window->mniRechtenPlakken);
    EXPECT_EQ(presenter.Texts.back(), c.Question);
    window->Free();
    window = nullptr;
  }
  DoneTranslations();
  GetApplicationSettings().SetLanguage(0);
  MachineLanguage = "0";
}

TEST_F(AccessRights, TheActivityDialogEditsTheActivitiesList) {
  auto q = NewQuery();
  q->SetUpdateMode(upWhereChanged);
  tl::db::OpenWith(*q, "select ACT_ID, ACT_NAME from TBL_ACTIVITIES where ACT_ID = 3332");
  auto *dlg = dynamic_cast<TFrmActivities *>(CreateFormByClassName("TFrmActivities", nullptr));
  ASSERT_NE(dlg, nullptr);
  dlg->SetDataSet(q.get());
  q->Edit();
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = static_cast<TFrmActivities *>(f);
    EXPECT_EQ(d->Caption(), "Activiteiten");
    EXPECT_EQ(d->edtId->Text(), "3332");
    SetText(d->edtActiviteit, "Eigen omschrijving");
    Click(d->btnOk);
  });
  ASSERT_EQ(dlg->ShowModal(), mrOk);
  q->Post();
  dlg->Free();
  EXPECT_EQ(Scalar("select ACT_NAME from TBL_ACTIVITIES where ACT_ID = 3332").AsString(), "Eigen omschrijving");
}
