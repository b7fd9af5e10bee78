#pragma once
// Text from the framework's dates, times and date-times with a pattern language of our own
// (week numbers, relative days, internet-time beats, summer/winter time, time zones), and the
// reading of such text back into a value.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/docDateTime.h"

class TToken {
public:
  TToken() = default;
  TToken(uint8_t kind, std::string text) : Kind(kind), Text(std::move(text)) {}
  uint8_t Kind = 0; // 0 end of the pattern, 1 a literal character, 2.. the keywords
  std::string Text;
};

// Pattern keywords; a shorter pattern always precedes the longer ones beginning with it.
enum TdocDTTokenKind : uint8_t {
  dtkEnd = 0, dtkLiteral = 1, dtkh = 2, dtkhh, dtkH, dtkHH, dtkap, dtkAP, dtkm, dtkmm, dtks, dtkss, dtkS, dtkSS, dtkbbb,
  dtkd, dtkdd, dtkddd, dtkdddd, dtkw, dtkww, dtkM, dtkMM, dtkMMM, dtkMMMM, dtkyy, dtkyyyy, dtkDST, dtkD, dtkDD, dtkDDD,
  dtkGMT, dtktz
};

class TdocFormatStringScanner {
public:
  TdocFormatStringScanner() = default;
  virtual ~TdocFormatStringScanner() = default;
  void SetText(const std::string &pattern);
  // Hands out the look-ahead token and scans the next one.
  virtual TToken NextToken();
  const TToken &Current() const { return FCurrent; }
  const TToken &Previous() const { return FPrevious; }

protected:
  virtual void CreateKeywords() = 0;
  void Scan();
  std::vector<TToken> FKeywords;
  std::string FText;
  int FPos = 1;
  char FLastChar = 0;
  TToken FCurrent, FPrevious;
};

class TdocDTFormatScanner : public TdocFormatStringScanner {
public:
  TdocDTFormatScanner() { TdocDTFormatScanner::CreateKeywords(); }

protected:
  void CreateKeywords() override;
};

class TdocDTFormat {
public:
  TdocDTFormat();
  virtual ~TdocDTFormat() = default;

  std::array<std::string, 7> LongDayNames, ShortDayNames; // Monday first
  std::array<std::string, 12> LongMonthNames, ShortMonthNames;
  std::string ShortDateFormat, LongDateFormat, ShortTimeFormat, LongTimeFormat;
  std::string SummerText, WinterText, TodayText, YesterdayText, TomorrowText;

  virtual std::string GetMonthName(int month, bool longName) const;
  virtual std::string GetDayName(int day, bool longName) const;
  // -1 when no name equals the text exactly.
  virtual int MonthFromName(const std::string &name, bool longName) const;
  virtual int DayFromName(const std::string &name, bool longName) const;
  virtual std::string GetDateFormat(bool longFormat) const;
  virtual std::string GetTimeFormat(bool longFormat) const;
  virtual void Format(const std::string &pattern, const TdocCustomDateTime &value, std::string &result);
  virtual void Parse(const std::string &input, const std::string &pattern, TdocCustomDateTime &value);
  [[noreturn]] virtual void RaiseFormatError(const std::string &message);

  std::string FormatDate(const TdocDate &date, const std::string &pattern = "");
  std::string FormatTime(const TdocTime &time, const std::string &pattern = "");
  std::string FormatDateTime(const TdocDateTime &dateTime, const std::string &pattern = "");
  void ParseDate(TdocDate &date, const std::string &input, const std::string &pattern);
  void ParseDateTime(TdocDateTime &dateTime, const std::string &input, const std::string &pattern);

  TdocDTFormatScanner &Scanner() { return *FScanner; }

private:
  std::unique_ptr<TdocDTFormatScanner> FScanner;
};
