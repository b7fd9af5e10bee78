#include "platform/vcl/ExtCtrls.h"

#include <QWidget>
#include <QTimer>
#include <map>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"

using namespace tl::vcl;

TL_IMPLEMENT_CLASS(TCustomPanel, TCustomControl)
TL_IMPLEMENT_COMPONENT(TPanel, TCustomPanel)
TL_IMPLEMENT_COMPONENT(TBevel, TGraphicControl)
TL_IMPLEMENT_COMPONENT(TShape, TGraphicControl)
TL_IMPLEMENT_COMPONENT(TPaintBox, TGraphicControl)
TL_IMPLEMENT_COMPONENT(TImage, TGraphicControl)
TL_IMPLEMENT_COMPONENT(TSplitter, TGraphicControl)
TL_IMPLEMENT_CLASS(TCustomRadioGroup, TCustomGroupBox)
TL_IMPLEMENT_COMPONENT(TRadioGroup, TCustomRadioGroup)
TL_IMPLEMENT_COMPONENT(TTimer, TComponent)

namespace {
void Frame3D(TCanvas *c, TRect &r, TColor topLeft, TColor bottomRight, int width) {
  for (int i = 0; i < width; ++i) {
    c->Pen()->SetColor(topLeft);
    c->MoveTo(r.Left, r.Bottom - 1);
    c->LineTo(r.Left, r.Top);
    c->LineTo(r.Right - 1, r.Top);
    c->Pen()->SetColor(bottomRight);
    c->LineTo(r.Right - 1, r.Bottom - 1);
    c->LineTo(r.Left - 1, r.Bottom - 1);
    r.Inflate(-1, -1);
  }
}
} // namespace

// ---------------------------------------------------------------- panel

TCustomPanel::TCustomPanel(TComponent *AOwner) : TCustomControl(AOwner) {
  FWidth = 185;
  FHeight = 41;
}
void TCustomPanel::SetBevelOuter(TBevelCut b) {
  FBevelOuter = b;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelInner(TBevelCut b) {
  FBevelInner = b;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelWidth(int w) {
  FBevelWidth = w;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBorderWidth(int w) {
  FBorderWidth = w;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBorderStyle(TBorderStyle b) {
  FBorderStyle = b;
  Realign();
  Invalidate();
}
void TCustomPanel::SetAlignment(TAlignment a) {
  FAlignment = a;
  Invalidate();
}
void TCustomPanel::SetShowCaption(bool v) {
  FShowCaption = v;
  Invalidate();
}
int TCustomPanel::FrameWidth() const {
  int w = FBorderWidth;
  if (FBevelOuter != bvNone) w += FBevelWidth;
  if (FBevelInner != bvNone) w += FBevelWidth;
  if (FBorderStyle == bsSingle) w += 1;
  return w;
}
TRect TCustomPanel::AlignRect() const {
  int f = FrameWidth();
  return Rect(f, f, std::max(f, FWidth - f), std::max(f, FHeight - f));
}
void TCustomPanel::Paint() {
  TCanvas *c = Canvas();
  TRect r = ClientRect();
  if (FBorderStyle == bsSingle) Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
  if (FBevelOuter != bvNone)
    Frame3D(c, r, FBevelOuter == bvLowered ? clBtnShadow : clBtnHighlight,
            FBevelOuter == bvLowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
  r.Inflate(-FBorderWidth, -FBorderWidth);
  if (FBevelInner != bvNone)
    Frame3D(c, r, FBevelInner == bvLowered ? clBtnShadow : clBtnHighlight,
            FBevelInner == bvLowered ? clBtnHighlight : clBtnShadow, FBevelWidth);
  if (FShowCaption && !FText.empty()) {
    c->SetFont(FFont.get());
    c->Brush()->SetStyle(bsClear);
    TTextFormat f = tfSingleLine | tfVerticalCenter | tfEndEllipsis;
    if (FAlignment == taCenter) f |= tfCenter;
    else if (FAlignment == taRightJustify) f |= tfRight;
    c->TextRect(r, DisplayText(), f);
  }
  TCustomControl::Paint();
}

// ---------------------------------------------------------------- bevel, shape, paint box, image

TBevel::TBevel(TComponent *AOwner) : TGraphicControl(AOwner) {
  FWidth = 50;
  FHeight = 50;
  FTransparent = true;
}
void TBevel::SetShape(TBevelShape s) {
  FShape = s;
  Invalidate();
}
void TBevel::SetStyle(TBevelStyle s) {
  FStyle = s;
  Invalidate();
}
void TBevel::Paint() {
  TCanvas *c = Canvas();
  TColor c1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor c2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  TRect r = ClientRect();
  auto line = [c](TColor col, int x1, int y1, int x2, int y2) {
    c->Pen()->SetColor(col);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  switch (FShape) {
  case bsBox: Frame3D(c, r, c1, c2, 1); break;
  case bsFrame:
    Frame3D(c, r, c1, c2, 1);
    Frame3D(c, r, c2, c1, 1);
    break;
  case bsTopLine: line(c1, 0, 0, FWidth, 0), line(c2, 0, 1, FWidth, 1); break;
  case bsBottomLine: line(c1, 0, FHeight - 2, FWidth, FHeight - 2), line(c2, 0, FHeight - 1, FWidth, FHeight - 1); break;
  case bsLeftLine: line(c1, 0, 0, 0, FHeight), line(c2, 1, 0, 1, FHeight); break;
  case bsRightLine: line(c1, FWidth - 2, 0, FWidth - 2, FHeight), line(c2, FWidth - 1, 0, FWidth - 1, FHeight); break;
  default: break;
  }
}

TShape::TShape(TComponent *AOwner) : TGraphicControl(AOwner) {
  FWidth = 65;
  FHeight = 65;
  FTransparent = true;
  FPen.OnChange = [this](TObject *) { Invalidate(); };
  FBrush.OnChange = [this](TObject *) { Invalidate(); };
}
void TShape::SetShape(TShapeType s) {
  FShape = s;
  Invalidate();
}
void TShape::Paint() {
  TCanvas *c = Canvas();
  c->Pen()->Assign(&FPen);
  c->Brush()->Assign(&FBrush);
  int pw = FPen.Width();
  int x = pw / 2, y = pw / 2, w = FWidth - pw + 1, h = FHeight - pw + 1;
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    int s = std::min(w, h);
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (FShape) {
  case stRectangle:
  case stSquare: c->Rectangle(x, y, x + w, y + h); break;
  case stRoundRect:
  case stRoundSquare: c->RoundRect(x, y, x + w, y + h, std::min(w, h) / 4, std::min(w, h) / 4); break;
  case stEllipse:
  case stCircle: c->Ellipse(x, y, x + w, y + h); break;
  }
}

TPaintBox::TPaintBox(TComponent *AOwner) : TGraphicControl(AOwner) {
  FWidth = 105;
  FHeight = 105;
  FTransparent = true;
}
void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}

TImage::TImage(TComponent *AOwner) : TGraphicControl(AOwner) {
  FWidth = 105;
  FHeight = 105;
  FTransparent = true;
  FPicture.OnChange = [this](TObject *) {
    if (FAutoSize && !FPicture.Empty()) SetBounds(FLeft, FTop, FPicture.Width(), FPicture.Height());
    Invalidate();
  };
}
void TImage::SetStretch(bool v) {
  FStretch = v;
  Invalidate();
}
void TImage::SetCenter(bool v) {
  FCenter = v;
  Invalidate();
}
void TImage::SetProportional(bool v) {
  FProportional = v;
  Invalidate();
}
TRect TImage::DestRect() const {
  int pw = FPicture.Width(), ph = FPicture.Height();
  int w = pw, h = ph;
  if (FStretch || (FProportional && (pw > FWidth || ph > FHeight))) {
    if (FProportional && pw > 0 && ph > 0) {
      double s = std::min(static_cast<double>(FWidth) / pw, static_cast<double>(FHeight) / ph);
      w = static_cast<int>(pw * s);
      h = static_cast<int>(ph * s);
    } else {
      w = FWidth;
      h = FHeight;
    }
  }
  int x = 0, y = 0;
  if (FCenter) {
    x = (FWidth - w) / 2;
    y = (FHeight - h) / 2;
  }
  return Bounds(x, y, w, h);
}
void TImage::Paint() {
  if (FPicture.Empty()) return;
  Canvas()->StretchDraw(DestRect(), FPicture.Graphic());
}

// ---------------------------------------------------------------- splitter

TSplitter::TSplitter(TComponent *AOwner) : TGraphicControl(AOwner) {
  FAlign = alLeft;
  FWidth = 3;
  FHeight = 100;
  FCursor = crHSplit;
  FTransparent = false;
}
TSplitter::~TSplitter() {
  ReleaseNativeHooks();
  HideLine();
}

TControl *TSplitter::ResizeControl() const {
  if (!FParent) return nullptr;
  TControl *best = nullptr;
  for (auto *c : FParent->ControlList()) {
    if (c == this || !c->Visible() || c->Align() != FAlign) continue;
    bool before = false;
    switch (FAlign) {
    case alLeft: before = c->Left() + c->Width() <= FLeft; break;
    case alRight: before = c->Left() >= FLeft + FWidth; break;
    case alTop: before = c->Top() + c->Height() <= FTop; break;
    case alBottom: before = c->Top() >= FTop + FHeight; break;
    default: break;
    }
    if (!before) continue;
    auto dist = [this](TControl *x) {
      switch (FAlign) {
      case alLeft: return FLeft - (x->Left() + x->Width());
      case alRight: return x->Left() - (FLeft + FWidth);
      case alTop: return FTop - (x->Top() + x->Height());
      default: return x->Top() - (FTop + FHeight);
      }
    };
    if (!best || dist(c) < dist(best)) best = c;
  }
  return best;
}

int TSplitter::SizeFor(TControl *c, int startSize, int delta) const {
  const bool horz = Horizontal();
  int size = startSize + ((FAlign == alLeft || FAlign == alTop) ? delta : -delta);
  // The room there is: the parent's client less every other control aligned on either side.
  // What stays beyond the splitter keeps MinSize and the minimum of what fills it.
  int room = horz ? FParent->ClientWidth() : FParent->ClientHeight();
  int beyondMin = FMinSize;
  for (auto *o : FParent->ControlList()) {
    if (o == c || !o->Visible()) continue;
    const TAlign a = o->Align();
    if (horz && (a == alLeft || a == alRight)) room -= o->Width();
    else if (!horz && (a == alTop || a == alBottom)) room -= o->Height();
    else if (a == alClient) beyondMin = std::max(beyondMin, horz ? o->Constraints()->MinWidth() : o->Constraints()->MinHeight());
  }
  const TSizeConstraints *k = c->Constraints();
  int maxSize = room - beyondMin;
  const int ownMax = horz ? k->MaxWidth() : k->MaxHeight();
  if (ownMax > 0) maxSize = std::min(maxSize, ownMax);
  const int minSize = std::max(FMinSize, horz ? k->MinWidth() : k->MinHeight());
  size = std::min(size, maxSize);
  return std::max(size, minSize);
}

void TSplitter::ApplySize(TControl *c, int size) {
  if (Horizontal()) c->SetWidth(size);
  else c->SetHeight(size);
  if (FParent) FParent->Realign();
}

void TSplitter::MoveBy(int delta) {
  TControl *c = ResizeControl();
  if (!c || !FParent || delta == 0 || FAlign == alNone || FAlign == alClient) return;
  const int before = Horizontal() ? c->Width() : c->Height();
  const int size = SizeFor(c, before, delta);
  if (size == before) return;
  ApplySize(c, size);
  if (OnMoved) OnMoved(this);
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  TControl *c = ResizeControl();
  if (button != mbLeft || !c) return;
  FDragging = true;
  FDownPos = Horizontal() ? x : y;
  FStartSize = Horizontal() ? c->Width() : c->Height();
  FMoved = 0;
  if (FResizeStyle == rsLine || FResizeStyle == rsPattern) ShowLine(0);
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (!FDragging) return;
  TControl *c = ResizeControl();
  if (!c) return;
  const int pos = Horizontal() ? x : y;
  if (FResizeStyle == rsUpdate) {
    // The splitter moves with the control, so the mouse stays where it took the splitter.
    const int before = Horizontal() ? c->Width() : c->Height();
    const int size = SizeFor(c, before, pos - FDownPos);
    if (size != before) ApplySize(c, size);
  } else {
    FMoved = pos - FDownPos;
    if (FResizeStyle != rsNone) ShowLine(FMoved);
  }
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (!FDragging) return;
  FDragging = false;
  HideLine();
  TControl *c = ResizeControl();
  if (!c) return;
  const int before = Horizontal() ? c->Width() : c->Height();
  if (FResizeStyle != rsUpdate) {
    const int size = SizeFor(c, FStartSize, ((Horizontal() ? x : y) - FDownPos));
    if (size != before) ApplySize(c, size);
  }
  if ((Horizontal() ? c->Width() : c->Height()) != FStartSize && OnMoved) OnMoved(this);
}

// The line shows where the splitter goes: the splitter's own width, solid (rsLine) or in the
// half-tone pattern (rsPattern), over the parent's other controls.
void TSplitter::ShowLine(int delta) {
  TControl *c = ResizeControl();
  QWidget *parent = FParent ? static_cast<QWidget *>(ControlAccess::ContainerOf(FParent)) : nullptr;
  if (!c || !parent) return;
  const int size = SizeFor(c, FStartSize, delta);
  // How far the splitter goes (right or down positive) when the control takes that size.
  const int move = (FAlign == alLeft || FAlign == alTop) ? size - FStartSize : FStartSize - size;
  auto *line = static_cast<QWidget *>(FLine);
  if (!line) {
    line = new QWidget(parent);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setBrush(QPalette::Window, QBrush(Qt::black, FResizeStyle == rsPattern ? Qt::Dense4Pattern : Qt::SolidPattern));
    line->setPalette(pal);
    FLine = line;
    QObject::connect(line, &QObject::destroyed, NativeHooks(this), [this] { FLine = nullptr; });
  }
  if (Horizontal()) line->setGeometry(FLeft + move, FTop, FWidth, FHeight);
  else line->setGeometry(FLeft, FTop + move, FWidth, FHeight);
  line->show();
  line->raise();
}

void TSplitter::HideLine() {
  if (auto *line = static_cast<QWidget *>(FLine)) {
    FLine = nullptr;
    delete line;
  }
}

// Drawn as the platform draws it: a bar in the splitter's colour.
void TSplitter::Paint() {
  TCanvas *cv = Canvas();
  cv->Brush()->SetStyle(bsSolid);
  cv->Brush()->SetColor(FColor);
  cv->FillRect(ClientRect());
}

// ---------------------------------------------------------------- radio group

TCustomRadioGroup::TCustomRadioGroup(TComponent *AOwner)
    : TCustomGroupBox(AOwner), FItems(std::make_unique<TControlStrings>()) {
  FTabStop = true;
  FItems->OnChange = [this](TObject *) { UpdateButtons(); };
}
TCustomRadioGroup::~TCustomRadioGroup() { FItems->OnChange = nullptr; }

void TCustomRadioGroup::UpdateButtons() {
  FUpdating = true;
  while (static_cast<int>(FButtons.size()) > FItems->Count()) {
    TRadioButton *b = FButtons.back();
    FButtons.pop_back();
    b->Free();
  }
  while (static_cast<int>(FButtons.size()) < FItems->Count()) {
    auto *b = new TRadioButton(this);
    int index = static_cast<int>(FButtons.size());
    b->OnClick = [this, index](TObject *) {
      if (FUpdating) return;
      if (!CanModify()) {
        UpdateButtons();
        return;
      }
      FItemIndex = index;
      Click();
    };
    b->SetParent(this);
    FButtons.push_back(b);
  }
  for (size_t i = 0; i < FButtons.size(); ++i) {
    FButtons[i]->SetCaption(FItems->Get(static_cast<int>(i)));
    FButtons[i]->SetChecked(static_cast<int>(i) == FItemIndex);
    FButtons[i]->SetEnabled(FEnabled);
  }
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  FUpdating = false;
  ArrangeButtons();
}
void TCustomRadioGroup::ArrangeButtons() {
  int n = static_cast<int>(FButtons.size());
  if (n == 0) return;
  int cols = std::max(1, FColumns);
  int rows = (n + cols - 1) / cols;
  TRect r = AlignRect();
  int colW = r.Width() / cols;
  int rowH = std::max(17, r.Height() / std::max(1, rows));
  for (int i = 0; i < n; ++i) {
    int col = i / rows, row = i % rows;
    FButtons[static_cast<size_t>(i)]->SetBounds(r.Left + 6 + col * colW, r.Top + row * rowH, colW - 8, 17);
  }
}
void TCustomRadioGroup::Resized() {
  TCustomGroupBox::Resized();
  ArrangeButtons();
}
void TCustomRadioGroup::SetItemIndex(int i) {
  if (i < -1 || i >= FItems->Count()) i = -1;
  if (i == FItemIndex) return;
  FItemIndex = i;
  FUpdating = true;
  for (size_t k = 0; k < FButtons.size(); ++k) FButtons[k]->SetChecked(static_cast<int>(k) == i);
  FUpdating = false;
  // A choice made in code runs OnClick as on the platform.
  Click();
}
void TCustomRadioGroup::SetColumns(int c) {
  FColumns = std::max(1, c);
  ArrangeButtons();
}
TRadioButton *TCustomRadioGroup::Buttons(int index) const {
  if (index < 0 || index >= ButtonCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FButtons[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- timers

namespace {
class NativeTimers : public tl::TimerScheduler {
public:
  void Start(TTimer *timer, int intervalMs) override {
    EnsureNativeApp();
    QTimer *&t = FTimers[timer];
    if (!t) {
      t = new QTimer();
      QObject::connect(t, &QTimer::timeout, t, [timer] {
        try {
          timer->Fire();
        } catch (...) {
          Application->HandleException(timer);
        }
      });
    }
    t->start(intervalMs);
  }
  void Stop(TTimer *timer) override {
    auto it = FTimers.find(timer);
    if (it == FTimers.end()) return;
    it->second->stop();
    delete it->second;
    FTimers.erase(it);
  }

private:
  std::map<TTimer *, QTimer *> FTimers;
};
tl::TimerScheduler *gScheduler = nullptr;
} // namespace

tl::TimerScheduler &tl::Timers() {
  static NativeTimers native;
  return gScheduler ? *gScheduler : native;
}
void tl::SetTimerScheduler(TimerScheduler *scheduler) { gScheduler = scheduler; }

TTimer::TTimer(TComponent *AOwner) : TComponent(AOwner) { Restart(); }
TTimer::~TTimer() {
  if (FRunning) tl::Timers().Stop(this);
}
void TTimer::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  Restart();
}
void TTimer::SetInterval(unsigned ms) {
  if (ms == FInterval) return;
  FInterval = ms;
  Restart();
}
void TTimer::Restart() {
  if (FRunning) {
    tl::Timers().Stop(this);
    FRunning = false;
  }
  if (FEnabled && FInterval > 0) {
    tl::Timers().Start(this, static_cast<int>(FInterval));
    FRunning = true;
  }
}
void TTimer::Fire() {
  if (FEnabled && OnTimer) OnTimer(this);
}
