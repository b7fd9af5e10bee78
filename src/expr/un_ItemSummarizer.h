#pragma once
// Running totals of the payroll engines (hours, reservations, allowances, vacation accruals)
// and their publication into an employee's expression tree as constant expressions, where the
// wage-calculation formulas read them like any other named value.

#include <string>

#include "core/objects/docSets.h"
#include "core/objects/docTree.h"

class TItemSummary : public TdocNameOrderedItem {
  TL_CLASS(TItemSummary, TdocNameOrderedItem)
public:
  TItemSummary() = default;
  explicit TItemSummary(std::string Name) : FName(std::move(Name)) {}
  std::string GetName() const override { return FName; }
  const std::string &Name() const { return FName; }
  double Value() const { return FValue; }
  void SetValue(double Value) { FValue = Value; }
  // Answers the new total.
  double Add(double Value) { return FValue += Value; }
  void Reset() { FValue = 0.0; }

private:
  std::string FName;
  double FValue = 0.0;
};

// The summaries by exact (case-sensitive) name.
class TItemSummarizer : public TdocNameOrderedSet {
  TL_CLASS(TItemSummarizer, TdocNameOrderedSet)
public:
  using TdocNameOrderedSet::Find;
  TItemSummary *Find(const std::string &Name);
  TItemSummary *FindOrCreate(const std::string &Name);
  // Answers the new total.
  double AddValue(const std::string &Name, double Value);
  // 0.0 for a name without a summary.
  double GetValue(const std::string &Name);
  void Reset(const std::string &Name);
};

// What the payroll's objects (wage periods and the like) implement to describe themselves as
// an expression subtree. Taking the interface does not keep the object alive.
class ITaxExprTreeItem {
public:
  virtual ~ITaxExprTreeItem() = default;
  // A new tree item that the caller releases.
  virtual TdocTreeItem *GetExpressionTree() = 0;
};

class TEmployeeIntf {
public:
  // EIntfCastError "ITaxExprTreeItem interface not supported." when the object lacks it.
  static ITaxExprTreeItem *AsTaxExprTreeItem(TObject *Object);
  static TdocTreeItem *ExpressionTreeOf(TObject *Object);
  // Publishes the total below Item: as Item.<summary>.<Name>, or as Item.<summary> when Name
  // is empty. A name that is taken leaves the tree as it is.
  static void AddSummaryToTree(TdocTreeItem *Item, TItemSummary *Summary, const std::string &Name);
};
