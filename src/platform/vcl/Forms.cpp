#include "platform/vcl/Forms.h"

#include <QWidget>
#include <stdexcept>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NativeWidgets.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Messages.h"

#if __has_include("platform/rtl/Threads.h")
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Threads.h"
#define TL_HAVE_THREADS 1
#endif

using namespace tl::vcl;

TL_IMPLEMENT_CLASS(TScrollingWinControl, TWinControl)
TL_IMPLEMENT_COMPONENT(TScrollBox, TScrollingWinControl)
TL_IMPLEMENT_CLASS(TCustomForm, TScrollingWinControl)
TL_IMPLEMENT_FORM(TForm, TCustomForm)
TL_IMPLEMENT_CLASS(TFrame, TScrollingWinControl)
TL_IMPLEMENT_CLASS(TApplication, TComponent)
TL_IMPLEMENT_CLASS(TScreen, TComponent)

TApplication *Application = new TApplication(nullptr);
TScreen *Screen = new TScreen(nullptr);

namespace {
bool IsOffscreen() { return QGuiApplication::platformName() == "offscreen"; }

// The top-level (or MDI, or embedded) widget of a form.
class FormWidget : public QWidget {
public:
  explicit FormWidget(TCustomForm *form) : FForm(form) {}
  TCustomForm *FForm;

protected:
  void closeEvent(QCloseEvent *e) override {
    // The window's close button asks the form, which may refuse or hide itself.
    e->ignore();
    if (!FForm) return;
    QPointer<QWidget> guard(this);
    try {
      FForm->Close();
    } catch (const std::exception &ex) {
      Application->ShowException(ex);
    }
  }
  void resizeEvent(QResizeEvent *e) override {
    QWidget::resizeEvent(e);
    if (FForm && !FForm->Parent() && FForm->FormStyle() != fsMDIChild)
      ControlAccess::SetBoundsFromNative(FForm, FForm->Left(), FForm->Top(), width(), height());
  }
  void changeEvent(QEvent *e) override {
    QWidget::changeEvent(e);
    if (!FForm) return;
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !IsOffscreen() && !FForm->Parent() &&
        FForm->FormStyle() != fsMDIChild)
      Screen->SetActiveTopForm(FForm);
  }
};

class MdiArea : public QMdiArea {
public:
  MdiArea(QWidget *parent, TCustomForm *form) : QMdiArea(parent), FForm(form) {}
  TCustomForm *FForm;

protected:
  void paintEvent(QPaintEvent *e) override {
    QMdiArea::paintEvent(e);
    if (!FForm || !FForm->OnPaintMDIBackground) return;
    QPainter p(viewport());
    std::unique_ptr<TCanvas> canvas(CanvasFromPainter(&p));
    FForm->OnPaintMDIBackground(FForm, canvas.get(), Rect(0, 0, viewport()->width(), viewport()->height()));
  }
};
} // namespace

// ---------------------------------------------------------------- scrolling controls

TScrollingWinControl::TScrollingWinControl(TComponent *AOwner) : TWinControl(AOwner) {}
void TScrollingWinControl::SetAutoScroll(bool v) { FAutoScroll = v; }

void *TScrollingWinControl::CreateWidget(void *parentWidget) {
  auto *area = new QScrollArea(static_cast<QWidget *>(parentWidget));
  auto *content = new QWidget;
  content->setAutoFillBackground(false);
  area->setWidget(content);
  area->setWidgetResizable(false);
  area->setFrameShape(QFrame::NoFrame);
  return area;
}
void *TScrollingWinControl::ChildContainer() {
  auto *area = static_cast<QScrollArea *>(Widget());
  return area ? area->widget() : nullptr;
}
void TScrollingWinControl::UpdateWidget(unsigned changes) {
  TWinControl::UpdateWidget(changes);
  auto *area = dynamic_cast<QScrollArea *>(static_cast<QWidget *>(ExistingWidget(this)));
  if (!area || !area->widget()) return;
  int w = FWidth, h = FHeight;
  for (auto *c : FControls)
    if (c->Visible()) {
      w = std::max(w, c->Left() + c->Width());
      h = std::max(h, c->Top() + c->Height());
    }
  area->widget()->resize(w, h);
  area->setHorizontalScrollBarPolicy(FAutoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(FAutoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}
void TScrollingWinControl::ScrollInView(TControl *c) {
  auto *area = dynamic_cast<QScrollArea *>(static_cast<QWidget *>(ExistingWidget(this)));
  if (!area || !c) return;
  // The scrolled area grows to the children first, so that the control can be reached.
  UpdateWidget(chOther);
  area->ensureVisible(c->Left() + c->Width() / 2, c->Top() + c->Height() / 2, c->Width() / 2 + 1, c->Height() / 2 + 1);
}
TPoint TScrollingWinControl::ScrollPosition() const {
  auto *area = dynamic_cast<QScrollArea *>(static_cast<QWidget *>(ExistingWidget(this)));
  if (!area) return {};
  return {area->horizontalScrollBar() ? area->horizontalScrollBar()->value() : 0,
          area->verticalScrollBar() ? area->verticalScrollBar()->value() : 0};
}

TScrollBox::TScrollBox(TComponent *AOwner) : TScrollingWinControl(AOwner) {
  FWidth = 185;
  FHeight = 41;
  FTabStop = false;
}

TFrame::TFrame(TComponent *AOwner) : TScrollingWinControl(AOwner) {
  FWidth = 320;
  FHeight = 240;
}

// ---------------------------------------------------------------- forms

TCustomForm::TCustomForm(TComponent *AOwner)
    : TScrollingWinControl(AOwner), FIcon(std::make_unique<TIcon>()), FCanvas(std::make_unique<TCanvas>()) {
  FVisible = false;
  FWidth = 320;
  FHeight = 240;
  FColor = clBtnFace;
  FFont->OnChange = nullptr;
  FFont->SetName("MS Sans Serif");
  FFont->SetHeight(-11);
  FFont->OnChange = [this](TObject *) {
    Changed(chFont);
    for (auto *c : FControls) c->ParentFontChanged();
  };
  FParentFont = false;
  Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  ReleaseNativeHooks();
  FBeforeDestructionDone = true;
  NativeFocusGuard guard;
  if (!FDestroyFired) {
    FDestroyFired = true;
    if (OnDestroy) {
      try {
        OnDestroy(this);
      } catch (...) {
        // the window goes all the same; what its handler raised is shown
        Application->HandleException(this);
      }
    }
  }
  if (TCustomForm *parent = MDIParent()) {
    auto &v = parent->FMDIChildren;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (parent->FActiveMDIChild == this) {
      parent->FActiveMDIChild = nullptr;
      if (!v.empty()) parent->SetActiveMDIChild(v.back());
    }
  }
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
  Screen->RemoveForm(this);
  // Children are freed first by TWinControl; the MDI frame goes with the widget.
  while (!FControls.empty()) {
    TControl *c = FControls.back();
    c->BeforeDestruction();
    delete c;
  }
  DestroyWidget();
}

void TCustomForm::BeforeDestruction() {
  if (FBeforeDestructionDone) return;
  // Embedded views go first, so that each one's OnDestroy sees its host intact.
  for (auto *c : std::vector<TComponent *>(ComponentList()))
    if (auto *ctl = dynamic_cast<TControl *>(c)) ctl->BeforeDestruction();
  TScrollingWinControl::BeforeDestruction();
  if (!FDestroyFired) {
    FDestroyFired = true;
    if (OnDestroy) OnDestroy(this);
  }
}

void TCustomForm::FinishCreation(TCustomForm *form) {
  try {
    form->SetLoading(true);
    form->DisableAlign();
    form->CreateComponents();
    form->EnableAlign();
    form->SetLoading(false);
    for (auto *c : std::vector<TComponent *>(form->ComponentList())) c->Loaded();
    form->FCreated = true;
    form->AfterConstruction();
    if (form->FFormStyle == fsMDIChild && !form->FVisible) form->Show();
  } catch (...) {
    form->Free();
    throw;
  }
}

void TCustomForm::AfterConstruction() { DoCreate(); }
void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}
void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}
void TCustomForm::DoClose(TCloseAction &action) {
  if (OnClose) OnClose(this, action);
}
void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}
void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void tl::vcl::PaintForm(TCustomForm *form, QPainter *painter) {
  AttachPainter(form->Canvas(), painter);
  ControlAccess::NotePainted(form);
  try {
    if (form->OnPaint) form->OnPaint(form);
  } catch (...) {
    DetachPainter(form->Canvas());
    throw;
  }
  DetachPainter(form->Canvas());
}

TCustomForm *TCustomForm::MDIParent() const {
  if (FFormStyle != fsMDIChild) return nullptr;
  TCustomForm *main = Application ? Application->MainForm() : nullptr;
  if (main && main != this && main->FFormStyle == fsMDIForm) return main;
  return nullptr;
}

void TCustomForm::SetFormStyle(TFormStyle s) {
  if (s == FFormStyle) return;
  if (s == fsMDIChild) {
    TCustomForm *main = Application ? Application->MainForm() : nullptr;
    if (!main || main == this || main->FFormStyle != fsMDIForm)
      throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
  }
  bool hadWidget = HasWidget();
  if (hadWidget) DestroyWidget();
  if (FFormStyle == fsMDIChild) {
    if (TCustomForm *p = MDIParent()) {
      auto &v = p->FMDIChildren;
      v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
  }
  FFormStyle = s;
  if (s == fsMDIChild) {
    MDIParent()->FMDIChildren.push_back(this);
    // MDI children show at once, as on the platform (once created).
    FVisible = false;
    if (FCreated) Show();
    return;
  }
  if (hadWidget) {
    Widget();
    if (FVisible) static_cast<QWidget *>(ExistingWidget(this))->show();
  }
}

void TCustomForm::SetBorderStyle(TBorderStyle b) {
  FBorderStyle = b;
  Changed(chOther);
}
void TCustomForm::SetAlphaBlend(bool v) {
  FAlphaBlend = v;
  ApplyAlphaBlend();
}
void TCustomForm::SetAlphaBlendValue(int v) {
  FAlphaBlendValue = std::clamp(v, 0, 255);
  ApplyAlphaBlend();
}
void TCustomForm::ApplyAlphaBlend() {
  auto *w = static_cast<QWidget *>(ExistingWidget(this));
  if (!w || Parent()) return;
  if (FFormStyle == fsMDIChild && w->parentWidget()) w = w->parentWidget();
  w->setWindowOpacity(FAlphaBlend ? FAlphaBlendValue / 255.0 : 1.0);
}
void TCustomForm::SetBorderIcons(TBorderIcons b) {
  FBorderIcons = b;
  Changed(chOther);
}

void TCustomForm::SetWindowState(TWindowState s) {
  FWindowState = s;
  QWidget *w = ExistingWidget(this);
  if (!w || !FVisible) return;
  QWidget *frame = FFormStyle == fsMDIChild && w->parentWidget() ? w->parentWidget() : w;
  if (Parent()) return;
  switch (s) {
  case wsMaximized: frame->showMaximized(); break;
  case wsMinimized: frame->showMinimized(); break;
  default: frame->showNormal(); break;
  }
}

void TCustomForm::SetPopupParent(TCustomForm *f) {
  if (FPopupParent) FPopupParent->RemoveFreeNotification(this);
  FPopupParent = f;
  if (f) {
    f->FreeNotification(this);
    FPopupMode = pmExplicit;
  }
}

void TCustomForm::SetMenu(TMainMenu *m) {
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = m;
  if (m) m->FreeNotification(this);
  Changed(chOther);
}

int TCustomForm::MenuHeight() const {
  if (!FMenu || Parent()) return 0;
  if (auto *mb = static_cast<QWidget *>(FMenuBar)) return mb->sizeHint().height();
  return 20;
}
int TCustomForm::ClientHeight() const { return std::max(0, FHeight - MenuHeight()); }

void TCustomForm::Notification(TComponent *component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FMenu) {
    FMenu = nullptr;
    FMenuBar = nullptr;
  }
  if (component == FActiveControl) FActiveControl = nullptr;
  if (component == FDefaultButton) FDefaultButton = nullptr;
  if (component == FCancelButton) FCancelButton = nullptr;
  if (component == FActiveMDIChild) FActiveMDIChild = nullptr;
  if (component == FPopupParent) FPopupParent = nullptr;
}

void *TCustomForm::CreateWidget(void *parentWidget) {
  auto *fw = new FormWidget(this);
  auto *layout = new QVBoxLayout(fw);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  QWidget *client = NewClientWidget(fw, this);
  client->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(client, 1);
  FClient = client;
  FMenuBar = nullptr;
  if (FFormStyle == fsMDIForm) {
    auto *area = new MdiArea(client, this);
    area->setBackground(QBrush(ToQColor(clAppWorkSpace)));
    FMdiArea = area;
    QObject::connect(area, &QMdiArea::subWindowActivated, NativeHooks(this), [this](QMdiSubWindow *sw) {
      if (!sw || FSettingMDIChild) return;
      if (TControl *c = ControlOfWidget(sw->widget()))
        if (auto *f = dynamic_cast<TCustomForm *>(c)) SetActiveMDIChild(f);
    });
  }
  if (parentWidget) {
    fw->setParent(static_cast<QWidget *>(parentWidget));
  } else if (FFormStyle == fsMDIChild) {
    if (TCustomForm *main = MDIParent()) {
      auto *area = static_cast<QMdiArea *>(main->Widget() ? main->FMdiArea : nullptr);
      if (area) {
        QMdiSubWindow *sw = area->addSubWindow(fw);
        sw->setAttribute(Qt::WA_DeleteOnClose, false);
        BindWidget(sw, nullptr);
      }
    }
  }
  return fw;
}

void *TCustomForm::ChildContainer() {
  Widget();
  return FClient;
}

void TCustomForm::UpdateWidget(unsigned changes) {
  auto *w = static_cast<QWidget *>(ExistingWidget(this));
  if (!w) return;
  bool mdiChild = FFormStyle == fsMDIChild && w->parentWidget() && dynamic_cast<QMdiSubWindow *>(w->parentWidget());
  bool topLevel = !Parent() && !mdiChild;
  // Visibility is the form's own business (Show, ShowModal, Hide).
  TControl::UpdateWidget(changes & ~(chBounds | chVisible | chColor));
  if (changes & chColor) {
    if (auto *client = static_cast<QWidget *>(FClient)) {
      QPalette pal = client->palette();
      pal.setColor(QPalette::Window, ToQColor(FColor));
      client->setPalette(pal);
      client->update();
    }
  }
  if (changes & chBounds) {
    if (mdiChild) w->parentWidget()->setGeometry(FLeft, FTop, FWidth, FHeight);
    else if (topLevel) {
      w->move(FLeft, FTop);
      w->resize(FWidth, FHeight);
    } else
      w->setGeometry(FLeft, FTop, FWidth, FHeight);
  }
  if (changes & chText) {
    w->setWindowTitle(QStr(DisplayText()));
    if (mdiChild) w->parentWidget()->setWindowTitle(QStr(DisplayText()));
  }
  if (changes & (chOther | chText)) {
    if (topLevel) {
      Qt::WindowFlags flags = Qt::Window;
      switch (FBorderStyle) {
      case bsNone: flags |= Qt::FramelessWindowHint; break;
      case bsDialog: flags = Qt::Dialog; break;
      case bsToolWindow:
      case bsSizeToolWin: flags = Qt::Tool; break;
      default: break;
      }
      if (FFormStyle == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
      if (!(FBorderIcons & biMinimize)) flags &= ~Qt::WindowMinimizeButtonHint;
      if ((w->windowFlags() & ~Qt::WindowType_Mask) != (flags & ~Qt::WindowType_Mask) ||
          (w->windowFlags() & Qt::WindowType_Mask) != (flags & Qt::WindowType_Mask)) {
        bool vis = w->isVisible();
        w->setWindowFlags(flags);
        if (vis) w->show();
      }
    }
    ApplyAlphaBlend();
    if (!FIcon->Empty()) w->setWindowIcon(QIcon(QPixmap::fromImage(ImageOf(FIcon.get()))));
    // The main menu sits above the client area of a window that is not embedded.
    auto *layout = static_cast<QVBoxLayout *>(w->layout());
    QMenuBar *wanted = (FMenu && !Parent()) ? static_cast<QMenuBar *>(FMenu->NativeMenu()) : nullptr;
    if (static_cast<QMenuBar *>(FMenuBar) != wanted) {
      if (auto *old = static_cast<QMenuBar *>(FMenuBar)) {
        layout->removeWidget(old);
        old->hide();
        old->setParent(nullptr);
      }
      FMenuBar = wanted;
      if (wanted) {
        wanted->setParent(w);
        layout->insertWidget(0, wanted);
        wanted->show();
      }
      Realign();
    }
  }
}

void TCustomForm::DestroyWidget() {
  QWidget *w = ExistingWidget(this);
  QWidget *frame = nullptr;
  if (w && w->parentWidget()) frame = dynamic_cast<QMdiSubWindow *>(w->parentWidget());
  if (auto *mb = static_cast<QMenuBar *>(FMenuBar)) {
    // The menu bar belongs to the menu component, not to the window.
    if (w && w->layout()) w->layout()->removeWidget(mb);
    mb->setParent(nullptr);
    FMenuBar = nullptr;
  }
  if (auto *fw = dynamic_cast<FormWidget *>(w)) fw->FForm = nullptr;
  if (auto *area = static_cast<MdiArea *>(FMdiArea)) area->FForm = nullptr;
  TScrollingWinControl::DestroyWidget();
  FClient = nullptr;
  FMdiArea = nullptr;
  delete frame;
}

void TCustomForm::AlignControls(TRect &rect) {
  TWinControl::AlignControls(rect);
  if (auto *area = static_cast<QMdiArea *>(FMdiArea)) area->setGeometry(rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TCustomForm::Resized() { TScrollingWinControl::Resized(); }

void TCustomForm::PlaceOnScreen() {
  int sw = Screen->Width(), sh = Screen->Height();
  switch (FPosition) {
  case poScreenCenter:
  case poDesktopCenter:
    SetBounds((sw - FWidth) / 2, (sh - FHeight) / 2, FWidth, FHeight);
    break;
  case poMainFormCenter:
  case poOwnerFormCenter: {
    TCustomForm *ref = FPosition == poOwnerFormCenter ? dynamic_cast<TCustomForm *>(Owner()) : nullptr;
    if (!ref) ref = Application->MainForm();
    if (ref && ref != this)
      SetBounds(ref->Left() + (ref->Width() - FWidth) / 2, ref->Top() + (ref->Height() - FHeight) / 2, FWidth, FHeight);
    else
      SetBounds((sw - FWidth) / 2, (sh - FHeight) / 2, FWidth, FHeight);
    break;
  }
  default:
    break;
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  if (!Parent() && FFormStyle != fsMDIChild) Screen->SetActiveTopForm(this);
  else if (FFormStyle == fsMDIChild) ActivateMDIChild();
}

void TCustomForm::SetVisible(bool v) {
  if (v && !FCreated) throw EInvalidOperation("A form must be made with TForm::Create (two-phase creation)");
  if (v == FVisible) {
    if (v) {
      if (auto *w = static_cast<QWidget *>(ExistingWidget(this)); w && !IsOffscreen()) w->raise();
    }
    return;
  }
  FVisible = v;
  if (v) {
    if (!FShownOnce && !Parent()) {
      FShownOnce = true;
      PlaceOnScreen();
    }
    auto *w = static_cast<QWidget *>(Widget());
    Realign();
    if (w) {
      QWidget *frame = (FFormStyle == fsMDIChild && w->parentWidget()) ? w->parentWidget() : w;
      if (Parent()) {
        w->setGeometry(FLeft, FTop, FWidth, FHeight);
        w->show();
      } else {
        w->show();
        if (frame != w) frame->show();
        if (FWindowState == wsMaximized) frame->showMaximized();
        else if (FWindowState == wsMinimized) frame->showMinimized();
      }
    }
    if (FParent && FAlign != alNone) FParent->Realign();
    DoShow();
  } else {
    if (auto *w = static_cast<QWidget *>(ExistingWidget(this))) {
      QWidget *frame = (FFormStyle == fsMDIChild && w->parentWidget() &&
                        dynamic_cast<QMdiSubWindow *>(w->parentWidget()))
                           ? w->parentWidget()
                           : w;
      frame->hide();
      if (frame != w) w->hide();
    }
    if (FParent && FAlign != alNone) FParent->Realign();
    DoHide();
    if (FFormStyle == fsMDIChild) {
      if (TCustomForm *p = MDIParent(); p && p->FActiveMDIChild == this) {
        TCustomForm *next = nullptr;
        for (auto it = p->FMDIChildren.rbegin(); it != p->FMDIChildren.rend(); ++it)
          if (*it != this && (*it)->Visible()) {
            next = *it;
            break;
          }
        p->SetActiveMDIChild(next);
      }
    } else if (!Parent() && Screen->ActiveTopForm() == this) {
      TCustomForm *next = nullptr;
      for (int i = Screen->FormCount() - 1; i >= 0; --i) {
        TCustomForm *f = Screen->Forms(i);
        if (f != this && f->Visible() && !f->Parent() && f->FormStyle() != fsMDIChild) {
          next = f;
          break;
        }
      }
      Screen->SetActiveTopForm(next);
    }
  }
}

int TCustomForm::ShowModal() {
  if (FVisible || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  if (FFormStyle == fsMDIChild) throw EInvalidOperation("Cannot make an MDI child window modal");
  FModalResult = mrNone;
  FModal = true;
  int result = mrNone;
  try {
    // Above the window it was opened from, even when that is an MDI child in the main window:
    // a modal window that falls behind its opener leaves the program seemingly hung.
    if (auto *w = static_cast<QWidget *>(Widget()); w && w->isWindow()) KeepAboveOpener(w);
    Show();
    if (auto *w = static_cast<QWidget *>(ExistingWidget(this))) w->setWindowModality(Qt::ApplicationModal);
    result = tl::Dialogs().Modal(this);
  } catch (...) {
    FModal = false;
    if (FVisible) SetVisible(false);
    throw;
  }
  FModal = false;
  if (auto *w = static_cast<QWidget *>(ExistingWidget(this))) w->setWindowModality(Qt::NonModal);
  if (FVisible) SetVisible(false);
  if (result == mrNone) result = FModalResult;
  FModalResult = result;
  return result;
}

void TCustomForm::SetModalResult(TModalResult r) { FModalResult = r; }

bool TCustomForm::CloseModal() {
  if (FModalResult == mrNone) return false;
  if (!CloseQuery()) {
    FModalResult = mrNone;
    return false;
  }
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) {
    FModalResult = mrNone;
    return false;
  }
  if (action == caFree) Release();
  return true;
}

bool TCustomForm::CloseQuery() {
  if (FFormStyle == fsMDIForm)
    for (auto *child : std::vector<TCustomForm *>(FMDIChildren))
      if (!child->CloseQuery()) return false;
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (FClosing) return;
  FClosing = true;
  struct Reset {
    bool &b;
    ~Reset() { b = false; }
  } reset{FClosing};
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (FFormStyle == fsMDIChild) action = (FBorderIcons & biMinimize) ? caMinimize : caNone;
  DoClose(action);
  if (action == caNone) return;
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    SetVisible(false);
    return;
  }
  switch (action) {
  case caHide: SetVisible(false); break;
  case caMinimize: SetWindowState(wsMinimized); break;
  case caFree: Release(); break;
  default: break;
  }
}

void TCustomForm::Release() {
  if (FReleasePosted) return;
  FReleasePosted = true;
  if (FVisible) SetVisible(false);
  PostMessage(Handle(), CM_RELEASE, 0, 0);
}

bool TCustomForm::Active() const {
  if (FFormStyle == fsMDIChild) {
    TCustomForm *p = MDIParent();
    return p && p->FActiveMDIChild == this;
  }
  if (Parent()) {
    TCustomForm *top = TopForm();
    return top && top->Active();
  }
  return Screen->ActiveTopForm() == this;
}

void TCustomForm::SetActive(bool active) {
  if (active == FActive) return;
  FActive = active;
  if (active) {
    if (!FActiveControl) {
      if (TWinControl *first = FindNextControl(nullptr, true, true, false)) FocusControl(first);
    } else {
      NativeFocus(FActiveControl);
    }
    Activate();
  } else {
    Deactivate();
  }
}

void TCustomForm::SetActiveControl(TWinControl *c) {
  if (c && !ContainsControl(c)) throw EInvalidOperation("Invalid control for ActiveControl");
  if (IsLoading() || !FVisible) {
    FActiveControl = c;
    return;
  }
  if (c && !c->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FocusControl(c);
}

void TCustomForm::NativeFocus(TWinControl *c) {
  if (!c) return;
  if (auto *w = static_cast<QWidget *>(ExistingWidget(c)))
    if (w->isVisible()) w->setFocus(Qt::OtherFocusReason);
}

namespace {
// An exit or enter handler may free the form whose focus moves (a field that ends its window):
// the move stops there.
bool FormAlive(const TCustomForm *form) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i) == form) return true;
  return false;
}
} // namespace

bool TCustomForm::FocusControl(TWinControl *c) {
  if (c == this) c = nullptr;
  if (FInExit) {
    FFocusRequest = c;
    FFocusRequested = true;
    return true;
  }
  TWinControl *old = FActiveControl;
  if (c == old) {
    NativeFocus(c);
    return true;
  }
  if (old) {
    std::vector<TWinControl *> exits;
    for (TWinControl *x = old; x && x != this && !(c && x->ContainsControl(c)); x = x->Parent()) exits.push_back(x);
    FInExit = true;
    FFocusRequested = false;
    FFocusRequest = nullptr;
    try {
      for (auto *x : exits) {
        x->DoExit();
        if (!FormAlive(this)) return false;
        if (FFocusRequested) break;
      }
    } catch (const EAbort &) {
      FInExit = false;
      NativeFocus(old);
      return false;
    } catch (...) {
      FInExit = false;
      NativeFocus(old);
      throw;
    }
    FInExit = false;
    if (FFocusRequested) {
      // A handler that moved the focus (back to itself, as a veto, or elsewhere) wins.
      FFocusRequested = false;
      TWinControl *r = FFocusRequest;
      if (r == old || !r) {
        NativeFocus(old);
        return false;
      }
      c = r;
    }
  }
  FActiveControl = c;
  std::vector<TWinControl *> enters;
  for (TWinControl *x = c; x && x != this && !(old && x->ContainsControl(old)); x = x->Parent()) enters.push_back(x);
  for (auto it = enters.rbegin(); it != enters.rend(); ++it) {
    (*it)->DoEnter();
    if (!FormAlive(this)) return false;
    if (FActiveControl != c) break;
  }
  if (FActiveControl == c) NativeFocus(c);
  Screen->ActiveControlChanged();
  return FActiveControl == c;
}

void TCustomForm::SetFocus() {
  if (FFormStyle == fsMDIChild) ActivateMDIChild();
  else if (!Parent()) Screen->SetActiveTopForm(this);
  else TScrollingWinControl::SetFocus();
}

// --- MDI

int TCustomForm::MDIChildCount() const {
  int n = 0;
  for (auto *c : FMDIChildren)
    if (c->Visible()) ++n;
  return n;
}
TCustomForm *TCustomForm::MDIChildren(int index) const {
  // Most recently activated first, as the platform lists them.
  std::vector<TCustomForm *> v;
  for (auto it = FMDIChildren.rbegin(); it != FMDIChildren.rend(); ++it)
    if ((*it)->Visible()) v.push_back(*it);
  if (FActiveMDIChild) {
    auto it = std::find(v.begin(), v.end(), FActiveMDIChild);
    if (it != v.end()) {
      v.erase(it);
      v.insert(v.begin(), FActiveMDIChild);
    }
  }
  if (index < 0 || index >= static_cast<int>(v.size()))
    throw EListError(Format("List index out of bounds (%d)", {index}));
  return v[static_cast<size_t>(index)];
}
TCustomForm *TCustomForm::ActiveMDIChild() const { return FActiveMDIChild; }

void TCustomForm::SetActiveMDIChild(TCustomForm *child) {
  if (child == FActiveMDIChild) return;
  TCustomForm *old = FActiveMDIChild;
  FActiveMDIChild = child;
  if (old) old->SetActive(false);
  if (child) {
    // Keep the activation order: the last activated child is listed last.
    auto it = std::find(FMDIChildren.begin(), FMDIChildren.end(), child);
    if (it != FMDIChildren.end()) {
      FMDIChildren.erase(it);
      FMDIChildren.push_back(child);
    }
    if (auto *area = static_cast<QMdiArea *>(FMdiArea)) {
      QWidget *w = ExistingWidget(child);
      if (w && w->parentWidget())
        if (auto *sw = dynamic_cast<QMdiSubWindow *>(w->parentWidget())) {
          FSettingMDIChild = true;
          area->setActiveSubWindow(sw);
          FSettingMDIChild = false;
        }
    }
    child->SetActive(true);
  }
  if (Screen->OnActiveFormChange) Screen->OnActiveFormChange(Screen);
  Screen->ActiveControlChanged();
}

void TCustomForm::ActivateMDIChild() {
  if (TCustomForm *p = MDIParent()) {
    if (!FVisible) SetVisible(true);
    p->SetActiveMDIChild(this);
  }
}

void TCustomForm::Cascade() {
  if (auto *a = static_cast<QMdiArea *>(FMdiArea)) a->cascadeSubWindows();
}
void TCustomForm::Tile() {
  if (auto *a = static_cast<QMdiArea *>(FMdiArea)) a->tileSubWindows();
}
// Minimised children line up along the bottom of the client area, left to right in the order
// they were made, a new row above when one is full; the others stay where they are.
void TCustomForm::ArrangeIcons() {
  auto *a = static_cast<QMdiArea *>(FMdiArea);
  if (!a) return;
  const QSize room = a->viewport()->size();
  int x = 0, bottom = room.height();
  for (QMdiSubWindow *sw : a->subWindowList(QMdiArea::CreationOrder)) {
    if (!sw->isMinimized() || sw->isHidden()) continue;
    const QSize size = sw->size();
    if (x > 0 && x + size.width() > room.width()) {
      x = 0;
      bottom -= size.height();
    }
    sw->move(x, bottom - size.height());
    x += size.width();
  }
}
void TCustomForm::Next() {
  if (MDIChildCount() > 1) SetActiveMDIChild(MDIChildren(MDIChildCount() - 1));
}
void TCustomForm::Previous() {
  if (MDIChildCount() > 1) {
    // The active child goes to the back of the order.
    TCustomForm *cur = FActiveMDIChild;
    TCustomForm *prev = MDIChildren(1);
    SetActiveMDIChild(prev);
    auto it = std::find(FMDIChildren.begin(), FMDIChildren.end(), cur);
    if (it != FMDIChildren.end()) {
      FMDIChildren.erase(it);
      FMDIChildren.insert(FMDIChildren.begin(), cur);
    }
  }
}

// --- keys

namespace {
bool FormShortCut(TCustomForm *form, WORD key, TShiftState shift, bool withChild);

bool OwnShortCuts(TCustomForm *form, WORD key, TShiftState shift) {
  if (form->Menu() && form->Menu()->IsShortCut(key, shift)) return true;
  for (auto *c : std::vector<TComponent *>(form->ComponentList())) {
    if (auto *al = dynamic_cast<TCustomActionList *>(c))
      if (al->IsShortCut(key, shift)) return true;
  }
  // Views embedded in the form take their shortcuts with them.
  std::vector<TWinControl *> wins;
  form->GetTabOrderList(wins);
  for (auto *w : wins)
    if (auto *view = dynamic_cast<TCustomForm *>(w); view && view->Showing())
      if (OwnShortCuts(view, key, shift)) return true;
  return false;
}

bool FormShortCut(TCustomForm *form, WORD key, TShiftState shift, bool withChild) {
  if (withChild && form->FormStyle() == fsMDIForm && form->ActiveMDIChild())
    if (OwnShortCuts(form->ActiveMDIChild(), key, shift)) return true;
  return OwnShortCuts(form, key, shift);
}
} // namespace

bool TCustomForm::IsShortCut(WORD key, TShiftState shift) { return FormShortCut(this, key, shift, true); }

bool TCustomForm::KeyDown(WORD &key, TShiftState shift) { return TScrollingWinControl::KeyDown(key, shift); }

bool tl::vcl::DispatchKeyDown(TWinControl *target, WORD &key, TShiftState shift) {
  TCustomForm *form = target->TopForm();
  if (!form) form = dynamic_cast<TCustomForm *>(target);
  if (form && form != target && form->KeyPreview() && form->TWinControl::KeyDown(key, shift)) return true;
  if (target->KeyDown(key, shift)) return true;
  if (!form) return false;
  // Shortcuts of the form that has the focus, then of the MDI main window around it.
  if (FormShortCut(form, key, shift, false)) return true;
  if (form->FormStyle() == fsMDIChild && Application->MainForm() && Application->MainForm() != form &&
      FormShortCut(Application->MainForm(), key, shift, false))
    return true;
  if (key == 0x0D && !(shift & (ssCtrl | ssAlt))) {
    if (auto *memo = dynamic_cast<TCustomMemo *>(target); memo && memo->WantReturns()) return false;
    if (dynamic_cast<TButton *>(target)) {
      target->Click();
      return true;
    }
    for (auto *c : std::vector<TComponent *>(form->ComponentList()))
      if (auto *b = dynamic_cast<TButton *>(c); b && b->Default() && b->Showing() && b->Enabled()) {
        b->Click();
        return true;
      }
  }
  if (key == 0x1B && shift == 0) {
    for (auto *c : std::vector<TComponent *>(form->ComponentList()))
      if (auto *b = dynamic_cast<TButton *>(c); b && b->Cancel() && b->Showing() && b->Enabled()) {
        b->Click();
        return true;
      }
  }
  if (key == 0x09 && !(shift & (ssCtrl | ssAlt))) {
    if (auto *memo = dynamic_cast<TCustomMemo *>(target); memo && memo->WantTabs()) return false;
    form->SelectNext(target, !(shift & ssShift), true);
    return true;
  }
  return false;
}

bool tl::vcl::DispatchKeyUp(TWinControl *target, WORD &key, TShiftState shift) {
  TCustomForm *form = target->TopForm();
  if (form && form != target && form->KeyPreview() && form->TWinControl::KeyUp(key, shift)) return true;
  return target->KeyUp(key, shift);
}

bool tl::vcl::DispatchKeyPress(TWinControl *target, char &key) {
  TCustomForm *form = target->TopForm();
  if (form && form != target && form->KeyPreview() && form->TWinControl::KeyPress(key)) return true;
  return target->KeyPress(key);
}

void tl::vcl::NativeFocusIn(TWinControl *control) {
  if (NativeFocusGuard::Active() || control->BeingDestroyed()) return;
  TCustomForm *form = control->TopForm();
  if (!form || form == control || form->ActiveControl() == control || form->BeingDestroyed()) return;
  if (!control->CanFocus()) return;
  try {
    form->FocusControl(control);
  } catch (const std::exception &e) {
    Application->ShowException(e);
  }
}

// --- messages

void TCustomForm::WndProc(TMessage &message) {
  switch (message.Msg) {
  case WM_CLOSE:
    Close();
    return;
  case CM_RELEASE:
    Free();
    return;
  default:
    TScrollingWinControl::WndProc(message);
  }
}

void TCustomForm::SaveScreenshot(const std::string &fileName) {
  auto *w = static_cast<QWidget *>(Widget());
  if (!w) throw EInvalidGraphic("The window cannot be shown");
  QWidget *frame = (FFormStyle == fsMDIChild && w->parentWidget()) ? w->parentWidget() : w;
  QCoreApplication::processEvents();
  QPixmap pm = frame->grab();
  if (pm.isNull() || !pm.save(QStr(fileName), "PNG"))
    throw EInvalidGraphic(Format("Cannot write picture file: %s", {fileName}));
}

TCustomForm *CreateFormByClassName(const std::string &className, TComponent *owner) {
  const TMetaClass *meta = FindClass(className);
  if (!meta->InheritsFrom(TCustomForm::StaticClass()))
    throw EClassNotFound(Format("Class %s is not a form", {className}));
  TObject *obj = meta->Create(owner);
  auto *form = dynamic_cast<TCustomForm *>(obj);
  if (form && !form->Created()) TCustomForm::FinishCreation(form);
  return form;
}

// ---------------------------------------------------------------- application

TApplication::TApplication(TComponent *AOwner) : TComponent(AOwner) {}
TApplication::~TApplication() { delete FIdleTimer; }

namespace {
int IdleInterval(int delay) { return delay > 0 ? delay : 25; }
} // namespace

void TApplication::SetActionUpdateDelay(int ms) {
  FActionUpdateDelay = ms < 0 ? 0 : ms;
  if (FIdleTimer) FIdleTimer->setInterval(IdleInterval(FActionUpdateDelay));
}

void TApplication::Initialize(int &argc, char **argv) {
  if (!qApp) NewNativeApplication(argc, argv);
  EnsureNativeApp();
}
bool TApplication::Initialized() const { return qApp != nullptr; }

std::string TApplication::ExeName() const {
  if (qApp) return StdStr(QCoreApplication::applicationFilePath());
  return "";
}

void TApplication::Run() {
  EnsureNativeApp();
  FTerminated = false;
  if (!FIdleTimer) {
    FIdleTimer = new QTimer();
    QObject::connect(FIdleTimer, &QTimer::timeout, [this] {
      try {
        Idle();
      } catch (...) {
        HandleException(this);
      }
    });
  }
  FIdleTimer->setInterval(IdleInterval(FActionUpdateDelay));
  FIdleTimer->start();
  if (FMainForm) FMainForm->Show();
  while (!FTerminated) {
    // An error that escapes the event loop itself is shown, and the loop is entered again.
    try {
      QApplication::exec();
    } catch (...) {
      HandleException(this);
      continue;
    }
    if (!FMainForm || !FMainForm->Visible()) break;
  }
  FIdleTimer->stop();
}

void TApplication::ProcessMessages() {
  EnsureNativeApp();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  tl::ProcessPostedMessages();
#ifdef TL_HAVE_THREADS
  CheckSynchronize();
#endif
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TApplication::Idle() {
  // an update that shows a dialog runs the message loop again: no second round inside it
  if (FInIdle) return;
  FInIdle = true;
  tl::ScopeExit done_([this] { FInIdle = false; });
  bool done = true;
  if (OnIdle) OnIdle(this, done);
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm *f = Screen->Forms(i);
    if (!f->Showing()) continue;
    for (auto *c : std::vector<TComponent *>(f->ComponentList()))
      if (auto *al = dynamic_cast<TCustomActionList *>(c)) al->UpdateActions();
  }
}

void TApplication::Terminate() {
  FTerminated = true;
  if (qApp) QCoreApplication::exit(0);
}

namespace {
TErrorMessageHook &ErrorMessageHook() {
  static TErrorMessageHook hook;
  return hook;
}
} // namespace

void SetErrorMessageHook(TErrorMessageHook hook) { ErrorMessageHook() = std::move(hook); }

void TApplication::ShowException(const std::exception &e) {
  if (const TErrorMessageHook &hook = ErrorMessageHook(); hook && hook(e)) return;
  std::string msg = e.what();
  if (!msg.empty() && msg.back() != '.') msg += ".";
  tl::DialogRequest req;
  req.kind = tl::DialogRequest::Message;
  req.Title = FTitle;
  req.Text = msg;
  req.Type = mtError;
  req.Buttons = mbOK;
  tl::Dialogs().Message(req);
}

void TApplication::HandleException(TObject *sender) {
  try {
    throw;
  } catch (const EAbort &) {
    // an abort ends the work silently: that is what it is for
  } catch (const std::exception &e) {
    if (OnException) OnException(sender, e);
    else ShowException(e);
  } catch (...) {
    // Not one of ours: still no reason to end the program.
    const std::runtime_error e("Er is een onverwachte fout opgetreden.");
    if (OnException) OnException(sender, e);
    else ShowException(e);
  }
}

int TApplication::MessageBox(const std::string &text, const std::string &caption, int flags) {
  tl::DialogRequest req;
  req.kind = tl::DialogRequest::Message;
  req.Title = caption.empty() ? FTitle : caption;
  req.Text = tl::TranslateCaption(text);
  switch (flags & 0xF) {
  case MB_OKCANCEL: req.Buttons = mbOKCancel; break;
  case MB_ABORTRETRYIGNORE: req.Buttons = mbAbortRetryIgnore; break;
  case MB_YESNOCANCEL: req.Buttons = mbYesNoCancel; break;
  case MB_YESNO: req.Buttons = mbYesNo; break;
  case MB_RETRYCANCEL: req.Buttons = TMsgDlgButtons{mbRetry, mbCancel}; break;
  default: req.Buttons = mbOK; break;
  }
  switch (flags & 0xF0) {
  case MB_ICONERROR: req.Type = mtError; break;
  case MB_ICONQUESTION: req.Type = mtConfirmation; break;
  case MB_ICONWARNING: req.Type = mtWarning; break;
  case MB_ICONINFORMATION: req.Type = mtInformation; break;
  default: req.Type = mtCustom; break;
  }
  // The default button by position among the buttons shown.
  std::vector<TMsgDlgBtn> order;
  for (TMsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore})
    if (req.Buttons.Contains(b)) order.push_back(b);
  size_t def = static_cast<size_t>((flags & 0xF00) >> 8);
  req.DefaultButton = def < order.size() ? order[def] : order.front();
  return tl::Dialogs().Message(req);
}

void TApplication::BringToFront() {
  if (FMainForm)
    if (auto *w = static_cast<QWidget *>(ExistingWidget(FMainForm))) w->raise();
}
void TApplication::Minimize() {
  if (FMainForm) FMainForm->SetWindowState(wsMinimized);
}
void TApplication::Restore() {
  if (FMainForm) FMainForm->SetWindowState(wsNormal);
}

void TApplication::DestroyForms() {
  // The main form goes last, so that MDI children find their frame while they close.
  for (;;) {
    TCustomForm *victim = nullptr;
    for (auto *c : ComponentList())
      if (auto *f = dynamic_cast<TCustomForm *>(c); f && f != FMainForm) victim = f;
    if (!victim) break;
    victim->Free();
  }
  if (FMainForm && FMainForm->Owner() == this) FMainForm->Free();
  FMainForm = nullptr;
  FTerminated = false;
  if (qApp) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------- screen

TScreen::TScreen(TComponent *AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

TCustomForm *TScreen::ActiveForm() const {
  TCustomForm *top = FActiveTopForm;
  if (top && top->FormStyle() == fsMDIForm && top->ActiveMDIChild()) return top->ActiveMDIChild();
  return top;
}
TWinControl *TScreen::ActiveControl() const {
  TCustomForm *f = ActiveForm();
  return f ? f->ActiveControl() : nullptr;
}
TCustomForm *TScreen::Forms(int index) const {
  if (index < 0 || index >= FormCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FForms[static_cast<size_t>(index)];
}
void TScreen::SetCursor(TCursor c) {
  if (c == FCursor) return;
  FCursor = c;
  if (!qApp) return;
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  if (c == crHourGlass || c == crSQLWait) QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (c == crAppStart) QApplication::setOverrideCursor(Qt::BusyCursor);
}
int TScreen::Width() const {
  if (qApp && QGuiApplication::primaryScreen()) return QGuiApplication::primaryScreen()->geometry().width();
  return 1024;
}
int TScreen::Height() const {
  if (qApp && QGuiApplication::primaryScreen()) return QGuiApplication::primaryScreen()->geometry().height();
  return 768;
}
TRect TScreen::WorkAreaRect() const {
  if (qApp && QGuiApplication::primaryScreen()) {
    QRect r = QGuiApplication::primaryScreen()->availableGeometry();
    return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  }
  return Rect(0, 0, Width(), Height());
}
TStrings *TScreen::Fonts() {
  if (!FFonts) {
    FFonts = std::make_unique<TStringList>();
    EnsureNativeApp();
    for (const QString &fam : QFontDatabase::families()) FFonts->Add(StdStr(fam));
    FFonts->SetSorted(true);
  }
  return FFonts.get();
}
void TScreen::AddForm(TCustomForm *f) { FForms.push_back(f); }
void TScreen::RemoveForm(TCustomForm *f) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), f), FForms.end());
  if (FActiveTopForm == f) FActiveTopForm = nullptr;
  if (FLastActiveForm == f) FLastActiveForm = nullptr;
  if (FLastActiveControl && f->ContainsControl(FLastActiveControl)) FLastActiveControl = nullptr;
}
void TScreen::SetActiveTopForm(TCustomForm *f) {
  if (f == FActiveTopForm) return;
  TCustomForm *old = FActiveTopForm;
  FActiveTopForm = f;
  if (old) old->SetActive(false);
  if (f) {
    // The form that becomes active moves to the end of the list (the top of the z-order).
    auto it = std::find(FForms.begin(), FForms.end(), f);
    if (it != FForms.end()) {
      FForms.erase(it);
      FForms.push_back(f);
    }
    f->SetActive(true);
    if (auto *w = static_cast<QWidget *>(ExistingWidget(f)); w && !IsOffscreen()) {
      w->raise();
      w->activateWindow();
    }
  }
  if (ActiveForm() != FLastActiveForm) {
    FLastActiveForm = ActiveForm();
    if (OnActiveFormChange) OnActiveFormChange(this);
  }
  ActiveControlChanged();
}
void TScreen::ActiveControlChanged() {
  TWinControl *c = ActiveControl();
  if (c == FLastActiveControl) return;
  FLastActiveControl = c;
  if (OnActiveControlChange) OnActiveControlChange(this);
}
