#pragma once
// TQvFlowElement: a light control without a window of its own that draws one flow-chart shape
// with its own pen and brush (the toolset window places diamonds with it), and a small integer
// test used elsewhere.

#include <memory>
#include <string>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

// Scoped: the class library's shape control has the first six names as well.
enum class TQvFlowType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle, stRuit };

class TQvFlowElement : public TGraphicControl {
  TL_CLASS(TQvFlowElement, TGraphicControl)
public:
  explicit TQvFlowElement(TComponent *AOwner);
  ~TQvFlowElement() override;

  TPen *Pen() const { return FPen.get(); }
  // Copies the settings of the given pen (or brush) into the control's own.
  void SetPen(const TPen *value);
  TBrush *Brush() const { return FBrush.get(); }
  void SetBrush(const TBrush *value);
  TQvFlowType Shape() const { return FShape; }
  void SetShape(TQvFlowType value);
  void StyleChanged(TObject *Sender);
  // Draws the shape on any canvas at its origin, as Paint does on the control.
  void PaintOn(TCanvas *canvas) const;

protected:
  void Paint() override;

private:
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TQvFlowType FShape = TQvFlowType::stRectangle;
};

// True when the text converts to an integer.
bool ValidIntegerText(const std::string &text);
