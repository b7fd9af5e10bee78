#include "core/session/Dm_Periodes.h"

#include "core/session/SessionUtils.h"
#include "db/DBUtils.h"

TL_IMPLEMENT_COMPONENT(TDmPeriodes, TDMQuorvanel)

using tl::db::OpenWith;

TDmPeriodes::TDmPeriodes(TComponent *owner) : TDMQuorvanel(owner), FDatabaseName(qryQv->DatabaseName()) {
  if (FDatabaseName.empty())
    FDatabaseName = DefaultDatabaseName;
}

void TDmPeriodes::SetDatabaseName(const std::string &name) {
  if (name == FDatabaseName)
    return;
  FDatabaseName = name;
  qryQv->Close();
  qryQv->SetDatabaseName(name);
}

Variant TDmPeriodes::Scalar(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params) {
  OpenWith(*qryQv, sql, params);
  Variant v = qryQv->IsEmpty() || qryQv->Fields()[0]->IsNull() ? Variant::Null() : qryQv->Fields()[0]->Value();
  qryQv->Close();
  return v;
}

TDateTime TDmPeriodes::DateScalar(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params) {
  OpenWith(*qryQv, sql, params);
  TDateTime d = qryQv->IsEmpty() || qryQv->Fields()[0]->IsNull() ? 0 : DateOf(qryQv->Fields()[0]->AsDateTime());
  qryQv->Close();
  return d;
}

int TDmPeriodes::IntScalar(const std::string &sql, int none, const std::vector<std::pair<std::string, Variant>> &params) {
  Variant v = Scalar(sql, params);
  return v.IsNullOrEmpty() ? none : v.AsInteger();
}

TDateTime TDmPeriodes::GetAdminYearStart() {
  return DateScalar("select PI_DATUM_BEGIN_PERIODE from TBL_ADMIN_PERIODE_INDELING where PI_PERIODENUMMER = 1");
}
TDateTime TDmPeriodes::GetAdminYearEnd() {
  return DateScalar("select max(PI_DATUM_EINDE_PERIODE) from TBL_ADMIN_PERIODE_INDELING");
}
TDateTime TDmPeriodes::GetAdminPeriodStart(int number) {
  return DateScalar("select PI_DATUM_BEGIN_PERIODE from TBL_ADMIN_PERIODE_INDELING where PI_PERIODENUMMER = :N",
                    {{"N", number}});
}
TDateTime TDmPeriodes::GetAdminPeriodEnd(int number) {
  return DateScalar("select PI_DATUM_EINDE_PERIODE from TBL_ADMIN_PERIODE_INDELING where PI_PERIODENUMMER = :N",
                    {{"N", number}});
}
int TDmPeriodes::GetFirstAdminPeriod() {
  return IntScalar("select min(PI_PERIODENUMMER) from TBL_ADMIN_PERIODE_INDELING where PI_PERIODENUMMER > 0", -1);
}
int TDmPeriodes::GetLastAdminPeriod() {
  return IntScalar("select max(PI_PERIODENUMMER) from TBL_ADMIN_PERIODE_INDELING", 0);
}
int TDmPeriodes::GetAdminPeriodCount() {
  return IntScalar("select count(*) from TBL_ADMIN_PERIODE_INDELING", 0);
}
int TDmPeriodes::GetAdminPeriodOfDate(TDateTime date) {
  return IntScalar("select first 1 PI_PERIODENUMMER from TBL_ADMIN_PERIODE_INDELING where PI_DATUM_BEGIN_PERIODE <= :D "
                   "and PI_DATUM_EINDE_PERIODE >= :D2 order by PI_PERIODENUMMER",
                   -1, {{"D", Variant::FromDate(DateOf(date))}, {"D2", Variant::FromDate(DateOf(date))}});
}

int TDmPeriodes::GetAdminPeriodOfDateClamped(TDateTime date) {
  const TDateTime start = GetAdminYearStart();
  const TDateTime end = GetAdminYearEnd();
  if (DateOf(date) < start)
    return GetFirstAdminPeriod();
  if (DateOf(date) > end)
    return GetLastAdminPeriod();
  return GetAdminPeriodOfDate(date);
}

bool TDmPeriodes::FirstAdminPeriodInJanuary() {
  auto q = NewQuery();
  OpenWith(*q, "select PI_DATUM_BEGIN_PERIODE, PI_DATUM_EINDE_PERIODE from TBL_ADMIN_PERIODE_INDELING where "
               "PI_PERIODENUMMER = 1");
  if (q->IsEmpty())
    return false;
  return MonthOf(q->Fields()[0]->AsDateTime()) == 1 && MonthOf(q->Fields()[1]->AsDateTime()) == 1;
}

void TDmPeriodes::GetAdminPeriodDescription(int number, std::string &text) {
  text.clear();
  OpenWith(*qryQv,
           "select PI_OMSCHRIJVING, PI_DATUM_BEGIN_PERIODE from TBL_ADMIN_PERIODE_INDELING where PI_PERIODENUMMER = :N",
           {{"N", number}});
  if (qryQv->IsEmpty()) {
    qryQv->Close();
    return;
  }
  const std::string description = qryQv->Fields()[0]->AsString();
  const TDateTime begin = qryQv->Fields()[1]->AsDateTime();
  qryQv->Close();
  if (tl::session::ReadEmployerCountryCode() != "FR" || FirstAdminPeriodInJanuary())
    text = description;
  else
    text = "[" + IntToStr(number) + "]" + Trim(description) + "[" + IntToStr(YearOf(begin)) + "]";
}

int TDmPeriodes::KindOfCount(int rows, bool countAll) {
  const bool fr = tl::session::ReadEmployerCountryCode() == "FR";
  switch (rows) {
  case 2:
    return fr || countAll ? pdYear : -1;
  case 5:
    return pdQuarter;
  case 13:
    return pdMonth;
  case 14:
  case 15:
    return fr ? pdMonth : pdFourWeeks;
  case 16:
    return fr ? pdMonth : -1;
  case 54:
    return !fr && !countAll ? pdWeek : -1;
  default:
    return -1;
  }
}

int TDmPeriodes::GetPeriodKind() {
  return KindOfCount(IntScalar("select count(PI_PERIODENUMMER) from TBL_ADMIN_PERIODE_INDELING", 0), false);
}
int TDmPeriodes::GetAdminPeriodKind() { return KindOfCount(GetAdminPeriodCount(), true); }

bool TDmPeriodes::ClosingInForce() const { return Session() && Session()->HasActivity(2605) == 1; }
int TDmPeriodes::UserCode() const { return Session() ? Session()->UserCode() : -1; }

bool TDmPeriodes::IsPeriodClosed(int journal, int number) {
  if (!ClosingInForce())
    return false;
  return IntScalar("select count(*) from TBL_ADMIN_PERIODE_CLOSED C where C.APC_DAGBOEKID = :J and C.APC_PERIODENUM = "
                   ":N and not exists (select 1 from tbl_admin_period_opened O where O.apo_journal_id = C.APC_DAGBOEKID "
                   "and O.apo_period_nr = C.APC_PERIODENUM and O.apo_open_user = :U)",
                   0, {{"J", journal}, {"N", number}, {"U", UserCode()}}) > 0;
}

bool TDmPeriodes::IsDateInClosedPeriod(int journal, TDateTime date) {
  if (!ClosingInForce())
    return false;
  return IntScalar("select count(*) from TBL_ADMIN_PERIODE_INDELING P inner join TBL_ADMIN_PERIODE_CLOSED C on "
                   "(P.PI_PERIODENUMMER = C.APC_PERIODENUM) where C.APC_DAGBOEKID = :J and P.PI_DATUM_BEGIN_PERIODE <= "
                   ":D and P.PI_DATUM_EINDE_PERIODE >= :D2 and not exists (select 1 from tbl_admin_period_opened O "
                   "where O.apo_journal_id = C.APC_DAGBOEKID and O.apo_period_nr = C.APC_PERIODENUM and "
                   "O.apo_open_user = :U)",
                   0,
                   {{"J", journal},
                    {"D", Variant::FromDate(DateOf(date))},
                    {"D2", Variant::FromDate(DateOf(date))},
                    {"U", UserCode()}}) > 0;
}

void TDmPeriodes::ClosePeriod(int journal, int number) {
  if (!Scalar("select APC_PERIODENUM from TBL_ADMIN_PERIODE_CLOSED where APC_DAGBOEKID = :J and APC_PERIODENUM = :N",
              {{"J", journal}, {"N", number}})
           .IsNullOrEmpty())
    return;
  tl::db::ExecWith(FDatabaseName, "insert into TBL_ADMIN_PERIODE_CLOSED (APC_DAGBOEKID, APC_PERIODENUM) values (:J, :N)",
                   {{"J", journal}, {"N", number}});
}

void TDmPeriodes::OpenPeriod(int journal, int number) {
  tl::db::ExecWith(FDatabaseName, "delete from TBL_ADMIN_PERIODE_CLOSED where APC_DAGBOEKID = :J and APC_PERIODENUM = :N",
                   {{"J", journal}, {"N", number}});
}

void TDmPeriodes::ReopenPeriodForUser(int journal, int number, int user) {
  tl::db::ExecWith(FDatabaseName,
                   "update or insert into tbl_admin_period_opened (apo_journal_id, apo_period_nr, apo_open_user) values "
                   "(:J, :N, :U) matching (apo_journal_id, apo_period_nr, apo_open_user)",
                   {{"J", journal}, {"N", number}, {"U", user}});
}

TDateTime TDmPeriodes::GetCalcYearStart() {
  if (FCalcYearStart == -1.0) {
    auto q = NewQuery(FDatabaseName);
    OpenWith(*q, "select PI_DATUM_BEGIN_PERIODE from TBL_BEREKENING_PERIODE_INDELING where PI_PERIODENUMMER = 1");
    FCalcYearStart = q->IsEmpty() || q->Fields()[0]->IsNull() ? 0 : DateOf(q->Fields()[0]->AsDateTime());
  }
  return FCalcYearStart;
}
TDateTime TDmPeriodes::GetCalcYearEnd() {
  return DateScalar("select max(PI_DATUM_EINDE_PERIODE) from TBL_BEREKENING_PERIODE_INDELING");
}
TDateTime TDmPeriodes::GetCalcPeriodStart(int number) {
  return DateScalar("select PI_DATUM_BEGIN_PERIODE from TBL_BEREKENING_PERIODE_INDELING where PI_PERIODENUMMER = :N",
                    {{"N", number}});
}
TDateTime TDmPeriodes::GetCalcPeriodEnd(int number) {
  return DateScalar("select PI_DATUM_EINDE_PERIODE from TBL_BEREKENING_PERIODE_INDELING where PI_PERIODENUMMER = :N",
                    {{"N", number}});
}
int TDmPeriodes::GetCalcPeriodCount() { return IntScalar("select count(*) from TBL_BEREKENING_PERIODE_INDELING", 0); }

int TDmPeriodes::GetCalcPeriodOfDate(const std::string &databaseName, TDateTime date) {
  if (!databaseName.empty() && databaseName != qryQv->DatabaseName()) {
    qryQv->Close();
    qryQv->SetDatabaseName(databaseName);
  }
  return IntScalar("select first 1 PI_PERIODENUMMER from TBL_BEREKENING_PERIODE_INDELING where PI_DATUM_BEGIN_PERIODE "
                   "<= :D and PI_DATUM_EINDE_PERIODE >= :D2 order by PI_PERIODENUMMER",
                   -1, {{"D", Variant::FromDate(DateOf(date))}, {"D2", Variant::FromDate(DateOf(date))}});
}

void TDmPeriodes::GetCalcPeriodDescription(int number, std::string &text) {
  Variant v = Scalar("select PI_OMSCHRIJVING from TBL_BEREKENING_PERIODE_INDELING where PI_PERIODENUMMER = :N",
                     {{"N", number}});
  text = v.IsNullOrEmpty() ? "" : v.AsString();
}

int TDmPeriodes::GetLastCalculatedCalcPeriod() {
  return IntScalar("select first 1 PI_PERIODENUMMER from TBL_BEREKENING_PERIODE_INDELING where PI_BEREKEND = 'T' order "
                   "by PI_PERIODENUMMER desc",
                   -1);
}
int TDmPeriodes::GetFirstOpenCalcPeriod() {
  return IntScalar("select first 1 PI_PERIODENUMMER from TBL_BEREKENING_PERIODE_INDELING where PI_BEREKEND = 'F' order "
                   "by PI_PERIODENUMMER",
                   -1);
}

int TDmPeriodes::GetMonthPeriodOfDate(TDateTime date) {
  return IntScalar("select first 1 NUMMER from INDL_MAANDEN where PI_VAN <= :D and PI_TOT >= :D2", 0,
                   {{"D", Variant::FromDate(DateOf(date))}, {"D2", Variant::FromDate(DateOf(date))}});
}
int TDmPeriodes::GetMonthOfDate(TDateTime date) {
  TDateTime tot = DateScalar("select first 1 PI_TOT from INDL_MAANDEN where PI_VAN <= :D and PI_TOT >= :D2",
                             {{"D", Variant::FromDate(DateOf(date))}, {"D2", Variant::FromDate(DateOf(date))}});
  return tot == 0 ? 0 : MonthOf(tot);
}
int TDmPeriodes::GetFourWeekPeriodOfDate(TDateTime date) {
  return IntScalar("select first 1 NUMMER from INDL_4WEKEN where PI_VAN <= :D and PI_TOT >= :D2", 0,
                   {{"D", Variant::FromDate(DateOf(date))}, {"D2", Variant::FromDate(DateOf(date))}});
}
int TDmPeriodes::GetQuarterOfDate(TDateTime date) {
  return IntScalar("select first 1 NUMMER from INDL_KWARTAAL where PI_VAN <= :D and PI_TOT >= :D2", -1,
                   {{"D", Variant::FromDate(DateOf(date))}, {"D2", Variant::FromDate(DateOf(date))}});
}

void TDmPeriodes::GetMonthDescription(int month, std::string &text) {
  Variant v = Scalar("select first 1 DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'PDM' and DS_VALUE = :M",
                     {{"M", month}});
  text = v.IsNullOrEmpty() ? "" : v.AsString();
}

void TDmPeriodes::GetNationalHolidays(std::string &commaText) {
  TStringList list;
  OpenWith(*qryQv, "select BD_DATUM from TBL_ALGEMEEN_BIJZONDERE_DAGEN where BD_NATIONALE_FEESTDAG = 'T' order by "
                   "BD_DATUM");
  for (qryQv->First(); !qryQv->Eof(); qryQv->Next())
    list.Add(DateToStr(qryQv->Fields()[0]->AsDateTime()));
  qryQv->Close();
  commaText = list.CommaText();
}
