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
  TdmVrijeVeldenEnSchermenBeheer *FDM = nullptr;
  TDataSource *FTreeSource = nullptr;
};
