#pragma once
// Period selection grids: the user ticks periods by clicking cells and the ticks are kept as a
// string of digits, one per period ("0" not ticked, "1" ticked, "2" preferred). TDaySelector
// ticks days (a week, two or four weeks, a month, a year), TInvoiceSelector invoice periods
// (months, four-week and two-week periods, weeks). TDBDaySelector and TDBInvoiceSelector keep
// the digits in a string field of a data set.

#include <memory>
#include <string>

#include "platform/grid/Grids.h"
#include "platform/vcl/DBCtrls.h"

enum TDaySelection { slYear, slMonth, slFourWeek, slTwoWeek, slWeek };
enum TInvoiceSelection { islYear, islMonth, islFourWeek, islTwoWeek, islWeek };
enum TDayDrawType { dtCross, dtCheck };
enum TInvoiceDrawType { idtCross, idtCheck };

// What both selection grids share: the digits of the selection, the colours of ticks and cells,
// whether the cells show their text, and the event of a change of the selection type.
class TPeriodGrid : public TStringGrid {
  TL_CLASS(TPeriodGrid, TStringGrid)
public:
  explicit TPeriodGrid(TComponent *AOwner) : TStringGrid(AOwner) {}

  const std::string &Selection() const { return FSelection; }
  void SetSelection(const std::string &value);
  TColor ColorChecks() const { return FColorChecks; }
  void SetColorChecks(TColor c);
  TColor ColorPreffered() const { return FColorPreffered; }
  void SetColorPreffered(TColor c);
  TColor ColorWeek() const { return FColorWeek; }
  void SetColorWeek(TColor c);
  TColor ColorWeekend() const { return FColorWeekend; }
  void SetColorWeekend(TColor c);
  bool DrawCellText() const { return FDrawCellText; }
  void SetDrawCellText(bool v) { FDrawCellText = v; }
  TNotifyEvent OnChangeType;

protected:
  virtual void SelectionWillChange() {}
  std::string FSelection;
  TColor FColorChecks = clBlack, FColorPreffered = clRed, FColorWeek = clWhite, FColorWeekend = clSilver;
  bool FDrawCellText = false;
};

class TDaySelector : public TPeriodGrid {
  TL_CLASS(TDaySelector, TPeriodGrid)
public:
  explicit TDaySelector(TComponent *AOwner);

  TDaySelection SelectionType() const { return FSelectionType; }
  void SetSelectionType(TDaySelection value);
  TDayDrawType DrawType() const { return FDrawType; }
  void SetDrawType(TDayDrawType t) { FDrawType = t; Invalidate(); }
  int MaxDayCount() const { return FMaxDayCount; }
  void SetMaxDayCount(int v) { FMaxDayCount = v; }
  bool UseMaxDays() const { return FUseMaxDays; }
  void SetUseMaxDays(bool v) { FUseMaxDays = v; }

  void ClearSelection();
  int SelectedCount() const;
  // The period of a cell (1 = the first), 0 for none.
  int PeriodOfCell(int col, int row) const;
  // Paints one cell on any canvas, as the grid does.
  void PaintCell(TCanvas *canvas, int col, int row, const TRect &rect);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
  bool DrawCell(int ACol, int ARow, const TRect &ARect, TGridDrawState AState) override;
  // A click on the period; true when the selection changed.
  bool ToggleAt(int col, int row);
  TDaySelection FSelectionType = slWeek;

private:
  void LayOut();
  TDayDrawType FDrawType = dtCross;
  int FMaxDayCount = 365;
  bool FUseMaxDays = false;
};

class TInvoiceSelector : public TPeriodGrid {
  TL_CLASS(TInvoiceSelector, TPeriodGrid)
public:
  explicit TInvoiceSelector(TComponent *AOwner);

  TInvoiceSelection SelectionType() const { return FSelectionType; }
  void SetSelectionType(TInvoiceSelection value);
  TInvoiceDrawType DrawType() const { return FDrawType; }
  void SetDrawType(TInvoiceDrawType t) { FDrawType = t; Invalidate(); }
  int MaxInvoiceFreqCount() const { return FMaxCount; }
  void SetMaxInvoiceFreqCount(int v) { FMaxCount = v; }
  bool UseMaxInvoiceFreq() const { return FUseMax; }
  void SetUseMaxInvoiceFreq(bool v) { FUseMax = v; }

  int PeriodOfCell(int col, int row) const { (void)row; return col + 1; }
  void PaintCell(TCanvas *canvas, int col, int row, const TRect &rect);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
  bool DrawCell(int ACol, int ARow, const TRect &ARect, TGridDrawState AState) override;
  // The titles are cells of their column's period as well.
  void HeaderClicked(int ACol, TShiftState shift) override;
  bool ToggleAt(int col, int row);
  virtual void Toggled() {}
  TInvoiceSelection FSelectionType = islMonth;

private:
  void LayOut();
  TInvoiceDrawType FDrawType = idtCross;
  int FMaxCount = 13;
  bool FUseMax = false;
};

// The data-aware part both selectors share: the digits in a string field of the linked data
// set, a stored text of a length no selection type has shown as the default (and marked as a
// change), a click or a change of type written to the record at once.
template <class Grid, class Selection> class TDBPeriodSelector : public Grid {
public:
  explicit TDBPeriodSelector(TComponent *AOwner);
  ~TDBPeriodSelector() override;
  TL_DB_CONTROL_LINK_MEMBERS
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool Direct() const { return FDirect; }
  void SetDirect(bool v) { FDirect = v; }
  TDataSetNotifyEvent OnUpdateData;
  void UpdateRecord();
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoExit() override;

protected:
  void SelectionWillChange() override { MarkModified(); }
  void Notification(TComponent *component, TOperation operation) override;
  // The type of a stored text of that length; false for a length no type has.
  virtual bool TypeOfLength(size_t length, Selection &type) const = 0;
  // The length of a type's selection; a type without its own keeps the current length.
  virtual size_t LengthOfType(Selection type, size_t current) const = 0;
  // What a record without a usable text shows.
  virtual std::string DefaultText() const = 0;

private:
  void DataChange();
  void TypeChanged();
  void MarkModified();
  TDBControlLink FLink;
  bool FReadOnly = false;
  bool FDirect = false;
  bool FReading = false;
};

class TDBDaySelector : public TDBPeriodSelector<TDaySelector, TDaySelection> {
  TL_CLASS(TDBDaySelector, TDaySelector)
public:
  explicit TDBDaySelector(TComponent *AOwner) : TDBPeriodSelector(AOwner) {}

protected:
  bool TypeOfLength(size_t length, TDaySelection &type) const override;
  size_t LengthOfType(TDaySelection type, size_t current) const override;
  std::string DefaultText() const override { return "0000000"; }
};

class TDBInvoiceSelector : public TDBPeriodSelector<TInvoiceSelector, TInvoiceSelection> {
  TL_CLASS(TDBInvoiceSelector, TInvoiceSelector)
public:
  explicit TDBInvoiceSelector(TComponent *AOwner) : TDBPeriodSelector(AOwner) {}

protected:
  void Toggled() override { UpdateRecord(); }
  bool TypeOfLength(size_t length, TInvoiceSelection &type) const override;
  size_t LengthOfType(TInvoiceSelection type, size_t current) const override;
  std::string DefaultText() const override { return "111111111111"; }
};
