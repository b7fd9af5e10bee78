#include "hours/Frm_PeriodeInstelling.h"

#include "hours/HourPeriods.h"
#include <cstdio>

#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"

TL_IMPLEMENT_FORM(TPeriodeInstelling, TFrmQuorvanel)
TL_FORM_RESOURCE(TPeriodeInstelling, Frm_PeriodeInstelling)
TL_PUBLISHED(TPeriodeInstelling) {
  P.Method<TNotifyEvent>("RadioClick", &TPeriodeInstelling::RadioClick);
  P.Method<TNotifyEvent>("btnOkClick", &TPeriodeInstelling::btnOkClick);
  P.Method<TNotifyEvent>("btnCancelClick", &TPeriodeInstelling::btnCancelClick);
}
TL_IMPLEMENT_FORM(TFrm_TijdeenheidSel, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TFrm_AutomatischVullen, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrm_AutomatischVullen, Frm_AutomatischVullen)
TL_FORM_RESOURCE(TFrm_TijdeenheidSel, Frm_TijdeenheidSel)

void TPeriodeInstelling::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(GroupBox1, "GroupBox1");
  Bind(Rdo_Dag_Scherm, "Rdo_Dag_Scherm");
  Bind(Rdo_Week_Scherm, "Rdo_Week_Scherm");
  Bind(Rdo_4weken_Scherm, "Rdo_4weken_Scherm");
  Bind(Rdo_Maand_Scherm, "Rdo_Maand_Scherm");
  Bind(Rdo_Kwartaal_Scherm, "Rdo_Kwartaal_Scherm");
  Bind(Rdo_HalfJaar_SCherm, "Rdo_HalfJaar_SCherm");
  Bind(Rdo_Jaar_Scherm, "Rdo_Jaar_Scherm");
  Bind(btnOk, "btnOk");
  Bind(btnCancel, "btnCancel");
}

void TPeriodeInstelling::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  Confirmed = false;
  ChosenUnit = 0;
  // A unit without a button (two weeks) checks none and chooses none.
  for (TRadioButton *b : {Rdo_Dag_Scherm, Rdo_Week_Scherm, Rdo_4weken_Scherm, Rdo_Maand_Scherm, Rdo_Kwartaal_Scherm,
                          Rdo_HalfJaar_SCherm, Rdo_Jaar_Scherm}) {
    const bool current = b->Tag() == PeriodUnit();
    b->SetChecked(current);
    if (current) ChosenUnit = static_cast<int>(b->Tag());
  }
}

void TPeriodeInstelling::RadioClick(TObject *Sender) {
  if (auto *b = dynamic_cast<TRadioButton *>(Sender)) ChosenUnit = static_cast<int>(b->Tag());
}

void TPeriodeInstelling::btnOkClick(TObject *) {
  if (ChosenUnit > 0) {
    SetPeriodUnit(ChosenUnit);
    Confirmed = true;
  }
  SetModalResult(mrOk);
}

void TPeriodeInstelling::btnCancelClick(TObject *) { SetModalResult(mrCancel); }

void TFrm_TijdeenheidSel::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(TijdsEenheden, "TijdsEenheden");
  Bind(Rdo_Min1, "Rdo_Min1");
  Bind(Rdo_Min5, "Rdo_Min5");
  Bind(Rdo_Kwart, "Rdo_Kwart");
  Bind(Rdo_Half, "Rdo_Half");
  Bind(Rdo_Min10, "Rdo_Min10");
  Bind(Rdo_uur, "Rdo_uur");
  Bind(btnOk, "btnOk");
  Bind(btnCancel, "btnCancel");
}

std::vector<TRadioButton *> TFrm_TijdeenheidSel::Buttons() const {
  return {Rdo_Min1, Rdo_Min5, Rdo_Kwart, Rdo_Half, Rdo_Min10, Rdo_uur};
}

bool ChoosePeriodUnit() {
  auto *dlg = TForm::Create<TPeriodeInstelling>(Application);
  dlg->ShowModal();
  const bool confirmed = dlg->Confirmed;
  dlg->Free();
  return confirmed;
}

int ChooseInputUnit(TComponent *Owner, int Current) {
  auto *dlg = TForm::Create<TFrm_TijdeenheidSel>(Owner);
  bool found = false;
  for (TRadioButton *b : dlg->Buttons()) {
    const bool match = !found && b->Tag() == Current;
    b->SetChecked(match);
    found |= match;
  }
  int result = Current;
  if (dlg->ShowModal() == mrOk)
    for (TRadioButton *b : dlg->Buttons())
      if (b->Checked()) {
        result = static_cast<int>(b->Tag());
        break;
      }
  dlg->Free();
  return result;
}

void TFrm_AutomatischVullen::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(lblDagen, "lblDagen");
  Bind(lblUren, "lblUren");
  Bind(lblStart, "lblStart");
  Bind(edtDagen, "edtDagen");
  Bind(edtUren, "edtUren");
  Bind(edtStart, "edtStart");
  Bind(btnOk, "btnOk");
  Bind(btnCancel, "btnCancel");
}

bool AskQuickFill(TComponent *Owner, int &Days, double &Hours, int &StartMinute) {
  auto *dlg = TForm::Create<TFrm_AutomatischVullen>(Owner);
  const bool ok = dlg->ShowModal() == mrOk;
  std::string hours = dlg->edtUren->Text();
  for (char &c : hours)
    if (c == ',') c = '.';
  int h = 0, m = 0;
  const bool filled = std::sscanf(dlg->edtDagen->Text().c_str(), "%d", &Days) == 1 &&
                      std::sscanf(hours.c_str(), "%lf", &Hours) == 1 &&
                      std::sscanf(dlg->edtStart->Text().c_str(), "%d:%d", &h, &m) >= 1;
  dlg->Free();
  StartMinute = h * 60 + m;
  return ok && filled && Days > 0 && Hours > 0 && StartMinute >= 0 && StartMinute < 1440;
}
