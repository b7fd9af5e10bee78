#include <gtest/gtest.h>

#include "platform/rtl/tests/RtlTestSupport.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"

namespace {

// Restores the process-wide settings a test changed.
using SettingsGuard = tl::test::FormatSettingsGuard;

} // namespace

TEST(OneBasedStrings, PosCopyDeleteInsert) {
  EXPECT_EQ(Pos("lo", "hello"), 4);
  EXPECT_EQ(Pos("x", "hello"), 0);
  EXPECT_EQ(Pos("", "hello"), 0);
  EXPECT_EQ(PosEx("l", "hello", 4), 4);
  EXPECT_EQ(PosEx("l", "hello", 5), 0);
  EXPECT_EQ(PosEx("l", "hello", 0), 0);
  EXPECT_EQ(Copy("hello", 2, 3), "ell");
  EXPECT_EQ(Copy("hello", 0, 2), "he");   // index below 1 counts from 1
  EXPECT_EQ(Copy("hello", 4, 100), "lo"); // count past the end is clipped
  EXPECT_EQ(Copy("hello", 6, 1), "");
  EXPECT_EQ(Copy("hello", 2, -1), "");
  EXPECT_EQ(Copy("hello", 3), "llo");
  std::string s = "hello";
  Delete(s, 2, 2);
  EXPECT_EQ(s, "hlo");
  Delete(s, 0, 5);
  EXPECT_EQ(s, "hlo");
  Delete(s, 3, 10);
  EXPECT_EQ(s, "hl");
  Insert("XY", s, 2);
  EXPECT_EQ(s, "hXYl");
  Insert("!", s, 99);
  EXPECT_EQ(s, "hXYl!");
  Insert("<", s, -3);
  EXPECT_EQ(s, "<hXYl!");
  EXPECT_EQ(LastDelimiter("/.", "a/b.c/d"), 6);
  EXPECT_EQ(LastDelimiter(":", "abc"), 0);
  EXPECT_TRUE(IsDelimiter(",", "a,b", 2));
  EXPECT_FALSE(IsDelimiter(",", "a,b", 4));
  EXPECT_EQ(RightStr("abcdef", 2), "ef");
  EXPECT_EQ(RightStr("ab", 5), "ab");
  EXPECT_EQ(LeftStr("abcdef", 2), "ab");
  EXPECT_EQ(MidStr("abcdef", 3, 2), "cd");
  EXPECT_EQ(StringOfChar('-', 3), "---");
  EXPECT_EQ(StringOfChar('-', -1), "");
  EXPECT_EQ(DupeString("ab", 3), "ababab");
  EXPECT_EQ(ReverseString("abc"), "cba");
}

TEST(StringCase, AsciiAndAnsiMapping) {
  EXPECT_EQ(UpperCase("aBc \xC3\xA9"), "ABC \xC3\xA9"); // UpperCase leaves é alone
  EXPECT_EQ(AnsiUpperCase("\xC3\xA9t\xC3\xA9 \xC3\xBF \xC5\x93"), "\xC3\x89T\xC3\x89 \xC5\xB8 \xC5\x92");
  EXPECT_EQ(AnsiLowerCase("\xC3\x89T\xC3\x89 \xC5\xB8 \xC5\x92"), "\xC3\xA9t\xC3\xA9 \xC3\xBF \xC5\x93");
  EXPECT_EQ(AnsiUpperCase("stra\xC3\x9F" "e"), "STRA\xC3\x9F" "E"); // ß has no single upper letter
  EXPECT_EQ(LowerCase("ABC"), "abc");
}

TEST(StringCompare, CaseAndAccents) {
  EXPECT_LT(CompareStr("A", "a"), 0);
  EXPECT_EQ(CompareText("abc", "ABC"), 0);
  EXPECT_LT(CompareText("abc", "abd"), 0);
  EXPECT_GT(CompareText("abcd", "abc"), 0);
  EXPECT_TRUE(SameText("Hello", "hELLO"));
  EXPECT_FALSE(SameText("Hello", "Hell"));
  EXPECT_EQ(AnsiCompareText("\xC3\xA9" "cole", "\xC3\x89" "COLE"), 0);
  // Accented letters sort beside their base letter, not after z.
  EXPECT_LT(AnsiCompareText("\xC3\xA9" "cole", "fiets"), 0);
  EXPECT_GT(AnsiCompareText("\xC3\xA9" "cole", "ecole"), 0);
  EXPECT_LT(AnsiCompareStr("a", "A"), 0);
  EXPECT_LT(AnsiCompareStr("A", "b"), 0);
  EXPECT_TRUE(StartsText("HEL", "hello"));
  EXPECT_TRUE(EndsText("LO", "hello"));
  EXPECT_FALSE(StartsStr("HEL", "hello"));
  EXPECT_TRUE(ContainsText("Hello World", "o w"));
  EXPECT_FALSE(ContainsStr("Hello World", "o w"));
}

TEST(StringTrim, ControlCharactersAndSpaces) {
  EXPECT_EQ(Trim(" \t\r\n abc \x01"), "abc");
  EXPECT_EQ(TrimLeft("  a  "), "a  ");
  EXPECT_EQ(TrimRight("  a  "), "  a");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\xC3\xA9 "), "\xC3\xA9"); // UTF-8 bytes are not blanks
}

TEST(StringReplaceFlags, AllFirstAndIgnoreCase) {
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c");
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", 0), "a+b-c");
  EXPECT_EQ(StringReplace("Abc abc", "ABC", "x", rfReplaceAll | rfIgnoreCase), "x x");
  EXPECT_EQ(StringReplace("\xC3\x89t\xC3\xA9", "\xC3\xA9", "e", rfReplaceAll | rfIgnoreCase), "ete");
  EXPECT_EQ(StringReplace("aaa", "a", "aa", rfReplaceAll), "aaaaaa"); // no re-scan of the new text
  EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
}

TEST(StringQuoting, QuotedAndDequoted) {
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
  EXPECT_EQ(AnsiDequotedStr("'it''s'", '\''), "it's");
  EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
  EXPECT_EQ(AnsiDequotedStr("'open", '\''), "'open");
  EXPECT_EQ(AdjustLineBreaks("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
  std::vector<std::string> parts = SplitString("a;b,,c", ";,");
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(IntegerConversion, ParseAndErrors) {
  struct Case {
    const char *Text;
    bool Ok;
    int Value;
  } cases[] = {
      {"123", true, 123},        {"-45", true, -45},    {"+7", true, 7},          {"  12", true, 12},
      {"$FF", true, 255},        {"0x10", true, 16},    {"$FFFFFFFF", true, -1},  {"2147483647", true, 2147483647},
      {"2147483648", false, 0},  {"12 ", false, 0},     {"", false, 0},           {"1.5", false, 0},
      {"abc", false, 0},         {"-", false, 0},       {"-2147483648", true, INT32_MIN},
  };
  for (const Case &c : cases) {
    int v = -999;
    EXPECT_EQ(TryStrToInt(c.Text, v), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << c.Text;
    }
    EXPECT_EQ(StrToIntDef(c.Text, -999), c.Ok ? c.Value : -999) << c.Text;
  }
  try {
    StrToInt("12a");
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
  }
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
  EXPECT_EQ(IntToStr(-12345678901LL), "-12345678901");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(0x12345, 2), "12345");
}

TEST(BooleanConversion, TextsAndNumbers) {
  EXPECT_TRUE(StrToBool("true"));
  EXPECT_FALSE(StrToBool("FALSE"));
  EXPECT_TRUE(StrToBool("-1"));
  EXPECT_FALSE(StrToBool("0"));
  EXPECT_THROW(StrToBool("ja"), EConvertError);
  EXPECT_TRUE(StrToBoolDef("ja", true));
  EXPECT_EQ(BoolToStr(true), "-1");
  EXPECT_EQ(BoolToStr(false, true), "False");
}

TEST(FloatConversion, RoundTripBothSettings) {
  const TFormatSettings nl = TFormatSettings::Dutch(), en = TFormatSettings::English();
  struct Case {
    double Value;
    const char *Dutch;
    const char *English;
  } cases[] = {
      {1.5, "1,5", "1.5"},
      {-1234.25, "-1234,25", "-1234.25"},
      {0.1 + 0.2, "0,3", "0.3"},
      {100, "100", "100"},
      {0.0001, "0,0001", "0.0001"},
      {0.00001, "1E-5", "1E-5"},
      {1e15, "1E15", "1E15"},
      {123456789012345.0, "123456789012345", "123456789012345"},
      {1.0 / 3, "0,333333333333333", "0.333333333333333"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FloatToStr(c.Value, nl), c.Dutch);
    EXPECT_EQ(FloatToStr(c.Value, en), c.English);
    EXPECT_NEAR(StrToFloat(c.Dutch, nl), c.Value, std::fabs(c.Value) * 1e-14);
    EXPECT_NEAR(StrToFloat(c.English, en), c.Value, std::fabs(c.Value) * 1e-14);
  }
  EXPECT_EQ(FloatToStr(0.0), "0");
  EXPECT_EQ(FloatToStr(-0.0), "0");
}

TEST(FloatConversion, WrongSeparatorIsAnError) {
  const TFormatSettings nl = TFormatSettings::Dutch(), en = TFormatSettings::English();
  double d;
  EXPECT_FALSE(TryStrToFloat("1.5", d, nl));
  EXPECT_FALSE(TryStrToFloat("1,5", d, en));
  EXPECT_FALSE(TryStrToFloat("1.000,5", d, nl)); // thousands separators are not read
  EXPECT_FALSE(TryStrToFloat("", d, nl));
  EXPECT_FALSE(TryStrToFloat("1e", d, en));
  EXPECT_TRUE(TryStrToFloat(" 2,5E3 ", d, nl));
  EXPECT_DOUBLE_EQ(d, 2500);
  try {
    StrToFloat("abc", nl);
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  EXPECT_DOUBLE_EQ(StrToFloatDef("x", 4.5), 4.5);
}

TEST(FloatConversion, GlobalSettingsSwitch) {
  SettingsGuard guard;
  FormatSettings = TFormatSettings::Dutch();
  EXPECT_EQ(FloatToStr(2.5), "2,5");
  EXPECT_DOUBLE_EQ(StrToFloat("2,5"), 2.5);
  FormatSettings = TFormatSettings::English();
  EXPECT_EQ(FloatToStr(2.5), "2.5");
  EXPECT_DOUBLE_EQ(StrToFloat("2.5"), 2.5);
}

TEST(FloatToStrFFormats, FixedNumberCurrencyExponent) {
  const TFormatSettings nl = TFormatSettings::Dutch(), en = TFormatSettings::English();
  EXPECT_EQ(FloatToStrF(1234567.891, ffFixed, 15, 2, nl), "1234567,89");
  EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2, nl), "1.234.567,89");
  EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2, en), "1,234,567.89");
  EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, nl), "\xE2\x82\xAC -1.234,50");
  EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2, nl), "\xE2\x82\xAC 1.234,50");
  EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, en), "-\xE2\x82\xAC" "1,234.50");
  EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2, en), "1.235E+03");
  EXPECT_EQ(FloatToStrF(2.675, ffFixed, 15, 2, en), "2.68"); // decimal rounding, as users read it
  EXPECT_EQ(FloatToStrF(-0.004, ffFixed, 15, 2, en), "0.00"); // no negative zero
  EXPECT_EQ(FloatToStrF(999.996, ffNumber, 15, 2, en), "1,000.00");
  EXPECT_EQ(FloatToStrF(123456.0, ffFixed, 4, 2, en), "1.235E5");      // beyond the precision
  EXPECT_EQ(FloatToStrF(1e16, ffFixed, 18, 0, en), "10000000000000000"); // %f-style precision
}

TEST(FormatFloatMasks, SectionsDigitsAndQuotes) {
  const TFormatSettings nl = TFormatSettings::Dutch(), en = TFormatSettings::English();
  struct Case {
    const char *Mask;
    double Value;
    const char *Dutch;
    const char *English;
  } cases[] = {
      {"#,##0.00", 1234567.891, "1.234.567,89", "1,234,567.89"},
      {"#,##0.00", -1234.5, "-1.234,50", "-1,234.50"},
      {"#,##0.00", 0.5, "0,50", "0.50"},
      {"#,##0.00", 12, "12,00", "12.00"},
      {"0.###", 1.5, "1,5", "1.5"},
      {"0.###", 2, "2", "2"},
      {"0.###", 0.12345, "0,123", "0.123"},
      {"#.##", 0.5, ",5", ".5"},
      {"000", 7, "007", "007"},
      {"0", 1234.5, "1235", "1235"},
      {"#", 0, "", ""},
      {"0.00;(0.00);nul", -3.14159, "(3,14)", "(3.14)"},
      {"0.00;(0.00);nul", 0, "nul", "nul"},
      {"0.00;(0.00);nul", 0.001, "nul", "nul"}, // rounds to zero: the zero section
      {"0.00;;nul", -2, "-2,00", "-2.00"},      // empty negative section: first section with sign
      {"\"EUR \"0.00", 5, "EUR 5,00", "EUR 5.00"},
      {"0.00 'st'", 3, "3,00 st", "3.00 st"},
      {"0.00E+00", 12345, "1,23E+04", "1.23E+04"},
      {"0.0E-00", 0.00012, "1,2E-04", "1.2E-04"},
      {"0.0E-0", 1200, "1,2E3", "1.2E3"},
      {"#,##0", 1234567, "1.234.567", "1,234,567"},
      {"0000.0", -12.25, "-0012,3", "-0012.3"},
      {"", 1.5, "1,5", "1.5"},
      {"0.0#", 1.456, "1,46", "1.46"},
      {"0.0#", 1, "1,0", "1.0"},
      {"#,##0.##", 1000, "1.000", "1,000"},
      {"0.00", -0.001, "0,00", "0.00"}, // rounds to zero: no minus sign
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FormatFloat(c.Mask, c.Value, nl), c.Dutch) << c.Mask << " " << c.Value;
    EXPECT_EQ(FormatFloat(c.Mask, c.Value, en), c.English) << c.Mask << " " << c.Value;
  }
}

TEST(FormatDirectives, IntegersStringsAndWidths) {
  const TFormatSettings en = TFormatSettings::English();
  struct Case {
    const char *Fmt;
    std::vector<TVarRec> Args;
    const char *Expected;
  } cases[] = {
      {"%d items", {42}, "42 items"},
      {"%5d|", {42}, "   42|"},
      {"%-5d|", {42}, "42   |"},
      {"%.4d", {42}, "0042"},
      {"%.4d", {-42}, "-0042"},
      {"%*d", {6, 42}, "    42"},
      {"%-*d|", {4, 7}, "7   |"},
      {"%u", {-1}, "4294967295"},
      {"%x", {255}, "FF"},
      {"%.4x", {255}, "00FF"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%s and %s", {"A", std::string("B")}, "A and B"},
      {"%1:s %0:s %s", {"a", "b", "c"}, "b a b"},
      {"%.2s", {"abcdef"}, "ab"},
      {"%8s|", {"abc"}, "     abc|"},
      {"%-8s|", {"abc"}, "abc     |"},
      {"%s", {'c'}, "c"},
      {"%-6s|", {"caf\xC3\xA9"}, "caf\xC3\xA9  |"},      // é is one character wide
      {"%.3s|", {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}, "\xC3\xA9\xC3\xA9\xC3\xA9|"}, // never half a character
      {"100%%", {}, "100%"},
      {"%d", {int64_t(1) << 40}, "1099511627776"},
  };
  for (const Case &c : cases) EXPECT_EQ(Format(c.Fmt, c.Args, en), c.Expected) << c.Fmt;
}

TEST(FormatDirectives, FloatsUseSettings) {
  const TFormatSettings nl = TFormatSettings::Dutch(), en = TFormatSettings::English();
  EXPECT_EQ(Format("%.2f", {3.14159}, nl), "3,14");
  EXPECT_EQ(Format("%.2f", {3.14159}, en), "3.14");
  EXPECT_EQ(Format("%f", {2.5}, en), "2.50");
  EXPECT_EQ(Format("%8.1f|", {2.25}, en), "     2.3|");
  EXPECT_EQ(Format("%n", {1234567.891}, nl), "1.234.567,89");
  EXPECT_EQ(Format("%.0n", {1234567.891}, en), "1,234,568");
  EXPECT_EQ(Format("%m", {-1234.5}, nl), "\xE2\x82\xAC -1.234,50");
  EXPECT_EQ(Format("%m", {Currency(12.5)}, nl), "\xE2\x82\xAC 12,50");
  EXPECT_EQ(Format("%g", {0.5}, nl), "0,5");
  EXPECT_EQ(Format("%e", {1234.5}, en), "1.23450000000000E+003");
  EXPECT_EQ(Format("%.3e", {1234.5}, en), "1.23E+003");
  EXPECT_EQ(Format("%.2f", {7}, en), "7.00"); // integers are taken for floats
}

TEST(FormatDirectives, ErrorsNameTheFormat) {
  struct Case {
    const char *Fmt;
    std::vector<TVarRec> Args;
  } cases[] = {
      {"%d", {"text"}}, {"%d", {1.5}},     {"%s", {12}},  {"%s %s", {"one"}}, {"%f", {"x"}},
      {"%", {1}},       {"%z", {1}},       {"%5", {1}},   {"%x", {2.0}},      {"%p", {1}},
  };
  for (const Case &c : cases) {
    try {
      Format(c.Fmt, c.Args);
      ADD_FAILURE() << c.Fmt;
    } catch (const EConvertError &e) {
      EXPECT_EQ(std::string(e.what()), std::string("Format '") + c.Fmt + "' invalid or incompatible with argument");
    }
  }
}

TEST(FormatSettingsSets, DutchAndEnglishNames) {
  TFormatSettings nl = TFormatSettings::Dutch();
  EXPECT_EQ(nl.LongMonthNames[0], "januari");
  EXPECT_EQ(nl.ShortMonthNames[2], "mrt");
  EXPECT_EQ(nl.LongDayNames[0], "zondag");
  EXPECT_EQ(nl.ShortDateFormat, "dd-MM-yyyy");
  EXPECT_EQ(nl.DecimalSeparator, ',');
  EXPECT_EQ(nl.ThousandSeparator, '.');
  TFormatSettings en = TFormatSettings::English();
  EXPECT_EQ(en.LongMonthNames[11], "December");
  EXPECT_EQ(en.DecimalSeparator, '.');
  EXPECT_EQ(en.ThousandSeparator, ',');
}

TEST(GlobalFormatSettings, StartsDutch) {
  // Every test that switches restores it, so the process starts and stays Dutch here.
  EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
  EXPECT_EQ(FormatSettings.ShortDateFormat, "dd-MM-yyyy");
}

TEST(AbortException, IsSilentEAbort) {
  EXPECT_THROW(Abort(), EAbort);
  try {
    Abort();
  } catch (const Exception &e) {
    EXPECT_NE(dynamic_cast<const EAbort *>(&e), nullptr);
  }
}

TEST(Guids, FormatAndUniqueness) {
  std::string a = CreateGUIDString(), b = CreateGUIDString();
  EXPECT_EQ(a.size(), 38u);
  EXPECT_EQ(a[0], '{');
  EXPECT_EQ(a[9], '-');
  EXPECT_EQ(a[37], '}');
  EXPECT_NE(a, b);
}

#include "platform/rtl/ScopeGuard.h"
#include <stdexcept>

TEST(ScopeGuard, RestoresOnReturnAndOnException) {
  int value = 1;
  {
    auto keep = tl::SetForScope(value, 2);
    EXPECT_EQ(value, 2);
  }
  EXPECT_EQ(value, 1);
  try {
    auto keep = tl::SetForScope(value, 3);
    throw std::runtime_error("x");
  } catch (const std::runtime_error &) {
  }
  EXPECT_EQ(value, 1);
  int runs = 0;
  {
    tl::ScopeExit done([&] { ++runs; });
    done.Dismiss();
  }
  EXPECT_EQ(runs, 0);
}
