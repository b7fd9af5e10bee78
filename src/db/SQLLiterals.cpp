#include "db/SQLLiterals.h"

#include <cmath>

#include "core/objects/AlgUtils.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool Allowed(unsigned char ch) {
  if (ch == ' ' || ch == '!' || ch == '#' || ch == '%' || ch == '&' || ch == '(' || ch == ')' || ch == '+' ||
      ch == ',' || ch == '-' || ch == '.' || ch == '/' || ch == ':' || ch == ';' || ch == '<' || ch == '=' ||
      ch == '>' || ch == '?' || ch == '@' || ch == '_')
    return true;
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// The accented letters and the euro sign that the sanitizer keeps, as UTF-8 (the code-page 1252
// characters 128, 224, 225, 228, 232, 233, 235, 239, 242, 243 and 246).
const char *const KeptLetters[] = {"€", "à", "á", "ä", "è", "é", "ë", "ï", "ò", "ó", "ö"};

std::string Quoted(const std::string &s) { return "\"" + StringReplace(s, "\"", "\"\"", rfReplaceAll) + "\""; }

std::string DateLiteral(TDateTime v, bool withTime) {
  int y, m, d, h, n, s, ms;
  DecodeDateTime(v, y, m, d, h, n, s, ms);
  char buf[48];
  if (withTime)
    std::snprintf(buf, sizeof buf, "\"%02d/%02d/%04d %02d:%02d:%02d\"", m, d, y, h, n, s);
  else
    std::snprintf(buf, sizeof buf, "\"%02d/%02d/%04d\"", m, d, y);
  return buf;
}

bool IsStringType(TFieldType t) {
  return t == ftString || t == ftWideString || t == ftFixedChar || t == ftGuid || t == ftMemo || t == ftWideMemo ||
         t == ftFmtMemo;
}

bool IsPlainNumber(const std::string &v) {
  size_t i = (!v.empty() && (v[0] == '-' || v[0] == '+')) ? 1 : 0;
  if (i >= v.size())
    return false;
  bool dot = false, digit = false;
  for (; i < v.size(); ++i) {
    if (v[i] == '.' && !dot)
      dot = true;
    else if (v[i] >= '0' && v[i] <= '9')
      digit = true;
    else
      return false;
  }
  return digit;
}

bool IsIntegerType(TFieldType t) { return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint; }

// The literal of one field of the current record in the statement builders.
std::string BuilderValue(const TField *f, int decimals, bool insert, const std::string &generatorName,
                         const std::string &keyFieldName) {
  TFieldType t = f->DataType();
  if (insert && !generatorName.empty() && IsIntegerType(t) && f->FieldName() == keyFieldName)
    return "GEN_ID(" + generatorName + ", 1)";
  if (f->IsNull())
    return "null";
  if (IsStringType(t) || (insert && (t == ftBlob || t == ftGraphic))) {
    std::string s = f->AsString();
    return s.empty() ? "null" : Quoted(s);
  }
  if (IsIntegerType(t))
    return IntToStr(f->AsLargeInt());
  if (t == ftBoolean)
    return BoolToSQL(f->AsBoolean());
  if (t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd)
    return FloatToSQLDecimals2(f->AsFloat(), decimals);
  if (t == ftDate)
    return DateLiteral(f->AsDateTime(), false);
  if (t == ftDateTime || t == ftTimeStamp)
    return DateLiteral(f->AsDateTime(), true);
  return Quoted(f->AsString());
}

// The value a parameter carries for one field (null for an empty string, as the text builders).
Variant ParamValue(const TField *f) {
  if (f->IsNull())
    return Variant::Null();
  if (IsStringType(f->DataType()) && f->AsString().empty())
    return Variant::Null();
  return f->Value();
}

} // namespace

std::string SanitizeSQLText(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x80) {
      out += Allowed(ch) ? static_cast<char>(ch) : ' ';
      ++i;
      continue;
    }
    size_t len = (ch >= 0xF0) ? 4 : (ch >= 0xE0) ? 3 : (ch >= 0xC0) ? 2 : 1;
    std::string seq = text.substr(i, len);
    bool kept = false;
    for (const char *k : KeptLetters)
      if (seq == k)
        kept = true;
    out += kept ? seq : " ";
    i += len;
  }
  return Trim(out);
}

std::string StrToSQL(const std::string &text) {
  std::string s = SanitizeSQLText(text);
  return s.empty() ? "null" : "\"" + s + "\"";
}

std::string QuoteSQLOrNull(const std::string &text) { return text.empty() ? "null" : Quoted(text); }

std::string FieldToSQLValue(const TField *field) {
  if (field->IsNull())
    return "null";
  if (IsStringType(field->DataType()))
    return Quoted(field->AsString());
  if (field->DataType() == ftFloat || field->DataType() == ftCurrency)
    return FloatToSQLDecimals(field->AsFloat(), 15);
  // A date's display text ("01-03-2024") is no SQL: dates go as quoted month-first literals.
  if (field->DataType() == ftDate)
    return DateLiteral(field->AsDateTime(), false);
  if (field->DataType() == ftDateTime || field->DataType() == ftTimeStamp || field->DataType() == ftTime)
    return DateLiteral(field->AsDateTime(), true);
  return field->AsString();
}

std::string IntToSQLZeroNull(int value) { return value == 0 ? "null" : IntToStr(value); }
std::string IntToSQLMinusOneNull(int value) { return value == -1 ? "null" : IntToStr(value); }
std::string BoolToSQL(bool value) { return value ? "\"T\"" : "\"F\""; }

std::string DateToSQL(TDateTime value) {
  if (std::isnan(value) || std::isinf(value) || std::trunc(value) == 0)
    return "null";
  int y, m, d;
  try {
    DecodeDate(value, y, m, d);
  } catch (...) {
    // A day number outside the calendar is no date: stored as none.
    return "null";
  }
  return "\"" + IntToStr(m) + "/" + IntToStr(d) + "/" + IntToStr(y) + "\"";
}

std::string TimeToSQL(TDateTime value) {
  if (std::isnan(value) || std::isinf(value))
    return "null";
  double frac = std::fabs(value - std::trunc(value));
  if (frac == 0)
    return "null";
  int h, n, s, ms;
  DecodeTime(frac, h, n, s, ms);
  char buf[40];
  std::snprintf(buf, sizeof buf, "\"12/30/1899 %02d:%02d:%02d\"", h, n, s);
  return buf;
}

std::string FloatToSQLDecimals(double value, int decimals) {
  if (std::isnan(value) || std::isinf(value))
    return "0.00";
  try {
    std::string s = FloatToStrF(value, ffNumber, 12, decimals, TFormatSettings::English());
    return Trim(StringReplace(s, ",", "", rfReplaceAll));
  } catch (...) {
    // A number the format cannot write is written as zero, as the text form of an empty amount.
    return "0.00";
  }
}

std::string FloatToSQL(double value) {
  if (std::isnan(value) || std::isinf(value))
    return "0.00";
  try {
    std::string s = FloatToStrF(value, ffNumber, 16, 2, TFormatSettings::English());
    return Trim(StringReplace(s, ",", "", rfReplaceAll));
  } catch (...) {
    // A number the format cannot write is written as zero, as the text form of an empty amount.
    return "0.00";
  }
}

std::string FloatToSQLDecimals2(double value, int decimals) { return FloatToSQLDecimals(value, decimals); }

std::string FloatToSQLDecimalsPoint(double value, int decimals) {
  SetEnglishSeparators();
  std::string s = FloatToSQLDecimals(value, decimals);
  SetDutchSeparators();
  return s;
}

// ---------------------------------------------------------------- builders

namespace tl::db {

bool TakesPart(const TField *f, bool useTagFilter, int tag) {
  if (f->FieldKind() != fkData)
    return false;
  return !useTagFilter || f->Tag() == tag;
}

std::string SqlCommand::Readable() const {
  std::string s = SQL;
  for (auto it = Params.rbegin(); it != Params.rend(); ++it) {
    const Variant &v = it->second;
    std::string lit = v.IsNullOrEmpty() ? "null" : v.IsString() ? Quoted(v.AsString()) : v.AsString();
    s = StringReplace(s, ":" + it->first, lit, rfReplaceAll);
  }
  return s;
}

SqlCommand BuildInsertCommand(TDataSet *dataSet, const std::string &tableName, bool useTagFilter, int tag,
                              const std::string &generatorName, const std::string &keyFieldName) {
  SqlCommand c;
  std::string names, values;
  int n = 0;
  for (int i = 0; i < dataSet->FieldCount(); ++i) {
    TField *f = dataSet->Fields()[i];
    if (!TakesPart(f, useTagFilter, tag))
      continue;
    names += (names.empty() ? "" : ",") + f->FieldName();
    values += values.empty() ? "" : ",";
    if (!generatorName.empty() && IsIntegerType(f->DataType()) && f->FieldName() == keyFieldName) {
      values += "GEN_ID(" + generatorName + ", 1)";
    } else {
      std::string p = "P" + IntToStr(++n);
      values += ":" + p;
      c.Params.emplace_back(p, ParamValue(f));
    }
  }
  c.SQL = "insert into " + tableName + " (" + names + ") values (" + values + ")";
  return c;
}

SqlCommand BuildUpdateCommand(TDataSet *dataSet, const std::string &tableName, int keyFieldIndex,
                              const Variant &keyValue, bool useTagFilter, int tag) {
  SqlCommand c;
  std::string sets;
  int n = 0;
  TField *key = dataSet->Fields()[keyFieldIndex];
  for (int i = 0; i < dataSet->FieldCount(); ++i) {
    TField *f = dataSet->Fields()[i];
    if (i == keyFieldIndex || !TakesPart(f, useTagFilter, tag))
      continue;
    std::string p = "P" + IntToStr(++n);
    sets += (sets.empty() ? "" : ",") + f->FieldName() + "=:" + p;
    c.Params.emplace_back(p, ParamValue(f));
  }
  c.SQL = "update " + tableName + " set " + sets + " where " + key->FieldName() + "=:KEYVALUE";
  c.Params.emplace_back("KEYVALUE", keyValue);
  return c;
}

} // namespace tl::db

std::string BuildInsertFieldList(TDataSet *dataSet, const std::string &tableName, bool useTagFilter, int tag) {
  std::string names;
  for (int i = 0; i < dataSet->FieldCount(); ++i) {
    TField *f = dataSet->Fields()[i];
    if (tl::db::TakesPart(f, useTagFilter, tag))
      names += (names.empty() ? "" : ",") + f->FieldName();
  }
  return "insert into " + tableName + " (" + names + ") values (";
}

std::string BuildInsertValueList(TDataSet *dataSet, const std::string &tableName, bool useTagFilter, int tag,
                                 int decimals, const std::string &generatorName, const std::string &keyFieldName) {
  std::string values;
  bool first = true;
  for (int i = 0; i < dataSet->FieldCount(); ++i) {
    TField *f = dataSet->Fields()[i];
    if (!tl::db::TakesPart(f, useTagFilter, tag))
      continue;
    values += (first ? "" : ",") + BuilderValue(f, decimals, true, generatorName, keyFieldName);
    first = false;
  }
  return values + ");";
}

std::string BuildInsertStatement(TDataSet *dataSet, const std::string &tableName, bool useTagFilter, int tag,
                                 int decimals, const std::string &generatorName, const std::string &keyFieldName) {
  SetEnglishSeparators();
  std::string s = BuildInsertFieldList(dataSet, tableName, useTagFilter, tag) +
                  BuildInsertValueList(dataSet, tableName, useTagFilter, tag, decimals, generatorName, keyFieldName);
  SetDutchSeparators();
  return s;
}

std::unique_ptr<TStringList> BuildInsertStatements(TDataSet *memoryTable, const std::string &tableName) {
  auto list = std::make_unique<TStringList>();
  if (!memoryTable->Active())
    return list;
  TBookmark bm = memoryTable->GetBookmark();
  for (memoryTable->First(); !memoryTable->Eof(); memoryTable->Next())
    list->Add(BuildInsertStatement(memoryTable, tableName, true, 0, 2, "", ""));
  if (bm && memoryTable->BookmarkValid(bm))
    memoryTable->GotoBookmark(bm);
  return list;
}

std::string BuildUpdateStatement(TDataSet *dataSet, const std::string &tableName, int keyFieldIndex,
                                 const std::string &keyValue, bool useTagFilter, int tag, int decimals) {
  std::string sets;
  for (int i = 0; i < dataSet->FieldCount(); ++i) {
    TField *f = dataSet->Fields()[i];
    if (i == keyFieldIndex || !tl::db::TakesPart(f, useTagFilter, tag))
      continue;
    sets += (sets.empty() ? "" : ",") + f->FieldName() + "=" + BuilderValue(f, decimals, false, "", "");
  }
  // The key value is written as a literal of its own: a number as it stands, anything else quoted,
  // so that a key text can never end the condition or add to the statement.
  TField *key = dataSet->Fields()[keyFieldIndex];
  std::string trimmed = Trim(keyValue);
  bool number = !IsStringType(key->DataType()) && IsPlainNumber(trimmed);
  return "update " + tableName + " set " + sets + " where " + key->FieldName() + "=" +
         (number ? trimmed : Quoted(keyValue)) + ";";
}
