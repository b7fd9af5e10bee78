#include "core/session/dm_wizAddEditOrgUnit.h"

#include <algorithm>
#include <set>

#include "core/session/SessionUtils.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"

TL_IMPLEMENT_COMPONENT(TdmwizAddEditOrgUnit, TDMQuorvanel)

using tl::db::ExecWith;
using tl::db::OpenWith;

namespace OrgUnits {

std::string RowFilterJoin(const std::string &keyColumn, int rowDefId, int userCode) {
  return " inner join TBL_ROWFILTER on (RF_ROW_ID = " + keyColumn + ") and (RF_RD_ID = " + IntToStr(rowDefId) +
         ") inner join TBL_ORGUNIT_UNITS on (OU_ID = RF_OU_ID) inner join TBL_USER_ORGUNIT on (uo_ou_id = OU_ID) and "
         "(uo_user_id = " +
         IntToStr(userCode) + ") ";
}

std::string RowFilterCondition(const std::string &keyColumn, int rowDefId, int userCode) {
  return " exists (select 1 from TBL_ROWFILTER RFX inner join TBL_USER_ORGUNIT UOX on (UOX.UO_OU_ID = RFX.RF_OU_ID) "
         "where (RFX.RF_ROW_ID = " +
         keyColumn + ") and (RFX.RF_RD_ID = " + IntToStr(rowDefId) + ") and (UOX.UO_USER_ID = " + IntToStr(userCode) +
         ")) ";
}

int ParentOf(int unitId) {
  Variant v = SelectSingleValue("select OU_PARENT_ID from TBL_ORGUNIT_UNITS where OU_ID = :ID", {{"ID", unitId}});
  return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

std::vector<int> Ancestors(int unitId) {
  std::vector<int> result;
  std::set<int> seen{unitId};
  for (int p = ParentOf(unitId); p != 0 && seen.insert(p).second; p = ParentOf(p))
    result.push_back(p);
  return result;
}

void SetParent(int unitId, int parentId) {
  Variant element = SelectSingleValue("select OU_OE_ID from TBL_ORGUNIT_UNITS where OU_ID = :ID", {{"ID", unitId}});
  if (element.IsNullOrEmpty() &&
      SelectSingleValue("select OU_ID from TBL_ORGUNIT_UNITS where OU_ID = :ID", {{"ID", unitId}}).IsNullOrEmpty())
    throw EOrgUnitError(tl::db::TranslateTextVia("De organisatie eenheid bestaat niet."));
  if (parentId != 0) {
    Variant pe = SelectSingleValue("select OU_OE_ID from TBL_ORGUNIT_UNITS where OU_ID = :ID", {{"ID", parentId}});
    if (SelectSingleValue("select OU_ID from TBL_ORGUNIT_UNITS where OU_ID = :ID", {{"ID", parentId}}).IsNullOrEmpty())
      throw EOrgUnitError(tl::db::TranslateTextVia("De gekozen bovenliggende eenheid bestaat niet."));
    std::vector<int> up = Ancestors(parentId);
    if (parentId == unitId || std::find(up.begin(), up.end(), unitId) != up.end())
      throw EOrgUnitError(tl::db::TranslateTextVia(
          "Deze bovenliggende eenheid is niet toegestaan: de eenheid zou onder zichzelf komen te hangen."));
    if (!pe.IsNullOrEmpty() && !element.IsNullOrEmpty() && pe.AsInteger() == element.AsInteger())
      throw EOrgUnitError(
          tl::db::TranslateTextVia("De bovenliggende eenheid moet van een ander organisatie element zijn."));
  }
  ExecWith(DefaultDatabaseName, "update TBL_ORGUNIT_UNITS set OU_PARENT_ID = :P where OU_ID = :ID",
           {{"P", parentId == 0 ? Variant::Null() : Variant(parentId)}, {"ID", unitId}});
}

} // namespace OrgUnits

TdmwizAddEditOrgUnit::TdmwizAddEditOrgUnit(TComponent *owner) : TDMQuorvanel(owner) {
  SetRowDefId(0);
  SetRowId(-1);
  SelectParents = true;
  ChangesPending = true;
}

int TdmwizAddEditOrgUnit::UserCode() const {
  if (FUserCode >= 0)
    return FUserCode;
  return Session() ? Session()->UserCode() : -1;
}

void TdmwizAddEditOrgUnit::SetRowId(int rowId) {
  if (FListOpen)
    SaveRowFilterChanges();
  FRowId = rowId;
  if (FRowId > 0 && FRowDefId > 0)
    LoadOrgUnitList();
}

void TdmwizAddEditOrgUnit::SetRowDefId(int rowDefId) {
  if (FListOpen)
    SaveRowFilterChanges();
  FRowDefId = rowDefId;
  if (FRowDefId > 0)
    LoadOrgUnitList();
}

void TdmwizAddEditOrgUnit::Fill(const std::string &extraCondition, bool full) {
  FList.clear();
  auto q = NewQuery();
  OpenWith(*q,
           "select distinct OU_ID, OU_NAME, OE_NAME, OU_EXTID, OE_ID, RF_ROW_ID, ou_genworkorder, RF_ID from "
           "TBL_ORGUNIT_UNITS left join TBL_ROWFILTER on (RF_OU_ID = OU_ID) and (RF_RD_ID = :RD) and (RF_ROW_ID = "
           ":ROWID) left join TBL_ORGUNIT_ELEMENT on (OE_ID = OU_OE_ID) inner join TBL_USER_ORGUNIT on (uo_ou_id = "
           "OU_ID) and (uo_user_id = :USERID)" +
               extraCondition,
           {{"RD", FRowDefId}, {"ROWID", FRowId}, {"USERID", UserCode()}});
  for (q->First(); !q->Eof(); q->Next()) {
    TOrgUnitListRow r;
    r.Number = q->Fields()[0]->AsInteger();
    r.Description = q->Fields()[1]->AsString();
    r.Soort = q->Fields()[2]->AsString();
    r.oeid = q->Fields()[4]->AsInteger();
    r.rowid = q->Fields()[5]->IsNull() ? 0 : q->Fields()[5]->AsInteger();
    if (full) {
      r.id = StrToIntDef(q->Fields()[3]->AsString(), 0);
      r.useworkordernumbers = q->Fields()[6]->AsString() == "T";
      r.rf_id = q->Fields()[7]->IsNull() ? 0 : q->Fields()[7]->AsInteger();
    }
    if (ApplyMarks)
      r.Selected = r.rowid > 0;
    FList.push_back(r);
  }
  FListOpen = true;
}

void TdmwizAddEditOrgUnit::LoadOrgUnitList() { Fill("", true); }
void TdmwizAddEditOrgUnit::LoadSelectableOrgUnits() { Fill("", false); }
void TdmwizAddEditOrgUnit::LoadInvoiceOrgUnits() { Fill(" where ou_geninvoices = 'T'", false); }

TOrgUnitListRow *TdmwizAddEditOrgUnit::FindRow(int orgUnitId) {
  for (auto &r : FList)
    if (r.Number == orgUnitId)
      return &r;
  return nullptr;
}

void TdmwizAddEditOrgUnit::Tick(int orgUnitId, bool selected) {
  TOrgUnitListRow *r = FindRow(orgUnitId);
  if (!r)
    return;
  r->Selected = selected;
  r->rowid = FRowId;
  r->edit = selected ? 1 : 2;
  if (selected && SelectParents) {
    FUnitList.assign(1, orgUnitId);
    AddParentOrgUnits(orgUnitId);
  }
}

void TdmwizAddEditOrgUnit::MarkOrgUnit(int orgUnitId) {
  TOrgUnitListRow *r = FindRow(orgUnitId);
  if (r && !r->Selected) {
    r->edit = 1;
    r->rowid = FRowId;
    r->Selected = true;
  }
}

void TdmwizAddEditOrgUnit::AddParentOrgUnits(int orgUnitId) {
  for (int parent : OrgUnits::Ancestors(orgUnitId)) {
    MarkOrgUnit(parent);
    FUnitList.push_back(parent);
  }
}

void TdmwizAddEditOrgUnit::SaveRowFilterChanges() {
  // All changes in one transaction; a row counts as saved once the transaction is committed.
  tl::db::TTransactionScope transaction;
  tl::db::TPreparedStatement insert("insert into TBL_ROWFILTER (RF_ID, RF_ROW_ID, RF_RD_ID, RF_OU_ID) values "
                                    "(gen_id(gn_rowfilter, 1), :R, :D, :U)");
  tl::db::TPreparedStatement remove("delete from TBL_ROWFILTER where RF_ROW_ID = :R and RF_OU_ID = :U and "
                                    "RF_RD_ID = :D");
  std::vector<size_t> saved;
  for (size_t i = 0; i < FList.size(); ++i) {
    const auto &r = FList[i];
    if (r.edit == 1 && r.rowid > 0) {
      if (SelectSingleValue("select first 1 RF_ID from TBL_ROWFILTER where RF_ROW_ID = :R and RF_RD_ID = :D and "
                            "RF_OU_ID = :U",
                            {{"R", r.rowid}, {"D", FRowDefId}, {"U", r.Number}})
              .IsNullOrEmpty()) {
        insert.Execute({{"R", r.rowid}, {"D", FRowDefId}, {"U", r.Number}});
        saved.push_back(i);
      }
    } else if (r.edit == 2) {
      remove.Execute({{"R", r.rowid}, {"U", r.Number}, {"D", FRowDefId}});
      saved.push_back(i);
    }
  }
  transaction.Commit();
  for (size_t i : saved)
    FList[i].edit = 0;
  ChangesPending = false;
}

void TdmwizAddEditOrgUnit::SaveOrgUnitList() {
  if (FRowId <= 0)
    return;
  tl::db::TTransactionScope transaction;
  tl::db::TPreparedStatement insert("insert into TBL_ROWFILTER (RF_ID, RF_ROW_ID, RF_RD_ID, RF_OU_ID) values "
                                    "(gen_id(gn_rowfilter, 1), :R, :D, :U)");
  for (int unit : FUnitList)
    if (SelectSingleValue("select first 1 RF_ID from TBL_ROWFILTER where RF_ROW_ID = :R and RF_RD_ID = :D and "
                          "RF_OU_ID = :U",
                          {{"R", FRowId}, {"D", FRowDefId}, {"U", unit}})
            .IsNullOrEmpty())
      insert.Execute({{"R", FRowId}, {"D", FRowDefId}, {"U", unit}});
  transaction.Commit();
}

void TdmwizAddEditOrgUnit::ApplyUserOrgUnitsToRow(int rowId, int rowDefId) {
  std::vector<int> units;
  for (const auto &r : FList)
    units.push_back(r.Number);
  FListOpen = false;
  FList.clear();
  SetRowId(rowId);
  SetRowDefId(rowDefId);
  std::vector<int> result;
  for (int unit : units) {
    if (std::find(result.begin(), result.end(), unit) == result.end())
      result.push_back(unit);
    for (int a : OrgUnits::Ancestors(unit))
      if (std::find(result.begin(), result.end(), a) == result.end())
        result.push_back(a);
  }
  FUnitList = result;
  SaveOrgUnitList();
}

void TdmwizAddEditOrgUnit::CollectSelected() {
  FSelected.clear();
  for (const auto &r : FList)
    if (r.Selected) {
      if (!FSelected.empty())
        FSelected += ",";
      FSelected += IntToStr(r.Number);
    }
}

void TDMOrgUnitUtils::RemoveOrphanRowFilters() {
  ExecWith(DefaultDatabaseName, "delete from TBL_ROWFILTER where RF_ROW_ID = 0 and RF_RD_ID <> 1003 and RF_RD_ID <> 1004");
}

void TDMOrgUnitUtils::RemoveDuplicateRowFilters() {
  for (;;) {
    std::vector<int> ids;
    auto q = NewQuery();
    OpenWith(*q, "select min(RF_ID) from TBL_ROWFILTER group by RF_ROW_ID, RF_RD_ID, RF_OU_ID having count(*) > 1");
    for (q->First(); !q->Eof(); q->Next())
      ids.push_back(q->Fields()[0]->AsInteger());
    q->Close();
    if (ids.empty())
      return;
    tl::db::TTransactionScope transaction;
    tl::db::TPreparedStatement remove("delete from TBL_ROWFILTER where RF_ID = :ID");
    for (int id : ids)
      remove.Execute({{"ID", id}});
    transaction.Commit();
  }
}
