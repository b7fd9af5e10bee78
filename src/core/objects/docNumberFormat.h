#pragma once
// Amounts in words for invoices, payment documents and wage reports, in English, Dutch and
// French.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/Currency.h"
#include "platform/rtl/SysUtils.h"

TL_DECLARE_EXCEPTION(EIncorrectNumber, Exception)

class TdocNumberToTextConverter {
public:
  TdocNumberToTextConverter();
  virtual ~TdocNumberToTextConverter() = default;

  virtual void IntegerToText(std::string &result, int64_t value) = 0;
  virtual void NumberToText(std::string &result, int64_t value) { IntegerToText(result, value); }
  virtual void FloatToText(int decimals, std::string &result, double value);
  virtual void CurrencyToText(std::string &result, Currency amount);

  std::string DecimalWord, AndWord, CurrencySingular, CurrencyPlural, CentSingular, CentPlural, HundredWord,
      HundredsWord, ThousandWord, MillionWord, MillionsWord, BillionWord, BillionsWord, MinusWord, JoinWord;
  std::string Units[20];
  std::string Tens[10]; // 1..9

protected:
  // The words of one group of three digits.
  virtual std::string GroupToText(int n) = 0;
  // The separator before a higher group and the scale words, which differ per language.
  virtual std::string GroupSeparator() const { return " "; }
  virtual std::string ScaleWord(int group, int64_t remaining) const;
  virtual bool WritesGroupWords(int group, int value) const { return true; }
  void ComposeInteger(std::string &result, int64_t value);
  // A count of a unit in words, with the unit's singular or plural; empty for none.
  std::string CountWords(int64_t count, const std::string &singular, const std::string &plural);
};

class TdocNumberToTextEn : public TdocNumberToTextConverter {
public:
  void IntegerToText(std::string &result, int64_t value) override { ComposeInteger(result, value); }

protected:
  std::string GroupToText(int n) override;
  std::string GroupSeparator() const override { return ", "; }
};

class TdocNumberToTextNl : public TdocNumberToTextConverter {
public:
  TdocNumberToTextNl();
  void IntegerToText(std::string &result, int64_t value) override { ComposeInteger(result, value); }

protected:
  std::string GroupToText(int n) override;
};

class TdocNumberToTextFr : public TdocNumberToTextConverter {
public:
  TdocNumberToTextFr();
  void IntegerToText(std::string &result, int64_t value) override;
  void CurrencyToText(std::string &result, Currency amount) override;

protected:
  std::string GroupToText(int n) override;
  std::string ScaleWord(int group, int64_t remaining) const override;
  bool WritesGroupWords(int group, int value) const override { return group == 1 || value > 1; }
};

class TdocNumberFormat {
public:
  // "fr" French, "nl" Dutch (exactly, lower case); any other code English.
  explicit TdocNumberFormat(const std::string &language = "");
  void SetLanguage(const std::string &language);
  void NumberToText(std::string &result, Currency amount) { FConverter->CurrencyToText(result, amount); }
  std::string NumberToText(Currency amount) {
    std::string r;
    NumberToText(r, amount);
    return r;
  }
  TdocNumberToTextConverter &Converter() { return *FConverter; }

private:
  std::unique_ptr<TdocNumberToTextConverter> FConverter;
};
