#include "core/objects/AlgBank.h"

#include "core/objects/IBANBIC.h"
#include "platform/rtl/SysUtils.h"

namespace {

struct IbanCountries {
  int length;
  const char *countries;
};

const IbanCountries Lengths[] = {
    {15, "NO"},
    {16, "BE"},
    {18, "DK,FO,FI,DK,GL,NL"},
    {19, "SI,MK"},
    {20, "LT,LU,KZ,XK,EE,BA,AT"},
    {21, "HR,LI,LV,BG,CR,CH"},
    {22, "BH,GE,DE,ME,RS,GB,IE"},
    {23, "AE,IL,GI,TL"},
    {24, "AD,CZ,MD,PK,RO,SA,SK,ES,SE,TN,VG"},
    {25, "PT"},
    {26, "IS,TR"},
    {27, "FR,GR,IT,MR,SM,MC"},
    {28, "AL,AZ,BY,CY,DO,GT,HU,LB,PL"},
    {29, "BR,PS,QA"},
    {30, "JO,KW,MU"},
    {31, "MT"},
};

const char *const DutchBanks[][2] = {
    {"ABNA", "ABNANL2A"}, {"AEGO", "AEGONL2U"}, {"ANDL", "ANDLNL2A"}, {"ARBN", "ARBNNL22"},
    {"ARSN", "ARSNNL21"}, {"ARTE", "ARTENL2A"}, {"ASNB", "ASNBNL21"}, {"ASRB", "ASRBNL2R"},
    {"ATBA", "ATBANL2A"}, {"BBRU", "BBRUNL2X"}, {"BCDM", "BCDMNL22"}, {"BCIT", "BCITNL2A"},
    {"BICK", "BICKNL2A"}, {"BKMG", "BKMGNL2A"}, {"BLGW", "BLGWNL21"}, {"BNGH", "BNGHNL2G"},
    {"BNPA", "BNPANL2A"}, {"BOFA", "BOFANLNX"}, {"BOFS", "BOFSNL21002"}, {"BOTK", "BOTKNL2X"},
    {"CITC", "CITCNL2A"}, {"CITI", "CITINL2X"}, {"COBA", "COBANL2X"}, {"DEUT", "DEUTNL2N"},
    {"DHBN", "DHBNNL2R"}, {"DLBK", "DLBKNL2A"}, {"DNIB", "DNIBNL2G"}, {"FBHL", "FBHLNL2A"},
    {"FLOR", "FLORNL2A"}, {"FRBK", "FRBKNL2L"}, {"FRGH", "FRGHNL21"}, {"FTSB", "ABNANL2A"},
    {"FVLB", "FVLBNL22"}, {"GILL", "GILLNL2A"}, {"HAND", "HANDNL2A"}, {"HHBA", "HHBANL22"},
    {"HSBC", "HSBCNL2A"}, {"ICBK", "ICBKNL2A"}, {"INGB", "INGBNL2A"}, {"INSI", "INSINL2A"},
    {"ISBK", "ISBKNL2A"}, {"KABA", "KABANL2A"}, {"KASA", "KASANL2A"}, {"KNAB", "KNABNL2H"},
    {"KOEX", "KOEXNL2A"}, {"KRED", "KREDNL2X"}, {"LOCY", "LOCYNL2A"}, {"LOYD", "LOYDNL2A"},
    {"LPLN", "LPLNNL2F"}, {"MHCB", "MHCBNL2A"}, {"NNBA", "NNBANL2G"}, {"NWAB", "NWABNL2G"},
    {"OVBN", "OVBNNL22"}, {"RABO", "RABONL2U"}, {"RBOS", "RBOSNL2A"}, {"RBRB", "RBRBNL21"},
    {"SNSB", "SNSBNL2A"}, {"SOGE", "SOGENL2A"}, {"STAL", "STALNL2G"}, {"TEBU", "TEBUNL2A"},
    {"TRIO", "TRIONL2U"}, {"UBSW", "UBSWNL2A"}, {"UGBI", "UGBINL2A"}, {"VOWA", "VOWANL21"},
    {"VPVG", "VPVGNL22"}, {"ZWLB", "ZWLBNL21"}};

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

int DigitAt(const std::string &s, size_t i) { return StrToInt(s.substr(i, 1)); }

} // namespace

int IbanMod97(const std::string &iban) {
  std::string s = UpperCase(iban);
  size_t p = s.find("IBAN");
  if (p != std::string::npos) s.erase(p, 4);
  if (s.size() >= 4) s = s.substr(4) + s.substr(0, 4);
  std::string digits;
  for (char c : s) digits += IsUpperLetter(c) ? std::to_string(c - 'A' + 10) : std::string(1, c);
  std::string r;
  size_t pos = 0;
  bool first = true;
  while (pos < digits.size()) {
    size_t take = first ? 9 : 9 - r.size();
    first = false;
    std::string piece = digits.substr(pos, take);
    pos += piece.size();
    std::string text;
    for (char c : r)
      if (IsAsciiDigit(c)) text += c;
    text += piece;
    int64_t value;
    if (!TryStrToInt64(text, value) || value < 0) return 0;
    r = std::to_string(value % 97);
  }
  int result;
  return TryStrToInt(r, result) ? result : 0;
}

bool IsValidIban(const std::string &iban) { return IbanMod97(iban) == 1; }

int IbanLength(const std::string &iban) {
  if (iban.size() < 2) return 0;
  std::string country = UpperCase(iban.substr(0, 2));
  for (const auto &l : Lengths)
    for (const std::string &c : SplitString(l.countries, ","))
      if (c == country) return l.length;
  return 0;
}

std::string BicFromIban(const std::string &iban) {
  std::string letters;
  for (char c : iban)
    if (IsAsciiLetter(c)) letters += c;
  if (letters.rfind("NL", 0) == 0) {
    std::string bic;
    for (const auto &bank : DutchBanks)
      if (letters.find(bank[0]) != std::string::npos) bic = bank[1];
    return bic;
  }
  if (iban.rfind("BE", 0) == 0) {
    try {
      std::string answer = GetIBANBICSoap(false)->BBANtoBIC(iban.substr(4, 12));
      std::string bic;
      for (char c : answer)
        if (c != ' ') bic += c;
      return bic;
    } catch (const std::exception &) {
      // The look-up service is a help only: unreachable, the user types the BIC.
      return "";
    }
  }
  return "";
}

bool BicPartsValid(const std::string &bic) {
  if (bic.size() != 8 && bic.size() != 11) return false;
  for (size_t i = 0; i < 6; ++i)
    if (!IsAsciiLetter(bic[i])) return false;
  for (size_t i = 6; i < bic.size(); ++i)
    if (!IsAsciiLetter(bic[i]) && !IsAsciiDigit(bic[i])) return false;
  return true;
}

std::string FormatBankAccountNumber(const std::string &number) {
  std::string n = number;
  size_t p = n.find_first_not_of('0');
  n = p == std::string::npos ? std::string() : n.substr(p);
  if (n.size() == 9) return n.substr(0, 2) + "." + n.substr(2, 2) + "." + n.substr(4, 2) + "." + n.substr(6, 3);
  if (n.size() == 10)
    return n.substr(0, 1) + "." + n.substr(1, 2) + "." + n.substr(3, 2) + "." + n.substr(5, 2) + "." + n.substr(7, 3);
  return n;
}

bool IsValidBankAccount(const std::string &number) {
  std::string n = number;
  if (n.size() == 10) {
    if (n[0] != '0') return true;
    n.erase(0, 1);
  }
  if (n.size() != 9) return false;
  int sum = 0;
  for (size_t i = 0; i < 9; ++i) sum += DigitAt(n, i) * static_cast<int>(9 - i);
  return sum % 11 == 0;
}

bool FailsBankAccountTest(const std::string &number) {
  return !number.empty() && number[0] != 'P' && !IsValidBankAccount(number);
}

bool IsValidBsn(const std::string &number) {
  std::string n = Trim(number);
  if (n.size() == 8) n = "0" + n;
  if (n.size() != 9) return false;
  int sum = 0;
  for (size_t i = 0; i < 8; ++i) sum += DigitAt(n, i) * static_cast<int>(9 - i);
  return sum % 11 == DigitAt(n, 8);
}

bool ValidBelgianNationalNumber(const std::string &number) {
  if (number.size() < 11) return false;
  int64_t first;
  int check;
  if (!TryStrToInt64(number.substr(0, 9), first) || !TryStrToInt(number.substr(9, 2), check)) return false;
  return 97 - first % 97 == check;
}

bool BelgianNumberMatchesBirthDate(const std::string &number, TDateTime date) {
  int yy, mm, dd;
  if (number.size() < 6 || !TryStrToInt(number.substr(0, 2), yy) || !TryStrToInt(number.substr(2, 2), mm) ||
      !TryStrToInt(number.substr(4, 2), dd))
    return false;
  if (mm > 12 || mm < 1) return true;
  int y, m, d;
  DecodeDate(date, y, m, d);
  return yy == y % 100 && mm == m && dd == d;
}

bool BelgianNumberMatchesGender(const std::string &number, bool male) {
  int serial;
  if (number.size() < 9 || !TryStrToInt(number.substr(6, 3), serial)) return false;
  return (serial % 2 == 1) == male;
}

std::string ToBankFileText(const std::string &text) {
  std::string r;
  for (char ch : UpperCase(text)) {
    auto c = static_cast<unsigned char>(ch);
    if ((c & 0xC0) == 0x80) continue; // the rest of a character already replaced
    r += (ch == '-' || IsAsciiDigit(ch) || IsUpperLetter(ch)) ? ch : ' ';
  }
  size_t p = r.find_first_not_of(' ');
  return p == std::string::npos ? std::string() : r.substr(p);
}
