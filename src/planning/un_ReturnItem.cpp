#include "planning/un_ReturnItem.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/DateUtils.h"

namespace {

int Day(TDateTime value) { return static_cast<int>(std::floor(value)); }
int Dow(int day) { return DayOfTheWeek(day); } // 1 Monday .. 7 Sunday
int MondayOf(int day) { return day - (Dow(day) - 1); }
int YearOf(int day) {
  int y, m, d;
  DecodeDate(day, y, m, d);
  return y;
}
int MonthIndex(int day) {
  int y, m, d;
  DecodeDate(day, y, m, d);
  return y * 12 + (m - 1);
}
int AtLeast1(int n) { return n < 1 ? 1 : n; }
// Floor division that rounds towards minus infinity.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A season's first or last day as month * 100 + day.
int MonthDay(TDateTime value) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  return m * 100 + d;
}

// The next day on or after `day` on which the season begins.
int NextSeasonStart(int day, TDateTime start) {
  int sy, sm, sd;
  DecodeDate(start, sy, sm, sd);
  int y = YearOf(day);
  for (int k = 0; k < 2; ++k) {
    int dd = std::min(sd, DaysInAMonth(y + k, sm));
    int candidate = Day(EncodeDate(y + k, sm, dd));
    if (candidate >= day)
      return candidate;
  }
  return day + 366;
}

// The longest a search for one occurrence may look ahead, in days: a season or an every-N pattern
// beyond it means the item has no more occurrences worth planning.
constexpr int SearchHorizonDays = 366 * 60;

} // namespace

int TPlanItem::Date() const { return Day(PeriodFrom); }

std::string ReturnPeriodName(int period) {
  static const char *names[] = {"rppDaily", "rppWeekly", "rppMonthly", "rppYearly", "rppNDays"};
  return period >= 0 && period < 5 ? names[period] : std::to_string(period);
}

// ---- the finders

std::optional<int> TReturnItemPlanner::NextDaily(const TReturnItem &item, int date) {
  int from = Day(item.DateFrom);
  date = std::max(date, from);
  if (item.DayType == rpdtEveryNDays) {
    int n = AtLeast1(item.EveryNDays);
    int rest = (date - from) % n;
    return rest == 0 ? date : date + (n - rest);
  }
  int dow = Dow(date);
  return dow == 6 ? date + 2 : dow == 7 ? date + 1 : date;
}

std::optional<int> TReturnItemPlanner::NextWeekly(const TReturnItem &item, int date) {
  // An empty weekday set has no occurrence: the same failure as the weekday operations give.
  NthWeekDayInSet(item.Weekdays, 1);
  int from = Day(item.DateFrom);
  int n = AtLeast1(item.EveryNWeeks);
  // Weeks run Monday to Sunday; the week of DateFrom is week 0, and every N-th week after it is on.
  int week0 = MondayOf(from);
  int d = std::max(date, from);
  for (int guard = 0; guard < 3; ++guard) {
    int week = (MondayOf(d) - week0) / 7;
    if (week % n != 0) {
      d = week0 + (week / n + 1) * n * 7;
      continue;
    }
    int wd = DayOfWeekToWeekDay(Dow(d));
    for (int w = wd; w < 7; ++w)
      if (InSet(item.Weekdays, w))
        return d + (w - wd);
    d = week0 + (week / n + 1) * n * 7; // the next week that is on, from its Monday
  }
  int wd = NthWeekDayInSet(item.Weekdays, 1);
  return d + wd;
}

int TReturnItemPlanner::MonthOccurrence(const TReturnItem &item, int year, int month) {
  int first = Day(EncodeDate(year, month, 1));
  if (item.MonthType == rpmtDayNOfMonthN)
    return first + std::max(item.DayOfMonth, 1) - 1; // a day past the month's end runs into the next
  int rdm = item.ReturnDayOfMonth;
  if (item.DayTypeOfMonth == rpmsdLast) {
    int last = Day(EncodeDate(year, month, SetLastDayOfMonth(year, month)));
    if (rdm == rpdDay)
      return last;
    int back = Dow(last) - rdm;
    if (back < 0)
      back += 7;
    return last - back;
  }
  if (rdm == rpdDay)
    return first + item.DayTypeOfMonth;
  int fwd = rdm - Dow(first);
  if (fwd < 0)
    fwd += 7;
  return first + fwd + 7 * item.DayTypeOfMonth;
}

std::optional<int> TReturnItemPlanner::NextMonthly(const TReturnItem &item, int date) {
  int from = Day(item.DateFrom);
  int n = AtLeast1(item.EveryNMonths);
  auto occurrence = [&](int monthIndex) { return MonthOccurrence(item, monthIndex / 12, monthIndex % 12 + 1); };
  // The rhythm starts in the first month whose occurrence is not before DateFrom.
  int m0 = MonthIndex(from);
  if (occurrence(m0) < from)
    ++m0;
  date = std::max(date, from);
  // A month's occurrence may run into the next month: begin one month before the date's month.
  int m = std::max(m0, MonthIndex(date) - 1);
  if ((m - m0) % n != 0)
    m += n - (m - m0) % n;
  while (occurrence(m) < date)
    m += n;
  return occurrence(m);
}

std::optional<int> TReturnItemPlanner::NextYearly(const TReturnItem &item, int date) {
  int from = Day(item.DateFrom);
  int n = AtLeast1(item.YearAmount);
  date = std::max(date, from);
  if (item.YearType == rpytOnceInNYearsSameDate) {
    // Every N years on DateFrom's date; 29 February falls on 28 February in other years.
    int k = std::max(0, (YearOf(date) - YearOf(from)) / n - 1);
    for (;; ++k) {
      int candidate = Day(IncYear(from, k * n));
      if (candidate >= date)
        return candidate;
    }
  }
  // N times a year: each occurrence a 1/N of the year after the one before, on DateFrom's weekday.
  int target = Dow(from);
  int d = from;
  while (d < date) {
    int step = DaysInAYear(YearOf(d)) / n;
    int next = d + step;
    next += target - Dow(next);
    if (next <= d)
      next += 7;
    d = next;
  }
  return d;
}

std::optional<int> TReturnItemPlanner::NextNDays(const TReturnItem &item, int date, uint8_t &nDay) {
  int from = Day(item.DateFrom);
  int n = std::clamp(item.EveryNDays, 1, MaxCycleDays);
  int w = AtLeast1(item.EveryNWeeks);
  TNDayDays days = item.NDayDays & (n >= 32 ? ~0u : ((1u << n) - 1));
  if (days == 0)
    return std::nullopt;
  int d = std::max(date, from);
  // Cycles are numbered from DateFrom; with EveryNWeeks W only every W-th cycle is worked.
  for (int guard = 0; guard < 3; ++guard) {
    int offset = d - from;
    int cycle = offset / n;
    int index = offset % n;
    if (cycle % w != 0) {
      d = from + (cycle / w + 1) * w * n;
      continue;
    }
    for (int j = index; j < n; ++j)
      if (InNDays(days, j)) {
        nDay = static_cast<uint8_t>(j);
        return d + (j - index);
      }
    d = from + (cycle / w + 1) * w * n;
  }
  return std::nullopt;
}

double TReturnItemPlanner::CountOccurrences(const TReturnItem &item, TDateTime from, TDateTime until) {
  double days = Day(until) - Day(from) + 1;
  double weeks = days / 7.0;
  double months = days / (365.25 / 12.0);
  double years = days / 365.25;
  switch (item.ReturnPeriod) {
  case rppDaily:
    return item.DayType == rpdtEveryNDays ? weeks * 7.0 / AtLeast1(item.EveryNDays) : weeks * 5.0;
  case rppWeekly:
    return weeks * CountWeekDays(item.Weekdays);
  case rppMonthly:
    return months / AtLeast1(item.EveryNMonths);
  case rppYearly:
    return item.YearType == rpytNTimesAYearSameDay ? years * item.YearAmount : years / AtLeast1(item.YearAmount);
  default:
    throw EConvertError(Format("Return periods of type %s are not supported", {ReturnPeriodName(item.ReturnPeriod)}));
  }
}

// ---- the item

bool TReturnItem::InSeason(int day) const {
  if (!Season)
    return true;
  int md = MonthDay(day);
  int s = MonthDay(StartSeason);
  int e = MonthDay(EndSeason);
  return s <= e ? (md >= s && md <= e) : (md >= s || md <= e);
}

std::optional<TPlanItem> TReturnItem::GetPlanItemAt(TDateTime date) const {
  int d = Day(date);
  int limit = std::max(d, Day(DateFrom)) + SearchHorizonDays;
  uint8_t nDay = 0;
  for (;;) {
    std::optional<int> found;
    switch (ReturnPeriod) {
    case rppDaily:
      found = TReturnItemPlanner::NextDaily(*this, d);
      break;
    case rppWeekly:
      found = TReturnItemPlanner::NextWeekly(*this, d);
      break;
    case rppMonthly:
      found = TReturnItemPlanner::NextMonthly(*this, d);
      break;
    case rppYearly:
      found = TReturnItemPlanner::NextYearly(*this, d);
      break;
    case rppNDays:
      found = TReturnItemPlanner::NextNDays(*this, d, nDay);
      break;
    default:
      throw EConvertError(Format("Return periods of type %s are not supported", {ReturnPeriodName(ReturnPeriod)}));
    }
    if (!found || *found > limit)
      return std::nullopt;
    if (InSeason(*found)) {
      TPlanItem item;
      item.ResourceID = ResourceID;
      item.NDay = ReturnPeriod == rppNDays ? nDay : 0;
      item.PeriodFrom = *found + (TimeFrom - std::floor(TimeFrom));
      item.PeriodUntil = item.PeriodFrom;
      return item;
    }
    // Outside the season: go on from the season's next first day (always later than found).
    int next = NextSeasonStart(*found + 1, StartSeason);
    d = std::max(next, *found + 1);
  }
}

std::optional<TPlanItem> TReturnItem::GetNextPlanItem(const TPlanItem &item) const {
  return GetPlanItemAt(item.Date() + 1);
}

bool TReturnItem::EndRuleAllows(const TPlanItem &item) const {
  if (ReturnTerm == rptEndOnDate && Day(DateUntil) > 0 && Day(DateUntil) < item.Date())
    return false;
  if (ReturnTerm == rptEndAfterNTimes && CountOccurrencesUntil(item) > StopsAfterNTimes)
    return false;
  return true;
}

int TReturnItem::CountOccurrencesUntil(const TPlanItem &item) const {
  int count = 0;
  // Counting stops once past the stop count: the answer is then only compared with it.
  int cap = ReturnTerm == rptEndAfterNTimes && StopsAfterNTimes >= 0 ? StopsAfterNTimes + 1 : -1;
  auto occurrence = GetPlanItemAt(DateFrom);
  while (occurrence && occurrence->Date() <= item.Date()) {
    ++count;
    if (cap >= 0 && count >= cap)
      break;
    occurrence = GetNextPlanItem(*occurrence);
  }
  return count;
}

std::optional<TPlanItem> TReturnItem::GetFirstPlanItem(TDateTime from, TDateTime until) const {
  int start = Day(DateFrom);
  if (start > Day(until))
    return std::nullopt;
  // Every finder keeps the rhythm of DateFrom, so the search may begin at the period's first day.
  start = std::max(start, Day(from));
  auto item = GetPlanItemAt(start);
  if (!item || item->Date() > Day(until) || !EndRuleAllows(*item))
    return std::nullopt;
  return item;
}

std::vector<TPlanItem> TReturnItem::GetPlanItems(TDateTime from, TDateTime until) const {
  std::vector<TPlanItem> result;
  auto item = GetFirstPlanItem(from, until);
  int count = item && ReturnTerm == rptEndAfterNTimes ? CountOccurrencesUntil(*item) : 0;
  double hours = PlanHours > 0 ? PlanHours : 0;
  while (item) {
    item->PeriodUntil = item->PeriodFrom + std::trunc(hours * 3600000.0) / 86400000.0;
    result.push_back(*item);
    int previous = item->Date();
    item = GetNextPlanItem(*item);
    if (!item || item->Date() <= previous || item->Date() > Day(until))
      break;
    if (ReturnTerm == rptEndOnDate && Day(DateUntil) > 0 && Day(DateUntil) < item->Date())
      break;
    if (ReturnTerm == rptEndAfterNTimes && ++count > StopsAfterNTimes)
      break;
  }
  return result;
}

namespace {
int Order(double a, double b) { return a < b ? 0 : a > b ? 2 : 1; }
int Order(const std::string &a, const std::string &b) { return a < b ? 0 : a > b ? 2 : 1; }
} // namespace

int TReturnItem::CompareTo(const TReturnItem &o) const {
  std::vector<std::pair<double, double>> keys = {{ResourceID, o.ResourceID},
                                                 {AvailableItemID, o.AvailableItemID},
                                                 {std::floor(DateFrom), std::floor(o.DateFrom)},
                                                 {ReturnPeriod, o.ReturnPeriod}};
  for (const auto &[a, b] : keys)
    if (int r = Order(a, b); r != 1)
      return r;
  std::vector<std::pair<double, double>> own;
  switch (ReturnPeriod) {
  case rppDaily:
    own = {{DayType, o.DayType}};
    if (DayType == rpdtEveryNDays && o.DayType == rpdtEveryNDays)
      own.push_back({EveryNDays, o.EveryNDays});
    break;
  case rppWeekly:
    own = {{EveryNWeeks, o.EveryNWeeks}};
    break;
  case rppMonthly:
    own = {{MonthType, o.MonthType}};
    if (MonthType == rpmtDayNOfMonthN)
      own.push_back({DayOfMonth, o.DayOfMonth});
    else {
      own.push_back({DayTypeOfMonth, o.DayTypeOfMonth});
      own.push_back({ReturnDayOfMonth, o.ReturnDayOfMonth});
    }
    own.push_back({EveryNMonths, o.EveryNMonths});
    break;
  case rppYearly:
    own = {{YearType, o.YearType}, {YearAmount, o.YearAmount}};
    break;
  default:
    own = {{EveryNWeeks, o.EveryNWeeks}};
  }
  for (const auto &[a, b] : own)
    if (int r = Order(a, b); r != 1)
      return r;
  // Day texts in the order of their days: a set holding an earlier day comes first (Monday's
  // "0100000" before Tuesday's "0010000").
  auto dayOrder = [](TWeekDays set) {
    std::string t = WeekDaysToText(set);
    for (char &c : t)
      c = c == '1' ? '0' : '1';
    return t;
  };
  if (ReturnPeriod == rppWeekly || ReturnPeriod == rppNDays)
    if (int r = Order(dayOrder(Weekdays), dayOrder(o.Weekdays)); r != 1)
      return r;
  if (ReturnPeriod == rppNDays)
    if (int r = Order(EveryNDays, o.EveryNDays); r != 1)
      return r;
  return Order(TimeFrom - std::floor(TimeFrom), o.TimeFrom - std::floor(o.TimeFrom));
}
