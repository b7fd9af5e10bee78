#include "ui/session/Frm_Users.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/FormResources.h"
#include "ui/un_Translate.h"

extern const char TL_FORM_Frm_Users[];

TL_IMPLEMENT_FORM(TFrmUsers, TFrmQuorvanel)
[[maybe_unused]] static const bool tl_FormResource_TFrmUsers =
    tl::ui::RegisterFormResource("TFrmUsers", TL_FORM_Frm_Users, "Frm_Users.form");
TL_PUBLISHED(TFrmUsers) { P.Method<TNotifyEvent>("btnOkClick", &TFrmUsers::btnOkClick); }

const std::vector<std::pair<const char *, int>> &TFrmUsers::Languages() {
  static const std::vector<std::pair<const char *, int>> languages = {
      {"Nederlands", 0}, {"Duits", 4},  {"Engels", 2},    {"Spaans", 6},    {"Frans Belgisch", 9},
      {"Frans Frans", 5}, {"Italiaans", 3}, {"Vlaams", 8}, {"Portugees", 7}, {"Portugees Braziliaans", 10}};
  return languages;
}

void TFrmUsers::BindComponents() {
  Bind(pnlHeader, "pnlHeader");
  Bind(lblId, "lblId");
  Bind(edtId, "edtId");
  Bind(lblIdent, "lblIdent");
  Bind(edtIdent, "edtIdent");
  Bind(lblFirstName, "lblFirstName");
  Bind(edtFirstName, "edtFirstName");
  Bind(lblLastName, "lblLastName");
  Bind(edtLastName, "edtLastName");
  Bind(lblDescription, "lblDescription");
  Bind(edtDescription, "edtDescription");
  Bind(lblPassword, "lblPassword");
  Bind(edtPassword, "edtPassword");
  Bind(lblBirthday, "lblBirthday");
  Bind(dteBirthday, "dteBirthday");
  Bind(chkActive, "chkActive");
  Bind(lblLanguage, "lblLanguage");
  Bind(cmbLanguage, "cmbLanguage");
  Bind(lblEmail, "lblEmail");
  Bind(edtEmail, "edtEmail");
  Bind(lblDashboard, "lblDashboard");
  Bind(edtDashboard, "edtDashboard");
  Bind(btnOk, "btnOk");
  Bind(btnCancel, "btnCancel");
  edtIdent->SetCharCase(ecUpperCase);
  edtPassword->SetPasswordChar('*');
  cmbLanguage->SetStyle(csDropDownList);
}

void TFrmUsers::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  if (EditMode && User.Id == 1)
    for (TControl *c : std::initializer_list<TControl *>{edtIdent, edtFirstName, edtLastName, edtDescription,
                                                         chkActive, dteBirthday})
      c->SetEnabled(false);
  pnlHeader->SetHTMLText("<BR><IND x=\"20\"><B>" + TranslateText("Gebruiker") + "</B><BR><BR><IND x=\"40\">" +
                         TranslateText("Invoer gegevens voor gebruiker") + ".<BR><BR>");
  SetCaption(TranslateText("Gebruikers"));
  cmbLanguage->Items()->Clear();
  int index = -1;
  for (const auto &[text, number] : Languages()) {
    if (number == User.Language)
      index = cmbLanguage->Items()->Count();
    cmbLanguage->Items()->Add(TranslateText(text));
  }
  cmbLanguage->SetItemIndex(index);
  edtId->SetText(User.Id > 0 ? std::to_string(User.Id) : "");
  edtIdent->SetText(User.Ident);
  edtFirstName->SetText(User.FirstName);
  edtLastName->SetText(User.LastName);
  edtDescription->SetText(User.Description);
  // A stored password is never shown: typing one here replaces it.
  edtPassword->SetText("");
  dteBirthday->SetDate(User.Birthday);
  chkActive->SetChecked(User.Active);
  edtEmail->SetText(User.Email);
  edtDashboard->SetText(User.DashboardUrl);
}

void TFrmUsers::btnOkClick(TObject *) {
  if (OtherActiveUsers == 0 && !chkActive->Checked()) {
    ShowMessage(TranslateText("Er moet minstens 1 actieve code zijn naast SYSDBA"));
    SetModalResult(mrNone);
    return;
  }
  User.Ident = edtIdent->Text();
  User.FirstName = edtFirstName->Text();
  User.LastName = edtLastName->Text();
  User.Description = edtDescription->Text();
  User.Password = edtPassword->Text();
  User.Birthday = dteBirthday->Date();
  User.Active = chkActive->Checked();
  if (cmbLanguage->ItemIndex() >= 0)
    User.Language = Languages()[static_cast<size_t>(cmbLanguage->ItemIndex())].second;
  User.Email = edtEmail->Text();
  User.DashboardUrl = edtDashboard->Text();
}
