#include "ui/orgunits/Frm_ExternalUserInstellingen.h"

#include <filesystem>
#include <fstream>

#include "core/objects/docUserMessaging.h"
#include "core/mail/MailService.h"
#include "db/MachineConfig.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmExternalUserInstellingen, TFrmBaseInstellingen)
TL_FORM_RESOURCE(TFrmExternalUserInstellingen, Frm_ExternalUserInstellingen)

TL_PUBLISHED(TFrmExternalUserInstellingen) {
  P.Method<TNotifyEvent>("chkMailVerificationClick", &TFrmExternalUserInstellingen::chkMailVerificationClick);
  P.Method<TNotifyEvent>("chkUseTLSClick", &TFrmExternalUserInstellingen::chkUseTLSClick);
  P.Method<TNotifyEvent>("memBodyChange", &TFrmExternalUserInstellingen::memBodyChange);
  P.Method<TNotifyEvent>("mniVariableClick", &TFrmExternalUserInstellingen::mniVariableClick);
}

namespace {

using namespace ExternalUserKeys;
const char *const kSubjectKeys[3] = {MailContactSubject, MailEmployeeSubject, MailEmployeeSubjectExisting};
const char *const kCCKeys[3] = {MailContactCC, MailEmployeeCC, MailEmployeeCCExisting};
const char *const kBCCKeys[3] = {MailContactBCC, MailEmployeeBCC, MailEmployeeBCCExisting};
const int kPlainOrigins[3] = {MailTextOrigin::ContactPlain, MailTextOrigin::EmployeeNewPlain,
                              MailTextOrigin::EmployeeExistingPlain};
const int kHtmlOrigins[3] = {MailTextOrigin::ContactHtml, MailTextOrigin::EmployeeNewHtml,
                             MailTextOrigin::EmployeeExistingHtml};
const char *const kFooters[3] = {"mail_footer.txt", "mail_footer_employee.txt", "mail_footer_employeeexisting.txt"};

// The footer file of a kind in the data files folder, with an empty line before it.
std::string Footer(int kind) {
  std::string folder;
  try {
    folder = GetDataFilesFolder();
  } catch (const std::exception &) {
    // Without a data files folder there is no footer file to add.
    return "";
  }
  if (folder.empty())
    return "";
  std::ifstream in(std::filesystem::path(folder) / kFooters[kind]);
  if (!in)
    return "";
  std::string text = "\n", line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    text += "\n" + line;
  }
  return text;
}

} // namespace

std::string TFrmExternalUserInstellingen::DefaultBody(int kind) {
  std::vector<std::string> lines;
  if (kind == 0) {
    lines = {TranslateText("Hierbij ontvangt u informatie over ons webportaal. "),
             TranslateText("Via dit systeem heeft u inzicht in de nieuwsberichten, de werkbonnenplanning, de facturatie "
                           "en legitimatiebewijzen van de medewerkers die bij u werkzaam zijn."),
             "",
             TranslateText("Om toegang te krijgen tot dit systeem heeft u de onderstaande inloggegevens nodig:"),
             TranslateText("Klantnummer:  <%Parentnbr>"),
             TranslateText("Inlognaam: <%UserName>"),
             TranslateText("Wachtwoord: <%pass_word>"),
             "",
             TranslateText("Deze gegevens zijn persoonlijk en dient u veilig te bewaren."),
             TranslateText("Indien u problemen heeft met inloggen, neem dan contact met ons op.")};
  } else {
    lines = {TranslateText("Hierbij ontvangt u informatie over ons webportaal. ") +
                 TranslateText("Via dit systeem heeft u inzicht in de nieuwsberichten."),
             "",
             TranslateText("Om toegang te krijgen tot dit systeem heeft u de onderstaande inloggegevens nodig:"),
             TranslateText("Inlognaam: <%UserName>"),
             TranslateText("Wachtwoord: <%pass_word>"),
             "",
             TranslateText("Deze gegevens zijn persoonlijk en dient u veilig te bewaren."),
             TranslateText("Indien u problemen heeft met inloggen, neem dan contact met ons op.")};
  }
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i)
    text += (i ? "\n" : "") + lines[i];
  return text;
}

void TFrmExternalUserInstellingen::BindComponents() {
  TFrmBaseInstellingen::BindComponents();
  Bind(pnlEmail, "pnlEmail");
  Bind(edtNaam, "edtNaam");
  Bind(edtEmailAdres, "edtEmailAdres");
  Bind(edtServer, "edtServer");
  Bind(edtAccountnaam, "edtAccountnaam");
  Bind(edtWachtwoord, "edtWachtwoord");
  Bind(edtPoort, "edtPoort");
  Bind(lblAccountnaam, "lblAccountnaam");
  Bind(lblWachtwoord, "lblWachtwoord");
  Bind(lblTLSVersion, "lblTLSVersion");
  Bind(chkMailVerification, "chkMailVerification");
  Bind(chkUseTLS, "chkUseTLS");
  Bind(cbTLSVersion, "cbTLSVersion");
  Bind(PageControlEmail, "PageControlEmail");
  Bind(memPlainBody, "memPlainBody");
  Bind(memHtmlBody, "memHtmlBody");
  const char *prefixes[3] = {"Contact", "EmployeeNew", "EmployeeExisting"};
  for (int k = 0; k < 3; ++k) {
    Bind(edtSubject[k], std::string("edt") + prefixes[k] + "Subject");
    Bind(edtCC[k], std::string("edt") + prefixes[k] + "CC");
    Bind(edtBCC[k], std::string("edt") + prefixes[k] + "BCC");
  }
  edtWachtwoord->SetPasswordChar('*');
  tabEmail = new TTabSheet(this);
  tabEmail->SetName("tabEmail");
  tabEmail->SetCaption(TranslateText("E-mail"));
  tabEmail->SetPageControl(pgcInstellingen);
  pnlEmail->SetParent(tabEmail);
  pnlEmail->SetAlign(alClient);
  PageControlEmail->OnChanging = [this](TObject *s, bool &allow) { PageControlEmailChanging(s, allow); };
  PageControlEmail->OnChange = [this](TObject *s) { PageControlEmailChange(s); };
}

void TFrmExternalUserInstellingen::FormCreate(TObject *Sender) {
  TFrmBaseInstellingen::FormCreate(Sender);
  delete Settings;
  Settings = new TDmExternalUserInstellingen(nullptr);
  ModuleNumber = ExternalUserMailModule;
  const int m = ExternalUserMailModule;
  FLoading = true;
  edtNaam->SetText(Dm()->GetSetting(tl::mail::Keys::MailNaam, "", m, 0));
  edtEmailAdres->SetText(Dm()->GetSetting(tl::mail::Keys::MailEmailAdres, "", m, 0));
  edtServer->SetText(Dm()->GetSetting(tl::mail::Keys::MailUitgaandeServer, "", m, 0));
  chkMailVerification->SetChecked(Dm()->GetSetting(tl::mail::Keys::MailVerificatie, "0", m, 0) == "1");
  edtAccountnaam->SetText(Dm()->GetSetting(tl::mail::Keys::MailAccountnaam, "", m, 0));
  edtWachtwoord->SetText("");
  edtPoort->SetText(Dm()->GetSetting(tl::mail::Keys::MailPort, "25", m, 0));
  chkUseTLS->SetChecked(Dm()->GetSetting(tl::mail::Keys::MailUseTLS, "0", m, 0) == "1");
  const std::string version = Dm()->GetSetting(tl::mail::Keys::MailTLSVersion, "1", m, 0);
  cbTLSVersion->SetItemIndex(version == "1" ? 0 : version == "1.1" ? 1 : 2);
  for (int k = 0; k < 3; ++k) {
    std::string subject = Dm()->GetSetting(kSubjectKeys[k], "", m, 0);
    edtSubject[k]->SetText(subject.empty() ? TranslateText("Inloggevens webportaal") : subject);
    edtCC[k]->SetText(Dm()->GetSetting(kCCKeys[k], "", m, 0));
    edtBCC[k]->SetText(Dm()->GetSetting(kBCCKeys[k], "", m, 0));
    FPlain[k] = Dm()->ReadMemo(kPlainOrigins[k]);
    FHtml[k] = Dm()->ReadMemo(kHtmlOrigins[k]);
    if (FPlain[k].empty())
      FPlain[k] = DefaultBody(k) + Footer(k);
    if (FHtml[k].empty())
      FHtml[k] = FPlain[k];
  }
  chkMailVerificationClick(nullptr);
  chkUseTLSClick(nullptr);
  FShownKind = 0;
  memPlainBody->SetText(FPlain[0]);
  memHtmlBody->SetText(FHtml[0]);
  FBodyEdited = false;
  FLoading = false;
}

void TFrmExternalUserInstellingen::FormShow(TObject *Sender) {
  TFrmBaseInstellingen::FormShow(Sender);
  tabSysteem->SetTabVisible(false);
  tabGebruiker->SetTabVisible(false);
  pgcInstellingen->SetActivePage(tabEmail);
}

void TFrmExternalUserInstellingen::chkMailVerificationClick(TObject *) {
  const bool on = chkMailVerification->Checked();
  for (TControl *c : std::initializer_list<TControl *>{edtAccountnaam, edtWachtwoord, lblAccountnaam, lblWachtwoord})
    c->SetEnabled(on);
}

void TFrmExternalUserInstellingen::chkUseTLSClick(TObject *) {
  cbTLSVersion->SetEnabled(chkUseTLS->Checked());
  lblTLSVersion->SetEnabled(chkUseTLS->Checked());
}

void TFrmExternalUserInstellingen::memBodyChange(TObject *) {
  if (!FLoading)
    FBodyEdited = true;
}

void TFrmExternalUserInstellingen::mniVariableClick(TObject *Sender) {
  auto *item = dynamic_cast<TComponent *>(Sender);
  if (!item)
    return;
  static const std::pair<const char *, const char *> placeholders[] = {
      {"mniGebruikersnaam", "<%UserName>"}, {"mniWachtwoord", "<%pass_word>"}, {"mniVoornaam", "<%FirstName>"},
      {"mniAchternaam", "<%LastName>"},     {"mniKlantnummer", "<%Parentnbr>"}};
  // Put straight in at the caret: the user's clipboard is left as it was.
  for (const auto &[name, placeholder] : placeholders)
    if (item->Name() == name)
      memPlainBody->SetSelText(TranslateText(placeholder));
}

void TFrmExternalUserInstellingen::StoreShownBodies() {
  if (!FBodyEdited)
    return;
  FPlain[FShownKind] = memPlainBody->Text();
  FHtml[FShownKind] = memHtmlBody->Text();
  FChanged[FShownKind] = true;
}

void TFrmExternalUserInstellingen::PageControlEmailChanging(TObject *, bool &) { StoreShownBodies(); }

void TFrmExternalUserInstellingen::PageControlEmailChange(TObject *) {
  FShownKind = std::max(0, std::min(2, PageControlEmail->ActivePageIndex()));
  FLoading = true;
  memPlainBody->SetText(FPlain[FShownKind]);
  memHtmlBody->SetText(FHtml[FShownKind]);
  FLoading = false;
  FBodyEdited = false;
}

void TFrmExternalUserInstellingen::btnOkClick(TObject *Sender) {
  TFrmBaseInstellingen::btnOkClick(Sender);
  try {
    SaveMailSettings();
  } catch (const Exception &e) {
    // Refused (another user stored these settings since they were shown) or failed: the window
    // stays open with everything as typed.
    SetModalResult(mrNone);
    ShowUserMessage(GetUserMessaging(), Caption(), e.Message(), 0, 0, awNone);
  }
}

void TFrmExternalUserInstellingen::SaveMailSettings() {
  const int m = ExternalUserMailModule;
  Dm()->SetSetting(tl::mail::Keys::MailNaam, edtNaam->Text(), m, 0);
  Dm()->SetSetting(tl::mail::Keys::MailEmailAdres, edtEmailAdres->Text(), m, 0);
  Dm()->SetSetting(tl::mail::Keys::MailUitgaandeServer, edtServer->Text(), m, 0);
  Dm()->SetSetting(tl::mail::Keys::MailVerificatie, chkMailVerification->Checked() ? "1" : "0", m, 0);
  Dm()->SetSetting(tl::mail::Keys::MailAccountnaam, edtAccountnaam->Text(), m, 0);
  // The stored password stays unless a new one was typed; it is stored encrypted only.
  if (!edtWachtwoord->Text().empty())
    Dm()->SetSetting(tl::mail::Keys::MailWachtwoord, tl::mail::ProtectMailPassword(edtWachtwoord->Text()), m, 0);
  Dm()->SetSetting(tl::mail::Keys::MailPort, edtPoort->Text(), m, 0);
  Dm()->SetSetting(tl::mail::Keys::MailUseTLS, chkUseTLS->Checked() ? "1" : "0", m, 0);
  const int i = cbTLSVersion->ItemIndex();
  Dm()->SetSetting(tl::mail::Keys::MailTLSVersion, i == 0 ? "1" : i == 1 ? "1.1" : "1.2", m, 0);
  for (int k = 0; k < 3; ++k) {
    Dm()->SetSetting(kSubjectKeys[k], edtSubject[k]->Text(), m, 0);
    Dm()->SetSetting(kCCKeys[k], edtCC[k]->Text(), m, 0);
    Dm()->SetSetting(kBCCKeys[k], edtBCC[k]->Text(), m, 0);
  }
  StoreShownBodies();
  for (int k = 0; k < 3; ++k)
    if (FChanged[k]) {
      Dm()->WriteMemo(kPlainOrigins[k], FPlain[k]);
      Dm()->WriteMemo(kHtmlOrigins[k], FHtml[k]);
    }
}
