#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/controls/vizTbaProgressDialog.h"

namespace {

TEST(TbaProgressDialog, WindowLivesWhileVisibleAndStartsAtTheStoredProgress) {
  TvizTbaProgressDialog dlg(nullptr);
  EXPECT_FALSE(dlg.Visible());
  EXPECT_EQ(dlg.Max(), 100);
  EXPECT_EQ(dlg.Step(), 10);
  EXPECT_EQ(dlg.Position(), poScreenCenter);
  EXPECT_EQ(dlg.Width(), 500);
  EXPECT_TRUE(dlg.StayOnTop());
  EXPECT_EQ(dlg.Cursor(), crHourGlass);
  EXPECT_FALSE(dlg.HTMLText()->Show());
  // Progress while invisible is only stored.
  dlg.SetProgress(40);
  dlg.SetColor(clRed); // no window yet: nothing to colour
  dlg.SetCaption("Aanmaningen");
  dlg.SetMax(200);
  dlg.HTMLText()->SetHtml("<FONT size=\"12\"><B><IND x=\"20\">Genereren van aanmaningen</IND></B></FONT>");
  dlg.Show();
  ASSERT_TRUE(dlg.Visible());
  TProgressForm *f = dlg.Form();
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(f->Caption(), "Aanmaningen");
  EXPECT_EQ(f->Bar->Position(), 40);
  EXPECT_EQ(f->Bar->Max(), 200);
  EXPECT_EQ(f->Width(), 500);
  EXPECT_EQ(f->FormStyle(), fsStayOnTop);
  EXPECT_NE(f->Color(), clRed);
  EXPECT_TRUE(f->pnlText->Visible());
  EXPECT_EQ(f->pnlText->PlainText(), "Genereren van aanmaningen");
  int oneLine = f->ClientHeight();
  // A changed text shows from the next step on, and the window grows with it.
  dlg.HTMLText()->SetHtml("regel 1<br>regel 2");
  dlg.SetProgress(60);
  EXPECT_EQ(f->Bar->Position(), 60);
  EXPECT_GT(f->ClientHeight(), oneLine);
  dlg.SetColor(clRed);
  EXPECT_EQ(f->Color(), clRed);
  // An empty text hides the panel at the next copy.
  dlg.HTMLText()->SetHtml("");
  EXPECT_FALSE(dlg.HTMLText()->Show());
  dlg.SetProgress(70);
  EXPECT_FALSE(f->pnlText->Visible());
  dlg.Close();
  EXPECT_FALSE(dlg.Visible());
  EXPECT_EQ(dlg.Form(), nullptr);
  // Shown again: a new window at the last progress.
  dlg.Show();
  EXPECT_EQ(dlg.Form()->Bar->Position(), 70);
  dlg.Close();
}

TEST(TbaProgressDialog, AutorunMovesBackAndForthOneStepASecond) {
  tl::test::ManualClock clock;
  TvizTbaProgressDialog dlg(nullptr);
  dlg.SetAutorun(true);
  dlg.SetProgress(55);
  dlg.Show();
  EXPECT_EQ(dlg.Progress(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 13; ++i) {
    clock.Advance(1000);
    seen.push_back(dlg.Progress());
  }
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 90, 80, 70}));
  EXPECT_EQ(dlg.Form()->Bar->Position(), 70);
  dlg.Close();
  clock.Advance(5000);
  EXPECT_EQ(dlg.Progress(), 70);
}

TEST(TbaProgressDialog, DesignedPositionPlacesTheWindow) {
  TvizTbaProgressDialog dlg(nullptr);
  dlg.SetPosition(poDesigned);
  dlg.SetLeft(33);
  dlg.SetTop(44);
  dlg.SetStayOnTop(false);
  dlg.Show();
  EXPECT_EQ(dlg.Form()->Left(), 33);
  EXPECT_EQ(dlg.Form()->Top(), 44);
  EXPECT_EQ(dlg.Form()->FormStyle(), fsNormal);
}

} // namespace
