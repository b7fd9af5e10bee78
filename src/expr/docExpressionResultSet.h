#pragma once
// Result sets gather the evaluated values of many expression trees of one shape (one tree per
// employee and period) into a table: a row per tree, a column per expression path. Calculators
// add aggregate rows over the columns. The horizontal set copies rows or aggregates into a
// memory data set that a wage report prints; the wage-journal set evaluates a journal tree
// and writes its amounts into the rows of a journal data set, found by rubric number.
//
// Every value is kept twice, in its row (keyed by column path) and in its column (keyed by
// tree name), so that both a report line and a calculator read it without searching.

#include <memory>
#include <string>

#include "core/objects/docSets.h"
#include "expr/docExpression.h"

class TDataSet;
class TdocExpressionResultSet;

// ---------------------------------------------------------------- result values

class TdocExpressionResult : public TdocNameOrderedItem {
  TL_CLASS(TdocExpressionResult, TdocNameOrderedItem)
public:
  TdocExpressionResult(std::string Name, std::string Path) : FName(std::move(Name)), FPath(std::move(Path)) {}
  std::string GetName() const override { return FName; }
  const std::string &Name() const { return FName; }
  const std::string &Path() const { return FPath; }
  virtual std::string AsString() const = 0;

private:
  std::string FName;
  std::string FPath;
};

class TdocExpressionDoubleResult : public TdocExpressionResult {
  TL_CLASS(TdocExpressionDoubleResult, TdocExpressionResult)
public:
  TdocExpressionDoubleResult(std::string Name, std::string Path, double Value)
      : TdocExpressionResult(std::move(Name), std::move(Path)), FValue(Value) {}
  double Value() const { return FValue; }
  void SetValue(double Value) { FValue = Value; }
  // The general number text: 15 significant digits with the user's decimal separator.
  std::string AsString() const override;

private:
  double FValue;
};

class TdocExpressionBooleanResult : public TdocExpressionResult {
  TL_CLASS(TdocExpressionBooleanResult, TdocExpressionResult)
public:
  TdocExpressionBooleanResult(std::string Name, std::string Path, bool Value)
      : TdocExpressionResult(std::move(Name), std::move(Path)), FValue(Value) {}
  bool Value() const { return FValue; }
  void SetValue(bool Value) { FValue = Value; }
  std::string AsString() const override { return FValue ? "True" : "False"; }

private:
  bool FValue;
};

class TdocExpressionStringResult : public TdocExpressionResult {
  TL_CLASS(TdocExpressionStringResult, TdocExpressionResult)
public:
  TdocExpressionStringResult(std::string Name, std::string Path, std::string Value)
      : TdocExpressionResult(std::move(Name), std::move(Path)), FValue(std::move(Value)) {}
  const std::string &Value() const { return FValue; }
  std::string AsString() const override { return FValue; }

private:
  std::string FValue;
};

// ---------------------------------------------------------------- lines

// One line of the table seen from one side: a row (results by column path) or a column
// (results by tree name).
class TdocExpressionResults : public TdocNameOrderedItem {
  TL_CLASS(TdocExpressionResults, TdocNameOrderedItem)
public:
  TdocExpressionResults(std::string Name, TdocExpressionResultSet *ResultSet);
  std::string GetName() const override { return FName; }
  const std::string &Name() const { return FName; }
  TdocExpressionResultSet *ResultSet() const { return FResultSet; }
  std::string ResultSetName() const;
  std::string Kind() const { return "Tree"; }
  TdocNameOrderedSet *Results() const { return FResults.get(); }
  TdocExpressionResult *FindResult(const std::string &Name) const;

private:
  std::string FName;
  TdocExpressionResultSet *FResultSet;
  std::unique_ptr<TdocNameOrderedSet> FResults;
};

class TdocHorizontalExpressionResults : public TdocExpressionResults {
  TL_CLASS(TdocHorizontalExpressionResults, TdocExpressionResults)
public:
  using TdocExpressionResults::TdocExpressionResults;
};

class TdocWageJournalExpressionResults : public TdocExpressionResults {
  TL_CLASS(TdocWageJournalExpressionResults, TdocExpressionResults)
public:
  using TdocExpressionResults::TdocExpressionResults;
};

// ---------------------------------------------------------------- calculators

class IdocExpressionResultSetCalculator {
public:
  virtual ~IdocExpressionResultSetCalculator() = default;
  virtual void Calculate(const std::string &Path, TdocExpressionResultSet *ResultSet) = 0;
};

class TdocExpressionResultSetCalculator : public TObject, public IdocExpressionResultSetCalculator {
  TL_CLASS(TdocExpressionResultSetCalculator, TObject)
public:
  const std::string &Name() const { return FName; }

protected:
  explicit TdocExpressionResultSetCalculator(std::string Name) : FName(std::move(Name)) {}
  // Walks the column's results in tree-name order; false at the first result that is not a
  // number (the walk stops there).
  template <class F> static bool EachDouble(const std::string &Path, TdocExpressionResultSet *ResultSet, F &&Visit);

private:
  std::string FName;
};

class TdocExpressionResultSetSumCalculator : public TdocExpressionResultSetCalculator {
  TL_CLASS(TdocExpressionResultSetSumCalculator, TdocExpressionResultSetCalculator)
public:
  TdocExpressionResultSetSumCalculator() : TdocExpressionResultSetCalculator("Sum") {}
  void Calculate(const std::string &Path, TdocExpressionResultSet *ResultSet) override;
};

class TdocExpressionResultSetAverageCalculator : public TdocExpressionResultSetCalculator {
  TL_CLASS(TdocExpressionResultSetAverageCalculator, TdocExpressionResultSetCalculator)
public:
  TdocExpressionResultSetAverageCalculator() : TdocExpressionResultSetCalculator("Average") {}
  void Calculate(const std::string &Path, TdocExpressionResultSet *ResultSet) override;
};

class TdocExpressionResultSetMinCalculator : public TdocExpressionResultSetCalculator {
  TL_CLASS(TdocExpressionResultSetMinCalculator, TdocExpressionResultSetCalculator)
public:
  TdocExpressionResultSetMinCalculator() : TdocExpressionResultSetCalculator("Min") {}
  void Calculate(const std::string &Path, TdocExpressionResultSet *ResultSet) override;
};

class TdocExpressionResultSetMaxCalculator : public TdocExpressionResultSetCalculator {
  TL_CLASS(TdocExpressionResultSetMaxCalculator, TdocExpressionResultSetCalculator)
public:
  TdocExpressionResultSetMaxCalculator() : TdocExpressionResultSetCalculator("Max") {}
  void Calculate(const std::string &Path, TdocExpressionResultSet *ResultSet) override;
};

class TdocExpressionResultSetCountCalculator : public TdocExpressionResultSetCalculator {
  TL_CLASS(TdocExpressionResultSetCountCalculator, TdocExpressionResultSetCalculator)
public:
  TdocExpressionResultSetCountCalculator() : TdocExpressionResultSetCalculator("Count") {}
  void Calculate(const std::string &Path, TdocExpressionResultSet *ResultSet) override;
};

// A calculator bound to the column path it aggregates; it owns the calculator.
class TCollectionCalculatorItem : public TdocNameOrderedItem {
  TL_CLASS(TCollectionCalculatorItem, TdocNameOrderedItem)
public:
  TCollectionCalculatorItem(std::string Path, TdocExpressionResultSetCalculator *Calculator)
      : FName(std::move(Path)), FCalculator(Calculator) {}
  std::string GetName() const override { return FName; }
  IdocExpressionResultSetCalculator *Calculator() const { return FCalculator.get(); }

private:
  std::string FName;
  std::unique_ptr<TdocExpressionResultSetCalculator> FCalculator;
};

// ---------------------------------------------------------------- result sets

class TdocExpressionResultSet : public TObject {
  TL_CLASS(TdocExpressionResultSet, TObject)
public:
  explicit TdocExpressionResultSet(std::string Name);
  ~TdocExpressionResultSet() override;

  const std::string &Name() const { return FName; }
  virtual std::string Kind() const = 0;

  // One row from the tree: every expression of it evaluated, its column the item's path
  // below the root. The first tree fixes the columns.
  void AddTree(TdocTreeItem *Tree, TdocExpressionEvaluator *Evaluator);

  void SetDoubleResult(const std::string &Row, const std::string &Path, double Value);
  void SetBooleanResult(const std::string &Row, const std::string &Path, bool Value);
  // A string cell keeps its first text.
  void SetStringResult(const std::string &Row, const std::string &Path, const std::string &Value);
  void SetAggregateResult(const std::string &Calculator, const std::string &Path, double Value);

  // Found by key or made; a new column after the first tree raises
  // EInvalidExpressionTreeStructure.
  TdocExpressionResults *GetColumn(const std::string &Path);
  TdocExpressionResults *GetRow(const std::string &TreeName);
  TdocExpressionResults *GetAggregateRow(const std::string &Calculator);
  TdocExpressionResults *GetAggregateColumn(const std::string &Path);

  // The set takes the calculator over.
  void AddCalculator(const std::string &Path, TdocExpressionResultSetCalculator *Calculator);
  void ApplyCalculators();

  virtual TdocExpressionResults *CreateResults(const std::string &Name) = 0;
  // Both raise EAbstractError where the set does not do that work.
  virtual void FillDataSet(TDataSet *DataSet, bool WithRows, bool WithAggregates);
  virtual void FillWageJournal(TdocTreeItem *Tree, TDataSet *DataSet, int PeriodId, int EmployeeId);

  TdocNameOrderedSet *Rows() const { return FRows.get(); }
  TdocNameOrderedSet *Columns() const { return FColumns.get(); }
  TdocNameOrderedSet *AggregateRows() const { return FAggregateRows.get(); }
  TdocNameOrderedSet *AggregateColumns() const { return FAggregateColumns.get(); }
  bool FirstTreeAdded() const { return FFirstTreeAdded; }

private:
  static TdocExpressionResults *FindOrAdd(TdocNameOrderedSet *Lines, const std::string &Key,
                                          TdocExpressionResultSet *Set);
  template <class R, class V>
  static void SetCell(TdocExpressionResults *Line, const std::string &Name, const std::string &Path, V Value,
                      bool KeepExisting);

  std::string FName;
  std::unique_ptr<TdocNameOrderedSet> FRows;
  std::unique_ptr<TdocNameOrderedSet> FColumns;
  std::unique_ptr<TdocNameOrderedSet> FAggregateRows;
  std::unique_ptr<TdocNameOrderedSet> FAggregateColumns;
  std::unique_ptr<TdocOrderedBag> FCalculators;
  bool FFirstTreeAdded = false;
};

class TdocHorizontalExpressionResultSet : public TdocExpressionResultSet {
  TL_CLASS(TdocHorizontalExpressionResultSet, TdocExpressionResultSet)
public:
  using TdocExpressionResultSet::TdocExpressionResultSet;
  std::string Kind() const override { return "HorizontalResults"; }
  TdocExpressionResults *CreateResults(const std::string &Name) override;
  // String fields "ResultSetName", "Tree" and one per column (path with "_" for "."); then a
  // record per row and/or per aggregate row. A field of that name already present is used
  // as it is.
  void FillDataSet(TDataSet *DataSet, bool WithRows, bool WithAggregates) override;
};

class TdocWageJournalExpressionResultSet : public TdocExpressionResultSet {
  TL_CLASS(TdocWageJournalExpressionResultSet, TdocExpressionResultSet)
public:
  using TdocExpressionResultSet::TdocExpressionResultSet;
  std::string Kind() const override { return "WageJournalResults"; }
  TdocExpressionResults *CreateResults(const std::string &Name) override;
  // Writes the amounts of every journal item of the tree into its record of the data set
  // (JD_RUBRIQUE = the item's ID). An item that fails leaves the rest of its group unwritten.
  void FillWageJournal(TdocTreeItem *Tree, TDataSet *DataSet, int PeriodId, int EmployeeId) override;
};
