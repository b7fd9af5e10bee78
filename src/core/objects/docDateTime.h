#pragma once
// A date with a time of day, time zones with their daylight-saving periods, and date-time
// periods.

#include "core/objects/docDate.h"
#include "core/objects/docTime.h"

class TdocDSTPeriodSet;

class TdocDateTime : public TdocDate {
  TL_CLASS(TdocDateTime, TdocDate)
public:
  // The current local date and time in the zone (nil: no zone).
  explicit TdocDateTime(TdocTimeZone *zone = nullptr);
  // CreateFromDateTime.
  TdocDateTime(TdocTimeZone *zone, TDateTime value);
  // CreateFromDateAndTime: local value = date + time.
  TdocDateTime(const TdocCustomDateTime &date, const TdocCustomDateTime &time, TdocTimeZone *zone);
  // CreateCopy: the other's zone and local value.
  explicit TdocDateTime(const TdocCustomDateTime &other);
  TdocDateTime(const TdocDateTime &other) : TdocDateTime(static_cast<const TdocCustomDateTime &>(other)) {}
  ~TdocDateTime() override;

  void SetToday() override { SetToNow(); }
  virtual void SetToNow();
  // Views refreshed at each call and shared: keep a copy, not the view.
  TdocDate *GetDate();
  TdocTime *GetTime();
  void AddHours(int n) { AddMilliSeconds(static_cast<int32_t>(n * 3600000)); }
  void AddMilliSeconds(int32_t n) { FRepr += n; }
  void SubtractMilliSeconds(int32_t n) { FRepr -= n; }
  void AssignDateTime(const TdocCustomDateTime &other);
  TDateTime GetAsDateTime() const override;
  // Beats of the day on UTC+1, from the stored value.
  int GetInternetTime() const;
  void SetInternetTime(int beats);
  bool IsDST() const;

private:
  TdocDate *FDateView = nullptr;
  TdocTime *FTimeView = nullptr;
};

// A bare moment bounding a daylight-saving period.
class TdocDSTDateTime : public TdocCustomDateTime {
  TL_CLASS(TdocDSTDateTime, TdocCustomDateTime)
public:
  explicit TdocDSTDateTime(int64_t value = 0) { FRepr = value; }
};

class TdocDSTPeriod : public TdocCustomPeriod {
  TL_CLASS(TdocDSTPeriod, TdocCustomPeriod)
public:
  TdocDSTPeriod() = default;
  TdocDSTPeriod(TdocDSTDateTime *lower, TdocDSTDateTime *upper, int64_t dstDiff)
      : TdocCustomPeriod(lower, upper), FDSTDiff(dstDiff) {}
  TdocDSTDateTime *LowerBound() const { return static_cast<TdocDSTDateTime *>(FLower); }
  TdocDSTDateTime *UpperBound() const { return static_cast<TdocDSTDateTime *>(FUpper); }
  int64_t DSTDiff() const { return FDSTDiff; }
  void SetDSTDiff(int64_t v) { FDSTDiff = v; }
  // Both bounds inclusive; both must be present.
  bool ContainsValue(int64_t value) const;

private:
  int64_t FDSTDiff = 3600000;
};

class TdocDSTPeriodSet : public TdocCustomPeriodSet {
  TL_CLASS(TdocDSTPeriodSet, TdocCustomPeriodSet)
public:
  using TdocCustomPeriodSet::TdocCustomPeriodSet;
};

// A named offset from Greenwich time with its daylight-saving periods.
class TdocTimeZone : public TdocNameOrderedItem {
  TL_CLASS(TdocTimeZone, TdocNameOrderedItem)
public:
  TdocTimeZone() : TdocTimeZone("", 0) {}
  TdocTimeZone(const std::string &name, int64_t gmtDiff);
  ~TdocTimeZone() override;
  std::string GetName() const override { return FName; }
  const std::string &Name() const { return FName; }
  void SetName(const std::string &n) { FName = n; }
  int64_t GMTDiff() const { return FGMTDiff; }
  void SetGMTDiff(int64_t v) { FGMTDiff = v; }
  TdocDSTPeriodSet *DSTChanges() const { return FDSTChanges; }

private:
  std::string FName;
  int64_t FGMTDiff = 0;
  TdocDSTPeriodSet *FDSTChanges = nullptr;
};

// The difference of the first period (in set order) that holds the value; 0 when none.
int64_t DSTDifference(const TdocDSTPeriodSet *changes, int64_t value);

class TdocDateTimePeriod : public TdocDatePeriod {
  TL_CLASS(TdocDateTimePeriod, TdocDatePeriod)
public:
  TdocDateTimePeriod() = default;
  TdocDateTimePeriod(TdocDateTime *lower, TdocDateTime *upper) : TdocDatePeriod(lower, upper) {}
  TdocDateTime *LowerBound() const { return static_cast<TdocDateTime *>(FLower); }
  TdocDateTime *UpperBound() const { return static_cast<TdocDateTime *>(FUpper); }
  int CountWeekdays(const TdocWeekdays &days) const override;

protected:
  // Days of a date-time period are its milliseconds in days.
  double DaysBetweenBounds(const TdocCustomDateTime *lo, const TdocCustomDateTime *hi) const override;
  TdocDate *NewBound(const TdocCustomDateTime &value) const override { return new TdocDateTime(value); }
  TdocDatePeriod *NewPeriod(TdocDate *lower, TdocDate *upper) const override {
    return new TdocDateTimePeriod(static_cast<TdocDateTime *>(lower), static_cast<TdocDateTime *>(upper));
  }
};

class TdocNumberedDateTimePeriod : public TdocDateTimePeriod {
  TL_CLASS(TdocNumberedDateTimePeriod, TdocDateTimePeriod)
public:
  explicit TdocNumberedDateTimePeriod(int nr = 0) : FNr(nr) {}
  TdocNumberedDateTimePeriod(TdocDateTime *lower, TdocDateTime *upper, int nr)
      : TdocDateTimePeriod(lower, upper), FNr(nr) {}
  int Nr() const { return FNr; }
  void SetNr(int nr) { FNr = nr; }
  TdocCompareResult CompareTo(TObject *item) override;

private:
  int FNr = 0;
};

class TdocDateTimePeriodSet : public TdocDatePeriodSet {
  TL_CLASS(TdocDateTimePeriodSet, TdocDatePeriodSet)
public:
  using TdocDatePeriodSet::TdocDatePeriodSet;
};
