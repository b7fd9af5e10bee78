#include "db/DbLog.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr int LogTextLength = 1000; // width of LOG_TEXT
std::atomic<int> gInterval{1000};
std::mutex gThreadLock;
std::unique_ptr<TLogThread> gThread;

const char *const InsertLog = "insert into TBL_LOG (LOG_DATE, LOG_MODULE, \n"
                              "  LOG_USER, LOG_TEXT, LOG_VERSION)\n"
                              "values (:LogDate, :LogModule, :LogUser, :LogText, :LogVersion)";

} // namespace

namespace tl::db {

TLogThread *LogThread() {
  std::lock_guard<std::mutex> g(gThreadLock);
  return gThread.get();
}

void SetLogThreadInterval(int milliseconds) { gInterval = milliseconds; }

std::string LogUserName() {
  TQVSession *s = GetSessionList() ? GetSessionList()->CurrentSession() : nullptr;
  return s ? s->Username() : "SYSDBA";
}

} // namespace tl::db

void WriteDbLog(int module, const std::string &text) {
  auto q = NewQuery();
  q->SQL()->SetText(InsertLog);
  q->ParamByName("LogDate")->SetAsDateTime(Now());
  q->ParamByName("LogModule")->SetAsInteger(module);
  q->ParamByName("LogUser")->SetAsString(tl::db::LogUserName());
  q->ParamByName("LogText")->SetAsString(Copy(text, 1, 200));
  q->ParamByName("LogVersion")->SetAsString(tl::db::ProgramVersion());
  q->ExecSQL();
}

void WriteDbLogAction(int module, int action, int internalId, const std::string &externalId, const std::string &text) {
  auto q = NewQuery();
  q->SQL()->SetText("insert into TBL_LOG (LOG_DATE, LOG_MODULE, \n"
                    "  LOG_USER, LOG_TEXT, LOG_VERSION, LOG_ACTION, LOG_INTERNAL_ID, LOG_EXTERNAL_ID)\n"
                    "values (:LogDate, :LogModule, :LogUser, :LogText, :LogVersion, \n"
                    ":LogAction, :LogInternal, :LogExternal)");
  q->ParamByName("LogDate")->SetAsDateTime(Now());
  q->ParamByName("LogModule")->SetAsInteger(module);
  q->ParamByName("LogUser")->SetAsString(tl::db::LogUserName());
  q->ParamByName("LogText")->SetAsString(Copy(text, 1, 200));
  q->ParamByName("LogVersion")->SetAsString(tl::db::ProgramVersion());
  q->ParamByName("LogAction")->SetAsInteger(action);
  q->ParamByName("LogInternal")->SetAsInteger(internalId);
  q->ParamByName("LogExternal")->SetAsString(externalId);
  q->ExecSQL();
}

// ---------------------------------------------------------------- the thread

TLogThread::TLogThread(TUniQvConnection *source, bool immediate) {
  FUserName = tl::db::LogUserName();
  FVersion = tl::db::ProgramVersion();
  FConnection = source->Clone("LogThread");
  FImmediate = immediate;
}

TLogThread::~TLogThread() {
  Terminate();
  if (Started())
    WaitFor();
}

void TLogThread::Append(const std::string &line) {
  tl::TLockGuard g(FLock);
  FQueue.Add(line);
}

int TLogThread::QueuedCount() {
  tl::TLockGuard g(FLock);
  return FQueue.Count();
}

void TLogThread::Execute() {
  while (!Terminated()) {
    int waiting = QueuedCount();
    bool write = FConnection && ((FImmediate && waiting >= 1) || (!FImmediate && waiting >= tl::db::LogBatchThreshold));
    if (write) {
      try {
        FConnection->Connect();
        WriteQueue(false);
        FConnection->Disconnect();
      } catch (...) {
        // The lines stay queued for the next round.
        try {
          FConnection->Disconnect();
        } catch (...) {
          // a connection that failed may fail to let go too; the next round connects anew
        }
      }
    }
    // Sleep in small steps so that stopping never waits a whole round.
    for (int slept = 0; slept < gInterval && !Terminated(); slept += 10)
      Sleep(10);
    ++FRounds;
  }
}

void TLogThread::WriteQueue(bool untilEmpty) {
  auto q = std::make_unique<TUniQvQuery>();
  q->SetDatabaseName("LogThread");
  if (q->Connection() != FConnection.get())
    q->SetConnection(FConnection.get()); // another connection holds the name: use our own
  q->SQL()->SetText(InsertLog);
  q->Prepare();
  std::vector<std::string> taken;
  FConnection->StartTransaction();
  try {
    for (;;) {
      if (!untilEmpty && Terminated())
        break;
      std::string line;
      {
        tl::TLockGuard g(FLock);
        if (FQueue.Count() == 0)
          break;
        line = FQueue[0];
      }
      q->ParamByName("LogDate")->SetAsDateTime(Now());
      q->ParamByName("LogModule")->SetAsInteger(0);
      q->ParamByName("LogUser")->SetAsString(FUserName);
      q->ParamByName("LogText")->SetAsString(Copy(line, 1, LogTextLength));
      q->ParamByName("LogVersion")->SetAsString(FVersion);
      q->ExecSQL();
      tl::TLockGuard g(FLock);
      FQueue.Delete(0);
      taken.push_back(line);
    }
    FConnection->Commit();
  } catch (...) {
    // The lines of this round were written in the rolled-back transaction: they go back to the
    // front of the queue, so no line is lost.
    try {
      FConnection->Rollback();
    } catch (...) {
      // a failed rollback still ends the transaction; the error that led here is the one that counts
    }
    tl::TLockGuard g(FLock);
    for (size_t i = taken.size(); i-- > 0;)
      FQueue.Insert(0, taken[i]);
    throw;
  }
}

void TLogThread::WriteRemaining() {
  if (QueuedCount() == 0 || !FConnection)
    return;
  FConnection->Connect();
  WriteQueue(true);
  FConnection->Disconnect();
}

void StartLogThread(TUniQvConnection *connection, bool immediate) {
  std::lock_guard<std::mutex> g(gThreadLock);
  if (gThread)
    return;
  gThread = std::make_unique<TLogThread>(connection, immediate);
  gThread->Start();
}

void QueueLogLine(const std::string &text) {
  std::lock_guard<std::mutex> g(gThreadLock);
  if (!gThread)
    return;
  gThread->Append(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now()) + " | " + text);
}

void StopLogThread() {
  std::unique_ptr<TLogThread> t;
  {
    std::lock_guard<std::mutex> g(gThreadLock);
    t = std::move(gThread);
  }
  if (!t)
    return;
  t->SetStopping();
  t->Terminate();
  t->WaitFor();
  try {
    t->WriteRemaining();
  } catch (...) {
    // Lines that cannot be written when the program ends are lost with it.
  }
}
