#pragma once
// The routines with which update steps change an administration, all on the default database
// ("Quorvanel"). None of them opens, commits or rolls back a transaction: they run inside the
// one the version manager opens around each step (or the caller's own), so a step's changes
// stay or go together.

#include <string>

#include "platform/rtl/Classes.h"

// The folder "scripts" below the data files folder, ending in a path delimiter.
std::string UpdateScriptsFolder();

// One statement on the default database, sent as written (dialect 1).
void ExecSQLStatement(const std::string &statement);
// Every statement of a script file through the statement splitter (RunScriptLines); the file is
// read in the Windows code page. "SQL Script %s does not exist" when it is missing.
void ExecSQLScriptFile(const std::string &fileName);
// The splitter: ";" ends a statement until "SET TERM" names another terminator; colons are sent
// as written (no parameters). A failing statement stops the run; its error names the statement's
// last line (zero-based). Statements run before it stay done.
void RunScriptLines(const TStrings &lines);
// The whole file as one statement (a CREATE OR ALTER PROCEDURE without terminator commands).
void ExecSQLFileStatement(const std::string &fileName);
// A script file through the script component, which understands SET TERM and comments; the first
// failing statement stops it.
void ExecUniSQLScript(const std::string &fileName);

// Exported for the version manager and steps that find them by name; the argument is 8-bit text.
extern "C" void ExecSQLScript(const char *fileName);
// The file "upd" + name + ".sql" of the scripts folder.
extern "C" void ExecUpdateSQLScript(const char *scriptName);

// Activities and rights; user -1 stands for the activity itself.
bool ProgramRightExists(int activity, int userId);
// A user gets the right only while holding the base activity (-1: no base); the activity itself
// only when the base activity exists. An insert that finds the row already there is ignored.
void AddProgramRight(int activity, int baseActivity, const std::string &name, int userId);
// Rights for every user above user 1 first, the activity last.
void AddActivityForAllUsers(int activity, int baseActivity, const std::string &name);
void RemoveProgramRight(int activity, int userId);
// Every user's right (users 0 and 1 too), then the activity.
void RemoveActivityForAllUsers(int activity);

// A template income-tax item when no item has the name yet; true when added.
bool AddIncomeTaxTemplate(const std::string &name, const std::string &description);
// The file of the scripts folder, byte for byte, as the attribute blob of every item of that name.
void LoadIncomeTaxAttributes(const std::string &name, const std::string &fileName);
// True when TBL_DESCRIPTIONS has no row of that value in that group.
bool DescriptionMissing(int value, const std::string &group);
// Drops the user generators whose name holds "_" + year.
void DropYearGenerators(int year);

// A report definition file of the scripts folder, overwriting the report of that name.
bool ImportReportFromScripts(const std::string &fileName);
