#include "ui/Frm_Progres.h"

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/ResourceBinding.h"

void TFrm_Progres::CreateComponents() {
  tl::ui::LoadFormResources(this);
  tl::ui::BindComponent(this, pnlTop, "pnlTop");
  tl::ui::BindComponent(this, pnlTitle, "pnlTitle");
  tl::ui::BindComponent(this, Title, "Title");
  tl::ui::BindComponent(this, PG, "PG");
  tl::ui::BindComponent(this, ErrMemo, "ErrMemo");
  tl::ui::BindComponent(this, imgClose, "imgClose");
  ErrMemo->SetBorderStyle(bsNone);
  PG->SetMin(0);
  PG->SetStep(1);
}

void TFrm_Progres::imgCloseClick(TObject *) { Close(); }

void TFrm_Progres::SetMax(int value) { PG->SetMax(value); }
void TFrm_Progres::SetMin(int value) { PG->SetMin(value); }
void TFrm_Progres::SetStep(int value) { PG->SetStep(value); }
int TFrm_Progres::GetMax() const { return PG->Max(); }
void TFrm_Progres::StepIt() { PG->StepIt(); }
void TFrm_Progres::ResetPosition() { PG->SetPosition(0); }

void TFrm_Progres::SetTitle(const std::string &text) {
  Title->SetCaption(text);
  Title->Repaint();
}

TL_IMPLEMENT_FORM(TFrm_Progres, TForm)
TL_FORM_RESOURCE(TFrm_Progres, Frm_Progres)
TL_PUBLISHED(TFrm_Progres) { P.Method<TNotifyEvent>("imgCloseClick", &TFrm_Progres::imgCloseClick); }
