#include "core/objects/docLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/FileUtils.h"
#include "platform/win/Counter.h"
#include "platform/win/Folders.h"

namespace {
const char *const TitleLine = "Log generated with docLog version 1.0.5";
const char *const MakerLine = "Text log of the Tamberlode object framework";

bool WriteAll(int fd, const std::string &s, off_t at = -1) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = at >= 0 ? pwrite(fd, s.data() + done, s.size() - done, at + static_cast<off_t>(done))
                        : write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
} // namespace

// ---------------------------------------------------------------- base

TdocLog::TdocLog() = default;

TdocLog::~TdocLog() = default;

void TdocLog::Setup() {
  FConfiguration = CreateConfiguration();
  FDTFormat = std::make_unique<TdocDTFormat>();
  FDateFormat = FDTFormat->ShortDateFormat;
  FTimeFormat = "hh:mm:ss:SS";
  SetLevel(2);
}

std::unique_ptr<TdocMessageTypeConfiguration> TdocLog::CreateConfiguration() {
  return std::make_unique<TdocDefaultMessageTypeConfiguration>();
}

void TdocLog::SetLevel(int level) {
  // Per level: question, information, debug, warning, error, fatal error.
  static const bool table[6][6] = {{false, false, false, false, false, false}, {false, false, false, false, true, true},
                                   {false, false, false, true, true, true},    {true, true, false, true, true, true},
                                   {true, true, true, true, true, true},       {true, true, true, true, true, true}};
  if (level < 0 || level > 5) return;
  for (int kind = 1; kind <= 6; ++kind) FConfiguration->GetConfig(kind)->SetEnabled(table[level][kind - 1]);
}

TdocMessageTypeConfig *TdocLog::ConfigOf(const TdocMessage *message) const {
  TdocMessageTypeConfig *config = FConfiguration->GetConfig(GetMessageType(message));
  if (!config) throw EInvalidMessageType("The message that is logged has an invalid message type.");
  return config;
}

// ---------------------------------------------------------------- text log

std::string TdocTXTLog::FileNameForModule(const std::string &moduleName) {
  return IncludeTrailingPathDelimiter(tl::GetUserLogFolder()) + moduleName + ".log.txt";
}

TdocTXTLog::TdocTXTLog(const std::string &fileName, bool startEmpty) : FFileName(fileName) {
  Setup();
  FLastTime = new TdocDateTime(nullptr);
  FLastTime->AddRef();
  try {
    bool isNew = false;
    struct stat st;
    if (stat(fileName.c_str(), &st) != 0) {
      int fd = open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) throw ETXTLogException("Cannot create log file " + fileName);
      close(fd);
      isNew = true;
    }
    // Whether anyone else holds the file: only then may it be emptied.
    bool exclusive = false;
    int probe = open(fileName.c_str(), O_RDWR);
    if (probe >= 0) {
      exclusive = flock(probe, LOCK_EX | LOCK_NB) == 0;
      close(probe);
    }
    FHandle = open(fileName.c_str(), O_WRONLY);
    if (FHandle < 0) throw ETXTLogException("Cannot open log file " + fileName + " for writing");
    // A shared hold for as long as the log is open, so that another log on the same file
    // does not empty it under us.
    flock(FHandle, LOCK_SH | LOCK_NB);
    if (isNew || (startEmpty && exclusive)) {
      std::string title = std::string(TitleLine) + "\r\n";
      std::string maker = std::string(MakerLine) + "\r\n";
      if (!WriteAll(FHandle, title, 0)) throw ETXTLogException("Could not write title line to log file " + fileName);
      if (!WriteAll(FHandle, maker, static_cast<off_t>(title.size())))
        throw ETXTLogException("Could not write copyright line to log file " + fileName);
      if (ftruncate(FHandle, static_cast<off_t>(title.size() + maker.size())) != 0)
        throw ETXTLogException("Cannot empty log file " + fileName);
    }
  } catch (...) {
    if (FHandle >= 0) close(FHandle);
    TdocItem::FreeOrRelease(FLastTime);
    throw;
  }
}

TdocTXTLog::~TdocTXTLog() {
  if (FHandle >= 0) close(FHandle);
  TdocItem::FreeOrRelease(FLastTime);
}

void TdocTXTLog::LogMessage(TdocMessage *message) {
  TdocMessageTypeConfig *config = ConfigOf(message);
  if (!config->Enabled()) return;
  if (lseek(FHandle, 0, SEEK_END) < 0) throw ETXTLogException("Cannot seek to end position of log file " + FFileName + ".");
  ++FLineCount;
  std::vector<std::string> fields;
  if (FLogDate || FLogTime) {
    TdocDateTime now(nullptr);
    if (FLogDate) {
      std::string s;
      DTFormat().Format(FDateFormat, now, s);
      fields.push_back(s);
    }
    if (FLogTime) {
      std::string s;
      DTFormat().Format(FTimeFormat, now, s);
      fields.push_back(s);
      double e = (now.GetAsDateTime() - FLastTime->GetAsDateTime()) * 100;
      fields.push_back(e < 0.0000001 ? FormatFloat("0.000000", 0) : FormatFloat("0.######", e));
      FLastTime->SetTimeFromDateTime(now.GetAsDateTime());
    }
  }
  if (FLogAppName) fields.push_back(FProductName);
  if (FLogAppVersion) fields.push_back(FProductVersion);
  if (FLogUsername) fields.push_back(FUserName);
  if (FLogMessageType) fields.push_back(MessageTypeName(config->MessageType()));
  if (FLogCode) fields.push_back(Format("%.6d", {message->Number()}));
  if (FLogOriginator) fields.push_back(message->Source());
  if (auto *question = dynamic_cast<TdocQNMessage *>(message)) fields.push_back(AnswerName(question->Answer()));
  if (FLogMessage) fields.push_back(message->Text());
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? " :: " : "") + fields[i];
  line += "\r\n";
  if (!WriteAll(FHandle, line)) throw ETXTLogException("Could not write line to log file " + FFileName);
}

// ---------------------------------------------------------------- timing log

TLogClass::TLogClass() { QueryPerformanceFrequency(&FFrequency); }

void TLogClass::LogTimes(const std::string &text, TDateTime start, TDateTime end) {
  FLines.Add(IntToStr(FCounter) + " : " + FormatDateTime("hh:nn:ss:zzz", start) + " : " +
             FormatDateTime("hh:nn:ss:zzz", end - start) + " " + text);
  ++FCounter;
}

int64_t TLogClass::GetCounter() const {
  int64_t c = 0;
  QueryPerformanceCounter(&c);
  return c;
}

void TLogClass::LogElapsed(const std::string &text, int64_t start, int64_t end) {
  double ms = FFrequency ? static_cast<double>(end - start) / static_cast<double>(FFrequency) * 1000 : 0;
  FLines.Add(IntToStr(FCounter) + " ; " + FormatDateTime("hh:nn:ss:zzz", Now()) + " ; " +
             FloatToStrF(ms, ffFixed, 10, 7) + " ;" + text);
  ++FCounter;
}

void TLogClass::Show() {
  if (ShowHandler) ShowHandler(FLines.ToVector());
  FLines.Clear();
}

TLogClass &LogClass() {
  static TLogClass log;
  return log;
}
