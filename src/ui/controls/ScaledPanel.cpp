#include "ui/controls/ScaledPanel.h"

#include <algorithm>

#include "platform/rtl/TypInfo.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"

TL_IMPLEMENT_COMPONENT(TCustomScaledControl, TCustomControl)
TL_IMPLEMENT_COMPONENT(TCustomScaledPanel, TCustomScaledControl)
TL_IMPLEMENT_COMPONENT(TScaledPanel, TCustomScaledPanel)
static const bool tl_scaledpanel_registered = (RegisterClass(TScaledPanel::StaticClass()), true);

namespace {
const std::initializer_list<const char *> kBevels{"bvNone", "bvLowered", "bvRaised", "bvSpace"};
}

TL_PUBLISHED(TScaledPanel) {
  P.Enum("Alignment", &TScaledPanel::Alignment, &TScaledPanel::SetAlignment, {"taLeftJustify", "taRightJustify", "taCenter"},
         "TAlignment");
  P.Enum("BevelInner", &TScaledPanel::BevelInner, &TScaledPanel::SetBevelInner, kBevels, "TBevelCut");
  P.Enum("BevelOuter", &TScaledPanel::BevelOuter, &TScaledPanel::SetBevelOuter, kBevels, "TBevelCut");
  P.Integer("BevelWidth", &TScaledPanel::BevelWidth, &TScaledPanel::SetBevelWidth);
  P.Integer("BorderWidth", &TScaledPanel::BorderWidth, &TScaledPanel::SetBorderWidth);
  P.Enum("BorderStyle", &TScaledPanel::BorderStyle, &TScaledPanel::SetBorderStyle,
         {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}, "TBorderStyle");
  P.Boolean("FullRepaint", &TScaledPanel::FullRepaint, &TScaledPanel::SetFullRepaint);
  P.Boolean("Locked", &TScaledPanel::Locked, &TScaledPanel::SetLocked);
}

// ---------------------------------------------------------------- scaled control

TCustomScaledControl::TCustomScaledControl(TComponent *AOwner) : TCustomControl(AOwner) {}

void TCustomScaledControl::PaintOn(TCanvas *canvas) {
  const bool scaling = Scaled && ControlCount() > 0;
  if (!scaling) {
    PaintFace(canvas);
    return;
  }
  // The face and the children at full size, then through the scale.
  TBitmap full(Width(), Height());
  PaintFace(full.Canvas());
  for (TControl *child : ControlList())
    if (child->Visible()) child->PaintTo(full.Canvas(), child->Left(), child->Top());
  canvas->StretchDraw(Rect(0, 0, Width() * Scale / 100, Height() * Scale / 100), &full);
}

void TCustomScaledControl::Paint() { PaintOn(Canvas()); }

// ---------------------------------------------------------------- scaled panel

TCustomScaledPanel::TCustomScaledPanel(TComponent *AOwner) : TCustomScaledControl(AOwner) {
  SetBounds(Left(), Top(), 185, 41);
  SetColor(clBtnFace);
}

TRect TCustomScaledPanel::InnerRect() const {
  TRect r = ClientRect();
  int inset = 0;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  inset += FBorderWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  return Rect(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
}

namespace {
void Frame(TCanvas *c, TRect &r, TColor topLeft, TColor bottomRight, int width) {
  for (int i = 0; i < width; ++i) {
    c->Pen()->SetColor(topLeft);
    c->MoveTo(r.Left, r.Bottom - 1);
    c->LineTo(r.Left, r.Top);
    c->LineTo(r.Right - 1, r.Top);
    c->Pen()->SetColor(bottomRight);
    c->LineTo(r.Right - 1, r.Bottom - 1);
    c->LineTo(r.Left - 1, r.Bottom - 1);
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
}
} // namespace

void TCustomScaledPanel::PaintFace(TCanvas *c) {
  TRect r = ClientRect();
  c->Pen()->SetWidth(1);
  if (FBevelOuter != bvNone && FBevelOuter != bvSpace)
    Frame(c, r, FBevelOuter == bvRaised ? clBtnHighlight : clBtnShadow, FBevelOuter == bvRaised ? clBtnShadow : clBtnHighlight,
          FBevelWidth);
  r = Rect(r.Left + FBorderWidth, r.Top + FBorderWidth, r.Right - FBorderWidth, r.Bottom - FBorderWidth);
  if (FBevelInner != bvNone && FBevelInner != bvSpace)
    Frame(c, r, FBevelInner == bvRaised ? clBtnHighlight : clBtnShadow, FBevelInner == bvRaised ? clBtnShadow : clBtnHighlight,
          FBevelWidth);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  c->Pen()->SetColor(clBlack);
  if (EdgeLines & elLeft) {
    c->MoveTo(r.Left, r.Top);
    c->LineTo(r.Left, r.Bottom);
  }
  if (EdgeLines & elRight) {
    c->MoveTo(r.Right - RightInset, r.Top);
    c->LineTo(r.Right - RightInset, r.Bottom);
  }
  if (EdgeLines & elTop) {
    c->MoveTo(r.Left, r.Top + 1);
    c->LineTo(r.Right - RightInset, r.Top + 1);
  }
  if (EdgeLines & elBottom) {
    c->MoveTo(r.Left, r.Bottom - 1);
    c->LineTo(r.Right - RightInset, r.Bottom - 1);
  }
  const std::string caption = DisplayText();
  if (!caption.empty()) {
    c->SetFont(Font());
    c->Brush()->SetStyle(bsClear);
    const int y = r.Top + (r.Bottom - r.Top - c->TextHeight("W")) / 2;
    const int tw = c->TextWidth(caption);
    const int x = FAlignment == taLeftJustify ? r.Left : FAlignment == taRightJustify ? r.Right - tw : r.Left + (r.Right - r.Left - tw) / 2;
    c->TextOut(x, y, caption);
  }
  if (DrawRichTexts) {
    for (TControl *child : ControlList())
      if (auto *rich = dynamic_cast<TRichEdit *>(child)) {
        TFont font;
        font.SetName("Arial");
        font.SetHeight(12);
        font.SetStyle(rich->Font()->Style());
        font.SetColor(rich->Font()->Color());
        c->SetFont(&font);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(rich->Left(), rich->Top(), rich->Text());
      }
  }
  c->Brush()->SetStyle(bsSolid);
  if (OnAfterPaint) OnAfterPaint(this, r);
}

void TCustomScaledPanel::SetPickUpMode(bool value) {
  if (value == FPickUpMode) return;
  FPickUpMode = value;
  for (TControl *child : ControlList()) {
    if (value) child->OnMouseDown = [this](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { ChildPress(s, b, sh, x, y); };
    else child->OnMouseDown = nullptr;
  }
}

void TCustomScaledPanel::ChildMouseDown(TMouseButton button, TShiftState, TControl *child, int, int) {
  if (!child) {
    FCurrent = FPrevious = Empty();
    return;
  }
  if (button == mbLeft) {
    FCurrent = child->BoundsRect();
  } else if (button == mbRight) {
    // The inspector of the picked object, when the program has one registered.
    if (const TMetaClass *cls = GetClass("TFrmObjectInspector"))
      if (auto *form = dynamic_cast<TCustomForm *>(cls->Create(child))) form->Show();
  }
}

void TCustomScaledPanel::ChildMouseMove(TShiftState, int x, TControl *child, int y) {
  if (!child || IsEmpty(FCurrent)) return;
  FPrevious = FCurrent;
  const TRect b = child->BoundsRect();
  FCurrent = Rect(b.Left + x, b.Top + y, b.Right + x, b.Bottom + y);
  Invalidate();
}

void TCustomScaledPanel::ChildMouseUp(TMouseButton, TShiftState, TControl *child, int x, int y) {
  FCurrent = FPrevious = Empty();
  if (!child) return;
  child->SetBounds(child->Left() + x, child->Top() + y, child->Width(), child->Height());
  Invalidate();
}

void TCustomScaledPanel::ChildPress(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  ChildMouseDown(Button, Shift, dynamic_cast<TControl *>(Sender), X, Y);
}
void TCustomScaledPanel::ChildRelease(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  ChildMouseUp(Button, Shift, dynamic_cast<TControl *>(Sender), X, Y);
}
void TCustomScaledPanel::ChildMove(TObject *Sender, TShiftState Shift, int X, int Y) {
  ChildMouseMove(Shift, X, dynamic_cast<TControl *>(Sender), Y);
}

void TCustomScaledPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomScaledControl::MouseDown(button, shift, x, y);
  if (!FPickUpMode) ChildMouseDown(button, shift, nullptr, x, y);
}
void TCustomScaledPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomScaledControl::MouseUp(button, shift, x, y);
  if (!FPickUpMode) ChildMouseUp(button, shift, nullptr, x, y);
}
void TCustomScaledPanel::MouseMove(TShiftState shift, int x, int y) {
  TCustomScaledControl::MouseMove(shift, x, y);
  if (!FPickUpMode) ChildMouseMove(shift, x, nullptr, y);
}
