#pragma once
// The script component: runs a SQL script statement by statement in one transaction of its
// connection. Statements end at the delimiter (";" unless changed; SET TERM changes it inside
// the script); comments are skipped. A statement that fails asks OnError what to do; a run
// that fails rolls its transaction back.

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/unidac/SqlScript.h"
#include "platform/unidac/UniConnection.h"

// eaFail and eaException stop the run, roll back and raise; eaAbort stops and rolls back
// without raising; eaContinue skips the failing statement.
enum TErrorAction { eaAbort, eaFail, eaException, eaContinue };

class TUniScript : public TComponent, public tl::uni::ConnectionClient {
  TL_CLASS(TUniScript, TComponent)
public:
  using TErrorEvent =
      std::function<void(TObject *Sender, Exception &E, const std::string &SQL, TErrorAction &Action)>;
  using TBeforeStatementExecuteEvent = std::function<void(TObject *Sender, std::string &SQL, bool &Omit)>;
  using TAfterStatementExecuteEvent = std::function<void(TObject *Sender, const std::string &SQL)>;

  explicit TUniScript(TComponent *owner = nullptr);
  ~TUniScript() override;

  TStrings *SQL() { return &FSQL; }
  TUniConnection *Connection() const { return FConnection; }
  void SetConnection(TUniConnection *c);
  // The transaction the script runs in; the connection's default one when not set. When it is
  // already active the script runs inside it, else the script starts it and commits at the end.
  TUniTransaction *Transaction() const { return FTransaction; }
  void SetTransaction(TUniTransaction *t) { FTransaction = t; }
  const std::string &Delimiter() const { return FDelimiter; }
  void SetDelimiter(const std::string &d) { FDelimiter = d.empty() ? ";" : d; }
  // On by default: DDL is committed (retaining the transaction) right after it runs, so that the
  // following statements can use what it made. Firebird does not see a new table otherwise.
  bool AutoDDL() const { return FAutoDDL; }
  void SetAutoDDL(bool a) { FAutoDDL = a; }

  // Runs the whole script.
  void Execute();
  // Runs the next statement; false when the script has no more (and the following call starts
  // over). The transaction is committed right after the last statement.
  bool ExecuteNext();
  // The statements of the script as it will run them.
  std::vector<tl::fb::ScriptStatement> Statements() const;
  // Line of the statement that ran (or failed) last, 0 before the first.
  int CurrentLine() const { return FCurrentLine; }

  TErrorEvent OnError;
  TBeforeStatementExecuteEvent BeforeExecute;
  TAfterStatementExecuteEvent AfterExecute;

  void ConnectionClosing(TUniConnection *connection) override;
  void ConnectionDestroying(TUniConnection *connection) override;

private:
  TUniTransaction &Tx();
  void Begin();
  void Finish(bool success);
  // false when the run stops
  bool RunOne(const tl::fb::ScriptStatement &s);
  TStringList FSQL;
  TUniConnection *FConnection = nullptr;
  TUniTransaction *FTransaction = nullptr;
  std::string FDelimiter = ";";
  bool FAutoDDL = true;
  // state of a run
  std::vector<tl::fb::ScriptStatement> FPending;
  size_t FNext = 0;
  bool FRunning = false;
  bool FDone = false;
  bool FOwnTransaction = false;
  int FCurrentLine = 0;
};
