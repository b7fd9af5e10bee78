#pragma once
// TdmOpenDataModules: creates and opens, once per run, the shared modules of the older payroll
// that the hour registration, the rosters, the staff registration and the salary windows read:
// options, buildings, the code tables and period layout, the general code tables, the wage tax
// tables and the employer. The modules it creates are its own; it frees them when the main
// window ends the program.

#include "db/DM_Quorvanel.h"

class TDmOpties;

extern bool NewYearOption, EndOfYearOption, CalculateLastPeriodOption, LastPeriodCalculated;

class TdmOpenDataModules : public TDMQuorvanel {
  TL_CLASS(TdmOpenDataModules, TDMQuorvanel)
public:
  explicit TdmOpenDataModules(TComponent *owner = nullptr);
  ~TdmOpenDataModules() override;

  void LoadOptionFlags();
  // Tells the user that the last wage round is calculated when no employee waits to be
  // calculated again; blocks nothing.
  void CheckLastWageRound();
  TDmOpties *DmOpties = nullptr;

private:
  void Open();
};

// The process-wide opener; nullptr until a window needs it.
extern TdmOpenDataModules *dmOpenDataModules;
// Creates the opener when it is absent (owned by the caller, the application as a rule).
TdmOpenDataModules *EnsureOpenDataModules(TComponent *owner);
