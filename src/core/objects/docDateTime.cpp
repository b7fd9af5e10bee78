#include "core/objects/docDateTime.h"

#include <cmath>

TL_IMPLEMENT_CREATABLE(TdocDateTime, TdocDate)
TL_IMPLEMENT_CREATABLE(TdocDSTDateTime, TdocCustomDateTime)
TL_IMPLEMENT_CREATABLE(TdocDSTPeriod, TdocCustomPeriod)
TL_IMPLEMENT_CREATABLE(TdocDSTPeriodSet, TdocCustomPeriodSet)
TL_IMPLEMENT_CREATABLE(TdocTimeZone, TdocNameOrderedItem)
TL_IMPLEMENT_CREATABLE(TdocDateTimePeriod, TdocDatePeriod)
TL_IMPLEMENT_CREATABLE(TdocNumberedDateTimePeriod, TdocDateTimePeriod)
TL_IMPLEMENT_CREATABLE(TdocDateTimePeriodSet, TdocDatePeriodSet)

namespace {
template <class T> T *HeldView(T *view) {
  view->AddRef();
  return view;
}
} // namespace

TdocDateTime::TdocDateTime(TdocTimeZone *zone) {
  FDateView = HeldView(new TdocDate(0.0));
  FTimeView = HeldView(new TdocTime(0, 0, 0, 0));
  FTimeZone = zone;
  SetToNow();
}

TdocDateTime::TdocDateTime(TdocTimeZone *zone, TDateTime value) : TdocDate(0.0) {
  FDateView = HeldView(new TdocDate(0.0));
  FTimeView = HeldView(new TdocTime(0, 0, 0, 0));
  FTimeZone = zone;
  SetAsDateTime(value);
}

TdocDateTime::TdocDateTime(const TdocCustomDateTime &date, const TdocCustomDateTime &time, TdocTimeZone *zone)
    : TdocDate(0.0) {
  FDateView = HeldView(new TdocDate(0.0));
  FTimeView = HeldView(new TdocTime(0, 0, 0, 0));
  FTimeZone = zone;
  SetValue(date.DateTimeRepr() + time.DateTimeRepr());
}

TdocDateTime::TdocDateTime(const TdocCustomDateTime &other) : TdocDate(0.0) {
  FDateView = HeldView(new TdocDate(0.0));
  FTimeView = HeldView(new TdocTime(0, 0, 0, 0));
  AssignDateTime(other);
}

TdocDateTime::~TdocDateTime() {
  TdocItem::FreeOrRelease(FDateView);
  TdocItem::FreeOrRelease(FTimeView);
}

void TdocDateTime::SetToNow() {
  TDateTime now = Now();
  int y, m, d, h, n, s, ms;
  DecodeDateTime(now, y, m, d, h, n, s, ms);
  SetYear(y);
  SetMonth(m);
  SetDay(d);
  SetMillisecond(ms);
  SetSecond(s);
  SetMinute(n);
  SetHour(h);
}

TdocDate *TdocDateTime::GetDate() {
  int y, m, d;
  DecodeLocal(y, m, d);
  FDateView->SetDate(y, m, d);
  return FDateView;
}

TdocTime *TdocDateTime::GetTime() {
  FTimeView->SetTime(GetHour(), GetMinute(), GetSecond(), GetMillisecond());
  return FTimeView;
}

void TdocDateTime::AssignDateTime(const TdocCustomDateTime &other) {
  FTimeZone = other.TimeZone();
  SetValue(other.GetValue());
}

TDateTime TdocDateTime::GetAsDateTime() const {
  TDateTime date = 0;
  int y, m, d;
  DecodeLocal(y, m, d);
  if (y != 1 || m != 1 || d != 1) date = EncodeDate(y, m, d);
  return date + EncodeTime(GetHour(), GetMinute(), GetSecond(), GetMillisecond());
}

int TdocDateTime::GetInternetTime() const {
  int64_t v = (FRepr + MSecsPerHourI) % MSecsPerDayI;
  if (v < 0) v += MSecsPerDayI;
  return static_cast<int>(v / 86400);
}

void TdocDateTime::SetInternetTime(int beats) {
  FRepr = FRepr - (FRepr % MSecsPerDayI) + static_cast<int64_t>(beats) * 86400 - MSecsPerHourI;
}

bool TdocDateTime::IsDST() const {
  if (!FTimeZone) return false;
  return DSTDifference(FTimeZone->DSTChanges(), FRepr) > 0;
}

// ---------------------------------------------------------------- zones

bool TdocDSTPeriod::ContainsValue(int64_t value) const {
  return FLower && FUpper && FLower->DateTimeRepr() <= value && value <= FUpper->DateTimeRepr();
}

TdocTimeZone::TdocTimeZone(const std::string &name, int64_t gmtDiff) : FName(name), FGMTDiff(gmtDiff) {
  FDSTChanges = new TdocDSTPeriodSet();
  FDSTChanges->AddRef();
}

TdocTimeZone::~TdocTimeZone() { TdocItem::FreeOrRelease(FDSTChanges); }

int64_t DSTDifference(const TdocDSTPeriodSet *changes, int64_t value) {
  if (!changes) return 0;
  for (int i = 0; i < changes->GetCount(); ++i) {
    auto *p = static_cast<TdocDSTPeriod *>(changes->PeriodAt(i));
    if (p->ContainsValue(value)) return p->DSTDiff();
  }
  return 0;
}

// ---------------------------------------------------------------- date-time periods

double TdocDateTimePeriod::DaysBetweenBounds(const TdocCustomDateTime *lo, const TdocCustomDateTime *hi) const {
  if (!lo || !hi) return -1.0 / MSecsPerDayI;
  return static_cast<double>(hi->DateTimeRepr() - lo->DateTimeRepr()) / MSecsPerDayI;
}

int TdocDateTimePeriod::CountWeekdays(const TdocWeekdays &days) const {
  TdocCustomDateTime *lo, *hi;
  bool rev;
  Ordered(lo, hi, rev);
  if (!lo || !hi) return 0;
  int total = static_cast<int>(std::ceil(DaysBetweenBounds(lo, hi)));
  int w = total / 7;
  int result = w * static_cast<int>(days.size());
  TdocDate walker(*lo);
  for (int i = 0; i < total - 7 * w; ++i) {
    if (days.count(walker.GetDayOfWeek())) ++result;
    walker.AddDays(1);
  }
  return result;
}

TdocCompareResult TdocNumberedDateTimePeriod::CompareTo(TObject *item) {
  auto *other = dynamic_cast<TdocNumberedDateTimePeriod *>(item);
  if (!other) throw EIncompatibleTypes("Invalid typecast: TdocDateTimePeriod object expected.");
  if (Nr() != other->Nr()) return Nr() < other->Nr() ? crLess : crGreater;
  return ComparePeriods(other);
}

TL_PUBLISHED(TdocDateTime) {
  P.Object<TdocTimeZone>("TimeZone", &TdocDateTime::TimeZone,
                         [](TdocDateTime *d, TdocTimeZone *z) { d->SetTimeZone(z); });
}
TL_PUBLISHED(TdocTimeZone) {
  P.String("Name", &TdocTimeZone::GetName, &TdocTimeZone::SetName);
  P.Int64("GMTDiff", &TdocTimeZone::GMTDiff, &TdocTimeZone::SetGMTDiff);
  P.Object<TdocDSTPeriodSet>("DSTChanges", &TdocTimeZone::DSTChanges);
}
TL_PUBLISHED(TdocDSTPeriod) {
  P.Object<TdocDSTDateTime>("LowerBound", &TdocDSTPeriod::LowerBound,
                            [](TdocDSTPeriod *p, TdocDSTDateTime *v) { p->SetLowerBound(v); });
  P.Object<TdocDSTDateTime>("UpperBound", &TdocDSTPeriod::UpperBound,
                            [](TdocDSTPeriod *p, TdocDSTDateTime *v) { p->SetUpperBound(v); });
  P.Int64("DSTDiff", &TdocDSTPeriod::DSTDiff, &TdocDSTPeriod::SetDSTDiff);
}
TL_PUBLISHED(TdocDateTimePeriod) {
  P.Object<TdocDateTime>("LowerBound", &TdocDateTimePeriod::LowerBound,
                         [](TdocDateTimePeriod *p, TdocDateTime *v) { p->SetLowerBound(v); });
  P.Object<TdocDateTime>("UpperBound", &TdocDateTimePeriod::UpperBound,
                         [](TdocDateTimePeriod *p, TdocDateTime *v) { p->SetUpperBound(v); });
}
TL_PUBLISHED(TdocNumberedDateTimePeriod) {
  P.Integer("Nr", &TdocNumberedDateTimePeriod::Nr, &TdocNumberedDateTimePeriod::SetNr);
}
