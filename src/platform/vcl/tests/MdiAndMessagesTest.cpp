#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QMdiSubWindow>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

constexpr UINT WM_POSTACTION = WM_USER + 700;

class TFrmMain : public TForm {
  TL_CLASS(TFrmMain, TForm)
public:
  explicit TFrmMain(TComponent *AOwner) : TForm(AOwner) {}
  TActionList *ActionList1 = nullptr;
  TAction *ActNew = nullptr;
  int NewCount = 0;
  std::vector<std::pair<UINT, LPARAM>> Messages;
  void WndProc(TMessage &m) override {
    if (m.Msg == WM_POSTACTION || (m.Msg >= 0x8000 && m.Msg < 0x8400)) {
      Messages.emplace_back(m.Msg, m.LParam);
      m.Result = static_cast<LRESULT>(Messages.size());
      return;
    }
    TForm::WndProc(m);
  }

protected:
  void CreateComponents() override {
    SetCaption("Hoofdvenster");
    SetFormStyle(fsMDIForm);
    SetBounds(0, 0, 800, 600);
    ActionList1 = new TActionList(this);
    ActNew = new TAction(this);
    ActNew->SetCaption("Nieuw record");
    ActNew->SetShortCut(ShortCut('N', ssCtrl));
    ActNew->SetActionList(ActionList1);
    ActNew->OnExecute = [this](TObject *) { ++NewCount; };
  }
};
TL_IMPLEMENT_CLASS(TFrmMain, TForm)

class TFrmChild : public TForm {
  TL_CLASS(TFrmChild, TForm)
public:
  TFrmChild(TComponent *AOwner, std::string caption, std::vector<std::string> *log)
      : TForm(AOwner), FTitle(std::move(caption)), Log(log) {}
  std::string FTitle;
  TEdit *edtCode = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *ActInsert = nullptr;
  int Inserts = 0;
  std::vector<std::string> *Log = nullptr;

protected:
  void CreateComponents() override {
    SetCaption(FTitle);
    SetFormStyle(fsMDIChild);
    SetBounds(0, 0, 300, 200);
    edtCode = new TEdit(this);
    edtCode->SetName("edtCode");
    edtCode->SetParent(this);
    ActionList1 = new TActionList(this);
    ActInsert = new TAction(this);
    ActInsert->SetShortCut(TextToShortCut("Ins"));
    ActInsert->SetActionList(ActionList1);
    ActInsert->OnExecute = [this](TObject *) { ++Inserts; };
    OnActivate = [this](TObject *) {
      if (Log) Log->push_back("activate " + Caption());
    };
    OnDeactivate = [this](TObject *) {
      if (Log) Log->push_back("deactivate " + Caption());
    };
  }
};
TL_IMPLEMENT_CLASS(TFrmChild, TForm)

struct MdiFixture : ::testing::Test {
  void SetUp() override {
    Application->CreateForm(main);
    main->Show();
  }
  void TearDown() override { Application->DestroyForms(); }
  TFrmChild *Child(const std::string &caption, std::vector<std::string> *log = nullptr) {
    // MDI children show (and activate) as soon as they are created.
    return TForm::Create<TFrmChild>(Application, caption, log);
  }
  TFrmMain *main = nullptr;
};

TEST_F(MdiFixture, ChildrenAreActivatedOneAtATime) {
  std::vector<std::string> log;
  auto *a = Child("A", &log);
  auto *b = Child("B", &log);
  EXPECT_EQ(main->ActiveMDIChild(), b);
  EXPECT_EQ(Screen->ActiveForm(), b);
  a->SetFocus();
  EXPECT_EQ(main->ActiveMDIChild(), a);
  EXPECT_EQ(main->MDIChildCount(), 2);
  EXPECT_EQ(main->MDIChildren(0), a);
  EXPECT_EQ(log, (std::vector<std::string>{"activate A", "deactivate A", "activate B", "deactivate B", "activate A"}));
}

TEST_F(MdiFixture, ShortcutsFireOnlyOnTheActiveChild) {
  auto *a = Child("A");
  auto *b = Child("B");
  a->SetFocus();
  tl::test::PressKey(a->edtCode, VK_INSERT);
  EXPECT_EQ(a->Inserts, 1);
  EXPECT_EQ(b->Inserts, 0);
  b->SetFocus();
  tl::test::PressKey(VK_INSERT); // to the screen's active control
  EXPECT_EQ(a->Inserts, 1);
  EXPECT_EQ(b->Inserts, 1);
}

TEST_F(MdiFixture, TheMainWindowsShortcutsReachThroughTheActiveChild) {
  auto *a = Child("A");
  tl::test::PressKey(a->edtCode, 'N', ssCtrl);
  EXPECT_EQ(main->NewCount, 1);
  main->ActNew->SetEnabled(false);
  tl::test::PressKey(a->edtCode, 'N', ssCtrl);
  EXPECT_EQ(main->NewCount, 1);
}

TEST_F(MdiFixture, ClosingAChildMinimisesItUnlessTheActionFreesIt) {
  auto *a = Child("A");
  auto *b = Child("B");
  a->OnClose = [](TObject *, TCloseAction &action) { action = caFree; };
  a->Close();
  tl::test::ProcessEvents();
  EXPECT_EQ(main->MDIChildCount(), 1);
  EXPECT_EQ(main->ActiveMDIChild(), b);
  b->Close();
  EXPECT_EQ(b->WindowState(), wsMinimized);
}

TEST_F(MdiFixture, ArrangeIconsLinesUpTheMinimisedChildrenAlongTheBottom) {
  auto *a = Child("A");
  auto *b = Child("B");
  auto *c = Child("C");
  auto frame = [](TCustomForm *f) { return dynamic_cast<QMdiSubWindow *>(tl::vcl::ExistingWidget(f)->parentWidget()); };
  ASSERT_NE(frame(a), nullptr);
  a->SetWindowState(wsMinimized);
  c->SetWindowState(wsMinimized);
  tl::test::ProcessEvents();
  frame(a)->move(120, 40);
  frame(c)->move(10, 90);
  const QPoint normal = frame(b)->pos();
  main->ArrangeIcons();
  const int bottom = frame(a)->mdiArea()->viewport()->height();
  EXPECT_EQ(frame(a)->geometry().bottomLeft(), QPoint(0, bottom - 1));
  EXPECT_EQ(frame(c)->geometry().bottomLeft(), QPoint(frame(a)->width(), bottom - 1));
  EXPECT_EQ(frame(b)->pos(), normal) << "a child that is not minimised stays";
}

TEST_F(MdiFixture, PostedMessagesArriveInOrderAtTheWindowProcedure) {
  HWND h = main->Handle();
  ASSERT_NE(h, 0);
  EXPECT_EQ(FindControl(h), main);
  PostMessage(h, WM_POSTACTION, 0, 1);
  PostMessage(h, 0x8065, 0, 2);
  PostMessage(h, 0x81F4, 0, 3);
  PostMessage(h, 0x83EB, 0, 4);
  EXPECT_TRUE(main->Messages.empty());
  tl::test::ProcessEvents();
  std::vector<std::pair<UINT, LPARAM>> expected{{WM_POSTACTION, 1}, {0x8065, 2}, {0x81F4, 3}, {0x83EB, 4}};
  EXPECT_EQ(main->Messages, expected);
  // Sent messages run at once and return the handler's result.
  EXPECT_EQ(SendMessage(h, 0x8191, 0, 5), 5);
  EXPECT_EQ(main->Perform(0x826C, 0, 6), 6);
}

TEST_F(MdiFixture, AFormMadeMdiChildWithoutAnMdiMainWindowIsRefused) {
  main->SetFormStyle(fsNormal);
  EXPECT_THROW(TForm::Create<TFrmChild>(Application, "X", nullptr), EInvalidOperation);
}

TEST_F(MdiFixture, TheMdiBackgroundIsPaintedByTheMainWindow) {
  int paints = 0;
  main->OnPaintMDIBackground = [&](TObject *, TCanvas *canvas, const TRect &r) {
    ++paints;
    canvas->Brush()->SetColor(clNavy);
    canvas->FillRect(r);
  };
  std::string path = tl::test::GrabToPng(main, "mdi-background.png");
  EXPECT_GT(paints, 0);
  TBitmap bmp;
  bmp.LoadFromFile(path);
  EXPECT_EQ(bmp.Pixel(bmp.Width() / 2, bmp.Height() / 2), clNavy);
}


// A hub window (an MDI child) with views docked the way the module windows dock them (parent
// first, then borderless, then shown), the focus in a control of a view, and the hub closed as
// Ctrl+F4, the main window's close-all or a log-off do it: the focus leaves controls that are
// going without any of their filters reaching them.
TEST_F(MdiFixture, ClosingAHubWithDockedViewsWhileAViewHasTheFocus) {
  enum How { closeAndFree, freeNow, deleteNow, closeMainChildren };
  for (How how : {closeAndFree, freeNow, deleteNow, closeMainChildren})
    for (int focusOn = 0; focusOn < 4; ++focusOn) {
      SCOPED_TRACE(std::to_string(how) + "/" + std::to_string(focusOn));
      TFrmChild *hub = Child("Hub");
      hub->OnClose = [](TObject *, TCloseAction &action) { action = caFree; };
      auto *tabs = new TPanel(hub);
      tabs->SetParent(hub);
      tabs->SetAlign(alClient);
      std::vector<TWinControl *> focusable;
      for (int v = 0; v < 2; ++v) {
        auto *panel = new TPanel(hub);
        panel->SetParent(tabs);
        panel->SetAlign(v == 0 ? alLeft : alClient);
        TForm *view = TForm::Create<TForm>(hub);
        auto *edit = new TEdit(view);
        edit->SetParent(view);
        auto *memo = new TMemo(view);
        memo->SetParent(view);
        memo->SetTop(30);
        view->SetParent(panel);
        view->SetAlign(alClient);
        view->SetBorderStyle(bsNone);
        view->Show();
        focusable.push_back(edit);
        focusable.push_back(memo);
      }
      tl::test::Realize(hub);
      focusable[static_cast<size_t>(focusOn)]->SetFocus();
      tl::test::ProcessEvents();
      tl::test::TypeText(focusable[static_cast<size_t>(focusOn)], "ab");
      switch (how) {
      case closeAndFree:
        hub->Close();
        break;
      case freeNow:
        hub->Free();
        break;
      case deleteNow:
        delete hub;
        break;
      case closeMainChildren:
        for (int i = main->MDIChildCount() - 1; i >= 0; --i)
          main->MDIChildren(i)->Free();
        break;
      }
      tl::test::ProcessEvents();
      EXPECT_EQ(main->MDIChildCount(), 0);
    }
}

// A handler of a control in a docked window that frees the window holding it (a close button,
// a double click that opens something else and closes this, an OnEnter that ends the window):
// the event ends there, and neither the filters nor Qt reach the controls and widgets that went.
TEST(DockedForms, AHandlerThatFreesTheHostEndsTheEventThere) {
  enum Kind { mouseDown, mouseUp, doubleClick, focusIn, keyUp };
  const int before = Screen->FormCount();
  for (Kind kind : {mouseDown, mouseUp, doubleClick, focusIn, keyUp}) {
    SCOPED_TRACE(kind);
    TForm *host = TForm::Create<TForm>(Application);
    host->SetBounds(0, 0, 400, 300);
    auto *panel = new TPanel(host);
    panel->SetParent(host);
    panel->SetAlign(alClient);
    TForm *docked = TForm::Create<TForm>(host);
    auto *first = new TEdit(docked);
    first->SetParent(docked);
    auto *inner = new TPanel(docked);
    inner->SetParent(docked);
    inner->SetBounds(0, 40, 200, 100);
    auto *edit = new TEdit(docked);
    edit->SetParent(inner);
    docked->SetParent(panel);
    docked->SetAlign(alClient);
    docked->SetBorderStyle(bsNone);
    docked->Show();
    host->Show();
    tl::test::Realize(host);
    first->SetFocus();
    tl::test::ProcessEvents();
    bool freed = false;
    auto freeHost = [&] {
      if (freed) return;
      freed = true;
      host->Free();
    };
    inner->OnMouseDown = [&](TObject *, TMouseButton, TShiftState, int, int) {
      if (kind == mouseDown) freeHost();
    };
    inner->OnMouseUp = [&](TObject *, TMouseButton, TShiftState, int, int) {
      if (kind == mouseUp) freeHost();
    };
    inner->OnDblClick = [&](TObject *) { freeHost(); };
    edit->OnEnter = [&](TObject *) { freeHost(); };
    edit->OnKeyUp = [&](TObject *, WORD &, TShiftState) { freeHost(); };
    QWidget *target = tl::vcl::ExistingWidget(kind == focusIn || kind == keyUp ? static_cast<TControl *>(edit) : inner);
    QPointer<QWidget> alive(target);
    const QPointF at(20, 20);
    switch (kind) {
    case mouseDown:
    case mouseUp: {
      QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(target, &press);
      if (alive) {
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
      }
      break;
    }
    case doubleClick: {
      QMouseEvent dbl(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
      QApplication::sendEvent(target, &dbl);
      break;
    }
    case focusIn: {
      QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
      QApplication::sendEvent(target, &in);
      break;
    }
    case keyUp: {
      QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
      QApplication::sendEvent(target, &up);
      break;
    }
    }
    tl::test::ProcessEvents();
    EXPECT_TRUE(freed);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(Screen->FormCount(), before);
  }
}
} // namespace

#include <chrono>
#include <thread>

// The win layer's window timers tick on the event loop's own timers.
TEST(WindowTimersOnTheEventLoop, TickWhileTheLoopRuns) {
  int ticks = 0;
  HWND wnd = tl::AllocateHWnd([&](UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg == WM_TIMER) ++ticks;
    return 0;
  });
  ASSERT_NE(SetTimer(wnd, 1, 5), 0u);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ticks < 2 && std::chrono::steady_clock::now() < until) {
    tl::test::ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GE(ticks, 2);
  EXPECT_TRUE(KillTimer(wnd, 1));
  tl::DeallocateHWnd(wnd);
}

// A shown window freed while a window docked in it holds the focus: the focus moves away
// from controls that are going, never through them.
TEST(DockedForms, FreeingTheHostWhileTheDockedFormHasTheFocus) {
  const int before = Screen->FormCount();
  for (int round = 0; round < 2; ++round) {
    TForm *host = TForm::Create<TForm>(Application);
    host->SetBounds(0, 0, 400, 300);
    auto *edit = new TEdit(host);
    edit->SetParent(host);
    edit->SetAlign(alTop);
    auto *panel = new TPanel(host);
    panel->SetParent(host);
    panel->SetAlign(alClient);
    TForm *docked = TForm::Create<TForm>(host);
    docked->SetBorderStyle(bsNone);
    docked->SetParent(panel);
    docked->SetAlign(alClient);
    auto *inner = new TEdit(docked);
    inner->SetParent(docked);
    auto *other = new TEdit(docked);
    other->SetParent(docked);
    other->SetTop(40);
    host->Show();
    docked->Show();
    tl::test::Realize(host);
    (round == 0 ? inner : other)->SetFocus();
    tl::test::ProcessEvents();
    host->Free();
    tl::test::ProcessEvents();
    EXPECT_EQ(Screen->FormCount(), before);
  }
}

// A check box clicked in a window docked in another, and the outer window freed or deleted
// while shown: the focus leaves controls that are going without touching them.
TEST(DockedForms, FreeingAfterAClickInADockedCheckBox) {
  const int before = Screen->FormCount();
  for (int round = 0; round < 2; ++round) {
    TForm *host = TForm::Create<TForm>(Application);
    host->SetBounds(0, 0, 400, 300);
    auto *edit = new TEdit(host);
    edit->SetParent(host);
    edit->SetAlign(alTop);
    auto *box = new TScrollBox(host);
    box->SetParent(host);
    box->SetAlign(alClient);
    TForm *docked = TForm::Create<TForm>(host);
    docked->SetBorderStyle(bsNone);
    docked->SetParent(box);
    docked->SetAlign(alClient);
    auto *check = new TCheckBox(docked);
    check->SetParent(docked);
    auto *other = new TCheckBox(docked);
    other->SetParent(docked);
    other->SetTop(40);
    host->Show();
    docked->Show();
    tl::test::Realize(host);
    tl::test::Click(check);
    tl::test::ProcessEvents();
    if (round == 0) host->Free();
    else delete host;
    tl::test::ProcessEvents();
    EXPECT_EQ(Screen->FormCount(), before);
  }
}
