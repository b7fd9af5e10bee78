#include "app/Frm_About.h"

#include "app/frm_QuorvanelSplashScreen.h"

#include "core/session/un_ApplicationSettings.h"
#include "platform/rtl/SysUtils.h"
#include "ui/un_Translate.h"

extern const char TL_FORM_Frm_About[];

TL_IMPLEMENT_FORM(TFrmAbout, TForm)

TFrmAbout::TFrmAbout(TComponent *AOwner) : TForm(AOwner) {}

void TFrmAbout::CreateComponents() {
  TForm::CreateComponents();
  FHandlers.Notify = {{"FormShow", [this](TObject *s) { FormShow(s); }},
                      {"Button1Click", [this](TObject *) { SetModalResult(mrOk); }}};
  BuildFormFromResource(this, TL_FORM_Frm_About, "Frm_About.form", FHandlers.Binder());
  lblModule = Find<TLabel>("lblModule");
  LblVersie = Find<TLabel>("LblVersie");
  lblModuleNaam = Find<TLabel>("lblModuleNaam");
  Button1 = Find<TButton>("Button1");
  imgLogoName = Find<TImage>("imgLogoName");
  ImgTopRight = Find<TImage>("ImgTopRight");
  imgSlogan = Find<TImage>("imgSlogan");
  ImgLogo = Find<TImage>("ImgLogo");
  ImgTopRight->SetStretch(true);
  for (const char *panel : {"pnlImage", "pnlInformation", "pnlFill", "pnlSlogan", "pnlButtons", "pnlLogo"})
    Find<TPanel>(panel)->SetBevelOuter(bvNone);
  ShowProductPictures(imgLogoName, imgSlogan, ImgLogo, ImgTopRight);
  SetCaption(TranslateText(Caption()));
  Find<TLabel>("lblInformation")->SetCaption(TranslateText("Informatie"));
  Find<TLabel>("Label1")->SetCaption(TranslateText(Find<TLabel>("Label1")->Caption()));
}

void TFrmAbout::FormShow(TObject *) {
  LblVersie->SetCaption(Format(TranslateText("Versie %s"), {GetApplicationSettings().VersionInfo.Version}));
}

void TFrmAbout::SetModule(const std::string &text) { lblModule->SetCaption(text); }
