#include "ui/AlgGridUtils.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/db/DB.h"
#include "platform/grid/DBGrids.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"

namespace {

TDataSet &GridDataSet(TCustomDBGrid &grid) {
  TDataSource *source = grid.DataSource();
  if (!source || !source->DataSet()) throw Exception("The grid is not linked to a data set.");
  return *source->DataSet();
}

struct TRowValues {
  int RecNo;
  std::vector<std::string> Values;
};

// The values of the fields for every selected row (the current row when none is selected), in
// the order of the rows in the data set; the data set is back on its record afterwards and the
// grid does not follow the walk.
std::vector<TRowValues> SelectedRowValues(TCustomDBGrid &grid, const std::vector<std::string> &fields) {
  TDataSet &ds = GridDataSet(grid);
  auto read = [&] {
    TRowValues row{ds.RecNo(), {}};
    for (const std::string &f : fields) row.Values.push_back(ds.FieldByName(f)->AsString());
    return row;
  };
  std::vector<TRowValues> rows;
  TBookmarkList *selected = grid.SelectedRows();
  if (selected->Count() == 0) {
    rows.push_back(read());
    return rows;
  }
  const TBookmark here = ds.GetBookmark();
  ds.DisableControls();
  try {
    for (int i = 0; i < selected->Count(); ++i) {
      ds.GotoBookmark(selected->Items(i));
      rows.push_back(read());
    }
    ds.GotoBookmark(here);
  } catch (...) {
    if (ds.BookmarkValid(here)) ds.GotoBookmark(here);
    ds.EnableControls();
    throw;
  }
  ds.EnableControls();
  std::stable_sort(rows.begin(), rows.end(), [](const TRowValues &a, const TRowValues &b) { return a.RecNo < b.RecNo; });
  return rows;
}

// The value as it may stand in the condition: a number as it is, anything else as a quoted
// SQL text with its quotes doubled, so that a value can never change what the statement does.
std::string SqlValue(const std::string &value) {
  bool number = !value.empty();
  bool digit = false;
  for (size_t i = 0; i < value.size() && number; ++i) {
    const char c = value[i];
    if (c >= '0' && c <= '9') digit = true;
    else if (!((c == '-' || c == '+') && i == 0) && c != '.') number = false;
  }
  if (number && digit && std::count(value.begin(), value.end(), '.') <= 1) return value;
  std::string quoted = "'";
  for (char c : value) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

} // namespace

void GridSelectionInCondition(bool all, TCustomDBGrid &grid, const std::string &fieldName, std::string &condition,
                              int &count) {
  condition.clear();
  if (all) {
    count = GridDataSet(grid).RecordCount();
    return;
  }
  const std::vector<TRowValues> rows = SelectedRowValues(grid, {fieldName});
  std::string keys;
  for (const TRowValues &r : rows) {
    if (!keys.empty()) keys += ",";
    keys += SqlValue(r.Values[0]);
  }
  condition = "(" + fieldName + " in (" + keys + "))";
  count = std::max(1, grid.SelectedRows()->Count());
}

std::string GridSelectionPeriodText(bool all, TCustomDBGrid &grid, const std::string &numberField,
                                    const std::string &endField, const std::string &startField) {
  const std::vector<std::string> fields{numberField, startField, endField};
  auto oneRow = [](const TRowValues &r) {
    return "Periode " + r.Values[0] + " (" + r.Values[1] + " t/m " + r.Values[2] + ")";
  };
  if (all) {
    TDataSet &ds = GridDataSet(grid);
    const TBookmark here = ds.GetBookmark();
    ds.DisableControls();
    TRowValues first, last;
    try {
      ds.First();
      first = {ds.RecNo(), {ds.FieldByName(numberField)->AsString(), ds.FieldByName(startField)->AsString()}};
      ds.Last();
      last = {ds.RecNo(), {ds.FieldByName(numberField)->AsString(), ds.FieldByName(endField)->AsString()}};
      if (ds.BookmarkValid(here)) ds.GotoBookmark(here);
    } catch (...) {
      ds.EnableControls();
      throw;
    }
    ds.EnableControls();
    return "Periode " + first.Values[0] + " t/m " + last.Values[0] + " (" + first.Values[1] + " t/m " +
           last.Values[1] + ")";
  }
  const std::vector<TRowValues> rows = SelectedRowValues(grid, fields);
  const TRowValues &first = rows.front();
  const TRowValues &last = rows.back();
  if (rows.size() == 1 || first.Values[0] == last.Values[0]) return oneRow(first);
  return "Periode " + first.Values[0] + ".." + last.Values[0] + " (" + first.Values[1] + ".." + last.Values[2] + ")";
}

void ExclusiveCheckBoxes(TCheckBox &first, TCheckBox &second) {
  // Setting Checked in code runs the click handler (or the box's action), and the boxes' own
  // handlers call this: a silent handler stands in for both while the pair is put right.
  const TNotifyEvent silent = [](TObject *) {};
  TNotifyEvent firstClick = std::exchange(first.OnClick, silent);
  TNotifyEvent secondClick = std::exchange(second.OnClick, silent);
  auto restore = [&] {
    first.OnClick = std::move(firstClick);
    second.OnClick = std::move(secondClick);
  };
  try {
    if (first.Checked())
      second.SetChecked(false);
    else if (!second.Checked())
      first.SetChecked(true);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

bool ConfirmYesNo(const std::string &message) {
  return MessageDlg(message, mtConfirmation, mbYesNo, 0) == mrYes;
}
