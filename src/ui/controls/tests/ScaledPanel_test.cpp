#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"
#include "ui/controls/ScaledPanel.h"

namespace {

class ScaledPanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    panel = new TScaledPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 200, 100);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clYellow);
    form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override { form->Free(); }
  std::unique_ptr<TBitmap> Paint() {
    auto bmp = std::make_unique<TBitmap>(panel->Width(), panel->Height());
    bmp->Canvas()->Brush()->SetColor(clWhite);
    bmp->Canvas()->FillRect(Rect(0, 0, panel->Width(), panel->Height()));
    panel->PaintOn(bmp->Canvas());
    return bmp;
  }
  TForm *form = nullptr;
  TScaledPanel *panel = nullptr;
};

TEST_F(ScaledPanelTest, EdgeLinesStopAtTheRightInset) {
  panel->SetBounds(0, 0, 200, 40);
  panel->EdgeLines = elTop | elRight;
  int painted = 0;
  panel->OnAfterPaint = [&](TObject *, const TRect &r) {
    ++painted;
    EXPECT_EQ(r.Right, 200);
  };
  auto bmp = Paint();
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(bmp->Pixel(10, 1), clBlack);
  EXPECT_EQ(bmp->Pixel(149, 1), clBlack);
  EXPECT_EQ(bmp->Pixel(170, 1), clYellow);
  EXPECT_EQ(bmp->Pixel(150, 20), clBlack);
  EXPECT_EQ(bmp->Pixel(10, 0), clYellow);
  EXPECT_EQ(bmp->Pixel(10, 20), clYellow);
}

TEST_F(ScaledPanelTest, AScaledPanelDrawsItsChildrenAtTheScale) {
  auto *child = new TPanel(form);
  child->SetParent(panel);
  child->SetBevelOuter(bvNone);
  child->SetColor(clBlue);
  child->SetBounds(100, 50, 100, 50);
  tl::test::ProcessEvents();
  panel->Scaled = true;
  panel->Scale = 50;
  auto bmp = Paint();
  EXPECT_EQ(bmp->Pixel(75, 37), clBlue);    // the child at half size and place
  EXPECT_EQ(bmp->Pixel(25, 12), clYellow);  // the face at half size
  EXPECT_EQ(bmp->Pixel(150, 75), clWhite);  // beyond the half: nothing painted
  panel->Scale = 100;
  bmp = Paint();
  EXPECT_EQ(bmp->Pixel(150, 75), clBlue);
}

TEST_F(ScaledPanelTest, WithoutChildrenNothingIsScaled) {
  panel->Scaled = true;
  panel->Scale = 50;
  auto bmp = Paint();
  EXPECT_EQ(bmp->Pixel(150, 75), clYellow);
}

TEST_F(ScaledPanelTest, PickedUpChildrenMoveWhereTheyAreReleased) {
  auto *picture = new TPanel(form);
  picture->SetParent(panel);
  picture->SetBounds(20, 20, 40, 30);
  panel->SetPickUpMode(true);
  ASSERT_TRUE(static_cast<bool>(picture->OnMouseDown));
  picture->OnMouseUp = [this](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { panel->ChildRelease(s, b, sh, x, y); };
  picture->OnMouseMove = [this](TObject *s, TShiftState sh, int x, int y) { panel->ChildMove(s, sh, x, y); };
  picture->MouseDown(mbLeft, 0, 5, 5);
  EXPECT_EQ(panel->CurrentOutline().Left, 20);
  picture->MouseMove(ssLeft, 30, 10);
  EXPECT_EQ(panel->CurrentOutline().Left, 50);
  EXPECT_EQ(panel->CurrentOutline().Top, 30);
  picture->MouseUp(mbLeft, 0, 30, 10);
  EXPECT_EQ(picture->Left(), 50);
  EXPECT_EQ(picture->Top(), 30);
  EXPECT_EQ(panel->CurrentOutline().Left, -10000);
  panel->SetPickUpMode(false);
  EXPECT_FALSE(static_cast<bool>(picture->OnMouseDown));
}

} // namespace
