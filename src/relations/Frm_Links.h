#pragma once
// TFrmLinks ("Links"): the links of one relation with New, Edit and Delete; TfrmLinkEdit: one
// link (its two relations and its type; link types are made and deleted there).

#include <string>

#include "ui/Frm_Quorvanel.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TAction;
class TComboBox;
class TDMLinks;
class TEdit;
class TvizDBGrid;

class TfrmLinkEdit : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmLinkEdit, TFrmQuorvanelOkCancel)
public:
  explicit TfrmLinkEdit(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TComboBox *cbRelTypes1 = nullptr, *cbRelTypes2 = nullptr, *cbLinkTypes = nullptr;
  TEdit *edtRelation1 = nullptr, *edtRelation2 = nullptr;
  TDMLinks *Links = nullptr;
  int lnk_id = -1, lnk_type = -1, rel_id1 = -1, rel_id2 = -1, rel_type1 = -1, rel_type2 = -1;
  std::string lnk_desc;

  void FormCreate(TObject *Sender) override;
  void LoadLink(int linkId, int relationId1, int relationId2);
  void btnRelation1Click(TObject *Sender);
  void btnRelation2Click(TObject *Sender);
  void btnNewClick(TObject *Sender);
  void btnDeleteClick(TObject *Sender);
  // 0 after OK (the link saved), 1 after Cancel.
  static int EditLink(int linkId, int relationId1, int relationId2);

protected:
  void BindComponents() override;

private:
  void PickRelation(int side);
  void ReadChoices();
};

class TFrmLinks : public TFrmQuorvanel {
  TL_CLASS(TFrmLinks, TFrmQuorvanel)
public:
  explicit TFrmLinks(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  ~TFrmLinks() override;
  TvizDBGrid *grdLinks = nullptr;
  TAction *actNew = nullptr, *actEdit = nullptr, *actDelete = nullptr;
  TDMLinks *Links = nullptr;
  int RelationId = -1;

  void FormCreate(TObject *Sender) override;
  void SetRelation(int relationId);
  void actNewExecute(TObject *Sender);
  void actEditExecute(TObject *Sender);
  void actDeleteExecute(TObject *Sender);

protected:
  void BindComponents() override;
};
