// What a window's handler raises never ends the program: wherever the toolkit calls in (a double
// click, a paint, a timer, a posted message) the error is shown in a message window and the
// program goes on with the next event.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/objects/docUserMessaging.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/Messages.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/MessageForms.h"

constexpr unsigned WM_PROBE = WM_APP + 71;

// A window whose posted message runs a handler that may raise.
class TFrmErrorProbe : public TForm {
  TL_CLASS(TFrmErrorProbe, TForm)
public:
  explicit TFrmErrorProbe(TComponent *owner) : TForm(owner) {}
  std::function<void()> OnProbeMessage;
  void WndProc(TMessage &message) override {
    if (message.Msg == WM_PROBE && OnProbeMessage) {
      OnProbeMessage();
      return;
    }
    TForm::WndProc(message);
  }
};
TL_IMPLEMENT_FORM(TFrmErrorProbe, TForm)

namespace {

struct HandlerErrors : ::testing::Test {
  tl::test::ScriptedDialogs dialogs;
  TFrmErrorProbe *form = nullptr;
  TPanel *panel = nullptr;
  TButton *button = nullptr;
  int clicks = 0;
  std::vector<std::string> shown;

  HandlerErrors() {
    SetUserMessaging(std::make_unique<TdocUserMessaging>(nullptr, nullptr));
    tl::ui::InstallMessageWindows();
    form = TForm::Create<TFrmErrorProbe>(Application);
    form->SetBounds(10, 10, 300, 200);
    panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 300, 100);
    button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(10, 120, 80, 25);
    button->OnClick = [this](TObject *) { ++clicks; };
    form->Show();
    tl::test::ProcessEvents();
  }
  ~HandlerErrors() override {
    form->Free();
    tl::test::ProcessEvents();
    tl::ui::RemoveMessageWindows();
    SetUserMessaging(nullptr);
  }

  // The next message window: its text is noted and it is closed with OK.
  void ExpectMessage() {
    dialogs.OnModal([this](TCustomForm *f) {
      auto *m = dynamic_cast<TMessageForm *>(f);
      shown.push_back(m ? m->memMessage->Text() : std::string("(not a message window: ") + f->ClassName() + ")");
      if (m)
        tl::test::Click(m->btnOK);
    });
  }
};

TEST_F(HandlerErrors, ADatabaseErrorInADoubleClickIsShownAndTheProgramGoesOn) {
  panel->OnDblClick = [](TObject *) { throw EDatabaseError("Tabel TBL_PROEF bestaat niet"); };
  ExpectMessage();
  tl::test::DblClick(panel);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Tabel TBL_PROEF bestaat niet");
  // the window is still there and takes the next click
  EXPECT_TRUE(form->Visible());
  tl::test::Click(button);
  EXPECT_EQ(clicks, 1);
  // and the same double click again is reported again
  ExpectMessage();
  tl::test::DblClick(panel);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(HandlerErrors, PaintTimersAndPostedMessagesThatRaiseAreShown) {
  struct Case {
    const char *Where;
    std::function<void(HandlerErrors &, bool &ran)> Arrange;
  };
  const Case cases[] = {
      {"paint",
       [](HandlerErrors &t, bool &ran) {
         auto *box = new TPaintBox(t.form);
         box->SetParent(t.panel);
         box->SetBounds(0, 0, 50, 50);
         box->OnPaint = [&ran, box](TObject *) {
           if (ran)
             return;
           ran = true;
           throw EDatabaseError("Fout bij het tekenen");
         };
         box->Repaint();
       }},
      {"timer",
       [](HandlerErrors &t, bool &ran) {
         auto *timer = new TTimer(t.form);
         timer->SetInterval(1);
         timer->OnTimer = [&ran, timer](TObject *) {
           timer->SetEnabled(false);
           ran = true;
           throw EDatabaseError("Fout in de klok");
         };
         timer->SetEnabled(true);
       }},
      {"posted message",
       [](HandlerErrors &t, bool &ran) {
         t.form->OnProbeMessage = [&ran] {
           ran = true;
           throw EDatabaseError("Fout in het bericht");
         };
         PostMessage(t.form->Handle(), WM_PROBE, 0, 0);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Where);
    shown.clear();
    bool ran = false;
    ExpectMessage();
    c.Arrange(*this, ran);
    // the event loop runs until the handler has run (or a generous limit passes)
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!ran || shown.empty()) && std::chrono::steady_clock::now() < until)
      tl::test::ProcessEvents();
    EXPECT_TRUE(ran);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Fout"), std::string::npos) << shown[0];
    const int before = clicks;
    tl::test::Click(button);
    EXPECT_EQ(clicks, before + 1) << "the program goes on";
  }
}

// An exception that is not one of ours is shown as well, in the program's own words.
TEST_F(HandlerErrors, AnErrorOfAnUnknownKindIsShownInTheProgramsWords) {
  panel->OnDblClick = [](TObject *) { throw 42; };
  ExpectMessage();
  tl::test::DblClick(panel);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Er is een onverwachte fout opgetreden.");
}

} // namespace
