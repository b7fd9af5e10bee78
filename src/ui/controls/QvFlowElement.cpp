#include "ui/controls/QvFlowElement.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TQvFlowElement, TGraphicControl)

TQvFlowElement::TQvFlowElement(TComponent *AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  SetWidth(65);
  SetHeight(65);
  FPen->OnChange = [this](TObject *s) { StyleChanged(s); };
  FBrush->OnChange = [this](TObject *s) { StyleChanged(s); };
}

TQvFlowElement::~TQvFlowElement() {
  FPen->OnChange = nullptr;
  FBrush->OnChange = nullptr;
}

void TQvFlowElement::SetPen(const TPen *value) { FPen->Assign(value); }
void TQvFlowElement::SetBrush(const TBrush *value) { FBrush->Assign(value); }

void TQvFlowElement::SetShape(TQvFlowType value) {
  if (value == FShape) return;
  FShape = value;
  Invalidate();
}

void TQvFlowElement::StyleChanged(TObject *) { Invalidate(); }

void TQvFlowElement::PaintOn(TCanvas *canvas) const {
  canvas->Pen()->Assign(FPen.get());
  canvas->Brush()->Assign(FBrush.get());
  const int p = FPen->Width();
  int x = p / 2, y = p / 2;
  int w = Width() - p, h = Height() - p;
  if (p != 0) {
    ++w;
    ++h;
  }
  const int s = std::min(w, h);
  if (FShape == TQvFlowType::stSquare || FShape == TQvFlowType::stRoundSquare || FShape == TQvFlowType::stCircle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (FShape) {
  case TQvFlowType::stRectangle:
  case TQvFlowType::stSquare:
    canvas->Rectangle(x, y, x + w, y + h);
    break;
  case TQvFlowType::stRoundRect:
  case TQvFlowType::stRoundSquare:
    canvas->RoundRect(x, y, x + w, y + h, s / 4, s / 4);
    break;
  case TQvFlowType::stEllipse:
  case TQvFlowType::stCircle:
    canvas->Ellipse(x, y, x + w, y + h);
    break;
  case TQvFlowType::stRuit:
    // Only the outline: the inside keeps what lies below.
    canvas->Polyline({{x, y + h / 2}, {x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}});
    break;
  }
}

void TQvFlowElement::Paint() { PaintOn(Canvas()); }

bool ValidIntegerText(const std::string &text) {
  int v = 0;
  return TryStrToInt(text, v);
}
