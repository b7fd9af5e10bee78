#pragma once
// What the program knows about itself and its machine before an administration is open: the
// version, the installation and user folders, the language of the user interface and the
// configuration of the module logs. Filled from the registry at start-up; written to the
// user's settings.xml at the end; never read back from that file.

#include <map>
#include <string>

#include "core/objects/docLogger.h"
#include "core/session/SessionUtils.h"

enum TInstallType { itLocal = 0, itNetwork = 1 };

struct TVersionInfo {
  std::string ProductName = "Quorvanel";
  std::string Version = "2023.52.2.50";
  std::string Company = "Quorvanel";
  std::string Copyright = "Quorvanel";
  std::string Description = "Administratie voor schoonmaak- en facilitaire bedrijven";
  std::string Comments;
  int MajorVersion = 0, SubVersion = 0, BuildVersion = 0;
};

struct TPathSettings {
  TInstallType InstallType = itLocal;
  std::string InstallPath, LogPath, G11nPath;
  std::string UserFolder;
  // Sets the user folder (application data + quorvanel) and its log folder, creating both.
  void Init();
};

struct TG11nSettings {
  std::string LanguageStr, CountryStr, FallbackLanguageStr, FallbackCountryStr;
};

struct TModuleLogSettings {
  bool Enabled = false;
  TdocLogLevel Level = llNone;
  // The columns as a new log has them.
  bool LogAppName = false, LogAppVersion = false, LogUsername = false, LogDate = true, LogTime = true,
       LogOriginator = true, LogMessageType = true, LogCode = false, LogMessage = true;
};

struct TLogSettings {
  bool EmptyLog = true;
  std::map<int, TModuleLogSettings> ModuleLogs;
  bool HasModule(TModuleId m) const { return ModuleLogs.count(m) != 0; }
  TModuleLogSettings &GetModule(TModuleId m) { return ModuleLogs[m]; }
};

class TApplicationSettings {
public:
  TApplicationSettings();
  TVersionInfo VersionInfo;
  TPathSettings PathSettings;
  TG11nSettings G11nSettings;
  TLogSettings LogSettings;
  int DebugLevel = 0;
  int LanguageNumber = 0;

  // Reads the machine key; raises ESettingsException when it cannot be read or names no
  // installation folder.
  bool LoadFromRegistry();
  // The language number's codes (a number without codes changes nothing).
  void SetLanguage(int number);
  // The language number of a language and country (-1 when the program has none), and the
  // codes of a number (false for a number without codes).
  static int LanguageNumberOf(const std::string &language, const std::string &country);
  static bool LanguageCodesOf(int number, std::string &language, std::string &country);
  bool SaveToFile();
  // What the user chose in the logging settings, from settings.xml as SaveToFile wrote it: the
  // logs record at the next start what the user asked. False when there is no such file.
  bool LoadLogSettingsFromFile();
  std::string SettingsFileName() const;
};

TApplicationSettings &GetApplicationSettings();
bool InitApplicationSettings();
bool ConfigureLogger(const std::string &userName, int logFormat, TdocLogLevel level);
