#include "platform/script/fsValue.h"

#include <cmath>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"

namespace tl::script {

namespace {

const char *KindName(TfsKind k) {
  switch (k) {
  case TfsKind::Empty: return "Empty";
  case TfsKind::Null: return "Null";
  case TfsKind::Int: return "Integer";
  case TfsKind::Float: return "Double";
  case TfsKind::Bool: return "Boolean";
  case TfsKind::Str: return "String";
  case TfsKind::Obj: return "Object";
  case TfsKind::Cls: return "Class";
  case TfsKind::Arr: return "Array";
  case TfsKind::Rec: return "Record";
  case TfsKind::Proc: return "Procedure";
  case TfsKind::Ref: return "Reference";
  }
  return "?";
}

[[noreturn]] void CannotConvert(TfsKind from, const char *to) {
  throw EVariantTypeCastError(std::string("Could not convert variant of type (") + KindName(from) + ") into type (" +
                              to + ")");
}

int64_t RoundToInt(double d) {
  if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) throw EVariantOverflowError("Invalid variant operation");
  return static_cast<int64_t>(std::nearbyint(d)); // banker's rounding, as the platform's variants
}

} // namespace

TfsValue TfsValue::Array(TfsArray items, bool dynamic) {
  TfsValue r;
  r.Kind = TfsKind::Arr;
  r.Dynamic = dynamic;
  r.I = 0;
  r.A = std::make_shared<TfsArray>(std::move(items));
  return r;
}

int64_t TfsValue::AsInt() const {
  switch (Kind) {
  case TfsKind::Int: return I;
  case TfsKind::Bool: return I ? -1 : 0;
  case TfsKind::Float: return RoundToInt(F);
  case TfsKind::Empty: return 0;
  case TfsKind::Str: {
    int64_t v;
    if (TryStrToInt64(Trim(S), v)) return v;
    double d;
    if (TryStrToFloat(S, d)) return RoundToInt(d);
    CannotConvert(Kind, "Integer");
  }
  case TfsKind::Ref: return P->AsInt();
  default: CannotConvert(Kind, "Integer");
  }
}

double TfsValue::AsFloat() const {
  switch (Kind) {
  case TfsKind::Int: return static_cast<double>(I);
  case TfsKind::Float: return F;
  case TfsKind::Bool: return I ? -1.0 : 0.0;
  case TfsKind::Empty: return 0;
  case TfsKind::Str: {
    double d;
    if (TryStrToFloat(Trim(S), d)) return d;
    CannotConvert(Kind, "Double");
  }
  case TfsKind::Ref: return P->AsFloat();
  default: CannotConvert(Kind, "Double");
  }
}

bool TfsValue::AsBool() const {
  switch (Kind) {
  case TfsKind::Bool:
  case TfsKind::Int: return I != 0;
  case TfsKind::Float: return F != 0;
  case TfsKind::Empty: return false;
  case TfsKind::Str:
    if (SameText(S, "True")) return true;
    if (SameText(S, "False")) return false;
    {
      double d;
      if (TryStrToFloat(S, d)) return d != 0;
    }
    CannotConvert(Kind, "Boolean");
  case TfsKind::Ref: return P->AsBool();
  default: CannotConvert(Kind, "Boolean");
  }
}

std::string TfsValue::AsString() const {
  switch (Kind) {
  case TfsKind::Str: return S;
  case TfsKind::Int: return IntToStr(I);
  case TfsKind::Float: return FloatToStr(F);
  case TfsKind::Bool: return I ? "True" : "False";
  case TfsKind::Empty:
  case TfsKind::Null: return "";
  case TfsKind::Ref: return P->AsString();
  default: CannotConvert(Kind, "String");
  }
}

TObject *TfsValue::AsObject() const {
  switch (Kind) {
  case TfsKind::Obj: return O;
  case TfsKind::Empty:
  case TfsKind::Null: return nullptr;
  case TfsKind::Ref: return P->AsObject();
  default: throw EInvalidCast("Invalid class typecast");
  }
}

TfsValue TfsValue::Copy() const { return Copy(0); }

TfsValue TfsValue::Copy(int depth) const {
  if (Kind == TfsKind::Arr || Kind == TfsKind::Rec) {
    // Arrays within arrays are copies, so none can hold itself; their depth stays bounded.
    if (depth > 256) throw EInvalidOperation("Arrays nested too deeply");
    TfsValue r = *this;
    r.A = std::make_shared<TfsArray>();
    r.A->reserve(A->size());
    for (const TfsValue &e : *A) r.A->push_back(e.Copy(depth + 1));
    return r;
  }
  return *this;
}

Variant TfsValue::ToVariant() const {
  switch (Kind) {
  case TfsKind::Int: return Variant(static_cast<long long>(I));
  case TfsKind::Float: return Variant(F);
  case TfsKind::Bool: return Variant(I != 0);
  case TfsKind::Str: return Variant(S);
  case TfsKind::Null: return Variant::Null();
  case TfsKind::Arr: {
    std::vector<Variant> items;
    for (const TfsValue &e : *A) items.push_back(e.ToVariant());
    return Variant(std::move(items));
  }
  case TfsKind::Ref: return P->ToVariant();
  case TfsKind::Empty: return Variant();
  default: CannotConvert(Kind, "Variant");
  }
}

TfsValue TfsValue::FromVariant(const Variant &v) {
  switch (v.VarType()) {
  case varEmpty: return TfsValue();
  case varNull: return Null();
  case varBoolean: return Bool(v.AsBoolean());
  case varSingle:
  case varDouble:
  case varDate:
  case varCurrency: return Float(v.AsFloat());
  case varString:
  case varUString: return Str(v.AsString());
  case varArray: {
    TfsArray items;
    for (const Variant &e : v.Elements()) items.push_back(FromVariant(e));
    return Array(std::move(items));
  }
  default:
    if (v.IsOrdinal()) return Int(v.AsInt64());
    return Str(v.AsString());
  }
}

std::string TfsValue::DisplayText() const {
  switch (Kind) {
  case TfsKind::Str: return QuotedStr(S);
  case TfsKind::Empty: return "Unassigned";
  case TfsKind::Null: return "Null";
  case TfsKind::Obj: return O ? "(" + O->ClassName() + ")" : "nil";
  case TfsKind::Cls: return "(class)";
  case TfsKind::Proc: return "(procedure)";
  case TfsKind::Ref: return P->DisplayText();
  case TfsKind::Arr: {
    std::string r = "(";
    for (size_t i = 0; i < A->size(); ++i) r += (i ? ", " : "") + (*A)[i].DisplayText();
    return r + ")";
  }
  case TfsKind::Rec: {
    std::string r = "(";
    for (size_t i = 0; i < A->size() && R && i < R->FieldNames.size(); ++i)
      r += (i ? "; " : "") + R->FieldNames[i] + ": " + (*A)[i].DisplayText();
    return r + ")";
  }
  default: return AsString();
  }
}

int TfsRecordType::FieldIndex(const std::string &upperName) const {
  for (size_t i = 0; i < Fields.size(); ++i)
    if (Fields[i] == upperName) return static_cast<int>(i);
  return -1;
}

} // namespace tl::script
