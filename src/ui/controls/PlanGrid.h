#pragma once
// TPlanGrid: a cross table over one fact table. Each row is a combination of key values chosen
// in filter selections (department, work kind, building), each period column a year, month,
// period, week or day between two bounds, each cell the total of that key combination in that
// period; a total per row, a footer of totals per period, and a detail grid (TPlanDetail) that
// lists the fact records of the chosen cell. The grid writes the SQL of its five data sets
// itself from the fact table, its period column, the column compared with the range, the
// aggregate expressions and the filter selections; the range bounds and the cell keys go in as
// parameters.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Classes.h"
#include "ui/controls/DBSearchGrid.h"

class TPlanGrid;
class TPlanDetail;
class TPopupMenu;
class TUniQuery;

class TFilterSelection : public TCollectionItem {
  TL_CLASS(TFilterSelection, TCollectionItem)
public:
  explicit TFilterSelection(TCollection *collection = nullptr);

  const std::string &LinkField() const { return FLinkField; }
  void SetLinkField(const std::string &v) { FLinkField = v; }
  const std::string &ShowLinkField() const { return FShowLinkField; }
  void SetShowLinkField(const std::string &v) { FShowLinkField = v; }
  const std::string &ShowField() const { return FShowField; }
  void SetShowField(const std::string &v) { FShowField = v; }
  const std::string &ShowTable() const { return FShowTable; }
  void SetShowTable(const std::string &v) { FShowTable = v; }
  TDBSearchGrid *SelectionGrid() const { return FSelectionGrid; }
  void SetSelectionGrid(TDBSearchGrid *g);
  TCustomCheckBox *UseInSelection() const { return FUseInSelection; }
  void SetUseInSelection(TCustomCheckBox *c);
  TCustomCheckBox *SelectAll() const { return FSelectAll; }
  void SetSelectAll(TCustomCheckBox *c);
  int Order() const { return FOrder; }
  void SetOrder(int v) { FOrder = v; }

  std::string DisplayName() const override;
  // Copies LinkField only.
  void Assign(const TPersistent *source) override;
  // The key values picked in the selection grid as lines "T.LINK IN (...)"; none when every
  // value is to be shown.
  std::unique_ptr<TStringList> GetSelection();
  // A row key of the grid: a UseInSelection box that is ticked (Boxed: the box alone).
  bool Boxed() const { return FUseInSelection != nullptr; }
  bool Used() const;
  // The plan grid the item belongs to, none outside one.
  TPlanGrid *Grid() const;

private:
  friend class TPlanGrid;
  std::string FLinkField, FShowLinkField, FShowField, FShowTable;
  TDBSearchGrid *FSelectionGrid = nullptr;
  TCustomCheckBox *FUseInSelection = nullptr;
  TCustomCheckBox *FSelectAll = nullptr;
  int FOrder = 0;
};

class TFilterColumns : public TOwnedCollection {
  TL_CLASS(TFilterColumns, TOwnedCollection)
public:
  explicit TFilterColumns(TPlanGrid *owner);
  TFilterSelection *AddItem();
  TFilterSelection *Items(int index) const { return static_cast<TFilterSelection *>(TCollection::Items(index)); }
  // Clears the after-scroll handler of every selection grid's data set.
  void UnhookAll();
};

using TPlanIndexEvent = std::function<void(TObject *Sender, int &Index)>;
using TPlanTitleEvent = std::function<void(TObject *Sender, int Index, std::string &Title)>;

class TPlanGrid : public TDBSearchGrid {
  TL_CLASS(TPlanGrid, TDBSearchGrid)
public:
  explicit TPlanGrid(TComponent *AOwner);
  ~TPlanGrid() override;

  bool AllowUpdate() const { return FAllowUpdate; }
  void SetAllowUpdate(bool v) { FAllowUpdate = v; }
  int Van() const { return FVan; }
  void SetVan(int v);
  int Tot() const { return FTot; }
  void SetTot(int v);
  // The range as whole-day numbers (dates) or as numbers: From inclusive, FTo exclusive.
  double From() const { return FFrom; }
  void SetFrom(double v);
  double FTo() const { return FFTo; }
  void SetFTo(double v);
  TDataSource *DataSource2() const { return FDataSource2; }
  void SetDataSource2(TDataSource *d) { FDataSource2 = d; }
  TDataSource *DataTimeTotal() const { return FDataTimeTotal; }
  void SetDataTimeTotal(TDataSource *d) { FDataTimeTotal = d; }
  TDataSource *DataItemTotal() const { return FDataItemTotal; }
  void SetDataItemTotal(TDataSource *d) { FDataItemTotal = d; }
  TDataSource *DataDetail() const { return FDataDetail; }
  void SetDataDetail(TDataSource *d) { FDataDetail = d; }
  TFilterColumns *FilterSelection() const { return FFilters.get(); }
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int v) { FFixedCols = v; }
  const std::string &TableName() const { return FTableName; }
  void SetTableName(const std::string &v) { FTableName = v; }
  TStringList *AggregateColumns() const { return FAggregates.get(); }
  void SetAggregateColumns(const TStrings *lines);
  const std::string &TimeColumn() const { return FTimeColumn; }
  void SetTimeColumn(const std::string &v) { FTimeColumn = v; }
  TFieldType TimeColumnType() const { return FTimeColumnType; }
  void SetTimeColumnType(TFieldType t) { FTimeColumnType = t; }
  const std::string &SelectColumn() const { return FSelectColumn; }
  void SetSelectColumn(const std::string &v) { FSelectColumn = v; }
  int PeriodType() const { return FPeriodType; }
  void SetPeriodType(int v) { FPeriodType = v; }
  const std::string &TotalCaption() const { return FTotalCaption; }
  void SetTotalCaption(const std::string &v) { FTotalCaption = v; }
  TPopupMenu *HeaderSelectionMenu = nullptr;
  TPopupMenu *HeaderDataMenu = nullptr;
  TPopupMenu *DataMenu = nullptr;

  TNotifyEvent OnUpdatePlanning;
  TPlanIndexEvent OnGetIndex;
  TPlanIndexEvent OnGetFrom;
  TPlanIndexEvent OnGetTo;
  TPlanTitleEvent OnGetTitle;
  TPlanIndexEvent OnSetAantCol;
  std::function<void(std::string &Text)> OnGetExtraCondition;
  // Given a year in Value, gives its number of weeks.
  std::function<void(int &Value)> OnGetWeeksInYear;
  std::string DetailKeyField;

  virtual void UpdatePeriodCount();
  virtual void AddDefaultColumns();
  // Bit 1: lay the columns out and rebuild the SQL; bit 2: rebuild the SQL.
  void UpdateGrid(int options);
  void RebuildSQL();
  void ReopenData();
  // Selects the cell of a period (offset 1 = the first) in a row (0 = the first) and loads its
  // detail.
  void SelectCell(int columnOffset, int rowIndex);
  void ReselectCell();
  bool LocateCell(int rowIndex, int columnOffset, Variant &timeValue);

  // The statements last written, as lines (for the windows that show them, and for tests).
  const std::vector<std::string> &RowsSQL() const { return FRowsSQL; }
  const std::vector<std::string> &CellsSQL() const { return FCellsSQL; }
  const std::vector<std::string> &TimeTotalSQL() const { return FTimeTotalSQL; }
  const std::vector<std::string> &ItemTotalSQL() const { return FItemTotalSQL; }
  const std::vector<std::string> &DetailSQL() const { return FDetailSQL; }
  // Counts of the used items, the leading columns and the period columns.
  int UsedCount() const { return FUsed; }
  int LeadingCount() const { return FLeading; }
  int PeriodCount() const { return FPeriodCount; }
  int SelectedColumnOffset() const { return FSelCol; }
  int SelectedRowIndex() const { return FSelRow; }
  // Rebuilds at once on a selection change instead of after the pause (on at creation).
  bool UseSelectionTimer = true;

  std::string CellText(int record, TColumn *column) override;
  bool HasFooter() override { return true; }
  std::string FooterText(int col) override;
  // Weekends of day periods in the 3-D light colour, other days white.
  TColor CellColor(int record, TColumn *column) override;
  // Writes what a cell selection and a rebuild did into the diagnostic folder.
  bool Diagnostics = false;
  std::string DiagnosticFolder;
  void CellClicked(int row, int col, TShiftState shift) override;
  bool KeyDown(WORD &key, TShiftState shift) override;
  // Ctrl-dragging a period cell may end only on a period cell of the same row.
  bool DragOver(TObject *source, int x, int y, TDragState state) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  friend class TPlanDetail;
  friend class TFilterSelection;
  friend class TFilterColumns;
  struct Lists {
    std::vector<std::string> KeyList, ShowList, AllShowList, LinkNames;
  };
  void BuildLists();
  std::vector<std::string> RangeLines(const std::string &column) const;
  std::vector<std::string> SelectionBlock();
  std::string Joins(const std::vector<TFilterSelection *> &items) const;
  std::string Ons(const std::vector<TFilterSelection *> &items) const;
  void SetRangeParams(TUniQuery *q) const;
  void LayOut();
  void TitlePeriods();
  void BuildCaches();
  void SelectionChanged(TDataSet *);
  void TimerFired();
  void ColumnWasMoved(int fromIndex, int toIndex);
  // The value of the period column i (0 = the first) as the cells and totals hold it.
  Variant CellPeriodValue(int i) const;
  Variant TotalPeriodValue(int i) const;
  std::string RowKey(int record) const;
  std::string DetailText() const;
  bool DatePeriods() const;
  static std::string KeyText(const Variant &v);
  void WriteDiagnostic(const std::string &fileName, const std::vector<std::string> &lines) const;

  bool FAllowUpdate = false;
  int FVan = 1, FTot = 2;
  double FFrom = 0, FFTo = 0;
  TDataSource *FDataSource2 = nullptr, *FDataTimeTotal = nullptr, *FDataItemTotal = nullptr, *FDataDetail = nullptr;
  std::unique_ptr<TFilterColumns> FFilters;
  int FFixedCols = 1;
  std::string FTableName;
  std::unique_ptr<TStringList> FAggregates;
  std::string FTimeColumn;
  TFieldType FTimeColumnType = ftUnknown;
  std::string FSelectColumn;
  int FPeriodType = 0;
  std::string FTotalCaption = "Totaal";

  Lists FLists;
  std::vector<std::string> FRowsSQL, FCellsSQL, FTimeTotalSQL, FItemTotalSQL, FDetailSQL;
  int FUsed = 0, FLeading = 0, FPeriodCount = 0, FLaidOutPeriods = 0;
  int FSelCol = -1, FSelRow = -1;
  int FDragRow = -1;
  bool FRebuilding = false;
  bool FLayingOut = false;
  bool FOrderChanged = false;
  TTimer *FTimer = nullptr;
  std::vector<TPlanDetail *> FDetails;
  // The selection data sets whose scrolling rebuilds this grid.
  std::vector<TDataSet *> FHooked;
  void Hook(TDataSet *ds);
  void Unhook(TDataSet *ds);
  // Cell, row-total and period-total texts by their keys, read once per rebuild.
  std::unordered_map<std::string, std::string> FCells, FRowTotals, FTimeTotals;
};

class TPlanDetail : public TDBSearchGrid {
  TL_CLASS(TPlanDetail, TDBSearchGrid)
public:
  explicit TPlanDetail(TComponent *AOwner);
  ~TPlanDetail() override;
  TPlanGrid *PlanGrid() const { return FPlanGrid; }
  void SetPlanGrid(TPlanGrid *grid);
  TNotifyEvent OnRightMousedown;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
  friend class TPlanGrid;
  TPlanGrid *FPlanGrid = nullptr;
};
