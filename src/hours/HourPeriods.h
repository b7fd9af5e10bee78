#pragma once
// The periods the hour store counts in, on the process-wide period state of the payroll
// (GlobalPeriods, GlobalWeeks, AdministrationYear, DayNumberOfDate): the wage periods with their
// calculated flag and the weeks, the period unit all hour screens share, and the day ranges of
// every unit from a year down to a day.
//
// An administration whose period layout is still empty counts in twelve months and in weeks of
// seven days from the first of January of its year, so that the hour screens work from the
// first day.

#include <string>

#include "payroll/un_Periodes.h"

namespace tl::hours {

// Builds the process-wide period state from the administration (once per run), or the months
// of the year when its layout is empty; the weeks likewise.
void EnsureGlobalPeriods();
// Puts the months of a year (and its weeks from the first of January) in place, the given
// periods marked calculated (the tests and an empty layout).
void BuildMonthPeriods(int year, const std::vector<int> &calculatedPeriods = {});

// Position of the first wage period that is not calculated (the count when all are).
int FirstUncalculatedPeriod();
bool IsCalculated(int index);
void SetCalculated(int index, bool value);
// The number of the period of the table that holds the date (0 when beyond the last).
int PeriodNumberOfDate(const TPeriodes *table, TDateTime date);

// The first day number, the exclusive end and the number of days of period Period of a unit
// (1 year, 2 half year, 3 quarter, 4 month, 5 wage period, 6 two weeks, 7 week, 8 day),
// within the store's days 1 .. 401.
void PeriodDayRange(int Unit, int Period, int &First, int &End, int &Count);

} // namespace tl::hours

// The period unit of the hour screens: 1 year, 2 half year, 3 quarter, 4 month, 5 four weeks (the
// wage periods), 6 two weeks, 7 week, 8 day. Month at program start.
int PeriodUnit();
void SetPeriodUnit(int unit);

// The number of the period of the unit that holds the date (units 4 and 5: the first wage period
// that is not calculated, where the hour screens open).
int GetPeriodNumber(int Unit, TDateTime date);
// The number of periods of a unit in the year.
int PeriodCountOfUnit(int Unit);
// The wage period and the week of a day number (0 when outside the tables).
int WagePeriodOfDay(int day);
int WeekOfDay(int day);
// Whether the wage period that holds the day number is calculated.
bool DayInCalculatedPeriod(int day);
