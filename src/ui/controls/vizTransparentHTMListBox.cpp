#include "ui/controls/vizTransparentHTMListBox.h"

#include "platform/vcl/HtmlCtrls.h"

void PaintParentBackground(TControl *Control, TCanvas *Canvas) {
  if (!Control || !Canvas) return;
  TWinControl *parent = Control->Parent();
  if (!parent) return;
  TRect own(Control->Left(), Control->Top(), Control->Left() + Control->Width(), Control->Top() + Control->Height());
  TRect saved = Canvas->ClipRect();
  Canvas->SetClipRect(TRect(0, 0, own.Width(), own.Height()));
  parent->PaintFaceTo(Canvas, -own.Left, -own.Top);
  // The siblings below the control that overlap it, in z-order; the control itself and what
  // lies above it are not part of its background.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl *c = parent->Controls(i);
    if (c == Control) break;
    if (!c->Visible()) continue;
    TRect r(c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
    bool overlaps = r.Left < own.Right && own.Left < r.Right && r.Top < own.Bottom && own.Top < r.Bottom;
    if (overlaps) c->PaintTo(Canvas, r.Left - own.Left, r.Top - own.Top);
  }
  Canvas->SetClipRect(saved);
}

TvizTransparentHTMListBox::TvizTransparentHTMListBox(TComponent *AOwner)
    : TListBox(AOwner), FBackground(std::make_unique<TBitmap>()) {
  SetStyle(lbOwnerDrawFixed);
  OnDrawItem = [this](TWinControl *, int Index, const TRect &Rect, TOwnerDrawState State) { DrawItem(Index, Rect, State); };
}

TvizTransparentHTMListBox::~TvizTransparentHTMListBox() = default;

void TvizTransparentHTMListBox::SetTransparent(bool v) {
  FTransparent = v;
  Invalidate();
}

void TvizTransparentHTMListBox::RebuildBackground() {
  FBackground->SetSize(Width(), Height());
  PaintParentBackground(this, FBackground->Canvas());
}

void TvizTransparentHTMListBox::Resized() {
  if (FTransparent && HasWidget()) {
    RebuildBackground();
    Invalidate();
    return;
  }
  TListBox::Resized();
}

void TvizTransparentHTMListBox::MouseWheel() {
  if (HasWidget()) Invalidate();
}

void TvizTransparentHTMListBox::DrawItem(int Index, const TRect &Rect, TOwnerDrawState State) {
  TCanvas *c = Canvas();
  c->SetFont(Font());
  // The last item fills the rest of the list below it.
  if (Index == Items()->Count() - 1 && Rect.Bottom < Height() && !FTransparent) {
    c->Brush()->SetColor(Color());
    c->FillRect(TRect(Rect.Left, Rect.Top, Rect.Right, Height()));
  }
  bool selected = (State & odSelected) && FShowSelection;
  TColor link;
  if (selected) {
    c->Brush()->SetColor(FSelectionColors.ColorFrom);
    c->Font()->SetColor(FSelectionFontColor);
    link = FSelectionFontColor;
    c->Pen()->SetColor(FSelectionColors.ColorTo == clNone ? c->Brush()->Color() : FSelectionColors.BorderColor);
  } else {
    c->Brush()->SetColor(Color());
    c->Pen()->SetColor(Color());
    c->Font()->SetColor(Font()->Color());
    link = FURLColor;
  }
  (void)link;
  if (selected && FSelectionColors.ColorTo != clNone) {
    c->GradientFill(Rect, c->Brush()->Color(), FSelectionColors.ColorTo, FSelectionColors.Direction);
    c->Brush()->SetColor(FSelectionColors.BorderColor);
    c->FrameRect(Rect);
  } else if (FTransparent) {
    TRect saved = c->ClipRect();
    c->SetClipRect(Rect);
    c->Draw(0, 0, FBackground.get());
    c->SetClipRect(saved);
  } else {
    c->Rectangle(Rect);
  }
  TRect text(Rect.Left + 2, Rect.Top, FScrollHorizontal ? Rect.Left + 2 + 4096 : Rect.Right, Rect.Bottom);
  if (Index >= 0 && Index < Items()->Count()) {
    if (FShadowOffset > 0) {
      TFont shadow;
      shadow.Assign(c->Font());
      shadow.SetColor(FShadowColor);
      TRect s = text;
      s.Left += FShadowOffset;
      s.Top += FShadowOffset;
      tl::PaintMiniHtml(c, Items()->Strings(Index), s, shadow);
    }
    tl::PaintMiniHtml(c, Items()->Strings(Index), text, *c->Font());
  }
  if ((State & odFocused) && FShowSelection) {
    c->Brush()->SetColor(clGray);
    c->FrameRect(TRect(Rect.Left - 2, Rect.Top, Rect.Right, Rect.Bottom));
  }
}

TL_IMPLEMENT_COMPONENT(TvizTransparentHTMListBox, TListBox)
