#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"
#include "ui/controls/QvFlowElement.h"

namespace {

// The element drawn on a white bitmap of its size.
std::unique_ptr<TBitmap> Draw(TQvFlowElement &e) {
  auto bmp = std::make_unique<TBitmap>(e.Width(), e.Height());
  bmp->Canvas()->Brush()->SetColor(clWhite);
  bmp->Canvas()->FillRect(Rect(0, 0, e.Width(), e.Height()));
  e.PaintOn(bmp->Canvas());
  return bmp;
}

TEST(FlowElement, ACircleIsCentredInItsControl) {
  TQvFlowElement e(nullptr);
  EXPECT_EQ(e.Width(), 65);
  EXPECT_EQ(e.Shape(), TQvFlowType::stRectangle);
  e.SetBounds(0, 0, 100, 50);
  e.SetShape(TQvFlowType::stCircle);
  e.Brush()->SetColor(clBlue);
  e.Pen()->SetColor(clRed);
  auto bmp = Draw(e);
  EXPECT_EQ(bmp->Pixel(50, 25), clBlue);  // inside
  EXPECT_EQ(bmp->Pixel(20, 25), clWhite); // left of the circle
  EXPECT_EQ(bmp->Pixel(80, 25), clWhite); // right of it
  EXPECT_EQ(bmp->Pixel(27, 25), clBlue);  // just inside its left edge, 50 across from 25
  EXPECT_EQ(bmp->Pixel(72, 25), clBlue);
}

TEST(FlowElement, ADiamondLeavesItsInsideUnpainted) {
  TQvFlowElement e(nullptr);
  e.SetBounds(0, 0, 60, 60);
  e.SetShape(TQvFlowType::stRuit);
  TBrush green;
  green.SetColor(clGreen);
  e.SetBrush(&green);
  auto bmp = Draw(e);
  EXPECT_EQ(bmp->Pixel(30, 30), clWhite);
  EXPECT_EQ(e.Brush()->Color(), clGreen);
  // The outline passes through the middle of the top edge.
  EXPECT_EQ(bmp->Pixel(30, 0), clBlack);
}

TEST(FlowElement, ARectangleFillsTheControl) {
  TQvFlowElement e(nullptr);
  e.SetBounds(0, 0, 40, 20);
  e.Brush()->SetColor(clYellow);
  auto bmp = Draw(e);
  EXPECT_EQ(bmp->Pixel(2, 2), clYellow);
  EXPECT_EQ(bmp->Pixel(0, 10), clBlack);
}

TEST(FlowElement, IntegerTexts) {
  struct Case {
    const char *Text;
    bool Valid;
  } cases[] = {{"12", true}, {"-7", true}, {"1.5", false}, {"", false}, {"12a", false}};
  for (const auto &c : cases) EXPECT_EQ(ValidIntegerText(c.Text), c.Valid) << c.Text;
}

} // namespace
