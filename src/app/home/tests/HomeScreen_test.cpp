// The home screen driven as a user drives it, on a fresh administration with a logged-on user:
// the task panel lists the user's tasks, edits, closes and filters them; the notes grid or the
// browser start page fills the notes panel; layout and view options stay for the next time.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "LocalHttpServer.h"
#include "SessionFixture.h"
#include "app/home/frm_HSFullRSS.h"
#include "app/home/frm_SideBar.h"
#include "platform/win/ShellRecorder.h"
#include "app/home/DM_CRM.h"
#include "app/home/DM_HomeScreen.h"
#include "app/home/Frm_HomeScreen.h"
#include "app/home/Frm_TaskDetail.h"
#include "app/home/Frm_TasksList.h"
#include "app/home/HomeWindows.h"
#include "app/home/Frm_WizHPShortCuts.h"
#include "ui/vizWizardForms.h"
#include "core/session/Dm_Instellingen.h"
#include "db/QVSession.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxStyles.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/web/Chromium.h"
#include "platform/win/Registry.h"
#include "platform/win/Sound.h"

using namespace tl::test;

namespace {

constexpr int kAnna = 3, kPiet = 7;

class HomeScreen : public TSessionFixture {
protected:
  void SetUp() override {
    tl::app::home::LinkHomeWindows();
    Exec("delete from TBL_CRM_TASKS");
    Exec("delete from TBL_CRM_NOTES");
    Exec("delete from TBL_INSTELLINGEN where INS_DESCRIPTION in ('HOMESCREEN_URL', 'SHOW_TASK_REMINDER_DIALOG')");
    Exec("delete from TBL_USERS where US_ID > 1");
    Exec("insert into TBL_USERS (US_ID, US_IDENT, US_FIRST_NAME, US_LAST_NAME) values (3, 'ANNA', 'Anna', 'de Vries')");
    Exec("insert into TBL_USERS (US_ID, US_IDENT, US_FIRST_NAME, US_LAST_NAME) values (7, 'PIET', 'Piet', 'Jansen')");
    LogOnSession(kAnna);
    GlobalSession().SetValue("UserCode", Variant(kAnna));
    ClearLayout();
  }
  void TearDown() override {
    if (FHome) FHome->Free();
    FHome = nullptr;
    TSessionFixture::TearDown();
  }
  static void ClearLayout() {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    for (const char *k : {"SOFTWARE\\Quorvanel\\Homepage", "SOFTWARE\\Quorvanel\\Homepage_Backup"}) reg.DeleteKey(k);
  }
  static void AddTask(int id, const std::string &name, int executor, int state, TDateTime start) {
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_CRM_TASKS (TSK_ID, TSK_NAME, TSK_CREATOR, TSK_EXECUTOR, TSK_ST_ID, TSK_STARTDATE, "
                     "TSK_DEADLINE, TSK_PRIORITY_ID) values (:ID, :N, :C, :E, :S, :SD, :DL, 10)",
                     {{"ID", Variant(id)}, {"N", Variant(name)}, {"C", Variant(executor)}, {"E", Variant(executor)},
                      {"S", Variant(state)}, {"SD", Variant::FromDate(start)}, {"DL", Variant::FromDate(start + 3)}});
  }
  TfrmHomeScreen *Open() {
    FHome = TCustomForm::Create<TfrmHomeScreen>(Application);
    FHome->SetFormStyle(fsNormal);
    FHome->SetBounds(0, 0, 1200, 800);
    FHome->StartHome();
    FHome->Show();
    FHome->FormActivate(FHome);
    ProcessEvents();
    return FHome;
  }
  void Close() {
    FHome->Close();
    ProcessEvents();
    FHome = nullptr;
  }
  std::vector<std::string> ShownTaskNames() {
    std::vector<std::string> names;
    int col = -1;
    for (int c = 0; c < 30 && col < 0; ++c)
      if (ShownHeaderText(FHome->TasksGrid, c) == "Description") col = c;
    for (int r = 0; r < ShownRowCount(FHome->TasksGrid); ++r) names.push_back(ShownCellText(FHome->TasksGrid, r, col));
    std::sort(names.begin(), names.end());
    return names;
  }
  TfrmHomeScreen *FHome = nullptr;
  ScriptedDialogs FDialogs;
};

TEST_F(HomeScreen, ShowsTheTasksOfTheLoggedOnUserAndNotThoseOfAnother) {
  AddTask(1, "Offerte bellen", kAnna, 1, Date());
  AddTask(2, "Factuur nakijken", kAnna, 2, Date() - 3);
  AddTask(3, "Sleutel ophalen", kPiet, 1, Date());
  AddTask(4, "Al klaar", kAnna, 5, Date());
  Open();
  EXPECT_EQ(ShownTaskNames(), (std::vector<std::string>{"Factuur nakijken", "Offerte bellen"}));
  // Every user's tasks once the executor selection is cleared ("None").
  FDialogs.OnPopup([](TPopupMenu *) {});
  ClickMenu(static_cast<TMenuItem *>(FHome->FindComponent("pmExecutorsNone")));
  EXPECT_EQ(ShownTaskNames(), (std::vector<std::string>{"Factuur nakijken", "Offerte bellen", "Sleutel ophalen"}));
}

TEST_F(HomeScreen, ATaskEditedInThePanelIsSaved) {
  AddTask(1, "Offerte bellen", kAnna, 1, Date());
  Open();
  ASSERT_EQ(ShownRowCount(FHome->TasksGrid), 1);
  FDialogs.OnModal([](TCustomForm *f) {
    auto *dialog = dynamic_cast<TfrmTaskDetail *>(f);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->edtName->Text(), "Offerte bellen");
    dialog->edtName->SetText("");
    TypeText(dialog->edtName, "Offerte bellen en mailen");
    ChooseItem(dialog->cmbState, 1); // "In behandeling"
    Click(dialog->btnOk);
  });
  DblClickCell(FHome->TasksGrid, 0, 2);
  ProcessEvents();
  EXPECT_EQ(Scalar("select TSK_NAME from TBL_CRM_TASKS where TSK_ID = 1").AsString(), "Offerte bellen en mailen");
  EXPECT_EQ(Scalar("select TSK_ST_ID from TBL_CRM_TASKS where TSK_ID = 1").AsInteger(), 2);
  EXPECT_EQ(ShownTaskNames(), (std::vector<std::string>{"Offerte bellen en mailen"}));
}

TEST_F(HomeScreen, AChangeByAnotherUserIsNotOverwritten) {
  AddTask(1, "Offerte bellen", kAnna, 1, Date());
  Open();
  FDialogs.OnModal([](TCustomForm *f) {
    auto *dialog = dynamic_cast<TfrmTaskDetail *>(f);
    // Meanwhile another user renames the task.
    tl::db::ExecWith(DefaultDatabaseName, "update TBL_CRM_TASKS set TSK_NAME = 'Door Piet' where TSK_ID = 1");
    dialog->edtName->SetText("Mijn naam");
    Click(dialog->btnOk);
    // Refused: the dialog stays open with the user's text, until the user cancels.
    EXPECT_FALSE(dialog->CloseModal());
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    EXPECT_EQ(dialog->edtName->Text(), "Mijn naam");
    Click(dialog->btnCancel);
  });
  FDialogs.AnswerMessage(mrOk);
  FHome->actEditTask->Execute();
  ProcessEvents();
  EXPECT_EQ(Scalar("select TSK_NAME from TBL_CRM_TASKS where TSK_ID = 1").AsString(), "Door Piet");
  EXPECT_EQ(FDialogs.Count(tl::DialogRequest::Message), 1);
}

TEST_F(HomeScreen, ClosingATaskAsksFirstAndTheClosedTaskLeavesTheList) {
  AddTask(1, "Offerte bellen", kAnna, 1, Date());
  Open();
  FDialogs.AnswerMessage(mrNo);
  FHome->actCloseTask->Execute();
  EXPECT_EQ(Scalar("select TSK_ST_ID from TBL_CRM_TASKS where TSK_ID = 1").AsInteger(), 1);
  FDialogs.AnswerMessage(mrYes);
  FHome->actCloseTask->Execute();
  EXPECT_EQ(Scalar("select TSK_ST_ID from TBL_CRM_TASKS where TSK_ID = 1").AsInteger(), 5);
  EXPECT_EQ(ShownRowCount(FHome->TasksGrid), 0);
}

TEST_F(HomeScreen, TheStateMenuAndTheSearchTextFilterTheTasks) {
  AddTask(1, "Offerte bellen", kAnna, 1, Date());
  AddTask(2, "Rooster maken", kAnna, 3, Date());
  AddTask(3, "Klaar", kAnna, 5, Date());
  Open();
  auto state = [&](const std::string &name) {
    return static_cast<TMenuItem *>(FHome->apmTaskStates->FindComponent(name) ? FHome->apmTaskStates->FindComponent(name)
                                                                              : FHome->FindComponent(name));
  };
  TMenuItem *all = state("Filter0");
  ASSERT_NE(all, nullptr);
  ClickMenu(all);
  EXPECT_EQ(ShownTaskNames().size(), 3u);
  TMenuItem *notClosed = nullptr;
  for (int i = 0; i < FHome->apmTaskStates->Items()->Count(); ++i)
    if (FHome->apmTaskStates->Items()->Items(i)->Tag() == -1) notClosed = FHome->apmTaskStates->Items()->Items(i);
  ASSERT_NE(notClosed, nullptr);
  ClickMenu(notClosed);
  EXPECT_EQ(ShownTaskNames(), (std::vector<std::string>{"Offerte bellen", "Rooster maken"}));
  TypeText(FHome->edtTasksFilter, "rooster");
  PressKey(FHome->edtTasksFilter, VK_RETURN);
  EXPECT_EQ(ShownTaskNames(), (std::vector<std::string>{"Rooster maken"}));
}

TEST_F(HomeScreen, TheHeaderCommandsSortAndGroupTheClickedColumn) {
  AddTask(1, "Bellen", kAnna, 1, Date());
  AddTask(2, "Afspraak", kAnna, 2, Date());
  AddTask(3, "Controle", kAnna, 1, Date());
  Open();
  ClickMenu(static_cast<TMenuItem *>(FHome->FindComponent("Filter0")));
  int description = -1;
  for (int c = 0; c < 30 && description < 0; ++c)
    if (ShownHeaderText(FHome->TasksGrid, c) == "Description") description = c;
  ASSERT_GE(description, 0);
  auto shownNames = [&] {
    std::vector<std::string> names;
    for (int r = 0; r < ShownRowCount(FHome->TasksGrid); ++r)
      names.push_back(ShownCellText(FHome->TasksGrid, r, description));
    return names;
  };
  // A right click on a header opens the home screen's own commands for that column.
  auto command = [&](int col, const char *item) {
    FDialogs.OnPopup([&, item](TPopupMenu *menu) {
      EXPECT_EQ(menu, FHome->pmGridHeader);
      ClickMenu(static_cast<TMenuItem *>(FHome->FindComponent(item)));
    });
    RightClickHeader(FHome->TasksGrid, col);
  };
  command(description, "miSortDescending");
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"Controle", "Bellen", "Afspraak"}));
  command(description, "miSortAscending");
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"Afspraak", "Bellen", "Controle"}));
  EXPECT_EQ(FHome->TasksTV->GetColumnByFieldName("TSK_NAME")->SortOrder(), soAscending);

  // Grouping by the column shows the group box; the same command again takes the group away.
  command(description, "miGroupByColumn");
  EXPECT_EQ(FHome->TasksTV->GroupedColumnCount(), 1);
  EXPECT_TRUE(FHome->TasksTV->GroupByBox());
  command(description, "miGroupByColumn");
  EXPECT_EQ(FHome->TasksTV->GroupedColumnCount(), 0);
  command(description, "miGroupByColumn");
  command(description, "miFullCollapse");
  EXPECT_EQ(ShownRowCount(FHome->TasksGrid), 3); // three group rows, folded
  command(description, "miClearGrouping");
  EXPECT_EQ(FHome->TasksTV->GroupedColumnCount(), 0);
  EXPECT_FALSE(FHome->TasksTV->GroupByBox());
  EXPECT_EQ(shownNames().size(), 3u);
  // The group panel and the fitting of the columns switch on and off; commands this grid has no
  // use for cannot be chosen.
  command(description, "miHdrGroupPanel");
  EXPECT_TRUE(FHome->TasksTV->GroupByBox());
  command(description, "miHdrFitColumns");
  EXPECT_TRUE(FHome->TasksTV->ColumnAutoWidth());
  command(description, "miHdrFitColumns");
  EXPECT_FALSE(FHome->TasksTV->ColumnAutoWidth());
  EXPECT_FALSE(static_cast<TMenuItem *>(FHome->FindComponent("miHdrPreview"))->Enabled());
  EXPECT_EQ(FDialogs.Pending(), 0);
}

TEST_F(HomeScreen, TheFullNewsWindowListsTheSideBarsFeedAndOpensAnItem) {
  // Anna has the side bar, which reads a feed from the local server.
  Exec("delete from TBL_PROGRAM_RIGHTS");
  Exec("insert into TBL_PROGRAM_RIGHTS (PRG_ID, PRG_ACT_ID, PRG_RES_ID, PRG_RESOURCE, PRG_VALUE) values (1, 32100, 1, 3, 15)");
  LogOnSession(kAnna);
  TLocalHttpServer server;
  server.Set("/nieuws.xml", "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>N</title>"
                            "<item><title>Eerste</title><link>https://example.org/1</link><description>Een</description></item>"
                            "<item><title>Tweede</title><link>https://example.org/2</link><description>Twee</description></item>"
                            "<item><title>Derde</title><link>/usr/bin/xterm</link><description>Drie</description></item>"
                            "</channel></rss>");
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.DeleteKey("SOFTWARE\\Quorvanel\\Sidebar\\RSS");
    reg.OpenKey("SOFTWARE\\Quorvanel\\Sidebar\\RSS\\Feeds", true);
    reg.WriteString("Nieuws", server.Url("/nieuws.xml"));
  }
  Open();
  auto *bar = dynamic_cast<TfrmSideBar *>(FHome->SideBar);
  ASSERT_NE(bar, nullptr);
  bar->LoadFeeds(false);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!(FHome->memRSS->Active() && FHome->memRSS->RecordCount() == 3) && std::chrono::steady_clock::now() < end)
    ProcessEvents();
  ASSERT_EQ(FHome->memRSS->RecordCount(), 3);
  ClickMenu(FHome->milpRSSFeeds); // the news panel is hidden until the user shows it
  ASSERT_TRUE(FHome->dpRSS->Visible());

  auto *shell = new tl::TRecordingShellService;
  tl::TScopedShellService recorded{std::unique_ptr<tl::IShellService>(shell)};
  int shown = 0;
  FDialogs.OnModal([&](TCustomForm *f) {
    ++shown;
    auto *full = dynamic_cast<TfrmHSFullRSS *>(f);
    ASSERT_NE(full, nullptr);
    ASSERT_EQ(ShownRowCount(full->RSSGrid), 3);
    EXPECT_EQ(ShownCellText(full->RSSGrid, 1, 0), "Tweede");
    DblClickCell(full->RSSGrid, 1, 0);
    // A link that is no web address is not handed to the desktop.
    DblClickCell(full->RSSGrid, 2, 0);
    full->SetModalResult(mrOk);
  });
  DblClickCell(FHome->RSSGrid, 0, 0);
  EXPECT_EQ(shown, 1);
  const auto requests = shell->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].File, "https://example.org/2");
  // The news panel still has its items when the window is gone.
  EXPECT_EQ(FHome->memRSS->RecordCount(), 3);
}

TEST_F(HomeScreen, TheLogoIsPaintedOnTheViewStylesColourAndKeptInTheAboutPanelsCorner) {
  Open();
  auto markPixels = [&] {
    int n = 0;
    TGraphic *g = FHome->imgLogo->Picture()->Graphic();
    for (int y = 0; y < g->Height(); ++y)
      for (int x = 0; x < g->Width(); ++x) n += g->Pixel(x, y) == static_cast<TColor>(0x7A5A3C);
    return n;
  };
  const struct {
    const char *Style;
    TColor Background;
  } styles[] = {{"NET1", clWhite}, {"Quorvanel1", static_cast<TColor>(0xF9F9F9)}};
  for (const auto &s : styles) {
    SCOPED_TRACE(s.Style);
    ClickMenu(static_cast<TMenuItem *>(FHome->FindComponent(s.Style)));
    TGraphic *logo = FHome->imgLogo->Picture()->Graphic();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Width(), 200);
    EXPECT_EQ(logo->Height(), 77);
    EXPECT_EQ(logo->Pixel(0, 0), s.Background);
    EXPECT_GT(markPixels(), 50);
  }
  // A French employer has the other logo.
  FHome->PaintLogo(clWhite, "FR");
  EXPECT_EQ(FHome->imgLogo->Picture()->Graphic()->Width(), 140);
  EXPECT_EQ(FHome->imgLogo->Picture()->Graphic()->Height(), 92);
  FHome->dpAbout->SetVisible(true);
  FHome->dpAbout->SetHeight(180);
  ProcessEvents();
  EXPECT_EQ(FHome->imgLogo->Left() + FHome->imgLogo->Width(), FHome->dpAbout->Width() - 10);
  EXPECT_EQ(FHome->imgLogo->Top() + FHome->imgLogo->Height(), FHome->dpAbout->Height() - 25);
}

TEST_F(HomeScreen, AddingATaskPrefillsTheLoggedOnUser) {
  Open();
  FDialogs.OnModal([](TCustomForm *f) {
    auto *dialog = dynamic_cast<TfrmTaskDetail *>(f);
    TypeText(dialog->edtName, "Nieuwe taak");
    Click(dialog->btnOk);
  });
  FHome->actInsertTask->Execute();
  ProcessEvents();
  EXPECT_EQ(Scalar("select count(*) from TBL_CRM_TASKS where TSK_NAME = 'Nieuwe taak' and TSK_CREATOR = 3 and "
                   "TSK_EXECUTOR = 3 and TSK_ST_ID = 1 and TSK_PRIORITY_ID = 10").AsInteger(), 1);
  EXPECT_EQ(ShownTaskNames(), (std::vector<std::string>{"Nieuwe taak"}));
}

TEST_F(HomeScreen, LayoutAndViewOptionsStayForTheNextTime) {
  Open();
  // First time: the designed layout is kept as the backup, the table view and the own style.
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_TRUE(reg.KeyExists("SOFTWARE\\Quorvanel\\Homepage_Backup"));
  }
  EXPECT_TRUE(FHome->actTableView->Checked());
  EXPECT_TRUE(FHome->ViewStyleItems[0]->Checked());
  ClickMenu(FHome->milpNotes);
  EXPECT_FALSE(FHome->dpNotes->Visible());
  ClickMenu(FHome->ViewStyleItems[2]);
  ClickMenu(FHome->PeriodItems[3]);
  FHome->actCardView->Execute();
  Close();

  Open();
  EXPECT_FALSE(FHome->dpNotes->Visible());
  EXPECT_FALSE(FHome->milpNotes->Checked());
  EXPECT_TRUE(FHome->ViewStyleItems[2]->Checked());
  EXPECT_EQ(FHome->TimePeriod, 3);
  EXPECT_TRUE(FHome->actCardView->Checked());
  // Reset brings the designed panels back and keeps the view options; it can be used again.
  FHome->actResetToDef->Execute();
  EXPECT_TRUE(FHome->dpNotes->Visible());
  FHome->actResetToDef->Execute();
  EXPECT_TRUE(FHome->dpNotes->Visible());
  Close();
  Open();
  EXPECT_TRUE(FHome->ViewStyleItems[2]->Checked());
}

TEST_F(HomeScreen, PanelsFloatAndDockAgainAndTheLayoutIsKept) {
  AddTask(1, "Offerte bellen", kAnna, 1, Date());
  Open();
  auto button = [&](const std::string &name) { return static_cast<TPanel *>(FHome->FindComponent(name)); };
  // The float button takes the task panel out into a window of its own, tasks and all.
  Click(button("dpTasksFloat"));
  TForm *window = FHome->FloatingForm(FHome->dpTasks);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(FHome->dpTasks->Parent(), window);
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(ShownRowCount(FHome->TasksGrid), 1);
  window->SetBounds(140, 120, 500, 260);
  const int width = window->ClientWidth(), height = window->ClientHeight();
  // The close button of a docked panel hides it and unchecks its layout part.
  Click(button("dpRSSClose"));
  EXPECT_FALSE(FHome->dpRSS->Visible());
  EXPECT_FALSE(FHome->milpRSSFeeds->Checked());
  Close();

  // Kept for the next time: the panel floats where it was left.
  Open();
  window = FHome->FloatingForm(FHome->dpTasks);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->Left(), 140);
  EXPECT_EQ(window->ClientWidth(), width);
  EXPECT_EQ(window->ClientHeight(), height);
  EXPECT_EQ(ShownRowCount(FHome->TasksGrid), 1);
  // Closing its window hides the panel; the layout parts menu shows it again in its window.
  window->Close();
  ProcessEvents();
  EXPECT_FALSE(FHome->dpTasks->Visible());
  EXPECT_FALSE(FHome->milpTasks->Checked());
  ClickMenu(FHome->milpTasks);
  EXPECT_TRUE(FHome->dpTasks->Visible());
  EXPECT_TRUE(window->Visible());
  // A double click on its title docks it again at its place.
  DblClick(button("dpTasksTitle"));
  EXPECT_EQ(FHome->FloatingForm(FHome->dpTasks), nullptr);
  EXPECT_EQ(FHome->dpTasks->Parent(), FHome->MainDocSite);
  EXPECT_EQ(FHome->dpTasks->Align(), alTop);
  EXPECT_EQ(ShownRowCount(FHome->TasksGrid), 1);
  // Floating again, then reset: the designed layout docks every panel.
  Click(button("dpNotesFloat"));
  ASSERT_NE(FHome->FloatingForm(FHome->dpNotes), nullptr);
  FHome->actResetToDef->Execute();
  EXPECT_EQ(FHome->FloatingForm(FHome->dpNotes), nullptr);
  EXPECT_EQ(FHome->dpNotes->Parent(), FHome->MainDocSite);
  Click(button("dpSelectionsFloat"));
  ASSERT_NE(FHome->FloatingForm(FHome->dpSelections), nullptr);
  // The window closes with a panel still floating; nothing is left behind.
}

TEST_F(HomeScreen, WithoutAStartPageTheNotesOfTheUserAreShown) {
  Exec("insert into TBL_CRM_NOTES (NTE_ID, NTE_SUBJECT, NTE_USER) values (1, 'Mijn notitie', 3)");
  Exec("insert into TBL_CRM_NOTES (NTE_ID, NTE_SUBJECT, NTE_USER) values (2, 'Van Piet', 7)");
  Open();
  EXPECT_TRUE(FHome->grdCRMNotes->Visible());
  EXPECT_FALSE(FHome->CEFWPMain->Visible());
  EXPECT_EQ(FHome->dpNotes->Caption(), "Notes");
  ASSERT_EQ(ShownRowCount(FHome->grdCRMNotes), 1);
  FDialogs.AnswerMessage(mrYes);
  FHome->actDelNote->Execute();
  EXPECT_EQ(Scalar("select count(*) from TBL_CRM_NOTES").AsInteger(), 1);
  EXPECT_EQ(ShownRowCount(FHome->grdCRMNotes), 0);
}

TEST_F(HomeScreen, WithAStartPageTheBrowserShowsItInPlaceOfTheNotes) {
  const std::string page = TempDir() + "/intranet.html";
  std::ofstream(page) << "<html><head><title>Intranet</title></head><body>Welkom</body></html>";
  TDmInstellingen().SetSetting("HOMESCREEN_URL", page, 100, 0);
  StartBrowserRuntime(TempDir() + "/cache");
  Open();
  EXPECT_EQ(FHome->dpNotes->Caption(), "");
  EXPECT_FALSE(FHome->grdCRMNotes->Visible());
  EXPECT_TRUE(FHome->CEFWPMain->Visible());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (FHome->chromiumNotes->Title() != "Intranet" && std::chrono::steady_clock::now() < end) ProcessEvents();
  EXPECT_EQ(FHome->chromiumNotes->Title(), "Intranet");
  // Closing waits for the browser to report that it closed, then the window goes.
  FHome->Close();
  EXPECT_FALSE(FHome->BrowserClosed());
  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto open = [] {
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (dynamic_cast<TfrmHomeScreen *>(Screen->Forms(i))) return true;
    return false;
  };
  bool gone = false;
  while (!(gone = !open()) && std::chrono::steady_clock::now() < stop) ProcessEvents();
  EXPECT_TRUE(gone);
  FHome = nullptr;
}

TEST_F(HomeScreen, TheShortcutWizardsAddAndChangeTheUsersShortcuts) {
  Exec("delete from TBL_CRM_USER_LINK");
  Exec("delete from TBL_CRM_LINK");
  Open();
  FHome->AddAvailableAction("ActRelationEdit", "Modules", 7, "Relaties");
  FHome->AddAvailableAction("ActContracten", "Modules", 9, "Contracten");
  FDialogs.OnModal([](TCustomForm *f) {
    auto *main = static_cast<TfrmvizWizardCustomMainForm *>(f);
    auto *actions = dynamic_cast<TFrmWizHPShortCuts10 *>(main->Page());
    ASSERT_NE(actions, nullptr);
    // Sorted on category and caption: "Contracten" first; the user takes the second row.
    ASSERT_EQ(ShownRowCount(actions->MainFormShortcuts), 2);
    ClickCell(actions->MainFormShortcuts, 1, 0);
    Click(main->btnNext);
    auto *text = dynamic_cast<TFrmWizHPShortCuts20 *>(main->Page());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->eShortCutText->Text(), "Relaties");
    EXPECT_EQ(text->cbIcon->ItemIndex(), 7);
    text->eShortCutText->SetText("Mijn relaties");
    Click(main->btnFinish);
  });
  FHome->actInsertShortcut->Execute();
  ProcessEvents();
  EXPECT_EQ(Scalar("select count(*) from TBL_CRM_LINK where LNK_CAPTION = 'Mijn relaties' and LNK_ICONNR = 7 and "
                   "LNK_MD_ID = -1").AsInteger(), 1);
  ASSERT_EQ(ShownRowCount(FHome->grdShortCuts), 1);
  EXPECT_EQ(FHome->DMHomeScreen->qryShortCuts->FieldByName("LNK_SCRIPT")->AsString(), "ActRelationEdit");

  FDialogs.OnModal([](TCustomForm *f) {
    auto *main = static_cast<TfrmvizWizardCustomMainForm *>(f);
    auto *text = dynamic_cast<TFrmWizHPShortCuts20 *>(main->Page());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->eShortCutText->Text(), "Mijn relaties");
    text->eShortCutText->SetText("Klanten");
    Click(main->btnFinish);
  });
  FHome->actEditShortCut->Execute();
  ProcessEvents();
  EXPECT_EQ(Scalar("select LNK_CAPTION from TBL_CRM_LINK").AsString(), "Klanten");
}

TEST_F(HomeScreen, TheReminderShowsTheOpenTasksAndSnoozesAsChosen) {
  TDmInstellingen().SetSetting("SHOW_TASK_REMINDER_DIALOG", "T", 100, kAnna);
  AddTask(1, "Offerte bellen", kAnna, 1, Date());
  ManualClock clock;
  auto *sounds = new tl::TRecordingSoundService;
  tl::TScopedSoundService quiet{std::unique_ptr<tl::ISoundService>(sounds)};
  Open();
  ASSERT_TRUE(FHome->tmpTasksPopup->Enabled());
  int shown = 0;
  FDialogs.OnModal([&](TCustomForm *f) {
    ++shown;
    // The beep comes before the list.
    EXPECT_EQ(sounds->Sounds(), std::vector<UINT>{0});
    auto *list = dynamic_cast<TfrmTasksList *>(f);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->lbTasks->Items()->Count(), 1);
    ChooseItem(list->cmbSnooze, 3); // 30 minutes
    Click(list->btnOk);
  });
  clock.Advance(6000);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(sounds->Sounds().size(), 1u);
  EXPECT_EQ(FHome->tmpTasksPopup->Interval(), 30u * 60000u);
  EXPECT_TRUE(FHome->tmpTasksPopup->Enabled());
  // With every task closed nothing is shown.
  Exec("update TBL_CRM_TASKS set TSK_ST_ID = 5");
  clock.Advance(30 * 60000);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(sounds->Sounds().size(), 1u);
}

} // namespace
