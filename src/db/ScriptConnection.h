#pragma once
// The connection that scripts and report definitions reach an administration through.
//
// A script is text a user stored; a report definition or an imported exchange file carries its
// own statements. None of them may read or change users, rights, activities, log-on failures,
// passwords or the settings that hold secrets, whatever statement they write. So they never see
// the program's own connection: they run over a second attachment as the database user
// TL_SCRIPT with the role TL_SCRIPTS, and the administration grants that role rights on the
// business tables only. Firebird checks those rights on every statement (the embedded engine
// too: it takes the user name without a password but enforces the grants of that name), so a
// statement on a security table, a view over one or a procedure that reads one is refused by
// the database itself.
//
// On a server, TL_SCRIPT is a user of the server's security database; its password comes from
// TL_SCRIPT_PASSWORD or the protected machine value ScriptPassword. Without one the scripts of
// that installation reach no database (a clear refusal), never the program's connection.
//
// Each run of a script is one transaction on this connection: BeginScriptRun / EndScriptRun
// (nested runs join the outer one), committed when the run ends well, rolled back when it failed
// or was stopped.

#include <string>
#include <vector>

class TUniConnection;
class TUniQvConnection;
class TUniQvQuery;
class TUniQvTable;

namespace tl::db {

inline const std::string ScriptDatabaseName = "QuorvanelScripts";
inline constexpr const char *kScriptRole = "TL_SCRIPTS";
inline constexpr const char *kScriptUser = "TL_SCRIPT";

// Upper-case names of the tables scripts never reach.
const std::vector<std::string> &SecurityTables();
// Tables scripts may read but not change.
const std::vector<std::string> &ScriptReadOnlyTables();

// Brings the rights of the scripts' role in the administration of Owner up to date: select,
// insert, update and delete on every business table, select on the read-only ones, select on
// views and execute on procedures that read no security table (through other views or
// procedures neither), usage of the generators, create view; none on anything else, and rights
// held on what became a security object are revoked. Owner must be allowed to grant (the
// administration's owner or SYSDBA). Idempotent; only what is missing is granted.
void GrantScriptRights(TUniConnection &Owner);

// The scripts' connection to the administration registered under DefaultDatabaseName, opened
// on first use (the rights brought up to date first) and registered under ScriptDatabaseName.
// Raises EDatabaseError with the program's text when it cannot be opened.
TUniQvConnection &ScriptConnection();
// Makes Connection log on as the scripts' user with the scripts' role (for a connection a report
// definition names itself). Raises EDatabaseError when a server needs a password none is set for.
void MakeScriptLogon(TUniConnection &Connection);
// Binds a data set of a script or report definition to the connection registered under Name
// when that one logs on as the scripts' user, else to the scripts' connection (opened when an
// administration is open; otherwise the data set finds no connection and opens none).
void BindToScriptConnection(TUniQvQuery &Query, const std::string &Name = "");
void BindToScriptConnection(TUniQvTable &Table, const std::string &Name = "");
// Disconnects it (at the end of a session, before an administration file goes away).
void CloseScriptConnection();

void BeginScriptRun();
void EndScriptRun(bool Succeeded);
int ScriptRunDepth();

} // namespace tl::db
