#pragma once
// What happens after a successful log-on: the session list and the session "AutoCreate" with
// the administration's connection, the user, his language and his program rights.

#include <string>

#include "core/session/DM_ProgramSecurity.h"
#include "db/QVSession.h"

class TLogonEngine;

// Builds (or, with one session listed already, returns) the session of the logged-on user.
// The rights module is owned by owner (the application) when given, else by the session.
TQVSession *BuildLogonSession(TComponent *dbmsConnection, const std::string &sessionName, const TLogonEngine &logon,
                              TComponent *owner = nullptr);
// The rights module of the session built above.
TDMProgramSecurity *SessionProgramSecurity(TQVSession *session);
