#include "app/dbtools/SqlTool.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "db/SQLLiterals.h"
#include "platform/rtf/Rtf.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

namespace tl::dbtools {

namespace {

std::atomic<bool> GSuperUser{false};

std::string Quoted(const std::string &s) { return "\"" + StringReplace(s, "\"", "\"\"", rfReplaceAll) + "\""; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Hex(const std::string &bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

} // namespace

const std::vector<std::string> &ProtectedTables() {
  static const std::vector<std::string> tables = {"TBL_USERS", "TBL_ACTIVITIES", "TBL_PROGRAM_RIGHTS"};
  return tables;
}

std::vector<std::string> ProtectedTablesIn(const std::string &sql) {
  const std::string upper = UpperCase(sql);
  std::vector<std::string> found;
  for (const auto &t : ProtectedTables())
    if (upper.find(t) != std::string::npos)
      found.push_back(t);
  return found;
}

bool IsQueryText(const std::string &sql, bool forceSelect) {
  return forceSelect || UpperCase(sql).rfind("SELECT", 0) == 0;
}

std::string ExportTableName(const std::string &sql) {
  const std::string upper = UpperCase(sql);
  size_t p = upper.find("FROM");
  if (p == std::string::npos)
    return "";
  p += 4;
  while (p < sql.size() && IsBlank(sql[p]))
    ++p;
  size_t e = p;
  while (e < sql.size() && !IsBlank(sql[e]) && sql[e] != ';')
    ++e;
  return sql.substr(p, e - p);
}

std::string FormatDuration(double milliseconds) {
  if (milliseconds < 0 || std::isnan(milliseconds))
    milliseconds = 0;
  long long ms = std::llround(milliseconds);
  const long long h = ms / 3600000;
  ms %= 3600000;
  const long long n = ms / 60000;
  ms %= 60000;
  const long long s = ms / 1000;
  ms %= 1000;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld:%03lld", h, n, s, ms);
  return buf;
}

std::string ExportValue(const TField *f, int decimals) {
  if (f->IsNull())
    return "null";
  switch (f->DataType()) {
  case ftString:
  case ftWideString:
  case ftFixedChar:
  case ftGuid:
    return Quoted(f->AsString());
  case ftMemo:
  case ftWideMemo:
  case ftFmtMemo: {
    // A memo holding a double quote goes between single quotes, so that a text full of quoted
    // words reads as written; a single quote inside is doubled, or it would end the literal.
    const std::string text = f->AsString();
    if (text.empty())
      return "null";
    if (text.find('"') == std::string::npos)
      return Quoted(text);
    return "'" + StringReplace(text, "'", "''", rfReplaceAll) + "'";
  }
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint:
    return IntToStr(f->AsLargeInt());
  case ftBoolean:
    return BoolToSQL(f->AsBoolean());
  case ftFloat:
  case ftCurrency:
  case ftBCD:
  case ftFMTBcd:
    return FloatToSQLDecimals(f->AsFloat(), decimals);
  case ftDate:
  case ftDateTime:
  case ftTimeStamp: {
    // Month/day/year without leading zeros, as the administrations' date routine writes it;
    // the time only when the value has one.
    int y, m, d, h, n, s, ms;
    DecodeDateTime(f->AsDateTime(), y, m, d, h, n, s, ms);
    char buf[48];
    if (f->DataType() == ftDate || (h == 0 && n == 0 && s == 0))
      std::snprintf(buf, sizeof buf, "\"%d/%d/%d\"", m, d, y);
    else
      std::snprintf(buf, sizeof buf, "\"%d/%d/%d %02d:%02d:%02d\"", m, d, y, h, n, s);
    return buf;
  }
  case ftTime: {
    int h, n, s, ms;
    DecodeTime(f->AsDateTime(), h, n, s, ms);
    char buf[24];
    std::snprintf(buf, sizeof buf, "\"%02d:%02d:%02d\"", h, n, s);
    return buf;
  }
  case ftBlob:
  case ftGraphic:
  case ftBytes:
  case ftVarBytes: {
    const std::string bytes = f->AsBytes();
    return bytes.empty() ? "null" : "x'" + Hex(bytes) + "'";
  }
  default:
    return Quoted(f->AsString());
  }
}

std::vector<std::string> InsertStatements(TDataSet *ds, const std::string &table, int decimals) {
  std::vector<std::string> out;
  std::string names;
  for (int i = 0; i < ds->FieldCount(); ++i)
    names += (i ? "," : "") + ds->Fields()[i]->FieldName();
  ds->First();
  while (!ds->Eof()) {
    std::string values;
    for (int i = 0; i < ds->FieldCount(); ++i)
      values += (i ? "," : "") + ExportValue(ds->Fields()[i], decimals);
    out.push_back("insert into " + table + " (" + names + ") values (" + values + ");");
    ds->Next();
  }
  return out;
}

std::vector<std::string> UpdateStatements(TDataSet *ds, const std::string &table, const std::string &keyColumn,
                                          int decimals) {
  std::vector<std::string> out;
  TField *key = ds->FindField(keyColumn);
  ds->First();
  while (!ds->Eof()) {
    std::string set;
    for (int i = 0; i < ds->FieldCount(); ++i) {
      TField *f = ds->Fields()[i];
      if (f == key)
        continue;
      set += (set.empty() ? "" : ",") + UpperCase(f->FieldName()) + "=" + ExportValue(f, decimals);
    }
    std::string line = "update " + table + " set " + set;
    if (key)
      line += " Where " + keyColumn + "=" + ExportValue(key, decimals);
    out.push_back(line + ";");
    ds->Next();
  }
  return out;
}

std::string ClipboardMemoText(const std::string &text, const TClipboardOptions &options) {
  std::string v;
  if (options.RtfToText && StartsStr("{\\rtf", text)) {
    TStringList paragraphs;
    paragraphs.SetText(tl::rtf::RtfToPlainText(text));
    std::vector<std::string> lines;
    for (int i = 0; i < paragraphs.Count(); ++i) {
      std::string p = paragraphs[i];
      if (options.RtfWordwrap || p.size() <= 80) {
        lines.push_back(p);
        continue;
      }
      // Word wrap on: the paragraph breaks at the last blank that fits the line.
      while (p.size() > 80) {
        size_t cut = p.rfind(' ', 80);
        if (cut == std::string::npos || cut == 0)
          cut = 80;
        lines.push_back(p.substr(0, cut));
        p = p.substr(cut < p.size() && p[cut] == ' ' ? cut + 1 : cut);
      }
      lines.push_back(p);
    }
    for (size_t i = 0; i < lines.size(); ++i)
      v += (i ? "\\n" : "") + lines[i];
    v = StringReplace(v, "\t", "\\t", rfReplaceAll);
  } else if (options.RtfToText) {
    v = text;
  } else {
    v = StringReplace(text, "\r\n", "\\n", rfReplaceAll);
    v = StringReplace(v, "\n", "\\n", rfReplaceAll);
    v.erase(std::remove(v.begin(), v.end(), '\0'), v.end());
  }
  return v;
}

std::string ClipboardText(TDataSet *ds, const TClipboardOptions &options) {
  std::string text;
  for (int i = 0; i < ds->FieldCount(); ++i)
    text += ds->Fields()[i]->FieldName() + "\t";
  text += "\r\n";
  ds->First();
  while (!ds->Eof()) {
    for (int i = 0; i < ds->FieldCount(); ++i) {
      TField *f = ds->Fields()[i];
      std::string v;
      if (f->IsNull())
        v = "";
      else if (f->DataType() == ftFloat || f->DataType() == ftCurrency || f->DataType() == ftBCD ||
               f->DataType() == ftFMTBcd)
        v = FormatFloat("#,##0.00", f->AsFloat());
      else if (f->DataType() == ftDate || f->DataType() == ftDateTime || f->DataType() == ftTimeStamp)
        v = DateToStr(f->AsDateTime());
      else if (f->DataType() == ftMemo || f->DataType() == ftWideMemo || f->DataType() == ftFmtMemo)
        v = ClipboardMemoText(f->AsString(), options);
      else
        v = f->AsString();
      text += v + "\t";
    }
    text += "\r\n";
    ds->Next();
  }
  return text;
}

bool IsPlainIdentifier(const std::string &name) {
  if (name.empty() || name.size() > 63 || (name[0] >= '0' && name[0] <= '9'))
    return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_' || c == '$'))
      return false;
  return true;
}

bool SuperUserOn() { return GSuperUser.load(); }
void SetSuperUser(bool on) { GSuperUser.store(on); }

} // namespace tl::dbtools
