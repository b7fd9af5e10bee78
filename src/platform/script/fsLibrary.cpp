// The standard library every script sees through the global unit: text, number and date routines,
// the base classes, string lists and the exception classes. Nothing here reaches files, processes
// or the network.

#include <cmath>
#include <random>

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/script/fsNodes.h"

namespace tl::script {

void fsShowMessage(const std::string &Text);
TfsScript *fsRunningScript();

namespace {

int Int32(const TfsValue &v) {
  int64_t i = v.AsInt();
  if (i < INT32_MIN || i > INT32_MAX) RunError("Range check error: " + IntToStr(i));
  return static_cast<int>(i);
}

TfsValue Str(std::string s) { return TfsValue::Str(std::move(s)); }

// Dates the calendar routines can take (years 1 to 9999 and a little around).
double DateArg(const TfsValue &v) {
  double d = v.AsFloat();
  if (!std::isfinite(d) || d < -700000 || d > 3000000) RunError("Invalid date: " + v.AsString());
  return d;
}

// Widths and precisions in a format stay within what a text can sensibly hold.
std::string CheckedFormat(const std::string &fmt) {
  int64_t n = 0;
  for (char c : fmt) {
    if (c >= '0' && c <= '9') {
      n = n * 10 + (c - '0');
      if (n > 4096) RunError("Format '" + fmt + "' invalid or incompatible with argument");
    } else
      n = 0;
  }
  return fmt;
}

std::vector<TVarRec> FormatArgs(const TfsValue &v) {
  std::vector<TVarRec> r;
  if (v.Kind != TfsKind::Arr) {
    if (v.Kind != TfsKind::Empty) r.emplace_back(v.AsString());
    return r;
  }
  for (const TfsValue &e : *v.A) switch (e.Kind) {
    case TfsKind::Int: r.emplace_back(static_cast<long long>(e.I)); break;
    case TfsKind::Float: r.emplace_back(e.F); break;
    case TfsKind::Bool: r.emplace_back(e.I != 0); break;
    case TfsKind::Str: r.emplace_back(e.S); break;
    default: r.emplace_back(e.AsString()); break;
    }
  return r;
}

void StandardFunctions(TfsScript &U) {
  // text
  U.AddFunction("function IntToStr(i: Integer): String", [](TfsArgs &a) { return Str(IntToStr(a[0].AsInt())); });
  U.AddFunction("function StrToInt(s: String): Integer", [](TfsArgs &a) {
    int64_t v;
    if (!TryStrToInt64(a[0].AsString(), v)) throw EConvertError("'" + a[0].AsString() + "' is not a valid integer value");
    return TfsValue::Int(v);
  });
  U.AddFunction("function StrToIntDef(s: String; Default: Integer): Integer",
                [](TfsArgs &a) { return TfsValue::Int(StrToInt64Def(a[0].AsString(), a[1].AsInt())); });
  U.AddFunction("function FloatToStr(e: Extended): String", [](TfsArgs &a) { return Str(FloatToStr(a[0].AsFloat())); });
  U.AddFunction("function StrToFloat(s: String): Extended",
                [](TfsArgs &a) { return TfsValue::Float(StrToFloat(a[0].AsString())); });
  U.AddFunction("function StrToFloatDef(s: String; Default: Extended): Extended",
                [](TfsArgs &a) { return TfsValue::Float(StrToFloatDef(a[0].AsString(), a[1].AsFloat())); });
  U.AddFunction("function FormatFloat(Format: String; Value: Extended): String",
                [](TfsArgs &a) { return Str(FormatFloat(CheckedFormat(a[0].AsString()), a[1].AsFloat())); });
  U.AddFunction("function Format(Fmt: String; Args: array of const): String",
                [](TfsArgs &a) { return Str(Format(CheckedFormat(a[0].AsString()), FormatArgs(a[1]))); });
  U.AddFunction("function IntToHex(Value: Integer; Digits: Integer): String",
                [](TfsArgs &a) { return Str(IntToHex(a[0].AsInt(), Int32(a[1]) > 32 ? 32 : Int32(a[1]))); });
  U.AddFunction("function BoolToStr(B: Boolean): String", [](TfsArgs &a) { return Str(a[0].AsBool() ? "True" : "False"); });
  U.AddFunction("function Copy(S: String; Index, Count: Integer): String", [](TfsArgs &a) {
    int64_t i = a[1].AsInt(), n = a[2].AsInt();
    const std::string s = a[0].AsString();
    if (i < 1) i = 1;
    if (n <= 0 || i > static_cast<int64_t>(s.size())) return Str("");
    return Str(s.substr(static_cast<size_t>(i - 1), static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(s.size())))));
  });
  U.AddFunction("function Pos(SubStr, S: String): Integer",
                [](TfsArgs &a) { return TfsValue::Int(Pos(a[0].AsString(), a[1].AsString())); });
  U.AddFunction("procedure Delete(var S: String; Index, Count: Integer)", [](TfsArgs &a) {
    std::string s = a[0].AsString();
    int64_t i = a[1].AsInt(), n = a[2].AsInt();
    if (i >= 1 && i <= static_cast<int64_t>(s.size()) && n > 0)
      s.erase(static_cast<size_t>(i - 1), static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(s.size()))));
    a[0] = Str(std::move(s));
    return TfsValue();
  });
  U.AddFunction("procedure Insert(Source: String; var S: String; Index: Integer)", [](TfsArgs &a) {
    std::string s = a[1].AsString(), src = a[0].AsString();
    if (s.size() + src.size() > kMaxString) RunError("Out of memory: string too long");
    int64_t i = a[2].AsInt();
    if (i < 1) i = 1;
    if (i > static_cast<int64_t>(s.size()) + 1) i = static_cast<int64_t>(s.size()) + 1;
    s.insert(static_cast<size_t>(i - 1), src);
    a[1] = Str(std::move(s));
    return TfsValue();
  });
  U.AddFunction("function UpperCase(S: String): String", [](TfsArgs &a) { return Str(UpperCase(a[0].AsString())); });
  U.AddFunction("function LowerCase(S: String): String", [](TfsArgs &a) { return Str(LowerCase(a[0].AsString())); });
  U.AddFunction("function AnsiUpperCase(S: String): String", [](TfsArgs &a) { return Str(AnsiUpperCase(a[0].AsString())); });
  U.AddFunction("function AnsiLowerCase(S: String): String", [](TfsArgs &a) { return Str(AnsiLowerCase(a[0].AsString())); });
  U.AddFunction("function Trim(S: String): String", [](TfsArgs &a) { return Str(Trim(a[0].AsString())); });
  U.AddFunction("function TrimLeft(S: String): String", [](TfsArgs &a) { return Str(TrimLeft(a[0].AsString())); });
  U.AddFunction("function TrimRight(S: String): String", [](TfsArgs &a) { return Str(TrimRight(a[0].AsString())); });
  U.AddFunction("function StringOfChar(Ch: Char; Count: Integer): String", [](TfsArgs &a) {
    std::string c = a[0].AsString();
    int64_t n = a[1].AsInt();
    if (n <= 0 || c.empty()) return Str("");
    if (static_cast<size_t>(n) > kMaxString) RunError("Out of memory: string too long");
    return Str(std::string(static_cast<size_t>(n), c[0]));
  });
  U.AddFunction("function QuotedStr(S: String): String", [](TfsArgs &a) { return Str(QuotedStr(a[0].AsString())); });
  U.AddFunction("function CompareText(S1, S2: String): Integer",
                [](TfsArgs &a) { return TfsValue::Int(CompareText(a[0].AsString(), a[1].AsString())); });
  U.AddFunction("function CompareStr(S1, S2: String): Integer",
                [](TfsArgs &a) { return TfsValue::Int(CompareStr(a[0].AsString(), a[1].AsString())); });
  U.AddFunction("function SameText(S1, S2: String): Boolean",
                [](TfsArgs &a) { return TfsValue::Bool(SameText(a[0].AsString(), a[1].AsString())); });

  // numbers
  U.AddFunction("function Round(e: Extended): Integer", [](TfsArgs &a) {
    double d = a[0].AsFloat();
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) RunError("Invalid floating point operation");
    return TfsValue::Int(static_cast<int64_t>(std::nearbyint(d)));
  });
  U.AddFunction("function Trunc(e: Extended): Integer", [](TfsArgs &a) {
    double d = a[0].AsFloat();
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) RunError("Invalid floating point operation");
    return TfsValue::Int(static_cast<int64_t>(std::trunc(d)));
  });
  U.AddFunction("function Int(e: Extended): Extended", [](TfsArgs &a) { return TfsValue::Float(std::trunc(a[0].AsFloat())); });
  U.AddFunction("function Frac(X: Extended): Extended", [](TfsArgs &a) {
    double d = a[0].AsFloat();
    return TfsValue::Float(d - std::trunc(d));
  });
  U.AddFunction("function Abs(e: Variant): Variant", [](TfsArgs &a) {
    if (a[0].Kind == TfsKind::Int) {
      if (a[0].I == INT64_MIN) RunError("Integer overflow");
      return TfsValue::Int(a[0].I < 0 ? -a[0].I : a[0].I);
    }
    return TfsValue::Float(std::fabs(a[0].AsFloat()));
  });
  U.AddFunction("function Sqrt(e: Extended): Extended", [](TfsArgs &a) {
    double d = a[0].AsFloat();
    if (d < 0) RunError("Invalid floating point operation");
    return TfsValue::Float(std::sqrt(d));
  });
  U.AddFunction("function Sqr(e: Extended): Extended", [](TfsArgs &a) {
    double d = a[0].AsFloat();
    return TfsValue::Float(d * d);
  });
  U.AddFunction("function Power(Base, Exponent: Extended): Extended",
                [](TfsArgs &a) { return TfsValue::Float(std::pow(a[0].AsFloat(), a[1].AsFloat())); });
  U.AddFunction("function Odd(X: Integer): Boolean", [](TfsArgs &a) { return TfsValue::Bool((a[0].AsInt() & 1) != 0); });
  U.AddFunction("function Min(A, B: Variant): Variant", [](TfsArgs &a) { return CompareValues(a[0], a[1]) <= 0 ? a[0] : a[1]; });
  U.AddFunction("function Max(A, B: Variant): Variant", [](TfsArgs &a) { return CompareValues(a[0], a[1]) >= 0 ? a[0] : a[1]; });
  U.AddFunction("function Random(Range: Integer = 0): Variant", [](TfsArgs &a) {
    static std::mt19937_64 gen{std::random_device{}()};
    int64_t r = a[0].AsInt();
    if (r > 0) return TfsValue::Int(static_cast<int64_t>(gen() % static_cast<uint64_t>(r)));
    return TfsValue::Float(std::uniform_real_distribution<double>(0, 1)(gen));
  });

  // dates (TDateTime: days since 30-12-1899)
  U.AddFunction("function Now: TDateTime", [](TfsArgs &) { return TfsValue::Float(Now()); });
  U.AddFunction("function Date: TDateTime", [](TfsArgs &) { return TfsValue::Float(Date()); });
  U.AddFunction("function Time: TDateTime", [](TfsArgs &) { return TfsValue::Float(Time()); });
  U.AddFunction("function FormatDateTime(Fmt: String; DateTime: TDateTime): String",
                [](TfsArgs &a) { return Str(FormatDateTime(a[0].AsString(), DateArg(a[1]))); });
  U.AddFunction("function DateToStr(e: TDateTime): String", [](TfsArgs &a) { return Str(DateToStr(DateArg(a[0]))); });
  U.AddFunction("function TimeToStr(e: TDateTime): String", [](TfsArgs &a) { return Str(TimeToStr(DateArg(a[0]))); });
  U.AddFunction("function DateTimeToStr(e: TDateTime): String",
                [](TfsArgs &a) { return Str(DateTimeToStr(DateArg(a[0]))); });
  U.AddFunction("function StrToDate(s: String): TDateTime", [](TfsArgs &a) { return TfsValue::Float(StrToDate(a[0].AsString())); });
  U.AddFunction("function EncodeDate(Year, Month, Day: Word): TDateTime",
                [](TfsArgs &a) { return TfsValue::Float(EncodeDate(Int32(a[0]), Int32(a[1]), Int32(a[2]))); });
  U.AddFunction("function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime", [](TfsArgs &a) {
    return TfsValue::Float(EncodeTime(Int32(a[0]), Int32(a[1]), Int32(a[2]), Int32(a[3])));
  });
  U.AddFunction("procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)", [](TfsArgs &a) {
    double d = DateArg(a[0]);
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    a[1] = TfsValue::Int(y);
    a[2] = TfsValue::Int(m);
    a[3] = TfsValue::Int(dd);
    return TfsValue();
  });
  U.AddFunction("procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)", [](TfsArgs &a) {
    double d = DateArg(a[0]);
    int h, m, s, ms;
    DecodeTime(d, h, m, s, ms);
    a[1] = TfsValue::Int(h);
    a[2] = TfsValue::Int(m);
    a[3] = TfsValue::Int(s);
    a[4] = TfsValue::Int(ms);
    return TfsValue();
  });
  U.AddFunction("function DayOfWeek(Date: TDateTime): Integer", [](TfsArgs &a) {
    double d = DateArg(a[0]);
    return TfsValue::Int(DayOfWeek(d));
  });
  U.AddFunction("function IncMonth(Date: TDateTime; NumberOfMonths: Integer = 1): TDateTime", [](TfsArgs &a) {
    double d = DateArg(a[0]);
    int64_t n = a[1].AsInt();
    if (n < -100000 || n > 100000) RunError("Invalid date");
    return TfsValue::Float(IncMonth(d, static_cast<int>(n)));
  });

  // variants
  U.AddFunction("function VarToStr(V: Variant): String", [](TfsArgs &a) {
    if (a[0].Kind == TfsKind::Arr || a[0].Kind == TfsKind::Rec) return Str(a[0].DisplayText());
    return Str(a[0].AsString());
  });
  U.AddFunction("function VarIsNull(V: Variant): Boolean", [](TfsArgs &a) { return TfsValue::Bool(a[0].IsNull()); });
  U.AddFunction("function VarIsEmpty(V: Variant): Boolean", [](TfsArgs &a) { return TfsValue::Bool(a[0].IsEmpty()); });
  U.AddFunction("function VarArrayOf(Values: array of Variant): Variant", [](TfsArgs &a) {
    TfsValue v = a[0].Kind == TfsKind::Arr ? a[0] : TfsValue::Array({a[0]});
    v.Dynamic = true;
    return v;
  });
  U.AddConst("Null", "Variant", TfsValue::Null());
  U.AddConst("Unassigned", "Variant", TfsValue());
  U.AddConst("MaxInt", "Integer", TfsValue::Int(INT32_MAX));

  U.AddFunction("procedure ShowMessage(Msg: String)", [](TfsArgs &a) {
    fsShowMessage(a[0].AsString());
    return TfsValue();
  });
}

TStrings *Strings(TObject *o) {
  auto *s = dynamic_cast<TStrings *>(o);
  if (!s) RunError("Invalid class typecast");
  return s;
}

int ListIndex(TStrings *s, const TfsValue &v) {
  int64_t i = v.AsInt();
  if (i < 0 || i >= s->Count()) RunError("List index out of bounds (" + IntToStr(i) + ")");
  return static_cast<int>(i);
}

void StandardClasses(TfsScript &U) {
  TfsClass *obj = U.AddClass("TObject", "", TObject::StaticClass());
  obj->AddConstructor("constructor Create", [](TObject *, const TfsClass *c, const std::string &, TfsArgs &) {
    if (!c->Meta() || !c->Meta()->IsCreatable()) RunError("Cannot create an instance of " + c->Name());
    return TfsValue::Obj(c->Meta()->Create(nullptr));
  });
  obj->AddMethod("procedure Free", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &) {
    if (!o) return TfsValue();
    TfsScript *s = fsRunningScript();
    if (!s || !s->FreeCreated(o)) RunError("Cannot free an object the script did not create");
    return TfsValue();
  });
  obj->AddMethod("function ClassName: String", [](TObject *o, const TfsClass *c, const std::string &, TfsArgs &) {
    return Str(o ? o->ClassName() : c->Name());
  });
  U.AddClass("TPersistent", "TObject", TPersistent::StaticClass());
  TfsClass *comp = U.AddClass("TComponent", "TPersistent", TComponent::StaticClass());
  comp->AddConstructor("constructor Create(AOwner: TComponent)",
                       [](TObject *, const TfsClass *c, const std::string &, TfsArgs &a) {
                         if (!c->Meta() || !c->Meta()->IsCreatable()) RunError("Cannot create an instance of " + c->Name());
                         return TfsValue::Obj(c->Meta()->Create(dynamic_cast<TComponent *>(a[0].AsObject())));
                       });
  comp->AddMethod("function FindComponent(AName: String): TComponent",
                  [](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) {
                    return TfsValue::Obj(static_cast<TComponent *>(o)->FindComponent(a[0].AsString()));
                  });
  comp->AddProperty("ComponentCount", "Integer", [](TObject *o, const TfsClass *, const std::string &) {
    return TfsValue::Int(static_cast<TComponent *>(o)->ComponentCount());
  });
  comp->AddProperty("Owner", "TComponent", [](TObject *o, const TfsClass *, const std::string &) {
    return TfsValue::Obj(static_cast<TComponent *>(o)->Owner());
  });
  comp->AddIndexProperty(
      "Components", "Integer", "TComponent", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) {
        auto *c = static_cast<TComponent *>(o);
        int64_t i = a[0].AsInt();
        if (i < 0 || i >= c->ComponentCount()) RunError("List index out of bounds (" + IntToStr(i) + ")");
        return TfsValue::Obj(c->Components(static_cast<int>(i)));
      });

  TfsClass *strs = U.AddClass("TStrings", "TPersistent", TStrings::StaticClass());
  strs->AddMethod("function Add(S: String): Integer", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) {
    return TfsValue::Int(Strings(o)->Add(a[0].AsString()));
  });
  strs->AddMethod("procedure Delete(Index: Integer)", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) {
    TStrings *s = Strings(o);
    s->Delete(ListIndex(s, a[0]));
    return TfsValue();
  });
  strs->AddMethod("procedure Clear", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &) {
    Strings(o)->Clear();
    return TfsValue();
  });
  strs->AddMethod("function IndexOf(S: String): Integer", [](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) {
    return TfsValue::Int(Strings(o)->IndexOf(a[0].AsString()));
  });
  strs->AddProperty("Count", "Integer", [](TObject *o, const TfsClass *, const std::string &) {
    return TfsValue::Int(Strings(o)->Count());
  });
  strs->AddProperty(
      "Text", "String", [](TObject *o, const TfsClass *, const std::string &) { return Str(Strings(o)->Text()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { Strings(o)->SetText(v.AsString()); });
  strs->AddProperty(
      "CommaText", "String", [](TObject *o, const TfsClass *, const std::string &) { return Str(Strings(o)->CommaText()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) { Strings(o)->SetCommaText(v.AsString()); });
  strs->AddIndexProperty(
      "Strings", "Integer", "String",
      [](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) {
        TStrings *s = Strings(o);
        return Str(s->Get(ListIndex(s, a[0])));
      },
      [](TObject *o, const TfsClass *, const std::string &, TfsArgs &a) {
        TStrings *s = Strings(o);
        s->Put(ListIndex(s, a[0]), a[1].AsString());
        return TfsValue();
      },
      true);
  TfsClass *sl = U.AddClass("TStringList", "TStrings", TStringList::StaticClass());
  sl->AddConstructor("constructor Create", [](TObject *, const TfsClass *, const std::string &, TfsArgs &) {
    return TfsValue::Obj(new TStringList());
  });
  sl->AddProperty(
      "Sorted", "Boolean",
      [](TObject *o, const TfsClass *, const std::string &) { return TfsValue::Bool(static_cast<TStringList *>(o)->Sorted()); },
      [](TObject *o, const TfsClass *, const std::string &, const TfsValue &v) {
        static_cast<TStringList *>(o)->SetSorted(v.AsBool());
      });

  // Exceptions: Create makes the record that raise takes and "on E: Exception do" hands over.
  auto exc = [&](const char *name, const char *parent) {
    TfsClass *c = U.AddClass(name, parent, nullptr);
    c->AddConstructor("constructor Create(Msg: String)", [](TObject *, const TfsClass *cls, const std::string &, TfsArgs &a) {
      TfsValue rec;
      rec.Kind = TfsKind::Rec;
      rec.R = ExceptionRecordType();
      rec.A = std::make_shared<TfsArray>(TfsArray{Str(a[0].AsString()), Str(cls->Name())});
      return rec;
    });
  };
  exc("Exception", "TObject");
  exc("EAbort", "Exception");
  exc("EConvertError", "Exception");
  exc("EVariantError", "Exception");
  exc("EDatabaseError", "Exception");
  exc("EMathError", "Exception");
  exc("EZeroDivide", "EMathError");
  exc("EIntError", "Exception");
  exc("EDivByZero", "EIntError");
}

} // namespace

void RegisterStandardLibrary(TfsScript &Unit) {
  StandardFunctions(Unit);
  StandardClasses(Unit);
}

} // namespace tl::script
