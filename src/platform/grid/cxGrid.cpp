#include "platform/grid/cxGrid.h"

#include <algorithm>
#include <sstream>

#include "platform/grid/GridCore.h"
#include "platform/grid/GridHost.h"
#include "platform/grid/GridTexts.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Registry.h"

TL_IMPLEMENT_COMPONENT(TcxGridColumn, TComponent)
TL_IMPLEMENT_COMPONENT(TcxGridDBColumn, TcxGridColumn)
TL_IMPLEMENT_COMPONENT(TcxGridDBBandedColumn, TcxGridDBColumn)
TL_IMPLEMENT_COMPONENT(TcxGridTableView, TComponent)
TL_IMPLEMENT_COMPONENT(TcxGridDBTableView, TcxGridTableView)
TL_IMPLEMENT_COMPONENT(TcxGridDBBandedTableView, TcxGridDBTableView)
TL_IMPLEMENT_COMPONENT(TcxGridLevel, TComponent)
TL_IMPLEMENT_COMPONENT(TcxGrid, TWinControl)

namespace tl::grid {

class ViewDataLink : public TDataLink {
public:
  explicit ViewDataLink(TcxGridTableView *v) : FView(v) {}

protected:
  void ActiveChanged() override {
    if (!FView->IsDestroying()) FView->DataSetChanged();
  }
  void DataSetChanged() override {
    if (!FView->IsDestroying()) FView->DataSetChanged();
  }
  void LayoutChanged() override {
    if (!FView->IsDestroying()) FView->DataSetChanged();
  }
  void DataSetScrolled(int) override {
    if (!FView->IsDestroying()) FView->DataSetScrolled();
  }
  void RecordChanged(TField *) override {
    if (!FView->IsDestroying() && FView->FGrid && FView->FGrid->FocusedView() == FView && FView->FGrid->FTable) GridWidgetRefresh(FView->FGrid->FTable);
  }

private:
  TcxGridTableView *FView;
};

class ViewHost : public GridHost {
public:
  explicit ViewHost(TcxGridTableView *v) : V(v) {}
  TcxGridTableView *V;
  std::vector<TcxGridColumn *> Cols;
  void Refresh() { Cols = V->VisibleColumns(); }

  int HostRowCount() override { return V->RowCount(); }
  int HostColCount() override { return static_cast<int>(Cols.size()); }
  std::string HostCellText(int row, int col) override {
    const auto &rows = V->Core().Rows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || col < 0 || col >= HostColCount()) return "";
    if (rows[row].Record < 0) return col == 0 ? HostGroupRowText(row) : "";
    return Cols[col]->DisplayText(rows[row].Record);
  }
  std::string HostHeaderText(int col) override {
    TcxGridColumn *c = Cols.at(col);
    std::string s = tl::TranslateCaption(c->Caption());
    if (V->BandCount() > 0 && c->BandIndex() >= 0 && c->BandIndex() < V->BandCount())
      s = tl::TranslateCaption(V->Bands(c->BandIndex())->Caption) + "\n" + s;
    if (c->SortOrder() != soNone) s += c->SortOrder() == soAscending ? " \u25B2" : " \u25BC";
    return s;
  }
  int HostColumnWidth(int col) override { return Cols.at(col)->Width(); }
  bool HostRightAligned(int col) override {
    TField *f = Cols.at(col)->Field();
    return f && (dynamic_cast<TNumericField *>(f) != nullptr);
  }
  bool HostIsGroupRow(int row) override {
    const auto &rows = V->Core().Rows();
    return row >= 0 && row < static_cast<int>(rows.size()) && rows[row].Record < 0;
  }
  std::string HostGroupRowText(int row) override {
    TcxGridRowInfo info = V->Rows(row);
    return std::string(info.Level * 2, ' ') + (info.Expanded ? "- " : "+ ") + info.GroupText;
  }
  TColor HostGroupMarkColor() override { return V->GroupMarkColor(); }
  bool HostWheelMovesRow() override { return V->WheelMovesFocus(); }
  void HostToggleGroup(int row) override {
    TcxGridRowInfo info = V->Rows(row);
    V->Expand(row, !info.Expanded);
  }
  int HostCurrentRow() override { return V->FocusedRowIndex(); }
  void HostCurrentChanged(int row, int col) override {
    if (col >= 0 && col < HostColCount()) V->FFocusedColumn = Cols[col];
    const auto &rows = V->Core().Rows();
    if (row >= 0 && row < static_cast<int>(rows.size()) && rows[row].Record >= 0) V->FocusRecordFromUser(rows[row].Record);
  }
  void HostHeaderClicked(int col, TShiftState shift) override {
    if (col >= 0 && col < HostColCount()) V->HeaderClick(Cols[col], shift);
  }
  bool HostEditable(int row, int col) override {
    return V->Editing() && col >= 0 && col < HostColCount() && Cols[col]->Editing() && !HostIsGroupRow(row);
  }
  bool HostSetCellText(int row, int col, const std::string &text) override {
    const auto &rows = V->Core().Rows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].Record < 0) return false;
    TField *f = Cols.at(col)->Field();
    TDataSet *ds = V->DataSet();
    if (!f || !ds) return false;
    ds->SetRecordIndex(rows[row].Record);
    ds->Edit();
    f->SetAsString(text);
    ds->Post();
    return true;
  }
  bool HostOwnerDraw(void *painter, const TRect &r, int row, int col, bool selected) override {
    if (!V->OnCustomDrawCell) return false;
    const auto &rows = V->Core().Rows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].Record < 0) return false;
    std::unique_ptr<TCanvas> canvas(tl::vcl::CanvasFromPainter(painter));
    bool done = false;
    V->OnCustomDrawCell(V, canvas.get(), r, rows[row].Record, Cols.at(col), selected, done);
    return done;
  }
  bool HostAutoWidth() override { return V->ColumnAutoWidth(); }
  void HostColumnResized(int col, int width) override {
    if (col >= 0 && col < HostColCount()) Cols[col]->FWidth = width;
  }
  void HostColumnMoved(int from, int to) override {
    if (from < 0 || to < 0 || from >= HostColCount() || to >= HostColCount() || !Cols[from]->Moving()) return;
    V->MoveColumn(Cols[from], Cols[to]->Index());
  }
  bool HostHasFooter() override { return V->Footer(); }
  std::string HostFooterText(int col) override {
    TcxGridColumn *c = Cols.at(col);
    for (int i = 0; i < V->FSummary.FooterCount(); ++i)
      if (V->FSummary.FFooter[i].Column == c) return V->FSummary.FooterSummaryTexts(i);
    return "";
  }
  bool HostHasGroupBox() override { return V->GroupByBox(); }
  bool HostHasFilterRow() override { return V->FilterRow(); }
  std::string HostFilterRowText(int col) override { return Cols.at(col)->FilterRowText(); }
  void HostSetFilterRowText(int col, const std::string &text) override { Cols.at(col)->SetFilterRowText(text); }
  bool HostRowMarked(int row) override {
    if (V->FSelected.empty()) return false;
    const auto &rows = V->Core().Rows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].Record < 0) return false;
    return std::find(V->FSelected.begin(), V->FSelected.end(), rows[row].Record) != V->FSelected.end();
  }
  std::string HostGroupBoxText() override { return V->GroupByBoxText(); }
  int HostGroupedCount() override { return V->GroupedColumnCount(); }
  void HostGroupByColumn(int col, int place) override {
    if (col < 0 || col >= HostColCount() || !Cols[col]->Grouping()) return;
    TcxGridColumn *c = Cols[col];
    const int n = V->GroupedColumnCount();
    int at = place < 0 || place > n ? n : place;
    // Moving a grouped column further out: its own old place no longer counts.
    if (c->GroupIndex() >= 0 && at > c->GroupIndex()) --at;
    if (c->GroupIndex() >= 0 && at >= n) at = n - 1;
    c->SetGroupIndex(at);
  }
  void HostUngroup(int groupIndex) override {
    if (groupIndex < 0 || groupIndex >= V->GroupedColumnCount()) return;
    V->GroupedColumns(groupIndex)->SetGroupIndex(-1);
  }
  // The header's own menu; it goes through the dialog service like every pop-up menu.
  void HostHeaderMenu(int col, int x, int y) override {
    if (col < 0 || col >= HostColCount()) return;
    TcxGridColumn *c = Cols[col];
    if (V->OnHeaderPopup) {
      bool handled = false;
      V->OnHeaderPopup(V, c, TPoint{x, y}, handled);
      if (handled) return;
    }
    if (!Menu) Menu = std::make_unique<TPopupMenu>(nullptr);
    Menu->Items()->Clear();
    auto add = [this](const std::string &caption, bool enabled, bool checked, std::function<void()> action) {
      auto *item = new TMenuItem(nullptr);
      item->SetCaption(tl::grid::GridText(caption));
      item->SetEnabled(enabled);
      item->SetChecked(checked);
      item->OnClick = [action = std::move(action)](TObject *) { action(); };
      Menu->Items()->Add(item);
    };
    add("Sort Ascending", c->Sorting(), c->SortOrder() == soAscending, [c] { c->SetSortOrder(soAscending); });
    add("Sort Descending", c->Sorting(), c->SortOrder() == soDescending, [c] { c->SetSortOrder(soDescending); });
    add("Clear Sorting", c->Sorting() && c->SortOrder() != soNone, false, [c] { c->SetSortOrder(soNone); });
    add("-", true, false, [] {});
    add("Group By This Field", c->Grouping() && c->GroupIndex() < 0, c->GroupIndex() >= 0,
        [this, c] { c->SetGroupIndex(V->GroupedColumnCount()); });
    add("Group By Box", true, V->GroupByBox(), [this] { V->SetGroupByBox(!V->GroupByBox()); });
    add("-", true, false, [] {});
    add("Remove This Column", HostColCount() > 1, false, [c] { c->SetVisible(false); });
    Menu->SetPopupComponent(V->FGrid);
    Menu->Popup(x, y);
  }
  std::unique_ptr<TPopupMenu> Menu;
  TColor HostHeaderColor() override { return V->HeaderColor(); }
  TColor HostSelectionColor() override { return V->SelectionColor(); }
  // Looks are asked while painting: a failing style event leaves the platform's look.
  template <class F> static TcxViewParams Safe(F &&f) {
    try {
      return f();
    } catch (...) {
      return {};
    }
  }
  TcxViewParams HostCellLook(int row, int col, bool selected, bool active) override {
    return Safe([&]() -> TcxViewParams {
      const auto &rows = V->Core().Rows();
      if (row < 0 || row >= static_cast<int>(rows.size())) return {};
      if (rows[row].Record < 0) return V->GroupParams(row, V->Rows(row).Level);
      TcxGridColumn *c = col >= 0 && col < HostColCount() ? Cols[col] : nullptr;
      return selected ? V->SelectionParams(rows[row].Record, c, active) : V->ContentParams(rows[row].Record, c);
    });
  }
  TcxViewParams HostHeaderLook(int col) override {
    return Safe([&] { return col >= 0 && col < HostColCount() ? V->HeaderParams(Cols[col]) : TcxViewParams(); });
  }
  std::string HostBandText(int col) override {
    if (col < 0 || col >= HostColCount()) return "";
    const int b = Cols[col]->BandIndex();
    if (V->BandCount() == 0 || b < 0 || b >= V->BandCount()) return "";
    return tl::TranslateCaption(V->Bands(b)->Caption);
  }
  TcxViewParams HostBandLook(int col) override {
    return Safe([&] { return col >= 0 && col < HostColCount() ? V->BandHeaderParams(Cols[col]->BandIndex()) : TcxViewParams(); });
  }
  TcxViewParams HostFooterLook(int col) override {
    return Safe([&] { return col >= 0 && col < HostColCount() ? V->FooterParams(Cols[col]) : TcxViewParams(); });
  }
  TcxViewParams HostGroupBoxLook() override { return Safe([&] { return V->GroupByBoxParams(); }); }
  void HostDblClick() override {
    if (V->OnDblClick) V->OnDblClick(V);
  }
  // A click on a button column runs its button; on a check column of an edited view it
  // turns the value over ("T"/"F" for the text flags the administration keeps).
  void HostCellClicked(int row, int col, TShiftState shift) override {
    const auto &rows = V->Core().Rows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].Record < 0 || col < 0 || col >= HostColCount()) return;
    TcxGridColumn *c = Cols[col];
    if (V->MultiSelect()) {
      int rec = rows[row].Record;
      bool marked = std::find(V->FSelected.begin(), V->FSelected.end(), rec) != V->FSelected.end();
      if (shift & ssCtrl) V->SelectRecord(rec, !marked);
      else if (shift & ssShift) V->SelectRecord(rec, true);
      else {
        V->FSelected.clear();
        V->SelectRecord(rec, true);
      }
      if (V->FGrid && V->FGrid->FTable) GridWidgetRefresh(V->FGrid->FTable);
    }
    if (c->Kind() == ckButton && c->OnButtonClick) c->OnButtonClick(c, rows[row].Record);
    if (c->Kind() == ckCheck && V->Editing() && c->Editing()) {
      TField *f = c->Field();
      TDataSet *ds = V->DataSet();
      if (!f || !ds || !ds->CanModify()) return;
      std::string now = c->DisplayText(rows[row].Record);
      bool on = now == "\u2611";
      ds->Edit();
      if (f->DataType() == ftBoolean) f->SetAsBoolean(!on);
      else if (dynamic_cast<TNumericField *>(f)) f->SetAsInteger(on ? 0 : 1);
      else f->SetAsString(on ? "F" : "T");
      ds->Post();
    }
  }
  // Typing in a view that is not edited searches the focused column; Escape ends the search.
  bool HostTypeChar(const std::string &ch) override {
    if (!V->IncSearchOption() || V->Editing()) return false;
    if (!V->IncSearch(V->IncSearchingText() + ch)) V->FIncSearchText.erase(V->FIncSearchText.size() - ch.size());
    return true;
  }
  bool HostKeyDown(WORD &key, TShiftState shift) override {
    if (key == VK_ESCAPE && !V->FIncSearchText.empty()) {
      V->FIncSearchText.clear();
      return true;
    }
    if (key == 'A' && (shift & ssCtrl) && V->MultiSelect()) {
      V->SelectAll();
      return true;
    }
    if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END)
      V->FIncSearchText.clear();
    return false;
  }
};

} // namespace tl::grid

using tl::grid::GridCore;

namespace {

tl::grid::FilterOp OpOf(TcxFilterOperatorKind k) {
  using tl::grid::FilterOp;
  switch (k) {
  case foEqual: return FilterOp::Equal;
  case foNotEqual: return FilterOp::NotEqual;
  case foLess: return FilterOp::Less;
  case foLessEqual: return FilterOp::LessEqual;
  case foGreater: return FilterOp::Greater;
  case foGreaterEqual: return FilterOp::GreaterEqual;
  case foLike: return FilterOp::Like;
  case foNotLike: return FilterOp::NotLike;
  case foBlanks: return FilterOp::Blanks;
  case foNonBlanks: return FilterOp::NonBlanks;
  case foContains: return FilterOp::Contains;
  case foBeginsWith: return FilterOp::BeginsWith;
  }
  return FilterOp::Equal;
}

tl::grid::SummaryKind KindOf(TcxDataSummaryKind k) {
  using tl::grid::SummaryKind;
  switch (k) {
  case skSum: return SummaryKind::Sum;
  case skMin: return SummaryKind::Min;
  case skMax: return SummaryKind::Max;
  case skCount: return SummaryKind::Count;
  case skAverage: return SummaryKind::Average;
  default: return SummaryKind::None;
  }
}

const char *OpText(TcxFilterOperatorKind k) {
  static const char *t[] = {"=", "<>", "<", "<=", ">", ">=", "like", "not like", "is blank", "is not blank", "contains", "begins with"};
  return t[k];
}

} // namespace

// ---------------------------------------------------------------- columns

TcxGridColumn::TcxGridColumn(TComponent *AOwner) : TComponent(AOwner) {}
TcxGridColumn::~TcxGridColumn() {
  if (FView) FView->ColumnRemoved(this);
}

void TcxGridColumn::SetGridView(TcxGridTableView *view) {
  if (view == FView) return;
  if (FView) FView->ColumnRemoved(this);
  FView = view;
  if (FView) FView->ColumnAdded(this);
}

int TcxGridColumn::Index() const {
  if (!FView) return -1;
  auto it = std::find(FView->FColumns.begin(), FView->FColumns.end(), this);
  return static_cast<int>(it - FView->FColumns.begin());
}
void TcxGridColumn::SetIndex(int index) {
  if (FView) FView->MoveColumn(this, index);
}
int TcxGridColumn::VisibleIndex() const {
  if (!FView) return -1;
  auto vc = FView->VisibleColumns();
  auto it = std::find(vc.begin(), vc.end(), this);
  return it == vc.end() ? -1 : static_cast<int>(it - vc.begin());
}

std::string TcxGridColumn::Caption() const {
  if (FCaptionAssigned || !FCaption.empty()) return FCaption;
  if (TField *f = Field()) return f->DisplayLabel();
  return FFieldName;
}
void TcxGridColumn::SetCaption(const std::string &c) {
  FCaption = c;
  FCaptionAssigned = true;
  if (FView) FView->Changed();
}
void TcxGridColumn::SetWidth(int w) {
  FWidth = std::max(0, w);
  if (FView) FView->Changed();
}
void TcxGridColumn::SetVisible(bool v) {
  FVisible = v;
  if (FView) FView->Changed();
}
void TcxGridColumn::SetFieldName(const std::string &n) {
  FFieldName = n;
  if (FView) FView->ApplyRecipe();
}
TField *TcxGridColumn::Field() const {
  TDataSet *ds = FView ? FView->DataSet() : nullptr;
  return ds && !FFieldName.empty() ? ds->FindField(FFieldName) : nullptr;
}

void TcxGridColumn::SetSortOrder(TcxDataSortOrder o) {
  if (o != soNone && FSortOrder == soNone && FView) FSortSeq = FView->FSortSeqNext++;
  FSortOrder = o;
  if (FView) FView->ApplyRecipe();
}
int TcxGridColumn::SortIndex() const {
  if (!FView || FSortOrder == soNone) return -1;
  for (int i = 0; i < FView->SortedColumnCount(); ++i)
    if (FView->SortedColumns(i) == this) return i;
  return -1;
}
void TcxGridColumn::SetSortIndex(int i) {
  if (!FView) return;
  if (FSortOrder == soNone) FSortOrder = soAscending;
  // Renumber so that this column takes place i among the sorted ones.
  std::vector<TcxGridColumn *> sorted;
  for (int k = 0; k < FView->SortedColumnCount(); ++k)
    if (FView->SortedColumns(k) != this) sorted.push_back(FView->SortedColumns(k));
  sorted.insert(sorted.begin() + std::clamp(i, 0, static_cast<int>(sorted.size())), this);
  for (size_t k = 0; k < sorted.size(); ++k) sorted[k]->FSortSeq = static_cast<int>(k) + 1;
  FView->FSortSeqNext = static_cast<int>(sorted.size()) + 1;
  FView->ApplyRecipe();
}
void TcxGridColumn::SetGroupIndex(int i) {
  if (FView && i >= 0) {
    // Inserting at a place moves the columns grouped from there on one further out.
    for (auto *c : FView->FColumns)
      if (c != this && c->FGroupIndex >= i && (FGroupIndex < 0 || c->FGroupIndex < FGroupIndex)) ++c->FGroupIndex;
  }
  FGroupIndex = i;
  if (FView) {
    // Keep the numbers dense: 0, 1, 2 ...
    std::vector<TcxGridColumn *> g;
    for (auto *c : FView->FColumns)
      if (c->FGroupIndex >= 0) g.push_back(c);
    std::stable_sort(g.begin(), g.end(), [](auto *a, auto *b) { return a->FGroupIndex < b->FGroupIndex; });
    for (size_t k = 0; k < g.size(); ++k) g[k]->FGroupIndex = static_cast<int>(k);
    FView->ApplyRecipe();
  }
}
void TcxGridColumn::SetKind(TcxColumnKind k) {
  FKind = k;
  if (FView) FView->Changed();
}
void TcxGridColumn::SetLookup(TDataSource *listSource, const std::string &keyField, const std::string &listField) {
  FKind = ckLookup;
  FLookupSource = listSource;
  FLookupKey = keyField;
  FLookupList = listField;
  if (FView) FView->Changed();
}
void TcxGridColumn::SetFilterRowText(const std::string &t) {
  FFilterRowText = t;
  if (FView) FView->ApplyRecipe();
}
void TcxGridColumn::SetBandIndex(int b) {
  FBandIndex = b;
  if (FView) FView->Changed();
}

std::string TcxGridColumn::DisplayText(int recordIndex) {
  std::string text;
  TDataSet *ds = FView ? FView->DataSet() : nullptr;
  TField *f = Field();
  if (ds && f) {
    switch (FKind) {
    case ckCheck: {
      Variant v = ds->GetFieldValue(recordIndex, f->Index());
      if (!v.IsNullOrEmpty()) {
        bool on;
        if (v.IsString()) {
          std::string s = UpperCase(v.AsString());
          on = s == "T" || s == "Y" || s == "J" || s == "1" || s == "TRUE";
        } else {
          on = v.AsBoolean();
        }
        text = on ? "\u2611" : "\u2610";
      }
      break;
    }
    case ckLookup: {
      Variant v = ds->GetFieldValue(recordIndex, f->Index());
      TDataSet *list = FLookupSource ? FLookupSource->DataSet() : nullptr;
      if (list && list->Active() && !v.IsNullOrEmpty()) {
        Variant r = list->Lookup(FLookupKey, v, FLookupList);
        text = r.IsNullOrEmpty() ? std::string() : r.AsString();
      }
      break;
    }
    case ckMemo: {
      text = ds->GetFieldDisplayText(recordIndex, f->Index());
      auto nl = text.find_first_of("\r\n");
      if (nl != std::string::npos) text = text.substr(0, nl) + "...";
      break;
    }
    default: text = ds->GetFieldDisplayText(recordIndex, f->Index()); break;
    }
  }
  if (OnGetDisplayText) OnGetDisplayText(this, recordIndex, text);
  return text;
}

// ---------------------------------------------------------------- filter and summary

void TcxDataFilterCriteria::Clear() {
  FItems.clear();
  Changed();
}
void TcxDataFilterCriteria::AddItem(TcxGridColumn *column, TcxFilterOperatorKind op, const Variant &value,
                                    const std::string &displayValue) {
  if (!column) throw EcxGridError("Filter item without a column");
  FItems.push_back({column, op, value, displayValue.empty() && !value.IsNullOrEmpty() ? value.AsString() : displayValue});
  Changed();
}
void TcxDataFilterCriteria::SetBoolOperatorKind(TcxFilterBoolOperatorKind k) {
  FBool = k;
  Changed();
}
void TcxDataFilterCriteria::SetActive(bool a) {
  FActive = a;
  Changed();
}
void TcxDataFilterCriteria::EndUpdate() {
  if (FLock > 0 && --FLock == 0) Changed();
}
void TcxDataFilterCriteria::Changed() {
  if (FLock != 0) return;
  FView->ApplyRecipe();
  if (OnChanged) OnChanged(FView);
}
std::string TcxDataFilterCriteria::FilterText() const {
  std::string out;
  for (const auto &it : FItems) {
    if (!out.empty()) out += " " + tl::grid::GridText(FBool == fboAnd ? "and" : "or") + " ";
    out += it.Column->Caption() + " " + tl::grid::GridText(OpText(it.Operator));
    if (it.Operator != foBlanks && it.Operator != foNonBlanks) out += " " + it.DisplayValue;
  }
  return out;
}

int TcxDataSummary::AddFooterItem(TcxGridColumn *column, TcxDataSummaryKind kind, const std::string &format) {
  FFooter.push_back({column, kind, format});
  FView->ApplyRecipe();
  return FooterCount() - 1;
}
int TcxDataSummary::AddGroupItem(TcxGridColumn *column, TcxDataSummaryKind kind, const std::string &format) {
  FGroup.push_back({column, kind, format});
  FView->ApplyRecipe();
  return GroupCount() - 1;
}
void TcxDataSummary::ClearFooter() {
  FFooter.clear();
  FView->ApplyRecipe();
}
void TcxDataSummary::ClearGroup() {
  FGroup.clear();
  FView->ApplyRecipe();
}
Variant TcxDataSummary::FooterSummaryValues(int index) const {
  const auto &v = FView->Core().FooterValues();
  return index >= 0 && index < static_cast<int>(v.size()) ? v[index] : Variant::Null();
}
std::string TcxDataSummary::FooterSummaryTexts(int index) const {
  if (index < 0 || index >= FooterCount()) return "";
  return FView->SummaryText(FFooter[index], FooterSummaryValues(index));
}

// ---------------------------------------------------------------- the table view

TcxGridTableView::TcxGridTableView(TComponent *AOwner)
    : TComponent(AOwner), FCore(std::make_unique<GridCore>()),
      FLink(std::make_unique<tl::grid::ViewDataLink>(this)), FHost(std::make_unique<tl::grid::ViewHost>(this)) {}

TcxGridTableView::~TcxGridTableView() {
  // From here on the view tells no one of its changes: its grid, columns and data link let go first.
  SetDestroying();
  if (TcxGrid *g = FGrid) {
    for (auto *l : g->FLevels)
      if (l->FView == this) l->FView = nullptr;
    g->DetachView(this);
    if (!g->IsDestroying()) g->ViewChanged(nullptr);
  }
  for (auto *c : FColumns) c->FView = nullptr;
  FColumns.clear();
  FLink->SetDataSource(nullptr);
}

tl::grid::GridCore &TcxGridTableView::Core() {
  return *FCore;
}
tl::grid::GridHost *TcxGridTableView::Host() const { return FHost.get(); }

TDataSource *TcxGridTableView::DataSource() const { return FLink->DataSource(); }
void TcxGridTableView::SetDataSource(TDataSource *ds) {
  if (ds) ds->FreeNotification(this);
  FLink->SetDataSource(ds);
  DataSetChanged();
}
TDataSet *TcxGridTableView::DataSet() const { return FLink->DataSet(); }

void TcxGridTableView::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FLink->DataSource()) FLink->SetDataSource(nullptr);
}

TcxGridColumn *TcxGridTableView::CreateColumn() {
  TcxGridColumn *c;
  if (dynamic_cast<TcxGridDBBandedTableView *>(this)) c = new TcxGridDBBandedColumn(Owner() ? Owner() : this);
  else c = new TcxGridDBColumn(Owner() ? Owner() : this);
  c->SetGridView(this);
  return c;
}

TcxGridColumn *TcxGridTableView::GetColumnByFieldName(const std::string &fieldName) const {
  for (auto *c : FColumns)
    if (SameText(c->FieldName(), fieldName)) return c;
  return nullptr;
}

void TcxGridTableView::CreateAllItems(bool missingOnly) {
  TDataSet *ds = DataSet();
  if (!ds) return;
  BeginUpdate();
  for (TField *f : ds->Fields().List()) {
    if (missingOnly && GetColumnByFieldName(f->FieldName())) continue;
    TcxGridColumn *c = CreateColumn();
    c->FFieldName = f->FieldName();
    c->FVisible = f->Visible();
    c->FWidth = std::clamp(f->DisplayWidth() * 7 + 8, 40, 300);
    if (f->DataType() == ftBoolean) c->FKind = ckCheck;
    else if (f->DataType() == ftDate || f->DataType() == ftDateTime) c->FKind = ckDate;
    else if (f->DataType() == ftMemo) c->FKind = ckMemo;
    else if (f->DataType() == ftCurrency) c->FKind = ckCurrency;
  }
  EndUpdate();
}

void TcxGridTableView::ClearItems() {
  BeginUpdate();
  while (!FColumns.empty()) delete FColumns.back();
  EndUpdate();
}

void TcxGridTableView::ColumnAdded(TcxGridColumn *c) {
  FColumns.push_back(c);
  c->FreeNotification(this);
  ApplyRecipe();
}
void TcxGridTableView::ColumnRemoved(TcxGridColumn *c) {
  FColumns.erase(std::remove(FColumns.begin(), FColumns.end(), c), FColumns.end());
  for (auto &it : FFilter.FItems)
    if (it.Column == c) it.Column = nullptr;
  FFilter.FItems.erase(std::remove_if(FFilter.FItems.begin(), FFilter.FItems.end(), [](auto &i) { return !i.Column; }),
                       FFilter.FItems.end());
  auto drop = [c](std::vector<TcxGridSummaryItem> &v) {
    v.erase(std::remove_if(v.begin(), v.end(), [c](auto &i) { return i.Column == c; }), v.end());
  };
  drop(FSummary.FFooter);
  drop(FSummary.FGroup);
  if (FFocusedColumn == c) FFocusedColumn = nullptr;
  c->FView = nullptr;
  ApplyRecipe();
}
void TcxGridTableView::MoveColumn(TcxGridColumn *c, int index) {
  auto it = std::find(FColumns.begin(), FColumns.end(), c);
  if (it == FColumns.end()) return;
  FColumns.erase(it);
  index = std::clamp(index, 0, static_cast<int>(FColumns.size()));
  FColumns.insert(FColumns.begin() + index, c);
  Changed();
}

std::vector<TcxGridColumn *> TcxGridTableView::VisibleColumns() const {
  std::vector<TcxGridColumn *> out;
  for (auto *c : FColumns)
    if (c->Visible() && (BandCount() == 0 || (c->BandIndex() >= 0 && c->BandIndex() < BandCount() && Bands(c->BandIndex())->Visible)))
      out.push_back(c);
  if (BandCount() > 0) {
    // Fixed-left bands first, then the scrolling bands in their order, then fixed-right.
    auto rank = [this](TcxGridColumn *c) {
      const TcxGridBand *b = Bands(c->BandIndex());
      int fixed = b->FixedKind == fkLeft ? 0 : b->FixedKind == fkNone ? 1 : 2;
      return fixed * 10000 + c->BandIndex();
    };
    std::stable_sort(out.begin(), out.end(), [&](auto *a, auto *b) { return rank(a) < rank(b); });
  }
  return out;
}

void TcxGridTableView::ApplyRecipe() {
  std::vector<tl::grid::FilterCondition> conds;
  bool orJoined = false;
  if (FFilter.Active()) {
    for (const auto &it : FFilter.FItems) conds.push_back({it.Column->FieldName(), OpOf(it.Operator), it.Value});
    orJoined = FFilter.BoolOperatorKind() == fboOr;
  }
  // The filter row's texts always narrow what the conditions give.
  std::vector<tl::grid::FilterCondition> rowConds;
  for (auto *c : FColumns)
    if (!c->FilterRowText().empty() && c->Filtering()) {
      std::string t = c->FilterRowText();
      bool wild = t.find('%') != std::string::npos || t.find('_') != std::string::npos;
      rowConds.push_back({c->FieldName(), wild ? tl::grid::FilterOp::Like : tl::grid::FilterOp::BeginsWith, Variant(t)});
    }
  if (orJoined && !rowConds.empty()) {
    // Or-joined conditions plus the filter row: the row's texts are tested per record apart.
    auto *core = FCore.get();
    core->SetRecordFilter([core, rowConds](int r) {
      for (const auto &c : rowConds)
        if (!tl::grid::MatchCondition(core->Value(r, c.FieldName), c)) return false;
      return true;
    });
    FCore->SetFilter(std::move(conds), true);
  } else {
    FCore->SetRecordFilter({});
    conds.insert(conds.end(), rowConds.begin(), rowConds.end());
    FCore->SetFilter(std::move(conds), orJoined);
  }
  std::vector<tl::grid::SortKey> sort;
  for (int i = 0; i < SortedColumnCount(); ++i)
    sort.push_back({SortedColumns(i)->FieldName(), SortedColumns(i)->SortOrder() == soDescending});
  FCore->SetSort(std::move(sort));
  std::vector<std::string> groups;
  for (int i = 0; i < GroupedColumnCount(); ++i) groups.push_back(GroupedColumns(i)->FieldName());
  FCore->SetGroups(std::move(groups));
  std::vector<tl::grid::SummarySpec> fs, gs;
  for (auto &s : FSummary.FFooter) fs.push_back({s.Column ? s.Column->FieldName() : "", KindOf(s.Kind)});
  for (auto &s : FSummary.FGroup) gs.push_back({s.Column ? s.Column->FieldName() : "", KindOf(s.Kind)});
  FCore->SetFooterSummaries(std::move(fs));
  FCore->SetGroupSummaries(std::move(gs));
  FCore->SetGroupsExpandedByDefault(FExpandDefault);
  Changed();
}

void TcxGridTableView::Changed() {
  if (FUpdateLock > 0) return;
  FHost->Refresh();
  if (FGrid && FGrid->FocusedView() == this && FGrid->FTable) {
    tl::grid::GridWidgetReset(FGrid->FTable);
    tl::grid::GridWidgetSyncCurrent(FGrid->FTable);
  }
}
void TcxGridTableView::EndUpdate() {
  if (FUpdateLock > 0 && --FUpdateLock == 0) ApplyRecipe();
}

void TcxGridTableView::DataSetChanged() {
  FCore->SetDataSet(DataSet() && DataSet()->Active() ? DataSet() : nullptr);
  FSelected.clear();
  if (TDataSet *ds = DataSet(); ds && ds->Active()) FFocusedRecord = ds->RecordIndex();
  else FFocusedRecord = -1;
  Changed();
}

void TcxGridTableView::DataSetScrolled() {
  TDataSet *ds = DataSet();
  int prev = FFocusedRecord;
  FFocusedRecord = ds && ds->Active() ? ds->RecordIndex() : -1;
  if (!FSyncing && FGrid && FGrid->FocusedView() == this && FGrid->FTable) tl::grid::GridWidgetSyncCurrent(FGrid->FTable);
  if (prev != FFocusedRecord && OnFocusedRecordChanged) OnFocusedRecordChanged(this, prev, FFocusedRecord);
}

void TcxGridTableView::FocusRecordFromUser(int record) {
  TDataSet *ds = DataSet();
  if (!ds || !ds->Active() || record == ds->RecordIndex()) return;
  FSyncing = true;
  try {
    ds->SetRecordIndex(record);
  } catch (...) {
    FSyncing = false;
    throw;
  }
  FSyncing = false;
}

int TcxGridTableView::RowCount() { return FCore->RowCount(); }

TcxGridRowInfo TcxGridTableView::Rows(int index) {
  TcxGridRowInfo info;
  const auto &rows = FCore->Rows();
  if (index < 0 || index >= static_cast<int>(rows.size())) throw EcxGridError(Format("Row index out of range (%d)", {index}));
  const auto &r = rows[index];
  info.Level = r.Level;
  if (r.Record >= 0) {
    info.IsData = true;
    info.RecordIndex = r.Record;
    info.Expanded = true;
    return info;
  }
  const auto &g = FCore->GroupList()[r.Group];
  info.Expanded = g.Expanded;
  info.GroupValue = g.Value;
  info.GroupRecordCount = static_cast<int>(g.Records.size());
  TcxGridColumn *col = GetColumnByFieldName(g.FieldName);
  std::string text = (col ? col->Caption() : g.FieldName) + " : " + (col ? col->DisplayText(g.Records.front()) : g.DisplayText);
  for (size_t i = 0; i < FSummary.FGroup.size() && i < g.Summaries.size(); ++i)
    text += (i == 0 ? " (" : ", ") + SummaryText(FSummary.FGroup[i], g.Summaries[i]) + (i + 1 == FSummary.FGroup.size() ? ")" : "");
  info.GroupText = text;
  return info;
}

int TcxGridTableView::FilteredRecordCount() { return static_cast<int>(FCore->FilteredRecords().size()); }
int TcxGridTableView::FilteredRecordIndex(int index) { return FCore->FilteredRecords().at(index); }

Variant TcxGridTableView::Values(int recordIndex, TcxGridColumn *column) {
  return column ? FCore->Value(recordIndex, column->FieldName()) : Variant::Null();
}
std::string TcxGridTableView::DisplayTexts(int recordIndex, TcxGridColumn *column) {
  return column ? column->DisplayText(recordIndex) : std::string();
}

int TcxGridTableView::FocusedRecordIndex() const {
  TDataSet *ds = DataSet();
  return ds && ds->Active() ? ds->RecordIndex() : -1;
}
void TcxGridTableView::SetFocusedRecordIndex(int record) { FocusRecordFromUser(record); }
int TcxGridTableView::FocusedRowIndex() { return FCore->RowOfRecord(FocusedRecordIndex()); }
void TcxGridTableView::SetFocusedRowIndex(int row) {
  const auto &rows = FCore->Rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  if (rows[row].Record >= 0) FocusRecordFromUser(rows[row].Record);
}

void TcxGridTableView::Expand(int row, bool expand) {
  const auto &rows = FCore->Rows();
  if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].Group < 0) return;
  FCore->SetGroupExpanded(rows[row].Group, expand);
  Changed();
}
void TcxGridTableView::FullExpand() {
  FCore->ExpandAll(true);
  Changed();
}
void TcxGridTableView::FullCollapse() {
  FCore->ExpandAll(false);
  Changed();
}
void TcxGridTableView::SetGroupsExpandedByDefault(bool v) {
  FExpandDefault = v;
  ApplyRecipe();
}

int TcxGridTableView::GroupedColumnCount() const {
  int n = 0;
  for (auto *c : FColumns) n += c->GroupIndex() >= 0;
  return n;
}
TcxGridColumn *TcxGridTableView::GroupedColumns(int index) const {
  std::vector<TcxGridColumn *> g;
  for (auto *c : FColumns)
    if (c->GroupIndex() >= 0) g.push_back(c);
  std::stable_sort(g.begin(), g.end(), [](auto *a, auto *b) { return a->GroupIndex() < b->GroupIndex(); });
  return g.at(index);
}
int TcxGridTableView::SortedColumnCount() const {
  int n = 0;
  for (auto *c : FColumns) n += c->SortOrder() != soNone;
  return n;
}
TcxGridColumn *TcxGridTableView::SortedColumns(int index) const {
  std::vector<TcxGridColumn *> s;
  for (auto *c : FColumns)
    if (c->SortOrder() != soNone) s.push_back(c);
  std::stable_sort(s.begin(), s.end(), [](auto *a, auto *b) { return a->FSortSeq < b->FSortSeq; });
  return s.at(index);
}
void TcxGridTableView::ClearSorting() {
  for (auto *c : FColumns) c->FSortOrder = soNone;
  ApplyRecipe();
}
void TcxGridTableView::ClearGrouping() {
  for (auto *c : FColumns) c->FGroupIndex = -1;
  ApplyRecipe();
}

void TcxGridTableView::SelectRecord(int record, bool select) {
  auto it = std::find(FSelected.begin(), FSelected.end(), record);
  if (select && it == FSelected.end()) {
    if (!FMultiSelect) FSelected.clear();
    FSelected.push_back(record);
  } else if (!select && it != FSelected.end()) {
    FSelected.erase(it);
  }
  if (OnSelectionChanged) OnSelectionChanged(this);
}
void TcxGridTableView::ClearSelection() {
  FSelected.clear();
  if (OnSelectionChanged) OnSelectionChanged(this);
}
void TcxGridTableView::SelectAll() {
  FSelected = FCore->FilteredRecords();
  if (!FMultiSelect && FSelected.size() > 1) FSelected.resize(1);
  if (OnSelectionChanged) OnSelectionChanged(this);
}

bool TcxGridTableView::IncSearch(const std::string &text, TcxGridColumn *column) {
  if (!column) column = FFocusedColumn;
  if (!column) {
    auto vc = VisibleColumns();
    if (vc.empty()) return false;
    column = vc.front();
  }
  FFocusedColumn = column;
  FIncSearchText = text;
  const auto &rows = FCore->Rows();
  const int n = static_cast<int>(rows.size());
  int start = std::max(0, FocusedRowIndex());
  for (int k = 0; k < n; ++k) {
    int row = (start + k) % n;
    if (rows[row].Record < 0) continue;
    if (tl::grid::LikeMatch(column->DisplayText(rows[row].Record), text + "%")) {
      FocusRecordFromUser(rows[row].Record);
      return true;
    }
  }
  return false;
}

void TcxGridTableView::HeaderClick(TcxGridColumn *column, TShiftState shift) {
  if (!column || !column->Sorting()) return;
  if (shift & ssCtrl) {
    column->FSortOrder = soNone;
  } else if (shift & ssShift) {
    if (column->FSortOrder == soNone) column->FSortSeq = FSortSeqNext++;
    column->FSortOrder = column->FSortOrder == soAscending ? soDescending : soAscending;
  } else {
    TcxDataSortOrder next = column->FSortOrder == soAscending ? soDescending : soAscending;
    for (auto *c : FColumns)
      if (c != column && c->GroupIndex() < 0) c->FSortOrder = soNone;
    if (column->FSortOrder == soNone) column->FSortSeq = FSortSeqNext++;
    column->FSortOrder = next;
  }
  ApplyRecipe();
}

void TcxGridTableView::SetGroupByBox(bool v) {
  FGroupByBox = v;
  Changed();
}
void TcxGridTableView::SetFooter(bool v) {
  FFooter = v;
  Changed();
}
void TcxGridTableView::SetGroupMarkColor(TColor c) {
  if (c == FGroupMarkColor) return;
  FGroupMarkColor = c;
  StylesChanged();
}
void TcxGridTableView::SetGroupPanelText(const std::string &t) {
  if (t == FGroupPanelText) return;
  FGroupPanelText = t;
  Changed();
}
std::string TcxGridTableView::GroupByBoxText() const {
  if (GroupedColumnCount() == 0)
    return FGroupPanelText == kcxGroupPanelText ? tl::grid::GridText(FGroupPanelText) : tl::TranslateCaption(FGroupPanelText);
  std::string s;
  for (int i = 0; i < GroupedColumnCount(); ++i) s += (i ? " > " : "") + tl::TranslateCaption(GroupedColumns(i)->Caption());
  return s;
}
void TcxGridTableView::SetHeaderColor(TColor c) {
  FHeaderColor = c;
  StylesChanged();
}
void TcxGridTableView::SetSelectionColor(TColor c) {
  FSelectionColor = c;
  StylesChanged();
}
void TcxGridTableView::SetContentColor(TColor c) {
  FContentColor = c;
  StylesChanged();
}

void TcxGridTableView::StylesChanged() {
  if (FUpdateLock == 0 && FGrid && FGrid->FTable && FGrid->FocusedView() == this) tl::grid::GridWidgetRefresh(FGrid->FTable);
}

void TcxGridColumn::StylesChanged() {
  if (FView) FView->StylesChanged();
}

TcxViewParams TcxGridTableView::ContentParams(int RecordIndex, TcxGridColumn *AItem) {
  TcxViewParams p;
  p.Color = FContentColor;
  p.Apply(FStyles.Content);
  if (AItem) p.Apply(AItem->FStyles.Content);
  if (FStyles.OnGetContentStyle) {
    TcxStyle *s = nullptr;
    FStyles.OnGetContentStyle(this, RecordIndex, AItem, s);
    p.Apply(s);
  }
  if (AItem && AItem->FStyles.OnGetContentStyle) {
    TcxStyle *s = nullptr;
    AItem->FStyles.OnGetContentStyle(this, RecordIndex, AItem, s);
    p.Apply(s);
  }
  return p;
}

TcxViewParams TcxGridTableView::SelectionParams(int RecordIndex, TcxGridColumn *AItem, bool AActive) {
  (void)RecordIndex;
  (void)AItem;
  TcxViewParams p;
  p.Color = FSelectionColor;
  p.Apply(!AActive && FStyles.Inactive ? FStyles.Inactive.Style() : FStyles.Selection.Style());
  return p;
}

TcxViewParams TcxGridTableView::HeaderParams(TcxGridColumn *AColumn) {
  TcxViewParams p;
  p.Color = FHeaderColor;
  p.Apply(FStyles.Header);
  if (AColumn) p.Apply(AColumn->FStyles.Header);
  if (FStyles.OnGetHeaderStyle) {
    TcxStyle *s = nullptr;
    FStyles.OnGetHeaderStyle(this, AColumn, s);
    p.Apply(s);
  }
  return p;
}

TcxViewParams TcxGridTableView::BandHeaderParams(int ABandIndex) {
  (void)ABandIndex;
  TcxViewParams p;
  p.Color = FHeaderColor;
  p.Apply(FStyles.BandHeader);
  return p;
}

TcxViewParams TcxGridTableView::GroupParams(int ARowIndex, int ALevel) {
  TcxViewParams p;
  p.Apply(FStyles.Group);
  if (FStyles.OnGetGroupStyle) {
    TcxStyle *s = nullptr;
    FStyles.OnGetGroupStyle(this, ARowIndex, ALevel, s);
    p.Apply(s);
  }
  return p;
}

TcxViewParams TcxGridTableView::FooterParams(TcxGridColumn *AColumn) {
  TcxViewParams p;
  p.Apply(FStyles.Footer);
  if (AColumn) p.Apply(AColumn->FStyles.Footer);
  return p;
}

TcxViewParams TcxGridTableView::GroupByBoxParams() {
  TcxViewParams p;
  p.Apply(FStyles.GroupByBox);
  return p;
}

std::string TcxGridTableView::SummaryText(const TcxGridSummaryItem &item, const Variant &v) const {
  if (v.IsNullOrEmpty()) return "";
  if (!item.Format.empty() && v.IsNumeric()) return FormatFloat(item.Format, v.AsFloat());
  if (item.Kind == skCount) return v.AsString();
  TField *f = item.Column ? item.Column->Field() : nullptr;
  if (f && v.IsNumeric() && dynamic_cast<TFloatField *>(f) && !static_cast<TFloatField *>(f)->DisplayFormat().empty())
    return FormatFloat(static_cast<TFloatField *>(f)->DisplayFormat(), v.AsFloat());
  if (v.VarType() == varCurrency || (f && f->DataType() == ftCurrency)) return FormatFloat("#,##0.00", v.AsFloat());
  if (v.VarType() == varDouble) return FloatToStr(v.AsFloat());
  return v.AsString();
}

// Layout text: one line per column "field|position|width|visible|sort|sortseq|group", then the
// filter lines "filter|field|operator|value" when asked.
std::string TcxGridTableView::LayoutText(bool withFilter) const {
  std::ostringstream out;
  for (size_t i = 0; i < FColumns.size(); ++i) {
    const auto *c = FColumns[i];
    out << "col|" << c->FieldName() << '|' << i << '|' << c->Width() << '|' << (c->Visible() ? 1 : 0) << '|'
        << static_cast<int>(c->SortOrder()) << '|' << c->FSortSeq << '|' << c->GroupIndex() << '\n';
  }
  if (withFilter) {
    out << "filterbool|" << static_cast<int>(FFilter.BoolOperatorKind()) << '|' << (FFilter.Active() ? 1 : 0) << '\n';
    for (const auto &it : FFilter.FItems)
      out << "filter|" << it.Column->FieldName() << '|' << static_cast<int>(it.Operator) << '|'
          << (it.Value.IsNullOrEmpty() ? "" : it.Value.AsString()) << '\n';
  }
  return out.str();
}

void TcxGridTableView::ApplyLayoutText(const std::string &text, bool withFilter) {
  BeginUpdate();
  std::vector<std::pair<int, TcxGridColumn *>> order;
  std::istringstream in(text);
  std::string line;
  bool filterSeen = false;
  while (std::getline(in, line)) {
    std::vector<std::string> p;
    std::stringstream ls(line);
    std::string part;
    while (std::getline(ls, part, '|')) p.push_back(part);
    if (line.size() && line.back() == '|') p.push_back("");
    try {
      if (p.size() >= 8 && p[0] == "col") {
        TcxGridColumn *c = GetColumnByFieldName(p[1]);
        if (!c) continue; // a field the query no longer has
        order.emplace_back(std::stoi(p[2]), c);
        c->FWidth = std::stoi(p[3]);
        c->FVisible = p[4] == "1";
        c->FSortOrder = static_cast<TcxDataSortOrder>(std::clamp(std::stoi(p[5]), 0, 2));
        c->FSortSeq = std::stoi(p[6]);
        FSortSeqNext = std::max(FSortSeqNext, c->FSortSeq + 1);
        c->FGroupIndex = std::stoi(p[7]);
      } else if (withFilter && p.size() >= 3 && p[0] == "filterbool") {
        if (!filterSeen) FFilter.FItems.clear();
        filterSeen = true;
        FFilter.FBool = p[1] == "1" ? fboOr : fboAnd;
        FFilter.FActive = p[2] == "1";
      } else if (withFilter && p.size() >= 4 && p[0] == "filter") {
        if (!filterSeen) FFilter.FItems.clear();
        filterSeen = true;
        TcxGridColumn *c = GetColumnByFieldName(p[1]);
        if (!c) continue;
        int op = std::clamp(std::stoi(p[2]), 0, static_cast<int>(foBeginsWith));
        // Values come back as text; numbers compare as numbers again.
        Variant v = p[3];
        if (TField *f = c->Field(); f && dynamic_cast<TNumericField *>(f) && !p[3].empty()) v = StrToFloat(p[3]);
        FFilter.FItems.push_back({c, static_cast<TcxFilterOperatorKind>(op), v, p[3]});
      }
    } catch (const std::exception &) {
      // A damaged line of a saved layout is skipped; the rest still applies.
    }
  }
  std::stable_sort(order.begin(), order.end(), [](auto &a, auto &b) { return a.first < b.first; });
  std::vector<TcxGridColumn *> cols;
  for (auto &o : order) cols.push_back(o.second);
  for (auto *c : FColumns)
    if (std::find(cols.begin(), cols.end(), c) == cols.end()) cols.push_back(c);
  FColumns = cols;
  EndUpdate();
}

void TcxGridTableView::StoreToRegistry(const std::string &key, bool withFilter) const {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(key, true)) throw EcxGridError("Cannot save the grid layout under " + key);
  reg.WriteString(Name().empty() ? "Layout" : Name(), LayoutText(withFilter));
  reg.CloseKey();
}
void TcxGridTableView::RestoreFromRegistry(const std::string &key, bool withFilter) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKeyReadOnly(key)) return;
  std::string name = Name().empty() ? "Layout" : Name();
  if (reg.ValueExists(name)) ApplyLayoutText(reg.ReadString(name), withFilter);
  reg.CloseKey();
}

// ---------------------------------------------------------------- banded view

TcxGridDBBandedTableView::TcxGridDBBandedTableView(TComponent *AOwner) : TcxGridDBTableView(AOwner) {}
TcxGridDBBandedTableView::~TcxGridDBBandedTableView() = default;
TcxGridBand *TcxGridDBBandedTableView::AddBand(const std::string &caption, TcxGridBandFixedKind fixed) {
  auto b = std::make_unique<TcxGridBand>();
  b->Caption = caption;
  b->FixedKind = fixed;
  FBands.push_back(std::move(b));
  Changed();
  return FBands.back().get();
}
void TcxGridDBBandedTableView::SetBandFixedKind(int band, TcxGridBandFixedKind k) {
  FBands.at(band)->FixedKind = k;
  Changed();
}

// ---------------------------------------------------------------- levels and the grid

TcxGridLevel::TcxGridLevel(TComponent *AOwner) : TComponent(AOwner) {}
TcxGridLevel::~TcxGridLevel() {
  if (FGrid) FGrid->LevelGone(this);
}
void TcxGridLevel::SetGridView(TcxGridTableView *v) {
  FView = v;
  if (v) {
    v->FreeNotification(this);
    if (FGrid) FGrid->AttachView(v);
    else if (v->FGrid) v->FGrid->DetachView(v);
  }
  if (FGrid) FGrid->ViewChanged(v);
}
void TcxGridLevel::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FView) {
    FView = nullptr;
    if (FGrid && !FGrid->IsDestroying()) FGrid->ViewChanged(FGrid->FocusedView());
  }
}

TcxGrid::TcxGrid(TComponent *AOwner) : TWinControl(AOwner) {
  FWidth = 250;
  FHeight = 200;
  FTabStop = true;
  FColor = clWindow;
}
TcxGrid::~TcxGrid() {
  SetDestroying();
  ReleaseNativeHooks();
  for (auto *l : FLevels) l->FGrid = nullptr;
  FLevels.clear();
  FActive = nullptr;
  // Views owned by the grid itself go only after this body; none of them may reach back.
  for (auto *v : FViews) v->FGrid = nullptr;
  FViews.clear();
  // The native table asks its host while it goes; it must go before the host does.
  if (HasWidget()) DestroyWidget();
  FTable = nullptr;
}

TcxGridLevel *TcxGrid::AddLevel() {
  auto *l = new TcxGridLevel(Owner() ? Owner() : this);
  l->FGrid = this;
  l->FreeNotification(this);
  FLevels.push_back(l);
  if (!FActive) FActive = l;
  return l;
}
TcxGridLevel *TcxGrid::ActiveLevel() const { return FActive; }
void TcxGrid::SetActiveLevel(TcxGridLevel *l) {
  FActive = l;
  ViewChanged(l ? l->GridView() : nullptr);
}
TcxGridTableView *TcxGrid::FocusedView() const { return FActive ? FActive->GridView() : nullptr; }

void TcxGrid::LevelGone(TcxGridLevel *l) {
  FLevels.erase(std::remove(FLevels.begin(), FLevels.end(), l), FLevels.end());
  if (FActive == l) FActive = FLevels.empty() ? nullptr : FLevels.front();
  ViewChanged(FocusedView());
}
void TcxGrid::Notification(TComponent *component, TOperation operation) {
  TWinControl::Notification(component, operation);
}

namespace {

// Forwards to whatever view the grid shows now.
class GridForward : public tl::grid::GridHost {
public:
  explicit GridForward(TcxGrid *g) : G(g) {}
  TcxGrid *G;
  tl::grid::GridHost *H() {
    TcxGridTableView *v = G->FocusedView();
    return v ? v->Host() : &tl::grid::EmptyGridHost();
  }
  int HostRowCount() override { return H()->HostRowCount(); }
  int HostColCount() override { return H()->HostColCount(); }
  std::string HostCellText(int r, int c) override { return H()->HostCellText(r, c); }
  std::string HostHeaderText(int c) override { return H()->HostHeaderText(c); }
  int HostColumnWidth(int c) override { return H()->HostColumnWidth(c); }
  bool HostAutoWidth() override { return H()->HostAutoWidth(); }
  bool HostRightAligned(int c) override { return H()->HostRightAligned(c); }
  bool HostIsGroupRow(int r) override { return H()->HostIsGroupRow(r); }
  std::string HostGroupRowText(int r) override { return H()->HostGroupRowText(r); }
  void HostToggleGroup(int r) override { H()->HostToggleGroup(r); }
  TColor HostGroupMarkColor() override { return H()->HostGroupMarkColor(); }
  bool HostWheelMovesRow() override { return H()->HostWheelMovesRow(); }
  int HostCurrentRow() override { return H()->HostCurrentRow(); }
  void HostCurrentChanged(int r, int c) override { H()->HostCurrentChanged(r, c); }
  void HostHeaderClicked(int c, TShiftState s) override { H()->HostHeaderClicked(c, s); }
  bool HostEditable(int r, int c) override { return H()->HostEditable(r, c); }
  bool HostSetCellText(int r, int c, const std::string &t) override { return H()->HostSetCellText(r, c, t); }
  bool HostOwnerDraw(void *p, const TRect &rc, int r, int c, bool s) override { return H()->HostOwnerDraw(p, rc, r, c, s); }
  void HostColumnResized(int c, int w) override { H()->HostColumnResized(c, w); }
  void HostColumnMoved(int f, int t) override { H()->HostColumnMoved(f, t); }
  bool HostHasFooter() override { return H()->HostHasFooter(); }
  std::string HostFooterText(int c) override { return H()->HostFooterText(c); }
  bool HostHasGroupBox() override { return H()->HostHasGroupBox(); }
  std::string HostGroupBoxText() override { return H()->HostGroupBoxText(); }
  int HostGroupedCount() override { return H()->HostGroupedCount(); }
  void HostGroupByColumn(int col, int place) override { H()->HostGroupByColumn(col, place); }
  void HostUngroup(int groupIndex) override { H()->HostUngroup(groupIndex); }
  void HostHeaderMenu(int col, int x, int y) override { H()->HostHeaderMenu(col, x, y); }
  TColor HostHeaderColor() override { return H()->HostHeaderColor(); }
  TColor HostSelectionColor() override { return H()->HostSelectionColor(); }
  TcxViewParams HostCellLook(int r, int c, bool s, bool a) override { return H()->HostCellLook(r, c, s, a); }
  TcxViewParams HostHeaderLook(int c) override { return H()->HostHeaderLook(c); }
  std::string HostBandText(int c) override { return H()->HostBandText(c); }
  TcxViewParams HostBandLook(int c) override { return H()->HostBandLook(c); }
  TcxViewParams HostFooterLook(int c) override { return H()->HostFooterLook(c); }
  TcxViewParams HostGroupBoxLook() override { return H()->HostGroupBoxLook(); }
  void HostDblClick() override { H()->HostDblClick(); }
  void HostCellClicked(int r, int c, TShiftState s) override { H()->HostCellClicked(r, c, s); }
  bool HostKeyDown(WORD &k, TShiftState s) override { return H()->HostKeyDown(k, s); }
  bool HostTypeChar(const std::string &ch) override { return H()->HostTypeChar(ch); }
  std::string HostCellHint(int r, int c) override { return H()->HostCellHint(r, c); }
  bool HostRowMarked(int r) override { return H()->HostRowMarked(r); }
  bool HostHasFilterRow() override { return H()->HostHasFilterRow(); }
  std::string HostFilterRowText(int c) override { return H()->HostFilterRowText(c); }
  void HostSetFilterRowText(int c, const std::string &t) override { H()->HostSetFilterRowText(c, t); }
};
} // namespace

void *TcxGrid::CreateWidget(void *parentWidget) {
  if (!FForward) FForward = std::make_unique<GridForward>(this);
  FTable = tl::grid::NewGridWidget(parentWidget, FForward.get());
  if (TcxGridTableView *v = FocusedView()) static_cast<tl::grid::ViewHost *>(v->Host())->Refresh();
  return FTable;
}

void TcxGrid::AttachView(TcxGridTableView *v) {
  if (v->FGrid == this) return;
  if (v->FGrid) v->FGrid->DetachView(v);
  v->FGrid = this;
  FViews.push_back(v);
}
void TcxGrid::DetachView(TcxGridTableView *v) {
  FViews.erase(std::remove(FViews.begin(), FViews.end(), v), FViews.end());
  if (v->FGrid == this) v->FGrid = nullptr;
}

void TcxGrid::ViewChanged(TcxGridTableView *v) {
  if (IsDestroying()) return;
  if (v) {
    AttachView(v);
    static_cast<tl::grid::ViewHost *>(v->Host())->Refresh();
  }
  if (FTable) {
    tl::grid::GridWidgetReset(FTable);
    tl::grid::GridWidgetSyncCurrent(FTable);
  }
}

bool TcxGrid::HeaderAt(int x, int y) const { return tl::grid::GridWidgetHeaderAt(FTable, x, y); }

void TcxGrid::HitTest(int x, int y, int &row, TcxGridColumn *&column) {
  row = -1;
  column = nullptr;
  if (!FTable) return;
  int col = -1;
  tl::grid::GridWidgetHitTest(FTable, x, y, row, col);
  TcxGridTableView *v = FocusedView();
  if (v && col >= 0) {
    auto vc = v->VisibleColumns();
    if (col < static_cast<int>(vc.size())) column = vc[col];
  }
}
