#pragma once
// Inside the script engine: the compiled program as a tree of statements and expressions whose
// identifiers were resolved to slots when the script was compiled, and the state of a run.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/script/fsScript.h"

namespace tl::script {

constexpr int kMaxLevel = 16;       // nesting of procedures
constexpr int kMaxCallDepth = 200;  // calls of script procedures within one another
constexpr int kMaxNesting = 400;    // nesting of statements and expressions in the source
constexpr size_t kMaxString = 64u << 20;
constexpr int64_t kMaxArray = 1 << 20; // elements of one array, static or dynamic

// The error a script sees and may catch; engine errors and raised exceptions alike.
class EfsRaised : public Exception {
public:
  EfsRaised(const std::string &msg, std::string className) : Exception(msg), ClassName(std::move(className)) {}
  std::string ClassName;
};
// Terminate: ends a run; no except block of the script catches it, and a finally block stops at
// its first line as well.
struct EfsTerminate {};

[[noreturn]] void RunError(const std::string &msg);

struct TType {
  enum Base { tVariant, tInt, tFloat, tBool, tStr, tObj, tArr, tDynArr, tRec } B = tVariant;
  std::string Name;
  int64_t Low = 0, High = -1; // static arrays
  const TType *Elem = nullptr;
  const TfsRecordType *Rec = nullptr;
  std::vector<const TType *> FieldTypes;
  const TfsClass *Class = nullptr;
};
TfsValue DefaultValue(const TType *t);
void Coerce(const TType *t, TfsValue &v);

struct TProc;
struct TFrame {
  TfsValue *Slots = nullptr;
  const TProc *Proc = nullptr;
};

// The slots of the procedures being run, taken from blocks that never move (a frame's slots
// stay where they are while calls above it come and go), so that a call allocates nothing.
class TFrameStack {
public:
  // n slots, all Empty; given back with Pop in the reverse order.
  TfsValue *Push(size_t n) {
    if (n == 0) return nullptr;
    if (FTop + n <= FEnd) [[likely]] {
      TfsValue *p = FBase + FTop;
      FTop += n;
      return p;
    }
    return Grow(n);
  }
  void Pop(TfsValue *slots, size_t n) {
    if (n) Release(slots, n);
  }

private:
  TfsValue *Grow(size_t n);
  void Release(TfsValue *slots, size_t n);
  static constexpr size_t kBlock = 1024;
  std::vector<std::unique_ptr<TfsValue[]>> FBlocks;
  std::vector<size_t> FSizes; // slots of each block
  size_t FBlock = 0, FTop = 0; // the block in use and its first free slot
  TfsValue *FBase = nullptr;   // the block in use
  size_t FEnd = 0;             // its slots
  std::vector<std::pair<size_t, size_t>> FMarks; // block and top where each later block was opened
};

struct TExec {
  TfsScript *Engine = nullptr;
  TfsProgram *Prog = nullptr;
  TFrame *Display[kMaxLevel] = {};
  TFrame *Current = nullptr;
  int CallDepth = 0;
  int Line = 0, Col = 0;
  std::vector<std::pair<std::string, std::string>> Handling; // exceptions being handled: message, class
  TFrameStack Frames;
  // The value an expression asked for an integer (TryInt) gave when it was not one.
  TfsValue Spill;
};

struct TNode {
  int Line = 0, Col = 0;
  virtual ~TNode() = default;
};

struct TExpr : TNode {
  int Depth = 1;             // height of the tree under it, bounded when compiling
  const TType *Type = nullptr; // known static type, when there is one
  virtual TfsValue Eval(TExec &X) = 0;
  // The value when it is an integer, without making a value; otherwise false, with the value in
  // X.Spill (the expression is evaluated once either way).
  virtual bool TryInt(TExec &X, int64_t &out);
  // The value as a condition (if, while, until).
  virtual bool Cond(TExec &X);
  // The storage the expression names (a variable, an element, a field); nullptr when it names
  // none. Keep receives the array that holds an element, to keep it alive while it is used.
  virtual TfsValue *Ref(TExec &X, std::shared_ptr<TfsArray> *Keep) { return nullptr; }
  virtual void Store(TExec &X, TfsValue V);
  virtual bool IsLValue() const { return false; }
  virtual bool IsConstant() const { return false; }
};

enum class TFlow { Normal, Break, Continue, Exit };

struct TStmt : TNode {
  bool Traced = true; // blocks are not lines of their own
  virtual TFlow Exec(TExec &X) = 0;
};

inline TFlow RunStmt(TStmt *s, TExec &X) {
  X.Line = s->Line;
  X.Col = s->Col;
  if (s->Traced && X.Engine->Hooked()) X.Engine->LineReached(s->Line, s->Col, X.CallDepth);
  return s->Exec(X);
}

struct TParamInfo {
  std::string Name;
  bool ByRef = false;
  const TType *Type = nullptr;
  TExpr *Default = nullptr;
};

struct TProc {
  std::string Name, UpperName;
  int Level = 0;
  std::vector<TParamInfo> Params;
  const TType *ResultType = nullptr;
  bool IsFunction = false;
  int ResultSlot = -1;
  int NumSlots = 0;
  std::vector<const TType *> SlotTypes;
  std::vector<bool> SlotByRef;
  std::vector<std::pair<std::string, int>> Names; // upper name -> slot, for watches
  std::vector<std::pair<int, TExpr *>> Inits;    // initialised variables
  TStmt *Body = nullptr;
  bool Defined = false;
  int Line = 0, Col = 0;
  int MinArgs() const;
};

struct TfsProgram {
  std::vector<std::unique_ptr<TNode>> Nodes;
  std::vector<std::unique_ptr<TProc>> Procs;
  std::vector<std::unique_ptr<TType>> Types;
  std::vector<std::unique_ptr<TfsRecordType>> RecordTypes;
  TProc *Main = nullptr;
  std::map<std::string, TProc *> TopProcs;
  std::vector<TfsValue> Globals;
  bool GlobalsReady = false;
  TExec *Exec = nullptr;
  std::shared_ptr<bool> Alive = std::make_shared<bool>(true);

  template <class T, class... A> T *Make(int line, int col, A &&...a) {
    auto n = std::make_unique<T>(std::forward<A>(a)...);
    n->Line = line;
    n->Col = col;
    T *r = n.get();
    Nodes.push_back(std::move(n));
    return r;
  }
  TType *NewType(TType::Base b, std::string name = "") {
    Types.push_back(std::make_unique<TType>());
    Types.back()->B = b;
    Types.back()->Name = std::move(name);
    return Types.back().get();
  }
};

// Compiles Source into Program for Engine; raises EfsCompileError.
void CompileProgram(TfsScript &Engine, const std::string &Source, TfsProgram &Program);
// Runs a procedure of the program with the given arguments (evaluated already).
TfsValue CallProc(TExec &X, const TProc *P, TfsArgs &Args, TfsValue **Refs);
void InitGlobals(TExec &X);
// A script procedure as a handler the program can call.
TfsHandler MakeHandler(TfsScript *Engine, const TProc *P);

// Member access on a value at run time (objects through their registered class, their published
// properties and their owned components; records by field).
TfsValue GetMember(TExec &X, const TfsValue &Base, const std::string &Name);
void SetMember(TExec &X, TfsValue &Base, const std::string &Name, TfsValue V);
bool HasMember(TExec &X, const TfsValue &Base, const std::string &Name);
TfsValue CallMember(TExec &X, const TfsValue &Base, const std::string &Name, TfsArgs &Args);
const TfsDeclaration *MemberDeclaration(TExec &X, const TfsValue &Base, const std::string &Name);
std::string ExceptionClassName(const std::exception &e);

// The exception record that Exception.Create makes: fields Message and ClassName.
const TfsRecordType *ExceptionRecordType();

} // namespace tl::script
