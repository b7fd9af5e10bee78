#pragma once
// The database, maintenance, developer and support entries of the main window: the table viewer,
// the data pump, the SQL monitor and SQL manager, profiling, the number separators, index
// statistics, SQL scripts, scrambling, adding activities and the remote-support programs.

#include <string>
#include <vector>

class TFrm_MainTamberlode;
class TAction;
class TCustomForm;

// Runs the entry of the action; false when the action is none of these entries.
bool RunMainDbTool(TFrm_MainTamberlode *main, const std::string &name, TAction *action);

// Runs the menu item's click handler when it is one of the second-program items ("Extra
// administratie openen") or the yearly usage statistics; false otherwise.
bool RunMainDbMenu(TFrm_MainTamberlode *main, const std::string &handler);
// The arguments a second program gets to open an administration: "/ao", the reference, the
// second reference, the database folder, the user name and one blank. They are handed to the
// program as separate arguments, so no character of them is read as part of another.
std::vector<std::string> SecondProgramArguments(const std::string &reference, const std::string &secondReference,
                                                const std::string &folder, const std::string &user);
// The program edition of the next year: the running program's path with the year replaced by
// the next one, or, when that file does not exist, the file name without the year in the network
// files folder.
std::string NextYearProgram(const std::string &runningProgram, int year, const std::string &networkFolder);

// A new table viewer on the administration with its query loaded from a file (fromFile) or
// given as text; only for a user who holds the table viewer's activity.
void OpenTableViewerWith(TFrm_MainTamberlode *main, bool fromFile, const char *text);

// The connection definitions of the command line (and its "cfg=" file) for the session list
// just made: its sessions show the connection dialog when the file asks for it. A definitions
// file that cannot be read is told.
void LoadSessionConnectionDefinitions(const std::vector<std::string> &commandLine);

// The remote-support server in the network files folder, installed from its delivered files at
// the first use after the user's consent; true when it can be used.
bool EnsureRemoteSupportInstalled(const std::string &networkFolder);

// The SQL monitor and SQL manager windows once made (nullptr before).
TCustomForm *SqlMonitorWindow();
TCustomForm *SqlManagerWindow();
