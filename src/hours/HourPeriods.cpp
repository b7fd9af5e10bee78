#include "hours/HourPeriods.h"

#include <algorithm>
#include <cmath>

#include "db/DM_Quorvanel.h"
#include "db/un_SharedRoutinesDb.h"
#include "payroll/DM_Berekening.h"

namespace {
int gPeriodUnit = 4;

// The calendar year of the wage periods: the year period 1 mostly lies in (a first period that
// starts in the last days of December belongs to the next year).
int WageYear() {
  if (GlobalPeriods && GlobalPeriods->Count() > 0) {
    int y, m, d;
    DecodeDate((*GlobalPeriods)[0].BeginDate, y, m, d);
    return m == 12 && d > 1 ? y + 1 : y;
  }
  return AdministrationYear;
}

int LastDayOfYear() { return DayNumberOfDate(EncodeDate(WageYear(), 12, 31)); }

void AddWeeksFrom(TPeriodes &weeks, TDateTime first, TDateTime last) {
  for (int n = 0; first + 7 * n <= last; ++n)
    weeks.Add(std::make_unique<TPeriode>(n + 1, first + 7 * n, std::min(last, first + 7 * n + 6), false));
}
} // namespace

namespace tl::hours {

void BuildMonthPeriods(int year, const std::vector<int> &calculatedPeriods) {
  ResetPeriodState(pkMonth);
  AdministrationYear = year;
  GlobalPeriodKind = pkMonth;
  GlobalPeriodCount = 12;
  auto weeks = std::make_unique<TPeriodes>();
  AddWeeksFrom(*weeks, EncodeDate(year, 1, 1), EncodeDate(year, 12, 31));
  YearEndPeriodNumber = weeks->Count();
  GlobalWeeks = std::move(weeks);
  YearEndPeriodNumber = 12;
  auto months = std::make_unique<TPeriodes>();
  for (int m = 1; m <= 12; ++m)
    months->Add(std::make_unique<TPeriode>(m, EncodeDate(year, m, 1), EncodeDate(year, m, DaysInAMonth(year, m)),
                                           std::find(calculatedPeriods.begin(), calculatedPeriods.end(), m) !=
                                               calculatedPeriods.end()));
  GlobalPeriods = std::move(months);
}

void EnsureGlobalPeriods() {
  if (GlobalPeriods && GlobalPeriods->Count() > 0) return;
  try {
    auto dm = TDMQuorvanel::Make<TDMBerekening>();
    dm->InitPeriods();
  } catch (const Exception &) {
    // An administration without its period tables counts in months (below).
  }
  if (!GlobalPeriods || GlobalPeriods->Count() == 0) {
    BuildMonthPeriods(AdministrationYear > 0 ? AdministrationYear : tl::db::CurrentAdministrationYear());
    return;
  }
  if (!GlobalWeeks || GlobalWeeks->Count() == 0) {
    // Weeks of seven days from the first day of the first period.
    auto weeks = std::make_unique<TPeriodes>();
    const TPeriode &first = (*GlobalPeriods)[0];
    const TPeriode &last = (*GlobalPeriods)[GlobalPeriods->Count() - 1];
    for (int n = 0; first.BeginDate + 7 * n <= last.EndDate; ++n) {
      auto w = std::make_unique<TPeriode>(n + 1, first.BeginDate + 7 * n,
                                          std::min(last.EndDate, first.BeginDate + 7 * n + 6), false);
      // A week keeps the day numbers of its dates, whatever numbering the layout chose.
      w->FirstDay = DayNumberOfDate(w->BeginDate);
      w->EndDay = DayNumberOfDate(w->EndDate) + 1;
      weeks->Add(std::move(w));
    }
    GlobalWeeks = std::move(weeks);
  }
}

int FirstUncalculatedPeriod() {
  EnsureGlobalPeriods();
  for (int i = 0; i < GlobalPeriods->Count(); ++i)
    if (!(*GlobalPeriods)[i].Calculated) return i;
  return GlobalPeriods->Count();
}

bool IsCalculated(int index) {
  return GlobalPeriods && index >= 0 && index < GlobalPeriods->Count() && (*GlobalPeriods)[index].Calculated;
}

void SetCalculated(int index, bool value) {
  if (GlobalPeriods && index >= 0 && index < GlobalPeriods->Count()) (*GlobalPeriods)[index].Calculated = value;
}

int PeriodNumberOfDate(const TPeriodes *table, TDateTime date) {
  if (!table) return 0;
  return table->PeriodNumberOfDate(date).value_or(0);
}

namespace {
void CalendarRange(int firstMonth, int months, int &First, int &End) {
  const int y = WageYear(), lastMonth = firstMonth + months - 1;
  First = DayNumberOfDate(EncodeDate(y, firstMonth, 1));
  End = DayNumberOfDate(EncodeDate(y, lastMonth, DaysInAMonth(y, lastMonth))) + 1;
}
void TableRange(const TPeriodes *t, int first, int count, int &First, int &End) {
  if (!t || t->Count() == 0) {
    First = End = 1;
    return;
  }
  first = std::clamp(first, 1, t->Count());
  const int last = std::clamp(first + count - 1, 1, t->Count());
  First = DayNumberOfDate((*t)[first - 1].BeginDate);
  End = DayNumberOfDate((*t)[last - 1].EndDate) + 1;
}
} // namespace

void PeriodDayRange(int Unit, int Period, int &First, int &End, int &Count) {
  EnsureGlobalPeriods();
  const int n = std::clamp(Period, 1, std::max(1, PeriodCountOfUnit(Unit)));
  switch (Unit) {
  case 1: First = 1; End = LastDayOfYear() + 1; break;
  case 2: CalendarRange(6 * (n - 1) + 1, 6, First, End); break;
  case 3: CalendarRange(3 * (n - 1) + 1, 3, First, End); break;
  case 4: CalendarRange(n, 1, First, End); break;
  case 5: TableRange(GlobalPeriods.get(), n, 1, First, End); break;
  case 6: TableRange(GlobalWeeks.get(), 2 * (n - 1) + 1, 2, First, End); break;
  case 7: TableRange(GlobalWeeks.get(), n, 1, First, End); break;
  default: First = n; End = n + 1; break;
  }
  // The store keeps 403 day slots (day numbers 0 .. 401): no range reaches past them.
  First = std::clamp(First, 1, 401);
  End = std::clamp(End, First, 402);
  Count = End - First;
}

} // namespace tl::hours

int PeriodUnit() { return gPeriodUnit; }
void SetPeriodUnit(int unit) {
  if (unit >= 1 && unit <= 8) gPeriodUnit = unit;
}

int PeriodCountOfUnit(int Unit) {
  tl::hours::EnsureGlobalPeriods();
  switch (Unit) {
  case 1: return 1;
  case 2: return 2;
  case 3: return 4;
  case 4: return 12;
  case 5: return GlobalPeriods->Count();
  case 6: return GlobalWeeks ? (GlobalWeeks->Count() + 1) / 2 : 27;
  case 7: return GlobalWeeks ? GlobalWeeks->Count() : 53;
  default: return std::min(401, LastDayOfYear());
  }
}

int WagePeriodOfDay(int day) {
  return GlobalPeriods ? tl::hours::PeriodNumberOfDate(GlobalPeriods.get(), DayNumberToDate(day)) : 0;
}

int WeekOfDay(int day) { return GlobalWeeks ? tl::hours::PeriodNumberOfDate(GlobalWeeks.get(), DayNumberToDate(day)) : 0; }

bool DayInCalculatedPeriod(int day) {
  if (!GlobalPeriods) return false;
  const TDateTime date = DayNumberToDate(day);
  for (int i = 0; i < GlobalPeriods->Count(); ++i) {
    const TPeriode &p = (*GlobalPeriods)[i];
    if (std::floor(date) >= std::floor(p.BeginDate) && std::floor(date) <= std::floor(p.EndDate)) return p.Calculated;
  }
  return false;
}

int GetPeriodNumber(int Unit, TDateTime date) {
  tl::hours::EnsureGlobalPeriods();
  switch (Unit) {
  case 1: return 1;
  case 2: return MonthOf(date) <= 6 ? 1 : 2;
  case 3: return (MonthOf(date) - 1) / 3 + 1;
  case 4:
  case 5: {
    const int i = tl::hours::FirstUncalculatedPeriod();
    const int n = i >= GlobalPeriods->Count() ? GlobalPeriods->Count() : i + 1;
    return Unit == 4 ? std::clamp(n, 1, 12) : n;
  }
  case 6: return std::max(1, (WeekOfDay(DayNumberOfDate(date)) + 1) / 2);
  case 7: return std::max(1, WeekOfDay(DayNumberOfDate(date)));
  default: return std::clamp(DayNumberOfDate(date), 1, 401);
  }
}
