#pragma once
// Fixed-point money: a 64-bit integer scaled by 10,000, exact in sums.

#include <cmath>
#include <cstdint>
#include <string>

class Currency {
public:
  static constexpr int64_t Scale = 10000;

  constexpr Currency() = default;
  constexpr Currency(int v) : FValue(static_cast<int64_t>(v) * Scale) {}
  constexpr Currency(long v) : FValue(static_cast<int64_t>(v) * Scale) {}
  constexpr Currency(long long v) : FValue(static_cast<int64_t>(v) * Scale) {}
  Currency(double v) : FValue(RoundToScaled(v)) {}

  static constexpr Currency FromScaled(int64_t scaled) {
    Currency c;
    c.FValue = scaled;
    return c;
  }
  constexpr int64_t Scaled() const { return FValue; }
  double ToDouble() const { return static_cast<double>(FValue) / Scale; }
  explicit operator double() const { return ToDouble(); }

  constexpr Currency operator-() const { return FromScaled(-FValue); }
  constexpr Currency operator+(Currency o) const { return FromScaled(FValue + o.FValue); }
  constexpr Currency operator-(Currency o) const { return FromScaled(FValue - o.FValue); }
  // Products and quotients are exact to the fourth decimal, rounded half to even.
  Currency operator*(Currency o) const { return FromScaled(DivRound(static_cast<__int128>(FValue) * o.FValue, Scale)); }
  Currency operator*(double f) const { return Currency(ToDouble() * f); }
  Currency operator*(int f) const { return FromScaled(FValue * f); }
  Currency operator/(Currency o) const;
  Currency operator/(double f) const { return Currency(ToDouble() / f); }
  Currency &operator+=(Currency o) { FValue += o.FValue; return *this; }
  Currency &operator-=(Currency o) { FValue -= o.FValue; return *this; }
  constexpr auto operator<=>(const Currency &) const = default;

  Currency &operator*=(Currency o) { return *this = *this * o; }
  Currency &operator/=(Currency o) { return *this = *this / o; }

private:
  static int64_t DivRound(__int128 num, __int128 den) {
    __int128 q = num / den, r = num % den;
    __int128 twice = (r < 0 ? -r : r) * 2, d = den < 0 ? -den : den;
    bool neg = (num < 0) != (den < 0);
    if (twice > d || (twice == d && (q % 2 != 0))) q += neg ? -1 : 1;
    return static_cast<int64_t>(q);
  }
  // Banker's rounding at the fourth decimal, as the platform converts floats; the float is
  // first taken to its 15 significant decimal digits, so 0.00015 is the half it was typed as.
  // Beyond the range raises EOverflow.
  static int64_t RoundToScaled(double v);
  int64_t FValue = 0;
};

struct TFormatSettings;
enum TFloatFormat : int;

// Texts use FormatSettings unless settings are given; "1234,5" in the Dutch settings.
std::string CurrToStr(Currency c);
std::string CurrToStr(Currency c, const TFormatSettings &fs);
std::string CurrToStrF(Currency c, int decimals); // fixed, no thousands separators
std::string CurrToStrF(Currency c, TFloatFormat format, int decimals);
std::string CurrToStrF(Currency c, TFloatFormat format, int decimals, const TFormatSettings &fs);
// Exact decimal parsing, rounded half away from zero at the fourth decimal;
// EConvertError "'%s' is not a valid floating point value".
Currency StrToCurr(const std::string &s);
Currency StrToCurr(const std::string &s, const TFormatSettings &fs);
bool TryStrToCurr(const std::string &s, Currency &c);
bool TryStrToCurr(const std::string &s, Currency &c, const TFormatSettings &fs);
