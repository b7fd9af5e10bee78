#include "relations/Frm_Links.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "relations/DM_Links.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TfrmLinkEdit, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmLinkEdit, Frm_LinkEdit)
TL_IMPLEMENT_FORM(TFrmLinks, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmLinks, Frm_Links)

TL_PUBLISHED(TfrmLinkEdit) {
  P.Method<TNotifyEvent>("btnRelation1Click", &TfrmLinkEdit::btnRelation1Click);
  P.Method<TNotifyEvent>("btnRelation2Click", &TfrmLinkEdit::btnRelation2Click);
  P.Method<TNotifyEvent>("btnNewClick", &TfrmLinkEdit::btnNewClick);
  P.Method<TNotifyEvent>("btnDeleteClick", &TfrmLinkEdit::btnDeleteClick);
}

TL_PUBLISHED(TFrmLinks) {
  P.Method<TNotifyEvent>("actNewExecute", &TFrmLinks::actNewExecute);
  P.Method<TNotifyEvent>("actEditExecute", &TFrmLinks::actEditExecute);
  P.Method<TNotifyEvent>("actDeleteExecute", &TFrmLinks::actDeleteExecute);
}

namespace {
int ObjectOf(TComboBox *cb) {
  const int i = cb->ItemIndex();
  return i <= 0 ? -1 : static_cast<int>(reinterpret_cast<intptr_t>(cb->Items()->Objects(i)));
}
TObject *AsObj(int v) { return reinterpret_cast<TObject *>(static_cast<intptr_t>(v)); }
} // namespace

void TfrmLinkEdit::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(cbRelTypes1, "cbRelTypes1");
  Bind(cbRelTypes2, "cbRelTypes2");
  Bind(cbLinkTypes, "cbLinkTypes");
  Bind(edtRelation1, "edtRelation1");
  Bind(edtRelation2, "edtRelation2");
}

void TfrmLinkEdit::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Niewe of gewijzigde verbinding"), "");
  Links = TDMQuorvanel::Create<TDMLinks>(this);
  for (TComboBox *cb : {cbRelTypes1, cbRelTypes2, cbLinkTypes})
    cb->Items()->AddObject(TranslateText("Lege selectie"), AsObj(-1));
  try {
    Links->GetPresentRelationKinds(cbRelTypes1->Items());
    Links->GetPresentRelationKinds(cbRelTypes2->Items());
    Links->GetLinkTypes(cbLinkTypes->Items());
  } catch (const Exception &) {
    // without an administration (the window-fit check) the lists hold the empty choice only
  }
  for (TComboBox *cb : {cbRelTypes1, cbRelTypes2, cbLinkTypes}) {
    cb->SetItemIndex(0);
    cb->OnChange = [this](TObject *) { ReadChoices(); };
  }
}

void TfrmLinkEdit::ReadChoices() {
  rel_type1 = ObjectOf(cbRelTypes1);
  rel_type2 = ObjectOf(cbRelTypes2);
  lnk_type = ObjectOf(cbLinkTypes);
}

void TfrmLinkEdit::LoadLink(int linkId, int relationId1, int relationId2) {
  lnk_id = linkId;
  rel_id1 = relationId1;
  rel_id2 = relationId2;
  for (int side = 1; side <= 2; ++side) {
    const int id = side == 1 ? rel_id1 : rel_id2;
    if (id <= 0)
      continue;
    int kind = -1;
    std::string name, kindName;
    Links->GetRelationInfo(id, kind, name, kindName);
    TComboBox *cb = side == 1 ? cbRelTypes1 : cbRelTypes2;
    (side == 1 ? edtRelation1 : edtRelation2)->SetText(name);
    const int index = cb->Items()->IndexOf(kindName);
    cb->SetItemIndex(index < 0 ? 0 : index);
  }
  if (linkId >= 0 && !Links->GetLinkType(linkId, lnk_type, lnk_desc)) {
    const int index = cbLinkTypes->Items()->IndexOf(lnk_desc);
    cbLinkTypes->SetItemIndex(index < 0 ? 0 : index);
  }
  ReadChoices();
}

void TfrmLinkEdit::PickRelation(int side) {
  const int kind = side == 1 ? rel_type1 : rel_type2;
  if (kind == -1 && ObjectOf(side == 1 ? cbRelTypes1 : cbRelTypes2) == -1)
    return; // no kind chosen: nothing to pick from
  std::string value, description;
  if (!SelectFromQuery("select REL_ID as DS_VALUE, CN_SEARCHNAME as DS_DESCRIPTION from VW_RELATION where REL_KIND_ID = " +
                           std::to_string(kind) + " order by CN_SEARCHNAME",
                       TranslateText("Select a relation"), false, "", value, description) ||
      value.empty())
    return;
  (side == 1 ? rel_id1 : rel_id2) = StrToIntDef(value, -1);
  (side == 1 ? edtRelation1 : edtRelation2)->SetText(Trim(description));
}

void TfrmLinkEdit::btnRelation1Click(TObject *) { PickRelation(1); }
void TfrmLinkEdit::btnRelation2Click(TObject *) { PickRelation(2); }

void TfrmLinkEdit::btnNewClick(TObject *) {
  std::string description;
  if (!InputQuery(TranslateText("Link type"), TranslateText("Omschrijving"), description) || Trim(description).empty())
    return;
  const int value = Links->AddLinkType(Trim(description));
  cbLinkTypes->Items()->AddObject(Trim(description), AsObj(value));
  cbLinkTypes->SetItemIndex(cbLinkTypes->Items()->Count() - 1);
  ReadChoices();
}

void TfrmLinkEdit::btnDeleteClick(TObject *) {
  const int index = cbLinkTypes->ItemIndex();
  if (index <= 0)
    return;
  const int value = ObjectOf(cbLinkTypes);
  const int used = Links->CountLinksOfType(value);
  if (used > 0) {
    MessageDlgTitled(Application->Title(),
                     TranslateText("The link type") + " \"" + cbLinkTypes->Items()->Strings(index) + "\" " +
                         TranslateText("is used in") + " " + std::to_string(used) + " " + TranslateText("links.") + "\n" +
                         TranslateText("Before you can delete it you must change the type of links which uses this one."),
                     mtInformation, mbOK, mbOK);
    return;
  }
  if (MessageDlgTitled(Application->Title(), TranslateText("Wilt u deze verwijderen?"), mtWarning, mbYesNo, mbNo) != mrYes)
    return;
  Links->DeleteLinkType(value);
  cbLinkTypes->Items()->Delete(index);
  cbLinkTypes->SetItemIndex(cbLinkTypes->Items()->Count() - 1);
  ReadChoices();
}

int TfrmLinkEdit::EditLink(int linkId, int relationId1, int relationId2) {
  auto *dlg = TForm::Create<TfrmLinkEdit>(Application);
  dlg->LoadLink(linkId, relationId1, relationId2);
  int result = 1;
  if (dlg->ShowModal() == mrOk) {
    dlg->ReadChoices();
    dlg->Links->SaveLink(dlg->lnk_id, dlg->lnk_type, dlg->rel_id1, dlg->rel_id2);
    result = 0;
  }
  dlg->Free();
  return result;
}

TFrmLinks::~TFrmLinks() {
  if (grdLinks)
    grdLinks->SetDataSource(nullptr);
}

void TFrmLinks::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(grdLinks, "grdLinks");
  Bind(actNew, "actNew");
  Bind(actEdit, "actEdit");
  Bind(actDelete, "actDelete");
}

void TFrmLinks::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  Links = TDMQuorvanel::Create<TDMLinks>(this);
  grdLinks->SetDataSource(Links->dsLinks);
  grdLinks->SetKeyField("LNK_ID");
  for (auto [field, caption] : {std::pair{"NAME1", "Eerste relatie"}, {"LNKTYPE", "Verbinding"}, {"NAME2", "Tweede relatie"}}) {
    TcxGridColumn *c = grdLinks->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    c->SetEditing(false);
  }
  grdLinks->View()->SetEditing(false);
  grdLinks->View()->SetGroupByBox(false);
  grdLinks->OnDblClick = [this](TObject *s) { actEditExecute(s); };
}

void TFrmLinks::SetRelation(int relationId) {
  RelationId = relationId;
  Links->OpenLinks(relationId);
}

void TFrmLinks::actNewExecute(TObject *) {
  if (RelationId > 0 && TfrmLinkEdit::EditLink(-1, RelationId, -1) == 0)
    SetRelation(RelationId);
}

void TFrmLinks::actEditExecute(TObject *) {
  TDataSet *q = Links->qryLinks;
  if (!q->Active() || q->IsEmpty())
    return;
  if (TfrmLinkEdit::EditLink(q->FieldByName("LNK_ID")->AsInteger(), q->FieldByName("LNK_REL_ID1")->AsInteger(),
                             q->FieldByName("LNK_REL_ID2")->AsInteger()) == 0)
    SetRelation(RelationId);
}

void TFrmLinks::actDeleteExecute(TObject *) {
  const int id = Links->LinkID();
  if (id < 0)
    return;
  try {
    Links->DeleteLink(id);
  } catch (const Exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
  SetRelation(RelationId);
}
