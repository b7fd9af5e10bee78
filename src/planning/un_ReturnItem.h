#pragma once
// TReturnItem: one recurrence rule of TBL_RETURN_ITEM as an object, and its expansion into dated
// occurrences (TPlanItem). TReturnItemPlanner finds, per return period, the first occurrence on or
// after a date; TReturnItem walks from occurrence to occurrence within a requested period and
// applies the end rule (open-ended, after N times, until a date) and the season.
//
// Every step of an expansion lands on a later day than the step before, or the expansion stops:
// the finders return the first occurrence on or after the day they are given, never an earlier
// one, and GetNextPlanItem asks from the day after the occurrence it comes from.

#include <optional>
#include <string>
#include <vector>

#include "planning/un_ReturnTypes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

// One occurrence: from the occurrence's start moment (date + TimeFrom) for the planned hours.
class TPlanItem {
public:
  int ResourceID = -1;
  TDateTime PeriodFrom = 0;  // lower bound: the occurrence date with the item's TimeFrom
  TDateTime PeriodUntil = 0; // upper bound: the end moment
  uint8_t NDay = 0;          // day index within the cycle of a cycle item (0 the first day)
  // The occurrence's date (day number).
  int Date() const;
};

class TReturnItem {
public:
  int ID = -1;
  int ResourceID = -1;
  int ResourceKindID = -1;
  bool AllDay = true;
  TDateTime DateFrom = 0;
  TDateTime DateUntil = 0;
  TDateTime TimeFrom = 0;
  TDateTime TimeUntil = 0;
  int AvailableItemID = -1;
  std::string AvailabilityDescription; // the description of the availability kind
  TReturnPatternTerm ReturnTerm = rptUndefined;
  TReturnPatternPeriod ReturnPeriod = rppWeekly;
  int StopsAfterNTimes = -1;
  TReturnPatternDayType DayType = rpdtWorkingDays;
  int EveryNDays = -1;
  int EveryNWeeks = -1;
  TWeekDays Weekdays = 0;
  TNDayDays NDayDays = 0;
  TReturnPatternMonthType MonthType = rpmtSpecifiedDayOfMonthN;
  int DayOfMonth = -1;
  int EveryNMonths = -1;
  TReturnPatternMonthSpecifiedDay DayTypeOfMonth = rpmsdFirst;
  TReturnPatternDay ReturnDayOfMonth = rpdMonday;
  TReturnPatternYearType YearType = rpytNTimesAYearSameDay;
  int YearAmount = -1;
  std::string Remark;
  double PlanHours = -1;
  double SalaryHours = -1;
  double InvoiceHours = -1;
  bool Season = false;
  TDateTime StartSeason = 0;
  TDateTime EndSeason = 0;
  int HourType = 41;

  // The first occurrence on or after the date (and not before DateFrom, within the season), as a
  // new plan item; none when the item has no occurrence from there on. The end rule is not applied.
  std::optional<TPlanItem> GetPlanItemAt(TDateTime date) const;
  // The first occurrence within the period [from, until] (days; times of day are ignored) that
  // the end rule allows; none when there is none.
  std::optional<TPlanItem> GetFirstPlanItem(TDateTime from, TDateTime until) const;
  // The occurrence after the given one (end rule not applied).
  std::optional<TPlanItem> GetNextPlanItem(const TPlanItem &item) const;
  // Every occurrence within [from, until], both days included, that the end rule allows.
  std::vector<TPlanItem> GetPlanItems(TDateTime from, TDateTime until) const;
  // The number of occurrences from DateFrom up to and including the plan item's date.
  int CountOccurrencesUntil(const TPlanItem &item) const;
  // Whether the end rule lets an occurrence on this date count.
  bool EndRuleAllows(const TPlanItem &item) const;
  // Whether a date lies within the item's season (always when the item has none).
  bool InSeason(int day) const;
  // The order of items: 0 less, 1 equal, 2 greater. Keys in order: resource, availability, start
  // date, period, the period's own keys, start time.
  int CompareTo(const TReturnItem &other) const;
};

// The return items of one owner.
class TReturnPattern {
public:
  // Empties the list and loads the items of the resource and kind.
  void LoadFor(int resourceId, int resourceKindId);
  std::vector<TReturnItem> Items;
  int Count() const { return static_cast<int>(Items.size()); }
};

// Stateless: per return period the first occurrence on or after a date (none when there is none).
class TReturnItemPlanner {
public:
  static std::optional<int> NextDaily(const TReturnItem &item, int date);
  static std::optional<int> NextWeekly(const TReturnItem &item, int date);
  static std::optional<int> NextMonthly(const TReturnItem &item, int date);
  static std::optional<int> NextYearly(const TReturnItem &item, int date);
  static std::optional<int> NextNDays(const TReturnItem &item, int date, uint8_t &nDay);
  // An estimate of the occurrences in a period: its length times the item's rate.
  static double CountOccurrences(const TReturnItem &item, TDateTime from, TDateTime until);
  // The day of a month's occurrence of a monthly item (may run into the next month).
  static int MonthOccurrence(const TReturnItem &item, int year, int month);
};

std::string ReturnPeriodName(int period);
