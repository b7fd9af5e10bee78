#include "ui/session/U_Inlog.h"

#include "ui/session/ProgramEnd.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "ui/un_Translate.h"

extern const char TL_FORM_U_Inlog[];

TL_IMPLEMENT_FORM(TFrmInlog, TFrmQuorvanel)

namespace {
const char *const kSysdbaMessage =
    "Vanaf 2010 zal het gebruik van het <B>systeem account</B> <FONT color=\"#FF0000\"><B>SYSDBA </B></FONT>niet "
    "meer mogelijk zijn door standaard gebruikers, ivm met de nieuwe beveiliging en functionaliteit van de software";
}

TFrmInlog::TFrmInlog(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

void TFrmInlog::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  FHandlers.Notify = {{"FormCreate", [this](TObject *s) { FormCreate(s); }},
                      {"FormShow", [this](TObject *s) { FormShow(s); }},
                      {"actOkExecute", [this](TObject *s) { actOkExecute(s); }},
                      {"actCloseExecute", [this](TObject *s) { actCloseExecute(s); }},
                      {"edtUsernameChange", [this](TObject *s) { edtUsernameChange(s); }},
                      {"edtUsernameExit", [this](TObject *s) { edtUsernameExit(s); }},
                      {"Timer1Timer", [this](TObject *s) { Timer1Timer(s); }}};
  FHandlers.Close = {{"FormClose", [this](TObject *s, TCloseAction &a) { FormClose(s, a); }}};
  BuildFormFromResource(this, TL_FORM_U_Inlog, "U_Inlog.form", FHandlers.Binder());
  htmUsersCount = Find<TLabel>("htmUsersCount");
  lblCompany = Find<TLabel>("lblCompany");
  cmbCompanyName = Find<TComboBox>("cmbCompanyName");
  lblPassword = Find<TLabel>("lblPassword");
  edtUsername = Find<TEdit>("edtUsername");
  edtPassword = Find<TEdit>("edtPassword");
  lblLogonFailed = Find<TLabel>("lblLogonFailed");
  lblMessage = Find<TLabel>("lblMessage");
  btnOk = Find<TButton>("btnOk");
  actOk = Find<TAction>("actOk");
  actClose = Find<TAction>("actClose");
  Timer1 = Find<TTimer>("Timer1");
  FEngine.OnMessage = [](const std::string &text) {
    MessageDlgTitled(tl::db::ApplicationTitle(), text, mtInformation, mbOK, mbOK);
  };
  FEngine.OnTerminate = [] { tl::session::HaltProgram(0); };
  FEngine.OnLogon = [this](TLogonEngine &) {
    if (OnLogon)
      OnLogon(this);
  };
}

void TFrmInlog::FormCreate(TObject *) {
  SetCaption(TranslateText(Caption()));
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto *l = dynamic_cast<TLabel *>(Components(i)))
      l->SetCaption(TranslateText(l->Caption()));
    else if (auto *a = dynamic_cast<TAction *>(Components(i)))
      a->SetCaption(TranslateText(a->Caption()));
  }
  FEngine.FailureText = lblLogonFailed->Caption();
  lblMessage->SetCaption(TranslateText(kSysdbaMessage));
  SetUseOrgUnits(false);
}

void TFrmInlog::FormShow(TObject *) {
  Timer1->SetEnabled(true);
  FEngine.CountUsers();
  htmUsersCount->SetCaption(FEngine.UsersCount == 1
                                ? TranslateText("Er is 1 actieve gebruiker.")
                                : Format(TranslateText("Er zijn %d aktieve gebruikers."), {FEngine.UsersCount}));
}

void TFrmInlog::Timer1Timer(TObject *) {
  Timer1->SetEnabled(false);
  PlaceOnScreen();
}

void TFrmInlog::PlaceOnScreen() {
  SetTop(std::max(0, Screen->Height() / 2 - Height() / 2 - 100));
  SetLeft(std::max(0, Screen->Width() / 2 - Width() / 2));
}

void TFrmInlog::SetUsername(const std::string &name) {
  FEngine.Username = name;
  edtUsername->SetText(name);
}

void TFrmInlog::ClearFields() {
  FEngine.Username.clear();
  FEngine.Password.clear();
  edtUsername->SetText("");
  edtPassword->SetText("");
}

void TFrmInlog::SetUseOrgUnits(bool v) {
  FEngine.UseOrgUnits = v;
  lblCompany->SetVisible(v);
  cmbCompanyName->SetVisible(v);
  if (v) {
    Variant first = SelectSingleValue("select first 1 oe_name from tbl_orgunit_element where (oe_leveltype=1)");
    lblCompany->SetCaption(first.IsNullOrEmpty() ? TranslateText("Bedrijf") : first.AsString());
    FLastCompanyUser.clear();
  }
}

void TFrmInlog::edtUsernameChange(TObject *) {
  lblMessage->SetVisible(UpperCase(edtUsername->Text()) == "SYSDBA");
}

void TFrmInlog::edtUsernameExit(TObject *) {
  if (!FEngine.UseOrgUnits || edtUsername->Text() == FLastCompanyUser)
    return;
  auto q = NewQuery();
  q->SQL()->SetText("select distinct ou_id, ou_extid, ou_name from tbl_orgunit_units "
                    "inner join tbl_orgunit_element on (ou_oe_id=oe_id and oe_leveltype=1) "
                    "inner join tbl_user_orgunit on (ou_id=uo_ou_id) inner join tbl_users on (us_id=uo_user_id) "
                    "where us_ident = :name order by ou_extid");
  q->ParamByName("name")->SetAsString(edtUsername->Text());
  q->Open();
  cmbCompanyName->Items()->Clear();
  if (!q->Eof())
    cmbCompanyName->Items()->Add(q->FieldByName("ou_name")->AsString());
  cmbCompanyName->SetItemIndex(cmbCompanyName->Items()->Count() ? 0 : -1);
  FLastCompanyUser = edtUsername->Text();
}

bool TFrmInlog::AutomaticLogon(const std::string &commandLineUser, bool autoLogonSwitch) {
  bool ok = FEngine.AutomaticLogon(commandLineUser, autoLogonSwitch);
  if (!ok) {
    // Only the user name may stand in the field; the password is the user's to type.
    edtUsername->SetText(FEngine.Username);
    edtPassword->SetText("");
  }
  return ok;
}

void TFrmInlog::ShowNotice(const std::string &text) {
  std::string t = StringReplace(text, "\r\n", " ", rfReplaceAll);
  lblLogonFailed->SetCaption(t);
  lblLogonFailed->SetVisible(true);
}

void TFrmInlog::actOkExecute(TObject *) {
  FEngine.Username = edtUsername->Text();
  FEngine.Password = edtPassword->Text();
  if (Trim(FEngine.Username).empty()) {
    FEngine.OkPressed(); // tells the user
    FocusControl(edtUsername);
    return;
  }
  bool ok = FEngine.OkPressed();
  // The typed password is not kept once the attempt is over.
  FEngine.Password.clear();
  if (ok)
    return;
  edtPassword->SetText("");
  ShowFailure();
}

void TFrmInlog::ShowFailure() {
  lblLogonFailed->SetCaption(FEngine.FailureText);
  lblLogonFailed->SetVisible(FEngine.FailureVisible);
}

void TFrmInlog::actCloseExecute(TObject *) {
  if (Application->MainForm() && Application->MainForm() != this)
    Application->MainForm()->Hide();
  tl::session::HaltProgram(0);
}

void TFrmInlog::FormClose(TObject *, TCloseAction &Action) { Action = caFree; }
