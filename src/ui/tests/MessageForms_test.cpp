#include <gtest/gtest.h>

#include <algorithm>

#include "core/objects/docUserMessaging.h"
#include "db/BulkGenerator.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/MessageForms.h"

namespace {

// The program's presenter installed for one test; the dispatcher forgets remembered answers.
struct MessageWindows {
  MessageWindows() {
    SetUserMessaging(std::make_unique<TdocUserMessaging>(nullptr, nullptr));
    tl::ui::InstallMessageWindows();
  }
  ~MessageWindows() {
    tl::ui::RemoveMessageWindows();
    SetUserMessaging(nullptr);
  }
};

struct Seen {
  std::string ClassName, Caption, Text, Title;
  std::vector<std::string> Buttons; // visible, left to right
  bool NeverBoxShown = false;
  std::string Focused;
};

Seen Look(TCustomForm *f) {
  auto *m = dynamic_cast<TMessageForm *>(f);
  Seen s;
  if (!m) return s;
  s.ClassName = f->ClassName();
  s.Caption = f->Caption();
  s.Text = m->memMessage->Text();
  if (auto *std = dynamic_cast<TStdMessageForm *>(f)) s.Title = std->lblTitle->Caption();
  std::vector<TButton *> all = {m->btnYes, m->btnNo, m->btnOK, m->btnCancel, m->btnAbort, m->btnRetry,
                                m->btnIgnore, m->btnAll, m->btnNoToAll, m->btnYesToAll, m->btnHelp};
  std::sort(all.begin(), all.end(), [](TButton *a, TButton *b) { return a->Left() < b->Left(); });
  for (TButton *b : all)
    if (b->Visible()) s.Buttons.push_back(b->Name());
  s.NeverBoxShown = m->chkNeverShowAgain->Visible();
  if (f->ActiveControl()) s.Focused = f->ActiveControl()->Name();
  return s;
}

} // namespace

TEST(MessageWindows, QuestionShowsItsButtonsAndAnswersTheOnePressed) {
  tl::test::ScriptedDialogs dialogs;
  MessageWindows installed;
  Seen seen;
  dialogs.OnModal([&](TCustomForm *f) {
    seen = Look(f);
    tl::test::Click(f->Find<TButton>("btnNo"));
  });
  const uint8_t answer = ShowUserMessage(GetUserMessaging(), "Relaties", "Wilt u doorgaan?", 3,
                                         AnswerBit(awYes) | AnswerBit(awNo), awYes);
  EXPECT_EQ(awNo, answer);
  EXPECT_EQ("TStdMessageForm", seen.ClassName);
  EXPECT_EQ("Question", seen.Caption);
  EXPECT_EQ("Wilt u doorgaan?", seen.Text);
  EXPECT_EQ("Relaties", seen.Title);
  EXPECT_EQ((std::vector<std::string>{"btnYes", "btnNo"}), seen.Buttons);
  EXPECT_EQ("btnYes", seen.Focused) << "the default answer's button has the focus";
  EXPECT_FALSE(seen.NeverBoxShown);
}

TEST(MessageWindows, RememberedAnswerIsAskedOnceOnly) {
  tl::test::ScriptedDialogs dialogs;
  MessageWindows installed;
  dialogs.OnModal([&](TCustomForm *f) {
    EXPECT_TRUE(Look(f).NeverBoxShown);
    tl::test::Click(f->Find<TCheckBox>("chkNeverShowAgain"));
    tl::test::Click(f->Find<TButton>("btnYes"));
  });
  for (int round = 0; round < 2; ++round) {
    bool never = true; // offer the box
    const uint8_t answer =
        ShowUserMessageRemember(GetUserMessaging(), "Import", "Bestaande regels overschrijven?", 3,
                                AnswerBit(awYes) | AnswerBit(awNo), awNo, 4711, never);
    EXPECT_EQ(awYes, answer) << "round " << round;
  }
  EXPECT_EQ(1, dialogs.Count(tl::DialogRequest::Modal));
  EXPECT_EQ(0, dialogs.Pending());
}

TEST(MessageWindows, ClosedWithEscapeAnswersTwelveAndKeepsTheBox) {
  tl::test::ScriptedDialogs dialogs;
  MessageWindows installed;
  dialogs.OnModal([&](TCustomForm *f) {
    tl::test::Click(f->Find<TCheckBox>("chkNeverShowAgain"));
    tl::test::PressKey(f->Find<TButton>("btnYes"), VK_ESCAPE);
  });
  bool never = true; // offer the box
  const uint8_t answer = ShowUserMessageRemember(GetUserMessaging(), "", "Doorgaan?", 3,
                                                 AnswerBit(awYes) | AnswerBit(awNo), awYes, 4712, never);
  EXPECT_EQ(mrClosedWithoutButton, answer);
  EXPECT_TRUE(never);
}

TEST(MessageWindows, EngineMessageReachesTheWindow) {
  tl::test::ScriptedDialogs dialogs;
  MessageWindows installed;
  Seen seen;
  dialogs.OnModal([&](TCustomForm *f) {
    seen = Look(f);
    tl::test::Click(f->Find<TButton>("btnOK"));
  });
  InitPlanningHorizon(10000); // no such year: the engine tells the user
  EXPECT_EQ("TStdMessageForm", seen.ClassName);
  EXPECT_EQ("Information", seen.Caption);
  EXPECT_EQ("Verkeerde datum", seen.Text);
  EXPECT_EQ((std::vector<std::string>{"btnOK"}), seen.Buttons);
}

TEST(MessageWindows, WindowsStyleCarriesTheTitleInItsCaption) {
  tl::test::ScriptedDialogs dialogs;
  MessageWindows installed;
  GetUserMessaging()->SetWindowStyle(1);
  Seen seen;
  dialogs.OnModal([&](TCustomForm *f) { seen = Look(f); });
  ShowUserMessage(GetUserMessaging(), "Facturen", "Klaar.", 0, 0, awNone);
  EXPECT_EQ("TWinMessageForm", seen.ClassName);
  EXPECT_EQ("Warning - Facturen", seen.Caption);
}

TEST(MessageWindows, EachKindShowsItsOwnPicture) {
  tl::test::ScriptedDialogs dialogs;
  MessageWindows installed;
  struct Shown {
    std::string Hint;
    int Width = 0, Height = 0;
    std::vector<TColor> Pixels;
  } shown;
  auto look = [&](TCustomForm *f) {
    auto *m = dynamic_cast<TMessageForm *>(f);
    ASSERT_NE(m, nullptr);
    shown = {};
    shown.Hint = m->imgIcon->Hint();
    if (const TGraphic *g = m->imgIcon->Picture()->Graphic()) {
      shown.Width = g->Width();
      shown.Height = g->Height();
      for (int y = 0; y < g->Height(); y += 2)
        for (int x = 0; x < g->Width(); x += 2) shown.Pixels.push_back(g->Pixel(x, y));
    }
    if (m->btnOK->Visible()) tl::test::Click(m->btnOK);
    else tl::test::Click(m->btnYes);
  };
  std::vector<std::unique_ptr<TdocMessage>> messages;
  messages.push_back(std::make_unique<TdocQNUserMessage>("", 0, "Doorgaan?", "", AnswerBit(awYes) | AnswerBit(awNo), awYes));
  messages.push_back(std::make_unique<TdocIFUserMessage>("", 0, "Klaar.", ""));
  messages.push_back(std::make_unique<TdocWAUserMessage>("", 0, "Let op.", ""));
  messages.push_back(std::make_unique<TdocERUserMessage>("", 0, "Mislukt.", ""));
  const std::vector<std::string> hints = {"Question", "Information", "Warning", "Error"};
  std::vector<std::vector<TColor>> pictures;
  for (size_t i = 0; i < messages.size(); ++i) {
    dialogs.OnModal(look);
    GetUserMessaging()->ShowMessage(messages[i].get());
    EXPECT_EQ(shown.Hint, hints[i]);
    EXPECT_EQ(shown.Width, 40) << hints[i];
    EXPECT_EQ(shown.Height, 40) << hints[i];
    ASSERT_FALSE(shown.Pixels.empty()) << hints[i] << " shows no picture";
    EXPECT_NE(std::count(shown.Pixels.begin(), shown.Pixels.end(), shown.Pixels.front()),
              static_cast<std::ptrdiff_t>(shown.Pixels.size()))
        << hints[i] << ": the picture draws something";
    for (const auto &earlier : pictures) EXPECT_NE(earlier, shown.Pixels) << hints[i] << " looks like another kind";
    pictures.push_back(shown.Pixels);
  }
}

TEST(StatusWindow, CollectsLinesAndSavesThem) {
  tl::test::ScriptedDialogs dialogs;
  ShowStatusLine("Eerste regel");
  ShowStatusLine("Tweede regel");
  ASSERT_NE(nullptr, StatusWindow);
  const std::string file = tl::test::TempDir() + "/status.txt";
  dialogs.AnswerFile(file);
  tl::test::Click(StatusWindow->BitBtn2);
  TStringList saved;
  saved.LoadFromFile(file);
  EXPECT_EQ(2, saved.Count());
  EXPECT_EQ("Tweede regel", saved.Get(1));
  StatusWindow->Close();
  tl::test::ProcessEvents();
  EXPECT_EQ(nullptr, StatusWindow);
}
