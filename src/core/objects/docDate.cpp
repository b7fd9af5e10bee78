#include "core/objects/docDate.h"

#include <cmath>

TL_IMPLEMENT_CREATABLE(TdocDate, TdocCustomDateTime)
TL_IMPLEMENT_CREATABLE(TdocDatePeriod, TdocCustomPeriod)
TL_IMPLEMENT_CREATABLE(TdocNumberedDatePeriod, TdocDatePeriod)
TL_IMPLEMENT_CREATABLE(TdocDatePeriodSet, TdocCustomPeriodSet)

TdocDate::TdocDate() { TdocDate::SetToday(); }

TdocDate::TdocDate(int year, int month, int day) { SetDate(year, month, day); }

TdocDate::TdocDate(TDateTime value) { SetAsDateTime(value); }

void TdocDate::SetToday() {
  int y, m, d;
  DecodeDate(Date(), y, m, d);
  SetYear(y);
  SetMonth(m);
  SetDay(d);
}

void TdocDate::SetDate(int year, int month, int day) {
  SetYear(year);
  SetMonth(month);
  SetDay(day);
}

void TdocDate::AddMonths(int n) {
  AddYears(n / 12);
  int m = GetMonth();
  if (m + n % 12 > 12) {
    AddYears(1);
    SetMonth((n + m) % 12);
  } else {
    SetMonth(m + n % 12);
  }
}

void TdocDate::SubtractMonths(int n) {
  SubtractYears(n / 12);
  int m = GetMonth();
  if (m - n % 12 <= 0) {
    SubtractYears(1);
    SetMonth(m - n % 12 + 12);
  } else {
    SetMonth(m - n % 12);
  }
}

void TdocDate::AssignDate(const TdocCustomDateTime &other) {
  FRepr = FRepr % MSecsPerDayI + other.DateTimeRepr();
}

TDateTime TdocDate::GetAsDateTime() const {
  int y, m, d;
  DecodeLocal(y, m, d);
  if (y == 1 && m == 1 && d == 1) return 0;
  return EncodeDate(y, m, d);
}

// ---------------------------------------------------------------- date periods

void TdocDatePeriod::AddDaysToLowerBound(int n) {
  if (LowerBound()) LowerBound()->AddDays(n);
}
void TdocDatePeriod::AddMonthsToLowerBound(int n) {
  if (LowerBound()) LowerBound()->AddMonths(n);
}
void TdocDatePeriod::AddYearsToLowerBound(int n) {
  if (LowerBound()) LowerBound()->AddYears(n);
}
void TdocDatePeriod::AddDaysToUpperBound(int n) {
  if (UpperBound()) UpperBound()->AddDays(n);
}
void TdocDatePeriod::SubtractDaysFromUpperBound(int n) {
  if (UpperBound()) UpperBound()->SubtractDays(n);
}

int TdocDatePeriod::CountWeekdays(const TdocWeekdays &days) const {
  TdocCustomDateTime *lo, *hi;
  bool rev;
  Ordered(lo, hi, rev);
  if (!lo || !hi) return 0;
  int total = static_cast<int>(std::trunc(DaysBetweenBounds(lo, hi)));
  int k = static_cast<int>(days.size());
  int w = total / 7;
  int result = w * k;
  TdocDate walker(*lo);
  for (int i = 0; i < total - 7 * w; ++i) {
    if (days.count(walker.GetDayOfWeek())) ++result;
    walker.AddDays(1);
  }
  return result;
}

std::unique_ptr<TdocDatePeriodSet> TdocDatePeriod::SplitByDays(int n, TdocRemainderMode mode) const {
  return Split(n, mode, false);
}

std::unique_ptr<TdocDatePeriodSet> TdocDatePeriod::SplitByMonths(int n, TdocRemainderMode mode) const {
  return Split(n, mode, true);
}

std::unique_ptr<TdocDatePeriodSet> TdocDatePeriod::Split(int n, TdocRemainderMode mode, bool months) const {
  auto result = std::make_unique<TdocDatePeriodSet>();
  if (!FLower || !FUpper || n < 1) return result;
  const int64_t upper = FUpper->DateTimeRepr();
  TdocDate s(*FLower);
  auto endOf = [&](const TdocDate &start) {
    TdocDate e(start);
    if (months) {
      e.AddMonths(n);
      e.AddDays(-1);
    } else {
      e.AddDays(n - 1);
    }
    return e.DateTimeRepr();
  };
  TdocDatePeriod *last = nullptr;
  int64_t e = endOf(s);
  while (e <= upper) {
    TdocDate *lo = NewBound(s);
    TdocDate *hi = NewBound(s);
    hi->SetDateTimeRepr(e);
    last = NewPeriod(lo, hi);
    if (!result->Add(last)) TdocItem::FreeOrRelease(last);
    if (months)
      s.AddMonths(n);
    else
      s.AddDays(n);
    e = endOf(s);
  }
  if (s.DateTimeRepr() <= upper) {
    int remainderDays = static_cast<int>(upper / MSecsPerDayI - s.DateTimeRepr() / MSecsPerDayI + 1);
    if (mode == rmMerge && last) {
      last->UpperBound()->AddDays(remainderDays);
    } else if (mode == rmMerge || mode == rmSeparate) {
      // The remainder ends on the period's own upper bound object.
      auto *rest = NewPeriod(NewBound(s), static_cast<TdocDate *>(FUpper));
      if (!result->Add(rest)) TdocItem::FreeOrRelease(rest);
    }
  }
  return result;
}

TdocCompareResult TdocNumberedDatePeriod::CompareTo(TObject *item) {
  auto *other = dynamic_cast<TdocNumberedDatePeriod *>(item);
  if (!other) throw EIncompatibleTypes("Invalid typecast: TdocDatePeriod object expected.");
  if (FNr != other->FNr) return FNr < other->FNr ? crLess : crGreater;
  return ComparePeriods(other);
}

TdocDatePeriod *FindPeriodOfDate(const TdocDatePeriodSet *set, const TdocDate *date) {
  for (int i = 0; i < set->GetCount(); ++i) {
    auto *p = static_cast<TdocDatePeriod *>(set->PeriodAt(i));
    if (p->Contains(date, true, true)) return p;
  }
  return nullptr;
}

TL_PUBLISHED(TdocDatePeriod) {
  P.Object<TdocDate>("LowerBound", &TdocDatePeriod::LowerBound,
                     [](TdocDatePeriod *p, TdocDate *v) { p->SetLowerBound(v); });
  P.Object<TdocDate>("UpperBound", &TdocDatePeriod::UpperBound,
                     [](TdocDatePeriod *p, TdocDate *v) { p->SetUpperBound(v); });
}
TL_PUBLISHED(TdocNumberedDatePeriod) { P.Integer("Nr", &TdocNumberedDatePeriod::Nr, &TdocNumberedDatePeriod::SetNr); }
