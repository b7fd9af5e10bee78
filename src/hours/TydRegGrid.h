#pragma once
// The hour-entry grids over the hour store: TydRegGrid draws the days of a screen period as rows,
// each with one sub-row per line, and the hours of every line as coloured blocks on a bar of the
// day's minutes; the user draws, types, selects, copies, re-types and deletes blocks with mouse
// and keyboard. TydRegGridPersoon shows one employee (a line per project), TydRegGridGebouw one
// building (a line per employee). Every change is written to the hour store at once, so nothing
// typed is lost when another user works on the same employee (the store merges both).
//
// Columns: 0 the day, 1 the line names, 2 the time bar, 3 the day total. Row 0 is the header with
// the hour scale; day row r (from 1) is day number FirstDay + r - 1, store slot FirstDay + r.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hours/DagData.h"
#include "hours/TydData.h"
#include "platform/vcl/Controls.h"

class TydRegGrid : public TCustomControl {
  TL_CLASS(TydRegGrid, TCustomControl)
public:
  explicit TydRegGrid(TComponent *AOwner);
  ~TydRegGrid() override;

  // The period shown.
  int FirstDay = 1, EndDay = 2, PeriodIndex = 1, PeriodKind = 4;
  std::vector<int> Lines; // line keys
  int CurrentRow = 1, CurrentLine = 0;
  int CurrentLineKey() const { return CurrentLine >= 0 && CurrentLine < static_cast<int>(Lines.size()) ? Lines[CurrentLine] : 0; }
  std::vector<SelDagItem> Selection;
  int StepMinutes = 15;
  int StartTime = 480;    // minute of the last click in the bar (snapped) or typed after "*"
  int InsertionPoint = 480;
  std::string TypedText;
  // Entry values of new blocks.
  int CurrentContract = 0, CurrentWorkType = 0, CurrentHourKind = 1, OvertimeMode = 0, SurchargeMode = 1,
      OvertimePercentageId = 0, FixedWorkOrder = -10, FixedContract = -10;
  bool FixedCycle = false, BlockingInUse = false, MayBlock = false, MayUnblock = false;
  bool ShowOtherLines = false, AllowClearOtherProjects = true, ClockTime = true;
  bool Filters[11] = {true, true, true, true, true, true, true, true, true, true, true};
  bool Changed = false;
  int ZoomLevel = 1;
  int WindowStart = 0; // first minute shown at the left of the bar

  TTydData *TimeData = nullptr; // the employees' time-data table (not owned)

  // Events of the owner.
  std::function<int(int Key)> OnGetLineWorkOrder;
  std::function<int(int Key)> OnGetLineContract;
  std::function<void(int Project, int Contract, int WorkOrder, int WorkType, int Employee, int Function, bool &Accept)>
      OnCheckItem;
  std::function<void(const std::string &, const std::string &, const std::string &)> OnShowInfo;
  std::function<void(TDateTime)> OnDateChanged;
  std::function<void(TydRegGrid *)> OnDataLoaded;
  std::function<void()> OnTotalsChanged;
  // Refusals and questions go to the owner's messages (answers 1 Yes/OK, 2 No/Cancel).
  std::function<void(const std::string &)> OnMessage;
  std::function<int(const std::string &, bool OkCancel)> OnQuestion;

  // Geometry.
  static constexpr int LineHeight = 20, HeaderHeight = 32, DayColWidth = 92, NameColWidth = 170, TotalColWidth = 64;
  int DayRowCount() const { return std::max(0, EndDay - FirstDay); }
  int RowHeight() const { return LineHeight * std::max<int>(1, static_cast<int>(Lines.size())); }
  int TopRow = 1;
  int ColumnLeft(int Col) const;
  int ColumnWidth(int Col) const;
  double MinutesPerPixel() const;
  int MinuteAtX(int X) const;
  int XOfMinute(int Minute) const;
  int RowTop(int Row) const;
  // The cell under a point: column, day row (0 header, -1 none) and line index.
  void CellAt(int X, int Y, int &Col, int &Row, int &Line) const;
  // A point in the middle of a line of a day row at a minute (what a test clicks).
  TPoint PointOf(int Row, int Line, int Minute) const;
  int SlotOfRow(int Row) const { return FirstDay + Row; }
  int DayOfRow(int Row) const { return FirstDay + Row - 1; }

  void Redraw() { Invalidate(); }
  void ChangeZoom(int Step);
  void BuildRowHeaders();
  void SetPeriod(int Kind, int Index);
  void GotoToday();
  bool HasSelection() const { return !Selection.empty(); }
  void ClearSelection();
  void ToggleSelectedItem(const SelDagItem &Item, bool Add);
  void SetHourKind(int Kind) { CurrentHourKind = Kind; Redraw(); }
  // Whether the wage period of the day is still open (refusal otherwise, with the action's word).
  bool CheckPeriodOpen(int Slot, const std::string &Action);
  // The key period-week-employee-building of the day is not signed off.
  bool NotSignedOff(int Employee, int Key, int Day);
  // Block colour of an hour code.
  static TColor CodeColour(int Code);
  static std::string MinutesText(int Minutes, bool Clock);

  // What the two grids do their own way.
  virtual dagdata *GetDagData(int Key) = 0;
  virtual int EmployeeOfLine(int Key) const = 0;
  virtual int BuildingOfLine(int Key) const = 0;
  virtual std::string LineName(int Key) const = 0;
  virtual void Save() = 0;
  virtual void RefreshLines() = 0;
  virtual void OpenLine(int Key) = 0;
  virtual void SignOff(bool AllLines);
  virtual void UndoSignOff(bool AllLines);
  virtual std::string SignOffChangeType(bool Block) const = 0;
  // Minutes of a kind on the shown days (0: all kinds) for the total panels.
  virtual int KindTotal(int Kind) const = 0;
  int DayTotalOfRow(int Row) const;

  // Editing (mouse and keyboard go through these).
  bool NewBlock(int Row, int Line, int From, int To);
  bool StoreBlockChanges();
  void DeleteLineEntries();
  bool CheckItemAtMouse(bool Add);
  void BeginBlockSelection();
  bool MoveSelection();
  void ShiftSelection(int Minutes);
  bool ChangeBlockAtMouse();
  void ShowBlockInfo();
  // "Automatisch vullen": Hours spread over Days from the current row at StartMinute; the
  // minutes a day are truncated to whole fortieths of an hour and the rest goes to the last day.
  void QuickFill(int Days, double Hours, int StartMinute);
  // Spreads the minutes over the counted days from the current row on the current line,
  // skipping Saturdays and Sundays; the remainder goes to the last counted day.
  void DistributeHours(int Days, int PerDay, int Remainder);

  int MouseX = 0, MouseY = 0;

  // Mouse input as the platform delivers it.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
  void Paint() override;
  bool KeyDown(WORD &key, TShiftState shift) override;
  bool KeyPress(char &key) override;
  void Tell(const std::string &text);
  void AfterChange();
  void LineDefaults(int Key, int &Contract, int &WorkOrder);
  bool FDragging = false;
  int FDragRow = 0, FDragLine = 0, FDragStart = 0, FDragEnd = 0;
};

class TydRegGridPersoon : public TydRegGrid {
  TL_CLASS(TydRegGridPersoon, TydRegGrid)
public:
  explicit TydRegGridPersoon(TComponent *AOwner);
  ~TydRegGridPersoon() override;
  int EmployeeNumber = 0;
  void LoadEmployee(int Employee);
  void SaveEmployee();
  void ReloadData();
  dagdata *Data() const { return FData.get(); }
  std::function<void(int Project)> OnLineSelected;

  dagdata *GetDagData(int) override { return FData.get(); }
  int EmployeeOfLine(int) const override { return EmployeeNumber; }
  int BuildingOfLine(int Key) const override { return Key; }
  std::string LineName(int Key) const override;
  void Save() override { SaveEmployee(); }
  void RefreshLines() override;
  void OpenLine(int Key) override;
  std::string SignOffChangeType(bool Block) const override { return Block ? "1" : "3"; }
  int KindTotal(int Kind) const override;
  std::function<std::string(int Project)> ProjectName;

private:
  std::unique_ptr<dagdata> FData;
};

class TydRegGridGebouw : public TydRegGrid {
  TL_CLASS(TydRegGridGebouw, TydRegGrid)
public:
  explicit TydRegGridGebouw(TComponent *AOwner);
  ~TydRegGridGebouw() override;
  int BuildingNumber = 0;
  void LoadProject(int Building);
  void SaveProject();
  dagdata *GetDagData(int Key) override;
  int EmployeeOfLine(int Key) const override { return Key; }
  int BuildingOfLine(int) const override { return BuildingNumber; }
  std::string LineName(int Key) const override;
  void Save() override { SaveProject(); }
  void RefreshLines() override;
  void OpenLine(int Key) override;
  std::string SignOffChangeType(bool Block) const override { return Block ? "2" : "4"; }
  int KindTotal(int Kind) const override;
  std::function<std::string(int Employee)> EmployeeName;

private:
  std::unique_ptr<GebouwData> FBuilding;
  std::map<int, std::unique_ptr<dagdata>> FEmployees;
};
