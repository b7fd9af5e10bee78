#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "platform/rtl/NumberFormat.h"

// ---------------------------------------------------------------- exceptions

void Abort() { throw EAbort("Operation aborted"); }

// ---------------------------------------------------------------- format settings

namespace {

void SetCalendarNames(TFormatSettings &fs, const char *const (&longMonths)[12], const char *const (&shortMonths)[12],
                      const char *const (&longDays)[7], const char *const (&shortDays)[7]) {
  for (int i = 0; i < 12; ++i) {
    fs.LongMonthNames[i] = longMonths[i];
    fs.ShortMonthNames[i] = shortMonths[i];
  }
  for (int i = 0; i < 7; ++i) {
    fs.LongDayNames[i] = longDays[i];
    fs.ShortDayNames[i] = shortDays[i];
  }
}

} // namespace

TFormatSettings TFormatSettings::Dutch() {
  TFormatSettings fs;
  fs.DecimalSeparator = ',';
  fs.ThousandSeparator = '.';
  fs.DateSeparator = '-';
  fs.TimeSeparator = ':';
  fs.ShortDateFormat = "dd-MM-yyyy";
  fs.LongDateFormat = "dddd d MMMM yyyy";
  fs.ShortTimeFormat = "hh:nn";
  fs.LongTimeFormat = "hh:nn:ss";
  fs.CurrencyString = "\xE2\x82\xAC";
  fs.CurrencyFormat = 2;
  fs.NegCurrFormat = 12;
  fs.CurrencyDecimals = 2;
  fs.ListSeparator = ';';
  const char *longMonths[12] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                                "juli",    "augustus", "september", "oktober", "november", "december"};
  const char *shortMonths[12] = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                 "jul", "aug", "sep", "okt", "nov", "dec"};
  const char *longDays[7] = {"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"};
  const char *shortDays[7] = {"zo", "ma", "di", "wo", "do", "vr", "za"};
  SetCalendarNames(fs, longMonths, shortMonths, longDays, shortDays);
  return fs;
}

TFormatSettings TFormatSettings::English() {
  TFormatSettings fs;
  fs.DecimalSeparator = '.';
  fs.ThousandSeparator = ',';
  fs.DateSeparator = '/';
  fs.TimeSeparator = ':';
  fs.ShortDateFormat = "dd/MM/yyyy";
  fs.LongDateFormat = "dddd, d MMMM yyyy";
  fs.ShortTimeFormat = "hh:nn";
  fs.LongTimeFormat = "hh:nn:ss";
  fs.CurrencyString = "\xE2\x82\xAC";
  fs.CurrencyFormat = 0;
  fs.NegCurrFormat = 1;
  fs.CurrencyDecimals = 2;
  fs.ListSeparator = ',';
  const char *longMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
  const char *shortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char *longDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  const char *shortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  SetCalendarNames(fs, longMonths, shortMonths, longDays, shortDays);
  return fs;
}

TFormatSettings FormatSettings = TFormatSettings::Dutch();

// ---------------------------------------------------------------- strings (1-based)

int Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

int PosEx(std::string_view sub, std::string_view s, int offset) {
  if (sub.empty() || offset < 1 || offset > static_cast<int>(s.size())) return 0;
  size_t p = s.find(sub, static_cast<size_t>(offset - 1));
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int LastDelimiter(std::string_view delimiters, std::string_view s) {
  size_t p = s.find_last_of(delimiters);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string Copy(std::string_view s, int index, int count) {
  if (index < 1) index = 1;
  int len = static_cast<int>(s.size());
  if (index > len || count <= 0) return {};
  int avail = len - index + 1;
  if (count > avail) count = avail;
  return std::string(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

void Delete(std::string &s, int index, int count) {
  int len = static_cast<int>(s.size());
  if (index < 1 || index > len || count <= 0) return;
  int avail = len - index + 1;
  if (count > avail) count = avail;
  s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(std::string_view source, std::string &s, int index) {
  if (index < 1) index = 1;
  if (index > static_cast<int>(s.size())) {
    s.append(source);
    return;
  }
  s.insert(static_cast<size_t>(index - 1), source);
}

int Length(std::string_view s) { return static_cast<int>(s.size()); }

std::string StringOfChar(char c, int count) { return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string(); }

std::string DupeString(std::string_view s, int count) {
  std::string r;
  for (int i = 0; i < count; ++i) r.append(s);
  return r;
}

std::string LeftStr(std::string_view s, int count) { return Copy(s, 1, count); }

std::string RightStr(std::string_view s, int count) {
  if (count <= 0) return {};
  if (count >= static_cast<int>(s.size())) return std::string(s);
  return std::string(s.substr(s.size() - static_cast<size_t>(count)));
}

std::string MidStr(std::string_view s, int start, int count) { return Copy(s, start, count); }

std::string ReverseString(std::string_view s) { return std::string(s.rbegin(), s.rend()); }

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char &c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char &c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

namespace {

// Case mapping of the letters of the Windows Western code page in UTF-8. Every pair has the
// same byte length, so positions found in a mapped text hold in the original too.
void MapAnsiCase(std::string &r, bool upper) {
  for (size_t i = 0; i < r.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(r[i]);
    if (c < 0x80) {
      if (upper && c >= 'a' && c <= 'z') r[i] = static_cast<char>(c - 32);
      if (!upper && c >= 'A' && c <= 'Z') r[i] = static_cast<char>(c + 32);
      continue;
    }
    if (i + 1 >= r.size()) break;
    unsigned char d = static_cast<unsigned char>(r[i + 1]);
    if (c == 0xC3) {
      if (upper) {
        if (d >= 0xA0 && d <= 0xBE && d != 0xB7) r[i + 1] = static_cast<char>(d - 0x20);
        else if (d == 0xBF) { r[i] = static_cast<char>(0xC5); r[i + 1] = static_cast<char>(0xB8); }
      } else if (d >= 0x80 && d <= 0x9E && d != 0x97) {
        r[i + 1] = static_cast<char>(d + 0x20);
      }
    } else if (c == 0xC5) {
      // œ/Œ, š/Š, ž/Ž, ÿ/Ÿ
      if (upper) {
        if (d == 0x93 || d == 0xA1 || d == 0xBE) r[i + 1] = static_cast<char>(d - 1);
      } else {
        if (d == 0x92 || d == 0xA0 || d == 0xBD) r[i + 1] = static_cast<char>(d + 1);
        else if (d == 0xB8) { r[i] = static_cast<char>(0xC3); r[i + 1] = static_cast<char>(0xBF); }
      }
    }
    // skip continuation bytes of this character
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    i += len - 1;
  }
}

// The base letter of an accented Latin letter (lower case), for sorting the way users expect:
// "é" beside "e", not after "z".
std::string FoldForSort(std::string_view s, std::string *accents) {
  std::string r;
  r.reserve(s.size());
  static const char *const baseC3 = // for 0xC380..0xC3BF, lower-cased base letter or 0
      "aaaaaaaceeeeiiiidnooooo\0ouuuuyts"
      "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      char l = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : static_cast<char>(c);
      r.push_back(l);
      if (accents) accents->push_back(0);
      continue;
    }
    if (c == 0xC3 && i + 1 < s.size()) {
      unsigned char d = static_cast<unsigned char>(s[i + 1]);
      if (d >= 0x80 && d <= 0xBF && baseC3[d - 0x80] != 0) {
        r.push_back(baseC3[d - 0x80]);
        if (d == 0x9F) r.push_back('s'); // sharp s sorts as "ss"
        if (accents) accents->push_back(static_cast<char>(d | 0x20));
        ++i;
        continue;
      }
    }
    r.push_back(static_cast<char>(c));
    if (accents) accents->push_back(0);
  }
  return r;
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

} // namespace

std::string AnsiUpperCase(std::string_view s) {
  std::string r(s);
  MapAnsiCase(r, true);
  return r;
}

std::string AnsiLowerCase(std::string_view s) {
  std::string r(s);
  MapAnsiCase(r, false);
  return r;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(0, e));
}

int CompareStr(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    if (d != 0) return d;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

int CompareText(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return static_cast<int>(x) - static_cast<int>(y);
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }
bool SameStr(std::string_view a, std::string_view b) { return a == b; }

int AnsiCompareText(std::string_view a, std::string_view b) {
  std::string accA, accB;
  std::string fa = FoldForSort(a, &accA), fb = FoldForSort(b, &accB);
  int c = CompareStr(fa, fb);
  if (c != 0) return Sign(c);
  return Sign(CompareStr(accA, accB));
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
  int c = AnsiCompareText(a, b);
  if (c != 0) return c;
  // Same letters: lower case sorts before upper case, as the platform's word sort has it.
  std::string la = AnsiLowerCase(a), lb = AnsiLowerCase(b);
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    bool aLower = a[i] == la[i], bLower = b[i] == lb[i];
    if (aLower != bLower) return aLower ? -1 : 1;
    return Sign(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]));
  }
  return Sign(static_cast<int>(a.size()) - static_cast<int>(b.size()));
}

bool StartsText(std::string_view sub, std::string_view s) {
  return sub.size() <= s.size() && SameText(AnsiUpperCase(s.substr(0, sub.size())), AnsiUpperCase(sub));
}
bool EndsText(std::string_view sub, std::string_view s) {
  return sub.size() <= s.size() && SameText(AnsiUpperCase(s.substr(s.size() - sub.size())), AnsiUpperCase(sub));
}
bool StartsStr(std::string_view sub, std::string_view s) { return s.substr(0, sub.size()) == sub; }
bool EndsStr(std::string_view sub, std::string_view s) {
  return sub.size() <= s.size() && s.substr(s.size() - sub.size()) == sub;
}
bool ContainsText(std::string_view s, std::string_view sub) {
  return AnsiUpperCase(s).find(AnsiUpperCase(sub)) != std::string::npos;
}
bool ContainsStr(std::string_view s, std::string_view sub) { return s.find(sub) != std::string_view::npos; }

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern, int flags) {
  if (oldPattern.empty()) return std::string(s);
  std::string searchIn, pattern;
  if (flags & rfIgnoreCase) {
    searchIn = AnsiUpperCase(s);
    pattern = AnsiUpperCase(oldPattern);
  } else {
    searchIn = std::string(s);
    pattern = std::string(oldPattern);
  }
  std::string r;
  size_t pos = 0;
  while (true) {
    size_t f = searchIn.find(pattern, pos);
    if (f == std::string::npos) break;
    r.append(s.substr(pos, f - pos));
    r.append(newPattern);
    pos = f + pattern.size();
    if (!(flags & rfReplaceAll)) break;
  }
  r.append(s.substr(pos));
  return r;
}

std::string QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

std::string AnsiQuotedStr(std::string_view s, char quote) {
  std::string r;
  r.reserve(s.size() + 2);
  r.push_back(quote);
  for (char c : s) {
    r.push_back(c);
    if (c == quote) r.push_back(quote);
  }
  r.push_back(quote);
  return r;
}

std::string AnsiDequotedStr(std::string_view s, char quote) {
  if (s.empty() || s[0] != quote) return std::string(s);
  std::string r;
  size_t i = 1;
  bool closed = false;
  while (i < s.size()) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        r.push_back(quote);
        i += 2;
        continue;
      }
      closed = true;
      ++i;
      break;
    }
    r.push_back(s[i++]);
  }
  // Text after the closing quote or a missing closing quote: not a quoted string after all.
  if (!closed || i != s.size()) return std::string(s);
  return r;
}

bool IsDelimiter(std::string_view delimiters, std::string_view s, int index) {
  if (index < 1 || index > static_cast<int>(s.size())) return false;
  return delimiters.find(s[static_cast<size_t>(index - 1)]) != std::string_view::npos;
}

std::string AdjustLineBreaks(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\r') {
      r += "\r\n";
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      r += "\r\n";
    } else {
      r.push_back(c);
    }
  }
  return r;
}

std::vector<std::string> SplitString(std::string_view s, std::string_view delimiters) {
  std::vector<std::string> r;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || delimiters.find(s[i]) != std::string_view::npos) {
      r.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return r;
}

// ---------------------------------------------------------------- integers

std::string IntToStr(int64_t value) { return std::to_string(value); }

std::string IntToHex(int64_t value, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(value));
  std::string r(buf);
  if (static_cast<int>(r.size()) < digits) r.insert(0, static_cast<size_t>(digits) - r.size(), '0');
  return r;
}

namespace {

// The platform's Val: leading blanks, a sign, decimal digits or "$"/"0x" hexadecimal; nothing after.
bool ParseInt64(std::string_view s, int64_t &out) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t v = 0;
  const uint64_t limit = neg ? (uint64_t(1) << 63) : (base == 16 ? UINT64_MAX : (uint64_t(1) << 63) - 1);
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    if (v > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  out = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}

} // namespace

bool TryStrToInt64(std::string_view s, int64_t &value) { return ParseInt64(s, value); }

bool TryStrToInt(std::string_view s, int &value) {
  int64_t v;
  if (!ParseInt64(s, v)) return false;
  // Hexadecimal texts may spell a negative 32-bit number ("$FFFFFFFF" is -1), as the platform allows.
  bool hex = s.find('$') != std::string_view::npos || s.find('x') != std::string_view::npos ||
             s.find('X') != std::string_view::npos;
  if (hex && v > INT32_MAX && v <= static_cast<int64_t>(UINT32_MAX)) v = static_cast<int32_t>(static_cast<uint32_t>(v));
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

int StrToInt(std::string_view s) {
  int v;
  if (!TryStrToInt(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return v;
}

int StrToIntDef(std::string_view s, int def) {
  int v;
  return TryStrToInt(s, v) ? v : def;
}

int64_t StrToInt64(std::string_view s) {
  int64_t v;
  if (!ParseInt64(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return v;
}

int64_t StrToInt64Def(std::string_view s, int64_t def) {
  int64_t v;
  return ParseInt64(s, v) ? v : def;
}

namespace {
bool TryStrToBoolImpl(std::string_view s, bool &b) {
  if (SameText(s, "True")) { b = true; return true; }
  if (SameText(s, "False")) { b = false; return true; }
  double d;
  std::string t(s);
  if (TryStrToFloat(t, d)) { b = d != 0; return true; }
  return false;
}
} // namespace

bool StrToBool(std::string_view s) {
  bool b;
  if (!TryStrToBoolImpl(s, b)) throw EConvertError("'" + std::string(s) + "' is not a valid boolean value");
  return b;
}

bool StrToBoolDef(std::string_view s, bool def) {
  bool b;
  return TryStrToBoolImpl(s, b) ? b : def;
}

std::string BoolToStr(bool b, bool useBoolStrs) {
  if (useBoolStrs) return b ? "True" : "False";
  return b ? "-1" : "0";
}

// ---------------------------------------------------------------- decimal digits

namespace tl {

TDecimal ToDecimal(double v, int precision) {
  TDecimal d;
  if (std::isnan(v)) { d.Special = "NAN"; return d; }
  if (std::isinf(v)) { d.Special = v < 0 ? "-INF" : "INF"; d.Negative = v < 0; return d; }
  d.Negative = std::signbit(v);
  if (v == 0) { d.Negative = false; return d; }
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
  // "d.ddde+XX"
  std::string digits;
  const char *p = buf;
  while (*p && *p != 'e') {
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
    ++p;
  }
  int e = (*p == 'e') ? std::atoi(p + 1) : 0;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  d.Digits = digits;
  d.Exponent = e + 1;
  if (d.Digits.empty()) d.Negative = false;
  return d;
}

void RoundDecimal(TDecimal &d, int keep) {
  if (!d.Special.empty() || d.Digits.empty()) return;
  if (keep < 0) {
    d.Digits.clear();
    d.Negative = false;
    return;
  }
  if (keep >= static_cast<int>(d.Digits.size())) return;
  bool up = d.Digits[static_cast<size_t>(keep)] >= '5';
  d.Digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') {
      d.Digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      d.Digits.insert(d.Digits.begin(), '1');
      d.Exponent += 1;
    } else {
      d.Digits[static_cast<size_t>(i)] = static_cast<char>(d.Digits[static_cast<size_t>(i)] + 1);
    }
  }
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  if (d.Digits.empty()) d.Negative = false;
}

void RoundDecimalPlaces(TDecimal &d, int decimals) {
  if (d.Digits.empty()) return;
  RoundDecimal(d, d.Exponent + decimals);
}

std::string GroupThousands(const std::string &intDigits, char sep) {
  if (sep == 0) return intDigits;
  std::string r;
  int n = static_cast<int>(intDigits.size());
  for (int i = 0; i < n; ++i) {
    r.push_back(intDigits[static_cast<size_t>(i)]);
    int rest = n - 1 - i;
    if (rest > 0 && rest % 3 == 0) r.push_back(sep);
  }
  return r;
}

std::string FixedText(double value, int decimals, bool thousands, const TFormatSettings &fs) {
  TDecimal d = ToDecimal(value, 15);
  if (!d.Special.empty()) return d.Special;
  RoundDecimalPlaces(d, decimals);
  std::string intDigits, frac;
  for (int i = 0; i < d.Exponent; ++i)
    intDigits.push_back(i < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(i)] : '0');
  if (intDigits.empty()) intDigits = "0";
  for (int i = 0; i < decimals; ++i) {
    int idx = d.Exponent + i;
    frac.push_back(idx >= 0 && idx < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(idx)] : '0');
  }
  std::string r = d.Negative ? "-" : "";
  r += thousands ? GroupThousands(intDigits, fs.ThousandSeparator) : intDigits;
  if (decimals > 0) {
    r.push_back(fs.DecimalSeparator);
    r += frac;
  }
  return r;
}

std::string ApplyCurrencyFormat(const std::string &absText, bool negative, const TFormatSettings &fs) {
  const std::string &c = fs.CurrencyString;
  const std::string &n = absText;
  if (!negative) {
    switch (fs.CurrencyFormat) {
    case 0: return c + n;
    case 1: return n + c;
    case 2: return c + " " + n;
    default: return n + " " + c;
    }
  }
  switch (fs.NegCurrFormat) {
  case 0: return "(" + c + n + ")";
  case 1: return "-" + c + n;
  case 2: return c + "-" + n;
  case 3: return c + n + "-";
  case 4: return "(" + n + c + ")";
  case 5: return "-" + n + c;
  case 6: return n + "-" + c;
  case 7: return n + c + "-";
  case 8: return "-" + n + " " + c;
  case 9: return "-" + c + " " + n;
  case 10: return n + " " + c + "-";
  case 11: return c + " " + n + "-";
  case 12: return c + " -" + n;
  case 13: return n + "- " + c;
  case 14: return "(" + c + " " + n + ")";
  default: return "(" + n + " " + c + ")";
  }
}

} // namespace tl

// ---------------------------------------------------------------- floats

namespace {

std::string ExponentText(int e, int minDigits, bool plusSign) {
  std::string r;
  if (e < 0) r.push_back('-');
  else if (plusSign) r.push_back('+');
  std::string digits = std::to_string(std::abs(e));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
  return r + digits;
}

std::string GeneralText(double value, int precision, int expDigits, const TFormatSettings &fs) {
  if (precision < 1 || precision > 15) precision = 15;
  tl::TDecimal d = tl::ToDecimal(value, 15);
  tl::RoundDecimal(d, precision);
  if (!d.Special.empty()) return d.Special;
  if (d.Digits.empty()) return "0";
  std::string r = d.Negative ? "-" : "";
  if (d.Exponent > precision || d.Exponent < -3) {
    r.push_back(d.Digits[0]);
    if (d.Digits.size() > 1) {
      r.push_back(fs.DecimalSeparator);
      r += d.Digits.substr(1);
    }
    r += "E" + ExponentText(d.Exponent - 1, expDigits, false);
    return r;
  }
  if (d.Exponent <= 0) {
    r += "0";
    r.push_back(fs.DecimalSeparator);
    r += std::string(static_cast<size_t>(-d.Exponent), '0') + d.Digits;
    return r;
  }
  std::string intPart, frac;
  for (int i = 0; i < d.Exponent; ++i)
    intPart.push_back(i < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(i)] : '0');
  if (static_cast<int>(d.Digits.size()) > d.Exponent) frac = d.Digits.substr(static_cast<size_t>(d.Exponent));
  r += intPart;
  if (!frac.empty()) {
    r.push_back(fs.DecimalSeparator);
    r += frac;
  }
  return r;
}

std::string ExponentFloatText(double value, int precision, int expDigits, const TFormatSettings &fs) {
  if (precision < 1 || precision > 18) precision = 15;
  tl::TDecimal d = tl::ToDecimal(value, std::max(15, std::min(precision, 17)));
  tl::RoundDecimal(d, precision);
  if (!d.Special.empty()) return d.Special;
  std::string digits = d.Digits;
  int e = digits.empty() ? 0 : d.Exponent - 1;
  digits.resize(static_cast<size_t>(precision), '0');
  std::string r = d.Negative ? "-" : "";
  r.push_back(digits[0]);
  if (precision > 1) {
    r.push_back(fs.DecimalSeparator);
    r += digits.substr(1);
  }
  r += "E" + ExponentText(e, expDigits, true);
  return r;
}

} // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings &fs) {
  switch (format) {
  case ffGeneral: return GeneralText(value, precision, 0, fs);
  case ffExponent: return ExponentFloatText(value, precision, digits, fs);
  case ffFixed:
  case ffNumber: {
    // More integer digits than the precision holds: scientific, as the platform shows them.
    tl::TDecimal d = tl::ToDecimal(value, 15);
    if (d.Special.empty() && d.Exponent > std::clamp(precision, 1, 18)) return GeneralText(value, precision, 0, fs);
    return tl::FixedText(value, std::clamp(digits, 0, 18), format == ffNumber, fs);
  }
  case ffCurrency: {
    if (std::isnan(value) || std::isinf(value)) return GeneralText(value, precision, 0, fs);
    std::string t = tl::FixedText(std::fabs(value), std::clamp(digits, 0, 18), true, fs);
    tl::TDecimal d = tl::ToDecimal(value, 15);
    tl::RoundDecimalPlaces(d, std::clamp(digits, 0, 18));
    return tl::ApplyCurrencyFormat(t, d.Negative, fs);
  }
  }
  return GeneralText(value, precision, 0, fs);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings);
}

std::string FloatToStr(double value) { return FloatToStr(value, FormatSettings); }
std::string FloatToStr(double value, const TFormatSettings &fs) { return GeneralText(value, 15, 0, fs); }

bool TryStrToFloat(std::string_view s, double &value, const TFormatSettings &fs) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  std::string c;
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') c.push_back(t[i++]);
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    char ch = t[i];
    if (ch >= '0' && ch <= '9') {
      c.push_back(ch);
      digits = true;
    } else if (ch == fs.DecimalSeparator && !point) {
      c.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    c.push_back('e');
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) c.push_back(t[i++]);
    bool expDigits = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      c.push_back(t[i]);
      expDigits = true;
    }
    if (!expDigits) return false;
  }
  if (i != t.size()) return false;
  errno = 0;
  char *end = nullptr;
  double v = std::strtod(c.c_str(), &end);
  if (end != c.c_str() + c.size() || std::isinf(v)) return false;
  value = v;
  return true;
}

bool TryStrToFloat(std::string_view s, double &value) { return TryStrToFloat(s, value, FormatSettings); }

double StrToFloat(std::string_view s, const TFormatSettings &fs) {
  double v;
  if (!TryStrToFloat(s, v, fs)) throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
  return v;
}

double StrToFloat(std::string_view s) { return StrToFloat(s, FormatSettings); }

double StrToFloatDef(std::string_view s, double def) {
  double v;
  return TryStrToFloat(s, v) ? v : def;
}

// ---------------------------------------------------------------- FormatFloat

namespace {

std::vector<std::string> SplitMaskSections(std::string_view mask) {
  std::vector<std::string> r(1);
  char quote = 0;
  for (char c : mask) {
    if (quote) {
      if (c == quote) quote = 0;
      r.back().push_back(c);
    } else if (c == '"' || c == '\'') {
      quote = c;
      r.back().push_back(c);
    } else if (c == ';') {
      if (r.size() == 3) break;
      r.emplace_back();
    } else {
      r.back().push_back(c);
    }
  }
  return r;
}

struct MaskInfo {
  int IntPlaces = 0;      // placeholders before the point
  int IntZeroFrom = -1;   // index of the first '0' among them
  int FracPlaces = 0;     // placeholders after the point
  int FracZeros = 0;      // placeholders after the point up to and including the last '0'
  bool HasPoint = false;
  bool Thousands = false;
  bool Scientific = false;
  bool ExpPlus = false;
  int ExpDigits = 0;
};

MaskInfo AnalyseMask(const std::string &m) {
  MaskInfo info;
  char quote = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    char c = m[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (info.Scientific) continue;
    if (c == '0' || c == '#') {
      if (info.HasPoint) {
        ++info.FracPlaces;
        if (c == '0') info.FracZeros = info.FracPlaces;
      } else {
        if (c == '0' && info.IntZeroFrom < 0) info.IntZeroFrom = info.IntPlaces;
        ++info.IntPlaces;
      }
    } else if (c == '.') {
      info.HasPoint = true;
    } else if (c == ',') {
      if (!info.HasPoint) info.Thousands = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < m.size() && (m[i + 1] == '+' || m[i + 1] == '-')) {
      size_t j = i + 2;
      int n = 0;
      while (j < m.size() && m[j] == '0') { ++n; ++j; }
      if (n > 0) {
        info.Scientific = true;
        info.ExpPlus = m[i + 1] == '+';
        info.ExpDigits = n;
      }
    }
  }
  return info;
}

bool HasPlaceholder(const std::string &m) {
  char quote = 0;
  for (char c : m) {
    if (quote) { if (c == quote) quote = 0; continue; }
    if (c == '"' || c == '\'') { quote = c; continue; }
    if (c == '0' || c == '#') return true;
  }
  return false;
}

std::string RenderSection(const std::string &m, const MaskInfo &info, const tl::TDecimal &d, bool scientific,
                          int exponent, const TFormatSettings &fs) {
  // Integer digits and fraction digits after rounding.
  std::string intDigits, frac;
  for (int i = 0; i < d.Exponent; ++i)
    intDigits.push_back(i < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(i)] : '0');
  for (int i = 0; i < info.FracPlaces; ++i) {
    int idx = d.Exponent + i;
    frac.push_back(idx >= 0 && idx < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(idx)] : '0');
  }
  while (static_cast<int>(frac.size()) > info.FracZeros && frac.back() == '0') frac.pop_back();
  int minInt = info.IntZeroFrom < 0 ? 0 : info.IntPlaces - info.IntZeroFrom;
  if (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(0, static_cast<size_t>(minInt) - intDigits.size(), '0');
  int n = static_cast<int>(intDigits.size());
  int extra = n - info.IntPlaces; // digits beyond the placeholders go out at the first one

  std::string r;
  int intPlace = 0, fracPlace = 0;
  bool afterPoint = false;
  char quote = 0;
  auto emitDigit = [&](int j) {
    r.push_back(intDigits[static_cast<size_t>(j)]);
    int rest = n - 1 - j;
    if (info.Thousands && rest > 0 && rest % 3 == 0) r.push_back(fs.ThousandSeparator);
  };
  for (size_t i = 0; i < m.size(); ++i) {
    char c = m[i];
    if (quote) {
      if (c == quote) quote = 0;
      else r.push_back(c);
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (c == '0' || c == '#') {
      if (!afterPoint) {
        if (intPlace == 0)
          for (int j = 0; j < extra; ++j) emitDigit(j);
        int j = intPlace + extra;
        if (j >= 0 && j < n) emitDigit(j);
        ++intPlace;
      } else {
        if (fracPlace < static_cast<int>(frac.size())) r.push_back(frac[static_cast<size_t>(fracPlace)]);
        ++fracPlace;
      }
      continue;
    }
    if (c == '.') {
      if (!afterPoint) {
        afterPoint = true;
        if (info.IntPlaces == 0)
          for (int j = 0; j < n; ++j) emitDigit(j);
        if (!frac.empty()) r.push_back(fs.DecimalSeparator);
      }
      continue;
    }
    if (c == ',') continue;
    if (scientific && (c == 'E' || c == 'e') && i + 1 < m.size() && (m[i + 1] == '+' || m[i + 1] == '-')) {
      size_t j = i + 2;
      while (j < m.size() && m[j] == '0') ++j;
      if (j > i + 2) {
        r.push_back(c);
        r += ExponentText(exponent, info.ExpDigits, info.ExpPlus);
        i = j - 1;
        continue;
      }
    }
    r.push_back(c);
  }
  return r;
}

} // namespace

std::string FormatFloat(std::string_view mask, double value, const TFormatSettings &fs) {
  if (mask.empty() || std::isnan(value) || std::isinf(value)) return FloatToStr(value, fs);
  std::vector<std::string> sections = SplitMaskSections(mask);
  int section = 0;
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) section = 1;
  std::string m = sections[static_cast<size_t>(section)];
  // A mask section without placeholders is literal text ("nul").
  auto format = [&](const std::string &sec, bool &isZero, bool &negative) {
    MaskInfo info = AnalyseMask(sec);
    tl::TDecimal d = tl::ToDecimal(value, 15);
    int exponent = 0;
    if (info.Scientific) {
      int sig = std::max(1, info.IntPlaces) + info.FracPlaces;
      tl::RoundDecimal(d, sig);
      if (!d.Digits.empty()) {
        int intPlaces = std::max(1, info.IntPlaces);
        exponent = d.Exponent - intPlaces;
        d.Exponent = intPlaces;
      }
    } else {
      if (std::fabs(value) >= 1e18) return FloatToStr(value, fs);
      tl::RoundDecimalPlaces(d, info.FracPlaces);
    }
    isZero = d.Digits.empty();
    negative = d.Negative;
    if (!HasPlaceholder(sec)) {
      std::string lit;
      char quote = 0;
      for (char c : sec) {
        if (quote) { if (c == quote) quote = 0; else lit.push_back(c); continue; }
        if (c == '"' || c == '\'') { quote = c; continue; }
        lit.push_back(c);
      }
      return lit;
    }
    return RenderSection(sec, info, d, info.Scientific, exponent, fs);
  };
  bool isZero = false, negative = false;
  std::string r = format(m, isZero, negative);
  if (isZero && sections.size() >= 3 && !sections[2].empty()) {
    bool z, n;
    return format(sections[2], z, n);
  }
  if (negative && section == 0 && !isZero) r.insert(0, "-");
  return r;
}

std::string FormatFloat(std::string_view mask, double value) { return FormatFloat(mask, value, FormatSettings); }

// ---------------------------------------------------------------- Format

namespace {

// Widths and precisions count characters, not bytes, so fixed-width fields line up when the
// text later goes out in a one-byte code page.
size_t CharCount(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

size_t BytesOfChars(std::string_view s, size_t chars) {
  size_t i = 0, n = 0;
  while (i < s.size()) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == chars) break;
      ++n;
    }
    ++i;
  }
  return i;
}

[[noreturn]] void FormatError(std::string_view fmt) {
  throw EConvertError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
}

} // namespace

std::string Format(std::string_view fmt, const std::vector<TVarRec> &args, const TFormatSettings &fs) {
  std::string r;
  size_t argIndex = 0;
  size_t i = 0;
  auto nextArg = [&]() -> const TVarRec & {
    if (argIndex >= args.size()) FormatError(fmt);
    return args[argIndex++];
  };
  auto readNumber = [&](int &out) -> bool {
    if (i < fmt.size() && fmt[i] == '*') {
      const TVarRec &a = nextArg();
      if (a.VType() != TVarRec::vtInteger && a.VType() != TVarRec::vtInt64) FormatError(fmt);
      out = static_cast<int>(a.AsInt64());
      ++i;
      return true;
    }
    if (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
      int v = 0;
      while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
        v = v * 10 + (fmt[i] - '0');
        if (v > 100000) FormatError(fmt);
        ++i;
      }
      out = v;
      return true;
    }
    return false;
  };
  while (i < fmt.size()) {
    char c = fmt[i];
    if (c != '%') {
      r.push_back(c);
      ++i;
      continue;
    }
    ++i;
    if (i >= fmt.size()) FormatError(fmt);
    if (fmt[i] == '%') {
      r.push_back('%');
      ++i;
      continue;
    }
    // [index ":"] ["-"] [width] ["." prec] type
    int num = -1;
    bool haveNum = readNumber(num);
    if (haveNum && i < fmt.size() && fmt[i] == ':') {
      if (num < 0) FormatError(fmt);
      argIndex = static_cast<size_t>(num);
      ++i;
      haveNum = false;
      num = -1;
    }
    bool left = false;
    if (!haveNum && i < fmt.size() && fmt[i] == '-') {
      left = true;
      ++i;
    }
    int width = -1;
    bool haveWidth = haveNum;
    if (haveNum) width = num;
    else if (readNumber(num)) {
      width = num;
      haveWidth = true;
    }
    if (haveWidth && width < 0) {
      left = true;
      width = -width;
    }
    int prec = -1;
    if (i < fmt.size() && fmt[i] == '.') {
      ++i;
      if (!readNumber(prec)) prec = 0;
    }
    if (i >= fmt.size()) FormatError(fmt);
    char type = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i])));
    ++i;
    const TVarRec &a = nextArg();
    bool isInt = a.VType() == TVarRec::vtInteger || a.VType() == TVarRec::vtInt64;
    bool isFloat = a.VType() == TVarRec::vtExtended || a.VType() == TVarRec::vtCurrency;
    std::string text;
    switch (type) {
    case 'd':
    case 'u': {
      if (!isInt) FormatError(fmt);
      int64_t v = a.AsInt64();
      std::string digits;
      bool neg = false;
      if (type == 'u') {
        uint64_t u = a.VType() == TVarRec::vtInteger ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
        digits = std::to_string(u);
      } else {
        neg = v < 0;
        digits = std::to_string(v);
        if (neg) digits.erase(0, 1);
      }
      if (prec > 0 && static_cast<int>(digits.size()) < prec) digits.insert(0, static_cast<size_t>(prec) - digits.size(), '0');
      text = (neg ? "-" : "") + digits;
      break;
    }
    case 'x': {
      if (!isInt) FormatError(fmt);
      int64_t v = a.AsInt64();
      char buf[32];
      if (a.VType() == TVarRec::vtInteger) std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(v));
      else std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
      text = buf;
      if (prec > 0 && static_cast<int>(text.size()) < prec) text.insert(0, static_cast<size_t>(prec) - text.size(), '0');
      break;
    }
    case 'e':
    case 'f':
    case 'g':
    case 'n':
    case 'm': {
      // Integers are taken for floats too; code passes counts to "%.2f" often enough.
      if (!isFloat && !isInt) FormatError(fmt);
      double v = a.AsFloat();
      if (type == 'e') text = FloatToStrF(v, ffExponent, prec < 0 ? 15 : prec, 3, fs);
      else if (type == 'f') text = FloatToStrF(v, ffFixed, 18, prec < 0 ? 2 : prec, fs);
      else if (type == 'g') text = FloatToStrF(v, ffGeneral, prec < 0 ? 15 : prec, 3, fs);
      else if (type == 'n') text = FloatToStrF(v, ffNumber, 18, prec < 0 ? 2 : prec, fs);
      else text = FloatToStrF(v, ffCurrency, 18, prec < 0 ? fs.CurrencyDecimals : prec, fs);
      break;
    }
    case 's': {
      if (a.VType() != TVarRec::vtString && a.VType() != TVarRec::vtChar) FormatError(fmt);
      text = a.AsString();
      if (prec >= 0 && static_cast<int>(CharCount(text)) > prec) text.resize(BytesOfChars(text, static_cast<size_t>(prec)));
      break;
    }
    case 'p': {
      if (a.VType() != TVarRec::vtPointer) FormatError(fmt);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%0*llX", static_cast<int>(sizeof(void *) * 2),
                    static_cast<unsigned long long>(a.AsInt64()));
      text = buf;
      break;
    }
    default:
      FormatError(fmt);
    }
    if (width > 0 && static_cast<int>(CharCount(text)) < width) {
      size_t pad = static_cast<size_t>(width) - CharCount(text);
      if (left) text.append(pad, ' ');
      else text.insert(0, pad, ' ');
    }
    r += text;
  }
  return r;
}

std::string Format(std::string_view fmt, const std::vector<TVarRec> &args) { return Format(fmt, args, FormatSettings); }

// ---------------------------------------------------------------- misc

std::string GetEnvironmentVariable(std::string_view name) {
  const char *v = std::getenv(std::string(name).c_str());
  return v ? std::string(v) : std::string();
}

std::string SysErrorMessage(int errorCode) { return std::strerror(errorCode); }

int GetLastError() { return errno; }

void Sleep(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

uint32_t GetTickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string CreateGUIDString() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  uint64_t a = rng(), b = rng();
  // Version 4, variant 1, as random GUIDs are made.
  a = (a & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
  b = (b & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
  char buf[64];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
  return buf;
}
