#pragma once
// The machine configuration: read once at start from the registry key SOFTWARE\Quorvanel
// (local machine, or current user when its ReadAllFromCurrentUser is "True") and the
// administrations file zezirid.ini (or zeziridbe.ini) in the data files folder.

#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

// A configuration the program cannot start with. The start-up shows the message and ends.
TL_DECLARE_EXCEPTION(EMachineConfigError, Exception)
// A configuration file that cannot be read as such; the message names the file.
TL_DECLARE_EXCEPTION(EMachineConfigFileDamaged, EMachineConfigError)

struct TMachineConfiguration {
  std::string LanguageNumber = "0";
  std::string LanguageCode = "nl", CountryCode = "NL", FallbackLanguageCode = "en", FallbackCountryCode = "US";
  bool LogonPresent = false;
  std::string SchemaCache;
  bool AutoLogon = false;
  std::string AutoLogonUser;
  int DebugLevel = 0;
  std::string LogLevel;
  std::string AdministrationsFileName = "zezirid.ini";
  bool HourLogging = false;
  std::string ServerKind = "Interbase";
  std::string LogonTest = "N";
  std::string NetOrLocal;
  std::string DatabaseAlias;
  std::string ServerType;
  std::string ServerName;
  std::string VolumeName, InterBaseVolume;
  std::string Mapping;
  std::string Localhost;
  std::string FilesFolder;
  std::string LocalFilesFolder;
  bool UseLocalFilesFolder = false;
  bool ServerConfigurationRead = false;
  bool NetworkMode = false;
  std::string DatabaseFileName;
  TStringList AdministrationList;
  int PeriodKind = 0;
  // The log-on for second connections to other administration databases. The password has no
  // built-in value: it comes from the environment variable TL_DBA_PASSWORD or the installation
  // (value DBAPassword of the machine key, honoured only when administrators alone can change
  // the machine key, as AutoLogonCode).
  std::string DatabaseAdministratorUser = "SYSDBA";
  std::string DatabaseAdministratorPassword;
  // The password of the scripts' database user on a server (value ScriptPassword of the machine
  // key, honoured only when administrators alone can change the machine key).
  std::string ScriptPassword;
  bool DotNet30SP1 = false, DotNet40 = false;

  TMachineConfiguration() = default;
  TMachineConfiguration(const TMachineConfiguration &o) { *this = o; }
  TMachineConfiguration &operator=(const TMachineConfiguration &o);
};

// The process-wide record.
TMachineConfiguration &MachineConfiguration();
// Back to the defaults (before a new ConfigLoad).
void ResetMachineConfiguration();

// The whole start-up read. Raises EMachineConfigError with the message the user is to see.
void ConfigLoad();
// Loads the administrations file from a folder; raises on a missing, empty or short file.
void LoadAdministrationList(const std::string &folder);
bool FileExistsInFolder(const std::string &folder, const std::string &fileName);
std::string GetDataFilesFolder();
std::string GetDatabaseFolder();
char ServerPathDelimiter();
std::string GetDatabaseFilePath();
std::string GetPicturesFolder();
// The database file name without the administration year and extension, the number, ".JPG".
std::string GetEmployeePictureFileName(int employeeNumber, int administrationYear);
void SetLanguageCodes();

// The administrations of the list (lines 3 and on): the database file names.
std::vector<std::string> AdministrationDatabases();
