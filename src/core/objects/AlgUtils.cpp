#include "core/objects/AlgUtils.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"

double RoundDecimals(int decimals, double value) {
  // Exact in double for every place count; single precision would only differ (and err) for
  // negative counts, where 0.1 is not a float.
  double f = std::pow(10.0, decimals);
  if (value >= 0) return std::trunc(value * f + 0.50001) / f;
  return -(std::trunc(-value * f + 0.50001) / f);
}

double RoundDecimals(double value, int decimals) { return RoundDecimals(decimals, value); }

long double RoundDecimalsExtended(int decimals, long double value) {
  long double f = std::pow(10.0L, decimals);
  long double c = std::nearbyint(f * std::fabs(value) + 0.000001L);
  return value > 0 ? c / f : -(c / f);
}

bool FloatsDiffer(double a, double b) { return std::fabs(b - a) >= 0.00001; }

void SetSeparators(char thousands, char decimal) {
  FormatSettings.ThousandSeparator = thousands;
  FormatSettings.DecimalSeparator = decimal;
}

void SetDutchSeparators() { SetSeparators('.', ','); }
void SetEnglishSeparators() { SetSeparators(',', '.'); }
void ClearCurrencyString() { FormatSettings.CurrencyString.clear(); }

bool CommaToPoint(char &ch) {
  if (ch != ',') return false;
  ch = '.';
  return true;
}

bool PointToComma(char &ch) {
  if (ch != '.') return false;
  ch = ',';
  return true;
}

double MinutesToHourMinutes(double minutes) {
  double h = std::trunc(minutes / 60);
  return h + (minutes - 60 * h) / 100;
}

std::string ZeroPad(int number, int digits) { return Format("%.*d", {digits, number}); }

std::string DigitMask(int digits) { return "!" + std::string(digits > 0 ? digits : 0, '9') + ";0;0"; }

namespace {

struct MonthNames {
  int language;
  const char *shortNames[12];
  const char *longNames[12];
};

const MonthNames Months[] = {
    {0,
     {"Jan", "Feb", "Mrt", "Apr", "Mei", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"},
     {"Januari", "Februari", "Maart", "April", "Mei", "Juni", "Juli", "Augustus", "September", "Oktober", "November",
      "December"}},
    {2,
     {"Jan", "Feb", "Mrt", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
     {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
      "December"}},
    {3,
     {"Gen", "Feb", "Mar", "Apr", "Mag", "Jugiu", "Julug", "Augo", "Sept", "Octt", "Nov", "Dic"},
     {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto", "Setembre", "Otobre",
      "Novembre", "Dicembre"}},
    {4,
     {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
     {"Januar", "Februar", "M\xC3\xA4rz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
      "Dezember"}},
    {5,
     {"Jan", "F\xC3\xA9v", "Mar", "Avr", "Mai", "Juin", "Juil", "Aou", "Sep", "Oct", "Nov", "Dec"},
     {"Janvier", "F\xC3\xA9vrier", "Mars", "Avril", "Mai", "Juin", "Juillet", "Ao\xC3\xBBt", "Septembre", "Octobre",
      "Novembre", "D\xC3\xA9" "cembre"}},
    {6,
     {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"},
     {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre",
      "Diciembre"}},
};

const MonthNames Portuguese = {
    7,
    {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"},
    {"Janeiro", "Fevereiro", "Mar\xC3\xA7o", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro", "Outubro",
     "Novembro", "Dezembro"}};

struct DayNames {
  int language;
  const char *names[7];
};

const DayNames Days[] = {
    {0, {"Zo", "Ma", "Di", "Wo", "Do", "Vr", "Za"}},
    {2, {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}},
    {3, {"Do", "Lu", "Ma", "Me", "Gi", "Ve", "Sa"}},
    {5, {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"}},
};

} // namespace

void SetRegionalSettings(int language) {
  FormatSettings.ThousandSeparator = '.';
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.CurrencyString = "\xE2\x82\xAC ";
  FormatSettings.CurrencyDecimals = 2;
  FormatSettings.DateSeparator = '-';
  FormatSettings.ShortDateFormat = "DD-MM-YYYY";
  FormatSettings.TimeSeparator = ':';
  FormatSettings.ShortTimeFormat = "H:M:S";
  const MonthNames *names = nullptr;
  for (const auto &m : Months)
    if (m.language == language) names = &m;
  // Both Portuguese variants of the language selector.
  if (language == 7 || language == 10) names = &Portuguese;
  if (!names) return;
  for (int i = 0; i < 12; ++i) {
    FormatSettings.ShortMonthNames[i] = names->shortNames[i];
    FormatSettings.LongMonthNames[i] = names->longNames[i];
  }
}

void SetShortDayNames(int language) {
  for (const auto &d : Days)
    if (d.language == language)
      for (int i = 0; i < 7; ++i) FormatSettings.ShortDayNames[i] = d.names[i];
}
