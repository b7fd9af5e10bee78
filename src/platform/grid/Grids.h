#pragma once
// The class library's plain grids: a draw grid whose cells the program paints (DrawCell),
// and a string grid that keeps a text per cell. Cells are addressed (column, row) from the
// top-left corner, fixed rows and columns included.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid/DBGrids.h"
#include "platform/vcl/Controls.h"

namespace tl::grid {
class PlainGridHost;
}

enum TGridOption : unsigned {
  goFixedVertLine = 1,
  goFixedHorzLine = 2,
  goVertLine = 4,
  goHorzLine = 8,
  goRangeSelect = 16,
  goDrawFocusSelected = 32,
  goRowSizing = 64,
  goColSizing = 128,
  goRowMoving = 256,
  goColMoving = 512,
  goEditing = 1024,
  goTabs = 2048,
  goRowSelect = 4096,
  goAlwaysShowEditor = 8192,
  goThumbTracking = 16384,
};
using TGridOptions = unsigned;

using TDrawCellEvent = std::function<void(TObject *Sender, int ACol, int ARow, const TRect &Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject *Sender, int ACol, int ARow, bool &CanSelect)>;
using TGetEditEvent = std::function<void(TObject *Sender, int ACol, int ARow, std::string &Value)>;
using TSetEditEvent = std::function<void(TObject *Sender, int ACol, int ARow, const std::string &Value)>;
using TGetCellHintEvent = std::function<void(TObject *Sender, int ACol, int ARow, std::string &Hint)>;

class TCustomGrid : public TWinControl {
  TL_CLASS(TCustomGrid, TWinControl)
public:
  explicit TCustomGrid(TComponent *AOwner);
  ~TCustomGrid() override;

  int ColCount() const { return FColCount; }
  virtual void SetColCount(int n);
  int RowCount() const { return FRowCount; }
  virtual void SetRowCount(int n);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int n);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int n);
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int w);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int h);
  int ColWidths(int col) const;
  void SetColWidths(int col, int w);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions o);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor c) { FFixedColor = c; Changed(chOther); }

  // The focused cell; moving it asks OnSelectCell.
  int Col() const { return FCol; }
  void SetCol(int c);
  int Row() const { return FRow; }
  void SetRow(int r);
  void FocusCell(int col, int row);

  // The canvas of the cell being painted (only inside DrawCell / OnDrawCell).
  TCanvas *Canvas() const { return FCanvas.get(); }
  // Where a cell is on the control, empty when not shown; the cell under a client point.
  TRect CellRect(int col, int row);
  void MouseToCell(int x, int y, int &col, int &row);
  int TopRow();
  void SetTopRow(int row);
  int VisibleRowCount();
  // The hint of a cell (OnGetCellHint, else the control's Hint).
  std::string CellHint(int col, int row);

  // Native table access for the test kit.
  void *TableWidget() const { return FTable; }

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  TGetCellHintEvent OnGetCellHint;

protected:
  friend class tl::grid::PlainGridHost;
  void *CreateWidget(void *parentWidget) override;
  void UpdateWidget(unsigned changes) override;
  // Paints one cell; the draw grid hands it to OnDrawCell. True when painted.
  virtual bool DrawCell(int ACol, int ARow, const TRect &ARect, TGridDrawState AState);
  virtual std::string GetEditText(int ACol, int ARow);
  virtual void SetEditText(int ACol, int ARow, const std::string &value);
  virtual std::string ShownText(int ACol, int ARow) { (void)ACol; (void)ARow; return ""; }
  // A click on the title of a column (grids whose first row is fixed show it as the titles).
  virtual void HeaderClicked(int ACol, TShiftState shift) { (void)ACol; (void)shift; }
  void Reshape();
  bool CanSelect(int col, int row);

  std::unique_ptr<tl::grid::PlainGridHost> FHost;
  std::unique_ptr<TCanvas> FCanvas;
  void *FTable = nullptr;
  int FColCount = 5, FRowCount = 5, FFixedCols = 1, FFixedRows = 1;
  int FDefaultColWidth = 64, FDefaultRowHeight = 24;
  std::vector<int> FColWidths;
  TGridOptions FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  TColor FFixedColor = clBtnFace;
  int FCol = 1, FRow = 1;
};

class TDrawGrid : public TCustomGrid {
  TL_CLASS(TDrawGrid, TCustomGrid)
public:
  using TCustomGrid::TCustomGrid;
};

class TStringGrid : public TDrawGrid {
  TL_CLASS(TStringGrid, TDrawGrid)
public:
  explicit TStringGrid(TComponent *AOwner);
  ~TStringGrid() override;
  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string &s);
  TObject *Objects(int col, int row) const;
  void SetObjects(int col, int row, TObject *o);
  // A whole row or column as a list (the platform's Rows and Cols).
  std::vector<std::string> Rows(int row) const;
  void SetRows(int row, const std::vector<std::string> &values);
  std::vector<std::string> Cols(int col) const;
  void SetColCount(int n) override;
  void SetRowCount(int n) override;

protected:
  bool DrawCell(int ACol, int ARow, const TRect &ARect, TGridDrawState AState) override;
  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string &value) override;
  std::string ShownText(int ACol, int ARow) override { return Cells(ACol, ARow); }

private:
  void Resize();
  std::vector<std::vector<std::string>> FCells; // [row][col]
  std::vector<std::vector<TObject *>> FObjects;
};
