#include "ui/vizDBGrid.h"

#include <algorithm>

TL_IMPLEMENT_COMPONENT(TvizDBGrid, TdxDBGrid)
// The list windows' grid stands in their resources.
static const bool tl_vizdbgrid_registered = (RegisterClass(TvizDBGrid::StaticClass()), true);
TL_PUBLISHED(TvizDBGrid) {
  P.Boolean("ForceQuotes", &TvizDBGrid::ForceQuotes, &TvizDBGrid::SetForceQuotes);
  P.String("SelectedStringField", &TvizDBGrid::SelectedStringField, &TvizDBGrid::SetSelectedStringField);
  P.Boolean("LockScroll", &TvizDBGrid::LockScroll, &TvizDBGrid::SetLockScroll);
  P.String("GroupPanelText", &TvizDBGrid::GroupPanelText, &TvizDBGrid::SetGroupPanelText);
  P.Event("OnScrollLock", &TvizDBGrid::OnScrollLock, "TvizOnScrollLockEvent");
  P.Event("OnCheckScroll", &TvizDBGrid::OnCheckScroll, "TvizOnCheckScrollEvent");
}

namespace tl::ui {

std::vector<std::string> SplitCommaText(const std::string &text) {
  std::vector<std::string> items;
  size_t i = 0;
  const size_t n = text.size();
  auto skipSeparators = [&] {
    while (i < n && (static_cast<unsigned char>(text[i]) <= ' ')) ++i;
  };
  skipSeparators();
  while (i < n) {
    std::string item;
    if (text[i] == '"') {
      ++i;
      while (i < n) {
        if (text[i] == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
      // Whatever follows a closing quote up to the separator belongs to the same item.
      while (i < n && text[i] != ',' && static_cast<unsigned char>(text[i]) > ' ') item += text[i++];
    } else {
      while (i < n && text[i] != ',' && static_cast<unsigned char>(text[i]) > ' ') item += text[i++];
    }
    items.push_back(item);
    skipSeparators();
    if (i < n && text[i] == ',') {
      ++i;
      skipSeparators();
      if (i >= n) items.emplace_back();
    }
  }
  return items;
}

std::string CommaItem(const std::string &value, bool forceQuotes) {
  bool quote = forceQuotes || value.find_first_of(" ,\"") != std::string::npos;
  if (!quote) return value;
  std::string r = "\"";
  for (char c : value) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

} // namespace tl::ui

TvizDBGrid::TvizDBGrid(TComponent *AOwner) : TdxDBGrid(AOwner) {}

void TvizDBGrid::SetGroupPanelText(const std::string &t) {
  if (t == GroupPanelText()) return;
  TdxDBGrid::SetGroupPanelText(t);
  Invalidate();
}

bool TvizDBGrid::IsTextField(TcxGridColumn *column) const {
  TField *f = column->Field();
  if (!f) return false;
  switch (f->DataType()) {
  case ftString:
  case ftFixedChar:
  case ftWideString:
  case ftMemo:
  case ftWideMemo:
  case ftFmtMemo:
  case ftGuid:
    return true;
  default:
    return false;
  }
}

std::string TvizDBGrid::GetSelectedValues() {
  TcxGridColumn *column = ColumnByFieldName(FSelectedStringField);
  if (FSelectedStringField.empty() || !column) return "";
  const bool quoted = FForceQuotes || IsTextField(column);
  auto item = [&](int record) {
    std::string v = View()->Values(record, column).AsString();
    if (!quoted) return v;
    std::string r = "\"";
    for (char c : v) {
      if (c == '"') r += '"';
      r += c;
    }
    return r + "\"";
  };
  std::string result;
  if (SelectedCount() > 0) {
    for (int i = 0; i < SelectedCount(); ++i) {
      if (!result.empty()) result += ", ";
      result += item(SelectedNodeRecord(i));
    }
  } else if (int rec = View()->FocusedRecordIndex(); rec >= 0) {
    result = item(rec);
  }
  return result;
}

void TvizDBGrid::SelectValues(const std::string &commaList) {
  ClearSelection();
  if (commaList.empty()) return;
  TcxGridColumn *column = ColumnByFieldName(FSelectedStringField);
  if (FSelectedStringField.empty() || !column) return;
  std::vector<std::string> items;
  if (commaList.find_first_of(",\"") == std::string::npos) items.push_back(commaList);
  else items = tl::ui::SplitCommaText(commaList);
  std::vector<int> hits;
  const int n = View()->FilteredRecordCount();
  for (int i = 0; i < n; ++i) {
    int rec = View()->FilteredRecordIndex(i);
    std::string v = View()->Values(rec, column).AsString();
    if (std::find(items.begin(), items.end(), v) != items.end()) hits.push_back(rec);
  }
  if (hits.empty()) return;
  View()->BeginUpdate();
  for (int rec : hits) View()->SelectRecord(rec, true);
  View()->EndUpdate();
  View()->SetFocusedRecordIndex(hits.front());
}

int TvizDBGrid::SelectedOrFocusedCount() {
  if (SelectedCount() > 0) return SelectedCount();
  return View()->FocusedRecordIndex() >= 0 ? 1 : 0;
}

bool TvizDBGrid::AllowRowChange() {
  bool allow = !FLockScroll;
  if (allow && OnCheckScroll) OnCheckScroll(this, allow);
  if (!allow && OnScrollLock) OnScrollLock(this);
  return allow;
}

bool TvizDBGrid::KeyDown(WORD &key, TShiftState shift) {
  if (key == VK_HOME || key == VK_END || key == VK_UP || key == VK_DOWN) {
    if (!AllowRowChange()) {
      key = 0;
      return true;
    }
    TDataSet *ds = View()->DataSet();
    if (ds && ds->Active() && !(shift & (ssShift | ssCtrl))) {
      if (key == VK_HOME) ds->First();
      else if (key == VK_END) ds->Last();
      else if (key == VK_UP) ds->Prior();
      else ds->Next();
    }
  }
  // Locked, select-all is refused: the grid underneath would select all by itself.
  if (key == 'A' && (shift & ssCtrl) && FLockScroll) {
    key = 0;
    return true;
  }
  bool handled = TdxDBGrid::KeyDown(key, shift);
  if (key == 'A' && (shift & ssCtrl) && !FLockScroll) {
    SelectAll();
    return true;
  }
  return handled;
}

void TvizDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  int row = -1;
  TcxGridColumn *column = nullptr;
  HitTest(x, y, row, column);
  FRefusedRecord = -1;
  if (row >= 0 && row != FocusedAbsoluteIndex() && !AllowRowChange()) {
    // The toolkit moves to the clicked row by itself: the row is put back when the click ends.
    FRefusedRecord = View()->FocusedRecordIndex();
    FRefusedSelection.clear();
    for (int i = 0; i < SelectedCount(); ++i) FRefusedSelection.push_back(SelectedNodeRecord(i));
    return;
  }
  TdxDBGrid::MouseDown(button, shift, x, y);
}

void TvizDBGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TdxDBGrid::MouseUp(button, shift, x, y);
  if (FRefusedRecord < 0) return;
  const int keep = FRefusedRecord;
  FRefusedRecord = -1;
  if (View()->FocusedRecordIndex() != keep) View()->SetFocusedRecordIndex(keep);
  ClearSelection();
  for (int rec : FRefusedSelection) View()->SelectRecord(rec, true);
}
