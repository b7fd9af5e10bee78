#include <gtest/gtest.h>

#include "platform/rtl/tests/RtlTestSupport.h"

#include <cmath>

#include "core/objects/AlgUtils.h"
#include "platform/rtl/SysUtils.h"

namespace {
// Restores the process-wide settings after a test that changes them.
using SettingsGuard = tl::test::FormatSettingsGuard;
} // namespace

TEST(RoundDecimals, HalfUpWithBiasAndSymmetric) {
  struct Case {
    int decimals;
    double value, expected;
  } cases[] = {
      {2, 2.345, 2.35},     {2, -2.345, -2.35},   {0, 0.499995, 1},   {0, 0.49998, 0},     {2, 0, 0},
      {0, -0.499995, -1},   {0, -0.49998, 0},     {2, 1.005, 1.01},   {2, -1.005, -1.01},  {0, 2.5, 3},
      {0, -2.5, -3},        {2, 1234.5649, 1234.56}, {2, 99.995, 100}, {3, 0.0005, 0.001}, {1, -0.05, -0.1},
      {2, 1e9 + 0.125, 1e9 + 0.13}, {-1, 125, 130},
  };
  for (auto &c : cases) {
    EXPECT_DOUBLE_EQ(RoundDecimals(c.decimals, c.value), c.expected) << c.decimals << " " << c.value;
    EXPECT_DOUBLE_EQ(RoundDecimals(c.value, c.decimals), c.expected) << "swapped " << c.value;
    // The same size whatever the sign.
    EXPECT_DOUBLE_EQ(RoundDecimals(c.decimals, -c.value), -c.expected) << c.value;
  }
}

TEST(RoundDecimals, ExtendedRoundsTheMagnitudeToNearest) {
  EXPECT_DOUBLE_EQ(static_cast<double>(RoundDecimalsExtended(2, 2.345L)), 2.35);
  EXPECT_DOUBLE_EQ(static_cast<double>(RoundDecimalsExtended(2, -2.345L)), -2.35);
  EXPECT_DOUBLE_EQ(static_cast<double>(RoundDecimalsExtended(0, 2.4L)), 2);
  EXPECT_TRUE(std::signbit(static_cast<double>(RoundDecimalsExtended(2, 0.0L))));
  EXPECT_FALSE(FloatsDiffer(1.0, 1.000009));
  EXPECT_TRUE(FloatsDiffer(1.0, 1.00001));
  EXPECT_TRUE(FloatsDiffer(1.00001, 1.0));
}

TEST(NumberTexts, SmallHelpers) {
  EXPECT_DOUBLE_EQ(MinutesToHourMinutes(125), 2.05);
  EXPECT_DOUBLE_EQ(MinutesToHourMinutes(90), 1.30);
  EXPECT_EQ(ZeroPad(42, 5), "00042");
  EXPECT_EQ(ZeroPad(123456, 3), "123456");
  EXPECT_EQ(DigitMask(3), "!999;0;0");
  char c = ',';
  EXPECT_TRUE(CommaToPoint(c));
  EXPECT_EQ(c, '.');
  EXPECT_FALSE(CommaToPoint(c));
  EXPECT_TRUE(PointToComma(c));
  EXPECT_EQ(c, ',');
}

TEST(RegionalSettings, SeparatorsSwitchForTheWholeProcess) {
  SettingsGuard guard;
  SetEnglishSeparators();
  EXPECT_EQ(FormatFloat("#,##0.0", 1234.5), "1,234.5");
  EXPECT_EQ(FloatToStr(0.5), "0.5");
  SetDutchSeparators();
  EXPECT_EQ(FormatFloat("#,##0.0", 1234.5), "1.234,5");
  SetSeparators(' ', '.');
  EXPECT_EQ(FormatSettings.ThousandSeparator, ' ');
  ClearCurrencyString();
  EXPECT_EQ(FormatSettings.CurrencyString, "");
}

TEST(RegionalSettings, LanguageNamesAndFormats) {
  SettingsGuard guard;
  SetRegionalSettings(5);
  EXPECT_EQ(FormatSettings.ShortDateFormat, "DD-MM-YYYY");
  EXPECT_EQ(FormatSettings.CurrencyString, "\xE2\x82\xAC ");
  EXPECT_EQ(FormatSettings.LongMonthNames[7], "Ao\xC3\xBBt");
  EXPECT_EQ(FormatSettings.ShortMonthNames[1], "F\xC3\xA9v");
  SetRegionalSettings(0);
  EXPECT_EQ(FormatSettings.ShortMonthNames[2], "Mrt");
  EXPECT_EQ(FormatSettings.LongMonthNames[0], "Januari");
  SetRegionalSettings(99); // unknown language: names stay
  EXPECT_EQ(FormatSettings.LongMonthNames[0], "Januari");
  SetRegionalSettings(10);
  EXPECT_EQ(FormatSettings.LongMonthNames[2], "Mar\xC3\xA7o");
  SetShortDayNames(5);
  EXPECT_EQ(FormatSettings.ShortDayNames[0], "Dim");
  SetShortDayNames(4); // no German day names: unchanged
  EXPECT_EQ(FormatSettings.ShortDayNames[6], "Sam");
  SetShortDayNames(0);
  EXPECT_EQ(FormatSettings.ShortDayNames[1], "Ma");
}
