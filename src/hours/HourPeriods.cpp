#include "hours/HourPeriods.h"

#include <algorithm>
#include <cmath>

#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "db/un_SharedRoutinesDb.h"

namespace {

std::unique_ptr<TPeriodes> gWagePeriods, gWeeks;
int gPeriodUnit = 4;

int Whole(TDateTime d) { return static_cast<int>(std::floor(d + 1e-9)); }

TDateTime YearStart() {
  if (gWagePeriods && !gWagePeriods->Items.empty())
    return gWagePeriods->Items.front().FirstDate;
  return EncodeDate(tl::db::CurrentAdministrationYear(), 1, 1);
}

void Number(TPeriodes &t) {
  const TDateTime start = t.Items.empty() ? 0 : YearStart();
  for (auto &p : t.Items) {
    p.FirstDay = Whole(p.FirstDate) - Whole(start) + 1;
    p.LastDay = Whole(p.LastDate) - Whole(start) + 1;
  }
}

std::unique_ptr<TPeriodes> ReadTable(const std::string &db, const std::string &sql, bool withFlag) {
  auto t = std::make_unique<TPeriodes>();
  auto q = NewQuery(db);
  q->SQL()->SetText(sql);
  q->Open();
  while (!q->Eof()) {
    TPeriode p;
    p.Number = q->Fields()[0]->AsInteger();
    p.FirstDate = q->Fields()[1]->AsDateTime();
    p.LastDate = q->Fields()[2]->AsDateTime();
    p.Calculated = withFlag && q->Fields()[3]->AsString() == "T";
    if (p.FirstDate > 0 && p.LastDate >= p.FirstDate)
      t->Items.push_back(p);
    q->Next();
  }
  return t;
}

} // namespace

int TPeriodes::FirstUncalculatedPeriod() const {
  for (int i = 0; i < Count(); ++i)
    if (!Items[i].Calculated) return i;
  return Count();
}

bool TPeriodes::IsCalculated(int index) const { return index >= 0 && index < Count() && Items[index].Calculated; }

void TPeriodes::SetCalculated(int index, bool value) {
  if (index >= 0 && index < Count()) Items[index].Calculated = value;
}

int TPeriodes::PeriodNumberOfDate(const TPeriodes *table, TDateTime date) {
  if (!table) return 0;
  for (const auto &p : table->Items)
    if (Whole(p.LastDate) >= Whole(date)) return p.Number;
  return 0;
}

namespace tl::hours {

TPeriodes *GlobalWagePeriods() { return gWagePeriods.get(); }
TPeriodes *GlobalWeeks() { return gWeeks.get(); }

void SetGlobalPeriods(std::unique_ptr<TPeriodes> wagePeriods, std::unique_ptr<TPeriodes> weeks) {
  gWagePeriods = std::move(wagePeriods);
  gWeeks = std::move(weeks);
  if (gWagePeriods) Number(*gWagePeriods);
  if (gWeeks) Number(*gWeeks);
}

void ClearGlobalPeriods() {
  gWagePeriods.reset();
  gWeeks.reset();
}

void BuildDefaultPeriods(int year) {
  auto wage = std::make_unique<TPeriodes>(), weeks = std::make_unique<TPeriodes>();
  const TDateTime first = EncodeDate(year, 1, 1), last = EncodeDate(year, 12, 31);
  for (int n = 0; n < 13; ++n) {
    TPeriode p;
    p.Number = n + 1;
    p.FirstDate = first + 28 * n;
    p.LastDate = n == 12 ? last : first + 28 * n + 27;
    wage->Items.push_back(p);
  }
  for (int n = 0; first + 7 * n <= last; ++n) {
    TPeriode p;
    p.Number = n + 1;
    p.FirstDate = first + 7 * n;
    p.LastDate = std::min(last, first + 7 * n + 6);
    weeks->Items.push_back(p);
  }
  SetGlobalPeriods(std::move(wage), std::move(weeks));
}

void LoadGlobalPeriods(const std::string &databaseName) {
  auto wage = ReadTable(databaseName,
                        "select PI_PERIODENUMMER, PI_DATUM_BEGIN_PERIODE, PI_DATUM_EINDE_PERIODE, PI_BEREKEND from "
                        "TBL_BEREKENING_PERIODE_INDELING where PI_PERIODENUMMER > 0 order by PI_PERIODENUMMER",
                        true);
  if (wage->Items.empty()) {
    BuildDefaultPeriods(tl::db::CurrentAdministrationYear());
    return;
  }
  auto weeks = ReadTable(databaseName, "select NUMMER, PI_VAN, PI_TOT from INDL_WEKEN where NUMMER > 0 order by NUMMER",
                         false);
  if (weeks->Items.empty()) {
    const TDateTime first = wage->Items.front().FirstDate, last = wage->Items.back().LastDate;
    for (int n = 0; first + 7 * n <= last; ++n) {
      TPeriode p;
      p.Number = n + 1;
      p.FirstDate = first + 7 * n;
      p.LastDate = std::min(last, first + 7 * n + 6);
      weeks->Items.push_back(p);
    }
  }
  SetGlobalPeriods(std::move(wage), std::move(weeks));
}

TDateTime PeriodYearFirstDay() { return YearStart(); }

TDateTime PeriodYearLastDay() {
  if (gWagePeriods && !gWagePeriods->Items.empty())
    return gWagePeriods->Items.back().LastDate;
  return EncodeDate(tl::db::CurrentAdministrationYear(), 12, 31);
}

} // namespace tl::hours

int PeriodUnit() { return gPeriodUnit; }
void SetPeriodUnit(int unit) {
  if (unit >= 1 && unit <= 8) gPeriodUnit = unit;
}

int DayNumberOfDate(TDateTime date) { return Whole(date) - Whole(tl::hours::PeriodYearFirstDay()) + 1; }

TDateTime DayNumberToDate(int day) { return Whole(tl::hours::PeriodYearFirstDay()) + day - 1; }

namespace {

// The calendar months of the year the administration's first day falls in, as day ranges.
void CalendarRange(int firstMonth, int months, int &First, int &End) {
  int y, m, d;
  DecodeDate(tl::hours::PeriodYearFirstDay(), y, m, d);
  // A year that starts in the last days of December (periods of four weeks) is the next year.
  if (m == 12 && d > 1) ++y;
  int lastMonth = firstMonth + months - 1;
  First = DayNumberOfDate(EncodeDate(y, firstMonth, 1));
  End = DayNumberOfDate(EncodeDate(y, lastMonth, DaysInAMonth(y, lastMonth))) + 1;
}

void TableRange(const TPeriodes *t, int first, int count, int &First, int &End) {
  if (!t || t->Items.empty()) {
    First = End = 1;
    return;
  }
  first = std::clamp(first, 1, t->Count());
  const int last = std::clamp(first + count - 1, 1, t->Count());
  First = t->Items[first - 1].FirstDay;
  End = t->Items[last - 1].LastDay + 1;
}

} // namespace

int PeriodCountOfUnit(int Unit) {
  switch (Unit) {
  case 1: return 1;
  case 2: return 2;
  case 3: return 4;
  case 4: return 12;
  case 5: return tl::hours::GlobalWagePeriods() ? tl::hours::GlobalWagePeriods()->Count() : 13;
  case 6: return tl::hours::GlobalWeeks() ? (tl::hours::GlobalWeeks()->Count() + 1) / 2 : 27;
  case 7: return tl::hours::GlobalWeeks() ? tl::hours::GlobalWeeks()->Count() : 53;
  default: return DayNumberOfDate(tl::hours::PeriodYearLastDay());
  }
}

void GetPeriodDayRange(int Kind, int Period, int &First, int &End, int &Count) {
  if (!tl::hours::GlobalWagePeriods()) tl::hours::BuildDefaultPeriods(tl::db::CurrentAdministrationYear());
  const int n = std::clamp(Period, 1, std::max(1, PeriodCountOfUnit(Kind)));
  switch (Kind) {
  case 1: First = 1; End = DayNumberOfDate(tl::hours::PeriodYearLastDay()) + 1; break;
  case 2: CalendarRange(6 * (n - 1) + 1, 6, First, End); break;
  case 3: CalendarRange(3 * (n - 1) + 1, 3, First, End); break;
  case 4: CalendarRange(n, 1, First, End); break;
  case 5: TableRange(tl::hours::GlobalWagePeriods(), n, 1, First, End); break;
  case 6: TableRange(tl::hours::GlobalWeeks(), 2 * (n - 1) + 1, 2, First, End); break;
  case 7: TableRange(tl::hours::GlobalWeeks(), n, 1, First, End); break;
  default: First = n; End = n + 1; break;
  }
  // The store keeps 403 day slots (day numbers 0 .. 401): no range reaches past them.
  First = std::clamp(First, 1, 401);
  End = std::clamp(End, First, 402);
  Count = End - First;
}

int WagePeriodOfDay(int day) {
  const TPeriodes *t = tl::hours::GlobalWagePeriods();
  if (!t) return 0;
  for (const auto &p : t->Items)
    if (day >= p.FirstDay && day <= p.LastDay) return p.Number;
  return 0;
}

int WeekOfDay(int day) {
  const TPeriodes *t = tl::hours::GlobalWeeks();
  if (!t) return 0;
  for (const auto &p : t->Items)
    if (day >= p.FirstDay && day <= p.LastDay) return p.Number;
  return 0;
}

bool DayInCalculatedPeriod(int day) {
  const TPeriodes *t = tl::hours::GlobalWagePeriods();
  const int n = WagePeriodOfDay(day);
  return t && n > 0 && t->IsCalculated(n - 1);
}

int GetPeriodNumber(int Unit, TDateTime date) {
  if (!tl::hours::GlobalWagePeriods()) tl::hours::BuildDefaultPeriods(tl::db::CurrentAdministrationYear());
  const TPeriodes *wage = tl::hours::GlobalWagePeriods();
  switch (Unit) {
  case 1: return 1;
  case 2: return MonthOf(date) <= 6 ? 1 : 2;
  case 3: return (MonthOf(date) - 1) / 3 + 1;
  case 4:
  case 5: {
    const int i = wage->FirstUncalculatedPeriod();
    const int n = i >= wage->Count() ? wage->Count() : i + 1;
    return Unit == 4 ? std::clamp(n, 1, 12) : n;
  }
  case 6: return std::max(1, (WeekOfDay(DayNumberOfDate(date)) + 1) / 2);
  case 7: return std::max(1, WeekOfDay(DayNumberOfDate(date)));
  default: return std::clamp(DayNumberOfDate(date), 1, 401);
  }
}
