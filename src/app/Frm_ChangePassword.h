#pragma once
// The user's own password change: the old password, the new one and its confirmation. The new
// password is stored as a hash only when the old one is right and the two new ones are equal.

#include <string>

#include "ui/FormResource.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TFrm_ChangePassword : public TForm {
  TL_CLASS(TFrm_ChangePassword, TForm)
public:
  explicit TFrm_ChangePassword(TComponent *AOwner);
  TEdit *EdtOld = nullptr;
  TEdit *EdtNew = nullptr;
  TEdit *EdtConfirm = nullptr;
  TButton *btnOk = nullptr;
  TButton *btnCancel = nullptr;
  // Empties the three fields (the window is kept between uses).
  void ClearFields();

protected:
  void CreateComponents() override;

private:
  TFormHandlers FHandlers;
};

// Changes the password of the user: empty when stored, else the message (already translated)
// that says why nothing was stored.
std::string ChangeOwnPassword(int userId, const std::string &oldPassword, const std::string &confirmation,
                              const std::string &newPassword);
