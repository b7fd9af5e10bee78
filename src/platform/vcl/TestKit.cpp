#include "platform/vcl/TestKit.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <QWidget>
#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QWindow>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NativeWidgets.h"
#include "platform/vcl/StdCtrls.h"

using namespace tl::vcl;

namespace tl::test {

PrivateUserFolders::PrivateUserFolders(const std::string &name)
    : FHome((std::filesystem::temp_directory_path() / ("tl-" + name + "-" + std::to_string(::getpid()))).string()) {
  for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
    std::filesystem::create_directories(FHome + "/" + v);
    ::setenv(v, (FHome + "/" + v).c_str(), 1);
  }
}

PrivateUserFolders::~PrivateUserFolders() {
  std::error_code ec;
  std::filesystem::remove_all(FHome, ec);
}

OffscreenApplication::OffscreenApplication(int &argc, char **argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Application->Initialize(argc, argv);
}
OffscreenApplication::~OffscreenApplication() {
  Application->DestroyForms();
  ProcessEvents();
}

// ---------------------------------------------------------------- scripted dialogs

namespace {
const char *KindName(DialogRequest::Kind k) {
  static const char *names[] = {"message box", "input query", "open dialog", "save dialog", "folder dialog",
                                "colour dialog", "font dialog", "print dialog", "modal form", "pop-up menu",
                                "shell open", "page-setup dialog"};
  return names[k];
}
} // namespace

ScriptedDialogs::ScriptedDialogs() : FPrevious(&Dialogs()) { SetDialogService(this); }
ScriptedDialogs::~ScriptedDialogs() {
  SetDialogService(FPrevious == &NativeDialogs() ? nullptr : FPrevious);
}

void ScriptedDialogs::AnswerMessage(int modalResult) {
  Reply r{DialogRequest::Message, {}, {}, {}, {}, {}};
  r.Answer.Result = modalResult;
  FReplies.push_back(r);
}
void ScriptedDialogs::AnswerInput(bool ok, const std::string &value) {
  Reply r{DialogRequest::Input, {}, {}, {}, {}, {}};
  r.Answer.Accepted = ok;
  r.Answer.Value = value;
  FReplies.push_back(r);
}
void ScriptedDialogs::AnswerFile(const std::string &fileName) {
  Reply r{DialogRequest::OpenFile, {}, {}, {}, {}, {}};
  r.Answer.Accepted = true;
  r.Answer.Value = fileName;
  FReplies.push_back(r);
}
void ScriptedDialogs::AnswerFiles(const std::vector<std::string> &files) {
  Reply r{DialogRequest::OpenFile, {}, {}, {}, {}, {}};
  r.Answer.Accepted = !files.empty();
  if (!files.empty()) r.Answer.Value = files.front();
  r.Answer.Files = files;
  FReplies.push_back(r);
}
void ScriptedDialogs::CancelFile() { FReplies.push_back({DialogRequest::OpenFile, {}, {}, {}, {}, {}}); }
void ScriptedDialogs::AnswerFolder(const std::string &folder) {
  Reply r{DialogRequest::Folder, {}, {}, {}, {}, {}};
  r.Answer.Accepted = !folder.empty();
  r.Answer.Value = folder;
  FReplies.push_back(r);
}
void ScriptedDialogs::AnswerPageSetup(std::function<void(PageSetupValues &)> change) {
  Reply r{DialogRequest::PageSetup, {}, {}, {}, {}, {}};
  r.Answer.Accepted = true;
  r.PageChange = std::move(change);
  FReplies.push_back(r);
}
void ScriptedDialogs::CancelPageSetup() { FReplies.push_back({DialogRequest::PageSetup, {}, {}, {}, {}, {}}); }
void ScriptedDialogs::AnswerColor(TColor c) {
  Reply r{DialogRequest::Color, {}, {}, {}, {}, {}};
  r.Answer.Accepted = true;
  r.Answer.Color = c;
  FReplies.push_back(r);
}
void ScriptedDialogs::CancelColor() { FReplies.push_back({DialogRequest::Color, {}, {}, {}, {}, {}}); }
void ScriptedDialogs::AnswerFont(const TFont &font) {
  Reply r{DialogRequest::Font, {}, {}, {}, {}, {}};
  r.Answer.Accepted = true;
  r.FontAnswer = std::make_shared<TFont>();
  r.FontAnswer->Assign(&font);
  FReplies.push_back(r);
}
void ScriptedDialogs::AnswerPrint(bool ok, int copies) {
  Reply r{DialogRequest::Print, {}, {}, {}, {}, {}};
  r.Answer.Accepted = ok;
  r.Answer.Copies = copies;
  FReplies.push_back(r);
}
void ScriptedDialogs::OnModal(std::function<void(TCustomForm *)> handler) {
  Reply r{DialogRequest::Modal, {}, {}, std::move(handler), {}, {}};
  FReplies.push_back(r);
}
void ScriptedDialogs::OnPopup(std::function<void(TPopupMenu *)> handler) {
  Reply r{DialogRequest::Popup, {}, {}, {}, std::move(handler), {}};
  FPopupReplies.push_back(r);
}
void ScriptedDialogs::AnswerShell(bool ok) {
  Reply r{DialogRequest::Shell, {}, {}, {}, {}, {}};
  r.Answer.Accepted = ok;
  FShellReplies.push_back(r);
}

const DialogRequest &ScriptedDialogs::Last() const {
  if (FRequests.empty()) throw EUnexpectedDialog("No dialog was asked for");
  return FRequests.back();
}
int ScriptedDialogs::Count(DialogRequest::Kind kind) const {
  int n = 0;
  for (auto &r : FRequests)
    if (r.kind == kind) ++n;
  return n;
}
int ScriptedDialogs::Pending() const {
  return static_cast<int>(FReplies.size() + FShellReplies.size() + FPopupReplies.size());
}

ScriptedDialogs::Reply ScriptedDialogs::Take(const DialogRequest &req) {
  FRequests.push_back(req);
  auto sameKind = [](DialogRequest::Kind a, DialogRequest::Kind b) {
    if (a == DialogRequest::SaveFile) a = DialogRequest::OpenFile;
    if (b == DialogRequest::SaveFile) b = DialogRequest::OpenFile;
    return a == b;
  };
  if (FReplies.empty() || !sameKind(FReplies.front().Kind, req.kind)) {
    std::string what = std::string("Unexpected ") + KindName(req.kind);
    if (!req.Title.empty()) what += " \"" + req.Title + "\"";
    if (!req.Text.empty()) what += ": " + req.Text;
    if (!FReplies.empty()) what += std::string(" (the next reply is for a ") + KindName(FReplies.front().Kind) + ")";
    throw EUnexpectedDialog(what);
  }
  Reply r = std::move(FReplies.front());
  FReplies.pop_front();
  return r;
}

int ScriptedDialogs::Message(const DialogRequest &req) {
  Reply r = Take(req);
  if (!req.Buttons.Empty()) {
    bool offered = false;
    for (int b = mbYes; b <= mbClose; ++b)
      if (req.Buttons.Contains(static_cast<TMsgDlgBtn>(b)) && ModalResultOf(static_cast<TMsgDlgBtn>(b)) == r.Answer.Result)
        offered = true;
    if (!offered)
      throw EUnexpectedDialog("The scripted answer is not one of the buttons of the message: " + req.Text);
  }
  return r.Answer.Result;
}
bool ScriptedDialogs::Input(const DialogRequest &req, std::string &value) {
  Reply r = Take(req);
  if (r.Answer.Accepted) value = r.Answer.Value;
  return r.Answer.Accepted;
}
bool ScriptedDialogs::File(const DialogRequest &req, DialogReply &reply) {
  Reply r = Take(req);
  if (!r.Answer.Accepted) return false;
  reply.Value = r.Answer.Value;
  reply.Files = r.Answer.Files;
  return true;
}
bool ScriptedDialogs::Folder(const DialogRequest &req, std::string &folder) {
  Reply r = Take(req);
  if (r.Answer.Accepted) folder = r.Answer.Value;
  return r.Answer.Accepted;
}
bool ScriptedDialogs::PageSetup(const DialogRequest &req, PageSetupValues &page) {
  Reply r = Take(req);
  if (!r.Answer.Accepted) return false;
  page = req.Page;
  if (r.PageChange) r.PageChange(page);
  return true;
}
bool ScriptedDialogs::Color(const DialogRequest &req, TColor &color) {
  Reply r = Take(req);
  if (r.Answer.Accepted) color = r.Answer.Color;
  return r.Answer.Accepted;
}
bool ScriptedDialogs::Font(const DialogRequest &req, TFont &font) {
  Reply r = Take(req);
  if (r.Answer.Accepted && r.FontAnswer) font.Assign(r.FontAnswer.get());
  return r.Answer.Accepted;
}
bool ScriptedDialogs::Print(const DialogRequest &req, DialogReply &reply) {
  Reply r = Take(req);
  if (r.Answer.Accepted) reply.Copies = r.Answer.Copies;
  return r.Answer.Accepted;
}
int ScriptedDialogs::Modal(TCustomForm *form) {
  DialogRequest req;
  req.kind = DialogRequest::Modal;
  req.Title = form->Caption();
  req.Text = form->ClassName();
  req.Form = form;
  Reply r = Take(req);
  ProcessEvents();
  if (r.ModalHandler) r.ModalHandler(form);
  if (form->ModalResult() == mrNone) form->Close();
  if (form->ModalResult() == mrNone) form->SetModalResult(mrCancel);
  // A veto of OnCloseQuery keeps the form open; a test has no one to try again, so the run
  // ends with no result.
  if (!form->CloseModal()) return mrNone;
  return form->ModalResult();
}
void ScriptedDialogs::Popup(TPopupMenu *menu, int x, int y) {
  DialogRequest req;
  req.kind = DialogRequest::Popup;
  req.Menu = menu;
  req.Text = menu->Name();
  req.Value = std::to_string(x) + "," + std::to_string(y);
  FRequests.push_back(req);
  if (!FPopupReplies.empty()) {
    Reply r = std::move(FPopupReplies.front());
    FPopupReplies.pop_front();
    if (r.PopupHandler) r.PopupHandler(menu);
  }
}
bool ScriptedDialogs::ShellOpen(const std::string &target, const std::string &params, const std::string &verb) {
  DialogRequest req;
  req.kind = DialogRequest::Shell;
  req.Text = target;
  req.Value = params;
  req.Title = verb;
  FRequests.push_back(req);
  if (FShellReplies.empty()) return true;
  bool ok = FShellReplies.front().Answer.Accepted;
  FShellReplies.pop_front();
  return ok;
}

// ---------------------------------------------------------------- manual clock

ManualClock::ManualClock() { SetTimerScheduler(this); }
ManualClock::~ManualClock() { SetTimerScheduler(nullptr); }
void ManualClock::Start(TTimer *timer, int intervalMs) {
  Stop(timer);
  FEntries.push_back({timer, std::max(1, intervalMs), FNow + std::max(1, intervalMs)});
}
void ManualClock::Stop(TTimer *timer) {
  FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(), [timer](const Entry &e) { return e.Timer == timer; }),
                 FEntries.end());
}
void ManualClock::Advance(int ms) {
  int64_t end = FNow + ms;
  for (;;) {
    auto next = std::min_element(FEntries.begin(), FEntries.end(), [](const Entry &a, const Entry &b) { return a.Due < b.Due; });
    if (next == FEntries.end() || next->Due > end) break;
    FNow = next->Due;
    next->Due += next->Interval;
    TTimer *t = next->Timer;
    t->Fire(); // may stop or restart timers
  }
  FNow = end;
}

// ---------------------------------------------------------------- driving controls

void ProcessEvents() {
  for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

void Realize(TControl *c) {
  if (TCustomForm *f = GetParentForm(c); f && !f->Visible() && !f->Parent()) f->Show();
  WidgetOf(c);
  ProcessEvents();
}

namespace {
QWidget *InputWidget(TControl *c) {
  Realize(c);
  QWidget *w = WidgetOf(c);
  if (!w) throw EInvalidOperation("The control " + c->Name() + " has no window to send input to");
  if (auto *cb = qobject_cast<QComboBox *>(w); cb && cb->lineEdit()) return cb->lineEdit();
  if (w->focusProxy()) return w->focusProxy();
  return w;
}

void SendMouse(QWidget *w, QEvent::Type type, QPoint p) {
  QPointF lp(p);
  QPointF gp(w->mapToGlobal(p));
  Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, lp, lp, gp, Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

Qt::KeyboardModifiers Mods(TShiftState s) {
  Qt::KeyboardModifiers m;
  if (s & ssShift) m |= Qt::ShiftModifier;
  if (s & ssCtrl) m |= Qt::ControlModifier;
  if (s & ssAlt) m |= Qt::AltModifier;
  return m;
}

QString KeyTextFor(WORD vk, TShiftState shift) {
  if (shift & (ssCtrl | ssAlt)) return {};
  if (vk >= 'A' && vk <= 'Z') return QString(QChar((shift & ssShift) ? vk : vk - 'A' + 'a'));
  if (vk >= '0' && vk <= '9' && !(shift & ssShift)) return QString(QChar(vk));
  switch (vk) {
  case 0x08: return "\b";
  case 0x09: return "\t";
  case 0x0D: return "\r";
  case 0x1B: return QString(QChar(0x1B));
  case 0x20: return " ";
  default: return {};
  }
}
} // namespace

void Click(TControl *c) {
  QWidget *w = InputWidget(c);
  if (!c->Enabled()) return;
  if (auto *b = qobject_cast<QAbstractButton *>(w)) {
    // A button takes a click on its box or text only; click() is that user's click.
    c->MouseDown(mbLeft, 0, 1, 1);
    b->click();
    c->MouseUp(mbLeft, 0, 1, 1);
    ProcessEvents();
    return;
  }
  QPoint mid(std::max(1, w->width() / 2), std::max(1, w->height() / 2));
  SendMouse(w, QEvent::MouseButtonPress, mid);
  if (w) SendMouse(w, QEvent::MouseButtonRelease, mid);
  ProcessEvents();
}

void DblClick(TControl *c) {
  QWidget *w = InputWidget(c);
  QPoint mid(w->width() / 2, w->height() / 2);
  SendMouse(w, QEvent::MouseButtonPress, mid);
  SendMouse(w, QEvent::MouseButtonRelease, mid);
  SendMouse(w, QEvent::MouseButtonDblClick, mid);
  SendMouse(w, QEvent::MouseButtonRelease, mid);
  ProcessEvents();
}

void TypeText(TWinControl *c, const std::string &text) {
  QWidget *w = InputWidget(c);
  if (c->CanFocus()) c->SetFocus();
  QString q = QStr(text);
  for (QChar ch : q) {
    ResetKeyTracking();
    int key = 0;
    ushort u = ch.unicode();
    if (u >= 'a' && u <= 'z') key = Qt::Key_A + (u - 'a');
    else if (u >= 'A' && u <= 'Z') key = Qt::Key_A + (u - 'A');
    else if (u >= '0' && u <= '9') key = Qt::Key_0 + (u - '0');
    else if (u == '.') key = Qt::Key_Period;
    else if (u == ',') key = Qt::Key_Comma;
    else if (u == ' ') key = Qt::Key_Space;
    else if (u == '-') key = Qt::Key_Minus;
    else if (u == '\n') key = Qt::Key_Return;
    else key = Qt::Key_unknown;
    QString t = u == '\n' ? QString("\r") : QString(ch);
    Qt::KeyboardModifiers m = (u >= 'A' && u <= 'Z') ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, m, t);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, m, t);
    QApplication::sendEvent(w, &release);
  }
  ProcessEvents();
}

void PressKey(TWinControl *target, WORD vk, TShiftState shift) {
  QWidget *w = InputWidget(target);
  ResetKeyTracking();
  int key = VKToQtKey(vk);
  Qt::KeyboardModifiers m = Mods(shift);
  if (vk >= 0x60 && vk <= 0x6F) m |= Qt::KeypadModifier;
  QString text = KeyTextFor(vk, shift);
  QKeyEvent press(QEvent::KeyPress, key, m, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, m, text);
  QApplication::sendEvent(w, &release);
  ProcessEvents();
}

void PressKey(WORD vk, TShiftState shift) {
  TWinControl *target = Screen->ActiveControl();
  if (!target) target = Screen->ActiveForm();
  if (!target) throw EInvalidOperation("No window has the focus");
  PressKey(target, vk, shift);
}

void ChooseRow(TCustomListBox *list, int row, TShiftState shift) {
  Realize(list);
  list->UserClickRow(row, shift);
  ProcessEvents();
}

void ChooseItem(TCustomComboBox *combo, int index) {
  Realize(combo);
  auto *cb = qobject_cast<QComboBox *>(WidgetOf(combo));
  if (cb && index >= 0 && index < cb->count()) {
    // The same signal the drop-down list gives when a row is picked.
    cb->setCurrentIndex(index);
    Q_EMIT cb->activated(index);
  } else {
    combo->UserSelect(index);
  }
  ProcessEvents();
}

void ClickMenu(TMenuItem *item) {
  if (!item->Visible() || !item->Enabled()) return;
  if (TMenu *menu = item->GetParentMenu()) {
    auto *native = static_cast<QWidget *>(menu->NativeMenu());
    for (QAction *a : native->findChildren<QAction *>())
      if (a->property("tlMenuItem").value<void *>() == item) {
        a->trigger();
        ProcessEvents();
        return;
      }
  }
  item->Click();
  ProcessEvents();
}

void DragDrop(TControl *source, TControl *target, int x, int y) {
  source->BeginDrag(true);
  FinishDrag(target, x, y);
  ProcessEvents();
}

void DropFiles(TWinControl *target, const std::vector<std::string> &files) {
  QWidget *w = InputWidget(target);
  QMimeData mime;
  QList<QUrl> urls;
  for (auto &f : files) urls << QUrl::fromLocalFile(QStr(f));
  mime.setUrls(urls);
  QPointF p(w->width() / 2.0, w->height() / 2.0);
  QDragEnterEvent enter(p.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  QDropEvent drop(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
  ProcessEvents();
}

double WindowOpacity(TCustomForm *f) {
  QWidget *w = WidgetOf(f);
  if (!w) return 1.0;
  return w->window()->windowOpacity();
}

std::string TempDir() {
  // One folder per test process: tests run as processes of their own side by side, and two of
  // them writing the same file in a shared folder would read each other's halves. The name lives
  // on the heap so that it is still there for the clean-up at exit.
  static const std::string *const dir = [] {
    std::string d = GetEnvironmentVariable("TL_TEST_TMP");
    const bool own = d.empty();
    if (own)
      d = (std::filesystem::temp_directory_path() / ("tamberlode-tests-" + std::to_string(::getpid()))).string();
    auto *name = new std::string(d);
    if (own)
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(TempDir(), ec);
      });
    return name;
  }();
  std::filesystem::create_directories(*dir);
  return *dir;
}

namespace {
QString Unmnemonic(QString s) {
  // "&&" stands for one ampersand, a single one marks the hot key and takes no room.
  s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  s.remove(QLatin1Char('&'));
  s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return s;
}

// Shown as far as the user can tell: hidden pages of a page control count, since the user only
// has to click their tab.
bool Shown(QWidget *w, QWidget *root) {
  for (QWidget *x = w; x && x != root; x = x->parentWidget()) {
    if (!x->isHidden()) continue;
    TControl *c = ControlOfWidget(x);
    if (!c || ExistingWidget(c) != x || !dynamic_cast<TTabSheet *>(c)) return false;
  }
  return true;
}

std::string NamePath(QWidget *w, TCustomForm *form) {
  std::string path;
  for (TControl *c = ControlOfWidget(w); c && c != form; c = c->Parent()) {
    if (c->Name().empty()) continue;
    path = path.empty() ? c->Name() : c->Name() + "." + path;
  }
  return path.empty() ? std::string("(form)") : path;
}

int LongestLine(const QFontMetrics &fm, const QString &text) {
  int w = 0;
  for (const QString &line : text.split(QLatin1Char('\n'))) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}
} // namespace

std::vector<CutText> FindCutTexts(TCustomForm *form) {
  Realize(form);
  ProcessEvents();
  std::vector<CutText> cut;
  QWidget *root = WidgetOf(form);
  if (!root) return cut;
  auto note = [&](QWidget *w, const char *kind, const QString &text, int needed, int room, const std::string &suffix = "") {
    if (text.trimmed().isEmpty() || needed <= room) return;
    cut.push_back({NamePath(w, form) + suffix, kind, StdStr(text), needed, room});
  };
  // A control that shows its text whole but runs past the right edge of the panel that holds it:
  // the panel cuts what lies beyond.
  auto beyondParent = [&](QWidget *w, const char *kind, const QString &text, const QRect &contents, int needed) {
    QWidget *p = w->parentWidget();
    if (!p || needed > contents.width() || !Shown(p, root) || p->width() <= 0 || text.trimmed().isEmpty()) return;
    const int end = w->x() + contents.left() + needed;
    if (end > p->width()) cut.push_back({NamePath(w, form), kind, StdStr(text), end, p->width()});
  };
  QList<QWidget *> all = root->findChildren<QWidget *>();
  for (QWidget *w : all) {
    if (!Shown(w, root) || w->width() <= 0) continue;
    QStyle *style = w->style();
    if (auto *b = qobject_cast<QCheckBox *>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.rect = b->rect();
      opt.text = b->text();
      QRect r = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
      note(w, "check box", Unmnemonic(b->text()), LongestLine(b->fontMetrics(), Unmnemonic(b->text())), r.width());
      beyondParent(w, "check box beyond its parent", Unmnemonic(b->text()), r,
                   LongestLine(b->fontMetrics(), Unmnemonic(b->text())));
    } else if (auto *b = qobject_cast<QRadioButton *>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.rect = b->rect();
      opt.text = b->text();
      QRect r = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
      note(w, "radio button", Unmnemonic(b->text()), LongestLine(b->fontMetrics(), Unmnemonic(b->text())), r.width());
    } else if (auto *b = qobject_cast<QPushButton *>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.rect = b->rect();
      opt.text = b->text();
      QRect r = style->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
      int needed = LongestLine(b->fontMetrics(), Unmnemonic(b->text()));
      if (!b->icon().isNull()) needed += b->iconSize().width() + 4;
      note(w, "button", Unmnemonic(b->text()), needed, r.width());
    } else if (auto *b = qobject_cast<QToolButton *>(w)) {
      if (b->toolButtonStyle() == Qt::ToolButtonIconOnly || b->text().isEmpty()) continue;
      // A tool button's text runs between its frame margins; beside an icon it shares the width.
      const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 2 + 1;
      int room = b->width() - 2 * margin;
      if (b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !b->icon().isNull()) room -= b->iconSize().width() + 4;
      if (b->popupMode() == QToolButton::MenuButtonPopup) room -= style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
      note(w, "tool button", Unmnemonic(b->text()), LongestLine(b->fontMetrics(), Unmnemonic(b->text())), room);
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
      if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull()) continue;
      QString text = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))
                         ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                         : Unmnemonic(l->text());
      const int needed = LongestLine(l->fontMetrics(), text);
      note(w, "label", text, needed, l->contentsRect().width());
      // A label that fits itself but runs past the right edge of the panel that holds it.
      if (QWidget *p = l->parentWidget(); p && needed <= l->contentsRect().width() && Shown(p, root) && p->width() > 0 &&
                                          (l->alignment() & Qt::AlignLeft)) {
        const int end = l->x() + l->contentsRect().left() + needed;
        if (end > p->width()) note(w, "label beyond its parent", text, end, p->width());
      }
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
      QStyleOptionGroupBox opt;
      opt.initFrom(g);
      opt.rect = g->rect();
      opt.text = g->title();
      opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
      QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
      const int needed = label.left() + g->fontMetrics().horizontalAdvance(Unmnemonic(g->title()));
      note(w, "group box", Unmnemonic(g->title()), needed, g->width() - 4);
    } else if (auto *h = qobject_cast<QHeaderView *>(w)) {
      if (h->orientation() != Qt::Horizontal || !h->model()) continue;
      const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
      for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) <= 0) continue;
        QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        // A banded header carries "band\ncolumn"; each part has the section's width.
        const int needed = LongestLine(h->fontMetrics(), text) + 2 * margin;
        note(w, "column header", text, needed, h->sectionSize(i), ":" + StdStr(text));
      }
    }
  }
  return cut;
}

bool ShowsProgramIcon(TCustomForm *form) {
  QWidget *w = ExistingWidget(form);
  if (!w || QApplication::windowIcon().isNull()) return false;
  const QImage mine = w->window()->windowIcon().pixmap(32, 32).toImage();
  return !mine.isNull() && mine == QApplication::windowIcon().pixmap(32, 32).toImage();
}

bool StaysAbove(TCustomForm *dialog, TCustomForm *opener) {
  QWidget *d = ExistingWidget(dialog);
  QWidget *o = ExistingWidget(opener);
  if (!d || !o || !d->isWindow() || !d->windowHandle() || !o->window()->windowHandle()) return false;
  for (QWindow *p = d->windowHandle()->transientParent(); p; p = p->transientParent())
    if (p == o->window()->windowHandle()) return true;
  return false;
}

std::string GrabToPng(TControl *c, const std::string &fileName) {
  std::string path = fileName;
  if (std::filesystem::path(fileName).is_relative()) path = (std::filesystem::path(TempDir()) / fileName).string();
  Realize(c);
  if (auto *f = dynamic_cast<TCustomForm *>(c)) {
    f->SaveScreenshot(path);
    return path;
  }
  QWidget *w = WidgetOf(c);
  if (!w || !w->grab().save(QStr(path), "PNG")) throw EInvalidGraphic("Cannot write picture file: " + path);
  return path;
}

} // namespace tl::test

// The font library keeps a cache it never frees; it is not ours to report. Every test program
// that makes its application through the kit gets this suppression when built with sanitizers.
extern "C" __attribute__((used)) const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
