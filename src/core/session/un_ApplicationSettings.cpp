#include "core/session/un_ApplicationSettings.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/rtl/FileUtils.h"
#include "platform/win/Folders.h"
#include "platform/win/Registry.h"

namespace {
std::string Join(const std::string &folder, const std::string &name) {
  return IncludeTrailingPathDelimiter(folder) + name;
}

void EnsureFolder(const std::string &path, const char *message) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec)
    throw ESettingsException(Format(message, {path, ec.value()}));
}

std::string XmlEscape(const std::string &s) {
  std::string out;
  for (char c : s) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
    }
  }
  return out;
}

std::string XmlUnescape(std::string s) {
  for (const auto &[entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
    for (size_t at = s.find(entity); at != std::string::npos; at = s.find(entity, at + 1))
      s.replace(at, std::strlen(entity), c);
  return s;
}
} // namespace

void TPathSettings::Init() {
  UserFolder = Join(tl::GetSpecialFolder(CSIDL_APPDATA | CSIDL_FLAG_CREATE), "quorvanel");
  if (LogPath.empty())
    LogPath = Join(UserFolder, "logs");
  EnsureFolder(UserFolder, "Creating the user path \"%s\" failed with error code %d");
  EnsureFolder(LogPath, "Creating the log path \"%s\" failed with error code %d");
}

TApplicationSettings::TApplicationSettings() { PathSettings.Init(); }

namespace {
struct LanguageRow {
  int N;
  const char *L, *C, *FL, *FC;
};
// The program's language numbers with their language and country (and the fallback region).
constexpr LanguageRow kLanguages[] = {{0, "nl", "NL", nullptr, nullptr}, {2, "en", "US", nullptr, nullptr},
                                      {3, "it", "IT", nullptr, nullptr}, {4, "de", "DE", nullptr, nullptr},
                                      {5, "fr", "FR", "fr", "FR"},       {6, "es", "ES", nullptr, nullptr},
                                      {7, "pt", "PT", nullptr, nullptr}, {8, "nl", "BE", "nl", "NL"},
                                      {9, "fr", "BE", "fr", "FR"},       {10, "pt", "BR", nullptr, nullptr}};
} // namespace

void TApplicationSettings::SetLanguage(int number) {
  for (const LanguageRow &r : kLanguages)
    if (r.N == number) {
      G11nSettings.LanguageStr = r.L;
      G11nSettings.CountryStr = r.C;
      if (r.FL) {
        G11nSettings.FallbackLanguageStr = r.FL;
        G11nSettings.FallbackCountryStr = r.FC;
      }
      LanguageNumber = number;
      return;
    }
}

int TApplicationSettings::LanguageNumberOf(const std::string &language, const std::string &country) {
  for (const LanguageRow &r : kLanguages)
    if (SameText(language, r.L) && SameText(country, r.C)) return r.N;
  return -1;
}

bool TApplicationSettings::LanguageCodesOf(int number, std::string &language, std::string &country) {
  for (const LanguageRow &r : kLanguages)
    if (r.N == number) {
      language = r.L;
      country = r.C;
      return true;
    }
  return false;
}

bool TApplicationSettings::LoadFromRegistry() {
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!machine.OpenKeyReadOnly("SOFTWARE\\Quorvanel"))
    throw ESettingsException("The registry key could not be opened");
  auto read = [](TRegistry &r, const char *name) { return r.ValueExists(name) ? r.ReadString(name) : std::string(); };
  DebugLevel = StrToIntDef(read(machine, "DebugLevel"), 0);
  PathSettings.InstallType = read(machine, "NetOfLocal") == "Local" ? itLocal : itNetwork;
  PathSettings.InstallPath =
      read(machine, PathSettings.InstallType == itNetwork ? "NetBestanden" : "Bestanden");
  if (PathSettings.InstallPath.empty())
    throw ESettingsException("No valid installation folder can be read");
  PathSettings.G11nPath = Join(PathSettings.InstallPath, "g11n");
  G11nSettings = {"nl", "NL", "en", "US"};
  std::string language;
  TRegistry user;
  user.SetRootKey(HKEY_CURRENT_USER);
  if (user.OpenKeyReadOnly("SOFTWARE\\Quorvanel")) {
    language = read(user, "language");
    if (language.empty())
      language = read(user, "Language");
  }
  if (language.empty())
    language = read(machine, "language");
  if (language.empty())
    language = read(machine, "Language");
  SetLanguage(StrToIntDef(Trim(language), 0));
  return true;
}

std::string TApplicationSettings::SettingsFileName() const { return Join(PathSettings.UserFolder, "settings.xml"); }

bool TApplicationSettings::SaveToFile() {
  std::ofstream f(SettingsFileName(), std::ios::binary | std::ios::trunc);
  if (!f)
    throw ESettingsException("Cannot write " + SettingsFileName());
  f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuorvanelApplicationSettings name=\"Quorvanel Application "
       "Settings\">\n <AppSettings type=\"TApplicationSettings\">\n";
  f << "  <PathSettings type=\"TPathSettings\"><InstallType>" << PathSettings.InstallType << "</InstallType><InstallPath>"
    << XmlEscape(PathSettings.InstallPath) << "</InstallPath><LogPath>" << XmlEscape(PathSettings.LogPath)
    << "</LogPath><G11nPath>" << XmlEscape(PathSettings.G11nPath) << "</G11nPath></PathSettings>\n";
  f << "  <G11nSettings type=\"TG11nSettings\"><LanguageStr>" << G11nSettings.LanguageStr << "</LanguageStr><CountryStr>"
    << G11nSettings.CountryStr << "</CountryStr><FallbackLanguageStr>" << G11nSettings.FallbackLanguageStr
    << "</FallbackLanguageStr><FallbackCountryStr>" << G11nSettings.FallbackCountryStr
    << "</FallbackCountryStr></G11nSettings>\n";
  f << "  <LogSettings type=\"TLogSettings\"><EmptyLog>" << (LogSettings.EmptyLog ? "True" : "False")
    << "</EmptyLog><ModuleLogs>";
  auto flag = [](bool v) { return v ? "True" : "False"; };
  for (const auto &[id, m] : LogSettings.ModuleLogs)
    f << "<TModuleLogSettings Value=\"" << id << "\" Enabled=\"" << flag(m.Enabled) << "\" Level=\""
      << static_cast<int>(m.Level) << "\" LogAppName=\"" << flag(m.LogAppName) << "\" LogAppVersion=\""
      << flag(m.LogAppVersion) << "\" LogUsername=\"" << flag(m.LogUsername) << "\" LogDate=\"" << flag(m.LogDate)
      << "\" LogTime=\"" << flag(m.LogTime) << "\" LogOriginator=\"" << flag(m.LogOriginator)
      << "\" LogMessageType=\"" << flag(m.LogMessageType) << "\" LogCode=\"" << flag(m.LogCode)
      << "\" LogMessage=\"" << flag(m.LogMessage) << "\"/>";
  f << "</ModuleLogs></LogSettings>\n </AppSettings>\n</QuorvanelApplicationSettings>\n";
  return static_cast<bool>(f);
}

bool TApplicationSettings::LoadLogSettingsFromFile() {
  std::ifstream in(SettingsFileName(), std::ios::binary);
  if (!in)
    return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto between = [&text](const std::string &open, const std::string &close, std::string &value) {
    const size_t b = text.find(open);
    if (b == std::string::npos)
      return false;
    const size_t e = text.find(close, b + open.size());
    if (e == std::string::npos)
      return false;
    value = text.substr(b + open.size(), e - b - open.size());
    return true;
  };
  std::string value;
  if (between("<EmptyLog>", "</EmptyLog>", value))
    LogSettings.EmptyLog = value == "True";
  if (between("<LogPath>", "</LogPath>", value) && !value.empty())
    PathSettings.LogPath = XmlUnescape(value);
  // One element per module; an attribute the file lacks keeps its default.
  for (size_t at = text.find("<TModuleLogSettings "); at != std::string::npos;
       at = text.find("<TModuleLogSettings ", at + 1)) {
    const size_t end = text.find("/>", at);
    if (end == std::string::npos)
      break;
    const std::string element = text.substr(at, end - at);
    auto attribute = [&element](const std::string &name, std::string &v) {
      const std::string key = " " + name + "=\"";
      const size_t b = element.find(key);
      if (b == std::string::npos)
        return false;
      const size_t e = element.find('"', b + key.size());
      if (e == std::string::npos)
        return false;
      v = element.substr(b + key.size(), e - b - key.size());
      return true;
    };
    std::string v;
    int id = -1;
    if (!attribute("Value", v) || !TryStrToInt(v, id) || id < miGlobals || id > miDeclaration)
      continue;
    TModuleLogSettings &m = LogSettings.GetModule(static_cast<TModuleId>(id));
    int level = 0;
    if (attribute("Level", v) && TryStrToInt(v, level) && level >= llNone && level <= llAll)
      m.Level = static_cast<TdocLogLevel>(level);
    const std::pair<const char *, bool *> flags[] = {
        {"Enabled", &m.Enabled},         {"LogAppName", &m.LogAppName},         {"LogAppVersion", &m.LogAppVersion},
        {"LogUsername", &m.LogUsername}, {"LogDate", &m.LogDate},               {"LogTime", &m.LogTime},
        {"LogOriginator", &m.LogOriginator}, {"LogMessageType", &m.LogMessageType}, {"LogCode", &m.LogCode},
        {"LogMessage", &m.LogMessage}};
    for (const auto &[name, field] : flags)
      if (attribute(name, v))
        *field = v == "True";
  }
  return true;
}

TApplicationSettings &GetApplicationSettings() {
  static TApplicationSettings settings;
  return settings;
}

bool InitApplicationSettings() {
  TApplicationSettings &s = GetApplicationSettings();
  const bool read = s.LoadFromRegistry();
  s.LoadLogSettingsFromFile();
  return read;
}

bool ConfigureLogger(const std::string &userName, int logFormat, TdocLogLevel level) {
  TApplicationSettings &s = GetApplicationSettings();
  TLogger *logger = GetLogger();
  logger->SetAppName(s.VersionInfo.ProductName);
  logger->SetAppVersion(s.VersionInfo.Version);
  logger->SetUserName(userName);
  logger->SetLevel(level);
  logger->SetLogFormat(static_cast<uint8_t>(logFormat));
  logger->SetLogFolder(s.PathSettings.LogPath);
  logger->SetClearOnStart(s.LogSettings.EmptyLog);
  for (TModuleId m : {miGlobals, miG11n, miWage, miWageCalculation, miDeclaration}) {
    logger->CreateLog(m);
    if (!s.LogSettings.HasModule(m))
      continue;
    const TModuleLogSettings &ms = s.LogSettings.GetModule(m);
    TLogItem *item = logger->GetLogItem(m);
    item->SetEnabled(ms.Enabled);
    item->SetLevel(ms.Level);
    if (TdocLog *log = item->Log()) {
      log->SetLogAppName(ms.LogAppName);
      log->SetLogAppVersion(ms.LogAppVersion);
      log->SetLogUsername(ms.LogUsername);
      log->SetLogDate(ms.LogDate);
      log->SetLogTime(ms.LogTime);
      log->SetLogOriginator(ms.LogOriginator);
      log->SetLogMessageType(ms.LogMessageType);
      log->SetLogCode(ms.LogCode);
      log->SetLogMessage(ms.LogMessage);
    }
  }
  return true;
}
