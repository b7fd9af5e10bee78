#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/objects/AlgText.h"
#include "platform/rtl/Classes.h"

TEST(TextFilters, KeepOnlyWhatIsAsked) {
  EXPECT_EQ(AlphaNumericOnly("A-1 b_2!"), "A1 b2");
  EXPECT_EQ(LettersOnly(std::string("ab1c\0de", 7)), "abc");
  EXPECT_EQ(DigitsOnly("NL91 ABNA 0417"), "910417");
  EXPECT_EQ(RemoveSpaces(" a b "), "ab");
  EXPECT_EQ(RemoveDots("1.234.567"), "1234567");
  EXPECT_EQ(RemoveThousandsCommas("1,234,567"), "1234567");
  EXPECT_EQ(RemoveQuotes("\"it's\""), "its");
  EXPECT_EQ(CountChar(';', "a;b;;c"), 3);
  EXPECT_EQ(RemoveChar(';', "a;b;;c"), "abc");
  EXPECT_EQ(UpperCaseChars("ab\xC3\xA9z"), "AB\xC3\xA9Z");
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAll("abcabc", "bc", ""), "aa");
  EXPECT_EQ(StripLeadingZeros("000"), "");
  EXPECT_EQ(StripLeadingZeros("00100"), "100");
}

TEST(TextAccents, MappedByTheTableOthersKept) {
  EXPECT_EQ(RemoveAccents("Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e"), "Creme brulee");
  // U+00D2 and U+00F6 are outside the table and stay.
  EXPECT_EQ(RemoveAccents("\xC3\x92\xC3\xB6"), "\xC3\x92\xC3\xB6");
  EXPECT_EQ(RemoveAccents("\xC3\x87\xC3\xA7\xC3\x9C"), "CcU");
  // A single cp1252 byte that is no UTF-8 is mapped as well.
  EXPECT_EQ(RemoveAccents("caf\xE9"), "cafe");
  EXPECT_EQ(ToPlainLetters("Jean-Fran\xC3\xA7ois O'Brien & Co. 2"), "Jean-Francois O Brien   Co  2");
  EXPECT_EQ(ToPlainLetters("\xE2\x82\xAC" "5"), " 5");
}

TEST(TextPadding, PadCutAndSplit) {
  EXPECT_EQ(PadLeft("42", 5, '0'), "00042");
  EXPECT_EQ(PadLeft("123456", 5, '0'), "12345");
  EXPECT_EQ(PadRight("ab", 4, '.'), "ab..");
  EXPECT_EQ(PadRight("abcdef", 3), "abc");
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(RepeatChar(2, '*'), "**");
  EXPECT_EQ(CutToLength("abc", 5), "abc");
  EXPECT_EQ(CutToLength("abc", 0), "");
  EXPECT_EQ(RightPart("abcdef", 2), "ef");
  EXPECT_EQ(RightPart("ab", 5), "ab");
  EXPECT_EQ(RightPart("ab", -1), "");

  std::string text = "a;b;c", head;
  SplitOff(";", text, true, head);
  EXPECT_EQ(head, "a");
  EXPECT_EQ(text, "b;c");
  SplitOff(";", text, false, head);
  EXPECT_EQ(head, "b");
  EXPECT_EQ(text, "b;c");
  text = "abc";
  TakeToken(";", text, head);
  EXPECT_EQ(head, "abc");
  EXPECT_EQ(text, "");
}

TEST(TextSearch, PositionsMasksAndComparisons) {
  EXPECT_EQ(PosFrom("a", "abcabc", 2), 4);
  EXPECT_EQ(PosFrom("x", "abc", 1), 0);
  EXPECT_EQ(LastCharPos('b', "abcabc"), 5);
  EXPECT_EQ(LastCharPos('x', "abc"), -1);
  EXPECT_EQ(IndexOfInt(3, {1, 3, 3}), 1);
  EXPECT_EQ(IndexOfStr("B", {"a", "b"}), -1);
  EXPECT_TRUE(IsDigitsOnly(""));
  EXPECT_FALSE(IsDigitsOnly("12a"));
  EXPECT_TRUE(IsIntegerText("-12"));
  EXPECT_FALSE(IsIntegerText("1.5"));
  int order;
  EXPECT_FALSE(CompareTexts("B", "a", order));
  EXPECT_EQ(order, -1);
  EXPECT_TRUE(CompareTexts("x", "x", order));
  EXPECT_EQ(order, 0);
  struct Case {
    const char *mask, *text;
    bool match;
  } cases[] = {{"12**", "1234", true}, {"12**", "12", true}, {"123", "12", false}, {"1*3", "1x3", true},
               {"1*3", "1x4", false},  {"", "abc", true},    {"*", "", false}};
  for (auto &c : cases) EXPECT_EQ(MatchMask(c.mask, c.text), c.match) << c.mask << " / " << c.text;
}

TEST(TextHtmlImages, FileSourcesBecomeCidReferences) {
  auto dir = std::filesystem::temp_directory_path() / "objA_html_test";
  std::filesystem::create_directories(dir);
  auto logo = (dir / "logo.png").string();
  std::ofstream(logo) << "png";
  std::string html = "<img src=\"file://" + logo + "\"><img SRC=\"file://" + logo +
                     "\"><img src=\"file:///nowhere/missing.gif\">";
  TStringList files;
  HtmlImagesToCid(html, files);
  EXPECT_EQ(html, "<img src=\"cid:logo.png\"><img src=\"cid:logo.png\"><img src=\"cid:missing.gif\">");
  ASSERT_EQ(files.Count(), 1);
  EXPECT_EQ(files[0], logo);
  std::filesystem::remove_all(dir);
}

TEST(TextFonts, FontSettingsRoundTrip) {
  TFontText font;
  font.Color = 255;
  font.Height = -13;
  font.Name = "Verdana";
  font.Size = 10;
  font.Bold = true;
  std::string text = FontToString(font);
  EXPECT_EQ(text, "255#-13#Verdana#0#96#10#ynnn");
  TFontText back;
  back.Italic = true;
  StringToFont(text, back);
  EXPECT_EQ(FontToString(back), text);
  TFontText partial;
  partial.Size = 12;
  StringToFont("16#-11#Arial#x#96#8#yyyy", partial);
  EXPECT_EQ(partial.Color, 16);
  EXPECT_EQ(partial.Name, "Arial");
  EXPECT_EQ(partial.Size, 12); // reading stopped at the pitch
  EXPECT_FALSE(partial.Bold);
  TFontText untouched;
  untouched.Name = "Keep";
  StringToFont("", untouched);
  EXPECT_EQ(untouched.Name, "Keep");
}
