#pragma once
// The user dialog: a user's log-on code, names, password, birthday, active flag, language,
// e-mail and dashboard link. The user administration fills it, shows it modally and reads it
// back; the maintenance account (user 1) can change only its password, language, e-mail and
// dashboard link.

#include <string>

#include "core/session/DM_WorkFlowDocumentRights.h"
#include "ui/Frm_Quorvanel.h"

class THtmlPanel;
class TLabel;
class TEdit;
class TDateEdit;
class TCheckBox;
class TComboBox;
class TButton;

class TFrmUsers : public TFrmQuorvanel {
  TL_CLASS(TFrmUsers, TFrmQuorvanel)
public:
  explicit TFrmUsers(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

  // The values edited. Password is what was typed: empty leaves the stored password as it is.
  TUserData User;
  bool EditMode = false;
  int OtherActiveUsers = 0;

  // The texts of the language list and the language number each stands for.
  static const std::vector<std::pair<const char *, int>> &Languages();

  THtmlPanel *pnlHeader = nullptr;
  TLabel *lblId = nullptr, *lblIdent = nullptr, *lblFirstName = nullptr, *lblLastName = nullptr,
         *lblDescription = nullptr, *lblPassword = nullptr, *lblBirthday = nullptr, *lblLanguage = nullptr,
         *lblEmail = nullptr, *lblDashboard = nullptr;
  TEdit *edtId = nullptr, *edtIdent = nullptr, *edtFirstName = nullptr, *edtLastName = nullptr,
        *edtDescription = nullptr, *edtPassword = nullptr, *edtEmail = nullptr, *edtDashboard = nullptr;
  TDateEdit *dteBirthday = nullptr;
  TCheckBox *chkActive = nullptr;
  TComboBox *cmbLanguage = nullptr;
  TButton *btnOk = nullptr, *btnCancel = nullptr;

  void FormShow(TObject *Sender) override;
  void btnOkClick(TObject *Sender);

protected:
  void BindComponents() override;
};
