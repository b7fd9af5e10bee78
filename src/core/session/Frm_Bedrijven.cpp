#include "core/session/Frm_Bedrijven.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/MachineConfig.h"
#include "db/QVSession.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/FileAccess.h"

namespace {
std::string JoinPath(const std::string &folder, const std::string &name) {
  return folder.empty() ? name : IncludeTrailingPathDelimiter(folder) + name;
}
std::function<void(TUniQvConnection &)> &DatabaseVersionCheck() {
  static std::function<void(TUniQvConnection &)> check;
  return check;
}
} // namespace

void SetDatabaseVersionCheck(std::function<void(TUniQvConnection &)> check) {
  DatabaseVersionCheck() = std::move(check);
}

TAdministrationOpener::TAdministrationOpener() : OnCheckDatabaseVersion(DatabaseVersionCheck()) {}
TAdministrationOpener::~TAdministrationOpener() = default;

std::vector<std::string> TAdministrationOpener::ListLines() const {
  std::vector<std::string> lines;
  const TStringList &l = MachineConfiguration().AdministrationList;
  for (int i = 2; i < l.Count(); ++i)
    lines.push_back(l[i]);
  return lines;
}

std::vector<std::string> TAdministrationOpener::ListAdministrationsOfYear() const {
  std::vector<std::string> lines;
  const std::string year = IntToStr(FilterYear);
  for (const std::string &l : ListLines())
    if (l.find(year) != std::string::npos)
      lines.push_back(l);
  return lines;
}

std::string TAdministrationOpener::DatabaseOfLine(int index) const {
  std::vector<std::string> lines = ListLines();
  if (index < 0 || index >= static_cast<int>(lines.size()))
    return "";
  std::string line = Trim(lines[static_cast<size_t>(index)]);
  size_t blank = line.find(' ');
  std::string rest = blank == std::string::npos ? line : Trim(line.substr(blank + 1));
  return GetDatabaseFolder() + ServerPathDelimiter() + rest;
}

void TAdministrationOpener::ReadCredentials(std::string &user, std::string &password) const {
  const TMachineConfiguration &c = MachineConfiguration();
  if (c.LogonPresent) {
    const std::string file = JoinPath(GetDataFilesFolder(), "qvlogon.ini");
    if (!FileExists(file))
      throw EAdministrationOpenError(tl::db::TranslateTextVia(
          "Het bestand met de administratie aanloggegevens is niet gevonden.\r\nNeem contact op met uw "
          "netwerkbeheerder. De applicatie kan niet \r\nverder opgestart worden."));
    // The file holds the database password in the clear: one that other users can read or
    // change is refused rather than trusted.
    std::string why;
    if (tl::OthersCanReachFile(file, why)) {
      tl::SecurityNotice("The log-on file '" + file + "' is refused: " + why + ".");
      throw EAdministrationOpenError(Format(
          tl::db::TranslateTextVia("Het bestand met de administratie aanloggegevens (%s) wordt niet gebruikt omdat "
                                   "andere gebruikers het kunnen lezen of wijzigen.\r\nMaak het alleen voor de "
                                   "eigenaar toegankelijk (chmod 600) en start de applicatie opnieuw."),
          {file}));
    }
    TStringList lines;
    lines.LoadFromFile(file);
    user = lines.Count() > 0 ? lines[0] : "";
    password = lines.Count() > 1 ? lines[1] : "";
    return;
  }
  user = c.DatabaseAdministratorUser.empty() ? "SYSDBA" : c.DatabaseAdministratorUser;
  password = c.DatabaseAdministratorPassword;
}

int TAdministrationOpener::ReadAdministrationYear(TUniConnection &connection) {
  // Asked of this very connection: the name "Quorvanel" may still stand for another one.
  TUniQuery q;
  q.SetConnection(&connection);
  q.SQL()->SetText("select first 1 RF.RDB$FIELD_NAME from RDB$RELATION_FIELDS RF where RF.RDB$RELATION_NAME = "
                   "'ZZZ_BIJSLUITTABEL' and RF.RDB$FIELD_NAME = 'JAARTAL'");
  q.Open();
  if (q.IsEmpty())
    return 0;
  q.Close();
  q.SQL()->SetText("select first 1 JAARTAL from ZZZ_BIJSLUITTABEL");
  q.Open();
  return q.IsEmpty() || q.Fields()[0]->IsNull() ? 0 : q.Fields()[0]->AsInteger();
}

void TAdministrationOpener::OpenAdministration(const std::string &database) {
  TMachineConfiguration &c = MachineConfiguration();
  std::string servername;
  if (c.NetworkMode) {
    servername = SameText(c.ServerType, "Linux") ? c.ServerName + ":" + c.Localhost + "/" + database
                                                 : c.ServerName + ":" + database;
  } else {
    // The file last opened ("LOADDB") is not preferred over the one asked for: the hidden
    // keyword passes its file here itself.
    if (FileExists(database))
      servername = database;
    else if (FileExists(JoinPath(c.FilesFolder, database)))
      servername = JoinPath(c.FilesFolder, database);
    else if (FileExists(JoinPath(GetDataFilesFolder(), database)))
      servername = JoinPath(GetDataFilesFolder(), database);
    else
      throw EAdministrationOpenError(
          Format(tl::db::TranslateTextVia("Het bestand %s bestaat niet. Controleer of het bestand beschikbaar is.%s "
                                          "Pas indien noodzakelijk het bestand zezirid.ini aan."),
                 {database, std::string("\r\n")}));
  }
  std::string user, password;
  ReadCredentials(user, password);

  auto dbms = std::make_unique<TComponent>();
  auto *conn = new TUniQvConnection(dbms.get());
  conn->SetName("Database");
  conn->SetDriverName("INTRBASE");
  conn->SetDatabase(servername);
  conn->SetUsername(user);
  conn->SetPassword(password);
  conn->SetLoginPrompt(false);
  try {
    conn->Connect();
  } catch (const std::exception &e) {
    throw EAdministrationOpenError(std::string(e.what()));
  }
  // A check that fails leaves the connection pointing at no administration.
  auto forget = tl::ScopeExit([&] { conn->SetDatabaseName(""); });
  if (ProgramYear > 0) {
    const int year = ReadAdministrationYear(*conn);
    // An administration without a year (the wage year was never initialised) is not checked.
    if (year > 0 && year > ProgramYear)
      throw EAdministrationOpenError(Format(
          tl::db::TranslateTextVia(
              "Il n'est pas possible d'ouvrir une base %d avec une application %d. L'application va se fermer."),
          {year, ProgramYear}));
    // The older year's edition of the program is not started from here; the user is told
    // which one to use.
    if (year > 0 && year < ProgramYear)
      throw EAdministrationOpenError(
          Format(tl::db::TranslateTextVia("De administratie is van het jaar %d; open deze met het programma van %d."),
                 {year, year}));
  }
  conn->SetDatabaseName(DefaultDatabaseName);
  if (OnCheckDatabaseVersion)
    OnCheckDatabaseVersion(*conn);
  int companies = 0;
  try {
    TUniQuery q;
    q.SetConnection(conn);
    q.SQL()->SetText("select ou_id from tbl_orgunit_units inner join tbl_orgunit_element on (ou_oe_id=oe_id) "
                     "where oe_leveltype=1");
    q.Open();
    for (q.First(); !q.Eof() && companies < 2; q.Next())
      ++companies;
  } catch (const std::exception &) {
    companies = 0; // an administration without organisation units has one company
  }
  FCompanyFlag = companies >= 2;
  forget.Dismiss();
  c.DatabaseFileName = database;
  FDbms = std::move(dbms);
  FConnection = conn;
  FServername = servername;
  if (OnCompanyFlag)
    OnCompanyFlag(FCompanyFlag ? 1 : 0);
  GlobalSession().SetValue("LOADDB", FServername);
  if (OnAdministrationOpened)
    OnAdministrationOpened(*this);
}
