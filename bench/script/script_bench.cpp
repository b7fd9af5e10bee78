// One million rounds of integer and string work in a script (the shape of a stored price formula
// run over many rows), beside the same integer work in the expression evaluator, which has no
// loops: there each round is one evaluation of the round's formula, made to compute again by
// switching the decimals. Prints the processor time of each (this thread's, so that a loaded
// machine does not swamp the figures).
//
//   script_bench [rounds]

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "expr/docExpression.h"
#include "platform/rtl/SysUtils.h"
#include "platform/script/fsScript.h"

namespace {

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char **argv) {
  const long rounds = argc > 1 ? std::max(1L, std::atol(argv[1])) : 1000000L;
  using namespace tl::script;

  TfsScript s;
  s.SetParent(&fsGlobalUnit());
  s.SetLines("var i, n, k: Integer; s, t: string;\n"
             "begin\n"
             "  n := 0; t := '';\n"
             "  for i := 1 to Rounds do\n"
             "  begin\n"
             "    k := (i * 3 + n) mod 1000003;\n"
             "    s := IntToStr(k mod 1000);\n"
             "    if Length(s) > 2 then n := n + Ord(s[1]) - 48 else n := n + 1;\n"
             "    if i mod 1000 = 0 then t := Copy(s + t, 1, 20);\n"
             "  end;\n"
             "  Result := n;\n"
             "end.");
  s.AddConst("Rounds", "Integer", TfsValue::Int(rounds));
  s.AddVariable("Result", "Integer", TfsValue::Int(0));
  double t0 = CpuSeconds();
  if (!s.Compile()) {
    std::fprintf(stderr, "compile error %s: %s\n", s.ErrorPos().c_str(), s.ErrorMsg().c_str());
    return 1;
  }
  const double compile = CpuSeconds() - t0;
  t0 = CpuSeconds();
  s.Execute();
  const double run = CpuSeconds() - t0;

  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("I", "17");
  tree->AddExpression("N", "3");
  tree->AddExpression("K", "RoundDown((T.I * 3 + T.N) / 1000003, 0) + T.I * 3 + T.N");
  auto *k = static_cast<TdocExpression *>(tree->GetDataByPath("T.K"));
  TdocExpressionEvaluator ev;
  ev.SetContext(tree.get());
  ev.SetDecimals(2);
  double check = 0;
  t0 = CpuSeconds();
  for (long r = 0; r < rounds; ++r) {
    ev.SetDecimals(2 + static_cast<int>(r % 2));
    check += ev.Evaluate(k);
  }
  const double expr = CpuSeconds() - t0;

  std::printf("script: compile %.3f ms, %ld rounds in %.3f s (%.0f ns per round), result %lld\n", compile * 1e3, rounds,
              run, run / static_cast<double>(rounds) * 1e9, static_cast<long long>(s.GetVariable("Result").AsInt()));
  std::printf("expression evaluator: %ld evaluations in %.3f s (%.0f ns per round), check %.0f\n", rounds, expr,
              expr / static_cast<double>(rounds) * 1e9, check);
  return 0;
}
