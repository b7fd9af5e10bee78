#pragma once
// The data sets' filter expressions: "(ds_project is null) or (ds_project=5)",
// TABLE_NAME like "%x%", Name = 'Jan*', comparisons, and/or/not, in (...), + - * /,
// Upper/Lower/Trim. Field names are resolved when the expression is compiled.

#include <memory>
#include <string>

#include "platform/db/DB.h"

namespace tl {

class FilterExpr {
public:
  struct Node;
  // Raises EDatabaseError on a syntax error or an unknown field.
  static std::shared_ptr<FilterExpr> Compile(TDataSet &ds, const std::string &text, TFilterOptions options);
  ~FilterExpr();
  // Evaluates against the data set's active record (the caller makes rec active).
  bool Matches(TDataSet &ds, DataRecord &rec) const;

private:
  FilterExpr() = default;
  std::unique_ptr<Node> FRoot;
  TFilterOptions FOptions = 0;
};

} // namespace tl
