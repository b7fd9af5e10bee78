#pragma once
// The two small dialogs of the hour screens: the period unit ("Periode Instelling": the unit in
// which the hour screens step through the year, shared by all of them) and the input unit
// ("Selectie tijdseenheden": the minutes by which a block is entered).

#include "ui/Frm_Quorvanel.h"

class TRadioButton;
class TButton;
class TGroupBox;

class TPeriodeInstelling : public TFrmQuorvanel {
  TL_CLASS(TPeriodeInstelling, TFrmQuorvanel)
public:
  explicit TPeriodeInstelling(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TGroupBox *GroupBox1 = nullptr;
  TRadioButton *Rdo_Dag_Scherm = nullptr, *Rdo_Week_Scherm = nullptr, *Rdo_4weken_Scherm = nullptr,
               *Rdo_Maand_Scherm = nullptr, *Rdo_Kwartaal_Scherm = nullptr, *Rdo_HalfJaar_SCherm = nullptr,
               *Rdo_Jaar_Scherm = nullptr;
  TButton *btnOk = nullptr, *btnCancel = nullptr;
  int ChosenUnit = 0;
  bool Confirmed = false;
  void FormCreate(TObject *Sender) override;
  void RadioClick(TObject *Sender);
  void btnOkClick(TObject *Sender);
  void btnCancelClick(TObject *Sender);

protected:
  void BindComponents() override;
};

class TFrm_TijdeenheidSel : public TFrmQuorvanel {
  TL_CLASS(TFrm_TijdeenheidSel, TFrmQuorvanel)
public:
  explicit TFrm_TijdeenheidSel(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TGroupBox *TijdsEenheden = nullptr;
  TRadioButton *Rdo_Min1 = nullptr, *Rdo_Min5 = nullptr, *Rdo_Kwart = nullptr, *Rdo_Half = nullptr,
               *Rdo_Min10 = nullptr, *Rdo_uur = nullptr;
  TButton *btnOk = nullptr, *btnCancel = nullptr;
  // The buttons in the order of the group box.
  std::vector<TRadioButton *> Buttons() const;

protected:
  void BindComponents() override;
};

// "Automatisch vullen": the days, the hours and the start time of a quick fill.
class TEdit;
class TLabel;
class TFrm_AutomatischVullen : public TFrmQuorvanel {
  TL_CLASS(TFrm_AutomatischVullen, TFrmQuorvanel)
public:
  explicit TFrm_AutomatischVullen(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TLabel *lblDagen = nullptr, *lblUren = nullptr, *lblStart = nullptr;
  TEdit *edtDagen = nullptr, *edtUren = nullptr, *edtStart = nullptr;
  TButton *btnOk = nullptr, *btnCancel = nullptr;

protected:
  void BindComponents() override;
};

// The quick-fill dialog: false when cancelled or not filled with numbers (days above 0, hours
// above 0, a start time h:mm).
bool AskQuickFill(TComponent *Owner, int &Days, double &Hours, int &StartMinute);

// The period-unit dialog: true when the user chose a unit with "Ok" (it is then the shared unit).
bool ChoosePeriodUnit();
// The input-unit dialog over the current minutes: the chosen minutes, or the current ones.
int ChooseInputUnit(TComponent *Owner, int Current);
