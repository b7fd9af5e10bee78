#pragma once
// The date type of the payroll and planning engines, and date periods.

#include <memory>

#include "core/objects/docCustomDateTime.h"

class TdocDate : public TdocCustomDateTime {
  TL_CLASS(TdocDate, TdocCustomDateTime)
public:
  // Today, 00:00, no zone.
  TdocDate();
  // CreateYMD: from the empty date through SetYear, SetMonth, SetDay.
  TdocDate(int year, int month, int day);
  // CreateFromDateTime.
  explicit TdocDate(TDateTime value);
  // CreateCopy: the other's stored value only, never its zone.
  explicit TdocDate(const TdocCustomDateTime &other) { FRepr = other.DateTimeRepr(); }
  TdocDate(const TdocDate &other) : TdocDate(static_cast<const TdocCustomDateTime &>(other)) {}

  virtual void SetToday();
  void Clear() { FRepr = 0; }
  bool IsEmpty() const { return FRepr == 0; }
  void AddYears(int n) { SetYear(GetYear() + n); }
  void SubtractYears(int n) { AddYears(-n); }
  void AddMonths(int n);
  void SubtractMonths(int n);
  void AddWeeks(int n) { FRepr += static_cast<int64_t>(n) * MSecsPerWeekI; }
  void AddDays(int n) { FRepr += static_cast<int64_t>(n) * MSecsPerDayI; }
  void SubtractDays(int n) { AddDays(-n); }
  // The other's day with the own time of day.
  void AssignDate(const TdocCustomDateTime &other);
  void SetDate(int year, int month, int day);
  // 0 for the empty date, else the platform's date (time of day dropped).
  virtual TDateTime GetAsDateTime() const;
  bool IsLeapYear() const { return TdocCustomDateTime::IsLeapYear(GetYear()); }
  using TdocCustomDateTime::IsLeapYear;
};

class TdocDatePeriodSet;

class TdocDatePeriod : public TdocCustomPeriod {
  TL_CLASS(TdocDatePeriod, TdocCustomPeriod)
public:
  TdocDatePeriod() = default;
  TdocDatePeriod(TdocDate *lower, TdocDate *upper) : TdocCustomPeriod(lower, upper) {}

  TdocDate *LowerBound() const { return static_cast<TdocDate *>(FLower); }
  TdocDate *UpperBound() const { return static_cast<TdocDate *>(FUpper); }

  void AddDaysToLowerBound(int n);
  void AddMonthsToLowerBound(int n);
  void AddYearsToLowerBound(int n);
  void AddDaysToUpperBound(int n);
  void SubtractDaysFromUpperBound(int n);
  // How many days of the period fall on the given weekdays (1 Monday .. 7 Sunday).
  virtual int CountWeekdays(const TdocWeekdays &days) const;
  // Runs of N days or N months; the caller owns the result.
  std::unique_ptr<TdocDatePeriodSet> SplitByDays(int n, TdocRemainderMode mode) const;
  std::unique_ptr<TdocDatePeriodSet> SplitByMonths(int n, TdocRemainderMode mode) const;

protected:
  // A new bound of the period's own kind, holding the given value.
  virtual TdocDate *NewBound(const TdocCustomDateTime &value) const { return new TdocDate(value); }
  virtual TdocDatePeriod *NewPeriod(TdocDate *lower, TdocDate *upper) const { return new TdocDatePeriod(lower, upper); }

private:
  std::unique_ptr<TdocDatePeriodSet> Split(int n, TdocRemainderMode mode, bool months) const;
};

class TdocNumberedDatePeriod : public TdocDatePeriod {
  TL_CLASS(TdocNumberedDatePeriod, TdocDatePeriod)
public:
  explicit TdocNumberedDatePeriod(int nr = 0) : FNr(nr) {}
  TdocNumberedDatePeriod(TdocDate *lower, TdocDate *upper, int nr) : TdocDatePeriod(lower, upper), FNr(nr) {}
  int Nr() const { return FNr; }
  void SetNr(int nr) { FNr = nr; }
  // Numbers first, then the bounds; EIncompatibleTypes for another kind.
  TdocCompareResult CompareTo(TObject *item) override;

private:
  int FNr = 0;
};

class TdocDatePeriodSet : public TdocCustomPeriodSet {
  TL_CLASS(TdocDatePeriodSet, TdocCustomPeriodSet)
public:
  using TdocCustomPeriodSet::TdocCustomPeriodSet;
};

// The first period of the set that holds the date, both bounds included.
TdocDatePeriod *FindPeriodOfDate(const TdocDatePeriodSet *set, const TdocDate *date);
