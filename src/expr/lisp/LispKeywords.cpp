// The general keywords and the field-definition keywords of the Lisp interpreter. Keywords never
// raise on bad arguments: they report a Dutch text through the status window and return a
// fallback value.

#include <cmath>

#include "core/objects/AlgText.h"
#include "expr/lisp/LispInterpeter.h"
#include "expr/lisp/LispKeywordKit.h"
#include "platform/rtl/SysUtils.h"

namespace LispInterpeter {

using namespace kit;

namespace {

// ---------------------------------------------------------------- arithmetic

TL_LISP_KEYWORD(L_Plus)
TL_LISP_KEYWORD(L_Min)
TL_LISP_KEYWORD(L_Maal)
TL_LISP_KEYWORD(L_Deel)
TL_LISP_KEYWORD(L_Div)
TL_LISP_KEYWORD(L_Mod)
TL_LISP_KEYWORD(L_Trunc)
TL_LISP_KEYWORD(L_SQR)
TL_LISP_KEYWORD(L_SQRT)
TL_LISP_KEYWORD(L_Neg)

class L_ABS : public TKeyWord {
public:
  using TKeyWord::TKeyWord;
  TParam *Execute(TLispArgs &Args, TScopes &Scopes) override;
  void ParamDefinition(std::string &Text) const override { Text = "p1 = getal"; }
  void OutputDescription(std::string &Text) const override { Text = "absolute waarde p1"; }
  void Explanation(std::string &Text) const override { Text.clear(); }
};

TParam *L_Plus::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  double sum = 0;
  try {
    for (int position = 1; Args.Count() > 0; ++position) {
      TArg p = PopResolved(Args, Scopes);
      if (IsNumber(p.get()))
        sum += p->Number();
      else
        ReportLispError("Optellen : geen real" + IntToStr(position) + " " + KindOf(p.get()));
    }
  } catch (const std::exception &) {
    WriteStatusLine("Plus exception");
    return Number(1);
  }
  return Number(sum);
}

TParam *L_Min::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  double result = 0;
  try {
    TArg first = PopResolved(Args, Scopes);
    if (IsNumber(first.get()))
      result = first->Number();
    else
      ReportLispError("Aftrekken : geen real" + KindOf(first.get()));
    for (int position = 1; Args.Count() > 0; ++position) {
      TArg p = PopResolved(Args, Scopes);
      if (IsNumber(p.get()))
        result -= p->Number();
      else
        ReportLispError("Aftrekken : geen real ,paramnum " + IntToStr(position) + " " + KindOf(p.get()));
    }
  } catch (const std::exception &) {
    WriteStatusLine("Minus exception");
    return Number(1);
  }
  return Number(result);
}

TParam *L_Maal::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  double product = 1;
  try {
    for (int position = 1; Args.Count() > 0; ++position) {
      TArg p = PopResolved(Args, Scopes);
      if (IsNumber(p.get()))
        product *= p->Number();
      else
        ReportLispError("Vermenigvuldigen : geen real ,paramnum " + IntToStr(position) + " " + KindOf(p.get()));
    }
  } catch (const std::exception &) {
    WriteStatusLine("Exception *");
  }
  return Number(product);
}

TParam *L_Deel::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  double result = 0;
  bool haveDividend = false;
  try {
    while (Args.Count() > 0) {
      TArg p = PopResolved(Args, Scopes);
      if (!haveDividend) {
        if (IsNumber(p.get())) {
          result = p->Number();
          haveDividend = true;
        }
        continue;
      }
      if (!IsNumber(p.get()))
        ReportLispError("Delen door : geen real ");
      else if (p->Number() == 0)
        ReportLispError("Delen door : is nul ");
      else
        result /= p->Number();
    }
  } catch (const std::exception &) {
    WriteStatusLine("Divide exception");
    throw;
  }
  return Number(result);
}

TParam *L_Div::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 2) return Number(0);
  try {
    TArg a = PopResolved(Args, Scopes);
    TArg b = PopResolved(Args, Scopes);
    if (!IsNumber(a.get()) || !IsNumber(b.get())) {
      ReportLispError("Divide : geen real");
      return Number(0);
    }
    if (b->Number() == 0) {
      ReportLispError("Delen door : is nul ");
      return Number(0);
    }
    return Number(std::trunc(a->Number() / b->Number()));
  } catch (const std::exception &) {
    WriteStatusLine("Div exception");
    return Number(1);
  }
}

TParam *L_Mod::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 2) return Number(0);
  try {
    TArg a = PopResolved(Args, Scopes);
    TArg b = PopResolved(Args, Scopes);
    if (!IsNumber(a.get()) || !IsNumber(b.get())) {
      ReportLispError("Modu : geen real");
      return Number(0);
    }
    if (b->Number() == 0) throw EZeroDivide("Floating point division by zero");
    const double q = a->Number() / b->Number();
    return Number(q - std::trunc(q));
  } catch (const std::exception &) {
    WriteStatusLine("Mod exception");
    return Number(1);
  }
}

TParam *L_Trunc::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return Number(0);
  try {
    TArg a = PopResolved(Args, Scopes);
    if (!IsNumber(a.get())) {
      ReportLispError("Trunc : geen real" + KindOf(a.get()));
      return Number(0);
    }
    if (!std::isfinite(a->Number()) || std::fabs(a->Number()) >= 9.2e18) throw EOverflow("Trunc overflow");
    return Number(std::trunc(a->Number()));
  } catch (const std::exception &) {
    WriteStatusLine("Trunc exception");
    return Number(1);
  }
}

TParam *L_SQR::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return Number(0);
  TArg a = PopResolved(Args, Scopes);
  if (!IsNumber(a.get())) {
    ReportLispError("SQR : geen real" + KindOf(a.get()));
    return Number(0);
  }
  return Number(a->Number() * a->Number());
}

TParam *L_SQRT::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return Number(0);
  TArg a = PopResolved(Args, Scopes);
  if (!IsNumber(a.get())) {
    ReportLispError("SQRT : geen real" + KindOf(a.get()));
    return Number(0);
  }
  if (a->Number() < 0) {
    ReportLispError("SQRT : < als 0");
    return Number(0);
  }
  return Number(std::sqrt(a->Number()));
}

TParam *L_ABS::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return Number(0);
  try {
    TArg a = PopResolved(Args, Scopes);
    if (!IsNumber(a.get())) {
      ReportLispError("Absolute waarde : geen real" + KindOf(a.get()));
      return Number(0);
    }
    return Number(std::fabs(a->Number()));
  } catch (const std::exception &) {
    return Number(1);
  }
}

TParam *L_Neg::Execute(TLispArgs &, TScopes &) { return nullptr; }

// ---------------------------------------------------------------- logic and comparison

TL_LISP_KEYWORD(L_AND)
TL_LISP_KEYWORD(L_Or)
TL_LISP_KEYWORD(L_NOT)
TL_LISP_KEYWORD(L_IS)
TL_LISP_KEYWORD(L_ISNIET)
TL_LISP_KEYWORD(L_TypeOf)
TL_LISP_KEYWORD(L_COND)

TParam *L_AND::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  bool result = true;
  while (Args.Count() > 0) {
    TArg p = Pop(Args);
    if (IsBoolean(p.get()))
      result = result && p->Bool();
    else
      ReportLispError("AND : geen boolean" + KindOf(p.get()));
  }
  return Boolean(result);
}

TParam *L_Or::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  bool result = false;
  while (Args.Count() > 0) {
    TArg p = Pop(Args);
    if (IsBoolean(p.get()))
      result = result || p->Bool();
    else
      ReportLispError("Or : geen boolean" + KindOf(p.get()));
  }
  return Boolean(result);
}

TParam *L_NOT::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) {
    ReportLispError("NOT: TO MANY PARAMETERS");
    return Boolean(false);
  }
  TArg p = Pop(Args);
  if (!IsBoolean(p.get())) {
    ReportLispError("NOT: geen boolean" + KindOf(p.get()));
    return Boolean(false);
  }
  return Boolean(!p->Bool());
}

// Equal values of one kind: strings character for character, numbers exactly, booleans.
bool SameValue(const TParam &a, const TParam &b) {
  if (IsStringKind(a.Kind())) return a.Str() == b.Str();
  if (a.Kind() == lkNumber) return a.Number() == b.Number();
  if (a.Kind() == lkBoolean) return a.Bool() == b.Bool();
  return false;
}

TParam *L_IS::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 2) return Boolean(false);
  TArg a = Pop(Args), b = Pop(Args);
  if (a->Kind() != b->Kind()) {
    ReportLispError("= : niet van hetzelfde type" + KindOf(a.get()) + " <->" + KindOf(b.get()));
    return Boolean(false);
  }
  return Boolean(SameValue(*a, *b));
}

TParam *L_ISNIET::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 2) return Boolean(false);
  TArg a = Pop(Args), b = Pop(Args);
  if (a->Kind() != b->Kind()) return Boolean(true);
  if (IsStringKind(a->Kind()) || a->Kind() == lkNumber || a->Kind() == lkBoolean) return Boolean(!SameValue(*a, *b));
  return Boolean(false);
}

// The order comparisons: Test gets -1, 0 or 1 for strings and numbers.
class TCompareKeyword : public TKeyWord {
public:
  TCompareKeyword(const std::string &Name, int Kind, std::function<bool(int)> Test)
      : TKeyWord(Name, Kind), FTest(std::move(Test)) {}
  TParam *Execute(TLispArgs &Args, TScopes &Scopes) override {
    Trace(*this, Args, Scopes);
    if (Args.Count() != 2) return Boolean(false);
    TArg a = Pop(Args), b = Pop(Args);
    if (a->Kind() != b->Kind()) {
      ReportLispError(Name + " : niet van hetzelfde type" + KindOf(a.get()) + " <->" + KindOf(b.get()));
      return Boolean(false);
    }
    int order = 0;
    if (IsStringKind(a->Kind())) {
      const int c = a->Str().compare(b->Str());
      order = c < 0 ? -1 : c > 0 ? 1 : 0;
    } else if (a->Kind() == lkNumber) {
      order = a->Number() < b->Number() ? -1 : a->Number() > b->Number() ? 1 : 0;
      if (std::isnan(a->Number()) || std::isnan(b->Number())) return Boolean(false);
    } else {
      return Boolean(false);
    }
    return Boolean(FTest(order));
  }

private:
  std::function<bool(int)> FTest;
};

class L_GRDAN : public TCompareKeyword {
public:
  L_GRDAN(const std::string &Name, int Kind) : TCompareKeyword(Name, Kind, [](int o) { return o > 0; }) {}
};
class L_KLDAN : public TCompareKeyword {
public:
  L_KLDAN(const std::string &Name, int Kind) : TCompareKeyword(Name, Kind, [](int o) { return o < 0; }) {}
};
class L_GRGLDAN : public TCompareKeyword {
public:
  L_GRGLDAN(const std::string &Name, int Kind) : TCompareKeyword(Name, Kind, [](int o) { return o >= 0; }) {}
};
class L_KLGLDAN : public TCompareKeyword {
public:
  L_KLGLDAN(const std::string &Name, int Kind) : TCompareKeyword(Name, Kind, [](int o) { return o <= 0; }) {}
};

TParam *L_TypeOf::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 2) return Boolean(false);
  TArg value = Pop(Args), code = Pop(Args);
  if (!IsNumber(code.get()) || !std::isfinite(code->Number()) || std::fabs(code->Number()) > 1e6)
    return Boolean(false);
  const long rounded = std::lround(code->Number());
  return Boolean(rounded == value->Kind());
}

TParam *L_COND::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return Boolean(false);
  TArg p = Pop(Args);
  SetVariable(Scopes, "COND", p->Kind(), p->Source());
  return Boolean(IsBoolean(p.get()) && p->Bool());
}

// ---------------------------------------------------------------- strings

TL_LISP_KEYWORD(L_STRCAT)
TL_LISP_KEYWORD(L_STRCOPY)
TL_LISP_KEYWORD(L_STRDEL)
TL_LISP_KEYWORD(L_TRIMLEFT)
TL_LISP_KEYWORD(L_TRIMRIGHT)
TL_LISP_KEYWORD(L_WILD)
TL_LISP_KEYWORD(L_ATOF)
TL_LISP_KEYWORD(L_FTOA)
TL_LISP_KEYWORD(L_READLN)

// Widths and counts above this are refused as bad input rather than filling the memory.
constexpr double kMaxTextLength = 1e6;

TParam *L_STRCAT::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() == 0) return Void();
  std::string text;
  int16_t kind = lkString;
  while (Args.Count() > 0) {
    TArg p = Pop(Args);
    const bool last = Args.Count() == 0;
    if (IsString(p.get())) {
      text += p->Str();
      if (last) kind = p->Kind();
    } else if (IsNumber(p.get())) {
      ReportLispError("Strcat : Real detected");
    }
  }
  return String(text, kind);
}

// The 1-based character position and count of a rounded number, within the text's reach.
size_t RoundedCount(double v) {
  if (!(v > 0)) return 0;
  if (v > kMaxTextLength) return static_cast<size_t>(kMaxTextLength);
  return static_cast<size_t>(std::llround(v));
}

TParam *L_STRCOPY::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 3) return String("");
  TArg text = Pop(Args), index = Pop(Args), count = Pop(Args);
  if (!IsString(text.get()) || !IsNumber(index.get()) || !IsNumber(count.get())) return text.release();
  const std::string &s = text->Str();
  size_t from = RoundedCount(index->Number());
  if (from < 1) from = 1;
  if (from > s.size()) return String("");
  return String(s.substr(from - 1, RoundedCount(count->Number())));
}

TParam *L_STRDEL::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 3) return String("");
  TArg index = Pop(Args), count = Pop(Args), text = Pop(Args);
  if (!IsString(text.get()) || !IsNumber(index.get()) || !IsNumber(count.get())) return text.release();
  const std::string &s = text->Str();
  const size_t from = RoundedCount(index->Number()), n = RoundedCount(count->Number());
  if (s.size() < n + from - (from > 0 ? 1 : 0)) {
    WriteStatusLine("Kan gedeelte van string niet verwijderen -> string niet lang genoeg");
    const TLispState &st = LispState();
    if (st.FunctionStack)
      for (const auto &line : *st.FunctionStack) WriteStatusLine(line);
    if (st.ComponentStack)
      for (const auto &line : *st.ComponentStack) WriteStatusLine(line);
    return text.release();
  }
  if (from < 1 || from > s.size()) return text.release();
  std::string result = s;
  result.erase(from - 1, n);
  return String(result);
}

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

TParam *L_TRIMLEFT::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return Boolean(false);
  TArg p = Pop(Args);
  if (IsNumber(p.get())) {
    ReportLispError("Trimleft : Real detected");
    return nullptr;
  }
  if (!IsString(p.get())) return nullptr;
  const std::string &s = p->Str();
  size_t i = 0;
  while (i < s.size() && IsBlankOrControl(s[i])) ++i;
  return String(s.substr(i));
}

TParam *L_TRIMRIGHT::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return Boolean(false);
  TArg p = Pop(Args);
  if (IsNumber(p.get())) {
    ReportLispError("TrimRight : Real detected");
    return nullptr;
  }
  if (!IsString(p.get())) return nullptr;
  std::string s = p->Str();
  while (!s.empty() && IsBlankOrControl(s.back())) s.pop_back();
  return String(s);
}

// "LOL" and "LOR": the text cut to a width or padded with the fill character.
class TLineOutKeyword : public TKeyWord {
public:
  TLineOutKeyword(const std::string &Name, int Kind, bool Left) : TKeyWord(Name, Kind), FLeft(Left) {}
  TParam *Execute(TLispArgs &Args, TScopes &Scopes) override {
    Trace(*this, Args, Scopes);
    if (Args.Count() != 3) return Boolean(false);
    try {
      TArg text = PopResolved(Args, Scopes), width = PopResolved(Args, Scopes), fill = PopResolved(Args, Scopes);
      if (!IsString(text.get()) || !IsNumber(width.get()) || !IsString(fill.get()) ||
          !(std::fabs(width->Number()) <= kMaxTextLength)) {
        ReportLispError(FLeft ? "Line out left : verkeerde parameters" : "Lineout right : verkeerde parameters");
        return nullptr;
      }
      const int w = width->Number() == 0 ? 0 : static_cast<int>(std::lround(width->Number()));
      const char f = fill->Str().empty() ? ' ' : fill->Str()[0];
      return String(FLeft ? PadRight(text->Str(), w, f) : PadLeft(text->Str(), w, f));
    } catch (const std::exception &) {
      WriteStatusLine(FLeft ? "Lineoutleft" : "Lineoutright");
      return nullptr;
    }
  }

private:
  bool FLeft;
};

class L_LOL : public TLineOutKeyword {
public:
  L_LOL(const std::string &Name, int Kind) : TLineOutKeyword(Name, Kind, true) {}
};
class L_LOR : public TLineOutKeyword {
public:
  L_LOR(const std::string &Name, int Kind) : TLineOutKeyword(Name, Kind, false) {}
};

TParam *L_WILD::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 2) return String("");
  try {
    TArg mask = Pop(Args), text = Pop(Args);
    if (!IsString(mask.get()) || !IsString(text.get())) return String("");
    const std::string &m = mask->Str(), &t = text->Str();
    std::string result;
    for (size_t i = 0; i < std::min(m.size(), t.size()); ++i) result += m[i] == 'X' ? 'X' : t[i];
    return String(result);
  } catch (const std::exception &) {
    WriteStatusLine("Exception in mask");
    return nullptr;
  }
}

TParam *L_ATOF::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) {
    Args.Clear();
    return Boolean(false);
  }
  TArg p = Pop(Args);
  double d = 0;
  if (IsString(p.get()) && ReadDecimal(p->Str(), d)) return Number(d);
  return Boolean(false);
}

TParam *L_FTOA::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 3) {
    Args.Clear();
    return Boolean(false);
  }
  TArg value = Pop(Args), width = Pop(Args), decimals = Pop(Args);
  if (!IsNumber(value.get()) || !IsNumber(width.get()) || !IsNumber(decimals.get())) return Boolean(false);
  const double w = std::trunc(width->Number()), d = std::trunc(decimals->Number());
  if (!(w >= 0 && w <= 200 && d >= 0 && d <= 30)) return Boolean(false);
  return String(FixedText(value->Number(), static_cast<int>(w), static_cast<int>(d)));
}

TParam *L_READLN::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  return String(Host().ReadLine());
}

// ---------------------------------------------------------------- lists and variables

TL_LISP_KEYWORD(L_EXIST)
TL_LISP_KEYWORD(L_LIST)
TL_LISP_KEYWORD(L_NTH)
TL_LISP_KEYWORD(L_Length)
TL_LISP_KEYWORD(L_ASSOC)
TL_LISP_KEYWORD(L_VARLISTFIRST)
TL_LISP_KEYWORD(L_VARLISTLAST)
TL_LISP_KEYWORD(L_VARLISTNEXT)
TL_LISP_KEYWORD(L_VARLISTPREV)
TL_LISP_KEYWORD(L_EOFVARLIST)

// "SET" and "SETG": pairs of a name and a value.
class TSetKeyword : public TKeyWord {
public:
  TSetKeyword(const std::string &Name, int Kind, bool WhereDefined, const char *Prefix)
      : TKeyWord(Name, Kind), FWhereDefined(WhereDefined), FPrefix(Prefix) {}
  TParam *Execute(TLispArgs &Args, TScopes &Scopes) override {
    Trace(*this, Args, Scopes);
    if (Args.Count() % 2 != 0) {
      ReportLispError(std::string(FPrefix) + " : aantal parameters klopt niet");
      return nullptr;
    }
    TArg last;
    try {
      while (Args.Count() > 0) {
        TArg name = Pop(Args), value = Pop(Args);
        if (!IsString(name.get())) {
          ReportLispError(std::string(FPrefix) + " : variable naam is geen string");
          continue;
        }
        const std::string &n = name->Str();
        if ((n == "HVH" || n == "AANT") && IsNumber(value.get())) {
          TArg current(FindVariable(Scopes, n));
          if (IsNumber(current.get())) value->SetNumber(value->Number() * current->Number());
        }
        if (FWhereDefined)
          SetVariableWhereDefined(Scopes, n, value->Kind(), value->Source());
        else
          SetVariable(Scopes, n, value->Kind(), value->Source());
        last = std::move(value);
      }
    } catch (const std::exception &) {
      WriteStatusLine("Set exception");
      return nullptr;
    }
    return last.release();
  }

private:
  bool FWhereDefined;
  const char *FPrefix;
};

class L_SETQ : public TSetKeyword {
public:
  L_SETQ(const std::string &Name, int Kind) : TSetKeyword(Name, Kind, false, "SETQ") {}
};
class L_SETG : public TSetKeyword {
public:
  L_SETG(const std::string &Name, int Kind) : TSetKeyword(Name, Kind, true, "SETG") {}
};

TParam *L_EXIST::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) {
    ReportLispError("EXIST : aantal parameters klopt niet");
    return Boolean(false);
  }
  TParam *arg = PopArgument(Args, 0);
  TParam *found = ResolveOrNil(arg, Scopes);
  if (!found) {
    delete arg;
    return Boolean(false);
  }
  try {
    if (found->Kind() == lkDataSet || found->Kind() == lkVarList)
      found->DestroyKeepValue();
    else
      delete found;
  } catch (const std::exception &) {
    ReportLispError("EXIST : error destroying parameter");
    throw;
  }
  return Boolean(true);
}

TParam *L_LIST::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  auto list = std::make_shared<TLispList>();
  while (Args.Count() > 0) list->emplace_back(PopArgument(Args, 0));
  return new TParam(lkList, &list);
}

TParam *L_NTH::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 2) {
    ReportLispError("Nth : Wrong number of parameters");
    return Void();
  }
  TArg index = Pop(Args), list = Pop(Args);
  if (!IsNumber(index.get())) {
    ReportLispError("Nth : par 1 is geen nummer");
    return Void();
  }
  if (list->Kind() != lkList || !list->List()) {
    ReportLispError("Nth : par 2 is geen lijst");
    return Void();
  }
  const double n = std::trunc(index->Number());
  const TLispList &items = *list->List();
  if (!(n >= 0 && n < static_cast<double>(items.size())))
    throw EListError(Format("List index out of bounds (%d)", {std::isfinite(n) && std::fabs(n) < 2e9 ? int(n) : -1}));
  return items[static_cast<size_t>(n)]->Copy();
}

TParam *L_Length::Execute(TLispArgs &Args, TScopes &) {
  if (Args.Count() != 1) {
    ReportLispError("\nLength : wrong number of parameters");
    return Void();
  }
  TArg list = Pop(Args);
  if (list->Kind() != lkList || !list->List()) {
    ReportLispError("\nLength : parameter is geen lijst");
    return Void();
  }
  return Number(static_cast<double>(list->List()->size()));
}

TParam *L_ASSOC::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() == 0) return nullptr;
  TArg key = Pop(Args);
  TArg list = Pop(Args); // one argument only: the list's index error
  if (list->Kind() != lkVarList || !list->Vars()) {
    ReportLispError("Assoc p2 is geen lijst");
    return Number(1);
  }
  if (!IsString(key.get())) {
    ReportLispError("Assoc p1 is geen string");
    return Number(1);
  }
  TVar_Col *vars = list->Vars();
  if (vars->Count() == 0) return nullptr;
  for (int i = 0; i < vars->Count(); ++i) {
    const TAtom *a = vars->Items(i);
    if (a->Name == key->Str()) return new TAtom(a->Name, a->Source(), a->Kind());
  }
  return Boolean(false);
}

// The variable-list walkers: the first argument is taken; a dataset gives nil, anything else false.
TParam *VarListWalk(TKeyWord &Keyword, TLispArgs &Args, TScopes &Scopes) {
  Trace(Keyword, Args, Scopes);
  if (Args.Count() != 3) {
    Args.Clear();
    return Boolean(false);
  }
  TArg first = Pop(Args);
  if (first->Kind() == lkDataSet) return nullptr;
  return Boolean(false);
}

TParam *L_VARLISTFIRST::Execute(TLispArgs &Args, TScopes &Scopes) { return VarListWalk(*this, Args, Scopes); }
TParam *L_VARLISTLAST::Execute(TLispArgs &Args, TScopes &Scopes) { return VarListWalk(*this, Args, Scopes); }
TParam *L_VARLISTNEXT::Execute(TLispArgs &Args, TScopes &Scopes) { return VarListWalk(*this, Args, Scopes); }
TParam *L_VARLISTPREV::Execute(TLispArgs &Args, TScopes &Scopes) { return VarListWalk(*this, Args, Scopes); }
TParam *L_EOFVARLIST::Execute(TLispArgs &Args, TScopes &Scopes) { return VarListWalk(*this, Args, Scopes); }

// ---------------------------------------------------------------- control, output and system

TL_LISP_KEYWORD(L_IF)
TL_LISP_KEYWORD(L_PRINC)
TL_LISP_KEYWORD(L_DELAY)
TL_LISP_KEYWORD(L_Open)
TL_LISP_KEYWORD(L_Close)
TL_LISP_KEYWORD(L_BEEP)
TL_LISP_KEYWORD(L_ADDCOMPONENT)

class L_Showmessage : public TKeyWord {
public:
  using TKeyWord::TKeyWord;
  TParam *Execute(TLispArgs &Args, TScopes &Scopes) override;
  void ParamDefinition(std::string &Text) const override { Text = "p1 = bericht"; }
  void OutputDescription(std::string &Text) const override { Text = "none"; }
  void Explanation(std::string &Text) const override { Text = "Laat windows messagebox op met p1 als bericht"; }
};

// "WHILE", "CASE", "CASEINC": only the argument-list value of the base.
class L_WHILE : public TKeyWord {
public:
  using TKeyWord::TKeyWord;
};
class L_CASE : public TKeyWord {
public:
  using TKeyWord::TKeyWord;
};
class L_INCCASE : public TKeyWord {
public:
  using TKeyWord::TKeyWord;
};

TParam *L_IF::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return nullptr;
  return PopArgument(Args, 0);
}

// A value as "PRINC" writes it inside a line.
std::string PrincText(const TParam *p, int depth = 0) {
  if (!p) return {};
  if (IsStringKind(p->Kind())) return p->Str();
  if (p->Kind() == lkNumber) return FixedText(p->Number(), 6, 2) + " ";
  if (p->Kind() == lkBoolean) return p->Bool() ? " T " : " nil ";
  if (p->Kind() == lkList && p->List()) {
    if (depth > 64) return "(...)";
    std::string s = "(";
    for (const auto &e : *p->List()) s += PrincText(e.get(), depth + 1);
    return s + ")";
  }
  return {};
}

TParam *L_PRINC::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() == 0) return Boolean(true);
  TLispOutput *target = nullptr;
  if (Args.Items.back() && Args.Items.back()->Kind() == lkOutput) {
    TArg out = Pop(Args, Args.Count() - 1);
    target = out->Output();
  }
  if (Args.Count() == 0) return Boolean(true);
  std::string line;
  while (Args.Count() > 0) {
    TArg p = Pop(Args);
    if (p->Kind() == lkString15) {
      WritePrintLine(line + "(", target);
      WritePrintLine(")", target);
      line = " ";
      continue;
    }
    line += PrincText(p.get());
  }
  WritePrintLine(line + "\r\n", target);
  return Boolean(true);
}

TParam *L_Showmessage::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return Boolean(false);
  try {
    TArg p = PopResolved(Args, Scopes);
    Host().Message(IsString(p.get()) ? p->Str() : std::string("error showmessage"));
    return Boolean(true);
  } catch (const std::exception &) {
    return Boolean(false);
  }
}

TParam *L_DELAY::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() > 0) delete PopArgument(Args, 0);
  return Boolean(true);
}

TParam *L_Open::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 2) return Boolean(false);
  Args.Clear();
  return nullptr;
}

TParam *L_Close::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  if (Args.Count() != 1) return Boolean(false);
  Args.Clear();
  return Boolean(true);
}

TParam *L_BEEP::Execute(TLispArgs &Args, TScopes &Scopes) {
  Trace(*this, Args, Scopes);
  return Void();
}

TParam *L_ADDCOMPONENT::Execute(TLispArgs &, TScopes &) { return Boolean(true); }

// ---------------------------------------------------------------- field definitions

TL_LISP_KEYWORD(L_VarDef)
TL_LISP_KEYWORD(L_AddVarDef)
TL_LISP_KEYWORD(L_LLVarDef)

// The value list of the variable "VARDEF", or nullptr.
TVar_Col *VarDefList(TScopes &Scopes) { return FindVariableList(Scopes, "VARDEF"); }

// Puts a field for every triple of Args (name, value, reference) into the target.
void DefineFields(TLispArgs &Args, TVar_Col &Target) {
  while (Args.Count() >= 3) {
    TArg name = Pop(Args), value = Pop(Args), ref = Pop(Args);
    std::string text;
    if (IsString(value.get()))
      text = value->Str();
    else if (IsNumber(value.get()))
      text = FixedText(value->Number(), 16, 3);
    else
      continue;
    if (!IsString(name.get())) continue;
    const std::string reference = IsString(ref.get()) ? ref->Str() : std::string();
    Target.Put(new TLispField(name->Str(), 0, reference, text));
  }
}

TParam *L_VarDef::Execute(TLispArgs &Args, TScopes &Scopes) {
  if (Args.Count() % 3 != 0) return Boolean(false);
  if (TVar_Col *target = VarDefList(Scopes)) {
    DefineFields(Args, *target);
    return Boolean(false);
  }
  auto list = std::make_shared<TVar_Col>();
  DefineFields(Args, *list);
  TObjectRef object = list;
  SetVariable(Scopes, "VARDEF", lkObject, &object);
  return Boolean(false);
}

TParam *L_AddVarDef::Execute(TLispArgs &Args, TScopes &Scopes) {
  TVar_Col *target = nullptr;
  if (Args.Count() % 3 == 1) {
    TArg name = Pop(Args);
    if (IsString(name.get())) target = FindVariableList(Scopes, name->Str());
  } else if (Args.Count() % 3 == 0) {
    target = VarDefList(Scopes);
  }
  if (target && Args.Count() % 3 == 0) DefineFields(Args, *target);
  return Boolean(false);
}

TParam *L_LLVarDef::Execute(TLispArgs &Args, TScopes &Scopes) {
  if (Args.Count() % 3 != 0 || LispState().FieldDefinitionLock) return Boolean(false);
  if (TVar_Col *target = VarDefList(Scopes)) DefineFields(Args, *target);
  return Boolean(false);
}

template <class K> void Reg(const char *Name, int Kind = 1) { RegisterKeyword(new K(Name, Kind)); }

} // namespace

void RegisterGeneralKeywords() {
  Reg<L_AND>("AND");
  Reg<L_Or>("OR");
  Reg<L_Neg>("NEG");
  Reg<L_NOT>("NOT");
  Reg<L_SETQ>("SET", 6);
  Reg<L_SETG>("SETG", 6);
  Reg<L_COND>("COND");
  Reg<L_EXIST>("EXIST", 7);
  Reg<L_IS>("=");
  Reg<L_ISNIET>("<>");
  Reg<L_GRDAN>(">");
  Reg<L_KLDAN>("<");
  Reg<L_GRGLDAN>(">=");
  Reg<L_KLGLDAN>("<=");
  Reg<L_Maal>("*");
  Reg<L_Deel>("/");
  Reg<L_Plus>("+");
  Reg<L_Min>("-");
  Reg<L_Div>("DIV");
  Reg<L_Mod>("MOD");
  Reg<L_Trunc>("TRUNC");
  Reg<L_SQR>("SQR");
  Reg<L_SQRT>("SQRT");
  Reg<L_ABS>("ABS");
  Reg<L_PRINC>("PRINC");
  Reg<L_Showmessage>("SHOW");
  Reg<L_READLN>("READLN");
  Reg<L_ATOF>("ATOF");
  Reg<L_FTOA>("FTOA");
  Reg<L_TRIMLEFT>("TRIMLEFT");
  Reg<L_TRIMRIGHT>("TRIMRIGHT");
  Reg<L_STRCAT>("STRCAT");
  Reg<L_STRDEL>("STRDEL");
  Reg<L_STRCOPY>("STRCOPY");
  Reg<L_LOL>("LOL");
  Reg<L_LOR>("LOR");
  Reg<L_LIST>("LIST");
  Reg<L_ASSOC>("ASSOC");
  Reg<L_NTH>("NTH");
  Reg<L_Length>("LENGTH");
  Reg<L_IF>("IF", 2);
  Reg<L_WHILE>("WHILE", 3);
  Reg<L_CASE>("CASE", 4);
  Reg<L_INCCASE>("CASEINC", 5);
  Reg<L_WILD>("MASK");
  Reg<L_DELAY>("DELAY");
  Reg<TKeyWord>("PROGN");
  Reg<L_Open>("OPEN");
  Reg<L_Close>("CLOSE");
  Reg<L_BEEP>("BEEP");
  Reg<L_TypeOf>("TYPEOF");
  Reg<L_VARLISTFIRST>("VARLISTFIRST");
  Reg<L_VARLISTLAST>("VARLISTLAST");
  Reg<L_VARLISTNEXT>("VARLISTNEXT");
  Reg<L_VARLISTPREV>("VARLISTPREV");
  Reg<L_EOFVARLIST>("EOFVARLIST");
  Reg<L_EOFVARLIST>("BOFVARLIST");
}

void RegisterFieldDefinitionKeywords() {
  Reg<L_VarDef>("VARDEF");
  Reg<L_AddVarDef>("ADDVARDEF");
  Reg<L_LLVarDef>("LLVARDEF");
}

void RegisterAddComponentKeyword() {
  if (KeywordRegistryExists() && !FindKeyword("ADDCOMPONENT")) Reg<L_ADDCOMPONENT>("ADDCOMPONENT");
}

} // namespace LispInterpeter
