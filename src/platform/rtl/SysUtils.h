#pragma once
// The runtime's system utilities: exceptions, strings, number conversion and the
// process-wide format settings. Strings are UTF-8 std::string; the 1-based helpers
// (Pos, Copy, Delete, Insert) count bytes the way the old 8-bit strings counted characters.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Currency.h"

// ---------------------------------------------------------------- exceptions

class Exception : public std::exception {
public:
  explicit Exception(std::string msg) : FMessage(std::move(msg)) {}
  ~Exception() override = default;
  const char *what() const noexcept override { return FMessage.c_str(); }
  const std::string &Message() const { return FMessage; }
  void SetMessage(std::string m) { FMessage = std::move(m); }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int h) { FHelpContext = h; }

private:
  std::string FMessage;
  int FHelpContext = 0;
};

#define TL_DECLARE_EXCEPTION(Name, Base)                                                      \
  class Name : public Base {                                                                  \
  public:                                                                                     \
    using Base::Base;                                                                         \
  };

TL_DECLARE_EXCEPTION(EAbort, Exception)
TL_DECLARE_EXCEPTION(EConvertError, Exception)
TL_DECLARE_EXCEPTION(EDatabaseError, Exception)
TL_DECLARE_EXCEPTION(EInOutError, Exception)
TL_DECLARE_EXCEPTION(EStreamError, Exception)
TL_DECLARE_EXCEPTION(EFOpenError, EStreamError)
TL_DECLARE_EXCEPTION(EFCreateError, EStreamError)
TL_DECLARE_EXCEPTION(EReadError, EStreamError)
TL_DECLARE_EXCEPTION(EWriteError, EStreamError)
TL_DECLARE_EXCEPTION(EFilerError, EStreamError)
TL_DECLARE_EXCEPTION(EListError, Exception)
TL_DECLARE_EXCEPTION(EStringListError, Exception)
TL_DECLARE_EXCEPTION(EComponentError, Exception)
TL_DECLARE_EXCEPTION(EInvalidOperation, Exception)
TL_DECLARE_EXCEPTION(EInvalidPointer, Exception)
TL_DECLARE_EXCEPTION(EInvalidCast, Exception)
TL_DECLARE_EXCEPTION(EVariantError, Exception)
TL_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError)
TL_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError)
TL_DECLARE_EXCEPTION(EVariantArrayBoundsError, EVariantError)
TL_DECLARE_EXCEPTION(EMathError, Exception)
TL_DECLARE_EXCEPTION(EZeroDivide, EMathError)
TL_DECLARE_EXCEPTION(EOverflow, EMathError)
TL_DECLARE_EXCEPTION(EIntError, Exception)
TL_DECLARE_EXCEPTION(EDivByZero, EIntError)
TL_DECLARE_EXCEPTION(ERangeError, EIntError)
TL_DECLARE_EXCEPTION(EIntOverflow, EIntError)
TL_DECLARE_EXCEPTION(EOSError, Exception)
TL_DECLARE_EXCEPTION(ENotSupportedException, Exception)
TL_DECLARE_EXCEPTION(EArgumentException, Exception)
TL_DECLARE_EXCEPTION(EPropertyError, Exception)
TL_DECLARE_EXCEPTION(EClassNotFound, Exception)
TL_DECLARE_EXCEPTION(ERegistryException, Exception)
TL_DECLARE_EXCEPTION(EThread, Exception)
TL_DECLARE_EXCEPTION(EIniFileException, Exception)

// Silent exception: unwinds without a message being shown.
[[noreturn]] void Abort();

// ---------------------------------------------------------------- format settings

struct TFormatSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = '.';
  char DateSeparator = '-';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "dd-MM-yyyy";
  std::string LongDateFormat = "d MMMM yyyy";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string TimeAMString = "";
  std::string TimePMString = "";
  std::string CurrencyString = "\xE2\x82\xAC"; // euro sign
  int CurrencyFormat = 2;    // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  int NegCurrFormat = 12;
  int CurrencyDecimals = 2;
  int TwoDigitYearCenturyWindow = 50;
  std::string ShortMonthNames[12];
  std::string LongMonthNames[12];
  std::string ShortDayNames[7]; // Sunday first, as the platform has them
  std::string LongDayNames[7];
  char ListSeparator = ';';

  static TFormatSettings Dutch();
  static TFormatSettings English();
};

// The process-wide settings every conversion without explicit settings uses.
extern TFormatSettings FormatSettings;

// ---------------------------------------------------------------- strings (1-based)

int Pos(std::string_view sub, std::string_view s);
int PosEx(std::string_view sub, std::string_view s, int offset = 1);
int LastDelimiter(std::string_view delimiters, std::string_view s);
std::string Copy(std::string_view s, int index, int count = 0x7fffffff);
void Delete(std::string &s, int index, int count);
void Insert(std::string_view source, std::string &s, int index);
int Length(std::string_view s);
std::string StringOfChar(char c, int count);
std::string DupeString(std::string_view s, int count);
std::string LeftStr(std::string_view s, int count);
std::string RightStr(std::string_view s, int count);
std::string MidStr(std::string_view s, int start, int count);
std::string ReverseString(std::string_view s);

std::string UpperCase(std::string_view s);  // ASCII letters only, as the platform's UpperCase
std::string LowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s); // also accented Latin-1 letters
std::string AnsiLowerCase(std::string_view s);
// Plain ASCII character classes, whatever the locale.
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
int CompareStr(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
bool SameStr(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);
int AnsiCompareStr(std::string_view a, std::string_view b);
bool StartsText(std::string_view sub, std::string_view s);
bool EndsText(std::string_view sub, std::string_view s);
bool StartsStr(std::string_view sub, std::string_view s);
bool EndsStr(std::string_view sub, std::string_view s);
bool ContainsText(std::string_view s, std::string_view sub);
bool ContainsStr(std::string_view s, std::string_view sub);

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          int flags = rfReplaceAll);
std::string QuotedStr(std::string_view s);
std::string AnsiQuotedStr(std::string_view s, char quote);
std::string AnsiDequotedStr(std::string_view s, char quote);
bool IsDelimiter(std::string_view delimiters, std::string_view s, int index);
std::string AdjustLineBreaks(std::string_view s); // to CR LF
std::vector<std::string> SplitString(std::string_view s, std::string_view delimiters);

// ---------------------------------------------------------------- numbers

std::string IntToStr(int64_t value);
std::string IntToHex(int64_t value, int digits);
int StrToInt(std::string_view s);
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt(std::string_view s, int &value);
int64_t StrToInt64(std::string_view s);
int64_t StrToInt64Def(std::string_view s, int64_t def);
bool TryStrToInt64(std::string_view s, int64_t &value);
bool StrToBool(std::string_view s);
bool StrToBoolDef(std::string_view s, bool def);
std::string BoolToStr(bool b, bool useBoolStrs = false);

// Floats use FormatSettings.DecimalSeparator unless settings are given.
std::string FloatToStr(double value);
std::string FloatToStr(double value, const TFormatSettings &fs);
double StrToFloat(std::string_view s);
double StrToFloat(std::string_view s, const TFormatSettings &fs);
double StrToFloatDef(std::string_view s, double def);
bool TryStrToFloat(std::string_view s, double &value);
bool TryStrToFloat(std::string_view s, double &value, const TFormatSettings &fs);

enum TFloatFormat : int { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings &fs);
// Masks as "#,##0.00", "0.###", "0.00;-0.00;nul" with the platform's sections, digits and quoting.
std::string FormatFloat(std::string_view mask, double value);
std::string FormatFloat(std::string_view mask, double value, const TFormatSettings &fs);

// ---------------------------------------------------------------- Format

class Variant;

// One argument of Format: integers, floats, strings and characters.
class TVarRec {
public:
  // A Variant is taken as the kind it holds; Null and Empty as an empty text.
  TVarRec(const Variant &v);
  enum Kind { vtInteger, vtInt64, vtExtended, vtString, vtChar, vtBoolean, vtPointer, vtCurrency };
  TVarRec(int v) : FKind(vtInteger), FInt(v) {}
  TVarRec(unsigned v) : FKind(vtInt64), FInt(v) {}
  TVarRec(long v) : FKind(vtInt64), FInt(v) {}
  TVarRec(long long v) : FKind(vtInt64), FInt(v) {}
  TVarRec(unsigned long v) : FKind(vtInt64), FInt(static_cast<int64_t>(v)) {}
  TVarRec(unsigned long long v) : FKind(vtInt64), FInt(static_cast<int64_t>(v)) {}
  TVarRec(double v) : FKind(vtExtended), FFloat(v) {}
  TVarRec(float v) : FKind(vtExtended), FFloat(v) {}
  TVarRec(bool v) : FKind(vtBoolean), FInt(v ? 1 : 0) {}
  TVarRec(char c) : FKind(vtChar), FStr(1, c) {}
  TVarRec(const char *s) : FKind(vtString), FStr(s ? s : "") {}
  TVarRec(std::string s) : FKind(vtString), FStr(std::move(s)) {}
  TVarRec(std::string_view s) : FKind(vtString), FStr(s) {}
  TVarRec(const void *p) : FKind(vtPointer), FInt(reinterpret_cast<int64_t>(p)) {}
  TVarRec(Currency c) : FKind(vtCurrency), FInt(c.Scaled()), FFloat(c.ToDouble()) {}

  Kind VType() const { return FKind; }
  int64_t AsInt64() const { return FInt; }
  double AsFloat() const { return (FKind == vtExtended || FKind == vtCurrency) ? FFloat : static_cast<double>(FInt); }
  const std::string &AsString() const { return FStr; }

private:
  Kind FKind;
  int64_t FInt = 0;
  double FFloat = 0;
  std::string FStr;
};

// The platform's Format: %d %u %x %e %f %g %n %m %s %p with index ("%0:s"), width, "*" and
// precision. Width and the precision of %s count characters (UTF-8 sequences), not bytes. A wrong argument kind or a missing argument raises EConvertError
// "Format '%s' invalid or incompatible with argument".
std::string Format(std::string_view fmt, const std::vector<TVarRec> &args);
std::string Format(std::string_view fmt, const std::vector<TVarRec> &args, const TFormatSettings &fs);

// ---------------------------------------------------------------- misc

std::string GetEnvironmentVariable(std::string_view name);
std::string SysErrorMessage(int errorCode);
int GetLastError();
void Sleep(unsigned milliseconds);
uint32_t GetTickCount();
std::string CreateGUIDString(); // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
