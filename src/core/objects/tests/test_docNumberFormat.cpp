#include <gtest/gtest.h>

#include "core/objects/docNumberFormat.h"

namespace {
std::string Words(const char *language, int64_t n) {
  TdocNumberFormat f(language);
  std::string r;
  f.Converter().IntegerToText(r, n);
  return r;
}
std::string Amount(const char *language, double amount) {
  TdocNumberFormat f(language);
  return f.NumberToText(Currency(amount));
}
} // namespace

TEST(NumberToWords, IntegersPerLanguage) {
  struct Case {
    const char *language;
    int64_t n;
    const char *words;
  } cases[] = {
      {"en", 18, "eightteen"},
      {"en", 40, "fourty"},
      {"en", 21, "twenty one"},
      {"en", 100, "one hundred"},
      {"en", 115, "one hundred and fifteen"},
      {"en", 120, "one hundred and twenty"},
      {"en", 1234, "one thousand, two hundred and thirty four"},
      {"en", 1000000, "one million"},
      {"en", 1000001, "one million, one"},
      {"en", -3, "minus three"},
      {"en", 0, "zero"},
      {"en", 999999999999LL,
       "nine hundred and ninety nine billion, nine hundred and ninety nine million, nine hundred and ninety nine "
       "thousand, nine hundred and ninety nine"},
      {"nl", 21, "eenentwintig"},
      {"nl", 22, "tweeentwintig"},
      {"nl", 30, "dertig"},
      {"nl", 100, "honderd"},
      {"nl", 221, "tweehonderd eenentwintig"},
      {"nl", 121, "honderd eenentwintig"},
      {"nl", 1000, "een duizend"},
      {"nl", 2500, "twee duizend vijfhonderd"},
      {"nl", 1000000, "een miljoen"},
      {"nl", -15, "min vijftien"},
      {"fr", 80, "quatre-vingt"},
      {"fr", 81, "quatre-vingt-un"},
      {"fr", 91, "quatre-vingt-onze"},
      {"fr", 99, "quatre-vingt-dix-neuf"},
      {"fr", 71, "soixante et onze"},
      {"fr", 70, "soixante-dix"},
      {"fr", 72, "soixante-douze"},
      {"fr", 21, "vingt-et-un"},
      {"fr", 61, "soixante-et-un"},
      {"fr", 22, "vingt-deux"},
      {"fr", 200, "deux cents"},
      {"fr", 203, "deux cents trois"},
      {"fr", 103, "cent trois"},
      {"fr", 180, "cent quatre-vingt"},
      {"fr", 1000, "mille"},
      {"fr", 1500, "mille cinq cents"},
      {"fr", 2000, "deux mille"},
      {"fr", 1000000, "million"},
      {"fr", 2000000, "deux millions"},
      {"fr", 0, "z\xC3\xA9ro"},
  };
  for (auto &c : cases) EXPECT_EQ(Words(c.language, c.n), c.words) << c.language << " " << c.n;
}

TEST(NumberToWords, AmountsWithCurrencyWords) {
  struct Case {
    const char *language;
    double amount;
    const char *words;
  } cases[] = {
      {"en", 0.50, "fifty Pence"},
      {"en", 1.01, "one Pound and one Penny"},
      {"en", -3, "minus three Pounds"},
      {"en", 0, "zero Pound"},
      {"en", 2.005, "two Pounds"},        // half a cent rounds to the even cent
      {"en", 2.015, "two Pounds and two Pence"},
      {"en", 2.9951, "three Pounds"},     // a full hundred cents is carried
      {"nl", 12.50, "twaalf euro en vijftig cent"},
      {"nl", 1, "een euro"},
      {"nl", 0, "nul euro"},
      {"fr", 12.50, "douze euros et cinquante cents"},
      {"fr", 1.01, "un euro et un cent"},
      {"fr", 0.50, "z\xC3\xA9ro virgule cinquante cents"},
      {"fr", 0, "z\xC3\xA9ro euro"},
      {"FR", 1, "one Pound"},
  };
  for (auto &c : cases) EXPECT_EQ(Amount(c.language, c.amount), c.words) << c.language << " " << c.amount;
}

TEST(NumberToWords, LimitsAndFloats) {
  TdocNumberFormat f("en");
  std::string r;
  try {
    f.Converter().IntegerToText(r, 1000000000000LL);
    FAIL();
  } catch (const EIncorrectNumber &e) {
    EXPECT_STREQ(e.what(), "Can't express more than 999.999.999.999 in words");
  }
  EXPECT_THROW(f.NumberToText(Currency(static_cast<int64_t>(1000000000000LL))), EIncorrectNumber);
  f.Converter().FloatToText(2, r, 12.5);
  EXPECT_EQ(r, "twelve point fifty");
  f.Converter().FloatToText(2, r, 1.05);
  EXPECT_EQ(r, "one point five");
  f.Converter().FloatToText(2, r, -0.25);
  EXPECT_EQ(r, "minus zero point twenty five");
  f.SetLanguage("nl");
  f.Converter().FloatToText(1, r, 3.5);
  EXPECT_EQ(r, "drie komma vijf");
}
