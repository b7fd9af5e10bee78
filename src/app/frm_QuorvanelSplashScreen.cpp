#include "app/frm_QuorvanelSplashScreen.h"

#include "core/session/un_ApplicationSettings.h"
#include "db/MachineConfig.h"
#include "platform/rtl/SysUtils.h"

extern const char TL_FORM_frm_QuorvanelSplashScreen[];

TL_IMPLEMENT_FORM(TFrmQuorvanelSplashScreen, TForm)

namespace {
TFrmQuorvanelSplashScreen *splash = nullptr;
}

std::string SplashInformationText(int languageNumber) {
  switch (languageNumber) {
  case 3: return "Inizializzazione ...";
  case 5:
  case 9: return "Initialisation...";
  case 6:
  case 7:
  case 10: return "Inicializando...";
  default: return "Initializing...";
  }
}

std::string SplashCopyrightText(int languageNumber) {
  return languageNumber == 5 ? "\xC2\xA9 Quorvanel SAS. Tous droits r\xC3\xA9serv\xC3\xA9s."
                             : "\xC2\xA9 Quorvanel B.V. Alle rechten voorbehouden.";
}

TFrmQuorvanelSplashScreen::TFrmQuorvanelSplashScreen(TComponent *AOwner) : TForm(AOwner) {}

TFrmQuorvanelSplashScreen::~TFrmQuorvanelSplashScreen() {
  if (splash == this)
    splash = nullptr;
}

void TFrmQuorvanelSplashScreen::CreateComponents() {
  TForm::CreateComponents();
  BuildFormFromResource(this, TL_FORM_frm_QuorvanelSplashScreen, "frm_QuorvanelSplashScreen.form",
                        FHandlers.Binder());
  lblInformation = Find<TLabel>("lblInformation");
  lblBplName = Find<TLabel>("lblBplName");
  lblCopyright = Find<TLabel>("lblCopyright");
  const int language = StrToIntDef(MachineConfiguration().LanguageNumber, 0);
  lblBplName->SetCaption(GetApplicationSettings().VersionInfo.Version);
  lblCopyright->SetCaption(SplashCopyrightText(language));
  lblInformation->SetCaption(SplashInformationText(language));
}

void TFrmQuorvanelSplashScreen::WndProc(TMessage &message) {
  if (message.Msg == 0x83E8) {
    if (message.LParam)
      lblBplName->SetCaption(reinterpret_cast<const char *>(message.LParam));
    lblBplName->Repaint();
    return;
  }
  TForm::WndProc(message);
}

void ShowSplash() {
  if (!splash)
    splash = TForm::Create<TFrmQuorvanelSplashScreen>(Application);
  splash->Show();
}

void UpdateSplash() {
  if (splash)
    splash->Repaint();
}

void CloseSplash() {
  if (!splash)
    return;
  splash->Hide();
  splash->Free();
  splash = nullptr;
}

TFrmQuorvanelSplashScreen *Splash() { return splash; }
