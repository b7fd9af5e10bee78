#include "dbupdate/un_UpdateHelpers.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "db/DBUtils.h"
#include "db/MachineConfig.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/unidac/UniError.h"
#include "reports/exchange/ReportExchange.h"

namespace {

void RequireFile(const std::string &fileName) {
  if (!std::filesystem::is_regular_file(fileName))
    throw EInOutError(Format("SQL Script %s does not exist", {fileName}));
}

std::unique_ptr<TUniQvQuery> StatementQuery(const std::string &statement) {
  auto q = NewQuery(DefaultDatabaseName);
  // Procedure bodies carry ":variable": sent as written, never bound.
  q->SetParamCheck(false);
  q->SQL()->SetText(statement);
  return q;
}

bool ContainsText(const std::string &line, const std::string &what) {
  return UpperCase(line).find(UpperCase(what)) != std::string::npos;
}

// True when the insert failed only because the row is already there.
bool IsKeyViolation(const EUniError &e) {
  return e.HasCode(335544665 /* unique_key_violation */) || e.HasCode(335544349 /* no_dup */);
}

} // namespace

std::string UpdateScriptsFolder() {
  return IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(GetDataFilesFolder()) + "scripts");
}

void ExecSQLStatement(const std::string &statement) { StatementQuery(statement)->ExecSQL(); }

void RunScriptLines(const TStrings &lines) {
  if (lines.Count() == 0)
    throw EDatabaseError("No SQL statement available");
  char terminator = '/';
  bool semicolonMode = true;
  std::vector<std::string> statement;
  bool onlyCarried = false; // the statement holds nothing but text carried over from a line
  int lastLine = -1;
  int count = 0;

  auto run = [&]() {
    if (statement.empty())
      return;
    std::string text;
    for (const std::string &l : statement)
      text += (text.empty() ? "" : "\n") + l;
    statement.clear();
    onlyCarried = false;
    try {
      ExecSQLStatement(text);
    } catch (const EDatabaseError &e) {
      std::string message = e.what();
      if (!message.empty())
        message += ". ";
      throw EDatabaseError(message + Format("%s on line %d", {std::string("Error"), lastLine}));
    }
    ++count;
  };
  auto add = [&](const std::string &part, int line) {
    if (part.empty())
      return;
    statement.push_back(part);
    lastLine = line;
  };

  for (int i = 0; i < lines.Count(); ++i) {
    std::string line = Trim(lines[i]);
    if (ContainsText(line, "SET TERM")) {
      const size_t at = UpperCase(line).find("SET TERM");
      std::string rest = Trim(at + 9 <= line.size() ? line.substr(at + 9) : std::string());
      if (!rest.empty()) {
        terminator = rest[0];
        semicolonMode = terminator == ';';
      }
      if (onlyCarried) {
        statement.clear();
        onlyCarried = false;
      }
      continue;
    }
    // A line may end several statements in semicolon mode: what follows a ";" is looked at again.
    while (true) {
      size_t semi = semicolonMode ? line.find(';') : std::string::npos;
      if (semi != std::string::npos) {
        add(Trim(line.substr(0, semi)), i);
        run();
        line = Trim(line.substr(semi + 1));
        if (line.empty())
          break;
        onlyCarried = true;
        continue;
      }
      size_t term = line.find(terminator);
      if (term != std::string::npos) {
        add(Trim(line.substr(0, term)), i);
        run();
      } else {
        bool carried = onlyCarried && statement.empty();
        add(line, i);
        onlyCarried = carried;
      }
      break;
    }
    if (!statement.empty() && !line.empty() && line.find(';') == std::string::npos)
      onlyCarried = false;
  }
  run();
  if (count == 0)
    throw EDatabaseError(Format("List index out of bounds (%d)", {-1}));
}

void ExecSQLScriptFile(const std::string &fileName) {
  RequireFile(fileName);
  TStringList lines;
  lines.LoadFromFile(fileName);
  RunScriptLines(lines);
}

extern "C" void ExecSQLScript(const char *fileName) { ExecSQLScriptFile(fileName ? fileName : ""); }

extern "C" void ExecUpdateSQLScript(const char *scriptName) {
  ExecSQLScriptFile(UpdateScriptsFolder() + "upd" + (scriptName ? scriptName : "") + ".sql");
}

void ExecSQLFileStatement(const std::string &fileName) {
  RequireFile(fileName);
  TStringList lines;
  lines.LoadFromFile(fileName);
  ExecSQLStatement(lines.Text());
}

void ExecUniSQLScript(const std::string &fileName) {
  RequireFile(fileName);
  TStringList lines;
  lines.LoadFromFile(fileName);
  auto script = NewScript(DefaultDatabaseName);
  // The step's transaction decides: no commit after DDL.
  script->SetAutoDDL(false);
  script->SQL()->SetText(lines.Text());
  script->Execute();
}

bool ProgramRightExists(int activity, int userId) {
  auto q = NewQuery(DefaultDatabaseName);
  if (userId == -1) {
    q->SQL()->SetText("select * from TBL_ACTIVITIES where ACT_ID = :Activity");
  } else {
    q->SQL()->SetText("select * from TBL_PROGRAM_RIGHTS where (PRG_RESOURCE = :UserID) and (PRG_ACT_ID = :Activity)");
    q->ParamByName("UserID")->SetAsInteger(userId);
  }
  q->ParamByName("Activity")->SetAsInteger(activity);
  q->Open();
  return !q->IsEmpty();
}

void AddProgramRight(int activity, int baseActivity, const std::string &name, int userId) {
  if (ProgramRightExists(activity, userId))
    return;
  if (baseActivity != -1 && !ProgramRightExists(baseActivity, userId))
    return;
  auto q = NewQuery(DefaultDatabaseName);
  if (userId == -1) {
    q->SQL()->SetText("insert into TBL_ACTIVITIES (ACT_ID, ACT_NAME) values (:Activity, :Description)");
    q->ParamByName("Description")->SetAsString(name);
  } else {
    q->SQL()->SetText("insert into TBL_PROGRAM_RIGHTS (PRG_ID, PRG_ACT_ID, PRG_RES_ID, PRG_RESOURCE, PRG_VALUE) "
                      "values (gen_id(gn_program_rights,1), :Activity, 1, :UserID, 15)");
    q->ParamByName("UserID")->SetAsInteger(userId);
  }
  q->ParamByName("Activity")->SetAsInteger(activity);
  try {
    q->ExecSQL();
  } catch (const EUniError &e) {
    if (!IsKeyViolation(e))
      throw;
  }
}

namespace {
std::vector<int> UserIds(const std::string &sql) {
  std::vector<int> ids;
  auto q = NewQuery(DefaultDatabaseName);
  q->SQL()->SetText(sql);
  q->Open();
  for (q->First(); !q->Eof(); q->Next())
    ids.push_back(q->FieldByName("ID")->AsInteger());
  return ids;
}
} // namespace

void AddActivityForAllUsers(int activity, int baseActivity, const std::string &name) {
  for (int id : UserIds("select distinct US_ID as ID from TBL_USERS where (US_ID > 1)"))
    AddProgramRight(activity, baseActivity, name, id);
  AddProgramRight(activity, baseActivity, name, -1);
}

void RemoveProgramRight(int activity, int userId) {
  auto q = NewQuery(DefaultDatabaseName);
  if (userId == -1) {
    q->SQL()->SetText("delete from TBL_ACTIVITIES where (ACT_ID = :Activity)");
  } else {
    q->SQL()->SetText("delete from TBL_PROGRAM_RIGHTS where (PRG_ACT_ID = :Activity) and (PRG_RESOURCE = :UserID)");
    q->ParamByName("UserID")->SetAsInteger(userId);
  }
  q->ParamByName("Activity")->SetAsInteger(activity);
  q->ExecSQL();
}

void RemoveActivityForAllUsers(int activity) {
  for (int id : UserIds("select distinct US_ID as ID from TBL_USERS"))
    RemoveProgramRight(activity, id);
  RemoveProgramRight(activity, -1);
}

bool AddIncomeTaxTemplate(const std::string &name, const std::string &description) {
  auto q = NewQuery(DefaultDatabaseName);
  q->SQL()->SetText("select IT_ID from TBL_INCOME_TAXES where IT_NAME = :NAME");
  q->ParamByName("NAME")->SetAsString(name);
  q->Open();
  if (!q->IsEmpty())
    return false;
  const int64_t id = SelectSingleValue("select gen_id(gn_income_taxes,1) as Newid from zzz_bijsluittabel").AsInt64();
  auto ins = NewQuery(DefaultDatabaseName);
  ins->SQL()->SetText("insert into TBL_INCOME_TAXES (IT_ID, IT_TEMPLATE, IT_NAME, IT_DESCRIPTION, IT_YEAR) "
                      "values (:IT_ID, 1, :IT_NAME, :IT_DESCRIPTION, 2021)");
  ins->ParamByName("IT_ID")->SetAsLargeInt(id);
  ins->ParamByName("IT_NAME")->SetAsString(name);
  ins->ParamByName("IT_DESCRIPTION")->SetAsString(description);
  ins->ExecSQL();
  auto link = NewQuery(DefaultDatabaseName);
  link->SQL()->SetText("insert into TBL_INCOME_TAXES_TEMPLATE (ITT_ID, ITT_BPT_ID, ITT_IT_ID) "
                       "values (gen_id(gn_income_taxes_template,1), 1, :ITT_IT_ID)");
  link->ParamByName("ITT_IT_ID")->SetAsLargeInt(id);
  link->ExecSQL();
  return true;
}

void LoadIncomeTaxAttributes(const std::string &name, const std::string &fileName) {
  const std::string path = UpdateScriptsFolder() + fileName;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw EInOutError(Format("SQL Script %s does not exist", {path}));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto q = NewQuery(DefaultDatabaseName);
  q->SQL()->SetText("update TBL_INCOME_TAXES set IT_ATTRIBUTES = :DATA where IT_NAME = :DESCRIPTION");
  q->ParamByName("DATA")->SetAsBlob(bytes);
  q->ParamByName("DESCRIPTION")->SetAsString(name);
  q->ExecSQL();
}

bool DescriptionMissing(int value, const std::string &group) {
  auto q = NewQuery(DefaultDatabaseName);
  q->SQL()->SetText("select ds_value from tbl_descriptions where ds_value = :VALUE and ds_group = :GRP");
  q->ParamByName("VALUE")->SetAsInteger(value);
  q->ParamByName("GRP")->SetAsString(group);
  q->Open();
  return q->IsEmpty();
}

void DropYearGenerators(int year) {
  std::vector<std::string> names;
  {
    auto q = NewQuery(DefaultDatabaseName);
    q->SQL()->SetText("select rdb$generator_name from rdb$generators where rdb$system_flag = 0");
    q->Open();
    const std::string mark = "_" + std::to_string(year);
    for (q->First(); !q->Eof(); q->Next()) {
      std::string name = Trim(q->Fields()[0]->AsString());
      if (name.find(mark) != std::string::npos)
        names.push_back(name);
    }
  }
  // The names come from the database's own catalogue (dialect 1 has no quoted names).
  for (const std::string &name : names)
    ExecSQLStatement("Drop generator " + name);
}

bool ImportReportFromScripts(const std::string &fileName) {
  TStringList log;
  tl::reports::ImportReportFile(UpdateScriptsFolder() + fileName, &log, -1, true, "");
  return true;
}
