#pragma once
// The per-module diagnostic logs: globals, translation, wage, wage calculation and wage
// declaration, each a text or an HTML file named after its module in the log folder. The
// start-up fills in folder, format, level and header texts, creates the five logs and then
// applies each module's switches; the rest of the program writes through the logger.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/docItem.h"
#include "core/objects/docList.h"
#include "core/objects/docLog.h"
#include "core/objects/docSets.h"

TL_DECLARE_EXCEPTION(ELogException, Exception)
TL_DECLARE_EXCEPTION(EConstantException, Exception)

enum TModuleId : uint8_t {
  miGlobals = 0,
  miG11n = 1,
  miWage = 2,
  miWageCalculation = 3,
  miDeclaration = 4,
  miMsgEng = 5,
  miMsgFr = 6,
  miVizDialog = 7,
};

class TQuorvanelModules {
public:
  TQuorvanelModules() = delete;
  // "Globals", "G11n", "Wage", "WageCalculation", "Declaration", "UserMessagesEng",
  // "UserMessagesFr", "VizDialog"; EConstantException for any other identifier.
  static std::string GetModuleName(int module);
  static TModuleId GetModuleId(const std::string &name);
};

enum TdocLogLevel : uint8_t { llNone = 0, llErrors = 1, llNormal = 2, llInformational = 3, llDebug = 4, llAll = 5 };

// The HTML log: a page whose table gets one row per message, inserted before the closing
// block, so the file is a complete page after every line.
class TdocHTMLLog : public TdocLog {
public:
  // A new file (or ClearOnStart) gets the page skeleton; every creation rebuilds the head
  // with its style block and keeps the body and all rows. File errors raise the platform's
  // file-stream errors.
  TdocHTMLLog(const std::string &fileName, bool clearOnStart);

  using TdocLog::LogMessage;
  void LogMessage(TdocMessage *message) override;
  const std::string &FileName() const { return FFileName; }

  static const char *const ClosingBlock; // the 40 bytes the rows are written before

protected:
  std::unique_ptr<TdocMessageTypeConfiguration> CreateConfiguration() override;

private:
  std::string StyleLine(int kind) const;
  void RebuildHead();

  std::string FFileName;
};

// One module's log.
class TLogItem : public TdocIntegerItem {
  TL_CLASS(TLogItem, TdocIntegerItem)
public:
  TLogItem(TModuleId module, std::unique_ptr<TdocLog> log);
  TModuleId Module() const { return FModule; }
  bool Enabled() const { return FEnabled; }
  // On: the log takes the item's level; off: the log records nothing.
  void SetEnabled(bool value);
  TdocLogLevel Level() const { return FLevel; }
  // Also while disabled; writes stay gated by Enabled.
  void SetLevel(TdocLogLevel value);
  TdocLog *Log() const { return FLog.get(); }

private:
  TModuleId FModule;
  bool FEnabled = false;
  TdocLogLevel FLevel = llNone;
  std::unique_ptr<TdocLog> FLog;
};

class TLogger {
public:
  TLogger();
  ~TLogger();

  // ELogException "A log already exists for module <name>" for a second log.
  void CreateLog(TModuleId module);
  // ELogException "No log exists for module <name>" when the module has none.
  TLogItem *GetLogItem(TModuleId module) const;
  TdocLog *GetActiveLog(TModuleId module) const;
  int GetLogCount() const { return static_cast<int>(FLogList.size()); }
  TLogItem *GetLogByIndex(int index) const { return FLogList.at(static_cast<size_t>(index)); }

  void WriteToLog(TModuleId module, TdocMessage *message);
  // Kind 1..6 (question .. fatal error); ELogException "Message type not supported." else.
  void LogFormatted(TModuleId module, const std::string &source, const std::string &format,
                    const std::vector<TVarRec> &args, int kind);
  void LogMessage(TModuleId module, const std::string &source, const std::string &text, int kind);
  void LogDebug(TModuleId module, const std::string &source, const std::string &text);
  void LogError(TModuleId module, const std::string &source, const std::string &text);
  void MarkEntry(TModuleId module, const std::string &source);
  void MarkExit(TModuleId module, const std::string &source);

  uint8_t LogFormat() const { return FLogFormat; }
  void SetLogFormat(uint8_t f) { FLogFormat = f; }
  const std::string &LogFolder() const { return FLogFolder; }
  void SetLogFolder(const std::string &f) { FLogFolder = f; }
  bool ClearOnStart() const { return FClearOnStart; }
  void SetClearOnStart(bool c) { FClearOnStart = c; }
  TdocLogLevel Level() const { return FLevel; }
  void SetLevel(TdocLogLevel l) { FLevel = l; }
  const std::string &AppName() const { return FAppName; }
  void SetAppName(const std::string &v) { FAppName = v; }
  const std::string &AppVersion() const { return FAppVersion; }
  void SetAppVersion(const std::string &v) { FAppVersion = v; }
  const std::string &UserName() const { return FUserName; }
  void SetUserName(const std::string &v) { FUserName = v; }

  // The file a module's log is written to with the current folder and format.
  std::string LogFileName(TModuleId module) const;

private:
  void WriteText(TModuleId module, const std::string &source, const std::string &text, int kind);

  TdocOrderedSet *FLogs;
  std::vector<TLogItem *> FLogList;
  uint8_t FLogFormat = 0;
  std::string FLogFolder = ".";
  bool FClearOnStart = true;
  TdocLogLevel FLevel = llNone;
  std::string FAppName, FAppVersion, FUserName;
};

// The process-wide logger, created on first use.
TLogger *GetLogger();
// Frees it at program end (and lets tests start afresh).
void FreeLogger();
// What users do that the general log keeps when its settings ask for information: log-on and
// log-off, users and rights changed, scripts run, the language changed. Recorded only while a
// general log exists and is switched on; a log that cannot be written never stops the user's work.
void LogUserEvent(const std::string &source, const std::string &text);
