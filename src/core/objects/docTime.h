#pragma once
// A time of day on the shared millisecond representation, and time periods.

#include "core/objects/docCustomDateTime.h"

class TdocTime : public TdocCustomDateTime {
  TL_CLASS(TdocTime, TdocCustomDateTime)
public:
  // The current local time of day on the empty date.
  TdocTime();
  TdocTime(int hour, int minute, int second, int millisecond);
  // CreateFromDateTime: a value of 1 or more keeps its date part too.
  explicit TdocTime(TDateTime value) { SetAsDateTime(value); }
  // CreateCopy.
  explicit TdocTime(const TdocCustomDateTime &other) { FRepr = other.DateTimeRepr(); }
  TdocTime(const TdocTime &other) : TdocTime(static_cast<const TdocCustomDateTime &>(other)) {}

  void Assign(const TdocCustomDateTime &other) { FRepr = other.DateTimeRepr(); }
  void SetToNow();
  void Clear() { FRepr = 0; }
  // Wraps round midnight both ways and drops any date part; the products are 32-bit.
  void AddHours(int n) { AddMilliSeconds(static_cast<int32_t>(n * 3600000)); }
  void AddMinutes(int n) { AddMilliSeconds(static_cast<int32_t>(n * 60000)); }
  void AddSeconds(int n) { AddMilliSeconds(static_cast<int32_t>(n * 1000)); }
  void AddMilliSeconds(int64_t n);
  void SetTime(int hour, int minute, int second, int millisecond);
  // The platform's time (below 1).
  TDateTime GetAsDateTime() const;
};

class TdocTimePeriod : public TdocCustomPeriod {
  TL_CLASS(TdocTimePeriod, TdocCustomPeriod)
public:
  TdocTimePeriod() = default;
  TdocTimePeriod(TdocTime *lower, TdocTime *upper) : TdocCustomPeriod(lower, upper) {}
  TdocTime *LowerBound() const { return static_cast<TdocTime *>(FLower); }
  TdocTime *UpperBound() const { return static_cast<TdocTime *>(FUpper); }
};

class TdocNumberedTimePeriod : public TdocTimePeriod {
  TL_CLASS(TdocNumberedTimePeriod, TdocTimePeriod)
public:
  explicit TdocNumberedTimePeriod(int nr = 0) : FNr(nr) {}
  TdocNumberedTimePeriod(TdocTime *lower, TdocTime *upper, int nr) : TdocTimePeriod(lower, upper), FNr(nr) {}
  int Nr() const { return FNr; }
  void SetNr(int nr) { FNr = nr; }
  TdocCompareResult CompareTo(TObject *item) override;

private:
  int FNr = 0;
};

class TdocTimePeriodSet : public TdocCustomPeriodSet {
  TL_CLASS(TdocTimePeriodSet, TdocCustomPeriodSet)
public:
  using TdocCustomPeriodSet::TdocCustomPeriodSet;
};
