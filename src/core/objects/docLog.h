#pragma once
// The logs of the framework's messages: the base with its columns, formats and levels, and
// the text log that every module of the program writes; beside them the timing log that
// collects measurement lines in memory.

#include <functional>
#include <memory>
#include <string>

#include "core/objects/docDTFormat.h"
#include "core/objects/docMessage.h"
#include "platform/rtl/Classes.h"

TL_DECLARE_EXCEPTION(ETXTLogException, EdocLogException)

class TdocLog : public IdocMessageSink {
public:
  TdocLog();
  ~TdocLog() override;

  const std::string &ProductVersion() const { return FProductVersion; }
  void SetProductVersion(const std::string &v) { FProductVersion = v; }
  const std::string &ProductName() const { return FProductName; }
  void SetProductName(const std::string &v) { FProductName = v; }
  const std::string &UserName() const { return FUserName; }
  void SetUserName(const std::string &v) { FUserName = v; }
  bool LogAppName() const { return FLogAppName; }
  void SetLogAppName(bool v) { FLogAppName = v; }
  bool LogAppVersion() const { return FLogAppVersion; }
  void SetLogAppVersion(bool v) { FLogAppVersion = v; }
  bool LogUsername() const { return FLogUsername; }
  void SetLogUsername(bool v) { FLogUsername = v; }
  bool LogDate() const { return FLogDate; }
  void SetLogDate(bool v) { FLogDate = v; }
  bool LogTime() const { return FLogTime; }
  void SetLogTime(bool v) { FLogTime = v; }
  bool LogOriginator() const { return FLogOriginator; }
  void SetLogOriginator(bool v) { FLogOriginator = v; }
  bool LogMessageType() const { return FLogMessageType; }
  void SetLogMessageType(bool v) { FLogMessageType = v; }
  bool LogCode() const { return FLogCode; }
  void SetLogCode(bool v) { FLogCode = v; }
  bool LogMessage() const { return FLogMessage; }
  void SetLogMessage(bool v) { FLogMessage = v; }
  const std::string &DateFormat() const { return FDateFormat; }
  void SetDateFormat(const std::string &v) { FDateFormat = v; }
  const std::string &TimeFormat() const { return FTimeFormat; }
  void SetTimeFormat(const std::string &v) { FTimeFormat = v; }

  // 0 none, 1 errors, 2 normal, 3 informational, 4 debug, 5 all; above 5 changes nothing.
  void SetLevel(int level);
  TdocMessageTypeConfiguration &Configuration() { return *FConfiguration; }
  TdocDTFormat &DTFormat() { return *FDTFormat; }

protected:
  // Called by the derived constructors (a base constructor cannot reach their override).
  void Setup();
  virtual std::unique_ptr<TdocMessageTypeConfiguration> CreateConfiguration();
  // The config of the message's kind; EInvalidMessageType for no known kind.
  TdocMessageTypeConfig *ConfigOf(const TdocMessage *message) const;

protected:
  std::string FProductVersion;
  std::string FProductName;
  std::string FUserName;
  bool FLogAppName = false;
  bool FLogAppVersion = false;
  bool FLogUsername = false;
  bool FLogDate = true;
  bool FLogTime = true;
  bool FLogOriginator = true;
  bool FLogMessageType = true;
  bool FLogCode = false;
  bool FLogMessage = true;
  std::string FDateFormat;
  std::string FTimeFormat;

private:
  std::unique_ptr<TdocMessageTypeConfiguration> FConfiguration;
  std::unique_ptr<TdocDTFormat> FDTFormat;
};

class TdocTXTLog : public TdocLog {
public:
  // Opens or creates the file; a new file, or an existing one with startEmpty that no one else
  // holds, starts with the two header lines.
  TdocTXTLog(const std::string &fileName, bool startEmpty);
  ~TdocTXTLog() override;

  using TdocLog::LogMessage;
  void LogMessage(TdocMessage *message) override;
  const std::string &FileName() const { return FFileName; }
  int LineCount() const { return FLineCount; }

  // <log folder>/<module name>.log.txt, the file the logger gives each module.
  static std::string FileNameForModule(const std::string &moduleName);

private:
  std::string FFileName;
  int FHandle = -1;
  int FLineCount = 0;
  TdocDateTime *FLastTime = nullptr;
  // The last line was written in part only: the next one starts by ending it.
  bool FTorn = false;
};

// The process-wide timing log: measurement lines in memory, shown in a window on request.
class TLogClass {
public:
  TLogClass();
  TStringList &Lines() { return FLines; }
  int Counter() const { return FCounter; }
  int64_t Frequency() const { return FFrequency; }
  // Start and end are platform date-time values.
  void LogTimes(const std::string &text, TDateTime start, TDateTime end);
  int64_t GetCounter() const;
  // Start and end are counter values.
  void LogElapsed(const std::string &text, int64_t start, int64_t end);
  // Hands the lines to the window (the user interface installs ShowHandler) and empties them.
  void Show();
  std::function<void(const std::vector<std::string> &lines)> ShowHandler;

private:
  TStringList FLines;
  int FCounter = 1;
  int64_t FFrequency = 0;
};

TLogClass &LogClass();
