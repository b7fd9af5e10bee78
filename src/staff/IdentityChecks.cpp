#include "staff/IdentityChecks.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/rtl/SysUtils.h"
#include "relations/AccountChecks.h"

namespace {
bool AllDigits(const std::string &s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}
int Num(const std::string &s, size_t pos, size_t len) { return std::stoi(s.substr(pos, len)); }
} // namespace

bool OnlyDigits(const std::string &text) {
  std::string t = Trim(text);
  t.erase(std::remove(t.begin(), t.end(), '\0'), t.end());
  return AllDigits(t);
}

bool CheckPersonalIdCode(const std::string &code) {
  const std::string c = Trim(code);
  if (c.size() != 13 || !AllDigits(c))
    return false;
  int century = 0;
  switch (c[0]) {
  case '1': case '2': century = 1900; break;
  case '3': case '4': century = 1800; break;
  case '5': case '6': century = 2000; break;
  default: return false;
  }
  TDateTime born = 0;
  if (!TryEncodeDate(century + Num(c, 1, 2), Num(c, 3, 2), Num(c, 5, 2), born))
    return false;
  static const char weights[] = "279146358279";
  int sum = 0;
  for (int i = 0; i < 12; ++i)
    sum += (c[i] - '0') * (weights[i] - '0');
  int control = sum % 11;
  if (control == 10)
    control = 1;
  return c[12] - '0' == control;
}

bool CheckRijksregisternummer(const std::string &number) {
  const std::string n = Trim(number);
  if (n.size() != 11 || !AllDigits(n))
    return false;
  const int64_t body = std::stoll(n.substr(0, 9));
  const int check = Num(n, 9, 2);
  // Those born from 2000 on have a 2 put before the nine digits for the check.
  return 97 - body % 97 == check || 97 - (2000000000LL + body) % 97 == check;
}

bool RijksregisterMatchesBirthDate(const std::string &number, TDateTime birthDate) {
  const std::string n = Trim(number);
  if (n.size() < 6 || !AllDigits(n.substr(0, 6)))
    return false;
  const int month = Num(n, 2, 2);
  if (month < 1 || month > 12)
    return true;
  int y, m, d;
  DecodeDate(birthDate, y, m, d);
  return Num(n, 0, 2) == y % 100 && month == m && Num(n, 4, 2) == d;
}

bool RijksregisterMatchesGender(const std::string &number, bool isMan) {
  const std::string n = Trim(number);
  if (n.size() < 9 || !AllDigits(n.substr(6, 3)))
    return false;
  return (Num(n, 6, 3) % 2 == 1) == isMan;
}

bool CheckFrenchSocialSecurityNumber(const std::string &number) {
  std::string n = UpperCase(Trim(number));
  if (n.size() == 15 && (n.substr(5, 2) == "2A" || n.substr(5, 2) == "2B"))
    n = n.substr(0, 5) + (n[6] == 'A' ? "19" : "18") + n.substr(7);
  return CheckMod97Number(15, n, 1);
}
