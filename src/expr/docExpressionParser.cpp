#include "expr/docExpressionParser.h"

#include "expr/docExpression.h"
#include "expr/docExpressionMessages.h"
#include "platform/rtl/ScopeGuard.h"

using namespace tl;

namespace {

bool IsRelOp(uint8_t k) {
  return k == tokEqual || k == tokNotEqual || k == tokLessThan || k == tokGreaterThan || k == tokLessThanOrEqual ||
         k == tokGreaterThanOrEqual;
}

} // namespace

std::unique_ptr<TExpressionNode> TdocExpressionParser::Parse(TdocExpressionEvaluator *Evaluator,
                                                             TdocExpression *Expression) {
  if (FBusy) {
    // A parse never starts another one; should it happen all the same, it gets a parser and
    // scanner of its own instead of disturbing this one.
    TdocExpressionScanner scanner;
    TdocExpressionParser nested(scanner);
    return nested.Parse(Evaluator, Expression);
  }
  // The parser is busy, counting its nesting afresh, until this parse is left.
  auto busy = tl::SetForScope(FBusy, true);
  FNesting = 0;
  FEvaluator = Evaluator;
  FExpression = Expression;
  FState = Expression ? Expression->CurrentState() : nullptr;
  FScanner->SetText(Expression ? Expression->ExpressionText() : std::string());
  FLookAhead = &FScanner->NextToken();
  FCurrent = TToken();
  Advance();
  NodePtr root = ParseExpression();
  if (FCurrent.Kind != tokEndOfString)
    SyntaxError("ParseExpression", TokenKindName(tokEndOfString), TokenKindName(FCurrent.Kind));
  return root;
}

std::string TdocExpressionParser::StateName() const {
  if (FState) return FState->Name();
  return FExpression ? FExpression->Name() : std::string();
}

void TdocExpressionParser::SyntaxError(const char *Method, const std::string &Expected, const std::string &Found) {
  std::string text = PostExpressionMessage(FEvaluator ? FEvaluator->Sink() : nullptr, 992001, "TdocExpressionParser",
                                           Method, {StateName(), LineNumber(), Expected, Found});
  throw EInvalidExpression(text);
}

void TdocExpressionParser::Advance() {
  FCurrent.Kind = FLookAhead->Kind;
  FCurrent.Text = FLookAhead->Text;
  if (FCurrent.Kind != tokEndOfString) FLookAhead = &FScanner->NextToken();
}

void TdocExpressionParser::Term(uint8_t Kind) {
  if (FCurrent.Kind == Kind)
    Advance();
  else
    SyntaxError("Term", TokenKindName(Kind), TokenKindName(FCurrent.Kind));
}

void TdocExpressionParser::CheckDepth(const TExpressionNode *Node) {
  if (Node->Depth() > MaxTreeDepth)
    SyntaxError("ParseExpression", "a less deeply nested expression", TokenKindName(FCurrent.Kind));
}

TdocExpressionParser::NodePtr TdocExpressionParser::ParseExpression() {
  if (++FNesting > MaxNesting) SyntaxError("ParseExpression", "a less deeply nested expression", TokenKindName(FCurrent.Kind));
  NodePtr left = ParseRelation();
  while (FCurrent.Kind == tokAnd || FCurrent.Kind == tokOr) {
    std::unique_ptr<TBinaryOperatorNode> op;
    if (FCurrent.Kind == tokAnd)
      op = std::make_unique<TAndNode>(FEvaluator);
    else
      op = std::make_unique<TOrNode>(FEvaluator);
    Advance();
    NodePtr right = ParseRelation();
    op->SetLeft(left.release());
    op->SetRight(right.release());
    CheckDepth(op.get());
    left = std::move(op);
  }
  if (FCurrent.Kind == tokNull) SyntaxError("ParseExpression", "end of string or operator", FCurrent.Text);
  --FNesting;
  return left;
}

TdocExpressionParser::NodePtr TdocExpressionParser::ParseRelation() {
  std::unique_ptr<TNotNode> notNode;
  if (FCurrent.Kind == tokNot) {
    Advance();
    notNode = std::make_unique<TNotNode>(FEvaluator);
  }
  NodePtr left = ParseSimpleExpression();
  while (IsRelOp(FCurrent.Kind)) {
    std::unique_ptr<TBinaryOperatorNode> op;
    switch (FCurrent.Kind) {
    case tokEqual: op = std::make_unique<TEqualNode>(FEvaluator); break;
    case tokNotEqual: op = std::make_unique<TNotEqualNode>(FEvaluator); break;
    case tokLessThan: op = std::make_unique<TLessThanNode>(FEvaluator); break;
    case tokGreaterThan: op = std::make_unique<TGreaterThanNode>(FEvaluator); break;
    case tokLessThanOrEqual: op = std::make_unique<TLessThanOrEqualNode>(FEvaluator); break;
    default: op = std::make_unique<TGreaterThanOrEqualNode>(FEvaluator); break;
    }
    Advance();
    NodePtr right = ParseSimpleExpression();
    op->SetLeft(left.release());
    op->SetRight(right.release());
    CheckDepth(op.get());
    left = std::move(op);
  }
  if (notNode) {
    notNode->SetOperand(left.release());
    CheckDepth(notNode.get());
    return notNode;
  }
  return left;
}

TdocExpressionParser::NodePtr TdocExpressionParser::ParseSimpleExpression() {
  NodePtr left = ParseTerm();
  while (FCurrent.Kind == tokPlus || FCurrent.Kind == tokMinus) {
    std::unique_ptr<TBinaryOperatorNode> op;
    if (FCurrent.Kind == tokPlus)
      op = std::make_unique<TAddNode>(FEvaluator);
    else
      op = std::make_unique<TSubtractNode>(FEvaluator);
    Advance();
    NodePtr right = ParseTerm();
    op->SetLeft(left.release());
    op->SetRight(right.release());
    CheckDepth(op.get());
    left = std::move(op);
  }
  return left;
}

TdocExpressionParser::NodePtr TdocExpressionParser::ParseTerm() {
  NodePtr left = ParseFactor();
  while (FCurrent.Kind == tokMultiply || FCurrent.Kind == tokDivide || FCurrent.Kind == tokPercentage) {
    std::unique_ptr<TBinaryOperatorNode> op;
    if (FCurrent.Kind == tokMultiply)
      op = std::make_unique<TMultiplyNode>(FEvaluator);
    else if (FCurrent.Kind == tokDivide)
      op = std::make_unique<TDivideNode>(FEvaluator);
    else
      op = std::make_unique<TPercentageNode>(FEvaluator);
    Advance();
    NodePtr right = ParseFactor();
    op->SetLeft(left.release());
    op->SetRight(right.release());
    CheckDepth(op.get());
    left = std::move(op);
  }
  return left;
}

TdocExpressionParser::NodePtr TdocExpressionParser::ParseFactor() {
  std::unique_ptr<TUnaryOperatorNode> sign;
  if (FCurrent.Kind == tokPlus || FCurrent.Kind == tokMinus) {
    if (FCurrent.Kind == tokPlus)
      sign = std::make_unique<TPlusNode>(FEvaluator);
    else
      sign = std::make_unique<TMinusNode>(FEvaluator);
    Advance();
  }
  NodePtr primary = ParsePrimary();
  if (sign) {
    sign->SetOperand(primary.release());
    CheckDepth(sign.get());
    return sign;
  }
  return primary;
}

TdocExpressionParser::NodePtr TdocExpressionParser::ParsePrimary() {
  switch (FCurrent.Kind) {
  case tokNumber: {
    auto node = std::make_unique<TNumberNode>(FEvaluator, FCurrent.Text);
    Advance();
    return node;
  }
  case tokOpenParenthesis: {
    Term(tokOpenParenthesis);
    NodePtr inner = ParseExpression();
    inner->SetParenthesized(true);
    Term(tokCloseParenthesis);
    return inner;
  }
  case tokTrue: Advance(); return std::make_unique<TTrueNode>(FEvaluator);
  case tokFalse: Advance(); return std::make_unique<TFalseNode>(FEvaluator);
  case tokNil: Advance(); return std::make_unique<TNilNode>(FEvaluator);
  case tokIdentifier:
  case tokSelf:
  case tokParent: return ParseReference();
  case tokExists:
  case tokRound:
  case tokRoundDown:
  case tokRoundUp: return ParseFunction();
  case tokIf: return ParseConditional();
  default: SyntaxError("ParseFactor", "a number, '(', or an identifier", TokenKindName(FCurrent.Kind));
  }
}

TdocExpressionParser::NodePtr TdocExpressionParser::ParseFunction() {
  std::unique_ptr<TFunctionNode> fn;
  switch (FCurrent.Kind) {
  case tokExists: fn = std::make_unique<TExistsFunctionNode>(FEvaluator); break;
  case tokRound: fn = std::make_unique<TRoundFunctionNode>(FEvaluator); break;
  case tokRoundDown: fn = std::make_unique<TRoundDownFunctionNode>(FEvaluator); break;
  default: fn = std::make_unique<TRoundUpFunctionNode>(FEvaluator); break;
  }
  Advance();
  // ParseArguments: the arguments stay owned here until the node takes them all.
  std::vector<NodePtr> args;
  auto parseArgument = [&](int index) {
    if (fn->ArgumentKind(index) == TReference)
      args.push_back(ParsePath());
    else
      args.push_back(ParseExpression());
  };
  Term(tokOpenParenthesis);
  for (int i = 0; i < fn->RequiredCount(); ++i) {
    if (i > 0) Term(tokComma);
    parseArgument(i);
  }
  for (int i = 0; i < fn->OptionalCount(); ++i) {
    if (FCurrent.Kind != tokComma) break;
    Term(tokComma);
    parseArgument(fn->RequiredCount() + i);
  }
  Term(tokCloseParenthesis);
  std::vector<TExpressionNode *> list;
  for (NodePtr &a : args) list.push_back(a.release());
  fn->SetArguments(list);
  CheckDepth(fn.get());
  return fn;
}

TdocExpressionParser::NodePtr TdocExpressionParser::ParseReference() {
  std::unique_ptr<TExpressionPathNode> path = ParsePath();
  if (path->Expression() && FState) {
    TdocExpressionState *referenced = path->Expression()->SelectContext(FState->Context());
    referenced->AddDependent(FState);
    FState->AddReference(referenced);
  }
  auto node = std::make_unique<TExpressionReferenceNode>(FEvaluator, path.release());
  return node;
}

std::unique_ptr<TExpressionPathNode> TdocExpressionParser::ParsePath() {
  TdocTreeItem *context = FState ? FState->Context() : nullptr;
  const std::string ownPath = FState ? FState->Name() : std::string();
  std::string full, display;
  if (FCurrent.Kind == tokParent) {
    TdocTreeItem *own = context ? context->FindItem(ownPath) : nullptr;
    TdocTreeItem *p = own ? own->Parent() : nullptr;
    Advance();
    display = "Parent.";
    Term(tokPathSeparator);
    while (FCurrent.Kind == tokParent) {
      if (p) p = p->Parent();
      Advance();
      display += "Parent.";
      Term(tokPathSeparator);
    }
    if (p) full = p->GetPath() + ".";
  } else if (FCurrent.Kind == tokSelf) {
    TdocTreeItem *self = context ? context->FindItem(ownPath) : nullptr;
    Advance();
    if (self) full = self->GetPath() + ".";
    display = "Self.";
    Term(tokPathSeparator);
  }
  full += FCurrent.Text;
  display += FCurrent.Text;
  Term(tokIdentifier);
  while (FCurrent.Kind == tokPathSeparator) {
    full += ".";
    display += ".";
    Advance();
    full += FCurrent.Text;
    display += FCurrent.Text;
    Term(tokIdentifier);
  }
  TdocTreeItem *item = context ? context->FindItem(full) : nullptr;
  TdocExpression *expression = item ? dynamic_cast<TdocExpression *>(item->Data()) : nullptr;
  return std::make_unique<TExpressionPathNode>(FEvaluator, full, display, item != nullptr, expression);
}

TdocExpressionParser::NodePtr TdocExpressionParser::ParseConditional() {
  auto node = std::make_unique<TConditionalNode>(FEvaluator);
  Term(tokIf);
  NodePtr guard = ParseExpression();
  Term(tokThen);
  NodePtr value = ParseExpression();
  node->AddCase(guard.release(), value.release());
  while (FCurrent.Kind == tokElseIf) {
    Advance();
    guard = ParseExpression();
    Term(tokThen);
    value = ParseExpression();
    node->AddCase(guard.release(), value.release());
  }
  if (FCurrent.Kind == tokElse) {
    Advance();
    auto always = std::make_unique<TTrueNode>(FEvaluator);
    value = ParseExpression();
    node->AddCase(always.release(), value.release(), true);
  }
  if (FCurrent.Kind != tokFi) SyntaxError("ParseConditional", "fi", TokenKindName(FCurrent.Kind));
  Advance();
  CheckDepth(node.get());
  return node;
}

TdocExpressionParser &ExpressionParser() {
  thread_local TdocExpressionParser parser(ExpressionScanner());
  return parser;
}
