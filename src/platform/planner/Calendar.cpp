#include "platform/planner/Calendar.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlImpl.h"

TL_IMPLEMENT_CLASS(TCalendarPlanner, TCustomPlanner)
TL_IMPLEMENT_COMPONENT(TYearPlanner, TCalendarPlanner)
TL_IMPLEMENT_COMPONENT(TMonthPlanner, TCalendarPlanner)
TL_REGISTER_CLASS(TYearPlanner)
TL_REGISTER_CLASS(TMonthPlanner)

TL_PUBLISHED(TYearPlanner) {
  P.Integer("Year", &TYearPlanner::Year, &TYearPlanner::SetYear);
  P.Integer("StartMonth", &TYearPlanner::StartMonth, &TYearPlanner::SetStartMonth);
  P.Integer("MonthCount", &TYearPlanner::MonthCount, &TYearPlanner::SetMonthCount);
  P.Integer("SlotSize", &TYearPlanner::SlotSize, &TYearPlanner::SetSlotSize);
  P.Integer("PositionSize", &TYearPlanner::PositionSize, &TYearPlanner::SetPositionSize);
  P.Boolean("MultiSelect", &TYearPlanner::MultiSelect, &TYearPlanner::SetMultiSelect);
  P.Boolean("Overlap", &TYearPlanner::Overlap, &TYearPlanner::SetOverlap);
  P.Object<TDBDaySource>("ItemSource", &TYearPlanner::ItemSource, &TYearPlanner::SetItemSource);
}

namespace {
int Serial(TDateTime d) { return static_cast<int>(std::floor(d + 1e-6)); }
} // namespace

// ---------------------------------------------------------------- shared

TCalendarPlanner::TCalendarPlanner(TComponent *AOwner) : TCustomPlanner(AOwner) {
  SetTimeAcross(true);
  SetSlotSize(26);
  SetPositionSize(24);
  SetHeaderSize(20);
  SetSideBarSize(80);
}

void TCalendarPlanner::SetDayColor(TDateTime day, TColor color) {
  FMarks[Serial(day)].Color = color;
  Invalidate();
}
void TCalendarPlanner::SetDayHint(TDateTime day, const std::string &hint) { FMarks[Serial(day)].Hint = hint; }
void TCalendarPlanner::SetDayCaption(TDateTime day, const std::string &caption) {
  FMarks[Serial(day)].Caption = caption;
  Invalidate();
}
TColor TCalendarPlanner::DayColor(TDateTime day) const {
  auto it = FMarks.find(Serial(day));
  return it == FMarks.end() ? clNone : it->second.Color;
}
std::string TCalendarPlanner::DayHint(TDateTime day) const {
  auto it = FMarks.find(Serial(day));
  return it == FMarks.end() ? "" : it->second.Hint;
}
void TCalendarPlanner::ClearDayMarks() {
  FMarks.clear();
  Invalidate();
}

TDateTime TCalendarPlanner::FirstShownDay() const {
  for (int p = 0; p < PositionCount(); ++p)
    for (int s = 0; s < SlotCount(); ++s)
      if (TDateTime d = DateOfCell(p, s)) return d;
  return 0;
}
TDateTime TCalendarPlanner::LastShownDay() const {
  for (int p = PositionCount() - 1; p >= 0; --p)
    for (int s = SlotCount() - 1; s >= 0; --s)
      if (TDateTime d = DateOfCell(p, s)) return d;
  return 0;
}

int TCalendarPlanner::SlotOfTime(int, TDateTime t) const {
  // A day has one cell; its row follows from the day, whatever position is asked.
  int p, s;
  return CellOfDate(t, p, s) ? s : -1;
}

TColor TCalendarPlanner::CellColor(int position, int slot) const {
  TDateTime d = DateOfCell(position, slot);
  if (!d) return clGray;
  TColor mark = DayColor(d);
  if (mark != clNone) return mark;
  int dow = DayOfWeek(d);
  return dow == 1 || dow == 7 ? FWeekendColor : clWindow;
}

std::string TCalendarPlanner::CellHint(int position, int slot) const {
  TDateTime d = DateOfCell(position, slot);
  return d ? DayHint(d) : "";
}

std::string TCalendarPlanner::CellText(int position, int slot) const {
  TDateTime d = DateOfCell(position, slot);
  if (!d) return "";
  auto it = FMarks.find(Serial(d));
  if (it != FMarks.end() && !it->second.Caption.empty()) return it->second.Caption;
  return "";
}

bool TCalendarPlanner::CellInSelection(int position, int slot) const {
  if (!FSelStartDate) return false;
  TDateTime d = DateOfCell(position, slot);
  return d && d >= FSelStartDate - 1e-6 && d < FSelEndDate - 1e-6;
}

void TCalendarPlanner::SelectDays(TDateTime first, TDateTime last) {
  TDateTime a = std::floor(std::min(first, last) + 1e-6), b = std::floor(std::max(first, last) + 1e-6);
  FAnchor = a;
  FCursor = b;
  FSelStartDate = a;
  FSelEndDate = b + 1;
  int p, s;
  // The position of the selection is the calendar itself: items of days stand in position 0.
  FSelPos = 0;
  FSelFrom = CellOfDate(a, p, s) ? s : 0;
  FSelTo = CellOfDate(b, p, s) ? s : 0;
  Invalidate();
}

void TCalendarPlanner::SelectCells(int pos1, int slot1, int pos2, int slot2) {
  TDateTime a = DateOfCell(pos1, slot1), b = DateOfCell(pos2, slot2);
  if (!a) {
    ClearSelection();
    return;
  }
  if (b) SelectDays(a, b);
}

void TCalendarPlanner::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  bool selecting = HasDaySelection();
  TCustomPlanner::MouseUp(button, shift, x, y);
  if (selecting && HasDaySelection() && !SelectedItem() && OnDaysSelected)
    tl::vcl::RunGuarded(this, [&] { OnDaysSelected(this, SelFirstDay(), SelLastDay()); });
}

void TCalendarPlanner::StepSelection(int dPos, int dSlot, bool extend) {
  if (!HasDaySelection()) {
    SelectDays(FirstShownDay(), FirstShownDay());
    return;
  }
  TDateTime next = StepDay(FCursor, dPos, dSlot);
  int p, s;
  if (!CellOfDate(next, p, s)) ShowDay(next);
  if (extend) {
    TDateTime anchor = FAnchor;
    SelectDays(anchor, next);
    FAnchor = anchor;
    FCursor = next;
  } else {
    SelectDays(next, next);
  }
  if (CellOfDate(next, p, s)) ScrollInView(p, s);
  if (OnDaysSelected) OnDaysSelected(this, SelFirstDay(), SelLastDay());
}

bool TCalendarPlanner::PlaceMoved(const TPlannerItem *item, int fromPos, int fromSlot, int toPos, int toSlot,
                                  TDateTime &start, TDateTime &end, int &pos) const {
  TDateTime a = DateOfCell(fromPos, fromSlot), b = DateOfCell(toPos, toSlot);
  if (!a || !b) return false;
  start = item->ItemStartTime() + (b - a);
  end = item->ItemEndTime() + (b - a);
  pos = 0;
  return true;
}

bool TCalendarPlanner::PlaceSized(const TPlannerItem *item, int toPos, int toSlot, TDateTime &start,
                                  TDateTime &end) const {
  TDateTime d = DateOfCell(toPos, toSlot);
  if (!d) return false;
  start = item->ItemStartTime();
  end = std::max(d + 1, std::floor(start + 1e-6) + 1);
  return true;
}

bool TCalendarPlanner::StepItem(const TPlannerItem *item, int dPos, int dSlot, bool resize, TDateTime &start,
                                TDateTime &end, int &pos) const {
  pos = 0;
  start = item->ItemStartTime();
  end = item->ItemEndTime();
  if (resize) {
    end = std::max(StepDay(end - 1, dPos, dSlot) + 1, std::floor(start + 1e-6) + 1);
    return true;
  }
  TDateTime moved = StepDay(start, dPos, dSlot);
  end += moved - start;
  start = moved;
  return true;
}

std::vector<TCustomPlanner::Span> TCalendarPlanner::ItemSpans(const TPlannerItem *item) const {
  std::vector<Span> spans;
  TDateTime first = std::floor(item->ItemStartTime() + 1e-6);
  TDateTime last = std::ceil(item->ItemEndTime() - 1e-6) - 1;
  if (last < first) last = first;
  TDateTime shownFirst = FirstShownDay(), shownLast = LastShownDay();
  for (TDateTime d = std::max(first, shownFirst); d <= std::min(last, shownLast) + 1e-6; d += 1) {
    int p, s;
    if (!CellOfDate(d, p, s)) continue;
    if (!spans.empty() && spans.back().Position == p && spans.back().Last == s - 1)
      spans.back().Last = s;
    else
      spans.push_back({p, s, s});
  }
  return spans;
}

// ---------------------------------------------------------------- the year planner

TYearPlanner::TYearPlanner(TComponent *AOwner) : TCalendarPlanner(AOwner), FYear(YearOf(Date())) {}

void TYearPlanner::SetYear(int y) {
  FYear = y;
  LayoutChanged();
}
void TYearPlanner::SetStartMonth(int m) {
  FStartMonth = std::clamp(m, 1, 12);
  LayoutChanged();
}
void TYearPlanner::SetMonthCount(int n) {
  FMonthCount = std::clamp(n, 1, 24);
  LayoutChanged();
}

void TYearPlanner::MonthOfPosition(int position, int &year, int &month) const {
  int m = FStartMonth - 1 + position;
  year = FYear + m / 12;
  month = m % 12 + 1;
}

TDateTime TYearPlanner::DateOfCell(int position, int slot) const {
  if (position < 0 || position >= FMonthCount || slot < 0 || slot > 30) return 0;
  int y, m;
  MonthOfPosition(position, y, m);
  TDateTime d;
  return TryEncodeDate(y, m, slot + 1, d) ? d : 0;
}

bool TYearPlanner::CellOfDate(TDateTime day, int &position, int &slot) const {
  int y, m, d;
  DecodeDate(day, y, m, d);
  int index = (y - FYear) * 12 + (m - FStartMonth);
  if (index < 0 || index >= FMonthCount) return false;
  position = index;
  slot = d - 1;
  return true;
}

void TYearPlanner::ShowDay(TDateTime day) {
  int p, s;
  if (CellOfDate(day, p, s)) return;
  int y = YearOf(day), m = MonthOf(day);
  // The period keeps its first month: the year moves.
  SetYear(m >= FStartMonth ? y : y - 1);
}

std::string TYearPlanner::PositionCaption(int position) const {
  if (position < static_cast<int>(FMonthCaptions.size())) return FMonthCaptions[position];
  int y, m;
  MonthOfPosition(position, y, m);
  return FormatDateTime("mmm yyyy", EncodeDate(y, m, 1));
}

TDateTime TYearPlanner::StepDay(TDateTime day, int dPos, int dSlot) const {
  if (dPos == 0) return day + dSlot;
  // Up and down: the same day of the month before or after (or that month's last day).
  int y, m, d;
  DecodeDate(day, y, m, d);
  int index = y * 12 + (m - 1) + dPos;
  y = index / 12;
  m = index % 12 + 1;
  TDateTime r;
  while (!TryEncodeDate(y, m, d, r)) --d;
  return r;
}

// ---------------------------------------------------------------- the month planner

TMonthPlanner::TMonthPlanner(TComponent *AOwner) : TCalendarPlanner(AOwner), FYear(YearOf(Date())), FMonth(MonthOf(Date())) {
  SetTimeAcross(true);
  SetSlotSize(48);
  SetPositionSize(40);
  SetSideBarSize(32);
}

void TMonthPlanner::SetMonth(int year, int month) {
  FYear = year;
  FMonth = std::clamp(month, 1, 12);
  LayoutChanged();
}

TDateTime TMonthPlanner::FirstCell() const {
  TDateTime first = EncodeDate(FYear, FMonth, 1);
  return first - (DayOfTheWeek(first) - 1);
}

TDateTime TMonthPlanner::DateOfCell(int position, int slot) const {
  if (position < 0 || position > 5 || slot < 0 || slot > 6) return 0;
  return FirstCell() + position * 7 + slot;
}

bool TMonthPlanner::CellOfDate(TDateTime day, int &position, int &slot) const {
  int offset = Serial(day) - Serial(FirstCell());
  if (offset < 0 || offset >= 42) return false;
  position = offset / 7;
  slot = offset % 7;
  return true;
}

void TMonthPlanner::ShowDay(TDateTime day) {
  int p, s;
  if (!CellOfDate(day, p, s)) SetMonth(YearOf(day), MonthOf(day));
}

std::string TMonthPlanner::PositionCaption(int position) const {
  return std::to_string(WeekOfTheYear(DateOfCell(position, 0)));
}

std::string TMonthPlanner::SlotCaption(int slot) const {
  if (slot < static_cast<int>(FDayCaptions.size())) return FDayCaptions[slot];
  // Monday is the first column; the format settings name the days from Sunday.
  return FormatDateTime("ddd", FirstCell() + slot);
}

TColor TMonthPlanner::CellColor(int position, int slot) const {
  TColor c = TCalendarPlanner::CellColor(position, slot);
  TDateTime d = DateOfCell(position, slot);
  // Days of the months around are shown paler, unless they carry a mark.
  if (d && MonthOf(d) != FMonth && DayColor(d) == clNone) return 0xF4F4F4;
  return c;
}

std::string TMonthPlanner::CellText(int position, int slot) const {
  std::string caption = TCalendarPlanner::CellText(position, slot);
  TDateTime d = DateOfCell(position, slot);
  return caption.empty() && d ? std::to_string(DayOf(d)) : caption;
}
