#pragma once
// The parse tree of one expression: each node knows its type, computes and caches its value,
// checks its operands' types, writes itself back as text and hands itself to a visitor.
// Every value is a double; booleans are 1.0 and 0.0.

#include <memory>
#include <string>
#include <vector>

#include "core/objects/docItem.h"
#include "expr/docExpressionMessages.h"
#include "expr/docExpressionTypes.h"

class TdocExpression;
class TdocExpressionEvaluator;
class TExpressionNode;
class TAndNode;
class TOrNode;
class TConditionalNode;
class TAddNode;
class TDivideNode;
class TMultiplyNode;
class TPercentageNode;
class TSubtractNode;
class TExistsFunctionNode;
class TRoundFunctionNode;
class TRoundDownFunctionNode;
class TRoundUpFunctionNode;
class TExpressionPathNode;
class TExpressionReferenceNode;
class TNilNode;
class TFalseNode;
class TNumberNode;
class TTrueNode;
class TEqualNode;
class TGreaterThanNode;
class TGreaterThanOrEqualNode;
class TLessThanNode;
class TLessThanOrEqualNode;
class TNotEqualNode;
class TNotNode;
class TMinusNode;
class TPlusNode;

namespace tl {

// One operation per node class. VisitReference is never called: a reference node hands the
// visitor on to the root of the expression it refers to.
class IExpressionNodeVisitor {
public:
  virtual ~IExpressionNodeVisitor() = default;
  virtual void VisitAnd(TAndNode *Node) = 0;
  virtual void VisitOr(TOrNode *Node) = 0;
  virtual void VisitConditional(TConditionalNode *Node) = 0;
  virtual void VisitAdd(TAddNode *Node) = 0;
  virtual void VisitDivide(TDivideNode *Node) = 0;
  virtual void VisitMultiply(TMultiplyNode *Node) = 0;
  virtual void VisitPercentage(TPercentageNode *Node) = 0;
  virtual void VisitSubtract(TSubtractNode *Node) = 0;
  virtual void VisitExists(TExistsFunctionNode *Node) = 0;
  virtual void VisitRound(TRoundFunctionNode *Node) = 0;
  virtual void VisitRoundDown(TRoundDownFunctionNode *Node) = 0;
  virtual void VisitRoundUp(TRoundUpFunctionNode *Node) = 0;
  virtual void VisitPath(TExpressionPathNode *Node) = 0;
  virtual void VisitReference(TExpressionReferenceNode *Node) = 0;
  virtual void VisitNil(TNilNode *Node) = 0;
  virtual void VisitFalse(TFalseNode *Node) = 0;
  virtual void VisitNumber(TNumberNode *Node) = 0;
  virtual void VisitTrue(TTrueNode *Node) = 0;
  virtual void VisitEqual(TEqualNode *Node) = 0;
  virtual void VisitGreaterThan(TGreaterThanNode *Node) = 0;
  virtual void VisitGreaterThanOrEqual(TGreaterThanOrEqualNode *Node) = 0;
  virtual void VisitLessThan(TLessThanNode *Node) = 0;
  virtual void VisitLessThanOrEqual(TLessThanOrEqualNode *Node) = 0;
  virtual void VisitNotEqual(TNotEqualNode *Node) = 0;
  virtual void VisitNot(TNotNode *Node) = 0;
  virtual void VisitMinus(TMinusNode *Node) = 0;
  virtual void VisitPlus(TPlusNode *Node) = 0;
};

} // namespace tl

class TExpressionNode : public TdocItem {
  TL_CLASS(TExpressionNode, TdocItem)
public:
  explicit TExpressionNode(TdocExpressionEvaluator *Evaluator) : FEvaluator(Evaluator) {}
  ~TExpressionNode() override;

  bool IsEqual(TObject *item) override { return item == this; }

  TExpressionType GetType();
  double GetValue();
  bool GetBoolean() { return GetValue() != 0.0; }
  virtual void Accept(tl::IExpressionNodeVisitor *Visitor) = 0;
  virtual std::string AsString(bool Multiline = false) = 0;
  virtual void CheckTypes() {}

  static bool TypesCompatible(TExpressionType a, TExpressionType b) {
    return a == TUnknown || b == TUnknown || a == b;
  }

  // Drops the cached type and value here and, where they were known, below.
  void Invalidate();
  void InvalidateValue();
  void InvalidateType();

  std::string Parenthesize(const std::string &Text) const {
    return FParenthesized ? "( " + Text + " )" : Text;
  }
  bool Parenthesized() const { return FParenthesized; }
  void SetParenthesized(bool Value) { FParenthesized = Value; }
  bool TypeKnown() const { return FTypeKnown; }
  bool ValueKnown() const { return FValueKnown; }
  TdocExpressionEvaluator *Evaluator() const { return FEvaluator; }
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  TExpressionNode *Child(int Index) const { return FChildren[Index].get(); }
  // The longest way down from here, counted in nodes: the parser keeps trees shallow enough
  // to walk without exhausting the stack.
  int Depth() const { return FDepth; }
  // Hands the whole subtree to another evaluator: a tree may outlive the evaluator it was
  // parsed with.
  void Bind(TdocExpressionEvaluator *Evaluator);

protected:
  virtual TExpressionType CalculateType() = 0;
  virtual void CalculateValue() = 0;
  // Takes ownership; answers the node.
  TExpressionNode *AppendChild(TExpressionNode *Child);
  TExpressionNode *PrependChild(TExpressionNode *Child);
  // The name of the current state of the evaluator's current expression: the subject of the
  // evaluation messages.
  std::string CurrentStateName() const;
  tl::IExpressionMessageSink *Sink() const;
  int EvaluatorDecimals() const;

  TExpressionType FType = TUnknown;
  double FValue = 0.0;
  TdocExpressionEvaluator *FEvaluator;
  std::vector<std::unique_ptr<TExpressionNode>> FChildren;
  bool FVisiting = false;
  bool FParenthesized = false;
  bool FTypeKnown = false;
  bool FValueKnown = false;
  int FDepth = 1;
};

// ---------------------------------------------------------------- literals

class TBooleanExpressionNode : public TExpressionNode {
  TL_CLASS(TBooleanExpressionNode, TExpressionNode)
public:
  using TExpressionNode::TExpressionNode;

protected:
  TExpressionType CalculateType() override { return TBoolean; }
};

class TDoubleExpressionNode : public TExpressionNode {
  TL_CLASS(TDoubleExpressionNode, TExpressionNode)
public:
  using TExpressionNode::TExpressionNode;

protected:
  TExpressionType CalculateType() override { return TDouble; }
};

class TTrueNode : public TBooleanExpressionNode {
  TL_CLASS(TTrueNode, TBooleanExpressionNode)
public:
  using TBooleanExpressionNode::TBooleanExpressionNode;
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitTrue(this); }
  std::string AsString(bool Multiline = false) override { return Parenthesize("True"); }

protected:
  void CalculateValue() override { FValue = 1.0; }
};

class TFalseNode : public TBooleanExpressionNode {
  TL_CLASS(TFalseNode, TBooleanExpressionNode)
public:
  using TBooleanExpressionNode::TBooleanExpressionNode;
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitFalse(this); }
  std::string AsString(bool Multiline = false) override { return Parenthesize("False"); }

protected:
  void CalculateValue() override { FValue = 0.0; }
};

class TNumberNode : public TDoubleExpressionNode {
  TL_CLASS(TNumberNode, TDoubleExpressionNode)
public:
  // The text is converted at once with "." as decimal separator; a malformed number raises
  // the platform's conversion error.
  TNumberNode(TdocExpressionEvaluator *Evaluator, const std::string &Text);
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitNumber(this); }
  std::string AsString(bool Multiline = false) override { return Parenthesize(FText); }
  double Number() const { return FNumber; }
  const std::string &Text() const { return FText; }

protected:
  void CalculateValue() override { FValue = FNumber; }

private:
  double FNumber;
  std::string FText;
};

class TNilNode : public TExpressionNode {
  TL_CLASS(TNilNode, TExpressionNode)
public:
  using TExpressionNode::TExpressionNode;
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitNil(this); }
  std::string AsString(bool Multiline = false) override { return Parenthesize("nil"); }

protected:
  TExpressionType CalculateType() override { return TNil; }
  void CalculateValue() override { FValue = 0.0; }
};

// ---------------------------------------------------------------- references

class TExpressionPathNode : public TExpressionNode {
  TL_CLASS(TExpressionPathNode, TExpressionNode)
public:
  TExpressionPathNode(TdocExpressionEvaluator *Evaluator, std::string FullPath, std::string DisplayPath, bool Found,
                      TdocExpression *Expression)
      : TExpressionNode(Evaluator), FFullPath(std::move(FullPath)), FDisplayPath(std::move(DisplayPath)),
        FFound(Found), FExpression(Expression) {}
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitPath(this); }
  std::string AsString(bool Multiline = false) override { return FDisplayPath; }
  const std::string &FullPath() const { return FFullPath; }
  const std::string &DisplayPath() const { return FDisplayPath; }
  bool Found() const { return FFound; }
  // The expression at the path (not owned); nil for a folder or a missing item.
  TdocExpression *Expression() const { return FExpression; }

protected:
  TExpressionType CalculateType() override { return TReference; }
  void CalculateValue() override { FValue = 0.0; }

private:
  std::string FFullPath;
  std::string FDisplayPath;
  bool FFound;
  TdocExpression *FExpression;
};

class TExpressionReferenceNode : public TExpressionNode {
  TL_CLASS(TExpressionReferenceNode, TExpressionNode)
public:
  TExpressionReferenceNode(TdocExpressionEvaluator *Evaluator, TExpressionPathNode *Path);
  void Accept(tl::IExpressionNodeVisitor *Visitor) override;
  std::string AsString(bool Multiline = false) override { return FPath->DisplayPath(); }
  TExpressionPathNode *Path() const { return FPath; }

protected:
  TExpressionType CalculateType() override;
  void CalculateValue() override;

private:
  // The referenced expression's current state, parsed when it needs to be; nil without one.
  TExpressionNode *ReferencedRoot();
  void RaiseCircular();
  TExpressionPathNode *FPath;
  bool FTyping = false;
};

// ---------------------------------------------------------------- conditional

class TConditionalNode : public TDoubleExpressionNode {
  TL_CLASS(TConditionalNode, TDoubleExpressionNode)
public:
  using TDoubleExpressionNode::TDoubleExpressionNode;
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitConditional(this); }
  std::string AsString(bool Multiline = false) override;
  // "else" is a case whose guard is a TTrueNode made for it.
  void AddCase(TExpressionNode *Guard, TExpressionNode *Value, bool IsElse = false);
  int CaseCount() const { return static_cast<int>(FGuards.size()); }
  TExpressionNode *Guard(int Index) const { return FGuards[Index]; }
  TExpressionNode *Value(int Index) const { return FValues[Index]; }
  TExpressionNode *ChosenBranch() const { return FChosen; }

protected:
  TExpressionType CalculateType() override;
  void CalculateValue() override;

private:
  TExpressionNode *FChosen = nullptr;
  std::vector<TExpressionNode *> FGuards;
  std::vector<TExpressionNode *> FValues;
  std::vector<bool> FIsElse;
};

// ---------------------------------------------------------------- functions

class TFunctionNode : public TExpressionNode {
  TL_CLASS(TFunctionNode, TExpressionNode)
public:
  TFunctionNode(TdocExpressionEvaluator *Evaluator, std::string Name, std::vector<TExpressionType> Kinds,
                int Required)
      : TExpressionNode(Evaluator), FName(std::move(Name)), FRequired(Required),
        FOptional(static_cast<int>(Kinds.size()) - Required), FKinds(std::move(Kinds)) {}
  // Takes ownership of the arguments.
  virtual void SetArguments(const std::vector<TExpressionNode *> &List);
  std::string AsString(bool Multiline = false) override;
  void CheckTypes() override;
  TExpressionType ArgumentKind(int Index) const {
    return Index >= 0 && Index < static_cast<int>(FKinds.size()) ? FKinds[Index] : TUnknown;
  }
  const std::string &Name() const { return FName; }
  int ArgumentCount() const { return FArgumentCount; }
  int RequiredCount() const { return FRequired; }
  int OptionalCount() const { return FOptional; }

protected:
  std::string FName;
  int FArgumentCount = 0;
  int FRequired;
  int FOptional;
  std::vector<TExpressionType> FKinds;
};

class TDoubleFunctionNode : public TFunctionNode {
  TL_CLASS(TDoubleFunctionNode, TFunctionNode)
public:
  using TFunctionNode::TFunctionNode;

protected:
  TExpressionType CalculateType() override { return TDouble; }
};

class TBooleanFunctionNode : public TFunctionNode {
  TL_CLASS(TBooleanFunctionNode, TFunctionNode)
public:
  using TFunctionNode::TFunctionNode;

protected:
  TExpressionType CalculateType() override { return TBoolean; }
};

class TRoundFunctionNode : public TDoubleFunctionNode {
  TL_CLASS(TRoundFunctionNode, TDoubleFunctionNode)
public:
  explicit TRoundFunctionNode(TdocExpressionEvaluator *Evaluator, std::string Name = "Round")
      : TDoubleFunctionNode(Evaluator, std::move(Name), {TDouble, TDouble}, 1) {}
  // A missing decimals argument shows as "2" when written, though evaluation then takes the
  // evaluator's decimals.
  void SetArguments(const std::vector<TExpressionNode *> &List) override;
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitRound(this); }

protected:
  void CalculateValue() override;
  virtual double RoundValue(double Value, double Decimals) const { return RoundHalfTo(Value, Decimals); }
};

class TRoundDownFunctionNode : public TRoundFunctionNode {
  TL_CLASS(TRoundDownFunctionNode, TRoundFunctionNode)
public:
  explicit TRoundDownFunctionNode(TdocExpressionEvaluator *Evaluator) : TRoundFunctionNode(Evaluator, "RoundDown") {}
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitRoundDown(this); }

protected:
  double RoundValue(double Value, double Decimals) const override { return RoundDownTo(Value, Decimals); }
};

class TRoundUpFunctionNode : public TRoundFunctionNode {
  TL_CLASS(TRoundUpFunctionNode, TRoundFunctionNode)
public:
  explicit TRoundUpFunctionNode(TdocExpressionEvaluator *Evaluator) : TRoundFunctionNode(Evaluator, "RoundUp") {}
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitRoundUp(this); }

protected:
  double RoundValue(double Value, double Decimals) const override { return RoundUpTo(Value, Decimals); }
};

class TExistsFunctionNode : public TBooleanFunctionNode {
  TL_CLASS(TExistsFunctionNode, TBooleanFunctionNode)
public:
  explicit TExistsFunctionNode(TdocExpressionEvaluator *Evaluator)
      : TBooleanFunctionNode(Evaluator, "Exists", {TReference}, 1) {}
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitExists(this); }

protected:
  void CalculateValue() override;
};

// ---------------------------------------------------------------- operators

class TOperatorNode : public TExpressionNode {
  TL_CLASS(TOperatorNode, TExpressionNode)
public:
  TOperatorNode(TdocExpressionEvaluator *Evaluator, std::string OperatorText)
      : TExpressionNode(Evaluator), FOperatorText(std::move(OperatorText)) {}
  const std::string &OperatorText() const { return FOperatorText; }

protected:
  std::string FOperatorText;
};

class TUnaryOperatorNode : public TOperatorNode {
  TL_CLASS(TUnaryOperatorNode, TOperatorNode)
public:
  using TOperatorNode::TOperatorNode;
  // Takes ownership; the operand becomes the first child.
  void SetOperand(TExpressionNode *Operand);
  TExpressionNode *Operand() const { return FOperand; }
  std::string AsString(bool Multiline = false) override;
  void CheckTypes() override;

protected:
  TExpressionNode *FOperand = nullptr;
};

class TBooleanUnaryOperatorNode : public TUnaryOperatorNode {
  TL_CLASS(TBooleanUnaryOperatorNode, TUnaryOperatorNode)
public:
  using TUnaryOperatorNode::TUnaryOperatorNode;

protected:
  TExpressionType CalculateType() override { return TBoolean; }
};

class TDoubleUnaryOperatorNode : public TUnaryOperatorNode {
  TL_CLASS(TDoubleUnaryOperatorNode, TUnaryOperatorNode)
public:
  using TUnaryOperatorNode::TUnaryOperatorNode;

protected:
  TExpressionType CalculateType() override { return TDouble; }
};

class TBinaryOperatorNode : public TOperatorNode {
  TL_CLASS(TBinaryOperatorNode, TOperatorNode)
public:
  using TOperatorNode::TOperatorNode;
  // Take ownership; the operands become the children in the order set.
  void SetLeft(TExpressionNode *Left);
  void SetRight(TExpressionNode *Right);
  TExpressionNode *Left() const { return FLeft; }
  TExpressionNode *Right() const { return FRight; }
  std::string AsString(bool Multiline = false) override;
  void CheckTypes() override;

protected:
  // TUnknown when an operand is unknown, else TNil when one is nil, else ResultType.
  TExpressionType OperandRule(TExpressionType ResultType);
  TExpressionNode *FLeft = nullptr;
  TExpressionNode *FRight = nullptr;
};

class TBooleanBinaryOperatorNode : public TBinaryOperatorNode {
  TL_CLASS(TBooleanBinaryOperatorNode, TBinaryOperatorNode)
public:
  using TBinaryOperatorNode::TBinaryOperatorNode;

protected:
  TExpressionType CalculateType() override { return OperandRule(TBoolean); }
};

class TDoubleBinaryOperatorNode : public TBinaryOperatorNode {
  TL_CLASS(TDoubleBinaryOperatorNode, TBinaryOperatorNode)
public:
  using TBinaryOperatorNode::TBinaryOperatorNode;

protected:
  TExpressionType CalculateType() override { return OperandRule(TDouble); }
};

class TRelationalOperatorNode : public TBooleanBinaryOperatorNode {
  TL_CLASS(TRelationalOperatorNode, TBooleanBinaryOperatorNode)
public:
  using TBooleanBinaryOperatorNode::TBooleanBinaryOperatorNode;
  void CheckTypes() override;
};

#define TL_EXPRESSION_OPERATOR(Class, Base, Text, Visit)                                      \
  class Class : public Base {                                                                 \
    TL_CLASS(Class, Base)                                                                     \
  public:                                                                                     \
    explicit Class(TdocExpressionEvaluator *Evaluator) : Base(Evaluator, Text) {}             \
    void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->Visit(this); }       \
                                                                                              \
  protected:                                                                                  \
    void CalculateValue() override;                                                           \
  };

TL_EXPRESSION_OPERATOR(TMinusNode, TDoubleUnaryOperatorNode, "-", VisitMinus)
TL_EXPRESSION_OPERATOR(TPlusNode, TDoubleUnaryOperatorNode, "+", VisitPlus)
TL_EXPRESSION_OPERATOR(TNotNode, TBooleanUnaryOperatorNode, "not", VisitNot)
TL_EXPRESSION_OPERATOR(TMultiplyNode, TDoubleBinaryOperatorNode, "*", VisitMultiply)
TL_EXPRESSION_OPERATOR(TDivideNode, TDoubleBinaryOperatorNode, "/", VisitDivide)
TL_EXPRESSION_OPERATOR(TAddNode, TDoubleBinaryOperatorNode, "+", VisitAdd)
TL_EXPRESSION_OPERATOR(TSubtractNode, TDoubleBinaryOperatorNode, "-", VisitSubtract)
TL_EXPRESSION_OPERATOR(TPercentageNode, TDoubleBinaryOperatorNode, "%", VisitPercentage)
TL_EXPRESSION_OPERATOR(TAndNode, TBooleanBinaryOperatorNode, "and", VisitAnd)
TL_EXPRESSION_OPERATOR(TOrNode, TBooleanBinaryOperatorNode, "or", VisitOr)
TL_EXPRESSION_OPERATOR(TLessThanNode, TRelationalOperatorNode, "<", VisitLessThan)
TL_EXPRESSION_OPERATOR(TGreaterThanNode, TRelationalOperatorNode, ">", VisitGreaterThan)
TL_EXPRESSION_OPERATOR(TLessThanOrEqualNode, TRelationalOperatorNode, "<=", VisitLessThanOrEqual)
TL_EXPRESSION_OPERATOR(TGreaterThanOrEqualNode, TRelationalOperatorNode, ">=", VisitGreaterThanOrEqual)
#undef TL_EXPRESSION_OPERATOR

// Equality compares the two doubles exactly; its operands must have one type.
class TEqualNode : public TRelationalOperatorNode {
  TL_CLASS(TEqualNode, TRelationalOperatorNode)
public:
  explicit TEqualNode(TdocExpressionEvaluator *Evaluator) : TRelationalOperatorNode(Evaluator, "=") {}
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitEqual(this); }
  void CheckTypes() override;

protected:
  void CalculateValue() override;
};

class TNotEqualNode : public TRelationalOperatorNode {
  TL_CLASS(TNotEqualNode, TRelationalOperatorNode)
public:
  explicit TNotEqualNode(TdocExpressionEvaluator *Evaluator) : TRelationalOperatorNode(Evaluator, "<>") {}
  void Accept(tl::IExpressionNodeVisitor *Visitor) override { Visitor->VisitNotEqual(this); }
  void CheckTypes() override;

protected:
  void CalculateValue() override;
};
