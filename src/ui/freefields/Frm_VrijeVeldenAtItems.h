#pragma once
// The free-field panel of a record: docked into a tab page of the record's window, it shows the
// record's free-field groups with their fields, values and remarks as a tree and edits them
// through the value dialogs. The record window calls ShowItem whenever its record changes.

#include <string>
#include <vector>

#include "ui/Frm_Quorvanel.h"

class TcxDBTreeList;
class TcxDBTreeListColumn;
class TPanel;
class TRadioButton;
class TAction;
class TActionList;
class TPopupMenu;
class TMenuItem;
class TdmVrijeVeldenEnSchermenBeheer;
class TDataSource;
class TfrmFormDesign;
class TvizDBGrid;
class TWinControl;

class TfrmVrijeVeldenAtItems : public TFrmQuorvanel {
  TL_CLASS(TfrmVrijeVeldenAtItems, TFrmQuorvanel)
public:
  explicit TfrmVrijeVeldenAtItems(TComponent *AOwner);
  ~TfrmVrijeVeldenAtItems() override;

  TcxDBTreeList *dtlModuleGroupsFields = nullptr;
  TcxDBTreeListColumn *dtlModuleGroupsFieldsName = nullptr, *dtlModuleGroupsFieldsValue = nullptr,
                      *dtlModuleGroupsFieldsRemark = nullptr, *dtlModuleGroupsFieldsType = nullptr,
                      *dtlModuleGroupsFieldsID = nullptr;
  TPanel *pnlAlleVeldenZichtbaar = nullptr;
  TRadioButton *rdbAlle = nullptr, *rdbAlleenNietOntworpenVelden = nullptr;
  TActionList *aclWijzigen = nullptr;
  TAction *actNieuw = nullptr, *actWijzigen = nullptr, *actDelete = nullptr, *actOpenDoc = nullptr;
  TPopupMenu *pmuWijzigen = nullptr;
  TMenuItem *TabelWeergave1 = nullptr;

  int TypeId = 0;
  int Origin = 0;
  int Master = 0;
  bool FormMode = false;
  // The window that receives the relation ids chosen in the values table.
  TCustomForm *SelectionTarget = nullptr;
  TdmVrijeVeldenEnSchermenBeheer *DataModule() const { return FDM; }

  void ShowItem(int ATypeId, int AOrigin, int AMaster);

  // ---- form mode: the free form of the record's origin and type
  // The form shown (nil when none) and its FF_ID (-1 when the origin and type have none).
  TfrmFormDesign *FormSurface() const { return FFormSurface; }
  int FormId = -1;
  // The record grid the record commands act on (the one that has the focus colour).
  TvizDBGrid *ActiveRecordGrid() const { return FActiveGrid; }
  void BuildFreeForm();
  void FillRecordGrids();
  // The exit handler of the bound controls: writes the control's value to the record.
  void SaveControl(TObject *Sender);
  void NewRecord();
  void EditRecord();
  void DeleteRecord();
  // The activity that enables the controls of the free form of this origin and type.
  static int FormEditRight(int AOrigin, int ATypeId);
  void EditValue();
  void AddValue();
  void DeleteValue();

  // ---- published handlers
  void FormCreate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void actNieuwExecute(TObject *Sender);
  void actWijzigenExecute(TObject *Sender);
  void actDeleteExecute(TObject *Sender);
  void actOpenDocExecute(TObject *Sender);
  void dtlModuleGroupsFieldsDblClick(TObject *Sender);
  void dtlModuleGroupsFieldsEnter(TObject *Sender);
  void dtlModuleGroupsFieldsExit(TObject *Sender);
  void dtlModuleGroupsFieldsCanNodeSelected(TObject *Sender);
  void rdbAlleClick(TObject *Sender);
  void rdbAlleenNietOntworpenVeldenClick(TObject *Sender);
  void TabelWeergave1Click(TObject *Sender);

  // The activity that allows editing values of this origin and type (0: none).
  static int EditRight(int AOrigin, int ATypeId);

protected:
  void BindComponents() override;

private:
  bool MayEdit();
  bool TreeHasFocus() const;
  bool FocusedFieldRow();
  void ExpandAndFocusFirst();
  void ApplyNotDesignedFilter();
  std::string StorageKey() const;
  void LoadPlacement();
  void SavePlacement();
  void RecordCommand(bool Edit);
  int BindingOf(const std::string &ComponentName) const;
  void RecordGridEnter(TObject *Sender);
  void RecordGridExit(TObject *Sender);
  TdmVrijeVeldenEnSchermenBeheer *FDM = nullptr;
  TDataSource *FTreeSource = nullptr;
  TfrmFormDesign *FFormSurface = nullptr;
  TvizDBGrid *FActiveGrid = nullptr;
  // The bindings of the form shown: component name and bound id, in their stored order; an id
  // of 0 stands for a field that no longer exists.
  std::vector<std::pair<std::string, int>> FBindings;
  std::vector<TComponent *> FRecordTables;
  // The header styles of the record grids (the focus colour shows the active grid).
  std::vector<TComponent *> FGridStyles;
};
