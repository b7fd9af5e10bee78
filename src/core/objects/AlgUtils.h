#pragma once
// The number routines the whole system shares: the half-up rounding of every amount, the
// process-wide separators (Dutch for display, English before numbers go into SQL text or
// files), the regional settings of the user's language and small number-to-text helpers.

#include <string>

// Half up to Decimals places with a bias of 0.00001 of the last place, symmetric for negative
// values: RoundDecimals(2, 2.345) = 2.35, RoundDecimals(2, -2.345) = -2.35.
double RoundDecimals(int decimals, double value);
// The same with the arguments the other way round, as much calling code has them; calling
// with two integers or two doubles does not compile, so no argument is silently swapped.
double RoundDecimals(double value, int decimals);
long double RoundDecimalsExtended(int decimals, long double value);
// True when the two differ by 0.00001 or more.
bool FloatsDiffer(double a, double b);

void SetDutchSeparators();
void SetEnglishSeparators();
void SetSeparators(char thousands, char decimal);
void ClearCurrencyString();
bool CommaToPoint(char &ch);
bool PointToComma(char &ch);

// 90 minutes gives 1.30: hours before the point, minutes after it.
double MinutesToHourMinutes(double minutes);
std::string ZeroPad(int number, int digits);
std::string DigitMask(int digits);

// Language numbers as the language selector has them: 0 Dutch, 2 English, 3 Italian, 4 German,
// 5 French, 6 Spanish, 7 Portuguese, 8 Dutch (Belgium), 9 French (Belgium), 10 Portuguese (Brazil).
void SetRegionalSettings(int language);
void SetShortDayNames(int language);
