#include "core/objects/docCustomDateTime.h"

#include <cmath>
#include <limits>

#include "core/objects/docDateTime.h"

TL_IMPLEMENT_CLASS(TdocCustomDateTime, TdocOrderedItem)
TL_IMPLEMENT_CLASS(TdocCustomPeriod, TdocOrderedItem)
TL_IMPLEMENT_CREATABLE(TdocCustomPeriodSet, TdocOrderedSet)

namespace {

const int MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                              {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
const int MonthCodes[12] = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};

// Floor division, so that the rare value before year 1 still decodes consistently.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

int YearOfDayNumber(int64_t dayNumber) {
  int e = static_cast<int>(std::llround(static_cast<double>(dayNumber) * MSecsPerDayI / MSecsPerMeanYear)) + 1;
  while (TdocCustomDateTime::DaysBeforeYear(e) > dayNumber && e > 1) --e;
  // The estimate is never below the true year; this only guards the arithmetic.
  while (TdocCustomDateTime::DaysBeforeYear(e + 1) <= dayNumber) ++e;
  return e;
}

} // namespace

bool TdocCustomDateTime::IsLeapYear(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int64_t TdocCustomDateTime::DaysBeforeYear(int year) {
  int64_t p = year - 1;
  return p * 365 + p / 4 - p / 100 + p / 400;
}

int TdocCustomDateTime::DaysInMonth(int year, int month) { return MonthDays[IsLeapYear(year) ? 1 : 0][month - 1]; }

int TdocCustomDateTime::DayOfWeekOf(int y, int m, int d) {
  int c = y % 100;
  int t = y < 1752 ? 18 - y / 100 : 2 * (3 - (y / 100) % 4);
  int f = (m <= 2 && IsLeapYear(y)) ? (d - 1) % 7 : d % 7;
  int a = ((c / 12) + (c % 12) + ((c % 12) / 4)) % 7;
  int l = ((t + a + MonthCodes[m - 1] + f) % 7 + 7) % 7;
  return l == 0 ? 7 : l;
}

int TdocCustomDateTime::WeekOfYearOf(int y, int m, int d, int *weekYear) {
  int j = DayOfWeekOf(y, 1, 1);
  int k = DayOfWeekOf(y, 12, 31);
  bool has53 = j == 4 || k == 4;
  int doy = d - 1;
  for (int i = 1; i < m; ++i) doy += DaysInMonth(y, i);
  int n = static_cast<int>(std::ceil((doy - (8 - j) + 1) / 7.0)) + (j >= 1 && j <= 4 ? 1 : 0);
  if (weekYear) *weekYear = y;
  if (n > 52 && !has53) {
    if (weekYear) *weekYear = y + 1;
    return 1;
  }
  if (n == 0) return WeekOfYearOf(y - 1, 12, 31, weekYear);
  return n;
}

void GetISOWeekAndYear(TDateTime value, int &week, int &year) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  week = TdocCustomDateTime::WeekOfYearOf(y, m, d, &year);
}

int64_t TdocCustomDateTime::GetValue() const {
  if (!FTimeZone) return FRepr;
  return FRepr + FTimeZone->GMTDiff() + DSTDifference(FTimeZone->DSTChanges(), FRepr);
}

void TdocCustomDateTime::SetValue(int64_t local) {
  if (!FTimeZone) {
    FRepr = local;
    return;
  }
  int64_t stored = local - FTimeZone->GMTDiff();
  int64_t d1 = DSTDifference(FTimeZone->DSTChanges(), stored);
  int64_t d2 = DSTDifference(FTimeZone->DSTChanges(), stored - d1);
  FRepr = d1 == d2 ? stored - d1 : stored;
}

void TdocCustomDateTime::DecodeLocal(int &year, int &month, int &day) const {
  int64_t dn = FloorDiv(GetValue(), MSecsPerDayI);
  year = YearOfDayNumber(dn);
  int64_t rest = dn - DaysBeforeYear(year);
  const int *lengths = MonthDays[IsLeapYear(year) ? 1 : 0];
  month = 1;
  while (month < 12 && rest >= lengths[month - 1]) {
    rest -= lengths[month - 1];
    ++month;
  }
  day = static_cast<int>(rest) + 1;
}

int TdocCustomDateTime::GetYear() const { return YearOfDayNumber(FloorDiv(GetValue(), MSecsPerDayI)); }

int TdocCustomDateTime::GetMonth() const {
  int y, m, d;
  DecodeLocal(y, m, d);
  return m;
}

int TdocCustomDateTime::GetDay() const {
  int y, m, d;
  DecodeLocal(y, m, d);
  return d;
}

int TdocCustomDateTime::GetDayOfYear() const {
  int64_t dn = FloorDiv(GetValue(), MSecsPerDayI);
  return static_cast<int>(dn - DaysBeforeYear(YearOfDayNumber(dn)));
}

int TdocCustomDateTime::GetHour() const { return static_cast<int>(FloorMod(FloorDiv(GetValue(), MSecsPerHourI), 24)); }
int TdocCustomDateTime::GetMinute() const { return static_cast<int>(FloorMod(FloorDiv(GetValue(), MSecsPerMinuteI), 60)); }
int TdocCustomDateTime::GetSecond() const { return static_cast<int>(FloorMod(FloorDiv(GetValue(), 1000), 60)); }
int TdocCustomDateTime::GetMillisecond() const { return static_cast<int>(FloorMod(GetValue(), 1000)); }

int TdocCustomDateTime::GetDayOfWeek() const {
  int y, m, d;
  DecodeLocal(y, m, d);
  return DayOfWeekOf(y, m, d);
}

int TdocCustomDateTime::GetWeekOfYear() const {
  int y, m, d;
  DecodeLocal(y, m, d);
  return WeekOfYearOf(y, m, d);
}

void TdocCustomDateTime::SetYear(int year) {
  int y, m, d;
  DecodeLocal(y, m, d);
  int c = 0;
  if (m > 2) {
    if (IsLeapYear(y) && !IsLeapYear(year)) c = -1;
    else if (IsLeapYear(year) && !IsLeapYear(y)) c = 1;
  }
  AddLocal((DaysBeforeYear(year) + c - DaysBeforeYear(y)) * MSecsPerDayI);
}

void TdocCustomDateTime::SetMonth(int month) {
  int y, m, d;
  DecodeLocal(y, m, d);
  int len = DaysInMonth(y, month);
  if (d > len) {
    SetDay(len);
    DecodeLocal(y, m, d);
  }
  int64_t days = 0;
  if (month > m)
    for (int i = m; i < month; ++i) days += DaysInMonth(y, i);
  else
    for (int i = month; i < m; ++i) days -= DaysInMonth(y, i);
  AddLocal(days * MSecsPerDayI);
}

void TdocCustomDateTime::SetDay(int day) {
  int y, m, d;
  DecodeLocal(y, m, d);
  if (day > DaysInMonth(y, m)) throw EIncorrectDay("The specified day of the month is incorrect.");
  AddLocal(static_cast<int64_t>(day - d) * MSecsPerDayI);
}

void TdocCustomDateTime::SetHour(int v) { AddLocal(static_cast<int64_t>(v - GetHour()) * MSecsPerHourI); }
void TdocCustomDateTime::SetMinute(int v) { AddLocal(static_cast<int64_t>(v - GetMinute()) * MSecsPerMinuteI); }
void TdocCustomDateTime::SetSecond(int v) { AddLocal(static_cast<int64_t>(v - GetSecond()) * MSecsPerSecondI); }
void TdocCustomDateTime::SetMillisecond(int v) { AddLocal(static_cast<int64_t>(v - GetMillisecond())); }
void TdocCustomDateTime::SetDayOfWeek(int v) { AddLocal(static_cast<int64_t>(v - GetDayOfWeek()) * MSecsPerDayI); }

void TdocCustomDateTime::SetWeekNumber(int week) {
  int y, m, d;
  DecodeLocal(y, m, d);
  int w = WeekOfYearOf(y, m, d);
  if ((w == 52 || w == 53) && m == 1 && d <= 3 && week < w)
    AddLocal(static_cast<int64_t>(week) * MSecsPerWeekI);
  else
    AddLocal(static_cast<int64_t>(week - w) * MSecsPerWeekI);
}

void TdocCustomDateTime::SetDateFromDateTime(TDateTime value) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  SetYear(y);
  SetMonth(m);
  SetDay(d);
}

void TdocCustomDateTime::SetTimeFromDateTime(TDateTime value) {
  int h, n, s, ms;
  DecodeTime(value, h, n, s, ms);
  SetHour(h);
  SetMinute(n);
  SetSecond(s);
  SetMillisecond(ms);
}

void TdocCustomDateTime::SetAsDateTime(TDateTime value) {
  if (value >= 1)
    SetDateFromDateTime(value);
  else
    FRepr = 0;
  SetTimeFromDateTime(value);
}

TdocCompareResult TdocCustomDateTime::CompareTo(TObject *item) {
  auto *other = CheckedCast<TdocCustomDateTime>(item);
  if (!other) throw EInvalidCast("Invalid class typecast");
  if (FRepr < other->FRepr) return crLess;
  return FRepr == other->FRepr ? crEqual : crGreater;
}

int TdocCustomDateTime::DecodeYear(TDateTime v) { return YearOf(v); }
int TdocCustomDateTime::DecodeMonth(TDateTime v) { return MonthOf(v); }
int TdocCustomDateTime::DecodeDay(TDateTime v) { return DayOf(v); }
int TdocCustomDateTime::DecodeHour(TDateTime v) { return HourOf(v); }
int TdocCustomDateTime::DecodeMinute(TDateTime v) { return MinuteOf(v); }
int TdocCustomDateTime::DecodeSecond(TDateTime v) { return SecondOf(v); }
int TdocCustomDateTime::DecodeMilliSecond(TDateTime v) { return MilliSecondOf(v); }

// ---------------------------------------------------------------- periods

TdocCustomPeriod::TdocCustomPeriod(TdocCustomDateTime *lower, TdocCustomDateTime *upper) {
  SetLowerBound(lower);
  SetUpperBound(upper);
}

TdocCustomPeriod::~TdocCustomPeriod() {
  TdocCustomDateTime *l = FLower, *u = FUpper;
  FLower = FUpper = nullptr;
  ReleaseItem(l);
  ReleaseItem(u);
}

void TdocCustomPeriod::SetLowerBound(TdocCustomDateTime *value) { AssignItem(FLower, value); }

void TdocCustomPeriod::SetUpperBound(TdocCustomDateTime *value) { AssignItem(FUpper, value); }

bool TdocCustomPeriod::BoundsReversed() const {
  return FLower && FUpper && FUpper->DateTimeRepr() < FLower->DateTimeRepr();
}

void TdocCustomPeriod::Ordered(TdocCustomDateTime *&lo, TdocCustomDateTime *&hi, bool &reversed) const {
  reversed = BoundsReversed();
  lo = reversed ? FUpper : FLower;
  hi = reversed ? FLower : FUpper;
}

double TdocCustomPeriod::GetMilliSeconds() const {
  TdocCustomDateTime *lo, *hi;
  bool rev;
  Ordered(lo, hi, rev);
  if (!lo || !hi) return -1;
  double ms = static_cast<double>(hi->DateTimeRepr() - lo->DateTimeRepr());
  return rev ? -ms : ms;
}

double TdocCustomPeriod::DaysBetweenBounds(const TdocCustomDateTime *lo, const TdocCustomDateTime *hi) const {
  if (!lo || !hi) return -1;
  return static_cast<double>(hi->DateTimeRepr() / MSecsPerDayI - lo->DateTimeRepr() / MSecsPerDayI + 1);
}

double TdocCustomPeriod::GetDays() const {
  TdocCustomDateTime *lo, *hi;
  bool rev;
  Ordered(lo, hi, rev);
  double d = DaysBetweenBounds(lo, hi);
  return rev ? -d : d;
}

double TdocCustomPeriod::GetMonths() const {
  TdocCustomDateTime *lo, *hi;
  bool rev;
  Ordered(lo, hi, rev);
  if (!lo || !hi) return -1;
  int y1, m1, d1, y2, m2, d2;
  y1 = lo->GetYear(); m1 = lo->GetMonth(); d1 = lo->GetDay();
  y2 = hi->GetYear(); m2 = hi->GetMonth(); d2 = hi->GetDay();
  double len = TdocCustomDateTime::DaysInMonth(y1, m1);
  double r = 12.0 * (y2 - y1) + (m2 - m1) + (d2 - d1 + 1) / len;
  return rev ? -r : r;
}

double TdocCustomPeriod::GetYears() const {
  TdocCustomDateTime *lo, *hi;
  bool rev;
  Ordered(lo, hi, rev);
  if (!lo || !hi) return -1;
  double days = std::trunc(DaysBetweenBounds(lo, hi));
  int y1 = lo->GetYear(), m1 = lo->GetMonth(), y2 = hi->GetYear(), m2 = hi->GetMonth();
  double r;
  if (y1 == y2) {
    r = days / (TdocCustomDateTime::IsLeapYear(y1) ? 366.0 : 365.0);
  } else {
    bool leap = (m1 == 1 && TdocCustomDateTime::IsLeapYear(y1)) || (m2 > 2 && TdocCustomDateTime::IsLeapYear(y2));
    double divisor = leap ? 366.0 : 365.0;
    r = (y2 - y1 - 1) +
        (static_cast<double>(TdocCustomDateTime::DaysBeforeYear(y1)) + days -
         static_cast<double>(TdocCustomDateTime::DaysBeforeYear(y2 - 1))) /
            divisor;
  }
  return rev ? -r : r;
}

static TdocCompareResult CompareBounds(TdocCustomDateTime *a, TdocCustomDateTime *b) { return a->CompareTo(b); }

TdocCompareResult TdocCustomPeriod::ComparePeriods(TdocCustomPeriod *other) {
  TdocCustomDateTime *l1, *u1, *l2, *u2;
  bool r1, r2;
  Ordered(l1, u1, r1);
  other->Ordered(l2, u2, r2);
  TdocCompareResult c;
  if (l1 && l2) c = CompareBounds(l1, l2);
  else if (!l1 && l2) c = crLess;
  else if (l1 && !l2) c = crGreater;
  else c = crEqual;
  if (c != crEqual) return c;
  if (u1 && u2) return CompareBounds(u1, u2);
  if (!u1 && u2) return crGreater;
  if (u1 && !u2) return crLess;
  return crEqual;
}

TdocCompareResult TdocCustomPeriod::CompareTo(TObject *item) {
  auto *other = CheckedCast<TdocCustomPeriod>(item);
  if (!other) throw EInvalidCast("Invalid class typecast");
  return ComparePeriods(other);
}

TdocPeriodRelation TdocCustomPeriod::GetRelation(TdocCustomPeriod *other) const {
  constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
  constexpr int64_t highest = std::numeric_limits<int64_t>::max();
  TdocCustomDateTime *a, *b, *c, *d;
  bool r1, r2;
  Ordered(a, b, r1);
  other->Ordered(c, d, r2);
  int64_t l1 = a ? a->DateTimeRepr() : lowest, u1 = b ? b->DateTimeRepr() : highest;
  int64_t l2 = c ? c->DateTimeRepr() : lowest, u2 = d ? d->DateTimeRepr() : highest;
  TdocPeriodRelation r;
  if (l1 < l2) {
    r = prEncloses;
    if (u1 < u2) r = prOverlapsStart;
    if (u1 < l2) r = prBefore;
  } else if (l1 == l2) {
    r = u1 < u2 ? prWithin : (u1 == u2 ? prEqual : prEncloses);
  } else {
    r = prWithin;
    if (u2 < u1) r = prOverlapsEnd;
    if (u2 < l1) r = prAfter;
  }
  return r;
}

bool TdocCustomPeriod::Contains(const TdocCustomDateTime *value, bool includeLower, bool includeUpper) const {
  TdocCustomDateTime *lo, *hi;
  bool rev;
  Ordered(lo, hi, rev);
  int64_t v = value->DateTimeRepr();
  bool okLower = !lo || (includeLower ? v >= lo->DateTimeRepr() : v > lo->DateTimeRepr());
  bool okUpper = !hi || (includeUpper ? v <= hi->DateTimeRepr() : v < hi->DateTimeRepr());
  return okLower && okUpper;
}

// ---------------------------------------------------------------- period sets

double TdocCustomPeriodSet::Total(double (TdocCustomPeriod::*measure)() const) const {
  double sum = 0;
  for (int i = 0; i < GetCount(); ++i) sum += (PeriodAt(i)->*measure)();
  return sum;
}

double TdocCustomPeriodSet::TotalMilliSeconds() { return Total(&TdocCustomPeriod::GetMilliSeconds); }
double TdocCustomPeriodSet::TotalSeconds() { return Total(&TdocCustomPeriod::GetSeconds); }
double TdocCustomPeriodSet::TotalMinutes() { return Total(&TdocCustomPeriod::GetMinutes); }
double TdocCustomPeriodSet::TotalHours() { return Total(&TdocCustomPeriod::GetHours); }
double TdocCustomPeriodSet::TotalDays() { return Total(&TdocCustomPeriod::GetDays); }
double TdocCustomPeriodSet::TotalWeeks() { return Total(&TdocCustomPeriod::GetWeeks); }
double TdocCustomPeriodSet::TotalMonths() { return Total(&TdocCustomPeriod::GetMonths); }
double TdocCustomPeriodSet::TotalYears() { return Total(&TdocCustomPeriod::GetYears); }
double TdocCustomPeriodSet::TotalDecades() { return Total(&TdocCustomPeriod::GetDecades); }
double TdocCustomPeriodSet::TotalCenturies() { return Total(&TdocCustomPeriod::GetCenturies); }
double TdocCustomPeriodSet::TotalMillennia() { return Total(&TdocCustomPeriod::GetMillennia); }

bool TdocCustomPeriodSet::ContainsDateTime(const TdocCustomDateTime *value) const {
  for (int i = 0; i < GetCount(); ++i)
    if (PeriodAt(i)->Contains(value, true, true)) return true;
  return false;
}

bool TdocCustomPeriodSet::HasPeriodWithin(TdocCustomPeriod *period) const {
  for (int i = 0; i < GetCount(); ++i) {
    TdocPeriodRelation r = PeriodAt(i)->GetRelation(period);
    if (r == prWithin || r == prEqual) return true;
  }
  return false;
}

TL_PUBLISHED(TdocCustomDateTime) {
  P.Int64("DateTimeRepr", &TdocCustomDateTime::DateTimeRepr, &TdocCustomDateTime::SetDateTimeRepr);
}
