#include "relations/Frm_Coc.h"

#include "db/AlgDb.h"
#include "db/DBUtils.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_COMPONENT(TDMCoc, TDMQuorvanel)
TL_IMPLEMENT_FORM(TfrmKvkNewEdit, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmKvkNewEdit, frmKvkNewEdit)
TL_IMPLEMENT_FORM(TFrmCoc, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmCoc, Frm_Coc)

TL_PUBLISHED(TFrmCoc) {
  P.Method<TNotifyEvent>("actNieuwExecute", &TFrmCoc::actNieuwExecute);
  P.Method<TNotifyEvent>("actEditExecute", &TFrmCoc::actEditExecute);
  P.Method<TNotifyEvent>("actVerwijderenExecute", &TFrmCoc::actVerwijderenExecute);
}

TDMCoc::TDMCoc(TComponent *owner) : TDMQuorvanel(owner) {
  QryCoc = new TUniQvQuery(this);
  QryCoc->SetName("QryCoc");
  QryCoc->SetDatabaseName(DefaultDatabaseName);
  QryCoc->SQL()->SetText("select * from TBL_COC where COC_REL_ID = :REL_ID order by COC_ID");
  QryCoc->SetRequestLive(true);
  QryCoc->BeforeClose = [](TDataSet *ds) {
    if (ds->IsEditing())
      ds->Post();
  };
  DsCoc = new TDataSource(this);
  DsCoc->SetName("DsCoc");
  DsCoc->SetDataSet(QryCoc);
}

void TDMCoc::ShowRelation(int relationId) {
  RelationId = relationId;
  QryCoc->Close();
  QryCoc->ParamByName("REL_ID")->SetValue(relationId);
  QryCoc->Open();
}

void TfrmKvkNewEdit::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtNummer, "edtNummer");
  Bind(edtDatum, "edtDatum");
  Bind(edtOmschrijving, "edtOmschrijving");
}

void TfrmKvkNewEdit::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Kamer van Koophandel gegevens"), "");
  btnOk->SetModalResult(mrNone);
  btnOk->OnClick = [this](TObject *s) { btnOkClick(s); };
}

void TfrmKvkNewEdit::btnOkClick(TObject *) {
  if (Trim(edtNummer->Text()).empty()) {
    MessageDlgTitled(TranslateText("Relatiebeheer"), TranslateText("Er is geen nummer ingevuld. Vul een nummer in."),
                     mtInformation, mbOK, mbOK);
    return;
  }
  SetModalResult(mrOk);
}

void TFrmCoc::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(dbgCoc, "dbgCoc");
  Bind(actNieuw, "actNieuw");
  Bind(actEdit, "actEdit");
  Bind(actVerwijderen, "actVerwijderen");
}

void TFrmCoc::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  Coc = TDMQuorvanel::Create<TDMCoc>(this);
  dbgCoc->SetDataSource(Coc->DsCoc);
  dbgCoc->SetKeyField("COC_ID");
  for (auto [field, caption] : {std::pair{"COC_NUMBER", "Nummer"}, {"COC_EXPIRE_DATE", "Verloop datum"},
                                {"COC_DESCRIPTION", "Omschrijving"}}) {
    TcxGridColumn *c = dbgCoc->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(TranslateText(caption));
    c->SetEditing(false);
  }
  dbgCoc->View()->SetEditing(false);
  dbgCoc->View()->SetGroupByBox(false);
  dbgCoc->OnDblClick = [this](TObject *) { Editrecord(); };
}

bool TFrmCoc::RunDialog(bool inserting) {
  TDataSet *q = Coc->QryCoc;
  auto *dlg = TForm::Create<TfrmKvkNewEdit>(this);
  if (!inserting) {
    dlg->edtNummer->SetText(q->FieldByName("COC_NUMBER")->AsString());
    if (!q->FieldByName("COC_EXPIRE_DATE")->IsNull() && q->FieldByName("COC_EXPIRE_DATE")->AsDateTime() > 0)
      dlg->edtDatum->SetDate(q->FieldByName("COC_EXPIRE_DATE")->AsDateTime());
    dlg->edtOmschrijving->SetText(q->FieldByName("COC_DESCRIPTION")->AsString());
  }
  const bool ok = dlg->ShowModal() == mrOk;
  if (ok) {
    try {
      if (inserting) {
        q->Append();
        q->FieldByName("COC_ID")->SetAsInteger(NextMaxId(DefaultDatabaseName, "tbl_coc", "coc_id"));
      } else {
        q->Edit();
      }
      q->FieldByName("COC_REL_ID")->SetAsInteger(Coc->RelationId);
      q->FieldByName("COC_NUMBER")->SetAsString(Trim(dlg->edtNummer->Text()));
      if (dlg->edtDatum->Empty())
        q->FieldByName("COC_EXPIRE_DATE")->Clear();
      else
        q->FieldByName("COC_EXPIRE_DATE")->SetValue(Variant::FromDate(dlg->edtDatum->Date()));
      q->FieldByName("COC_DESCRIPTION")->SetAsString(dlg->edtOmschrijving->Text());
      q->Post();
    } catch (const Exception &e) {
      if (q->IsEditing())
        q->Cancel();
      MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    }
  }
  dlg->Free();
  Coc->ShowRelation(Coc->RelationId);
  return ok;
}

void TFrmCoc::Insertrecord() {
  if (Coc->RelationId > 0)
    RunDialog(true);
}

void TFrmCoc::Editrecord() {
  if (Coc->QryCoc->Active() && !Coc->QryCoc->IsEmpty())
    RunDialog(false);
}

void TFrmCoc::Deleterecord() {
  TDataSet *q = Coc->QryCoc;
  if (!q->Active() || q->IsEmpty())
    return;
  if (MessageDlgTitled(Application->Title(), TranslateText("Weet u zeker dat u dit nummer wilt verwijderen?"), mtConfirmation,
                       mbYesNo, mbNo) != mrYes)
    return;
  try {
    q->Delete();
  } catch (const Exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
  }
  Coc->ShowRelation(Coc->RelationId);
}
