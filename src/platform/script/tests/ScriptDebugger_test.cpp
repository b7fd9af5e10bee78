#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/script/fsScript.h"

using namespace tl::script;

namespace {

const char *const kProgram =
    "var Total, i: Integer;\n"          // 1
    "procedure AddTo(var T: Integer; N: Integer);\n" // 2
    "var Twice: Integer;\n"             // 3
    "begin\n"                           // 4
    "  Twice := N * 2;\n"               // 5
    "  T := T + Twice\n"                // 6
    "end;\n"                            // 7
    "begin\n"                           // 8
    "  Total := 0;\n"                   // 9
    "  for i := 1 to 3 do\n"            // 10
    "    AddTo(Total, i);\n"            // 11
    "  Total := Total + 1\n"            // 12
    "end.\n";                           // 13

struct TDebugged {
  TfsScript Script;
  std::vector<int> Stops;
  std::vector<std::string> Watched;
  TDebugged() {
    Script.SetParent(&fsGlobalUnit());
    Script.SetLines(kProgram);
    EXPECT_TRUE(Script.Compile()) << Script.ErrorMsg();
  }
  std::string Watch(const std::string &name) {
    TfsValue v;
    return Script.GetWatchValue(name, v) ? v.AsString() : "?";
  }
};

} // namespace

TEST(ScriptDebugger, ABreakpointPausesTheRunAndWatchesReadTheFrameThere) {
  TDebugged d;
  d.Script.SetBreakpoint(6);
  d.Script.OnPause = [&](TfsScript *s, int line) {
    d.Stops.push_back(line);
    d.Watched.push_back(d.Watch("Twice") + "/" + d.Watch("N") + "/" + d.Watch("T") + "/" + d.Watch("Total"));
    s->Continue();
  };
  d.Script.Execute();
  EXPECT_EQ((std::vector<int>{6, 6, 6}), d.Stops);
  // locals of the running procedure, a var parameter through to the caller's variable, a global
  EXPECT_EQ((std::vector<std::string>{"2/1/0/0", "4/2/2/2", "6/3/6/6"}), d.Watched);
  EXPECT_EQ("13", d.Watch("Total")) << "after the run the globals stay readable";
  EXPECT_EQ("?", d.Watch("NoSuchName"));
}

TEST(ScriptDebugger, StepIntoStepOverAndRunToCursor) {
  struct TCase {
    const char *Name;
    std::vector<std::string> Moves; // what the user does at each pause: into, over, cursor:N, run
    std::vector<int> Stops;
  };
  const TCase cases[] = {
      {"step into enters the procedure", {"into", "into", "into", "into", "run"}, {9, 10, 11, 5, 6}},
      {"step over stays in the caller", {"into", "into", "over", "over", "over", "run"}, {9, 10, 11, 10, 11, 10}},
      {"run to cursor", {"cursor:12", "run"}, {9, 12}},
  };
  for (const TCase &c : cases) {
    TDebugged d;
    d.Script.StepInto(); // pause before the first line
    size_t move = 0;
    d.Script.OnPause = [&](TfsScript *s, int line) {
      d.Stops.push_back(line);
      std::string m = move < c.Moves.size() ? c.Moves[move++] : "run";
      if (m == "into") s->StepInto();
      else if (m == "over") s->StepOver();
      else if (m.rfind("cursor:", 0) == 0) s->RunToCursor(std::stoi(m.substr(7)));
      else s->Continue();
    };
    d.Script.Execute();
    EXPECT_EQ(c.Stops, d.Stops) << c.Name;
    EXPECT_EQ("13", d.Watch("Total")) << c.Name;
  }
}

TEST(ScriptDebugger, TheTraceListsTheLinesRunAndOnRunLineGivesUnitAndPosition) {
  TDebugged d;
  d.Script.SetTrace(true);
  std::vector<std::string> positions;
  d.Script.OnRunLine = [&](TfsScript *, const std::string &unit, const std::string &pos) { positions.push_back(pos); };
  d.Script.Execute();
  std::vector<int> trace = d.Script.TraceLines();
  ASSERT_GE(trace.size(), 4u);
  EXPECT_EQ((std::vector<int>{9, 10, 11, 5, 6}), std::vector<int>(trace.begin(), trace.begin() + 5));
  EXPECT_EQ(12, trace.back());
  EXPECT_EQ("9:3", positions.front());
  EXPECT_EQ(trace.size(), positions.size());
}

TEST(ScriptDebugger, TerminateStopsARunFromTheHookOrFromAnotherThread) {
  TfsScript s;
  s.SetParent(&fsGlobalUnit());
  s.SetLines("var n: Integer; begin n := 0; while True do n := n + 1 end.");
  ASSERT_TRUE(s.Compile());
  s.OnRunLine = [](TfsScript *sender, const std::string &, const std::string &) {
    TfsValue n;
    if (sender->GetWatchValue("n", n) && n.AsInt() >= 100) sender->Terminate();
  };
  s.Execute();
  EXPECT_TRUE(s.Terminated());
  TfsValue n;
  ASSERT_TRUE(s.GetWatchValue("n", n));
  EXPECT_EQ(100, n.AsInt());

  s.OnRunLine = nullptr;
  std::atomic<bool> started{false};
  s.AddFunction("procedure Started", [&](TfsArgs &) {
    started = true;
    return TfsValue();
  });
  s.SetLines("var n: Integer; begin Started; repeat n := n + 1 until False end.");
  ASSERT_TRUE(s.Compile());
  std::thread stopper([&] {
    while (!started) std::this_thread::yield();
    s.Terminate();
  });
  s.Execute();
  stopper.join();
  EXPECT_TRUE(s.Terminated());
}

TEST(ScriptDebugger, ABreakpointOnALineWithoutCodeNeverStops) {
  TDebugged d;
  d.Script.SetBreakpoint(7); // "end;"
  d.Script.SetBreakpoint(3); // a declaration
  d.Script.OnPause = [&](TfsScript *s, int line) { d.Stops.push_back(line); };
  d.Script.Execute();
  EXPECT_TRUE(d.Stops.empty());
}

TEST(ScriptDebugger, ALineClosedByASemicolonBeforeEndIsReachedAtTheEnd) {
  TfsScript s;
  s.SetParent(&fsGlobalUnit());
  s.SetLines("var x: Integer;\n"  // 1
             "begin\n"            // 2
             "  x := 1;\n"        // 3
             "  if x = 1 then\n"  // 4
             "  begin\n"          // 5
             "    x := 2;\n"      // 6
             "  end;\n"           // 7
             "end.\n");           // 8
  ASSERT_TRUE(s.Compile()) << s.ErrorMsg();
  s.SetTrace(true);
  s.Execute();
  EXPECT_EQ((std::vector<int>{3, 4, 6, 7, 8}), s.TraceLines());
}

TEST(ScriptDebugger, APauseAskedFromAnotherThreadStopsTheRunOnce) {
  TfsScript s;
  s.SetParent(&fsGlobalUnit());
  std::atomic<bool> started{false}, paused{false};
  int pauses = 0;
  s.AddFunction("procedure Started", [&](TfsArgs &) {
    started = true;
    return TfsValue();
  });
  s.AddFunction("function Paused: Boolean", [&](TfsArgs &) { return TfsValue::Bool(paused); });
  s.OnPause = [&](TfsScript *, int) {
    ++pauses;
    paused = true;
  };
  s.SetLines("var n: Integer; begin Started; repeat n := n + 1 until Paused end.");
  ASSERT_TRUE(s.Compile());
  std::thread asker([&] {
    while (!started) std::this_thread::yield();
    s.Pause();
  });
  s.Execute();
  asker.join();
  EXPECT_EQ(1, pauses);
  EXPECT_FALSE(s.Terminated());
}
