#include "core/objects/docDTFormat.h"

#include <cstdlib>

namespace {

bool StartsWith(const std::string &s, const std::string &prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool StartsWithNoCase(const std::string &s, size_t pos, const std::string &word) {
  if (word.empty() || s.size() - pos < word.size()) return false;
  return SameText(s.substr(pos, word.size()), word);
}

std::string Digits(int value, int width) {
  std::string s = IntToStr(value < 0 ? -value : value);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return value < 0 ? "-" + s : s;
}

enum class ValueKind { None, Date, Time, DateTime };

ValueKind KindOf(const TdocCustomDateTime &v) {
  if (dynamic_cast<const TdocDateTime *>(&v)) return ValueKind::DateTime;
  if (dynamic_cast<const TdocTime *>(&v)) return ValueKind::Time;
  if (dynamic_cast<const TdocDate *>(&v)) return ValueKind::Date;
  return ValueKind::None;
}

bool HasTime(ValueKind k) { return k == ValueKind::Time || k == ValueKind::DateTime; }
bool HasDate(ValueKind k) { return k == ValueKind::Date || k == ValueKind::DateTime; }

bool Applies(uint8_t kind, ValueKind k) {
  if (kind == dtkDST || kind == dtkGMT || kind == dtktz) return k == ValueKind::DateTime;
  if (kind >= dtkd && kind <= dtkDDD) return HasDate(k);
  if (kind >= dtkh && kind <= dtkbbb) return HasTime(k);
  return false;
}

const char *EnglishLongDays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char *EnglishShortDays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char *EnglishLongMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char *EnglishShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int64_t DayNumber(const TdocCustomDateTime &v) {
  int64_t local = v.GetValue();
  int64_t q = local / MSecsPerDayI;
  if (local % MSecsPerDayI < 0) --q;
  return q;
}

} // namespace

// ---------------------------------------------------------------- scanner

void TdocFormatStringScanner::SetText(const std::string &pattern) {
  FText = pattern;
  FPos = 1;
  FCurrent = TToken();
  Scan();
  FPrevious = TToken();
}

TToken TdocFormatStringScanner::NextToken() {
  Scan();
  return FPrevious;
}

void TdocFormatStringScanner::Scan() {
  FPrevious = FCurrent;
  if (FPos > static_cast<int>(FText.size())) {
    FCurrent = TToken(dtkEnd, "");
    return;
  }
  FLastChar = FText[FPos++ - 1];
  FCurrent = TToken(dtkLiteral, std::string(1, FLastChar));
  std::string collected(1, FLastChar);
  auto candidatesOf = [this](const std::string &prefix) {
    std::vector<const TToken *> c;
    for (const auto &k : FKeywords)
      if (StartsWith(k.Text, prefix)) c.push_back(&k);
    return c;
  };
  auto candidates = candidatesOf(collected);
  while (!candidates.empty()) {
    if (FPos > static_cast<int>(FText.size())) break;
    FLastChar = FText[FPos++ - 1];
    collected += FLastChar;
    candidates = candidatesOf(collected);
  }
  if (collected.size() > 1) {
    bool isKeyword = false;
    for (const auto &k : FKeywords) isKeyword |= k.Text == collected;
    if (!isKeyword) {
      --FPos;
      collected.pop_back();
      candidates = candidatesOf(collected);
    }
  }
  if (!candidates.empty()) FCurrent = *candidates.front();
}

void TdocDTFormatScanner::CreateKeywords() {
  FKeywords = {{dtkh, "h"},     {dtkhh, "hh"},     {dtkH, "H"},       {dtkHH, "HH"},     {dtkap, "ap"},
               {dtkAP, "AP"},   {dtkm, "m"},       {dtkmm, "mm"},     {dtks, "s"},       {dtkss, "ss"},
               {dtkS, "S"},     {dtkSS, "SS"},     {dtkbbb, "bbb"},   {dtkd, "d"},       {dtkdd, "dd"},
               {dtkddd, "ddd"}, {dtkdddd, "dddd"}, {dtkD, "D"},       {dtkDD, "DD"},     {dtkDDD, "DDD"},
               {dtkw, "w"},     {dtkww, "ww"},     {dtkM, "M"},       {dtkMM, "MM"},     {dtkMMM, "MMM"},
               {dtkMMMM, "MMMM"}, {dtkyy, "yy"},   {dtkyyyy, "yyyy"}, {dtkDST, "DST"},   {dtkGMT, "GMT"},
               {dtktz, "tz"}};
}

// ---------------------------------------------------------------- format

TdocDTFormat::TdocDTFormat() : FScanner(std::make_unique<TdocDTFormatScanner>()) {
  for (int i = 0; i < 7; ++i) {
    LongDayNames[i] = EnglishLongDays[i];
    ShortDayNames[i] = EnglishShortDays[i];
  }
  for (int i = 0; i < 12; ++i) {
    LongMonthNames[i] = EnglishLongMonths[i];
    ShortMonthNames[i] = EnglishShortMonths[i];
  }
  ShortDateFormat = "MM/dd/yy";
  LongDateFormat = "MMMM d, yyyy";
  ShortTimeFormat = "H:mm:ss";
  LongTimeFormat = "hh:mm:ss";
  SummerText = "Summertime";
  WinterText = "Wintertime";
  TodayText = "Today";
  YesterdayText = "Yesterday";
  TomorrowText = "Tomorrow";
}

std::string TdocDTFormat::GetMonthName(int month, bool longName) const {
  if (month < 1 || month > 12) return "";
  return longName ? LongMonthNames[month - 1] : ShortMonthNames[month - 1];
}

std::string TdocDTFormat::GetDayName(int day, bool longName) const {
  if (day < 1 || day > 7) return "";
  return longName ? LongDayNames[day - 1] : ShortDayNames[day - 1];
}

int TdocDTFormat::MonthFromName(const std::string &name, bool longName) const {
  for (int i = 0; i < 12; ++i)
    if ((longName ? LongMonthNames[i] : ShortMonthNames[i]) == name) return i + 1;
  return -1;
}

int TdocDTFormat::DayFromName(const std::string &name, bool longName) const {
  for (int i = 0; i < 7; ++i)
    if ((longName ? LongDayNames[i] : ShortDayNames[i]) == name) return i + 1;
  return -1;
}

std::string TdocDTFormat::GetDateFormat(bool longFormat) const { return longFormat ? LongDateFormat : ShortDateFormat; }
std::string TdocDTFormat::GetTimeFormat(bool longFormat) const { return longFormat ? LongTimeFormat : ShortTimeFormat; }

void TdocDTFormat::RaiseFormatError(const std::string &message) { throw EIncorrectFormat(message); }

void TdocDTFormat::Format(const std::string &pattern, const TdocCustomDateTime &value, std::string &result) {
  result.clear();
  FScanner->SetText(pattern);
  ValueKind kind = KindOf(value);
  bool pm = HasTime(kind) && value.GetHour() >= 12;
  for (TToken t = FScanner->NextToken(); t.Kind != dtkEnd; t = FScanner->NextToken()) {
    std::string out = t.Text;
    if (Applies(t.Kind, kind)) {
      int hour = HasTime(kind) ? value.GetHour() : 0;
      int hour12 = hour > 12 ? hour - 12 : hour;
      switch (t.Kind) {
      case dtkh: out = IntToStr(hour); break;
      case dtkhh: out = Digits(hour, 2); break;
      case dtkH: out = IntToStr(hour12); break;
      case dtkHH: out = Digits(hour12, 2); break;
      case dtkap: out = pm ? "pm" : "am"; break;
      case dtkAP: out = pm ? "PM" : "AM"; break;
      case dtkm: out = IntToStr(value.GetMinute()); break;
      case dtkmm: out = Digits(value.GetMinute(), 2); break;
      case dtks: out = IntToStr(value.GetSecond()); break;
      case dtkss: out = Digits(value.GetSecond(), 2); break;
      case dtkS: out = IntToStr(value.GetMillisecond()); break;
      case dtkSS: out = Digits(value.GetMillisecond(), 3); break;
      case dtkbbb: {
        auto *dt = dynamic_cast<const TdocDateTime *>(&value);
        out = IntToStr(dt ? dt->GetInternetTime() : 0);
        break;
      }
      case dtkd: out = IntToStr(value.GetDay()); break;
      case dtkdd: out = Digits(value.GetDay(), 2); break;
      case dtkddd: out = GetDayName(value.GetDayOfWeek(), false); break;
      case dtkdddd: out = GetDayName(value.GetDayOfWeek(), true); break;
      case dtkw: out = IntToStr(value.GetWeekOfYear()); break;
      case dtkww: out = Digits(value.GetWeekOfYear(), 2); break;
      case dtkM: out = IntToStr(value.GetMonth()); break;
      case dtkMM: out = Digits(value.GetMonth(), 2); break;
      case dtkMMM: out = GetMonthName(value.GetMonth(), false); break;
      case dtkMMMM: out = GetMonthName(value.GetMonth(), true); break;
      case dtkyy: {
        std::string y = IntToStr(value.GetYear());
        out = y.size() > 2 ? y.substr(2) : std::string();
        break;
      }
      case dtkyyyy: out = IntToStr(value.GetYear()); break;
      case dtkDST: out = static_cast<const TdocDateTime &>(value).IsDST() ? SummerText : WinterText; break;
      case dtkD:
      case dtkDD:
      case dtkDDD: {
        TdocDate today;
        int64_t diff = DayNumber(value) - DayNumber(today);
        if (diff == 0) out = TodayText;
        else if (diff == 1) out = TomorrowText;
        else if (diff == -1) out = YesterdayText;
        else if (t.Kind == dtkDDD) out.clear();
        else out = GetDayName(value.GetDayOfWeek(), t.Kind == dtkDD);
        break;
      }
      case dtkGMT: {
        int64_t offset = value.TimeZone() ? value.TimeZone()->GMTDiff() : 0;
        int64_t magnitude = offset < 0 ? -offset : offset;
        out = std::string(offset < 0 ? "(GMT -" : "(GMT +") + Digits(static_cast<int>(magnitude / MSecsPerHourI), 2) +
              ":" + Digits(static_cast<int>((magnitude % MSecsPerHourI) / MSecsPerMinuteI), 2) + ")";
        break;
      }
      case dtktz: out = value.TimeZone() ? value.TimeZone()->Name() : ""; break;
      }
    }
    result += out;
  }
}

void TdocDTFormat::Parse(const std::string &input, const std::string &pattern, TdocCustomDateTime &value) {
  FScanner->SetText(pattern);
  ValueKind kind = KindOf(value);
  size_t pos = 0; // 0-based here
  bool pm = false;
  int year = -1, month = -1, day = -1, week = -1, dow = -1;

  auto readNumber = [&](int maxDigits) {
    if (pos >= input.size()) RaiseFormatError("End of formatted string: cannot read more characters.");
    std::string text(1, input[pos++]);
    while (static_cast<int>(text.size()) < maxDigits && pos < input.size() && input[pos] >= '0' && input[pos] <= '9')
      text += input[pos++];
    return StrToInt(text);
  };
  auto readNonDigits = [&](int maxChars) {
    if (pos >= input.size() || (input[pos] >= '0' && input[pos] <= '9'))
      RaiseFormatError("End of formatted string: cannot read more charcters.");
    std::string text;
    while (static_cast<int>(text.size()) < maxChars && pos < input.size() && !(input[pos] >= '0' && input[pos] <= '9'))
      text += input[pos++];
    return text;
  };
  auto check = [&](int v, int lo, int hi, const char *message) {
    if (v < lo || v > hi) RaiseFormatError(message);
  };
  auto setHour = [&](int h) {
    check(h, 0, 23, "The specified hour is incorrect.");
    if (HasTime(kind)) value.SetHour(h);
  };
  auto readName = [&](const char *const longNames[], const char *const shortNames[], int count) {
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < count; ++i) {
        std::string name = pass == 0 ? longNames[i] : shortNames[i];
        if (StartsWithNoCase(input, pos, name)) {
          pos += name.size();
          return i + 1;
        }
      }
    return -1;
  };

  for (TToken t = FScanner->NextToken(); t.Kind != dtkEnd; t = FScanner->NextToken()) {
    switch (t.Kind) {
    case dtkLiteral:
      if (pos >= input.size() || input[pos] != t.Text[0]) {
        std::string found = pos < input.size() ? std::string(1, input[pos]) : std::string();
        RaiseFormatError("Expected character \"" + t.Text + "\" not found: \"" + found + "\" was found.");
      }
      ++pos;
      break;
    case dtkh:
    case dtkhh:
      setHour(readNumber(2));
      break;
    case dtkH:
    case dtkHH: {
      int h = readNumber(2);
      if (pm && h < 12) h += 12;
      setHour(h);
      break;
    }
    case dtkap:
    case dtkAP: {
      std::string marker = LowerCase(readNonDigits(2));
      if (marker == "pm") {
        pm = true;
        if (HasTime(kind) && value.GetHour() < 12) value.SetHour(value.GetHour() + 12);
      } else if (marker != "am") {
        RaiseFormatError("Expected AM or PM symbol not found.");
      }
      break;
    }
    case dtkm:
    case dtkmm: {
      int v = readNumber(2);
      check(v, 0, 59, "The specified minute is incorrect.");
      if (HasTime(kind)) value.SetMinute(v);
      break;
    }
    case dtks:
    case dtkss: {
      int v = readNumber(2);
      check(v, 0, 59, "The specified number of seconds is incorrect.");
      if (HasTime(kind)) value.SetSecond(v);
      break;
    }
    case dtkS:
    case dtkSS: {
      int v = readNumber(3);
      check(v, 0, 999, "The specified number of milliseconds is incorrect.");
      if (HasTime(kind)) value.SetMillisecond(v);
      break;
    }
    case dtkbbb: {
      int v = readNumber(3);
      check(v, 0, 999, "The specified number of swatch beats is incorrect.");
      auto *dt = dynamic_cast<TdocDateTime *>(&value);
      if (!dt) throw EInvalidCast("Invalid class typecast");
      dt->SetInternetTime(v);
      break;
    }
    case dtkd:
    case dtkdd:
      day = readNumber(2);
      break;
    case dtkw:
    case dtkww:
      week = readNumber(2);
      break;
    case dtkM:
    case dtkMM:
      month = readNumber(2);
      break;
    case dtkyy: {
      int y = readNumber(2);
      year = y <= 50 ? 2000 + y : (y <= 99 ? 1900 + y : y);
      break;
    }
    case dtkyyyy:
      year = readNumber(4);
      break;
    case dtkMMM:
    case dtkMMMM: {
      int m = readName(EnglishLongMonths, EnglishShortMonths, 12);
      if (m > 0) month = m;
      break;
    }
    case dtkddd:
    case dtkdddd: {
      int d = readName(EnglishLongDays, EnglishShortDays, 7);
      if (d > 0) dow = d;
      break;
    }
    case dtkD:
    case dtkDD:
    case dtkDDD: {
      const std::pair<const std::string *, int> words[] = {{&TodayText, 0}, {&YesterdayText, -1}, {&TomorrowText, 1}};
      bool matched = false;
      for (auto &w : words)
        if (StartsWithNoCase(input, pos, *w.first)) {
          TdocDate d;
          d.AddDays(w.second);
          year = d.GetYear();
          month = d.GetMonth();
          day = d.GetDay();
          pos += w.first->size();
          matched = true;
          break;
        }
      if (!matched) {
        int d = readName(EnglishLongDays, EnglishShortDays, 7);
        if (d > 0) dow = d;
      }
      break;
    }
    default: // DST, GMT and tz read nothing
      break;
    }
  }

  bool date = HasDate(kind);
  if (year != -1) {
    check(year, -292277024, 292277024, "The specified year is incorrect.");
    if (date) value.SetYear(year);
  }
  if (month != -1) {
    check(month, 1, 12, "The specified month is incorrect.");
    if (date) value.SetMonth(month);
  }
  if (day != -1) {
    check(day, 1, 31, "The specified day is incorrect.");
    if (date) value.SetDay(day);
  }
  if (week != -1) {
    check(week, 1, 53, "The specified week is incorrect.");
    if (date) value.SetWeekNumber(week);
  }
  if (dow != -1) {
    check(dow, 1, 7, "The specified day of the week is incorrect.");
    if (date) value.SetDayOfWeek(dow);
  }
  if (date && ((year != -1 && value.GetYear() != year) || (month != -1 && value.GetMonth() != month) ||
               (day != -1 && value.GetDay() != day) || (week != -1 && value.GetWeekOfYear() != week) ||
               (dow != -1 && value.GetDayOfWeek() != dow)))
    RaiseFormatError("The string that was read is not a valid date!");
}

std::string TdocDTFormat::FormatDate(const TdocDate &date, const std::string &pattern) {
  std::string r;
  Format(pattern.empty() ? ShortDateFormat : pattern, date, r);
  return r;
}

std::string TdocDTFormat::FormatTime(const TdocTime &time, const std::string &pattern) {
  std::string r;
  Format(pattern.empty() ? ShortTimeFormat : pattern, time, r);
  return r;
}

std::string TdocDTFormat::FormatDateTime(const TdocDateTime &dateTime, const std::string &pattern) {
  std::string r;
  Format(pattern.empty() ? ShortDateFormat + " " + ShortTimeFormat : pattern, dateTime, r);
  return r;
}

void TdocDTFormat::ParseDate(TdocDate &date, const std::string &input, const std::string &pattern) {
  Parse(input, pattern, date);
}

void TdocDTFormat::ParseDateTime(TdocDateTime &dateTime, const std::string &input, const std::string &pattern) {
  Parse(input, pattern, dateTime);
}
