#include "ui/Frm_DoubleProgres.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/ResourceBinding.h"

IPlanWizardRun *PlanWizardRun = nullptr;

namespace {
// A step past the maximum starts the bar again from its minimum, as the standard bar does.
void StepBar(TProgressBar *bar) {
  int range = bar->Max() - bar->Min();
  int p = bar->Position() + bar->Step();
  if (range > 0 && p > bar->Max()) p = bar->Min() + (p - bar->Min()) % range;
  bar->SetPosition(p);
}
} // namespace

// ---------------------------------------------------------------- two bars

void TFrmDoubleProgres::CreateComponents() {
  tl::ui::LoadFormResources(this);
  tl::ui::BindComponent(this, Image1, "Image1");
  tl::ui::BindComponent(this, Title, "Title");
  tl::ui::BindComponent(this, PG, "PG");
  tl::ui::BindComponent(this, PG2, "PG2");
  for (TProgressBar *bar : {PG, PG2}) {
    bar->SetMin(0);
    bar->SetStep(1);
  }
}

void TFrmDoubleProgres::SetMainMax(int value) { PG->SetMax(value); }
void TFrmDoubleProgres::SetMainMin(int value) { PG->SetMin(value); }
void TFrmDoubleProgres::SetMainStep(int value) { PG->SetStep(value); }
void TFrmDoubleProgres::SetDetailMax(int value) { PG2->SetMax(value); }
void TFrmDoubleProgres::StepMain() { StepBar(PG); }
void TFrmDoubleProgres::StepDetail() { StepBar(PG2); }
void TFrmDoubleProgres::ResetDetail() { PG2->SetPosition(0); }
void TFrmDoubleProgres::SetTitle(const std::string &text) {
  Title->SetCaption(text);
  Title->Repaint();
}
void TFrmDoubleProgres::Image1Click(TObject *) { Close(); }

// ---------------------------------------------------------------- planning run

void TFrmVoortgang::CreateComponents() {
  tl::ui::LoadFormResources(this);
  tl::ui::BindComponent(this, Lbl_Progress, "Lbl_Progress");
  tl::ui::BindComponent(this, BitBtn1, "BitBtn1");
  FRun = PlanWizardRun;
  if (FRun) FRun->SetOnProgressText([this](const std::string &text) { UpdateProgressText(text); });
}

TFrmVoortgang::~TFrmVoortgang() {
  // The run may outlive the window: it must not call a window that is gone.
  if (FRun && FRun == PlanWizardRun) FRun->SetOnProgressText(nullptr);
}

void TFrmVoortgang::UpdateProgressText(const std::string &text) {
  Lbl_Progress->SetCaption(text);
  Lbl_Progress->Repaint();
}
void TFrmVoortgang::BitBtn1Click(TObject *) {
  if (FRun) FRun->RequestStop();
}
void TFrmVoortgang::FormCloseQuery(TObject *, bool &CanClose) { CanClose = false; }

TL_IMPLEMENT_FORM(TFrmDoubleProgres, TForm)
TL_FORM_RESOURCE(TFrmDoubleProgres, FrmDoubleProgres)
TL_PUBLISHED(TFrmDoubleProgres) { P.Method<TNotifyEvent>("Image1Click", &TFrmDoubleProgres::Image1Click); }

TL_IMPLEMENT_FORM(TFrmVoortgang, TForm)
TL_FORM_RESOURCE(TFrmVoortgang, FrmVoortgang)
TL_PUBLISHED(TFrmVoortgang) {
  P.Method<TNotifyEvent>("BitBtn1Click", &TFrmVoortgang::BitBtn1Click);
  P.Method<TCloseQueryEvent>("FormCloseQuery", &TFrmVoortgang::FormCloseQuery);
}
