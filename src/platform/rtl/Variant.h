#pragma once
// The platform's Variant: one value of several kinds with the platform's conversions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateUtils.h"

enum TVarType : uint16_t {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varBoolean = 0x000B,
  varVariant = 0x000C,
  varShortInt = 0x0010,
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varString = 0x0100,
  varUString = 0x0102,
  varArray = 0x2000,
};

class Variant {
public:
  Variant() = default;
  Variant(int v) : FType(varInteger), FInt(v) {}
  Variant(short v) : FType(varSmallint), FInt(v) {}
  Variant(unsigned v) : FType(varInt64), FInt(v) {}
  Variant(long v) : FType(varInt64), FInt(v) {}
  Variant(long long v) : FType(varInt64), FInt(v) {}
  Variant(unsigned long v) : FType(varInt64), FInt(static_cast<int64_t>(v)) {}
  Variant(unsigned long long v) : FType(varInt64), FInt(static_cast<int64_t>(v)) {}
  Variant(double v) : FType(varDouble), FFloat(v) {}
  Variant(float v) : FType(varDouble), FFloat(v) {}
  Variant(bool v) : FType(varBoolean), FInt(v ? 1 : 0) {}
  Variant(Currency v) : FType(varCurrency), FInt(v.Scaled()) {}
  Variant(const char *s) : FType(varString), FStr(std::make_shared<std::string>(s ? s : "")) {}
  Variant(std::string s) : FType(varString), FStr(std::make_shared<std::string>(std::move(s))) {}
  Variant(std::string_view s) : FType(varString), FStr(std::make_shared<std::string>(s)) {}
  Variant(std::vector<Variant> arr);

  static Variant Null();
  static Variant Empty() { return Variant(); }
  static Variant FromDate(TDateTime d);

  TVarType VarType() const { return FType; }
  bool IsNull() const { return FType == varNull; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNullOrEmpty() const { return FType == varNull || FType == varEmpty; }
  bool IsArray() const { return FType == varArray; }
  bool IsNumeric() const;
  bool IsOrdinal() const;
  bool IsString() const { return FType == varString || FType == varUString; }

  // Conversions raise EVariantTypeCastError "Could not convert variant of type (%s) into
  // type (%s)" where the platform does (a Null into a number or text, a text that is no number).
  std::string AsString() const;
  int AsInteger() const;
  int64_t AsInt64() const;
  double AsFloat() const;
  Currency AsCurrency() const;
  bool AsBoolean() const;
  TDateTime AsDateTime() const;

  explicit operator std::string() const { return AsString(); }
  explicit operator int() const { return AsInteger(); }
  explicit operator int64_t() const { return AsInt64(); }
  explicit operator double() const { return AsFloat(); }
  explicit operator bool() const { return AsBoolean(); }

  // Arrays
  int ArrayLowBound() const { return 0; }
  int ArrayHighBound() const;
  const Variant &operator[](int i) const;
  Variant &operator[](int i);
  const std::vector<Variant> &Elements() const;

  // Equality as the platform compares variants: Null equals only Null, numbers by value,
  // strings by text, a string against a number by converting the string.
  bool operator==(const Variant &o) const;
  bool operator!=(const Variant &o) const { return !(*this == o); }
  // -1, 0, 1; Null and Empty sort first.
  int Compare(const Variant &o) const;

  static const char *TypeName(TVarType t);

private:
  TVarType FType = varEmpty;
  int64_t FInt = 0;
  double FFloat = 0;
  std::shared_ptr<std::string> FStr;
  std::shared_ptr<std::vector<Variant>> FArr;
};

inline const Variant Null = Variant::Null();
inline const Variant Unassigned = Variant();

inline bool VarIsNull(const Variant &v) { return v.IsNull(); }
inline bool VarIsEmpty(const Variant &v) { return v.IsEmpty(); }
inline bool VarIsClear(const Variant &v) { return v.IsEmpty(); }
inline bool VarIsArray(const Variant &v) { return v.IsArray(); }
inline TVarType VarType(const Variant &v) { return v.VarType(); }
std::string VarToStr(const Variant &v);                            // Null gives ""
std::string VarToStrDef(const Variant &v, const std::string &def);
Variant VarArrayOf(std::vector<Variant> values);
int VarArrayHighBound(const Variant &v, int dim = 1);
int VarArrayLowBound(const Variant &v, int dim = 1);
Variant VarAsType(const Variant &v, TVarType t);
Variant VarToDateTimeVariant(TDateTime d);
TDateTime VarToDateTime(const Variant &v);
