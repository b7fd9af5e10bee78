#pragma once
// "Externe gebruikers - Instellingen": the outgoing mail server of the log-in e-mails and the
// subject, CC, BCC and texts of the three kinds of log-in e-mail. The account password is
// never shown: the field stays empty, and what is typed there replaces the stored one.

#include <array>
#include <string>

#include "core/session/DM_ExternalUsers.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_BaseInstellingen.h"

class TFrmExternalUserInstellingen : public TFrmBaseInstellingen {
  TL_CLASS(TFrmExternalUserInstellingen, TFrmBaseInstellingen)
public:
  explicit TFrmExternalUserInstellingen(TComponent *AOwner) : TFrmBaseInstellingen(AOwner) {}

  TTabSheet *tabEmail = nullptr;
  TPanel *pnlEmail = nullptr;
  TEdit *edtNaam = nullptr, *edtEmailAdres = nullptr, *edtServer = nullptr, *edtAccountnaam = nullptr,
        *edtWachtwoord = nullptr, *edtPoort = nullptr;
  TLabel *lblAccountnaam = nullptr, *lblWachtwoord = nullptr, *lblTLSVersion = nullptr;
  TCheckBox *chkMailVerification = nullptr, *chkUseTLS = nullptr;
  TComboBox *cbTLSVersion = nullptr;
  TPageControl *PageControlEmail = nullptr;
  // Subject, CC and BCC per kind: contact person, new employee, existing employee.
  std::array<TEdit *, 3> edtSubject{}, edtCC{}, edtBCC{};
  TMemo *memPlainBody = nullptr, *memHtmlBody = nullptr;

  // The default plain text of a kind (0 contact person, 1 new employee, 2 existing employee).
  static std::string DefaultBody(int kind);

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void btnOkClick(TObject *Sender) override;
  void chkMailVerificationClick(TObject *Sender);
  void chkUseTLSClick(TObject *Sender);
  void PageControlEmailChanging(TObject *Sender, bool &AllowChange);
  void PageControlEmailChange(TObject *Sender);
  void memBodyChange(TObject *Sender);
  // An entry of the variables menu: its placeholder at the caret of the plain body.
  void mniVariableClick(TObject *Sender);

protected:
  void BindComponents() override;

private:
  // The mail settings and texts as shown, each only over what was read.
  void SaveMailSettings();
  TDmExternalUserInstellingen *Dm() const { return static_cast<TDmExternalUserInstellingen *>(Settings); }
  void StoreShownBodies();
  std::array<std::string, 3> FPlain, FHtml;
  std::array<bool, 3> FChanged{};
  int FShownKind = 0;
  bool FBodyEdited = false;
  bool FLoading = true;
};
