// Any text handed to the expression language must end in a value or in one of its own errors:
// no crash, no hang, no leak. A text that parses must also write itself back as a text that
// parses to the same rendering.

#include <cstddef>
#include <cstdint>
#include <string>

#include "expr/docExpression.h"
#include "expr/docExpressionMessages.h"

namespace {

std::string Rendered(TdocExpression *e, TdocExpressionEvaluator &ev) {
  TdocExpressionState *s = e->CurrentState();
  return s && s->Root() ? s->Root()->AsString() : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  tl::TExpressionTreePtr tree(new TdocExpressionTree("T"));
  tree->AddExpression("A", "42");
  tree->AddExpression("B", "T.A >= 40");
  tree->AddChild("F", nullptr);
  tree->AddExpressionAt("F", "C", "if T.B then 1.5 else nil fi");
  tree->AddExpressionAt("F", "Fuzz", text);
  tree->AddExpression("D", "T.F.Fuzz + 1");
  auto *fuzz = static_cast<TdocExpression *>(tree->GetDataByPath("T.F.Fuzz"));

  tl::TExpressionMessageList sink;
  TdocExpressionEvaluator ev(&sink);
  ev.SetContext(tree.get());
  ev.SetRoundingMode(static_cast<uint8_t>(size % 4));
  if (!ev.Validate(fuzz)) return 0;

  const std::string first = Rendered(fuzz, ev);
  try {
    ev.Evaluate(fuzz);
    ev.Evaluate(static_cast<TdocExpression *>(tree->GetDataByPath("T.D")));
  } catch (const Exception &) {
  }

  fuzz->SetExpressionText(first);
  if (!ev.Validate(fuzz)) __builtin_trap(); // the rendering does not parse
  if (Rendered(fuzz, ev) != first) __builtin_trap(); // the rendering is not stable
  return 0;
}
