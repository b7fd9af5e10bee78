#pragma once
// The script engine: compiles and runs the Pascal-like scripts that administrations store (form
// scripts, report scripts, formulas). A script reaches the program only through what is
// registered with its engine or with the engine's parent (normally the global unit): classes with
// their methods, properties and events, functions, constants, variables and objects. Nothing else
// is open to it: no files, no processes, no network.
//
//   TfsScript s;
//   s.SetParent(&fsGlobalUnit());
//   s.AddObject("Self", form);
//   s.SetLines("begin Self.Caption := 'Hallo' end.");
//   if (s.Compile()) s.Execute(); else report(s.ErrorPos() + " " + s.ErrorMsg());

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/script/fsValue.h"

class TMetaClass;

namespace tl::script {

class TfsScript;
struct TfsProgram;

using TfsArgs = std::vector<TfsValue>;
// A global function: the arguments in declaration order; a var argument is written back by
// changing its element.
using TfsCallFunction = std::function<TfsValue(TfsArgs &Args)>;
// A method of a registered class (one handler may serve many): Instance is nil for a constructor
// or a class method called on the class; MethodName is upper case.
using TfsCallMethod =
    std::function<TfsValue(TObject *Instance, const TfsClass *Class, const std::string &MethodName, TfsArgs &Args)>;
using TfsGetProp = std::function<TfsValue(TObject *Instance, const TfsClass *Class, const std::string &PropName)>;
using TfsSetProp =
    std::function<void(TObject *Instance, const TfsClass *Class, const std::string &PropName, const TfsValue &Value)>;
// What a script handler of an event looks like to the program: call it with the event's arguments.
using TfsHandler = std::function<TfsValue(TfsArgs &Args)>;
// Installs (or, with an empty handler, removes) a script handler on the event of an instance.
using TfsSetEvent = std::function<void(TObject *Instance, const std::string &EventName, TfsHandler Handler)>;

// A compile error: message, line and column (1-based).
class EfsCompileError : public Exception {
public:
  EfsCompileError(const std::string &msg, int line, int col) : Exception(msg), Line(line), Col(col) {}
  int Line, Col;
};
// An error while running: the message of what went wrong, and the line where it happened.
class EfsRuntimeError : public Exception {
public:
  EfsRuntimeError(const std::string &msg, int line, int col)
      : Exception(msg + " at line " + std::to_string(line) + ", column " + std::to_string(col)), Line(line),
        Col(col), Original(msg) {}
  int Line, Col;
  std::string Original;
};

struct TfsParamDecl {
  std::string Name;
  std::string TypeName;
  bool IsVar = false;
  bool IsConst = false;
  bool HasDefault = false;
  TfsValue Default;
};

// A declaration text parsed: "function Name(A: Integer; var B: string = ''): Boolean".
struct TfsDeclaration {
  enum Kind { dkProcedure, dkFunction, dkConstructor };
  Kind DeclKind = dkProcedure;
  std::string Name;
  std::vector<TfsParamDecl> Params;
  std::string ResultType;
  int MinArgs() const;
};
// Raises EfsCompileError on a text that is no declaration.
TfsDeclaration ParseDeclaration(const std::string &Text);

struct TfsMethod {
  TfsDeclaration Decl;
  TfsCallMethod Call;
};
struct TfsProperty {
  std::string Name;
  std::string TypeName;
  TfsGetProp Get;
  TfsSetProp Set;  // empty: read-only
  bool Indexed = false;
  TfsCallMethod IndexedGet; // Args: the indexes
  TfsCallMethod IndexedSet; // Args: the indexes, then the value
};

// A class as scripts see it. Members are found by name without regard to case, in the class
// and then its parents.
class TfsClass {
public:
  TfsClass(std::string name, const TfsClass *parent, const TMetaClass *meta)
      : FName(std::move(name)), FParent(parent), FMeta(meta) {}
  const std::string &Name() const { return FName; }
  const TfsClass *Parent() const { return FParent; }
  const TMetaClass *Meta() const { return FMeta; }
  bool InheritsFrom(const TfsClass *other) const;

  void AddConstructor(const std::string &Declaration, TfsCallMethod Call);
  void AddMethod(const std::string &Declaration, TfsCallMethod Call);
  void AddProperty(const std::string &Name, const std::string &TypeName, TfsGetProp Get, TfsSetProp Set = {});
  // An array property (Items[Index]); the default one is also reached as Object[Index].
  void AddIndexProperty(const std::string &Name, const std::string &IndexTypes, const std::string &TypeName,
                        TfsCallMethod Get, TfsCallMethod Set = {}, bool IsDefault = false);
  void AddEvent(const std::string &Name, const std::string &EventType, TfsSetEvent Set);

  const TfsMethod *FindMethod(const std::string &upperName) const;
  const TfsProperty *FindProperty(const std::string &upperName) const;
  const TfsProperty *DefaultProperty() const;
  const TfsSetEvent *FindEvent(const std::string &upperName) const;
  // Names for the IDE's class tree, in registration order.
  std::vector<std::string> MemberNames() const;

private:
  std::string FName;
  const TfsClass *FParent;
  const TMetaClass *FMeta;
  std::map<std::string, TfsMethod> FMethods;
  std::map<std::string, TfsProperty> FProps;
  std::map<std::string, TfsSetEvent> FEvents;
  std::string FDefaultProp;
  std::vector<std::string> FOrder;
};

struct TfsFunction {
  TfsDeclaration Decl;
  TfsCallFunction Call;
  std::string Category;
  std::string Description;
};

// What the engine knows, for the IDE's tree.
struct TfsItem {
  enum Kind { ikClass, ikFunction, ikType, ikVariable, ikConstant };
  Kind ItemKind;
  std::string Name;
  std::string Category; // functions: their category; classes: their parent's name
};

// The debugger's wishes, consulted before each line of a run that has them switched on.
enum class TfsStepMode { Run, StepInto, StepOver, RunToCursor };

class TfsScript {
public:
  TfsScript();
  ~TfsScript();
  TfsScript(const TfsScript &) = delete;
  TfsScript &operator=(const TfsScript &) = delete;

  // ---- source and parent
  void SetLines(const std::string &Text) { FLines = Text; }
  const std::string &Lines() const { return FLines; }
  TfsScript *Parent() const { return FParent; }
  void SetParent(TfsScript *Parent) { FParent = Parent; }
  const std::string &UnitName() const { return FUnitName; }
  // Forgets the compiled program and everything added to this engine (not its parent's).
  void Clear();

  // ---- compile and run
  bool Compile();
  const std::string &ErrorMsg() const { return FErrorMsg; }
  // "line:column" of the last compile or run error; empty when there was none.
  const std::string &ErrorPos() const { return FErrorPos; }
  const std::string &ErrorUnit() const { return FErrorUnit; }
  int ErrorLine() const { return FErrorLine; }
  int ErrorCol() const { return FErrorCol; }
  // Runs the main block. Errors the script does not handle raise EfsRuntimeError (and set
  // ErrorPos); a run stopped with Terminate ends quietly.
  void Execute();
  bool Run() { if (!Compile()) return false; Execute(); return true; }
  bool Running() const { return FRunning; }
  // Calls a procedure or function of the compiled script by name; var parameters are written
  // back into Args.
  TfsValue CallFunction(const std::string &Name, TfsArgs &Args);
  TfsValue CallFunction(const std::string &Name, TfsArgs &&Args = TfsArgs()) { return CallFunction(Name, Args); }
  bool HasProcedure(const std::string &Name) const;
  // Stops the run before its next line; safe from another thread and from a line handler.
  void Terminate() {
    FTerminate.store(true, std::memory_order_relaxed);
    FAttention.fetch_or(kAttendTerminate, std::memory_order_relaxed);
  }
  bool Terminated() const { return FTerminated; }
  // The limits of a run (0: none). A run that passes one stops with EfsRuntimeError naming the
  // limit; the script cannot catch it. Memory is what the process holds beyond what it held when
  // the run began, so what the script's objects and strings take counts as well.
  void SetMaxSteps(uint64_t n) { FMaxSteps = n; }
  uint64_t MaxSteps() const { return FMaxSteps; }
  void SetMaxMemory(size_t bytes) { FMaxMemory = bytes; }
  size_t MaxMemory() const { return FMaxMemory; }
  // Called every few thousand lines of a long run: the program shows it is busy, lets the user
  // ask for a stop (Terminate) and keeps its window alive.
  std::function<void(TfsScript *Sender)> OnBusy;
  // Why the last run stopped early: the limit's message, or empty.
  const std::string &StopReason() const { return FStopReason; }

  // ---- registration
  TfsClass *AddClass(const std::string &Name, const std::string &ParentName, const TMetaClass *Meta = nullptr);
  void AddFunction(const std::string &Declaration, TfsCallFunction Call, const std::string &Category = "",
                   const std::string &Description = "");
  void AddConst(const std::string &Name, const std::string &TypeName, const TfsValue &Value);
  // A variable the program and the script share; read it back with GetVariable.
  void AddVariable(const std::string &Name, const std::string &TypeName, const TfsValue &Value);
  void AddObject(const std::string &Name, TObject *Object);
  // An enumeration: its names become constants 0, 1, 2 ... of the type.
  void AddEnum(const std::string &TypeName, const std::string &Names);
  TfsValue GetVariable(const std::string &Name) const;
  void SetVariable(const std::string &Name, const TfsValue &Value);

  const TfsClass *FindClass(const std::string &Name) const;  // here or in a parent
  const TfsFunction *FindFunction(const std::string &Name) const;
  // The registered class that serves an object: its own class's, or its nearest ancestor's.
  const TfsClass *ClassOfObject(const TObject *Object) const;
  std::vector<TfsItem> Items() const; // this engine's and its parents'

  // ---- debugging
  // Called before each line runs, with the unit name and the position "line:column".
  std::function<void(TfsScript *Sender, const std::string &UnitName, const std::string &SourcePos)> OnRunLine;
  // Called when the debugger pauses the run at a line; the run goes on when it returns, in the
  // step mode set meanwhile (StepInto, StepOver, RunToCursor, Continue, or Terminate).
  std::function<void(TfsScript *Sender, int Line)> OnPause;
  void SetBreakpoint(int Line, bool On = true);
  void ClearBreakpoints() { FBreakpoints.clear(); }
  const std::set<int> &Breakpoints() const { return FBreakpoints; }
  void StepInto() { SetStepMode(TfsStepMode::StepInto); }
  void StepOver() { SetStepMode(TfsStepMode::StepOver); }
  void RunToCursor(int Line) { FCursorLine = Line; SetStepMode(TfsStepMode::RunToCursor); }
  void Continue() { SetStepMode(TfsStepMode::Run); }
  // Pauses before the next line (also from another thread).
  void Pause() {
    FPauseRequest.store(true, std::memory_order_relaxed);
    FAttention.fetch_or(kAttendPause, std::memory_order_relaxed);
  }
  // Keeps the numbers of the lines executed.
  void SetTrace(bool On) { FTraceOn = On; }
  const std::vector<int> &TraceLines() const { return FTrace; }
  void ClearTrace() { FTrace.clear(); }
  // The line about to run (0 when no run is in progress).
  int CurrentLine() const { return FCurrentLine; }
  // The value of a variable by name as the current line sees it (a local of the running
  // procedure, a global of the script, or a registered variable or constant); fields and
  // elements may follow: "R.Name", "A[2]". False when there is no such name.
  bool GetWatchValue(const std::string &Expression, TfsValue &Value) const;

  // ---- the engine's inside (for the interpreter)
  struct TLookup;
  bool LookupName(const std::string &upperName, TLookup &out) const;
  TfsProgram *Program() const { return FProgram.get(); }
  void LineReached(int Line, int Col, int Depth);
  bool Hooked() const {
    return FAttention.load(std::memory_order_relaxed) != 0;
  }
  // The program's run policy over one run (see TfsRunPolicy), and the counters of a new run.
  struct TPolicyScope;
  void ResetRunCounters();
  // Objects the script created and has not freed; freed with the run's engine.
  void TrackCreated(TObject *Object);
  bool FreeCreated(TObject *Object);
  // An object the program made for the script (a constructor's result): its address is a live
  // object again, even when a freed one had it before.
  void NoteCreated(const TObject *Object) { if (!FFreed.empty()) FFreed.erase(Object); }
  // True for an object the script freed (and the components it owned): using one raises the
  // engine's error instead of touching freed memory.
  bool IsFreed(const TObject *Object) const { return !FFreed.empty() && FFreed.count(Object); }
  void CheckAlive(const TObject *Object) const;

private:
  void SetStepMode(TfsStepMode m) { FStepMode = m; UpdateHooked(); }
  void UpdateHooked();
  void FreeTracked();
  void StopAtLimit(const std::string &Reason);

  std::string FLines;
  std::string FUnitName;
  TfsScript *FParent = nullptr;
  std::unique_ptr<TfsProgram> FProgram;
  std::string FErrorMsg, FErrorPos, FErrorUnit;
  int FErrorLine = 0, FErrorCol = 0;
  bool FRunning = false;
  bool FTerminated = false;
  std::atomic<bool> FTerminate{false};
  std::atomic<bool> FPauseRequest{false};
  // One flag for every statement to look at: a hook, a stop or a pause wants the line reached
  // (FHooked, FTerminate and FPauseRequest as bits, each set before its own flag is read).
  static constexpr uint8_t kAttendHook = 1, kAttendTerminate = 2, kAttendPause = 4;
  std::atomic<uint8_t> FAttention{0};
  uint64_t FMaxSteps = 0, FSteps = 0;
  size_t FMaxMemory = 0, FMemoryAtStart = 0;
  std::string FStopReason;

  std::map<std::string, std::unique_ptr<TfsClass>> FClasses;
  std::vector<std::string> FClassOrder;
  std::map<std::string, TfsFunction> FFunctions;
  std::vector<std::string> FFunctionOrder;
  std::map<std::string, TfsValue> FConsts;
  std::map<std::string, std::unique_ptr<TfsValue>> FVariables; // stable addresses
  std::map<std::string, std::string> FVariableNames;           // upper -> as given
  std::map<std::string, std::string> FTypes;                   // enum types: upper -> as given
  mutable std::map<const TMetaClass *, const TfsClass *> FClassCache;

  bool FHooked = false;
  std::set<int> FBreakpoints;
  TfsStepMode FStepMode = TfsStepMode::Run;
  int FCursorLine = 0;
  int FStepDepth = 0;
  bool FTraceOn = false;
  std::vector<int> FTrace;
  int FCurrentLine = 0;
  int FCurrentDepth = 0;
  bool FInPause = false;

  std::vector<TObject *> FCreated;
  std::unordered_set<const TObject *> FFreed;

  friend struct TfsProgram;
};

struct TfsScript::TLookup {
  enum Kind { lkNone, lkClass, lkFunction, lkConst, lkVariable, lkType } LookupKind = lkNone;
  const TfsClass *Class = nullptr;
  const TfsFunction *Function = nullptr;
  TfsValue Const;
  TfsValue *Variable = nullptr;
  std::string TypeName;
};

// The process-wide unit that holds the standard library and the program's registrations; the
// parent of every engine that runs stored scripts.
TfsScript &fsGlobalUnit();
// A registration module: run on the global unit once it exists (at once when it already does).
void fsAddRegistration(std::function<void(TfsScript &)> Module);
// What the program asks of every run of an engine under the global unit (the stored scripts):
// the limits for an engine that set none of its own, the busy hook likewise, and a call before
// and after each run the program starts (Execute, or a script handler the program calls), with
// whether the run ended well; a stopped or failed run did not.
struct TfsRunPolicy {
  uint64_t MaxSteps = 0;
  size_t MaxMemory = 0;
  std::function<void(TfsScript *Sender)> OnBusy;
  std::function<void(TfsScript *Sender)> OnRunBegin;
  std::function<void(TfsScript *Sender, bool Succeeded)> OnRunEnd;
  // Asked before a script reads, writes or calls a member of an object of the program (the name
  // in upper case); raises to refuse. The program keeps its own connections and statements
  // out of reach here.
  std::function<void(TObject *Instance, const std::string &Member, bool Write)> OnMemberAccess;
};
void fsSetRunPolicy(TfsRunPolicy Policy);
const TfsRunPolicy &fsRunPolicy();

// What ShowMessage does in a script; the program sets it to its own message box. Without it the
// text is dropped.
void fsSetShowMessageHook(std::function<void(const std::string &)> Hook);

} // namespace tl::script
