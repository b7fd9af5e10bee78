#include "reports/exchange/ReportExchange.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/ScriptConnection.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/FileUtils.h"
#include "platform/report/Report.h"
#include "platform/storage/StructuredStorage.h"
#include "platform/unidac/UniError.h"

using tl::db::OpenWith;

namespace {

const char *const kLineBreakMark = "#13#10";

using tl::db::Tr;

void ShowPlain(const std::string &text) { tl::db::Tell(tl::db::ApplicationTitle(), text, 2); }

void LogLine(TStrings *Log, const std::string &line) {
  if (Log) Log->Add(line);
}
void LogLines(TStrings *Log, const std::vector<std::string> &lines) {
  for (const auto &l : lines) LogLine(Log, l);
}

std::string Join(const std::vector<std::string> &items, const std::string &separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

std::string MarksToBreaks(const std::string &value) { return StringReplace(value, kLineBreakMark, "\r\n", rfReplaceAll); }
std::string BreaksToMarks(const std::string &value) {
  std::string out = StringReplace(value, "\r\n", kLineBreakMark, rfReplaceAll);
  out = StringReplace(out, "\r", kLineBreakMark, rfReplaceAll);
  return StringReplace(out, "\n", kLineBreakMark, rfReplaceAll);
}

// A column of a table as the catalogue of this administration gives it.
struct TColumn {
  std::string Name; // as the catalogue spells it: the only column text that enters a statement
  bool Text = false;
  bool Integer = false;
};
using TColumns = std::map<std::string, TColumn>; // by upper-case name

TColumns TableColumns(const std::string &table) {
  auto q = NewQuery();
  OpenWith(*q,
           "select rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE from RDB$RELATION_FIELDS rf "
           "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = :T",
           {{"T", UpperCase(table)}});
  TColumns out;
  for (; !q->Eof(); q->Next()) {
    TColumn c;
    c.Name = Trim(q->Fields()[0]->AsString());
    const int type = q->Fields()[1]->AsInteger();
    const int sub = q->Fields()[2]->AsInteger();
    c.Text = type == 14 || type == 37 || (type == 261 && sub == 1);
    c.Integer = type == 7 || type == 8 || type == 16;
    out[UpperCase(c.Name)] = c;
  }
  return out;
}

bool IsIdentifier(const std::string &name) {
  if (name.empty() || name.size() > 31 || !std::isalpha(static_cast<unsigned char>(name[0])))
    return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$';
  });
}

[[noreturn]] void Refuse(const std::string &fileName, const std::string &reason) {
  throw EReportExchange(Tr("Het bestand kan niet ingelezen worden") + " \"" + fileName + "\": " + reason);
}

// The row of a row text: the kept columns (catalogue names) with their values.
struct TRow {
  std::vector<std::string> Names;  // catalogue names, in the file's order
  std::vector<std::string> Values; // file values, line breaks restored
  std::map<std::string, std::string> ByName; // every named value of the file, upper-case names
};

// Reads a row text: the name line and the value lines. Names that are no column name at all
// refuse the file; columns this administration lacks, the key and the dates written by the
// database are left out.
TRow ReadRow(const std::vector<std::string> &lines, size_t first, const TColumns &columns, const std::string &key,
             const std::string &fileName) {
  TRow row;
  if (first >= lines.size())
    return row;
  std::string nameLine = Trim(lines[first]);
  if (!nameLine.empty() && nameLine.back() == ',')
    nameLine.pop_back();
  if (Trim(nameLine).empty())
    return row;
  std::vector<std::string> names;
  size_t start = 0;
  while (true) {
    const size_t comma = nameLine.find(',', start);
    names.push_back(Trim(nameLine.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string upper = UpperCase(names[i]);
    if (!IsIdentifier(names[i]))
      Refuse(fileName, Format(Tr("\"%s\" is geen kolomnaam."), {names[i]}));
    if (row.ByName.count(upper))
      Refuse(fileName, Format(Tr("De kolom \"%s\" komt twee keer voor."), {names[i]}));
    const size_t at = first + 1 + i;
    const std::string value = at < lines.size() ? MarksToBreaks(lines[at]) : std::string();
    row.ByName[upper] = value;
    auto c = columns.find(upper);
    if (c == columns.end() || upper == "WFD_DATE_INSERTED" || upper == "WFD_DATE_MODIFIED" || upper == key)
      continue;
    row.Names.push_back(c->second.Name);
    row.Values.push_back(value);
  }
  return row;
}

// A value for a column of the table: integers checked, an empty non-text value is NULL.
Variant ColumnValue(const TColumn &column, const std::string &value, const std::string &fileName) {
  if (column.Text)
    return Variant(value);
  const std::string t = Trim(value);
  if (t.empty())
    return Variant::Null();
  if (column.Integer) {
    try {
      return Variant(static_cast<long long>(StrToInt64(t)));
    } catch (const std::exception &) {
      Refuse(fileName, Format(Tr("\"%s\" is geen geldige waarde voor %s."), {value, column.Name}));
    }
  }
  return Variant(t);
}

// Inserts the row with its key (and the insertion date when the table has that column); the
// column names are the catalogue's, every value a parameter.
void InsertRow(const std::string &table, const TColumns &columns, const std::string &key, const Variant &keyValue,
               const TRow &row, const std::map<std::string, Variant> &overrides, const std::string &fileName) {
  std::vector<std::string> names{key};
  std::vector<Variant> values{keyValue};
  for (size_t i = 0; i < row.Names.size(); ++i) {
    const std::string upper = UpperCase(row.Names[i]);
    names.push_back(row.Names[i]);
    auto o = overrides.find(upper);
    values.push_back(o != overrides.end() ? o->second
                                          : ColumnValue(columns.at(upper), row.Values[i], fileName));
  }
  if (columns.count("WFD_DATE_INSERTED") && table == "TBL_WORKFLOW_DESC") {
    names.push_back("WFD_DATE_INSERTED");
    values.push_back(Variant::FromDate(Date()));
  }
  std::vector<std::string> marks;
  for (size_t i = 0; i < names.size(); ++i) marks.push_back(":P" + std::to_string(i));
  auto q = NewQuery();
  q->SQL()->SetText("insert into " + table + " (" + Join(names, ", ") + ") values (" + Join(marks, ", ") + ")");
  for (size_t i = 0; i < values.size(); ++i) q->ParamByName("P" + std::to_string(i))->SetValue(values[i]);
  q->ExecSQL();
}

std::vector<std::string> StreamLines(const TStructuredStorage &storage, const std::string &name) {
  std::string text;
  ReadStorageStreamText(storage, name, text);
  return SplitLines(text);
}

std::string Upper(const std::string &s) { return UpperCase(Trim(s)); }

// The database's "no permission" status.
constexpr int kNoPermission = 335544352;

// Only the statement that makes the named view is run from a file.
bool IsViewStatementFor(const std::string &statement, const std::string &view) {
  static const std::regex re(R"(^\s*CREATE\s+(OR\s+ALTER\s+)?VIEW\s+([A-Za-z0-9_$]+)\s*(\(|AS\s))",
                             std::regex::icase);
  std::smatch m;
  return std::regex_search(statement, m, re) && UpperCase(m[2].str()) == view;
}

} // namespace

// ---------------------------------------------------------------- text streams

std::vector<std::string> SplitLines(const std::string &Text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char ch = Text[i];
    if (ch == '\r' || ch == '\n') {
      lines.push_back(line);
      line.clear();
      if (ch == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    } else {
      line += ch;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void ReadStorageStreamText(const TStructuredStorage &Storage, const std::string &StreamName, std::string &Text) {
  std::string bytes;
  if (!Storage.ReadStream(StreamName, bytes)) {
    ShowPlain("Failed opening stream " + StreamName);
    return;
  }
  std::string text;
  for (const auto &line : SplitLines(tl::Cp1252ToUtf8(bytes))) text += line + "\r\n";
  Text = text;
}

bool WriteStorageStreamText(TStructuredStorage &Storage, const std::string &StreamName, const std::string &Text) {
  std::string bytes;
  for (const auto &line : SplitLines(Text)) bytes += tl::Utf8ToCp1252(line) + "\r\n";
  try {
    Storage.WriteStream(StreamName, bytes);
    return true;
  } catch (const EStorageError &) {
    ShowPlain("Failed opening stream " + StreamName);
    return false;
  }
}

namespace tl::reports {

long long NextKey(const std::string &generator, const std::string &table, const std::string &key) {
  int64_t id = NextGeneratorValue(dbkFirebird, DefaultDatabaseName, generator, 1);
  const int64_t used = SelectSingleValue("select coalesce(max(" + key + "), 0) from " + table).AsInteger();
  if (id <= used)
    id = NextGeneratorValue(dbkFirebird, DefaultDatabaseName, generator, static_cast<int>(used - id + 1));
  return static_cast<long long>(id);
}

std::vector<std::string> ListStreams(const TStructuredStorage &Storage) { return Storage.StreamNames(); }

std::vector<std::string> FieldListText(TDataSet *DataSet, const std::vector<std::string> &Excluded) {
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty())
    return {};
  std::vector<std::string> names, values;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField *f = DataSet->Fields()[i];
    const std::string upper = UpperCase(f->FieldName());
    const bool excluded = std::any_of(Excluded.begin(), Excluded.end(),
                                      [&](const std::string &e) { return UpperCase(e) == upper; });
    if (excluded || f->IsNull() || upper == "WFD_DATE_INSERTED" || upper == "WFD_DATE_MODIFIED")
      continue;
    names.push_back(f->FieldName());
    values.push_back(BreaksToMarks(f->AsString()));
  }
  std::vector<std::string> lines{Join(names, ", ")};
  lines.insert(lines.end(), values.begin(), values.end());
  return lines;
}

bool CopyBlobToStream(TStructuredStorage &Storage, const std::string &StreamName, TDataSet *DataSet,
                      const std::string &FieldName) {
  TField *f = DataSet && DataSet->Active() ? DataSet->FindField(FieldName) : nullptr;
  try {
    Storage.WriteStream(StreamName, f && !f->IsNull() ? f->AsString() : std::string());
    return true;
  } catch (const EStorageError &) {
    ShowPlain("The stream \"" + StreamName + "\" was not created");
    return false;
  }
}

std::string ViewStatement(const std::string &ViewName) {
  const std::string view = Upper(ViewName);
  auto q = NewQuery();
  OpenWith(*q, "select RDB$FIELD_NAME from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :V order by RDB$FIELD_POSITION",
           {{"V", view}});
  std::vector<std::string> columns;
  for (; !q->Eof(); q->Next()) columns.push_back(Trim(q->Fields()[0]->AsString()));
  q->Close();
  OpenWith(*q, "select RDB$VIEW_SOURCE from RDB$RELATIONS where RDB$RELATION_NAME = :V", {{"V", view}});
  const std::string source = q->IsEmpty() ? std::string() : q->Fields()[0]->AsString();
  return "CREATE VIEW " + view + "(" + Join(columns, ",") + ") AS " + source;
}

bool ExportReportFile(const std::string &FileName, TDataSet *Report, TDataSet *Description, TStrings *Log) {
  auto storage = TStructuredStorage::Create(FileName);
  LogLine(Log, "Start exporting report to file...");
  WriteStorageStreamText(*storage, "Version", "2.0");

  std::vector<std::string> row = FieldListText(Report, {"WFD_REPORT", "WFD_ID"});
  LogLines(Log, row);
  std::string tabName;
  TField *group = Report->FindField("WFD_GROUP");
  if (group && !group->IsNull()) {
    const Variant v = SelectSingleValue(
        "select first 1 DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB' and DS_VALUE = :V",
        {{"V", Variant(group->AsString())}});
    tabName = VarToStr(v);
  }
  std::vector<std::string> sql{Report->FieldByName("WFD_KIND")->AsString(),
                               Report->FieldByName("WFD_DESCRIPTION")->AsString(), tabName};
  sql.insert(sql.end(), row.begin(), row.end());
  WriteStorageStreamText(*storage, "SQL", Join(sql, "\r\n"));
  LogLine(Log, "SQL Saved");
  CopyBlobToStream(*storage, "Report", Report, "WFD_REPORT");
  LogLine(Log, "Report definition saved");

  std::vector<std::string> desc = FieldListText(Description, {"DS_ID", "DS_IMAGE"});
  LogLines(Log, desc);
  WriteStorageStreamText(*storage, "Description_sql", Join(desc, "\r\n"));
  LogLine(Log, "Description SQL Saved");
  CopyBlobToStream(*storage, "Description_img", Description, "DS_IMAGE");
  LogLine(Log, "Image from report definition saved");
  LogLine(Log, "Report description saved");

  TField *filterField = Report->FindField("WFD_FILTER");
  const std::string filters = MarksToBreaks(filterField ? filterField->AsString() : std::string());
  WriteStorageStreamText(*storage, "Filters", filters);
  LogLine(Log, "Filters saved");

  auto sel = NewQuery();
  for (const auto &line : SplitLines(filters)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    const std::string ref = line.substr(0, eq);
    OpenWith(*sel, "select * from TBL_SELECTIONS where SEL_REFERENCE = :R", {{"R", Variant(ref)}});
    if (!sel->IsEmpty()) {
      const std::string selStream = "flt_sel_" + ref;
      if (WriteStorageStreamText(*storage, selStream, Join(FieldListText(sel.get(), {"SEL_ID"}), "\r\n")))
        LogLine(Log, "Filter_sel " + selStream + " saved");
      const std::string table = Upper(sel->FieldByName("SEL_TABLE")->AsString());
      if (table.rfind("VW_", 0) == 0) {
        const std::string qryStream = "flt_qry_" + ref;
        if (WriteStorageStreamText(*storage, qryStream, ViewStatement(table)))
          LogLine(Log, "Filter_qry " + qryStream + " saved");
      }
    }
    sel->Close();
  }
  try {
    storage->Commit();
  } catch (const EStorageError &) {
    LogLine(Log, "Export file cannot be created!");
    return false;
  }
  LogLine(Log, "Export finished.");
  return true;
}

void ReadReportInfo(const std::string &FileName, std::string &Name, std::string &Group) {
  Name.clear();
  Group.clear();
  std::unique_ptr<TStructuredStorage> storage;
  try {
    storage = TStructuredStorage::Open(FileName);
  } catch (const EStorageError &) {
    ShowPlain("Cannot open File");
    return;
  }
  if (!storage->StreamExists("SQL"))
    return;
  const auto lines = StreamLines(*storage, "SQL");
  if (lines.size() > 1) Name = lines[1];
  if (!lines.empty()) Group = lines[0];
}

bool ReportExists(const std::string &Name, const std::string &Group) {
  if (Trim(Group).empty())
    return false;
  const int kind = StrToIntDef(Trim(Group), -1);
  if (kind == -1 && Trim(Group) != "-1")
    return false;
  return SelectSingleValue("select count(*) from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = :N and WFD_KIND = :K",
                           {{"N", Variant(Name)}, {"K", Variant(kind)}})
             .AsInteger() > 0;
}

int NextReportTabValue() {
  const Variant v =
      SelectSingleValue("select max(cast(DS_VALUE as integer)) from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB'");
  return VarIsNull(v) ? 1 : v.AsInteger() + 1;
}

std::string HoldImportedScript(const std::string &Definition, bool Accepted, bool &Awaiting) {
  Awaiting = false;
  tl::report::TReport report;
  try {
    report.LoadFromXml(Definition);
  } catch (const std::exception &) {
    return Definition; // a definition the program cannot read runs nothing either
  }
  if (Trim(report.Script).empty() || report.ScriptAwaitingAcceptance == !Accepted) {
    Awaiting = report.ScriptAwaitingAcceptance;
    return Definition;
  }
  report.ScriptAwaitingAcceptance = !Accepted;
  Awaiting = !Accepted;
  return report.SaveToXml();
}

void AcceptImportedReportScript(long long ReportId) {
  auto q = NewQuery();
  OpenWith(*q, "select WFD_REPORT, WFD_DATE_MODIFIED from TBL_WORKFLOW_DESC where WFD_ID = :I", {{"I", Variant(ReportId)}});
  if (q->IsEmpty()) return;
  const std::string stored = q->Fields()[0]->AsString();
  const Variant modified = q->Fields()[1]->Value();
  q->Close();
  bool awaiting = false;
  const std::string accepted = HoldImportedScript(stored, true, awaiting);
  if (accepted == stored) return;
  // Accepted only as it was read: a definition changed meanwhile is accepted by nobody unseen.
  auto u = NewQuery();
  u->SQL()->SetText("update TBL_WORKFLOW_DESC set WFD_REPORT = :R, WFD_DATE_MODIFIED = current_timestamp "
                    "where WFD_ID = :I and WFD_DATE_MODIFIED is not distinct from :M");
  u->ParamByName("R")->SetValue(Variant(accepted));
  u->ParamByName("I")->SetValue(Variant(ReportId));
  u->ParamByName("M")->SetValue(modified);
  u->ExecSQL();
  if (u->RowsAffected() == 0)
    throw EReportExchange(Tr("Dit record is intussen door een andere gebruiker gewijzigd of verwijderd"));
}

long long ImportReportFile(const std::string &FileName, TStrings *Log, int ReportOrder, bool Overwrite,
                           std::string NewName, bool AcceptScript) {
  std::unique_ptr<TStructuredStorage> storage;
  try {
    storage = TStructuredStorage::Open(FileName);
  } catch (const EStorageError &e) {
    throw EReportExchange(Tr("Het bestand kan niet geopend worden") + " \"" + FileName + "\"!\r\n" + e.what());
  }
  // A compound file without the report's row is of another kind.
  if (!storage->StreamExists("SQL") || !storage->StreamExists("Report"))
    Refuse(FileName, Tr("het bevat geen rapport."));

  std::string version = "0.0";
  if (storage->StreamExists("Version")) {
    const auto v = StreamLines(*storage, "Version");
    version = v.empty() ? std::string() : Trim(v[0]);
  }
  std::vector<std::string> L = StreamLines(*storage, "SQL");

  tl::db::TTransactionScope transaction;
  const TColumns reportColumns = TableColumns("TBL_WORKFLOW_DESC");

  int64_t id = 0;
  std::string kind;
  if (version > "1.0") {
    if (L.size() < 2)
      Refuse(FileName, Tr("het rapport heeft geen soort en naam."));
    kind = Trim(L[0]);
    const std::string storedName = L[1];
    L.erase(L.begin(), L.begin() + 2);
    if (StrToIntDef(kind, -1) == -1 && kind != "-1")
      Refuse(FileName, Format(Tr("\"%s\" is geen geldige rapportsoort."), {kind}));
    if (NewName.empty()) NewName = storedName;
    if (Overwrite && ReportExists(NewName, kind)) {
      const std::vector<std::pair<std::string, Variant>> p{{"N", Variant(NewName)}, {"K", Variant(StrToInt(kind))}};
      id = SelectSingleValue("select max(WFD_ID) from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = :N and WFD_KIND = :K", p)
               .AsInteger();
      tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_WORKFLOW_DESC where WFD_DESCRIPTION = :N and WFD_KIND = :K", p);
    }
  }
  // Files of the older layouts keep the name of their row: their second line is no name.
  if (id == 0)
    id = NextKey("GN_WORKFLOW_DESC", "TBL_WORKFLOW_DESC", "WFD_ID");

  // The tab the report is shown under, found or made by its name.
  int tab = 0;
  std::string tabName;
  if (version != "0.0") {
    if (!L.empty()) {
      tabName = L[0];
      L.erase(L.begin());
    }
    auto q = NewQuery();
    OpenWith(*q, "select DS_VALUE from TBL_DESCRIPTIONS where DS_GROUP = 'RPTAB' and DS_DESCRIPTION = :D order by DS_ID",
             {{"D", Variant(tabName)}});
    std::vector<int> found;
    for (; !q->Eof(); q->Next()) found.push_back(StrToIntDef(Trim(q->Fields()[0]->AsString()), 0));
    if (found.empty()) {
      tab = NextReportTabValue();
      const int64_t dsId = NextKey("GN_DESCRIPTOINS", "TBL_DESCRIPTIONS", "DS_ID");
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (:I, 'RPTAB', :V, :D)",
                       {{"I", Variant(static_cast<long long>(dsId))}, {"V", Variant(IntToStr(tab))}, {"D", Variant(tabName)}});
    } else {
      tab = found.front();
    }
    // With several tabs of that name the report keeps the one it was stored with.
    if (found.size() > 1 && !L.empty()) {
      const TRow stored = ReadRow(L, 0, reportColumns, "WFD_ID", FileName);
      auto g = stored.ByName.find("WFD_GROUP");
      if (g != stored.ByName.end()) {
        const int storedTab = StrToIntDef(Trim(g->second), tab);
        if (storedTab != tab && std::find(found.begin(), found.end(), storedTab) != found.end())
          tab = storedTab;
      }
    }
  }

  const TRow row = ReadRow(L, 0, reportColumns, "WFD_ID", FileName);
  if (row.Names.empty())
    Refuse(FileName, Tr("het rapport heeft geen kolommen."));
  std::map<std::string, Variant> overrides{{"WFD_GROUP", Variant(tab)}};
  if (!NewName.empty()) overrides["WFD_DESCRIPTION"] = Variant(NewName);
  if (ReportOrder != -1) overrides["WFD_REPORTORDER"] = Variant(ReportOrder);
  InsertRow("TBL_WORKFLOW_DESC", reportColumns, "WFD_ID", Variant(static_cast<long long>(id)), row, overrides, FileName);

  std::string definition;
  storage->ReadStream("Report", definition);
  // The file's script waits for a user with the right to design reports, whatever the file says.
  bool awaiting = false;
  definition = HoldImportedScript(definition, AcceptScript, awaiting);
  tl::db::ExecWith(DefaultDatabaseName, "update TBL_WORKFLOW_DESC set WFD_REPORT = :R where WFD_ID = :I",
                   {{"R", Variant(definition)}, {"I", Variant(static_cast<long long>(id))}});
  LogLine(Log, "tbl_workflow_desc imported");
  if (awaiting) LogLine(Log, "The report's script awaits acceptance");

  // The description of the report's kind; one that exists is left as it is.
  const std::vector<std::string> D = StreamLines(*storage, "Description_sql");
  if (!D.empty() && !Trim(D[0]).empty()) {
    const TColumns descColumns = TableColumns("TBL_DESCRIPTIONS");
    const TRow desc = ReadRow(D, 0, descColumns, "DS_ID", FileName);
    const std::string group = desc.ByName.count("DS_GROUP") ? desc.ByName.at("DS_GROUP") : std::string();
    const std::string value = desc.ByName.count("DS_VALUE") ? desc.ByName.at("DS_VALUE") : std::string();
    const int existing =
        SelectSingleValue("select count(*) from TBL_DESCRIPTIONS where DS_GROUP = :G and DS_VALUE = :V",
                          {{"G", Variant(group)}, {"V", Variant(value)}})
            .AsInteger();
    if (existing > 0) {
      LogLine(Log, "tbl_description was not updated because there already exists a record with values:");
      LogLine(Log, "DS_GROUP=" + group + " and DS_VALUE=" + value);
    } else {
      std::string image;
      if (!storage->ReadStream("Description_img", image))
        Refuse(FileName, Tr("de afbeelding van de rapportsoort ontbreekt."));
      TRow kept = desc;
      for (size_t i = 0; i < kept.Names.size();)
        if (UpperCase(kept.Names[i]) == "DS_IMAGE") {
          kept.Names.erase(kept.Names.begin() + i);
          kept.Values.erase(kept.Values.begin() + i);
        } else {
          ++i;
        }
      const int64_t dsId = NextKey("GN_DESCRIPTOINS", "TBL_DESCRIPTIONS", "DS_ID");
      InsertRow("TBL_DESCRIPTIONS", descColumns, "DS_ID", Variant(static_cast<long long>(dsId)), kept, {}, FileName);
      if (descColumns.count("DS_IMAGE"))
        tl::db::ExecWith(DefaultDatabaseName, "update TBL_DESCRIPTIONS set DS_IMAGE = :B where DS_ID = :I",
                         {{"B", image.empty() ? Variant::Null() : Variant(image)}, {"I", Variant(static_cast<long long>(dsId))}});
      LogLine(Log, "tbl_description imported");
    }
  }

  // The selections of the filters, with the views they read; existing ones stay as they are.
  const std::vector<std::string> filters =
      storage->StreamExists("Filters") ? StreamLines(*storage, "Filters") : std::vector<std::string>();
  TColumns selColumns;
  // Views made so far: a later refusal takes them away again with the rows.
  std::vector<std::string> made;
  try {
    for (const auto &line : filters) {
      const size_t eq = line.find('=');
      if (eq == std::string::npos || eq == 0) continue;
      const std::string ref = line.substr(0, eq);
      if (!storage->StreamExists("flt_sel_" + ref)) continue;
      if (SelectSingleValue("select count(*) from TBL_SELECTIONS where SEL_REFERENCE = :R", {{"R", Variant(ref)}})
              .AsInteger() > 0) {
        LogLine(Log, "Filter " + ref + " exists");
        continue;
      }
      if (selColumns.empty()) selColumns = TableColumns("TBL_SELECTIONS");
      const std::vector<std::string> S = StreamLines(*storage, "flt_sel_" + ref);
      if (S.empty()) continue;
      const TRow sel = ReadRow(S, 0, selColumns, "SEL_ID", FileName);
      if (sel.Names.empty())
        Refuse(FileName, Format(Tr("de selectie %s heeft geen kolommen."), {ref}));
      // The view statement is checked before anything of this selection is written.
      std::string statement;
      const bool hasView = storage->StreamExists("flt_qry_" + ref);
      if (hasView) {
        std::string bytes;
        storage->ReadStream("flt_qry_" + ref, bytes);
        statement = Trim(tl::Cp1252ToUtf8(bytes));
        const std::string view = sel.ByName.count("SEL_TABLE") ? Upper(sel.ByName.at("SEL_TABLE")) : std::string();
        if (view.rfind("VW_", 0) != 0 || !IsIdentifier(view) || !IsViewStatementFor(statement, view))
          Refuse(FileName, Format(Tr("de opdracht bij selectie %s maakt niet de view van die selectie."), {ref}));
      }
      const int64_t selId = NextKey("GN_SELECTIONS", "TBL_SELECTIONS", "SEL_ID");
      InsertRow("TBL_SELECTIONS", selColumns, "SEL_ID", Variant(static_cast<long long>(selId)), sel, {}, FileName);
      LogLine(Log, "tbl_selections " + ref + " updated");
      if (hasView) {
        // A view of this administration is never changed by a file.
        const std::string view = Upper(sel.ByName.at("SEL_TABLE"));
        std::string outcome = " already exists";
        if (!TableExists(view)) {
          try {
            // A view from a file is made by the scripts' database user: it can read no more than
            // a script may, so a view over the users, rights or secrets is refused by the database.
            tl::db::ScriptConnection().ExecSQL(statement);
            made.push_back(view);
            outcome = " created";
          } catch (const EUniError &e) {
            if (e.HasCode(kNoPermission))
              Refuse(FileName, Format(Tr("de view van selectie %s leest gegevens die een rapport niet mag lezen."), {ref}));
            outcome = std::string(" not created: ") + e.what();
          } catch (const std::exception &e) {
            outcome = std::string(" not created: ") + e.what();
          }
        }
        LogLine(Log, "View " + ref + outcome);
      }
    }
    transaction.Commit();
    return static_cast<long long>(id);
  } catch (...) {
    for (const std::string &view : made) {
      try {
        tl::db::ScriptConnection().ExecSQL("DROP VIEW " + view);
      } catch (const std::exception &) {
        // the refusal that brought us here is what the user is to see
      }
    }
    throw;
  }
}

} // namespace tl::reports
