#include "platform/rtl/Currency.h"

#include <cmath>
#include <cstdlib>

#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Digits of a scaled amount, exact: the integer part and the four decimals.
void SplitScaled(int64_t scaled, bool &negative, std::string &intPart, std::string &frac) {
  negative = scaled < 0;
  uint64_t a = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  intPart = std::to_string(a / Currency::Scale);
  std::string f = std::to_string(a % Currency::Scale);
  frac = std::string(4 - f.size(), '0') + f;
}

// Rounds a scaled amount to `decimals` places, half away from zero.
int64_t RoundScaled(int64_t scaled, int decimals) {
  if (decimals >= 4) return scaled;
  int64_t unit = 1;
  for (int i = decimals; i < 4; ++i) unit *= 10;
  int64_t q = scaled / unit, r = scaled % unit;
  if (2 * (r < 0 ? -r : r) >= unit) q += scaled < 0 ? -1 : 1;
  return q * unit;
}

} // namespace

std::string CurrToStr(Currency c, const TFormatSettings &fs) {
  bool neg;
  std::string i, f;
  SplitScaled(c.Scaled(), neg, i, f);
  while (!f.empty() && f.back() == '0') f.pop_back();
  std::string r = neg ? "-" : "";
  r += i;
  if (!f.empty()) {
    r.push_back(fs.DecimalSeparator);
    r += f;
  }
  return r;
}

std::string CurrToStr(Currency c) { return CurrToStr(c, FormatSettings); }

std::string CurrToStrF(Currency c, TFloatFormat format, int decimals, const TFormatSettings &fs) {
  if (decimals < 0) decimals = 0;
  if (format == ffGeneral) return CurrToStr(c, fs);
  if (format == ffExponent) return FloatToStrF(c.ToDouble(), ffExponent, 15, decimals, fs);
  int64_t rounded = RoundScaled(c.Scaled(), decimals);
  bool neg;
  std::string i, f;
  SplitScaled(rounded, neg, i, f);
  f.resize(static_cast<size_t>(decimals), '0');
  std::string body = (format == ffFixed) ? i : tl::GroupThousands(i, fs.ThousandSeparator);
  if (decimals > 0) {
    body.push_back(fs.DecimalSeparator);
    body += f;
  }
  if (format == ffCurrency) return tl::ApplyCurrencyFormat(body, neg, fs);
  return neg ? "-" + body : body;
}

std::string CurrToStrF(Currency c, int decimals) { return CurrToStrF(c, ffFixed, decimals, FormatSettings); }
std::string CurrToStrF(Currency c, TFloatFormat format, int decimals) {
  return CurrToStrF(c, format, decimals, FormatSettings);
}

bool TryStrToCurr(const std::string &s, Currency &c, const TFormatSettings &fs) {
  std::string t = Trim(s);
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  // Digits are gathered exactly; an exponent goes through the float route.
  if (t.find_first_of("eE") != std::string::npos) {
    double d;
    if (!TryStrToFloat(t, d, fs) || d > 922337203685477.0 || d < -922337203685477.0) return false;
    c = Currency(d);
    return true;
  }
  __int128 v = 0;
  int decimals = 0;
  bool point = false, digits = false, roundUp = false;
  for (; i < t.size(); ++i) {
    char ch = t[i];
    if (ch >= '0' && ch <= '9') {
      digits = true;
      if (point && decimals >= 4) {
        if (decimals == 4 && ch >= '5') roundUp = true;
        ++decimals;
        continue;
      }
      v = v * 10 + (ch - '0');
      if (point) ++decimals;
      if (v > (__int128)INT64_MAX * 10) return false;
    } else if (ch == fs.DecimalSeparator && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  for (int k = decimals; k < 4; ++k) v *= 10;
  if (roundUp) v += 1;
  if (v > INT64_MAX) return false;
  int64_t scaled = static_cast<int64_t>(v);
  c = Currency::FromScaled(neg ? -scaled : scaled);
  return true;
}

bool TryStrToCurr(const std::string &s, Currency &c) { return TryStrToCurr(s, c, FormatSettings); }

Currency StrToCurr(const std::string &s, const TFormatSettings &fs) {
  Currency c;
  if (!TryStrToCurr(s, c, fs)) throw EConvertError("'" + s + "' is not a valid floating point value");
  return c;
}

Currency StrToCurr(const std::string &s) { return StrToCurr(s, FormatSettings); }

Currency Currency::operator/(Currency o) const {
  if (o.FValue == 0) throw EZeroDivide("Floating point division by zero");
  return FromScaled(DivRound(static_cast<__int128>(FValue) * Scale, o.FValue));
}

int64_t Currency::RoundToScaled(double v) {
  if (std::isnan(v) || !(std::fabs(v) < 922337203685477.5807)) throw EOverflow("Floating point overflow");
  tl::TDecimal d = tl::ToDecimal(v, 15);
  if (d.Digits.empty()) return 0;
  int keep = d.Exponent + 4;
  std::string whole, rest;
  if (keep <= 0) {
    rest = std::string(static_cast<size_t>(-keep), '0') + d.Digits;
  } else if (keep >= static_cast<int>(d.Digits.size())) {
    whole = d.Digits + std::string(static_cast<size_t>(keep) - d.Digits.size(), '0');
  } else {
    whole = d.Digits.substr(0, static_cast<size_t>(keep));
    rest = d.Digits.substr(static_cast<size_t>(keep));
  }
  uint64_t q = 0;
  for (char c : whole) q = q * 10 + static_cast<uint64_t>(c - '0');
  if (!rest.empty()) {
    bool overHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    bool half = rest[0] == '5' && !overHalf;
    if (overHalf || (half && (q % 2 == 1))) ++q;
  }
  int64_t r = static_cast<int64_t>(q);
  return d.Negative ? -r : r;
}
