#pragma once
// "Aanpassen periode indeling": the first and last day of the wage (or book) year with the kind
// and number of its periods. The chosen division gives the year's periods through BuildPeriodSet;
// applying it from here is not available yet, and Ok says so without changing anything.

#include <memory>

#include "core/objects/docDate.h"
#include "ui/Frm_Quorvanel.h"

class TDateEdit;
class TRadioGroup;
class TButton;
class TLabel;

class TFrmAanpassenPeriodeIndeling : public TFrmQuorvanel {
  TL_CLASS(TFrmAanpassenPeriodeIndeling, TFrmQuorvanel)
public:
  explicit TFrmAanpassenPeriodeIndeling(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  TLabel *LblEersteDag = nullptr;
  TLabel *LblLaatsteDag = nullptr;
  TDateEdit *Edt_EersteLoondag = nullptr;
  TDateEdit *Edt_LaatsteLoondag = nullptr;
  TRadioGroup *RgPeriodeType = nullptr;
  TRadioGroup *RgAantalPeriodes = nullptr;
  TButton *BtnOk = nullptr;
  TButton *BtnAnnuleren = nullptr;

  // The labels speak of the book year instead of the wage year.
  void SetForBookYear(bool Value);
  // The period scheme of the choice: 0 for 12 months, 3 for 13 and 4 for 14 periods of four weeks.
  int Scheme() const;
  // The Sunday that ends the first four weeks of the chosen year.
  TDateTime SplitDate() const;
  // The periods of the year as chosen in the window.
  std::unique_ptr<TdocDatePeriodSet> Periods() const;

  void FormCreate(TObject *Sender) override;
  void RgPeriodeTypeClick(TObject *Sender);
  void Edt_EersteLoondagExit(TObject *Sender);
  void BtnOkClick(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void SetLabels();
  int FYear = 0;
  bool FBookYear = false;
};
