#include "platform/rtl/Variant.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"

namespace {

[[noreturn]] void CastError(TVarType from, TVarType to) {
  throw EVariantTypeCastError(std::string("Could not convert variant of type (") + Variant::TypeName(from) +
                              ") into type (" + Variant::TypeName(to) + ")");
}

[[noreturn]] void OverflowError(TVarType from, TVarType to) {
  throw EVariantOverflowError(std::string("Overflow while converting variant of type (") + Variant::TypeName(from) +
                              ") into type (" + Variant::TypeName(to) + ")");
}

bool IsIntType(TVarType t) {
  switch (t) {
  case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
    return true;
  default:
    return false;
  }
}

int64_t RoundToInt64(double d, TVarType from, TVarType to) {
  double r = std::nearbyint(d); // banker's rounding, as the platform's Round
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) OverflowError(from, to);
  return static_cast<int64_t>(r);
}

// A text as a number the way the platform reads it: an integer, else a float in the
// process-wide settings.
bool TextToDouble(const std::string &s, double &d) {
  int64_t i;
  if (TryStrToInt64(s, i)) {
    d = static_cast<double>(i);
    return true;
  }
  return TryStrToFloat(s, d);
}

} // namespace

Variant::Variant(std::vector<Variant> arr)
    : FType(varArray), FArr(std::make_shared<std::vector<Variant>>(std::move(arr))) {}

Variant Variant::Null() {
  Variant v;
  v.FType = varNull;
  return v;
}

Variant Variant::FromDate(TDateTime d) {
  Variant v;
  v.FType = varDate;
  v.FFloat = d;
  return v;
}

bool Variant::IsNumeric() const { return IsIntType(FType) || FType == varSingle || FType == varDouble || FType == varCurrency; }

bool Variant::IsOrdinal() const { return IsIntType(FType) || FType == varBoolean; }

const char *Variant::TypeName(TVarType t) {
  switch (t) {
  case varEmpty: return "Empty";
  case varNull: return "Null";
  case varSmallint: return "Smallint";
  case varInteger: return "Integer";
  case varSingle: return "Single";
  case varDouble: return "Double";
  case varCurrency: return "Currency";
  case varDate: return "Date";
  case varBoolean: return "Boolean";
  case varVariant: return "Variant";
  case varShortInt: return "ShortInt";
  case varByte: return "Byte";
  case varWord: return "Word";
  case varLongWord: return "LongWord";
  case varInt64: return "Int64";
  case varString: return "String";
  case varUString: return "UnicodeString";
  case varArray: return "Array Variant";
  }
  return "Unknown";
}

std::string Variant::AsString() const {
  switch (FType) {
  case varEmpty: return "";
  case varBoolean: return FInt ? "True" : "False";
  case varCurrency: return CurrToStr(Currency::FromScaled(FInt));
  case varDate: return DateTimeToStr(FFloat);
  case varSingle:
  case varDouble: return FloatToStr(FFloat);
  case varString:
  case varUString: return *FStr;
  default:
    if (IsIntType(FType)) return IntToStr(FInt);
    CastError(FType, varString);
  }
}

int64_t Variant::AsInt64() const {
  switch (FType) {
  case varEmpty: return 0;
  case varBoolean: return FInt ? -1 : 0;
  case varCurrency: {
    // Whole units, banker's rounding of the fraction.
    int64_t q = FInt / Currency::Scale, r = FInt % Currency::Scale;
    int64_t ar = r < 0 ? -r : r;
    if (ar > Currency::Scale / 2 || (ar == Currency::Scale / 2 && (q % 2 != 0))) q += FInt < 0 ? -1 : 1;
    return q;
  }
  case varSingle:
  case varDouble:
  case varDate: return RoundToInt64(FFloat, FType, varInt64);
  case varString:
  case varUString: {
    int64_t i;
    if (TryStrToInt64(*FStr, i)) return i;
    double d;
    if (TryStrToFloat(*FStr, d)) return RoundToInt64(d, FType, varInt64);
    CastError(FType, varInt64);
  }
  default:
    if (IsIntType(FType)) return FInt;
    CastError(FType, varInt64);
  }
}

int Variant::AsInteger() const {
  if (FType == varNull || FType == varArray) CastError(FType, varInteger);
  int64_t v;
  try {
    v = AsInt64();
  } catch (const EVariantOverflowError &) {
    OverflowError(FType, varInteger);
  } catch (const EVariantTypeCastError &) {
    CastError(FType, varInteger);
  }
  if (v < INT32_MIN || v > INT32_MAX) OverflowError(FType, varInteger);
  return static_cast<int>(v);
}

double Variant::AsFloat() const {
  switch (FType) {
  case varEmpty: return 0;
  case varBoolean: return FInt ? -1.0 : 0.0;
  case varCurrency: return Currency::FromScaled(FInt).ToDouble();
  case varSingle:
  case varDouble:
  case varDate: return FFloat;
  case varString:
  case varUString: {
    double d;
    if (TextToDouble(*FStr, d)) return d;
    CastError(FType, varDouble);
  }
  default:
    if (IsIntType(FType)) return static_cast<double>(FInt);
    CastError(FType, varDouble);
  }
}

Currency Variant::AsCurrency() const {
  switch (FType) {
  case varCurrency: return Currency::FromScaled(FInt);
  case varString:
  case varUString: {
    Currency c;
    if (TryStrToCurr(*FStr, c)) return c;
    CastError(FType, varCurrency);
  }
  case varNull:
  case varArray: CastError(FType, varCurrency);
  default:
    if (IsIntType(FType)) {
      if (FInt > INT64_MAX / Currency::Scale || FInt < INT64_MIN / Currency::Scale) OverflowError(FType, varCurrency);
      return Currency::FromScaled(FInt * Currency::Scale);
    }
    double d = AsFloat();
    if (!(std::fabs(d) < 922337203685477.0)) OverflowError(FType, varCurrency);
    return Currency(d);
  }
}

bool Variant::AsBoolean() const {
  switch (FType) {
  case varEmpty: return false;
  case varBoolean: return FInt != 0;
  case varCurrency: return FInt != 0;
  case varSingle:
  case varDouble:
  case varDate: return FFloat != 0;
  case varString:
  case varUString: {
    if (SameText(*FStr, "True")) return true;
    if (SameText(*FStr, "False")) return false;
    double d;
    if (TextToDouble(*FStr, d)) return d != 0;
    CastError(FType, varBoolean);
  }
  default:
    if (IsIntType(FType)) return FInt != 0;
    CastError(FType, varBoolean);
  }
}

TDateTime Variant::AsDateTime() const {
  switch (FType) {
  case varEmpty: return 0;
  case varDate:
  case varSingle:
  case varDouble: return FFloat;
  case varCurrency: return Currency::FromScaled(FInt).ToDouble();
  case varString:
  case varUString: {
    TDateTime d;
    if (TryStrToDateTime(*FStr, d)) return d;
    double f;
    if (TextToDouble(*FStr, f)) return f;
    CastError(FType, varDate);
  }
  default:
    if (IsIntType(FType)) return static_cast<double>(FInt);
    CastError(FType, varDate);
  }
}

int Variant::ArrayHighBound() const {
  if (FType != varArray) throw EVariantError("Variant is not an array");
  return static_cast<int>(FArr->size()) - 1;
}

const Variant &Variant::operator[](int i) const {
  if (FType != varArray) throw EVariantError("Variant is not an array");
  if (i < 0 || i >= static_cast<int>(FArr->size()))
    throw EVariantArrayBoundsError("Variant or safe array index out of bounds");
  return (*FArr)[static_cast<size_t>(i)];
}

Variant &Variant::operator[](int i) {
  if (FType != varArray) throw EVariantError("Variant is not an array");
  if (i < 0 || i >= static_cast<int>(FArr->size()))
    throw EVariantArrayBoundsError("Variant or safe array index out of bounds");
  // Copies share their elements until one of them writes.
  if (FArr.use_count() > 1) FArr = std::make_shared<std::vector<Variant>>(*FArr);
  return (*FArr)[static_cast<size_t>(i)];
}

const std::vector<Variant> &Variant::Elements() const {
  static const std::vector<Variant> none;
  return FType == varArray ? *FArr : none;
}

bool Variant::operator==(const Variant &o) const {
  if (FType == varNull || o.FType == varNull) return FType == o.FType;
  if (FType == varArray || o.FType == varArray) {
    if (FType != o.FType || FArr->size() != o.FArr->size()) return false;
    for (size_t i = 0; i < FArr->size(); ++i)
      if (!((*FArr)[i] == (*o.FArr)[i])) return false;
    return true;
  }
  try {
    return Compare(o) == 0;
  } catch (const EVariantError &) {
    // A text that is no number never equals a number.
    return false;
  }
}

int Variant::Compare(const Variant &o) const {
  auto rank = [](TVarType t) { return t == varNull ? 0 : t == varEmpty ? 1 : 2; };
  int ra = rank(FType), rb = rank(o.FType);
  if (ra < 2 || rb < 2) {
    // Empty against a value compares as 0 or "", as the platform treats Unassigned.
    if (ra == 1 && rb == 2) return Variant(o.IsString() ? Variant(std::string()) : Variant(0)).Compare(o);
    if (ra == 2 && rb == 1) return Compare(IsString() ? Variant(std::string()) : Variant(0));
    return ra < rb ? -1 : ra > rb ? 1 : 0;
  }
  if (FType == varArray || o.FType == varArray) CastError(FType == varArray ? FType : o.FType, varDouble);
  if (IsString() && o.IsString()) {
    int c = AnsiCompareStr(*FStr, *o.FStr);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if ((IsIntType(FType) || FType == varBoolean) && (IsIntType(o.FType) || o.FType == varBoolean)) {
    int64_t a = AsInt64(), b = o.AsInt64();
    return a < b ? -1 : a > b ? 1 : 0;
  }
  if (FType == varCurrency && o.FType == varCurrency) return FInt < o.FInt ? -1 : FInt > o.FInt ? 1 : 0;
  double a, b;
  try {
    a = AsFloat();
    b = o.AsFloat();
  } catch (const EVariantTypeCastError &) {
    // A text that is no number against a number: order them as texts, so a sort never fails.
    int c = AnsiCompareStr(AsString(), o.AsString());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return a < b ? -1 : a > b ? 1 : 0;
}

std::string VarToStr(const Variant &v) { return v.IsNull() ? std::string() : v.AsString(); }

std::string VarToStrDef(const Variant &v, const std::string &def) { return v.IsNull() ? def : v.AsString(); }

Variant VarArrayOf(std::vector<Variant> values) { return Variant(std::move(values)); }

int VarArrayHighBound(const Variant &v, int dim) {
  if (dim != 1) throw EVariantError("Invalid argument");
  return v.ArrayHighBound();
}

int VarArrayLowBound(const Variant &v, int dim) {
  if (dim != 1 || !v.IsArray()) throw EVariantError(v.IsArray() ? "Invalid argument" : "Variant is not an array");
  return 0;
}

Variant VarAsType(const Variant &v, TVarType t) {
  if (v.VarType() == t) return v;
  switch (t) {
  case varEmpty: return Variant();
  case varNull: return Variant::Null();
  case varSmallint: {
    int i = v.AsInteger();
    if (i < -32768 || i > 32767) throw EVariantOverflowError("Overflow while converting variant of type (" +
                                                             std::string(Variant::TypeName(v.VarType())) +
                                                             ") into type (Smallint)");
    return Variant(static_cast<short>(i));
  }
  case varInteger:
  case varShortInt:
  case varByte:
  case varWord: return Variant(v.AsInteger());
  case varLongWord:
  case varInt64: return Variant(static_cast<long long>(v.AsInt64()));
  case varSingle:
  case varDouble: return Variant(v.AsFloat());
  case varCurrency: return Variant(v.AsCurrency());
  case varDate: return Variant::FromDate(v.AsDateTime());
  case varBoolean: return Variant(v.AsBoolean());
  case varString:
  case varUString: return Variant(v.AsString());
  default: CastError(v.VarType(), t);
  }
}

Variant VarToDateTimeVariant(TDateTime d) { return Variant::FromDate(d); }

TDateTime VarToDateTime(const Variant &v) { return v.AsDateTime(); }

namespace {
TVarRec VarRecOf(const Variant &v) {
  switch (v.VarType()) {
  case varEmpty:
  case varNull: return TVarRec(std::string());
  case varInteger:
  case varSmallint:
  case varShortInt:
  case varByte:
  case varWord: return TVarRec(v.AsInteger());
  case varLongWord:
  case varInt64: return TVarRec(static_cast<long long>(v.AsInt64()));
  case varBoolean: return TVarRec(v.AsBoolean());
  case varCurrency: return TVarRec(v.AsCurrency());
  case varSingle:
  case varDouble:
  case varDate: return TVarRec(v.AsFloat());
  default: return TVarRec(v.AsString());
  }
}
} // namespace

TVarRec::TVarRec(const Variant &v) : TVarRec(VarRecOf(v)) {}
