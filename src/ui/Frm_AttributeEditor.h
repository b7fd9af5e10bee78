#pragma once
// "Attribute Editor": the description groups on the left, the current group's name and code, its
// entries with their value, description, extended description, project and picture.

#include "ui/Frm_Quorvanel.h"

class TDMAttributeEditor;
class TvizDBGrid;
class TDBEdit;
class TDBMemo;
class TDBImage;
class TButton;
class TPanel;
class TAction;

class TFrmAttributeEditor : public TFrmQuorvanel {
  TL_CLASS(TFrmAttributeEditor, TFrmQuorvanel)
public:
  explicit TFrmAttributeEditor(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  TDMAttributeEditor *DM = nullptr;
  TvizDBGrid *grdGroups = nullptr;
  TvizDBGrid *grdItems = nullptr;
  TDBEdit *edtGroupName = nullptr, *edtGroupIdent = nullptr;
  TDBEdit *edtValue = nullptr, *edtDescription = nullptr, *edtProject = nullptr;
  TDBMemo *memExtended = nullptr;
  TDBImage *imgPicture = nullptr;
  TPanel *pnlPicture = nullptr;
  TButton *btnLoad = nullptr, *btnAddGroup = nullptr, *btnDelGroup = nullptr, *btnAddItem = nullptr,
          *btnDelItem = nullptr;
  TAction *ActAddGroup = nullptr, *ActDelGroup = nullptr, *ActAddItem = nullptr, *ActDelItem = nullptr;

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void ActAddGroupExecute(TObject *Sender);
  void ActDelGroupExecute(TObject *Sender);
  void ActAddItemExecute(TObject *Sender);
  void ActDelItemExecute(TObject *Sender);
  void btnLoadClick(TObject *Sender);
  // Printing and preview produce nothing here.
  void PrintRecord(bool Preview) override;

protected:
  void BindComponents() override;

private:
  void ShowPicture();
};
