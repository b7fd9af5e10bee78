#pragma once
// TFrmCoc ("Kamer van koophandel"): the Chamber of Commerce registrations of the current
// relation, with its data module TDMCoc and the dialog TfrmKvkNewEdit.

#include "db/DM_Quorvanel.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TAction;
class TDateEdit;
class TEdit;
class TvizDBGrid;

class TDMCoc : public TDMQuorvanel {
  TL_CLASS(TDMCoc, TDMQuorvanel)
public:
  explicit TDMCoc(TComponent *owner = nullptr);
  TUniQvQuery *QryCoc = nullptr;
  TDataSource *DsCoc = nullptr;
  int RelationId = -1;
  void ShowRelation(int relationId);
};

class TfrmKvkNewEdit : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmKvkNewEdit, TFrmQuorvanelOkCancel)
public:
  explicit TfrmKvkNewEdit(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtNummer = nullptr, *edtOmschrijving = nullptr;
  TDateEdit *edtDatum = nullptr;
  void FormCreate(TObject *Sender) override;
  void btnOkClick(TObject *Sender);

protected:
  void BindComponents() override;
};

class TFrmCoc : public TFrmQuorvanel {
  TL_CLASS(TFrmCoc, TFrmQuorvanel)
public:
  explicit TFrmCoc(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TvizDBGrid *dbgCoc = nullptr;
  TAction *actNieuw = nullptr, *actEdit = nullptr, *actVerwijderen = nullptr;
  TDMCoc *Coc = nullptr;
  void ShowRelation(int relationId) { Coc->ShowRelation(relationId); }
  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;
  void FormCreate(TObject *Sender) override;
  void actNieuwExecute(TObject *Sender) { Insertrecord(); }
  void actEditExecute(TObject *Sender) { Editrecord(); }
  void actVerwijderenExecute(TObject *Sender) { Deleterecord(); }

protected:
  void BindComponents() override;

private:
  bool RunDialog(bool inserting);
};
