#pragma once
// The dialogs of the free fields administration: a free field (name, kind, lookup values or
// master list), a group of fields and a group layout (the groups attached to one origin and
// type of record). They check what was entered when closed with OK and hand it back; they write
// nothing themselves.

#include <string>

#include "ui/Frm_QuorvanelDialogs.h"

class TEdit;
class TComboBox;
class TCheckBox;
class TLabel;
class TGroupBox;
class TStringGrid;
class TButtonEdit;
class TSpeedButton;
class TAction;
class TActionList;
class TvizDBGrid;
class TvizSelection;
class TDataSet;
class TdmVrijeVeldenEnSchermenBeheer;

class TfrmNewEditField : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmNewEditField, TFrmQuorvanelOkCancel)
public:
  explicit TfrmNewEditField(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtName = nullptr;
  TComboBox *cmbTypeList = nullptr, *cmbStamLijst = nullptr;
  TLabel *lblValues = nullptr, *lblStamLijst = nullptr;
  TStringGrid *sgValues = nullptr;
  // The master-list identifier of a kind-6 field.
  std::string Ident;

  void FormShow(TObject *Sender) override;
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void cmbTypeListChange(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void UpdateControls();
};

// The two list dialogs: a chosen list and an available list with the buttons between them.
class TfrmNewEditGroup : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmNewEditGroup, TFrmQuorvanelOkCancel)
public:
  explicit TfrmNewEditGroup(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtName = nullptr;
  TCheckBox *chkRecord = nullptr;
  TvizDBGrid *dbgGroupFields = nullptr, *dbgBeschikbareVelden = nullptr;
  TActionList *aclLijst = nullptr;
  TAction *actAdd = nullptr, *actRemove = nullptr, *actUp = nullptr, *actDown = nullptr;
  // The chosen fields' ids in list order, set on close.
  std::string FieldIds;
  TdmVrijeVeldenEnSchermenBeheer *DataModule() const { return FDM; }

  void FormCreate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void actAddExecute(TObject *Sender);
  void actRemoveExecute(TObject *Sender);
  void actUpExecute(TObject *Sender);
  void actDownExecute(TObject *Sender);
  // Puts a field into the chosen list (as the caller does when editing a group).
  void AddChosen(int FieldId, int Kind, const std::string &Name, int Order);

protected:
  void BindComponents() override;

private:
  TdmVrijeVeldenEnSchermenBeheer *FDM = nullptr;
};

class TfrmNewEditGroupOrigin : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmNewEditGroupOrigin, TFrmQuorvanelOkCancel)
public:
  explicit TfrmNewEditGroupOrigin(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TButtonEdit *edtCategory = nullptr, *edtType = nullptr;
  TvizDBGrid *dbgGroups = nullptr, *dbgBeschikbareGroepen = nullptr;
  TActionList *aclLijst = nullptr;
  TAction *actAdd = nullptr, *actRemove = nullptr, *actUp = nullptr, *actDown = nullptr;
  TvizSelection *selCategory = nullptr, *selType = nullptr;
  int Origin = -1;
  int TypeId = -2;
  std::string TypeGroup;
  // Set on close: entry i of both belongs to the i-th group of the list.
  std::string GroupIds, StandardFlags;
  TdmVrijeVeldenEnSchermenBeheer *DataModule() const { return FDM; }

  void FormCreate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void edtCategoryButtonClick(TObject *Sender, int Index);
  void edtTypeButtonClick(TObject *Sender, int Index);
  void actAddExecute(TObject *Sender);
  void actRemoveExecute(TObject *Sender);
  void actUpExecute(TObject *Sender);
  void actDownExecute(TObject *Sender);
  // Puts a group into the chosen list (as the caller does when editing a layout).
  void AddChosen(int GroupId, const std::string &Name, bool Standard, int Order);
  // Sets the type selection's statement for the chosen origin.
  void PrepareTypeSelection();

protected:
  void BindComponents() override;

private:
  TdmVrijeVeldenEnSchermenBeheer *FDM = nullptr;
  int FLoadedOrigin = -1, FLoadedTypeId = -2;
};

namespace tl::freefields {
// The rows of a list in the order of an integer column.
std::vector<int> RowsInOrder(TDataSet *List, const std::string &OrderField, const std::string &IdField);
// Swaps the order of the current row with the row before (Up) or after it.
bool MoveInOrder(TDataSet *List, const std::string &OrderField, const std::string &IdField, bool Up);
} // namespace tl::freefields
