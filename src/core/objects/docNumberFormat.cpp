#include "core/objects/docNumberFormat.h"

#include <cmath>

namespace {
const char *const EnUnits[20] = {"zero",    "one",     "two",       "three",    "four",     "five",    "six",
                                 "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
                                 "fourteen", "fifteen", "sixteen",  "seventeen", "eightteen", "nineteen"};
const char *const EnTens[10] = {"", "ten", "twenty", "thirty", "fourty", "fifty", "sixty", "seventy", "eighty", "ninety"};
const char *const NlUnits[20] = {"nul",      "een",      "twee",      "drie",      "vier",     "vijf",    "zes",
                                 "zeven",    "acht",     "negen",     "tien",      "elf",      "twaalf",  "dertien",
                                 "veertien", "vijftien", "zestien",   "zeventien", "achttien", "negentien"};
const char *const NlTens[10] = {"", "tien", "twintig", "dertig", "veertig", "vijftig", "zestig", "zeventig", "tachtig",
                                "negentig"};
const char *const FrUnits[20] = {"z\xC3\xA9ro", "un",    "deux",   "trois",    "quatre",   "cinq",     "six",
                                 "sept",        "huit",  "neuf",   "dix",      "onze",     "douze",    "treize",
                                 "quatorze",    "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};
const char *const FrTens[10] = {"", "dix", "vingt", "trente", "quarante", "cinquante", "soixante", "soixante",
                                "quatre-vingt", "quatre-vingt"};

constexpr int64_t MaxInWords = 999999999999LL;
} // namespace

TdocNumberToTextConverter::TdocNumberToTextConverter() {
  DecimalWord = "point";
  AndWord = "and";
  CurrencySingular = "Pound";
  CurrencyPlural = "Pounds";
  CentSingular = "Penny";
  CentPlural = "Pence";
  HundredWord = HundredsWord = "hundred";
  ThousandWord = "thousand";
  MillionWord = MillionsWord = "million";
  BillionWord = BillionsWord = "billion";
  MinusWord = "minus";
  for (int i = 0; i < 20; ++i) Units[i] = EnUnits[i];
  for (int i = 0; i < 10; ++i) Tens[i] = EnTens[i];
}

std::string TdocNumberToTextConverter::ScaleWord(int group, int64_t) const {
  return group == 2 ? ThousandWord : (group == 3 ? MillionWord : BillionWord);
}

void TdocNumberToTextConverter::ComposeInteger(std::string &result, int64_t value) {
  if (value < 0) {
    std::string rest;
    IntegerToText(rest, -value);
    result = MinusWord + " " + rest;
    return;
  }
  if (value == 0) {
    result = Units[0];
    return;
  }
  if (value > MaxInWords) throw EIncorrectNumber("Can't express more than 999.999.999.999 in words");
  std::string r;
  int64_t remaining = value;
  for (int i = 1; remaining > 0; ++i, remaining /= 1000) {
    int g = static_cast<int>(remaining % 1000);
    if (g == 0) continue;
    if (i > 1) {
      if (!r.empty()) r = GroupSeparator() + r;
      r = " " + ScaleWord(i, remaining) + r;
    }
    if (WritesGroupWords(i, g)) r = GroupToText(g) + r;
    r = Trim(r);
  }
  result = r;
}

void TdocNumberToTextConverter::FloatToText(int decimals, std::string &result, double value) {
  if (value == 0) {
    IntegerToText(result, 0);
    return;
  }
  if (value < 0) {
    std::string rest;
    FloatToText(decimals, rest, -value);
    result = MinusWord + " " + rest;
    return;
  }
  double whole = std::trunc(value);
  IntegerToText(result, static_cast<int64_t>(whole));
  auto fraction = static_cast<int64_t>(std::trunc((value - whole) * std::pow(10.0, decimals)));
  if (fraction != 0) {
    std::string words;
    IntegerToText(words, fraction);
    result += " " + DecimalWord + " " + words;
  }
}

namespace {
// Whole units and cents of an amount; cents rounded half to even, a full hundred carried.
void SplitAmount(Currency amount, int64_t &whole, int64_t &cents) {
  int64_t scaled = amount.Scaled();
  whole = scaled / Currency::Scale;
  int64_t rest = scaled % Currency::Scale; // ten-thousandths
  cents = rest / 100;
  int64_t sub = rest % 100;
  if (sub > 50 || (sub == 50 && cents % 2 == 1)) ++cents;
  if (cents == 100) {
    ++whole;
    cents = 0;
  }
}
} // namespace

std::string TdocNumberToTextConverter::CountWords(int64_t count, const std::string &singular,
                                                  const std::string &plural) {
  if (count == 1) return Units[1] + " " + singular;
  if (count < 1) return std::string();
  std::string words;
  IntegerToText(words, count);
  return words + " " + plural;
}

void TdocNumberToTextConverter::CurrencyToText(std::string &result, Currency amount) {
  if (amount.Scaled() == 0) {
    std::string zero;
    IntegerToText(zero, 0);
    result = zero + " " + CurrencySingular;
    return;
  }
  if (amount.Scaled() < 0) {
    std::string rest;
    CurrencyToText(rest, -amount);
    result = MinusWord + " " + rest;
    return;
  }
  int64_t whole, cents;
  SplitAmount(amount, whole, cents);
  std::string r = CountWords(whole, CurrencySingular, CurrencyPlural);
  if (whole != 0 && cents != 0) r += " " + AndWord + " ";
  result = r + CountWords(cents, CentSingular, CentPlural);
}

std::string TdocNumberToTextEn::GroupToText(int n) {
  int u = n % 10, t = (n / 10) % 10, r = n % 100, h = (n / 100) % 10;
  std::string s;
  if (r >= 11 && r <= 19) {
    s = Units[r];
  } else {
    if (u > 0) s = Units[u];
    if (t > 0) s = Tens[t] + " " + s;
  }
  if (h > 0) {
    if (!Trim(s).empty()) s = "and " + s;
    s = Units[h] + " " + HundredWord + " " + s;
  }
  return Trim(s);
}

TdocNumberToTextNl::TdocNumberToTextNl() {
  DecimalWord = "komma";
  AndWord = "en";
  CurrencySingular = CurrencyPlural = "euro";
  CentSingular = CentPlural = "cent";
  HundredWord = HundredsWord = "honderd";
  ThousandWord = "duizend";
  MillionWord = MillionsWord = "miljoen";
  BillionWord = BillionsWord = "miljard";
  MinusWord = "min";
  JoinWord = "en";
  for (int i = 0; i < 20; ++i) Units[i] = NlUnits[i];
  for (int i = 0; i < 10; ++i) Tens[i] = NlTens[i];
}

std::string TdocNumberToTextNl::GroupToText(int n) {
  int u = n % 10, t = (n / 10) % 10, r = n % 100, h = (n / 100) % 10;
  std::string s;
  if (r >= 11 && r <= 19) {
    s = Units[r];
  } else {
    if (u > 0) s = Units[u];
    if (t > 0) s = u > 0 ? s + JoinWord + Tens[t] : Tens[t];
  }
  if (h > 1)
    s = Units[h] + HundredWord + " " + s;
  else if (h == 1)
    s = HundredWord + " " + s;
  return Trim(s);
}

TdocNumberToTextFr::TdocNumberToTextFr() {
  DecimalWord = "virgule";
  AndWord = "et";
  CurrencySingular = "euro";
  CurrencyPlural = "euros";
  CentSingular = "cent";
  CentPlural = "cents";
  HundredWord = "cent";
  HundredsWord = "cents";
  ThousandWord = "mille";
  MillionWord = "million";
  MillionsWord = "millions";
  BillionWord = "milliard";
  BillionsWord = "milliards";
  MinusWord = "moins";
  JoinWord = "et";
  for (int i = 0; i < 20; ++i) Units[i] = FrUnits[i];
  for (int i = 0; i < 10; ++i) Tens[i] = FrTens[i];
}

std::string TdocNumberToTextFr::ScaleWord(int group, int64_t remaining) const {
  if (group == 2) return ThousandWord;
  if (group == 3) return remaining == 1 ? MillionWord : MillionsWord;
  return remaining == 1 ? BillionWord : BillionsWord;
}

std::string TdocNumberToTextFr::GroupToText(int n) {
  int u = n % 10, t = (n / 10) % 10, r = n % 100, h = (n / 100) % 10;
  std::string s;
  if (r >= 1 && r <= 19) {
    s = Units[r];
  } else {
    const std::string &tw = Tens[t];
    if (t == 7 && u == 1) s = tw + " " + JoinWord + " " + Units[11];
    else if (t == 7 || t == 9) s = tw + "-" + Units[10 + u];
    else if (t == 8 && u == 0) s = tw;
    else if (t != 8 && u == 1) s = tw + "-" + JoinWord + "-" + Units[1];
    else if (u == 0 && t > 0) s = tw;
    else if (t > 0) s = tw + "-" + Units[u];
  }
  if (h > 1)
    s = Units[h] + " " + HundredsWord + " " + s;
  else if (h == 1)
    s = " " + HundredWord + " " + s;
  return s;
}

void TdocNumberToTextFr::IntegerToText(std::string &result, int64_t value) {
  ComposeInteger(result, value);
  for (size_t p; (p = result.find("  ")) != std::string::npos;) result.erase(p, 1);
  result = Trim(result);
}

void TdocNumberToTextFr::CurrencyToText(std::string &result, Currency amount) {
  if (amount.Scaled() <= 0) {
    TdocNumberToTextConverter::CurrencyToText(result, amount);
    return;
  }
  int64_t whole, cents;
  SplitAmount(amount, whole, cents);
  std::string r = whole == 0 ? Units[0] : CountWords(whole, CurrencySingular, CurrencyPlural);
  if (cents != 0) r += whole == 0 ? " " + DecimalWord + " " : " " + AndWord + " ";
  result = r + CountWords(cents, CentSingular, CentPlural);
}

TdocNumberFormat::TdocNumberFormat(const std::string &language) { SetLanguage(language); }

void TdocNumberFormat::SetLanguage(const std::string &language) {
  FConverter.reset();
  if (language == "fr")
    FConverter = std::make_unique<TdocNumberToTextFr>();
  else if (language == "nl")
    FConverter = std::make_unique<TdocNumberToTextNl>();
  else
    FConverter = std::make_unique<TdocNumberToTextEn>();
}
