#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/objects/docUserMessaging.h"
#include "docSerializeTestTypes.h"

namespace {

// Answers as a user would: per shown window the button to press (12 closes it) and the
// never-show-again box to tick.
class TScriptedPresenter : public IdocUserMessagePresenter {
public:
  struct Reply {
    uint8_t Button;
    bool Tick = false;
    bool Option = false;
  };
  std::deque<Reply> Replies;
  std::vector<std::string> Shown;
  std::vector<bool> ModalFlags;
  std::vector<uint8_t> FocusedDefault;

  void Present(TdocMessage *m, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool modal) override {
    Shown.push_back(m->Text());
    ModalFlags.push_back(modal);
    Reply r = Replies.empty() ? Reply{mrClosedWithoutButton} : Replies.front();
    if (!Replies.empty()) Replies.pop_front();
    if (auto *q = dynamic_cast<TdocQNUserMessage *>(m)) {
      FocusedDefault.push_back(q->Result);
      q->Result = 0;
      q->Result = r.Button;
    }
    if (GetNeverShowAgain(m)) SetNeverShowAgain(m, r.Tick);
    if (GetAdditionalOption(m)) SetAdditionalOption(m, r.Option);
  }
};

struct Fixture {
  TScriptedPresenter presenter;
  TSnSink log;
  TdocUserMessaging messaging{&log, nullptr};
  Fixture() { messaging.SetPresenter(&presenter); }
};

} // namespace

TEST(UserMessages, QuestionClosedWithEscapeAnswersTwelve) {
  Fixture f;
  TdocQNUserMessage q("src", 0, "Delete?", "Title", 6, awNo);
  f.presenter.Replies.push_back({mrClosedWithoutButton});
  f.messaging.ShowMessage(&q);
  EXPECT_EQ(q.Result, 12);
  EXPECT_EQ(q.Answer(), 0);
  EXPECT_EQ(f.presenter.FocusedDefault.at(0), awNo);
  ASSERT_EQ(f.log.Entries.size(), 1u);
  EXPECT_EQ(f.log.Entries[0].Kind, mtdocQuestion);

  f.presenter.Replies.push_back({awYes});
  EXPECT_EQ(ShowUserMessage(&f.messaging, "T", "Sure?", 3, 6, awNo), awYes);
}

TEST(UserMessages, RememberedNoIsAnsweredWithoutAWindow) {
  Fixture f;
  bool never = true;
  f.presenter.Replies.push_back({awNo, true});
  EXPECT_EQ(ShowUserMessageRemember(&f.messaging, "T", "Again?", 3, 6, awYes, 77, never), awNo);
  EXPECT_TRUE(never);
  never = true;
  EXPECT_EQ(ShowUserMessageRemember(&f.messaging, "T", "Again?", 3, 6, awYes, 77, never), awNo);
  EXPECT_EQ(f.presenter.Shown.size(), 1u);
  // Without the box offered the window opens again.
  f.presenter.Replies.push_back({awYes});
  EXPECT_EQ(ShowUserMessage(&f.messaging, "T", "Again?", 3, 6, awYes, 77), awYes);
  EXPECT_EQ(f.presenter.Shown.size(), 2u);
}

TEST(UserMessages, InformationTickedIsNotShownAgain) {
  Fixture f;
  bool never = true;
  f.presenter.Replies.push_back({awOK, true});
  EXPECT_EQ(ShowUserMessageRemember(&f.messaging, "T", "Note", 2, 8, awOK, 5, never), 0);
  never = true;
  ShowUserMessageRemember(&f.messaging, "T", "Note", 2, 8, awOK, 5, never);
  EXPECT_EQ(f.presenter.Shown.size(), 1u);
  TdocUserMessageInfo *info = f.messaging.RememberedAnswers().FindByNumber(5);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->Suppressed);
  EXPECT_EQ(info->Answer, awOK);
  EXPECT_EQ(f.log.Entries.size(), 2u); // both still reach the log
}

TEST(UserMessages, ModalDecision) {
  Fixture f;
  TdocIFUserMessage shown("s", 0, "modal", "t");
  f.messaging.ShowMessage(&shown);
  TdocIFUserMessage modeless("s", 0, "modeless", "t");
  modeless.Modal = false;
  f.messaging.ShowMessage(&modeless);
  EXPECT_EQ(f.presenter.ModalFlags, (std::vector<bool>{true, false}));
}

TEST(UserMessages, UnsupportedDialogTypes) {
  Fixture f;
  try {
    ShowUserMessage(&f.messaging, "T", "x", 1, 8, awOK);
    FAIL();
  } catch (const Exception &e) {
    EXPECT_STREQ(e.what(), "Dialogs of type mtError are not supported.");
  }
  EXPECT_THROW(ShowUserMessage(&f.messaging, "T", "x", 4, 8, awOK), Exception);
  bool never = false, option = false;
  EXPECT_EQ(ShowUserMessageRemember(&f.messaging, "T", "x", 1, 8, awOK, 0, never), 0);
  EXPECT_EQ(ShowUserMessageWithOption(&f.messaging, "T", "x", 4, 8, awOK, 0, never, option, true, "c"), 0);
  EXPECT_TRUE(f.presenter.Shown.empty());
  TdocMessage plain("s", 0, "t", "ti");
  EXPECT_THROW(f.messaging.ShowMessage(&plain), EUnknownMessageType);
  EXPECT_TRUE(f.log.Entries.empty());
}

TEST(UserMessages, DisabledKindIsLoggedNotShown) {
  Fixture f;
  f.messaging.Configuration().GetConfig(mtdocQuestion)->SetEnabled(false);
  EXPECT_EQ(ShowUserMessage(&f.messaging, "T", "q", 3, 6, awYes), awYes);
  EXPECT_TRUE(f.presenter.Shown.empty());
  EXPECT_EQ(f.log.Entries.size(), 1u);
}

TEST(UserMessages, OptionBoxTravelsBothWays) {
  Fixture f;
  bool never = false, option = false;
  f.presenter.Replies.push_back({awOK, false, true});
  ShowUserMessageWithOption(&f.messaging, "T", "x", 0, 8, awOK, 0, never, option, true, "Also this");
  EXPECT_FALSE(option); // not offered: the flag was false on entry
  option = true;
  f.presenter.Replies.push_back({awOK, false, false});
  ShowUserMessageWithOption(&f.messaging, "T", "x", 0, 8, awOK, 0, never, option, true, "Also this");
  EXPECT_FALSE(option);
}

TEST(UserMessages, AccessorsOnOtherObjects) {
  TdocERMessage plain("s", 0, "t", "ti");
  SetNeverShowAgain(&plain, true);
  EXPECT_FALSE(GetNeverShowAgain(&plain));
  EXPECT_EQ(GetAdditionalOptionCaption(&plain), "");
  EXPECT_FALSE(GetModal(&plain));
  TdocQNUserMessage q("s", 0, "t", "ti", 6, awYes);
  EXPECT_FALSE(GetModal(&q));
  TdocWAUserMessage w("s", 0, "t", "ti");
  EXPECT_TRUE(GetModal(&w));
}

TEST(UserMessages, ExceptionShownAsError) {
  Fixture f;
  f.messaging.HandleException(nullptr, EConvertError("bad number"));
  ASSERT_EQ(f.log.Entries.size(), 1u);
  EXPECT_EQ(f.log.Entries[0].Number, 999999);
  EXPECT_EQ(f.log.Entries[0].Title, "Exception: EConvertError");
  EXPECT_EQ(f.log.Entries[0].Source, "TdocUserMessaging.OnException()");
  EXPECT_EQ(f.log.Entries[0].Text, "bad number");
}
