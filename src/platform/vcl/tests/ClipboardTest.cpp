#include <gtest/gtest.h>

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"

namespace {

void PaintTwoColours(TBitmap &bmp) {
  bmp.SetSize(7, 5);
  bmp.Canvas()->Brush()->SetColor(clRed);
  bmp.Canvas()->FillRect(Rect(0, 0, 7, 5));
  bmp.Canvas()->Brush()->SetColor(clBlue);
  bmp.Canvas()->FillRect(Rect(4, 2, 7, 5));
}

TEST(Clipboard, PictureGoesOnAndComesBackWithItsPixels) {
  Clipboard()->SetAsText("tekst");
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));

  TBitmap source;
  PaintTwoColours(source);
  Clipboard()->Assign(&source);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));

  TBitmap pasted;
  pasted.Assign(Clipboard());
  ASSERT_EQ(pasted.Width(), 7);
  ASSERT_EQ(pasted.Height(), 5);
  EXPECT_EQ(pasted.Pixel(0, 0), clRed);
  EXPECT_EQ(pasted.Pixel(5, 3), clBlue);

  // A picture control's picture takes it the same way.
  TPicture picture;
  picture.Assign(Clipboard());
  EXPECT_EQ(picture.Width(), 7);
  EXPECT_EQ(picture.Bitmap()->Pixel(6, 4), clBlue);
}

TEST(Clipboard, TextOrNothingIsNoPicture) {
  TBitmap source;
  PaintTwoColours(source);
  Clipboard()->Assign(&source);
  Clipboard()->SetAsText("alleen tekst");
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  TBitmap pasted;
  EXPECT_THROW(pasted.Assign(Clipboard()), EConvertError);
  EXPECT_TRUE(pasted.Empty());

  Clipboard()->Assign(&source);
  TBitmap empty;
  Clipboard()->Assign(&empty); // an empty picture clears the clipboard
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard()->HasText());
}

} // namespace
