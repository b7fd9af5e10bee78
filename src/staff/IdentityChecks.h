#pragma once
// The identity numbers of employees per country: the Romanian 13-digit personal numeric code,
// the Belgian national register number with its birth date and gender, and the French social
// security number (the Dutch citizen service number is IsValidBsn of the object framework).

#include <string>

#include "platform/rtl/DateUtils.h"

// The 13-digit personal numeric code: century digit, a real birth date, the weighted check digit.
bool CheckPersonalIdCode(const std::string &code);
// Eleven digits whose first nine, read as a number (prefixed by 2 for those born from 2000 on),
// give 97 minus their remainder by 97 as the last two.
bool CheckRijksregisternummer(const std::string &number);
// Digits 1-2, 3-4 and 5-6 are the birth date's year, month and day; a month outside 1-12 in the
// number (a number given without a known birth date) always matches.
bool RijksregisterMatchesBirthDate(const std::string &number, TDateTime birthDate);
// The serial number in digits 7-9 is odd for a man and even for a woman.
bool RijksregisterMatchesGender(const std::string &number, bool isMan);
// The French social security number: 15 digits, the first 13 modulo 97 plus the key give 97;
// Corsica's departments 2A and 2B count as 19 and 18.
bool CheckFrenchSocialSecurityNumber(const std::string &number);
// Trimmed, NUL characters removed, only digits 0-9 left (an empty text counts as digits only).
bool OnlyDigits(const std::string &text);
