#include "core/session/U_Inlog.h"

#include <algorithm>
#include <optional>

#include "core/session/DM_Security.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/MachineConfig.h"
#include "db/QVSession.h"
#include "platform/win/Registry.h"

namespace {
const char *const kFailure = "Inloggen is niet gelukt u heeft een verkeerde gebruikerscode of wachtwoord ingetikt ";
const char *const kThirdFailure = "Het aanloggen is voor de derde keer mislukt de applicatie wordt afgesloten";
const char *const kExpired = "Het recht van de gebruiker om in de applicatie in te loggen is verlopen!";
const char *const kLockedOut =
    "Te veel mislukte pogingen om in te loggen met deze gebruikerscode. Probeer het over %d minuten opnieuw.";
const char *const kSysdbaNotice =
    "U logt nog steeds in met de maintenance gebruikerscode SYSDBA.\r\nAangezien dit een onderhoudsaccount is, kunnen "
    "allerlei gevaarlijke opties\r\nonverwacht beschikbaar komen, wordt logging onbruikbaar,\r\nkan data verloren gaan "
    "en onverwachte fouten kunnen optreden.\r\n\r\nWij verzoeken u dan ook met spoed een nieuwe gebruiker aan te "
    "maken.\r\nHet heeft geen zin om de SYSDBA inlognaam te wijzigen.\r\nAls u niet weet hoe u dit moet doen, maak dan "
    "een incident aan in de\r\nQuorvanel servicedesk zodat wij u verder kunnen helpen.";
const char *const kFirstIdNotice =
    "U logt nog steeds in met de maintenance gebruikerscode\r\nondanks dat u de inlognaam heeft aangepast.\r\nAangezien "
    "dit een onderhoudsaccount is, kunnen allerlei gevaarlijke opties\r\nonverwacht beschikbaar komen, wordt logging "
    "onbruikbaar,\r\nkan data verloren gaan en onverwachte fouten kunnen optreden.\r\n\r\nWij verzoeken u dan ook met "
    "spoed een nieuwe gebruiker aan te maken.\r\nAls u niet weet hoe u dit moet doen, maak dan een incident aan in "
    "de\r\nQuorvanel servicedesk zodat wij u verder kunnen helpen.";

Variant Scalar(const std::string &sql) { return SelectSingleValue(sql); }
} // namespace

TLogonEngine::TLogonEngine() : FailureText(kFailure), FCreationFailureText(kFailure) {}

void TLogonEngine::Tell(const std::string &dutchText) { Show(tl::db::TranslateTextVia(dutchText)); }

void TLogonEngine::Show(const std::string &text) {
  if (OnMessage)
    OnMessage(text);
  else
    tl::db::Tell(tl::db::ApplicationTitle(), text, 2);
}

std::string TLogonEngine::TrustedLogonUser() {
  // Only an administrator may grant this: a machine key the user could change is ignored.
  std::optional<std::string> user =
      tl::ReadProtectedString(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Quorvanel", "TrustedLogonUser");
  return user ? Trim(*user) : "";
}

bool TLogonEngine::TryLogon(bool trusted) {
  bool loggedOn;
  {
    TDMSecurity security;
    security.LanguageCode = StrToIntDef(Trim(MachineConfiguration().LanguageNumber), 0);
    security.BindDatabase(DefaultDatabaseName);
    security.CheckLogon(Username, Password, trusted);
    loggedOn = security.LoggedOn;
    LoginError = security.LoginError;
    LockedSeconds = security.LockedSeconds;
    if (loggedOn) {
      UserCode = security.UserCode;
      Languagecode = security.LanguageCode;
      GlobalSession().SetValue("UserCode", UserCode);
    }
  }
  // The typed password is not kept once the check is done.
  std::fill(Password.begin(), Password.end(), '\0');
  Password.clear();
  if (loggedOn && TableExists("TBL_USER_CONNECTIONS"))
    RecordUserConnection(Username);
  if (loggedOn && OnLogon)
    OnLogon(*this);
  return loggedOn;
}

bool TLogonEngine::OkPressed() {
  if (Trim(Username).empty()) {
    Tell("U moet een gebruikersnaam invullen.");
    return false;
  }
  UsingSYSDBA = UpperCase(Username) == "SYSDBA";
  if (UsingSYSDBA)
    Tell(kSysdbaNotice);
  Variant first = Scalar("select US_IDENT from TBL_USERS where US_ID=1");
  FirstIDisWrong = !first.IsNullOrEmpty() && first.AsString() != "SYSDBA";
  if (FirstIDisWrong)
    Tell(kFirstIdNotice);
  GatherAdministrationFacts();
  if (TryLogon())
    return true;
  FailureText = FCreationFailureText;
  ++Tries;
  if (Tries > 2) {
    Tell(kThirdFailure);
    FailureText = tl::db::TranslateTextVia(kThirdFailure);
    FailureVisible = true;
    Terminated = true;
    if (OnTerminate)
      OnTerminate();
    return false;
  }
  if (LoginError == 3) {
    Tell(kExpired);
    FailureText = tl::db::TranslateTextVia(kExpired);
  } else if (LoginError == 4) {
    FailureText = Format(tl::db::TranslateTextVia(kLockedOut), {(LockedSeconds + 59) / 60});
    Show(FailureText);
  }
  FailureVisible = true;
  return false;
}

bool TLogonEngine::OnlyMaintenanceUser() {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select US_IDENT from TBL_USERS");
  int rows = 0;
  std::string ident;
  for (q->First(); !q->Eof(); q->Next()) {
    ++rows;
    ident = q->Fields()[0]->AsString();
  }
  return rows == 1 && UpperCase(ident) == "SYSDBA";
}

bool TLogonEngine::AutomaticLogon(const std::string &commandLineUser, bool autoLogonSwitch) {
  bool attempted = false;
  bool success = false;
  if (!commandLineUser.empty()) {
    Username = commandLineUser;
    const std::string trusted = TrustedLogonUser();
    if (!trusted.empty() && SameText(trusted, commandLineUser)) {
      attempted = true;
      success = TryLogon(true);
    }
    // Otherwise the user name stays filled in and the window asks for the password.
    if (!attempted)
      return false;
  } else if (OnlyMaintenanceUser()) {
    const std::string dba = MachineConfiguration().DatabaseAdministratorPassword;
    if (!dba.empty()) {
      // The maintenance account of a new administration has no password yet: it takes the
      // database administrator password of the machine as its first one.
      Variant stored = Scalar("select US_PASSWORD from TBL_USERS where US_ID=1");
      if (stored.IsNullOrEmpty() || stored.AsString().empty())
        tl::db::ExecWith(DefaultDatabaseName, "update TBL_USERS set US_PASSWORD = :PW where US_ID = 1",
                         {{"PW", tl::session::HashPassword(dba)}});
      Username = "SYSDBA";
      Password = dba;
      attempted = true;
      success = TryLogon();
    }
  }
  if (attempted && !success && !autoLogonSwitch) {
    Username.clear();
    Password.clear();
  }
  if (!success && autoLogonSwitch)
    FillFirstUser();
  return success;
}

void TLogonEngine::FillFirstUser() {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select US_IDENT from TBL_USERS where US_IDENT = 'SUPER'");
  int supers = 0;
  for (q->First(); !q->Eof(); q->Next())
    ++supers;
  if (supers == 1) {
    Username = "SUPER";
  } else {
    Variant v = Scalar("select first 1 US_IDENT from TBL_USERS order by US_ID");
    Username = v.IsNullOrEmpty() ? "" : v.AsString();
  }
  Password.clear();
}

void TLogonEngine::RecordUserConnection(const std::string &userName) {
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_USER_CONNECTIONS (user_name, connection_id, login_date, logout_date) values "
                   "(:aUserName, current_connection, 'now', null)",
                   {{"aUserName", userName}});
}

void TLogonEngine::CountUsers() {
  UsersCount = Scalar("select count(*) from TBL_USERS where us_id <> 1 and US_ACTIVE='T'").AsInteger();
  UsersInactiveCount = Scalar("select count(*) from TBL_USERS where us_id <> 1 and US_ACTIVE<>'T'").AsInteger();
}

void TLogonEngine::GatherAdministrationFacts() {
  auto q = NewQuery();
  if (TableExists("TBL_WERKGEVER_NAW")) {
    tl::db::OpenWith(*q, "select first 1 * from TBL_WERKGEVER_NAW");
    if (!q->IsEmpty()) {
      if (TField *f = q->FindField("WG_DEBITEUR_CODE"))
        DebtorNumber = f->AsString();
      ClientName = q->FieldByName("WG_NAAM")->AsString();
      if (TField *f = q->FindField("WG_BTW_NUMMER")) {
        std::string v = UpperCase(Trim(f->AsString()));
        v.erase(std::remove(v.begin(), v.end(), ' '), v.end());
        BTWNummer = v;
      }
    }
    q->Close();
  }
  if (TableExists("TBL_WERKNEMER_LOONTECHNISCH"))
    WorkersCount = Scalar("select count(we_rel_id) from tbl_werknemer_loontechnisch where we_kode_soort_loner <> 3 "
                          "and we_datum_uit_dienst is null")
                       .AsInteger();
  if (TableExists("TBL_WAGE_PERIODS")) {
    Variant lo = Scalar("select WP_LOWER_BOUND from TBL_WAGE_PERIODS where WP_NR=1");
    LowerBound = lo.IsNullOrEmpty() ? "" : lo.AsString();
    tl::db::OpenWith(*q, "select first 1 WP_UPPER_BOUND, WP_NR from TBL_WAGE_PERIODS order by WP_NR desc");
    if (!q->IsEmpty()) {
      UpperBound = q->Fields()[0]->AsString();
      Periods = q->Fields()[1]->AsInteger();
    }
    q->Close();
  }
  tl::db::OpenWith(*q, "select first 1 VER_VERSION, VER_SUBVERSION, VER_BUILD from TBL_VERSION order by VER_VERSION "
                       "desc, VER_SUBVERSION desc, VER_BUILD desc");
  if (!q->IsEmpty())
    DBVersion = q->Fields()[0]->AsString() + "." + q->Fields()[1]->AsString() + "." + q->Fields()[2]->AsString();
  q->Close();
  if (FieldExists("ZZZ_BIJSLUITTABEL", "JAARTAL") && FieldExists("ZZZ_BIJSLUITTABEL", "VERSIE")) {
    Variant y = Scalar("select first 1 jaartal from ZZZ_BIJSLUITTABEL order by VERSIE desc");
    DBYear = y.IsNullOrEmpty() ? "" : y.AsString();
  }
  if (TableExists("TBL_QUORVANEL")) {
    Variant c = Scalar("select first 1 qv_jaarconversie_uitgevoerd from TBL_QUORVANEL");
    ConversionDate = c.IsNullOrEmpty() ? "" : c.AsString();
  }
}
