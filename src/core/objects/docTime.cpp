#include "core/objects/docTime.h"

TL_IMPLEMENT_CREATABLE(TdocTime, TdocCustomDateTime)
TL_IMPLEMENT_CREATABLE(TdocTimePeriod, TdocCustomPeriod)
TL_IMPLEMENT_CREATABLE(TdocNumberedTimePeriod, TdocTimePeriod)
TL_IMPLEMENT_CREATABLE(TdocTimePeriodSet, TdocCustomPeriodSet)

TdocTime::TdocTime() { SetToNow(); }

TdocTime::TdocTime(int hour, int minute, int second, int millisecond) { SetTime(hour, minute, second, millisecond); }

void TdocTime::SetToNow() {
  int h, n, s, ms;
  DecodeTime(Now(), h, n, s, ms);
  SetMillisecond(ms);
  SetSecond(s);
  SetMinute(n);
  SetHour(h);
}

void TdocTime::AddMilliSeconds(int64_t n) {
  FRepr = ((FRepr + n) % MSecsPerDayI + MSecsPerDayI) % MSecsPerDayI;
}

void TdocTime::SetTime(int hour, int minute, int second, int millisecond) {
  SetHour(hour);
  SetMinute(minute);
  SetSecond(second);
  SetMillisecond(millisecond);
}

TDateTime TdocTime::GetAsDateTime() const {
  return EncodeTime(GetHour(), GetMinute(), GetSecond(), GetMillisecond());
}

TdocCompareResult TdocNumberedTimePeriod::CompareTo(TObject *item) {
  auto *other = dynamic_cast<TdocNumberedTimePeriod *>(item);
  if (!other) throw EIncompatibleTypes("Invalid typecast: TdocNumberedTimePeriod object expected.");
  if (FNr != other->FNr) return FNr < other->FNr ? crLess : crGreater;
  return ComparePeriods(other);
}

TL_PUBLISHED(TdocTimePeriod) {
  P.Object<TdocTime>("LowerBound", &TdocTimePeriod::LowerBound,
                     [](TdocTimePeriod *p, TdocTime *v) { p->SetLowerBound(v); });
  P.Object<TdocTime>("UpperBound", &TdocTimePeriod::UpperBound,
                     [](TdocTimePeriod *p, TdocTime *v) { p->SetUpperBound(v); });
}
TL_PUBLISHED(TdocNumberedTimePeriod) { P.Integer("Nr", &TdocNumberedTimePeriod::Nr, &TdocNumberedTimePeriod::SetNr); }
