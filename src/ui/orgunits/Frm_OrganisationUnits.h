#pragma once
// The organisation-unit chooser that other windows embed (or show as a picker): the user's
// units with a tick for each unit the record is tied to. Ticking a unit ticks its ancestors
// in the list as well; the ticks are written when the owner moves to another record or
// definition, or calls SaveChanges.

#include <utility>
#include <vector>

#include "core/session/dm_wizAddEditOrgUnit.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_Quorvanel.h"

class TStringGrid;

class TFrmOrganisationUnits : public TFrmQuorvanel {
  TL_CLASS(TFrmOrganisationUnits, TFrmQuorvanel)
public:
  explicit TFrmOrganisationUnits(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  TStringGrid *grdUnits = nullptr;
  TPanel *pnlOkCancel = nullptr;
  TButton *btnOk = nullptr, *btnCancel = nullptr;

  // One row of the list: the fields of the units' list, with the unit's element as orgkind.
  struct TRow {
    bool Selected = false;
    int id = 0;     // OU_EXTID
    int Number = 0; // OU_ID
    std::string Description, Soort;
    int edit = 0;
    int rowid = 0;
    bool rowidEmpty = true;
    int rf_id = 0;
    int orgkind = 0;
    bool UseWorkOrderNumbers = false;
  };

  int RowId() const { return FRowId; }
  int RowDefinition() const { return FRowDefinition; }
  bool ApplyMarks = false;
  bool SelectParents = true;
  bool LoadWithoutRow = false;
  // The user whose units are listed; the session's unless set.
  int UserCode = -1;

  void SetRowId(int rowId);
  void SetRowDefinition(int rowDefinition);
  // Writes the pending ticks and unticks.
  void SaveChanges();
  // A user's tick or untick of the row (list index).
  void SetTick(int index, bool selected);
  // The picker of the work-order numbering: only units that number work orders, no ticks.
  void ShowOnlyWorkOrderUnits();
  const std::vector<TRow> &Rows() const { return FShown; }
  // The focused row, nullptr when none.
  const TRow *Focused() const;

protected:
  void BindComponents() override;

private:
  void Load();
  void ShowRows();
  bool ListOpen() const { return FOpen; }
  int FRowId = -1;
  int FRowDefinition = 0;
  bool FOpen = false;
  bool FOnlyWorkOrders = false;
  std::vector<TRow> FRows;
  std::vector<TRow> FShown;
  std::pair<int, int> FLastClicked{-1, -1};
};
