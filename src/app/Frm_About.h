#pragma once
// The information window: the product, the program version, the module it was opened from and
// the legal notice.

#include <string>

#include "ui/FormResource.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TFrmAbout : public TForm {
  TL_CLASS(TFrmAbout, TForm)
public:
  explicit TFrmAbout(TComponent *AOwner);
  TLabel *lblModule = nullptr;
  TLabel *LblVersie = nullptr;
  TLabel *lblModuleNaam = nullptr;
  TButton *Button1 = nullptr;
  TImage *imgLogoName = nullptr;
  TImage *ImgTopRight = nullptr;
  TImage *imgSlogan = nullptr;
  TImage *ImgLogo = nullptr;
  void SetModule(const std::string &text);

protected:
  void CreateComponents() override;

private:
  void FormShow(TObject *Sender);
  TFormHandlers FHandlers;
};
