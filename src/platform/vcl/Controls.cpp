#include "platform/vcl/Controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QUrl>
#include <algorithm>
#include <map>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NativeWidgets.h"
#include "platform/win/Messages.h"

using namespace tl::vcl;

namespace tl::vcl {
struct ControlImpl {
  QPointer<QWidget> Widget;
  bool OwnsWidget = true;
  QPointer<QObject> Filter;        // the input filter of the widget
  std::unique_ptr<QObject> Hooks;  // the context of the widget's signal connections
  bool Released = false;           // destruction has begun
};

QObject *NativeHooks(TControl *c) { return ControlAccess::Hooks(c); }
} // namespace tl::vcl

QWidget *ControlAccess::ExistingWidget(const TControl *c) { return c->FImpl ? c->FImpl->Widget.data() : nullptr; }

QObject *ControlAccess::Hooks(TControl *c) {
  if (!c->FImpl->Hooks) c->FImpl->Hooks = std::make_unique<QObject>();
  return c->FImpl->Hooks.get();
}

void TControl::ReleaseNativeHooks() {
  if (!FImpl || FImpl->Released) return;
  FImpl->Released = true;
  FImpl->Hooks.reset(); // ends every connection made with it as context
  if (FImpl->Filter) ReleaseInputFilter(FImpl->Filter.data());
}

TL_IMPLEMENT_CLASS(TControl, TComponent)
TL_IMPLEMENT_CLASS(TWinControl, TControl)
TL_IMPLEMENT_COMPONENT(TCustomControl, TWinControl)
TL_IMPLEMENT_CLASS(TGraphicControl, TControl)

// ---------------------------------------------------------------- translation

namespace {
std::function<std::string(const std::string &)> &TranslateHook() {
  static std::function<std::string(const std::string &)> hook;
  return hook;
}
std::map<HWND, TWinControl *> &HandleMap() {
  static std::map<HWND, TWinControl *> m;
  return m;
}
} // namespace

void tl::SetTranslateHook(std::function<std::string(const std::string &)> hook) { TranslateHook() = std::move(hook); }
namespace {
std::string &RegionOfLanguage() {
  static std::string region;
  return region;
}
} // namespace
void tl::SetLanguageRegion(const std::string &region) { RegionOfLanguage() = region; }
const std::string &tl::LanguageRegion() { return RegionOfLanguage(); }
std::string tl::TranslateCaption(const std::string &text) {
  if (text.empty() || !TranslateHook()) return text;
  return TranslateHook()(text);
}

// ---------------------------------------------------------------- drag state

namespace {
struct DragState {
  TControl *Source = nullptr;
  bool Active = false;
  TControl *Over = nullptr;
} gDrag;
} // namespace

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent *AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()), FConstraints(std::make_unique<TSizeConstraints>()),
      FImpl(std::make_unique<ControlImpl>()) {
  FFont->OnChange = [this](TObject *) {
    FParentFont = false;
    Changed(chFont);
  };
  FConstraints->OnChange = [this](TObject *) {
    if (FParent) FParent->Realign();
    SetBounds(FLeft, FTop, FWidth, FHeight);
  };
}

TL_IMPLEMENT_CLASS(TSizeConstraints, TPersistent)

void TSizeConstraints::Set(int &field, int v) {
  v = std::max(v, 0);
  if (field == v) return;
  field = v;
  if (OnChange) OnChange(this);
}

void TSizeConstraints::Apply(int &width, int &height) const {
  if (FMaxWidth > 0) width = std::min(width, FMaxWidth);
  if (FMaxHeight > 0) height = std::min(height, FMaxHeight);
  width = std::max(width, FMinWidth);
  height = std::max(height, FMinHeight);
}

void TSizeConstraints::Assign(const TPersistent *source) {
  auto *o = dynamic_cast<const TSizeConstraints *>(source);
  if (!o) {
    TPersistent::Assign(source);
    return;
  }
  FMinWidth = o->FMinWidth;
  FMinHeight = o->FMinHeight;
  FMaxWidth = o->FMaxWidth;
  FMaxHeight = o->FMaxHeight;
  if (OnChange) OnChange(this);
}

TControl::~TControl() {
  ReleaseNativeHooks();
  if (gDrag.Source == this) gDrag = {};
  if (gDrag.Over == this) gDrag.Over = nullptr;
  if (FAction) FAction->UnRegisterClient(this);
  if (FParent) FParent->RemoveControl(this);
  if (FImpl && FImpl->Widget && FImpl->OwnsWidget) {
    NativeFocusGuard guard;
    QWidget *w = FImpl->Widget.data();
    FImpl->Widget.clear();
    BindWidget(w, nullptr);
    delete w;
  }
}

void TControl::Free() {
  BeforeDestruction();
  delete this;
}

void TControl::BeforeDestruction() { FBeforeDestructionDone = true; }

void TControl::SetParent(TWinControl *parent) {
  if (parent == FParent) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

TCustomForm *TControl::GetParentForm() const {
  for (const TControl *c = FParent; c; c = c->FParent)
    if (auto *f = dynamic_cast<const TCustomForm *>(c)) return const_cast<TCustomForm *>(f);
  return nullptr;
}

TCustomForm *TControl::TopForm() const {
  const TControl *c = this;
  while (c->FParent) c = c->FParent;
  return const_cast<TCustomForm *>(dynamic_cast<const TCustomForm *>(c));
}

TCustomForm *GetParentForm(const TControl *control) {
  if (!control) return nullptr;
  if (auto *f = dynamic_cast<const TCustomForm *>(control); f && !control->Parent()) return const_cast<TCustomForm *>(f);
  return control->TopForm();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  FConstraints->Apply(width, height);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  bool resized = width != FWidth || height != FHeight;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  if (FParent && !FParent->FAligning) {
    RecordAnchors();
    if (FAlign != alNone) FParent->Realign();
  }
  Changed(chBounds);
  if (resized) Resized();
}

void TControl::SetClientWidth(int w) { SetWidth(w + (FWidth - ClientWidth())); }
void TControl::SetClientHeight(int h) { SetHeight(h + (FHeight - ClientHeight())); }

TPoint TControl::ClientOrigin() const {
  if (QWidget *w = ExistingWidget(this)) {
    QPoint p = w->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
  }
  TPoint p{FLeft, FTop};
  if (FParent) {
    TPoint o = FParent->ClientOrigin();
    p.X += o.X;
    p.Y += o.Y;
  }
  return p;
}
TPoint TControl::ClientToScreen(const TPoint &p) const {
  TPoint o = ClientOrigin();
  return {p.X + o.X, p.Y + o.Y};
}
TPoint TControl::ScreenToClient(const TPoint &p) const {
  TPoint o = ClientOrigin();
  return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetAlign(TAlign a) {
  if (a == FAlign) return;
  FAlign = a;
  if (FParent) FParent->Realign();
}
void TControl::SetAnchors(TAnchors a) {
  FAnchors = a;
  RecordAnchors();
}
void TControl::RecordAnchors() {
  if (!FParent) return;
  FAnchorRight = FParent->ClientWidth() - (FLeft + FWidth);
  FAnchorBottom = FParent->ClientHeight() - (FTop + FHeight);
}
void TControl::AnchorToParent(int pw, int ph) {
  if (FAlign != alNone) return;
  int l = FLeft, t = FTop, w = FWidth, h = FHeight;
  if (FAnchors & akRight) {
    if (FAnchors & akLeft) w = std::max(0, pw - FAnchorRight - l);
    else l = pw - FAnchorRight - w;
  }
  if (FAnchors & akBottom) {
    if (FAnchors & akTop) h = std::max(0, ph - FAnchorBottom - t);
    else t = ph - FAnchorBottom - h;
  }
  if (l != FLeft || t != FTop || w != FWidth || h != FHeight) {
    bool resized = w != FWidth || h != FHeight;
    FLeft = l;
    FTop = t;
    FWidth = w;
    FHeight = h;
    Changed(chBounds);
    if (resized) Resized();
  }
}

void TControl::SetAutoSize(bool v) { FAutoSize = v; }

void TControl::SetVisible(bool v) {
  if (v == FVisible) return;
  FVisible = v;
  if (FParent && FAlign != alNone) FParent->Realign();
  NativeFocusGuard guard;
  Changed(chVisible);
}

bool TControl::Showing() const {
  for (const TControl *c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  Changed(chEnabled);
}

void TControl::SetText(const std::string &s) {
  if (s == FText) return;
  FText = s;
  Changed(chText);
}

std::string TControl::DisplayText() const { return tl::TranslateCaption(FText); }

void TControl::SetColor(TColor c) {
  FParentColor = false;
  if (c == FColor) return;
  FColor = c;
  Changed(chColor);
  if (auto *w = dynamic_cast<TWinControl *>(this))
    for (auto *child : w->ControlList())
      if (child->FParentColor) child->ParentColorChanged();
}
void TControl::SetParentColor(bool v) {
  FParentColor = v;
  if (v && FParent) ParentColorChanged();
}
void TControl::ParentColorChanged() {
  if (FParentColor && FParent) {
    FColor = FParent->FColor;
    Changed(chColor);
  }
}
TColor TControl::EffectiveColor() const { return FColor; }

void TControl::SetParentFont(bool v) {
  FParentFont = v;
  if (v && FParent) ParentFontChanged();
}
void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  auto keep = FFont->OnChange;
  FFont->OnChange = nullptr;
  FFont->Assign(FParent->Font());
  FFont->OnChange = keep;
  Changed(chFont);
}

void TControl::SetHint(const std::string &h) {
  FHint = h;
  Changed(chHint);
}
void TControl::SetShowHint(bool v) {
  FShowHint = v;
  FParentShowHint = false;
  Changed(chHint);
}
void TControl::SetCursor(TCursor c) {
  FCursor = c;
  Changed(chCursor);
}
void TControl::SetPopupMenu(TPopupMenu *m) {
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = m;
  if (m) m->FreeNotification(this);
}
void TControl::SetTransparent(bool t) {
  FTransparent = t;
  Changed(chColor);
}

void TControl::SetAction(TBasicAction *a) {
  if (TBasicAction::Relink(FAction, a, this)) {
    FActionValues.reset();
    ActionChanged();
  }
}

void TControl::ActionChanged() {
  auto *a = dynamic_cast<TCustomAction *>(FAction);
  if (!a) return;
  TActionValues now;
  now.Caption = a->Caption();
  now.Hint = a->Hint();
  now.Enabled = a->Enabled();
  now.Visible = a->Visible();
  const bool all = !FActionValues;
  const TActionValues was = all ? now : *FActionValues;
  FActionValues = now;
  if (all || now.Caption != was.Caption) SetText(now.Caption);
  if (all || now.Enabled != was.Enabled) SetEnabled(now.Enabled);
  if (all || now.Visible != was.Visible) SetVisible(now.Visible);
  if ((all || now.Hint != was.Hint) && !now.Hint.empty()) SetHint(now.Hint);
}

void TControl::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove) {
    if (component == FAction) FAction = nullptr;
    if (component == FPopupMenu) FPopupMenu = nullptr;
  }
}

void TControl::Click() {
  // An action's own OnExecute wins over the control's OnClick only when OnClick was left
  // to the action, as the platform does.
  if (FAction && (!OnClick)) {
    FAction->Execute();
    return;
  }
  if (OnClick) OnClick(this);
  else if (FAction) FAction->Execute();
}
void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::PaintTo(TCanvas *canvas, int x, int y) {
  QWidget *w = static_cast<QWidget *>(Widget());
  QPainter *p = canvas ? canvas->Impl()->Painter : nullptr;
  if (w && p) {
    w->render(p, QPoint(x, y), QRegion(), QWidget::DrawChildren);
    return;
  }
  if (w && canvas && canvas->Impl()->Image) {
    QPainter ip(canvas->Impl()->Image);
    w->render(&ip, QPoint(x, y), QRegion(), QWidget::DrawChildren);
  }
}

void TControl::PaintFaceTo(TCanvas *canvas, int x, int y) {
  QWidget *w = static_cast<QWidget *>(Widget());
  if (!w || !canvas) return;
  auto flags = QWidget::RenderFlags(QWidget::DrawWindowBackground);
  if (QPainter *p = canvas->Impl()->Painter) {
    w->render(p, QPoint(x, y), QRegion(), flags);
  } else if (canvas->Impl()->Image) {
    QPainter ip(canvas->Impl()->Image);
    w->render(&ip, QPoint(x, y), QRegion(), flags);
  }
}

void TControl::Repaint() {
  if (QWidget *w = ExistingWidget(this)) w->repaint();
}
void TControl::Invalidate() {
  if (QWidget *w = ExistingWidget(this)) w->update();
}
void TControl::Update() {
  if (QWidget *w = ExistingWidget(this)) w->repaint();
}
void TControl::BringToFront() {
  if (FParent) {
    auto &v = FParent->FControls;
    v.erase(std::find(v.begin(), v.end(), this));
    v.push_back(this);
  }
  if (QWidget *w = ExistingWidget(this)) w->raise();
}
void TControl::SendToBack() {
  if (FParent) {
    auto &v = FParent->FControls;
    v.erase(std::find(v.begin(), v.end(), this));
    v.insert(v.begin(), this);
  }
  if (QWidget *w = ExistingWidget(this)) w->lower();
}

void TControl::BeginDrag(bool immediate, int threshold) {
  (void)threshold;
  gDrag = {};
  gDrag.Source = this;
  gDrag.Active = immediate;
  if (immediate && OnStartDrag) OnStartDrag(this);
}
bool TControl::Dragging() const { return gDrag.Source == this && gDrag.Active; }
void TControl::EndDrag(bool drop) {
  if (gDrag.Source != this) return;
  TControl *target = drop ? gDrag.Over : nullptr;
  gDrag = {};
  if (OnEndDrag) OnEndDrag(this, target, 0, 0);
}
bool TControl::DragOver(TObject *source, int x, int y, TDragState state) {
  bool accept = false;
  if (OnDragOver) {
    accept = true;
    OnDragOver(this, source, x, y, state, accept);
  }
  return accept;
}
void TControl::DragDrop(TObject *source, int x, int y) {
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage m;
  m.Msg = msg;
  m.WParam = wParam;
  m.LParam = lParam;
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage &message) {
  switch (message.Msg) {
  case WM_SETTEXT:
    if (message.LParam) SetText(reinterpret_cast<const char *>(message.LParam));
    message.Result = 1;
    break;
  case WM_GETTEXTLENGTH:
    message.Result = static_cast<LRESULT>(Text().size());
    break;
  case WM_GETTEXT: {
    std::string t = Text();
    if (message.LParam && message.WParam > 0) {
      size_t n = std::min<size_t>(t.size(), message.WParam - 1);
      std::copy_n(t.data(), n, reinterpret_cast<char *>(message.LParam));
      reinterpret_cast<char *>(message.LParam)[n] = 0;
      message.Result = static_cast<LRESULT>(n);
    }
    break;
  }
  case WM_ENABLE:
    SetEnabled(message.WParam != 0);
    break;
  default:
    break;
  }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && FDragMode == dmAutomatic) BeginDrag(false);
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (gDrag.Source == this && !gDrag.Active) {
    gDrag.Active = true;
    if (OnStartDrag) OnStartDrag(this);
  }
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::Resized() {
  if (OnResize) OnResize(this);
}

// --- native side

bool TControl::HasWidget() const { return FImpl && FImpl->Widget; }

void *TControl::Widget() const {
  auto *self = const_cast<TControl *>(this);
  if (FImpl->Widget) return FImpl->Widget.data();
  EnsureNativeApp();
  QWidget *parentWidget = nullptr;
  if (FParent) parentWidget = static_cast<QWidget *>(FParent->ChildContainer());
  // Making the parent's widget makes its children's as well, this control's among them: a
  // second one would be left behind, unknown to the control, with its input filter still
  // pointing at it after it is gone.
  if (FImpl->Widget) return FImpl->Widget.data();
  QWidget *w = static_cast<QWidget *>(self->CreateWidget(parentWidget));
  if (!w) return nullptr;
  self->FImpl->Widget = w;
  BindWidget(w, self);
  self->FImpl->Filter = InstallInputFilter(w, self);
  if (self->FImpl->Released) ReleaseInputFilter(self->FImpl->Filter.data());
  self->UpdateWidget(chAll);
  if (auto *wc = dynamic_cast<TWinControl *>(self)) wc->CreateChildWidgets();
  return w;
}

void *TControl::CreateWidget(void *parentWidget) {
  auto *w = new QWidget(static_cast<QWidget *>(parentWidget));
  return w;
}

void TControl::UpdateWidget(unsigned changes) {
  QWidget *w = ExistingWidget(this);
  if (!w) return;
  if (changes & chBounds) w->setGeometry(FLeft, FTop, FWidth, FHeight);
  if (changes & chVisible) w->setVisible(FVisible);
  if (changes & chEnabled) w->setEnabled(FEnabled);
  if (changes & chFont) w->setFont(ToQFont(*FFont));
  if (changes & chHint) w->setToolTip(FShowHint || FParentShowHint ? QStr(tl::TranslateCaption(FHint)) : QString());
  if (changes & chColor) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(FColor));
    pal.setColor(QPalette::Base, ToQColor(FColor));
    pal.setColor(QPalette::WindowText, ToQColor(FFont->Color()));
    pal.setColor(QPalette::Text, ToQColor(FFont->Color()));
    w->setPalette(pal);
    w->setAutoFillBackground(!FTransparent);
  }
  if (changes & chCursor) {
    static const std::map<int, Qt::CursorShape> shapes = {
        {crArrow, Qt::ArrowCursor},      {crCross, Qt::CrossCursor},       {crIBeam, Qt::IBeamCursor},
        {crSizeNS, Qt::SizeVerCursor},   {crSizeWE, Qt::SizeHorCursor},    {crHourGlass, Qt::WaitCursor},
        {crSQLWait, Qt::WaitCursor},     {crHandPoint, Qt::PointingHandCursor}, {crNo, Qt::ForbiddenCursor},
        {crHSplit, Qt::SplitHCursor},    {crVSplit, Qt::SplitVCursor},     {crSizeAll, Qt::SizeAllCursor},
        {crDrag, Qt::DragMoveCursor},    {crAppStart, Qt::BusyCursor},     {crHelp, Qt::WhatsThisCursor}};
    auto it = shapes.find(FCursor);
    if (it != shapes.end()) w->setCursor(it->second);
    else w->unsetCursor();
  }
}

void TControl::Changed(unsigned changes) {
  if (HasWidget()) UpdateWidget(changes);
}

void TControl::DestroyWidget() {
  if (FImpl->Widget) {
    NativeFocusGuard guard;
    QWidget *w = FImpl->Widget.data();
    FImpl->Widget.clear();
    BindWidget(w, nullptr);
    if (FImpl->OwnsWidget) delete w;
  }
}

void ControlAccess::SetBoundsFromNative(TControl *c, int l, int t, int w, int h) {
  if (l == c->FLeft && t == c->FTop && w == c->FWidth && h == c->FHeight) return;
  bool resized = w != c->FWidth || h != c->FHeight;
  c->FLeft = l;
  c->FTop = t;
  c->FWidth = w;
  c->FHeight = h;
  if (resized) c->Resized();
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent *AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  ReleaseNativeHooks();
  // Leave the parent while still whole: it must see a windowed control going, so that the
  // form's active control does not go on pointing at it.
  if (FParent) FParent->RemoveControl(this);
  if (Screen) Screen->ControlGone(this);
  FBeforeDestructionDone = true;
  // Children go with their parent, as on the platform; they leave their owners' lists.
  while (!FControls.empty()) {
    TControl *c = FControls.back();
    if (!c->FBeforeDestructionDone) c->BeforeDestruction();
    delete c;
  }
  if (FHandle) {
    HandleMap().erase(FHandle);
    tl::DeallocateHWnd(FHandle);
    FHandle = 0;
  }
}

void TWinControl::BeforeDestruction() {
  if (FBeforeDestructionDone) return;
  TControl::BeforeDestruction();
  for (auto *c : std::vector<TControl *>(FControls)) c->BeforeDestruction();
}

HWND TWinControl::Handle() {
  if (!FHandle) {
    FHandle = tl::AllocateHWnd([this](UINT m, WPARAM w, LPARAM l) { return Perform(m, w, l); });
    HandleMap()[FHandle] = this;
  }
  return FHandle;
}

TWinControl *FindControl(HWND handle) {
  auto it = HandleMap().find(handle);
  return it == HandleMap().end() ? nullptr : it->second;
}

TControl *TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FControls[static_cast<size_t>(index)];
}

bool TWinControl::ContainsControl(const TControl *c) const {
  for (; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

void TWinControl::InsertControl(TControl *c) {
  c->FParent = this;
  FControls.push_back(c);
  if (auto *w = dynamic_cast<TWinControl *>(c)) FTabList.push_back(w);
  if (c->FParentFont) c->ParentFontChanged();
  if (c->FParentColor) c->ParentColorChanged();
  c->RecordAnchors();
  if (HasWidget()) {
    if (c->HasWidget()) {
      QWidget *cw = ExistingWidget(c);
      cw->setParent(static_cast<QWidget *>(ChildContainer()));
      c->UpdateWidget(chAll);
    } else {
      c->Widget();
    }
  }
  if (c->FAlign != alNone) Realign();
}

void TWinControl::RemoveControl(TControl *c) {
  auto it = std::find(FControls.begin(), FControls.end(), c);
  if (it == FControls.end()) return;
  FControls.erase(it);
  if (auto *w = dynamic_cast<TWinControl *>(c)) {
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
    if (auto *form = TopForm(); form && form->ActiveControl() && w->ContainsControl(form->ActiveControl()))
      form->FActiveControl = nullptr;
  }
  c->FParent = nullptr;
  if (QWidget *cw = ExistingWidget(c)) {
    NativeFocusGuard guard;
    cw->hide();
    cw->setParent(nullptr);
  }
  if (c->FAlign != alNone) Realign();
}

TControl *TWinControl::ControlAtPos(const TPoint &p, bool allowDisabled) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl *c = *it;
    if (c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(p)) return c;
  }
  return nullptr;
}

int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  auto &l = FParent->FTabList;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}
void TWinControl::SetTabOrder(int order) {
  if (!FParent) return;
  auto &l = FParent->FTabList;
  auto it = std::find(l.begin(), l.end(), this);
  if (it == l.end()) return;
  l.erase(it);
  order = std::clamp(order, 0, static_cast<int>(l.size()));
  l.insert(l.begin() + order, this);
}

bool TWinControl::CanFocus() const {
  for (const TControl *c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}
bool TWinControl::Focused() const {
  TCustomForm *f = TopForm();
  return f && f->ActiveControl() == this && f->Active();
}

void TWinControl::SetFocus() {
  TCustomForm *form = TopForm();
  if (!form) return;
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  form->FocusControl(this);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl *> &list) const {
  for (auto *c : FTabList) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

TWinControl *TWinControl::FindNextControl(TWinControl *current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl *> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (list[static_cast<size_t>(i)] == current) start = i;
  for (int k = 1; k <= n; ++k) {
    int i = start < 0 ? (goForward ? k - 1 : n - k) : ((start + (goForward ? k : -k)) % n + n) % n;
    TWinControl *c = list[static_cast<size_t>(i)];
    if (c == current) continue;
    if (checkTabStop && !c->TabStop()) continue;
    if (checkParent && c->Parent() != this) continue;
    if (c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl *current, bool goForward, bool checkTabStop) {
  if (TWinControl *next = FindNextControl(current, goForward, checkTabStop, false)) next->SetFocus();
}

void TWinControl::EnableAlign() {
  if (FAlignLock > 0 && --FAlignLock == 0) Realign();
}

void TWinControl::Realign() {
  if (FAlignLock > 0 || FAligning) return;
  FAligning = true;
  try {
    TRect r = AlignRect();
    AlignControls(r);
  } catch (...) {
    FAligning = false;
    throw;
  }
  FAligning = false;
}

void TWinControl::PlaceControl(TControl *c, int l, int t, int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  c->FConstraints->Apply(w, h);
  if (l == c->FLeft && t == c->FTop && w == c->FWidth && h == c->FHeight) return;
  bool resized = w != c->FWidth || h != c->FHeight;
  c->FLeft = l;
  c->FTop = t;
  c->FWidth = w;
  c->FHeight = h;
  c->Changed(chBounds);
  if (resized) c->Resized();
}

void TWinControl::AlignControls(TRect &rect) {
  auto place = [](TControl *c, int l, int t, int w, int h) { PlaceControl(c, l, t, w, h); };
  auto collect = [this](TAlign a) {
    std::vector<TControl *> v;
    for (auto *c : FControls)
      if (c->FAlign == a && c->FVisible) v.push_back(c);
    // Controls of one side keep the order of their positions, as the platform lays them out.
    std::stable_sort(v.begin(), v.end(), [a](TControl *x, TControl *y) {
      switch (a) {
      case alTop: return x->FTop < y->FTop;
      case alBottom: return x->FTop + x->FHeight > y->FTop + y->FHeight;
      case alLeft: return x->FLeft < y->FLeft;
      case alRight: return x->FLeft + x->FWidth > y->FLeft + y->FWidth;
      default: return false;
      }
    });
    return v;
  };
  for (auto *c : collect(alTop)) {
    place(c, rect.Left, rect.Top, rect.Width(), c->FHeight);
    rect.Top += c->FHeight;
  }
  for (auto *c : collect(alBottom)) {
    place(c, rect.Left, rect.Bottom - c->FHeight, rect.Width(), c->FHeight);
    rect.Bottom -= c->FHeight;
  }
  for (auto *c : collect(alLeft)) {
    place(c, rect.Left, rect.Top, c->FWidth, rect.Height());
    rect.Left += c->FWidth;
  }
  for (auto *c : collect(alRight)) {
    place(c, rect.Right - c->FWidth, rect.Top, c->FWidth, rect.Height());
    rect.Right -= c->FWidth;
  }
  for (auto *c : collect(alClient)) place(c, rect.Left, rect.Top, rect.Width(), rect.Height());
  int cw = ClientWidth(), ch = ClientHeight();
  for (auto *c : FControls)
    if (c->FAlign == alNone) c->AnchorToParent(cw, ch);
}

void TWinControl::Resized() {
  Realign();
  TControl::Resized();
}

void TWinControl::SetBounds(int left, int top, int width, int height) { TControl::SetBounds(left, top, width, height); }

void TWinControl::SetVisible(bool v) {
  if (!v) {
    if (TCustomForm *f = TopForm(); f && f != this && f->ActiveControl() && ContainsControl(f->ActiveControl()))
      f->FActiveControl = nullptr;
  }
  TControl::SetVisible(v);
}

void TWinControl::ParentFontChanged() {
  TControl::ParentFontChanged();
  for (auto *c : FControls) c->ParentFontChanged();
}
void TWinControl::ParentColorChanged() {
  TControl::ParentColorChanged();
  for (auto *c : FControls) c->ParentColorChanged();
}

bool TWinControl::KeyDown(WORD &key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
  return key == 0;
}
bool TWinControl::KeyUp(WORD &key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
  return key == 0;
}
bool TWinControl::KeyPress(char &key) {
  if (OnKeyPress) OnKeyPress(this, key);
  return key == 0;
}

void TWinControl::DragAcceptFiles(bool accept) {
  FAcceptFiles = accept;
  if (QWidget *w = ExistingWidget(this)) w->setAcceptDrops(accept);
}
void TWinControl::DropFiles(const std::vector<std::string> &files) {
  if (!FAcceptFiles) return;
  if (OnDropFiles) OnDropFiles(this, files);
}

void TWinControl::LockWindowUpdate() {
  if (FUpdateLock++ == 0)
    if (QWidget *w = ExistingWidget(this)) w->setUpdatesEnabled(false);
}
void TWinControl::UnlockWindowUpdate() {
  if (FUpdateLock > 0 && --FUpdateLock == 0)
    if (QWidget *w = ExistingWidget(this)) {
      w->setUpdatesEnabled(true);
      w->update();
    }
}

void *TWinControl::CreateWidget(void *parentWidget) {
  auto *w = new QWidget(static_cast<QWidget *>(parentWidget));
  w->setFocusPolicy(Qt::StrongFocus);
  return w;
}

void TWinControl::UpdateWidget(unsigned changes) {
  TControl::UpdateWidget(changes);
  if (QWidget *w = ExistingWidget(this)) {
    if (changes & chOther) w->setAcceptDrops(FAcceptFiles);
    if (FUpdateLock > 0) w->setUpdatesEnabled(false);
  }
}

void TWinControl::DestroyWidget() {
  for (auto *c : FControls) c->DestroyWidget();
  TControl::DestroyWidget();
}

void *TWinControl::ChildContainer() { return Widget(); }

void TWinControl::CreateChildWidgets() {
  for (auto *c : FControls) c->Widget();
}

// ---------------------------------------------------------------- painted controls

TCustomControl::TCustomControl(TComponent *AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}
TCustomControl::~TCustomControl() = default;
void TCustomControl::Paint() {
  if (OnPaint) OnPaint(this);
}
void *TCustomControl::CreateWidget(void *parentWidget) {
  auto *w = NewPaintWidget(static_cast<QWidget *>(parentWidget), this);
  w->setFocusPolicy(Qt::StrongFocus);
  return w;
}
void ControlAccess::PaintCustom(TCustomControl *c, TCanvas *canvas) {
  (void)canvas;
  c->NotePainted();
  c->Paint();
}

TGraphicControl::TGraphicControl(TComponent *AOwner) : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}
TGraphicControl::~TGraphicControl() = default;
void TGraphicControl::Paint() {}
void *TGraphicControl::CreateWidget(void *parentWidget) {
  auto *w = NewPaintWidget(static_cast<QWidget *>(parentWidget), this);
  w->setFocusPolicy(Qt::NoFocus);
  return w;
}
void ControlAccess::PaintGraphic(TGraphicControl *c, TCanvas *canvas) {
  (void)canvas;
  c->NotePainted();
  c->Paint();
}

TControl *FindDragTarget(const TPoint &screenPos, bool allowDisabled) {
  QWidget *w = QApplication::widgetAt(screenPos.X, screenPos.Y);
  TControl *c = w ? ControlOfWidget(w) : nullptr;
  if (c && !allowDisabled && !c->Enabled()) return nullptr;
  return c;
}

TControl *tl::vcl::CurrentDragSource() { return gDrag.Active ? gDrag.Source : nullptr; }

void tl::vcl::FinishDrag(TControl *target, int x, int y) {
  TControl *source = gDrag.Source;
  if (!source) return;
  bool accepted = false;
  // A control may take a drop of its own (rows or cells moved within it).
  if (target) {
    gDrag.Over = target;
    accepted = target->DragOver(source, x, y, dsDragEnter) && target->DragOver(source, x, y, dsDragMove);
  }
  gDrag = {};
  if (accepted) target->DragDrop(source, x, y);
  if (source->OnEndDrag) source->OnEndDrag(source, accepted ? target : nullptr, x, y);
}
