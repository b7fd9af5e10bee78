#include <gtest/gtest.h>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/Frm_LoadData.h"
#include "ui/Frm_Progres.h"

namespace {

TEST(ProgressWindow, StepsTheBarAndShowsTheRunsTitleAndMessages) {
  auto *frm = TForm::Create<TFrm_Progres>(Application);
  EXPECT_EQ(frm->PG->Min(), 0);
  EXPECT_EQ(frm->GetMax(), 100);
  EXPECT_EQ(frm->FormStyle(), fsStayOnTop);
  frm->SetMax(3);
  frm->Show();
  tl::test::ProcessEvents();
  frm->SetTitle("Boeken van de facturen");
  for (int i = 0; i < 2; ++i) frm->StepIt();
  EXPECT_EQ(frm->PG->Position(), 2);
  EXPECT_EQ(frm->Title->Caption(), "Boeken van de facturen");
  frm->ErrMemo->Lines()->Add("Factuur 12 heeft geen regels");
  EXPECT_EQ(frm->ErrMemo->Lines()->Count(), 1);
  frm->ResetPosition();
  EXPECT_EQ(frm->PG->Position(), 0);
  frm->SetStep(2);
  frm->StepIt();
  EXPECT_EQ(frm->PG->Position(), 2);
  // A second run's window beside the first.
  auto *other = TForm::Create<TFrm_Progres>(Application);
  EXPECT_EQ(other->PG->Position(), 0);
  other->Free();
  frm->Free();
}

TEST(ProgressWindow, TheHiddenImageClosesTheWindow) {
  auto *frm = TForm::Create<TFrm_Progres>(Application);
  frm->Show();
  tl::test::ProcessEvents();
  ASSERT_TRUE(frm->Visible());
  frm->imgClose->SetVisible(true); // as the user finds it in the corner
  tl::test::Click(frm->imgClose);
  EXPECT_FALSE(frm->Visible());
  frm->Free();
}

class LoadData : public ::testing::Test {
protected:
  void TearDown() override { CloseLoadDataForm(); }
  tl::test::ManualClock clock;
};

TEST_F(LoadData, WrapsTheTextAtFortyCharactersAndSizesTheWindow) {
  struct Case {
    std::string Text;
    int Lines;
    int Height;
  } cases[] = {
      {"Even geduld", 0, 105},
      {std::string(40, 'x'), 0, 105},
      // 100 characters in words of nine letters: two cut lines.
      {"aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg hhhhhhhhh iiiiiiiii jjjjjjjjj", 2, 120},
      // No blank at all: cut after the 40th character, and the wrapping ends.
      {std::string(85, 'y'), 2, 120},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Text);
    TFrmLoadData *frm = ShowLoadDataForm("Laden", c.Text);
    EXPECT_TRUE(frm->Visible());
    EXPECT_EQ(frm->Height(), c.Height);
    const std::string &ex = frm->Explanation();
    int cuts = 0;
    for (size_t p = ex.find("<br>"); p != std::string::npos; p = ex.find("<br>", p + 1)) ++cuts;
    EXPECT_EQ(cuts, c.Lines);
    // Nothing of the text is lost by the wrapping.
    std::string joined;
    for (size_t p = 0; p < ex.size();) {
      if (ex.compare(p, 12, "<IND x=\"40\">") == 0) p += 12;
      else if (ex.compare(p, 4, "<br>") == 0) p += 4;
      else joined += ex[p++];
    }
    EXPECT_EQ(joined, c.Text);
    EXPECT_EQ(frm->TitleHtml(), "<IND x=\"20\"><b>Laden</b>");
  }
}

TEST_F(LoadData, ASecondCallReusesTheSharedWindow) {
  TFrmLoadData *first = ShowLoadDataForm("Relaties", "Bezig met het ophalen van de relaties");
  TFrmLoadData *second = ShowLoadDataForm("Contracten", "Bezig");
  EXPECT_EQ(first, second);
  EXPECT_NE(second->pnlExplain->HTMLText().find("Contracten"), std::string::npos);
  EXPECT_EQ(second->pnlExplain->HTMLText().find("Relaties"), std::string::npos);
  CloseLoadDataForm();
  EXPECT_EQ(LoadDataForm(), nullptr);
  CloseLoadDataForm(); // without a shared window: nothing
}

TEST_F(LoadData, TheClockTurnsWithItsTimerAndWraps) {
  TFrmLoadData *frm = ShowLoadDataForm("Laden", "Even geduld");
  EXPECT_EQ(frm->ClockFrame(), 0);
  clock.Advance(150 * 4);
  EXPECT_EQ(frm->ClockFrame(), 4);
  frm->StepIt(1); // on the last frame: back to the first
  EXPECT_EQ(frm->ClockFrame(), 0);
  frm->SetTimerEnabled(false);
  clock.Advance(150 * 3);
  EXPECT_EQ(frm->ClockFrame(), 0);
  frm->StepIt(3);
  frm->ResetClock();
  EXPECT_EQ(frm->ClockFrame(), 0);
}

TEST_F(LoadData, EscapeAsksToAbortAndKeysAreSwallowed) {
  TFrmLoadData *frm = ShowLoadDataForm("Laden", "Even geduld");
  tl::test::ProcessEvents();
  EXPECT_FALSE(frm->AbortRequested());
  tl::test::PressKey(frm, 'A');
  EXPECT_FALSE(frm->AbortRequested());
  tl::test::PressKey(frm, VK_ESCAPE);
  EXPECT_TRUE(frm->AbortRequested());
  EXPECT_TRUE(frm->Visible());
}

TEST_F(LoadData, HidingTheClockLetsTheTextFillTheWindow) {
  TFrmLoadData *frm = ShowLoadDataForm("Laden", "Even geduld");
  const int width = frm->pnlExplain->Width();
  frm->SetShowClock(false);
  EXPECT_EQ(frm->pnlExplain->Align(), alClient);
  EXPECT_FALSE(frm->imgClock->Visible());
  frm->SetShowClock(true);
  EXPECT_EQ(frm->pnlExplain->Align(), alLeft);
  EXPECT_EQ(frm->pnlExplain->Width(), width);
}

} // namespace
