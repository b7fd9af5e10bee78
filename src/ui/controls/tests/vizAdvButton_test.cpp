#include <gtest/gtest.h>

#include "platform/vcl/TestKit.h"
#include "ui/controls/vizAdvButton.h"

namespace {

TEST(AdvButtonCaption, ShowsWhatWasTypedApartFromEntitiesAndTheHotKey) {
  struct Case {
    const char *Caption, *Text;
    int HotKey;
  } cases[] = {
      {"<b>Volgende</b>", "<b>Volgende</b>", -1},
      {"&Sluiten", "Sluiten", 0},
      {"Op&slaan", "Opslaan", 2},
      {"A && B", "A & B", -1},
      {"A &amp; B", "A & B", -1},
      {"10 &euro;", "10 \xE2\x82\xAC", -1},
      {"&lt;x&gt;", "<x>", -1},
      {"a&nbsp;b", "a b", -1},
  };
  for (const auto &c : cases) {
    TAdvCaption r = RenderAdvCaption(c.Caption);
    EXPECT_EQ(r.Text, c.Text) << c.Caption;
    EXPECT_EQ(r.HotKey, c.HotKey) << c.Caption;
  }
}

class AdvButton : public ::testing::Test {
protected:
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    button = new TvizAdvButton(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 90, 25);
    form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override { form->Free(); }
  TForm *form = nullptr;
  TvizAdvButton *button = nullptr;
};

TEST_F(AdvButton, ClicksLikeAButtonAndKeepsItsSettings) {
  EXPECT_EQ(button->Alignment(), haCenter);
  EXPECT_EQ(button->Margin(), -1);
  button->SetMargin(-5);
  EXPECT_EQ(button->Margin(), -1);
  button->SetMargin(3);
  button->SetMargin(-1);
  EXPECT_EQ(button->Margin(), -1);
  int clicks = 0;
  button->OnClick = [&](TObject *) { ++clicks; };
  button->SetCaption("&Sluiten");
  tl::test::Click(button);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(GetPropValue(button, "About").AsString(), "1.0");

}

TEST_F(AdvButton, ShadedBackgroundsRunFromLightToDark) {
  button->SetColor(clWhite);
  button->SetBackground(stVShade);
  const TBitmap *p = button->BackgroundPicture();
  ASSERT_EQ(p->Width(), 92);
  EXPECT_EQ(p->Pixel(5, 0) & 0xFF, 251);   // lightest at the top
  EXPECT_LT(p->Pixel(5, 26) & 0xFF, 140);
  button->SetBackground(stHShade);
  p = button->BackgroundPicture();
  EXPECT_EQ(p->Pixel(0, 5) & 0xFF, 132);   // darkest at the left
  EXPECT_GT(p->Pixel(91, 5) & 0xFF, 240);
  button->SetBackground(stIRadial);
  p = button->BackgroundPicture();
  EXPECT_GT(p->Pixel(46, 13) & 0xFF, p->Pixel(0, 0) & 0xFF);
}

TEST_F(AdvButton, ADisabledCaptionIsEmbossed) {
  button->SetCaption("IIIIIIII");
  button->Font()->SetColor(clBlack);
  button->SetEnabled(false);
  button->SetColor(clBlack); // a black face: only the caption is light
  TBitmap bmp(90, 25);
  button->PaintOn(bmp.Canvas(), false, false, false, false);
  int grey = 0, white = 0;
  for (int x = 8; x < 82; ++x)
    for (int y = 6; y < 20; ++y) {
      const TColor c = bmp.Pixel(x, y);
      const int level = c & 0xFF;
      grey += level > 90 && level < 160;
      white += level > 230;
    }
  EXPECT_GT(grey, 0);
  EXPECT_GT(white, 0);
}

} // namespace
