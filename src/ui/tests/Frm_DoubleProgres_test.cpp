#include <gtest/gtest.h>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_DoubleProgres.h"

namespace {

TEST(DoubleProgress, StepsBothBarsAndStartsAgainPastTheMaximum) {
  auto *frm = TForm::Create<TFrmDoubleProgres>(Application);
  EXPECT_EQ(frm->Caption(), "Voortgang");
  EXPECT_EQ(frm->ClientWidth(), 323);
  EXPECT_EQ(frm->PG->Min(), 0);
  EXPECT_EQ(frm->PG->Step(), 1);
  EXPECT_EQ(frm->PG2->Step(), 1);
  frm->SetMainMax(3);
  frm->Show();
  // Three items of two sub-steps each.
  for (int item = 0; item < 3; ++item) {
    frm->SetTitle("Werknemer " + std::to_string(item + 1));
    frm->SetDetailMax(2);
    frm->StepDetail();
    frm->StepDetail();
    EXPECT_EQ(frm->PG2->Position(), 2);
    frm->StepMain();
    frm->ResetDetail();
    EXPECT_EQ(frm->PG2->Position(), 0);
  }
  EXPECT_EQ(frm->PG->Position(), 3);
  EXPECT_EQ(frm->Title->Caption(), "Werknemer 3");
  frm->StepMain();
  EXPECT_EQ(frm->PG->Position(), 1);
  frm->SetMainMin(0);
  frm->SetMainStep(2);
  frm->StepMain();
  EXPECT_EQ(frm->PG->Position(), 3);
  // The close picture hides the window; the run may still call it until it frees it.
  tl::test::Click(frm->Image1);
  EXPECT_FALSE(frm->Visible());
  frm->StepDetail();
  frm->SetTitle("na sluiten");
  EXPECT_EQ(frm->Title->Caption(), "na sluiten");
  frm->Free();
}

// The planning run as the window sees it.
struct FakeRun : IPlanWizardRun {
  std::function<void(const std::string &)> Handler;
  int Stops = 0;
  void SetOnProgressText(std::function<void(const std::string &)> h) override { Handler = std::move(h); }
  void RequestStop() override { ++Stops; }
};

TEST(PlanningRunProgress, ShowsTheRunsTextStopsItAndCannotBeClosed) {
  FakeRun run;
  PlanWizardRun = &run;
  auto *frm = TForm::Create<TFrmVoortgang>(Application);
  EXPECT_EQ(frm->Caption(), "Voortgang");
  EXPECT_EQ(frm->FormStyle(), fsStayOnTop);
  EXPECT_EQ(frm->BitBtn1->Caption(), "stop");
  frm->Show();
  ASSERT_TRUE(run.Handler);
  run.Handler("Project : 000012 :  Handeling : 0003 wordt verwerkt");
  EXPECT_EQ(frm->Lbl_Progress->Caption(), "Project : 000012 :  Handeling : 0003 wordt verwerkt");
  tl::test::Click(frm->BitBtn1);
  EXPECT_EQ(run.Stops, 1);
  frm->Close();
  EXPECT_TRUE(frm->Visible());
  frm->Free();
  // The run no longer calls the freed window.
  EXPECT_FALSE(run.Handler);
  PlanWizardRun = nullptr;
}

} // namespace
