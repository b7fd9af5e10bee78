#pragma once
// Private to the report engine: compiled expressions and the report run.

#include <memory>
#include <string>
#include <vector>

#include "platform/report/Report.h"

namespace tl::report {

class TEvalContext;

struct TExprNode {
  virtual ~TExprNode() = default;
  virtual Variant Eval(TEvalContext &ctx) = 0;
};
using TExprPtr = std::unique_ptr<TExprNode>;

enum TAggKind { agSum, agCount, agAvg, agMin, agMax };

// A running sum, count, average, minimum or maximum over the records of one data band.
struct TAggregate {
  TAggKind Kind = agSum;
  TExprNode *Expr = nullptr; // owned by the expression tree; null for COUNT
  TReportBand *DataBand = nullptr;
  TReportBand *Owner = nullptr; // the band that prints it; it restarts after that band prints
  double Sum = 0, Min = 0, Max = 0;
  long long Count = 0;
  void Reset() { Sum = Min = Max = 0; Count = 0; }
  void Add(TEvalContext &ctx);
  Variant Value() const;
};

class TEvalContext {
public:
  virtual ~TEvalContext() = default;
  virtual Variant SystemValue(const std::string &upperName, bool &known) = 0;
  virtual bool UserFunction(const std::string &upperName, const std::vector<Variant> &args, Variant &result) = 0;
  // Marks that the text waits for the page total (filled in after the run).
  bool WantsTotalPages = false;
};

// What an expression may name while it is compiled.
struct TCompileScope {
  TReport *Report = nullptr;
  TReportBand *Band = nullptr;           // the band holding the text
  std::vector<TDataSet *> DataSets;      // in order of preference for bare field names
  TReportBand *DefaultDataBand = nullptr; // what a SUM without band name runs over
  std::vector<std::unique_ptr<TAggregate>> *Aggregates = nullptr;
  std::function<TReportBand *(const std::string &)> FindBand;
};

// Parses one expression (without brackets); raises EReportError with a Dutch message.
TExprPtr CompileExpression(const std::string &text, TCompileScope &scope);

// A text with literal parts and bracketed expressions.
class TCompiledText {
public:
  void Compile(const std::string &text, TCompileScope &scope);
  // The text for this occasion; numbers formatted with mask when given.
  std::string Eval(TEvalContext &ctx, const std::string &mask, bool *isNumber = nullptr, double *number = nullptr) const;
  // For rich text: the values of the expressions go in as text, never as markup.
  std::string EvalHtml(TEvalContext &ctx, const std::string &mask) const;
  bool Constant() const { return FExprs.empty(); }
  const std::string &ConstantText() const { return FParts.front(); }

private:
  std::vector<std::string> FParts; // FParts.size() == FExprs.size() + 1
  std::vector<TExprPtr> FExprs;
};

std::string ValueText(const Variant &v, const std::string &mask);

// The text items of a page in rows: items whose tops lie within half a millimetre share a row,
// left to right within it.
std::vector<std::vector<const TPageItem *>> TextRows(const TPreparedPage &page);

// Placeholder written for TOTALPAGES while the page total is not known yet.
inline const std::string kTotalPagesMark = "\x01TOTALPAGES\x01";

} // namespace tl::report
