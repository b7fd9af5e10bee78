#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

TEST(ShortCutText, BothWays) {
  struct Case {
    TShortCut sc;
    const char *text;
  } cases[] = {
      {VK_INSERT, "Ins"},
      {ShortCut(VK_RETURN, ssShift), "Shift+Enter"},
      {ShortCut('N', ssCtrl), "Ctrl+N"},
      {VK_F2, "F2"},
      {ShortCut(VK_DELETE, ssCtrl), "Ctrl+Del"},
      {ShortCut(VK_F12, ssShift | ssCtrl | ssAlt), "Shift+Ctrl+Alt+F12"},
      {VK_ESCAPE, "Esc"},
      {ShortCut(VK_NEXT, ssCtrl), "Ctrl+PgDn"},
  };
  for (auto &c : cases) {
    EXPECT_EQ(ShortCutToText(c.sc), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.sc) << c.text;
  }
  EXPECT_EQ(TextToShortCut("ctrl+n"), ShortCut('N', ssCtrl));
  EXPECT_EQ(TextToShortCut("Nonsense"), 0);
  EXPECT_EQ(ShortCutToText(0), "");
}

struct ActionFixture : ::testing::Test {
  void SetUp() override {
    form = TForm::Create<TForm>(Application);
    list = new TActionList(form);
    act = new TAction(form);
    act->SetName("actSave");
    act->SetActionList(list);
    act->SetCaption("Opslaan");
    act->SetHint("Slaat het record op");
    act->SetCategory("Record");
    act->SetTag(7);
    act->OnExecute = [this](TObject *sender) {
      ++executed;
      lastSender = sender;
    };
    button = new TButton(form);
    button->SetParent(form);
    button->SetAction(act);
    form->Show();
  }
  void TearDown() override { form->Free(); }
  TForm *form = nullptr;
  TActionList *list = nullptr;
  TAction *act = nullptr;
  TButton *button = nullptr;
  int executed = 0;
  TObject *lastSender = nullptr;
};

TEST_F(ActionFixture, AControlShowsTheActionAndRunsIt) {
  EXPECT_EQ(button->Caption(), "Opslaan");
  EXPECT_EQ(button->Hint(), "Slaat het record op");
  tl::test::Click(button);
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(lastSender, act);
  act->SetEnabled(false);
  EXPECT_FALSE(button->Enabled());
  tl::test::Click(button);
  EXPECT_EQ(executed, 1);
  act->SetCaption("Bewaren");
  act->SetVisible(false);
  EXPECT_EQ(button->Caption(), "Bewaren");
  EXPECT_FALSE(button->Visible());
}

TEST_F(ActionFixture, ClientsTakeOnlyWhatChangedInTheAction) {
  auto *item = new TMenuItem(form);
  item->SetAction(act);
  // The program hides the button and the item; enabling, renaming or hinting the action
  // leaves them hidden.
  button->SetVisible(false);
  item->SetVisible(false);
  act->SetEnabled(false);
  act->SetEnabled(true);
  act->SetCaption("Bewaren");
  EXPECT_FALSE(button->Visible());
  EXPECT_FALSE(item->Visible());
  EXPECT_EQ(button->Caption(), "Bewaren");
  EXPECT_EQ(item->Caption(), "Bewaren");
  EXPECT_TRUE(button->Enabled());
  // The action's own visibility reaches them.
  act->SetVisible(false);
  act->SetVisible(true);
  EXPECT_TRUE(button->Visible());
  EXPECT_TRUE(item->Visible());
  // Linked again: everything is taken.
  button->SetEnabled(false);
  button->SetAction(nullptr);
  button->SetAction(act);
  EXPECT_TRUE(button->Enabled());
}

TEST_F(ActionFixture, IdleRunsOnUpdateOfTheVisibleFormsActions) {
  bool canSave = false;
  act->OnUpdate = [&](TObject *) { act->SetEnabled(canSave); };
  Application->Idle();
  EXPECT_FALSE(button->Enabled());
  canSave = true;
  Application->Idle();
  EXPECT_TRUE(button->Enabled());
}

// The running program does the idle work by itself, ActionUpdateDelay apart.
TEST_F(ActionFixture, RunDoesTheIdleWorkByItself) {
  int updates = 0;
  act->OnUpdate = [&](TObject *) {
    if (++updates == 3) Application->Terminate();
  };
  TCustomForm *oldMain = Application->MainForm();
  Application->SetMainForm(form);
  Application->SetActionUpdateDelay(5);
  // a safety net: the test ends even when no update comes
  QTimer::singleShot(20000, [] { Application->Terminate(); });
  Application->Run();
  Application->SetMainForm(oldMain);
  Application->ResetTerminated();
  Application->SetActionUpdateDelay(0);
  EXPECT_GE(updates, 3);
}

TEST_F(ActionFixture, ShortcutRunsTheActionAfterItsUpdate) {
  act->SetShortCut(TextToShortCut("Shift+Enter"));
  bool allowed = false;
  act->OnUpdate = [&](TObject *) { act->SetEnabled(allowed); };
  tl::test::PressKey(button, VK_RETURN, ssShift);
  EXPECT_EQ(executed, 0);
  allowed = true;
  tl::test::PressKey(button, VK_RETURN, ssShift);
  EXPECT_EQ(executed, 1);
  list->SetState(asSuspended);
  tl::test::PressKey(button, VK_RETURN, ssShift);
  EXPECT_EQ(executed, 1);
}

TEST_F(ActionFixture, AutoCheckActionsOfOneGroupExcludeEachOther) {
  auto *a2 = new TAction(form);
  a2->SetActionList(list);
  act->SetAutoCheck(true);
  a2->SetAutoCheck(true);
  act->SetGroupIndex(3);
  a2->SetGroupIndex(3);
  act->Execute();
  EXPECT_TRUE(act->Checked());
  a2->Execute();
  EXPECT_TRUE(a2->Checked());
  EXPECT_FALSE(act->Checked());
}

TEST(MenuHotkeys, AutomaticAcceleratorsAreUniqueAndRedoneAfterTranslation) {
  TForm *form = TForm::Create<TForm>(Application);
  auto *menu = new TMainMenu(form);
  auto *file = NewItem(form, "Bestand");
  auto *edit = NewItem(form, "Bewerken");
  auto *view = NewItem(form, "Beeld");
  auto *help = NewItem(form, "&Help");
  for (auto *i : {file, edit, view, help}) menu->Items()->Add(i);
  menu->Items()->RethinkHotkeys();
  EXPECT_EQ(file->Caption(), "&Bestand");
  EXPECT_EQ(edit->Caption(), "B&ewerken");
  EXPECT_EQ(view->Caption(), "Bee&ld");
  EXPECT_EQ(help->Caption(), "&Help");
  // Translated captions get their accelerators anew.
  file->SetCaption("File");
  edit->SetCaption("Edit");
  view->SetCaption("View");
  menu->Items()->RethinkHotkeys();
  EXPECT_EQ(file->Caption(), "&File");
  EXPECT_EQ(edit->Caption(), "&Edit");
  EXPECT_EQ(view->Caption(), "&View");
  EXPECT_EQ(StripHotkey("B&ewerken"), "Bewerken");
  EXPECT_EQ(GetHotkey("Bee&ld"), 'L');
  form->Free();
}

TEST(Menus, NestedItemsRadioGroupsSeparatorsAndActions) {
  TForm *form = TForm::Create<TForm>(Application);
  auto *menu = new TMainMenu(form);
  form->SetMenu(menu);
  auto *list = new TActionList(form);
  auto *act = new TAction(form);
  act->SetActionList(list);
  act->SetCaption("Nieuw");
  act->SetShortCut(ShortCut('N', ssCtrl));
  int news = 0;
  act->OnExecute = [&](TObject *) { ++news; };
  auto *file = NewItem(form, "Bestand");
  menu->Items()->Add(file);
  auto *newItem = new TMenuItem(form);
  newItem->SetAction(act);
  file->Add(newItem);
  file->Add(NewLine(form));
  auto *sub = NewItem(form, "Weergave");
  file->Add(sub);
  auto *small = NewItem(form, "Klein");
  auto *large = NewItem(form, "Groot");
  for (auto *i : {small, large}) {
    i->SetRadioItem(true);
    i->SetGroupIndex(1);
    i->SetAutoCheck(true);
    sub->Add(i);
  }
  form->Show();
  EXPECT_EQ(newItem->Caption(), "Nieuw");
  EXPECT_EQ(newItem->ShortCut(), ShortCut('N', ssCtrl));
  tl::test::ClickMenu(newItem);
  EXPECT_EQ(news, 1);
  tl::test::ClickMenu(small);
  tl::test::ClickMenu(large);
  EXPECT_TRUE(large->Checked());
  EXPECT_FALSE(small->Checked());
  EXPECT_TRUE(file->Items(1)->IsLine());
  EXPECT_EQ(file->Find("weergave"), sub);
  // The shortcut of a menu item bound to an action works on the form.
  tl::test::PressKey(form, 'N', ssCtrl);
  EXPECT_EQ(news, 2);
  act->SetEnabled(false);
  EXPECT_FALSE(newItem->Enabled());
  form->Free();
}

namespace {
// The entries of a main menu's first drop-down as the window system shows them: text and enabled.
std::vector<std::pair<std::string, bool>> ShownEntries(TMainMenu *menu) {
  std::vector<std::pair<std::string, bool>> out;
  auto *bar = static_cast<QMenuBar *>(menu->NativeMenu());
  if (bar->actions().isEmpty() || !bar->actions()[0]->menu()) return out;
  for (QAction *a : bar->actions()[0]->menu()->actions()) out.emplace_back(a->text().toStdString(), a->isEnabled());
  return out;
}
} // namespace

TEST(Menus, ManyChangesTogetherShowTheirLastStateAndAFreedItemGoesAtOnce) {
  TForm *form = TForm::Create<TForm>(Application);
  auto *menu = new TMainMenu(form);
  form->SetMenu(menu);
  auto *list = new TActionList(form);
  auto *file = NewItem(form, "Bestand");
  menu->Items()->Add(file);
  std::vector<TAction *> actions;
  std::vector<TMenuItem *> items;
  for (int i = 0; i < 40; ++i) {
    auto *a = new TAction(form);
    a->SetActionList(list);
    a->SetCaption("Actie " + std::to_string(i));
    auto *item = new TMenuItem(form);
    item->SetAction(a);
    file->Add(item);
    actions.push_back(a);
    items.push_back(item);
  }
  tl::test::Realize(form);
  ASSERT_EQ(ShownEntries(menu).size(), 40u);
  // the rights of a log-on: every action changed, one after another
  for (int i = 0; i < 40; ++i) {
    actions[static_cast<size_t>(i)]->SetEnabled(i % 2 == 0);
    actions[static_cast<size_t>(i)]->SetVisible(i % 3 != 0);
  }
  actions[4]->SetCaption("Hernoemd");
  std::vector<std::pair<std::string, bool>> expected;
  for (int i = 0; i < 40; ++i)
    if (i % 3 != 0) expected.emplace_back(i == 4 ? "Hernoemd" : "Actie " + std::to_string(i), i % 2 == 0);
  tl::test::ProcessEvents();
  EXPECT_EQ(ShownEntries(menu), expected);
  // asked for before the event loop ran, the menu shows the changes all the same
  actions[1]->SetEnabled(true);
  expected[0].second = true;
  EXPECT_EQ(ShownEntries(menu), expected);
  // a freed item leaves the shown menu at once, while other changes wait for the event loop:
  // nothing shown calls an item that is gone
  auto *bar = static_cast<QMenuBar *>(menu->NativeMenu());
  actions[2]->SetEnabled(true);
  delete items[2];
  expected.erase(expected.begin() + 1);
  ASSERT_FALSE(bar->actions().isEmpty());
  int shown = 0;
  for (QAction *a : bar->actions()[0]->menu()->actions()) {
    EXPECT_NE(a->property("tlMenuItem").value<void *>(), static_cast<void *>(items[2]));
    ++shown;
  }
  EXPECT_EQ(shown, static_cast<int>(expected.size()));
  tl::test::ProcessEvents();
  EXPECT_EQ(ShownEntries(menu), expected);
  form->Free();
  tl::test::ProcessEvents();
}

TEST(PopupMenus, AreRecordedByTheDialogServiceAndRunScripted) {
  tl::test::ScriptedDialogs dialogs;
  TForm *form = TForm::Create<TForm>(Application);
  auto *pm = new TPopupMenu(form);
  pm->SetName("pmList");
  auto *del = NewItem(form, "Verwijderen");
  pm->Items()->Add(del);
  int deleted = 0, popups = 0;
  del->OnClick = [&](TObject *) { ++deleted; };
  pm->OnPopup = [&](TObject *) { ++popups; };
  dialogs.OnPopup([&](TPopupMenu *m) { tl::test::ClickMenu(m->Items()->Items(0)); });
  pm->Popup(10, 20);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(dialogs.Last().kind, tl::DialogRequest::Popup);
  EXPECT_EQ(dialogs.Last().Menu, pm);
  form->Free();
}

TEST(DialogService, MessageBoxesAreAnsweredAndRecorded) {
  tl::test::ScriptedDialogs dialogs;
  tl::SetTranslateHook([](const std::string &s) { return s == "Weet u het zeker?" ? "Are you sure?" : s; });
  dialogs.AnswerMessage(mrNo);
  EXPECT_EQ(MessageDlg("Weet u het zeker?", mtConfirmation, mbYesNo, 0), mrNo);
  tl::SetTranslateHook(nullptr);
  const auto &req = dialogs.Last();
  EXPECT_EQ(req.Text, "Are you sure?");
  EXPECT_EQ(req.Type, mtConfirmation);
  EXPECT_TRUE(req.Buttons.Contains(mbYes) && req.Buttons.Contains(mbNo) && !req.Buttons.Contains(mbOK));
  EXPECT_EQ(req.DefaultButton, mbYes);

  // The platform's message box with its flags and answers.
  dialogs.AnswerMessage(IDCANCEL);
  EXPECT_EQ(Application->MessageBox("Doorgaan?", "Vraag", MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_EQ(dialogs.Last().Type, mtWarning);
  EXPECT_EQ(dialogs.Last().DefaultButton, mbCancel);
  EXPECT_EQ(dialogs.Last().Title, "Vraag");

  // An answer that is not a button of the box is a fault of the test, not a silent result.
  dialogs.AnswerMessage(mrYes);
  EXPECT_THROW(MessageDlg("Klaar", mtInformation, mbOK, 0), tl::test::EUnexpectedDialog);
  EXPECT_THROW(ShowMessage("Niemand antwoordt"), tl::test::EUnexpectedDialog);
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST(DialogService, InputFileFolderColourAndShell) {
  tl::test::ScriptedDialogs dialogs;
  std::string v = "oud";
  dialogs.AnswerInput(true, "nieuw");
  EXPECT_TRUE(InputQuery("Naam", "Geef een naam", v));
  EXPECT_EQ(v, "nieuw");
  dialogs.AnswerInput(false);
  EXPECT_EQ(InputBox("Naam", "Geef een naam", "standaard"), "standaard");

  TOpenDialog open(nullptr);
  open.SetFilter("Tekst (*.txt)|*.txt");
  open.SetDefaultExt("txt");
  dialogs.AnswerFile("/tmp/lijst");
  EXPECT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName(), "/tmp/lijst.txt");
  EXPECT_EQ(dialogs.Last().Filter, "Tekst (*.txt)|*.txt");
  dialogs.CancelFile();
  EXPECT_FALSE(open.Execute());
  EXPECT_EQ(open.FileName(), "/tmp/lijst.txt");

  std::string dir = "/start";
  dialogs.AnswerFolder("/export");
  EXPECT_TRUE(SelectDirectory("Kies een map", "", dir));
  EXPECT_EQ(dir, "/export");
  EXPECT_EQ(dialogs.Last().InitialDir, "/start");

  TColorDialog colour(nullptr);
  dialogs.AnswerColor(clRed);
  EXPECT_TRUE(colour.Execute());
  EXPECT_EQ(colour.Color(), clRed);

  TFont f;
  f.SetName("Arial");
  f.SetStyle(fsBold);
  TFontDialog fd(nullptr);
  dialogs.AnswerFont(f);
  EXPECT_TRUE(fd.Execute());
  EXPECT_EQ(fd.Font()->Name(), "Arial");

  EXPECT_TRUE(tl::ShellOpen("https://example.invalid/page"));
  EXPECT_EQ(dialogs.Last().kind, tl::DialogRequest::Shell);
  EXPECT_EQ(dialogs.Last().Text, "https://example.invalid/page");
  dialogs.AnswerShell(false);
  EXPECT_FALSE(tl::ShellOpen("/no/such/file.pdf"));
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST(ApplicationExceptions, AreShownAsErrorsThroughTheDialogService) {
  tl::test::ScriptedDialogs dialogs;
  Application->SetTitle("Tamberlode");
  dialogs.AnswerMessage(mrOk);
  try {
    throw EDatabaseError("Record niet gevonden");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  EXPECT_EQ(dialogs.Last().Type, mtError);
  EXPECT_EQ(dialogs.Last().Text, "Record niet gevonden.");
  // A silent exception shows nothing.
  try {
    Abort();
  } catch (...) {
    Application->HandleException(nullptr);
  }
  EXPECT_EQ(dialogs.Requests().size(), 1u);
}

} // namespace

// The form owns its menu items, as forms always do; the menu bar's window is gone with the
// form's window before the items are freed, and freeing them must not rebuild that menu bar.
TEST(MainMenuLifetime, ItemsOwnedByTheFormAreFreedAfterTheShownMenuBar) {
  auto *frm = TForm::Create<TForm>(Application);
  auto *menu = new TMainMenu(frm);
  auto *file = new TMenuItem(frm);
  file->SetCaption("&Bestand");
  menu->Items()->Add(file);
  auto *quit = new TMenuItem(frm);
  quit->SetCaption("&Afsluiten");
  file->Add(quit);
  frm->SetMenu(menu);
  tl::test::Realize(frm);
  EXPECT_EQ(menu->Items()->Count(), 1);
  frm->Free(); // crashed here before
  tl::test::ProcessEvents();
}
