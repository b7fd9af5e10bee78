#pragma once
// The database log TBL_LOG: direct rows from data modules (WriteDbLog, WriteDbLogAction) and
// lines queued by the GUI thread that the log thread writes over its own cloned connection
// "LogThread", in one transaction per round.

#include <atomic>
#include <memory>
#include <string>

#include "db/UniQv.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Threads.h"

// Texts of the direct writers are cut to 200 characters; errors reach the caller.
void WriteDbLog(int module, const std::string &text);
void WriteDbLogAction(int module, int action, int internalId, const std::string &externalId, const std::string &text);

class TLogThread : public TThread {
public:
  TLogThread(TUniQvConnection *source, bool immediate);
  ~TLogThread() override;

  void Append(const std::string &line);
  int QueuedCount();
  // Writes every queued line on the calling thread (after the loop has ended).
  void WriteRemaining();
  bool Immediate() const { return FImmediate; }
  // The rounds the thread has made (looked at the queue, written or not, and paused).
  int Rounds() const { return FRounds; }
  int State() const { return FState; }
  void SetStopping() { FState = 2; }

protected:
  void Execute() override;

private:
  // Writes queued lines in one transaction; stops early when untilEmpty is false and the thread
  // is terminated. The failing line and the ones after it stay queued.
  void WriteQueue(bool untilEmpty);
  std::unique_ptr<TUniQvConnection> FConnection;
  TCriticalSection FLock;
  TStringList FQueue;
  std::string FUserName, FVersion;
  bool FImmediate = true;
  std::atomic<int> FState{1};
  std::atomic<int> FRounds{0};
};

void StartLogThread(TUniQvConnection *connection, bool immediate);
void QueueLogLine(const std::string &text);
void StopLogThread();

namespace tl::db {
// The running log thread, nullptr when none.
TLogThread *LogThread();
// Pause between the thread's rounds (1000 ms unless a test shortens it).
void SetLogThreadInterval(int milliseconds);
// Lines waiting before a batch-mode round writes (more than 1000).
constexpr int LogBatchThreshold = 1001;
// The user name the log writes: the current session's, "SYSDBA" without one.
std::string LogUserName();
} // namespace tl::db
