#include "relations/Dm_WizRelation.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/rtl/SysUtils.h"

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

bool TDmWizRelation::SaveInTransaction(const std::function<void()> &work) {
  // One transaction for everything the wizard made; a failure anywhere takes it all back and
  // is said, never passed over in silence.
  bool saved = true;
  try {
    tl::db::TTransactionScope tx;
    work();
    tx.Commit();
    LastError.clear();
  } catch (const std::exception &e) {
    LastError = tl::db::TranslateUserMessageVia("De relatie is niet toegevoegd of gewijzigd: ") + e.what();
    tl::db::Tell("", LastError, 2);
    saved = false;
  }
  FBackend.reset();
  return saved;
}

bool TDmWizRelation::FinishRelation() {
  const bool saved = SaveInTransaction([this] {
    RelationKind = FBackend->RelationKind;
    FBackend->Save();
    RelationId = FBackend->RelationId;
    ProjectRelationId = FBackend->ProjectRelationId;
  });
  if (!saved)
    RelationId = -1;
  return saved;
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
  return SaveInTransaction([this] {
    FBackend->CreateProjectForDebtor();
    ProjectRelationId = FBackend->ProjectRelationId;
  });
}

bool TDmWizRelation::RunNewAddressWizard(int relationId) {
  RelationId = relationId;
  OwnerId = -1;
  NewBackend();
  FBackend->UsedAddressKinds = UsedAddressKinds;
  FBackend->RelationKind = RelationKind;
  FBackend->SetRelationId(relationId);
  FBackend->AddressWizardMode = true;
  FBackend->Editing = false;
  FBackend->AddressKind = 0;
  FBackend->Street = FBackend->HouseNumber = FBackend->ZipCode = FBackend->City = "";
  return FinishAddress();
}

bool TDmWizRelation::RunChangeAddressWizard(int relationId, int addressId, int addressKind) {
  RelationId = relationId;
  NewBackend();
  // The address may keep its own kind.
  std::string used;
  for (const std::string &k : SplitString(UsedAddressKinds, ","))
    if (k != std::to_string(addressKind))
      used += (used.empty() ? "" : ",") + k;
  FBackend->UsedAddressKinds = used;
  FBackend->RelationKind = RelationKind;
  FBackend->SetRelationId(relationId);
  FBackend->AddressWizardMode = true;
  FBackend->AddressKind = addressKind;
  FBackend->LoadAddress(relationId);
  FBackend->AddressId = addressId;
  FBackend->LinkAddressId = addressId;
  // LoadAddress read the owner's address of that kind; the one chosen is read by its id.
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select * from TBL_ADR_CITY where AW_ID = :ID", {{"ID", addressId}});
  if (!q->Eof()) {
    FBackend->Street = q->FieldByName("AW_STREET")->AsString();
    FBackend->HouseNumber = q->FieldByName("AW_HOUSENUMBER")->AsString();
    FBackend->NumberSuffix = q->FieldByName("AW_HOUSE_NUMBER_SUFFIX")->AsString();
    FBackend->ZipCode = q->FieldByName("AW_ZIPCODE")->AsString();
    FBackend->City = q->FieldByName("AW_CITY")->AsString();
    FBackend->Attention = q->FieldByName("AW_TAV")->AsString();
    FBackend->CountryId = q->FieldByName("AW_COUNTRY")->AsInteger();
  }
  return FinishAddress();
}

bool TDmWizRelation::FinishAddress() {
  const bool finished = ShowPages && ShowPages(this, wkAddress);
  if (!finished) {
    FBackend.reset();
    return false;
  }
  return SaveInTransaction([this] {
    AddressKind = FBackend->AddressKind;
    FBackend->SaveAddress();
    OwnerId = FBackend->Editing ? FBackend->AddressId : FBackend->NewAddressId;
  });
}
