#include "core/objects/docLog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/Counter.h"
#include "platform/win/Folders.h"

namespace {
const char *const TitleLine = "Log generated with docLog version 1.0.5";
const char *const MakerLine = "Text log of the Tamberlode object framework";

// Logs may hold names and amounts: only the user reads them.
constexpr mode_t kLogFileMode = 0600;

// The system's reason for the last failure, to follow the log's own words.
std::string Reason(int error) { return ". " + SysErrorMessage(error); }

// Writes the text with one call (a line is never interleaved with another writer's); only
// when the system takes part of it is the rest written after. Answers the bytes written and
// sets error on failure.
size_t WriteWhole(int fd, const std::string &s, int &error) {
  size_t done = 0;
  error = 0;
  while (done < s.size()) {
    const ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

// Whether a regular file that is not empty ends in the middle of a line: a line whose write
// was cut short (a full disk, a crash). Answers the bytes that end it again.
std::string TornLineEnd(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return {};
  char tail[2] = {0, 0};
  const off_t from = st.st_size >= 2 ? st.st_size - 2 : 0;
  const ssize_t n = pread(fd, tail, 2, from);
  if (n == 2 && tail[0] == '\r' && tail[1] == '\n') return {};
  if (n >= 1 && tail[n - 1] == '\r') return "\n";
  return "\r\n";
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
  auto cleanUp = tl::ScopeExit([&] {
    if (FHandle >= 0) close(FHandle);
    FHandle = -1;
    TdocItem::FreeOrRelease(FLastTime);
    FLastTime = nullptr;
  });
  bool isNew = false;
  struct stat st;
  if (stat(fileName.c_str(), &st) != 0) {
    int fd = open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kLogFileMode);
    if (fd < 0) throw ETXTLogException("Cannot create log file " + fileName + Reason(errno));
    close(fd);
    isNew = true;
  }
  // Whether anyone else holds the file: only then may it be emptied.
  bool exclusive = false;
  int probe = open(fileName.c_str(), O_RDWR | O_CLOEXEC);
  if (probe >= 0) {
    exclusive = flock(probe, LOCK_EX | LOCK_NB) == 0;
    close(probe);
  }
  // Every line goes to the end of the file as it is at that moment, whoever else writes there.
  FHandle = open(fileName.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (FHandle < 0) throw ETXTLogException("Cannot open log file " + fileName + " for writing" + Reason(errno));
  // A log names users and what they did: only its owner reads it, also a file an older version
  // made with wider rights.
  fchmod(FHandle, kLogFileMode);
  // A shared hold for as long as the log is open, so that another log on the same file
  // does not empty it under us.
  flock(FHandle, LOCK_SH | LOCK_NB);
  int error = 0;
  if (isNew || (startEmpty && exclusive)) {
    if (ftruncate(FHandle, 0) != 0) throw ETXTLogException("Cannot empty log file " + fileName + Reason(errno));
    const std::string title = std::string(TitleLine) + "\r\n";
    const std::string maker = std::string(MakerLine) + "\r\n";
    if (WriteWhole(FHandle, title, error) != title.size())
      throw ETXTLogException("Could not write title line to log file " + fileName + Reason(error));
    if (WriteWhole(FHandle, maker, error) != maker.size())
      throw ETXTLogException("Could not write copyright line to log file " + fileName + Reason(error));
  } else {
    // A line torn off by an earlier run is ended, so that the next line starts on its own.
    const std::string end = TornLineEnd(FHandle);
    if (!end.empty() && WriteWhole(FHandle, end, error) != end.size())
      throw ETXTLogException("Could not write line to log file " + fileName + Reason(error));
  }
  cleanUp.Dismiss();
}

TdocTXTLog::~TdocTXTLog() {
  if (FHandle >= 0) close(FHandle);
  TdocItem::FreeOrRelease(FLastTime);
}

void TdocTXTLog::LogMessage(TdocMessage *message) {
  TdocMessageTypeConfig *config = ConfigOf(message);
  if (!config->Enabled()) return;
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
  // After a line that was cut short, this one first ends it.
  const bool wasTorn = FTorn;
  if (wasTorn) line = "\r\n" + line;
  int error = 0;
  const size_t written = WriteWhole(FHandle, line, error);
  if (written != line.size()) {
    // Whatever part got out leaves the file inside a line, unless it just ended the torn one.
    if (written > 0) FTorn = !(wasTorn && written == 2);
    throw ETXTLogException("Could not write line to log file " + FFileName + Reason(error));
  }
  FTorn = false;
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
