#pragma once
// Splitting a SQL script into statements the way isql reads it: a terminator (";" unless
// changed), "SET TERM" changing it, comments and string literals never splitting.

#include <string>
#include <string_view>
#include <vector>

namespace tl::fb {

enum class ScriptKind {
  Sql,           // a statement for the server
  Commit,        // COMMIT [WORK]
  Rollback,      // ROLLBACK [WORK]
  ClientSetting, // SET SQL DIALECT, SET NAMES, SET AUTODDL ... : isql's own settings
};

struct ScriptStatement {
  std::string Text; // without leading comments and without the terminator
  int Line = 1;     // line of the script where the statement starts
  ScriptKind Kind = ScriptKind::Sql;
};

// SET TERM statements are consumed; statements made only of blanks and comments are dropped.
std::vector<ScriptStatement> SplitScript(std::string_view script, std::string_view terminator = ";");

} // namespace tl::fb
