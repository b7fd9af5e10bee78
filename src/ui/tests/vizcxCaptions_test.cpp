#include <gtest/gtest.h>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/TestKit.h"
#include "ui/vizcxCaptions.h"

namespace {
int TextWidthIn(const TControl *c, const std::string &s) {
  TCanvas canvas;
  canvas.SetFont(c->Font());
  return canvas.TextWidth(s);
}
} // namespace

TEST(AbbreviatedCaptions, FittingCaptionIsShownWhole) {
  auto *f = TCustomForm::Create<TForm>(Application);
  auto *l = new TvizcxLabel(f);
  l->SetParent(f);
  l->SetBounds(0, 0, 400, 17);
  l->SetHint("Begin van de periode");
  l->SetCaption("Datum");
  EXPECT_EQ("Datum", l->ShownText());
  EXPECT_FALSE(l->Abbreviated());
  EXPECT_EQ("Begin van de periode", l->ShownHint());
  f->Free();
}

TEST(AbbreviatedCaptions, NarrowControlCutsAndPutsTheCaptionInTheHint) {
  auto *f = TCustomForm::Create<TForm>(Application);
  auto *l = new TvizcxLabel(f);
  l->SetParent(f);
  const std::string caption = "Datum aanvang tijdvak";
  const int w = TextWidthIn(l, "Datum aan") + 4;
  l->SetBounds(0, 0, w + 4, 17); // 4 pixels of margin
  l->SetCaption(caption);
  const std::string shown = l->ShownText();
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ("...", shown.substr(shown.size() - 3));
  EXPECT_EQ(0u, caption.find(shown.substr(0, shown.size() - 3)));
  EXPECT_LE(TextWidthIn(l, shown), w);
  // One more character would not fit.
  const std::string longer = caption.substr(0, shown.size() - 3 + 1) + "...";
  EXPECT_GT(TextWidthIn(l, longer), w);
  EXPECT_TRUE(l->Abbreviated());
  EXPECT_EQ(caption, l->ShownHint());
  EXPECT_EQ(caption, l->Caption());
  l->SetHint("Eerste dag");
  EXPECT_EQ(caption + " - Eerste dag", l->ShownHint());
  EXPECT_EQ("Eerste dag", l->Hint());
  // No room at all: nothing shown, the hint still has the caption.
  l->SetWidth(4);
  EXPECT_EQ("", l->ShownText());
  EXPECT_EQ(caption + " - Eerste dag", l->ShownHint());
  // Widening shows it whole again.
  l->SetWidth(600);
  EXPECT_EQ(caption, l->ShownText());
  EXPECT_EQ("Eerste dag", l->ShownHint());
  f->Free();
}

TEST(AbbreviatedCaptions, TabSheetsCutOnlyUnderAMaximumTabWidth) {
  auto *f = TCustomForm::Create<TForm>(Application);
  auto *pc = new TvizcxPageControl(f);
  pc->SetParent(f);
  auto *page = new TvizcxTabSheet(f);
  page->SetPageControl(pc);
  page->SetCaption("Personeelsgegevens en contracten");
  EXPECT_EQ("Personeelsgegevens en contracten", page->ShownText());
  pc->SetTabWidth(100);
  pc->SetMaxTabWidth(60);
  EXPECT_EQ(60, pc->TabWidth());
  EXPECT_LE(TextWidthIn(page, page->ShownText()), 60);
  EXPECT_TRUE(page->Abbreviated());
  pc->SetTabWidth(150);
  EXPECT_EQ(60, pc->TabWidth());
  pc->SetMaxTabWidth(0);
  pc->SetTabWidth(150);
  EXPECT_EQ(150, pc->TabWidth());
  EXPECT_EQ("Personeelsgegevens en contracten", page->ShownText());
  f->Free();
}

TEST(AbbreviatedCaptions, WarnedFlagFollowsTheCaptionText) {
  auto *f = TCustomForm::Create<TForm>(Application);
  auto *b = new TvizcxButton(f);
  b->SetParent(f);
  b->SetBounds(0, 0, 30, 25);
  b->SetCaption("Berekenen");
  EXPECT_TRUE(b->Warned());
  b->SetCaption("Berekenen");
  EXPECT_TRUE(b->Warned());
  b->SetWidth(400);
  b->SetCaption("OK");
  EXPECT_FALSE(b->Warned());
  f->Free();
}
