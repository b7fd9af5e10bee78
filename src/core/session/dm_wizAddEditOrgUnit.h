#pragma once
// Organisation units and row filters: the rule by which lists are limited to the logged-on
// user's units, the tickable unit list of the add and edit windows with its writes to
// TBL_ROWFILTER, the tree walk to a unit's ancestors, the choice of a unit's parent and the two
// clean-ups of TBL_ROWFILTER.

#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"
#include "platform/rtl/SysUtils.h"

// A refused change of the unit tree; the message is the one to show. Nothing was changed.
TL_DECLARE_EXCEPTION(EOrgUnitError, Exception)

namespace OrgUnits {
// The joins that limit the rows of a query whose record key is keyColumn to the records of
// the row definition that have a row filter on a unit the user holds (use with "distinct").
std::string RowFilterJoin(const std::string &keyColumn, int rowDefId, int userCode);
// The same as one condition for a where clause (an exists sub-select), so no row doubles.
std::string RowFilterCondition(const std::string &keyColumn, int rowDefId, int userCode);
// The unit's parent, 0 when it has none or is unknown.
int ParentOf(int unitId);
// The unit's ancestors, nearest first; a damaged tree that loops ends the walk.
std::vector<int> Ancestors(int unitId);
// Gives the unit a new parent (0: none). Refused when the parent is the unit itself or one of
// its descendants (the tree would loop), when it is unknown, or when it is of the same element.
void SetParent(int unitId, int parentId);
} // namespace OrgUnits

struct TOrgUnitListRow {
  bool Selected = false;
  int id = 0;     // OU_EXTID
  int Number = 0; // OU_ID
  std::string Description, Soort;
  int edit = 0;  // 0 none, 1 tie to the record, 2 untie
  int rowid = 0; // RF_ROW_ID of the record's row filter on this unit, 0 when none
  int rf_id = 0;
  int oeid = 0;
  bool useworkordernumbers = false;
};

class TdmwizAddEditOrgUnit : public TDMQuorvanel {
  TL_CLASS(TdmwizAddEditOrgUnit, TDMQuorvanel)
public:
  explicit TdmwizAddEditOrgUnit(TComponent *owner = nullptr);

  int RowId() const { return FRowId; }
  int RowDefId() const { return FRowDefId; }
  void SetRowId(int rowId);
  void SetRowDefId(int rowDefId);
  bool ApplyMarks = false;
  bool SelectParents = true;
  bool ChangesPending = true;
  // The user whose units are listed; the session's user unless set.
  int UserCode() const;
  void SetUserCode(int code) { FUserCode = code; }

  virtual void SaveRowFilterChanges();
  virtual void SaveOrgUnitList();
  virtual void LoadOrgUnitList();
  virtual void ApplyUserOrgUnitsToRow(int rowId, int rowDefId);
  void LoadSelectableOrgUnits();
  void LoadInvoiceOrgUnits();
  void CollectSelected();
  const std::string &SelectedOrgUnits() const { return FSelected; }
  void MarkOrgUnit(int orgUnitId);
  void AddParentOrgUnits(int orgUnitId);
  // The user ticks or unticks a unit of the list (the list's post handlers).
  void Tick(int orgUnitId, bool selected);

  std::vector<TOrgUnitListRow> &List() { return FList; }
  bool ListOpen() const { return FListOpen; }
  std::vector<int> &UnitList() { return FUnitList; }

private:
  TOrgUnitListRow *FindRow(int orgUnitId);
  void Fill(const std::string &extraCondition, bool full);
  int FRowId = -1;
  int FRowDefId = 0;
  int FUserCode = -1;
  bool FListOpen = false;
  std::vector<TOrgUnitListRow> FList;
  std::vector<int> FUnitList;
  std::string FSelected;
};

class TDMOrgUnitUtils {
public:
  static void RemoveOrphanRowFilters();
  static void RemoveDuplicateRowFilters();
};
