#include "app/frm_QuorvanelSplashScreen.h"

#include "core/session/un_ApplicationSettings.h"
#include "db/MachineConfig.h"
#include "platform/rtl/SysUtils.h"
#include "ui/DM_Images.h"

// The pictures of this library (resources/), built in by tl_picture_resources.
void tl_picture_resources_appcore();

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
  imgLogoName = Find<TImage>("imgLogoName");
  ImgTopRight = Find<TImage>("ImgTopRight");
  ImgMiddle = Find<TImage>("ImgMiddle");
  imgSlogan = Find<TImage>("imgSlogan");
  ImgLogo = Find<TImage>("ImgLogo");
  ImgTopRight->SetStretch(true);
  const int language = StrToIntDef(MachineConfiguration().LanguageNumber, 0);
  lblBplName->SetCaption(GetApplicationSettings().VersionInfo.Version);
  lblCopyright->SetCaption(SplashCopyrightText(language));
  LoadPictures();
  lblInformation->SetCaption(SplashInformationText(language));
}

void TFrmQuorvanelSplashScreen::LoadPictures() {
  ShowProductPictures(imgLogoName, imgSlogan, ImgLogo, ImgTopRight);
  TBitmap middle;
  LoadProgramPicture(middle, "SPLASHEURO");
  ImgMiddle->Picture()->SetGraphic(&middle);
}

// The name, slogan and maker's pictures each drawn on the colour of the panel they stand on and
// fitted to their image; the top-right one from the shared images.
void ShowProductPictures(TImage *logoName, TImage *slogan, TImage *logo, TImage *topRight) {
  const std::pair<const char *, TImage *> fitted[] = {{"QUORVANEL", logoName}, {"SLOGAN", slogan}, {"LOGO", logo}};
  TBitmap work;
  for (const auto &[name, image] : fitted) {
    LoadProgramPicture(work, name);
    const TColor back = image->Parent() ? image->Parent()->Color() : clBtnFace;
    image->Picture()->SetGraphic(ResizeBitmapOnColor(&work, image->Width(), image->Height(), back).get());
  }
  if (TDMImages *images = SharedImageModule())
    topRight->Picture()->SetGraphic(images->SeasonalTopRightPicture().get());
}

TDMImages *SharedImageModule() {
  if (!Application)
    return nullptr;
  for (int i = 0; i < Application->ComponentCount(); ++i)
    if (auto *images = dynamic_cast<TDMImages *>(Application->Components(i)))
      return images;
  return new TDMImages(Application);
}

void LoadProgramPicture(TBitmap &bitmap, const std::string &name) {
  tl_picture_resources_appcore();
  bitmap.LoadFromResourceName(name);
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
