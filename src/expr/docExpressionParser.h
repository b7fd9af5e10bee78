#pragma once
// The recursive-descent parser of the expression language. It turns the text of an expression
// into a parse tree, resolving the names in the context of the expression's current state and
// linking the states it refers to. Callers reach it through the expression states.

#include <memory>
#include <string>

#include "expr/docExpressionParseTree.h"
#include "expr/docExpressionScanner.h"

class TdocExpression;
class TdocExpressionEvaluator;
class TdocExpressionState;

class TdocExpressionParser {
public:
  // Deeper texts are refused with a syntax error, so that no text can exhaust the stack of
  // the parser or of the evaluation.
  static constexpr int MaxNesting = 256;
  static constexpr int MaxTreeDepth = 1000;

  explicit TdocExpressionParser(TdocExpressionScanner &Scanner) : FScanner(&Scanner) {}

  // The root of the parse tree of Expression's text; the caller owns it. Raises on the first
  // error (EInvalidExpression, EUnterminatedComment, or the conversion error of a malformed
  // number); nothing of a failed parse survives.
  std::unique_ptr<TExpressionNode> Parse(TdocExpressionEvaluator *Evaluator, TdocExpression *Expression);
  int LineNumber() const { return FScanner->Line(); }

private:
  using NodePtr = std::unique_ptr<TExpressionNode>;

  void Advance();
  void Term(uint8_t Kind);
  [[noreturn]] void SyntaxError(const char *Method, const std::string &Expected, const std::string &Found);
  void CheckDepth(const TExpressionNode *Node);
  NodePtr ParseExpression();
  NodePtr ParseRelation();
  NodePtr ParseSimpleExpression();
  NodePtr ParseTerm();
  NodePtr ParseFactor();
  NodePtr ParsePrimary();
  NodePtr ParseFunction();
  NodePtr ParseReference();
  std::unique_ptr<TExpressionPathNode> ParsePath();
  NodePtr ParseConditional();
  std::string StateName() const;

  TdocExpressionScanner *FScanner;
  TdocExpressionEvaluator *FEvaluator = nullptr;
  TdocExpression *FExpression = nullptr;
  TdocExpressionState *FState = nullptr;
  TToken *FLookAhead = nullptr;
  TToken FCurrent;
  int FNesting = 0;
  bool FBusy = false;
};

// The one parser of the running thread, on the thread's scanner.
TdocExpressionParser &ExpressionParser();
