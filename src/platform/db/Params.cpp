// Statement parameters and the ":Name" parser.

#include <algorithm>
#include <cctype>

#include "platform/db/DB.h"

// ---------------------------------------------------------------- TParam

TL_IMPLEMENT_CREATABLE(TParam, TPersistent)

namespace {
TFieldType TypeOfVariant(const Variant &v) {
  switch (v.VarType()) {
  case varSmallint: case varShortInt: case varByte: return ftSmallint;
  case varInteger: case varWord: return ftInteger;
  case varLongWord: case varInt64: return ftLargeint;
  case varSingle: case varDouble: return ftFloat;
  case varCurrency: return ftBCD;
  case varDate: return ftDateTime;
  case varBoolean: return ftBoolean;
  case varString: case varUString: return ftString;
  default: return ftUnknown;
  }
}
} // namespace

void TParam::SetValue(const Variant &v) {
  if (FDataType == ftUnknown) FDataType = TypeOfVariant(v);
  FValue = v.IsEmpty() ? ::Null : v;
  FBound = true;
}

void TParam::Clear() {
  FValue = ::Null;
  FBound = true;
}

std::string TParam::AsString() const { return IsNull() ? std::string() : FValue.AsString(); }

void TParam::SetAsString(const std::string &v) {
  FDataType = ftString;
  FValue = Variant(v);
  FBound = true;
}

int TParam::AsInteger() const { return IsNull() ? 0 : FValue.AsInteger(); }

void TParam::SetAsInteger(int v) {
  FDataType = ftInteger;
  FValue = Variant(v);
  FBound = true;
}

int64_t TParam::AsLargeInt() const { return IsNull() ? 0 : FValue.AsInt64(); }

void TParam::SetAsLargeInt(int64_t v) {
  FDataType = ftLargeint;
  FValue = Variant(static_cast<long long>(v));
  FBound = true;
}

void TParam::SetAsSmallInt(int v) {
  FDataType = ftSmallint;
  FValue = Variant(v);
  FBound = true;
}

double TParam::AsFloat() const { return IsNull() ? 0 : FValue.AsFloat(); }

void TParam::SetAsFloat(double v) {
  FDataType = ftFloat;
  FValue = Variant(v);
  FBound = true;
}

Currency TParam::AsCurrency() const { return IsNull() ? Currency() : FValue.AsCurrency(); }

void TParam::SetAsCurrency(Currency v) {
  FDataType = ftCurrency;
  FValue = Variant(v);
  FBound = true;
}

void TParam::SetAsBCD(Currency v) {
  FDataType = ftBCD;
  FValue = Variant(v);
  FBound = true;
}

TDateTime TParam::AsDateTime() const { return IsNull() ? 0 : FValue.AsDateTime(); }

void TParam::SetAsDateTime(TDateTime v) {
  FDataType = ftDateTime;
  FValue = Variant::FromDate(v);
  FBound = true;
}

void TParam::SetAsDate(TDateTime v) {
  FDataType = ftDate;
  FValue = Variant::FromDate(v);
  FBound = true;
}

void TParam::SetAsTime(TDateTime v) {
  FDataType = ftTime;
  FValue = Variant::FromDate(v);
  FBound = true;
}

bool TParam::AsBoolean() const { return IsNull() ? false : FValue.AsBoolean(); }

void TParam::SetAsBoolean(bool v) {
  FDataType = ftBoolean;
  FValue = Variant(v);
  FBound = true;
}

void TParam::SetAsBlob(const std::string &bytes) {
  FDataType = ftBlob;
  FValue = Variant(bytes);
  FBound = true;
}

void TParam::SetAsMemo(const std::string &text) {
  FDataType = ftMemo;
  FValue = Variant(text);
  FBound = true;
}

void TParam::Assign(const TPersistent *source) {
  if (auto p = dynamic_cast<const TParam *>(source)) {
    FName = p->FName;
    FDataType = p->FDataType;
    FParamType = p->FParamType;
    FSize = p->FSize;
    FBound = p->FBound;
    FValue = p->FValue;
    return;
  }
  if (auto f = dynamic_cast<const TField *>(source)) {
    AssignField(f);
    return;
  }
  TPersistent::Assign(source);
}

void TParam::AssignField(const TField *field) {
  if (!field) return;
  FName = field->FieldName();
  AssignFieldValue(field, field->Value());
}

void TParam::AssignFieldValue(const TField *field, const Variant &value) {
  if (!field) return;
  FDataType = field->DataType() == ftAutoInc ? ftInteger : field->DataType();
  FSize = field->Size();
  FValue = value.IsEmpty() ? ::Null : value;
  FBound = true;
}

// ---------------------------------------------------------------- TParams

TL_IMPLEMENT_CREATABLE(TParams, TPersistent)

TParams::~TParams() = default;

TParam *TParams::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return FItems[index].get();
}

TParam *TParams::FindParam(std::string_view name) const {
  for (const auto &p : FItems)
    if (SameText(p->Name(), name)) return p.get();
  return nullptr;
}

TParam *TParams::ParamByName(std::string_view name) const {
  TParam *p = FindParam(name);
  if (!p) DatabaseErrorFmt("Parameter '%s' not found", {std::string(name)});
  return p;
}

TParam *TParams::CreateParam(TFieldType type, const std::string &name, TParamType paramType) {
  auto p = std::make_unique<TParam>(name, paramType);
  p->SetDataType(type);
  FItems.push_back(std::move(p));
  return FItems.back().get();
}

void TParams::AddParam(std::unique_ptr<TParam> p) {
  if (p) FItems.push_back(std::move(p));
}

void TParams::RemoveParam(TParam *p) {
  auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto &x) { return x.get() == p; });
  if (it != FItems.end()) FItems.erase(it);
}

void TParams::Clear() { FItems.clear(); }

Variant TParams::ParamValues(std::string_view names) const {
  auto list = tl::SplitFieldNames(names);
  if (list.size() == 1) return ParamByName(list[0])->Value();
  std::vector<Variant> v;
  for (const auto &n : list) v.push_back(ParamByName(n)->Value());
  return VarArrayOf(std::move(v));
}

void TParams::SetParamValues(std::string_view names, const Variant &values) {
  auto list = tl::SplitFieldNames(names);
  if (list.size() == 1) {
    ParamByName(list[0])->SetValue(values);
    return;
  }
  for (size_t i = 0; i < list.size(); ++i)
    ParamByName(list[i])->SetValue(values.IsArray() && static_cast<int>(i) <= values.ArrayHighBound()
                                       ? values[static_cast<int>(i)]
                                       : Variant(::Null));
}

void TParams::AssignValues(const TParams &source) {
  for (const auto &s : source.FItems) {
    TParam *p = FindParam(s->Name());
    if (!p) continue;
    std::string name = p->Name();
    p->Assign(s.get());
    p->SetName(name);
  }
}

void TParams::Assign(const TPersistent *source) {
  if (auto o = dynamic_cast<const TParams *>(source)) {
    if (o == this) return;
    FItems.clear();
    for (const auto &s : o->FItems) {
      auto p = std::make_unique<TParam>();
      p->Assign(s.get());
      FItems.push_back(std::move(p));
    }
    return;
  }
  TPersistent::Assign(source);
}

bool TParams::IsEqual(const TParams &other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    const TParam *a = FItems[i].get(), *b = other.FItems[i].get();
    if (!SameText(a->Name(), b->Name()) || a->DataType() != b->DataType() || a->ParamType() != b->ParamType() ||
        a->Value() != b->Value())
      return false;
  }
  return true;
}

void TParams::GetParamList(std::vector<TParam *> &list, std::string_view names) const {
  for (const auto &n : tl::SplitFieldNames(names)) list.push_back(ParamByName(n));
}

tl::ParsedSQL TParams::ParseSQL(std::string_view sql) {
  tl::ParsedSQL out;
  out.SQL.reserve(sql.size());
  size_t i = 0, n = sql.size();
  auto isNameChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
  };
  while (i < n) {
    char c = sql[i];
    if (c == '\'' || c == '"') {
      // A literal (or quoted name) runs to its closing quote; a doubled quote stays inside.
      size_t j = i + 1;
      while (j < n) {
        if (sql[j] == c) {
          if (j + 1 < n && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      size_t end = j < n ? j + 1 : n;
      out.SQL.append(sql.substr(i, end - i));
      i = end;
      continue;
    }
    if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      size_t j = sql.find('\n', i);
      size_t end = j == std::string_view::npos ? n : j;
      out.SQL.append(sql.substr(i, end - i));
      i = end;
      continue;
    }
    if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      size_t j = sql.find("*/", i + 2);
      size_t end = j == std::string_view::npos ? n : j + 2;
      out.SQL.append(sql.substr(i, end - i));
      i = end;
      continue;
    }
    if (c == ':') {
      if (i + 1 < n && sql[i + 1] == ':') {
        out.SQL += ':';
        i += 2;
        continue;
      }
      if (i + 1 < n && sql[i + 1] == '"') {
        size_t j = sql.find('"', i + 2);
        if (j != std::string_view::npos) {
          out.Names.emplace_back(sql.substr(i + 2, j - i - 2));
          out.SQL += '?';
          i = j + 1;
          continue;
        }
      }
      size_t j = i + 1;
      while (j < n && isNameChar(sql[j])) ++j;
      if (j > i + 1) {
        out.Names.emplace_back(sql.substr(i + 1, j - i - 1));
        out.SQL += '?';
        i = j;
        continue;
      }
    }
    out.SQL += c;
    ++i;
  }
  return out;
}

std::string TParams::ParseSQL(std::string_view sql, bool doCreate) {
  tl::ParsedSQL parsed = ParseSQL(sql);
  if (doCreate) {
    std::vector<std::unique_ptr<TParam>> next;
    for (const auto &name : parsed.Names) {
      bool seen = std::any_of(next.begin(), next.end(), [&](const auto &p) { return SameText(p->Name(), name); });
      if (seen) continue;
      auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto &p) { return p && SameText(p->Name(), name); });
      if (it != FItems.end()) {
        next.push_back(std::move(*it));
        FItems.erase(it);
      } else {
        next.push_back(std::make_unique<TParam>(name, ptInput));
      }
    }
    FItems = std::move(next);
  }
  return parsed.SQL;
}
