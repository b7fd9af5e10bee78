#include "ui/orgunits/Frm_OrganisationUnits.h"

#include <algorithm>

#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/QVSession.h"
#include "platform/grid/Grids.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmOrganisationUnits, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmOrganisationUnits, Frm_OrganisationUnits)

namespace {
enum { colTick, colNumber, colDescription, colSoort, colCount };
}

void TFrmOrganisationUnits::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(pnlOkCancel, "pnlOkCancel");
  Bind(btnOk, "btnOk");
  Bind(btnCancel, "btnCancel");
  grdUnits = new TStringGrid(this);
  grdUnits->SetName("grdUnits");
  grdUnits->SetParent(this);
  grdUnits->SetAlign(alClient);
  grdUnits->SetColCount(colCount);
  grdUnits->SetRowCount(2);
  grdUnits->SetFixedRows(1);
  grdUnits->SetFixedCols(0);
  grdUnits->SetOptions(grdUnits->Options() | goRowSelect);
  grdUnits->SetCells(colTick, 0, "");
  grdUnits->SetCells(colNumber, 0, TranslateText("Number"));
  grdUnits->SetCells(colDescription, 0, TranslateText("Omschrijving"));
  grdUnits->SetCells(colSoort, 0, TranslateText("Soort"));
  grdUnits->OnSelectCell = [this](TObject *, int col, int row, bool &) {
    if (std::make_pair(row, col) != FLastClicked)
      FLastClicked = {-1, -1};
  };
  // A click is told as a move of the current cell, possibly more than once.
  grdUnits->OnClick = [this](TObject *) {
    const std::pair<int, int> cell{grdUnits->Row(), grdUnits->Col()};
    if (cell == FLastClicked)
      return;
    FLastClicked = cell;
    const int index = cell.first - 1;
    if (cell.second == colTick && grdUnits->ColWidths(colTick) != 0 && index >= 0 &&
        index < static_cast<int>(FShown.size()))
      SetTick(index, !FShown[index].Selected);
  };
}

void TFrmOrganisationUnits::SetRowId(int rowId) {
  if (ListOpen())
    SaveChanges();
  FRowId = rowId;
  if ((FRowId > 0 || LoadWithoutRow) && FRowDefinition > 0)
    Load();
}

void TFrmOrganisationUnits::SetRowDefinition(int rowDefinition) {
  if (ListOpen())
    SaveChanges();
  FRowDefinition = rowDefinition;
  if ((FRowId > 0 || LoadWithoutRow) && FRowDefinition > 0)
    Load();
}

void TFrmOrganisationUnits::Load() {
  FRows.clear();
  int user = UserCode;
  if (user < 0)
    user = Session() ? Session()->UserCode() : (GetSessionList() && GetSessionList()->CurrentSession()
                                                     ? GetSessionList()->CurrentSession()->UserCode()
                                                     : 0);
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select distinct OU_ID, OU_NAME, OE_NAME, OU_EXTID, OU_OE_ID, RF_ROW_ID, ou_genworkorder, RF_ID "
                   "from TBL_ORGUNIT_UNITS left join TBL_ROWFILTER on (RF_OU_ID = OU_ID) and (RF_RD_ID = :RD) and "
                   "(RF_ROW_ID = :ROWID) left join TBL_ORGUNIT_ELEMENT on (OE_ID = OU_OE_ID) inner join "
                   "TBL_USER_ORGUNIT on (uo_ou_id = OU_ID) and (uo_user_id = :USERID) order by OE_NAME, OU_EXTID",
                   {{"RD", FRowDefinition}, {"ROWID", FRowId}, {"USERID", user}});
  for (q->First(); !q->Eof(); q->Next()) {
    TRow r;
    auto f = [&](int i) { return q->Fields()[i]; };
    r.Number = f(0)->AsInteger();
    r.Description = f(1)->AsString();
    r.Soort = f(2)->AsString();
    r.id = f(3)->IsNull() ? 0 : f(3)->AsInteger();
    r.orgkind = f(4)->IsNull() ? 0 : f(4)->AsInteger();
    r.rowidEmpty = f(5)->IsNull();
    r.rowid = r.rowidEmpty ? 0 : f(5)->AsInteger();
    r.UseWorkOrderNumbers = f(6)->AsString() == "T";
    r.rf_id = f(7)->IsNull() ? 0 : f(7)->AsInteger();
    if (ApplyMarks)
      r.Selected = !(r.rowidEmpty || (r.rowid <= 0 && !LoadWithoutRow));
    FRows.push_back(r);
  }
  FOpen = true;
  ShowRows();
}

void TFrmOrganisationUnits::ShowRows() {
  FShown.clear();
  for (const auto &r : FRows)
    if (!FOnlyWorkOrders || r.UseWorkOrderNumbers)
      FShown.push_back(r);
  grdUnits->SetRowCount(std::max<int>(2, static_cast<int>(FShown.size()) + 1));
  if (FShown.empty())
    grdUnits->SetRows(1, {"", "", "", ""});
  for (size_t i = 0; i < FShown.size(); ++i)
    grdUnits->SetRows(static_cast<int>(i) + 1, {FShown[i].Selected ? "X" : "", std::to_string(FShown[i].id),
                                                FShown[i].Description, FShown[i].Soort});
}

void TFrmOrganisationUnits::SetTick(int index, bool selected) {
  if (index < 0 || index >= static_cast<int>(FShown.size()))
    return;
  auto rowOf = [this](int unit) -> TRow * {
    for (auto &r : FRows)
      if (r.Number == unit)
        return &r;
    return nullptr;
  };
  TRow *r = rowOf(FShown[index].Number);
  r->Selected = selected;
  r->rowid = FRowId;
  r->rowidEmpty = false;
  r->edit = selected ? 1 : 2;
  // The parent, its parent and so on, as long as they are in the list.
  if (selected && SelectParents)
    for (int p = OrgUnits::ParentOf(r->Number), guard = 0; p != 0 && guard < 1000; p = OrgUnits::ParentOf(p), ++guard) {
      TRow *parent = rowOf(p);
      if (!parent)
        break;
      if (!parent->Selected) {
        parent->Selected = true;
        parent->rowid = FRowId;
        parent->rowidEmpty = false;
        parent->edit = 1;
      }
    }
  const int focused = grdUnits->Row();
  ShowRows();
  grdUnits->SetRow(std::min(focused, grdUnits->RowCount() - 1));
}

void TFrmOrganisationUnits::SaveChanges() {
  tl::db::TTransactionScope tx;
  tl::db::TPreparedStatement insert("insert into TBL_ROWFILTER (RF_ID, RF_ROW_ID, RF_RD_ID, RF_OU_ID) values "
                                    "(:ID, :R, :D, :U)");
  tl::db::TPreparedStatement remove("delete from TBL_ROWFILTER where RF_ROW_ID = :R and RF_OU_ID = :U and "
                                    "RF_RD_ID = :D");
  // Each row remembers the row filter it now has, so that a tick taken back before the list is
  // reloaded removes the row filter written a moment ago.
  std::vector<std::pair<TRow *, int>> written;
  for (auto &r : FRows) {
    if (r.edit == 1 && r.rf_id == 0 && r.rowid > 0) {
      const int id = SelectSingleValue("select gen_id(gn_rowfilter, 1) from RDB$DATABASE").AsInteger();
      insert.Execute({{"ID", id}, {"R", r.rowid}, {"D", FRowDefinition}, {"U", r.Number}});
      written.emplace_back(&r, id);
    } else if (r.edit == 2 && r.rf_id > 0) {
      remove.Execute({{"R", r.rowid}, {"U", r.Number}, {"D", FRowDefinition}});
      written.emplace_back(&r, 0);
    }
  }
  tx.Commit();
  for (auto [r, id] : written) {
    r->edit = 0;
    r->rf_id = id;
  }
}

void TFrmOrganisationUnits::ShowOnlyWorkOrderUnits() {
  FOnlyWorkOrders = true;
  grdUnits->SetColWidths(colTick, 0);
  pnlOkCancel->SetVisible(true);
  ShowRows();
}

const TFrmOrganisationUnits::TRow *TFrmOrganisationUnits::Focused() const {
  const int i = grdUnits->Row() - 1;
  return i >= 0 && i < static_cast<int>(FShown.size()) ? &FShown[i] : nullptr;
}
