#include "db/MachineConfig.h"

#include <filesystem>
#include <memory>

#include "db/DBUtils.h"
#include "db/RegEdit.h"
#include "platform/rtl/FileUtils.h"
#include "platform/win/FileAccess.h"

TMachineConfiguration &TMachineConfiguration::operator=(const TMachineConfiguration &o) {
  if (this == &o)
    return *this;
  LanguageNumber = o.LanguageNumber;
  LanguageCode = o.LanguageCode;
  CountryCode = o.CountryCode;
  FallbackLanguageCode = o.FallbackLanguageCode;
  FallbackCountryCode = o.FallbackCountryCode;
  LogonPresent = o.LogonPresent;
  SchemaCache = o.SchemaCache;
  AutoLogon = o.AutoLogon;
  AutoLogonUser = o.AutoLogonUser;
  DebugLevel = o.DebugLevel;
  LogLevel = o.LogLevel;
  AdministrationsFileName = o.AdministrationsFileName;
  HourLogging = o.HourLogging;
  ServerKind = o.ServerKind;
  LogonTest = o.LogonTest;
  NetOrLocal = o.NetOrLocal;
  DatabaseAlias = o.DatabaseAlias;
  ServerType = o.ServerType;
  ServerName = o.ServerName;
  VolumeName = o.VolumeName;
  InterBaseVolume = o.InterBaseVolume;
  Mapping = o.Mapping;
  Localhost = o.Localhost;
  FilesFolder = o.FilesFolder;
  LocalFilesFolder = o.LocalFilesFolder;
  UseLocalFilesFolder = o.UseLocalFilesFolder;
  ServerConfigurationRead = o.ServerConfigurationRead;
  NetworkMode = o.NetworkMode;
  DatabaseFileName = o.DatabaseFileName;
  AdministrationList.Assign(&o.AdministrationList);
  PeriodKind = o.PeriodKind;
  DatabaseAdministratorUser = o.DatabaseAdministratorUser;
  DatabaseAdministratorPassword = o.DatabaseAdministratorPassword;
  ScriptPassword = o.ScriptPassword;
  DotNet30SP1 = o.DotNet30SP1;
  DotNet40 = o.DotNet40;
  return *this;
}

TMachineConfiguration &MachineConfiguration() {
  static TMachineConfiguration c;
  return c;
}

void ResetMachineConfiguration() { MachineConfiguration() = TMachineConfiguration(); }

namespace {

const char *const KeyPath = "\\Software\\Quorvanel";

// The value's text; false when the snapshot has no such value (names compared exactly).
bool Value(const RegValue *key, const std::string &name, std::string &out) {
  if (!key)
    return false;
  RegValue *v = key->Children()->Find(name);
  if (!v || v->KeyFlag())
    return false;
  out = v->DataType() == 4 ? IntToStr(v->Size()) : v->Text();
  return true;
}

std::string ValueOr(const RegValue *key, const std::string &name, const std::string &def = "") {
  std::string s;
  return Value(key, name, s) ? s : def;
}

std::unique_ptr<RegValue> OpenMachine() {
  auto k = ReadMachineKey(KeyPath);
  if (!k)
    k = ReadMachineKey("\\SOFTWARE", "Quorvanel");
  return k;
}

std::unique_ptr<RegValue> OpenUser() {
  auto k = ReadUserKey(KeyPath);
  if (!k)
    k = ReadUserKey("\\Software", "Quorvanel");
  return k;
}

bool MachineKeyExists(const std::string &path) {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  return reg.KeyExists(path);
}

std::string JoinPath(const std::string &folder, const std::string &name) {
  if (folder.empty())
    return name;
  return IncludeTrailingPathDelimiter(folder) + name;
}

[[noreturn]] void Stop(const std::string &message) { throw EMachineConfigError(message); }

// A machine value that grants trust or holds a secret counts only when the machine key lies in
// a file the user cannot change; otherwise anyone could log on without a password or plant a
// password of his own. Such a value is then ignored, with a notice in the security log.
std::string ProtectedMachineValue(const RegValue *machine, const std::string &name) {
  std::string s;
  if (!Value(machine, name, s))
    return "";
  std::string why;
  if (!tl::RegistryRootIsProtected(HKEY_LOCAL_MACHINE, why)) {
    tl::SecurityNotice("The machine value " + name + " is ignored: " + why + ".");
    return "";
  }
  return s;
}

void LocalConfiguration(TMachineConfiguration &c, const RegValue *source, const RegValue *user) {
  try {
    c.NetworkMode = false;
    std::string s;
    if (Value(source, "Bestanden", s)) {
      c.FilesFolder = s;
      c.ServerConfigurationRead = true;
    }
    if (Value(user, "Netbestanden", s)) {
      c.LocalFilesFolder = s;
      c.UseLocalFilesFolder = true;
    } else {
      c.LocalFilesFolder = c.FilesFolder;
    }
    if (!FileExistsInFolder(c.LocalFilesFolder, c.AdministrationsFileName))
      Stop("De " + c.AdministrationsFileName + " kan niet gevonden worden in: " + c.FilesFolder);
    LoadAdministrationList(c.LocalFilesFolder);
  } catch (const EMachineConfigError &) {
    throw;
  } catch (const std::exception &) {
    Stop("Er zijn problemen met initlocal");
  }
}

void ServerConfiguration(TMachineConfiguration &c, const RegValue *source, const RegValue *user) {
  c.NetworkMode = true;
  std::string s;
  c.ServerType = ValueOr(source, "TypeServer");
  if (Value(user, "ASPConversionTypeServer", s))
    c.ServerType = s;
  if (Value(user, "Servernaam", s))
    c.ServerName = s;
  else
    c.ServerName = ValueOr(source, "Servernaam");
  c.VolumeName = ValueOr(source, "Volumenaam");
  c.InterBaseVolume = ValueOr(source, "VolumeInterBase");

  const std::string &t = c.ServerType;
  if (t == "Linux") {
    c.Mapping = ValueOr(source, "Mapping");
    c.Localhost = ValueOr(source, "Localhost");
  } else if (t == "Netware") {
    c.ServerName = c.ServerName + ":" + c.VolumeName + ":";
    c.Mapping = ValueOr(source, "Mapping");
  } else if (t == "Nt" || t == "Win95" || t == "Ntw") {
    c.Mapping = ValueOr(source, "Mapping");
  }

  if (t == "Bde") {
    c.FilesFolder = ValueOr(source, "Netbestanden");
    if (Value(user, "Netbestanden", s)) {
      c.LocalFilesFolder = s;
      c.UseLocalFilesFolder = true;
    } else {
      c.LocalFilesFolder = c.FilesFolder;
    }
    c.Localhost = ValueOr(user, "Localhost");
    if (FileExistsInFolder(c.LocalFilesFolder, c.AdministrationsFileName))
      LoadAdministrationList(c.LocalFilesFolder);
    return;
  }
  if (t == "Nts") {
    c.Mapping = ValueOr(source, "Mapping");
    c.Localhost = ValueOr(source, "Localhost");
  } else if (t == "MsSql") {
    c.ServerName = ValueOr(source, "Servernaam");
  }
  if (!Value(source, "Netbestanden", s))
    return;
  c.ServerConfigurationRead = true;
  c.FilesFolder = s;
  if (t == "Nt")
    return;
  if (t == "Ntw") {
    LoadAdministrationList(c.FilesFolder);
  } else if (t == "Nts") {
    if (!FileExistsInFolder(c.FilesFolder, c.AdministrationsFileName))
      Stop(c.AdministrationsFileName + " niet gevonden" + c.FilesFolder);
    LoadAdministrationList(c.FilesFolder);
    c.LocalFilesFolder = c.FilesFolder;
  } else if (t == "Win95") {
    if (!c.Localhost.empty() && FileExistsInFolder(c.Localhost, c.AdministrationsFileName))
      LoadAdministrationList(c.Localhost);
    else
      tl::db::Tell("", c.AdministrationsFileName + "niet gevonden" + c.FilesFolder, 0);
  } else {
    std::string folder = c.Mapping + c.FilesFolder;
    if (FileExistsInFolder(folder, c.AdministrationsFileName))
      LoadAdministrationList(folder);
    else
      tl::db::Tell("", c.AdministrationsFileName + " niet gevonden" + c.FilesFolder, 0);
  }
}

} // namespace

void SetLanguageCodes() {
  TMachineConfiguration &c = MachineConfiguration();
  int n = 0;
  if (!TryStrToInt(Trim(c.LanguageNumber), n))
    n = 0;
  struct Row {
    int N;
    const char *L, *C, *FL, *FC;
  };
  static const Row rows[] = {
      {1, "an", "NL", "en", "US"}, {2, "en", "US", "en", "US"}, {3, "it", "IT", "en", "US"},
      {4, "de", "DE", "en", "US"}, {5, "fr", "FR", "fr", "FR"}, {6, "es", "ES", "en", "US"},
      {7, "pt", "PT", "en", "US"}, {8, "nl", "BE", "nl", "NL"}, {9, "fr", "BE", "fr", "FR"},
      {10, "pt", "BR", "pt", "PT"},
  };
  Row pick{0, "nl", "NL", "en", "US"};
  for (const Row &r : rows)
    if (r.N == n)
      pick = r;
  c.LanguageCode = pick.L;
  c.CountryCode = pick.C;
  c.FallbackLanguageCode = pick.FL;
  c.FallbackCountryCode = pick.FC;
}

bool FileExistsInFolder(const std::string &folder, const std::string &fileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(JoinPath(folder, fileName), ec);
}

void LoadAdministrationList(const std::string &folder) {
  TMachineConfiguration &c = MachineConfiguration();
  const std::string file = JoinPath(folder, c.AdministrationsFileName);
  try {
    TStringList lines;
    lines.LoadFromFile(file);
    if (lines.Count() == 0) {
      tl::db::Tell("", "De " + c.AdministrationsFileName + " is leeg, dit kan problemen veroorzaken. " + c.FilesFolder,
                   2);
      throw EAbort("");
    }
    if (lines.Count() < 2)
      throw EListError(Format("List index out of bounds (%d)", {1}));
    StrToIntDef(Trim(lines[0]), 0);
    c.PeriodKind = StrToIntDef(Trim(lines[1]), 0);
    c.AdministrationList.Assign(&lines);
  } catch (const std::exception &e) {
    std::string text = "Fout met lezen  " + c.AdministrationsFileName + " " + file;
    tl::db::Tell("", text, 0);
    throw EMachineConfigError(text);
  }
}

void ConfigLoad() {
  TMachineConfiguration &c = MachineConfiguration();
  try {
    c.DotNet30SP1 = MachineKeyExists("\\SOFTWARE\\Microsoft\\.NETFramework\\v3.0 SP1");
    c.DotNet40 = MachineKeyExists("\\SOFTWARE\\Microsoft\\.NETFramework\\v4.0.30319");
    std::unique_ptr<RegValue> machine = OpenMachine();
    std::unique_ptr<RegValue> user = OpenUser();
    bool fromUser = ValueOr(user.get(), "ReadAllFromCurrentUser") == "True";
    const RegValue *source = nullptr;
    if (machine && !fromUser)
      source = machine.get();
    else if (user && fromUser)
      source = user.get();
    else
      Stop("Quorvanel entry in de registry kan niet gelezen worden");

    try {
      std::string s;
      if (Value(source, "language", s) || Value(source, "Language", s))
        c.LanguageNumber = s;
      SetLanguageCodes();
      c.LogonPresent = Value(source, "logon", s);
      c.SchemaCache = ValueOr(source, "SchemaCache");
    } catch (const std::exception &) {
      Stop("Problemen met schemacache entry in de registry");
    }

    // The automatic log-on counts only when the installation has an access code (machine key)
    // and the source carries the same one.
    std::string code = ProtectedMachineValue(machine.get(), "AutoLogonCode");
    std::string tlgn;
    if (!code.empty() && Value(source, "Tlgn", tlgn) && tlgn == code) {
      c.AutoLogon = true;
      c.AutoLogonUser = ValueOr(source, "Tlgn_user");
    }
    c.DebugLevel = StrToIntDef(ValueOr(source, "DebugLevel", "0"), 0);
    c.LogLevel = ValueOr(source, "LogLevel");
    if (ValueOr(source, "UseZeziridBE") == "1")
      c.AdministrationsFileName = "zeziridbe.ini";
    c.HourLogging = UpperCase(ValueOr(source, "loguren")) == "T";
    c.ServerKind = ValueOr(source, "Serverkind");
    if (c.ServerKind.empty())
      c.ServerKind = "Interbase";

    c.DatabaseAdministratorUser = ValueOr(machine.get(), "DBAUser", "SYSDBA");
    c.DatabaseAdministratorPassword = GetEnvironmentVariable("TL_DBA_PASSWORD");
    if (c.DatabaseAdministratorPassword.empty())
      c.DatabaseAdministratorPassword = ProtectedMachineValue(machine.get(), "DBAPassword");
    c.ScriptPassword = ProtectedMachineValue(machine.get(), "ScriptPassword");

    if (SameText(c.ServerKind, "Interbase")) {
      try {
        c.LogonTest = ValueOr(source, "LogonTest", "N");
        std::string net;
        c.NetOrLocal = Value(source, "NetOfLocal", net) ? net : "";
        if (SameText(net, "LOCAL")) {
          c.ServerName.clear();
          c.DatabaseAlias = "Quorvanel";
          LocalConfiguration(c, source, user.get());
        } else if (SameText(net, "NETWORK")) {
          c.DatabaseAlias = "Quorvanel";
          ServerConfiguration(c, source, user.get());
        }
      } catch (const EMachineConfigError &) {
        throw;
      } catch (const std::exception &) {
        Stop("Quorvanel entry in de registry heeft problemen met de entry NetOfLocal");
      }
    } else if (SameText(c.ServerKind, "MSSQL")) {
      std::string s;
      c.ServerName = ValueOr(source, "Servernaam");
      if (source == machine.get() && Value(user.get(), "Servernaam", s))
        c.ServerName = s;
    }
  } catch (const EMachineConfigError &) {
    throw;
  } catch (const ERegistryException &e) {
    // A damaged configuration file: its own message names the file and the place.
    throw EMachineConfigFileDamaged(e.what());
  } catch (const std::exception &) {
    Stop("Quorvanel entry in de registry geeft problemen bel Quorvanel of raadpleeg uw systeembeheerder");
  }
}

std::string GetDataFilesFolder() {
  const TMachineConfiguration &c = MachineConfiguration();
  return c.UseLocalFilesFolder ? c.LocalFilesFolder : c.FilesFolder;
}

std::string GetDatabaseFolder() {
  const TMachineConfiguration &c = MachineConfiguration();
  return c.NetworkMode ? c.Localhost : GetDataFilesFolder();
}

char ServerPathDelimiter() { return SameText(MachineConfiguration().ServerType, "linux") ? '/' : '\\'; }

std::string GetDatabaseFilePath() {
  std::string folder = GetDatabaseFolder();
  // A database this machine opens itself (no server) lives at a local path.
  char delimiter = MachineConfiguration().NetworkMode ? ServerPathDelimiter() : PathDelim;
  return folder + delimiter + MachineConfiguration().DatabaseFileName;
}

std::string GetPicturesFolder() { return JoinPath(GetDataFilesFolder(), "Pictures"); }

std::string GetEmployeePictureFileName(int employeeNumber, int administrationYear) {
  std::string name = ExtractFileName(MachineConfiguration().DatabaseFileName);
  std::string ext = ExtractFileExt(name);
  name = StringReplace(name, IntToStr(administrationYear) + ext, "", rfReplaceAll | rfIgnoreCase);
  return JoinPath(GetPicturesFolder(), name + IntToStr(employeeNumber) + ".JPG");
}

std::vector<std::string> AdministrationDatabases() {
  std::vector<std::string> result;
  const TStringList &l = MachineConfiguration().AdministrationList;
  for (int i = 2; i < l.Count(); ++i)
    if (!Trim(l[i]).empty())
      result.push_back(l[i]);
  return result;
}
