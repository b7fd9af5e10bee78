#pragma once
// The grid pack: a grid control showing levels, each level one view; table and banded table
// views bound to a data source through their data controller, with columns bound to fields,
// sorting on several columns, grouping with a group-by box, filters (conditions, filter row,
// incremental search), footer and group summaries, saved layouts, styles, and export of the
// shown rows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/grid/cxStyles.h"
#include "platform/vcl/Controls.h"

class TcxGrid;
class TcxGridLevel;
class TcxGridTableView;
class TcxGridDBTableView;
class TcxGridColumn;
class TcxGridDBColumn;
class TcxGridBand;

namespace tl::grid {
class GridCore;
class GridHost;
class ViewHost;
class ViewDataLink;
} // namespace tl::grid

enum TcxDataSortOrder { soNone, soAscending, soDescending };
enum TcxDataSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };
enum TcxFilterOperatorKind {
  foEqual, foNotEqual, foLess, foLessEqual, foGreater, foGreaterEqual, foLike, foNotLike,
  foBlanks, foNonBlanks, foContains, foBeginsWith
};
enum TcxFilterBoolOperatorKind { fboAnd, fboOr };
enum TcxGridBandFixedKind { fkNone, fkLeft, fkRight };
// The editor kind of a column (what its properties class is on the platform).
enum TcxColumnKind { ckText, ckCheck, ckLookup, ckDate, ckMemo, ckButton, ckCurrency };

using TcxGridGetDisplayTextEvent =
    std::function<void(TcxGridColumn *Sender, int RecordIndex, std::string &AText)>;
// Owner drawing of a data cell: paint on the canvas and set ADone to skip the default.
using TcxGridCustomDrawCellEvent =
    std::function<void(TcxGridTableView *Sender, TCanvas *ACanvas, const TRect &ARect, int RecordIndex,
                       TcxGridColumn *AColumn, bool ASelected, bool &ADone)>;
using TcxGridFocusedRecordChangedEvent =
    std::function<void(TcxGridTableView *Sender, int APrevFocusedRecord, int AFocusedRecord)>;
// A right click on a column header: a handler that sets AHandled shows a menu of its own in place
// of the header's standard one (APoint is the click on the screen).
using TcxGridHeaderPopupEvent =
    std::function<void(TcxGridTableView *Sender, TcxGridColumn *AColumn, TPoint APoint, bool &AHandled)>;
using TcxGridButtonClickEvent = std::function<void(TcxGridColumn *Sender, int RecordIndex)>;
// Style events: the handler may set AStyle to the style of one cell, header or group row
// (or leave it as it is). Group rows have no record: they come with their shown row index.
using TcxGridGetCellStyleEvent =
    std::function<void(TcxGridTableView *Sender, int RecordIndex, TcxGridColumn *AItem, TcxStyle *&AStyle)>;
using TcxGridGetHeaderStyleEvent =
    std::function<void(TcxGridTableView *Sender, TcxGridColumn *AColumn, TcxStyle *&AStyle)>;
using TcxGridGetGroupStyleEvent =
    std::function<void(TcxGridTableView *Sender, int ARowIndex, int ALevel, TcxStyle *&AStyle)>;

// The styles of a column's own parts; they win over the view's.
class TcxGridColumnStyles {
public:
  explicit TcxGridColumnStyles(std::function<void()> changed)
      : Content(changed), Header(changed), Footer(changed) {}
  TcxStyleSlot Content, Header, Footer;
  TcxGridGetCellStyleEvent OnGetContentStyle;
};

// The styles of a view's parts. Selection paints the selected rows while the grid has the
// focus, Inactive while it has not (Selection when Inactive is not set); Group the group
// rows; BandHeader the bands of a banded view.
class TcxGridTableViewStyles {
public:
  explicit TcxGridTableViewStyles(std::function<void()> changed)
      : Content(changed), Header(changed), Group(changed), GroupByBox(changed), Footer(changed), Selection(changed),
        Inactive(changed), BandHeader(changed) {}
  TcxStyleSlot Content, Header, Group, GroupByBox, Footer, Selection, Inactive, BandHeader;
  TcxGridGetCellStyleEvent OnGetContentStyle;
  TcxGridGetHeaderStyleEvent OnGetHeaderStyle;
  TcxGridGetGroupStyleEvent OnGetGroupStyle;
};

// ---------------------------------------------------------------- columns

class TcxGridColumn : public TComponent {
  TL_CLASS(TcxGridColumn, TComponent)
public:
  explicit TcxGridColumn(TComponent *AOwner);
  ~TcxGridColumn() override;

  TcxGridTableView *GridView() const { return FView; }
  void SetGridView(TcxGridTableView *view);
  // Position among the view's columns (moving a column changes it).
  int Index() const;
  void SetIndex(int index);
  // Position among the shown columns, -1 when hidden.
  int VisibleIndex() const;

  std::string Caption() const;
  void SetCaption(const std::string &c);
  int Width() const { return FWidth; }
  void SetWidth(int w);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  TAlignment HeaderAlignmentHorz() const { return FHeaderAlignment; }
  void SetHeaderAlignmentHorz(TAlignment a) { FHeaderAlignment = a; }

  // The field the column shows (DataBinding.FieldName on the platform).
  const std::string &FieldName() const { return FFieldName; }
  void SetFieldName(const std::string &n);
  TField *Field() const;

  TcxDataSortOrder SortOrder() const { return FSortOrder; }
  void SetSortOrder(TcxDataSortOrder o);
  int SortIndex() const; // position among the sorted columns, -1 when not sorted
  void SetSortIndex(int i);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int i);

  TcxColumnKind Kind() const { return FKind; }
  void SetKind(TcxColumnKind k);
  // Lookup columns show the list field of the row whose key field equals the value.
  void SetLookup(TDataSource *listSource, const std::string &keyField, const std::string &listField);
  // Options.
  bool Editing() const { return FEditing; }
  void SetEditing(bool e) { FEditing = e; }
  bool Filtering() const { return FFiltering; }
  void SetFiltering(bool f) { FFiltering = f; }
  bool Sorting() const { return FSorting; }
  void SetSorting(bool s) { FSorting = s; }
  bool Grouping() const { return FGrouping; }
  void SetGrouping(bool g) { FGrouping = g; }
  bool Moving() const { return FMoving; }
  void SetMoving(bool m) { FMoving = m; }

  // The text typed in the filter row for this column; empty removes its condition.
  const std::string &FilterRowText() const { return FFilterRowText; }
  void SetFilterRowText(const std::string &t);

  // Banded views: the band the column is shown in.
  int BandIndex() const { return FBandIndex; }
  void SetBandIndex(int b);

  // The text shown for a record (DisplayText of the field, lookups, check marks, the event).
  std::string DisplayText(int recordIndex);

  TcxGridColumnStyles *Styles() { return &FStyles; }

  TcxGridGetDisplayTextEvent OnGetDisplayText;
  TcxGridButtonClickEvent OnButtonClick;

protected:
  friend class TcxGridTableView;
  TcxGridColumnStyles FStyles{[this] { StylesChanged(); }};
  void StylesChanged();
  friend class tl::grid::ViewHost;
  TcxGridTableView *FView = nullptr;
  std::string FCaption;
  // A caption set, even an empty one, is the header; without one the field's label stands there.
  bool FCaptionAssigned = false;
  int FWidth = 64;
  bool FVisible = true;
  TAlignment FHeaderAlignment = taLeftJustify;
  std::string FFieldName;
  TcxDataSortOrder FSortOrder = soNone;
  int FSortSeq = 0; // order in which sorting was asked for
  int FGroupIndex = -1;
  TcxColumnKind FKind = ckText;
  TDataSource *FLookupSource = nullptr;
  std::string FLookupKey, FLookupList;
  bool FEditing = true, FFiltering = true, FSorting = true, FGrouping = true, FMoving = true;
  std::string FFilterRowText;
  int FBandIndex = 0;
};

class TcxGridDBColumn : public TcxGridColumn {
  TL_CLASS(TcxGridDBColumn, TcxGridColumn)
public:
  using TcxGridColumn::TcxGridColumn;
};
class TcxGridDBBandedColumn : public TcxGridDBColumn {
  TL_CLASS(TcxGridDBBandedColumn, TcxGridDBColumn)
public:
  using TcxGridDBColumn::TcxGridDBColumn;
};

// ---------------------------------------------------------------- bands

class TcxGridBand {
public:
  std::string Caption;
  int Width = 0; // 0: as wide as its columns
  bool Visible = true;
  TcxGridBandFixedKind FixedKind = fkNone;
};

// ---------------------------------------------------------------- filter and summary

struct TcxFilterItem {
  TcxGridColumn *Column = nullptr;
  TcxFilterOperatorKind Operator = foEqual;
  Variant Value;
  std::string DisplayValue;
};

class TcxDataFilterCriteria {
public:
  explicit TcxDataFilterCriteria(TcxGridTableView *view) : FView(view) {}
  void Clear();
  void AddItem(TcxGridColumn *column, TcxFilterOperatorKind op, const Variant &value, const std::string &displayValue = "");
  int Count() const { return static_cast<int>(FItems.size()); }
  const TcxFilterItem &Items(int i) const { return FItems.at(i); }
  TcxFilterBoolOperatorKind BoolOperatorKind() const { return FBool; }
  void SetBoolOperatorKind(TcxFilterBoolOperatorKind k);
  bool Active() const { return FActive; }
  void SetActive(bool a);
  // "Field = value and Field2 like %x%" as users read it in the filter bar.
  std::string FilterText() const;
  void BeginUpdate() { ++FLock; }
  void EndUpdate();
  // After every change of the filter, once the rows are filtered again.
  TNotifyEvent OnChanged;

private:
  friend class TcxGridTableView;
  void Changed();
  TcxGridTableView *FView;
  std::vector<TcxFilterItem> FItems;
  TcxFilterBoolOperatorKind FBool = fboAnd;
  bool FActive = false;
  int FLock = 0;
};

struct TcxGridSummaryItem {
  TcxGridColumn *Column = nullptr;
  TcxDataSummaryKind Kind = skSum;
  std::string Format; // FormatFloat mask of the shown value; empty: the field's own format
};

class TcxDataSummary {
public:
  explicit TcxDataSummary(TcxGridTableView *view) : FView(view) {}
  int AddFooterItem(TcxGridColumn *column, TcxDataSummaryKind kind, const std::string &format = "");
  int AddGroupItem(TcxGridColumn *column, TcxDataSummaryKind kind, const std::string &format = "");
  int FooterCount() const { return static_cast<int>(FFooter.size()); }
  int GroupCount() const { return static_cast<int>(FGroup.size()); }
  void ClearFooter();
  void ClearGroup();
  // The values over the shown (filtered) rows.
  Variant FooterSummaryValues(int index) const;
  std::string FooterSummaryTexts(int index) const;

private:
  friend class TcxGridTableView;
  friend class tl::grid::ViewHost;
  TcxGridTableView *FView;
  std::vector<TcxGridSummaryItem> FFooter, FGroup;
};

// One row of the view in shown order: a data row or a group row.
struct TcxGridRowInfo {
  bool IsData = false;
  int RecordIndex = -1; // data rows: the record; group rows: -1
  int Level = 0;
  bool Expanded = false;
  std::string GroupText;        // group rows: the grouped column's caption and value
  Variant GroupValue;
  int GroupRecordCount = 0;
};

// ---------------------------------------------------------------- the table view

// The group-by box's own text, shown through the pack-text table while no window sets another.
inline constexpr const char *kcxGroupPanelText = "Drag a column header here to group by that column";

class TcxGridTableView : public TComponent {
  TL_CLASS(TcxGridTableView, TComponent)
public:
  explicit TcxGridTableView(TComponent *AOwner);
  ~TcxGridTableView() override;

  TcxGrid *Grid() const { return FGrid; }

  // Data binding (DataController.DataSource and KeyFieldNames on the platform).
  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *ds);
  TDataSet *DataSet() const;
  const std::string &KeyFieldNames() const { return FKeyFieldNames; }
  void SetKeyFieldNames(const std::string &k) { FKeyFieldNames = k; }

  // Columns.
  int ColumnCount() const { return static_cast<int>(FColumns.size()); }
  TcxGridColumn *Columns(int index) const { return FColumns.at(index); }
  TcxGridColumn *CreateColumn();
  TcxGridColumn *GetColumnByFieldName(const std::string &fieldName) const;
  // One column per field of the data set (DataController.CreateAllItems).
  void CreateAllItems(bool missingOnly = false);
  void ClearItems();
  // The shown columns in shown order (banded views: fixed-left bands first).
  std::vector<TcxGridColumn *> VisibleColumns() const;

  // Rows in shown order (ViewData on the platform).
  int RowCount();
  TcxGridRowInfo Rows(int index);
  // Records that pass the filter, in shown order, whether their group is expanded or not.
  int FilteredRecordCount();
  int FilteredRecordIndex(int index);
  Variant Values(int recordIndex, TcxGridColumn *column);
  std::string DisplayTexts(int recordIndex, TcxGridColumn *column);
  int FocusedRowIndex();
  void SetFocusedRowIndex(int row);
  int FocusedRecordIndex() const;
  void SetFocusedRecordIndex(int record);
  // Group rows.
  void Expand(int row, bool expand = true);
  void FullExpand();
  void FullCollapse();
  int GroupedColumnCount() const;
  TcxGridColumn *GroupedColumns(int index) const;
  int SortedColumnCount() const;
  TcxGridColumn *SortedColumns(int index) const;
  void ClearSorting();
  void ClearGrouping();

  // Selection (records), with multi-select on.
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool m) { FMultiSelect = m; }
  int SelectedRecordCount() const { return static_cast<int>(FSelected.size()); }
  int SelectedRecords(int i) const { return FSelected.at(i); }
  void SelectRecord(int record, bool select = true);
  void ClearSelection();
  void SelectAll();

  TcxDataFilterCriteria *Filter() { return &FFilter; }
  TcxDataSummary *Summary() { return &FSummary; }

  // Incremental search in the focused column (or the given one): focuses the first shown row,
  // from the focused one on, whose text begins with the text; false when none does.
  bool IncSearch(const std::string &text, TcxGridColumn *column = nullptr);
  const std::string &IncSearchingText() const { return FIncSearchText; }
  TcxGridColumn *FocusedColumn() const { return FFocusedColumn; }
  void SetFocusedColumn(TcxGridColumn *c) { FFocusedColumn = c; }

  // A header click as the user makes it: sorts by the column (again: reverses; with Shift:
  // adds it to the sorted columns; with Ctrl: drops it).
  void HeaderClick(TcxGridColumn *column, TShiftState shift = 0);

  // Options.
  bool GroupByBox() const { return FGroupByBox; }
  void SetGroupByBox(bool v);
  bool Footer() const { return FFooter; }
  void SetFooter(bool v);
  bool FilterRow() const { return FFilterRow; }
  void SetFilterRow(bool v) {
    FFilterRow = v;
    Changed();
  }
  bool Editing() const { return FEditing; }
  void SetEditing(bool v) { FEditing = v; }
  bool IncSearchOption() const { return FIncSearch; }
  void SetIncSearchOption(bool v) { FIncSearch = v; }
  // The columns share the grid's width out between them (OptionsView.ColumnAutoWidth).
  bool ColumnAutoWidth() const { return FColumnAutoWidth; }
  void SetColumnAutoWidth(bool v) {
    FColumnAutoWidth = v;
    Changed();
  }
  bool CellSelect() const { return FCellSelect; }
  void SetCellSelect(bool v) { FCellSelect = v; }
  // The colour of the group rows' fold marks (clNone: the group text's).
  TColor GroupMarkColor() const { return FGroupMarkColor; }
  void SetGroupMarkColor(TColor c);
  // The mouse wheel moves the focused row instead of scrolling.
  bool WheelMovesFocus() const { return FWheelMovesFocus; }
  void SetWheelMovesFocus(bool v) { FWheelMovesFocus = v; }
  const std::string &GroupPanelText() const { return FGroupPanelText; }
  void SetGroupPanelText(const std::string &t);
  // The group-by box as shown: the grouped columns' captions, or the panel text.
  std::string GroupByBoxText() const;
  bool GroupsExpandedByDefault() const { return FExpandDefault; }
  void SetGroupsExpandedByDefault(bool v);

  // Styles.
  TcxGridTableViewStyles *Styles() { return &FStyles; }
  // The looks of the view's parts with its colours, styles and style events put together,
  // as the screen and the printer paint them.
  TcxViewParams ContentParams(int RecordIndex, TcxGridColumn *AItem);
  // A selected cell: its content look with the selection (active) or inactive style over it.
  TcxViewParams SelectionParams(int RecordIndex, TcxGridColumn *AItem, bool AActive);
  TcxViewParams HeaderParams(TcxGridColumn *AColumn);
  TcxViewParams BandHeaderParams(int ABandIndex);
  TcxViewParams GroupParams(int ARowIndex, int ALevel);
  TcxViewParams FooterParams(TcxGridColumn *AColumn);
  TcxViewParams GroupByBoxParams();
  // Header and band colour when no style sets them; content and selection colour likewise.
  TColor HeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor c);
  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor c);
  TColor ContentColor() const { return FContentColor; }
  void SetContentColor(TColor c);

  // Layouts: column order, widths, visibility, sorting and grouping (and the filter when
  // asked), stored under a registry key of the current user.
  void StoreToRegistry(const std::string &key, bool withFilter = false) const;
  void RestoreFromRegistry(const std::string &key, bool withFilter = false);
  // The same as one text, for the ini files and the settings table.
  std::string LayoutText(bool withFilter = false) const;
  void ApplyLayoutText(const std::string &text, bool withFilter = false);

  // Brings rows, sums and the screen up to date (done by itself on change).
  void Changed();
  void BeginUpdate() { ++FUpdateLock; }
  void EndUpdate();

  TcxGridCustomDrawCellEvent OnCustomDrawCell;
  TcxGridFocusedRecordChangedEvent OnFocusedRecordChanged;
  TcxGridHeaderPopupEvent OnHeaderPopup;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnSelectionChanged;

  tl::grid::GridCore &Core();
  tl::grid::GridHost *Host() const;

  // Banded views override these; a plain table view has one band holding every column.
  virtual int BandCount() const { return 0; }
  virtual TcxGridBand *Bands(int) const { return nullptr; }

protected:
  friend class TcxGrid;
  friend class TcxGridColumn;
  friend class TcxDataFilterCriteria;
  friend class TcxDataSummary;
  friend class tl::grid::ViewHost;
  friend class tl::grid::ViewDataLink;
  friend class TcxGridLevel;
  void Notification(TComponent *component, TOperation operation) override;
  void ApplyRecipe();
  void ColumnAdded(TcxGridColumn *c);
  void ColumnRemoved(TcxGridColumn *c);
  void MoveColumn(TcxGridColumn *c, int index);
  void AttachGrid(TcxGrid *g);
  void DataSetChanged();
  void DataSetScrolled();
  void FocusRecordFromUser(int record);
  std::string SummaryText(const TcxGridSummaryItem &item, const Variant &v) const;
  // Repaints after a style or colour change, without reading the rows again.
  void StylesChanged();

  TcxGrid *FGrid = nullptr;
  TcxGridTableViewStyles FStyles{[this] { StylesChanged(); }};
  std::unique_ptr<tl::grid::GridCore> FCore;
  std::unique_ptr<tl::grid::ViewDataLink> FLink;
  std::unique_ptr<tl::grid::ViewHost> FHost;
  std::vector<TcxGridColumn *> FColumns;
  std::string FKeyFieldNames;
  std::vector<int> FSelected;
  bool FMultiSelect = false;
  TcxDataFilterCriteria FFilter{this};
  TcxDataSummary FSummary{this};
  std::string FIncSearchText;
  TcxGridColumn *FFocusedColumn = nullptr;
  int FFocusedRecord = -1;
  bool FGroupByBox = true, FFooter = false, FFilterRow = false, FEditing = false, FIncSearch = true;
  bool FCellSelect = true;
  bool FColumnAutoWidth = false;
  bool FWheelMovesFocus = false;
  TColor FGroupMarkColor = clNone;
  bool FExpandDefault = true;
  std::string FGroupPanelText = kcxGroupPanelText;
  TColor FHeaderColor = clNone, FSelectionColor = clNone, FContentColor = clNone;
  int FUpdateLock = 0;
  bool FSyncing = false;
  int FSortSeqNext = 1;
};

class TcxGridDBTableView : public TcxGridTableView {
  TL_CLASS(TcxGridDBTableView, TcxGridTableView)
public:
  using TcxGridTableView::TcxGridTableView;
};

class TcxGridDBBandedTableView : public TcxGridDBTableView {
  TL_CLASS(TcxGridDBBandedTableView, TcxGridDBTableView)
public:
  explicit TcxGridDBBandedTableView(TComponent *AOwner);
  ~TcxGridDBBandedTableView() override;
  TcxGridBand *AddBand(const std::string &caption, TcxGridBandFixedKind fixed = fkNone);
  int BandCount() const override { return static_cast<int>(FBands.size()); }
  TcxGridBand *Bands(int index) const override { return FBands.at(index).get(); }
  void SetBandFixedKind(int band, TcxGridBandFixedKind k);

private:
  std::vector<std::unique_ptr<TcxGridBand>> FBands;
};

// ---------------------------------------------------------------- levels and the grid

class TcxGridLevel : public TComponent {
  TL_CLASS(TcxGridLevel, TComponent)
public:
  explicit TcxGridLevel(TComponent *AOwner);
  ~TcxGridLevel() override;
  TcxGrid *Grid() const { return FGrid; }
  TcxGridTableView *GridView() const { return FView; }
  void SetGridView(TcxGridTableView *v);
  std::string Caption() const { return FCaption; }
  void SetCaption(const std::string &c) { FCaption = c; }

private:
  friend class TcxGrid;
  friend class TcxGridTableView;
  void Notification(TComponent *component, TOperation operation) override;
  TcxGrid *FGrid = nullptr;
  TcxGridTableView *FView = nullptr;
  std::string FCaption;
};

class TcxGrid : public TWinControl {
  TL_CLASS(TcxGrid, TWinControl)
public:
  explicit TcxGrid(TComponent *AOwner);
  ~TcxGrid() override;
  // A level owned by the grid's owner, like the components a form designer adds.
  TcxGridLevel *AddLevel();
  int LevelCount() const { return static_cast<int>(FLevels.size()); }
  TcxGridLevel *Levels(int i) const { return FLevels.at(i); }
  TcxGridLevel *ActiveLevel() const;
  void SetActiveLevel(TcxGridLevel *l);
  // The view of the active level.
  TcxGridTableView *FocusedView() const;
  // A view made by the grid for its owner (CreateView on the platform).
  template <class V> V *CreateView() {
    auto *v = new V(Owner() ? Owner() : this);
    return v;
  }

  // The row and column under a client point (-1 when none).
  void HitTest(int x, int y, int &row, TcxGridColumn *&column);
  // True when the client point lies on the column headers.
  bool HeaderAt(int x, int y) const;
  void ViewChanged(TcxGridTableView *v);
  // The native table (for the platform folders and the grid test kit), nullptr before shown.
  void *TableWidget() const { return FTable; }

protected:
  friend class TcxGridLevel;
  friend class TcxGridTableView;
  friend class tl::grid::ViewHost;
  friend class tl::grid::ViewDataLink;
  void *CreateWidget(void *parentWidget) override;
  void Notification(TComponent *component, TOperation operation) override;
  void LevelGone(TcxGridLevel *l);
  // A view shows in at most one grid; the grid knows every view that points at it, so that
  // whichever of the two goes first leaves the other nothing to touch.
  void AttachView(TcxGridTableView *v);
  void DetachView(TcxGridTableView *v);
  void *FTable = nullptr;
  std::unique_ptr<tl::grid::GridHost> FForward;
  std::vector<TcxGridLevel *> FLevels;
  TcxGridLevel *FActive = nullptr;
  std::vector<TcxGridTableView *> FViews;
};

// ---------------------------------------------------------------- export of the shown rows

// The shown columns and filtered rows in shown order (group rows left out), with a header
// line. CSV: separator ";" as the program writes it for Dutch spreadsheets, fields quoted
// when needed; the file is UTF-8.
void ExportGridToCSV(const std::string &fileName, TcxGridTableView *view, char separator = ';');
void ExportGridToHTML(const std::string &fileName, TcxGridTableView *view);
// A workbook with one sheet: numbers stay numbers, dates are dates.
void ExportGridToXLSX(const std::string &fileName, TcxGridTableView *view);
// The same for the grid's focused view.
void ExportGridToCSV(const std::string &fileName, TcxGrid *grid, char separator = ';');
void ExportGridToHTML(const std::string &fileName, TcxGrid *grid);
void ExportGridToXLSX(const std::string &fileName, TcxGrid *grid);

TL_DECLARE_EXCEPTION(EcxGridError, Exception)

// ---------------------------------------------------------------- the filter dialog

// The texts of the filter dialog, which a program may translate once: the six captions and
// the operator list (one entry per TcxFilterOperatorKind, in its order).
struct TcxFilterDialogTexts {
  std::string Caption = "Custom Filter";
  std::string Header = "Show rows where:";
  std::string ColumnLabel = "Column";
  std::string OperatorLabel = "Operator";
  std::string ValueLabel = "Value";
  std::string JoinLabel = "Join with the current filter";
  std::vector<std::string> Operators = {"equals", "does not equal", "is less than", "is less than or equal to",
                                        "is greater than", "is greater than or equal to", "is like", "is not like",
                                        "is blank", "is not blank", "contains", "begins with"};
};
TcxFilterDialogTexts &FilterDialogTexts();

// Asks for conditions in a modal dialog (column, operator, value; "Add condition" adds a row)
// and switches the filter on; one choice of "and" or "or" joins them with each other and with
// the conditions there are. False when cancelled.
bool ShowFilterDialog(TcxGridTableView *view, TcxGridColumn *column = nullptr);
