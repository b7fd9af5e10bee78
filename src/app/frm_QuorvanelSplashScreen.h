#pragma once
// The splash window of the start: the product, the version and what the start is doing.

#include <string>

#include "ui/FormResource.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TFrmQuorvanelSplashScreen : public TForm {
  TL_CLASS(TFrmQuorvanelSplashScreen, TForm)
public:
  explicit TFrmQuorvanelSplashScreen(TComponent *AOwner);
  ~TFrmQuorvanelSplashScreen() override;
  TLabel *lblInformation = nullptr;
  TLabel *lblBplName = nullptr;
  TLabel *lblCopyright = nullptr;
  TImage *imgLogoName = nullptr;
  TImage *ImgTopRight = nullptr;
  TImage *ImgMiddle = nullptr;
  TImage *imgSlogan = nullptr;
  TImage *ImgLogo = nullptr;
  // Message 0x83E8: lParam points to the text lblBplName shows.
  void WndProc(TMessage &message) override;

protected:
  void CreateComponents() override;

private:
  void LoadPictures();
  TFormHandlers FHandlers;
};

// The information text of the splash for the machine's language number.
std::string SplashInformationText(int languageNumber);
// The copyright line for the language number.
std::string SplashCopyrightText(int languageNumber);

// The shared image data module of the program, made by the splash (owner: the application) and
// found there by later windows.
class TDMImages;
TDMImages *SharedImageModule();

// Loads a picture built into the program (the splash's and the main window's: "QUORVANEL",
// "SLOGAN", "LOGO", "SPLASHEURO", "MAINFORMLOGO") into the bitmap.
void LoadProgramPicture(TBitmap &bitmap, const std::string &name);
// The product's name, slogan and maker's logo fitted onto their panels, and the top-right
// picture of the shared images (the splash and the information window show them).
void ShowProductPictures(TImage *logoName, TImage *slogan, TImage *logo, TImage *topRight);

void ShowSplash();
void UpdateSplash();
void CloseSplash();
TFrmQuorvanelSplashScreen *Splash();
