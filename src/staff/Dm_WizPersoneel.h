#pragma once
// TdmWizPersoneel: runs the new-employee wizard (ten numbered pages) and the edit wizard (four)
// on a staff data module. The insert wizard makes a data module of its own and frees it at the
// end; the edit wizard works on the module it is given and never frees it.

#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"

class TdmPersoneelsRegistratie;
class TvizWizard;

class TdmWizPersoneel : public TDMQuorvanel {
  TL_CLASS(TdmWizPersoneel, TDMQuorvanel)
public:
  explicit TdmWizPersoneel(TComponent *owner = nullptr);
  ~TdmWizPersoneel() override;

  TvizWizard *wizInsertPersoneel = nullptr, *wizEditPersoneel = nullptr;
  TdmPersoneelsRegistratie *PersoneelsRegistratie = nullptr;
  int NewRelationId = -1;
  bool Restarting = false;
  bool WageYearClosed = false;
  std::vector<int> ParentOrgUnits;

  // Runs the insert wizard; true when it was finished.
  bool ExecuteInsert();
  // Runs the edit wizard on the caller's module (loaded with the employee); true when finished.
  bool ExecuteEdit(TdmPersoneelsRegistratie *module);

  void wizInsertPersoneelExecute(TvizWizard *Wizard, bool Restarting, bool &Allow);
  void wizEditPersoneelExecute(TvizWizard *Wizard, bool Restarting, bool &Allow);
  void wizInsertPersoneelAfterFinish(TvizWizard *Wizard);
  void wizEditPersoneelAfterFinish(TvizWizard *Wizard);
  void wizInsertPersoneelCancel(TvizWizard *Wizard, bool Restarting, bool &Allow);
  void wizEditPersoneelCancel(TvizWizard *Wizard, bool Restarting, bool &Allow);

  // The French pre-hiring declaration belongs to the French payroll; until it is built the user
  // is told so instead.
  void ShowDpaeWindow();

private:
  bool FOwnsModule = false;
  bool FInsertStored = false;
  void FreeOwnModule();
};
