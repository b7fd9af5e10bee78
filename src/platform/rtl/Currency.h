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
  constexpr Currency(int64_t v) : FValue(v * Scale) {}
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
  Currency operator*(Currency o) const { return Currency(ToDouble() * o.ToDouble()); }
  Currency operator*(double f) const { return Currency(ToDouble() * f); }
  Currency operator*(int f) const { return FromScaled(FValue * f); }
  Currency operator/(Currency o) const { return Currency(ToDouble() / o.ToDouble()); }
  Currency operator/(double f) const { return Currency(ToDouble() / f); }
  Currency &operator+=(Currency o) { FValue += o.FValue; return *this; }
  Currency &operator-=(Currency o) { FValue -= o.FValue; return *this; }
  constexpr auto operator<=>(const Currency &) const = default;

private:
  // Banker's rounding at the fourth decimal, as the platform converts floats.
  static int64_t RoundToScaled(double v) { return static_cast<int64_t>(std::nearbyint(v * Scale)); }
  int64_t FValue = 0;
};

std::string CurrToStr(Currency c);
std::string CurrToStrF(Currency c, int decimals);
Currency StrToCurr(const std::string &s);
bool TryStrToCurr(const std::string &s, Currency &c);
