#include <gtest/gtest.h>

#include "platform/rtl/Currency.h"
#include "platform/rtl/SysUtils.h"

TEST(CurrencyArithmetic, ExactSumsAndRoundedProducts) {
  Currency sum;
  for (int i = 0; i < 1000; ++i) sum += Currency(0.1);
  EXPECT_EQ(sum, Currency(100));
  EXPECT_EQ(Currency(0.00005).Scaled(), 0); // half to even at the fourth decimal
  EXPECT_EQ(Currency(0.00015).Scaled(), 2);
  EXPECT_EQ((Currency(1.5) * Currency(1.5)).Scaled(), 22500);
  EXPECT_EQ((Currency(10) / Currency(3)).Scaled(), 33333);
  EXPECT_EQ((Currency(-10) / Currency(3)).Scaled(), -33333);
  EXPECT_EQ((Currency(0.0001) * Currency(0.5)).Scaled(), 0);   // 0.00005 -> 0 (even)
  EXPECT_EQ((Currency(0.0003) * Currency(0.5)).Scaled(), 2);   // 0.00015 -> 0.0002
  EXPECT_THROW(Currency(1) / Currency(0), EZeroDivide);
  // Large amounts keep every cent through a product.
  Currency big = Currency::FromScaled(9000000000000000LL); // 900 billion
  EXPECT_EQ((big * Currency(1)).Scaled(), big.Scaled());
  EXPECT_LT(Currency(-1), Currency(0));
}

TEST(CurrencyText, BothSettings) {
  const TFormatSettings nl = TFormatSettings::Dutch(), en = TFormatSettings::English();
  EXPECT_EQ(CurrToStr(Currency(1234.5), nl), "1234,5");
  EXPECT_EQ(CurrToStr(Currency(1234.5), en), "1234.5");
  EXPECT_EQ(CurrToStr(Currency(-0.0001), nl), "-0,0001");
  EXPECT_EQ(CurrToStr(Currency(3), nl), "3");
  EXPECT_EQ(CurrToStrF(Currency(1234.565), ffNumber, 2, nl), "1.234,57");
  EXPECT_EQ(CurrToStrF(Currency(-1234.565), ffNumber, 2, en), "-1,234.57");
  EXPECT_EQ(CurrToStrF(Currency(-1234.5), ffCurrency, 2, nl), "\xE2\x82\xAC -1.234,50");
  EXPECT_EQ(CurrToStrF(Currency(2.5), ffFixed, 0, nl), "3");
  EXPECT_EQ(CurrToStrF(Currency::FromScaled(INT64_MAX), ffFixed, 4, en), "922337203685477.5807");
}

TEST(CurrencyText, ParseExactlyAndReject) {
  const TFormatSettings nl = TFormatSettings::Dutch(), en = TFormatSettings::English();
  EXPECT_EQ(StrToCurr("1234,5678", nl).Scaled(), 12345678);
  EXPECT_EQ(StrToCurr("1234.5678", en).Scaled(), 12345678);
  EXPECT_EQ(StrToCurr("0,00005", nl).Scaled(), 1); // half away from zero on reading
  EXPECT_EQ(StrToCurr("-0,00005", nl).Scaled(), -1);
  EXPECT_EQ(StrToCurr(" 12 ", nl).Scaled(), 120000);
  EXPECT_EQ(StrToCurr("922337203685477,5807", nl).Scaled(), INT64_MAX);
  Currency c;
  for (const char *bad : {"", "1.5", "abc", "1,2,3", "922337203685478"}) EXPECT_FALSE(TryStrToCurr(bad, c, nl)) << bad;
  try {
    StrToCurr("x", nl);
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "'x' is not a valid floating point value");
  }
}
