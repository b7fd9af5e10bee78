#pragma once
// TDBSearchGrid: the data grid with incremental search over its first column. The user types
// while the grid has the focus; the text shows in an optional edit box and the data set moves to
// the first row whose first-column value starts with it. The grid also turns its chosen rows
// into an IN fragment, re-sorts its query when another column is moved to the front, and can
// hold back the data set's after-scroll handler until the user stops scrolling.
// DbGridVarst is the older, smaller grid of the same kind.

#include <functional>
#include <memory>
#include <string>

#include "platform/grid/DBGrids.h"

class TCustomEdit;
class TCustomLabel;
class TCustomCheckBox;
class TTimer;

namespace tl::ui {
// The warning beep of a search text that grew too long; tests and the shell may replace it.
void SetWarningBeep(std::function<void()> beep);
void WarningBeep();
} // namespace tl::ui

class TDBSearchGrid : public TDBGrid {
  TL_CLASS(TDBSearchGrid, TDBGrid)
public:
  explicit TDBSearchGrid(TComponent *AOwner);
  ~TDBSearchGrid() override;

  bool AutoSelect = false;
  bool AutoOrder = false;
  bool AutoAlign = false;
  bool AutoResize = false;
  int IndicatorOffset() const { return (Options() & dgIndicator) ? 1 : 0; }
  int AutoResizeColumn = 1;
  TCustomEdit *ShowSearch = nullptr;
  TCustomLabel *ShowSearchName = nullptr;
  TCustomCheckBox *SelectAll = nullptr;
  TNotifyEvent BeforeColumnMoved;
  std::string SelectField;
  std::string VeldInSelect;
  std::string SelectSelection;
  int MaxChar = 0;
  const std::string &ZoekString() const { return FZoekString; }
  // Assigning searches at once.
  void SetZoekString(const std::string &value);
  bool UseSelectedRows = false;
  bool UseTimer() const { return FUseTimer; }
  void SetUseTimer(bool value);
  int TimerInterval() const;
  void SetTimerInterval(int value);
  bool TitleClicked() const { return FTitleClicked; }
  bool EditorMode() const { return FEditorMode; }
  // Raised after a column move (any cause), after the grid's own handling.
  TMovedEvent OnColumnMoved;

  // The selection as SQL lines (the caller owns them); none without a data source; empty when
  // SelectAll is ticked.
  std::unique_ptr<TStringList> GetSelectionList();
  void LocateSearchText(bool FromFirst);

  bool KeyDown(WORD &key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void Resized() override;
  // Whether the grid's pop-up menu may show for the last click.
  bool PopupAllowed() const { return FPopupAllowed; }

protected:
  void ColumnMoved(int fromIndex, int toIndex);
  TField *SearchField() const;
  // The shown column whose title lies under the point, or -1.
  int TitleColumnAt(int x, int y);
  void ShowSearchText();
  void PrepareHint();
  void InstallAfterOpen();
  void AlignIntegerColumns();
  void Scrolling(TDataSet *DataSet);

  std::string FZoekString;
  bool FEditorMode = false;
  bool FHintPrepared = false;
  bool FTitleClicked = false;
  bool FPopupAllowed = true;
  bool FUseTimer = false;
  TTimer *FTimer = nullptr;
  TDataSetNotifyEvent FSavedAfterScroll;
  TDataSet *FTimerDataSet = nullptr;
  std::string FSortDirection;
};

class DbGridVarst : public TDBGrid {
  TL_CLASS(DbGridVarst, TDBGrid)
public:
  explicit DbGridVarst(TComponent *AOwner);

  TCustomCheckBox *SelectAll = nullptr;
  std::string SelectField;
  std::string VeldInSelect;
  int MaxChar = 40;
  // Not published: start empty or off.
  std::string ZoekString;
  TCustomEdit *ShowSearch = nullptr;
  bool AutoOrder = false;

  std::unique_ptr<TStringList> GetSelectionList();
  void LocateSearchText();
  bool KeyDown(WORD &key, TShiftState shift) override;
  void MouseMove(TShiftState shift, int x, int y) override;

private:
  void ColumnMoved();
  bool FHintPrepared = false;
};
