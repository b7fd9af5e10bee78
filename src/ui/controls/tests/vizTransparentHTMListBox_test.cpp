#include <gtest/gtest.h>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TestKit.h"
#include "ui/controls/vizTransparentHTMListBox.h"

namespace {

TEST(ParentBackground, WithoutParentTheCanvasIsLeftAlone) {
  TvizTransparentHTMListBox list(nullptr);
  TBitmap bmp(8, 8);
  bmp.Canvas()->Brush()->SetColor(clLime);
  bmp.Canvas()->FillRect(TRect(0, 0, 8, 8));
  PaintParentBackground(&list, bmp.Canvas());
  EXPECT_EQ(bmp.Canvas()->Pixel(3, 3), clLime);
}

TEST(ParentBackground, SiblingsBelowArePaintedThoseAboveAreNot) {
  auto *form = TForm::Create<TForm>(Application);
  form->SetBounds(0, 0, 300, 200);
  auto *host = new TPanel(form);
  host->SetParent(form);
  host->SetBounds(0, 0, 300, 200);
  host->SetBevelOuter(bvNone);
  host->SetCaption("");
  host->SetColor(clYellow);
  auto *below = new TPanel(form);
  below->SetParent(host);
  below->SetBounds(10, 10, 40, 40);
  below->SetBevelOuter(bvNone);
  below->SetCaption("");
  below->SetColor(clRed);
  auto *list = new TvizTransparentHTMListBox(form);
  list->SetParent(host);
  list->SetBounds(20, 20, 100, 100);
  auto *above = new TPanel(form);
  above->SetParent(host);
  above->SetBounds(90, 90, 60, 60);
  above->SetBevelOuter(bvNone);
  above->SetCaption("");
  above->SetColor(clBlue);
  form->Show();
  tl::test::Realize(list);
  list->SetTransparent(true);
  // Set but not yet resized: no picture.
  EXPECT_EQ(list->Background()->Width(), 0);
  list->SetBounds(20, 20, 110, 100);
  tl::test::ProcessEvents();
  ASSERT_EQ(list->Background()->Width(), 110);
  TCanvas *bg = list->Background()->Canvas();
  EXPECT_EQ(bg->Pixel(5, 5), clRed);     // the panel below, at (25, 25) of the host
  EXPECT_EQ(bg->Pixel(60, 30), clYellow); // the host itself
  EXPECT_EQ(bg->Pixel(95, 95), clYellow); // under the panel above: not part of the background
  form->Free();
}

TEST(TransparentHtmlList, SelectedItemsTakeTheSelectionColourOthersTheListColour) {
  auto *form = TForm::Create<TForm>(Application);
  form->SetBounds(0, 0, 300, 200);
  auto *list = new TvizTransparentHTMListBox(form);
  list->SetParent(form);
  list->SetBounds(0, 0, 200, 100);
  list->SetColor(clWhite);
  list->SelectionColors().ColorFrom = clLime;
  list->SelectionColors().BorderColor = clLime;
  EXPECT_EQ(list->Style(), lbOwnerDrawFixed);
  EXPECT_FALSE(list->Transparent());
  list->Items()->Add("<B>Relaties</B>");
  list->Items()->Add("Contracten");
  form->Show();
  tl::test::Realize(list);
  list->SetItemIndex(0);
  tl::test::ProcessEvents();
  TBitmap shot(200, 100);
  list->PaintTo(shot.Canvas(), 0, 0);
  TRect first = list->ItemRect(0), second = list->ItemRect(1);
  EXPECT_EQ(shot.Canvas()->Pixel(first.Right - 20, (first.Top + first.Bottom) / 2), clLime);
  EXPECT_EQ(shot.Canvas()->Pixel(second.Right - 20, (second.Top + second.Bottom) / 2), clWhite);
  form->Free();
}

} // namespace
