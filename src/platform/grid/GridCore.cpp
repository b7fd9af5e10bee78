#include "platform/grid/GridCore.h"

#include <algorithm>
#include <numeric>

#include "platform/rtl/SysUtils.h"

namespace tl::grid {

namespace {

// Texts compare as users read them: without regard to case.
int CompareValues(const Variant &a, const Variant &b) {
  if (a.IsString() && b.IsString()) {
    int c = AnsiCompareText(a.AsString(), b.AsString());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return a.Compare(b);
}

std::string TextOf(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

} // namespace

bool LikeMatch(const std::string &text, const std::string &pattern) {
  std::string t = AnsiLowerCase(text), p = AnsiLowerCase(pattern);
  // Iterative wildcard match with back-tracking to the last %.
  size_t ti = 0, pi = 0, star = std::string::npos, mark = 0;
  while (ti < t.size()) {
    if (pi < p.size() && (p[pi] == '_' || p[pi] == t[ti])) {
      ++ti;
      ++pi;
    } else if (pi < p.size() && p[pi] == '%') {
      star = pi++;
      mark = ti;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ti = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '%') ++pi;
  return pi == p.size();
}

bool MatchCondition(const Variant &value, const FilterCondition &c) {
  const bool blank = value.IsNullOrEmpty() || (value.IsString() && value.AsString().empty());
  switch (c.Op) {
  case FilterOp::Blanks: return blank;
  case FilterOp::NonBlanks: return !blank;
  case FilterOp::Like: return !value.IsNullOrEmpty() && LikeMatch(value.AsString(), TextOf(c.Value));
  case FilterOp::NotLike: return value.IsNullOrEmpty() || !LikeMatch(value.AsString(), TextOf(c.Value));
  case FilterOp::Contains: return !value.IsNullOrEmpty() && LikeMatch(value.AsString(), "%" + TextOf(c.Value) + "%");
  case FilterOp::BeginsWith: return !value.IsNullOrEmpty() && LikeMatch(value.AsString(), TextOf(c.Value) + "%");
  default: break;
  }
  if (value.IsNullOrEmpty() || c.Value.IsNullOrEmpty()) {
    bool both = value.IsNullOrEmpty() && c.Value.IsNullOrEmpty();
    return c.Op == FilterOp::Equal ? both : c.Op == FilterOp::NotEqual ? !both : false;
  }
  int cmp;
  try {
    cmp = CompareValues(value, c.Value);
  } catch (const Exception &) {
    // A value of another kind than the condition's (text typed against a number) never matches.
    return c.Op == FilterOp::NotEqual;
  }
  switch (c.Op) {
  case FilterOp::Equal: return cmp == 0;
  case FilterOp::NotEqual: return cmp != 0;
  case FilterOp::Less: return cmp < 0;
  case FilterOp::LessEqual: return cmp <= 0;
  case FilterOp::Greater: return cmp > 0;
  case FilterOp::GreaterEqual: return cmp >= 0;
  default: return false;
  }
}

GridCore::GridCore() = default;
GridCore::~GridCore() = default;

void GridCore::SetFilter(std::vector<FilterCondition> conditions, bool orJoined) {
  FFilter = std::move(conditions);
  FFilterOr = orJoined;
  Invalidate();
}
void GridCore::SetRecordFilter(std::function<bool(int)> accept) {
  FRecordFilter = std::move(accept);
  Invalidate();
}
void GridCore::SetSort(std::vector<SortKey> keys) {
  FSort = std::move(keys);
  Invalidate();
}
void GridCore::SetGroups(std::vector<std::string> fieldNames) {
  FGroupFields = std::move(fieldNames);
  Invalidate();
}
void GridCore::SetFooterSummaries(std::vector<SummarySpec> specs) {
  FFooterSpecs = std::move(specs);
  Invalidate();
}
void GridCore::SetGroupSummaries(std::vector<SummarySpec> specs) {
  FGroupSpecs = std::move(specs);
  Invalidate();
}

int GridCore::FieldIndex(const std::string &fieldName) const {
  if (!FDataSet || fieldName.empty()) return -1;
  TField *f = FDataSet->FindField(fieldName);
  return f ? f->Index() : -1;
}

Variant GridCore::Value(int record, const std::string &fieldName) {
  int fi = FieldIndex(fieldName);
  return fi < 0 ? Variant::Null() : FDataSet->GetFieldValue(record, fi);
}

std::string GridCore::DisplayText(int record, const std::string &fieldName) {
  int fi = FieldIndex(fieldName);
  return fi < 0 ? std::string() : FDataSet->GetFieldDisplayText(record, fi);
}

void GridCore::Update() {
  if (FDirty) Rebuild();
}

const std::vector<int> &GridCore::FilteredRecords() {
  Update();
  return FFiltered;
}
const std::vector<ShownRow> &GridCore::Rows() {
  Update();
  return FRows;
}
const std::vector<GroupInfo> &GridCore::GroupList() {
  Update();
  return FGroupsList;
}
const std::vector<Variant> &GridCore::FooterValues() {
  Update();
  return FFooter;
}

int GridCore::RowOfRecord(int record) {
  Update();
  return record >= 0 && record < static_cast<int>(FRowOfRecord.size()) ? FRowOfRecord[record] : -1;
}

Variant GridCore::Summarize(TDataSet *ds, int fieldIndex, SummaryKind kind, const std::vector<int> &records) {
  if (kind == SummaryKind::Count && fieldIndex < 0) return Variant(static_cast<int>(records.size()));
  if (fieldIndex < 0 || kind == SummaryKind::None) return Variant::Null();
  int count = 0;
  double sum = 0;
  bool currency = false;
  Variant best;
  for (int r : records) {
    Variant v = ds->GetFieldValue(r, fieldIndex);
    if (v.IsNullOrEmpty()) continue;
    ++count;
    if (kind == SummaryKind::Sum || kind == SummaryKind::Average) {
      currency = currency || v.VarType() == varCurrency;
      sum += v.AsFloat();
    } else if (kind == SummaryKind::Min || kind == SummaryKind::Max) {
      if (best.IsNullOrEmpty()) best = v;
      else {
        int c = CompareValues(v, best);
        if ((kind == SummaryKind::Min && c < 0) || (kind == SummaryKind::Max && c > 0)) best = v;
      }
    }
  }
  switch (kind) {
  case SummaryKind::Count: return Variant(count);
  case SummaryKind::Sum:
    if (count == 0) return Variant::Null();
    // Money adds up in whole ten-thousandths, so a column of amounts does not drift.
    return currency ? Variant(Currency(sum)) : Variant(sum);
  case SummaryKind::Average: return count == 0 ? Variant::Null() : Variant(sum / count);
  default: return best.IsEmpty() ? Variant::Null() : best;
  }
}

void GridCore::Rebuild() {
  // Filters, groups, sorting and footer sums are over every row: a data set that reads its rows
  // as it goes reads the rest first (telling its controls, this grid among them, before we build).
  if (FDataSet && FDataSet->Active() && FDataSet->RowsPending() &&
      (!FFilter.empty() || FRecordFilter || !FGroupFields.empty() || !FSort.empty() || !FFooterSpecs.empty()))
    FDataSet->FetchAllRows();
  FDirty = false;
  FFiltered.clear();
  FGroupsList.clear();
  FGroupPaths.clear();
  FFooter.clear();
  if (!FDataSet || !FDataSet->Active()) {
    FRows.clear();
    FRowOfRecord.clear();
    FFooter.assign(FFooterSpecs.size(), Variant::Null());
    return;
  }
  const int n = FDataSet->RecordCount();

  // Filter: read only the fields the conditions name.
  std::vector<int> condField;
  for (const auto &c : FFilter) condField.push_back(FieldIndex(c.FieldName));
  FFiltered.reserve(n);
  for (int r = 0; r < n; ++r) {
    bool ok = true;
    if (!FFilter.empty()) {
      ok = !FFilterOr;
      for (size_t i = 0; i < FFilter.size(); ++i) {
        Variant v = condField[i] >= 0 ? FDataSet->GetFieldValue(r, condField[i]) : Variant::Null();
        bool m = MatchCondition(v, FFilter[i]);
        if (FFilterOr && m) { ok = true; break; }
        if (!FFilterOr && !m) { ok = false; break; }
      }
    }
    if (ok && FRecordFilter) ok = FRecordFilter(r);
    if (ok) FFiltered.push_back(r);
  }

  // Order: group fields first (ascending, or as the sort asks for that field), then the sort keys.
  std::vector<std::pair<int, bool>> keys; // field index, descending
  for (const auto &g : FGroupFields) {
    bool desc = false;
    for (const auto &s : FSort)
      if (SameText(s.FieldName, g)) desc = s.Descending;
    keys.emplace_back(FieldIndex(g), desc);
  }
  for (const auto &s : FSort) keys.emplace_back(FieldIndex(s.FieldName), s.Descending);
  if (!keys.empty()) {
    const size_t k = keys.size();
    std::vector<Variant> cache(FFiltered.size() * k);
    for (size_t i = 0; i < FFiltered.size(); ++i)
      for (size_t j = 0; j < k; ++j)
        if (keys[j].first >= 0) cache[i * k + j] = FDataSet->GetFieldValue(FFiltered[i], keys[j].first);
    std::vector<int> order(FFiltered.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      for (size_t j = 0; j < k; ++j) {
        int c = CompareValues(cache[a * k + j], cache[b * k + j]);
        if (c != 0) return keys[j].second ? c > 0 : c < 0;
      }
      return false;
    });
    std::vector<int> sorted(order.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = FFiltered[order[i]];
    FFiltered.swap(sorted);
  }

  // Groups: a new group starts at a level when the value of that level or an outer one changes.
  const int levels = static_cast<int>(FGroupFields.size());
  if (levels > 0) {
    std::vector<int> gfi;
    for (const auto &g : FGroupFields) gfi.push_back(FieldIndex(g));
    std::vector<int> open(levels, -1);
    std::vector<Variant> prev(levels);
    for (int r : FFiltered) {
      int changedAt = levels;
      for (int l = 0; l < levels; ++l) {
        Variant v = gfi[l] >= 0 ? FDataSet->GetFieldValue(r, gfi[l]) : Variant::Null();
        if (open[l] < 0 || CompareValues(v, prev[l]) != 0) {
          changedAt = l;
          break;
        }
      }
      for (int l = changedAt; l < levels; ++l) {
        GroupInfo g;
        g.Level = l;
        g.FieldName = FGroupFields[l];
        g.Value = gfi[l] >= 0 ? FDataSet->GetFieldValue(r, gfi[l]) : Variant::Null();
        g.DisplayText = gfi[l] >= 0 ? FDataSet->GetFieldDisplayText(r, gfi[l]) : std::string();
        g.Parent = l > 0 ? open[l - 1] : -1;
        std::string path = (l > 0 ? FGroupPaths[open[l - 1]] : std::string()) + "\x1f" + TextOf(g.Value);
        auto it = FExpandState.find(path);
        g.Expanded = it == FExpandState.end() ? FExpandDefault : it->second;
        FGroupPaths.push_back(path);
        FGroupsList.push_back(std::move(g));
        open[l] = static_cast<int>(FGroupsList.size()) - 1;
        prev[l] = FGroupsList.back().Value;
      }
      for (int l = 0; l < levels; ++l) FGroupsList[open[l]].Records.push_back(r);
    }
    for (auto &g : FGroupsList)
      for (const auto &s : FGroupSpecs) g.Summaries.push_back(Summarize(FDataSet, FieldIndex(s.FieldName), s.Kind, g.Records));
  }
  for (const auto &s : FFooterSpecs) FFooter.push_back(Summarize(FDataSet, FieldIndex(s.FieldName), s.Kind, FFiltered));
  BuildRows();
}

void GridCore::BuildRows() {
  FRows.clear();
  const int n = FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
  FRowOfRecord.assign(n, -1);
  if (FGroupFields.empty()) {
    FRows.resize(FFiltered.size());
    for (size_t i = 0; i < FFiltered.size(); ++i) {
      FRows[i].Record = FFiltered[i];
      FRowOfRecord[FFiltered[i]] = static_cast<int>(i);
    }
    return;
  }
  const int levels = static_cast<int>(FGroupFields.size());
  // Groups were made in shown order, parents before children; a record belongs to the
  // innermost group that lists it.
  std::vector<int> innermost(n, -1);
  for (size_t gi = 0; gi < FGroupsList.size(); ++gi)
    if (FGroupsList[gi].Level == levels - 1)
      for (int r : FGroupsList[gi].Records) innermost[r] = static_cast<int>(gi);
  auto visible = [&](int gi) {
    for (int p = FGroupsList[gi].Parent; p >= 0; p = FGroupsList[p].Parent)
      if (!FGroupsList[p].Expanded) return false;
    return true;
  };
  for (size_t gi = 0; gi < FGroupsList.size(); ++gi) {
    const GroupInfo &g = FGroupsList[gi];
    if (!visible(static_cast<int>(gi))) continue;
    ShownRow gr;
    gr.Level = g.Level;
    gr.Group = static_cast<int>(gi);
    FRows.push_back(gr);
    if (g.Level == levels - 1 && g.Expanded)
      for (int r : g.Records) {
        ShownRow dr;
        dr.Record = r;
        dr.Level = levels;
        FRowOfRecord[r] = static_cast<int>(FRows.size());
        FRows.push_back(dr);
      }
  }
}

void GridCore::SetGroupExpanded(int group, bool expanded) {
  Update();
  if (group < 0 || group >= static_cast<int>(FGroupsList.size())) return;
  FGroupsList[group].Expanded = expanded;
  FExpandState[FGroupPaths[group]] = expanded;
  BuildRows();
}

void GridCore::ExpandAll(bool expanded) {
  Update();
  for (size_t i = 0; i < FGroupsList.size(); ++i) {
    FGroupsList[i].Expanded = expanded;
    FExpandState[FGroupPaths[i]] = expanded;
  }
  FExpandDefault = expanded;
  BuildRows();
}

} // namespace tl::grid
