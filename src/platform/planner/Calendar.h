#pragma once
// The month and the year planner: a cell per day. The year planner shows a row per month (the
// day of the month across), from a first month for twelve or thirteen months; the month planner
// shows one month as six weeks of seven days, with the last days of the month before and the
// first of the month after. Both share the items of the day planner (an item covers whole days:
// its start is the first day, its end the day after the last) and its events; days carry a colour,
// a caption and a hint of their own (holidays, absence) without being items.
//
// Selecting days runs in date order: a drag from 30 January to 2 February selects the four days,
// and from a December to the January after it crosses the year. Shift+arrows extend the
// selection; arrows past the shown period move the period along. Insert, a double click on the
// selection or CreateItemAtSelection makes an item of the selected days.

#include <map>

#include "platform/planner/Planner.h"

using TPlannerDaysSelectedEvent = std::function<void(TObject *Sender, TDateTime FirstDay, TDateTime LastDay)>;

class TCalendarPlanner : public TCustomPlanner {
  TL_CLASS(TCalendarPlanner, TCustomPlanner)
public:
  explicit TCalendarPlanner(TComponent *AOwner);

  // ---- marks per day
  void SetDayColor(TDateTime day, TColor color);
  void SetDayHint(TDateTime day, const std::string &hint);
  void SetDayCaption(TDateTime day, const std::string &caption);
  TColor DayColor(TDateTime day) const; // clNone when not set
  std::string DayHint(TDateTime day) const;
  void ClearDayMarks();
  TColor WeekendColor() const { return FWeekendColor; }
  void SetWeekendColor(TColor c) { FWeekendColor = c; Invalidate(); }

  // ---- days
  // The day of a cell; 0 for a cell that holds none.
  virtual TDateTime DateOfCell(int position, int slot) const = 0;
  // The cell of a day; false when the day is not shown.
  virtual bool CellOfDate(TDateTime day, int &position, int &slot) const = 0;
  TDateTime FirstShownDay() const;
  TDateTime LastShownDay() const;
  // Shows the period that holds the day.
  virtual void ShowDay(TDateTime day) = 0;

  // ---- selection of days (the last day included)
  void SelectDays(TDateTime first, TDateTime last);
  TDateTime SelFirstDay() const { return SelectionStart(); }
  TDateTime SelLastDay() const { return SelectionEnd() - 1; }
  bool HasDaySelection() const { return FSelStartDate != 0; }
  TPlannerDaysSelectedEvent OnDaysSelected;

  // ---- the base's grid
  TDateTime CellTime(int position, int slot) const override { return DateOfCell(position, slot); }
  TDateTime SlotLength(int, int) const override { return 1; }
  int SlotOfTime(int position, TDateTime t) const override;
  TColor CellColor(int position, int slot) const override;
  std::string CellHint(int position, int slot) const override;
  std::string CellText(int position, int slot) const override;
  bool CellInSelection(int position, int slot) const override;

protected:
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool PlaceMoved(const TPlannerItem *item, int fromPos, int fromSlot, int toPos, int toSlot, TDateTime &start,
                  TDateTime &end, int &pos) const override;
  bool PlaceSized(const TPlannerItem *item, int toPos, int toSlot, TDateTime &start, TDateTime &end) const override;
  std::vector<Span> ItemSpans(const TPlannerItem *item) const override;
  bool StepItem(const TPlannerItem *item, int dPos, int dSlot, bool resize, TDateTime &start, TDateTime &end,
                int &pos) const override;
  void StepSelection(int dPos, int dSlot, bool extend) override;
  void SelectCells(int pos1, int slot1, int pos2, int slot2) override;
  // The day one step away along a row (dSlot) or across rows (dPos).
  virtual TDateTime StepDay(TDateTime day, int dPos, int dSlot) const = 0;

private:
  struct Mark {
    TColor Color = clNone;
    std::string Hint, Caption;
  };
  std::map<int, Mark> FMarks;
  TColor FWeekendColor = 0xE0E0E0;
  TDateTime FAnchor = 0, FCursor = 0;
};

class TYearPlanner : public TCalendarPlanner {
  TL_CLASS(TYearPlanner, TCalendarPlanner)
public:
  explicit TYearPlanner(TComponent *AOwner);
  int Year() const { return FYear; }
  void SetYear(int y);
  // The first month shown (1..12) and the number of months (1..24).
  int StartMonth() const { return FStartMonth; }
  void SetStartMonth(int m);
  int MonthCount() const { return FMonthCount; }
  void SetMonthCount(int n);
  // The row captions; empty: the month's name.
  std::vector<std::string> &MonthCaptions() { return FMonthCaptions; }

  int PositionCount() const override { return FMonthCount; }
  int SlotCount() const override { return 31; }
  TDateTime DateOfCell(int position, int slot) const override;
  bool CellOfDate(TDateTime day, int &position, int &slot) const override;
  void ShowDay(TDateTime day) override;
  std::string PositionCaption(int position) const override;
  std::string SlotCaption(int slot) const override { return std::to_string(slot + 1); }

protected:
  TDateTime StepDay(TDateTime day, int dPos, int dSlot) const override;

private:
  void MonthOfPosition(int position, int &year, int &month) const;
  int FYear;
  int FStartMonth = 1, FMonthCount = 12;
  std::vector<std::string> FMonthCaptions;
};

class TMonthPlanner : public TCalendarPlanner {
  TL_CLASS(TMonthPlanner, TCalendarPlanner)
public:
  explicit TMonthPlanner(TComponent *AOwner);
  int Year() const { return FYear; }
  int Month() const { return FMonth; }
  void SetMonth(int year, int month);
  // The day names across (Monday first); empty: the short names of the format settings.
  std::vector<std::string> &DayCaptions() { return FDayCaptions; }

  int PositionCount() const override { return 6; }
  int SlotCount() const override { return 7; }
  TDateTime DateOfCell(int position, int slot) const override;
  bool CellOfDate(TDateTime day, int &position, int &slot) const override;
  void ShowDay(TDateTime day) override;
  std::string PositionCaption(int position) const override;
  std::string SlotCaption(int slot) const override;
  TColor CellColor(int position, int slot) const override;
  std::string CellText(int position, int slot) const override;

protected:
  TDateTime StepDay(TDateTime day, int dPos, int dSlot) const override { return day + dPos * 7 + dSlot; }

private:
  TDateTime FirstCell() const;
  int FYear, FMonth;
  std::vector<std::string> FDayCaptions;
};
