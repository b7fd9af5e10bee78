#pragma once
// The scanner of the expression language: it cuts an expression text into tokens (numbers,
// identifiers, keywords, operators), skips (* comments *) and counts lines for the messages.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

// Token kinds; the numbers are the ones the payroll engines' own messages rely on.
enum TTokenKind : uint8_t {
  tokNull = 0, // an unrecognised character
  tokNumber = 1,
  tokPlus = 2,
  tokMinus = 3,
  tokDivide = 4,
  tokMultiply = 5,
  tokApostrophe = 6, // scanned, but no rule of the grammar takes it
  tokPercentage = 7,
  tokEqual = 8,
  tokOpenParenthesis = 9,
  tokCloseParenthesis = 10,
  tokIdentifier = 11,
  tokComma = 12,
  tokPathSeparator = 13,
  tokIf = 14,
  tokThen = 15,
  tokElse = 16,
  tokElseIf = 17,
  tokFi = 18,
  tokAnd = 19,
  tokOr = 20,
  tokNot = 21,
  tokTrue = 22,
  tokFalse = 23,
  tokLessThan = 24,
  tokGreaterThan = 25,
  tokNotEqual = 26,
  tokLessThanOrEqual = 27,
  tokGreaterThanOrEqual = 28,
  tokSelf = 29,
  tokParent = 30,
  tokExists = 31,
  tokNil = 32,
  tokRound = 33,
  tokRoundDown = 34,
  tokRoundUp = 35,
  tokEndOfString = 36,
};

} // namespace tl

// The display text of a token kind, as syntax errors show it; "unknown" for any other number.
std::string TokenKindName(uint8_t Kind);

class TToken {
public:
  uint8_t Kind = tl::tokNull;
  // Set by identifiers, numbers and unrecognised characters only; other tokens leave the text
  // of the token before them.
  std::string Text;
};

using TKWTable = std::vector<TToken>;

class TdocExpressionScanner {
public:
  TdocExpressionScanner();

  void SetText(std::string_view Text);
  // Scans the next token into the scanner's own token object and answers it.
  TToken &NextToken();
  // True when the name is a keyword of the language, compared without regard to case.
  bool IsKeyword(std::string_view Name) const;
  int Line() const { return FLine; }
  const std::string &Text() const { return FText; }

private:
  char NextChar();
  void ReadNext() { FCh = NextChar(); }
  void SkipComment();
  void ScanNumber();
  void ScanIdentifier();
  void ScanUnrecognised();

  TKWTable FKeywords;
  std::string FText;
  size_t FPosition = 1; // 1-based position of the next character to read
  int FLine = 1;
  char FCh = 0;        // current character
  char FLookAhead = 0; // the one after it
  TToken FToken;
};

// The one scanner of the running thread, made on first use.
TdocExpressionScanner &ExpressionScanner();
