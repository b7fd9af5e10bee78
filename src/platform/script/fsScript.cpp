#include "platform/script/fsScript.h"

#include <malloc.h>

#include <mutex>

#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"
#include "platform/script/fsNodes.h"

namespace tl::script {

void RegisterStandardLibrary(TfsScript &Unit);

} // namespace tl::script

// Under the sanitizers the heap is theirs and the C library's counters stay at zero.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace tl::script {

namespace {

size_t HeapInUse() {
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Lines between two looks at the heap and two calls of OnBusy: often enough that a run stops
// soon after it passes its memory limit, rarely enough that a loop does not feel it.
constexpr uint64_t kCheckEvery = 1024;

} // namespace

// ---------------------------------------------------------------- classes

bool TfsClass::InheritsFrom(const TfsClass *other) const {
  for (const TfsClass *c = this; c; c = c->FParent)
    if (c == other || SameText(c->FName, other->FName)) return true;
  return false;
}

void TfsClass::AddConstructor(const std::string &Declaration, TfsCallMethod Call) {
  TfsMethod m{ParseDeclaration(Declaration), std::move(Call)};
  m.Decl.DeclKind = TfsDeclaration::dkConstructor;
  std::string u = UpperCase(m.Decl.Name);
  if (!FMethods.count(u)) FOrder.push_back(m.Decl.Name);
  FMethods[u] = std::move(m);
}

void TfsClass::AddMethod(const std::string &Declaration, TfsCallMethod Call) {
  TfsMethod m{ParseDeclaration(Declaration), std::move(Call)};
  std::string u = UpperCase(m.Decl.Name);
  if (!FMethods.count(u)) FOrder.push_back(m.Decl.Name);
  FMethods[u] = std::move(m);
}

void TfsClass::AddProperty(const std::string &Name, const std::string &TypeName, TfsGetProp Get, TfsSetProp Set) {
  TfsProperty p;
  p.Name = Name;
  p.TypeName = TypeName;
  p.Get = std::move(Get);
  p.Set = std::move(Set);
  std::string u = UpperCase(Name);
  if (!FProps.count(u)) FOrder.push_back(Name);
  FProps[u] = std::move(p);
}

void TfsClass::AddIndexProperty(const std::string &Name, const std::string &, const std::string &TypeName,
                                TfsCallMethod Get, TfsCallMethod Set, bool IsDefault) {
  TfsProperty p;
  p.Name = Name;
  p.TypeName = TypeName;
  p.Indexed = true;
  p.IndexedGet = std::move(Get);
  p.IndexedSet = std::move(Set);
  std::string u = UpperCase(Name);
  if (!FProps.count(u)) FOrder.push_back(Name);
  FProps[u] = std::move(p);
  if (IsDefault) FDefaultProp = u;
}

void TfsClass::AddEvent(const std::string &Name, const std::string &, TfsSetEvent Set) {
  std::string u = UpperCase(Name);
  if (!FEvents.count(u)) FOrder.push_back(Name);
  FEvents[u] = std::move(Set);
}

const TfsMethod *TfsClass::FindMethod(const std::string &u) const {
  for (const TfsClass *c = this; c; c = c->FParent)
    if (auto it = c->FMethods.find(u); it != c->FMethods.end()) return &it->second;
  return nullptr;
}

const TfsProperty *TfsClass::FindProperty(const std::string &u) const {
  for (const TfsClass *c = this; c; c = c->FParent)
    if (auto it = c->FProps.find(u); it != c->FProps.end()) return &it->second;
  return nullptr;
}

const TfsProperty *TfsClass::DefaultProperty() const {
  for (const TfsClass *c = this; c; c = c->FParent)
    if (!c->FDefaultProp.empty()) return &c->FProps.at(c->FDefaultProp);
  return nullptr;
}

const TfsSetEvent *TfsClass::FindEvent(const std::string &u) const {
  for (const TfsClass *c = this; c; c = c->FParent)
    if (auto it = c->FEvents.find(u); it != c->FEvents.end()) return &it->second;
  return nullptr;
}

std::vector<std::string> TfsClass::MemberNames() const { return FOrder; }

// ---------------------------------------------------------------- engine

TfsScript::TfsScript() = default;

TfsScript::~TfsScript() {
  if (FProgram) *FProgram->Alive = false;
  FreeTracked();
}

void TfsScript::Clear() {
  if (FRunning) throw EInvalidOperation("A running script cannot be cleared");
  if (FProgram) *FProgram->Alive = false;
  FProgram.reset();
  FreeTracked();
  FClasses.clear();
  FClassOrder.clear();
  FFunctions.clear();
  FFunctionOrder.clear();
  FConsts.clear();
  FVariables.clear();
  FVariableNames.clear();
  FTypes.clear();
  FClassCache.clear();
  FErrorMsg.clear();
  FErrorPos.clear();
  FErrorUnit.clear();
  FErrorLine = FErrorCol = 0;
}

bool TfsScript::Compile() {
  if (FRunning) throw EInvalidOperation("A running script cannot be compiled");
  if (FProgram) *FProgram->Alive = false;
  FProgram.reset();
  FErrorMsg.clear();
  FErrorPos.clear();
  FErrorUnit.clear();
  FErrorLine = FErrorCol = 0;
  auto prog = std::make_unique<TfsProgram>();
  try {
    CompileProgram(*this, FLines, *prog);
  } catch (const EfsCompileError &e) {
    FErrorMsg = e.Message();
    FErrorLine = e.Line;
    FErrorCol = e.Col;
    FErrorPos = std::to_string(e.Line) + ":" + std::to_string(e.Col);
    return false;
  }
  FProgram = std::move(prog);
  return true;
}

void InitGlobals(TExec &X) {
  TfsProgram &p = *X.Prog;
  if (p.GlobalsReady) return;
  p.Globals.clear();
  p.Globals.reserve(static_cast<size_t>(p.Main->NumSlots));
  for (int i = 0; i < p.Main->NumSlots; ++i) p.Globals.push_back(DefaultValue(p.Main->SlotTypes[static_cast<size_t>(i)]));
  p.GlobalsReady = true;
  for (auto &[slot, init] : p.Main->Inits) {
    TfsValue v = init->Eval(X);
    Coerce(p.Main->SlotTypes[static_cast<size_t>(slot)], v);
    p.Globals[static_cast<size_t>(slot)] = std::move(v);
  }
}

namespace {

thread_local TfsScript *tRunning = nullptr;

TfsRunPolicy &Policy() {
  static TfsRunPolicy p;
  return p;
}

bool UnderGlobalUnit(const TfsScript *s) {
  const TfsScript *global = &fsGlobalUnit();
  if (s == global) return false;
  for (const TfsScript *p = s->Parent(); p; p = p->Parent())
    if (p == global) return true;
  return false;
}

// One run: the program's global frame on the display; restores the engine when it ends.
struct TRun {
  TfsScript &S;
  TExec X;
  TFrame Global;
  TExec *Outer;
  bool WasRunning;
  TfsScript *OuterScript;
  TRun(TfsScript &s, bool &running)
      : S(s), Outer(s.Program()->Exec), WasRunning(running), OuterScript(tRunning) {
    tRunning = &s;
    X.Engine = &s;
    X.Prog = s.Program();
    InitGlobalsFrame();
    running = true;
    X.Prog->Exec = &X;
  }
  void InitGlobalsFrame() {
    Global.Proc = X.Prog->Main;
    Global.Slots = nullptr;
    X.Display[0] = &Global;
    X.Current = &Global;
  }
  void Ready() {
    InitGlobals(X);
    Global.Slots = X.Prog->Globals.data();
  }
  void End(bool &running) {
    tRunning = OuterScript;
    X.Prog->Exec = Outer;
    running = WasRunning;
  }
};

} // namespace

TfsScript *fsRunningScript() { return tRunning; }

void fsSetRunPolicy(TfsRunPolicy P) { Policy() = std::move(P); }
const TfsRunPolicy &fsRunPolicy() { return Policy(); }

// The program's policy over one run: its limits and busy hook where the engine has none, and
// the calls around the run. The engine's own settings are back when the run ends.
struct TfsScript::TPolicyScope {
  TfsScript &S;
  bool Applied;
  uint64_t SavedSteps;
  size_t SavedMemory;
  std::function<void(TfsScript *)> SavedBusy;
  bool Ended = false;
  explicit TPolicyScope(TfsScript &s)
      : S(s), Applied(UnderGlobalUnit(&s)), SavedSteps(s.FMaxSteps), SavedMemory(s.FMaxMemory), SavedBusy(s.OnBusy) {
    if (!Applied) return;
    const TfsRunPolicy &p = Policy();
    if (!S.FMaxSteps) S.FMaxSteps = p.MaxSteps;
    if (!S.FMaxMemory) S.FMaxMemory = p.MaxMemory;
    if (!S.OnBusy) S.OnBusy = p.OnBusy;
    S.UpdateHooked();
    if (!p.OnRunBegin) return;
    try {
      p.OnRunBegin(&S);
    } catch (...) {
      Restore(); // a run that cannot begin leaves the engine as it was
      throw;
    }
  }
  void Restore() {
    S.FMaxSteps = SavedSteps;
    S.FMaxMemory = SavedMemory;
    S.OnBusy = SavedBusy;
    S.UpdateHooked();
  }
  void End(bool ok) {
    if (Ended) return;
    Ended = true;
    if (!Applied) return;
    Restore();
    if (Policy().OnRunEnd) Policy().OnRunEnd(&S, ok);
  }
  ~TPolicyScope() {
    try {
      End(false);
    } catch (...) {
      // ending a run that already fails: its own error is the one to report
    }
  }
};

void TfsScript::Execute() {
  if (!FProgram) throw EInvalidOperation("The script is not compiled");
  if (FRunning) throw EInvalidOperation("The script is running already");
  FErrorMsg.clear();
  FErrorPos.clear();
  FErrorLine = FErrorCol = 0;
  FProgram->GlobalsReady = false;
  UpdateHooked();
  TPolicyScope policy(*this);
  ResetRunCounters();
  TRun run(*this, FRunning);
  std::shared_ptr<bool> alive = FProgram->Alive;
  try {
    TfsArgs none;
    run.Ready();
    if (FProgram->Main->Body) RunStmt(FProgram->Main->Body, run.X);
  } catch (const EfsTerminate &) {
    FTerminated = true;
    if (!FStopReason.empty()) {
      run.End(FRunning);
      FCurrentLine = 0;
      FErrorLine = run.X.Line;
      FErrorCol = run.X.Col;
      FErrorPos = std::to_string(FErrorLine) + ":" + std::to_string(FErrorCol);
      FErrorMsg = FStopReason;
      throw EfsRuntimeError(FStopReason, FErrorLine, FErrorCol);
    }
  } catch (const std::exception &e) {
    run.End(FRunning);
    FCurrentLine = 0;
    FErrorLine = run.X.Line;
    FErrorCol = run.X.Col;
    FErrorPos = std::to_string(FErrorLine) + ":" + std::to_string(FErrorCol);
    std::string msg = e.what();
    if (auto *rt = dynamic_cast<const EfsRuntimeError *>(&e)) {
      msg = rt->Original;
    }
    FErrorMsg = msg;
    throw EfsRuntimeError(msg, FErrorLine, FErrorCol);
  } catch (...) {
    run.End(FRunning);
    FCurrentLine = 0;
    throw;
  }
  run.End(FRunning);
  FCurrentLine = 0;
  policy.End(!FTerminated);
}

void TfsScript::ResetRunCounters() {
  FAttention.fetch_and(static_cast<uint8_t>(~kAttendTerminate));
  FTerminate.store(false);
  FTerminated = false;
  FSteps = 0;
  FStopReason.clear();
  FMemoryAtStart = FMaxMemory ? HeapInUse() : 0;
}

bool TfsScript::HasProcedure(const std::string &Name) const {
  return FProgram && FProgram->TopProcs.count(UpperCase(Name));
}

TfsValue TfsScript::CallFunction(const std::string &Name, TfsArgs &Args) {
  if (!FProgram) throw EInvalidOperation("The script is not compiled");
  auto it = FProgram->TopProcs.find(UpperCase(Name));
  if (it == FProgram->TopProcs.end()) throw Exception("Undeclared identifier: '" + Name + "'");
  const TProc *p = it->second;
  if (static_cast<int>(Args.size()) < p->MinArgs()) throw Exception("Not enough actual parameters");
  if (Args.size() > p->Params.size()) throw Exception("Too many actual parameters");
  return MakeHandler(this, p)(Args);
}

TfsHandler MakeHandler(TfsScript *Engine, const TProc *P) {
  std::weak_ptr<bool> alive = Engine->Program()->Alive;
  return [Engine, P, alive](TfsArgs &Args) -> TfsValue {
    auto a = alive.lock();
    if (!a || !*a) return TfsValue(); // the script was cleared or freed: the handler does nothing
    TfsProgram *prog = Engine->Program();
    TfsArgs args;
    std::vector<TfsValue *> refs(P->Params.size(), nullptr);
    std::vector<TfsValue> temps(P->Params.size());
    for (size_t i = 0; i < P->Params.size(); ++i) {
      TfsValue v = i < Args.size() ? Args[i] : (P->Params[i].Default ? TfsValue() : TfsValue());
      if (i >= Args.size() && P->Params[i].Default) {
        TExec cx;
        cx.Engine = Engine;
        cx.Prog = prog;
        v = P->Params[i].Default->Eval(cx);
      }
      if (P->Params[i].ByRef) {
        temps[i] = v;
        refs[i] = &temps[i];
      }
      args.push_back(std::move(v));
    }
    TfsValue r;
    if (prog->Exec) { // called back while the script runs: the same run goes on
      TExec &X = *prog->Exec;
      int line = X.Line, col = X.Col;
      r = CallProc(X, P, args, refs.data());
      X.Line = line;
      X.Col = col;
    } else {
      bool running = false;
      TfsScript::TPolicyScope policy(*Engine);
      Engine->ResetRunCounters();
      TRun run(*Engine, running);
      try {
        run.Ready();
        r = CallProc(run.X, P, args, refs.data());
      } catch (const EfsTerminate &) {
        run.End(running);
        if (!Engine->StopReason().empty()) throw EfsRuntimeError(Engine->StopReason(), run.X.Line, run.X.Col);
        return TfsValue();
      } catch (const EfsRuntimeError &) {
        run.End(running);
        throw;
      } catch (const std::exception &e) {
        run.End(running);
        throw EfsRuntimeError(e.what(), run.X.Line, run.X.Col);
      }
      run.End(running);
      policy.End(true);
    }
    for (size_t i = 0; i < P->Params.size() && i < Args.size(); ++i)
      if (P->Params[i].ByRef) Args[i] = temps[i];
    return r;
  };
}

// ---------------------------------------------------------------- registration

TfsClass *TfsScript::AddClass(const std::string &Name, const std::string &ParentName, const TMetaClass *Meta) {
  std::string u = UpperCase(Name);
  const TfsClass *parent = nullptr;
  if (!ParentName.empty() && !SameText(ParentName, Name)) {
    parent = FindClass(ParentName);
    if (!parent) parent = AddClass(ParentName, SameText(ParentName, "TObject") ? "" : "TObject");
  }
  if (!Meta) Meta = GetClass(Name);
  auto it = FClasses.find(u);
  if (it != FClasses.end()) return it->second.get();
  auto c = std::make_unique<TfsClass>(Name, parent, Meta);
  TfsClass *r = c.get();
  FClasses[u] = std::move(c);
  FClassOrder.push_back(u);
  FClassCache.clear();
  return r;
}

void TfsScript::AddFunction(const std::string &Declaration, TfsCallFunction Call, const std::string &Category,
                            const std::string &Description) {
  TfsFunction f{ParseDeclaration(Declaration), std::move(Call), Category, Description};
  std::string u = UpperCase(f.Decl.Name);
  if (!FFunctions.count(u)) FFunctionOrder.push_back(u);
  FFunctions[u] = std::move(f);
}

void TfsScript::AddConst(const std::string &Name, const std::string &, const TfsValue &Value) {
  FConsts[UpperCase(Name)] = Value;
}

void TfsScript::AddVariable(const std::string &Name, const std::string &, const TfsValue &Value) {
  std::string u = UpperCase(Name);
  auto &slot = FVariables[u];
  if (!slot) slot = std::make_unique<TfsValue>();
  *slot = Value;
  FVariableNames[u] = Name;
}

void TfsScript::AddObject(const std::string &Name, TObject *Object) {
  AddVariable(Name, Object ? Object->ClassName() : "TObject", TfsValue::Obj(Object));
}

void TfsScript::AddEnum(const std::string &TypeName, const std::string &Names) {
  FTypes[UpperCase(TypeName)] = TypeName;
  int64_t n = 0;
  for (const std::string &name : SplitString(Names, ",")) {
    std::string t = Trim(name);
    if (!t.empty()) FConsts[UpperCase(t)] = TfsValue::Int(n++);
  }
}

TfsValue TfsScript::GetVariable(const std::string &Name) const {
  for (const TfsScript *s = this; s; s = s->FParent)
    if (auto it = s->FVariables.find(UpperCase(Name)); it != s->FVariables.end()) return *it->second;
  throw Exception("Undeclared identifier: '" + Name + "'");
}

void TfsScript::SetVariable(const std::string &Name, const TfsValue &Value) {
  for (TfsScript *s = this; s; s = s->FParent)
    if (auto it = s->FVariables.find(UpperCase(Name)); it != s->FVariables.end()) {
      *it->second = Value;
      return;
    }
  throw Exception("Undeclared identifier: '" + Name + "'");
}

const TfsClass *TfsScript::FindClass(const std::string &Name) const {
  std::string u = UpperCase(Name);
  for (const TfsScript *s = this; s; s = s->FParent)
    if (auto it = s->FClasses.find(u); it != s->FClasses.end()) return it->second.get();
  return nullptr;
}

const TfsFunction *TfsScript::FindFunction(const std::string &Name) const {
  std::string u = UpperCase(Name);
  for (const TfsScript *s = this; s; s = s->FParent)
    if (auto it = s->FFunctions.find(u); it != s->FFunctions.end()) return &it->second;
  return nullptr;
}

const TfsClass *TfsScript::ClassOfObject(const TObject *Object) const {
  if (!Object) return nullptr;
  CheckAlive(Object);
  const TMetaClass *meta = Object->ClassType();
  if (auto it = FClassCache.find(meta); it != FClassCache.end()) return it->second;
  const TfsClass *found = nullptr;
  for (const TMetaClass *m = meta; m && !found; m = m->ClassParent()) found = FindClass(m->ClassName());
  FClassCache[meta] = found;
  return found;
}

bool TfsScript::LookupName(const std::string &u, TLookup &out) const {
  for (const TfsScript *s = this; s; s = s->FParent) {
    if (auto it = s->FVariables.find(u); it != s->FVariables.end()) {
      out.LookupKind = TLookup::lkVariable;
      out.Variable = it->second.get();
      return true;
    }
    if (auto it = s->FConsts.find(u); it != s->FConsts.end()) {
      out.LookupKind = TLookup::lkConst;
      out.Const = it->second;
      return true;
    }
    if (auto it = s->FFunctions.find(u); it != s->FFunctions.end()) {
      out.LookupKind = TLookup::lkFunction;
      out.Function = &it->second;
      return true;
    }
    if (auto it = s->FClasses.find(u); it != s->FClasses.end()) {
      out.LookupKind = TLookup::lkClass;
      out.Class = it->second.get();
      return true;
    }
    if (auto it = s->FTypes.find(u); it != s->FTypes.end()) {
      out.LookupKind = TLookup::lkType;
      out.TypeName = it->second;
      return true;
    }
  }
  return false;
}

std::vector<TfsItem> TfsScript::Items() const {
  std::vector<TfsItem> r;
  for (const TfsScript *s = this; s; s = s->FParent) {
    for (const std::string &u : s->FClassOrder) {
      const TfsClass *c = s->FClasses.at(u).get();
      r.push_back({TfsItem::ikClass, c->Name(), c->Parent() ? c->Parent()->Name() : ""});
    }
    for (const std::string &u : s->FFunctionOrder) {
      const TfsFunction &f = s->FFunctions.at(u);
      r.push_back({TfsItem::ikFunction, f.Decl.Name, f.Category});
    }
    for (auto &[u, name] : s->FTypes) r.push_back({TfsItem::ikType, name, ""});
    for (auto &[u, name] : s->FVariableNames) r.push_back({TfsItem::ikVariable, name, ""});
  }
  return r;
}

void TfsScript::TrackCreated(TObject *Object) { FCreated.push_back(Object); }

namespace {

void CollectOwned(const TComponent *c, std::unordered_set<const TObject *> &into) {
  for (const TComponent *child : c->ComponentList()) {
    into.insert(child);
    CollectOwned(child, into);
  }
}

} // namespace

bool TfsScript::FreeCreated(TObject *Object) {
  for (auto it = FCreated.begin(); it != FCreated.end(); ++it)
    if (*it == Object) {
      FCreated.erase(it);
      // A variable (or the owner's child) may still name the object: remember it as freed, so
      // that a later use is the engine's error and no read of freed memory.
      if (auto *c = dynamic_cast<const TComponent *>(Object)) CollectOwned(c, FFreed);
      FFreed.insert(Object);
      delete Object;
      return true;
    }
  return false;
}

void TfsScript::CheckAlive(const TObject *Object) const {
  if (IsFreed(Object)) RunError("Access violation: the object was freed");
}

void TfsScript::FreeTracked() {
  std::vector<TObject *> objs;
  objs.swap(FCreated);
  for (auto it = objs.rbegin(); it != objs.rend(); ++it) delete *it;
  FFreed.clear();
}

// ---------------------------------------------------------------- debugging

void TfsScript::SetBreakpoint(int Line, bool On) {
  if (On) FBreakpoints.insert(Line);
  else FBreakpoints.erase(Line);
  UpdateHooked();
}

void TfsScript::UpdateHooked() {
  FHooked = static_cast<bool>(OnRunLine) || FTraceOn || !FBreakpoints.empty() || FStepMode != TfsStepMode::Run ||
            FMaxSteps != 0 || FMaxMemory != 0 || static_cast<bool>(OnBusy);
  if (FHooked) FAttention.fetch_or(kAttendHook, std::memory_order_relaxed);
  else FAttention.fetch_and(static_cast<uint8_t>(~kAttendHook), std::memory_order_relaxed);
}

void TfsScript::LineReached(int Line, int Col, int Depth) {
  if (FTerminate.load(std::memory_order_relaxed)) {
    FTerminated = true;
    throw EfsTerminate{};
  }
  FCurrentLine = Line;
  FCurrentDepth = Depth;
  ++FSteps;
  if (FMaxSteps && FSteps > FMaxSteps)
    StopAtLimit("The script was stopped: it ran more than " + std::to_string(FMaxSteps) + " steps");
  if (FSteps % kCheckEvery == 0) {
    if (FMaxMemory && HeapInUse() > FMemoryAtStart + FMaxMemory)
      StopAtLimit("The script was stopped: it used more than " + std::to_string(FMaxMemory >> 20) + " MB of memory");
    if (OnBusy) {
      OnBusy(this);
      if (FTerminate.load(std::memory_order_relaxed)) {
        FTerminated = true;
        throw EfsTerminate{};
      }
    }
  }
  if (FTraceOn && FTrace.size() < (1u << 20)) FTrace.push_back(Line);
  if (OnRunLine) OnRunLine(this, FUnitName, std::to_string(Line) + ":" + std::to_string(Col));
  if (FInPause || !OnPause) return;
  // the bit first: a request made meanwhile sets it again, so none is lost
  FAttention.fetch_and(static_cast<uint8_t>(~kAttendPause), std::memory_order_relaxed);
  bool pause = FPauseRequest.exchange(false, std::memory_order_relaxed) || FBreakpoints.count(Line) ||
               FStepMode == TfsStepMode::StepInto ||
               (FStepMode == TfsStepMode::StepOver && Depth <= FStepDepth) ||
               (FStepMode == TfsStepMode::RunToCursor && Line == FCursorLine);
  if (!pause) return;
  FStepMode = TfsStepMode::Run;
  FInPause = true;
  struct TUnpause {
    bool &B;
    ~TUnpause() { B = false; }
  } unpause{FInPause};
  OnPause(this, Line);
  if (FStepMode == TfsStepMode::StepOver) FStepDepth = Depth;
  UpdateHooked();
  if (FTerminate.load(std::memory_order_relaxed)) {
    FTerminated = true;
    throw EfsTerminate{};
  }
}

void TfsScript::StopAtLimit(const std::string &Reason) {
  FStopReason = Reason;
  FTerminated = true;
  throw EfsTerminate{};
}

bool TfsScript::GetWatchValue(const std::string &Expression, TfsValue &Value) const {
  // name, then .Field or [index] parts
  size_t p = 0;
  auto ident = [&](std::string &out) {
    size_t b = p;
    while (p < Expression.size() && (isalnum(static_cast<unsigned char>(Expression[p])) || Expression[p] == '_')) ++p;
    out = Expression.substr(b, p - b);
    return !out.empty();
  };
  while (p < Expression.size() && Expression[p] == ' ') ++p;
  std::string name;
  if (!ident(name)) return false;
  std::string u = UpperCase(name);
  bool found = false;
  TfsValue v;
  if (FProgram && FProgram->Exec) {
    TExec &X = *FProgram->Exec;
    // the running procedure, the procedures it is nested in, then the globals
    for (int level = X.Current && X.Current->Proc ? X.Current->Proc->Level : 0; level >= 0 && !found; --level) {
      TFrame *f = level == (X.Current && X.Current->Proc ? X.Current->Proc->Level : 0) ? X.Current : X.Display[level];
      if (!f || !f->Proc || !f->Slots) continue;
      for (auto &[n, slot] : f->Proc->Names)
        if (n == u) {
          v = f->Slots[slot];
          if (v.Kind == TfsKind::Ref) v = *v.P;
          found = true;
          break;
        }
    }
  } else if (FProgram && FProgram->GlobalsReady) {
    for (auto &[n, slot] : FProgram->Main->Names)
      if (n == u) {
        v = FProgram->Globals[static_cast<size_t>(slot)];
        found = true;
      }
  }
  if (!found) {
    TLookup lk;
    if (!LookupName(u, lk)) return false;
    if (lk.LookupKind == TLookup::lkVariable) v = *lk.Variable;
    else if (lk.LookupKind == TLookup::lkConst) v = lk.Const;
    else return false;
  }
  while (p < Expression.size()) {
    if (Expression[p] == '.') {
      ++p;
      std::string field;
      if (!ident(field)) return false;
      std::string fu = UpperCase(field);
      if (v.Kind == TfsKind::Rec) {
        int i = v.R ? v.R->FieldIndex(fu) : -1;
        if (i < 0) return false;
        TfsValue e = (*v.A)[static_cast<size_t>(i)];
        v = std::move(e);
      } else if (v.Kind == TfsKind::Obj && v.O) {
        const TPropInfo *pi = GetPropInfo(v.O, fu);
        if (!pi || pi->Kind == tkMethod) return false;
        try {
          v = pi->Kind == tkClass ? TfsValue::Obj(GetObjectProp(v.O, pi->Name)) : TfsValue::FromVariant(pi->Get(v.O));
        } catch (const std::exception &) {
          // A property whose getter fails is not found: the script reports the name.
          return false;
        }
      } else
        return false;
    } else if (Expression[p] == '[') {
      ++p;
      size_t e = Expression.find(']', p);
      if (e == std::string::npos) return false;
      int64_t idx;
      if (!TryStrToInt64(Trim(Expression.substr(p, e - p)), idx)) return false;
      p = e + 1;
      if (v.Kind == TfsKind::Arr) {
        int64_t i = idx - (v.Dynamic ? 0 : v.I);
        if (i < 0 || i >= static_cast<int64_t>(v.A->size())) return false;
        TfsValue el = (*v.A)[static_cast<size_t>(i)];
        v = std::move(el);
      } else if (v.Kind == TfsKind::Str) {
        if (idx < 1 || idx > static_cast<int64_t>(v.S.size())) return false;
        v = TfsValue::Str(std::string(1, v.S[static_cast<size_t>(idx - 1)]));
      } else
        return false;
    } else if (Expression[p] == ' ')
      ++p;
    else
      return false;
  }
  Value = std::move(v);
  return true;
}

// ---------------------------------------------------------------- the global unit

namespace {

struct TGlobal {
  std::mutex Lock;
  std::vector<std::function<void(TfsScript &)>> Pending;
  TfsScript *Unit = nullptr;
};

TGlobal &Global() {
  static TGlobal *g = new TGlobal; // lives as long as the process: registrations may come late
  return *g;
}

std::function<void(const std::string &)> &ShowMessageHook() {
  static std::function<void(const std::string &)> h;
  return h;
}

} // namespace

TfsScript &fsGlobalUnit() {
  TGlobal &g = Global();
  std::vector<std::function<void(TfsScript &)>> pending;
  {
    std::lock_guard<std::mutex> lock(g.Lock);
    if (!g.Unit) {
      static TfsScript unit;
      RegisterStandardLibrary(unit);
      g.Unit = &unit;
    }
    pending.swap(g.Pending);
  }
  for (auto &m : pending) m(*g.Unit);
  return *g.Unit;
}

void fsAddRegistration(std::function<void(TfsScript &)> Module) {
  TGlobal &g = Global();
  {
    std::lock_guard<std::mutex> lock(g.Lock);
    g.Pending.push_back(std::move(Module));
    if (!g.Unit) return;
  }
  fsGlobalUnit();
}

void fsSetShowMessageHook(std::function<void(const std::string &)> Hook) { ShowMessageHook() = std::move(Hook); }

void fsShowMessage(const std::string &Text) {
  if (ShowMessageHook()) ShowMessageHook()(Text);
}

} // namespace tl::script
