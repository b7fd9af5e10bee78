#pragma once
// Administration-wide facts: the options row of TBL_QUORVANEL and the consolidation settings.

#include <string>

#include "db/DM_Quorvanel.h"

class TDmOpties : public TDMQuorvanel {
  TL_CLASS(TDmOpties, TDMQuorvanel)
public:
  explicit TDmOpties(TComponent *owner = nullptr);
  // Writes back only what was changed through this object, so values another user stored
  // meanwhile are not overwritten with the ones read at creation.
  ~TDmOpties() override;

  void LoadOptions();
  void SaveOptions();
  bool PayslipFlag(int bit) const { return bit >= 1 && bit <= 22 && bit != 15 && ((FPayslipOptions >> bit) & 1); }
  const std::string &GetTelebankPad() const { return FTelebankPad; }
  void SetTelebankPad(const std::string &p);
  int GetPayslipModel() const { return FPayslipModel; }
  void SetPayslipModel(int m);
  bool GetEindejaar() const { return FEindejaar; }
  bool GetNieuwjaar() const { return FNieuwjaar; }
  bool GetBerLPeriode() const { return FBerLPeriode; }
  bool EuroAmounts() const { return FEuro; }
  static double GuilderRate() { return 2.20371; }
  // The program-wide currency text.
  void SetCurrencyString();
  static void ClearCurrencyString();
  static const std::string &CurrencyString();

  int GetBonusHourOptions() { return ReadInt("QV_BONUSUREN_OPTIES"); }
  void SetBonusHourOptions(int v) { WriteInt("QV_BONUSUREN_OPTIES", v); }
  int GetHolidayHourOptions() { return ReadInt("QV_VSUREN_OPTIES"); }
  void SetHolidayHourOptions(int v) { WriteInt("QV_VSUREN_OPTIES", v); }
  int GetEmployerOptions1() { return ReadInt("QV_WG_OPTIES_1"); }
  void SetEmployerOptions1(int v) { WriteInt("QV_WG_OPTIES_1", v); }

private:
  int ReadInt(const char *column);
  void WriteInt(const char *column, int value);
  int FPayslipOptions = 0;
  int FPayslipModel = 0;
  std::string FTelebankPad, FTelebankFile;
  bool FEuro = true, FNieuwjaar = false, FEindejaar = false, FBerLPeriode = false;
  bool FModelChanged = false, FPadChanged = false;
};

class TdmGlobalDBSettings : public TDMQuorvanel {
  TL_CLASS(TdmGlobalDBSettings, TDMQuorvanel)
public:
  explicit TdmGlobalDBSettings(TComponent *owner = nullptr);
  bool UseConsolidation = false;
  int MaxRelationDigits = -1;
  int LocalDbNumber = -1;
  // The messages about settings that were refused (also shown to the user).
  std::string Messages;
};

TdmGlobalDBSettings &GlobalDBSettings();
void ReleaseGlobalDBSettings();
