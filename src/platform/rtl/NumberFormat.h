#pragma once
// Decimal digits of a double, as the number formatting routines of the runtime share them.
// Values are taken to 15 significant digits and then rounded half away from zero in decimal,
// so 2.675 shows as 2.68 the way a user reads it.

#include <string>

#include "platform/rtl/SysUtils.h"

namespace tl {

struct TDecimal {
  bool Negative = false;
  std::string Digits;   // significant digits without trailing zeros; empty for zero
  int Exponent = 0;     // value = 0.Digits * 10^Exponent
  std::string Special;  // "NAN", "INF", "-INF"
};

TDecimal ToDecimal(double v, int precision);
// Keeps `keep` significant digits, rounding half away from zero.
void RoundDecimal(TDecimal &d, int keep);
void RoundDecimalPlaces(TDecimal &d, int decimals);
std::string GroupThousands(const std::string &intDigits, char sep);
std::string FixedText(double value, int decimals, bool thousands, const TFormatSettings &fs);
// Places the currency string around an amount text as CurrencyFormat / NegCurrFormat say.
std::string ApplyCurrencyFormat(const std::string &absText, bool negative, const TFormatSettings &fs);

} // namespace tl
