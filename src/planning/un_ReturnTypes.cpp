#include "planning/un_ReturnTypes.h"

#include "platform/rtl/DateUtils.h"

int DayOfWeekToWeekDay(int dayOfWeek) { return (dayOfWeek + 6) % 7; }
int WeekDayToDayOfWeek(int weekDay) { return weekDay + 1; }

int CountWeekDays(TWeekDays set) {
  int n = 0;
  for (int d = 0; d < 7; ++d)
    n += InSet(set, d) ? 1 : 0;
  return n;
}

int NthWeekDayInSet(TWeekDays set, int n) {
  int seen = 0;
  for (int d = 0; d < 7; ++d)
    if (InSet(set, d) && ++seen == n)
      return d;
  throw EIntOverflow(Format("%d is larger then the number of days in the weekday set", {n}));
}

int NextWeekDayInSet(int day, TWeekDays set) {
  for (int d = day + 1; d < 7; ++d)
    if (InSet(set, d))
      return d;
  for (int d = 0; d < 7; ++d)
    if (InSet(set, d))
      return d;
  return wdMonday;
}

int NextNDayInSet(int day, TNDayDays set, int last, int &steps) {
  steps = 0;
  for (int d = day + 1; d <= last; ++d) {
    ++steps;
    if (InNDays(set, d))
      return d;
  }
  for (int d = 0; d <= last; ++d) {
    ++steps;
    if (InNDays(set, d))
      return d;
  }
  return -1;
}

int NDayIndexInCycle(int days, int n) { return days < n - 1 ? days : n - 1; }

int SetLastDayOfMonth(int year, int month) { return DaysInAMonth(year, month); }

std::string WeekDaysToText(TWeekDays set) {
  std::string text(7, '0');
  text[0] = InSet(set, wdSunday) ? '1' : '0';
  for (int d = wdMonday; d <= wdSaturday; ++d)
    text[d + 1] = InSet(set, d) ? '1' : '0';
  return text;
}

TWeekDays TextToWeekDays(const std::string &text) {
  TWeekDays set = 0;
  for (size_t i = 0; i < text.size() && i < 7; ++i)
    if (text[i] == '1')
      Include(set, i == 0 ? wdSunday : static_cast<int>(i) - 1);
  return set;
}

std::string NDaysToText(TNDayDays set, int n) {
  std::string text;
  for (int d = 0; d < n && d < MaxCycleDays; ++d)
    text += InNDays(set, d) ? '1' : '0';
  return text;
}

TNDayDays TextToNDays(const std::string &text, int n) {
  TNDayDays set = 0;
  for (int d = 0; d < n && d < static_cast<int>(text.size()) && d < MaxCycleDays; ++d)
    if (text[d] == '1')
      IncludeNDay(set, d);
  return set;
}

int WeekKey(double date) {
  int year = 0;
  int week = WeekOfTheYear(date, year);
  return year * 100 + week;
}
