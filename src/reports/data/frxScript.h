#pragma once
// The report script side of TfrxReport: the report's objects and bands as the script sees them,
// the rewriting of the dialect's <DataSet."FIELD"> and <Variable> into calls, and the values that
// pass between the script, the expressions and the program's report functions.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/report/Report.h"
#include "platform/script/fsScript.h"

namespace tl::reportscript {

// A script error with the place where it happened in the script as written.
class EfrxScriptError : public EReportError {
public:
  EfrxScriptError(const std::string &msg, int line, int col) : EReportError(msg), Line(line), Col(col) {}
  int Line, Col;
};

// The script text with <DataSet."FIELD"> and <Variable> rewritten into Get('...') calls, and how
// the columns moved, so that an error is shown at the place the author wrote.
struct TPreparedScript {
  std::string Text;
  // Per line (1-based): the column in Text after which a shift starts, and the shift there.
  std::map<int, std::vector<std::pair<int, int>>> Shifts;
  int OriginalCol(int line, int col) const;
};
TPreparedScript RewriteScript(const std::string &source, const tl::report::TReport &report);

// Object types travel to the program as integers; these are the types that do not.
bool IsValueType(const std::string &typeName);

// The report's objects as script objects; made afresh for every run.
class TScriptObjects {
public:
  TScriptObjects();
  ~TScriptObjects();
  // Makes the wrappers of the report's bands and objects and registers them and their classes on
  // the engine under their names.
  void Register(tl::report::TReport &report, tl::script::TfsScript &engine);
  TObject *Sender(tl::report::TReportBand *band, tl::report::TReportObject *object) const;
  // The band or object of that name (not case-sensitive); nullptr when none.
  TObject *Find(const std::string &name) const;
  // Texts that the script changed through a text's line list go back into the objects.
  void SyncTexts();

private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};

} // namespace tl::reportscript
