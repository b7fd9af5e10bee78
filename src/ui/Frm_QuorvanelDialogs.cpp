#include "ui/Frm_QuorvanelDialogs.h"

#include <cmath>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/grid/cxGrid.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmQuorvanelOkCancel, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmQuorvanelOkCancel, Frm_QuorvanelOkCancel)
TL_IMPLEMENT_FORM(TFrmQuorvanelOk, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmQuorvanelOk, Frm_QuorvanelOk)
TL_IMPLEMENT_FORM(TfrmVRNOWizardForm, TfrmWizardForm)
TL_FORM_RESOURCE(TfrmVRNOWizardForm, frm_VRNOWizardForm)

TL_PUBLISHED(TFrmQuorvanelOkCancel) {
  P.Method<TKeyEvent>("ButtonEditKeyDown", &TFrmQuorvanelOkCancel::ButtonEditKeyDown);
}

TL_PUBLISHED(TFrmQuorvanelOk) {
  P.String("Title", &TFrmQuorvanelOk::Title, &TFrmQuorvanelOk::SetTitle);
  P.String("Description", &TFrmQuorvanelOk::Description, &TFrmQuorvanelOk::SetDescription);
  P.String("BodyText", &TFrmQuorvanelOk::BodyText, &TFrmQuorvanelOk::SetBodyText);
}

TL_PUBLISHED(TfrmVRNOWizardForm) {
  P.Integer("ResultIndex", &TfrmWizardForm::ResultIndex, &TfrmWizardForm::ResultIndex);
  P.Method<TNotifyEvent>("frmWizardFormCreate", &TfrmVRNOWizardForm::frmWizardFormCreate);
}

// ---------------------------------------------------------------- OK/Cancel

void TFrmQuorvanelOkCancel::BindComponents() {
  Bind(pnlHeader, "pnlHeader");
  Bind(pnlButtons, "pnlButtons");
  Bind(bvBottom, "bvBottom");
  Bind(btnOk, "btnOk");
  Bind(btnCancel, "btnCancel");
}

void TFrmQuorvanelOkCancel::SetHeader(const std::string &Title, const std::string &Text) {
  pnlHeader->SetHTMLText(Format("<BR><IND x=\"20\"><B>%s</B><BR><BR><IND x=\"40\">%s<BR><BR>", {Title, Text}));
}

void TFrmQuorvanelOkCancel::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  // Half the panel's width, halves rounded to even.
  const int m = static_cast<int>(std::nearbyint(pnlButtons->Width() / 2.0));
  btnOk->SetLeft(m - btnOk->Width() - 6);
  btnCancel->SetLeft(m + 6);
}

void TFrmQuorvanelOkCancel::ButtonEditKeyDown(TObject *Sender, WORD &Key, TShiftState Shift) {
  auto *edit = dynamic_cast<TButtonEdit *>(Sender);
  const TShiftState keys = Shift & (ssShift | ssAlt | ssCtrl);
  if (edit && keys == ssCtrl && Key == VK_RETURN && edit->OnButtonClick) {
    edit->OnButtonClick(edit, 0);
    Key = 0; // handled: the edit's own Ctrl+Enter does not click again
  }
}

// ---------------------------------------------------------------- information dialog

void TFrmQuorvanelOk::BindComponents() {
  Bind(pnlTitle, "pnlTitle");
  Bind(pnlDescription, "pnlDescription");
  Bind(pnlBody, "pnlBody");
  Bind(pnlButtons, "pnlButtons");
  Bind(bvBottom, "bvBottom");
  Bind(btnOk, "btnOk");
}

std::string TFrmQuorvanelOk::Title() const { return pnlTitle->HTMLText(); }
void TFrmQuorvanelOk::SetTitle(const std::string &Value) { pnlTitle->SetHTMLText(Value); }
std::string TFrmQuorvanelOk::Description() const { return pnlDescription->HTMLText(); }
void TFrmQuorvanelOk::SetDescription(const std::string &Value) { pnlDescription->SetHTMLText(Value); }
std::string TFrmQuorvanelOk::BodyText() const { return pnlBody->HTMLText(); }
void TFrmQuorvanelOk::SetBodyText(const std::string &Value) { pnlBody->SetHTMLText(Value); }

void TFrmQuorvanelOk::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  btnOk->SetLeft(pnlButtons->Width() / 2 - btnOk->Width() / 2);
}

void TFrmQuorvanelOk::FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift) {
  TFrmQuorvanel::FormKeyDown(Sender, Key, Shift);
  if (Key == VK_RETURN)
    SetModalResult(mrOk);
  else if (Key == VK_ESCAPE)
    SetModalResult(mrCancel);
}

// ---------------------------------------------------------------- wizard page base

// The page's resources (this class's and a descendant's) are read once, by the wizard page base.
void TfrmVRNOWizardForm::CreateComponents() { TfrmWizardForm::CreateComponents(); }

TdocCustomTranslate *TfrmVRNOWizardForm::GetTranslator() { return TextTranslator; }

void TfrmVRNOWizardForm::TranslateGridFilterDialog(TdxDBGrid *) { TranslateFilterDialogTexts(); }

void TfrmVRNOWizardForm::frmWizardFormCreate(TObject *) {
  if (TdocCustomTranslate *t = GetTranslator()) t->Translate(this);
}
