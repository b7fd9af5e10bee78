#include "expr/docExpressionParseTree.h"

#include <cmath>
#include <limits>

#include "expr/docExpression.h"
#include "platform/rtl/ScopeGuard.h"

TL_IMPLEMENT_CLASS(TExpressionNode, TdocItem)
TL_IMPLEMENT_CLASS(TBooleanExpressionNode, TExpressionNode)
TL_IMPLEMENT_CLASS(TDoubleExpressionNode, TExpressionNode)
TL_IMPLEMENT_CLASS(TTrueNode, TBooleanExpressionNode)
TL_IMPLEMENT_CLASS(TFalseNode, TBooleanExpressionNode)
TL_IMPLEMENT_CLASS(TNumberNode, TDoubleExpressionNode)
TL_IMPLEMENT_CLASS(TNilNode, TExpressionNode)
TL_IMPLEMENT_CLASS(TExpressionPathNode, TExpressionNode)
TL_IMPLEMENT_CLASS(TExpressionReferenceNode, TExpressionNode)
TL_IMPLEMENT_CLASS(TConditionalNode, TDoubleExpressionNode)
TL_IMPLEMENT_CLASS(TFunctionNode, TExpressionNode)
TL_IMPLEMENT_CLASS(TDoubleFunctionNode, TFunctionNode)
TL_IMPLEMENT_CLASS(TBooleanFunctionNode, TFunctionNode)
TL_IMPLEMENT_CLASS(TRoundFunctionNode, TDoubleFunctionNode)
TL_IMPLEMENT_CLASS(TRoundDownFunctionNode, TRoundFunctionNode)
TL_IMPLEMENT_CLASS(TRoundUpFunctionNode, TRoundFunctionNode)
TL_IMPLEMENT_CLASS(TExistsFunctionNode, TBooleanFunctionNode)
TL_IMPLEMENT_CLASS(TOperatorNode, TExpressionNode)
TL_IMPLEMENT_CLASS(TUnaryOperatorNode, TOperatorNode)
TL_IMPLEMENT_CLASS(TBooleanUnaryOperatorNode, TUnaryOperatorNode)
TL_IMPLEMENT_CLASS(TDoubleUnaryOperatorNode, TUnaryOperatorNode)
TL_IMPLEMENT_CLASS(TBinaryOperatorNode, TOperatorNode)
TL_IMPLEMENT_CLASS(TBooleanBinaryOperatorNode, TBinaryOperatorNode)
TL_IMPLEMENT_CLASS(TDoubleBinaryOperatorNode, TBinaryOperatorNode)
TL_IMPLEMENT_CLASS(TRelationalOperatorNode, TBooleanBinaryOperatorNode)
TL_IMPLEMENT_CLASS(TMinusNode, TDoubleUnaryOperatorNode)
TL_IMPLEMENT_CLASS(TPlusNode, TDoubleUnaryOperatorNode)
TL_IMPLEMENT_CLASS(TNotNode, TBooleanUnaryOperatorNode)
TL_IMPLEMENT_CLASS(TMultiplyNode, TDoubleBinaryOperatorNode)
TL_IMPLEMENT_CLASS(TDivideNode, TDoubleBinaryOperatorNode)
TL_IMPLEMENT_CLASS(TAddNode, TDoubleBinaryOperatorNode)
TL_IMPLEMENT_CLASS(TSubtractNode, TDoubleBinaryOperatorNode)
TL_IMPLEMENT_CLASS(TPercentageNode, TDoubleBinaryOperatorNode)
TL_IMPLEMENT_CLASS(TAndNode, TBooleanBinaryOperatorNode)
TL_IMPLEMENT_CLASS(TOrNode, TBooleanBinaryOperatorNode)
TL_IMPLEMENT_CLASS(TLessThanNode, TRelationalOperatorNode)
TL_IMPLEMENT_CLASS(TGreaterThanNode, TRelationalOperatorNode)
TL_IMPLEMENT_CLASS(TLessThanOrEqualNode, TRelationalOperatorNode)
TL_IMPLEMENT_CLASS(TGreaterThanOrEqualNode, TRelationalOperatorNode)
TL_IMPLEMENT_CLASS(TEqualNode, TRelationalOperatorNode)
TL_IMPLEMENT_CLASS(TNotEqualNode, TRelationalOperatorNode)

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// How many references are being followed at once on this thread. Each costs a few stack frames
// for typing and for evaluation; a chain longer than any calculation has is refused instead of
// overflowing the stack.
constexpr int MaxReferenceDepth = 1000;
thread_local int ReferenceDepth = 0;

// Counts one more reference being followed until the scope is left.
[[nodiscard]] auto EnterReference(const TExpressionPathNode *path) {
  if (ReferenceDepth >= MaxReferenceDepth)
    throw tl::EExpressionTooDeep(Format("The expression '%s' is reached through more than %d references.",
                                        {path->FullPath(), MaxReferenceDepth}));
  ++ReferenceDepth;
  return tl::ScopeExit([] { --ReferenceDepth; });
}

} // namespace

// ---------------------------------------------------------------- base

TExpressionNode::~TExpressionNode() = default;

TExpressionType TExpressionNode::GetType() {
  if (!FTypeKnown) {
    // Known from here on, also when the calculation fails: asking again does not retry.
    auto known = tl::ScopeExit([this] { FTypeKnown = true; });
    FType = CalculateType();
  }
  return FType;
}

// A node whose calculation failed keeps NaN, so that asking it again fails as well (message
// 992010) instead of answering a stale or made-up value.
double TExpressionNode::GetValue() {
  if (!FValueKnown) {
    CheckTypes();
    auto known = tl::ScopeExit([this] { FValueKnown = true; });
    auto failed = tl::ScopeExit([this] { FValue = NaN; });
    CalculateValue();
    failed.Dismiss();
  }
  if (std::isnan(FValue)) {
    std::string text = PostExpressionMessage(Sink(), 992010, "TExpressionNode", "GetValue", {CurrentStateName()});
    throw EInvalidNumber(text);
  }
  return FValue;
}

// Clears the whole subtree: a guard evaluated while typing may hold a value below a node whose
// own value was never computed.
void TExpressionNode::Invalidate() {
  if (!FTypeKnown && !FValueKnown) return;
  FTypeKnown = false;
  FValueKnown = false;
  for (auto &c : FChildren) {
    c->InvalidateValue();
    c->InvalidateType();
  }
}

void TExpressionNode::InvalidateValue() {
  FValueKnown = false;
  for (auto &c : FChildren) c->InvalidateValue();
}

void TExpressionNode::InvalidateType() {
  FTypeKnown = false;
  for (auto &c : FChildren) c->InvalidateType();
}

TExpressionNode *TExpressionNode::AppendChild(TExpressionNode *Child) {
  FChildren.emplace_back(Child);
  if (Child->FDepth + 1 > FDepth) FDepth = Child->FDepth + 1;
  return Child;
}

TExpressionNode *TExpressionNode::PrependChild(TExpressionNode *Child) {
  FChildren.emplace(FChildren.begin(), Child);
  if (Child->FDepth + 1 > FDepth) FDepth = Child->FDepth + 1;
  return Child;
}

void TExpressionNode::Bind(TdocExpressionEvaluator *Evaluator) {
  FEvaluator = Evaluator;
  for (auto &c : FChildren) c->Bind(Evaluator);
}

std::string TExpressionNode::CurrentStateName() const {
  TdocExpression *e = FEvaluator ? FEvaluator->CurrentExpression() : nullptr;
  TdocExpressionState *s = e ? e->CurrentState() : nullptr;
  return s ? s->Name() : std::string();
}

tl::IExpressionMessageSink *TExpressionNode::Sink() const { return FEvaluator ? FEvaluator->Sink() : nullptr; }

int TExpressionNode::EvaluatorDecimals() const { return FEvaluator ? FEvaluator->Decimals() : 2; }

// ---------------------------------------------------------------- literals and references

TNumberNode::TNumberNode(TdocExpressionEvaluator *Evaluator, const std::string &Text)
    : TDoubleExpressionNode(Evaluator), FText(Text) {
  TFormatSettings fs = FormatSettings;
  fs.DecimalSeparator = '.';
  fs.ThousandSeparator = ',';
  FNumber = StrToFloat(Text, fs);
}

TExpressionReferenceNode::TExpressionReferenceNode(TdocExpressionEvaluator *Evaluator, TExpressionPathNode *Path)
    : TExpressionNode(Evaluator), FPath(Path) {
  AppendChild(Path);
}

TExpressionNode *TExpressionReferenceNode::ReferencedRoot() {
  TdocExpression *e = FPath->Expression();
  TdocExpressionState *s = e ? e->CurrentState() : nullptr;
  return s ? s->BoundRoot(FEvaluator) : nullptr;
}

void TExpressionReferenceNode::RaiseCircular() {
  std::string text = PostExpressionMessage(Sink(), 992029, ClassName(), "CalculateType", {CurrentStateName()});
  FType = TUnknown;
  throw ECircularReference(text);
}

void TExpressionReferenceNode::Accept(tl::IExpressionNodeVisitor *Visitor) {
  if (FVisiting) RaiseCircular();
  auto depth = EnterReference(FPath);
  auto visiting = tl::SetForScope(FVisiting, true);
  if (TExpressionNode *root = ReferencedRoot()) root->Accept(Visitor);
}

TExpressionType TExpressionReferenceNode::CalculateType() {
  if (FTyping) RaiseCircular();
  TExpressionType type = TUnknown;
  {
    auto typing = tl::SetForScope(FTyping, true);
    auto depth = EnterReference(FPath);
    if (TExpressionNode *root = ReferencedRoot()) type = root->GetType();
  }
  if (type == TNil && Sink())
    PostExpressionMessage(Sink(), 100002, "TExpressionReferenceNode", "GetValue", {CurrentStateName()});
  return type;
}

void TExpressionReferenceNode::CalculateValue() {
  if (!FPath->Found() || !FPath->Expression()) {
    FValue = 0.0;
    std::string text = PostExpressionMessage(Sink(), FPath->Found() ? 992003 : 992027, ClassName(), "CalculateValue",
                                             {FPath->FullPath(), CurrentStateName()});
    throw EInvalidExpressionReference(text);
  }
  auto depth = EnterReference(FPath);
  FValue = FPath->Expression()->GetValue(FEvaluator);
}

// ---------------------------------------------------------------- conditional

void TConditionalNode::AddCase(TExpressionNode *Guard, TExpressionNode *Value, bool IsElse) {
  AppendChild(Guard);
  AppendChild(Value);
  FGuards.push_back(Guard);
  FValues.push_back(Value);
  FIsElse.push_back(IsElse);
}

// Typing asks the guards for their values; a guard that fails counts as false here, its
// failure shows when the value is asked for.
TExpressionType TConditionalNode::CalculateType() {
  for (size_t i = 0; i < FGuards.size(); ++i) {
    if (FGuards[i]->GetType() != TBoolean) continue;
    bool taken = false;
    try {
      taken = FGuards[i]->GetBoolean();
    } catch (const Exception &) {
      taken = false;
    }
    if (taken) return FValues[i]->GetType();
  }
  return TNil;
}

void TConditionalNode::CalculateValue() {
  FValue = 0.0;
  FChosen = nullptr;
  for (size_t i = 0; i < FGuards.size(); ++i) {
    FGuards[i]->CheckTypes();
    if (FGuards[i]->GetBoolean()) {
      FChosen = FValues[i];
      FChosen->CheckTypes();
      FValue = FChosen->GetValue();
      return;
    }
  }
  if (Sink()) PostExpressionMessage(Sink(), 100001, "TConditionalNode", "CalculateValue", {CurrentStateName()});
}

std::string TConditionalNode::AsString(bool Multiline) {
  const std::string s = Multiline ? "\r\n\t" : " ";
  std::string text;
  for (size_t i = 0; i < FGuards.size(); ++i) {
    if (i == 0)
      text = "if " + FGuards[i]->AsString(Multiline) + " then" + s + FValues[i]->AsString(Multiline) + s;
    else if (FIsElse[i])
      text += "else" + s + FValues[i]->AsString(Multiline) + s;
    else
      text += "elseif " + FGuards[i]->AsString(Multiline) + " then" + s + FValues[i]->AsString(Multiline) + s;
  }
  return Parenthesize(text + "fi");
}

// ---------------------------------------------------------------- functions

void TFunctionNode::SetArguments(const std::vector<TExpressionNode *> &List) {
  FArgumentCount = static_cast<int>(List.size());
  for (TExpressionNode *a : List) AppendChild(a);
}

std::string TFunctionNode::AsString(bool Multiline) {
  std::string text = FName + "( ";
  for (size_t i = 0; i < FChildren.size(); ++i) {
    if (i > 0) text += ", ";
    text += FChildren[i]->AsString(Multiline);
  }
  return Parenthesize(text + " )");
}

void TFunctionNode::CheckTypes() {
  const size_t n = std::min(FKinds.size(), FChildren.size());
  for (size_t i = 0; i < n; ++i) {
    TExpressionType t = FChildren[i]->GetType();
    if (!TypesCompatible(t, FKinds[i]))
      throw EInvalidArgumentType(FChildren[i]->AsString(), TypeName(t), TypeName(FKinds[i]), FName);
  }
}

void TRoundFunctionNode::SetArguments(const std::vector<TExpressionNode *> &List) {
  TFunctionNode::SetArguments(List);
  if (List.size() == 1) AppendChild(new TNumberNode(FEvaluator, "2"));
}

void TRoundFunctionNode::CalculateValue() {
  double x = FChildren[0]->GetValue();
  double d = FArgumentCount == 2 ? FChildren[1]->GetValue() : EvaluatorDecimals();
  FValue = RoundValue(x, d);
}

void TExistsFunctionNode::CalculateValue() {
  auto *path = FChildren.empty() ? nullptr : dynamic_cast<TExpressionPathNode *>(FChildren[0].get());
  FValue = path && path->Found() ? 1.0 : 0.0;
}

// ---------------------------------------------------------------- operators

void TUnaryOperatorNode::SetOperand(TExpressionNode *Operand) {
  FOperand = Operand;
  PrependChild(Operand);
}

std::string TUnaryOperatorNode::AsString(bool Multiline) {
  return Parenthesize(FOperatorText + " " + FOperand->AsString(Multiline));
}

void TUnaryOperatorNode::CheckTypes() {
  TExpressionType own = GetType();
  TExpressionType t = FOperand->GetType();
  if (!TypesCompatible(t, own))
    throw EInvalidOperandType(FOperand->AsString(), TypeName(t), FOperatorText, TypeName(own));
}

void TBinaryOperatorNode::SetLeft(TExpressionNode *Left) {
  FLeft = Left;
  AppendChild(Left);
}

void TBinaryOperatorNode::SetRight(TExpressionNode *Right) {
  FRight = Right;
  AppendChild(Right);
}

std::string TBinaryOperatorNode::AsString(bool Multiline) {
  return Parenthesize(FLeft->AsString(Multiline) + " " + FOperatorText + " " + FRight->AsString(Multiline));
}

TExpressionType TBinaryOperatorNode::OperandRule(TExpressionType ResultType) {
  TExpressionType l = FLeft->GetType();
  TExpressionType r = FRight->GetType();
  if (l == TUnknown || r == TUnknown) return TUnknown;
  if (l == TNil || r == TNil) return TNil;
  return ResultType;
}

void TBinaryOperatorNode::CheckTypes() {
  TExpressionType own = GetType();
  for (TExpressionNode *operand : {FLeft, FRight}) {
    TExpressionType t = operand->GetType();
    if (!TypesCompatible(t, own))
      throw EInvalidOperandType(operand->AsString(), TypeName(t), FOperatorText, TypeName(own));
  }
}

void TRelationalOperatorNode::CheckTypes() {
  for (TExpressionNode *operand : {FLeft, FRight}) {
    TExpressionType t = operand->GetType();
    if (!TypesCompatible(t, TDouble))
      throw EInvalidOperandType(operand->AsString(), TypeName(t), FOperatorText, TypeName(TDouble));
  }
}

void TEqualNode::CheckTypes() {
  TExpressionType l = FLeft->GetType();
  TExpressionType r = FRight->GetType();
  if (l != r) throw EInvalidOperandType(FRight->AsString(), TypeName(r), FOperatorText, TypeName(l));
}

void TNotEqualNode::CheckTypes() {
  TExpressionType l = FLeft->GetType();
  TExpressionType r = FRight->GetType();
  if (!TypesCompatible(r, l)) throw EInvalidOperandType(FRight->AsString(), TypeName(r), FOperatorText, TypeName(l));
}

void TMinusNode::CalculateValue() { FValue = -FOperand->GetValue(); }
void TPlusNode::CalculateValue() { FValue = FOperand->GetValue(); }
void TNotNode::CalculateValue() { FValue = FOperand->GetBoolean() ? 0.0 : 1.0; }
void TMultiplyNode::CalculateValue() {
  double l = FLeft->GetValue();
  FValue = l * FRight->GetValue();
}
void TAddNode::CalculateValue() {
  double l = FLeft->GetValue();
  FValue = l + FRight->GetValue();
}
void TSubtractNode::CalculateValue() {
  double l = FLeft->GetValue();
  FValue = l - FRight->GetValue();
}

void TDivideNode::CalculateValue() {
  double r = FRight->GetValue();
  if (r == 0.0) {
    FValue = NaN;
    std::string text = PostExpressionMessage(Sink(), 3, "TDivideNode", "CalculateValue", {CurrentStateName()});
    throw EDivisionByZero(text);
  }
  FValue = FLeft->GetValue() / r;
}

// a % b is a per cent of b.
void TPercentageNode::CalculateValue() {
  double r = FRight->GetValue();
  FValue = r * 0.01 * FLeft->GetValue();
}

void TAndNode::CalculateValue() { FValue = FLeft->GetBoolean() && FRight->GetBoolean() ? 1.0 : 0.0; }
void TOrNode::CalculateValue() { FValue = FLeft->GetBoolean() || FRight->GetBoolean() ? 1.0 : 0.0; }

void TLessThanNode::CalculateValue() {
  double l = FLeft->GetValue();
  FValue = l < FRight->GetValue() ? 1.0 : 0.0;
}
void TGreaterThanNode::CalculateValue() {
  double l = FLeft->GetValue();
  FValue = l > FRight->GetValue() ? 1.0 : 0.0;
}
void TLessThanOrEqualNode::CalculateValue() {
  double l = FLeft->GetValue();
  FValue = l <= FRight->GetValue() ? 1.0 : 0.0;
}
void TGreaterThanOrEqualNode::CalculateValue() {
  double l = FLeft->GetValue();
  FValue = l >= FRight->GetValue() ? 1.0 : 0.0;
}
void TEqualNode::CalculateValue() {
  double l = FLeft->GetValue();
  FValue = l == FRight->GetValue() ? 1.0 : 0.0;
}
void TNotEqualNode::CalculateValue() {
  double l = FLeft->GetValue();
  FValue = l != FRight->GetValue() ? 1.0 : 0.0;
}

// ---------------------------------------------------------------- types and rounding

std::string TypeName(TExpressionType type) {
  switch (type) {
  case TBoolean: return "Boolean";
  case TDouble: return "double";
  case TReference: return "reference";
  case TUnknown: return "unkown";
  case TNil: return "nil";
  }
  return "unkown";
}

namespace {

// 10 raised to the decimals, in extended precision; the usual whole decimals from a table.
long double PowerOfTen(double decimals) {
  static const long double Table[] = {1e0L, 1e1L, 1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L, 1e9L,
                                      1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L};
  if (decimals >= 0 && decimals <= 18 && decimals == static_cast<int>(decimals)) return Table[static_cast<int>(decimals)];
  return std::pow(10.0L, static_cast<long double>(decimals));
}

// Truncation toward zero without a library call: from 2^63 on, an extended value has no
// fraction left to cut.
long double TruncL(long double x) {
  if (!(std::fabs(x) < 9223372036854775808.0L)) return x;
  return static_cast<long double>(static_cast<int64_t>(x));
}

} // namespace

double RoundHalfTo(double value, double decimals) {
  long double f = PowerOfTen(decimals);
  long double r = TruncL(std::fabs(static_cast<long double>(value)) * f + 0.50001L) / f;
  return static_cast<double>(value >= 0 ? r : -r);
}

double RoundUpTo(double value, double decimals) {
  long double f = PowerOfTen(decimals);
  long double e = std::fabs(static_cast<long double>(value)) * f;
  long double t = TruncL(e);
  long double r = (std::fabs(e - t) < 1e-10L ? t : t + 1) / f;
  return static_cast<double>(value < 0 ? -r : r);
}

double RoundDownTo(double value, double decimals) {
  long double f = PowerOfTen(decimals);
  long double e = std::fabs(static_cast<long double>(value)) * f;
  if (1 - (e - TruncL(e)) < 1e-10L) e = e + 1;
  long double r = TruncL(e) / f;
  return static_cast<double>(value < 0 ? -r : r);
}
