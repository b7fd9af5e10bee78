#include "ui/orgunits/Frm_ExternalUser.h"

#include "core/mail/MailService.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/QVSession.h"
#include "platform/grid/Grids.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "ui/orgunits/Frm_ExternalUserInstellingen.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TfrmUserPassword, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TfrmUserPassword, frm_UserPassword)
TL_IMPLEMENT_FORM(TFrmExternalUserEmail, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TFrmExternalUserEmail, Frm_ExternalUserEmail)
TL_IMPLEMENT_FORM(TfrmExternalUser, TfrmQuorvanelHoofdModule)
TL_FORM_RESOURCE(TfrmExternalUser, Frm_ExternalUser)

TL_PUBLISHED(TFrmExternalUserEmail) {
  P.Method<TNotifyEvent>("rbEmployeeNewClick", &TFrmExternalUserEmail::rbEmployeeNewClick);
  P.Method<TNotifyEvent>("rbEmployeeExistingClick", &TFrmExternalUserEmail::rbEmployeeExistingClick);
  P.Method<TNotifyEvent>("memCCChange", &TFrmExternalUserEmail::memCCChange);
  P.Method<TNotifyEvent>("memBCCChange", &TFrmExternalUserEmail::memBCCChange);
  P.Method<TNotifyEvent>("edtOnderwerpChange", &TFrmExternalUserEmail::edtOnderwerpChange);
}

TL_PUBLISHED(TfrmExternalUser) {
  P.Method<TNotifyEvent>("actSetUserNameExecute", &TfrmExternalUser::actSetUserNameExecute);
  P.Method<TNotifyEvent>("actSetPasswordExecute", &TfrmExternalUser::actSetPasswordExecute);
  P.Method<TNotifyEvent>("actBlockUserExecute", &TfrmExternalUser::actBlockUserExecute);
  P.Method<TNotifyEvent>("actUnBlockUserExecute", &TfrmExternalUser::actUnBlockUserExecute);
  P.Method<TNotifyEvent>("actSendEmailExecute", &TfrmExternalUser::actSendEmailExecute);
  P.Method<TNotifyEvent>("actSendBatchMailExecute", &TfrmExternalUser::actSendBatchMailExecute);
  P.Method<TNotifyEvent>("actSelectAllExecute", &TfrmExternalUser::actSelectAllExecute);
  P.Method<TNotifyEvent>("actRevertSelectionExecute", &TfrmExternalUser::actRevertSelectionExecute);
  P.Method<TNotifyEvent>("actGeneratePasswordExecute", &TfrmExternalUser::actGeneratePasswordExecute);
  P.Method<TNotifyEvent>("mniShowEmployeesOutOfServiceClick", &TfrmExternalUser::mniShowEmployeesOutOfServiceClick);
}

namespace {

const char *const kTitle = "Externe Gebruikers";

void Inform(const std::string &text) {
  ShowUserMessage(GetUserMessaging(), TranslateText(kTitle), text, 2, 0, awNone);
}
void Warn(const std::string &text) { ShowUserMessage(GetUserMessaging(), TranslateText(kTitle), text, 0, 0, awNone); }
bool AskYes(const std::string &text) {
  return ShowUserMessage(GetUserMessaging(), TranslateText(kTitle), text, 3, AnswerBit(awYes) | AnswerBit(awNo),
                         awYes) == awYes;
}

std::string SendFailure(const std::string &error) {
  return TranslateUserMessage("Er is een fout opgetreden bij het verzenden van de email:") + "\n\n" + error + "\n\n";
}

} // namespace

bool PasswordKnownFor(const TExternalUserRow &row, const std::string &plain, const std::string &html) {
  return !row.Password.empty() || (!MailAsksForPassword(plain, false) && !MailAsksForPassword(html, true));
}

// ---------------------------------------------------------------- user name and password

void TfrmUserPassword::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtGebruikersnaam, "edtGebruikersnaam");
  Bind(edtPassword, "edtPassword");
  Bind(cbTaal, "cbTaal");
  edtPassword->SetPasswordChar('*');
  OnCloseQuery = [this](TObject *s, bool &c) { FormCloseQuery(s, c); };
}

void TfrmUserPassword::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Gebruikersnaam en wachtwoord"), "");
  cbTaal->SetItemIndex(2);
  SetMode(3);
}

void TfrmUserPassword::SetMode(int mode) {
  Mode = mode;
  edtGebruikersnaam->SetEnabled(mode == 1 || mode == 3);
  edtPassword->SetEnabled(mode == 2 || mode == 3);
}

void TfrmUserPassword::SetCountryCode(const std::string &code) {
  CountryCode = code;
  if (UpperCase(code) == "FR")
    cbTaal->SetItemIndex(1);
}

void TfrmUserPassword::SetLanguage(const std::string &language) {
  const std::string l = LowerCase(language);
  if (l == "en")
    cbTaal->SetItemIndex(0);
  else if (l == "fr")
    cbTaal->SetItemIndex(1);
  else if (l == "nl")
    cbTaal->SetItemIndex(2);
}

void TfrmUserPassword::FormCloseQuery(TObject *, bool &CanClose) {
  if (ModalResult() != mrOk)
    return;
  if (UserName().empty()) {
    Warn(TranslateUserMessage("U moet een gebruikersnaam invoeren."));
    CanClose = false;
    return;
  }
  if (Password().empty()) {
    Warn(TranslateUserMessage("U moet een wachtwoord invoeren."));
    CanClose = false;
    return;
  }
  if ((Mode == 1 || Mode == 3) && TExternalUsers::UserNameTaken(UserName(), ExcludedRowId)) {
    Warn(TranslateUserMessage("De ingevoerde gebruikersnaam is al in gebruik."));
    CanClose = false;
    return;
  }
  static const char *const languages[] = {"en", "fr", "nl"};
  const int i = cbTaal->ItemIndex();
  Language = i >= 0 && i < 3 ? languages[i] : "nl";
}

// ---------------------------------------------------------------- the e-mail window

void TFrmExternalUserEmail::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(edtAan, "edtAan");
  Bind(edtOnderwerp, "edtOnderwerp");
  Bind(memAanLijst, "memAanLijst");
  Bind(memCC, "memCC");
  Bind(memBCC, "memBCC");
  Bind(memHtmlBody, "memHtmlBody");
  Bind(memPlainBody, "memPlainBody");
  Bind(rbEmployeeNew, "rbEmployeeNew");
  Bind(rbEmployeeExisting, "rbEmployeeExisting");
}

void TFrmExternalUserEmail::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Externe Gebruikers - Verzend E-mail"), "");
  FSettings = std::make_unique<TDmExternalUserInstellingen>();
  FLoading = false;
}

void TFrmExternalUserEmail::memCCChange(TObject *) {
  if (!FLoading)
    CCEdited = true;
}
void TFrmExternalUserEmail::memBCCChange(TObject *) {
  if (!FLoading)
    BCCEdited = true;
}
void TFrmExternalUserEmail::edtOnderwerpChange(TObject *) {
  if (!FLoading)
    SubjectEdited = true;
}

void TFrmExternalUserEmail::SetBatch(bool batch) {
  Batch = batch;
  edtAan->SetVisible(!batch);
  memAanLijst->SetVisible(batch);
}

void TFrmExternalUserEmail::ShowEmployeeChoice(int kind) {
  rbEmployeeNew->SetVisible(kind == 13);
  rbEmployeeExisting->SetVisible(kind == 13);
}

void TFrmExternalUserEmail::FillBodies(int kind) {
  if (!OnGetBodies)
    return;
  std::string plain, html;
  OnGetBodies(kind, plain, html);
  const bool was = FLoading;
  FLoading = true;
  memPlainBody->SetText(plain);
  memHtmlBody->SetText(html);
  FLoading = was;
}

void TFrmExternalUserEmail::LoadHeaderFields(const char *subjectKey, const char *ccKey, const char *bccKey) {
  const bool was = FLoading;
  FLoading = true;
  if (!BCCEdited)
    memBCC->SetText(FSettings->GetSetting(bccKey, memBCC->Text(), ExternalUserMailModule, 0));
  if (!CCEdited)
    memCC->SetText(FSettings->GetSetting(ccKey, memCC->Text(), ExternalUserMailModule, 0));
  if (!SubjectEdited)
    edtOnderwerp->SetText(FSettings->GetSetting(subjectKey, edtOnderwerp->Text(), ExternalUserMailModule, 0));
  FLoading = was;
}

void TFrmExternalUserEmail::SetMailKind(int kind) {
  MailKind = kind;
  if (kind == 1) {
    rbEmployeeNew->SetChecked(true);
    rbEmployeeNewClick(rbEmployeeNew);
  } else if (kind == 2) {
    rbEmployeeExisting->SetChecked(true);
    rbEmployeeExistingClick(rbEmployeeExisting);
  } else {
    FillBodies(-1);
  }
}

void TFrmExternalUserEmail::rbEmployeeNewClick(TObject *) {
  MailKind = 1;
  FillBodies(1);
  LoadHeaderFields(ExternalUserKeys::MailEmployeeSubject, ExternalUserKeys::MailEmployeeCC,
                   ExternalUserKeys::MailEmployeeBCC);
}

void TFrmExternalUserEmail::rbEmployeeExistingClick(TObject *) {
  MailKind = 2;
  FillBodies(2);
  LoadHeaderFields(ExternalUserKeys::MailEmployeeSubjectExisting, ExternalUserKeys::MailEmployeeCCExisting,
                   ExternalUserKeys::MailEmployeeBCCExisting);
}

// ---------------------------------------------------------------- the external users

TfrmExternalUser::TfrmExternalUser(TComponent *AOwner) : TfrmQuorvanelHoofdModule(AOwner) {}
TfrmExternalUser::~TfrmExternalUser() = default;

void TfrmExternalUser::BindComponents() {
  TfrmQuorvanelHoofdModule::BindComponents();
  Bind(actSetUserName, "actSetUserName");
  Bind(actSetPassword, "actSetPassword");
  Bind(actBlockUser, "actBlockUser");
  Bind(actUnBlockUser, "actUnBlockUser");
  Bind(actSendEmail, "actSendEmail");
  Bind(actSendBatchMail, "actSendBatchMail");
  Bind(actSelectAll, "actSelectAll");
  Bind(actRevertSelection, "actRevertSelection");
  Bind(actGeneratePassword, "actGeneratePassword");

  grdUsers = new TStringGrid(this);
  grdUsers->SetName("grdUsers");
  grdUsers->SetParent(this);
  grdUsers->SetAlign(alClient);
  grdUsers->SetColCount(colCount);
  grdUsers->SetFixedRows(1);
  grdUsers->SetFixedCols(0);
  grdUsers->SetOptions(grdUsers->Options() | goRowSelect);
  grdUsers->SetPopupMenu(Find<TPopupMenu>("pmUsers"));
  const char *captions[colCount] = {"Relatietype", "Voornaam",   "Achternaam", "Gebruikersnaam", "Versleuteld wachtwoord",
                                    "Geblokkeerd", "Relatie",    "Relatienaam", "Email",        "Taalcode",
                                    "Rayon",       "Invite send", "Selectie"};
  for (int c = 0; c < colCount; ++c)
    grdUsers->SetCells(c, 0, TranslateText(captions[c]));
  grdUsers->OnSelectCell = [this](TObject *, int col, int row, bool &) {
    if (std::make_pair(row, col) != FLastClicked)
      FLastClicked = {-1, -1};
    if (!FLoading && row - 1 != FFocused) {
      FFocused = row - 1;
      FocusChanged();
    }
  };
  // The grid tells a click as a move of its current cell, which may come in more than one
  // step; the tick changes once per cell clicked.
  grdUsers->OnClick = [this](TObject *) {
    const std::pair<int, int> cell{grdUsers->Row(), grdUsers->Col()};
    if (cell == FLastClicked)
      return;
    FLastClicked = cell;
    if (cell.second == colSelectie)
      ToggleSelection(cell.first - 1);
  };

  clbGroups = new TCheckListBox(this);
  clbGroups->SetName("clbGroups");
  clbGroups->SetParent(this);
  clbGroups->SetAlign(alRight);
  clbGroups->SetWidth(220);
  clbGroups->OnClickCheck = [this](TObject *) {
    if (FLoading)
      return;
    for (size_t i = 0; i < FGroups.size() && i < static_cast<size_t>(clbGroups->Items()->Count()); ++i) {
      const std::string now = clbGroups->Checked(static_cast<int>(i)) ? "T" : "F";
      if (now != FGroups[i].checked) {
        FGroups[i].checked = now;
        FGroups[i].Edited = true;
        FGroupEdits = true;
      }
    }
  };

  if (auto *settings = Find<TAction>("actInstellingen"))
    settings->OnExecute = [this](TObject *) {
      auto *w = TForm::Create<TFrmExternalUserInstellingen>(this);
      if (Screen->Width() > 1279)
        w->SetWidth(1260);
      w->ShowModal();
      w->Free();
    };
  if (auto *outOfService = Find<TMenuItem>("mniShowEmployeesOutOfService"))
    outOfService->SetAutoCheck(true);
  if (auto *extra = Find<TMenuItem>("mniExtra")) {
    auto *item = new TMenuItem(this);
    item->SetName("mniGeneratePassword");
    item->SetAction(actGeneratePassword);
    extra->Add(item);
  }
}

void TfrmExternalUser::FormCreate(TObject *Sender) {
  TfrmQuorvanelHoofdModule::FormCreate(Sender);
  ModuleName = TranslateText(kTitle);
  FSettings = std::make_unique<TDmExternalUserInstellingen>();
  SharedLogin = Session() && Session()->HasActivity(1056);
  FUsers = std::make_unique<TExternalUsers>(SharedLogin);
  LoadList();
}

void TfrmExternalUser::LoadList() {
  FLoading = true;
  FUsers->Load();
  auto &rows = FUsers->Rows();
  grdUsers->SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
  for (size_t i = 0; i < rows.size(); ++i)
    ShowRow(static_cast<int>(i));
  FLoading = false;
  FFocused = -1;
  if (!rows.empty())
    FocusRow(0);
}

void TfrmExternalUser::ShowRow(int index) {
  const TExternalUserRow &r = FUsers->Rows()[index];
  grdUsers->SetRows(index + 1,
                    {r.RelationType, r.FirstName, r.LastName, r.UserName, r.pass_word,
                     r.ru_blocked == "T" ? "X" : "", r.Parentnbr ? std::to_string(r.Parentnbr) : "", r.Parentname,
                     r.Email, r.RU_LOCALE, r.region, r.InviteSend != 0 ? FormatDateTime("dd-mm-yyyy hh:nn", r.InviteSend) : "",
                     r.checked == "T" ? "X" : ""});
}

TExternalUserRow *TfrmExternalUser::Focused() {
  auto &rows = FUsers->Rows();
  return FFocused >= 0 && FFocused < static_cast<int>(rows.size()) ? &rows[FFocused] : nullptr;
}

void TfrmExternalUser::FocusRow(int index) { grdUsers->SetRow(index + 1); }

void TfrmExternalUser::SaveGroupEdits() {
  if (FGroupEdits && FGroupsKey != 0)
    TExternalUsers::SaveGroups(FGroupsKey, FGroups);
}

void TfrmExternalUser::FocusChanged() {
  SaveGroupEdits();
  FGroups.clear();
  FGroupsKey = 0;
  FLoading = true;
  clbGroups->Items()->Clear();
  if (TExternalUserRow *r = Focused(); r && FUsers->KeyOf(*r) != 0) {
    FGroupsKey = FUsers->KeyOf(*r);
    FGroups = TExternalUsers::LoadGroups(FGroupsKey);
    for (size_t i = 0; i < FGroups.size(); ++i) {
      clbGroups->Items()->Add(FGroups[i].gr_name);
      clbGroups->SetChecked(static_cast<int>(i), FGroups[i].checked == "T");
    }
  }
  FLoading = false;
  UpdateActions();
}

void TfrmExternalUser::UpdateActions() {
  TExternalUserRow *r = Focused();
  actBlockUser->SetEnabled(r && r->ru_blocked == "F");
  actUnBlockUser->SetEnabled(r && r->ru_blocked == "T");
  actSendEmail->SetEnabled(r && r->HasLogin());
}

void TfrmExternalUser::ToggleSelection(int index) {
  auto &rows = FUsers->Rows();
  if (index < 0 || index >= static_cast<int>(rows.size()))
    return;
  TExternalUserRow &r = rows[index];
  if (r.UserName.empty()) {
    Warn(TranslateUserMessage("Er is geen gebruikernaam ingevoerd."));
    return;
  }
  if (r.pass_word.empty()) {
    Warn(TranslateUserMessage("Er is geen wachtwoord ingevoerd."));
    return;
  }
  r.checked = r.checked == "T" ? "F" : "T";
  ShowRow(index);
}

void TfrmExternalUser::actSelectAllExecute(TObject *) {
  for (size_t i = 0; i < FUsers->Rows().size(); ++i) {
    FUsers->Rows()[i].checked = "T";
    ShowRow(static_cast<int>(i));
  }
}

void TfrmExternalUser::actRevertSelectionExecute(TObject *) {
  for (size_t i = 0; i < FUsers->Rows().size(); ++i) {
    auto &r = FUsers->Rows()[i];
    r.checked = r.checked == "F" ? "T" : "F";
    ShowRow(static_cast<int>(i));
  }
}

void TfrmExternalUser::Saverecord() {
  TfrmQuorvanelHoofdModule::Saverecord();
  for (size_t i = 0; i < FUsers->Rows().size(); ++i) {
    FUsers->Rows()[i].checked = "F";
    ShowRow(static_cast<int>(i));
  }
}

void TfrmExternalUser::actBlockUserExecute(TObject *) {
  if (TExternalUserRow *r = Focused(); r && r->ru_blocked == "F") {
    FUsers->SetBlocked(*r, true);
    ShowRow(FFocused);
    UpdateActions();
  }
}

void TfrmExternalUser::actUnBlockUserExecute(TObject *) {
  if (TExternalUserRow *r = Focused(); r && r->ru_blocked == "T") {
    FUsers->SetBlocked(*r, false);
    ShowRow(FFocused);
    UpdateActions();
  }
}

void TfrmExternalUser::actSetUserNameExecute(TObject *) {
  TExternalUserRow *r = Focused();
  if (!r)
    return;
  auto *dlg = TForm::Create<TfrmUserPassword>(this);
  dlg->SetMode(r->pass_word.empty() ? 3 : 1);
  if (!r->RU_LOCALE.empty())
    dlg->SetLanguage(r->RU_LOCALE);
  dlg->SetUserName(r->UserName);
  // The stored password is a hash: the dialog shows the one typed in this session, if any.
  dlg->SetPassword(r->Password);
  if (r->ru_id != 0)
    dlg->ExcludedRowId = r->ru_id;
  if (dlg->ShowModal() == mrOk) {
    if (dlg->Mode == 3)
      FUsers->SetUserNameAndPassword(*r, dlg->UserName(), dlg->Password(), dlg->Language);
    else
      FUsers->SetUserName(*r, dlg->UserName(), dlg->Language);
    for (size_t i = 0; i < FUsers->Rows().size(); ++i)
      ShowRow(static_cast<int>(i));
    UpdateActions();
  }
  dlg->Free();
}

void TfrmExternalUser::actSetPasswordExecute(TObject *) {
  TExternalUserRow *r = Focused();
  if (!r)
    return;
  auto *dlg = TForm::Create<TfrmUserPassword>(this);
  dlg->SetMode(r->UserName.empty() ? 3 : 2);
  if (!r->RU_LOCALE.empty())
    dlg->SetLanguage(r->RU_LOCALE);
  dlg->SetUserName(r->UserName);
  if (r->ru_id != 0)
    dlg->ExcludedRowId = r->ru_id;
  if (dlg->ShowModal() == mrOk) {
    if (!FUsers->SetPassword(*r, dlg->Password(), dlg->Language, dlg->Mode == 3 ? dlg->UserName() : ""))
      ShowMessage(TranslateUserMessage("Het wachtwoord is reeds eerder gebruikt voor deze gebruiker."));
    for (size_t i = 0; i < FUsers->Rows().size(); ++i)
      ShowRow(static_cast<int>(i));
    UpdateActions();
  }
  dlg->Free();
}

void TfrmExternalUser::actGeneratePasswordExecute(TObject *) {
  FLoading = true;
  FUsers->GeneratePasswords();
  auto &rows = FUsers->Rows();
  grdUsers->SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
  for (size_t i = 0; i < rows.size(); ++i)
    ShowRow(static_cast<int>(i));
  FLoading = false;
  FFocused = -1;
  if (!rows.empty())
    FocusRow(0);
}

void TfrmExternalUser::mniShowEmployeesOutOfServiceClick(TObject *Sender) {
  auto *item = dynamic_cast<TMenuItem *>(Sender);
  FUsers->ShowEmployeesOutOfService = item && item->Checked();
  LoadList();
}

void TfrmExternalUser::GetMailBodies(int Kind, std::string &Plain, std::string &Html) {
  if (Kind == 1) {
    Plain = FSettings->MailEmployeeNewPlain();
    Html = FSettings->MailEmployeeNewHtml();
  } else if (Kind == 2) {
    Plain = FSettings->MailEmployeeExistingPlain();
    Html = FSettings->MailEmployeeExistingHtml();
  } else {
    Plain = FSettings->MailContactPlain();
    Html = FSettings->MailContactHtml();
  }
  if (!BatchMail) {
    if (TExternalUserRow *r = Focused()) {
      Plain = MergeExternalUser(Plain, *r, false);
      Html = MergeExternalUser(Html, *r, true);
    }
  }
}

bool TfrmExternalUser::CheckBatchSelection() {
  int ticked = 0;
  bool employees = false, others = false;
  for (const auto &r : FUsers->Rows())
    if (r.checked == "T") {
      ++ticked;
      (r.IsEmployee ? employees : others) = true;
    }
  if (ticked == 0) {
    Inform(TranslateUserMessage("Voor het versturen van batchmail moet er minimaal 1 vinkje in de selectie kolom staan."));
    return false;
  }
  if (employees && others) {
    Inform(TranslateUserMessage("Het is niet mogelijk om een batch mail te versturen voor verschillende relatietypes."));
    return false;
  }
  return true;
}

void TfrmExternalUser::actSendEmailExecute(TObject *) { SendMail(false); }

void TfrmExternalUser::actSendBatchMailExecute(TObject *) {
  if (CheckBatchSelection())
    SendMail(true);
}

void TfrmExternalUser::SendMail(bool batch) {
  BatchMail = batch;
  TExternalUserRow *focused = Focused();
  if (!batch && (!focused || Trim(focused->Email).empty())) {
    Inform(TranslateUserMessage("Deze gebruiker heeft geen emailadres."));
    return;
  }
  auto *w = TForm::Create<TFrmExternalUserEmail>(this);
  w->SetBatch(batch);
  w->OnGetBodies = [this](int kind, std::string &plain, std::string &html) { GetMailBodies(kind, plain, html); };
  std::vector<std::pair<std::string, std::string>> recipients; // user name, address
  bool employee = false;
  if (batch) {
    for (const auto &r : FUsers->Rows())
      if (r.checked == "T") {
        employee = r.IsEmployee;
        if (!Trim(r.Email).empty() && !r.UserName.empty())
          recipients.emplace_back(r.UserName, Trim(r.Email));
      }
    if (recipients.empty()) {
      w->Free();
      return;
    }
    std::string lines;
    for (const auto &[name, address] : recipients)
      lines += name + "=" + address + "\n";
    w->memAanLijst->SetText(lines);
  } else {
    employee = focused->IsEmployee;
  }
  if (employee) {
    w->ShowEmployeeChoice(13);
    if (!batch)
      w->edtAan->SetText(Trim(focused->Email));
    w->SetMailKind(batch ? 2 : 1);
  } else {
    w->ShowEmployeeChoice(-1);
    w->SetMailKind(-1);
    if (!batch)
      w->edtAan->SetText(Trim(focused->Email));
    w->memBCC->SetText(FSettings->GetSetting(ExternalUserKeys::MailContactBCC, "", ExternalUserMailModule, 0));
    w->memCC->SetText(FSettings->GetSetting(ExternalUserKeys::MailContactCC, "", ExternalUserMailModule, 0));
    w->edtOnderwerp->SetText(FSettings->GetSetting(ExternalUserKeys::MailContactSubject,
                                                   TranslateText("Inloggevens webportaal"), ExternalUserMailModule, 0));
    w->CCEdited = w->BCCEdited = w->SubjectEdited = false;
  }
  if (w->ShowModal() != mrOk) {
    w->Free();
    return;
  }
  const std::string plain = w->memPlainBody->Text();
  std::string html = w->memHtmlBody->Text();
  const std::vector<std::string> inlineFiles = tl::mail::EmbedLocalImages(html);
  const std::string subject = w->edtOnderwerp->Text(), cc = w->memCC->Text(), bcc = w->memBCC->Text();
  const std::string to = w->edtAan->Text();
  w->Free();

  auto send = [&](const std::string &address, const std::string &p, const std::string &h, std::string &error) {
    tl::mail::TMailRequest request;
    request.Subject = subject;
    request.PlainBody = p;
    request.HtmlBody = h;
    request.InlineFiles = inlineFiles;
    request.To = address;
    request.Cc = cc;
    request.Bcc = bcc;
    int code = 0;
    tl::mail::SendHtmlMail(request, ExternalUserMailModule, error, code);
    return code == 0;
  };

  if (!batch) {
    if (!PasswordKnownFor(*focused, plain, html)) {
      Inform(TranslateUserMessage(
          "Het wachtwoord van deze gebruiker is niet meer bekend. Geef eerst een nieuw wachtwoord op."));
      return;
    }
    std::string error;
    if (!send(to, plain, html, error)) {
      Inform(SendFailure(error));
      return;
    }
    FUsers->MarkInviteSent(*focused, to, cc, *FSettings);
    ShowRow(FFocused);
    return;
  }

  std::string unknownPasswords;
  const std::string namePlaceholder = TranslateText("<%username>");
  for (const auto &[name, address] : recipients) {
    std::string p = StringReplace(plain, namePlaceholder, name);
    std::string h = StringReplace(html, namePlaceholder, name);
    int index = -1;
    for (size_t i = 0; i < FUsers->Rows().size(); ++i)
      if (FUsers->Rows()[i].UserName == name) {
        index = static_cast<int>(i);
        break;
      }
    if (index < 0)
      continue;
    TExternalUserRow &row = FUsers->Rows()[index];
    if (!PasswordKnownFor(row, p, h)) {
      unknownPasswords += "\n" + name;
      continue;
    }
    p = MergeExternalUser(p, row, false);
    h = MergeExternalUser(h, row, true);
    std::string error;
    if (!send(address, p, h, error)) {
      if (!AskYes(SendFailure(error) + TranslateUserMessage("Wilt u doorgaan?")))
        break;
      continue;
    }
    FUsers->MarkInviteSent(row, address, cc, *FSettings);
    ShowRow(index);
  }
  if (!unknownPasswords.empty())
    Inform(TranslateUserMessage("Aan de volgende gebruikers is geen e-mail verzonden omdat hun wachtwoord niet meer "
                                "bekend is:") +
           unknownPasswords);
}
