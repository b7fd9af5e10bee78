#include "app/dbtools/Scramble.h"

#include "app/dbtools/SqlTool.h"
#include "core/objects/AlgFiles.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbLog.h"
#include "db/DbTransaction.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "ui/un_Translate.h"

namespace tl::dbtools {

const std::vector<TScrambleEntry> &ScrambleList() {
  static const std::vector<TScrambleEntry> list = {
      {"TBL_CONTACTS", "CN_FIRSTNAME", "FirstName ", "CN_ID"},
      {"TBL_CONTACTS", "CN_LASTNAME", "LastName ", "CN_ID"},
      {"TBL_CONTACTS", "CN_SEARCHNAME", "SearchName ", "CN_ID"},
      {"TBL_ADR_CITY", "AW_STREET", "Street ", "AW_ID"},
      {"TBL_ADR_CITY", "AW_ZIPCODE", "Z", "AW_ID"},
      {"TBL_ADR_CITY", "AW_CITY", "City ", "AW_ID"},
      {"TBL_ADR_CITY", "AW_TAV", "T.a.v. ", "AW_ID"},
      {"TBL_ADR_CITY", "AW_STATE", "State ", "AW_ID"},
      {"TBL_GEBOUW_NAW", "GB_NAAM", "Naam ", "GB_GEBOUWNUMMER"},
      {"TBL_BANKNUMMERS", "BN_NUMBER", "BankNumber ", "BN_ID"},
      {"TBL_BANKNUMMERS", "BN_DESCRIPTION", "Description ", "BN_ID"},
      {"TBL_BANKNUMMERS", "BN_TENAAMSTELLINGOMSCHR", "AttribDescription ", "BN_ID"},
      {"TBL_BANKNUMMERS", "BN_PLAATSBEGUNSTIGDE", "PrefferedLocation", "BN_ID"},
      {"TBL_CARS", "CAR_LICENSE_PLATE", "LicencePlate ", "CAR_ID"},
      {"TBL_DISTRICTEN", "DIS_NAAM", "District ", "DIS_ID"},
      {"TBL_USERS", "US_FIRST_NAME", "FirstName ", "US_ID"},
      {"TBL_USERS", "US_LAST_NAME", "LastName ", "US_ID"},
      {"TBL_WAGE_EMPLOYEE_DATA", "WED_EMPLOYEE_LASTNAME", "LastName ", "WED_ID"},
      {"TBL_WAGE_EMPLOYEE_DATA", "WED_EMPLOYEE_FIRSTNAME", "FirstName ", "WED_ID"},
      {"TBL_WAGE_EMPLOYEE_DATA", "WED_EMPLOYEE_STREET", "Street ", "WED_ID"},
      {"TBL_WAGE_EMPLOYEE_DATA", "WED_EMPLOYEE_ZIP", "Z", "WED_ID"},
      {"TBL_WAGE_EMPLOYEE_DATA", "WED_EMPLOYEE_CITY", "City ", "WED_ID"},
      {"TBL_WAGE_EMPLOYEE_DATA", "WED_EMPLOYEE_FISCAL_NUMBER", "FiscalNumber ", "WED_ID"},
      {"TBL_WERKGEVER_NAW", "WG_NAAM", "CompName ", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_PRINTNAAM", "CompPrintName ", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_ADRES", "CompAddress ", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_POSTCODE", "Z", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_PLAATS", "CompPlaats ", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_POSTADRES", "CompPostAddress ", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_POSTPOSTCODE", "Z", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_POSTPLAATS", "CompPostPlaats ", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_TELEFOON", "CompanyTel ", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_TELEFAX", "CompanyFax ", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_BANKREKENINGNUMMER", "BN ", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_BANKREKENINGNUMMER2", "BN2 ", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_KONTAKTPERSOON", "CompContactPerson ", "WG_KODE"},
      {"TBL_WERKGEVER_NAW", "WG_BTW_NUMMER", "CompBtwNumber ", "WG_KODE"},
      {"TBL_WERKNEMER_DIVERSEN", "WE_BANKREKENINGNUMMER", "BN ", "WE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_DIVERSEN", "WE_NR_ZIEKENFONDS", "SF ", "WE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_DIVERSEN", "WE_FISCAALNUMMER", "", "WE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_DIVERSEN", "WE_REGISTRATIENUMMER1", "RegNr ", "WE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_DIVERSEN", "WE_REGISTRATIENUMMER2", "RegNrSec ", "WE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_DIVERSEN", "WE_TENAAMSTELLING", "Attribution ", "WE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_DIVERSEN", "WE_GEBOORTEPLAATS", "BirthPlace ", "WE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_NAW", "PE_NAAM_MAN", "HusbLastName ", "PE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_NAW", "PE_VOORNAAM", "FirstName ", "PE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_NAW", "PE_NAAM", "LastName ", "PE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_NAW", "PE_LIJSTNAAM", "ListName ", "PE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_NAW", "PE_ADRES", "Address ", "PE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_NAW", "PE_POSTCODE", "Z", "PE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_NAW", "PE_PLAATS", "Plaats ", "PE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_NAW", "PE_TELEFOON", "Tel ", "PE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_NAW", "PE_AUTOTELEFOON", "Mobile ", "PE_WERKNEMERNUMMER"},
      {"TBL_WERKNEMER_NAW", "PE_EMAIL", "Email ", "PE_WERKNEMERNUMMER"},
      {"TBL_CONTACTPERS", "PE_NAAM_MAN", "HusbLastName ", "PE_WERKNEMERNUMMER"},
      {"TBL_CONTACTPERS", "PE_VOORNAAM", "FirstName ", "PE_WERKNEMERNUMMER"},
      {"TBL_CONTACTPERS", "PE_NAAM", "LastName ", "PE_WERKNEMERNUMMER"},
      {"TBL_CONTACTPERS", "PE_LIJSTNAAM", "ListName ", "PE_WERKNEMERNUMMER"},
      {"TBL_REGISTRATIE_BEWIJS", "RB_REGISTRATIE_CODE", "Nr. ", "RB_ID"},
      {"TBL_COMMUNICATIE", "COM_NUMBER", "Com. ", "COM_ID"},
      {"TBL_BTWNUMMERS", "BTW_NUMMER", "BTW ", "BTW_ID"},
  };
  return list;
}

std::string ScrambleStatement(const TScrambleEntry &e) {
  const std::string table = e.Table, column = e.Column, key = e.KeyColumn, prefix = e.Prefix;
  const std::string where = "where x." + column + " not like '' and x." + column + " is not null ";
  if (prefix.empty())
    return "Update " + table + " x set " + column + "='000000000' " + where;
  return "Update " + table + " x set " + column + "='" + prefix + "' || (select count(*) from " + table + " where " +
         key + " <= x." + key + ") " + where;
}

namespace {

bool HasColumn(const std::string &databaseName, const std::string &table, const std::string &column) {
  auto q = NewQuery(databaseName);
  tl::db::OpenWith(*q,
                   "select count(*) from rdb$relation_fields where rdb$relation_name = :T and rdb$field_name = :C",
                   {{"T", Variant(table)}, {"C", Variant(column)}});
  return q->Fields()[0]->AsInteger() > 0;
}

} // namespace

int ScrambleAdministration(const std::string &databaseName) {
  TUniQvConnection *c = FindConnection(databaseName);
  if (!c)
    throw EDatabaseError(Format(TranslateText("De database %s is niet geopend."), {databaseName}));
  int done = 0;
  tl::db::TTransactionScope tx(*c);
  for (const TScrambleEntry &e : ScrambleList()) {
    // An administration without this part of the system has no such table: nothing to hide there.
    if (!HasColumn(databaseName, e.Table, e.Column) || !HasColumn(databaseName, e.Table, e.KeyColumn))
      continue;
    tl::db::ExecWith(databaseName, ScrambleStatement(e));
    ++done;
  }
  tx.Commit();
  return done;
}

bool ScrambleAfterQuestion(const std::string &databaseName, const std::string &administration) {
  const std::string question =
      TranslateText("ATTENTION ! Data will be IREVERSIBLE altered for DEMO purposes. Proceed ?") + "\r\n\r\n" +
      Format(TranslateText("Administratie: %s"), {administration});
  const int answer = ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), question, 3,
                                     AnswerBit(awOK) | AnswerBit(awCancel), awCancel);
  if (answer != awOK)
    return false;
  try {
    ScrambleAdministration(databaseName);
  } catch (const std::exception &e) {
    tl::db::Tell(tl::db::ApplicationTitle(),
                 TranslateText("Het scrambelen is mislukt; er is niets gewijzigd.") + "\r\n\r\n" + e.what(), 0);
    return false;
  }
  tl::db::Tell(tl::db::ApplicationTitle(), TranslateText("Database was succesfully scrambled !"), 2);
  return true;
}

TActivityOutcome InsertActivities(const std::string &typed, int userId, const std::string &databaseName) {
  TActivityOutcome out;
  WriteDbLog(0, Format(TranslateText("Activities toegevoegd: %s"), {typed}));
  TStringList entries;
  entries.SetCommaText(Trim(typed));
  TUniQvConnection *c = FindConnection(databaseName);
  for (int i = 0; i < entries.Count(); ++i) {
    const std::string entry = entries[i];
    auto allDigits = [](const std::string &s) {
      return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (entry.rfind("su:", 0) == 0) {
      const std::string rest = entry.substr(3);
      if (!allDigits(rest) || rest.size() > 9)
        continue;
      const int code = std::stoi(rest);
      if (code == TimeBasedCode())
        SetSuperUser(true);
      else if (SuperUserOn())
        SetSuperUser(false);
      else
        out.Messages.push_back(
            Format(TranslateText("De opgegeven veiligheidscode %d is niet correct. U bent geen super user."), {code}));
      continue;
    }
    if (!allDigits(entry) || entry.size() > 5) {
      out.Messages.push_back(Format(TranslateText("Activity %s kan niet worden toegevoegd. De maximaal toegestane waarde "
                                                  "is 90000. Er kunnen alleen nummers worden toegevoegd."),
                                    {entry}));
      continue;
    }
    const int activity = std::stoi(entry);
    try {
      if (!c)
        throw EDatabaseError(Format(TranslateText("De database %s is niet geopend."), {databaseName}));
      tl::db::TTransactionScope tx(*c);
      tl::db::ExecWith(databaseName, "insert into TBL_ACTIVITIES (ACT_ID) values (:Activity)",
                       {{"Activity", Variant(activity)}});
      tl::db::ExecWith(databaseName,
                       "insert into TBL_PROGRAM_RIGHTS\r\n  (PRG_ID, PRG_ACT_ID, PRG_RES_ID, PRG_RESOURCE, PRG_VALUE)\r\n"
                       "values (gen_id(gn_program_rights,1), :Activity, 1, :UserID, 15)",
                       {{"Activity", Variant(activity)}, {"UserID", Variant(userId)}});
      tx.Commit();
      out.Added.push_back(activity);
    } catch (const std::exception &e) {
      const std::string message = e.what();
      const std::string upper = UpperCase(message);
      if (upper.find("KEY VIOLATION") != std::string::npos || upper.find("PRIMARY OR UNIQUE KEY") != std::string::npos)
        out.Messages.push_back(Format(TranslateText("Activity %s is al aanwezig"), {entry}));
      else
        out.Messages.push_back(Format(TranslateText("Er is een fout opgetreden bij het toevoegen van activity %s.%s"),
                                      {entry, "\r\n\r\n" + message}));
    }
  }
  return out;
}

} // namespace tl::dbtools
