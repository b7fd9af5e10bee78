#pragma once
// The one core behind every data grid front end: a view over a data set's records (in the
// data set's visible order) that filters, sorts and groups them without copying them, and
// computes summaries. The front ends (TDBGrid, the table and banded views) describe their
// columns to it and ask it which record each shown row is; the native table reads the cells
// straight from the data set, so a grid over many rows never makes a widget per row.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"

namespace tl::grid {

// One condition on a field's value.
enum class FilterOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Like, NotLike, Blanks, NonBlanks, Contains, BeginsWith };

struct FilterCondition {
  std::string FieldName;
  FilterOp Op = FilterOp::Equal;
  Variant Value;
};

// A condition is true for a record when its value satisfies it; Like takes % and _ wildcards
// and is not case-sensitive, as users type them in the filter row.
bool MatchCondition(const Variant &value, const FilterCondition &c);
bool LikeMatch(const std::string &text, const std::string &pattern);

struct SortKey {
  std::string FieldName;
  bool Descending = false;
};

enum class SummaryKind { None, Sum, Min, Max, Count, Average };

struct SummarySpec {
  std::string FieldName;
  SummaryKind Kind = SummaryKind::Sum;
};

// One shown row: a data row (Record >= 0) or a group row heading the records below it.
struct ShownRow {
  int Record = -1;          // index of the record in the data set's visible order
  int Level = 0;            // grouping depth (0 outermost)
  int Group = -1;           // for group rows: index into Groups()
};

struct GroupInfo {
  int Level = 0;
  std::string FieldName;
  Variant Value;
  std::string DisplayText;
  std::vector<int> Records;   // the records of the group in shown order
  bool Expanded = true;
  std::vector<Variant> Summaries; // one per group summary asked for
  int Parent = -1;
};

class GridCore {
public:
  GridCore();
  ~GridCore();
  GridCore(const GridCore &) = delete;
  GridCore &operator=(const GridCore &) = delete;

  void SetDataSet(TDataSet *ds) { FDataSet = ds; Invalidate(); }
  TDataSet *DataSet() const { return FDataSet; }

  // The recipe of the shown rows. Every setter makes the rows be worked out again on next use.
  void SetFilter(std::vector<FilterCondition> conditions, bool orJoined = false);
  const std::vector<FilterCondition> &Filter() const { return FFilter; }
  bool FilterOr() const { return FFilterOr; }
  // A test of one record of its own (by record index), beside the conditions.
  void SetRecordFilter(std::function<bool(int record)> accept);
  void SetSort(std::vector<SortKey> keys);
  const std::vector<SortKey> &Sort() const { return FSort; }
  void SetGroups(std::vector<std::string> fieldNames);
  const std::vector<std::string> &Groups() const { return FGroupFields; }
  void SetFooterSummaries(std::vector<SummarySpec> specs);
  void SetGroupSummaries(std::vector<SummarySpec> specs);
  // Groups start collapsed when false (the platform's default is collapsed; ours expanded).
  void SetGroupsExpandedByDefault(bool v) { FExpandDefault = v; Invalidate(); }

  void Invalidate() { FDirty = true; }
  bool Dirty() const { return FDirty; }
  // Works the rows out now when anything changed.
  void Update();

  // Records that pass the filter, in shown order (ignores collapsing).
  const std::vector<int> &FilteredRecords();
  // The rows on screen: group rows and the records of expanded groups.
  const std::vector<ShownRow> &Rows();
  int RowCount() { return static_cast<int>(Rows().size()); }
  const std::vector<GroupInfo> &GroupList();
  void SetGroupExpanded(int group, bool expanded);
  void ExpandAll(bool expanded);

  // The shown row of a record (-1 when filtered out or inside a collapsed group).
  int RowOfRecord(int record);

  const std::vector<Variant> &FooterValues();

  // The value and text of a record's field; unknown fields give Null and "".
  Variant Value(int record, const std::string &fieldName);
  std::string DisplayText(int record, const std::string &fieldName);
  int FieldIndex(const std::string &fieldName) const;

  static Variant Summarize(TDataSet *ds, int fieldIndex, SummaryKind kind, const std::vector<int> &records);

private:
  void Rebuild();
  void BuildRows();
  TDataSet *FDataSet = nullptr;
  std::vector<FilterCondition> FFilter;
  bool FFilterOr = false;
  std::function<bool(int)> FRecordFilter;
  std::vector<SortKey> FSort;
  std::vector<std::string> FGroupFields;
  std::vector<SummarySpec> FFooterSpecs, FGroupSpecs;
  bool FExpandDefault = true;
  bool FDirty = true;
  std::vector<int> FFiltered;
  std::vector<ShownRow> FRows;
  std::vector<GroupInfo> FGroupsList;
  std::vector<Variant> FFooter;
  std::vector<int> FRowOfRecord;
  std::map<std::string, bool> FExpandState; // by the group's path of values
  std::vector<std::string> FGroupPaths;
};

} // namespace tl::grid
