#include "relations/Dm_WizRelation.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"

TL_IMPLEMENT_CLASS(TDmWizRelation, TDMQuorvanel)

std::function<bool(TDmWizRelation *, TDmWizRelation::TWizardKind)> TDmWizRelation::ShowPages;

void TDmWizRelation::NewBackend() {
  FBackend = TDMQuorvanel::Make<TDmAddEditRelation>();
}

bool TDmWizRelation::RunInsertWizard() {
  NewBackend();
  FBackend->RelationKind = RelationKind;
  FBackend->PresetKind = PresetKind;
  FBackend->LoadRelation(-1);
  FBackend->BaseRelationId = BaseRelationId;
  FBackend->Editing = false;
  const bool finished = ShowPages && ShowPages(this, wkInsert);
  if (!finished) {
    FBackend.reset();
    return false;
  }
  return FinishRelation();
}

bool TDmWizRelation::RunEditWizard() {
  NewBackend();
  FBackend->RelationKind = RelationKind;
  FBackend->PresetKind = PresetKind;
  FBackend->LoadRelation(RelationId);
  FBackend->BaseRelationId = BaseRelationId;
  const bool finished = ShowPages && ShowPages(this, wkEdit);
  if (!finished) {
    FBackend.reset();
    return false;
  }
  return FinishRelation();
}

bool TDmWizRelation::FinishRelation() {
  try {
    tl::db::TTransactionScope tx;
    RelationKind = FBackend->RelationKind;
    FBackend->Save();
    RelationId = FBackend->RelationId;
    ProjectRelationId = FBackend->ProjectRelationId;
    tx.Commit();
    LastError.clear();
  } catch (const std::exception &e) {
    LastError = tl::db::TranslateUserMessageVia("De relatie is niet toegevoegd of gewijzigd: ") + e.what();
    tl::db::Tell("", LastError, 2);
    RelationId = -1;
    FBackend.reset();
    return false;
  }
  FBackend.reset();
  return true;
}

bool TDmWizRelation::RunProjectWizard() {
  NewBackend();
  FBackend->RelationKind = RelationKind;
  FBackend->PresetKind = PresetKind;
  FBackend->LoadRelation(RelationId);
  FBackend->BaseRelationId = BaseRelationId;
  FBackend->ProjectCountry = "1";
  FBackend->LoadProjectAddressFromDebtor();
  FBackend->MakeProject = true;
  const bool finished = ShowPages && ShowPages(this, wkProject);
  if (!finished) {
    FBackend.reset();
    return false;
  }
  return FinishProject();
}

bool TDmWizRelation::FinishProject() {
  if (!FBackend->MakeProject) {
    FBackend.reset();
    return false;
  }
  try {
    tl::db::TTransactionScope tx;
    FBackend->CreateProjectForDebtor();
    ProjectRelationId = FBackend->ProjectRelationId;
    tx.Commit();
    LastError.clear();
  } catch (const std::exception &e) {
    // A project that was not made is said so, not passed over in silence.
    LastError = tl::db::TranslateUserMessageVia("De relatie is niet toegevoegd of gewijzigd: ") + e.what();
    tl::db::Tell("", LastError, 2);
    FBackend.reset();
    return false;
  }
  FBackend.reset();
  return true;
}
