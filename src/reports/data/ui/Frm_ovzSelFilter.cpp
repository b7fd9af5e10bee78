#include "reports/data/ui/Frm_ovzSelFilter.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmovzSelFilter, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmovzSelFilter, Frm_ovzSelFilter)
TL_PUBLISHED(TFrmovzSelFilter) { P.Method<TNotifyEvent>("BtnSelectieClick", &TFrmovzSelFilter::BtnSelectieClick); }

TFrmovzSelFilter::TFrmovzSelFilter(TComponent *AOwner)
    : TFrmQuorvanel(AOwner), FSelection(std::make_unique<TReportFilterSelection>()) {
  FSelection->Panel = this;
}

TFrmovzSelFilter::~TFrmovzSelFilter() = default;

void TFrmovzSelFilter::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(lblSelFilter, "lblSelFilter");
  Bind(BtnSelectie, "BtnSelectie");
  Bind(BtnSelectieAangepast, "BtnSelectieAangepast");
}

void TFrmovzSelFilter::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  FSelection->State = 0;
  FSelection->UseCount = 0;
  BtnSelectie->SetLayout(blGlyphRight);
  BtnSelectieAangepast->SetLayout(blGlyphRight);
}

void TFrmovzSelFilter::SetFilterCaption(const std::string &Text) {
  FSelection->FilterCaption = Text;
  if (Customized()) lblSelFilter->SetCaption(TranslateText("Selectie aangepast"));
  else lblSelFilter->SetCaption(Format(TranslateText("Alle %s"), {TranslateText(Text)}));
  BtnSelectie->SetCaption(TranslateText(Text));
  BtnSelectieAangepast->SetCaption(TranslateText(Text));
}

void TFrmovzSelFilter::BtnSelectieClick(TObject *) {
  TWinControl *owner = dynamic_cast<TWinControl *>(Owner());
  const std::string name = Caption();
  const LPARAM lParam = reinterpret_cast<LPARAM>(name.c_str());
  if (FSelection->State == 2) {
    FSelection->State = 1;
    if (owner) SendMessage(owner->Handle(), WM_FILTERPANEL, 1, lParam);
    FSelection->State = 0;
  } else {
    FSelection->State = 2;
    if (owner) SendMessage(owner->Handle(), WM_FILTERPANEL, 0, lParam);
  }
}
