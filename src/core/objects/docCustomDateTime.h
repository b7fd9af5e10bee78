#pragma once
// The shared representation of the framework's dates, times and date-times: a signed count of
// milliseconds since 1 January of year 1, 00:00, proleptic Gregorian. Calendar fields are
// computed from it on demand; setters add the right number of milliseconds. With a time zone
// the stored value is zone-free and every field is read and written in the zone's local time.
// The period base lives here too, because the daylight-saving periods of a zone are periods.

#include <cstdint>
#include <set>

#include "core/objects/docSets.h"
#include "platform/rtl/DateUtils.h"

TL_DECLARE_EXCEPTION(EDTException, Exception)
TL_DECLARE_EXCEPTION(EIncorrectDay, EDTException)
TL_DECLARE_EXCEPTION(EIncompatibleTypes, EDTException)
TL_DECLARE_EXCEPTION(EIncorrectFormat, EDTException)

class TdocTimeZone;

constexpr int64_t MSecsPerDayI = 86400000;
constexpr int64_t MSecsPerWeekI = 604800000;
constexpr int64_t MSecsPerHourI = 3600000;
constexpr int64_t MSecsPerMinuteI = 60000;
constexpr int64_t MSecsPerSecondI = 1000;
constexpr int64_t MSecsPerMeanYear = 31556952000LL;

class TdocCustomDateTime : public TdocOrderedItem {
  TL_CLASS(TdocCustomDateTime, TdocOrderedItem)
public:
  TdocCustomDateTime() = default;

  int64_t DateTimeRepr() const { return FRepr; }
  void SetDateTimeRepr(int64_t v) { FRepr = v; }
  TdocTimeZone *TimeZone() const { return FTimeZone; }
  void SetTimeZone(TdocTimeZone *zone) { FTimeZone = zone; }

  // The local value: stored, or stored moved into the zone's local time.
  int64_t GetValue() const;
  // Stores a local value; a local time in the hour skipped or repeated at a daylight-saving
  // change keeps only the standard offset.
  void SetValue(int64_t local);

  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetMillisecond() const;
  int GetDayOfWeek() const; // 1 Monday .. 7 Sunday
  int GetWeekOfYear() const; // ISO 8601
  int GetDayOfYear() const;  // 0-based

  void SetYear(int year);
  void SetMonth(int month);
  // EIncorrectDay beyond the month's length; day 0 gives the last day of the month before.
  void SetDay(int day);
  void SetHour(int hour);
  void SetMinute(int minute);
  void SetSecond(int second);
  void SetMillisecond(int ms);
  void SetDayOfWeek(int day);
  void SetWeekNumber(int week);
  // From the platform's date-time; values below 1 give the empty date with that time.
  void SetAsDateTime(TDateTime value);
  // Only the date part, or only the time part, of the value.
  void SetDateFromDateTime(TDateTime value);
  void SetTimeFromDateTime(TDateTime value);

  // Any two values of the family compare by their stored values.
  TdocCompareResult CompareTo(TObject *item) override;

  static bool IsLeapYear(int year);
  static int64_t DaysBeforeYear(int year);
  static int DaysInMonth(int year, int month);
  // Weekday 1 Monday .. 7 Sunday by the calendar rule, and the ISO week with its year.
  static int DayOfWeekOf(int year, int month, int day);
  static int WeekOfYearOf(int year, int month, int day, int *weekYear = nullptr);

  static int DecodeYear(TDateTime v);
  static int DecodeMonth(TDateTime v);
  static int DecodeDay(TDateTime v);
  static int DecodeHour(TDateTime v);
  static int DecodeMinute(TDateTime v);
  static int DecodeSecond(TDateTime v);
  static int DecodeMilliSecond(TDateTime v);

protected:
  // Adds a difference to the local value and stores it.
  void AddLocal(int64_t ms) { SetValue(GetValue() + ms); }
  void DecodeLocal(int &year, int &month, int &day) const;

  int64_t FRepr = 0;
  TdocTimeZone *FTimeZone = nullptr;
};

// The ISO week of a platform date-time with the year the week belongs to.
void GetISOWeekAndYear(TDateTime value, int &week, int &year);

// ---------------------------------------------------------------- periods

enum TdocPeriodRelation { prEncloses, prWithin, prEqual, prOverlapsStart, prBefore, prOverlapsEnd, prAfter };
enum TdocRemainderMode { rmMerge, rmDrop, rmSeparate };
using TdocWeekdays = std::set<int>; // 1 Monday .. 7 Sunday

// A pair of bounds of the date and time family; a missing bound is open towards the past
// (lower) or the future (upper). Bounds are held by reference count and shared, not copied.
class TdocCustomPeriod : public TdocOrderedItem {
  TL_CLASS(TdocCustomPeriod, TdocOrderedItem)
public:
  TdocCustomPeriod() = default;
  TdocCustomPeriod(TdocCustomDateTime *lower, TdocCustomDateTime *upper);
  ~TdocCustomPeriod() override;

  TdocCustomDateTime *GetLowerBound() const { return FLower; }
  TdocCustomDateTime *GetUpperBound() const { return FUpper; }
  void SetLowerBound(TdocCustomDateTime *value);
  void SetUpperBound(TdocCustomDateTime *value);
  bool BoundsReversed() const;
  void SwapBounds() { std::swap(FLower, FUpper); }

  // Measures of a reversed period are negated; a missing bound gives -1 (in milliseconds).
  double GetMilliSeconds() const;
  double GetSeconds() const { return GetMilliSeconds() / 1000.0; }
  double GetMinutes() const { return GetMilliSeconds() / 60000.0; }
  double GetHours() const { return GetMilliSeconds() / 3600000.0; }
  virtual double GetDays() const;
  double GetWeeks() const { return GetDays() / 7.0; }
  double GetMonths() const;
  double GetYears() const;
  double GetDecades() const { return GetYears() / 10.0; }
  double GetCenturies() const { return GetYears() / 100.0; }
  double GetMillennia() const { return GetYears() / 1000.0; }

  TdocCompareResult CompareTo(TObject *item) override;
  TdocPeriodRelation GetRelation(TdocCustomPeriod *other) const;
  bool Contains(const TdocCustomDateTime *value, bool includeLower = true, bool includeUpper = true) const;

protected:
  // The bounds in order, and whether they were reversed.
  void Ordered(TdocCustomDateTime *&lo, TdocCustomDateTime *&hi, bool &reversed) const;
  // Calendar days with both ends counted, on ordered bounds; -1 without both bounds.
  virtual double DaysBetweenBounds(const TdocCustomDateTime *lo, const TdocCustomDateTime *hi) const;
  TdocCompareResult ComparePeriods(TdocCustomPeriod *other);

  TdocCustomDateTime *FLower = nullptr;
  TdocCustomDateTime *FUpper = nullptr;
};

class TdocCustomPeriodSet : public TdocOrderedSet {
  TL_CLASS(TdocCustomPeriodSet, TdocOrderedSet)
public:
  using TdocOrderedSet::TdocOrderedSet;
  virtual double TotalMilliSeconds();
  virtual double TotalSeconds();
  virtual double TotalMinutes();
  virtual double TotalHours();
  virtual double TotalDays();
  virtual double TotalWeeks();
  virtual double TotalMonths();
  virtual double TotalYears();
  virtual double TotalDecades();
  virtual double TotalCenturies();
  virtual double TotalMillennia();
  // Some period holds the value, both bounds included.
  bool ContainsDateTime(const TdocCustomDateTime *value) const;
  // Some period lies within the given one or equals it.
  bool HasPeriodWithin(TdocCustomPeriod *period) const;

  TdocCustomPeriod *PeriodAt(int index) const { return static_cast<TdocCustomPeriod *>(GetItemAt(index)); }

private:
  double Total(double (TdocCustomPeriod::*measure)() const) const;
};
