#pragma once
// The external users of the web portal and the app: their log-ins created, changed, blocked
// and generated, their user groups, and the log-in e-mails sent to one user or to the ticked
// users at once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Frm_QuorvanelHoofdModule.h"
#include "core/session/DM_ExternalUsers.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TStringGrid;
class TCheckListBox;

// "Gebruikersnaam en wachtwoord".
class TfrmUserPassword : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmUserPassword, TFrmQuorvanelOkCancel)
public:
  explicit TfrmUserPassword(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtGebruikersnaam = nullptr, *edtPassword = nullptr;
  TComboBox *cbTaal = nullptr;

  int Mode = 3; // 1 user name only, 2 password only, 3 both
  int ExcludedRowId = -1;
  std::string CountryCode;
  std::string Language = "nl";

  void SetMode(int mode);
  void SetCountryCode(const std::string &code);
  void SetLanguage(const std::string &language);
  void SetUserName(const std::string &name) { edtGebruikersnaam->SetText(name); }
  void SetPassword(const std::string &password) { edtPassword->SetText(password); }
  std::string UserName() const { return Trim(edtGebruikersnaam->Text()); }
  std::string Password() const { return edtPassword->Text(); }
  void FormCreate(TObject *Sender) override;

protected:
  void BindComponents() override;

private:
  void FormCloseQuery(TObject *Sender, bool &CanClose);
};

// "Externe Gebruikers - Verzend E-mail".
class TFrmExternalUserEmail : public TFrmQuorvanelOkCancel {
  TL_CLASS(TFrmExternalUserEmail, TFrmQuorvanelOkCancel)
public:
  explicit TFrmExternalUserEmail(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtAan = nullptr, *edtOnderwerp = nullptr;
  TMemo *memAanLijst = nullptr, *memCC = nullptr, *memBCC = nullptr, *memHtmlBody = nullptr, *memPlainBody = nullptr;
  TRadioButton *rbEmployeeNew = nullptr, *rbEmployeeExisting = nullptr;

  int MailKind = -1;
  bool Batch = false;
  bool CCEdited = false, BCCEdited = false, SubjectEdited = false;
  // Kind (1 new employee, 2 existing employee, other: contact person) -> plain and HTML text.
  std::function<void(int Kind, std::string &Plain, std::string &Html)> OnGetBodies;

  void SetBatch(bool batch);
  void ShowEmployeeChoice(int kind);
  void SetMailKind(int kind);
  void rbEmployeeNewClick(TObject *Sender);
  void rbEmployeeExistingClick(TObject *Sender);
  void memCCChange(TObject *Sender);
  void memBCCChange(TObject *Sender);
  void edtOnderwerpChange(TObject *Sender);
  void FormCreate(TObject *Sender) override;

protected:
  void BindComponents() override;

private:
  void FillBodies(int kind);
  void LoadHeaderFields(const char *subjectKey, const char *ccKey, const char *bccKey);
  std::unique_ptr<TDmExternalUserInstellingen> FSettings;
  bool FLoading = true;
};

// A mail whose text asks for the readable password cannot go to a user whose password is no
// longer known: it was stored only as a hash.
bool PasswordKnownFor(const TExternalUserRow &row, const std::string &plain, const std::string &html);

class TfrmExternalUser : public TfrmQuorvanelHoofdModule {
  TL_CLASS(TfrmExternalUser, TfrmQuorvanelHoofdModule)
public:
  explicit TfrmExternalUser(TComponent *AOwner);
  ~TfrmExternalUser() override;

  TStringGrid *grdUsers = nullptr;
  TCheckListBox *clbGroups = nullptr;
  TAction *actSetUserName = nullptr, *actSetPassword = nullptr, *actBlockUser = nullptr, *actUnBlockUser = nullptr,
          *actSendEmail = nullptr, *actSendBatchMail = nullptr, *actSelectAll = nullptr,
          *actRevertSelection = nullptr, *actGeneratePassword = nullptr;

  // The grid's columns.
  enum TColumn {
    colRelatietype, colVoornaam, colAchternaam, colGebruikersnaam, colWachtwoord, colGeblokkeerd, colRelatie,
    colRelatienaam, colEmail, colTaalcode, colRayon, colInviteSend, colSelectie, colCount
  };

  bool SharedLogin = false;
  bool BatchMail = false;
  TExternalUsers &Users() { return *FUsers; }
  TDmExternalUserInstellingen &Settings() { return *FSettings; }

  void FormCreate(TObject *Sender) override;
  void LoadList();
  // The focused person, nullptr when none.
  TExternalUserRow *Focused();
  void FocusRow(int index);
  // A user's change of the tick of a row; refused with a warning for a person without log-in.
  void ToggleSelection(int index);
  void GetMailBodies(int Kind, std::string &Plain, std::string &Html);
  bool CheckBatchSelection();
  void SendMail(bool batch);

  void actSetUserNameExecute(TObject *Sender);
  void actSetPasswordExecute(TObject *Sender);
  void actBlockUserExecute(TObject *Sender);
  void actUnBlockUserExecute(TObject *Sender);
  void actSendEmailExecute(TObject *Sender);
  void actSendBatchMailExecute(TObject *Sender);
  void actSelectAllExecute(TObject *Sender);
  void actRevertSelectionExecute(TObject *Sender);
  void actGeneratePasswordExecute(TObject *Sender);
  void mniShowEmployeesOutOfServiceClick(TObject *Sender);
  void Saverecord() override;

protected:
  void BindComponents() override;

private:
  void ShowRow(int index);
  void FocusChanged();
  void SaveGroupEdits();
  void UpdateActions();
  std::unique_ptr<TExternalUsers> FUsers;
  std::unique_ptr<TDmExternalUserInstellingen> FSettings;
  std::vector<TExternalUsers::TGroupRow> FGroups;
  int FGroupsKey = 0;
  bool FGroupEdits = false;
  bool FLoading = false;
  int FFocused = -1;
  std::pair<int, int> FLastClicked{-1, -1};
};
