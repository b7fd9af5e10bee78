#pragma once
// The period tables of an administration's year: the book-year periods, the calendar division
// tables (INDL_*) and the wage calculation periods. Each rebuild runs in one transaction, so a
// failure leaves the tables as they were.

#include <string>
#include <utility>
#include <vector>

#include <memory>

#include "core/objects/docDate.h"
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
// (thirteen a year), 4 periods of 28 days (rest kept). The periods in order, as date periods of
// the object framework; empty for an unknown scheme or a split date outside the year.
std::unique_ptr<TdocDatePeriodSet> BuildPeriodSet(const TAnnualConversionPeriod &conversion, const TPeriod &year,
                                                  int scheme, TDateTime splitDate);
// The first and last day of each period of the set, in order.
TPeriodSet PeriodBounds(const TdocDatePeriodSet &set);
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

// One wage period of the tax-period payroll model with its attribute tree, as a flat list of
// attribute names (without "Attributes.") and expression texts. HasTree is false for a period
// that has no tree at all.
struct TWagePeriodRecord {
  int Id = 0, Nr = 0;
  std::string Description;
  TDateTime LowerBound = 0, UpperBound = 0, DeclarationLowerBound = 0, DeclarationUpperBound = 0, PayDate = 0;
  bool HasTree = true;
  std::vector<std::pair<std::string, std::string>> Attributes;
  // The text of the attribute, or the default when the period has no such attribute.
  std::string Attribute(const std::string &name, const std::string &fallback) const;
};
// The wage periods of a database in number order.
std::vector<TWagePeriodRecord> ReadWagePeriods(const std::string &databaseName);
// Writes one wage period: the row of its identifier is replaced, its attributes rewritten.
void SaveWagePeriod(const std::string &databaseName, const TWagePeriodRecord &period);

// Rewrites the wage periods and the calculation periods of the conversion's database in one
// transaction. The Dutch attribute trees are carried over per period number from the wage
// periods of sourceDatabaseName (the open administration), the French attributes per
// identifier from the periods the conversion's database held before the rebuild.
TPeriodSet BuildWagePeriods(const TAnnualConversionPeriod &conversion, TDateTime start, TDateTime end, int scheme,
                            TDateTime splitDate, const std::string &sourceDatabaseName, int payDay,
                            bool payAfterPeriod);

// Fills the calendar division tables from the calculation periods when INDL_DAGEN is empty.
class TDM_Perioden {
public:
  explicit TDM_Perioden(const std::string &databaseName = "Quorvanel");
  // Whether the creation filled the tables.
  bool Filled() const { return FFilled; }

private:
  bool FFilled = false;
};
