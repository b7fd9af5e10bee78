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
  // Writes the values changed through this object since the last save; the payslip flags bit
  // by bit, so flags another window changed meanwhile stay as that window left them.
  void SaveOptions();
  // Payslip flags: bits 1 to 14 and 16 to 22 of the payslip option set; bits 0 and 15 are not
  // used and read as off, and setting them is ignored.
  bool PayslipFlag(int bit) const { return UsedPayslipBit(bit) && ((FPayslipOptions >> bit) & 1); }
  void SetPayslipFlag(int bit, bool on);
  static bool UsedPayslipBit(int bit) { return bit >= 1 && bit <= 22 && bit != 15; }
  const std::string &GetTelebankPad() const { return FTelebankPad; }
  void SetTelebankPad(const std::string &p);
  const std::string &GetTelebankFile() const { return FTelebankFile; }
  void SetTelebankFile(const std::string &f);
  int GetPayslipModel() const { return FPayslipModel; }
  void SetPayslipModel(int m);
  bool GetEindejaar() const { return FEindejaar; }
  bool GetNieuwjaar() const { return FNieuwjaar; }
  bool GetBerLPeriode() const { return FBerLPeriode; }
  bool EuroAmounts() const { return FEuro; }
  // Switches between euro and guilder amounts; the currency text follows at once.
  void SetEuroAmounts(bool euro);
  static double GuilderRate() { return 2.20371; }
  // The program-wide currency text.
  void SetCurrencyString();
  static void ClearCurrencyString();
  static const std::string &CurrencyString();
  // Whether the last wage period is calculated; false without calculation periods.
  bool LastPeriodCalculated();
  bool LastPeriodChecked() const { return FLastPeriodChecked; }

  // The option bit sets of the hour kinds and the employer, read from and written to the
  // table at once (premium hours are only read).
  int GetBonusHourOptions() { return ReadInt("QV_BONUSUREN_OPTIES"); }
  void SetBonusHourOptions(int v) { WriteInt("QV_BONUSUREN_OPTIES", v); }
  int GetHolidayHourOptions() { return ReadInt("QV_VSUREN_OPTIES"); }
  void SetHolidayHourOptions(int v) { WriteInt("QV_VSUREN_OPTIES", v); }
  int GetSubsidisedHourOptions() { return ReadInt("QV_LHSUBUREN_OPTIES"); }
  void SetSubsidisedHourOptions(int v) { WriteInt("QV_LHSUBUREN_OPTIES", v); }
  int GetSavingHourOptions() { return ReadInt("QV_SPAARUREN_OPTIES"); }
  void SetSavingHourOptions(int v) { WriteInt("QV_SPAARUREN_OPTIES", v); }
  int GetPremiumHourOptions() { return ReadInt("QV_PREMIEUREN_OPTIES"); }
  int GetHourSpecificationOptions() { return ReadInt("QV_SPECIFICATIE_UREN_OPTIES"); }
  void SetHourSpecificationOptions(int v) { WriteInt("QV_SPECIFICATIE_UREN_OPTIES", v); }
  int GetEmployerOptions1() { return ReadInt("QV_WG_OPTIES_1"); }
  void SetEmployerOptions1(int v) { WriteInt("QV_WG_OPTIES_1", v); }
  int GetWeightedDayHourOptions() { return ReadInt("QV_GEWDAGUREN_OPTIES"); }
  void SetWeightedDayHourOptions(int v) { WriteInt("QV_GEWDAGUREN_OPTIES", v); }

private:
  int ReadInt(const char *column);
  void WriteInt(const char *column, int value);
  int FPayslipOptions = 0;
  int FPayslipSetMask = 0, FPayslipClearMask = 0; // bits changed through this object
  int FPayslipModel = 0;
  std::string FTelebankPad, FTelebankFile;
  bool FEuro = true, FNieuwjaar = false, FEindejaar = false, FBerLPeriode = false;
  bool FModelChanged = false, FPadChanged = false, FFileChanged = false, FEuroChanged = false;
  bool FLastPeriodChecked = false;
  // The columns as read or last stored: a change is written only over these.
  int FPayslipOptionsRead = 0, FPayslipModelRead = 0;
  std::string FTelebankPadRead, FTelebankFileRead, FEuroRead;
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
