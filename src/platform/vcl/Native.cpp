// The native side of the controls: the application object, conversions, key codes, the
// event filter that turns native input into the controls' events, painting.

#include <QWidget>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QWindow>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <map>

#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NativeWidgets.h"
#include "platform/win/Messages.h"

#if __has_include("platform/rtl/Threads.h")
#include "platform/rtl/Threads.h"
#define TL_HAVE_THREADS 1
#endif

namespace tl::vcl {

QString QStr(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string StdStr(const QString &s) { return s.toUtf8().toStdString(); }

namespace {
// The last resort: whatever a handler raises that no guard nearer to it caught reaches the
// dispatch of the event that ran it, is shown there, and the event loop goes on.
class GuardedApplication : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject *receiver, QEvent *event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      Application->HandleException(nullptr);
      return true;
    }
  }
};
} // namespace

void NewNativeApplication(int &argc, char **argv) {
  if (!qApp) new GuardedApplication(argc, argv);
}

void RunGuarded(TControl *c, const std::function<void()> &action) {
  try {
    action();
  } catch (...) {
    Application->HandleException(c);
  }
}

void BindWidget(QWidget *w, TControl *c) {
  if (w) w->setProperty("tlControl", QVariant::fromValue<void *>(c));
}

TControl *ControlOfWidget(QWidget *w) {
  for (; w; w = w->parentWidget()) {
    QVariant v = w->property("tlControl");
    if (v.isValid() && v.value<void *>()) return static_cast<TControl *>(v.value<void *>());
  }
  return nullptr;
}

QWidget *ModalOwnerWindow() {
  if (QWidget *modal = QApplication::activeModalWidget()) return modal->window();
  if (Screen)
    if (TCustomForm *active = Screen->ActiveForm())
      if (QWidget *w = ExistingWidget(active); w && w->isVisible()) return w->window();
  if (QWidget *active = QApplication::activeWindow()) return active->window();
  if (Application && Application->MainForm())
    if (QWidget *w = ExistingWidget(Application->MainForm()); w && w->isVisible()) return w->window();
  return nullptr;
}

void KeepAboveOpener(QWidget *window) {
  QWidget *opener = ModalOwnerWindow();
  if (!window || !opener || opener == window->window()) return;
  window->winId();
  opener->winId();
  if (window->windowHandle() && opener->windowHandle()) window->windowHandle()->setTransientParent(opener->windowHandle());
}

namespace {
int gArgc = 1;
char gArg0[] = "tamberlode";
char *gArgv[] = {gArg0, nullptr};

void WakeEventLoop() {
  if (!qApp) return;
  QMetaObject::invokeMethod(
      qApp,
      [] {
        // A message handler's error is shown; the program and the messages behind it go on.
        try {
          tl::ProcessPostedMessages();
#ifdef TL_HAVE_THREADS
          CheckSynchronize();
#endif
        } catch (...) {
          Application->HandleException(nullptr);
        }
      },
      Qt::QueuedConnection);
}
} // namespace

// The window timers of the win layer run on native timers of the event loop.
class NativeTimerDriver : public tl::ITimerDriver {
public:
  void Arm(HWND wnd, WPARAM id, unsigned elapseMs) override {
    QPointer<QTimer> &t = FTimers[{wnd, id}];
    if (!t) {
      t = new QTimer(qApp);
      QObject::connect(t, &QTimer::timeout, [wnd, id] {
        try {
          tl::FireTimer(wnd, id);
        } catch (...) {
          Application->HandleException(nullptr);
        }
      });
    }
    t->start(static_cast<int>(elapseMs));
  }
  void Disarm(HWND wnd, WPARAM id) override {
    auto it = FTimers.find({wnd, id});
    if (it == FTimers.end()) return;
    if (it->second) it->second->deleteLater();
    FTimers.erase(it);
  }

private:
  std::map<std::pair<HWND, WPARAM>, QPointer<QTimer>> FTimers;
};

void InstallDesignFont() {
  // The resources were laid out for the platform's dialog font, MS Sans Serif 8, for which
  // Tahoma is the drop-in of equal metrics. Debian ships Tahoma with its Wine fonts but outside
  // the font configuration's folders; without it the fall-back face is a third wider and cuts
  // captions, labels and buttons everywhere.
  if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
    for (const char *file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
      if (QFile::exists(QString::fromLatin1(file))) QFontDatabase::addApplicationFont(QString::fromLatin1(file));
  for (const char *face : {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Segoe UI"})
    QFont::insertSubstitution(QString::fromLatin1(face), QStringLiteral("Tahoma"));
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSizeF(DesignPointSize(8));
  QApplication::setFont(font);
}

void EnsureNativeApp() {
  if (!qApp) {
    // A program's main makes its own application; one made here runs off screen when no
    // display was chosen, so that tools and tests never need a screen.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
    NewNativeApplication(gArgc, gArgv);
  }
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    InstallDesignFont();
    tl::SetPostWakeup(WakeEventLoop);
    static NativeTimerDriver timers;
    tl::SetTimerDriver(&timers);
#ifdef TL_HAVE_THREADS
    tl::SetSynchronizeWakeup(WakeEventLoop);
#endif
    if (tl::PostedMessageCount() > 0) WakeEventLoop();
  }
}

TShiftState ShiftFromQt(int modsValue, int buttonsValue) {
  auto mods = Qt::KeyboardModifiers::fromInt(modsValue);
  auto buttons = Qt::MouseButtons::fromInt(buttonsValue);
  TShiftState s = 0;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (mods & Qt::AltModifier) s |= ssAlt;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

namespace {
const std::vector<std::pair<int, int>> &KeyTable() {
  // (native key, virtual-key code)
  static const std::vector<std::pair<int, int>> t = {
      {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},   {Qt::Key_Return, 0x0D},
      {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},    {Qt::Key_Control, 0x11},   {Qt::Key_Alt, 0x12},
      {Qt::Key_Pause, 0x13},     {Qt::Key_CapsLock, 0x14}, {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20},
      {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},
      {Qt::Key_Left, 0x25},      {Qt::Key_Up, 0x26},       {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},
      {Qt::Key_Print, 0x2C},     {Qt::Key_Insert, 0x2D},   {Qt::Key_Delete, 0x2E},    {Qt::Key_Help, 0x2F},
      {Qt::Key_Asterisk, 0x6A},  {Qt::Key_Plus, 0x6B},     {Qt::Key_Minus, 0xBD},     {Qt::Key_Slash, 0xBF},
      {Qt::Key_NumLock, 0x90},   {Qt::Key_ScrollLock, 0x91}, {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Equal, 0xBB},
      {Qt::Key_Comma, 0xBC},     {Qt::Key_Period, 0xBE},   {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_BracketLeft, 0xDB},
      {Qt::Key_Backslash, 0xDC}, {Qt::Key_BracketRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE}, {Qt::Key_Menu, 0x5D},
  };
  return t;
}
} // namespace

int QtKeyToVK(int k, bool keypad) {
  if (keypad) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return 0x60 + (k - Qt::Key_0);
    if (k == Qt::Key_Asterisk) return 0x6A;
    if (k == Qt::Key_Plus) return 0x6B;
    if (k == Qt::Key_Minus) return 0x6D;
    if (k == Qt::Key_Period || k == Qt::Key_Comma) return 0x6E;
    if (k == Qt::Key_Slash) return 0x6F;
  }
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 0x70 + (k - Qt::Key_F1);
  for (auto &[q, vk] : KeyTable())
    if (q == k) return vk;
  return 0;
}

int VKToQtKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= 0x60 && vk <= 0x69) return Qt::Key_0 + (vk - 0x60);
  if (vk >= 0x70 && vk <= 0x87) return Qt::Key_F1 + (vk - 0x70);
  if (vk == 0x6D) return Qt::Key_Minus;
  if (vk == 0x6E) return Qt::Key_Period;
  if (vk == 0x6F) return Qt::Key_Slash;
  for (auto &[q, v] : KeyTable())
    if (v == vk) return q;
  return 0;
}

namespace {

class PaintWidget : public QWidget {
public:
  PaintWidget(QWidget *parent, TControl *control) : QWidget(parent), FControl(control) {}
  TControl *Control() const { return FControl; }

protected:
  // A control's paint handler that raises is shown once the paint has ended.
  void paintEvent(QPaintEvent *event) override { RunGuarded(FControl, [&] { PaintControl(event); }); }
  void PaintControl(QPaintEvent *event);

private:
  TControl *FControl;
};

// Only our own surfaces take the press for good; the viewport of an item view is a bare widget
// too, but its view handles the press through it (selection, editing, header sorting).
bool IsPlainWidget(QWidget *w) {
  if (dynamic_cast<PaintWidget *>(w)) return true;
  if (std::strcmp(w->metaObject()->className(), "QWidget") != 0) return false;
  for (QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
    if (qobject_cast<QAbstractItemView *>(up)) return false;
    if (up->property("tlControl").isValid()) break;
  }
  return true;
}

TMouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return mbRight;
  if (b == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

// Replaying a changed character into the native widget must not run the key events again.
bool gReplaying = false;
// A key press that the native widget leaves travels up to the parent widgets; it was handled
// for its control already.
QEvent *gKeyInFlight = nullptr;
QObject *gKeyOrigin = nullptr;

class InputFilter : public QObject {
public:
  explicit InputFilter(TControl *c) : FControl(c) {}
  void Release() { FControl = nullptr; }

  // Every mouse, key, focus and drop handler of a control runs from here: what one raises is
  // shown, the event ends, and the program goes on.
  bool eventFilter(QObject *watched, QEvent *event) override {
    TControl *c = FControl;
    try {
      return FilterEvent(watched, event);
    } catch (...) {
      gReplaying = false;
      Application->HandleException(c);
      return true;
    }
  }

  bool FilterEvent(QObject *watched, QEvent *event) {
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !FControl) return false;
    TControl *c = FControl;
    // A handler may free the window the widget stands in. Then the event ends here: neither
    // this filter, nor the filters after it, nor the widget itself may touch what went.
    QPointer<QObject> alive(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      if (!c->Enabled()) return false;
      break;
    default:
      break;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto *me = static_cast<QMouseEvent *>(event);
      QPoint p = MapToControl(w, me->position().toPoint());
      c->MouseDown(ButtonOf(me->button()), ShiftFromQt(me->modifiers().toInt(), me->buttons().toInt()), p.x(), p.y());
      if (!alive) return true;
      if (IsPlainWidget(w)) {
        event->accept();
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto *me = static_cast<QMouseEvent *>(event);
      QPoint p = MapToControl(w, me->position().toPoint());
      QPointer<QObject> &guard = alive;
      if (TControl *src = CurrentDragSource()) {
        QPoint gp = me->globalPosition().toPoint();
        TControl *target = FindDragTarget({gp.x(), gp.y()}, false);
        TPoint tp = target ? target->ScreenToClient({gp.x(), gp.y()}) : TPoint();
        (void)src;
        FinishDrag(target, tp.X, tp.Y);
        return true;
      }
      c->MouseUp(ButtonOf(me->button()), ShiftFromQt(me->modifiers().toInt(), me->buttons().toInt()), p.x(), p.y());
      if (!guard) return true;
      if (me->button() == Qt::LeftButton && c->ClicksOnMouseUpPublic() && c->Enabled() &&
          p.x() >= 0 && p.y() >= 0 && p.x() < c->Width() && p.y() < c->Height())
        c->Click();
      if (!guard) return true;
      if (IsPlainWidget(w)) {
        event->accept();
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonDblClick: {
      c->DblClick();
      return !alive;
    }
    case QEvent::MouseMove: {
      auto *me = static_cast<QMouseEvent *>(event);
      QPoint p = MapToControl(w, me->position().toPoint());
      c->MouseMove(ShiftFromQt(me->modifiers().toInt(), me->buttons().toInt()), p.x(), p.y());
      return !alive;
    }
    case QEvent::Enter:
      if (c->OnMouseEnter) c->OnMouseEnter(c);
      return !alive;
    case QEvent::Leave:
      if (c->OnMouseLeave) c->OnMouseLeave(c);
      return !alive;
    case QEvent::KeyPress: {
      auto *wc = dynamic_cast<TWinControl *>(c);
      if (!wc || gReplaying) return false;
      if (event == gKeyInFlight && watched != gKeyOrigin) return false;
      gKeyInFlight = event;
      gKeyOrigin = watched;
      auto *ke = static_cast<QKeyEvent *>(event);
      WORD vk = static_cast<WORD>(QtKeyToVK(ke->key(), ke->modifiers() & Qt::KeypadModifier));
      TShiftState shift = ShiftFromQt(ke->modifiers().toInt());
      QPointer<QObject> &guard = alive;
      if (vk && DispatchKeyDown(wc, vk, shift)) return true;
      if (!guard) return true;
      QString text = ke->text();
      if (text.size() == 1 && text[0].unicode() < 256 && !(shift & (ssCtrl | ssAlt))) {
        char ch = static_cast<char>(text[0].unicode());
        char before = ch;
        if (DispatchKeyPress(wc, ch)) return true;
        if (!guard) return true;
        if (ch != before) {
          QKeyEvent replay(QEvent::KeyPress, ke->key(), ke->modifiers(), QString(QChar(static_cast<uchar>(ch))));
          gReplaying = true;
          QApplication::sendEvent(watched, &replay);
          gReplaying = false;
          return true;
        }
      }
      return !guard;
    }
    case QEvent::KeyRelease: {
      gKeyInFlight = nullptr;
      gKeyOrigin = nullptr;
      auto *wc = dynamic_cast<TWinControl *>(c);
      if (!wc || gReplaying) return false;
      auto *ke = static_cast<QKeyEvent *>(event);
      WORD vk = static_cast<WORD>(QtKeyToVK(ke->key(), ke->modifiers() & Qt::KeypadModifier));
      const bool handled = vk && DispatchKeyUp(wc, vk, ShiftFromQt(ke->modifiers().toInt()));
      return handled || !alive;
    }
    case QEvent::FocusIn:
      if (auto *wc = dynamic_cast<TWinControl *>(c)) NativeFocusIn(wc);
      return !alive;
    case QEvent::ContextMenu: {
      auto *ce = static_cast<QContextMenuEvent *>(event);
      bool handled = false;
      QPoint p = MapToControl(w, ce->pos());
      if (c->OnContextPopup) c->OnContextPopup(c, {p.x(), p.y()}, handled);
      if (!handled && c->PopupMenu() && c->PopupMenu()->AutoPopup()) {
        c->PopupMenu()->SetPopupComponent(c);
        c->PopupMenu()->Popup(ce->globalPos().x(), ce->globalPos().y());
        handled = true;
      }
      return handled || !alive;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto *wc = dynamic_cast<TWinControl *>(c);
      auto *de = static_cast<QDropEvent *>(event);
      if (wc && wc->AcceptsFiles() && de->mimeData()->hasUrls()) {
        de->acceptProposedAction();
        return true;
      }
      return false;
    }
    case QEvent::Drop: {
      auto *wc = dynamic_cast<TWinControl *>(c);
      auto *de = static_cast<QDropEvent *>(event);
      if (wc && wc->AcceptsFiles() && de->mimeData()->hasUrls()) {
        std::vector<std::string> files;
        for (const QUrl &u : de->mimeData()->urls())
          if (u.isLocalFile()) files.push_back(StdStr(u.toLocalFile()));
        de->acceptProposedAction();
        wc->DropFiles(files);
        return true;
      }
      return false;
    }
    default:
      return false;
    }
  }

  QPoint MapToControl(QWidget *w, QPoint p) const {
    QWidget *cw = ExistingWidget(FControl);
    if (cw && cw != w) return w->mapTo(cw, p);
    return p;
  }

  TControl *FControl;
};

} // namespace

namespace {
int gFocusGuards = 0;
}
NativeFocusGuard::NativeFocusGuard() { ++gFocusGuards; }
NativeFocusGuard::~NativeFocusGuard() { --gFocusGuards; }
bool NativeFocusGuard::Active() { return gFocusGuards > 0; }

void ResetKeyTracking() {
  gKeyInFlight = nullptr;
  gKeyOrigin = nullptr;
}

QObject *InstallInputFilter(QWidget *w, TControl *c) {
  auto *f = new InputFilter(c);
  f->setParent(w);
  w->installEventFilter(f);
  for (QWidget *child : w->findChildren<QWidget *>()) {
    if (child->property("tlControl").isValid()) continue;
    child->installEventFilter(f);
  }
  return f;
}

void ReleaseInputFilter(QObject *filter) {
  // Left in place (an event it is filtering may be on the stack), but passing everything on.
  if (auto *f = dynamic_cast<InputFilter *>(filter)) f->Release();
}

QWidget *NewPaintWidget(QWidget *parent, TControl *control) { return new PaintWidget(parent, control); }
QWidget *NewClientWidget(QWidget *parent, TCustomForm *form) { return new PaintWidget(parent, form); }

void PaintWidget::PaintControl(QPaintEvent *event) {
  (void)event;
  QPainter p(this);
  TControl *c = FControl;
  if (!c) return;
  if (!c->IsTransparent()) p.fillRect(rect(), ToQColor(c->Color()));
  if (auto *cc = dynamic_cast<TCustomControl *>(c)) {
    AttachPainter(cc->Canvas(), &p);
    try {
      ControlAccess::PaintCustom(cc, cc->Canvas());
    } catch (...) {
      DetachPainter(cc->Canvas());
      throw;
    }
    DetachPainter(cc->Canvas());
  } else if (auto *gc = dynamic_cast<TGraphicControl *>(c)) {
    AttachPainter(gc->Canvas(), &p);
    try {
      ControlAccess::PaintGraphic(gc, gc->Canvas());
    } catch (...) {
      DetachPainter(gc->Canvas());
      throw;
    }
    DetachPainter(gc->Canvas());
  } else if (auto *f = dynamic_cast<TCustomForm *>(c)) {
    PaintForm(f, &p);
  }
}

} // namespace tl::vcl
