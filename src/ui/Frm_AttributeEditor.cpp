#include "ui/Frm_AttributeEditor.h"

#include "core/session/dm_AttributeEditor.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

#include <fstream>
#include <sstream>

TL_IMPLEMENT_FORM(TFrmAttributeEditor, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmAttributeEditor, Frm_AttributeEditor)
TL_PUBLISHED(TFrmAttributeEditor) {
  P.Method<TNotifyEvent>("ActAddGroupExecute", &TFrmAttributeEditor::ActAddGroupExecute);
  P.Method<TNotifyEvent>("ActDelGroupExecute", &TFrmAttributeEditor::ActDelGroupExecute);
  P.Method<TNotifyEvent>("ActAddItemExecute", &TFrmAttributeEditor::ActAddItemExecute);
  P.Method<TNotifyEvent>("ActDelItemExecute", &TFrmAttributeEditor::ActDelItemExecute);
  P.Method<TNotifyEvent>("btnLoadClick", &TFrmAttributeEditor::btnLoadClick);
}

namespace {
void AddColumn(TvizDBGrid *grid, const char *field, const char *caption, int width) {
  TdxDBGridColumn *c = grid->CreateColumn();
  c->SetFieldName(field);
  c->SetCaption(TranslateText(caption));
  c->SetWidth(width);
}
} // namespace

void TFrmAttributeEditor::BindComponents() {
  Bind(grdGroups, "grdGroups");
  Bind(grdItems, "grdItems");
  Bind(edtGroupName, "edtGroupName");
  Bind(edtGroupIdent, "edtGroupIdent");
  Bind(edtValue, "edtValue");
  Bind(edtDescription, "edtDescription");
  Bind(edtProject, "edtProject");
  Bind(memExtended, "memExtended");
  Bind(pnlPicture, "pnlPicture");
  Bind(btnLoad, "btnLoad");
  Bind(btnAddGroup, "btnAddGroup");
  Bind(btnDelGroup, "btnDelGroup");
  Bind(btnAddItem, "btnAddItem");
  Bind(btnDelItem, "btnDelItem");
  Bind(ActAddGroup, "ActAddGroup");
  Bind(ActDelGroup, "ActDelGroup");
  Bind(ActAddItem, "ActAddItem");
  Bind(ActDelItem, "ActDelItem");
  imgPicture = new TDBImage(this);
  imgPicture->SetName("imgPicture");
  imgPicture->SetParent(pnlPicture);
  imgPicture->SetAlign(alClient);
  for (TvizDBGrid *g : {grdGroups, grdItems}) {
    g->View()->SetEditing(false);
    g->View()->SetGroupByBox(false);
    g->SetOptionsView(g->OptionsView() | edgoRowSelect);
  }
  AddColumn(grdGroups, "DG_IDENT", "Groep", 80);
  AddColumn(grdGroups, "DG_GROUP_NAME", "Omschrijving", 180);
  AddColumn(grdItems, "DS_VALUE", "Waarde", 80);
  AddColumn(grdItems, "DS_DESCRIPTION", "Omschrijving", 250);
}

void TFrmAttributeEditor::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  DM = TDMQuorvanel::Create<TDMAttributeEditor>(this);
  grdGroups->SetDataSource(DM->DsDescription);
  grdItems->SetDataSource(DM->DsDescriptionDetail);
  edtGroupName->SetDataSource(DM->DsDescription);
  edtGroupName->SetDataField("DG_GROUP_NAME");
  edtGroupIdent->SetDataSource(DM->DsDescription);
  edtGroupIdent->SetDataField("DG_IDENT");
  for (auto [edit, field] : {std::pair<TDBEdit *, const char *>{edtValue, "DS_VALUE"},
                             {edtDescription, "DS_DESCRIPTION"},
                             {edtProject, "DS_PROJECT"}}) {
    edit->SetDataSource(DM->DsDescriptionDetail);
    edit->SetDataField(field);
  }
  memExtended->SetDataSource(DM->DsDescriptionDetail);
  memExtended->SetDataField("DS_EXTENDED_DESCRIPTION");
  imgPicture->SetDataSource(DM->DsDescriptionDetail);
  imgPicture->SetDataField("DS_IMAGE");
  auto afterScroll = DM->QryDescriptionDetail->AfterScroll;
  DM->QryDescriptionDetail->AfterScroll = [this, afterScroll](TDataSet *d) {
    if (afterScroll) afterScroll(d);
    ShowPicture();
  };
}

void TFrmAttributeEditor::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  // The data is read when the window is shown, so that it shows what stands at that moment.
  if (!DM->QryDescription->Active()) DM->OpenEditor();
  ShowPicture();
}

void TFrmAttributeEditor::FormDestroy(TObject *Sender) {
  // The data module writes what is still in edit when it goes with the window.
  TFrmQuorvanel::FormDestroy(Sender);
}

void TFrmAttributeEditor::ShowPicture() {
  TDataSet *d = DM ? DM->QryDescriptionDetail : nullptr;
  TField *f = d && d->Active() ? d->FindField("DS_IMAGE") : nullptr;
  imgPicture->SetVisible(f && !f->IsNull() && f->AsBytes().size() > 1);
}

void TFrmAttributeEditor::ActAddGroupExecute(TObject *) {
  DM->AddGroup();
  if (edtGroupIdent->CanFocus()) FocusControl(edtGroupIdent);
}

void TFrmAttributeEditor::ActDelGroupExecute(TObject *) { DM->DeleteGroup(); }

void TFrmAttributeEditor::ActAddItemExecute(TObject *) {
  DM->AddItem();
  if (edtValue->CanFocus()) FocusControl(edtValue);
}

void TFrmAttributeEditor::ActDelItemExecute(TObject *) { DM->DeleteItem(); }

void TFrmAttributeEditor::btnLoadClick(TObject *) {
  TDataSet *d = DM->QryDescriptionDetail;
  if (!d->Active() || d->RecordCount() == 0) return;
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(TranslateText("Plaatjes") + "|*.bmp;*.png;*.jpg;*.jpeg;*.gif");
  if (!dialog.Execute()) return;
  std::ifstream in(dialog.FileName(), std::ios::binary);
  if (!in) {
    MessageDlg(Format(TranslateText("Het bestand %s kan niet worden gelezen."), {dialog.FileName()}), mtWarning,
               TMsgDlgButtons{mbOK});
    return;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (d->State() != dsEdit && d->State() != dsInsert) d->Edit();
  d->FieldByName("DS_IMAGE")->SetAsBytes(bytes.str());
  DM->ApplyEditorUpdates(d);
  ShowPicture();
}

void TFrmAttributeEditor::PrintRecord(bool) {}
