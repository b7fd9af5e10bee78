// The identity numbers of employees per country.

#include <gtest/gtest.h>

#include "staff/IdentityChecks.h"

namespace {

TEST(PersonalIdCode, CenturyDateAndCheckDigit) {
  struct Case {
    const char *code;
    bool valid;
  } cases[] = {
      {"1850701123453", true},   {"5000101123457", true},    {" 1850701123453 ", true},
      {"1850701000071", true},   // remainder 10 gives check digit 1
      {"1850701000070", false},  {"185070112345", false},    {"18507011234533", false},
      {"1850701123A53", false},  {"185070 123453", false},   {"7850701123453", false},
      {"0850701123453", false},  {"1851301123458", false},   {"1850732123451", false},
      {"1850229123456", false},  // 29 February 1985 does not exist
      {"1850701123454", false}};
  for (const Case &c : cases)
    EXPECT_EQ(CheckPersonalIdCode(c.code), c.valid) << c.code;
}

TEST(NationalRegisterNumber, CheckBirthDateAndGender) {
  EXPECT_TRUE(CheckRijksregisternummer("85070112332"));
  EXPECT_TRUE(CheckRijksregisternummer("05031212459")) << "born from 2000 on: 2 before the digits";
  EXPECT_FALSE(CheckRijksregisternummer("85070112333"));
  EXPECT_FALSE(CheckRijksregisternummer("8507011233"));
  EXPECT_FALSE(CheckRijksregisternummer("8507011233X"));
  EXPECT_TRUE(RijksregisterMatchesBirthDate("85070112332", EncodeDate(1985, 7, 1)));
  EXPECT_FALSE(RijksregisterMatchesBirthDate("85070112332", EncodeDate(1985, 7, 2)));
  EXPECT_FALSE(RijksregisterMatchesBirthDate("85070112332", EncodeDate(1984, 7, 1)));
  EXPECT_TRUE(RijksregisterMatchesBirthDate("85000012332", EncodeDate(1985, 7, 1))) << "month unknown";
  EXPECT_TRUE(RijksregisterMatchesGender("85070112332", true)) << "serial 123 is odd: a man";
  EXPECT_FALSE(RijksregisterMatchesGender("85070112332", false));
  EXPECT_TRUE(RijksregisterMatchesGender("05031212459", false)) << "serial 124 is even: a woman";
}

TEST(FrenchSocialSecurityNumber, KeyAndCorsica) {
  EXPECT_TRUE(CheckFrenchSocialSecurityNumber("185057800608491"));
  EXPECT_FALSE(CheckFrenchSocialSecurityNumber("185057800608492"));
  EXPECT_FALSE(CheckFrenchSocialSecurityNumber("18505780060849"));
  EXPECT_TRUE(CheckFrenchSocialSecurityNumber("292022A05012378"));
  EXPECT_TRUE(OnlyDigits(" 0123 "));
  EXPECT_TRUE(OnlyDigits(""));
  EXPECT_FALSE(OnlyDigits("12a"));
}

} // namespace
