#pragma once
// One value of the script language: what variables hold and what passes between a script and the
// program. Integers are 64-bit, floats (and dates, TDateTime days) are doubles, characters are
// strings of length one. Arrays (static, dynamic and variant arrays alike) and records are
// copied on assignment, as the variant arrays of the script engine are.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TObject;
class Variant;

namespace tl::script {

class TfsClass;
struct TfsRecordType;

enum class TfsKind : uint8_t {
  Empty, // an unassigned Variant
  Null,
  Int,
  Float,
  Bool,
  Str,
  Obj,  // an object of the program (or nil)
  Cls,  // a class reference: TStringList in TStringList.Create
  Arr,
  Rec,
  Proc, // a procedure of the script, as an event handler: @MyClick
  Ref,  // a var parameter's slot: points at the caller's storage
};

struct TfsValue;
using TfsArray = std::vector<TfsValue>;

struct TfsValue {
  TfsKind Kind = TfsKind::Empty;
  bool Dynamic = false; // for Arr: a dynamic array (indexed from 0), else a static one (from I)
  union {
    int64_t I = 0;
    double F;
    TObject *O;
    const TfsClass *C;
    TfsValue *P;
  };
  std::string S;
  std::shared_ptr<TfsArray> A;      // array elements, record fields
  const TfsRecordType *R = nullptr; // for Rec

  TfsValue() = default;
  static TfsValue Int(int64_t v) { TfsValue r; r.Kind = TfsKind::Int; r.I = v; return r; }
  static TfsValue Float(double v) { TfsValue r; r.Kind = TfsKind::Float; r.F = v; return r; }
  static TfsValue Bool(bool v) { TfsValue r; r.Kind = TfsKind::Bool; r.I = v ? 1 : 0; return r; }
  static TfsValue Str(std::string v) { TfsValue r; r.Kind = TfsKind::Str; r.S = std::move(v); return r; }
  static TfsValue Obj(TObject *v) { TfsValue r; r.Kind = TfsKind::Obj; r.O = v; return r; }
  static TfsValue Null() { TfsValue r; r.Kind = TfsKind::Null; return r; }
  static TfsValue Array(TfsArray items, bool dynamic = true);

  bool IsEmpty() const { return Kind == TfsKind::Empty; }
  bool IsNull() const { return Kind == TfsKind::Null; }
  bool IsNumber() const { return Kind == TfsKind::Int || Kind == TfsKind::Float; }

  // Conversions as the platform's variants convert; a value that does not convert raises
  // EConvertError (or EVariantTypeCastError) with the platform's text.
  int64_t AsInt() const;
  double AsFloat() const;
  bool AsBool() const;
  std::string AsString() const;
  TObject *AsObject() const;

  // The value with its own copy of arrays and records.
  TfsValue Copy() const;
  TfsValue Copy(int depth) const;

  Variant ToVariant() const;
  static TfsValue FromVariant(const Variant &v);
  // A text for the debugger's watches: strings quoted, arrays and records in brackets.
  std::string DisplayText() const;
};

// A record type: its fields by name, in declaration order.
struct TfsRecordType {
  std::string Name;
  std::vector<std::string> Fields;      // upper case
  std::vector<std::string> FieldNames;  // as declared
  int FieldIndex(const std::string &upperName) const;
};

} // namespace tl::script
