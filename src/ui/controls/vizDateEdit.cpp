#include "ui/controls/vizDateEdit.h"

#include "platform/rtl/TypInfo.h"
#include "platform/win/VirtualKeys.h"

TL_IMPLEMENT_COMPONENT(TvizDateEdit, TDateEdit)
TL_IMPLEMENT_COMPONENT(TSelectLabel, TLabel)
static const bool tl_dateedit_registered = (RegisterClass(TvizDateEdit::StaticClass()),
                                            RegisterClass(TSelectLabel::StaticClass()), true);

TL_PUBLISHED(TvizDateEdit) { P.Boolean("ExitOnTab", &TvizDateEdit::ExitOnTab, &TvizDateEdit::SetExitOnTab); }

TvizDateEdit::TvizDateEdit(TComponent *AOwner) : TDateEdit(AOwner) {}

bool TvizDateEdit::KeyDown(WORD &key, TShiftState shift) {
  if (FExitOnTab && key == VK_TAB) {
    if (auto *owner = dynamic_cast<TWinControl *>(Owner())) {
      // Back only with Shift alone; Ctrl+Shift+Tab goes forward like Tab.
      const bool back = (shift & (ssShift | ssCtrl | ssAlt)) == ssShift;
      owner->SelectNext(this, !back, true);
      key = 0;
    }
  }
  return TDateEdit::KeyDown(key, shift) || key == 0;
}

bool TvizDateEdit::KeyPress(char &key) {
  if (FExitOnTab && key == '\t') {
    key = 0;
    return true;
  }
  return TDateEdit::KeyPress(key);
}

TSelectLabel::TSelectLabel(TComponent *AOwner) : TLabel(AOwner) { SetDragMode(dmManual); }

void TSelectLabel::DblClick() {
  TLabel::DblClick();
  Selected = true;
  Repaint();
}

void TSelectLabel::PaintEdge(TCanvas *canvas) const {
  // Raised-inner: highlight and shadow; raised-outer: light and dark shadow.
  const TColor light = Selected ? clBtnHighlight : cl3DLight;
  const TColor dark = Selected ? clBtnShadow : cl3DDkShadow;
  const int w = Width(), h = Height();
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(dark);
  canvas->MoveTo(0, h - 1);
  canvas->LineTo(w - 1, h - 1);
  canvas->LineTo(w - 1, -1);
  canvas->Pen()->SetColor(light);
  canvas->MoveTo(0, h - 2);
  canvas->LineTo(0, 0);
  canvas->LineTo(w - 1, 0);
}

void TSelectLabel::Paint() {
  TLabel::Paint();
  PaintEdge(Canvas());
}
