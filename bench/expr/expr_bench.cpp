// A wage calculation's size: one employee tree of 1,000 expressions (100 input constants and
// 900 formulas that refer to inputs and to earlier formulas, with conditionals and rounding),
// parsed once and evaluated 10,000 times through one evaluator, as a payroll run does per
// employee. Prints evaluations per second and the cost of a re-evaluation after one leaf changed
// (processor time of the thread).
//
//   expr_bench [rounds]

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "expr/docExpression.h"

namespace {

// The processor time of this thread: on a shared, loaded machine the time waited for a
// processor would swamp what is measured.
struct Clock {
  using time_point = double;
  static double now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
};

double Seconds(Clock::time_point from) { return Clock::now() - from; }

constexpr int Inputs = 100;
constexpr int Formulas = 900;

// Deterministic choices, so that every run builds the same tree.
struct TLcg {
  uint32_t State = 12345;
  int Next(int bound) {
    State = State * 1103515245u + 12345u;
    return static_cast<int>((State >> 8) % static_cast<uint32_t>(bound));
  }
};

std::string InputPath(int i) { return "Employee.Input.I" + std::to_string(i); }
std::string FormulaPath(int i) { return "Employee.Calc.C" + std::to_string(i); }

std::string FormulaText(int k, TLcg &rnd) {
  // An earlier formula (or an input for the first ones) and an input.
  std::string a = k > 0 ? FormulaPath(rnd.Next(k)) : InputPath(0);
  std::string b = InputPath(rnd.Next(Inputs));
  std::string self = k > 0 ? "Parent.C" + std::to_string(rnd.Next(k)) : b;
  switch (k % 6) {
  case 0: return a + " * 0.5 + " + b;
  case 1: return "if " + a + " > 100 then Round(" + a + " * 0.3) else " + b + " fi";
  case 2: return "RoundDown(" + self + " % 12.5, 2) + " + b + " / 3";
  case 3: return "(" + a + " - " + b + ") * 0.25 (* net of input *)";
  case 4: return "if " + b + " < 50 and " + a + " <> 0 then " + a + " / 2 elseif " + b + " >= 80 then 1 else 0 fi";
  default: return "RoundUp(" + a + " + " + self + ", 2) % 10";
  }
}

double EvaluateAll(TdocExpressionEvaluator &ev, const std::vector<TdocExpression *> &all) {
  double sum = 0;
  for (TdocExpression *e : all) sum += ev.Evaluate(e);
  return sum;
}

} // namespace

int main(int argc, char **argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

  tl::TExpressionTreePtr tree(new TdocExpressionTree("Employee"));
  tree->AddChild("Input", nullptr);
  tree->AddChild("Calc", nullptr);
  TLcg rnd;
  for (int i = 0; i < Inputs; ++i)
    tree->AddExpressionAt("Input", "I" + std::to_string(i), std::to_string(10 + rnd.Next(90)) + ".25");
  for (int k = 0; k < Formulas; ++k) tree->AddExpressionAt("Calc", "C" + std::to_string(k), FormulaText(k, rnd));

  std::vector<TdocExpression *> all;
  for (int i = 0; i < Inputs; ++i) all.push_back(static_cast<TdocExpression *>(tree->GetDataByPath(InputPath(i))));
  for (int k = 0; k < Formulas; ++k) all.push_back(static_cast<TdocExpression *>(tree->GetDataByPath(FormulaPath(k))));

  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  ev.SetDecimals(2);
  ev.SetRoundingMode(1);

  auto t0 = Clock::now();
  for (TdocExpression *e : all) ev.Validate(e);
  const double parse = Seconds(t0);
  t0 = Clock::now();
  double check = EvaluateAll(ev, all);
  const double first = Seconds(t0);

  // Every state answers from its cache.
  t0 = Clock::now();
  for (int r = 0; r < rounds; ++r) check += EvaluateAll(ev, all);
  const double cached = Seconds(t0);

  // Every state computes again, without parsing: the decimals change between rounds.
  const int fullRounds = std::max(1, rounds / 10);
  t0 = Clock::now();
  for (int r = 0; r < fullRounds; ++r) {
    ev.SetDecimals(2 + r % 2);
    check += EvaluateAll(ev, all);
  }
  const double full = Seconds(t0);
  ev.SetDecimals(2);
  EvaluateAll(ev, all);

  // One input changes; everything that depends on it computes again, the rest answers from
  // its cache. The changed leaf itself parses its new text.
  struct TLeafRun {
    int Leaf;
    double Microseconds;
    int Recomputed;
    double VisitsPerChange;
  };
  std::vector<TLeafRun> leafRuns;
  for (int leaf : {0, 7, 42, 99}) {
    TdocExpression *input = all[leaf];
    const std::string original = input->ExpressionText();
    const int changes = std::max(1, rounds / 10);
    int recomputed = 0;
    const uint64_t visitsBefore = TdocExpressionState::InvalidationVisits();
    t0 = Clock::now();
    for (int c = 0; c < changes; ++c) {
      input->SetExpressionText(c % 2 ? original : "17.5");
      if (c == 0)
        for (TdocExpression *e : all) recomputed += e->IsCalculated(tree.get()) ? 0 : 1;
      check += EvaluateAll(ev, all);
    }
    const double seconds = Seconds(t0);
    leafRuns.push_back({leaf, seconds / changes * 1e6, recomputed,
                        static_cast<double>(TdocExpressionState::InvalidationVisits() - visitsBefore) / changes});
    input->SetExpressionText(original);
    EvaluateAll(ev, all);
  }

  t0 = Clock::now();
  tree.reset();
  const double teardown = Seconds(t0);

  const double n = static_cast<double>(all.size());
  std::printf("expression tree: %d expressions (%d inputs, %d formulas), rounding mode 1, 2 decimals\n",
              static_cast<int>(all.size()), Inputs, Formulas);
  std::printf("parse all: %.2f ms; first evaluation of all: %.2f ms\n", parse * 1e3, first * 1e3);
  std::printf("cached evaluation: %d rounds of %d: %.0f evaluations/s (%.1f us per tree)\n", rounds,
              static_cast<int>(all.size()), rounds * n / cached, cached / rounds * 1e6);
  std::printf("full recomputation (decimals changed, no parse): %d rounds: %.0f evaluations/s (%.1f us per tree)\n",
              fullRounds, fullRounds * n / full, full / fullRounds * 1e6);
  const double fullPerTree = full / fullRounds * 1e6;
  for (const TLeafRun &r : leafRuns)
    std::printf("re-evaluation after input I%d changed: %.1f us per tree, %.2fx a full recomputation "
                "(%d of %d states recomputed, %.1f states visited by invalidation per change)\n",
                r.Leaf, r.Microseconds, r.Microseconds / fullPerTree, r.Recomputed, static_cast<int>(all.size()),
                r.VisitsPerChange);
  std::printf("freeing the tree: %.2f ms\n", teardown * 1e3);
  std::printf("(checksum %.6g)\n", check);
  return 0;
}
