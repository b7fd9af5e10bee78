#pragma once
// The statements and expressions of a compiled script.

#include "platform/script/fsTree.h"

namespace tl::script {

enum class TOp {
  Add, Sub, Mul, FDiv, IDiv, Mod, And, Or, Xor, Shl, Shr,
  Eq, Ne, Lt, Gt, Le, Ge, In, Is,
  Neg, Not, Plus,
};

TfsValue BinaryOp(TOp op, const TfsValue &a, const TfsValue &b);
int CompareValues(const TfsValue &a, const TfsValue &b); // -1, 0, 1; raises when not comparable
bool EqualValues(const TfsValue &a, const TfsValue &b);

// ---------------------------------------------------------------- expressions

struct TConstExpr : TExpr {
  TfsValue V;
  explicit TConstExpr(TfsValue v) : V(std::move(v)) {}
  TfsValue Eval(TExec &) override { return V; }
  bool TryInt(TExec &X, int64_t &out) override {
    if (V.Kind == TfsKind::Int) {
      out = V.I;
      return true;
    }
    X.Spill = V;
    return false;
  }
  bool IsConstant() const override { return V.Kind != TfsKind::Obj; }
};

struct TSlotExpr : TExpr {
  int Level, Slot;
  TSlotExpr(int level, int slot) : Level(level), Slot(slot) {}
  TfsValue Eval(TExec &X) override { return X.Display[Level]->Slots[Slot]; }
  bool TryInt(TExec &X, int64_t &out) override {
    const TfsValue &v = X.Display[Level]->Slots[Slot];
    if (v.Kind == TfsKind::Int) {
      out = v.I;
      return true;
    }
    X.Spill = v;
    return false;
  }
  TfsValue *Ref(TExec &X, std::shared_ptr<TfsArray> *) override { return &X.Display[Level]->Slots[Slot]; }
  void Store(TExec &X, TfsValue V) override { X.Display[Level]->Slots[Slot] = std::move(V); }
  bool IsLValue() const override { return true; }
};

// A var parameter: the slot holds the address of the caller's storage.
struct TRefSlotExpr : TExpr {
  int Level, Slot;
  TRefSlotExpr(int level, int slot) : Level(level), Slot(slot) {}
  TfsValue Eval(TExec &X) override { return *X.Display[Level]->Slots[Slot].P; }
  TfsValue *Ref(TExec &X, std::shared_ptr<TfsArray> *) override { return X.Display[Level]->Slots[Slot].P; }
  void Store(TExec &X, TfsValue V) override { *X.Display[Level]->Slots[Slot].P = std::move(V); }
  bool IsLValue() const override { return true; }
};

struct TEngineVarExpr : TExpr {
  TfsValue *V;
  explicit TEngineVarExpr(TfsValue *v) : V(v) {}
  TfsValue Eval(TExec &) override { return *V; }
  TfsValue *Ref(TExec &, std::shared_ptr<TfsArray> *) override { return V; }
  void Store(TExec &, TfsValue v) override { *V = std::move(v); }
  bool IsLValue() const override { return true; }
};

struct TUnaryExpr : TExpr {
  TOp Op;
  TExpr *A;
  TUnaryExpr(TOp op, TExpr *a) : Op(op), A(a) {}
  TfsValue Eval(TExec &X) override;
  bool IsConstant() const override { return A->IsConstant(); }
};

// Where an operand's integer is found without asking the operand: a constant integer kept in the
// node, or a variable of a frame at a byte offset fixed when compiling (the usual cases in loops,
// conditions and arguments); any other operand is asked.
struct TIntOperand {
  enum TMode : uint8_t { mAsk, mConst, mSlot } Mode = mAsk;
  int Level = 0;
  size_t Offset = 0; // of the slot in its frame, in bytes
  int64_t K = 0;
  void Bind(TExpr *e) {
    if (auto *k = dynamic_cast<TConstExpr *>(e); k && k->V.Kind == TfsKind::Int) {
      Mode = mConst;
      K = k->V.I;
    } else if (auto *v = dynamic_cast<TSlotExpr *>(e)) {
      Mode = mSlot;
      Level = v->Level;
      Offset = static_cast<size_t>(v->Slot) * sizeof(TfsValue);
    }
  }
  const TfsValue &Slot(TExec &X) const {
    return *reinterpret_cast<const TfsValue *>(reinterpret_cast<const char *>(X.Display[Level]->Slots) + Offset);
  }
  bool Get(TExec &X, TExpr *e, int64_t &out) const {
    if (Mode == mConst) {
      out = K;
      return true;
    }
    if (Mode == mAsk) return e->TryInt(X, out);
    const TfsValue &v = Slot(X);
    if (v.Kind == TfsKind::Int) [[likely]] {
      out = v.I;
      return true;
    }
    X.Spill = v;
    return false;
  }
};

struct TBinaryExpr : TExpr {
  TOp Op;
  TExpr *A, *B;
  TIntOperand AOp, BOp;
  TBinaryExpr(TOp op, TExpr *a, TExpr *b) : Op(op), A(a), B(b) {
    AOp.Bind(a);
    BOp.Bind(b);
  }
  bool AInt(TExec &X, int64_t &out) { return AOp.Get(X, A, out); }
  bool BInt(TExec &X, int64_t &out) { return BOp.Get(X, B, out); }
  TfsValue Eval(TExec &X) override;
  bool TryInt(TExec &X, int64_t &out) override;
  bool Cond(TExec &X) override;
  bool IsConstant() const override { return Op != TOp::Is && A->IsConstant() && B->IsConstant(); }
};

// The ways of a binary operator that are not its quick way; kept out of line so that the quick
// ways below stay small.
bool IntOpLeftNotInt(TBinaryExpr &E, TExec &X, int64_t &out);
bool IntOpRightNotInt(TBinaryExpr &E, TExec &X, int64_t x, int64_t &out);
bool IntOpOverflow(TBinaryExpr &E, int64_t x, int64_t y, int64_t &out);
bool CondLeftNotInt(TBinaryExpr &E, TExec &X);
bool CondRightNotInt(TBinaryExpr &E, TExec &X, int64_t x);

// The operators that loops, counters, sums and conditions use most, one node class each, so that
// their integer way is a few instructions with no choice of operator at run time. Every other
// way (not integers, overflow) is the general operator's.
template <TOp O> struct TIntArithExpr final : TBinaryExpr {
  TIntArithExpr(TExpr *a, TExpr *b) : TBinaryExpr(O, a, b) {}
  bool TryInt(TExec &X, int64_t &out) override {
    int64_t x, y;
    if (!AInt(X, x)) [[unlikely]] return IntOpLeftNotInt(*this, X, out);
    if (!BInt(X, y)) [[unlikely]] return IntOpRightNotInt(*this, X, x, out);
    bool overflow;
    if constexpr (O == TOp::Add) overflow = __builtin_add_overflow(x, y, &out);
    else if constexpr (O == TOp::Sub) overflow = __builtin_sub_overflow(x, y, &out);
    else overflow = __builtin_mul_overflow(x, y, &out);
    if (overflow) [[unlikely]] return IntOpOverflow(*this, x, y, out);
    return true;
  }
};

template <TOp O> struct TIntCompareExpr final : TBinaryExpr {
  TIntCompareExpr(TExpr *a, TExpr *b) : TBinaryExpr(O, a, b) {}
  bool Cond(TExec &X) override {
    int64_t x, y;
    if (!AInt(X, x)) [[unlikely]] return CondLeftNotInt(*this, X);
    if (!BInt(X, y)) [[unlikely]] return CondRightNotInt(*this, X, x);
    if constexpr (O == TOp::Eq) return x == y;
    else if constexpr (O == TOp::Ne) return x != y;
    else if constexpr (O == TOp::Lt) return x < y;
    else if constexpr (O == TOp::Gt) return x > y;
    else if constexpr (O == TOp::Le) return x <= y;
    else return x >= y;
  }
};

// A binary operator's node: the quick class where the operator has one.
TBinaryExpr *NewBinaryExpr(TfsProgram &P, int line, int col, TOp op, TExpr *a, TExpr *b);

struct TSetItem {
  TExpr *Lo = nullptr, *Hi = nullptr;
};
struct TSetExpr : TExpr {
  std::vector<TSetItem> Items;
  TfsValue Eval(TExec &X) override;
  bool Contains(TExec &X, const TfsValue &v);
  bool IsConstant() const override {
    for (const TSetItem &i : Items)
      if (!i.Lo->IsConstant() || (i.Hi && !i.Hi->IsConstant())) return false;
    return true;
  }
};
struct TInSetExpr : TExpr {
  TExpr *A;
  TSetExpr *Set;
  TInSetExpr(TExpr *a, TSetExpr *s) : A(a), Set(s) {}
  TfsValue Eval(TExec &X) override { return TfsValue::Bool(Set->Contains(X, A->Eval(X))); }
  bool IsConstant() const override { return A->IsConstant() && Set->IsConstant(); }
};

struct TArg {
  TExpr *E = nullptr;
  bool ByRef = false;
};
struct TCallScriptExpr : TExpr {
  const TProc *P;
  std::vector<TArg> Args;
  bool HasRefs = false; // a var parameter among them
  explicit TCallScriptExpr(const TProc *p) : P(p) {}
  TfsValue Eval(TExec &X) override;
  bool TryInt(TExec &X, int64_t &out) override;
  // Evaluates the arguments into the frame's slots and runs the procedure.
  void Call(TExec &X, TfsValue *slots);
};

struct TCallNativeExpr : TExpr {
  const TfsFunction *F;
  std::vector<TArg> Args;
  explicit TCallNativeExpr(const TfsFunction *f) : F(f) {}
  TfsValue Eval(TExec &X) override;
  bool IsConstant() const override {
    for (const TArg &a : Args)
      if (a.ByRef || !a.E->IsConstant()) return false;
    return true;
  }
};

// Obj.Name, Rec.Field, Class.Name (a constructor or a method without arguments).
struct TMemberExpr : TExpr {
  TExpr *Base;
  std::string Name; // upper case
  TMemberExpr(TExpr *b, std::string n) : Base(b), Name(std::move(n)) {}
  TfsValue Eval(TExec &X) override;
  TfsValue *Ref(TExec &X, std::shared_ptr<TfsArray> *Keep) override;
  void Store(TExec &X, TfsValue V) override;
  bool IsLValue() const override { return true; }
};

struct TMethodCallExpr : TExpr {
  TExpr *Base;
  std::string Name;
  std::vector<TExpr *> Args;
  TMethodCallExpr(TExpr *b, std::string n) : Base(b), Name(std::move(n)) {}
  TfsValue Eval(TExec &X) override;
};

struct TIndexExpr : TExpr {
  TExpr *Base;
  std::vector<TExpr *> Index;
  // Set when the base is Obj.Name: Name may be an array property of the object.
  TExpr *Owner = nullptr;
  std::string Member;
  TIndexExpr(TExpr *b) : Base(b) {}
  TfsValue Eval(TExec &X) override;
  TfsValue *Ref(TExec &X, std::shared_ptr<TfsArray> *Keep) override;
  void Store(TExec &X, TfsValue V) override;
  bool IsLValue() const override { return true; }
};

// An identifier inside "with W do": a member of W when W has one, else what it names outside.
struct TWithMemberExpr : TExpr {
  int Level, Slot;
  std::string Name;
  TExpr *Fallback; // may be nil: the name is known only as a member
  std::vector<TExpr *> Args;
  bool Call = false;
  TWithMemberExpr(int level, int slot, std::string name, TExpr *fallback)
      : Level(level), Slot(slot), Name(std::move(name)), Fallback(fallback) {}
  TfsValue &Target(TExec &X);
  TfsValue Eval(TExec &X) override;
  TfsValue *Ref(TExec &X, std::shared_ptr<TfsArray> *Keep) override;
  void Store(TExec &X, TfsValue V) override;
  bool IsLValue() const override { return true; }
};

struct TCastExpr : TExpr {
  const TType *To;
  TExpr *A;
  TCastExpr(const TType *to, TExpr *a) : To(to), A(a) {}
  TfsValue Eval(TExec &X) override;
  bool IsConstant() const override { return A->IsConstant(); }
};

struct TProcRefExpr : TExpr {
  const TProc *P;
  explicit TProcRefExpr(const TProc *p) : P(p) {}
  TfsValue Eval(TExec &) override {
    TfsValue v;
    v.Kind = TfsKind::Proc;
    v.I = reinterpret_cast<intptr_t>(P);
    return v;
  }
};

// The routines the compiler knows itself: they take variables or types.
enum class TBuiltin { Length, High, Low, SetLength, Inc, Dec, Ord, Chr, Succ, Pred, Assigned, ExceptionMessage };
struct TBuiltinExpr : TExpr {
  TBuiltin B;
  std::vector<TExpr *> Args;
  explicit TBuiltinExpr(TBuiltin b) : B(b) {}
  TfsValue Eval(TExec &X) override;
  bool IsConstant() const override {
    if (B != TBuiltin::Ord && B != TBuiltin::Chr && B != TBuiltin::Length) return false;
    for (TExpr *a : Args)
      if (!a->IsConstant()) return false;
    return true;
  }
};

// ---------------------------------------------------------------- statements

struct TEmptyStmt : TStmt {
  TFlow Exec(TExec &) override { return TFlow::Normal; }
};

struct TBlockStmt : TStmt {
  std::vector<TStmt *> List;
  // The empty statement after the last semicolon: a line reached like any other, with nothing
  // to run.
  TEmptyStmt *Tail = nullptr;
  TBlockStmt() { Traced = false; }
  TFlow Exec(TExec &X) override {
    for (TStmt *s : List) {
      TFlow f = RunStmt(s, X);
      if (f != TFlow::Normal) return f;
    }
    if (Tail) {
      X.Line = Tail->Line;
      X.Col = Tail->Col;
      if (X.Engine->Hooked()) X.Engine->LineReached(Tail->Line, Tail->Col, X.CallDepth);
    }
    return TFlow::Normal;
  }
};

struct TAssignStmt : TStmt {
  TExpr *L, *R;
  const TType *T; // the target's declared type, when known
  TSlotExpr *Slot; // L when it is a plain variable: an integer is then written where it stands
  TIntOperand Target; // that variable, when it may hold an integer written in place
  TAssignStmt(TExpr *l, TExpr *r, const TType *t) : L(l), R(r), T(t), Slot(dynamic_cast<TSlotExpr *>(l)) {
    if (Slot && (!T || T->B == TType::tInt || T->B == TType::tVariant)) Target.Bind(Slot);
  }
  TFlow Exec(TExec &X) override;
  // The value, made to the target's type, stored.
  [[gnu::noinline]] TFlow Assign(TExec &X, TfsValue v);
};

// s := s + a + b ... on a string variable: the pieces are appended to the string where it
// stands instead of copying it whole for every piece (building a text piece by piece in a loop
// is then linear, not quadratic). Values that are not all strings go the way of the expression.
struct TAppendStmt : TStmt {
  static constexpr size_t kMaxPieces = 4;
  TSlotExpr *Target;
  std::vector<TExpr *> Pieces;
  const TType *T;
  TAppendStmt(TSlotExpr *target, std::vector<TExpr *> pieces, const TType *t)
      : Target(target), Pieces(std::move(pieces)), T(t) {}
  TFlow Exec(TExec &X) override;
};

struct TExprStmt : TStmt {
  TExpr *E;
  explicit TExprStmt(TExpr *e) : E(e) {}
  TFlow Exec(TExec &X) override {
    E->Eval(X);
    return TFlow::Normal;
  }
};

struct TIfStmt : TStmt {
  TExpr *Cond;
  TStmt *Then, *Else;
  TIfStmt(TExpr *c, TStmt *t, TStmt *e) : Cond(c), Then(t), Else(e) {}
  TFlow Exec(TExec &X) override;
};

struct TCaseBranch {
  std::vector<TSetItem> Labels;
  TStmt *Body = nullptr;
};
struct TCaseStmt : TStmt {
  TExpr *Sel = nullptr;
  std::vector<TCaseBranch> Branches;
  TStmt *Else = nullptr;
  TFlow Exec(TExec &X) override;
};

struct TForStmt : TStmt {
  TExpr *Var, *From, *To;
  bool Down;
  TStmt *Body;
  TForStmt(TExpr *v, TExpr *f, TExpr *t, bool down, TStmt *b) : Var(v), From(f), To(t), Down(down), Body(b) {}
  TFlow Exec(TExec &X) override;
};

struct TWhileStmt : TStmt {
  TExpr *Cond;
  TStmt *Body;
  TWhileStmt(TExpr *c, TStmt *b) : Cond(c), Body(b) {}
  TFlow Exec(TExec &X) override;
};

struct TRepeatStmt : TStmt {
  TBlockStmt *Body;
  TExpr *Cond;
  TRepeatStmt(TBlockStmt *b, TExpr *c) : Body(b), Cond(c) {}
  TFlow Exec(TExec &X) override;
};

struct TFlowStmt : TStmt {
  TFlow F;
  TExpr *Value = nullptr; // Exit(Value)
  int ResultLevel = 0, ResultSlot = -1;
  explicit TFlowStmt(TFlow f) : F(f) {}
  TFlow Exec(TExec &X) override {
    if (Value) X.Display[ResultLevel]->Slots[ResultSlot] = Value->Eval(X);
    return F;
  }
};

struct THandler {
  std::string ClassName; // empty: every exception
  int Level = 0, Slot = -1;
  TStmt *Body = nullptr;
};
struct TTryStmt : TStmt {
  TBlockStmt *Body = nullptr;
  TBlockStmt *Finally = nullptr; // try..finally
  bool HasExcept = false;
  std::vector<THandler> Handlers;
  TBlockStmt *ExceptBody = nullptr; // "except stmts end" or the else part after handlers
  TFlow Exec(TExec &X) override;
};

struct TRaiseStmt : TStmt {
  TExpr *E = nullptr; // nil: raise again what is being handled
  TFlow Exec(TExec &X) override;
};

struct TWithStmt : TStmt {
  std::vector<std::pair<TExpr *, std::pair<int, int>>> Targets; // expression, (level, slot)
  TStmt *Body = nullptr;
  TFlow Exec(TExec &X) override;
};

} // namespace tl::script
