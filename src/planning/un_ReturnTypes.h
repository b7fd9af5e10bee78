#pragma once
// The types of a recurrence rule (a "return item") and the weekday sets it works with. The
// ordinal values are the ones stored in TBL_RETURN_ITEM.

#include <cstdint>
#include <string>

#include "platform/rtl/SysUtils.h"



enum TReturnPatternTerm : uint8_t { rptUndefined = 0, rptEndAfterNTimes = 1, rptEndOnDate = 2 };
enum TReturnPatternPeriod : uint8_t { rppDaily = 0, rppWeekly = 1, rppMonthly = 2, rppYearly = 3, rppNDays = 4 };
enum TWeekDay : uint8_t { wdMonday = 0, wdTuesday, wdWednesday, wdThursday, wdFriday, wdSaturday, wdSunday };
enum TReturnPatternDay : uint8_t {
  rpdDay = 0, rpdMonday, rpdTuesday, rpdWednesday, rpdThursday, rpdFriday, rpdSaturday, rpdSunday
};
enum TReturnPatternMonthSpecifiedDay : uint8_t { rpmsdFirst = 0, rpmsdSecond, rpmsdThird, rpmsdFourth, rpmsdLast };
enum TReturnPatternDayType : uint8_t { rpdtEveryNDays = 0, rpdtWorkingDays = 1 };
enum TReturnPatternMonthType : uint8_t { rpmtDayNOfMonthN = 0, rpmtSpecifiedDayOfMonthN = 1 };
enum TReturnPatternYearType : uint8_t { rpytNTimesAYearSameDay = 0, rpytOnceInNYearsSameDate = 1 };

// A set of weekdays: bit 0 Monday .. bit 6 Sunday.
using TWeekDays = uint8_t;
// A set of cycle days: bit 0 the first day of the cycle .. bit 27 the 28th.
using TNDayDays = uint32_t;
constexpr int MaxCycleDays = 28;

inline bool InSet(TWeekDays set, int day) { return day >= 0 && day < 7 && (set >> day) & 1; }
inline void Include(TWeekDays &set, int day) { set = static_cast<TWeekDays>(set | (1 << day)); }
inline bool InNDays(TNDayDays set, int day) { return day >= 0 && day < MaxCycleDays && (set >> day) & 1u; }
inline void IncludeNDay(TNDayDays &set, int day) {
  if (day >= 0 && day < MaxCycleDays)
    set |= (1u << day);
}
// Monday to Friday.
constexpr TWeekDays WorkingDays = 0x1F;

// 1 (Monday) .. 7 (Sunday) to 0 .. 6 and back.
int DayOfWeekToWeekDay(int dayOfWeek);
int WeekDayToDayOfWeek(int weekDay);
int CountWeekDays(TWeekDays set);
// The n-th member of the set counted from Monday (n from 1); EIntOverflow when n exceeds the count.
int NthWeekDayInSet(TWeekDays set, int n);
// The first member after day up to Sunday, else the first member from Monday, else Monday.
int NextWeekDayInSet(int day, TWeekDays set);
// The first member after day up to last, else the first from day 0 up to last; steps counts every
// day looked at. Returns -1 for an empty set.
int NextNDayInSet(int day, TNDayDays set, int last, int &steps);
int NDayIndexInCycle(int days, int n);
// The last day of the month by the Gregorian leap rule.
int SetLastDayOfMonth(int year, int month);

// The day text of RI_WEEKDAYS: seven "0"/"1" characters, Sunday first.
std::string WeekDaysToText(TWeekDays set);
TWeekDays TextToWeekDays(const std::string &text);
// The day text of a cycle item: n characters, cycle day 1 first.
std::string NDaysToText(TNDayDays set, int n);
TNDayDays TextToNDays(const std::string &text, int n);

// The week key year * 100 + ISO week of a date, the year taken from the ISO week-year.
int WeekKey(double date);
