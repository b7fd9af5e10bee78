#pragma once
// TDM_Belasting: the wage tax and premium tables of the older wage run. Every post of a premium
// row writes a line to the database log.

#include "db/DM_Quorvanel.h"

class TDM_Belasting : public TDMQuorvanel {
  TL_CLASS(TDM_Belasting, TDMQuorvanel)
public:
  explicit TDM_Belasting(TComponent *owner = nullptr);
  ~TDM_Belasting() override;

  TUniQvTable *Tbl_Belasting_Loonbelasting = nullptr, *Tbl_Belasting_LoonheffingSub = nullptr,
              *Tbl_Belasting_Percentages = nullptr, *Tbl_Belasting_Tariefgroepen = nullptr,
              *tblBerekeningPremiesTemplates = nullptr, *Tbl_Berekening_Premie = nullptr, *Tbl_PremieDesc = nullptr;
  TUniQvQuery *qryEducationDeduction = nullptr;

  // The premium descriptions and rows open only for administration years from 2000 on.
  void OpenAll();
  void CloseAll();

private:
  void AddFields();
};

extern TDM_Belasting *DM_Belasting;
