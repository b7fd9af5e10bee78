#pragma once
// TvizSelectionForm: the window in which a TvizSelection shows its rows: the HTML description,
// a collapsible filter box with a group box per filter group, the grid (with an optional
// check-box column and column menu) and the OK and Cancel buttons. Only its selection makes and
// prepares it, as a modal dialog or embedded without border in a panel of the calling window.

#include <map>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

class TvizSelection;
class TvizSelectionFilter;
class TvizDBGrid;
class THtmlPanel;
class TPanel;
class TLabel;
class TButton;
class TButtonControl;
class TGroupBox;
class TCustomEdit;
class TPopupMenu;
class TMenuItem;
class TActionList;
class TAction;
class TcxGridColumn;
class TStringList;
class IdocTranslator;

struct TvizSelectionFormFilterRecord {
  TvizSelectionFilter *Filter = nullptr;
  TButtonControl *Box = nullptr; // check box or radio button; none when its group box is missing
  TGroupBox *GroupBox = nullptr;
  TCustomEdit *Editor = nullptr; // custom filters only
  std::string DisplayName;
};

class TvizSelectionForm : public TForm {
  TL_CLASS(TvizSelectionForm, TForm)
public:
  explicit TvizSelectionForm(TComponent *AOwner) : TForm(AOwner) {}
  ~TvizSelectionForm() override;

  THtmlPanel *pnlDescription = nullptr;
  TPanel *pnlFilter = nullptr;
  TPanel *pnlFilterCaption = nullptr;
  TLabel *lblFilterText = nullptr;
  TButton *btnShowFilter = nullptr;
  TPanel *pnlGroupBox = nullptr;
  TvizDBGrid *grdSelectionGrid = nullptr;
  TPanel *pnlButtons = nullptr;
  TButton *btnOk = nullptr;
  TButton *btnCancel = nullptr;
  TPopupMenu *pmuGridOpties = nullptr;
  TActionList *alSelection = nullptr;
  TAction *actShowHideFilter = nullptr;
  TMenuItem *mnuSortAsc = nullptr, *mnuSortDesc = nullptr, *mnuGroupOn = nullptr, *mnuUngroup = nullptr,
            *mnuGroupPanel = nullptr, *mnuFieldChooser = nullptr, *mnuCollapse = nullptr, *mnuExpand = nullptr,
            *mnuAdvancedFilter = nullptr;
  // The column menu's field chooser: which columns the grid shows.
  void ShowFieldChooser();

  // ---- what the selection asks of its window
  void AttachSelection(TvizSelection *s) { FSelection = s; }
  void DetachSelection() { FSelection = nullptr; }
  TvizSelection *Selection() const { return FSelection; }
  void SetTranslator(IdocTranslator *t) { FTranslator = t; }
  void Prepare(TWinControl *host);
  void ApplyPreset(const std::string &fieldName, const std::string &values);
  void CollectValues(TStringList &values);

  // ---- the filter box
  void BuildFilterBox();
  void LayoutFilterBox();
  void OpenFilter();
  void CloseFilter();
  bool FilterOpen() const { return FFilterOpen; }
  const std::vector<TvizSelectionFormFilterRecord> &FilterRecords() const { return FRecords; }
  TvizSelectionFormFilterRecord *FindRecord(const std::string &displayName);
  TGroupBox *GroupBoxOf(const std::string &groupName) const;
  // A click on a filter's box: switch the filter and re-run the statement.
  void FilterBoxClick(TButtonControl *box);
  // Takes the editor's value into its custom filter and re-runs the statement.
  void ApplyCustomFilter(TvizSelectionFormFilterRecord &rec);

  // ---- the check column
  static constexpr const char *SelectionColumnName = "vizSelectionColumn";
  TcxGridColumn *CheckColumn() const { return FCheckColumn; }
  std::string CheckValue(int record) const;
  void ToggleRow(int record);
  void ToggleSelectedRows();
  void ClearChecks();

  // Re-runs the statement with the current filters, keeping the check column.
  void Requery();
  // The button placement of the selection's alignment within a panel this wide.
  static int OkButtonLeft(int alignment, int panelWidth, int okWidth, int cancelWidth);

  // A right click on a column header with the column menu on: the column commands act on the
  // column (none: on the group panel, the column commands off).
  void ColumnMenu(TcxGridColumn *column);

protected:
  void CreateComponents() override;
  void DoClose(TCloseAction &action) override;
  void DoShow() override;
  bool KeyDown(WORD &key, TShiftState shift) override;
  void Resized() override;

private:
  void ApplySettings();
  void BuildColumns();
  void FreeFilterControls();
  void ResetChecks();
  void GridDblClick();
  TvizSelection *FSelection = nullptr;
  IdocTranslator *FTranslator = nullptr;
  std::vector<TvizSelectionFormFilterRecord> FRecords;
  std::vector<std::pair<std::string, TGroupBox *>> FGroupBoxes;
  bool FFilterOpen = false;
  bool FLayingOut = false;
  TcxGridColumn *FCheckColumn = nullptr;
  TcxGridColumn *FMenuColumn = nullptr;
  std::vector<std::string> FChecks;
};
