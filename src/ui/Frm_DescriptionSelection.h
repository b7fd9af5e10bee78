#pragma once
// The description picker and the selection routines every code field uses: a list of value and
// description pairs from a named selection of the selection registry or from a statement, an
// optional header, Ok and Annuleren. A list of one row is taken without showing the window; an
// empty list shows nothing.

#include <memory>
#include <string>

#include "ui/Frm_Quorvanel.h"

class TSelectionObject;
class THtmlPanel;
class TButton;
class TPanel;
class TvizDBGrid;
class TUniQvQuery;
class TkbmMemTable;
class TDataSet;
class TDataSource;
class TStrings;

// The base of the picker windows: a window that lists a selection and gives back the chosen row.
class TSelectionForm : public TFrmQuorvanel {
  TL_CLASS(TSelectionForm, TFrmQuorvanel)
public:
  explicit TSelectionForm(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  bool MultiSelect = false;
  // The name under which the selection is registered (empty for a selection by statement).
  std::string SelectionName;

  virtual void SetMultiSelect(bool Flag) { MultiSelect = Flag; }
  // Lists the definition for a selection routine; the start value is made current.
  virtual void PrepareSelection(std::string &Value, TSelectionObject *Definition, const std::string &StartValue,
                                int Project) = 0;
  // The chosen row: its value, description and code.
  virtual void GetSelection(std::string &Value, std::string &Description, std::string &Code) = 0;
};

class TFrm_DescriptionSelection : public TSelectionForm {
  TL_CLASS(TFrm_DescriptionSelection, TSelectionForm)
public:
  explicit TFrm_DescriptionSelection(TComponent *AOwner);
  ~TFrm_DescriptionSelection() override;

  THtmlPanel *pnlHeader = nullptr;
  TvizDBGrid *dxDBSearch = nullptr;
  TPanel *pnlBottom = nullptr;
  TButton *Btn_Ok = nullptr;
  TButton *Btn_Cancel = nullptr;
  TPanel *PnlOk = nullptr;
  TPanel *PnlCancel = nullptr;

  // The picker's own query; while a cached selection is listed the grid shows that one instead.
  TUniQvQuery *Qry_SelDescription() const { return FQuery; }
  // The data set the grid shows: the query, or the table of translated rows.
  TDataSet *ShownDataSet() const;

  void SetMultiSelect(bool Flag) override;
  void PrepareSelection(std::string &Value, TSelectionObject *Definition, const std::string &StartValue,
                        int Project) override;
  void GetSelection(std::string &Value, std::string &Description, std::string &Code) override;

  // Runs the statement and shows its rows under the caption.
  void RunQuery(const std::string &Statement, const std::string &Caption);
  // As RunQuery, and a grid column for every further column of the result.
  void ShowAllColumns(const std::string &Statement, bool FilterRow, const std::string &KeyField,
                      const std::string &Caption);
  // The header text: empty hides the header.
  void SetHeader(const std::string &Text);
  bool HeaderStyle = false;
  // The extra condition of SelectDescriptionWhere.
  bool UseExtraCondition = false;
  std::string ExtraCondition;
  // Whether the listed rows carry extended descriptions.
  bool HasExtendedDescriptions() const { return FExtended; }

  void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift) override;
  void FormShow(TObject *Sender) override;
  void Btn_OkClick(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void ShowData(TDataSet *data);
  void AddColumn(const std::string &field, const std::string &caption, bool visible, int width = 0);
  TUniQvQuery *FQuery = nullptr;          // the own query, or the borrowed cached one
  std::unique_ptr<TUniQvQuery> FOwnQuery; // kept aside while a cached query is borrowed
  std::unique_ptr<TkbmMemTable> FTranslated;
  TDataSource *FSource = nullptr;
  TSelectionObject *FDefinition = nullptr;
  bool FBorrowed = false;
  bool FExtended = false;
  int FStartRecord = -1;
};

// ---- selection by name (the selection registry)
bool SelectDescription(const std::string &SelectionName, std::string &Value, std::string &Description,
                       std::string &Code, const std::string &StartValue, int Project = -1);
bool SelectDescriptionEx(const std::string &SelectionName, std::string &Value, std::string &Description,
                         std::string &Code, const std::string &StartValue, int Project, bool HeaderStyle,
                         const std::string &HeaderText);
bool SelectDescriptionWhere(const std::string &SelectionName, std::string &Value, std::string &Description,
                            int Project, const std::string &ExtraCondition);
// Lines receives "value=description" per chosen row.
bool SelectDescriptionList(const std::string &SelectionName, bool HeaderStyle, const std::string &StartValue,
                           const std::string &HeaderText, int Project, TStrings *Lines);

// ---- selection by statement; the statement returns DS_VALUE and DS_DESCRIPTION. True also when
// it returns no row (the outputs are then left as they were).
bool SelectFromQuery(const std::string &Statement, const std::string &Caption, bool TakeSingleRow,
                     const std::string &HeaderText, std::string &Value, std::string &Description);
bool SelectRecordFromQuery(const std::string &Statement, const std::string &Caption, const std::string &KeyField,
                           bool TakeSingleRow, const std::string &HeaderText, std::string &Key,
                           std::string &Description, std::string &Value);
bool SelectRecordFromQueryFiltered(const std::string &Statement, const std::string &Caption, bool FilterRow,
                                   const std::string &KeyField, bool TakeSingleRow, const std::string &HeaderText,
                                   std::string &Key, std::string &Description);
