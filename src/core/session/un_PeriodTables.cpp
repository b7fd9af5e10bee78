#include "core/session/un_PeriodTables.h"

#include <algorithm>
#include <cmath>

#include "core/session/SessionUtils.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/un_SharedRoutinesDb.h"

namespace {

enum TRest { rJoin, rDrop, rKeep };

// Cuts [from, end] into pieces of len days; the rest as asked.
void CutDays(TPeriodSet &out, TDateTime from, TDateTime end, int len, TRest rest) {
  size_t firstNew = out.size();
  while (from <= end) {
    TDateTime until = from + len - 1;
    if (until > end) {
      if (rest == rKeep || out.size() == firstNew)
        out.push_back({from, end});
      else if (rest == rJoin)
        out.back().second = end;
      return;
    }
    out.push_back({from, until});
    from = until + 1;
  }
}

void CutMonths(TPeriodSet &out, TDateTime from, TDateTime end, int len, TRest rest) {
  size_t firstNew = out.size();
  for (int k = 0; from <= end; ++k) {
    TDateTime until = IncMonth(from, len) - 1;
    if (until > end) {
      if (rest == rKeep || out.size() == firstNew)
        out.push_back({from, end});
      else if (rest == rJoin)
        out.back().second = end;
      return;
    }
    out.push_back({from, until});
    from = until + 1;
  }
}

std::string D(TDateTime d) { return FormatDateTime("dd-mm-yyyy", d); }

void Exec(const std::string &db, const std::string &sql, const std::vector<std::pair<std::string, Variant>> &p = {}) {
  tl::db::ExecWith(db, sql, p);
}

} // namespace

std::string MonthName(int month) {
  static const char *const names[] = {"Januari", "Februari", "Maart",     "April",   "Mei",      "Juni",
                                      "Juli",    "Augustus", "September", "Oktober", "November", "December"};
  return month >= 1 && month <= 12 ? tl::db::TranslateTextVia(names[month - 1]) : "";
}

TDateTime NthSunday(TDateTime date, int n) {
  date = DateOf(date);
  return date + (7 - DayOfTheWeek(date)) + 7 * (n - 1);
}

TDateTime FirstFourWeekSplitDate(TDateTime yearStart) {
  return DayOfTheWeek(yearStart) == 1 ? yearStart + 27 : yearStart + 35 - DayOfTheWeek(yearStart);
}

namespace {

TDateTime DateOfBound(const TdocCustomDateTime *d) { return static_cast<const TdocDate *>(d)->GetAsDateTime(); }

void AddPeriod(TdocDatePeriodSet &set, TDateTime from, TDateTime until) {
  auto *p = new TdocDatePeriod(new TdocDate(from), new TdocDate(until));
  if (!set.Add(p)) TdocItem::FreeOrRelease(p);
}

// The pieces of the framework's split of [from, until], added to the set.
void AddSplit(TdocDatePeriodSet &set, TDateTime from, TDateTime until, int n, bool months, TdocRemainderMode mode) {
  if (from > until) return;
  TdocDatePeriod whole(new TdocDate(from), new TdocDate(until));
  std::unique_ptr<TdocDatePeriodSet> pieces = months ? whole.SplitByMonths(n, mode) : whole.SplitByDays(n, mode);
  for (int i = 0; i < pieces->GetCount(); ++i) {
    TdocCustomPeriod *p = pieces->PeriodAt(i);
    AddPeriod(set, DateOfBound(p->GetLowerBound()), DateOfBound(p->GetUpperBound()));
  }
}

} // namespace

std::unique_ptr<TdocDatePeriodSet> BuildPeriodSet(const TAnnualConversionPeriod &, const TPeriod &year, int scheme,
                                                  TDateTime splitDate) {
  auto set = std::make_unique<TdocDatePeriodSet>();
  const TDateTime start = DateOf(year.first), end = DateOf(year.second);
  if (scheme < 0 || scheme > 4)
    return set;
  if (scheme != 0 && (splitDate < start || splitDate > end))
    return set;
  switch (scheme) {
  case 0:
    AddSplit(*set, start, end, 1, true, rmSeparate);
    break;
  case 1:
  case 2:
    AddPeriod(*set, start, splitDate - 21);
    AddSplit(*set, splitDate - 20, end, 7, false, scheme == 1 ? rmMerge : rmSeparate);
    break;
  case 3:
  case 4: {
    AddPeriod(*set, start, splitDate);
    const int firstDays = static_cast<int>(splitDate - start) + 1;
    const bool join = scheme == 3 && (365 - firstDays) / 28 >= 12;
    AddSplit(*set, splitDate + 1, end, 28, false, join ? rmMerge : rmSeparate);
    break;
  }
  }
  return set;
}

TPeriodSet PeriodBounds(const TdocDatePeriodSet &set) {
  TPeriodSet out;
  for (int i = 0; i < set.GetCount(); ++i) {
    TdocCustomPeriod *p = set.PeriodAt(i);
    out.push_back({DateOfBound(p->GetLowerBound()), DateOfBound(p->GetUpperBound())});
  }
  return out;
}

TPeriodSet BuildAdminPeriodTable(const TAnnualConversionPeriod &conversion, TDateTime start, TDateTime end,
                                 TDateTime splitDate, int scheme) {
  TPeriodSet set = PeriodBounds(*BuildPeriodSet(conversion, {start, end}, scheme, splitDate));
  if (set.empty())
    throw EDatabaseError(tl::db::TranslateTextVia("De periode indeling kan niet worden gemaakt: ongeldige splitsdatum."));
  const std::string &db = conversion.DatabaseName;
  tl::session::TTransactionScope tr(db);
  Exec(db, "delete from TBL_ADMIN_PERIODE_INDELING");
  Exec(db,
       "insert into TBL_ADMIN_PERIODE_INDELING (PI_PERIODENUMMER, PI_DATUM_BEGIN_PERIODE, PI_DATUM_EINDE_PERIODE, "
       "PI_OMSCHRIJVING) values (0, :B, :E, :O)",
       {{"B", Variant::FromDate(conversion.OpeningFrom)},
        {"E", Variant::FromDate(conversion.OpeningUntil)},
        {"O", tl::db::TranslateTextVia("Beginbalans")}});
  tl::db::TPreparedStatement insert(
      "insert into TBL_ADMIN_PERIODE_INDELING (PI_PERIODENUMMER, PI_DATUM_BEGIN_PERIODE, PI_DATUM_EINDE_PERIODE, "
      "PI_OMSCHRIJVING) values (:N, :B, :E, :O)",
      db);
  for (size_t i = 0; i < set.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    std::string description = scheme == 0 ? MonthName(MonthOf(set[i].first))
                                          : "Periode " + IntToStr(n) + " " + D(set[i].first) + " tot " + D(set[i].second);
    insert.Execute(
        {{"N", n}, {"B", Variant::FromDate(set[i].first)}, {"E", Variant::FromDate(set[i].second)}, {"O", description}});
  }
  BuildDivisionTables(conversion, start, end, splitDate, scheme, set);
  tr.Commit();
  return set;
}

void WriteDivisionTable(const TAnnualConversionPeriod &conversion, const std::string &tableName,
                        const TPeriodSet &periods, const std::vector<int> &groups) {
  static const char *const allowed[] = {"INDL_DAGEN",   "INDL_WEKEN",    "INDL_2WEKEN",   "INDL_4WEKEN",
                                        "INDL_MAANDEN", "INDL_KWARTAAL", "INDL_HALFJAAR", "INDL_JAAR"};
  bool known = false;
  for (const char *a : allowed)
    known = known || tableName == a;
  if (!known)
    throw EDatabaseError("Unknown division table " + tableName);
  const std::string &db = conversion.DatabaseName;
  tl::session::TTransactionScope tr(db);
  Exec(db, "delete from " + tableName);
  tl::db::TPreparedStatement insert(
      "insert into " + tableName + " (NUMMER, PI_VAN, PI_TOT, GROEPKODE) values (:N, :V, :T, :G)", db);
  for (size_t i = 0; i < periods.size(); ++i)
    insert.Execute({{"N", static_cast<int>(i) + 1},
                    {"V", Variant::FromDate(periods[i].first)},
                    {"T", Variant::FromDate(periods[i].second)},
                    {"G", i < groups.size() ? groups[i] : 0}});
  tr.Commit();
}

void BuildDivisionTables(const TAnnualConversionPeriod &conversion, TDateTime start, TDateTime end, TDateTime,
                         int scheme, const TPeriodSet &adminPeriods) {
  start = DateOf(start);
  end = DateOf(end);
  const int y = YearOf(start);
  const int f = (scheme == 1 || scheme == 2) ? 4 : 1;
  const bool nextYear = conversion.Year == y + 1;
  tl::session::TTransactionScope tr(conversion.DatabaseName);

  auto groupsUp = [&](const TPeriodSet &set, int divisor) {
    std::vector<int> g;
    for (size_t i = 0; i < set.size(); ++i)
      g.push_back(static_cast<int>(std::ceil(static_cast<double>((i + 1) * f) / divisor)));
    return g;
  };
  auto plain = [](const TPeriodSet &set) {
    std::vector<int> g;
    for (size_t i = 0; i < set.size(); ++i)
      g.push_back(static_cast<int>(i) + 1);
    return g;
  };

  // Days: grouped by the first administration period holding the day.
  TPeriodSet days;
  CutDays(days, start, end, 1, rKeep);
  std::vector<int> dayGroups;
  for (const TPeriod &d : days) {
    int g = adminPeriods.empty() ? 0 : static_cast<int>(adminPeriods.size());
    for (size_t i = 0; i < adminPeriods.size(); ++i)
      if (d.first >= adminPeriods[i].first && d.first <= adminPeriods[i].second) {
        g = static_cast<int>(i) + 1;
        break;
      }
    dayGroups.push_back(g);
  }
  WriteDivisionTable(conversion, "INDL_DAGEN", days, dayGroups);

  auto weeks = [&](int n, int len, int monthDayLimit) {
    TDateTime first = NthSunday(start, n);
    if (DayOf(first) <= monthDayLimit && WeekOfTheYear(first) != n)
      first += 7;
    TPeriodSet set;
    if (first > end)
      first = end;
    set.push_back({start, first});
    CutDays(set, first + 1, end, len, rKeep);
    return set;
  };
  TPeriodSet w1 = weeks(1, 7, 6), w2 = weeks(2, 14, 13), w4 = weeks(4, 28, 27);
  WriteDivisionTable(conversion, "INDL_WEKEN", w1, groupsUp(w1, 4));
  WriteDivisionTable(conversion, "INDL_2WEKEN", w2, groupsUp(w2, 2));
  std::vector<int> g4;
  for (size_t i = 0; i < w4.size(); ++i)
    g4.push_back(static_cast<int>(i + 1) * f);
  WriteDivisionTable(conversion, "INDL_4WEKEN", w4, g4);

  auto months = [&](int len) {
    TDateTime first = nextYear ? EndOfTheMonth(IncMonth(start, len) - 1) : EndOfTheMonth(IncMonth(start, len - 1));
    first = DateOf(first);
    TPeriodSet set;
    if (first > end)
      first = end;
    set.push_back({start, first});
    CutMonths(set, first + 1, end, len, rJoin);
    return set;
  };
  TPeriodSet m = months(1), q = months(3), h = months(6);
  WriteDivisionTable(conversion, "INDL_MAANDEN", m, plain(m));
  WriteDivisionTable(conversion, "INDL_KWARTAAL", q, plain(q));
  WriteDivisionTable(conversion, "INDL_HALFJAAR", h, plain(h));
  WriteDivisionTable(conversion, "INDL_JAAR", {{start, end}}, {1});
  tr.Commit();
}

TDateTime WagePayDate(const TPeriod &period, int payDay, bool payAfterPeriod) {
  const TDateTime base = payAfterPeriod ? DateOf(period.second) : DateOf(period.first) - 1;
  const int refMonth = payAfterPeriod ? MonthOf(DateOf(period.second) + 1) : MonthOf(period.first);
  const int refYear = payAfterPeriod ? YearOf(DateOf(period.second) + 1) : YearOf(period.first);
  if (payDay < 29)
    return base + payDay;
  if (refMonth == 2)
    return base + DaysInAMonth(refYear, 2);
  if (payDay <= 30)
    return base + payDay;
  return base + ((refMonth == 4 || refMonth == 6 || refMonth == 9 || refMonth == 11) ? 30 : 31);
}

TPeriodSet BuildCalculationPeriods(const TAnnualConversionPeriod &conversion, TDateTime start, TDateTime end,
                                   int scheme, TDateTime splitDate, bool payAfterPeriod) {
  TPeriodSet set = PeriodBounds(*BuildPeriodSet(conversion, {start, end}, scheme, splitDate));
  if (set.empty())
    throw EDatabaseError(tl::db::TranslateTextVia("De periode indeling kan niet worden gemaakt: ongeldige splitsdatum."));
  const std::string &db = conversion.DatabaseName;
  tl::session::TTransactionScope tr(db);
  Exec(db, "delete from TBL_BEREKENING_PERIODE_INDELING");
  for (size_t i = 0; i < set.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    std::string description =
        scheme == 0 ? MonthName(MonthOf(set[i].first)) + " " + IntToStr(YearOf(set[i].first))
                    : "Periode " + IntToStr(n) + " " + D(set[i].first) + " " + tl::db::TranslateTextVia("tot") + " " +
                          D(set[i].second);
    const int holidayRound = (scheme == 0 ? n == 5 : n == 6) ? 2 : 1;
    Exec(db,
         "insert into TBL_BEREKENING_PERIODE_INDELING (PI_PERIODENUMMER, PI_BEREKEND, PI_ALLE_WERKNEMERS, "
         "PI_VAKANTIE_RONDE, PI_OMSCHRIJVING, PI_DATUM_BEGIN_PERIODE, PI_DATUM_EINDE_PERIODE) values (:N, 'F', 'F', :V, "
         ":O, :B, :E)",
         {{"N", n},
          {"V", holidayRound},
          {"O", description},
          {"B", Variant::FromDate(set[i].first)},
          {"E", Variant::FromDate(set[i].second)}});
  }
  // Attachment dates: a year that starts in January attaches each period to itself; otherwise
  // rows 1 to 12 attach to the calendar months of the year the periods end in.
  if (MonthOf(set.front().first) == 1) {
    Exec(db, "update TBL_BEREKENING_PERIODE_INDELING set pi_rattachement_debut_periode = PI_DATUM_BEGIN_PERIODE, "
             "pi_rattachement_FIN_periode = PI_DATUM_EINDE_PERIODE");
  } else {
    const TPeriod &last = set.back();
    const int y = scheme == 0 ? YearOf(last.first) : (payAfterPeriod ? YearOf(last.second + 1) : YearOf(last.first));
    for (int k = 1; k <= 12 && k <= static_cast<int>(set.size()); ++k)
      Exec(db,
           "update TBL_BEREKENING_PERIODE_INDELING set pi_rattachement_debut_periode = :B, pi_rattachement_FIN_periode "
           "= :E where PI_PERIODENUMMER = :N",
           {{"B", Variant::FromDate(EncodeDate(y, k, 1))},
            {"E", Variant::FromDate(EncodeDate(y, k, DaysInAMonth(y, k)))},
            {"N", k}});
  }
  tr.Commit();
  return set;
}

std::string TWagePeriodRecord::Attribute(const std::string &name, const std::string &fallback) const {
  for (const auto &a : Attributes)
    if (SameText(a.first, name))
      return a.second;
  return fallback;
}

std::vector<TWagePeriodRecord> ReadWagePeriods(const std::string &databaseName) {
  std::vector<TWagePeriodRecord> list;
  auto q = NewQuery(databaseName);
  q->SQL()->SetText("select WP_ID, WP_NR, WP_DESCRIPTION, WP_LOWER_BOUND, WP_UPPER_BOUND, WP_DECLARATION_LOWER_BOUND, "
                    "WP_DECLARATION_UPPER_BOUND, WP_PAY_DATE from TBL_WAGE_PERIODS order by WP_NR, WP_ID");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    TWagePeriodRecord r;
    r.Id = q->FieldByName("WP_ID")->AsInteger();
    r.Nr = q->FieldByName("WP_NR")->AsInteger();
    r.Description = q->FieldByName("WP_DESCRIPTION")->AsString();
    r.LowerBound = q->FieldByName("WP_LOWER_BOUND")->AsDateTime();
    r.UpperBound = q->FieldByName("WP_UPPER_BOUND")->AsDateTime();
    r.DeclarationLowerBound = q->FieldByName("WP_DECLARATION_LOWER_BOUND")->AsDateTime();
    r.DeclarationUpperBound = q->FieldByName("WP_DECLARATION_UPPER_BOUND")->AsDateTime();
    r.PayDate = q->FieldByName("WP_PAY_DATE")->AsDateTime();
    list.push_back(std::move(r));
  }
  q->Close();
  q->SQL()->SetText("select WPA_WP_ID, WPA_NAME, WPA_VALUE from TBL_WAGE_PERIOD_ATTRIBUTES order by WPA_WP_ID, WPA_NAME");
  q->Open();
  for (q->First(); !q->Eof(); q->Next()) {
    const int id = q->FieldByName("WPA_WP_ID")->AsInteger();
    for (TWagePeriodRecord &r : list)
      if (r.Id == id)
        r.Attributes.push_back({q->FieldByName("WPA_NAME")->AsString(), q->FieldByName("WPA_VALUE")->AsString()});
  }
  return list;
}

void SaveWagePeriod(const std::string &db, const TWagePeriodRecord &p) {
  tl::session::TTransactionScope tr(db);
  Exec(db, "delete from TBL_WAGE_PERIOD_ATTRIBUTES where WPA_WP_ID = :I", {{"I", p.Id}});
  Exec(db, "delete from TBL_WAGE_PERIODS where WP_ID = :I", {{"I", p.Id}});
  Exec(db,
       "insert into TBL_WAGE_PERIODS (WP_ID, WP_NR, WP_DESCRIPTION, WP_LOWER_BOUND, WP_UPPER_BOUND, "
       "WP_DECLARATION_LOWER_BOUND, WP_DECLARATION_UPPER_BOUND, WP_PAY_DATE) values (:I, :N, :D, :L, :U, :DL, :DU, :P)",
       {{"I", p.Id},
        {"N", p.Nr},
        {"D", p.Description},
        {"L", Variant::FromDate(p.LowerBound)},
        {"U", Variant::FromDate(p.UpperBound)},
        {"DL", Variant::FromDate(p.DeclarationLowerBound)},
        {"DU", Variant::FromDate(p.DeclarationUpperBound)},
        {"P", Variant::FromDate(p.PayDate)}});
  for (const auto &a : p.Attributes)
    Exec(db, "insert into TBL_WAGE_PERIOD_ATTRIBUTES (WPA_WP_ID, WPA_NAME, WPA_VALUE) values (:I, :N, :V)",
         {{"I", p.Id}, {"N", a.first}, {"V", a.second}});
  tr.Commit();
}

namespace {

// The French period attributes of wage period n: those of the stored period with identifier n
// where it has them, else the defaults.
void FrenchAttributes(TWagePeriodRecord &period, const std::vector<TWagePeriodRecord> &stored, int adminYear) {
  const TWagePeriodRecord *old = nullptr;
  for (const TWagePeriodRecord &s : stored)
    if (s.Id == period.Id)
      old = &s;
  auto set = [&](const std::string &name, const std::string &value) {
    for (auto &a : period.Attributes)
      if (SameText(a.first, name)) {
        a.second = value;
        return;
      }
    period.Attributes.push_back({name, value});
  };
  auto asStored = [&](const std::string &name, const std::string &fallback) {
    set(name, old ? old->Attribute(name, fallback) : fallback);
  };
  if (old) // the stored tree becomes the period's tree; the listed attributes are laid over it
    period.Attributes = old->Attributes;
  set("ForfaitApec", "False");
  const bool juneStart = period.Nr >= 1 && MonthOf(period.LowerBound) == 6 && DayOf(period.LowerBound) == 1;
  set("TransfertCP", juneStart ? "True" : "False");
  set("Number", IntToStr(period.Nr));
  asStored("UsePlanning", "False");
  asStored("Vacances", "False");
  if (adminYear <= 2022) {
    static const char *const older[][2] = {
        {"Abattement", "8.00"},           {"ForfaitGmp", "0"},
        {"LimitationSalaireDeBaseTempsPlein", "False"}, {"MajorationNuitDifferente", "False"},
        {"NbrOfSalarie", "10"},           {"PlafondSS", "0"},
        {"PrimeExperienceSiConges", "False"}, {"PrimeTransport", "0"},
        {"RMI", "0"},                     {"RecalculHrsSup", "False"},
        {"Reductiontransport", "False"},  {"SalaireCharniereGmp", "0"},
        {"TXReductionEmployeur", "0.50"}, {"HSMIC", "0"}};
    for (const auto &a : older)
      asStored(a[0], a[1]);
  }
}

} // namespace

TPeriodSet BuildWagePeriods(const TAnnualConversionPeriod &conversion, TDateTime start, TDateTime end, int scheme,
                            TDateTime splitDate, const std::string &sourceDatabaseName, int payDay,
                            bool payAfterPeriod) {
  const std::string source = sourceDatabaseName.empty() ? conversion.DatabaseName : sourceDatabaseName;
  const std::string country = tl::session::ReadEmployerCountryCode(source);
  TPeriodSet set = PeriodBounds(*BuildPeriodSet(conversion, {start, end}, scheme, splitDate));
  if (set.empty())
    throw EDatabaseError(tl::db::TranslateTextVia("De periode indeling kan niet worden gemaakt: ongeldige splitsdatum."));
  // Both lists are read before anything is deleted, so the rebuild can carry their attributes.
  const std::vector<TWagePeriodRecord> before = ReadWagePeriods(source);
  const std::vector<TWagePeriodRecord> stored =
      source == conversion.DatabaseName ? before : ReadWagePeriods(conversion.DatabaseName);
  const int adminYear = tl::db::CurrentAdministrationYear();
  const std::string &db = conversion.DatabaseName;

  tl::session::TTransactionScope tr(db);
  Exec(db, "delete from TBL_WAGE_PERIOD_ATTRIBUTES");
  Exec(db, "delete from TBL_WAGE_PERIODS");

  TWagePeriodRecord zero;
  zero.Id = zero.Nr = 0;
  zero.Description = country == "FR" ? "P\xC3\xA9riode initiale" : "Cumulatie";
  zero.LowerBound = zero.DeclarationLowerBound = DateOf(conversion.InitialWageFrom);
  zero.UpperBound = zero.DeclarationUpperBound = DateOf(conversion.InitialWageUntil);
  zero.PayDate = zero.UpperBound + payDay;
  if (country == "FR")
    FrenchAttributes(zero, stored, adminYear);
  SaveWagePeriod(db, zero);

  for (size_t i = 0; i < set.size(); ++i) {
    TWagePeriodRecord p;
    p.Id = p.Nr = static_cast<int>(i) + 1;
    p.LowerBound = p.DeclarationLowerBound = set[i].first;
    p.UpperBound = p.DeclarationUpperBound = set[i].second;
    p.Description = scheme == 0 ? MonthName(MonthOf(set[i].first)) + " " + IntToStr(YearOf(set[i].first))
                                : "Periode " + IntToStr(p.Nr) + " " + D(set[i].first) + " " +
                                      tl::db::TranslateTextVia("tot") + " " + D(set[i].second);
    p.PayDate = WagePayDate(set[i], payDay, payAfterPeriod);
    if (country == "FR") {
      FrenchAttributes(p, stored, adminYear);
    } else if (country == "NL") {
      for (const TWagePeriodRecord &b : before)
        if (b.Nr == p.Nr) {
          p.Attributes = b.Attributes;
          break;
        }
    }
    SaveWagePeriod(db, p);
  }
  BuildCalculationPeriods(conversion, start, end, scheme, splitDate, payAfterPeriod);
  tr.Commit();
  return set;
}

namespace {
Variant ScalarOn(const std::string &db, const std::string &sql) {
  auto q = NewQuery(db);
  q->SQL()->SetText(sql);
  q->Open();
  return q->IsEmpty() || q->Fields()[0]->IsNull() ? Variant() : q->Fields()[0]->AsVariant();
}
} // namespace

TDM_Perioden::TDM_Perioden(const std::string &db) {
  if (ScalarOn(db, "select count(*) from INDL_DAGEN").AsInteger() > 0)
    return;
  Variant first = ScalarOn(db, "select min(PI_DATUM_BEGIN_PERIODE) from TBL_BEREKENING_PERIODE_INDELING");
  Variant last = ScalarOn(db, "select max(PI_DATUM_EINDE_PERIODE) from TBL_BEREKENING_PERIODE_INDELING");
  if (first.IsNullOrEmpty() || last.IsNullOrEmpty())
    return; // no wage year to divide yet
  const TDateTime start = DateOf(first.AsDateTime()), end = DateOf(last.AsDateTime());
  // Day numbers of the year: day 1 is the start.
  auto dayDate = [&](int n) { return start + n - 1; };
  TAnnualConversionPeriod c;
  c.DatabaseName = db;
  tl::session::TTransactionScope tr(db);
  TPeriodSet days;
  CutDays(days, start, end, 1, rKeep);
  WriteDivisionTable(c, "INDL_DAGEN", days, {});
  WriteDivisionTable(c, "INDL_JAAR", {{start, end}}, {});
  auto clamp = [&](TPeriod p) {
    p.second = std::min(p.second, end);
    return p;
  };
  TPeriodSet weeks, fourWeeks;
  // At most 53 weeks and 14 four-week periods; a period that would begin after the year's
  // end is left out and the last one ends on it.
  for (int n = 1; n <= 53 && dayDate((n - 1) * 7 + 1) <= end; ++n)
    weeks.push_back(clamp({dayDate((n - 1) * 7 + 1), dayDate(n * 7 + 1) - 1}));
  for (int n = 1; n <= 14 && dayDate((n - 1) * 28 + 1) <= end; ++n)
    fourWeeks.push_back(clamp({dayDate((n - 1) * 28 + 1), dayDate(n * 28 + 1) - 1}));
  WriteDivisionTable(c, "INDL_WEKEN", weeks, {});
  WriteDivisionTable(c, "INDL_4WEKEN", fourWeeks, {});
  // Calendar months of the year; the first begins on the start and the last ends on the end.
  const int y = YearOf(end);
  auto monthly = [&](int len, int count) {
    TPeriodSet set;
    for (int n = 1; n <= count; ++n)
      set.push_back({EncodeDate(y, (n - 1) * len + 1, 1), IncMonth(EncodeDate(y, (n - 1) * len + 1, 1), len) - 1});
    set.front().first = start;
    set.back().second = end;
    return set;
  };
  WriteDivisionTable(c, "INDL_MAANDEN", monthly(1, 12), {});
  WriteDivisionTable(c, "INDL_KWARTAAL", monthly(3, 4), {});
  WriteDivisionTable(c, "INDL_HALFJAAR", monthly(6, 2), {});
  tr.Commit();
  FFilled = true;
}
