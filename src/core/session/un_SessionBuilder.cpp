#include "core/session/un_SessionBuilder.h"

#include "core/session/U_Inlog.h"
#include "db/DBUtils.h"

TQVSession *BuildLogonSession(TComponent *dbmsConnection, const std::string &sessionName, const TLogonEngine &logon,
                              TComponent *owner) {
  TQVSessionList *list = GetSessionList();
  if (list && list->Count() == 1)
    return list->CurrentSession();
  if (!list) {
    SetSessionList(std::make_unique<TQVSessionList>());
    list = GetSessionList();
  }
  TQVSession *session = list->CreateSession(owner, nullptr, nullptr);
  session->SetDbmsConnection(dbmsConnection);
  session->SetAppDbName(DefaultDatabaseName);
  session->SetSessionName(sessionName);
  session->SetUsername(logon.Username);
  session->SetLanguageCode(logon.Languagecode);
  auto *security = new TDMProgramSecurity(owner ? owner : static_cast<TComponent *>(session));
  security->SetName("ProgramSecurity");
  security->UserId = logon.UserCode;
  security->LoadRights();
  security->AttachTo(session);
  list->AddSession("AutoCreate", session);
  return session;
}

TDMProgramSecurity *SessionProgramSecurity(TQVSession *session) {
  return session ? dynamic_cast<TDMProgramSecurity *>(session->ProgramSecurity()) : nullptr;
}
