#pragma once
// The class library's data grid: columns bound to fields, titles, row select or editing,
// selected rows kept as bookmarks, column moves, hit tests and owner drawing. It reads the
// records of its data source in the data set's own order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/vcl/Controls.h"

class TDBGrid;
class TCustomDBGrid;

namespace tl::grid {
class GridCore;
class GridHost;
class DBGridHost;
class DBGridLink;
} // namespace tl::grid

enum TDBGridOption : unsigned {
  dgEditing = 1,
  dgAlwaysShowEditor = 2,
  dgTitles = 4,
  dgIndicator = 8,
  dgColumnResize = 16,
  dgColLines = 32,
  dgRowLines = 64,
  dgTabs = 128,
  dgRowSelect = 256,
  dgAlwaysShowSelection = 512,
  dgConfirmDelete = 1024,
  dgCancelOnExit = 2048,
  dgMultiSelect = 4096,
};
using TDBGridOptions = unsigned;

enum TGridDrawStateItem : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

struct TGridCoord {
  int X = -1; // column (0-based among the shown columns)
  int Y = -1; // row (0-based among the records; -1 on the titles)
};

class TColumn;
using TDrawColumnCellEvent =
    std::function<void(TObject *Sender, const TRect &Rect, int DataCol, TColumn *Column, TGridDrawState State)>;
using TDBGridClickEvent = std::function<void(TColumn *Column)>;
using TMovedEvent = std::function<void(TObject *Sender, int FromIndex, int ToIndex)>;

class TColumnTitle {
public:
  std::string Caption() const;
  void SetCaption(const std::string &c);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment a) { FAlignment = a; }
  TColor Color() const { return FColor; }
  void SetColor(TColor c) { FColor = c; }

private:
  friend class TColumn;
  TColumn *FColumn = nullptr;
  std::string FCaption;
  TAlignment FAlignment = taLeftJustify;
  TColor FColor = clBtnFace;
};

class TColumn {
public:
  TColumn(TCustomDBGrid *grid);
  TCustomDBGrid *Grid() const { return FGrid; }
  const std::string &FieldName() const { return FFieldName; }
  void SetFieldName(const std::string &n);
  TField *Field() const;
  TColumnTitle *Title() { return &FTitle; }
  int Width() const;
  void SetWidth(int w);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  int Index() const;
  void SetIndex(int i);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool r) { FReadOnly = r; }
  TAlignment Alignment() const;
  void SetAlignment(TAlignment a) { FAlignment = a; FAlignmentSet = true; }
  TColor Color() const { return FColor; }
  void SetColor(TColor c) { FColor = c; }

private:
  friend class TColumnTitle;
  friend class TCustomDBGrid;
  friend class TDBGridColumns;
  friend class tl::grid::DBGridHost;
  TCustomDBGrid *FGrid;
  std::string FFieldName;
  TColumnTitle FTitle;
  int FWidth = -1; // -1: from the field
  bool FVisible = true;
  bool FReadOnly = false;
  TAlignment FAlignment = taLeftJustify;
  bool FAlignmentSet = false;
  TColor FColor = clWindow;
};

class TDBGridColumns {
public:
  explicit TDBGridColumns(TCustomDBGrid *g) : FGrid(g) {}
  TColumn *Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  TColumn *Items(int i) const { return FItems.at(i).get(); }
  TColumn *operator[](int i) const { return Items(i); }
  void Clear();
  void Delete(int i);
  // Columns made by the grid itself (one per visible field) until the program adds its own.
  bool State() const { return FCustom; }
  void RebuildColumns();

private:
  friend class TCustomDBGrid;
  friend class TColumn;
  TCustomDBGrid *FGrid;
  std::vector<std::unique_ptr<TColumn>> FItems;
  bool FCustom = false;
};

// The selected rows of a multi-select grid, as bookmarks in the order they were selected.
class TBookmarkList {
public:
  explicit TBookmarkList(TCustomDBGrid *g) : FGrid(g) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  const TBookmark &Items(int i) const { return FItems.at(i); }
  bool CurrentRowSelected() const;
  void SetCurrentRowSelected(bool v);
  int IndexOf(const TBookmark &b) const;
  void Clear();
  // Drops the bookmarks of records that are gone.
  void Refresh();
  // Deletes the selected records from the data set.
  void Delete();

private:
  friend class TCustomDBGrid;
  TCustomDBGrid *FGrid;
  std::vector<TBookmark> FItems;
};

class TCustomDBGrid : public TWinControl {
  TL_CLASS(TCustomDBGrid, TWinControl)
public:
  explicit TCustomDBGrid(TComponent *AOwner);
  ~TCustomDBGrid() override;

  TDataSource *DataSource() const;
  void SetDataSource(TDataSource *ds);
  TDataSet *DataSet() const;
  TDBGridColumns *Columns() { return &FColumns; }
  TDBGridOptions Options() const { return FOptions; }
  void SetOptions(TDBGridOptions o);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool r) { FReadOnly = r; }
  TBookmarkList *SelectedRows() { return &FSelectedRows; }
  // The focused column among the shown ones, and its field.
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int i);
  TField *SelectedField() const;
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor c);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool d) { FDefaultDrawing = d; }
  // The canvas of the cell being drawn (only inside OnDrawColumnCell).
  TCanvas *Canvas() const { return FCanvas.get(); }
  void DefaultDrawColumnCell(const TRect &rect, int dataCol, TColumn *column, TGridDrawState state);

  // The shown columns in order; the cell under a client point.
  std::vector<TColumn *> VisibleColumns() const;
  TGridCoord MouseCoord(int x, int y);
  TRect CellRect(int col, int row);
  // The text of a record's cell as the grid shows it (descendants show columns of their own).
  virtual std::string CellText(int record, TColumn *column);
  // A footer row under the records (descendants with totals); col counts the shown columns.
  virtual bool HasFooter() { return false; }
  virtual std::string FooterText(int col) { (void)col; return ""; }
  // The background of a record's cell (clNone: the grid's own).
  virtual TColor CellColor(int record, TColumn *column) { (void)record; (void)column; return clNone; }

  // Native table access for the test kit.
  void *TableWidget() const { return FTable; }

  TDrawColumnCellEvent OnDrawColumnCell;
  TDBGridClickEvent OnTitleClick;
  TDBGridClickEvent OnCellClick;
  TMovedEvent OnColumnMoved;
  TNotifyEvent OnColEnter;

protected:
  friend class TColumn;
  friend class TColumnTitle;
  friend class TDBGridColumns;
  friend class TBookmarkList;
  friend class tl::grid::DBGridHost;
  friend class tl::grid::DBGridLink;
  void *CreateWidget(void *parentWidget) override;
  void Notification(TComponent *component, TOperation operation) override;
  void LayoutChanged();
  void DataChanged();
  void Scrolled();
  virtual void CellClicked(int row, int col, TShiftState shift);

  std::unique_ptr<tl::grid::GridCore> FCore;
  std::unique_ptr<tl::grid::DBGridLink> FLink;
  std::unique_ptr<tl::grid::DBGridHost> FHost;
  std::unique_ptr<TCanvas> FCanvas;
  TDBGridColumns FColumns{this};
  TBookmarkList FSelectedRows{this};
  TDBGridOptions FOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                            dgConfirmDelete | dgCancelOnExit;
  bool FReadOnly = false;
  int FSelectedIndex = 0;
  TColor FFixedColor = clBtnFace;
  bool FDefaultDrawing = true;
  void *FTable = nullptr;
};

class TDBGrid : public TCustomDBGrid {
  TL_CLASS(TDBGrid, TCustomDBGrid)
public:
  using TCustomDBGrid::TCustomDBGrid;
};
