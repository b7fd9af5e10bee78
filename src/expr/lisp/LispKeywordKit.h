#pragma once
// Helpers the keyword classes share: making result values, the trace call of the base Execute,
// and the owning handle of a popped argument.

#include <memory>
#include <string>

#include "expr/lisp/LispInterpeter.h"

namespace LispInterpeter::kit {

using TArg = std::unique_ptr<TParam>;

inline TParam *Number(double Value) { return new TParam(lkNumber, &Value); }
inline TParam *Boolean(bool Value) { return new TParam(lkBoolean, &Value); }
inline TParam *String(const std::string &Value, int16_t Kind = lkString) { return new TParam(Kind, &Value); }
inline TParam *Void() { return new TParam(lkVoid, nullptr); }

inline bool IsNumber(const TParam *p) { return p && p->Kind() == lkNumber; }
inline bool IsBoolean(const TParam *p) { return p && p->Kind() == lkBoolean; }
inline bool IsString(const TParam *p) { return p && IsStringKind(p->Kind()); }
inline std::string KindOf(const TParam *p) { return p ? p->KindName() : std::string(); }

// Runs the base Execute of the keyword for its trace and drops its result.
inline void Trace(TKeyWord &Keyword, TLispArgs &Args, TScopes &Scopes) {
  delete Keyword.TKeyWord::Execute(Args, Scopes);
}

inline TArg Pop(TLispArgs &Args, int Index = 0) { return TArg(PopArgument(Args, Index)); }
inline TArg PopResolved(TLispArgs &Args, TScopes &Scopes, int Index = 0) {
  return TArg(TKeyWord::Resolve(PopArgument(Args, Index), Scopes));
}

} // namespace LispInterpeter::kit

// Declares a keyword class that overrides Execute.
#define TL_LISP_KEYWORD(Class)                                                                \
  class Class : public TKeyWord {                                                             \
  public:                                                                                     \
    using TKeyWord::TKeyWord;                                                                 \
    TParam *Execute(TLispArgs &Args, TScopes &Scopes) override;                               \
  };
