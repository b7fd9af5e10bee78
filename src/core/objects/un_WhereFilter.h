#pragma once
// Conditions rendered as SQL text; they narrow what a data structure selects. A value is a
// quoted literal with its quotes doubled unless the caller switches QuoteValue off for a number
// or a list the program builds itself: text from outside never becomes SQL.

#include <cstdint>
#include <string>

#include "core/objects/docSets.h"

enum TLogicalOperator : uint8_t {
  loEqual = 0,
  loNotEqual = 1,
  loGreater = 2,
  loLess = 3,
  loGreaterOrEqual = 4,
  loLessOrEqual = 5,
  loIn = 6,
  loNotIn = 7,
  loBetween = 8,
  loLike = 9,
};

enum TFilterConjunction : uint8_t { fcAnd = 0, fcOr = 1 };

// "=", "!=", ">", "<", ">=", "<=", "IN", "NOT IN", "BETWEEN", "LIKE"; EConvertError
// "TLogicalOperator with ordinal value %d is not supported." for any other code.
std::string LogicalOperatorText(int op);
std::string ConjunctionText(int conjunction);

class IWhereFilter {
public:
  virtual ~IWhereFilter() = default;
  virtual void Assign(TObject *source) = 0;
  virtual std::string GetSQLText() const = 0;
};

class TWhereFilter : public TdocItem, public IWhereFilter {
  TL_CLASS(TWhereFilter, TdocItem)
public:
  TWhereFilter() = default;
  TWhereFilter(const std::string &fieldName, TLogicalOperator op, const std::string &valueText);

  // "(FIELD OP VALUE)"; IN and NOT IN enclose the value in brackets. With QuoteValue the value
  // is one literal: EConvertError for a list or range operator (IN, NOT IN, BETWEEN), whose
  // value is no single literal, and for a value holding a NUL character.
  std::string GetSQLText() const override;
  // EInvalidCast "Invalid typecast. TWhereFilter item expected" for another class.
  void Assign(TObject *source) override;
  // Equal rendered texts; EIntfCastError "IWhereFilter interface not supported." else.
  bool IsEqual(TObject *item) override;

  bool QuoteValue = true;
  std::string FieldName; // at most 255 characters
  std::string ValueText;
  TLogicalOperator Operator = loEqual;
};

class TWhereFilterGroup : public TdocItem, public IWhereFilter {
  TL_CLASS(TWhereFilterGroup, TdocItem)
public:
  TWhereFilterGroup();
  ~TWhereFilterGroup() override;
  bool AddFilter(TdocItem *filter);
  // "( A AND B)"; ERangeError "No filters are defined in the filter group." when empty.
  std::string GetSQLText() const override;
  // Copies of the source's filters are added to this group's own.
  void Assign(TObject *source) override;
  bool IsEqual(TObject *item) override;
  TdocSet *Filters() const { return FFilters; }

  TFilterConjunction Conjunction = fcAnd;

private:
  TdocSet *FFilters;
};

class TWhereClause {
public:
  TWhereClause();
  ~TWhereClause();
  TWhereClause(const TWhereClause &) = delete;
  TWhereClause &operator=(const TWhereClause &) = delete;

  bool AddFilter(TWhereFilter *filter) { return FFilters->Add(filter); }
  bool RemoveFilter(TWhereFilter *filter) { return FFilters->Remove(filter); }
  bool AddGroup(TWhereFilterGroup *group) { return FFilters->Add(group); }
  bool RemoveGroup(TWhereFilterGroup *group) { return FFilters->Remove(group); }
  // "where  A AND B"; ERangeError "No filters are defined in the where clause." when empty.
  std::string GetSQLText() const;
  int Count() const { return FFilters->GetCount(); }
  TFilterConjunction Conjunction() const { return FConjunction; }

private:
  TdocSet *FFilters;
  TFilterConjunction FConjunction = fcAnd;
};

// Joins the texts of the filter items in order ("%s %s", the conjunction between them).
std::string JoinFilterTexts(const TdocItemStructure &filters, TFilterConjunction conjunction);
