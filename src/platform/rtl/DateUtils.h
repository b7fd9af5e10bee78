#pragma once
// Dates and times as the platform keeps them: a double counting days since 30-12-1899,
// the fraction being the time of day. Date 0 is the system's empty date.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/SysUtils.h"

using TDateTime = double;
using TDate = double;
using TTime = double;

constexpr double HoursPerDay = 24;
constexpr double MinsPerDay = 24 * 60;
constexpr double SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = SecsPerDay * 1000;
constexpr double OneHour = 1.0 / HoursPerDay;
constexpr double OneMinute = 1.0 / MinsPerDay;
constexpr double OneSecond = 1.0 / SecsPerDay;
constexpr double OneMillisecond = 1.0 / MSecsPerDay;
// Days between 01-01-0001 and 30-12-1899.
constexpr int DateDelta = 693594;
// 01-01-1970 as a TDateTime.
constexpr double UnixDateDelta = 25569;

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
int DaysInAYear(int year);
bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int min, int sec, int msec);

// EncodeDate raises EConvertError "Invalid argument to date encode" on a bad date.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime &date);
void DecodeDate(TDateTime date, int &year, int &month, int &day);
void DecodeDate(TDateTime date, uint16_t &year, uint16_t &month, uint16_t &day);
bool DecodeDateFully(TDateTime date, int &year, int &month, int &day, int &dow);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime &time);
void DecodeTime(TDateTime time, int &hour, int &min, int &sec, int &msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
void DecodeDateTime(TDateTime dt, int &year, int &month, int &day, int &hour, int &min, int &sec, int &msec);

TDateTime Date();
TDateTime Time();
TDateTime Now();
// Tests may pin the clock; 0 returns to the real clock.
void SetNowOverride(TDateTime value);

TDateTime DateOf(TDateTime dt);
TDateTime TimeOf(TDateTime dt);
int YearOf(TDateTime dt);
int MonthOf(TDateTime dt);
int DayOf(TDateTime dt);
int HourOf(TDateTime dt);
int MinuteOf(TDateTime dt);
int SecondOf(TDateTime dt);
int MilliSecondOf(TDateTime dt);

int DayOfWeek(TDateTime dt);     // 1 = Sunday .. 7 = Saturday
int DayOfTheWeek(TDateTime dt);  // ISO: 1 = Monday .. 7 = Sunday
int DayOfTheYear(TDateTime dt);
int WeekOfTheYear(TDateTime dt); // ISO 8601 week
int WeekOfTheYear(TDateTime dt, int &year);
int WeeksInYear(int year);
int DaysInMonth(TDateTime dt);
TDateTime StartOfTheMonth(TDateTime dt);
TDateTime EndOfTheMonth(TDateTime dt);
TDateTime StartOfTheYear(TDateTime dt);
TDateTime EndOfTheYear(TDateTime dt);
TDateTime StartOfTheWeek(TDateTime dt); // Monday
TDateTime EncodeDateWeek(int year, int week, int dayOfWeek = 1);

// Keeps the day where it can and clips to the month's last day.
TDateTime IncMonth(TDateTime dt, int months = 1);
TDateTime IncYear(TDateTime dt, int years = 1);
TDateTime IncWeek(TDateTime dt, int weeks = 1);
TDateTime IncDay(TDateTime dt, int days = 1);
TDateTime IncHour(TDateTime dt, int64_t hours = 1);
TDateTime IncMinute(TDateTime dt, int64_t minutes = 1);
TDateTime IncSecond(TDateTime dt, int64_t seconds = 1);
void IncAMonth(int &year, int &month, int &day, int months = 1);
int DaysBetween(TDateTime a, TDateTime b);
int MonthsBetween(TDateTime a, TDateTime b);
int YearsBetween(TDateTime a, TDateTime b);
int64_t MinutesBetween(TDateTime a, TDateTime b);
int64_t SecondsBetween(TDateTime a, TDateTime b);
int64_t MilliSecondsBetween(TDateTime a, TDateTime b);
bool SameDate(TDateTime a, TDateTime b);
bool SameDateTime(TDateTime a, TDateTime b);
int CompareDate(TDateTime a, TDateTime b);
int CompareDateTime(TDateTime a, TDateTime b);
TDateTime RecodeYear(TDateTime dt, int year);
TDateTime RecodeDay(TDateTime dt, int day);

int64_t DateTimeToUnix(TDateTime dt);
TDateTime UnixToDateTime(int64_t secs);

// The platform's pattern letters: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (month unless
// after h), M MM MMM MMMM, yy yyyy, h hh, n nn, s ss, z zzz, am/pm, a/p, ampm, c, t, tt,
// "/" and ":" as the separators, text in quotes.
std::string FormatDateTime(std::string_view format, TDateTime dt);
std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings &fs);
std::string DateToStr(TDateTime dt);
std::string DateToStr(TDateTime dt, const TFormatSettings &fs);
std::string TimeToStr(TDateTime dt);
std::string TimeToStr(TDateTime dt, const TFormatSettings &fs);
std::string DateTimeToStr(TDateTime dt);
std::string DateTimeToStr(TDateTime dt, const TFormatSettings &fs);
// Parse in the order of ShortDateFormat; a bad text raises EConvertError "'%s' is not a valid date".
TDateTime StrToDate(std::string_view s);
TDateTime StrToDate(std::string_view s, const TFormatSettings &fs);
TDateTime StrToDateDef(std::string_view s, TDateTime def);
bool TryStrToDate(std::string_view s, TDateTime &dt);
bool TryStrToDate(std::string_view s, TDateTime &dt, const TFormatSettings &fs);
TDateTime StrToTime(std::string_view s);
bool TryStrToTime(std::string_view s, TDateTime &dt);
bool TryStrToTime(std::string_view s, TDateTime &dt, const TFormatSettings &fs);
TDateTime StrToDateTime(std::string_view s);
TDateTime StrToDateTime(std::string_view s, const TFormatSettings &fs);
bool TryStrToDateTime(std::string_view s, TDateTime &dt);
bool TryStrToDateTime(std::string_view s, TDateTime &dt, const TFormatSettings &fs);
