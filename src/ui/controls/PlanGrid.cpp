#include "ui/controls/PlanGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/unidac/Uni.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/win/VirtualKeys.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TFilterSelection, TCollectionItem)
TL_IMPLEMENT_CLASS(TFilterColumns, TOwnedCollection)
TL_IMPLEMENT_COMPONENT(TPlanGrid, TDBSearchGrid)
TL_IMPLEMENT_COMPONENT(TPlanDetail, TDBSearchGrid)
static const bool tl_plangrid_registered = (RegisterClass(TPlanGrid::StaticClass()),
                                            RegisterClass(TPlanDetail::StaticClass()), true);

TL_PUBLISHED(TFilterSelection) {
  P.String("LinkField", &TFilterSelection::LinkField, &TFilterSelection::SetLinkField);
  P.String("ShowLinkField", &TFilterSelection::ShowLinkField, &TFilterSelection::SetShowLinkField);
  P.String("ShowField", &TFilterSelection::ShowField, &TFilterSelection::SetShowField);
  P.String("ShowTable", &TFilterSelection::ShowTable, &TFilterSelection::SetShowTable);
  P.Object<TDBSearchGrid>("SelectionGrid", &TFilterSelection::SelectionGrid, &TFilterSelection::SetSelectionGrid);
  P.Object<TCustomCheckBox>("UseInSelection", &TFilterSelection::UseInSelection, &TFilterSelection::SetUseInSelection);
  P.Object<TCustomCheckBox>("SelectAll", &TFilterSelection::SelectAll, &TFilterSelection::SetSelectAll);
  P.Integer("Order", &TFilterSelection::Order, &TFilterSelection::SetOrder);
}

TL_PUBLISHED(TPlanGrid) {
  P.Boolean("AllowUpdate", &TPlanGrid::AllowUpdate, &TPlanGrid::SetAllowUpdate);
  P.Integer("Van", &TPlanGrid::Van, &TPlanGrid::SetVan);
  P.Integer("Tot", &TPlanGrid::Tot, &TPlanGrid::SetTot);
  P.Float("From", &TPlanGrid::From, &TPlanGrid::SetFrom);
  P.Float("FTo", &TPlanGrid::FTo, &TPlanGrid::SetFTo);
  P.Object<TDataSource>("DataSource2", &TPlanGrid::DataSource2, &TPlanGrid::SetDataSource2);
  P.Object<TDataSource>("DataTimeTotal", &TPlanGrid::DataTimeTotal, &TPlanGrid::SetDataTimeTotal);
  P.Object<TDataSource>("DataItemTotal", &TPlanGrid::DataItemTotal, &TPlanGrid::SetDataItemTotal);
  P.Object<TDataSource>("DataDetail", &TPlanGrid::DataDetail, &TPlanGrid::SetDataDetail);
  P.Object<TFilterColumns>("FilterSelection", &TPlanGrid::FilterSelection);
  P.Integer("FixedCols", &TPlanGrid::FixedCols, &TPlanGrid::SetFixedCols).Default = 1;
  P.String("TableName", &TPlanGrid::TableName, &TPlanGrid::SetTableName);
  P.Object<TStringList>("AggregateColumns", &TPlanGrid::AggregateColumns);
  P.String("TimeColumn", &TPlanGrid::TimeColumn, &TPlanGrid::SetTimeColumn);
  P.Integer("TimeColumnType", &TPlanGrid::TimeColumnType, &TPlanGrid::SetTimeColumnType).TypeName = "TFieldType";
  P.String("SelectColumn", &TPlanGrid::SelectColumn, &TPlanGrid::SetSelectColumn);
  P.Event("OnUpdatePlanning", &TPlanGrid::OnUpdatePlanning);
  P.Event("OnGetIndex", &TPlanGrid::OnGetIndex, "TPlanIndexEvent");
  P.Event("OnGetFrom", &TPlanGrid::OnGetFrom, "TPlanIndexEvent");
  P.Event("OnGetTo", &TPlanGrid::OnGetTo, "TPlanIndexEvent");
  P.Event("OnGetTitle", &TPlanGrid::OnGetTitle, "TPlanTitleEvent");
  P.Event("OnSetAantCol", &TPlanGrid::OnSetAantCol, "TPlanIndexEvent");
  P.Object<TPopupMenu>("HeaderSelectionMenu", [](const TPlanGrid *g) { return g->HeaderSelectionMenu; },
                       [](TPlanGrid *g, TPopupMenu *m) { g->HeaderSelectionMenu = m; });
  P.Object<TPopupMenu>("HeaderDataMenu", [](const TPlanGrid *g) { return g->HeaderDataMenu; },
                       [](TPlanGrid *g, TPopupMenu *m) { g->HeaderDataMenu = m; });
  P.Object<TPopupMenu>("DataMenu", [](const TPlanGrid *g) { return g->DataMenu; },
                       [](TPlanGrid *g, TPopupMenu *m) { g->DataMenu = m; });
  P.Integer("PeriodType", &TPlanGrid::PeriodType, &TPlanGrid::SetPeriodType);
  P.String("TotalCaption", &TPlanGrid::TotalCaption, &TPlanGrid::SetTotalCaption);
}

TL_PUBLISHED(TPlanDetail) {
  P.Object<TPlanGrid>("PlanGrid", &TPlanDetail::PlanGrid, &TPlanDetail::SetPlanGrid);
  P.Event("OnRightMousedown", &TPlanDetail::OnRightMousedown);
}

namespace {

// Runs a step; any failure leaves it as a plain error named after the step.
template <class F> void Step(const char *name, F f) {
  try {
    f();
  } catch (const std::exception &) {
    throw Exception(name);
  }
}

std::string Joined(const std::vector<std::string> &items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out;
}

TUniQuery *QueryOf(TDataSource *source) { return source ? dynamic_cast<TUniQuery *>(source->DataSet()) : nullptr; }

void SetLines(TUniQuery *q, const std::vector<std::string> &lines) {
  q->SQL()->BeginUpdate();
  q->SQL()->Clear();
  for (const auto &l : lines) q->SQL()->Add(l);
  q->SQL()->EndUpdate();
}

bool IsIntegerKind(TFieldType t) {
  return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}
bool IsFloatKind(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd; }

constexpr char kSep = '\x1f';

} // namespace

// ---------------------------------------------------------------- filter selections

TFilterSelection::TFilterSelection(TCollection *collection) : TCollectionItem(nullptr) {
  // The order of a new item is the number of items before it.
  if (collection) {
    FOrder = collection->Count();
    SetCollection(collection);
  }
}

std::string TFilterSelection::DisplayName() const { return FLinkField.empty() ? TCollectionItem::DisplayName() : FLinkField; }

void TFilterSelection::Assign(const TPersistent *source) {
  if (auto *other = dynamic_cast<const TFilterSelection *>(source)) {
    if (Collection()) Collection()->BeginUpdate();
    FLinkField = other->FLinkField;
    if (Collection()) Collection()->EndUpdate();
    return;
  }
  TCollectionItem::Assign(source);
}

TPlanGrid *TFilterSelection::Grid() const {
  auto *owner = Collection() ? dynamic_cast<TFilterColumns *>(Collection()) : nullptr;
  return owner ? dynamic_cast<TPlanGrid *>(owner->Owner()) : nullptr;
}

// The grid hears of the controls' end, so that an item never points at a freed one.
void TFilterSelection::SetSelectionGrid(TDBSearchGrid *g) {
  FSelectionGrid = g;
  if (g && Grid()) Grid()->FreeNotification(g);
}
void TFilterSelection::SetUseInSelection(TCustomCheckBox *c) {
  FUseInSelection = c;
  if (c && Grid()) Grid()->FreeNotification(c);
}
void TFilterSelection::SetSelectAll(TCustomCheckBox *c) {
  FSelectAll = c;
  if (c && Grid()) Grid()->FreeNotification(c);
}

bool TFilterSelection::Used() const { return FUseInSelection && FUseInSelection->Checked(); }

std::unique_ptr<TStringList> TFilterSelection::GetSelection() {
  TPlanGrid *grid = Grid();
  if (!FSelectAll || !FSelectionGrid) return nullptr;
  TDataSet *ds = FSelectionGrid->DataSet();
  if (FSelectAll->Checked()) {
    if (ds && grid) grid->Unhook(ds);
    else if (ds) ds->AfterScroll = nullptr;
    return nullptr;
  }
  FSelectionGrid->VeldInSelect = FLinkField;
  FSelectionGrid->SelectField = FShowLinkField;
  auto lines = FSelectionGrid->GetSelectionList();
  if (lines && lines->Count() > 0 && grid) lines->Put(0, grid->TableName() + "." + lines->Strings(0));
  if (ds && grid) grid->Hook(ds);
  return lines;
}

TFilterColumns::TFilterColumns(TPlanGrid *owner)
    : TOwnedCollection(owner, TFilterSelection::StaticClass(), [](TCollection *c) { return new TFilterSelection(c); }) {}

TFilterSelection *TFilterColumns::AddItem() { return static_cast<TFilterSelection *>(Add()); }

void TFilterColumns::UnhookAll() {
  if (auto *grid = dynamic_cast<TPlanGrid *>(Owner())) {
    for (TDataSet *ds : grid->FHooked) {
      ds->AfterScroll = nullptr;
      ds->RemoveFreeNotification(grid);
    }
    grid->FHooked.clear();
  }
}

void TPlanGrid::Hook(TDataSet *ds) {
  ds->AfterScroll = [this](TDataSet *d) { SelectionChanged(d); };
  if (std::find(FHooked.begin(), FHooked.end(), ds) == FHooked.end()) {
    FHooked.push_back(ds);
    ds->FreeNotification(this);
  }
}

void TPlanGrid::Unhook(TDataSet *ds) {
  ds->AfterScroll = nullptr;
  FHooked.erase(std::remove(FHooked.begin(), FHooked.end(), ds), FHooked.end());
}

// ---------------------------------------------------------------- plan grid

TPlanGrid::TPlanGrid(TComponent *AOwner)
    : TDBSearchGrid(AOwner), FFilters(std::make_unique<TFilterColumns>(this)), FAggregates(std::make_unique<TStringList>()) {
  const double today = std::floor(static_cast<double>(Date()));
  FFrom = today - 7;
  FFTo = today;
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(250);
  FTimer->OnTimer = [this](TObject *) { TimerFired(); };
  SetOptions((Options() & ~dgEditing) | dgColumnResize);
  OnColumnMoved = [this](TObject *, int from, int to) { ColumnWasMoved(from, to); };
}

TPlanGrid::~TPlanGrid() {
  FFilters->UnhookAll();
  for (TPlanDetail *d : FDetails) d->FPlanGrid = nullptr;
}

void TPlanGrid::Notification(TComponent *component, TOperation operation) {
  TDBSearchGrid::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FDataSource2) FDataSource2 = nullptr;
  if (component == FDataTimeTotal) FDataTimeTotal = nullptr;
  if (component == FDataItemTotal) FDataItemTotal = nullptr;
  if (component == FDataDetail) FDataDetail = nullptr;
  if (component == HeaderSelectionMenu) HeaderSelectionMenu = nullptr;
  if (component == HeaderDataMenu) HeaderDataMenu = nullptr;
  if (component == DataMenu) DataMenu = nullptr;
  FHooked.erase(std::remove(FHooked.begin(), FHooked.end(), component), FHooked.end());
  for (int i = 0; i < FFilters->Count(); ++i) {
    TFilterSelection *f = FFilters->Items(i);
    if (component == f->FSelectionGrid) f->FSelectionGrid = nullptr;
    if (component == f->FUseInSelection) f->FUseInSelection = nullptr;
    if (component == f->FSelectAll) f->FSelectAll = nullptr;
  }
}

void TPlanGrid::SetAggregateColumns(const TStrings *lines) {
  if (lines && lines->Text() != FAggregates->Text()) FAggregates->Assign(lines);
}

// Changes of the range rebuild only a grid that is set up (a table and its data set).
void TPlanGrid::SetVan(int v) {
  FVan = v;
  if (FVan < FTot && !FTableName.empty() && DataSource()) {
    UpdateGrid(1);
    ReopenData();
  }
}

void TPlanGrid::SetTot(int v) {
  FTot = v;
  if (FTot > FVan && !FTableName.empty() && DataSource()) {
    UpdateGrid(1);
    ReopenData();
  }
}

void TPlanGrid::SetFrom(double v) {
  if (v == FFrom) return;
  FFrom = v;
  if (OnGetFrom) {
    int index = FVan;
    OnGetFrom(this, index);
    FVan = index;
  }
  if (FFrom < FFTo && FAllowUpdate) {
    UpdateGrid(1);
    ReopenData();
  }
}

void TPlanGrid::SetFTo(double v) {
  if (v == FFTo) return;
  FFTo = v;
  if (OnGetTo) {
    int index = FTot;
    OnGetTo(this, index);
    FTot = index;
  }
  if (FFTo > FFrom && FAllowUpdate) {
    UpdateGrid(1);
    ReopenData();
  }
}

void TPlanGrid::UpdatePeriodCount() {
  int n = FTot - FVan;
  if (OnSetAantCol) OnSetAantCol(this, n);
  FPeriodCount = std::max(0, n);
}

void TPlanGrid::AddDefaultColumns() {
  struct Def {
    const char *Field;
    int Width;
  } defs[] = {{"AFD_NAAM", 110}, {"OMSCHR_OMSCHRIJVING", 130}, {"GEBOUW_NAAM", 130}, {"", 20}};
  for (const auto &d : defs) {
    TColumn *c = Columns()->Add();
    c->SetFieldName(d.Field);
    c->SetWidth(d.Width);
  }
}

bool TPlanGrid::DatePeriods() const { return FTimeColumnType == ftDate || FTimeColumnType == ftDateTime || FTimeColumnType == ftTimeStamp; }

void TPlanGrid::BuildLists() {
  FLists = Lists();
  FUsed = 0;
  FLeading = 0;
  for (int i = 0; i < FFilters->Count(); ++i) {
    TFilterSelection *f = FFilters->Items(i);
    if (!f->Boxed()) ++FLeading;
    if (!f->ShowField().empty()) FLists.AllShowList.push_back(f->ShowField());
    if (!f->Used()) continue;
    ++FUsed;
    ++FLeading;
    FLists.KeyList.push_back(FTableName + "." + f->LinkField());
    if (!f->ShowField().empty()) FLists.ShowList.push_back(f->ShowField());
    FLists.LinkNames.push_back(f->LinkField());
  }
}

std::vector<std::string> TPlanGrid::RangeLines(const std::string &column) const {
  if (FPeriodType < 0 || FPeriodType > 3) return {};
  return {"(((" + column + ")>=:RANGE_FROM", "And", "(" + column + ")<=:RANGE_TO))"};
}

void TPlanGrid::SetRangeParams(TUniQuery *q) const {
  TParam *from = q->Params().FindParam("RANGE_FROM");
  TParam *to = q->Params().FindParam("RANGE_TO");
  if (!from || !to) return;
  if (FPeriodType == 0) {
    from->SetAsDate(FFrom);
    to->SetAsDate(FFTo - 1);
  } else {
    from->SetAsInteger(static_cast<int>(FFrom));
    to->SetAsInteger(static_cast<int>(FFTo) - 1);
  }
}

std::vector<std::string> TPlanGrid::SelectionBlock() {
  std::vector<std::string> out;
  Step("GetDataSelection", [&] {
    for (int i = 0; i < FFilters->Count(); ++i) {
      auto lines = FFilters->Items(i)->GetSelection();
      if (!lines || lines->Count() == 0) continue;
      out.push_back("AND");
      for (int l = 0; l < lines->Count(); ++l) out.push_back(lines->Strings(l));
    }
  });
  return out;
}

std::string TPlanGrid::Joins(const std::vector<TFilterSelection *> &items) const {
  std::string j;
  for (size_t i = 0; i < items.size(); ++i) j += i == 0 ? items[i]->ShowTable() + " " : " INNER JOIN (" + items[i]->ShowTable();
  return j;
}

std::string TPlanGrid::Ons(const std::vector<TFilterSelection *> &items) const {
  std::string o;
  for (size_t k = items.size(); k-- > 0;) {
    const TFilterSelection *f = items[k];
    if (k + 1 != items.size()) o += ") ";
    o += "ON " + f->ShowTable() + "." + f->ShowLinkField() + " = " + FTableName + "." + f->LinkField();
  }
  return o;
}

void TPlanGrid::UpdateGrid(int options) {
  FLayingOut = true;
  try {
    if (options & 1) {
      Step("UpdateGrid Option1", [&] { LayOut(); });
      RebuildSQL();
    } else if (options & 2) {
      RebuildSQL();
    }
  } catch (const std::exception &) {
    FLayingOut = false;
    throw Exception("Error updating grid");
  }
  FLayingOut = false;
}

void TPlanGrid::LayOut() {
  const int previousUsed = FUsed;
  BuildLists();
  if (DataSource()) UpdatePeriodCount();
  (void)previousUsed;
  Columns()->Clear();
  Step("Selection cols", [&] {
    for (int i = 0; i < FFilters->Count(); ++i) {
      TFilterSelection *f = FFilters->Items(i);
      if (!f->Used()) continue;
      TColumn *c = Columns()->Add();
      c->SetFieldName(f->ShowField());
      c->SetWidth(100);
      c->SetAlignment(taLeftJustify);
      std::string title = f->ShowField();
      if (TDBSearchGrid *sg = f->SelectionGrid())
        for (int k = 0; k < sg->Columns()->Count(); ++k)
          if (SameText(sg->Columns()->Items(k)->FieldName(), f->ShowField())) title = sg->Columns()->Items(k)->Title()->Caption();
      c->Title()->SetCaption(title);
    }
    TColumn *total = Columns()->Add();
    total->SetWidth(80);
    total->SetAlignment(taRightJustify);
    total->SetColor(cl3DLight);
    total->Title()->SetColor(cl3DLight);
    total->Title()->SetCaption(FTotalCaption);
    FOrderChanged = false;
  });
  Step("DataCols", [&] {
    for (int i = 0; i < FPeriodCount; ++i) {
      TColumn *c = Columns()->Add();
      c->SetWidth(49);
      c->SetAlignment(taRightJustify);
      c->Title()->SetColor(clWhite);
    }
    FLaidOutPeriods = FPeriodCount;
    FFixedCols = Columns()->Count() > 3 ? 2 : 0;
    TitlePeriods();
  });
}

void TPlanGrid::TitlePeriods() {
  for (int p = FVan; p < FVan + FPeriodCount; ++p) {
    const int index = FUsed + 1 + (p - FVan);
    if (index >= Columns()->Count()) break;
    std::string title;
    if (OnGetTitle) {
      title = FormatDateTime(FormatSettings.ShortDateFormat, FFrom + (p - FVan));
      Step("GetTitle", [&] { OnGetTitle(this, p, title); });
    } else {
      title = IntToStr(p);
    }
    Columns()->Items(index)->Title()->SetCaption(title);
  }
}

void TPlanGrid::RebuildSQL() {
  if (FRebuilding) return;
  FRebuilding = true;
  try {
    BuildLists();
    TUniQuery *rows = QueryOf(DataSource());
    TUniQuery *cells = QueryOf(FDataSource2);
    TUniQuery *times = QueryOf(FDataTimeTotal);
    TUniQuery *items = QueryOf(FDataItemTotal);
    TUniQuery *detail = QueryOf(FDataDetail);
    std::vector<TUniQuery *> four = {rows, cells, times, items};
    if (detail) {
      detail->DisableControls();
      detail->Close();
    }
    for (TUniQuery *q : four)
      if (q) {
        q->DisableControls();
        q->Close();
      }
    const std::vector<std::string> S = SelectionBlock();
    std::vector<std::string> X;
    if (OnGetExtraCondition) {
      std::string x;
      OnGetExtraCondition(x);
      if (!x.empty()) X.push_back("AND " + x);
    }
    const std::string &T = FTableName;
    const std::string &Pc = FTimeColumn;
    const std::string keys = Joined(FLists.KeyList);
    std::vector<std::string> aggregates;
    for (int i = 0; i < FAggregates->Count(); ++i) {
      if (i) aggregates.push_back(",");
      aggregates.push_back(FAggregates->Strings(i));
    }
    // The detail selects the show field of every item, so it joins every item that has one (and
    // every boxed item, checked or not); an item without a check box is joined too, or its field
    // would name a table the statement does not have.
    std::vector<TFilterSelection *> used, joined;
    for (int i = 0; i < FFilters->Count(); ++i) {
      TFilterSelection *f = FFilters->Items(i);
      if (f->Used()) used.push_back(f);
      if (f->Boxed() || !f->ShowField().empty()) joined.push_back(f);
    }
    auto append = [](std::vector<std::string> &to, const std::vector<std::string> &from) { to.insert(to.end(), from.begin(), from.end()); };

    Step("Alter selection", [&] {
      std::vector<std::string> s = {"SELECT DISTINCT", keys + ",", Joined(FLists.ShowList), "FROM", Joins(used), "RIGHT JOIN " + T,
                                    Ons(used), "WHERE"};
      append(s, RangeLines(T + "." + FSelectColumn));
      append(s, X);
      append(s, S);
      s.push_back("ORDER BY");
      s.push_back(Joined(FLists.ShowList));
      FRowsSQL = s;
      if (rows) {
        SetLines(rows, s);
        rows->SetReadOnly(true); // key combinations are not edited here
      }
    });
    Step("AlterData", [&] {
      std::vector<std::string> s = {"SELECT"};
      if (!keys.empty()) s.push_back(keys + ",");
      s.push_back(Pc + ",");
      append(s, aggregates);
      append(s, {"FROM", T, "WHERE"});
      append(s, RangeLines(FSelectColumn));
      append(s, X);
      append(s, S);
      s.push_back("GROUP BY");
      if (!keys.empty()) s.push_back(keys + ",");
      s.push_back(Pc);
      s.push_back("ORDER BY");
      if (!keys.empty()) s.push_back(keys + ",");
      s.push_back(Pc);
      FCellsSQL = s;
      if (cells) SetLines(cells, s);
    });
    Step("Fout in opbouw timetotal", [&] {
      std::vector<std::string> s = {"SELECT", Pc + ","};
      append(s, aggregates);
      append(s, {"FROM", T, "WHERE"});
      append(s, RangeLines(FSelectColumn));
      append(s, X);
      append(s, S);
      append(s, {"GROUP BY", Pc, "ORDER BY", Pc});
      FTimeTotalSQL = s;
      if (times) SetLines(times, s);
    });
    Step("Fout in item total", [&] {
      std::vector<std::string> s = {"SELECT"};
      if (!keys.empty()) s.push_back(keys + ",");
      append(s, aggregates);
      append(s, {"FROM", T, "WHERE"});
      append(s, RangeLines(T + "." + FSelectColumn));
      append(s, X);
      append(s, S);
      if (!keys.empty()) append(s, {"GROUP BY", keys, "ORDER BY", keys});
      FItemTotalSQL = s;
      if (items) SetLines(items, s);
    });
    Step("Error in range from - to", [&] {
      for (TUniQuery *q : four)
        if (q) {
          SetRangeParams(q);
          q->Open();
        }
    });
    for (TUniQuery *q : four)
      if (q) q->EnableControls();
    if (detail) detail->EnableControls();
    BuildCaches();
    if (FDataDetail) {
      Step("AlterDetailData", [&] {
        std::vector<std::string> s = {"SELECT DISTINCT", T + ".*,", Joined(FLists.AllShowList), "FROM", Joins(joined),
                                      "RIGHT JOIN " + T, Ons(joined), "WHERE"};
        append(s, RangeLines(T + "." + FSelectColumn));
        append(s, X);
        s.push_back("And");
        for (size_t k = 0; k < FLists.KeyList.size(); ++k) {
          s.push_back(FLists.KeyList[k] + " = :" + FLists.LinkNames[k]);
          s.push_back("AND");
        }
        s.push_back(Pc + " =:" + Pc);
        append(s, S);
        if (!keys.empty()) append(s, {"ORDER BY", keys});
        FDetailSQL = s;
        if (detail) {
          SetLines(detail, s);
          // A changed detail row goes back to the fact table by its key, and only when nobody
          // changed the columns it writes since they were read.
          detail->SetUpdatingTable(T);
          detail->SetKeyFields(DetailKeyField);
          detail->SetUpdateMode(upWhereChanged);
          SetRangeParams(detail);
          for (const auto &n : FLists.LinkNames) detail->ParamByName(n)->SetAsInteger(0);
          if (IsIntegerKind(FTimeColumnType)) detail->ParamByName(Pc)->SetAsInteger(0);
          else detail->ParamByName(Pc)->SetAsDate(EncodeDate(1900, 1, 1));
          detail->Open(); // learns its fields
          detail->Close();
        }
      });
    }
  } catch (const Exception &e) {
    // The guard stays up after a failure, as the next rebuild would fail the same way.
    TUniQuery *rows = QueryOf(DataSource());
    for (TDataSource *src : {DataSource(), FDataSource2, FDataTimeTotal, FDataItemTotal, FDataDetail})
      if (TUniQuery *q = QueryOf(src))
        while (q->ControlsDisabled()) q->EnableControls();
    (void)rows;
    FRebuilding = false;
    if (e.Message() == "Error in range from - to") throw;
    throw Exception("Fout in alter sql");
  }
  FRebuilding = false;
}

void TPlanGrid::ReopenData() {
  TUniQuery *qs[] = {QueryOf(DataSource()), QueryOf(FDataSource2), QueryOf(FDataTimeTotal), QueryOf(FDataItemTotal)};
  for (TUniQuery *q : qs)
    if (q) q->Close();
  try {
    for (TUniQuery *q : qs)
      if (q) {
        SetRangeParams(q);
        q->Open();
      }
  } catch (const std::exception &) {
    throw Exception("Error in range from - to");
  }
  BuildCaches();
}

std::string TPlanGrid::KeyText(const Variant &v) {
  if (v.IsNullOrEmpty()) return "";
  if (v.VarType() == varDate) return IntToStr(static_cast<int64_t>(std::floor(v.AsDateTime())));
  return v.AsString();
}

void TPlanGrid::BuildCaches() {
  FCells.clear();
  FRowTotals.clear();
  FTimeTotals.clear();
  // Read by record number, the fields found once: no scrolling, no notices.
  auto indexes = [this](TDataSet *ds) {
    std::vector<int> out;
    for (const auto &n : FLists.LinkNames) {
      TField *f = ds->FindField(n);
      out.push_back(f ? f->Index() : -1);
    }
    return out;
  };
  auto linkKey = [](TDataSet *ds, const std::vector<int> &idx, int r) {
    std::string k;
    for (int i : idx) k += (i >= 0 ? KeyText(ds->GetFieldValue(r, i)) : std::string()) + kSep;
    return k;
  };
  auto valueText = [](TDataSet *ds, TField *f, int r) -> std::string {
    if (!f) return "0";
    const Variant v = ds->GetFieldValue(r, f->Index());
    if (v.IsNullOrEmpty()) return "0";
    if (IsIntegerKind(f->DataType())) return ds->GetFieldDisplayText(r, f->Index());
    if (IsFloatKind(f->DataType())) return Trim(FloatToStrF(v.AsFloat(), ffFixed, 15, 2));
    return "";
  };
  const std::string valueField = SelectField;
  if (TUniQuery *cells = QueryOf(FDataSource2); cells && cells->Active()) {
    const auto idx = indexes(cells);
    TField *p = cells->FindField(FTimeColumn);
    TField *v = cells->FindField(valueField);
    FCells.reserve(static_cast<size_t>(cells->RecordCount()));
    for (int r = 0; r < cells->RecordCount(); ++r)
      FCells[linkKey(cells, idx, r) + "|" + (p ? KeyText(cells->GetFieldValue(r, p->Index())) : "")] = valueText(cells, v, r);
  }
  if (TUniQuery *items = QueryOf(FDataItemTotal); items && items->Active()) {
    const auto idx = indexes(items);
    TField *v = items->FindField(valueField);
    for (int r = 0; r < items->RecordCount(); ++r) FRowTotals[linkKey(items, idx, r)] = valueText(items, v, r);
  }
  if (TUniQuery *times = QueryOf(FDataTimeTotal); times && times->Active()) {
    TField *p = times->FindField(FTimeColumn);
    TField *v = times->FindField(valueField);
    const bool dateField = p && (p->DataType() == ftDate || p->DataType() == ftDateTime || p->DataType() == ftTimeStamp);
    for (int r = 0; r < times->RecordCount(); ++r) {
      std::string text = "0";
      const Variant value = v ? times->GetFieldValue(r, v->Index()) : Variant();
      if (!value.IsNullOrEmpty())
        text = dateField ? times->GetFieldDisplayText(r, v->Index()) : Trim(FloatToStrF(value.AsFloat(), ffNumber, 15, 2));
      FTimeTotals[p ? KeyText(times->GetFieldValue(r, p->Index())) : ""] = text;
    }
  }
}

std::string TPlanGrid::RowKey(int record) const {
  TDataSet *ds = DataSet();
  std::string k;
  for (const auto &n : FLists.LinkNames) {
    TField *f = ds ? ds->FindField(n) : nullptr;
    k += (f ? KeyText(ds->GetFieldValue(record, f->Index())) : std::string()) + kSep;
  }
  return k;
}

Variant TPlanGrid::CellPeriodValue(int column) const {
  const int offset = column - FLeading - 1;
  if (DatePeriods()) return Variant::FromDate(FFrom + offset);
  int v = column + FVan - FLeading - 1;
  if (OnGetIndex) OnGetIndex(const_cast<TPlanGrid *>(this), v);
  return Variant(v);
}

Variant TPlanGrid::TotalPeriodValue(int column) const {
  if (DatePeriods()) return Variant::FromDate(FFrom + (column - FLeading - 1));
  int v = column + FVan - FLeading - 1;
  if (v > 10000) {
    const int year = v / 100, week = v % 100;
    // Without the window's own count the calendar's weeks of the year apply.
    int weeks = WeeksInYear(year);
    if (OnGetWeeksInYear) {
      weeks = year;
      OnGetWeeksInYear(weeks);
    }
    if (week > weeks) v = (year + 1) * 100 + (week - weeks);
  }
  return Variant(v);
}

std::string TPlanGrid::CellText(int record, TColumn *column) {
  if (FLayingOut || !column) return "";
  const int col = column->Index();
  if (col < FUsed) return TDBSearchGrid::CellText(record, column);
  const std::string row = RowKey(record);
  if (col == FUsed) {
    auto it = FRowTotals.find(row);
    return it == FRowTotals.end() ? "0" : it->second;
  }
  auto it = FCells.find(row + "|" + KeyText(CellPeriodValue(col)));
  return it == FCells.end() ? "0" : it->second;
}

std::string TPlanGrid::FooterText(int col) {
  if (FLayingOut) return "";
  if (col < FLeading - 1) return "";
  if (col == FLeading - 1) return TranslateText("Totaal");
  auto it = FTimeTotals.find(KeyText(TotalPeriodValue(col)));
  return it == FTimeTotals.end() ? "0" : it->second;
}

TColor TPlanGrid::CellColor(int, TColumn *column) {
  if (!column || !DatePeriods() || column->Index() <= FUsed) return clNone;
  const int dow = DayOfWeek(FFrom + (column->Index() - FLeading - 1));
  return dow == 1 || dow == 7 ? cl3DLight : clWhite;
}

void TPlanGrid::WriteDiagnostic(const std::string &fileName, const std::vector<std::string> &lines) const {
  if (!Diagnostics || DiagnosticFolder.empty()) return;
  TStringList out;
  for (const auto &l : lines) out.Add(l);
  try {
    out.SaveToFile(IncludeTrailingPathDelimiter(DiagnosticFolder) + fileName);
  } catch (const std::exception &) {
    // A folder that cannot be written leaves the grid working.
  }
}

void TPlanGrid::CellClicked(int row, int col, TShiftState shift) {
  TDBSearchGrid::CellClicked(row, col, shift);
  if (row >= 0) SelectCell(std::max(0, col - FLeading), row);
  FDragRow = -1;
  if ((shift & ssCtrl) && OnDragDrop && row >= 0) {
    FDragRow = row;
    BeginDrag(false);
  }
}

bool TPlanGrid::DragOver(TObject *source, int x, int y, TDragState) {
  if (source != this || FDragRow < 0) return false;
  const TGridCoord cell = MouseCoord(x, y);
  return cell.Y == FDragRow && cell.X > FUsed;
}

bool TPlanGrid::KeyDown(WORD &key, TShiftState shift) {
  TDataSet *ds = DataSet();
  const int columns = Columns()->Count();
  if ((key == VK_LEFT || key == VK_RIGHT) && ds && ds->Active() && columns > 0) {
    // The cell to the left or right, as a click on it.
    const int col = std::clamp(SelectedIndex() + (key == VK_LEFT ? -1 : 1), 0, columns - 1);
    SetSelectedIndex(col);
    SelectCell(std::max(0, col - FLeading), ds->RecordIndex());
    key = 0;
    Invalidate();
    return true;
  }
  if ((key == VK_UP || key == VK_DOWN) && ds && ds->Active() && !(shift & (ssShift | ssCtrl))) {
    key == VK_UP ? ds->Prior() : ds->Next();
    SelectCell(std::max(0, SelectedIndex() - FLeading), ds->RecordIndex());
    key = 0;
    Invalidate();
    return true;
  }
  const bool used = TDBSearchGrid::KeyDown(key, shift);
  if (ds && ds->Active() && ds->RecordIndex() >= 0) SelectCell(std::max(0, SelectedIndex() - FLeading), ds->RecordIndex());
  Invalidate();
  return used;
}

void TPlanGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbRight) {
    // The titles take the header menu, the key cells none, the totals and periods the data menu.
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.Y < 0) SetPopupMenu(HeaderDataMenu);
    else if (cell.X < FLeading) SetPopupMenu(nullptr);
    else SetPopupMenu(DataMenu);
  }
  TDBSearchGrid::MouseUp(button, shift, x, y);
}

void TPlanGrid::SelectCell(int columnOffset, int rowIndex) {
  FSelCol = columnOffset;
  FSelRow = rowIndex;
  TUniQuery *detail = QueryOf(FDataDetail);
  if (!detail) return;
  detail->Close();
  Variant period;
  if (!LocateCell(rowIndex, columnOffset, period)) return;
  TUniQuery *cells = QueryOf(FDataSource2);
  SetRangeParams(detail);
  for (const auto &n : FLists.LinkNames) detail->ParamByName(n)->SetValue(cells->FieldByName(n)->Value());
  detail->ParamByName(FTimeColumn)->SetValue(period);
  detail->Open();
  WriteDiagnostic("recordcountdetaildata.txt", {IntToStr(detail->RecordCount())});
  std::vector<std::string> range = FDetailSQL;
  range.push_back("Van =" + FloatToStr(FFrom));
  range.push_back("Tot =" + FloatToStr(FFTo));
  WriteDiagnostic("range.txt", range);
}

void TPlanGrid::ReselectCell() {
  if (FSelRow >= 0) SelectCell(FSelCol, FSelRow);
}

bool TPlanGrid::LocateCell(int rowIndex, int columnOffset, Variant &timeValue) {
  TUniQuery *cells = QueryOf(FDataSource2);
  TDataSet *rows = DataSet();
  if (!cells || !cells->Active() || !rows || rowIndex < 0 || rowIndex >= rows->RecordCount()) return false;
  if (DatePeriods()) {
    timeValue = Variant::FromDate(FFrom + (columnOffset - 1));
  } else {
    int v = FVan + columnOffset - 1;
    if (OnGetIndex) OnGetIndex(this, v);
    timeValue = Variant(v);
  }
  const std::string wanted = RowKey(rowIndex) + "|" + KeyText(timeValue);
  TField *p = cells->FindField(FTimeColumn);
  for (int r = 0; r < cells->RecordCount(); ++r) {
    std::string k;
    for (const auto &n : FLists.LinkNames) {
      TField *f = cells->FindField(n);
      k += (f ? KeyText(cells->GetFieldValue(r, f->Index())) : std::string()) + kSep;
    }
    k += "|" + (p ? KeyText(cells->GetFieldValue(r, p->Index())) : std::string());
    if (k == wanted) {
      cells->SetRecordIndex(r);
      return true;
    }
  }
  return false;
}

void TPlanGrid::SelectionChanged(TDataSet *) {
  if (FRebuilding) return;
  if (!UseSelectionTimer) {
    RebuildSQL();
    return;
  }
  FTimer->SetEnabled(false);
  FTimer->SetEnabled(true);
}

void TPlanGrid::TimerFired() {
  FTimer->SetEnabled(false);
  RebuildSQL();
  FTimer->SetEnabled(false);
}

void TPlanGrid::ColumnWasMoved(int fromIndex, int toIndex) {
  // The grid has moved the column already: it stands at its new place.
  if (fromIndex <= FUsed && toIndex >= 0 && toIndex < Columns()->Count()) {
    const std::string field = Columns()->Items(toIndex)->FieldName();
    for (int i = 0; i < FFilters->Count(); ++i)
      if (!field.empty() && SameText(FFilters->Items(i)->ShowField(), field)) {
        FFilters->Items(i)->SetIndex(0);
        break;
      }
  }
  FOrderChanged = true;
  UpdateGrid(1);
}

// ---------------------------------------------------------------- detail grid

TPlanDetail::TPlanDetail(TComponent *AOwner) : TDBSearchGrid(AOwner) {}

TPlanDetail::~TPlanDetail() { SetPlanGrid(nullptr); }

void TPlanDetail::SetPlanGrid(TPlanGrid *grid) {
  if (FPlanGrid) {
    auto &list = FPlanGrid->FDetails;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  FPlanGrid = grid;
  if (grid) grid->FDetails.push_back(this);
}

void TPlanDetail::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDBSearchGrid::MouseDown(button, shift, x, y);
  if (button == mbRight && OnRightMousedown) OnRightMousedown(this);
}
