#pragma once
// The period tables of an administration's year: the book-year periods, the calendar division
// tables (INDL_*) and the wage calculation periods. Each rebuild runs in one transaction, so a
// failure leaves the tables as they were.

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/DateUtils.h"

// The year to build.
struct TAnnualConversionPeriod {
  std::string DatabaseName;
  TDateTime OpeningFrom = 0, OpeningUntil = 0;         // the opening-balance period 0
  TDateTime InitialWageFrom = 0, InitialWageUntil = 0; // wage period 0, as a rule the previous year
  int Year = 0;
  int Scheme = 0;
};

using TPeriod = std::pair<TDateTime, TDateTime>; // first and last day, both included
using TPeriodSet = std::vector<TPeriod>;

// Schemes: 0 months, 1 weeks (short rest joined), 2 weeks (rest kept), 3 periods of 28 days
// (thirteen a year), 4 periods of 28 days (rest kept). Empty for an unknown scheme or a split
// date outside the year.
TPeriodSet BuildPeriodSet(const TAnnualConversionPeriod &conversion, const TPeriod &year, int scheme,
                          TDateTime splitDate);
// The first Sunday on or after the date, plus n - 1 weeks.
TDateTime NthSunday(TDateTime date, int n);
// The split date the wage-period window passes: the Sunday that ends the first four weeks.
TDateTime FirstFourWeekSplitDate(TDateTime yearStart);

TPeriodSet BuildAdminPeriodTable(const TAnnualConversionPeriod &conversion, TDateTime start, TDateTime end,
                                 TDateTime splitDate, int scheme);
void BuildDivisionTables(const TAnnualConversionPeriod &conversion, TDateTime start, TDateTime end, TDateTime splitDate,
                         int scheme, const TPeriodSet &adminPeriods);
void WriteDivisionTable(const TAnnualConversionPeriod &conversion, const std::string &tableName,
                        const TPeriodSet &periods, const std::vector<int> &groups);
// The calculation periods of the wage year with their attachment dates.
TPeriodSet BuildCalculationPeriods(const TAnnualConversionPeriod &conversion, TDateTime start, TDateTime end,
                                   int scheme, TDateTime splitDate, bool payAfterPeriod);
// The pay date of a wage period.
TDateTime WagePayDate(const TPeriod &period, int payDay, bool payAfterPeriod);
// "Januari" .. "December", translated.
std::string MonthName(int month);
