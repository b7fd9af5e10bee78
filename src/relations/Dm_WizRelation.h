#pragma once
// TDmWizRelation: runs the relation wizards (a new relation, changing a relation, a project for
// an existing debtor). Each run gets its own back end as the wizard's data object; when the
// wizard finishes, the back end writes the relation in one transaction: all of it, or, after a
// failure anywhere, nothing, and the user is told why.

#include <functional>
#include <memory>
#include <string>

#include "db/DM_Quorvanel.h"
#include "relations/Dm_RelationAddEdit.h"

class TDmWizRelation : public TDMQuorvanel {
  TL_CLASS(TDmWizRelation, TDMQuorvanel)
public:
  explicit TDmWizRelation(TComponent *owner = nullptr) : TDMQuorvanel(owner) {}

  enum TWizardKind { wkInsert = 0, wkEdit = 1, wkProject = 2, wkAddress = 3 };

  int RelationKind = 0;
  int RelationId = -1;
  int BaseRelationId = -1;
  int PresetKind = -99;
  int ProjectRelationId = -1;
  // The back end of the running wizard; the pages read and write it.
  TDmAddEditRelation *Backend() const { return FBackend.get(); }
  // The last failure shown to the user, empty after a run that saved.
  std::string LastError;

  // Shows the wizard pages for the running back end; true when the user finished. The windows
  // layer installs it; without it (a program without windows) every run is cancelled.
  static std::function<bool(TDmWizRelation *, TWizardKind)> ShowPages;

  bool RunInsertWizard();
  bool RunEditWizard();
  bool RunProjectWizard();
  // A new address of the relation (OwnerId -1) or a change of one (OwnerId: the relation, with
  // AddressId and AddressKind); afterwards OwnerId holds the address written.
  bool RunNewAddressWizard(int relationId);
  bool RunChangeAddressWizard(int relationId, int addressId, int addressKind);
  int OwnerId = -1;
  int AddressKind = 1;
  std::string UsedAddressKinds;

  // The finish step of the wizards, also for callers that fill the back end themselves.
  bool FinishRelation();
  bool FinishProject();

private:
  bool FinishAddress();
  bool SaveInTransaction(const std::function<void()> &work);
  void NewBackend();
  TDMQuorvanel::Ptr<TDmAddEditRelation> FBackend;
};
