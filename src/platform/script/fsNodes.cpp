// Running a compiled script: each node evaluates itself; identifiers are slots already.

#include <any>
#include <cmath>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"
#include "platform/script/fsNodes.h"

namespace tl::script {

void RunError(const std::string &msg) { throw EfsRaised(msg, "Exception"); }

// ---------------------------------------------------------------- types

TfsValue DefaultValue(const TType *t) {
  if (!t) return TfsValue();
  switch (t->B) {
  case TType::tInt: return TfsValue::Int(0);
  case TType::tFloat: return TfsValue::Float(0);
  case TType::tBool: return TfsValue::Bool(false);
  case TType::tStr: return TfsValue::Str("");
  case TType::tObj: return TfsValue::Obj(nullptr);
  case TType::tDynArr: return TfsValue::Array({}, true);
  case TType::tArr: {
    TfsArray items;
    items.reserve(static_cast<size_t>(t->High - t->Low + 1));
    for (int64_t i = t->Low; i <= t->High; ++i) items.push_back(DefaultValue(t->Elem));
    TfsValue v = TfsValue::Array(std::move(items), false);
    v.I = t->Low;
    return v;
  }
  case TType::tRec: {
    TfsValue v;
    v.Kind = TfsKind::Rec;
    v.R = t->Rec;
    v.A = std::make_shared<TfsArray>();
    for (const TType *ft : t->FieldTypes) v.A->push_back(DefaultValue(ft));
    return v;
  }
  default: return TfsValue();
  }
}

void Coerce(const TType *t, TfsValue &v) {
  if (v.Kind == TfsKind::Ref) v = *v.P;
  if (!t) {
    if (v.Kind == TfsKind::Arr || v.Kind == TfsKind::Rec) v = v.Copy();
    return;
  }
  switch (t->B) {
  case TType::tVariant:
    if (v.Kind == TfsKind::Arr || v.Kind == TfsKind::Rec) v = v.Copy();
    return;
  case TType::tInt:
    if (v.Kind != TfsKind::Int) v = TfsValue::Int(v.AsInt());
    return;
  case TType::tFloat:
    if (v.Kind != TfsKind::Float) v = TfsValue::Float(v.AsFloat());
    return;
  case TType::tBool:
    if (v.Kind != TfsKind::Bool) v = TfsValue::Bool(v.AsBool());
    return;
  case TType::tStr:
    if (v.Kind != TfsKind::Str) v = TfsValue::Str(v.AsString());
    return;
  case TType::tObj:
    if (v.Kind == TfsKind::Obj) return;
    if (v.Kind == TfsKind::Empty || v.Kind == TfsKind::Null) {
      v = TfsValue::Obj(nullptr);
      return;
    }
    RunError("Incompatible types: an object is expected");
  case TType::tArr:
  case TType::tDynArr:
    if (v.Kind != TfsKind::Arr) RunError("Incompatible types: an array is expected");
    if (t->B == TType::tArr && static_cast<int64_t>(v.A->size()) != t->High - t->Low + 1)
      RunError("Incompatible types: array sizes differ");
    v = v.Copy();
    if (t->B == TType::tArr) {
      v.Dynamic = false;
      v.I = t->Low;
    } else
      v.Dynamic = true;
    return;
  case TType::tRec:
    if (v.Kind != TfsKind::Rec || v.R != t->Rec) RunError("Incompatible types: a record of type " + t->Rec->Name + " is expected");
    v = v.Copy();
    return;
  }
}

void TExpr::Store(TExec &, TfsValue) { RunError("Left side cannot be assigned to"); }

bool TExpr::TryInt(TExec &X, int64_t &out) {
  TfsValue v = Eval(X);
  if (v.Kind == TfsKind::Int) {
    out = v.I;
    return true;
  }
  X.Spill = std::move(v);
  return false;
}

bool TExpr::Cond(TExec &X) {
  TfsValue c = Eval(X);
  return c.Kind == TfsKind::Bool ? c.I != 0 : c.AsBool();
}

// ---------------------------------------------------------------- frames

TfsValue *TFrameStack::Grow(size_t n) {
  // the next block, made (or made larger) when it lacks the room; where this block stood is
  // kept, to go back to when the frame that opened the next one is given back
  if (!FBlocks.empty()) FMarks.emplace_back(FBlock, FTop);
  size_t next = FBlocks.empty() ? 0 : FBlock + 1;
  if (next == FBlocks.size() || FSizes[next] < n) {
    size_t size = std::max(kBlock, n);
    if (next == FBlocks.size()) {
      FBlocks.emplace_back();
      FSizes.push_back(0);
    }
    FBlocks[next].reset(new TfsValue[size]);
    FSizes[next] = size;
  }
  FBlock = next;
  FTop = n;
  FBase = FBlocks[FBlock].get();
  FEnd = FSizes[FBlock];
  return FBase;
}

void TFrameStack::Release(TfsValue *slots, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    TfsValue &v = slots[i];
    v.Kind = TfsKind::Empty;
    v.Dynamic = false;
    v.I = 0;
    v.R = nullptr;
    if (!v.S.empty() || v.S.capacity() > 15 || v.A) [[unlikely]] {
      if (v.S.capacity() > 64) std::string().swap(v.S);
      else v.S.clear();
      v.A.reset();
    }
  }
  FTop -= n;
  // a frame at the start of a later block opened that block: back to where the one before stood
  if (FTop == 0 && FBlock > 0) {
    FBlock = FMarks.back().first;
    FTop = FMarks.back().second;
    FMarks.pop_back();
    FBase = FBlocks[FBlock].get();
    FEnd = FSizes[FBlock];
  }
}

// ---------------------------------------------------------------- operators

namespace {

int64_t Add(int64_t x, int64_t y) {
  int64_t r;
  if (__builtin_add_overflow(x, y, &r)) RunError("Integer overflow");
  return r;
}
int64_t Sub(int64_t x, int64_t y) {
  int64_t r;
  if (__builtin_sub_overflow(x, y, &r)) RunError("Integer overflow");
  return r;
}
int64_t Mul(int64_t x, int64_t y) {
  int64_t r;
  if (__builtin_mul_overflow(x, y, &r)) RunError("Integer overflow");
  return r;
}

bool IsNumeric(const TfsValue &v) {
  return v.Kind == TfsKind::Int || v.Kind == TfsKind::Float || v.Kind == TfsKind::Bool || v.Kind == TfsKind::Empty;
}

const TfsValue &Deref(const TfsValue &v) { return v.Kind == TfsKind::Ref ? *v.P : v; }

} // namespace

int CompareValues(const TfsValue &a0, const TfsValue &b0) {
  const TfsValue &a = Deref(a0), &b = Deref(b0);
  if (a.Kind == TfsKind::Int && b.Kind == TfsKind::Int) return a.I < b.I ? -1 : a.I > b.I;
  if (a.Kind == TfsKind::Str && b.Kind == TfsKind::Str) {
    int c = a.S.compare(b.S);
    return c < 0 ? -1 : c > 0;
  }
  if (a.Kind == TfsKind::Null || b.Kind == TfsKind::Null) {
    if (a.Kind == b.Kind) return 0;
    return a.Kind == TfsKind::Null ? -1 : 1;
  }
  if ((a.Kind == TfsKind::Str && b.Kind == TfsKind::Empty) || (a.Kind == TfsKind::Empty && b.Kind == TfsKind::Str)) {
    const std::string &s = a.Kind == TfsKind::Str ? a.S : b.S;
    int c = s.empty() ? 0 : 1;
    return a.Kind == TfsKind::Str ? c : -c;
  }
  if (a.Kind == TfsKind::Obj || b.Kind == TfsKind::Obj) {
    TObject *x = a.AsObject(), *y = b.AsObject();
    return x == y ? 0 : (x < y ? -1 : 1);
  }
  if (a.Kind == TfsKind::Bool && b.Kind == TfsKind::Bool) return a.I < b.I ? -1 : a.I > b.I;
  if ((IsNumeric(a) || a.Kind == TfsKind::Str) && (IsNumeric(b) || b.Kind == TfsKind::Str)) {
    double x = a.AsFloat(), y = b.AsFloat();
    return x < y ? -1 : x > y;
  }
  if (a.Kind == TfsKind::Cls && b.Kind == TfsKind::Cls) return a.C == b.C ? 0 : 1;
  RunError("Incompatible types in comparison");
}

bool EqualValues(const TfsValue &a, const TfsValue &b) { return CompareValues(a, b) == 0; }

TfsValue BinaryOp(TOp op, const TfsValue &a0, const TfsValue &b0) {
  const TfsValue &a = Deref(a0), &b = Deref(b0);
  if (a.Kind == TfsKind::Int && b.Kind == TfsKind::Int) {
    int64_t x = a.I, y = b.I;
    switch (op) {
    case TOp::Add: return TfsValue::Int(Add(x, y));
    case TOp::Sub: return TfsValue::Int(Sub(x, y));
    case TOp::Mul: return TfsValue::Int(Mul(x, y));
    case TOp::IDiv:
    case TOp::Mod:
      if (y == 0) RunError("Division by zero");
      if (x == INT64_MIN && y == -1) {
        if (op == TOp::Mod) return TfsValue::Int(0);
        RunError("Integer overflow");
      }
      return TfsValue::Int(op == TOp::IDiv ? x / y : x % y);
    case TOp::And: return TfsValue::Int(x & y);
    case TOp::Or: return TfsValue::Int(x | y);
    case TOp::Xor: return TfsValue::Int(x ^ y);
    case TOp::Shl: return TfsValue::Int(y < 0 || y > 63 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(x) << y));
    case TOp::Shr: return TfsValue::Int(y < 0 || y > 63 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(x) >> y));
    default: break;
    }
  }
  switch (op) {
  case TOp::Add:
    if (a.Kind == TfsKind::Str && b.Kind == TfsKind::Str) {
      if (a.S.size() + b.S.size() > kMaxString) RunError("Out of memory: string too long");
      TfsValue r;
      r.Kind = TfsKind::Str;
      r.S.reserve(a.S.size() + b.S.size());
      r.S = a.S;
      r.S += b.S;
      return r;
    }
    if ((a.Kind == TfsKind::Str && b.Kind == TfsKind::Empty) || (a.Kind == TfsKind::Empty && b.Kind == TfsKind::Str))
      return TfsValue::Str(a.Kind == TfsKind::Str ? a.S : b.S);
    if (a.Kind == TfsKind::Arr || b.Kind == TfsKind::Arr) { // sets: union
      TfsArray items = a.Kind == TfsKind::Arr ? *a.A : TfsArray{a};
      for (const TfsValue &e : b.Kind == TfsKind::Arr ? *b.A : TfsArray{b}) {
        bool found = false;
        for (const TfsValue &x : items)
          if (x.Kind == e.Kind && EqualValues(x, e)) found = true;
        if (!found) items.push_back(e);
      }
      return TfsValue::Array(std::move(items));
    }
    [[fallthrough]];
  case TOp::Sub:
  case TOp::Mul: {
    if ((a.Kind == TfsKind::Float || a.Kind == TfsKind::Str || b.Kind == TfsKind::Float || b.Kind == TfsKind::Str) ||
        !(a.Kind != TfsKind::Float && b.Kind != TfsKind::Float)) {
      // a text in arithmetic is read as a number, as variants do
      if (a.Kind == TfsKind::Str || b.Kind == TfsKind::Str) {
        int64_t x, y;
        if (TryStrToInt64(a.AsString(), x) && TryStrToInt64(b.AsString(), y)) return BinaryOp(op, TfsValue::Int(x), TfsValue::Int(y));
      }
      double x = a.AsFloat(), y = b.AsFloat();
      return TfsValue::Float(op == TOp::Add ? x + y : op == TOp::Sub ? x - y : x * y);
    }
    return BinaryOp(op, TfsValue::Int(a.AsInt()), TfsValue::Int(b.AsInt()));
  }
  case TOp::FDiv: {
    double y = b.AsFloat();
    if (y == 0) RunError("Division by zero");
    return TfsValue::Float(a.AsFloat() / y);
  }
  case TOp::IDiv:
  case TOp::Mod:
  case TOp::Shl:
  case TOp::Shr:
    if (a.Kind == TfsKind::Float || b.Kind == TfsKind::Float) RunError("Incompatible types: integers are expected");
    return BinaryOp(op, TfsValue::Int(a.AsInt()), TfsValue::Int(b.AsInt()));
  case TOp::And:
  case TOp::Or:
  case TOp::Xor:
    if (a.Kind == TfsKind::Bool || b.Kind == TfsKind::Bool) {
      bool x = a.AsBool(), y = b.AsBool();
      return TfsValue::Bool(op == TOp::And ? (x && y) : op == TOp::Or ? (x || y) : (x != y));
    }
    return BinaryOp(op, TfsValue::Int(a.AsInt()), TfsValue::Int(b.AsInt()));
  case TOp::Eq: return TfsValue::Bool(CompareValues(a, b) == 0);
  case TOp::Ne: return TfsValue::Bool(CompareValues(a, b) != 0);
  case TOp::Lt: return TfsValue::Bool(CompareValues(a, b) < 0);
  case TOp::Gt: return TfsValue::Bool(CompareValues(a, b) > 0);
  case TOp::Le: return TfsValue::Bool(CompareValues(a, b) <= 0);
  case TOp::Ge: return TfsValue::Bool(CompareValues(a, b) >= 0);
  case TOp::In:
    if (b.Kind != TfsKind::Arr) RunError("Incompatible types: a set is expected");
    for (const TfsValue &e : *b.A)
      if ((IsNumeric(e) == IsNumeric(a)) && EqualValues(e, a)) return TfsValue::Bool(true);
    return TfsValue::Bool(false);
  default: RunError("Invalid operation");
  }
}

namespace {

bool IntResultOp(TOp op) {
  switch (op) {
  case TOp::Add: case TOp::Sub: case TOp::Mul: case TOp::IDiv: case TOp::Mod: case TOp::Xor: case TOp::Shl:
  case TOp::Shr:
    return true;
  default: return false;
  }
}

bool CompareOp(TOp op) {
  return op == TOp::Eq || op == TOp::Ne || op == TOp::Lt || op == TOp::Gt || op == TOp::Le || op == TOp::Ge;
}

bool IntCompare(TOp op, int64_t x, int64_t y) {
  switch (op) {
  case TOp::Eq: return x == y;
  case TOp::Ne: return x != y;
  case TOp::Lt: return x < y;
  case TOp::Gt: return x > y;
  case TOp::Le: return x <= y;
  default: return x >= y;
  }
}

} // namespace

TfsValue TUnaryExpr::Eval(TExec &X) {
  TfsValue v = A->Eval(X);
  if (v.Kind == TfsKind::Ref) v = *v.P;
  if (Op == TOp::Neg) {
    if (v.Kind == TfsKind::Int) {
      if (v.I == INT64_MIN) RunError("Integer overflow");
      return TfsValue::Int(-v.I);
    }
    if (v.Kind == TfsKind::Float) return TfsValue::Float(-v.F);
    double d = v.AsFloat();
    return TfsValue::Float(-d);
  }
  if (v.Kind == TfsKind::Bool) return TfsValue::Bool(!v.I);
  if (v.Kind == TfsKind::Int) return TfsValue::Int(~v.I);
  return TfsValue::Bool(!v.AsBool());
}

TfsValue TBinaryExpr::Eval(TExec &X) {
  if (Op == TOp::And || Op == TOp::Or) { // booleans are evaluated short, as the platform does
    TfsValue a = A->Eval(X);
    if (a.Kind == TfsKind::Bool) {
      if (Op == TOp::And && !a.I) return a;
      if (Op == TOp::Or && a.I) return a;
      TfsValue b = B->Eval(X);
      if (b.Kind == TfsKind::Bool) return b;
      return BinaryOp(Op, a, b);
    }
    return BinaryOp(Op, a, B->Eval(X));
  }
  if (Op == TOp::Is) {
    TfsValue a = A->Eval(X), b = B->Eval(X);
    if (b.Kind != TfsKind::Cls) RunError("Incompatible types: a class is expected");
    TObject *o = a.AsObject();
    if (!o) return TfsValue::Bool(false);
    X.Engine->CheckAlive(o);
    if (b.C->Meta()) return TfsValue::Bool(o->InheritsFrom(b.C->Meta()));
    const TfsClass *c = X.Engine->ClassOfObject(o);
    return TfsValue::Bool(c && c->InheritsFrom(b.C));
  }
  // Two integers, the most common case, go without making values for them.
  int64_t x, y;
  if (AInt(X, x)) {
    if (BInt(X, y)) {
      if (Op == TOp::Add) return TfsValue::Int(Add(x, y));
      if (Op == TOp::Sub) return TfsValue::Int(Sub(x, y));
      if (CompareOp(Op)) return TfsValue::Bool(IntCompare(Op, x, y));
      return BinaryOp(Op, TfsValue::Int(x), TfsValue::Int(y));
    }
    TfsValue b = std::move(X.Spill);
    return BinaryOp(Op, TfsValue::Int(x), b);
  }
  TfsValue a = std::move(X.Spill);
  return BinaryOp(Op, a, B->Eval(X));
}

// The rarer ways of an integer operator, kept out of its quick way so that the quick way stays
// small: an operand that is not an integer (its value in X.Spill), overflow and the other
// operators.
[[gnu::noinline]] bool IntOpLeftNotInt(TBinaryExpr &E, TExec &X, int64_t &out) {
  TfsValue a = std::move(X.Spill);
  X.Spill = BinaryOp(E.Op, a, E.B->Eval(X));
  if (X.Spill.Kind != TfsKind::Int) return false;
  out = X.Spill.I;
  return true;
}

[[gnu::noinline]] bool IntOpRightNotInt(TBinaryExpr &E, TExec &X, int64_t x, int64_t &out) {
  TfsValue b = std::move(X.Spill);
  X.Spill = BinaryOp(E.Op, TfsValue::Int(x), b);
  if (X.Spill.Kind != TfsKind::Int) return false;
  out = X.Spill.I;
  return true;
}

[[gnu::noinline]] bool IntOpOverflow(TBinaryExpr &E, int64_t x, int64_t y, int64_t &out) {
  // integer operators on integers give integers, or raise (overflow, division by zero)
  out = BinaryOp(E.Op, TfsValue::Int(x), TfsValue::Int(y)).I;
  return true;
}

bool TBinaryExpr::TryInt(TExec &X, int64_t &out) {
  if (!IntResultOp(Op)) return TExpr::TryInt(X, out);
  int64_t x, y;
  if (!AInt(X, x)) return IntOpLeftNotInt(*this, X, out);
  if (!BInt(X, y)) return IntOpRightNotInt(*this, X, x, out);
  switch (Op) {
  case TOp::Add:
    if (!__builtin_add_overflow(x, y, &out)) return true;
    break;
  case TOp::Sub:
    if (!__builtin_sub_overflow(x, y, &out)) return true;
    break;
  case TOp::Mul:
    if (!__builtin_mul_overflow(x, y, &out)) return true;
    break;
  default: break;
  }
  return IntOpOverflow(*this, x, y, out);
}

[[gnu::noinline]] bool CondLeftNotInt(TBinaryExpr &E, TExec &X) {
  TfsValue a = std::move(X.Spill);
  return BinaryOp(E.Op, a, E.B->Eval(X)).I != 0;
}

[[gnu::noinline]] bool CondRightNotInt(TBinaryExpr &E, TExec &X, int64_t x) {
  TfsValue b = std::move(X.Spill);
  return BinaryOp(E.Op, TfsValue::Int(x), b).I != 0;
}

TBinaryExpr *NewBinaryExpr(TfsProgram &P, int line, int col, TOp op, TExpr *a, TExpr *b) {
  switch (op) {
  case TOp::Add: return P.Make<TIntArithExpr<TOp::Add>>(line, col, a, b);
  case TOp::Sub: return P.Make<TIntArithExpr<TOp::Sub>>(line, col, a, b);
  case TOp::Mul: return P.Make<TIntArithExpr<TOp::Mul>>(line, col, a, b);
  case TOp::Eq: return P.Make<TIntCompareExpr<TOp::Eq>>(line, col, a, b);
  case TOp::Ne: return P.Make<TIntCompareExpr<TOp::Ne>>(line, col, a, b);
  case TOp::Lt: return P.Make<TIntCompareExpr<TOp::Lt>>(line, col, a, b);
  case TOp::Gt: return P.Make<TIntCompareExpr<TOp::Gt>>(line, col, a, b);
  case TOp::Le: return P.Make<TIntCompareExpr<TOp::Le>>(line, col, a, b);
  case TOp::Ge: return P.Make<TIntCompareExpr<TOp::Ge>>(line, col, a, b);
  default: return P.Make<TBinaryExpr>(line, col, op, a, b);
  }
}

bool TBinaryExpr::Cond(TExec &X) {
  if (!CompareOp(Op)) return TExpr::Cond(X);
  int64_t x, y;
  if (!AInt(X, x)) return CondLeftNotInt(*this, X);
  if (!BInt(X, y)) return CondRightNotInt(*this, X, x);
  return IntCompare(Op, x, y);
}

TfsValue TSetExpr::Eval(TExec &X) {
  TfsArray items;
  for (const TSetItem &i : Items) {
    TfsValue lo = i.Lo->Eval(X);
    if (!i.Hi) {
      items.push_back(std::move(lo));
      continue;
    }
    TfsValue hi = i.Hi->Eval(X);
    if (lo.Kind == TfsKind::Str && hi.Kind == TfsKind::Str && lo.S.size() == 1 && hi.S.size() == 1) {
      for (int c = static_cast<unsigned char>(lo.S[0]); c <= static_cast<unsigned char>(hi.S[0]); ++c)
        items.push_back(TfsValue::Str(std::string(1, static_cast<char>(c))));
      continue;
    }
    int64_t l = lo.AsInt(), h = hi.AsInt();
    if (h >= l && h - l > 4096) RunError("Set too large");
    for (int64_t v = l; v <= h; ++v) items.push_back(TfsValue::Int(v));
  }
  return TfsValue::Array(std::move(items));
}

bool TSetExpr::Contains(TExec &X, const TfsValue &v0) {
  const TfsValue &v = Deref(v0);
  for (const TSetItem &i : Items) {
    TfsValue lo = i.Lo->Eval(X);
    if (!i.Hi) {
      if ((lo.Kind == TfsKind::Str) == (v.Kind == TfsKind::Str) && EqualValues(lo, v)) return true;
      continue;
    }
    TfsValue hi = i.Hi->Eval(X);
    if ((lo.Kind == TfsKind::Str) != (v.Kind == TfsKind::Str)) continue;
    if (CompareValues(lo, v) <= 0 && CompareValues(v, hi) <= 0) return true;
  }
  return false;
}

// ---------------------------------------------------------------- calls

namespace {

struct TCallState {
  TExec &X;
  int Line, Col;
  explicit TCallState(TExec &x) : X(x), Line(x.Line), Col(x.Col) {}
  void Restore() {
    X.Line = Line;
    X.Col = Col;
  }
};

} // namespace

namespace {

// The frame's slots given back however the call ends.
struct TFramePop {
  TExec &X;
  TfsValue *Slots;
  size_t N;
  ~TFramePop() { X.Frames.Pop(Slots, N); }
};

// Runs P on a frame whose parameters stand in its first slots already; a function's result is
// left in its result slot.
// Inlined into the calls, so that a call of a script routine is one function of the interpreter
// rather than three.
[[gnu::always_inline]] inline void RunFrame(TExec &X, const TProc *P, TfsValue *slots) {
  if (X.CallDepth >= kMaxCallDepth) RunError("Stack overflow: procedures call one another too deeply");
  const size_t params = P->Params.size();
  for (size_t i = 0; i < params; ++i) {
    const TParamInfo &p = P->Params[i];
    if (p.ByRef || (p.Type && p.Type->B == TType::tInt && slots[i].Kind == TfsKind::Int)) continue;
    Coerce(p.Type, slots[i]);
  }
  for (size_t i = params; i < static_cast<size_t>(P->NumSlots); ++i) {
    const TType *t = P->SlotTypes[i];
    if (t && t->B == TType::tInt) {
      slots[i].Kind = TfsKind::Int;
      slots[i].I = 0;
    } else if (t) {
      slots[i] = DefaultValue(t);
    }
  }
  TFrame frame{slots, P};
  TFrame *saved = X.Display[P->Level];
  TFrame *savedCurrent = X.Current;
  X.Display[P->Level] = &frame;
  X.Current = &frame;
  ++X.CallDepth;
  struct TRestore {
    TExec &X;
    const TProc *P;
    TFrame *Saved, *SavedCurrent;
    ~TRestore() {
      X.Display[P->Level] = Saved;
      X.Current = SavedCurrent;
      --X.CallDepth;
    }
  } restore{X, P, saved, savedCurrent};
  for (auto &[slot, init] : P->Inits) {
    TfsValue v = init->Eval(X);
    Coerce(P->SlotTypes[slot], v);
    slots[slot] = std::move(v);
  }
  RunStmt(P->Body, X);
}

TfsValue ResultOf(const TProc *P, TfsValue *slots) {
  if (P->ResultSlot >= 0) return std::move(slots[P->ResultSlot]);
  return TfsValue();
}

} // namespace

TfsValue CallProc(TExec &X, const TProc *P, TfsArgs &Args, TfsValue **Refs) {
  if (X.CallDepth >= kMaxCallDepth) RunError("Stack overflow: procedures call one another too deeply");
  const size_t n = static_cast<size_t>(P->NumSlots);
  TFramePop frame{X, X.Frames.Push(n), n};
  for (size_t i = 0; i < P->Params.size(); ++i) {
    if (P->Params[i].ByRef) {
      frame.Slots[i].Kind = TfsKind::Ref;
      frame.Slots[i].P = Refs[i];
    } else {
      frame.Slots[i] = std::move(Args[i]);
    }
  }
  RunFrame(X, P, frame.Slots);
  return ResultOf(P, frame.Slots);
}

// A call with var arguments: an element passed by reference is kept alive (with the array that
// holds it) until the call returns.
[[gnu::noinline]] static void CallWithRefs(TCallScriptExpr &E, TExec &X, TfsValue *slots) {
  std::vector<std::shared_ptr<TfsArray>> keep;
  for (size_t i = 0; i < E.Args.size(); ++i) {
    if (E.Args[i].ByRef) {
      std::shared_ptr<TfsArray> k;
      TfsValue *ref = E.Args[i].E->Ref(X, &k);
      if (!ref) RunError("Variable required");
      if (k) keep.push_back(std::move(k));
      slots[i].Kind = TfsKind::Ref;
      slots[i].P = ref;
    } else {
      int64_t v;
      if (E.Args[i].E->TryInt(X, v)) {
        slots[i].Kind = TfsKind::Int;
        slots[i].I = v;
      } else {
        slots[i] = std::move(X.Spill);
      }
    }
  }
  TCallState st(X);
  RunFrame(X, E.P, slots);
  st.Restore();
}

[[gnu::always_inline]] inline void TCallScriptExpr::Call(TExec &X, TfsValue *slots) {
  if (X.CallDepth >= kMaxCallDepth) RunError("Stack overflow: procedures call one another too deeply");
  if (HasRefs) return CallWithRefs(*this, X, slots);
  // The arguments are evaluated straight into the new frame's slots.
  for (size_t i = 0; i < Args.size(); ++i) {
    int64_t v;
    if (Args[i].E->TryInt(X, v)) {
      slots[i].Kind = TfsKind::Int;
      slots[i].I = v;
    } else {
      slots[i] = std::move(X.Spill);
    }
  }
  TCallState st(X);
  RunFrame(X, P, slots);
  st.Restore();
}

TfsValue TCallScriptExpr::Eval(TExec &X) {
  const size_t n = static_cast<size_t>(P->NumSlots);
  TFramePop frame{X, X.Frames.Push(n), n};
  Call(X, frame.Slots);
  return ResultOf(P, frame.Slots);
}

bool TCallScriptExpr::TryInt(TExec &X, int64_t &out) {
  const size_t n = static_cast<size_t>(P->NumSlots);
  TFramePop frame{X, X.Frames.Push(n), n};
  Call(X, frame.Slots);
  if (P->ResultSlot >= 0 && frame.Slots[P->ResultSlot].Kind == TfsKind::Int) {
    out = frame.Slots[P->ResultSlot].I;
    return true;
  }
  X.Spill = ResultOf(P, frame.Slots);
  return false;
}

// What the program receives from a script is never an object the script freed.
static void CheckAliveArgs(TExec &X, const TfsArgs &args) {
  for (const TfsValue &a : args)
    if (a.Kind == TfsKind::Obj && a.O) X.Engine->CheckAlive(a.O);
}

TfsValue TCallNativeExpr::Eval(TExec &X) {
  TfsArgs args;
  args.reserve(Args.size());
  for (const TArg &a : Args) {
    TfsValue v = a.E->Eval(X);
    if (v.Kind == TfsKind::Ref) v = *v.P;
    args.push_back(std::move(v));
  }
  CheckAliveArgs(X, args);
  TfsValue r = F->Call(args);
  for (size_t i = 0; i < Args.size(); ++i)
    if (Args[i].ByRef) {
      TfsValue v = std::move(args[i]);
      Coerce(Args[i].E->Type, v);
      Args[i].E->Store(X, std::move(v));
    }
  return r;
}

// ---------------------------------------------------------------- members

namespace {

const TfsClass *ClassOf(TExec &X, TObject *o) { return X.Engine->ClassOfObject(o); }

TfsValue FromPublished(TObject *o, const TPropInfo *pi) {
  if (pi->Kind == tkClass) return TfsValue::Obj(pi->GetObject ? pi->GetObject(o) : nullptr);
  if (pi->Kind == tkMethod) RunError("Cannot read event " + pi->Name);
  if (pi->Kind == tkEnumeration && pi->TypeName != "Boolean") return TfsValue::Int(GetOrdProp(o, pi->Name));
  return TfsValue::FromVariant(pi->Get(o));
}

TfsHandler HandlerOf(TExec &X, const TfsValue &v) {
  if (v.Kind == TfsKind::Proc) return MakeHandler(X.Engine, reinterpret_cast<const TProc *>(v.I));
  if (v.Kind == TfsKind::Str) { // the platform also binds a handler by its name
    auto it = X.Prog->TopProcs.find(UpperCase(v.S));
    if (it == X.Prog->TopProcs.end()) RunError("Undeclared identifier: '" + v.S + "'");
    return MakeHandler(X.Engine, it->second);
  }
  if (v.Kind == TfsKind::Empty || (v.Kind == TfsKind::Obj && !v.O)) return {};
  RunError("Incompatible types: a procedure is expected");
}

[[noreturn]] void UnknownMember(const TfsValue &base, const std::string &name) {
  std::string cls = base.Kind == TfsKind::Obj && base.O ? base.O->ClassName()
                    : base.Kind == TfsKind::Cls         ? base.C->Name()
                    : base.Kind == TfsKind::Rec && base.R ? base.R->Name
                                                          : std::string("value");
  RunError("Unknown member '" + name + "' of " + cls);
}

TObject *NeedObject(const TfsValue &base, const std::string &name, bool write = false) {
  if (!base.O) RunError("Access violation: '" + name + "' of nil object");
  if (const auto &guard = fsRunPolicy().OnMemberAccess) guard(base.O, name, write);
  return base.O;
}

TfsValue CallRegistered(TExec &X, const TfsValue &base, const TfsClass *cls, const TfsMethod *m, TfsArgs &args) {
  size_t n = m->Decl.Params.size();
  if (static_cast<int>(args.size()) < m->Decl.MinArgs()) RunError("Not enough actual parameters");
  if (args.size() > n) RunError("Too many actual parameters");
  for (size_t i = args.size(); i < n; ++i) args.push_back(m->Decl.Params[i].Default);
  TObject *inst = base.Kind == TfsKind::Obj ? base.O : nullptr;
  CheckAliveArgs(X, args);
  TfsValue r = m->Call(inst, cls, UpperCase(m->Decl.Name), args);
  if (m->Decl.DeclKind == TfsDeclaration::dkConstructor && r.Kind == TfsKind::Obj && r.O) {
    X.Engine->NoteCreated(r.O);
    auto *c = dynamic_cast<TComponent *>(r.O);
    if (!c || !c->Owner()) X.Engine->TrackCreated(r.O);
  }
  return r;
}

} // namespace

bool HasMember(TExec &X, const TfsValue &b0, const std::string &name) {
  const TfsValue &base = Deref(b0);
  if (base.Kind == TfsKind::Rec) return base.R && base.R->FieldIndex(name) >= 0;
  if (base.Kind == TfsKind::Cls) return base.C->FindMethod(name) != nullptr;
  if (base.Kind != TfsKind::Obj || !base.O) return false;
  if (const TfsClass *c = ClassOf(X, base.O))
    if (c->FindProperty(name) || c->FindMethod(name) || c->FindEvent(name)) return true;
  if (GetPropInfo(base.O, name)) return true;
  if (base.O->ClassType()->FindMethod(name)) return true;
  if (auto *comp = dynamic_cast<TComponent *>(base.O))
    if (comp->FindComponent(name)) return true;
  return false;
}

TfsValue GetMember(TExec &X, const TfsValue &b0, const std::string &name) {
  const TfsValue &base = Deref(b0);
  if (base.Kind == TfsKind::Rec) {
    int i = base.R ? base.R->FieldIndex(name) : -1;
    if (i < 0) UnknownMember(base, name);
    return (*base.A)[static_cast<size_t>(i)];
  }
  if (base.Kind == TfsKind::Cls) {
    TfsArgs none;
    if (const TfsMethod *m = base.C->FindMethod(name)) return CallRegistered(X, base, base.C, m, none);
    UnknownMember(base, name);
  }
  if (base.Kind != TfsKind::Obj) RunError("Record, object or class type required");
  TObject *o = NeedObject(base, name);
  const TfsClass *c = ClassOf(X, o);
  if (c) {
    if (const TfsProperty *p = c->FindProperty(name)) {
      if (p->Indexed) RunError("Array property '" + p->Name + "' needs an index");
      return p->Get(o, c, name);
    }
    if (const TfsMethod *m = c->FindMethod(name)) {
      TfsArgs none;
      return CallRegistered(X, base, c, m, none);
    }
  }
  if (const TPropInfo *pi = GetPropInfo(o, name)) return FromPublished(o, pi);
  if (auto *comp = dynamic_cast<TComponent *>(o))
    if (TComponent *child = comp->FindComponent(name)) return TfsValue::Obj(child);
  if (o->ClassType()->FindMethod(name)) { // a published handler, called without arguments
    TfsArgs args;
    return CallMember(X, base, name, args);
  }
  UnknownMember(base, name);
}

void SetMember(TExec &X, TfsValue &b0, const std::string &name, TfsValue v) {
  TfsValue &base = b0.Kind == TfsKind::Ref ? *b0.P : b0;
  if (base.Kind == TfsKind::Rec) {
    int i = base.R ? base.R->FieldIndex(name) : -1;
    if (i < 0) UnknownMember(base, name);
    if (v.Kind == TfsKind::Arr || v.Kind == TfsKind::Rec) v = v.Copy();
    (*base.A)[static_cast<size_t>(i)] = std::move(v);
    return;
  }
  if (base.Kind != TfsKind::Obj) RunError("Record, object or class type required");
  TObject *o = NeedObject(base, name, true);
  const TfsClass *c = ClassOf(X, o);
  if (v.Kind == TfsKind::Obj && v.O) X.Engine->CheckAlive(v.O);
  if (c) {
    if (const TfsProperty *p = c->FindProperty(name)) {
      if (!p->Set) RunError("Cannot assign to a read-only property: '" + p->Name + "'");
      p->Set(o, c, name, v);
      return;
    }
    if (const TfsSetEvent *ev = c->FindEvent(name)) {
      (*ev)(o, name, HandlerOf(X, v));
      return;
    }
  }
  if (const TPropInfo *pi = GetPropInfo(o, name)) {
    if (pi->ReadOnly && pi->Kind != tkMethod) RunError("Cannot assign to a read-only property: '" + pi->Name + "'");
    switch (pi->Kind) {
    case tkClass:
      if (!pi->SetObject) RunError("Cannot assign to a read-only property: '" + pi->Name + "'");
      pi->SetObject(o, v.AsObject());
      return;
    case tkMethod: {
      if (!pi->SetEvent || !pi->EventType || *pi->EventType != typeid(TNotifyEvent))
        RunError("Event '" + pi->Name + "' cannot take a script procedure");
      TfsHandler h = HandlerOf(X, v);
      if (!h) {
        pi->SetEvent(o, std::any());
        return;
      }
      pi->SetEvent(o, std::any(TNotifyEvent([h](TObject *sender) {
                     TfsArgs args{TfsValue::Obj(sender)};
                     h(args);
                   })));
      return;
    }
    case tkEnumeration:
      if (pi->TypeName != "Boolean" && v.Kind == TfsKind::Int) {
        SetOrdProp(o, pi->Name, v.I);
        return;
      }
      [[fallthrough]];
    default: SetPropValue(o, pi->Name, v.ToVariant()); return;
    }
  }
  UnknownMember(base, name);
}

const TfsDeclaration *MemberDeclaration(TExec &X, const TfsValue &b0, const std::string &name) {
  const TfsValue &base = Deref(b0);
  const TfsClass *c = base.Kind == TfsKind::Cls ? base.C : base.Kind == TfsKind::Obj && base.O ? ClassOf(X, base.O) : nullptr;
  if (!c) return nullptr;
  const TfsMethod *m = c->FindMethod(name);
  return m ? &m->Decl : nullptr;
}

TfsValue CallMember(TExec &X, const TfsValue &b0, const std::string &name, TfsArgs &args) {
  const TfsValue &base = Deref(b0);
  if (base.Kind == TfsKind::Cls) {
    if (const TfsMethod *m = base.C->FindMethod(name)) return CallRegistered(X, base, base.C, m, args);
    UnknownMember(base, name);
  }
  if (base.Kind != TfsKind::Obj) RunError("Record, object or class type required");
  TObject *o = NeedObject(base, name);
  const TfsClass *c = ClassOf(X, o);
  if (c)
    if (const TfsMethod *m = c->FindMethod(name)) return CallRegistered(X, base, c, m, args);
  // A published handler of the object, called as the platform calls a notify event.
  if (const TMethodInfo *mi = o->ClassType()->FindMethod(name)) {
    if (mi->EventType && *mi->EventType == typeid(TNotifyEvent)) {
      if (args.size() > 1) RunError("Too many actual parameters");
      std::any fn = mi->Bind(o);
      if (auto *ev = std::any_cast<TNotifyEvent>(&fn); ev && *ev) (*ev)(args.empty() ? nullptr : args[0].AsObject());
      return TfsValue();
    }
    RunError("Method '" + mi->Name + "' cannot be called from a script");
  }
  UnknownMember(base, name);
}

TfsValue TMemberExpr::Eval(TExec &X) {
  TfsValue b = Base->Eval(X);
  if (b.Kind == TfsKind::Rec) { // quick path: fields
    int i = b.R ? b.R->FieldIndex(Name) : -1;
    if (i >= 0) return (*b.A)[static_cast<size_t>(i)];
  }
  return GetMember(X, b, Name);
}

TfsValue *TMemberExpr::Ref(TExec &X, std::shared_ptr<TfsArray> *Keep) {
  std::shared_ptr<TfsArray> k;
  TfsValue *b = Base->Ref(X, &k);
  if (!b) return nullptr;
  if (b->Kind == TfsKind::Ref) b = b->P;
  if (b->Kind != TfsKind::Rec) return nullptr;
  int i = b->R ? b->R->FieldIndex(Name) : -1;
  if (i < 0) UnknownMember(*b, Name);
  if (Keep) *Keep = b->A;
  return &(*b->A)[static_cast<size_t>(i)];
}

void TMemberExpr::Store(TExec &X, TfsValue V) {
  std::shared_ptr<TfsArray> k;
  TfsValue *b = Base->Ref(X, &k);
  if (b) {
    SetMember(X, *b, Name, std::move(V));
    return;
  }
  TfsValue v = Base->Eval(X); // an object reached through a call or a property
  if (v.Kind == TfsKind::Rec) RunError("Left side cannot be assigned to");
  SetMember(X, v, Name, std::move(V));
}

TfsValue TMethodCallExpr::Eval(TExec &X) {
  TfsValue b = Base->Eval(X);
  const TfsDeclaration *decl = MemberDeclaration(X, b, Name);
  TfsArgs args;
  args.reserve(Args.size());
  for (TExpr *a : Args) {
    TfsValue v = a->Eval(X);
    if (v.Kind == TfsKind::Ref) v = *v.P;
    args.push_back(std::move(v));
  }
  TfsValue r = CallMember(X, b, Name, args);
  if (decl)
    for (size_t i = 0; i < Args.size() && i < decl->Params.size(); ++i)
      if (decl->Params[i].IsVar && Args[i]->IsLValue()) Args[i]->Store(X, std::move(args[i]));
  return r;
}

// ---------------------------------------------------------------- indexing

namespace {

size_t ElementIndex(const TfsValue &arr, const TfsValue &index) {
  int64_t i = index.AsInt() - (arr.Dynamic ? 0 : arr.I);
  if (i < 0 || i >= static_cast<int64_t>(arr.A->size())) RunError("Index out of bounds: " + IntToStr(index.AsInt()));
  return static_cast<size_t>(i);
}

const TfsProperty *IndexedProperty(TExec &X, const TfsValue &owner, const std::string &member, const TfsClass *&cls) {
  if (owner.Kind != TfsKind::Obj || !owner.O) return nullptr;
  cls = X.Engine->ClassOfObject(owner.O);
  if (const auto &guard = fsRunPolicy().OnMemberAccess) guard(owner.O, member, false);
  if (!cls) return nullptr;
  const TfsProperty *p = member.empty() ? cls->DefaultProperty() : cls->FindProperty(member);
  return p && p->Indexed ? p : nullptr;
}

} // namespace

TfsValue TIndexExpr::Eval(TExec &X) {
  if (Owner) {
    TfsValue owner = Owner->Eval(X);
    const TfsClass *cls = nullptr;
    if (const TfsProperty *p = IndexedProperty(X, owner, Member, cls)) {
      TfsArgs args;
      for (TExpr *i : Index) args.push_back(i->Eval(X));
      return p->IndexedGet(owner.O, cls, p->Name, args);
    }
  }
  TfsValue v = Base->Eval(X);
  for (TExpr *ix : Index) {
    if (v.Kind == TfsKind::Ref) v = *v.P;
    TfsValue i = ix->Eval(X);
    if (v.Kind == TfsKind::Arr) {
      TfsValue e = (*v.A)[ElementIndex(v, i)];
      v = std::move(e);
    } else if (v.Kind == TfsKind::Str) {
      int64_t n = i.AsInt();
      if (n < 1 || n > static_cast<int64_t>(v.S.size())) RunError("Index out of bounds: " + IntToStr(n));
      v = TfsValue::Str(std::string(1, v.S[static_cast<size_t>(n - 1)]));
    } else if (v.Kind == TfsKind::Obj) {
      const TfsClass *cls = nullptr;
      const TfsProperty *p = IndexedProperty(X, v, "", cls);
      if (!p) RunError("Array type required");
      TfsArgs args{i};
      v = p->IndexedGet(v.O, cls, p->Name, args);
    } else
      RunError("Array type required");
  }
  return v;
}

TfsValue *TIndexExpr::Ref(TExec &X, std::shared_ptr<TfsArray> *Keep) {
  if (Owner) return nullptr;
  std::shared_ptr<TfsArray> k;
  TfsValue *v = Base->Ref(X, &k);
  if (!v) return nullptr;
  for (TExpr *ix : Index) {
    if (v->Kind == TfsKind::Ref) v = v->P;
    if (v->Kind != TfsKind::Arr) return nullptr;
    TfsValue i = ix->Eval(X);
    k = v->A;
    v = &(*v->A)[ElementIndex(*v, i)];
  }
  if (Keep) *Keep = k;
  return v;
}

void TIndexExpr::Store(TExec &X, TfsValue V) {
  if (Owner) {
    TfsValue owner = Owner->Eval(X);
    const TfsClass *cls = nullptr;
    if (const TfsProperty *p = IndexedProperty(X, owner, Member, cls)) {
      if (!p->IndexedSet) RunError("Cannot assign to a read-only property: '" + p->Name + "'");
      TfsArgs args;
      for (TExpr *i : Index) args.push_back(i->Eval(X));
      args.push_back(std::move(V));
      p->IndexedSet(owner.O, cls, p->Name, args);
      return;
    }
  }
  std::shared_ptr<TfsArray> k;
  TfsValue *v = Base->Ref(X, &k);
  TfsValue temp;
  if (!v) {
    temp = Base->Eval(X);
    v = &temp;
  }
  for (size_t n = 0; n < Index.size(); ++n) {
    if (v->Kind == TfsKind::Ref) v = v->P;
    TfsValue i = Index[n]->Eval(X);
    bool last = n + 1 == Index.size();
    if (v->Kind == TfsKind::Arr) {
      if (v == &temp && !v->Dynamic) RunError("Left side cannot be assigned to");
      k = v->A;
      v = &(*v->A)[ElementIndex(*v, i)];
      if (last) {
        if (V.Kind == TfsKind::Arr || V.Kind == TfsKind::Rec) V = V.Copy();
        *v = std::move(V);
        return;
      }
    } else if (v->Kind == TfsKind::Str && last) {
      if (v == &temp) RunError("Left side cannot be assigned to");
      int64_t at = i.AsInt();
      if (at < 1 || at > static_cast<int64_t>(v->S.size())) RunError("Index out of bounds: " + IntToStr(at));
      std::string c = V.AsString();
      if (c.size() != 1) RunError("Incompatible types: a character is expected");
      v->S[static_cast<size_t>(at - 1)] = c[0];
      return;
    } else if (v->Kind == TfsKind::Obj && last) {
      const TfsClass *cls = nullptr;
      const TfsProperty *p = IndexedProperty(X, *v, "", cls);
      if (!p) RunError("Array type required");
      if (!p->IndexedSet) RunError("Cannot assign to a read-only property: '" + p->Name + "'");
      TfsArgs args{i, std::move(V)};
      p->IndexedSet(v->O, cls, p->Name, args);
      return;
    } else
      RunError("Array type required");
  }
}

// ---------------------------------------------------------------- with

TfsValue &TWithMemberExpr::Target(TExec &X) {
  TfsValue &t = X.Display[Level]->Slots[Slot];
  return t.Kind == TfsKind::Ref ? *t.P : t;
}

TfsValue TWithMemberExpr::Eval(TExec &X) {
  TfsValue &t = Target(X);
  if (HasMember(X, t, Name)) {
    if (Call) {
      TfsArgs args;
      for (TExpr *a : Args) args.push_back(a->Eval(X));
      return CallMember(X, t, Name, args);
    }
    return GetMember(X, t, Name);
  }
  if (!Fallback) RunError("Undeclared identifier: '" + Name + "'");
  return Fallback->Eval(X);
}

TfsValue *TWithMemberExpr::Ref(TExec &X, std::shared_ptr<TfsArray> *Keep) {
  TfsValue &t = Target(X);
  if (HasMember(X, t, Name)) {
    if (t.Kind != TfsKind::Rec || Call) return nullptr;
    if (Keep) *Keep = t.A;
    return &(*t.A)[static_cast<size_t>(t.R->FieldIndex(Name))];
  }
  return Fallback ? Fallback->Ref(X, Keep) : nullptr;
}

void TWithMemberExpr::Store(TExec &X, TfsValue V) {
  TfsValue &t = Target(X);
  if (HasMember(X, t, Name) && !Call) {
    SetMember(X, t, Name, std::move(V));
    return;
  }
  if (!Fallback) RunError("Undeclared identifier: '" + Name + "'");
  Fallback->Store(X, std::move(V));
}

// ---------------------------------------------------------------- casts and built-ins

TfsValue TCastExpr::Eval(TExec &X) {
  TfsValue v = A->Eval(X);
  if (v.Kind == TfsKind::Ref) v = *v.P;
  if (To->B == TType::tObj) {
    TObject *o = v.AsObject();
    if (o) X.Engine->CheckAlive(o);
    if (o && To->Class) {
      bool ok = To->Class->Meta() ? o->InheritsFrom(To->Class->Meta()) : true;
      if (!ok) {
        const TfsClass *c = X.Engine->ClassOfObject(o);
        ok = c && c->InheritsFrom(To->Class);
      }
      if (!ok) RunError("Invalid class typecast");
    }
    return TfsValue::Obj(o);
  }
  if (To->B == TType::tInt && v.Kind == TfsKind::Str && v.S.size() == 1) // Integer('A')
    return TfsValue::Int(static_cast<unsigned char>(v.S[0]));
  if (To->B == TType::tInt && v.Kind == TfsKind::Float) return TfsValue::Int(static_cast<int64_t>(std::trunc(v.F)));
  Coerce(To, v);
  return v;
}

TfsValue TBuiltinExpr::Eval(TExec &X) {
  switch (B) {
  case TBuiltin::Length: {
    TfsValue v = Args[0]->Eval(X);
    if (v.Kind == TfsKind::Ref) v = *v.P;
    if (v.Kind == TfsKind::Arr) return TfsValue::Int(static_cast<int64_t>(v.A->size()));
    return TfsValue::Int(static_cast<int64_t>(v.AsString().size()));
  }
  case TBuiltin::High:
  case TBuiltin::Low: {
    TfsValue v = Args[0]->Eval(X);
    if (v.Kind == TfsKind::Ref) v = *v.P;
    if (v.Kind == TfsKind::Arr) {
      int64_t low = v.Dynamic ? 0 : v.I;
      return TfsValue::Int(B == TBuiltin::Low ? low : low + static_cast<int64_t>(v.A->size()) - 1);
    }
    if (v.Kind == TfsKind::Str) return TfsValue::Int(B == TBuiltin::Low ? 1 : static_cast<int64_t>(v.S.size()));
    RunError("Array type required");
  }
  case TBuiltin::SetLength: {
    std::shared_ptr<TfsArray> k;
    TfsValue *v = Args[0]->Ref(X, &k);
    if (!v) RunError("Variable required");
    if (v->Kind == TfsKind::Ref) v = v->P;
    int64_t n = Args[1]->Eval(X).AsInt();
    if (n < 0 || n > kMaxArray) RunError("Out of memory: length " + IntToStr(n));
    if (v->Kind == TfsKind::Str) {
      v->S.resize(static_cast<size_t>(n), ' ');
      return TfsValue();
    }
    if (v->Kind != TfsKind::Arr || !v->Dynamic) RunError("Dynamic array or string required");
    // A new block, so that what still points into the old one stays valid.
    auto fresh = std::make_shared<TfsArray>();
    fresh->reserve(static_cast<size_t>(n));
    const TType *et = Args[0]->Type && Args[0]->Type->B == TType::tDynArr ? Args[0]->Type->Elem : nullptr;
    for (int64_t i = 0; i < n; ++i)
      fresh->push_back(i < static_cast<int64_t>(v->A->size()) ? (*v->A)[static_cast<size_t>(i)] : DefaultValue(et));
    v->A = std::move(fresh);
    return TfsValue();
  }
  case TBuiltin::Inc:
  case TBuiltin::Dec: {
    std::shared_ptr<TfsArray> k;
    TfsValue *v = Args[0]->Ref(X, &k);
    int64_t d = Args.size() > 1 ? Args[1]->Eval(X).AsInt() : 1;
    if (B == TBuiltin::Dec) {
      if (d == INT64_MIN) RunError("Integer overflow");
      d = -d;
    }
    if (v) {
      if (v->Kind == TfsKind::Ref) v = v->P;
      if (v->Kind == TfsKind::Int) {
        int64_t r;
        if (__builtin_add_overflow(v->I, d, &r)) RunError("Integer overflow");
        v->I = r;
        return TfsValue();
      }
      *v = BinaryOp(TOp::Add, *v, TfsValue::Int(d));
      return TfsValue();
    }
    Args[0]->Store(X, BinaryOp(TOp::Add, Args[0]->Eval(X), TfsValue::Int(d)));
    return TfsValue();
  }
  case TBuiltin::Ord: {
    TfsValue v = Args[0]->Eval(X);
    if (v.Kind == TfsKind::Ref) v = *v.P;
    if (v.Kind == TfsKind::Str) {
      if (v.S.empty()) RunError("Ordinal type required");
      return TfsValue::Int(static_cast<unsigned char>(v.S[0]));
    }
    if (v.Kind == TfsKind::Bool) return TfsValue::Int(v.I);
    if (v.Kind == TfsKind::Int) return v;
    RunError("Ordinal type required");
  }
  case TBuiltin::Chr: {
    int64_t c = Args[0]->Eval(X).AsInt();
    if (c < 0 || c > 255) RunError("Character code out of range: " + IntToStr(c));
    if (c < 128) return TfsValue::Str(std::string(1, static_cast<char>(c)));
    std::string s; // characters above 127 as the Latin-1 letters they are
    tl::AppendUtf8(s, static_cast<uint32_t>(c));
    return TfsValue::Str(s);
  }
  case TBuiltin::Succ:
  case TBuiltin::Pred: {
    TfsValue v = Args[0]->Eval(X);
    if (v.Kind == TfsKind::Ref) v = *v.P;
    int d = B == TBuiltin::Succ ? 1 : -1;
    if (v.Kind == TfsKind::Str && v.S.size() == 1)
      return TfsValue::Str(std::string(1, static_cast<char>(static_cast<unsigned char>(v.S[0]) + d)));
    return BinaryOp(TOp::Add, TfsValue::Int(v.AsInt()), TfsValue::Int(d));
  }
  case TBuiltin::Assigned: {
    TfsValue v = Args[0]->Eval(X);
    if (v.Kind == TfsKind::Ref) v = *v.P;
    if (v.Kind == TfsKind::Obj) return TfsValue::Bool(v.O != nullptr);
    if (v.Kind == TfsKind::Arr) return TfsValue::Bool(!v.A->empty());
    return TfsValue::Bool(v.Kind != TfsKind::Empty && v.Kind != TfsKind::Null);
  }
  case TBuiltin::ExceptionMessage:
    return TfsValue::Str(X.Handling.empty() ? std::string() : X.Handling.back().first);
  }
  return TfsValue();
}

// ---------------------------------------------------------------- statements

TFlow TAssignStmt::Exec(TExec &X) {
  int64_t n;
  if (R->TryInt(X, n)) {
    if (Target.Mode == TIntOperand::mSlot) {
      TfsValue &d = const_cast<TfsValue &>(Target.Slot(X));
      if (d.Kind == TfsKind::Int) {
        d.I = n;
        return TFlow::Normal;
      }
    }
    return Assign(X, TfsValue::Int(n));
  }
  return Assign(X, std::move(X.Spill));
}

TFlow TAssignStmt::Assign(TExec &X, TfsValue v) {
  if (T) {
    if (!((T->B == TType::tInt && v.Kind == TfsKind::Int) || (T->B == TType::tStr && v.Kind == TfsKind::Str)))
      Coerce(T, v);
  } else if (v.Kind == TfsKind::Ref || v.Kind == TfsKind::Arr || v.Kind == TfsKind::Rec)
    Coerce(nullptr, v);
  L->Store(X, std::move(v));
  return TFlow::Normal;
}

TFlow TAppendStmt::Exec(TExec &X) {
  TfsValue vals[kMaxPieces];
  const size_t n = Pieces.size();
  for (size_t i = 0; i < n; ++i) vals[i] = Pieces[i]->Eval(X);
  TfsValue &d = X.Display[Target->Level]->Slots[Target->Slot];
  bool text = d.Kind == TfsKind::Str;
  size_t size = d.S.size();
  for (size_t i = 0; i < n && text; ++i) {
    text = vals[i].Kind == TfsKind::Str;
    size += vals[i].S.size();
  }
  if (text) {
    if (size > kMaxString) RunError("Out of memory: string too long");
    for (size_t i = 0; i < n; ++i) d.S += vals[i].S;
    return TFlow::Normal;
  }
  TfsValue v = d;
  for (size_t i = 0; i < n; ++i) v = BinaryOp(TOp::Add, v, vals[i]);
  if (T) Coerce(T, v);
  Target->Store(X, std::move(v));
  return TFlow::Normal;
}

TFlow TIfStmt::Exec(TExec &X) {
  bool b = Cond->Cond(X);
  if (b) return Then ? RunStmt(Then, X) : TFlow::Normal;
  return Else ? RunStmt(Else, X) : TFlow::Normal;
}

TFlow TCaseStmt::Exec(TExec &X) {
  TfsValue v = Sel->Eval(X);
  if (v.Kind == TfsKind::Ref) v = *v.P;
  for (TCaseBranch &br : Branches)
    for (TSetItem &l : br.Labels) {
      TfsValue lo = l.Lo->Eval(X);
      bool hit = l.Hi ? CompareValues(lo, v) <= 0 && CompareValues(v, l.Hi->Eval(X)) <= 0 : EqualValues(lo, v);
      if (hit) return RunStmt(br.Body, X);
    }
  return Else ? RunStmt(Else, X) : TFlow::Normal;
}

TFlow TForStmt::Exec(TExec &X) {
  int64_t from, to;
  if (!From->TryInt(X, from)) from = X.Spill.AsInt();
  if (!To->TryInt(X, to)) to = X.Spill.AsInt();
  TfsValue *v = Var->Ref(X, nullptr);
  if (Down ? from < to : from > to) return TFlow::Normal;
  for (int64_t i = from;; Down ? --i : ++i) {
    if (v->Kind == TfsKind::Int) v->I = i;
    else *v = TfsValue::Int(i);
    if (i != from && X.Engine->Hooked()) X.Engine->LineReached(Line, Col, X.CallDepth);
    TFlow f = RunStmt(Body, X);
    if (f == TFlow::Break) break;
    if (f == TFlow::Exit) return f;
    if (i == to) break;
  }
  return TFlow::Normal;
}

TFlow TWhileStmt::Exec(TExec &X) {
  bool first = true;
  for (;;) {
    if (!first && X.Engine->Hooked()) X.Engine->LineReached(Line, Col, X.CallDepth);
    first = false;
    if (!Cond->Cond(X)) break;
    TFlow f = RunStmt(Body, X);
    if (f == TFlow::Break) break;
    if (f == TFlow::Exit) return f;
  }
  return TFlow::Normal;
}

TFlow TRepeatStmt::Exec(TExec &X) {
  for (bool first = true;; first = false) {
    if (!first && X.Engine->Hooked()) X.Engine->LineReached(Line, Col, X.CallDepth);
    TFlow f = Body->Exec(X);
    if (f == TFlow::Break) break;
    if (f == TFlow::Exit) return f;
    if (Cond->Cond(X)) break;
  }
  return TFlow::Normal;
}

std::string ExceptionClassName(const std::exception &e) {
  if (auto *r = dynamic_cast<const EfsRaised *>(&e)) return r->ClassName;
  if (dynamic_cast<const EConvertError *>(&e)) return "EConvertError";
  if (dynamic_cast<const EVariantError *>(&e)) return "EVariantError";
  if (dynamic_cast<const EDivByZero *>(&e)) return "EDivByZero";
  if (dynamic_cast<const EZeroDivide *>(&e)) return "EZeroDivide";
  if (dynamic_cast<const EAbort *>(&e)) return "EAbort";
  if (dynamic_cast<const EDatabaseError *>(&e)) return "EDatabaseError";
  if (dynamic_cast<const EfsRuntimeError *>(&e)) return "Exception";
  return "Exception";
}

TFlow TTryStmt::Exec(TExec &X) {
  if (Finally) {
    TFlow f;
    try {
      f = Body->Exec(X);
    } catch (...) {
      RunStmt(Finally, X);
      throw;
    }
    TFlow g = Finally->Exec(X);
    return g != TFlow::Normal ? g : f;
  }
  try {
    return Body->Exec(X);
  } catch (const std::exception &e) {
    std::string cls = ExceptionClassName(e);
    std::string msg = e.what();
    if (auto *rt = dynamic_cast<const EfsRuntimeError *>(&e)) msg = rt->Original;
    X.Handling.emplace_back(msg, cls);
    struct TPop {
      TExec &X;
      ~TPop() { X.Handling.pop_back(); }
    } pop{X};
    if (Handlers.empty()) return ExceptBody ? ExceptBody->Exec(X) : TFlow::Normal;
    const TfsClass *raised = X.Engine->FindClass(cls);
    for (THandler &h : Handlers) {
      const TfsClass *want = X.Engine->FindClass(h.ClassName);
      bool match = want && raised ? raised->InheritsFrom(want) : SameText(h.ClassName, "Exception");
      if (!match) continue;
      if (h.Slot >= 0) {
        TfsValue rec;
        rec.Kind = TfsKind::Rec;
        rec.R = ExceptionRecordType();
        rec.A = std::make_shared<TfsArray>(TfsArray{TfsValue::Str(msg), TfsValue::Str(cls)});
        X.Display[h.Level]->Slots[h.Slot] = rec;
      }
      return h.Body ? RunStmt(h.Body, X) : TFlow::Normal;
    }
    if (ExceptBody) return ExceptBody->Exec(X);
    throw;
  }
}

TFlow TRaiseStmt::Exec(TExec &X) {
  if (!E) {
    if (X.Handling.empty()) RunError("Re-raising an exception only allowed in exception handler");
    throw EfsRaised(X.Handling.back().first, X.Handling.back().second);
  }
  TfsValue v = E->Eval(X);
  if (v.Kind == TfsKind::Ref) v = *v.P;
  if (v.Kind == TfsKind::Rec && v.R == ExceptionRecordType())
    throw EfsRaised((*v.A)[0].AsString(), (*v.A)[1].AsString());
  if (v.Kind == TfsKind::Str) throw EfsRaised(v.S, "Exception");
  RunError("Exception object expected");
}

TFlow TWithStmt::Exec(TExec &X) {
  for (auto &[e, pos] : Targets) {
    TfsValue &slot = X.Display[pos.first]->Slots[pos.second];
    std::shared_ptr<TfsArray> k;
    TfsValue *r = e->IsLValue() ? e->Ref(X, &k) : nullptr;
    if (r && (r->Kind == TfsKind::Rec || (r->Kind == TfsKind::Ref && r->P->Kind == TfsKind::Rec))) {
      slot = TfsValue();
      slot.Kind = TfsKind::Ref;
      slot.P = r->Kind == TfsKind::Ref ? r->P : r;
      slot.A = std::move(k);
    } else {
      TfsValue v = e->Eval(X);
      if (v.Kind == TfsKind::Ref) v = *v.P;
      if (v.Kind != TfsKind::Rec && v.Kind != TfsKind::Obj && v.Kind != TfsKind::Cls)
        RunError("Record, object or class type required");
      slot = std::move(v);
    }
  }
  return RunStmt(Body, X);
}

const TfsRecordType *ExceptionRecordType() {
  static const TfsRecordType t{"Exception", {"MESSAGE", "CLASSNAME"}, {"Message", "ClassName"}};
  return &t;
}

} // namespace tl::script
