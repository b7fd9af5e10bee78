#include "ui/Frm_BaseInstellingen.h"

#include "core/objects/docUserMessaging.h"
#include "core/session/Dm_Instellingen.h"
#include "db/QVSession.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Registry.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmBaseInstellingen, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmBaseInstellingen, Frm_BaseInstellingen)
TL_PUBLISHED(TFrmBaseInstellingen) {
  P.Method<TNotifyEvent>("btnOkClick", &TFrmBaseInstellingen::btnOkClick);
  P.Method<TNotifyEvent>("btnCancelClick", &TFrmBaseInstellingen::btnCancelClick);
  P.Method<TNotifyEvent>("sbVerwijderGridlayoutsClick", &TFrmBaseInstellingen::sbVerwijderGridlayoutsClick);
}

namespace {
void Inform(const std::string &title, const std::string &text) {
  ShowUserMessage(GetUserMessaging(), TranslateText(title), text, 2, 0, awNone);
}
} // namespace

void TFrmBaseInstellingen::BindComponents() {
  Bind(pgcInstellingen, "pgcInstellingen");
  Bind(tabSysteem, "tabSysteem");
  Bind(tabGebruiker, "tabGebruiker");
  Bind(sbVerwijderGridlayouts, "sbVerwijderGridlayouts");
  Bind(chkSaveGrids, "chkSaveGrids");
  Bind(pnlBottom, "pnlBottom");
  Bind(btnOk, "btnOk");
  Bind(btnCancel, "btnCancel");
}

void TFrmBaseInstellingen::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  if (TQVSessionList *list = GetSessionList()) SetSession(list->CurrentSession());
  Settings = new TDmInstellingen(this);
}

void TFrmBaseInstellingen::FormDestroy(TObject *Sender) {
  TFrmQuorvanel::FormDestroy(Sender);
  delete Settings;
  Settings = nullptr;
}

int TFrmBaseInstellingen::UserCode() const { return Session() ? Session()->UserCode() : 0; }

void TFrmBaseInstellingen::FormShow(TObject *Sender) {
  TFrmQuorvanel::FormShow(Sender);
  pgcInstellingen->SetActivePage(pgcInstellingen->Pages(0));
  chkSaveGrids->SetChecked(Settings->GetSetting(SettingKeys::SaveGridLayouts, "F", ModuleNumber, UserCode()) == "T");
}

void TFrmBaseInstellingen::btnOkClick(TObject *) {
  if (!tabGebruiker->TabVisible()) return;
  try {
    Settings->SetSetting(SettingKeys::SaveGridLayouts, chkSaveGrids->Checked() ? "T" : "F", ModuleNumber, UserCode());
  } catch (const ESettingsException &e) {
    // Nothing was stored: the window stays so that the user sees it and may try again.
    SetModalResult(mrNone);
    Inform(Caption(), e.what());
    throw;
  }
}

void TFrmBaseInstellingen::btnCancelClick(TObject *) { Close(); }

void TFrmBaseInstellingen::sbVerwijderGridlayoutsClick(TObject *) {
  if (!OnDeleteGridLayouts) return;
  OnDeleteGridLayouts(this);
  chkSaveGrids->SetChecked(false);
  Inform(Caption(),
         TranslateText("De opgeslagen grid instellingen zijn verwijderd. Om ervoor te zorgen dat de instellingen niet "
                       "opnieuw worden opgeslagen wordt deze optie uitgezet en dient u alle dagboekschermente sluiten. "
                       "Nadat u de schermen opnieuw geopend heeft kunt u de optie om instellingen op te slaan weer "
                       "aanzetten."));
}

void TFrmBaseInstellingen::DeleteRegistryKey(const std::string &Key) {
  std::string failure;
  try {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.DeleteKey(Key)) failure = Key;
  } catch (const std::exception &e) {
    failure = e.what();
  }
  if (failure.empty()) return;
  Inform(Caption(), TranslateText("Er is een fout opgetreden bij het verwijderen van de register sleutel. Mogelijk heeft u "
                                  "hiervoor beperkte rechten. Voert u deze actie nogmaals uit met de rechten van een "
                                  "beheerder.") +
                        "\n\n" + failure);
}
