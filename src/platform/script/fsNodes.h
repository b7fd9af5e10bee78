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

// An operand's integer, looked at directly when the operand is a variable or a constant (the
// usual case in loops and conditions), else asked of the operand.
inline bool OperandInt(TExec &X, TExpr *e, const TfsValue *constant, const TSlotExpr *slot, int64_t &out) {
  const TfsValue *v = constant ? constant : slot ? &X.Display[slot->Level]->Slots[slot->Slot] : nullptr;
  if (!v) return e->TryInt(X, out);
  if (v->Kind == TfsKind::Int) {
    out = v->I;
    return true;
  }
  X.Spill = *v;
  return false;
}

struct TBinaryExpr : TExpr {
  TOp Op;
  TExpr *A, *B;
  const TfsValue *AConst = nullptr, *BConst = nullptr;
  const TSlotExpr *ASlot = nullptr, *BSlot = nullptr;
  TBinaryExpr(TOp op, TExpr *a, TExpr *b) : Op(op), A(a), B(b) {
    if (auto *k = dynamic_cast<TConstExpr *>(a)) AConst = &k->V;
    if (auto *k = dynamic_cast<TConstExpr *>(b)) BConst = &k->V;
    ASlot = dynamic_cast<TSlotExpr *>(a);
    BSlot = dynamic_cast<TSlotExpr *>(b);
  }
  bool AInt(TExec &X, int64_t &out) { return OperandInt(X, A, AConst, ASlot, out); }
  bool BInt(TExec &X, int64_t &out) { return OperandInt(X, B, BConst, BSlot, out); }
  TfsValue Eval(TExec &X) override;
  bool TryInt(TExec &X, int64_t &out) override;
  bool Cond(TExec &X) override;
  bool IsConstant() const override { return Op != TOp::Is && A->IsConstant() && B->IsConstant(); }
};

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

struct TBlockStmt : TStmt {
  std::vector<TStmt *> List;
  TBlockStmt() { Traced = false; }
  TFlow Exec(TExec &X) override {
    for (TStmt *s : List) {
      TFlow f = RunStmt(s, X);
      if (f != TFlow::Normal) return f;
    }
    return TFlow::Normal;
  }
};

struct TEmptyStmt : TStmt {
  TFlow Exec(TExec &) override { return TFlow::Normal; }
};

struct TAssignStmt : TStmt {
  TExpr *L, *R;
  const TType *T; // the target's declared type, when known
  TSlotExpr *Slot; // L when it is a plain variable: an integer is then written where it stands
  TAssignStmt(TExpr *l, TExpr *r, const TType *t) : L(l), R(r), T(t), Slot(dynamic_cast<TSlotExpr *>(l)) {}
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
