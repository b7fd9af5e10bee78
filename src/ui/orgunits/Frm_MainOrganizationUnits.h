#pragma once
// The module window of the organisation units: every unit with its element and parent, new
// and edited units through the unit wizards, units deleted that no record uses, and the
// organisation elements window.

#include <vector>

#include "ui/Frm_QuorvanelHoofdModule.h"
#include "core/session/Dm_wizOrganizationUnits.h"

class TStringGrid;

class TfrmMainOrganizationUnits : public TfrmQuorvanelHoofdModule {
  TL_CLASS(TfrmMainOrganizationUnits, TfrmQuorvanelHoofdModule)
public:
  explicit TfrmMainOrganizationUnits(TComponent *AOwner) : TfrmQuorvanelHoofdModule(AOwner) {}

  TStringGrid *grdUnits = nullptr;
  TAction *actOrganizationElements = nullptr;

  void FormCreate(TObject *Sender) override;
  void LoadList();
  // The unit of the focused row, 0 when none.
  int FocusedUnit() const;
  const std::vector<OrgUnits::TUnitListRow> &Rows() const { return FRows; }

  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;
  void DeleteOrgUnit();
  void actOrganizationElementsExecute(TObject *Sender);

protected:
  void BindComponents() override;

private:
  std::vector<OrgUnits::TUnitListRow> FRows;
};
