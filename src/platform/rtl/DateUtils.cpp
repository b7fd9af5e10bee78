#include "platform/rtl/DateUtils.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

namespace {

const int kDaysInMonth[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                 {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// A moment as whole milliseconds on a straight line, so that arithmetic across 30-12-1899 is
// plain subtraction. The platform keeps negative values as "day minus time of day": -1.25 is
// 29-12-1899 06:00.
int64_t ToLinearMs(TDateTime dt) {
  double day = std::trunc(dt);
  double frac = std::fabs(dt - day);
  int64_t ms = static_cast<int64_t>(std::llround(frac * MSecsPerDay));
  return static_cast<int64_t>(day) * 86400000LL + ms;
}

TDateTime FromLinearMs(int64_t ms) {
  int64_t day = ms / 86400000LL;
  int64_t rest = ms % 86400000LL;
  if (rest < 0) {
    rest += 86400000LL;
    day -= 1;
  }
  double t = static_cast<double>(rest) / MSecsPerDay;
  return day >= 0 ? static_cast<double>(day) + t : static_cast<double>(day) - t;
}

// Days since 01-01-0001 (that day being 1), as the platform's time stamps count.
int64_t TimeStampDate(TDateTime dt) { return DateDelta + static_cast<int64_t>(std::trunc(dt)); }

int64_t TimeOfDayMs(TDateTime dt) {
  double frac = std::fabs(dt - std::trunc(dt));
  int64_t ms = static_cast<int64_t>(std::llround(frac * MSecsPerDay));
  if (ms >= 86400000LL) ms = 86399999LL;
  return ms;
}

void DecodeDays(int64_t tsDate, int &year, int &month, int &day) {
  if (tsDate <= 0) {
    year = month = day = 0;
    return;
  }
  const int64_t D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
  int64_t t = tsDate - 1;
  int64_t y = 1;
  while (t >= D400) {
    t -= D400;
    y += 400;
  }
  int64_t i = t / D100, d = t % D100;
  if (i == 4) {
    i = 3;
    d += D100;
  }
  y += i * 100;
  i = d / D4;
  d = d % D4;
  y += i * 4;
  i = d / D1;
  d = d % D1;
  if (i == 4) {
    i = 3;
    d += D1;
  }
  y += i;
  int leap = IsLeapYear(static_cast<int>(y)) ? 1 : 0;
  int m = 0;
  while (d >= kDaysInMonth[leap][m]) {
    d -= kDaysInMonth[leap][m];
    ++m;
  }
  year = static_cast<int>(y);
  month = m + 1;
  day = static_cast<int>(d) + 1;
}

std::atomic<double> gNowOverride{0};

} // namespace

bool IsLeapYear(int year) { return (year % 4 == 0) && ((year % 100 != 0) || (year % 400 == 0)); }

int DaysInAMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return kDaysInMonth[IsLeapYear(year) ? 1 : 0][month - 1];
}

int DaysInAYear(int year) { return IsLeapYear(year) ? 366 : 365; }

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

bool IsValidTime(int hour, int min, int sec, int msec) {
  return (hour >= 0 && hour < 24 && min >= 0 && min < 60 && sec >= 0 && sec < 60 && msec >= 0 && msec < 1000) ||
         (hour == 24 && min == 0 && sec == 0 && msec == 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime &date) {
  if (!IsValidDate(year, month, day)) return false;
  int leap = IsLeapYear(year) ? 1 : 0;
  int64_t d = day;
  for (int m = 0; m < month - 1; ++m) d += kDaysInMonth[leap][m];
  int64_t y = year - 1;
  date = static_cast<double>(y * 365 + y / 4 - y / 100 + y / 400 + d - DateDelta);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime d;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

void DecodeDate(TDateTime date, int &year, int &month, int &day) { DecodeDays(TimeStampDate(date), year, month, day); }

void DecodeDate(TDateTime date, uint16_t &year, uint16_t &month, uint16_t &day) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  year = static_cast<uint16_t>(y);
  month = static_cast<uint16_t>(m);
  day = static_cast<uint16_t>(d);
}

bool DecodeDateFully(TDateTime date, int &year, int &month, int &day, int &dow) {
  DecodeDate(date, year, month, day);
  dow = DayOfWeek(date);
  return IsLeapYear(year);
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime &time) {
  if (!IsValidTime(hour, min, sec, msec)) return false;
  time = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime t;
  if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError("Invalid argument to time encode");
  return t;
}

void DecodeTime(TDateTime time, int &hour, int &min, int &sec, int &msec) {
  int64_t ms = TimeOfDayMs(time);
  hour = static_cast<int>(ms / 3600000);
  min = static_cast<int>(ms / 60000 % 60);
  sec = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  TDateTime d = EncodeDate(year, month, day);
  TDateTime t = EncodeTime(hour, min, sec, msec);
  return d < 0 ? d - t : d + t;
}

void DecodeDateTime(TDateTime dt, int &year, int &month, int &day, int &hour, int &min, int &sec, int &msec) {
  DecodeDate(dt, year, month, day);
  DecodeTime(dt, hour, min, sec, msec);
}

void SetNowOverride(TDateTime value) { gNowOverride.store(value); }

TDateTime Now() {
  double o = gNowOverride.load();
  if (o != 0) return o;
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t tt = system_clock::to_time_t(now);
  std::tm lt{};
  localtime_r(&tt, &lt);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                        lt.tm_sec > 59 ? 59 : lt.tm_sec, ms < 0 ? 0 : ms);
}

TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

TDateTime DateOf(TDateTime dt) { return std::trunc(dt); }
TDateTime TimeOf(TDateTime dt) { return static_cast<double>(TimeOfDayMs(dt)) / MSecsPerDay; }

int YearOf(TDateTime dt) { int y, m, d; DecodeDate(dt, y, m, d); return y; }
int MonthOf(TDateTime dt) { int y, m, d; DecodeDate(dt, y, m, d); return m; }
int DayOf(TDateTime dt) { int y, m, d; DecodeDate(dt, y, m, d); return d; }
int HourOf(TDateTime dt) { return static_cast<int>(TimeOfDayMs(dt) / 3600000); }
int MinuteOf(TDateTime dt) { return static_cast<int>(TimeOfDayMs(dt) / 60000 % 60); }
int SecondOf(TDateTime dt) { return static_cast<int>(TimeOfDayMs(dt) / 1000 % 60); }
int MilliSecondOf(TDateTime dt) { return static_cast<int>(TimeOfDayMs(dt) % 1000); }

int DayOfWeek(TDateTime dt) {
  int64_t d = TimeStampDate(dt) % 7;
  if (d < 0) d += 7;
  return static_cast<int>(d) + 1;
}

int DayOfTheWeek(TDateTime dt) {
  int d = DayOfWeek(dt) - 1; // 0 = Sunday
  return d == 0 ? 7 : d;
}

int DayOfTheYear(TDateTime dt) {
  int y = YearOf(dt);
  return static_cast<int>(std::trunc(dt) - EncodeDate(y, 1, 1)) + 1;
}

int WeekOfTheYear(TDateTime dt, int &year) {
  // The ISO week holds the Thursday of its week.
  TDateTime d = std::trunc(dt);
  TDateTime thursday = d - (DayOfTheWeek(d) - 1) + 3;
  year = YearOf(thursday);
  return static_cast<int>((thursday - EncodeDate(year, 1, 1)) / 7) + 1;
}

int WeekOfTheYear(TDateTime dt) {
  int y;
  return WeekOfTheYear(dt, y);
}

int WeeksInYear(int year) {
  int y;
  return WeekOfTheYear(EncodeDate(year, 12, 28), y);
}

int DaysInMonth(TDateTime dt) {
  int y, m, d;
  DecodeDate(dt, y, m, d);
  return DaysInAMonth(y, m);
}

TDateTime StartOfTheMonth(TDateTime dt) {
  int y, m, d;
  DecodeDate(dt, y, m, d);
  return EncodeDate(y, m, 1);
}

TDateTime EndOfTheMonth(TDateTime dt) {
  int y, m, d;
  DecodeDate(dt, y, m, d);
  return EncodeDateTime(y, m, DaysInAMonth(y, m), 23, 59, 59, 999);
}

TDateTime StartOfTheYear(TDateTime dt) { return EncodeDate(YearOf(dt), 1, 1); }
TDateTime EndOfTheYear(TDateTime dt) { return EncodeDateTime(YearOf(dt), 12, 31, 23, 59, 59, 999); }

TDateTime StartOfTheWeek(TDateTime dt) {
  TDateTime d = std::trunc(dt);
  return d - (DayOfTheWeek(d) - 1);
}

TDateTime EncodeDateWeek(int year, int week, int dayOfWeek) {
  if (week < 1 || week > WeeksInYear(year) || dayOfWeek < 1 || dayOfWeek > 7)
    throw EConvertError("Invalid argument to date encode");
  // 4 January always lies in week 1.
  TDateTime jan4 = EncodeDate(year, 1, 4);
  TDateTime monday = jan4 - (DayOfTheWeek(jan4) - 1);
  return monday + (week - 1) * 7 + (dayOfWeek - 1);
}

void IncAMonth(int &year, int &month, int &day, int months) {
  int total = year * 12 + (month - 1) + months;
  year = total / 12;
  month = total % 12 + 1;
  if (month < 1) {
    month += 12;
    --year;
  }
  int dim = DaysInAMonth(year, month);
  if (day > dim) day = dim;
}

TDateTime IncMonth(TDateTime dt, int months) {
  int y, m, d;
  DecodeDate(dt, y, m, d);
  IncAMonth(y, m, d, months);
  TDateTime r = EncodeDate(y, m, d);
  double t = std::fabs(dt - std::trunc(dt));
  return r < 0 ? r - t : r + t;
}

TDateTime IncYear(TDateTime dt, int years) { return IncMonth(dt, years * 12); }
TDateTime IncWeek(TDateTime dt, int weeks) { return FromLinearMs(ToLinearMs(dt) + int64_t(weeks) * 7 * 86400000LL); }
TDateTime IncDay(TDateTime dt, int days) { return FromLinearMs(ToLinearMs(dt) + int64_t(days) * 86400000LL); }
TDateTime IncHour(TDateTime dt, int64_t hours) { return FromLinearMs(ToLinearMs(dt) + hours * 3600000LL); }
TDateTime IncMinute(TDateTime dt, int64_t minutes) { return FromLinearMs(ToLinearMs(dt) + minutes * 60000LL); }
TDateTime IncSecond(TDateTime dt, int64_t seconds) { return FromLinearMs(ToLinearMs(dt) + seconds * 1000LL); }

int64_t MilliSecondsBetween(TDateTime a, TDateTime b) {
  int64_t d = ToLinearMs(a) - ToLinearMs(b);
  return d < 0 ? -d : d;
}
int64_t SecondsBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / 1000; }
int64_t MinutesBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / 60000; }
int DaysBetween(TDateTime a, TDateTime b) { return static_cast<int>(MilliSecondsBetween(a, b) / 86400000LL); }

int MonthsBetween(TDateTime a, TDateTime b) {
  // Whole months: from the earlier date, how many times can a month be added without passing the later.
  TDateTime lo = a < b ? a : b, hi = a < b ? b : a;
  if (ToLinearMs(lo) > ToLinearMs(hi)) std::swap(lo, hi);
  int y1, m1, d1, y2, m2, d2;
  DecodeDate(lo, y1, m1, d1);
  DecodeDate(hi, y2, m2, d2);
  int n = (y2 - y1) * 12 + (m2 - m1);
  while (n > 0 && ToLinearMs(IncMonth(lo, n)) > ToLinearMs(hi)) --n;
  return n;
}

int YearsBetween(TDateTime a, TDateTime b) { return MonthsBetween(a, b) / 12; }

bool SameDate(TDateTime a, TDateTime b) { return std::trunc(a) == std::trunc(b); }
bool SameDateTime(TDateTime a, TDateTime b) { return ToLinearMs(a) == ToLinearMs(b); }

int CompareDate(TDateTime a, TDateTime b) {
  double x = std::trunc(a), y = std::trunc(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

int CompareDateTime(TDateTime a, TDateTime b) {
  int64_t x = ToLinearMs(a), y = ToLinearMs(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

TDateTime RecodeYear(TDateTime dt, int year) {
  int y, m, d, h, n, s, z;
  DecodeDateTime(dt, y, m, d, h, n, s, z);
  if (m == 2 && d == 29 && !IsLeapYear(year)) throw EConvertError("Invalid argument to date encode");
  return EncodeDateTime(year, m, d, h, n, s, z);
}

TDateTime RecodeDay(TDateTime dt, int day) {
  int y, m, d, h, n, s, z;
  DecodeDateTime(dt, y, m, d, h, n, s, z);
  return EncodeDateTime(y, m, day, h, n, s, z);
}

int64_t DateTimeToUnix(TDateTime dt) {
  int64_t ms = ToLinearMs(dt) - static_cast<int64_t>(UnixDateDelta) * 86400000LL;
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

TDateTime UnixToDateTime(int64_t secs) {
  return FromLinearMs(secs * 1000 + static_cast<int64_t>(UnixDateDelta) * 86400000LL);
}

// ---------------------------------------------------------------- formatting

namespace {

std::string Pad(int v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool StartsWithNoCase(std::string_view s, size_t i, std::string_view what) {
  if (i + what.size() > s.size()) return false;
  for (size_t k = 0; k < what.size(); ++k)
    if (Up(s[i + k]) != Up(what[k])) return false;
  return true;
}

bool HasAmPm(std::string_view f) {
  char quote = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (quote) { if (c == quote) quote = 0; continue; }
    if (c == '"' || c == '\'') { quote = c; continue; }
    if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") || StartsWithNoCase(f, i, "ampm")) return true;
  }
  return false;
}

void FormatInto(std::string &r, std::string_view f, TDateTime dt, const TFormatSettings &fs, int depth) {
  if (depth > 2) return;
  int y, mo, d, h, mi, s, ms;
  DecodeDateTime(dt, y, mo, d, h, mi, s, ms);
  int dow = DayOfWeek(dt) - 1;
  bool ampm = HasAmPm(f);
  bool lastWasHour = false;
  size_t i = 0;
  while (i < f.size()) {
    char c = f[i];
    char uc = Up(c);
    size_t n = 1;
    while (i + n < f.size() && Up(f[i + n]) == uc) ++n;
    switch (uc) {
    case '"':
    case '\'': {
      size_t j = i + 1;
      while (j < f.size() && f[j] != c) r.push_back(f[j++]);
      i = j < f.size() ? j + 1 : j;
      continue;
    }
    case 'D':
      if (n == 1) r += std::to_string(d);
      else if (n == 2) r += Pad(d, 2);
      else if (n == 3) r += fs.ShortDayNames[dow];
      else if (n == 4) r += fs.LongDayNames[dow];
      else if (n == 5) FormatInto(r, fs.ShortDateFormat, dt, fs, depth + 1);
      else FormatInto(r, fs.LongDateFormat, dt, fs, depth + 1);
      lastWasHour = false;
      break;
    case 'M':
      if (lastWasHour && n <= 2) {
        r += n == 1 ? std::to_string(mi) : Pad(mi, 2);
      } else {
        if (n == 1) r += std::to_string(mo);
        else if (n == 2) r += Pad(mo, 2);
        else if (n == 3) r += fs.ShortMonthNames[mo - 1];
        else r += fs.LongMonthNames[mo - 1];
      }
      lastWasHour = false;
      break;
    case 'Y':
      r += n <= 2 ? Pad(y % 100, 2) : Pad(y, 4);
      lastWasHour = false;
      break;
    case 'H': {
      int hh = h;
      if (ampm) {
        hh = h % 12;
        if (hh == 0) hh = 12;
      }
      r += n == 1 ? std::to_string(hh) : Pad(hh, 2);
      lastWasHour = true;
      break;
    }
    case 'N':
      r += n == 1 ? std::to_string(mi) : Pad(mi, 2);
      lastWasHour = false;
      break;
    case 'S':
      r += n == 1 ? std::to_string(s) : Pad(s, 2);
      lastWasHour = false;
      break;
    case 'Z':
      r += n <= 2 ? std::to_string(ms) : Pad(ms, 3);
      lastWasHour = false;
      break;
    case 'T':
      if (n == 1) FormatInto(r, fs.ShortTimeFormat, dt, fs, depth + 1);
      else FormatInto(r, fs.LongTimeFormat, dt, fs, depth + 1);
      lastWasHour = false;
      break;
    case 'C':
      FormatInto(r, fs.ShortDateFormat, dt, fs, depth + 1);
      if (TimeOfDayMs(dt) != 0) {
        r.push_back(' ');
        FormatInto(r, fs.LongTimeFormat, dt, fs, depth + 1);
      }
      lastWasHour = false;
      n = 1;
      break;
    case 'A':
      if (StartsWithNoCase(f, i, "am/pm")) {
        bool pm = h >= 12;
        std::string t = pm ? "pm" : "am";
        if (f[i] == 'A') t = pm ? "PM" : "AM";
        r += t;
        n = 5;
      } else if (StartsWithNoCase(f, i, "a/p")) {
        bool pm = h >= 12;
        r.push_back(f[i] == 'A' ? (pm ? 'P' : 'A') : (pm ? 'p' : 'a'));
        n = 3;
      } else if (StartsWithNoCase(f, i, "ampm")) {
        bool pm = h >= 12;
        const std::string &t = pm ? fs.TimePMString : fs.TimeAMString;
        r += t.empty() ? (pm ? "PM" : "AM") : t;
        n = 4;
      } else {
        r.append(f.substr(i, n));
      }
      break;
    case '/':
      r.append(n, fs.DateSeparator);
      break;
    case ':':
      r.append(n, fs.TimeSeparator);
      break;
    default:
      r.append(f.substr(i, n));
      break;
    }
    i += n;
  }
}

} // namespace

std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings &fs) {
  std::string r;
  if (format.empty()) format = "c";
  FormatInto(r, format, dt, fs, 0);
  return r;
}

std::string FormatDateTime(std::string_view format, TDateTime dt) { return FormatDateTime(format, dt, FormatSettings); }

std::string DateToStr(TDateTime dt, const TFormatSettings &fs) { return FormatDateTime("ddddd", dt, fs); }
std::string DateToStr(TDateTime dt) { return DateToStr(dt, FormatSettings); }
std::string TimeToStr(TDateTime dt, const TFormatSettings &fs) { return FormatDateTime("tt", dt, fs); }
std::string TimeToStr(TDateTime dt) { return TimeToStr(dt, FormatSettings); }
std::string DateTimeToStr(TDateTime dt, const TFormatSettings &fs) { return FormatDateTime("c", dt, fs); }
std::string DateTimeToStr(TDateTime dt) { return DateTimeToStr(dt, FormatSettings); }

// ---------------------------------------------------------------- parsing

namespace {

enum class DateOrder { DMY, MDY, YMD };

DateOrder OrderOf(const std::string &fmt) {
  for (char c : fmt) {
    char u = Up(c);
    if (u == 'D') return DateOrder::DMY;
    if (u == 'M') return DateOrder::MDY;
    if (u == 'Y') return DateOrder::YMD;
  }
  return DateOrder::DMY;
}

struct Scanner {
  std::string_view s;
  size_t i = 0;
  void SkipBlanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  bool Number(int &v, int &digits) {
    SkipBlanks();
    size_t start = i;
    int64_t x = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 9) x = x * 10 + (s[i++] - '0');
    digits = static_cast<int>(i - start);
    if (digits == 0) return false;
    v = static_cast<int>(x);
    return true;
  }
  bool Char(char c) {
    SkipBlanks();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool DateSep(const TFormatSettings &fs) {
    SkipBlanks();
    if (i < s.size() && (s[i] == fs.DateSeparator || s[i] == '-' || s[i] == '/' || s[i] == '.')) {
      ++i;
      return true;
    }
    return false;
  }
  bool AtEnd() {
    SkipBlanks();
    return i >= s.size();
  }
};

int ExpandYear(int y, int digits, const TFormatSettings &fs) {
  if (digits > 2) return y;
  int current = YearOf(Now());
  int window = fs.TwoDigitYearCenturyWindow;
  // The century that puts the year within `window` years before this one or later.
  int base = current - window;
  y += base / 100 * 100;
  if (window > 0 && y < base) y += 100;
  return y;
}

bool ScanDate(Scanner &sc, TDateTime &out, const TFormatSettings &fs) {
  int n1, n2, n3 = 0, d1, d2, d3 = 0;
  if (!sc.Number(n1, d1)) return false;
  if (!sc.DateSep(fs)) return false;
  if (!sc.Number(n2, d2)) return false;
  bool three = false;
  size_t save = sc.i;
  if (sc.DateSep(fs)) {
    if (sc.Number(n3, d3)) three = true;
    else sc.i = save;
  }
  int y, m, d;
  DateOrder order = OrderOf(fs.ShortDateFormat);
  if (!three) {
    // Day and month without a year: this year.
    y = YearOf(Now());
    if (order == DateOrder::MDY) { m = n1; d = n2; }
    else if (order == DateOrder::YMD) { m = n1; d = n2; }
    else { d = n1; m = n2; }
  } else if (d1 >= 3 || order == DateOrder::YMD) {
    y = ExpandYear(n1, d1, fs); m = n2; d = n3;
  } else if (order == DateOrder::MDY) {
    m = n1; d = n2; y = ExpandYear(n3, d3, fs);
  } else {
    d = n1; m = n2; y = ExpandYear(n3, d3, fs);
  }
  return TryEncodeDate(y, m, d, out);
}

bool ScanTime(Scanner &sc, TDateTime &out, const TFormatSettings &fs) {
  int h, m = 0, s = 0, ms = 0, dg;
  if (!sc.Number(h, dg)) return false;
  if (sc.Char(fs.TimeSeparator) || sc.Char(':')) {
    if (!sc.Number(m, dg)) return false;
    if (sc.Char(fs.TimeSeparator) || sc.Char(':')) {
      if (!sc.Number(s, dg)) return false;
      if (sc.Char(fs.DecimalSeparator) || sc.Char('.')) {
        if (!sc.Number(ms, dg)) return false;
        while (dg > 3) { ms /= 10; --dg; }
        while (dg < 3) { ms *= 10; ++dg; }
      }
    }
  } else {
    // A lone number is no time unless an AM/PM marker follows.
    sc.SkipBlanks();
    if (sc.i >= sc.s.size()) return false;
  }
  sc.SkipBlanks();
  std::string_view rest = sc.s.substr(sc.i);
  auto isWord = [&](std::string_view w) {
    return !w.empty() && rest.size() >= w.size() && StartsWithNoCase(rest, 0, w);
  };
  std::string am = fs.TimeAMString.empty() ? "AM" : fs.TimeAMString;
  std::string pm = fs.TimePMString.empty() ? "PM" : fs.TimePMString;
  if (isWord(pm) || isWord("PM")) {
    if (h < 1 || h > 12) return false;
    if (h < 12) h += 12;
    sc.i += isWord(pm) ? pm.size() : 2;
  } else if (isWord(am) || isWord("AM")) {
    if (h < 1 || h > 12) return false;
    if (h == 12) h = 0;
    sc.i += isWord(am) ? am.size() : 2;
  }
  return TryEncodeTime(h, m, s, ms, out);
}

} // namespace

bool TryStrToDate(std::string_view s, TDateTime &dt, const TFormatSettings &fs) {
  Scanner sc{s};
  TDateTime d;
  if (!ScanDate(sc, d, fs) || !sc.AtEnd()) return false;
  dt = d;
  return true;
}

bool TryStrToDate(std::string_view s, TDateTime &dt) { return TryStrToDate(s, dt, FormatSettings); }

TDateTime StrToDate(std::string_view s, const TFormatSettings &fs) {
  TDateTime d;
  if (!TryStrToDate(s, d, fs)) throw EConvertError("'" + std::string(s) + "' is not a valid date");
  return d;
}

TDateTime StrToDate(std::string_view s) { return StrToDate(s, FormatSettings); }

TDateTime StrToDateDef(std::string_view s, TDateTime def) {
  TDateTime d;
  return TryStrToDate(s, d) ? d : def;
}

bool TryStrToTime(std::string_view s, TDateTime &dt, const TFormatSettings &fs) {
  Scanner sc{s};
  TDateTime t;
  if (!ScanTime(sc, t, fs) || !sc.AtEnd()) return false;
  dt = t;
  return true;
}

bool TryStrToTime(std::string_view s, TDateTime &dt) { return TryStrToTime(s, dt, FormatSettings); }

TDateTime StrToTime(std::string_view s) {
  TDateTime t;
  if (!TryStrToTime(s, t)) throw EConvertError("'" + std::string(s) + "' is not a valid time");
  return t;
}

bool TryStrToDateTime(std::string_view s, TDateTime &dt, const TFormatSettings &fs) {
  Scanner sc{s};
  TDateTime d = 0, t = 0;
  size_t start = sc.i;
  if (ScanDate(sc, d, fs)) {
    if (sc.AtEnd()) {
      dt = d;
      return true;
    }
    if (!ScanTime(sc, t, fs) || !sc.AtEnd()) return false;
    dt = d < 0 ? d - t : d + t;
    return true;
  }
  sc.i = start;
  if (ScanTime(sc, t, fs) && sc.AtEnd()) {
    dt = t;
    return true;
  }
  return false;
}

bool TryStrToDateTime(std::string_view s, TDateTime &dt) { return TryStrToDateTime(s, dt, FormatSettings); }

TDateTime StrToDateTime(std::string_view s, const TFormatSettings &fs) {
  TDateTime d;
  if (!TryStrToDateTime(s, d, fs)) throw EConvertError("'" + std::string(s) + "' is not a valid date and time");
  return d;
}

TDateTime StrToDateTime(std::string_view s) { return StrToDateTime(s, FormatSettings); }
