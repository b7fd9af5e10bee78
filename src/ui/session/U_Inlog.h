#pragma once
// The log-on window: user name and password typed by the user, one counted attempt per OK,
// three at most. The log-on engine of the session does the checks; the window shows what it
// leaves. A password is never filled in for the user.

#include <functional>
#include <string>

#include "core/session/U_Inlog.h"
#include "ui/FormResource.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_Quorvanel.h"

class TFrmInlog : public TFrmQuorvanel {
  TL_CLASS(TFrmInlog, TFrmQuorvanel)
public:
  explicit TFrmInlog(TComponent *AOwner);

  TLabel *htmUsersCount = nullptr;
  TLabel *lblCompany = nullptr;
  TComboBox *cmbCompanyName = nullptr;
  TLabel *lblPassword = nullptr;
  TEdit *edtUsername = nullptr;
  TEdit *edtPassword = nullptr;
  TLabel *lblLogonFailed = nullptr;
  TLabel *lblMessage = nullptr;
  TButton *btnOk = nullptr;
  TAction *actOk = nullptr;
  TAction *actClose = nullptr;
  TTimer *Timer1 = nullptr;

  TLogonEngine &Engine() { return FEngine; }
  std::string Username() const { return FEngine.Username; }
  void SetUsername(const std::string &name);
  int UserCode() const { return FEngine.UserCode; }
  int Tries() const { return FEngine.Tries; }
  int Languagecode() const { return FEngine.Languagecode; }
  bool UsingSYSDBA() const { return FEngine.UsingSYSDBA; }
  bool FirstIDisWrong() const { return FEngine.FirstIDisWrong; }
  bool UseOrgUnits() const { return FEngine.UseOrgUnits; }
  void SetUseOrgUnits(bool v);
  // Empties both fields (a failed automatic attempt).
  void ClearFields();
  // Raised after a successful log-on; the main window builds the session and closes the window.
  std::function<void(TFrmInlog *)> OnLogon;
  // The automatic attempts after an administration was opened (see the engine).
  bool AutomaticLogon(const std::string &commandLineUser, bool autoLogonSwitch);
  // A notice of the version manager under the password field.
  void ShowNotice(const std::string &text);
  void PlaceOnScreen();

protected:
  void CreateComponents() override;

private:
  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void actOkExecute(TObject *Sender);
  void actCloseExecute(TObject *Sender);
  void edtUsernameChange(TObject *Sender);
  void edtUsernameExit(TObject *Sender);
  void Timer1Timer(TObject *Sender);
  void ShowFailure();
  TLogonEngine FEngine;
  std::string FLastCompanyUser;
  TFormHandlers FHandlers;
};
