// The main road of the program, walked as a user does: start, choose the administration, log
// on, work with the menus and windows the rights allow, end.

#include <gtest/gtest.h>

#include "ui/Frm_SmallDialogs.h"

#include <filesystem>

#include "platform/report/Report.h"
#include "ProgramFixture.h"
#include "ui/Frm_Quorvanel.h"
#include "app/Frm_About.h"
#include "app/Frm_ChangePassword.h"
#include "ui/Frm_QuorvanelHoofdModule.h"
#include "ui/Frm_QuorvanelHoofdModulePrint.h"
#include "app/Frm_WindowSwitch.h"
#include "app/un_OpenForms.h"
#include "platform/win/VirtualKeys.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/cxTL.h"
#include "ui/session/Frm_Bedrijven.h"
#include "ui/session/U_Inlog.h"
#include "db/DbLog.h"
#include "platform/unidac/UniConnection.h"

using namespace tl::test;

// A module window standing in for the relations window of its module: the main window opens it
// under the relations window's class name while these tests run.
class TFrmRelationsStandIn : public TFrmQuorvanel {
  TL_CLASS(TFrmRelationsStandIn, TFrmQuorvanel)
public:
  explicit TFrmRelationsStandIn(TComponent *o) : TFrmQuorvanel(o) {}
  std::vector<std::string> Commands;
  void Insertrecord() override { Commands.push_back("new"); }
  void Deleterecord() override { Commands.push_back("delete"); }
  void PrintRecord(bool preview) override { Commands.push_back(preview ? "preview" : "print"); }

protected:
  void CreateComponents() override {
    TFrmQuorvanel::CreateComponents();
    SetFormStyle(fsMDIChild);
  }
};
TL_IMPLEMENT_FORM(TFrmRelationsStandIn, TFrmQuorvanel)

namespace {

void SetText(TEdit *e, const std::string &text) {
  e->SetText("");
  TypeText(e, text);
}

class MainRoad : public TProgramFixture {
protected:
  void SetUp() override {
    FReal = GetClass("TFrmAllRelation");
    if (FReal)
      UnRegisterClass(FReal);
    RegisterClassAlias(TFrmRelationsStandIn::StaticClass(), "TFrmAllRelation");
    TProgramFixture::SetUp();
  }
  void TearDown() override {
    TProgramFixture::TearDown();
    UnRegisterClass(TFrmRelationsStandIn::StaticClass());
    if (FReal)
      RegisterClass(FReal);
  }
  const TMetaClass *FReal = nullptr;
  void PrepareAdministration() override {
    // The record commands (code 0), relations, contracts, rosters and hours; no staff, no
    // invoices.
    AddUser("JANSEN", "Geheim!1", {0, 1, 2, 1001, 3003, 23100, 24100});
    // Lets the actions' own updates run.
    const int other = AddUser("PIETERS", "Anders!2", {21100, 4003});
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_INSTELLINGEN (INS_DESCRIPTION, INS_VALUE, INS_MODULE, INS_USER) values "
                     "('SetActionUpdateToHandled', 'F', 0, :U)",
                     {{"U", other}});
    AddUser("DUPONT", "Secret!3", {24100}, 5);
    // The opening log of one user.
    const int speedy = AddUser("SNEL", "Vlug!4", {1001});
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_INSTELLINGEN (INS_DESCRIPTION, INS_VALUE, INS_MODULE, INS_USER) values "
                     "('SpeedLog', 'T', 0, :U)",
                     {{"U", speedy}});
  }
};

TEST_F(MainRoad, ChooseLogOnWorkAndEnd) {
  TFrm_MainTamberlode *main = Start();
  ASSERT_NE(main, nullptr);
  main->Show();
  ProcessEvents();

  // The administrations window lists the administrations file.
  TFrmBedrijven *adm = TFrmBedrijven::StartWindow();
  ASSERT_NE(adm, nullptr);
  ASSERT_EQ(adm->Lst_Bedrijfsnamen->Items()->Count(), 1);
  EXPECT_EQ(adm->Lst_Bedrijfsnamen->Items()->Strings(0), "Demo Demo.fdb");
  EXPECT_EQ(adm->FormStyle(), fsMDIChild);
  Click(adm->Btn_Ok);
  ProcessEvents();
  EXPECT_EQ(main->Caption(), "Demo - TAMBERLODE");

  // The log-on window: nothing filled in, a wrong password refused, the right one accepted.
  TFrmInlog *logon = LogonWindow();
  ASSERT_NE(logon, nullptr);
  EXPECT_EQ(logon->edtUsername->Text(), "");
  EXPECT_EQ(logon->edtPassword->Text(), "");
  SetText(logon->edtUsername, "JANSEN");
  SetText(logon->edtPassword, "geheim!1");
  Click(logon->btnOk);
  ProcessEvents();
  EXPECT_EQ(logon->Tries(), 1);
  EXPECT_TRUE(logon->lblLogonFailed->Visible());
  EXPECT_EQ(logon->lblLogonFailed->Caption(),
            "Inloggen is niet gelukt u heeft een verkeerde gebruikerscode of wachtwoord ingetikt ");
  EXPECT_EQ(logon->edtPassword->Text(), "") << "a refused password does not stay in the field";
  EXPECT_EQ(main->Session(), nullptr);
  SetText(logon->edtPassword, "Geheim!1");
  Click(logon->btnOk);
  ProcessEvents();
  ASSERT_NE(main->Session(), nullptr);
  EXPECT_EQ(main->UserName, "JANSEN");
  EXPECT_EQ(main->Caption(), "Demo - TAMBERLODE JANSEN");
  EXPECT_EQ(LogonWindow(), nullptr) << "the log-on window closes";
  EXPECT_TRUE(main->cbMainTamberlode->Visible());

  // The menus and buttons follow the user's rights.
  EXPECT_TRUE(main->Action("ActRelationEdit")->Visible());
  EXPECT_TRUE(main->ToolButton("btnRelaties")->Visible());
  EXPECT_FALSE(main->Action("ActWerknemerLonen")->Visible());
  EXPECT_FALSE(main->ToolButton("btnPersoneel")->Visible());
  EXPECT_FALSE(main->Action("ActFacturen")->Enabled());
  EXPECT_FALSE(main->MenuItem("Jaarwerk1")->Visible()) << "a payroll sub-menu without rights is pruned";
  EXPECT_TRUE(main->MenuItem("UrenInvoeren")->Visible());
  EXPECT_TRUE(main->Action("actAfsluiten")->Visible());
  // The buttons the user may use stand side by side in the tool bar's order.
  std::vector<std::string> shown;
  int right = 0;
  for (int i = 0; i < main->tbMain->ButtonCount(); ++i)
    if (TToolButton *b = main->tbMain->Buttons(i); b->Visible()) {
      shown.push_back(b->Name());
      EXPECT_EQ(b->Left(), right) << b->Name();
      right = b->Left() + b->Width();
    }
  EXPECT_EQ(shown, (std::vector<std::string>{"btnRelaties", "btnContract", "btnUren", "btnInstellingen", "btnHelp",
                                              "btnAfsluiten"}));

  // Opening and closing a module window by its action.
  ASSERT_TRUE(main->Action("ActRelationEdit")->Execute());
  EXPECT_EQ(FindOpenForm("TFrmAllRelation"), nullptr) << "the work is posted, not done in the action";
  ProcessEvents();
  auto *relations = dynamic_cast<TFrmRelationsStandIn *>(FindOpenForm("tfrmallrelation"));
  ASSERT_NE(relations, nullptr);
  EXPECT_EQ(main->MDIChildCount(), 1);
  relations->ActivateMDIChild();
  ProcessEvents();
  main->Action("ActRelationEdit")->Execute();
  ProcessEvents();
  EXPECT_EQ(FindOpenForm("TFrmAllRelation"), relations) << "one window per class";

  // Record commands reach the active module window.
  main->Action("ActNew")->Execute();
  main->Action("ActDelete")->Execute();
  main->Action("ActPreview")->Execute();
  ProcessEvents();
  EXPECT_EQ(relations->Commands, (std::vector<std::string>{"new", "delete", "preview"}));

  relations->Close(); // an MDI child of the system is freed when it closes
  ProcessEvents();
  EXPECT_EQ(FindOpenForm("TFrmAllRelation"), nullptr);

  // The contracts hub opens as a module window, on its tab of contracts.
  main->Action("ActContracten")->Execute();
  ProcessEvents();
  TCustomForm *contracts = FindOpenForm("TFrmProjectContract");
  ASSERT_NE(contracts, nullptr);
  EXPECT_EQ(contracts->Caption(), "Contracten");
  contracts->Close();
  ProcessEvents();
  EXPECT_EQ(FindOpenForm("TFrmProjectContract"), nullptr);

  // A window that is not part of the program yet is told without its class, and nothing opens.
  FDialogs.AnswerMessage(mrOk);
  EXPECT_EQ(main->OpenModuleWindow("TFrmNogNietGebouwd"), nullptr);
  ProcessEvents();
  ASSERT_GE(FDialogs.Requests().size(), 1u);
  EXPECT_EQ(FDialogs.Last().Text, "Deze functie is in deze versie van het programma nog niet beschikbaar.");
  EXPECT_EQ(FDialogs.Last().Text.find("TFrm"), std::string::npos) << FDialogs.Last().Text;
  EXPECT_EQ(main->MDIChildCount(), 0);

  // Ending: the question, then the settings are written.
  std::filesystem::remove(SettingsFile());
  FDialogs.AnswerMessage(mrOk);
  main->Close();
  ProcessEvents();
  EXPECT_NE(FDialogs.Last().Text.find("Weet u zeker dat u de applicatie af wilt sluiten?"), std::string::npos);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(tl::app::FinishTamberlode(), 0);
  EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
  EXPECT_EQ(FDialogs.Pending(), 0);
}

TEST_F(MainRoad, RightsDecideTheMenusOfAnotherUser) {
  TFrm_MainTamberlode *main = LogOn("PIETERS", "Anders!2");
  ASSERT_NE(main->Session(), nullptr);
  EXPECT_TRUE(main->Action("ActWerknemerLonen")->Visible());
  EXPECT_TRUE(main->ToolButton("btnPersoneel")->Visible());
  EXPECT_TRUE(main->Action("ActFacturen")->Enabled());
  EXPECT_FALSE(main->Action("ActRelationEdit")->Visible());
  EXPECT_FALSE(main->ToolButton("btnRelaties")->Visible());
  EXPECT_FALSE(main->MenuItem("UrenInvoeren")->Visible());
}

// The parameter descriptions have their translator only when the translation folder has them.
TEST_F(MainRoad, ParameterDescriptionsAreTranslatedWhenTheirFileIsThere) {
  LogOn("JANSEN", "Geheim!1");
  EXPECT_EQ(ParameterDescriptionTranslator(), nullptr);
  Application->DestroyForms();
  tl::app::FinishTamberlode();
  SetSessionList(nullptr);
  std::filesystem::copy_file(FData + "/g11n/QuorvanelDocVRNO.tdb", FData + "/g11n/paramsdesc.tdb");
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  EXPECT_NE(ParameterDescriptionTranslator(), nullptr);
}

// With the setting SpeedLog an opening is bracketed by two lines in the database log; without
// it nothing is written.
TEST_F(MainRoad, TheOpeningLogOfTheUserWhoAsksForIt) {
  auto lines = [] {
    return SelectSingleValue("select count(*) from TBL_LOG where LOG_TEXT containing 'Thread:TFrmAllRelation create'")
        .AsInteger();
  };
  TFrm_MainTamberlode *main = LogOn("SNEL", "Vlug!4");
  ASSERT_NE(main->Session(), nullptr);
  ASSERT_NE(tl::db::LogThread(), nullptr);
  main->Action("ActRelationEdit")->Execute();
  ProcessEvents();
  StopLogThread();
  EXPECT_EQ(lines(), 2);
  Application->DestroyForms();
  tl::app::FinishTamberlode();
  SetSessionList(nullptr);
  main = LogOn("JANSEN", "Geheim!1");
  main->Action("ActRelationEdit")->Execute();
  ProcessEvents();
  EXPECT_EQ(tl::db::LogThread(), nullptr);
  EXPECT_EQ(lines(), 2);
}

// A program that ends otherwise than by "Afsluiten" (its window closed, a signal) still writes
// the opening log's lines and ends its thread with it, not at the end of the process.
TEST_F(MainRoad, TheOpeningLogEndsWithTheProgramHoweverItEnds) {
  TFrm_MainTamberlode *main = LogOn("SNEL", "Vlug!4");
  ASSERT_NE(main->Session(), nullptr);
  tl::db::SetLogThreadInterval(60000); // nothing is written before the end
  main->Action("ActRelationEdit")->Execute();
  ProcessEvents();
  Application->DestroyForms();
  tl::app::FinishTamberlode();
  tl::db::SetLogThreadInterval(1000);
  SetSessionList(nullptr);
  EXPECT_EQ(tl::db::LogThread(), nullptr);
  main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  EXPECT_EQ(SelectSingleValue("select count(*) from TBL_LOG where LOG_TEXT containing 'Thread:TFrmAllRelation create'")
                .AsInteger(),
            2);
}

// The idle work runs the actions' own updates only for a user whose setting allows it.
TEST_F(MainRoad, ActionUpdatesRunOnlyWhereTheSettingAllowsThem) {
  struct Case {
    const char *User, *Password;
    int Updates;
  } cases[] = {{"JANSEN", "Geheim!1", 0}, {"PIETERS", "Anders!2", 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.User);
    TFrm_MainTamberlode *main = LogOn(c.User, c.Password);
    ASSERT_NE(main->Session(), nullptr);
    TAction *action = main->Action("ActRelationEdit");
    ASSERT_NE(action, nullptr);
    int updates = 0;
    action->OnUpdate = [&updates](TObject *) { ++updates; };
    Application->Idle();
    EXPECT_EQ(updates, c.Updates);
    action->OnUpdate = nullptr;
    Application->DestroyForms();
    tl::app::FinishTamberlode();
    SetSessionList(nullptr);
  }
}

// A user of another language sees the program in that language from the log-on on.
TEST_F(MainRoad, TheUsersLanguageTranslatesTheMenus) {
  TFrm_MainTamberlode *main = LogOn("DUPONT", "Secret!3");
  ASSERT_NE(main->Session(), nullptr);
  EXPECT_EQ(main->Action("ActUrenInvoerLonen")->Caption(), "Heures");
  EXPECT_EQ(main->Action("ActFinancieelPrinten")->Caption(), "Paie");
  EXPECT_EQ(main->MenuItem("Jaarwerk1")->Caption(), "Travaux de fin d'année");
}

// "Verander taal": the chosen language translates the main window at once and stays the
// session's language; Cancel changes nothing.
TEST_F(MainRoad, ChangingTheLanguageTranslatesTheMainWindow) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  const int dutch = main->Session()->LanguageCode();
  const int french = 5; // the language number of DUPONT, who sees "Heures"
  ASSERT_EQ(main->Action("ActUrenInvoerLonen")->Caption(), "Uren");
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    FDialogs.OnModal([&](TCustomForm *f) {
      auto *w = dynamic_cast<TfrmLanguageSelector *>(f);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->Caption(), "Aanpassen taal");
      // the list holds the translation database's regions: nl_NL, en_US, fr_FR
      ASSERT_EQ(w->cbLanguage->Items()->Count(), 3);
      EXPECT_EQ(w->GetLanguageIndex(), 0);
      w->cbLanguage->SetItemIndex(2);
      Click(confirm ? w->btnOk : w->btnCancel);
    });
    main->Action("actChangeLanguage")->Execute();
    ProcessEvents();
    EXPECT_EQ(main->Session()->LanguageCode(), confirm ? french : dutch);
    EXPECT_EQ(main->Action("ActUrenInvoerLonen")->Caption(), confirm ? "Heures" : "Uren");
  }
  EXPECT_EQ(FDialogs.Pending(), 0);
}

// The language a user chooses is the user's: the next start of the program, after log-on,
// speaks it again.
TEST_F(MainRoad, TheLanguageSwitchedToFrenchIsFrenchAfterARestart) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *w = dynamic_cast<TfrmLanguageSelector *>(f);
    ASSERT_NE(w, nullptr);
    w->cbLanguage->SetItemIndex(2);
    Click(w->btnOk);
  });
  main->Action("actChangeLanguage")->Execute();
  ProcessEvents();
  ASSERT_EQ(main->Action("ActUrenInvoerLonen")->Caption(), "Heures");
  Application->DestroyForms();
  tl::app::FinishTamberlode();
  SetSessionList(nullptr);

  main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  EXPECT_EQ(main->Session()->LanguageCode(), 5);
  EXPECT_EQ(main->Action("ActUrenInvoerLonen")->Caption(), "Heures");
  EXPECT_EQ(TranslateText("Uren"), "Heures");
  EXPECT_EQ(FDialogs.Pending(), 0);
}

// Where a user leaves a module window is where it stands at the next start, for that user.
TEST_F(MainRoad, WindowPlacesComeBackAtTheNextStart) {
  const TRect left(20, 10, 520, 310);
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  main->Action("ActRelationEdit")->Execute();
  ProcessEvents();
  TCustomForm *relations = FindOpenForm("TFrmAllRelation");
  ASSERT_NE(relations, nullptr);
  relations->SetWindowState(wsNormal);
  relations->SetBounds(left.Left, left.Top, left.Width(), left.Height());
  relations->Close();
  ProcessEvents();
  Application->DestroyForms();
  tl::app::FinishTamberlode();
  SetSessionList(nullptr);

  struct Case {
    const char *User, *Password;
    bool Same;
  } cases[] = {{"JANSEN", "Geheim!1", true}, {"SNEL", "Vlug!4", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.User);
    main = LogOn(c.User, c.Password);
    ASSERT_NE(main->Session(), nullptr);
    main->Action("ActRelationEdit")->Execute();
    ProcessEvents();
    relations = FindOpenForm("TFrmAllRelation");
    ASSERT_NE(relations, nullptr);
    EXPECT_EQ(relations->BoundsRect() == left, c.Same) << "another user finds the window where the program puts it";
    Application->DestroyForms();
    tl::app::FinishTamberlode();
    SetSessionList(nullptr);
  }
}

// The main window's place and size are its user's too: back at the next start for that user;
// another user finds it maximized, as the program opens it.
TEST_F(MainRoad, TheMainWindowComesBackWhereItsUserLeftIt) {
  const TRect placed(30, 20, 730, 520);
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  EXPECT_EQ(main->WindowState(), wsMaximized) << "the program opens maximized";
  main->SetWindowState(wsNormal);
  main->SetBounds(placed.Left, placed.Top, placed.Width(), placed.Height());
  ProcessEvents();
  Application->DestroyForms();
  tl::app::FinishTamberlode();
  SetSessionList(nullptr);

  struct Case {
    const char *User, *Password;
    bool Same;
  } cases[] = {{"JANSEN", "Geheim!1", true}, {"SNEL", "Vlug!4", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.User);
    main = LogOn(c.User, c.Password);
    ASSERT_NE(main->Session(), nullptr);
    ProcessEvents();
    EXPECT_EQ(main->WindowState() == wsNormal, c.Same);
    EXPECT_EQ(main->BoundsRect() == placed, c.Same)
        << main->Left() << "," << main->Top() << " " << main->Width() << "x" << main->Height();
    Application->DestroyForms();
    tl::app::FinishTamberlode();
    SetSessionList(nullptr);
  }
}

// "Stel ActionUpdateDelay waarde in": a whole number sets the pause between the actions'
// updates; anything else says so and changes nothing.
TEST_F(MainRoad, TheActionUpdateDelayIsAskedAndSet) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  EXPECT_EQ(Application->ActionUpdateDelay(), 100) << "the setting's default at log-on";
  struct Case {
    const char *typed;
    int delay;
    const char *said;
  } cases[] = {{"250", 250, "ActionUpdateDelay is ingesteld."}, {"veel", 250, "Geen geldige integer waarde."}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    FDialogs.AnswerInput(true, c.typed);
    FDialogs.AnswerMessage(mrOk);
    main->Action("actActionUpdateDelay")->Execute();
    ProcessEvents();
    EXPECT_EQ(Application->ActionUpdateDelay(), c.delay);
    EXPECT_EQ(FDialogs.Last().Text, c.said);
  }
  Application->SetActionUpdateDelay(0);
}

// The user's own password: stored (as a hash) only with the right old one and an equal
// confirmation; the window keeps no password.
TEST_F(MainRoad, ThePasswordChangesOnlyWithTheRightOldOneAndAnEqualConfirmation) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  auto change = [&](const char *oldPw, const char *newPw, const char *confirm) {
    FDialogs.OnModal([&](TCustomForm *f) {
      auto *w = dynamic_cast<TFrm_ChangePassword *>(f);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->EdtOld->Text(), "");
      SetText(w->EdtOld, oldPw);
      SetText(w->EdtNew, newPw);
      SetText(w->EdtConfirm, confirm);
      Click(w->btnOk);
    });
    FDialogs.AnswerMessage(mrOk);
    main->Action("ActWachtwoordWijzigen")->Execute();
    ProcessEvents();
    return FDialogs.Last().Text;
  };
  const std::string before = SelectSingleValue("select US_PASSWORD from TBL_USERS where US_IDENT = 'JANSEN'").AsString();
  EXPECT_NE(change("fout", "Nieuw!9", "Nieuw!9").find("oude wachtwoord is niet juist"), std::string::npos);
  EXPECT_NE(change("Geheim!1", "Nieuw!9", "Nieuw!8").find("bevestiging zijn niet gelijk"), std::string::npos);
  EXPECT_EQ(SelectSingleValue("select US_PASSWORD from TBL_USERS where US_IDENT = 'JANSEN'").AsString(), before);
  EXPECT_EQ(change("Geheim!1", "Nieuw!9", "Nieuw!9"), "Het wachtwoord is gewijzigd.");
  const std::string after = SelectSingleValue("select US_PASSWORD from TBL_USERS where US_IDENT = 'JANSEN'").AsString();
  EXPECT_TRUE(tl::session::IsPasswordHash(after));
  EXPECT_TRUE(tl::session::PasswordMatches(after, "Nieuw!9"));
  EXPECT_FALSE(tl::session::PasswordMatches(after, "Geheim!1"));
}

// "Afsluiten" closes the active module window first, then (asking) the program.
TEST_F(MainRoad, CloseTakesTheActiveWindowThenTheProgram) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  main->Action("ActRelationEdit")->Execute();
  ProcessEvents();
  TCustomForm *relations = FindOpenForm("TFrmAllRelation");
  ASSERT_NE(relations, nullptr);
  relations->ActivateMDIChild();
  main->Action("actAfsluiten")->Execute();
  ProcessEvents();
  EXPECT_EQ(FindOpenForm("TFrmAllRelation"), nullptr);
  EXPECT_FALSE(Application->Terminated());
  FDialogs.AnswerMessage(mrOk);
  main->Action("actAfsluiten")->Execute();
  ProcessEvents();
  EXPECT_NE(FDialogs.Last().Text.find("Weet u zeker dat u de applicatie af wilt sluiten?"), std::string::npos);
  EXPECT_TRUE(Application->Terminated());
  Application->ResetTerminated();
}

// Ending with module windows open asks first; Cancel keeps everything open.
TEST_F(MainRoad, EndingWithOpenWindowsAsksFirst) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  main->Action("ActRelationEdit")->Execute();
  ProcessEvents();
  ASSERT_EQ(main->MDIChildCount(), 1);
  FDialogs.AnswerMessage(mrCancel);
  main->Close();
  ProcessEvents();
  EXPECT_NE(FDialogs.Last().Text.find("Er staan nog schermen open."), std::string::npos) << FDialogs.Last().Text;
  EXPECT_EQ(FDialogs.Last().DefaultButton, mbCancel);
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(main->MDIChildCount(), 1);
  FDialogs.AnswerMessage(mrOk);
  main->Close();
  ProcessEvents();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(main->MDIChildCount(), 0);
  Application->ResetTerminated();
}

// Another administration: the windows close, the session goes and the choice starts again.
TEST_F(MainRoad, AnotherAdministrationStartsTheChoiceAgain) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  main->Action("ActRelationEdit")->Execute();
  ProcessEvents();
  ASSERT_NE(FindOpenForm("TFrmAllRelation"), nullptr);
  ASSERT_TRUE(main->Action("ActOpenAdministratie")->Execute());
  ProcessEvents();
  EXPECT_EQ(FindOpenForm("TFrmAllRelation"), nullptr);
  EXPECT_EQ(main->Session(), nullptr);
  EXPECT_EQ(GetSessionList(), nullptr);
  ASSERT_NE(TFrmBedrijven::StartWindow(), nullptr);
  EXPECT_FALSE(main->cbMainTamberlode->Visible());
  Click(TFrmBedrijven::StartWindow()->Btn_Ok);
  ProcessEvents();
  TFrmInlog *logon = LogonWindow();
  ASSERT_NE(logon, nullptr);
  SetText(logon->edtUsername, "PIETERS");
  SetText(logon->edtPassword, "Anders!2");
  Click(logon->btnOk);
  ProcessEvents();
  ASSERT_NE(main->Session(), nullptr);
  EXPECT_EQ(main->UserName, "PIETERS");
  EXPECT_FALSE(main->Action("ActRelationEdit")->Visible());
}

TEST_F(MainRoad, ThirdFailedLogOnEndsTheProgram) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "fout1");
  TFrmInlog *logon = LogonWindow();
  ASSERT_NE(logon, nullptr);
  for (const char *pw : {"fout2", "fout3"}) {
    if (logon->Tries() == 2)
      FDialogs.AnswerMessage(mrOk); // the third failure is told
    SetText(logon->edtPassword, pw);
    Click(logon->btnOk);
    ProcessEvents();
  }
  EXPECT_TRUE(tl::session::HaltRequested());
  EXPECT_EQ(main->Session(), nullptr);
  EXPECT_NE(FDialogs.Last().Text.find("derde keer"), std::string::npos);
}

} // namespace

namespace {

TEST_F(MainRoad, OtherWindowsSwitchActionsAndHighlightButtons) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  // 0x8258 switches the actions of an activity the user holds, and nothing else.
  SendMessage(main->Handle(), 0x8258, 0, 1001);
  EXPECT_FALSE(main->Action("ActRelationEdit")->Visible());
  EXPECT_FALSE(main->Action("ActRelationEdit")->Enabled());
  SendMessage(main->Handle(), 0x8258, 1, 1001);
  EXPECT_TRUE(main->Action("ActRelationEdit")->Enabled());
  SendMessage(main->Handle(), 0x8258, 1, 21100);
  EXPECT_FALSE(main->Action("ActWerknemerLonen")->Visible()) << "an activity the user lacks stays off";
  // 0x826C highlights the module's button; an unknown module changes nothing; 0 resets.
  SendMessage(main->Handle(), 0x826C, 0, 37000);
  EXPECT_EQ(main->HighlightedButton(), main->ToolButton("btnHotelForecast"));
  SendMessage(main->Handle(), 0x826C, 0, 4);
  EXPECT_EQ(main->HighlightedButton(), main->ToolButton("btnHotelForecast"));
  SendMessage(main->Handle(), 0x826C, 0, 0);
  EXPECT_EQ(main->HighlightedButton(), nullptr);
  // 0x8191 sets the caption; 0x8192 with 2 leaves the organisation units alone.
  const char *text = "Relaties";
  SendMessage(main->Handle(), 0x8191, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(main->Caption(), "Relaties - TAMBERLODE");
  EXPECT_EQ(Application->Title(), "Relaties - TAMBERLODE");
  SendMessage(main->Handle(), 0x8192, 1, -1);
  EXPECT_TRUE(main->UseOrgUnits);
  SendMessage(main->Handle(), 0x8192, 2, -1);
  EXPECT_TRUE(main->UseOrgUnits);
  // 0x8065 opens a file with the shell, its path as given.
  const char *file = "/tmp/overzicht.pdf";
  SendMessage(main->Handle(), 0x8065, 0, reinterpret_cast<LPARAM>(file));
  EXPECT_EQ(FDialogs.Last().kind, tl::DialogRequest::Shell);
  EXPECT_EQ(FDialogs.Last().Text, "/tmp/overzicht.pdf");
  // A window that is not part of the program yet is named by its function when its entry is
  // chosen.
  FDialogs.AnswerMessage(mrOk);
  ClickMenu(main->MenuItem("mniActRoostersLonen") ? main->MenuItem("mniActRoostersLonen") : main->MenuItem("RoostersMaken"));
  ProcessEvents();
  EXPECT_EQ(FDialogs.Last().Text, "De functie \"Roosters\" is in deze versie van het programma nog niet beschikbaar.");
}

// 0x806B saves a tree list as a spreadsheet under the name asked (".xls" added when the name
// lacks it) and opens it with the shell.
TEST_F(MainRoad, ATreeListIsSavedAsASpreadsheetAndOpened) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  TForm *owner = TCustomForm::Create<TForm>(nullptr);
  auto *table = new TkbmMemTable(owner);
  table->FieldDefs().Add("ID", ftInteger);
  table->FieldDefs().Add("PARENT", ftInteger);
  table->FieldDefs().Add("NAME", ftString, 20);
  table->CreateTable();
  table->Open();
  table->AppendRecord({1, 0, "Schoonmaak"});
  table->AppendRecord({2, 1, "Kantoren"});
  auto *source = new TDataSource(owner);
  source->SetDataSet(table);
  auto *tree = new TcxDBTreeList(owner);
  tree->SetParent(owner);
  tree->SetKeyField("ID");
  tree->SetParentField("PARENT");
  tree->SetRootValue(0);
  tree->SetDataSource(source);
  tree->CreateAllItems();
  struct Case {
    std::string typed, saved;
  } cases[] = {{FData + "/bomen", FData + "/bomen.xls"}, {FData + "/lijst.xls.bak", FData + "/lijst.xls.bak"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    FDialogs.AnswerFile(c.typed);
    SendMessage(main->Handle(), 0x806B, 0, reinterpret_cast<LPARAM>(tree));
    EXPECT_TRUE(std::filesystem::exists(c.saved));
    EXPECT_GT(std::filesystem::file_size(c.saved), 0u);
    EXPECT_EQ(FDialogs.Last().kind, tl::DialogRequest::Shell);
    EXPECT_EQ(FDialogs.Last().Text, c.saved);
  }
  owner->Free();
}

// The database calls of the program show the busy cursor while they run.
TEST_F(MainRoad, QueriesShowTheBusyCursor) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  std::vector<TCursor> seen;
  tl::uni::SetSqlTraceHook([&](const std::string &, const std::string &, double) { seen.push_back(Screen->Cursor()); });
  SelectSingleValue("select count(*) from TBL_USERS");
  tl::uni::SetSqlTraceHook({});
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), crSQLWait);
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

class StartWithoutLogon : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("JANSEN", "Geheim!1", {1001}); }
};

// /h connects and asks for a log-on; the screen log opens only for the user who logged on.
TEST_F(StartWithoutLogon, HostStartOpensNothingBeforeTheLogOn) {
  TFrm_MainTamberlode *main = Start({"/h", FDatabaseFile, FData});
  ASSERT_NE(main, nullptr);
  main->Show();
  ProcessEvents();
  EXPECT_EQ(main->Session(), nullptr);
  EXPECT_EQ(main->MDIChildCount(), 1) << "only the log-on window";
  EXPECT_EQ(FDialogs.Count(tl::DialogRequest::Message), 0);
}

// An administration of a later year than the program is refused and the program ends.
TEST_F(StartWithoutLogon, ANewerAdministrationIsRefused) {
  {
    TUniConnection c;
    c.SetDatabase(FDatabaseFile);
    c.SetUsername("SYSDBA");
    c.SetLoginPrompt(false);
    c.Connect();
    c.ExecSQL("update ZZZ_BIJSLUITTABEL set JAARTAL = 2099");
  }
  TFrm_MainTamberlode *main = Start();
  ASSERT_NE(main, nullptr);
  main->Show();
  ProcessEvents();
  FDialogs.AnswerMessage(mrOk);
  Click(TFrmBedrijven::StartWindow()->Btn_Ok);
  ProcessEvents();
  EXPECT_NE(FDialogs.Last().Text.find("2099"), std::string::npos) << FDialogs.Last().Text;
  EXPECT_TRUE(tl::session::HaltRequested());
  EXPECT_EQ(main->Session(), nullptr);
}

class StartChecks : public TProgramFixture {
protected:
  void WriteMachineValues(TRegistry &reg) override {
    if (FIgnore)
      reg.WriteString("IgnoreResolution", FIgnore);
  }
  const char *FIgnore = nullptr;
  TFrm_MainTamberlode *StartOn(int w, int h) {
    tl::app::TStartupEnvironment env;
    env.ScreenWidth = [w] { return w; };
    env.ScreenHeight = [h] { return h; };
    return tl::app::StartTamberlode({}, env);
  }
};

TEST_F(StartChecks, ASmallScreenEndsTheStartWithItsMessage) {
  FDialogs.AnswerMessage(mrOk);
  EXPECT_EQ(StartOn(1024, 767), nullptr);
  EXPECT_NE(FDialogs.Last().Text.find("1024 * 767"), std::string::npos);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

struct IgnoredResolution : StartChecks {
  void SetUp() override {
    FIgnore = "Y";
    StartChecks::SetUp();
  }
};
TEST_F(IgnoredResolution, StartsOnASmallScreen) { EXPECT_NE(StartOn(800, 600), nullptr); }

struct LowerCaseIgnore : StartChecks {
  void SetUp() override {
    FIgnore = "y";
    StartChecks::SetUp();
  }
};
TEST_F(LowerCaseIgnore, KeepsTheCheck) {
  FDialogs.AnswerMessage(mrOk);
  EXPECT_EQ(StartOn(800, 600), nullptr);
}

TEST_F(StartChecks, AMissingTranslationFileStopsTheStart) {
  std::filesystem::remove(FData + "/g11n/Dutch.tdb");
  FDialogs.AnswerMessage(mrOk);
  EXPECT_EQ(StartOn(1280, 1024), nullptr);
  EXPECT_NE(FDialogs.Last().Text.find("Dutch.tdb"), std::string::npos) << FDialogs.Last().Text;
}

TEST_F(StartChecks, WithoutTheAdministrationsFileNoWindowAppears) {
  std::filesystem::remove(FData + "/zezirid.ini");
  EXPECT_EQ(StartOn(1280, 1024), nullptr);
  EXPECT_EQ(Screen->FormCount(), 0);
  EXPECT_EQ(FDialogs.Requests().size(), 0u);
}

} // namespace

// A module hub as the modules make them.
class TfrmHubProbe : public TfrmQuorvanelHoofdModule {
  TL_CLASS(TfrmHubProbe, TfrmQuorvanelHoofdModule)
public:
  explicit TfrmHubProbe(TComponent *o) : TfrmQuorvanelHoofdModule(o) {}
  int Refreshes = 0;
  void FormCreate(TObject *Sender) override {
    Action("actRefreshHoofdModule")->OnExecute = [this](TObject *) { ++Refreshes; };
    TfrmQuorvanelHoofdModule::FormCreate(Sender);
    ModuleName = "Proefmodule";
  }
};
TL_IMPLEMENT_FORM(TfrmHubProbe, TfrmQuorvanelHoofdModule)

class TfrmOtherHubProbe : public TfrmHubProbe {
  TL_CLASS(TfrmOtherHubProbe, TfrmHubProbe)
public:
  explicit TfrmOtherHubProbe(TComponent *o) : TfrmHubProbe(o) {}
};
TL_IMPLEMENT_FORM(TfrmOtherHubProbe, TfrmHubProbe)

// A print window as the modules make them.
class TfrmPrintHubProbe : public TfrmQuorvanelHoofdModulePrint {
  TL_CLASS(TfrmPrintHubProbe, TfrmQuorvanelHoofdModulePrint)
public:
  explicit TfrmPrintHubProbe(TComponent *o) : TfrmQuorvanelHoofdModulePrint(o) {}
  int Prints = 0, Previews = 0;
  void FormCreate(TObject *Sender) override {
    Action("ActAfdrukken")->OnExecute = [this](TObject *) { ++Prints; };
    Action("actAfdrukvoorbeeld")->OnExecute = [this](TObject *) { ++Previews; };
    TfrmQuorvanelHoofdModulePrint::FormCreate(Sender);
  }
};
TL_IMPLEMENT_FORM(TfrmPrintHubProbe, TfrmQuorvanelHoofdModulePrint)

namespace {

TEST_F(MainRoad, PrintHubsShowOnlyPrintingAndTheirHandlersRun) {
  LogOn("JANSEN", "Geheim!1");
  auto *hub = dynamic_cast<TfrmPrintHubProbe *>(OpenFormByClassName("TfrmPrintHubProbe", true));
  ASSERT_NE(hub, nullptr);
  ProcessEvents();
  for (const char *name : {"btnNieuw", "btnWijzigen", "btnVerwijderen", "btnOpslaan", "btnKnippen", "btnKopieren"})
    EXPECT_FALSE(hub->Find<TToolButton>(name)->Visible()) << name;
  EXPECT_TRUE(hub->Find<TToolButton>("btnAfdrukken")->Visible());
  for (const char *name : {"mniActNieuw", "mniActOpslaan", "mniBewerken", "mniWeergave", "mniExtra"})
    EXPECT_FALSE(hub->Find<TMenuItem>(name)->Visible()) << name;
  EXPECT_TRUE(hub->Find<TMenuItem>("mniActAfdrukvoorbeeld")->Visible());
  EXPECT_EQ(hub->Action("ActNieuw")->ShortCut(), scNone);
  EXPECT_FALSE(hub->Action("actOverzichten")->Visible());
  EXPECT_FALSE(hub->tbHoofdModuleSpecifiek->Visible()) << "nothing on the module's own tool bar";
  EXPECT_EQ(hub->tbHoofdModule->Width(), hub->mbHoofdModule->Width());
  Click(hub->Find<TToolButton>("btnAfdrukken"));
  hub->Find<TMenuItem>("mniActAfdrukvoorbeeld")->Click();
  EXPECT_EQ(hub->Prints, 1);
  EXPECT_EQ(hub->Previews, 1);
  hub->Close();
  ProcessEvents();
}

TEST_F(MainRoad, HubWindowsApplyRightsRefreshEachOtherAndShowTheirInformation) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main->Session(), nullptr);
  auto *hub = dynamic_cast<TfrmHubProbe *>(OpenFormByClassName("TfrmHubProbe", true));
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->FormStyle(), fsMDIChild);
  EXPECT_TRUE(hub->Action("ActNieuw")->Enabled());
  EXPECT_FALSE(hub->Action("actHelp")->Visible()) << "activity 100 is not the user's";
  EXPECT_FALSE(hub->Action("actHelp")->Enabled());
  EXPECT_TRUE(hub->Find<TMenuItem>("mniBestand")->Enabled());
  EXPECT_FALSE(hub->Find<TMenuItem>("mniWeergave")->Enabled()) << "items without handlers lead nowhere";

  auto *other = dynamic_cast<TfrmHubProbe *>(OpenFormByClassName("TfrmOtherHubProbe", true));
  ASSERT_NE(other, nullptr);
  hub->MarkOtherHubsForRefresh();
  EXPECT_TRUE(other->RefreshPending);
  EXPECT_FALSE(hub->RefreshPending);
  other->FormActivate(other);
  EXPECT_EQ(other->Refreshes, 1);
  EXPECT_FALSE(other->RefreshPending);
  EXPECT_FALSE(other->Action("actWindowSwitch")->Visible()) << "without the setting Module indicatie";
  TfrmQuorvanelHoofdModule::MarkHubForRefresh("tfrmhubprobe");
  EXPECT_TRUE(hub->RefreshPending);

  // The information window names the module and the version.
  std::string module, version;
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *about = dynamic_cast<TFrmAbout *>(f);
    ASSERT_NE(about, nullptr);
    module = about->lblModuleNaam->Caption();
    version = about->LblVersie->Caption();
    Click(about->Button1);
  });
  hub->Action("actInfo")->Execute();
  EXPECT_EQ(module, "Proefmodule");
  EXPECT_EQ(version, "Versie 2023.52.2.50");

  // Ctrl+Tab lists the open windows and moves on; releasing Ctrl activates the one chosen.
  other->ActivateMDIChild();
  ProcessEvents();
  ASSERT_TRUE(WindowSwitchKey(VK_TAB, ssCtrl, true));
  TFrmWindowSwitch *sw = WindowSwitcher();
  ASSERT_NE(sw, nullptr);
  ASSERT_EQ(sw->Windows().size(), 2u);
  EXPECT_EQ(sw->Windows()[static_cast<size_t>(sw->Selected())], hub) << "the first Ctrl+Tab moves on already";
  WORD tab = VK_TAB;
  sw->KeyDown(tab, ssCtrl | ssShift);
  EXPECT_EQ(sw->Windows()[static_cast<size_t>(sw->Selected())], other);
  sw->KeyDown(tab, ssCtrl | ssShift);
  EXPECT_EQ(sw->Windows()[static_cast<size_t>(sw->Selected())], hub);
  EXPECT_TRUE(WindowSwitchKey(VK_CONTROL, 0, false));
  EXPECT_EQ(WindowSwitcher(), nullptr);
  EXPECT_EQ(main->ActiveMDIChild(), hub);

  // With one window there is nothing to switch between.
  other->Close();
  ProcessEvents();
  EXPECT_TRUE(WindowSwitchKey(VK_TAB, ssCtrl, true));
  EXPECT_EQ(WindowSwitcher(), nullptr);
}

} // namespace

TEST_F(MainRoad, ReportPreviewTextsInTheStartLanguage) {
  TFrm_MainTamberlode *main = Start();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(tl::report::PreviewText("Close"), "Sluiten");
  EXPECT_EQ(tl::report::PreviewText("Zoom to width"), "Paginabreedte");
  tl::report::SetPreviewTextHook(nullptr);
}

namespace {

class EmployerScheme : public TProgramFixture {
protected:
  void PrepareAdministration() override {
    AddUser("JANSEN", "Geheim!1", {0, 1, 2});
    tl::db::ExecWith(DefaultDatabaseName,
                     "update or insert into TBL_WERKGEVER_NAW (WG_KODE, WG_NAAM, WG_COLOR_ADMINISTRATION) values "
                     "(1, 'Schoonmaak Noord', 8421376) matching (WG_KODE)",
                     {});
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_INSTELLINGEN (INS_DESCRIPTION, INS_VALUE, INS_MODULE) values "
                     "('MenuSelectedItemColor', '33023', 0)",
                     {});
  }
};

TEST_F(EmployerScheme, TheOpenedAdministrationsColoursReachTheModuleBarAndItsMenus) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->cbMainTamberlode->Color(), 8421376);
  EXPECT_EQ(main->Find<TPopupMenu>("MnuMod_Uren")->Look().SelectedItemColor, 33023);
  EXPECT_EQ(main->PM_Menu->Look().SelectedItemColor, 33023);
  // A hub's menu bar takes the menu colours as well; its dock keeps the designed colour.
  auto *hub = dynamic_cast<TfrmQuorvanelHoofdModule *>(OpenFormByClassName("TfrmHubProbe", true));
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->mmuHoofdModule->Look().SelectedItemColor, 33023);
  EXPECT_NE(hub->cbHoofdmodule->Color(), 8421376);
}

} // namespace
