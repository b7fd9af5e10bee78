#include "core/objects/docLogger.h"

#include <cstring>
#include <filesystem>

#include "core/objects/docDateTime.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"

TL_IMPLEMENT_CLASS(TLogItem, TdocIntegerItem)

namespace {

const char *const kModuleNames[] = {"Globals", "G11n", "Wage", "WageCalculation", "Declaration",
                                    "UserMessagesEng", "UserMessagesFr", "VizDialog"};
const char *const kModuleIds[] = {"miGlobals", "miG11n", "miWage", "miWageCalculation", "miDeclaration",
                                  "miMsgEng", "miMsgFr", "miVizDialog"};

const char *const kTitle = "Log generated with docLog version 1.0.5";

// Logs may hold names and amounts: only the user reads them.
constexpr uint32_t kLoggerFileMode = 0600;

std::string EscapeAngles(const std::string &s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

std::string Hex2(unsigned v) {
  static const char digits[] = "0123456789abcdef";
  return std::string{digits[(v >> 4) & 0xF], digits[v & 0xF]};
}

TLogger *&LoggerInstance() {
  static TLogger *logger = nullptr;
  return logger;
}

} // namespace

// ---------------------------------------------------------------- modules

std::string TQuorvanelModules::GetModuleName(int module) {
  if (module >= 0 && module <= 7) return kModuleNames[module];
  throw EConstantException("No module name defined for identifier " + std::to_string(module));
}

TModuleId TQuorvanelModules::GetModuleId(const std::string &name) {
  for (int i = 0; i <= 7; ++i)
    if (name == kModuleNames[i]) return static_cast<TModuleId>(i);
  throw EConstantException("No module id defined for module " + name);
}

// ---------------------------------------------------------------- HTML log

const char *const TdocHTMLLog::ClosingBlock = "   </table>\r\n  </p>\r\n </body>\r\n</html>\r\n";

TdocHTMLLog::TdocHTMLLog(const std::string &fileName, bool clearOnStart) : FFileName(fileName) {
  Setup();
  if (clearOnStart || !FileExists(fileName)) {
    std::string page = std::string("<html>\r\n <head>\r\n </head>\r\n <body>\r\n  <p>\r\n   <h1>") + kTitle +
                       "</h1>\r\n"
                       "   <p class=\"copyright\">Diagnostic log of the administration program.</p>\r\n"
                       "   <table border=\"0\" width=\"100%\" cellspacing=\"1\" cellpadding=\"1\">\r\n" +
                       ClosingBlock;
    TFileStream out(fileName, fmCreate, kLoggerFileMode);
    out.WriteBuffer(page.data(), static_cast<int64_t>(page.size()));
  }
  RebuildHead();
}

std::unique_ptr<TdocMessageTypeConfiguration> TdocHTMLLog::CreateConfiguration() {
  return std::make_unique<TdocHTMLMessageTypeConfiguration>();
}

std::string TdocHTMLLog::StyleLine(int kind) const {
  auto *config = static_cast<TdocHTMLLogMessageTypeConfig *>(const_cast<TdocHTMLLog *>(this)->Configuration().GetConfig(kind));
  const TdocFont &f = config->Font();
  std::string line = "   tr." + MessageTypeName(kind) + " { ";
  line += f.Height > 0 ? "font-size: " + std::to_string(f.Height) + "px; " : "font-size: " + std::to_string(f.Size) + "pt; ";
  line += "font-family: " + f.Name + "; ";
  line += std::string("font-weight: ") + ((f.Styles & TdocFont::fsBold) ? "bold" : "normal") + "; ";
  line += std::string("font-style: ") + ((f.Styles & TdocFont::fsItalic) ? "italic" : "normal") + "; ";
  line += "color: #" + Hex2(f.Color & 0xFF) + Hex2((f.Color >> 8) & 0xFF) + Hex2((f.Color >> 16) & 0xFF) + "; ";
  std::string decoration;
  if (f.Styles & TdocFont::fsUnderline) decoration += " underline";
  if (f.Styles & TdocFont::fsStrikeOut) decoration += " line-through";
  line += "text-decoration:" + (decoration.empty() ? std::string(" none") : decoration) + "; }";
  return line;
}

void TdocHTMLLog::RebuildHead() {
  const std::string old = tl::ReadFileBytes(FFileName);
  const size_t body = old.find("<body>");
  std::string head = std::string("<html>\r\n <head>\r\n  <title>") + kTitle +
                     "</title>\r\n"
                     "  <style>\r\n"
                     "   body { font-size: 8pt; font-family: verdana; font-weight: normal; color: #000000; "
                     "background-color: #ffffff; }\r\n"
                     "   p { font-size: 8pt; font-family: verdana; font-weight: normal; }\r\n"
                     "   p.copyright { font-size: 7pt; font-family: verdana; font-weight: bold; }\r\n"
                     "   h1 { font-size: 14pt; font-family: verdana; font-weight: bold; }\r\n";
  for (int kind = 1; kind <= 6; ++kind) head += StyleLine(kind) + "\r\n";
  head += "  </style>\r\n </head> ";
  // A file without a body (damaged or foreign) gets a fresh one rather than losing its head.
  std::string rest = body == std::string::npos
                         ? std::string("<body>\r\n  <p>\r\n   <table border=\"0\" width=\"100%\" cellspacing=\"1\" "
                                       "cellpadding=\"1\">\r\n") + ClosingBlock
                         : old.substr(body);
  const std::string page = head + rest;
  TFileStream out(FFileName, fmCreate, kLoggerFileMode);
  out.WriteBuffer(page.data(), static_cast<int64_t>(page.size()));
}

void TdocHTMLLog::LogMessage(TdocMessage *message) {
  TdocMessageTypeConfig *config = ConfigOf(message);
  if (!config->Enabled()) return;
  std::vector<std::string> columns;
  if (FLogDate || FLogTime) {
    TdocDateTime now(nullptr);
    std::string s;
    if (FLogDate) {
      DTFormat().Format(FDateFormat, now, s);
      columns.push_back(s);
    }
    if (FLogTime) {
      DTFormat().Format(FTimeFormat, now, s);
      columns.push_back(s);
    }
  }
  if (FLogAppName) columns.push_back(FProductName);
  if (FLogAppVersion) columns.push_back(FProductVersion);
  if (FLogUsername) columns.push_back(FUserName);
  if (FLogMessageType) columns.push_back(MessageTypeName(config->MessageType()));
  if (FLogCode) columns.push_back(Format("%.6d", {message->Number()}));
  if (FLogOriginator) columns.push_back(message->Source());
  if (auto *q = dynamic_cast<TdocQNMessage *>(message)) columns.push_back(AnswerName(q->Answer()));
  if (FLogMessage) columns.push_back(message->Text());
  std::string cells;
  for (size_t i = 0; i < columns.size(); ++i) cells += (i ? " :: " : "") + EscapeAngles(columns[i]);
  const std::string row = "    <tr class=\"" + MessageTypeName(config->MessageType()) + "\">\r\n" +
                          "     <td valign=\"top\">" + cells + "</td>\r\n" + "    </tr>\r\n" + ClosingBlock;

  TFileStream file(FFileName, fmOpenReadWrite | fmShareDenyWrite);
  const int64_t size = file.Size();
  const int64_t closing = static_cast<int64_t>(std::strlen(ClosingBlock));
  int64_t at = size;
  if (size >= closing) {
    std::string tail(static_cast<size_t>(closing), '\0');
    file.SetPosition(size - closing);
    file.ReadBuffer(tail.data(), closing);
    // Rows go before the closing block; a file that does not end with it (cut off or edited)
    // is appended to instead of having its last bytes overwritten.
    if (tail == ClosingBlock) at = size - closing;
  }
  file.SetPosition(at);
  file.WriteBuffer(row.data(), static_cast<int64_t>(row.size()));
}

// ---------------------------------------------------------------- log items

TLogItem::TLogItem(TModuleId module, std::unique_ptr<TdocLog> log)
    : TdocIntegerItem(module), FModule(module), FLog(std::move(log)) {}

void TLogItem::SetEnabled(bool value) {
  FEnabled = value;
  FLog->SetLevel(value ? FLevel : llNone);
}

void TLogItem::SetLevel(TdocLogLevel value) {
  FLevel = value;
  FLog->SetLevel(value);
}

// ---------------------------------------------------------------- logger

TLogger::TLogger() : FLogs(new TdocOrderedSet()) { FLogs->AddRef(); }

TLogger::~TLogger() {
  FLogList.clear();
  FLogs->Release();
}

std::string TLogger::LogFileName(TModuleId module) const {
  const std::string ext = FLogFormat == 1 ? ".log.html" : ".log.txt";
  return (std::filesystem::path(FLogFolder) / (TQuorvanelModules::GetModuleName(module) + ext)).string();
}

void TLogger::CreateLog(TModuleId module) {
  const std::string name = TQuorvanelModules::GetModuleName(module);
  for (TLogItem *item : FLogList)
    if (item->Module() == module) throw ELogException("A log already exists for module " + name);
  std::unique_ptr<TdocLog> log;
  if (FLogFormat == 0)
    log = std::make_unique<TdocTXTLog>(LogFileName(module), FClearOnStart);
  else if (FLogFormat == 1)
    log = std::make_unique<TdocHTMLLog>(LogFileName(module), FClearOnStart);
  else
    throw ELogException(Format("Log format %d is not supported.", {static_cast<int>(FLogFormat)}));
  log->SetLevel(FLevel);
  log->SetProductName(FAppName);
  log->SetProductVersion(FAppVersion);
  log->SetUserName(FUserName);
  if (FLevel == llDebug || FLevel == llAll) {
    log->SetLogDate(false);
    log->SetLogTime(false);
  }
  auto *item = new TLogItem(module, std::move(log));
  item->SetLevel(FLevel);
  item->SetEnabled(true);
  FLogs->Add(item);
  FLogList.push_back(item);
}

TLogItem *TLogger::GetLogItem(TModuleId module) const {
  for (TLogItem *item : FLogList)
    if (item->Module() == module) return item;
  throw ELogException("No log exists for module " + TQuorvanelModules::GetModuleName(module));
}

TdocLog *TLogger::GetActiveLog(TModuleId module) const {
  TLogItem *item = GetLogItem(module);
  return item->Enabled() ? item->Log() : nullptr;
}

void TLogger::WriteToLog(TModuleId module, TdocMessage *message) {
  if (TdocLog *log = GetActiveLog(module)) static_cast<IdocMessageSink *>(log)->LogMessage(message);
}

void TLogger::WriteText(TModuleId module, const std::string &source, const std::string &text, int kind) {
  TLogItem *item = GetLogItem(module);
  if (!item->Enabled()) return;
  std::unique_ptr<TdocMessage> m = CreateMessageOfType(kind, source, module, text, std::string());
  if (!m) throw ELogException("Message type not supported.");
  static_cast<IdocMessageSink *>(item->Log())->LogMessage(m.get());
}

void TLogger::LogFormatted(TModuleId module, const std::string &source, const std::string &format,
                           const std::vector<TVarRec> &args, int kind) {
  TLogItem *item = GetLogItem(module);
  if (!item->Enabled()) return;
  WriteText(module, source, Format(format, args), kind);
}

void TLogger::LogMessage(TModuleId module, const std::string &source, const std::string &text, int kind) {
  WriteText(module, source, text, kind);
}

void TLogger::LogDebug(TModuleId module, const std::string &source, const std::string &text) {
  WriteText(module, source, text, mtdocDebug);
}

void TLogger::LogError(TModuleId module, const std::string &source, const std::string &text) {
  WriteText(module, source, text, mtdocError);
}

void LogUserEvent(const std::string &source, const std::string &text) {
  try {
    TLogger *logger = GetLogger();
    if (!logger->GetActiveLog(miGlobals)) return;
    logger->LogMessage(miGlobals, source, text, mtdocInformation);
  } catch (const std::exception &) {
    // No general log in this program, or its file cannot be written: the work goes on.
  }
}

void TLogger::MarkEntry(TModuleId module, const std::string &source) { LogDebug(module, source, "[Mark] Entry"); }

void TLogger::MarkExit(TModuleId module, const std::string &source) { LogDebug(module, source, "[Mark] Exit"); }

TLogger *GetLogger() {
  TLogger *&logger = LoggerInstance();
  if (!logger) logger = new TLogger();
  return logger;
}

void FreeLogger() {
  TLogger *&logger = LoggerInstance();
  delete logger;
  logger = nullptr;
}
