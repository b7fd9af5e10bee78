#include "core/objects/AlgDates.h"

#include <cmath>

#include "core/objects/docCustomDateTime.h"

namespace {

int IsoWeek(TDateTime date, int *weekYear = nullptr) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  return TdocCustomDateTime::WeekOfYearOf(y, m, d, weekYear);
}

// The Monday of the ISO week that holds the date.
TDateTime MondayOf(TDateTime date) {
  TDateTime day = std::floor(date);
  return day - (DayOfTheWeek(day) - 1);
}

} // namespace

int QVOWeekNumber(TDateTime date) { return IsoWeek(date); }

int YearWeek(TDateTime date) {
  int wy;
  int w = IsoWeek(date, &wy);
  return wy * 100 + w;
}

TDateTime WeekStartDate(int year, int week) {
  TDateTime j = EncodeDate(year, 1, 1);
  int d = DayOfWeek(j);
  int w = IsoWeek(j);
  TDateTime monday;
  if (w == 1)
    monday = j - d + 2;
  else if (w == 52 || w == 53)
    monday = d == 1 ? j + 1 : j + 9 - d;
  else
    return -1;
  return monday - 1 + 7.0 * (week - 1);
}

TDateTime WeekStartOfDate(TDateTime date) {
  // The year the ISO week belongs to, so that 31-12-2024 (week 1 of 2025) and 01-01-2021
  // (week 53 of 2020) find their own week.
  int wy;
  int w = IsoWeek(date, &wy);
  return WeekStartDate(wy, w);
}

TDateTime WeekEndOfDate(TDateTime date) { return WeekStartOfDate(date) + 7; }

int WeekOfToday() {
  TDateTime today = Date();
  TDateTime jan1 = FirstDayOfYear(today);
  return (static_cast<int>(today - jan1) - DayOfWeek(jan1) + 1) / 7;
}

int WeeksBetween(TDateTime first, TDateTime second) {
  return static_cast<int>(std::lround((MondayOf(second) - MondayOf(first)) / 7));
}

TDateTime FirstDayOfYear(TDateTime date) { return EncodeDate(YearOf(date), 1, 1); }
TDateTime LastDayOfYear(TDateTime date) { return EncodeDate(YearOf(date), 12, 31); }
TDateTime FirstDayOfMonth(TDateTime date) { return EncodeDate(YearOf(date), MonthOf(date), 1); }
TDateTime LastDayOfMonth(TDateTime date) {
  int y = YearOf(date), m = MonthOf(date);
  return EncodeDate(y, m, DaysInAMonth(y, m));
}
int YearOfDate(TDateTime date) { return YearOf(date); }
int MonthOfDate(TDateTime date) { return MonthOf(date); }
int DayOfYear(TDateTime date) { return static_cast<int>(std::trunc(std::trunc(date) - FirstDayOfYear(date))) + 1; }
bool LeapYearOf(TDateTime date) { return IsLeapYear(YearOf(date)); }
TDateTime AddDays(int n, TDateTime date) { return std::trunc(date) + n; }
TDateTime SubtractDaysFromDate(int n, TDateTime date) { return std::trunc(date) - n; }
TDateTime DateAddDays(int n, TDateTime date) { return std::trunc(date) + n; }
int DaysBetweenDates(TDateTime first, TDateTime second) {
  return static_cast<int>(std::trunc(std::trunc(first) - std::trunc(second)));
}
int DayCountInclusive(TDateTime first, TDateTime second) {
  return static_cast<int>(std::trunc(first)) - static_cast<int>(std::trunc(second)) + 1;
}

int WholeYearsByMonth(TDateTime first, TDateTime second) {
  int y = YearOf(second) - YearOf(first);
  if (MonthOf(second) <= MonthOf(first)) --y;
  return y;
}

int WholeYearsUntilDay(TDateTime first, TDateTime second) {
  int y = YearOf(second) - YearOf(first);
  int m1 = MonthOf(first), m2 = MonthOf(second);
  if (m2 < m1 || (m2 == m1 && DayOf(second) < DayOf(first))) --y;
  return y;
}

int WholeYearsBetween(TDateTime first, TDateTime second) {
  int y = YearOf(second) - YearOf(first);
  int m1 = MonthOf(first), m2 = MonthOf(second);
  if (m2 < m1 || (m2 == m1 && DayOf(second) <= DayOf(first))) --y;
  return y;
}

namespace AlgDates {
int DaysBetween(TDateTime first, TDateTime second) {
  return static_cast<int>(std::trunc(std::trunc(second) - std::trunc(first)));
}
int MonthsBetween(TDateTime first, TDateTime second) {
  return 12 * (YearOf(second) - YearOf(first)) + (MonthOf(second) - MonthOf(first));
}
int YearsBetween(TDateTime first, TDateTime second) { return YearOf(second) - YearOf(first); }
} // namespace AlgDates

std::string DateToText(TDateTime date) { return DateToStr(date); }

TDateTime TextToDate(const std::string &text) {
  TFormatSettings fs = FormatSettings;
  if (text.find('.') != std::string::npos)
    fs.DateSeparator = '.';
  else if (text.find('/') != std::string::npos)
    fs.DateSeparator = '/';
  else if (text.find('-') != std::string::npos)
    fs.DateSeparator = '-';
  return StrToDate(text, fs);
}

std::string DateStrToMDY(const std::string &text) {
  int y, m, d;
  DecodeDate(StrToDate(text), y, m, d);
  return IntToStr(m) + "/" + IntToStr(d) + "/" + IntToStr(y);
}

std::string DateToMDYText(bool hide, TDateTime date) {
  if (hide) return "";
  int y, m, d;
  DecodeDate(date, y, m, d);
  return Format("%.2d/%.2d/%.4d", {m, d, y});
}

void SetDutchDateFormat() {
  FormatSettings.DateSeparator = '-';
  FormatSettings.ShortDateFormat = "DD-MM-YYYY";
}
