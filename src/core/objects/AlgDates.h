#pragma once
// Calendar routines on the platform's date-time values: ISO weeks for planning by week, first
// and last days, differences (several variants that differ at the edges, each with its own
// callers) and the date texts of the Dutch short date format and of SQL literals.

#include <string>

#include "platform/rtl/DateUtils.h"

int QVOWeekNumber(TDateTime date);
// Year x 100 + week, for the year the ISO week belongs to (30-12-2024 gives 202501).
int YearWeek(TDateTime date);
// The Sunday before the Monday of ISO week Week of Year; -1 when 1 January's week is odd.
TDateTime WeekStartDate(int year, int week);
TDateTime WeekStartOfDate(TDateTime date);
TDateTime WeekEndOfDate(TDateTime date);
int WeekOfToday();
// ISO weeks from the week of First to the week of Second.
int WeeksBetween(TDateTime first, TDateTime second);

TDateTime FirstDayOfYear(TDateTime date);
TDateTime LastDayOfYear(TDateTime date);
TDateTime FirstDayOfMonth(TDateTime date);
TDateTime LastDayOfMonth(TDateTime date);
int YearOfDate(TDateTime date);
int MonthOfDate(TDateTime date);
int DayOfYear(TDateTime date);
bool LeapYearOf(TDateTime date);
TDateTime AddDays(int n, TDateTime date);
TDateTime SubtractDaysFromDate(int n, TDateTime date);
TDateTime DateAddDays(int n, TDateTime date);
int DaysBetweenDates(TDateTime first, TDateTime second);
int DayCountInclusive(TDateTime first, TDateTime second);
int WholeYearsByMonth(TDateTime first, TDateTime second);
int WholeYearsUntilDay(TDateTime first, TDateTime second);
int WholeYearsBetween(TDateTime first, TDateTime second);

// The platform's date unit has routines of these three names with other meanings; ours are
// reached through the unit's name, as the calling code names them.
namespace AlgDates {
// Days from First to Second.
int DaysBetween(TDateTime first, TDateTime second);
// 12 x (year of Second - year of First) + (month of Second - month of First).
int MonthsBetween(TDateTime first, TDateTime second);
int YearsBetween(TDateTime first, TDateTime second);
} // namespace AlgDates

std::string DateToText(TDateTime date);
// Reads a date in the process-wide short date order with ".", "/" or "-" as the separator.
TDateTime TextToDate(const std::string &text);
// "3/14/2024": month/day/year without leading zeros, for SQL date literals.
std::string DateStrToMDY(const std::string &text);
std::string DateToMDYText(bool hide, TDateTime date);
void SetDutchDateFormat();
