#pragma once
// TQvCalendarPanel: a small month calendar on a panel: six weeks of seven days with day names,
// optional week numbers, arrows to the previous and next month and a caption that switches to
// a month chooser. It marks the selected day, weekends, special dates (holidays and the user's
// own dates, with a colour and a hint) and event days the owner reports, and tells the owner
// about a chosen day through OnDaySelect.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/ExtCtrls.h"

class TNameofDays : public TPersistent {
  TL_CLASS(TNameofDays, TPersistent)
public:
  TNameofDays();
  std::string Names[7]; // Monday first
  // 1 and 8 Monday ... 7 and 14 Sunday; anything else empty.
  std::string GetDay(int n) const;
  void Assign(const TPersistent *source) override;
};

class TNameofMonths : public TPersistent {
  TL_CLASS(TNameofMonths, TPersistent)
public:
  TNameofMonths();
  std::string Names[12];
  std::string GetMonth(int n) const;
  void Assign(const TPersistent *source) override;
};

class TYearStartAt : public TPersistent {
  TL_CLASS(TYearStartAt, TPersistent)
public:
  int StartDay() const { return FStartDay; }
  // Out of range: an error message and the old value stays.
  void SetStartDay(int v);
  int StartMonth() const { return FStartMonth; }
  void SetStartMonth(int v);

private:
  int FStartDay = 1;
  int FStartMonth = 1;
};

struct TSpecialDate {
  std::string Name;
  TDateTime Date = 0;
  std::string Hint;
  bool Enabled = true;
  TColor Color = clRed;
  bool OwnDate = false;
};

using TDaySelectEvent = std::function<void(TObject *Sender, TDateTime SelDate)>;
using TGetDateEvent = std::function<void(TObject *Sender, TDateTime dt, bool &isEvent)>;
using TGetDateEventHint = std::function<void(TObject *Sender, TDateTime dt, bool &isEvent, std::string &EventHint)>;
using TDateChangeEvent = std::function<void(TObject *Sender, TDateTime origDate, TDateTime newDate)>;
using TMonthChangeEvent = TDateChangeEvent;

class TQvCalendarPanel : public TCustomPanel {
  TL_CLASS(TQvCalendarPanel, TCustomPanel)
public:
  explicit TQvCalendarPanel(TComponent *AOwner);
  ~TQvCalendarPanel() override;

  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor c) { FTextColor = c; Invalidate(); }
  TColor SelectColor() const { return FSelectColor; }
  void SetSelectColor(TColor c) { FSelectColor = c; Invalidate(); }
  TColor InversColor() const { return FInversColor; }
  void SetInversColor(TColor c) { FInversColor = c; Invalidate(); }
  TColor WeekendColor() const { return FWeekendColor; }
  void SetWeekendColor(TColor c) { FWeekendColor = c; Invalidate(); }
  TColor EventDayColor() const { return FEventDayColor; }
  void SetEventDayColor(TColor c) { FEventDayColor = c; Invalidate(); }
  TNameofDays *NameofDays() const { return FNameofDays.get(); }
  void SetNameofDays(const TNameofDays *v) { FNameofDays->Assign(v); Invalidate(); }
  TNameofMonths *NameofMonths() const { return FNameofMonths.get(); }
  void SetNameofMonths(const TNameofMonths *v) { FNameofMonths->Assign(v); Invalidate(); }
  TYearStartAt *YearStartAt() const { return FYearStartAt.get(); }
  bool ShowWeeks() const { return FShowWeeks; }
  void SetShowWeeks(bool v) { FShowWeeks = v; Invalidate(); }
  int StartDay() const { return FStartDay; }
  void SetStartDay(int v);
  bool DayMode() const { return FDayMode; }
  void SetDayMode(bool v);
  int Day() const;
  void SetDay(int v);
  int Month() const;
  void SetMonth(int v);
  int Year() const;
  void SetYear(int v);
  bool MonthSelect() const { return FMonthSelect; }
  void SetMonthSelect(bool v) { FMonthSelect = v; }
  bool EventHints() const { return FEventHints; }
  void SetEventHints(bool v) { FEventHints = v; }
  bool ShowSpecialDayHint() const { return FShowSpecialDayHint; }
  void SetShowSpecialDayHint(bool v);
  bool ShowSpecialDates() const { return FShowSpecialDates; }
  void SetShowSpecialDates(bool v);
  TDaySelectEvent OnDaySelect;
  TNotifyEvent OnMonthSelect;
  TGetDateEvent OnGetDateHint;
  TGetDateEventHint OnGetDateHintString;
  TMonthChangeEvent OnMonthChange;
  TDateChangeEvent OnDateChange;

  TDateTime SelectedDate() const { return FSelected; }
  TDateTime ShownDate() const { return FShown; }
  const std::string &CaptionText() const { return FCaptionText; }
  // The hint shown for the hovered day (event hint or special date), empty when none.
  const std::string &CurrentHint() const { return FHintText; }

  void AddSpecialDate(const std::string &name, const std::string &hint, TDateTime date, bool enabled, bool ownDate, TColor color);
  void ClearSpecialDates();
  // Raises the date library's conversion error for an impossible date.
  void SetDate(int day, int month, int year);
  bool GetSpecialDate(TDateTime date, TColor &color, std::string &hint, std::string &name) const;
  int WeekNumber(int day, int month, int year) const;
  virtual int GetVersionNr() const { return 0x01030000; }

  // Where things are (recomputed from the font as painting does).
  int CellWidth() const;
  int RowHeight() const;
  int WeekColumnWidth() const;
  // The client point of a day of the shown grid (column 1..7, row 1..6).
  TPoint DayCellPoint(int column, int row) const;
  // Paints the calendar on any canvas at its origin, as the panel does.
  void PaintOn(TCanvas *canvas);

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  bool KeyDown(WORD &key, TShiftState shift) override;
  bool KeyPress(char &key) override;
  void DoEnter() override;
  void DoExit() override;

protected:
  void Paint() override;

private:
  int Offset() const;
  static int DaysIn(int month, int year);
  void SetCaptionText();
  void StepMonth(int step);
  void StepYear(int step);
  // The date under a client point of the day grid (x relative to the day columns).
  TDateTime DateAt(int x, int y, bool allowStep);
  void Select(TDateTime d);
  void MoveBy(int days, WORD key);

  TColor FTextColor = clBlack, FSelectColor = 25855, FInversColor = clWhite, FWeekendColor = clBlack, FEventDayColor = clBlack;
  std::unique_ptr<TNameofDays> FNameofDays;
  std::unique_ptr<TNameofMonths> FNameofMonths;
  std::unique_ptr<TYearStartAt> FYearStartAt;
  bool FShowWeeks = false;
  int FStartDay = 1;
  bool FDayMode = true;
  bool FMonthSelect = true;
  bool FEventHints = false;
  bool FShowSpecialDayHint = false;
  bool FShowSpecialDates = false;
  TDateTime FSelected = 0, FShown = 0, FUndoDate = 0;
  std::string FCaptionText;
  int FCaptionLeft = 0, FCaptionRight = 0;
  bool FHoverLeft = false, FHoverRight = false, FHoverCaption = false;
  int FHoverCol = -1, FHoverRow = -1;
  TPoint FDownPoint{0, 0};
  std::string FHintText;
  bool FMonthStep = false;
  bool FSuppress = false;
  std::vector<TSpecialDate> FSpecialDates;
};
