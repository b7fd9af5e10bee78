#include "planning/un_ReturnItemFormat.h"

#include "db/DBHooks.h"
#include "platform/rtl/DateUtils.h"

using tl::db::Tr;

namespace {
const char *const kDayNames[] = {"maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag"};
const char *const kOrdinals[] = {"eerste", "tweede", "derde", "vierde", "laatste"};
const char *const kReturnDays[] = {"dag",      "maandag", "dinsdag",  "woensdag",
                                   "donderdag", "vrijdag", "zaterdag", "zondag"};
} // namespace

TReturnItemFormat::TReturnItemFormat() = default;

void TReturnItemFormat::DailyText(const TReturnItem &item, std::string &text) {
  if (item.DayType == rpdtWorkingDays)
    text = Tr("elke werkdag");
  else if (item.EveryNDays <= 1)
    text = Tr("elke dag");
  else
    text = Format(Tr("eenmaal per %d dagen"), {item.EveryNDays});
}

void TReturnItemFormat::WeeklyText(const TReturnItem &item, std::string &text) {
  std::string list;
  for (int d = wdMonday; d <= wdSunday; ++d)
    if (InSet(item.Weekdays, d))
      list = list + ", " + Tr(kDayNames[d]);
  if (!list.empty())
    list.erase(0, 1); // the leading comma; the list begins with the space after it
  text = Format(Tr("%d wekelijks op: %s"), {item.EveryNWeeks, list});
}

void TReturnItemFormat::MonthlyText(const TReturnItem &item, std::string &text) {
  if (item.MonthType == rpmtSpecifiedDayOfMonthN)
    text = Format(Tr("De %s %s van elke %d maanden"),
                  {Tr(kOrdinals[item.DayTypeOfMonth % 5]), Tr(kReturnDays[item.ReturnDayOfMonth % 8]), item.EveryNMonths});
  else
    text = Format(Tr("Dag %d van elke %d maanden"), {item.DayOfMonth, item.EveryNMonths});
}

void TReturnItemFormat::YearlyText(const TReturnItem &item, std::string &text) {
  if (item.YearType == rpytOnceInNYearsSameDate)
    text = Format(Tr("Een keer in de %d jaar op dezelfde datum"), {item.YearAmount});
  else
    text = Format(Tr("%d keer per jaar op dezelfde dag"), {item.YearAmount});
}

void TReturnItemFormat::PeriodText(const TReturnItem &item, std::string &text) {
  switch (item.ReturnPeriod) {
  case rppDaily:
    DailyText(item, text);
    break;
  case rppWeekly:
    WeeklyText(item, text);
    break;
  case rppMonthly:
    MonthlyText(item, text);
    break;
  case rppYearly:
    YearlyText(item, text);
    break;
  default:
    break; // a cycle has no period text
  }
}

void TReturnItemFormat::TermText(const TReturnItem &item, std::string &text) {
  switch (item.ReturnTerm) {
  case rptEndAfterNTimes:
    text = Format(Tr("na %d keer"), {item.StopsAfterNTimes});
    break;
  case rptEndOnDate:
    text = Format(Tr("op %s"), {FormatDate(item.DateUntil)});
    break;
  default:
    text = Tr("onbepaald");
  }
}

void TReturnItemFormat::TimeText(const TReturnItem &item, bool longUntil, std::string &text) {
  if (item.AllDay)
    text = Tr("hele dag");
  else
    text = Format(Tr("van %s tot %s"), {FormatLongTime(item.TimeFrom),
                                         longUntil ? FormatLongTime(item.TimeUntil) : FormatShortTime(item.TimeUntil)});
}

std::string TReturnItemFormat::FormatDate(TDateTime date) const { return FormatDateTime(DateFormat, date); }
std::string TReturnItemFormat::FormatShortTime(TDateTime time) const { return FormatDateTime(ShortTimeFormat, time); }
std::string TReturnItemFormat::FormatLongTime(TDateTime time) const { return FormatDateTime(LongTimeFormat, time); }
