#include "expr/docExpressionScanner.h"

#include "expr/docExpressionMessages.h"
#include "expr/docExpressionTypes.h"
#include "platform/rtl/SysUtils.h"

using namespace tl;

namespace {


} // namespace

std::string TokenKindName(uint8_t Kind) {
  static const char *const Names[] = {
      "null symbol", "number", "+",  "-",  "/",    "*",      "'",      "%",    "=",      "(",
      ")",           "identifier", ",", ".", "if",  "then",   "else",   "elseif", "fi",  "and",
      "or",          "not",    "true", "false", "<", ">",     "<>",     "<=",   ">=",     "self",
      "parent",      "Exists", "nil", "Round", "RoundDown", "RoundUp", "end of string"};
  if (Kind < sizeof(Names) / sizeof(Names[0])) return Names[Kind];
  return "unknown";
}

TdocExpressionScanner::TdocExpressionScanner() {
  // The order of the table is the order in which the keywords were introduced.
  static const uint8_t Kinds[] = {tokIf,  tokThen, tokElse,   tokElseIf, tokFi,    tokAnd,
                                  tokOr,  tokNot,  tokTrue,   tokFalse,  tokSelf,  tokParent,
                                  tokNil, tokExists, tokRound, tokRoundDown, tokRoundUp};
  for (uint8_t k : Kinds) FKeywords.push_back(TToken{k, TokenKindName(k)});
}

void TdocExpressionScanner::SetText(std::string_view Text) {
  FLine = 1;
  FPosition = 1;
  FText = std::string(Text);
  FCh = 0;
  FLookAhead = 0;
  NextChar();
  ReadNext();
}

// Answers the look-ahead and reads the next character into it; past the end that is NUL.
char TdocExpressionScanner::NextChar() {
  char c = FLookAhead;
  FLookAhead = FPosition <= FText.size() ? FText[FPosition - 1] : '\0';
  ++FPosition;
  return c;
}

bool TdocExpressionScanner::IsKeyword(std::string_view Name) const {
  for (const TToken &kw : FKeywords)
    if (SameText(kw.Text, Name)) return true;
  return false;
}

// Comments run from "(*" to "*)" and do not nest. The character after a "*" that does not
// close the comment is passed over unexamined, so "**)" does not end one.
void TdocExpressionScanner::SkipComment() {
  for (;;) {
    ReadNext();
    if (FCh == '\n') ++FLine;
    if (FCh == '\0') break;
    if (FCh == '*') {
      ReadNext();
      if (FCh == ')') {
        ReadNext();
        return;
      }
      // A NUL ends the text wherever it stands, also right after the "*".
      if (FCh == '\0') break;
    }
  }
  throw EUnterminatedComment(PostExpressionMessage(nullptr, 991001, "TdocExpressionScanner", "SkipComment",
                                                   {FText, FLine}));
}

void TdocExpressionScanner::ScanIdentifier() {
  FToken.Kind = tokIdentifier;
  FToken.Text.clear();
  while (IsAsciiLetter(FCh) || FCh == '_' || IsAsciiDigit(FCh)) {
    FToken.Text += FCh;
    ReadNext();
  }
  for (const TToken &kw : FKeywords)
    if (SameText(kw.Text, FToken.Text)) {
      FToken.Kind = kw.Kind;
      break;
    }
}

// A number starts with a digit, may hold several "." each followed by a digit, and takes an
// exponent "E" or "E-" only when digits follow; "+" never belongs to it.
void TdocExpressionScanner::ScanNumber() {
  FToken.Kind = tokNumber;
  FToken.Text.clear();
  for (;;) {
    char c = FCh;
    if (!IsAsciiDigit(c) && c != '.' && c != 'E' && c != 'e') return;
    if (c == '.' && !IsAsciiDigit(FLookAhead)) return;
    if (c == 'E' || c == 'e') {
      if (IsAsciiDigit(FLookAhead)) {
        FToken.Text += c;
        ReadNext();
        while (IsAsciiDigit(FCh)) {
          FToken.Text += FCh;
          ReadNext();
        }
        return;
      }
      if (FLookAhead == '-') {
        ReadNext();
        if (IsAsciiDigit(FLookAhead)) {
          FToken.Text += "E-";
          ReadNext();
          while (IsAsciiDigit(FCh)) {
            FToken.Text += FCh;
            ReadNext();
          }
        }
        return;
      }
      return;
    }
    FToken.Text += c;
    ReadNext();
  }
}

// Texts are UTF-8: an unrecognised character is shown whole in the message, not one byte of it.
void TdocExpressionScanner::ScanUnrecognised() {
  FToken.Kind = tokNull;
  FToken.Text.assign(1, FCh);
  bool lead = (static_cast<unsigned char>(FCh) & 0xC0) == 0xC0;
  ReadNext();
  while (lead && (static_cast<unsigned char>(FCh) & 0xC0) == 0x80) {
    FToken.Text += FCh;
    ReadNext();
  }
}

TToken &TdocExpressionScanner::NextToken() {
  for (;;) {
    while (FCh != '\0' && static_cast<unsigned char>(FCh) <= 32) {
      if (FCh == '\n') ++FLine;
      ReadNext();
    }
    char c = FCh;
    if (c == '\0') {
      FToken.Kind = tokEndOfString;
      return FToken;
    }
    if (IsAsciiLetter(c) || c == '_') {
      ScanIdentifier();
      return FToken;
    }
    if (IsAsciiDigit(c)) {
      ScanNumber();
      return FToken;
    }
    switch (c) {
    case '%': FToken.Kind = tokPercentage; break;
    case '\'': FToken.Kind = tokApostrophe; break;
    case ')': FToken.Kind = tokCloseParenthesis; break;
    case '*': FToken.Kind = tokMultiply; break;
    case '+': FToken.Kind = tokPlus; break;
    case ',': FToken.Kind = tokComma; break;
    case '-': FToken.Kind = tokMinus; break;
    case '.': FToken.Kind = tokPathSeparator; break;
    case '/': FToken.Kind = tokDivide; break;
    case '(':
      ReadNext();
      if (FCh == '*') {
        SkipComment();
        continue;
      }
      FToken.Kind = tokOpenParenthesis;
      return FToken;
    case '<':
      ReadNext();
      if (FCh == '=') {
        FToken.Kind = tokLessThanOrEqual;
        ReadNext();
      } else if (FCh == '>') {
        FToken.Kind = tokNotEqual;
        ReadNext();
      } else
        FToken.Kind = tokLessThan;
      return FToken;
    case '=':
      // "=>" and "=<" are accepted for ">=" and "<=".
      ReadNext();
      if (FCh == '>') {
        FToken.Kind = tokGreaterThanOrEqual;
        ReadNext();
      } else if (FCh == '<') {
        FToken.Kind = tokLessThanOrEqual;
        ReadNext();
      } else
        FToken.Kind = tokEqual;
      return FToken;
    case '>':
      ReadNext();
      if (FCh == '=') {
        FToken.Kind = tokGreaterThanOrEqual;
        ReadNext();
      } else
        FToken.Kind = tokGreaterThan;
      return FToken;
    default: ScanUnrecognised(); return FToken;
    }
    ReadNext();
    return FToken;
  }
}

TdocExpressionScanner &ExpressionScanner() {
  thread_local TdocExpressionScanner scanner;
  return scanner;
}
