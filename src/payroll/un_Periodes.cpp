#include "payroll/un_Periodes.h"

#include <cmath>

int AdministrationYear = 0;
std::unique_ptr<TPeriodes> GlobalPeriods;
std::unique_ptr<TPeriodes> GlobalWeeks;
int GlobalPeriodKind = 0;
int GlobalPeriodCount = 0;
int HourPeriodKind = 0;
int YearEndPeriodNumber = 0;
std::array<TDayRecord, DayTableSize> GlobalDayTable{};

namespace {
bool FCalendarYear = true;
int FYearOffset = 0;
TDateTime FYearEnd = 0;
int FLastEndDay = 0; // end day number of the period made last, the first day of the next

TDateTime FirstOfJanuary() { return EncodeDate(AdministrationYear > 0 ? AdministrationYear : 2000, 1, 1); }
int Days(TDateTime from, TDateTime to) { return static_cast<int>(std::floor(to) - std::floor(from)); }
} // namespace

bool YearFollowsCalendar() { return FCalendarYear; }
int YearOffset() { return FYearOffset; }
TDateTime AdministrationYearEnd() { return FYearEnd; }

TPeriode::TPeriode(int number, TDateTime beginDate, TDateTime endDate, bool calculated)
    : Number(number), BeginDate(beginDate), EndDate(endDate), Calculated(calculated) {
  if (number == 1) {
    const int kind = GlobalPeriodKind;
    FCalendarYear = AdministrationYear < 1999 && kind != pkFourWeeks && kind != pkWeek &&
                    (kind != pkMonth || Days(FirstOfJanuary(), beginDate) == 0);
    FYearOffset = (kind == pkMonth || kind == pkFourWeeks || kind == pkWeek) ? Days(FirstOfJanuary(), beginDate) : 0;
  }
  const int days = Days(beginDate, endDate) + 1;
  if (FCalendarYear) {
    FirstDay = DayNumberOfDate(beginDate);
    EndDay = DayNumberOfDate(endDate);
  } else {
    FirstDay = number == 1 ? 1 : FLastEndDay;
    EndDay = FirstDay + days;
  }
  FLastEndDay = EndDay;
  if (number == YearEndPeriodNumber)
    FYearEnd = endDate;
}

int TPeriode::DayCount() const { return Days(BeginDate, EndDate) + 1; }

TPeriode &TPeriodes::Add(std::unique_ptr<TPeriode> periode) {
  FItems.push_back(std::move(periode));
  return *FItems.back();
}

std::optional<int> TPeriodes::PeriodNumberOfDate(TDateTime date) const {
  for (const auto &p : FItems)
    if (std::floor(p->EndDate) >= std::floor(date))
      return p->Number;
  return std::nullopt;
}

const TPeriode *TPeriodes::FindNumber(int number) const {
  for (const auto &p : FItems)
    if (p->Number == number)
      return p.get();
  return nullptr;
}

int DayNumberOfDate(TDateTime date) {
  // Without calendar numbering day 1 is the first day of period 1, which may lie in the
  // previous year (a week layout that starts on the Monday before 1 January).
  const int offset = FCalendarYear ? 0 : FYearOffset;
  return Days(FirstOfJanuary(), date) - offset + 1;
}

TDateTime DayNumberToDate(int dayNumber) {
  const int offset = FCalendarYear ? 0 : FYearOffset;
  return FirstOfJanuary() + offset + dayNumber - 1;
}

namespace {
bool RangeOf(const TPeriodes *list, int n, int &firstDay, int &dayCount, int &endDay) {
  if (!list || n < 1 || n > list->Count())
    return false;
  const TPeriode &p = (*list)[n - 1];
  firstDay = p.FirstDay;
  endDay = p.EndDay;
  dayCount = p.DayCount();
  return true;
}
} // namespace

// Kind 5 in a calendar year: period 1 runs from day 1 to the Sunday of the first week, the next
// twelve take 28 days, period 14 takes the rest of the layout. Kind 7 reads the week table; the
// other kinds, and four weeks outside a calendar year, read the period layout.
bool GetPeriodDayRange(int kind, int n, int &firstDay, int &dayCount, int &endDay) {
  if (kind == pkWeek)
    return RangeOf(GlobalWeeks.get(), n, firstDay, dayCount, endDay);
  if (kind == pkFourWeeks && FCalendarYear) {
    if (n < 1 || n > 14)
      return false;
    const int weekdayOffset = DayOfTheWeek(FirstOfJanuary()) - 1; // Monday 0 .. Sunday 6
    firstDay = 1;
    dayCount = 28 - weekdayOffset;
    endDay = firstDay + dayCount;
    for (int i = 2; i <= n; ++i) {
      firstDay = endDay;
      if (i < 14) {
        dayCount = 28;
      } else {
        int lastEnd = GlobalPeriods && GlobalPeriods->Count() > 0 ? (*GlobalPeriods)[GlobalPeriods->Count() - 1].EndDay
                                                                  : DayNumberOfDate(EncodeDate(YearOf(FirstOfJanuary()), 12, 31)) + 1;
        dayCount = std::max(0, lastEnd - firstDay);
      }
      endDay = firstDay + dayCount;
    }
    return true;
  }
  return RangeOf(GlobalPeriods.get(), n, firstDay, dayCount, endDay);
}

TDayRecord &DayRecord(int d) { return GlobalDayTable.at(static_cast<size_t>(d - 1)); }

void ResetPeriodState(int startKind) {
  GlobalPeriods.reset();
  GlobalWeeks.reset();
  GlobalPeriodKind = startKind;
  HourPeriodKind = startKind;
  GlobalPeriodCount = 0;
  YearEndPeriodNumber = 0;
  FCalendarYear = true;
  FYearOffset = 0;
  FYearEnd = 0;
  FLastEndDay = 0;
  GlobalDayTable.fill(TDayRecord{});
}
