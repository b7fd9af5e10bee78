#pragma once
// Named expressions, their evaluation states per context, the expression tree that holds them
// and the evaluator through which the rest of the program evaluates, types and validates them.
//
// One expression can be evaluated in several contexts (tree items giving the name space); for
// each it keeps a state with the parse tree, the cached value and the links to the states it
// refers to and that refer to it. A change of text drops the caches of everything depending on
// it (when that is most of its context, every state of the context recomputes, which costs less
// than finding the dependents one by one); a change of the evaluator's decimals or rounding mode
// makes each state recompute.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/docSerialize.h"
#include "core/objects/docSets.h"
#include "core/objects/docTree.h"
#include "expr/docExpressionMessages.h"
#include "expr/docExpressionParseTree.h"
#include "expr/docExpressionTypes.h"

class TdocExpression;
class TdocExpressionState;
class TdocExpressionEvaluator;

// A link from one state to another: the linked state is found again as its expression's
// state for the holder's context.
class TdocExpressionReferenceItem : public TdocNameOrderedItem {
  TL_CLASS(TdocExpressionReferenceItem, TdocNameOrderedItem)
public:
  TdocExpressionReferenceItem(std::string Name, TdocExpression *Expression)
      : FName(std::move(Name)), FExpression(Expression) {}
  std::string GetName() const override { return FName; }
  TdocExpression *Expression() const { return FExpression; }

private:
  std::string FName;
  TdocExpression *FExpression; // not counted: a state removes its links before it goes
};

// What the states of one context share: their number, and the generation that a change most
// of them depend on moves on instead of visiting each of them.
struct TdocExpressionNameSpace {
  uint64_t Generation = 0;
  int States = 0;
};

class TdocExpressionState : public TdocItem {
  TL_CLASS(TdocExpressionState, TdocItem)
public:
  TdocExpressionState(TdocExpression *Expression, TdocTreeItem *Context);
  // Leaves the states it refers to, and resets every state that refers to it.
  ~TdocExpressionState() override;

  // Same context item and an expression of the same name.
  bool IsEqual(TObject *item) override;

  double Evaluate(TdocExpressionEvaluator *Evaluator);
  TExpressionType GetType(TdocExpressionEvaluator *Evaluator);
  // False when the text does not parse in this context; the parser has posted its message.
  bool Validate(TdocExpressionEvaluator *Evaluator);
  void Parse(TdocExpressionEvaluator *Evaluator);
  void Reset();
  void ResetParse();
  void Invalidate();
  void InvalidateDependents();
  void AddReference(TdocExpressionState *State);
  void AddDependent(TdocExpressionState *State);
  void RemoveReference(const std::string &Name);
  void RemoveDependent(const std::string &Name);

  // The parse tree, parsed when needed and bound to the evaluator in use: a tree may outlive
  // the evaluator it was parsed with.
  TExpressionNode *BoundRoot(TdocExpressionEvaluator *Evaluator);
  TExpressionNode *Root() const { return FRoot.get(); }

  TdocTreeItem *Context() const { return FContext; }
  TdocExpression *Expression() const { return FExpression; }
  const std::string &Name() const { return FName; }
  // Renaming keeps the links of the states on either side.
  void SetName(const std::string &Name);
  double CachedValue() const { return FCachedValue; }
  uint8_t RecordedRoundingMode() const { return FRecordedMode; }
  int RecordedDecimals() const { return FRecordedDecimals; }
  TdocNameOrderedSet *References() const { return FReferences.get(); }
  TdocNameOrderedSet *Dependents() const { return FDependents.get(); }
  bool Calculated() const { return FCalculated && !Behind(); }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  bool Evaluating() const { return FEvaluating; }
  bool NeedsParse() const { return FNeedsParse; }
  bool Stale() const { return FStale || Behind(); }
  bool ParsedOK() const { return FParsedOK; }
  // How many times an invalidation reached a state on this thread, for measuring what a
  // change costs.
  static uint64_t InvalidationVisits();

private:
  friend class TdocExpression;
  friend class TdocExpressionTree;
  // The state that an item of the reference or dependent set links to, or nil.
  TdocExpressionState *LinkedState(TObject *Item) const;
  // Removes the link to that state from a set, by identity rather than by name.
  static bool DropLink(TdocNameOrderedSet *Set, TdocExpressionState *State);
  void RenameLink(TdocNameOrderedSet *Set, TdocExpressionState *State, const std::string &NewName);
  void LeaveReferences();
  // While a whole tree goes, the links among its own states are simply dropped.
  void DropLinksToGoing();
  void Record(TdocExpressionEvaluator *Evaluator);
  // The name space moved on since this state last computed: its cache no longer counts.
  bool Behind() const { return FGeneration != FNameSpace->Generation; }
  // Takes the invalidation a moved-on name space stands for.
  void CatchUp();
  void Bind(TdocExpressionEvaluator *Evaluator);

  TdocTreeItem *FContext;
  TdocExpression *FExpression;
  std::string FName;
  double FCachedValue = -1.0;
  std::unique_ptr<TExpressionNode> FRoot;
  TdocExpressionEvaluator *FBoundEvaluator = nullptr;
  std::unique_ptr<TdocNameOrderedSet> FReferences;
  std::unique_ptr<TdocNameOrderedSet> FDependents;
  uint8_t FRecordedMode = 0;
  int FRecordedDecimals = 2;
  bool FCalculated = false;
  bool FChecked = false;
  bool FEvaluating = false;
  bool FNeedsParse = true;
  bool FInvalidating = false;
  bool FStale = true;
  bool FParsedOK = false;
  bool FGoing = false;
  uint64_t FInvalidatedWave = 0;
  std::shared_ptr<TdocExpressionNameSpace> FNameSpace;
  uint64_t FGeneration = 0;
  // How many states the last invalidation started here reached.
  int FLastWaveSize = 0;
};

class TdocExpression : public TdocNameOrderedItem {
  TL_CLASS(TdocExpression, TdocNameOrderedItem)
public:
  TdocExpression() = default;
  TdocExpression(std::string Name, std::string ExpressionText)
      : FName(std::move(Name)), FExpressionText(std::move(ExpressionText)) {}
  ~TdocExpression() override;

  std::string GetName() const override { return FName; }
  const std::string &Name() const { return FName; }
  void SetName(const std::string &Value);
  const std::string &ExpressionText() const { return FExpressionText; }
  void SetExpressionText(const std::string &Value);

  TdocExpressionState *CurrentState() const { return FCurrentState; }
  TdocExpressionState *FindState(const TdocTreeItem *Context) const;
  TdocExpressionState *SelectContext(TdocTreeItem *Context);
  TdocTreeItem *GetContext() const { return FCurrentState ? FCurrentState->Context() : nullptr; }
  int StateCount() const { return static_cast<int>(FStates.size()); }

  double GetValue(TdocExpressionEvaluator *Evaluator);
  TExpressionType GetType(TdocExpressionEvaluator *Evaluator);
  bool Validate(TdocExpressionEvaluator *Evaluator);
  bool IsCalculated(const TdocTreeItem *Context) const;
  bool IsChecked(const TdocTreeItem *Context) const;
  bool RemoveState(const TdocTreeItem *Context);

  static bool IsValidName(std::string_view Name);
  static std::string MakeValidName(std::string_view Name);
  static std::string TemporaryItemName() { return "___temporary_tree_item"; }

private:
  friend class TdocExpressionState;
  std::string FName;
  std::string FExpressionText;
  TdocExpressionState *FCurrentState = nullptr;
  std::vector<std::unique_ptr<TdocExpressionState>> FStates;
};

// A tree root whose nodes hold expressions (or nothing: folders). Inside one tree a formula
// names another by its full dotted path; Self. and Parent. work from the formula's own node.
// Made holding itself: one Release frees the whole tree.
class TdocExpressionTree : public TdocTreeSet, public IdocSerializable {
  TL_CLASS(TdocExpressionTree, TdocTreeSet)
public:
  TdocExpressionTree() : TdocExpressionTree("Root") {}
  explicit TdocExpressionTree(const std::string &Name) : TdocTreeSet(Name, nullptr) {}
  // CreateWithExpression: the root holds the expression, in the root's name space.
  TdocExpressionTree(const std::string &Name, TdocExpression *Expression);
  // CreateWithText.
  TdocExpressionTree(const std::string &Name, const std::string &ExpressionName, const std::string &ExpressionText);
  // Every state in this tree's name space goes with it, also those of expressions held
  // elsewhere: none may answer from a cache for a later tree made at the same address.
  ~TdocExpressionTree() override;

  static TdocExpressionTree *CreateWithExpression(const std::string &Name, TdocExpression *Expression) {
    return new TdocExpressionTree(Name, Expression);
  }
  static TdocExpressionTree *CreateWithText(const std::string &Name, const std::string &ExpressionName,
                                            const std::string &ExpressionText) {
    return new TdocExpressionTree(Name, ExpressionName, ExpressionText);
  }

  // All answer false, and change nothing, when the target item is missing or already has a
  // child of that name; a given expression is then left to its caller.
  bool AddExpression(const std::string &Name, const std::string &Text);
  bool AddExpressionObject(TdocExpression *Expression);
  bool AddExpressionAt(const std::string &RelativePath, const std::string &Name, const std::string &Text);
  bool AddExpressionObjectAt(const std::string &RelativePath, TdocExpression *Expression);
  bool AddExpressionAtPath(const std::string &Path, const std::string &Name, const std::string &Text);
  bool AddExpressionObjectAtPath(const std::string &Path, TdocExpression *Expression);
  // A new expression with the source's name and text, or an empty node for no source;
  // EInvalidCast for any other object.
  bool CopyNodeToPath(const std::string &Path, const std::string &Name, TObject *Source);
  bool ReplaceExpression(const std::string &Path, TdocExpression *Expression);
  bool RemoveNode(TdocTreeItem *Item);

  // The tree operations, with the expressions' states kept in step.
  bool RemoveAtRelativePath(const std::string &RelativePath) override;
  bool RemoveAtPath(const std::string &Path) override;
  // InsertCopy*: copies of the source's expressions (new expressions, no states or caches);
  // EDuplicateTreeItem "Duplicate elements found during tree insertion" unless NoRaise.
  bool InsertCopy(TdocTreeItem *Source, bool IncludeRoot, bool NoRaise) override;
  bool InsertCopyAtRelativePath(const std::string &RelativePath, TdocTreeItem *Source, bool IncludeRoot,
                                bool NoRaise) override;
  bool InsertCopyAtPath(const std::string &Path, TdocTreeItem *Source, bool IncludeRoot, bool NoRaise) override;

  // After a tree was read: every expression gets its state for this tree, named by its path.
  void AttachStates();

  // The fields "Name", "Object", "Tree", "Parent" and "Children", in that order; reading
  // then gives every expression its state, parsed on first use.
  void WriteTo(TdocSerializationWriter *Writer);
  void ReadFrom(TdocSerializationReader *Reader);
  void SaveTo(TdocSerializationWriter *Writer) override { WriteTo(Writer); }
  void LoadFrom(TdocSerializationReader *Reader) override { ReadFrom(Reader); }

private:
  bool AddAt(TdocTreeItem *Target, const std::string &Name, TdocExpression *Expression);
};

class TdocExpressionEvaluator : public TObject {
  TL_CLASS(TdocExpressionEvaluator, TObject)
public:
  explicit TdocExpressionEvaluator(tl::IExpressionMessageSink *Sink = nullptr) : FSink(Sink) {}

  TdocTreeItem *Context() const { return FContext; }
  void SetContext(TdocTreeItem *Item) { FContext = Item; }
  int Decimals() const { return FDecimals; }
  // Also the decimals the evaluation messages show, for the whole program.
  void SetDecimals(int Value);
  // 0 none, 1 half away from zero, 2 up, 3 down.
  uint8_t RoundingMode() const { return FRoundingMode; }
  void SetRoundingMode(uint8_t Value) { FRoundingMode = Value; }
  tl::IExpressionMessageSink *Sink() const { return FSink; }
  void SetSink(tl::IExpressionMessageSink *Sink) { FSink = Sink; }
  TdocExpression *CurrentExpression() const { return FCurrentExpression; }

  double Evaluate(TdocExpression *Expression);
  TExpressionType GetExpressionType(TdocExpression *Expression);
  bool Validate(TdocExpression *Expression);

private:
  TdocExpression *FCurrentExpression = nullptr;
  TdocTreeItem *FContext = nullptr;
  tl::IExpressionMessageSink *FSink;
  uint8_t FRoundingMode = 0;
  int FDecimals = 2;
};

// Mode 1 RoundHalfTo, 2 RoundUpTo, 3 RoundDownTo; any other mode leaves the value.
double ApplyRounding(int Decimals, uint8_t Mode, double Value);

namespace tl {

// Releases a framework item held by a smart pointer (trees are made holding themselves).
struct TdocItemReleaser {
  void operator()(TdocItem *Item) const {
    if (Item) Item->Release();
  }
};
using TExpressionTreePtr = std::unique_ptr<TdocExpressionTree, TdocItemReleaser>;

} // namespace tl
