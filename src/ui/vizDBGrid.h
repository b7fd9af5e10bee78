#pragma once
// TvizDBGrid: the data grid of the list windows. Besides the pack's grid it gives the values of
// one field over the chosen rows as a comma list ready for an IN (...) clause, selects rows
// from such a list, counts the rows an action works on, and can lock the current row while
// a window has an edit pending.

#include <functional>
#include <string>

#include "platform/grid/dxDBGrid.h"

using TvizOnScrollLockEvent = std::function<void(TObject *Sender)>;
using TvizOnCheckScrollEvent = std::function<void(TObject *Sender, bool &Allow)>;

class TvizDBGrid : public TdxDBGrid {
  TL_CLASS(TvizDBGrid, TdxDBGrid)
public:
  explicit TvizDBGrid(TComponent *AOwner);

  bool ForceQuotes() const { return FForceQuotes; }
  void SetForceQuotes(bool v) { FForceQuotes = v; }
  const std::string &SelectedStringField() const { return FSelectedStringField; }
  void SetSelectedStringField(const std::string &f) {
    if (f != FSelectedStringField) FSelectedStringField = f;
  }
  bool LockScroll() const { return FLockScroll; }
  void SetLockScroll(bool v) { FLockScroll = v; }
  const std::string &GroupPanelText() const { return TdxDBGrid::GroupPanelText(); }
  void SetGroupPanelText(const std::string &t);

  // The SelectedStringField values of the selected rows (or of the focused one), joined by ", ".
  std::string GetSelectedValues();
  // Clears the selection, then selects every row whose SelectedStringField value is listed.
  void SelectValues(const std::string &commaList);
  int SelectedOrFocusedCount();

  // A user's attempt to leave the focused row: false (and OnScrollLock) when it is refused.
  bool AllowRowChange();
  // Keys reach the grid here first; Home, End, Up and Down are row changes, Ctrl+A selects all.
  bool KeyDown(WORD &key, TShiftState shift) override;
  // A press on another row than the focused one is a row change.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  TvizOnScrollLockEvent OnScrollLock;
  TvizOnCheckScrollEvent OnCheckScroll;

private:
  bool IsTextField(TcxGridColumn *column) const;
  bool FForceQuotes = false;
  std::string FSelectedStringField;
  bool FLockScroll = false;
  int FRefusedRecord = -1;
  std::vector<int> FRefusedSelection;
};

namespace tl::ui {
// Splits a text by comma-text rules: items separated by commas or blanks outside double quotes,
// "" inside quotes standing for one double quote.
std::vector<std::string> SplitCommaText(const std::string &text);
// The value as an item of a comma list: in double quotes (inner ones doubled) when asked or when
// it holds a blank, comma or double quote.
std::string CommaItem(const std::string &value, bool forceQuotes);
} // namespace tl::ui
