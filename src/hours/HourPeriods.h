#pragma once
// The periods the hour store counts in: the administration year's day numbers (day 1 is the first
// day of the year), the wage periods with their calculated flag and the weeks, kept once for the
// process (the global period and week tables), and the period unit all hour screens share.
//
// The tables are read from the administration's wage periods (TBL_BEREKENING_PERIODE_INDELING)
// and weeks (INDL_WEKEN). An administration whose tables are still empty counts in thirteen
// periods of four weeks and in weeks of seven days from the first of January of its year, so
// that the hour screens work from the first day.

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"

struct TPeriode {
  int Number = 0;
  TDateTime FirstDate = 0, LastDate = 0;
  int FirstDay = 0, LastDay = 0; // day numbers of the administration year, both included
  bool Calculated = false;
};

class TPeriodes {
public:
  // Entry N - 1 is period N.
  std::vector<TPeriode> Items;
  int Count() const { return static_cast<int>(Items.size()); }
  int LastPeriodNumber() const { return Items.empty() ? 0 : Items.back().Number; }
  // Position of the first period that is not calculated (the count when all are).
  int FirstUncalculatedPeriod() const;
  bool IsCalculated(int index) const;
  void SetCalculated(int index, bool value);
  // The number of the first period whose end date is on or after the date; 0 when the date lies
  // beyond the last period.
  static int PeriodNumberOfDate(const TPeriodes *table, TDateTime date);
};

namespace tl::hours {

// The global wage-period and week tables; nothing until they are loaded.
TPeriodes *GlobalWagePeriods();
TPeriodes *GlobalWeeks();
// Reads both tables of the administration (databaseName) afresh.
void LoadGlobalPeriods(const std::string &databaseName = "Quorvanel");
// Puts tables built elsewhere in place (the tests and the period set-up).
void SetGlobalPeriods(std::unique_ptr<TPeriodes> wagePeriods, std::unique_ptr<TPeriodes> weeks);
// Builds the fallback tables for a year: thirteen four-week periods and weeks of seven days from
// the first of January.
void BuildDefaultPeriods(int year);
void ClearGlobalPeriods();

// The first and the last day of the period year.
TDateTime PeriodYearFirstDay();
TDateTime PeriodYearLastDay();

} // namespace tl::hours

// The period unit of the hour screens: 1 year, 2 half year, 3 quarter, 4 month, 5 four weeks (the
// wage periods), 6 two weeks, 7 week, 8 day. Month at program start.
int PeriodUnit();
void SetPeriodUnit(int unit);

// The day number of a date within the administration year (1 for the first day).
int DayNumberOfDate(TDateTime date);
// The date of a day number.
TDateTime DayNumberToDate(int day);
// The first day number, the exclusive end day number and the number of days of period Period of
// the given period kind (units above). A period outside the year gives an empty range at its end.
void GetPeriodDayRange(int Kind, int Period, int &First, int &End, int &Count);
// The number of the period of the unit that holds the date (units 4 and 5: the first wage period
// that is not calculated, as the hour screens open there).
int GetPeriodNumber(int Unit, TDateTime date);
// The number of periods of a unit in the year.
int PeriodCountOfUnit(int Unit);
// The wage period and the week of a day number (0 when outside the tables).
int WagePeriodOfDay(int day);
int WeekOfDay(int day);
// Whether the wage period that holds the day number is calculated.
bool DayInCalculatedPeriod(int day);
