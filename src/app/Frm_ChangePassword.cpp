#include "app/Frm_ChangePassword.h"

#include "core/session/DM_Security.h"
#include "core/session/DM_WorkFlowDocumentRights.h"
#include "core/session/SessionUtils.h"
#include "db/DBUtils.h"
#include "platform/rtl/DateUtils.h"
#include "ui/un_Translate.h"

extern const char TL_FORM_Frm_ChangePassword[];

TL_IMPLEMENT_FORM(TFrm_ChangePassword, TForm)

TFrm_ChangePassword::TFrm_ChangePassword(TComponent *AOwner) : TForm(AOwner) {}

void TFrm_ChangePassword::CreateComponents() {
  TForm::CreateComponents();
  BuildFormFromResource(this, TL_FORM_Frm_ChangePassword, "Frm_ChangePassword.form", FHandlers.Binder());
  EdtOld = Find<TEdit>("EdtOld");
  EdtNew = Find<TEdit>("EdtNew");
  EdtConfirm = Find<TEdit>("EdtConfirm");
  btnOk = Find<TButton>("btnOk");
  btnCancel = Find<TButton>("btnCancel");
  SetCaption(TranslateText(Caption()));
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto *l = dynamic_cast<TLabel *>(Components(i)))
      l->SetCaption(TranslateText(l->Caption()));
    else if (auto *b = dynamic_cast<TButton *>(Components(i)))
      b->SetCaption(TranslateText(b->Caption()));
  }
}

void TFrm_ChangePassword::ClearFields() {
  EdtOld->SetText("");
  EdtNew->SetText("");
  EdtConfirm->SetText("");
}

std::string ChangeOwnPassword(int userId, const std::string &oldPassword, const std::string &confirmation,
                              const std::string &newPassword) {
  const Variant stored = SelectSingleValue("select US_PASSWORD from TBL_USERS where US_ID = :ID", {{"ID", userId}});
  if (stored.IsNullOrEmpty() || !tl::session::PasswordMatches(stored.AsString(), oldPassword))
    return TranslateText("Het oude wachtwoord is niet juist; het wachtwoord is niet gewijzigd.");
  if (newPassword != confirmation)
    return TranslateText("Het nieuwe wachtwoord en de bevestiging zijn niet gelijk; het wachtwoord is niet gewijzigd.");
  if (newPassword.empty())
    return TranslateText("U moet een wachtwoord invullen.");
  TDMWorkFlowDocumentRights dm;
  dm.LoadSettings();
  if (dm.RefuseReusedPasswords && dm.PasswordUsedBefore(userId, 1, newPassword))
    return TranslateText(
        "Het wachtwoord is al eens eerder gebruikt, wijziging(en) zijn niet opgeslagen. Kies een ander wachtwoord.");
  const std::string hash = tl::session::HashPassword(newPassword);
  tl::session::TTransactionScope tr(DefaultDatabaseName);
  tl::db::ExecWith(DefaultDatabaseName,
                   "update TBL_USERS set US_PASSWORD = :PW, US_PWD_DATE_LAST_CHANGED = :CHANGED where US_ID = :ID",
                   {{"PW", hash}, {"CHANGED", Variant::FromDate(Date())}, {"ID", userId}});
  dm.AddPasswordHistory(userId, hash);
  tr.Commit();
  return {};
}
