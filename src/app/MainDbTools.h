#pragma once
// The database, maintenance, developer and support entries of the main window: the table viewer,
// the data pump, the SQL monitor and SQL manager, profiling, the number separators, index
// statistics, SQL scripts, scrambling, adding activities and the remote-support programs.

#include <string>

class TFrm_MainTamberlode;
class TAction;
class TCustomForm;

// Runs the entry of the action; false when the action is none of these entries.
bool RunMainDbTool(TFrm_MainTamberlode *main, const std::string &name, TAction *action);

// The SQL monitor and SQL manager windows once made (nullptr before).
TCustomForm *SqlMonitorWindow();
TCustomForm *SqlManagerWindow();
