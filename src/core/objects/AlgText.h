#pragma once
// Text helpers used wherever the system cleans, pads, cuts, searches or encodes texts for
// files and outside systems. Positions are 1-based and lengths count bytes, as the 8-bit
// texts of the files these routines feed count characters.

#include <string>
#include <vector>

class TStrings;

std::string AlphaNumericOnly(const std::string &text);
std::string LettersOnly(const std::string &text);
std::string DigitsOnly(const std::string &text);
std::string RemoveSpaces(const std::string &text);
std::string RemoveCommas(const std::string &text);
std::string RemoveDots(const std::string &text);
std::string RemoveThousandsCommas(const std::string &text);
std::string RemoveChar(char ch, const std::string &text);
int CountChar(char ch, const std::string &text);
std::string RemoveQuotes(const std::string &text);
std::string UpperCaseChars(const std::string &text);
// Left to right; replaced text is never scanned again.
std::string ReplaceAll(const std::string &text, const std::string &oldText, const std::string &newText);
// Accented Latin letters (UTF-8, or single cp1252 bytes) to plain ones.
std::string RemoveAccents(const std::string &text);
// "-", digits and ASCII letters kept, accents removed, anything else a space.
std::string ToPlainLetters(const std::string &text);
std::string StripLeadingZeros(const std::string &text);

std::string Spaces(int n);
std::string RepeatChar(int n, char ch);
std::string PadRight(const std::string &text, int len, char fill = ' ');
std::string PadLeft(const std::string &text, int len, char fill = ' ');
std::string CutToLength(const std::string &text, int n);
std::string RightPart(const std::string &text, int n);
// Head is the text before the first separator (all of it when absent); with remove, the text
// loses the head and the separator (and becomes empty when there is none).
void SplitOff(const std::string &separator, std::string &text, bool remove, std::string &head);
void TakeToken(const std::string &separator, std::string &text, std::string &head);

int PosFrom(const std::string &sub, const std::string &text, int from);
int LastCharPos(char ch, const std::string &text);
int IndexOfInt(int value, const std::vector<int> &values);
int IndexOfStr(const std::string &text, const std::vector<std::string> &values);
bool IsDigitsOnly(const std::string &text);
bool IsIntegerText(const std::string &text);
// Exact byte order; answers whether the two are equal.
bool CompareTexts(const std::string &a, const std::string &b, int &order);
bool CompareStringsOrdinal(const std::string &a, const std::string &b, int &order);
// "*" matches any character; a position beyond the text matches only "*".
bool MatchMask(const std::string &mask, const std::string &text);

// What a font setting keeps; the windows copy it to and from their fonts.
struct TFontText {
  int Color = 0;
  int Height = 0;
  std::string Name;
  int Pitch = 0;
  int PixelsPerInch = 96;
  int Size = 0;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};
// colour#height#name#pitch#pixels per inch#size#, then "y" or "n" for bold, italic, underline
// and strike-out.
std::string FontToString(const TFontText &font);
// Reads the fields back in that order; an empty text changes nothing, and a field that is no
// number stops the reading with the fields before it set.
void StringToFont(const std::string &text, TFontText &font);

// The "file://" image sources of an HTML text become "cid:" references by file name; the
// existing files are added to Files once, to be sent as inline attachments.
void HtmlImagesToCid(std::string &html, TStrings &files);
