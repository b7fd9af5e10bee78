#include "ui/controls/ButtonPanel.h"

#include "platform/rtl/TypInfo.h"

TL_IMPLEMENT_COMPONENT(TButtonPanel, TPanel)
static const bool tl_buttonpanel_registered = (RegisterClass(TButtonPanel::StaticClass()), true);

TL_PUBLISHED(TButtonPanel) {
  P.Enum("SortOrder", &TButtonPanel::SortOrder, &TButtonPanel::SetSortOrder, {"soNone", "soAscending", "soDescending"},
         "TQvSortOrder");
}

TButtonPanel::TButtonPanel(TComponent *AOwner) : TPanel(AOwner) {
  SetBevelInner(bvNone);
  SetBevelOuter(bvRaised);
}

void TButtonPanel::SetSortOrder(TQvSortOrder value) {
  FSortOrder = value;
  Invalidate();
}

void TButtonPanel::Click() {
  SetBevelInner(bvRaised);
  SetBevelOuter(bvNone);
  if (OnClick) {
    OnClick(this);
    Repaint();
  }
  SetBevelInner(bvNone);
  SetBevelOuter(bvRaised);
}

void TButtonPanel::PaintArrow(TCanvas *canvas, const TRect &r) const {
  if (FSortOrder == soNone) return;
  const int s = FSortOrder == soAscending ? 1 : -1;
  const int x = r.Right - 9;
  int y = (r.Top + r.Bottom - 7 * s) / 2;
  if (FSortOrder == soDescending) y -= 1;
  const TPoint pts[] = {{x + 4, y + 5 * s}, {x + 1, y}, {x + 4, y + 6 * s}, {x - 3, y + 6 * s}, {x, y}, {x - 3, y + 7 * s}};
  const int lightLines = FSortOrder == soAscending ? 3 : 2;
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(clBtnHighlight);
  canvas->MoveTo(pts[0].X, pts[0].Y);
  for (int i = 1; i < 6; ++i) {
    if (i == lightLines + 1) canvas->Pen()->SetColor(clBtnShadow);
    canvas->LineTo(pts[i].X, pts[i].Y);
  }
}

void TButtonPanel::Paint() {
  TPanel::Paint();
  PaintArrow(Canvas(), ClientRect());
}
