// A script is untrusted text: whatever it does with its objects, loops and memory, the engine
// neither touches freed memory nor runs past the limits the program set.

#include <gtest/gtest.h>

#include "platform/script/fsScript.h"

using namespace tl::script;

namespace {

struct TOutcome {
  bool Compiled = false;
  bool Raised = false;
  std::string Message; // the run error's own text
  std::string Output;
};

TOutcome RunLimited(const std::string &source, uint64_t maxSteps = 0, size_t maxMemory = 0) {
  TOutcome r;
  TfsScript s;
  s.SetParent(&fsGlobalUnit());
  s.AddFunction("procedure Print(V: Variant)", [&r](TfsArgs &a) {
    r.Output += (r.Output.empty() ? "" : "|") + a[0].AsString();
    return TfsValue();
  });
  s.SetMaxSteps(maxSteps);
  s.SetMaxMemory(maxMemory);
  s.SetLines(source);
  r.Compiled = s.Compile();
  if (!r.Compiled) return r;
  try {
    s.Execute();
  } catch (const EfsRuntimeError &e) {
    r.Raised = true;
    r.Message = e.Original;
  }
  return r;
}

struct TFreedCase {
  const char *Name;
  const char *Source;
};

// Every way of reaching an object after Free: a method, a property, a second Free, an alias,
// a cast, "is", an argument to the program, and a component owned by a freed one.
const TFreedCase kFreedUses[] = {
    {"method", "var s: TStringList; begin s := TStringList.Create; s.Free; s.Add('x') end."},
    {"property", "var s: TStringList; begin s := TStringList.Create; s.Free; Print(s.Count) end."},
    {"second free", "var s: TStringList; begin s := TStringList.Create; s.Free; s.Free end."},
    {"alias", "var s, t: TStringList; begin s := TStringList.Create; t := s; s.Free; t.Add('x') end."},
    {"cast", "var s: TObject; begin s := TStringList.Create; s.Free; TStringList(s).Add('x') end."},
    {"is", "var s: TObject; begin s := TStringList.Create; s.Free; Print(s is TStringList) end."},
    {"argument", "var s: TStringList; begin s := TStringList.Create; s.Free; Print(s) end."},
    {"owned component", "var o, c: TComponent; begin o := TComponent.Create(nil); c := TComponent.Create(o); o.Free;"
                        " Print(c.ComponentCount) end."},
};

} // namespace

TEST(ScriptFreedObjects, UseAfterFreeIsTheEnginesError) {
  for (const TFreedCase &c : kFreedUses) {
    SCOPED_TRACE(c.Name);
    TOutcome r = RunLimited(c.Source);
    ASSERT_TRUE(r.Compiled);
    EXPECT_TRUE(r.Raised);
    EXPECT_EQ("Access violation: the object was freed", r.Message);
  }
}

TEST(ScriptFreedObjects, TheScriptCanCatchItAndANewObjectWorks) {
  TOutcome r = RunLimited("var s: TStringList; begin s := TStringList.Create; s.Free;"
                   " try s.Add('x') except Print('caught') end;"
                   " s := TStringList.Create; s.Add('y'); Print(s.Count); s.Free end.");
  ASSERT_TRUE(r.Compiled);
  EXPECT_FALSE(r.Raised) << r.Message;
  EXPECT_EQ("caught|1", r.Output);
}

TEST(ScriptLimits, AnEndlessLoopStopsAtTheStepLimitWithAMessage) {
  for (const char *source : {"begin while true do ; end.", "procedure P; begin P end; begin P end.",
                             "var i: Integer; begin repeat try i := i + 1 except end until false end.",
                             "begin try while true do ; finally while true do ; end end."}) {
    SCOPED_TRACE(source);
    TOutcome r = RunLimited(source, 10000);
    ASSERT_TRUE(r.Compiled);
    ASSERT_TRUE(r.Raised);
    // The recursion may meet the engine's call depth first; either way the run ends with an error.
    if (std::string(source).find("procedure") == std::string::npos) {
      EXPECT_EQ("The script was stopped: it ran more than 10000 steps", r.Message);
    }
  }
}

TEST(ScriptLimits, TheScriptCannotCatchTheLimit) {
  TOutcome r = RunLimited("begin try while true do ; except Print('caught') end; Print('after') end.", 500);
  ASSERT_TRUE(r.Raised);
  EXPECT_EQ("", r.Output);
}

TEST(ScriptLimits, AGrowingListStopsAtTheMemoryLimit) {
  TOutcome r = RunLimited("var l: TStringList; begin l := TStringList.Create;"
                   " while true do l.Add('a line that takes some room in the list') end.",
                   0, 16u << 20);
  ASSERT_TRUE(r.Raised);
  EXPECT_EQ("The script was stopped: it used more than 16 MB of memory", r.Message);
}

TEST(ScriptLimits, ARunWithinItsLimitsIsNotDisturbed) {
  TOutcome r = RunLimited("var i, n: Integer; begin for i := 1 to 1000 do n := n + i; Print(n) end.", 5000, 16u << 20);
  EXPECT_FALSE(r.Raised) << r.Message;
  EXPECT_EQ("500500", r.Output);
}

TEST(ScriptLimits, OnBusyIsCalledDuringALongRunAndCanStopIt) {
  TfsScript s;
  s.SetParent(&fsGlobalUnit());
  s.SetLines("begin while true do ; end.");
  ASSERT_TRUE(s.Compile());
  int calls = 0;
  s.OnBusy = [&calls](TfsScript *sender) {
    if (++calls == 3) sender->Terminate();
  };
  s.Execute(); // a stop the user asked for ends quietly
  EXPECT_TRUE(s.Terminated());
  EXPECT_EQ(3, calls);
  EXPECT_EQ("", s.StopReason());
}

TEST(ScriptRunPolicy, TheProgramsLimitsAndRunCallsCoverEveryRunUnderTheGlobalUnit) {
  std::vector<std::string> calls;
  TfsRunPolicy policy;
  policy.MaxSteps = 2000;
  policy.OnRunBegin = [&calls](TfsScript *) { calls.push_back("begin"); };
  policy.OnRunEnd = [&calls](TfsScript *, bool ok) { calls.push_back(ok ? "ok" : "failed"); };
  fsSetRunPolicy(policy);
  struct TRestore {
    ~TRestore() { fsSetRunPolicy({}); }
  } restore;

  TOutcome endless = RunLimited("begin while true do ; end.");
  EXPECT_EQ("The script was stopped: it ran more than 2000 steps", endless.Message);
  TOutcome good = RunLimited("begin Print('klaar') end.");
  EXPECT_FALSE(good.Raised);
  EXPECT_EQ((std::vector<std::string>{"begin", "failed", "begin", "ok"}), calls);

  // A handler the program calls later is a run of its own, with a fresh count of steps.
  calls.clear();
  TfsScript s;
  s.SetParent(&fsGlobalUnit());
  s.SetLines("procedure Count; var i: Integer; begin for i := 1 to 900 do ; end; procedure Loop; begin while true do ; end;"
             " begin end.");
  ASSERT_TRUE(s.Compile());
  s.Execute();
  s.CallFunction("Count");
  s.CallFunction("Count");
  EXPECT_THROW(s.CallFunction("Loop"), EfsRuntimeError);
  EXPECT_EQ((std::vector<std::string>{"begin", "ok", "begin", "ok", "begin", "ok", "begin", "failed"}), calls);
  EXPECT_EQ(0u, s.MaxSteps()); // the engine's own setting is back
}
