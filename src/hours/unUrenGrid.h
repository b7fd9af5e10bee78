#pragma once
// TUrenGrid: the hour grid over a host's memory table of hour lines (the UH_ columns of
// TBL_UREN plus Color, TextColor, EDIT). One row per day and project (view mode 1, the grid of one
// employee) or per day and person (view mode 2, the grid of one project); every line of the row
// is a block on a 24-hour time bar. The user draws, types, selects, moves, resizes, copies,
// pastes and deletes lines with mouse and keyboard; every new or changed line is checked against
// the rules (24 hours, the last day of the period, signed-off hours, overlaps) and the refusals go
// to the owner's events, never to a dialog of the grid's own.
//
// Days are date serials (whole days since 30-12-1899); times of day are fractions of a day; the
// bar works in whole minutes 0 .. 1440.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Controls.h"

class TDataSet;

class TUrenGrid : public TCustomControl {
  TL_CLASS(TUrenGrid, TCustomControl)
public:
  explicit TUrenGrid(TComponent *AOwner);
  ~TUrenGrid() override;

  // Columns.
  int DateColumn = 0, ProjectColumn = 1, PersonColumn = 2, TimeColumn = 3, TotalColumn = 4;
  int ColWidth(int Col) const;
  int ColumnLeft(int Column) const;

  // The host's lines.
  TDataSet *HoursData = nullptr;
  std::string KeyField = "UH_ID";
  std::string DatabaseName = "Quorvanel";

  // The period.
  TDateTime StartDatum = 0, EndDatum = 0;
  int PeriodDays = 1;
  int Viewmode = 1;
  bool ViewProjectEnPersoon = false;
  bool LoadData = true;

  // Current items and values of new lines.
  int ProjectRelId = 0, CurrentEmployee = 0, Contract = -1, Bonnr = -1, Soortwerk = 0, Functie = 0, Typewerk = 100,
      TypewerkGT = 100;
  int TypeWerkColor = 0x80E080;
  double Percentage = 100.0, OverurenPercentage = 100.0;
  bool AllowOverlappingHours = false, UseBlockedHours = false, DisplayHourTypeShortName = false;
  enum TTimeMode { tmDigital, tmMinute } TimeMode = tmDigital;
  std::string CountryCode = "NL";

  // The time bar.
  int MinutesPerDay = 1440, FirstMinute = 0, LastMinute = 1440, ZoomLevel = 1;
  double BaseMinutesPerPixel = 1.0, MinMinutesPerPixel = 0.0, MinutesPerPixel = 1.0;
  int SnapMinutes = 15;
  int MinuteAtX(int Column, int X) const;
  int XOfMinute(int Column, int Minute) const;
  int MinuteAtRightEdge(int Column) const;
  bool ScrollTimeWindow(int Column, int Amount);
  void ChangeZoom(int Step);

  // Rows.
  struct TRow {
    int Day = 0;
    int Project = 0, Person = 0;
    std::vector<int> Keys;
    bool FirstRow = true, LastRow = true;
    double Total = 0;
  };
  std::vector<TRow> Rows; // Rows[0] stands for the header row
  int RowCount() const { return static_cast<int>(Rows.size()); }
  int CurrentRow = 1;
  int RowHeight = 20, HeaderHeight = 40;
  int RowTop(int Row) const { return HeaderHeight + (Row - 1) * RowHeight; }
  int RowAtY(int Y) const;
  void RebuildRows();
  // The row a line of a day, employee and project sits in (-1 when none).
  int RowOfHour(int Day, int Employee, int Project) const;
  double TotalHours = 0;
  std::function<void(TObject *)> OnDisplayTotalUren;

  // Selection and clipboard.
  std::set<int> SelectedIds;
  void SelectAllShown();
  void ClearSelection();
  void CopySelection();
  bool PasteOnRow(int Row);

  // New blocks and their checks.
  int EditRow = 1, NewDay = 0;
  double NewStart = 0, NewLength = 0, SavedStart = 0;
  int EntryState = 0;
  int LastAddedId = -1;
  std::string EntryText;
  bool Modified = false;
  void CommitNewBlock();
  bool AddBlockToRow(int Row);
  bool CanEditDay(int Row, int Employee, int Day);
  bool CheckOverlap(int Day, int Id, double From, double Until);
  static bool TimesOverlap(double A, double B, double C, double D);
  static double ParseTypedTime(const std::string &Text, TTimeMode Mode);

  // Editing of lines.
  bool DeleteSelectedHours();
  void DeleteHourAtMouse();
  void ShiftSelectedHours(int Minutes);
  void ExtendSelectedHours(double Fraction);

  // Signed-off hours.
  std::set<std::string> BlockedKeys;
  int FirstBlockedPeriod = 0;
  void SetUseBlockedHours(bool Value);
  void LoadBlockedKeys();
  bool NotBlocked(int Employee, int Project, TDateTime Date);
  void BlockHours(bool AllProjects, int Mode);

  // Events of the owner.
  std::function<void(const std::string &)> OnShowMessage, OnShowError;
  std::function<bool(const std::string &)> OnConfirm;
  std::function<void(TDateTime, int &Week, int &Period)> OnGetWeekandPeriod;
  std::function<void(int Dimension, int Value, int &RelationId)> OnGetRelationRelId;
  std::function<void(int Dimension, int Value, std::string &Text)> OnGetDimensionDescription;

  int MouseX = 0, MouseY = 0;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // A point of a row at a minute of the time bar (what a test clicks).
  TPoint PointOf(int Row, int Minute) const;

protected:
  void Paint() override;
  void Resized() override;
  bool KeyDown(WORD &key, TShiftState shift) override;
  bool KeyPress(char &key) override;

private:
  void Message(const std::string &text);
  void Error(const std::string &text);
  bool LocateKey(int Key);
  std::string BlockKey(int Employee, int Project, TDateTime Date);
  bool FDragging = false;
  int FDragStartMinute = 0, FDragEndMinute = 0, FDragRow = 0;
  struct TClipLine {
    int Employee, Project, Export, TypeWerk, Day;
    double From, Until, Hours, Percentage;
    int Color;
  };
  std::vector<TClipLine> FClipboard;
};
