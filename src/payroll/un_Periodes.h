#pragma once
// The payroll year's periods as objects: one TPeriode per row of the period layout or of the week
// table, with its dates and its day numbers within the administration year, and the process-wide
// period state that TDMBerekening::InitPeriods fills once per run. The hour registration, the
// rosters, the work orders, the payroll and the staff registration all read this state.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/DateUtils.h"

// Period kinds of a layout: 4 months, 5 four weeks, 7 weeks, 8 day-numbered periods.
enum : int { pkMonth = 4, pkFourWeeks = 5, pkWeek = 7, pkDayNumbered = 8 };

class TPeriode {
public:
  // For number 1 the constructor decides whether the year's day numbering follows the calendar;
  // the period with number YearEndPeriodNumber records its end date as the end of the year.
  TPeriode(int number, TDateTime beginDate, TDateTime endDate, bool calculated);
  int Number = 0;
  TDateTime BeginDate = 0, EndDate = 0;
  bool Calculated = false;
  // First day number and end day number: without calendar numbering the end day number is the
  // first day number of the next period.
  int FirstDay = 0, EndDay = 0;
  int DayCount() const;
};

class TPeriodes {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Indexed from 0 for the first period.
  TPeriode &operator[](int index) { return *FItems.at(static_cast<size_t>(index)); }
  const TPeriode &operator[](int index) const { return *FItems.at(static_cast<size_t>(index)); }
  TPeriode &Add(std::unique_ptr<TPeriode> periode);
  // The number of the first period whose end date is on or after the date; nothing when the
  // date lies beyond the last period.
  std::optional<int> PeriodNumberOfDate(TDateTime date) const;
  // The period with this number, or nullptr.
  const TPeriode *FindNumber(int number) const;

private:
  std::vector<std::unique_ptr<TPeriode>> FItems;
};

// ---- the process-wide period state (filled by TDMBerekening::InitPeriods)
extern int AdministrationYear;
// One period per row of the period layout; empty (nullptr) until the first build of the run.
extern std::unique_ptr<TPeriodes> GlobalPeriods;
extern std::unique_ptr<TPeriodes> GlobalWeeks;
extern int GlobalPeriodKind;
extern int GlobalPeriodCount;
extern int HourPeriodKind;
extern int YearEndPeriodNumber;

// Whether the day numbers of the year are calendar days (day 1 = 1 January), the days between
// 1 January and the start of period 1, and the last day of the administration year; set by the
// periods with number 1 and number YearEndPeriodNumber.
bool YearFollowsCalendar();
int YearOffset();
TDateTime AdministrationYearEnd();

// The day number of a date within the administration year: day 1 is 1 January under calendar
// numbering, otherwise the first day of period 1.
int DayNumberOfDate(TDateTime date);
TDateTime DayNumberToDate(int dayNumber);
// The day range of period n of a period kind (see the .cpp for the kinds); false when the kind
// has no such period.
bool GetPeriodDayRange(int kind, int n, int &firstDay, int &dayCount, int &endDay);

// The day table of the year: 403 records; Kind 0 none, 1 national holiday, 2 other special day.
struct TDayRecord {
  uint8_t Kind = 0;
};
constexpr int DayTableSize = 403;
extern std::array<TDayRecord, DayTableSize> GlobalDayTable;
// Record d, 1-based.
TDayRecord &DayRecord(int d);

// Forgets the period state, as at the start of a run: GlobalPeriods and GlobalWeeks empty, the
// kinds back to the administrations file's value. The opening of another administration in the
// same run calls it, and so do the tests that build a layout of their own.
void ResetPeriodState(int startKind = 0);
