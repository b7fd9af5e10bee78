#include "platform/unidac/UniScript.h"

TL_IMPLEMENT_COMPONENT(TUniScript, TComponent)
TL_PUBLISHED(TUniScript) {
  P.Object<TStrings>("SQL", [](const TUniScript *s) {
    return static_cast<const TStrings *>(const_cast<TUniScript *>(s)->SQL());
  });
  P.Object<TUniConnection>("Connection", &TUniScript::Connection, &TUniScript::SetConnection);
  P.Object<TUniTransaction>("Transaction", &TUniScript::Transaction, &TUniScript::SetTransaction);
  P.String("Delimiter", &TUniScript::Delimiter, &TUniScript::SetDelimiter);
  P.Boolean("AutoDDL", &TUniScript::AutoDDL, &TUniScript::SetAutoDDL);
}

TUniScript::TUniScript(TComponent *owner) : TComponent(owner) {
  FSQL.OnChange = [this](TObject *) {
    // a changed text starts over
    if (FRunning)
      Finish(false);
    FPending.clear();
    FNext = 0;
    FDone = false;
  };
}

TUniScript::~TUniScript() {
  if (FRunning) {
    try {
      Finish(false);
    } catch (...) {
      // a destructor cannot raise: the script's transaction is rolled back by its connection
    }
  }
  if (FConnection)
    FConnection->RemoveClient(this);
}

void TUniScript::SetConnection(TUniConnection *c) {
  if (c == FConnection)
    return;
  if (FRunning)
    Finish(false);
  if (FConnection)
    FConnection->RemoveClient(this);
  FConnection = c;
  if (FConnection)
    FConnection->AddClient(this);
}

void TUniScript::ConnectionClosing(TUniConnection *) {
  FRunning = false;
  FPending.clear();
  FNext = 0;
}

void TUniScript::ConnectionDestroying(TUniConnection *c) {
  ConnectionClosing(c);
  FConnection = nullptr;
  FTransaction = nullptr;
}

std::vector<tl::fb::ScriptStatement> TUniScript::Statements() const {
  return tl::fb::SplitScript(FSQL.Text(), FDelimiter);
}

TUniTransaction &TUniScript::Tx() {
  if (!FConnection)
    throw EDAError("Connection is not defined" + (Name().empty() ? std::string() : " for " + Name()));
  return FTransaction ? *FTransaction : *FConnection->DefaultTransaction();
}

void TUniScript::Begin() {
  TUniTransaction &t = Tx();
  FConnection->EnsureConnected();
  FPending = Statements();
  FNext = 0;
  FCurrentLine = 0;
  FOwnTransaction = !t.Active();
  if (FOwnTransaction)
    t.StartTransaction();
  FRunning = true;
}

void TUniScript::Finish(bool success) {
  FRunning = false;
  FPending.clear();
  FNext = 0;
  TUniTransaction &t = Tx();
  if (success) {
    if (FOwnTransaction)
      t.Commit();
  } else {
    // a failed run leaves nothing of its work behind, also in the caller's transaction
    t.Rollback();
  }
}

bool TUniScript::RunOne(const tl::fb::ScriptStatement &s) {
  TUniTransaction &t = Tx();
  FCurrentLine = s.Line;
  switch (s.Kind) {
  case tl::fb::ScriptKind::ClientSetting:
    return true;
  case tl::fb::ScriptKind::Commit:
    t.Commit();
    t.StartTransaction();
    return true;
  case tl::fb::ScriptKind::Rollback:
    t.Rollback();
    t.StartTransaction();
    return true;
  case tl::fb::ScriptKind::Sql:
    break;
  }
  std::string sql = s.Text;
  bool omit = false;
  if (BeforeExecute)
    BeforeExecute(this, sql, omit);
  if (omit)
    return true;
  try {
    tl::uni::TraceTimer timer;
    tl::fb::Statement st(FConnection->Attachment(), *t.Handle(), sql);
    st.Execute(*t.Handle(), {});
    if (st.Type() == tl::fb::StatementType::DDL) {
      FConnection->InvalidateMetadata();
      if (FAutoDDL)
        t.CommitRetaining();
    }
    if (tl::uni::SqlTraceActive())
      tl::uni::TraceSql(sql, "", timer.ElapsedMs());
  } catch (Exception &e) {
    TErrorAction action = eaFail;
    if (OnError)
      OnError(this, e, sql, action);
    if (action == eaContinue)
      return true;
    Finish(false);
    if (action == eaAbort)
      return false;
    std::string where = "Script line " + std::to_string(s.Line);
    if (auto *ue = dynamic_cast<EUniError *>(&e))
      throw EUniError(ue->ServerMessage() + "\n" + where + ": " + sql, ue->ErrorCode(), ue->SQLCode(),
                      ue->ServerMessage(), sql);
    throw EDAError(e.Message() + "\n" + where + ": " + sql);
  }
  if (AfterExecute)
    AfterExecute(this, sql);
  return true;
}

bool TUniScript::ExecuteNext() {
  if (FDone) {
    // the previous call ran the last statement; the next one starts over
    FDone = false;
    return false;
  }
  if (!FRunning)
    Begin();
  if (FNext >= FPending.size()) {
    Finish(true);
    return false;
  }
  const tl::fb::ScriptStatement s = FPending[FNext++];
  if (!RunOne(s))
    return false;
  if (FNext >= FPending.size() && FRunning) {
    Finish(true);
    FDone = true;
  }
  return true;
}

void TUniScript::Execute() {
  tl::uni::WaitScope busy;
  FDone = false;
  if (FRunning)
    Finish(false);
  Begin();
  while (FRunning && FNext < FPending.size()) {
    const tl::fb::ScriptStatement s = FPending[FNext++];
    if (!RunOne(s))
      return;
  }
  if (FRunning)
    Finish(true);
}
