#include "ui/vizHtml.h"

#include "platform/vcl/HtmlCtrls.h"

TL_IMPLEMENT_CREATABLE(TvizHtml, TPersistent)
TL_PUBLISHED(TvizHtml) {
  P.String("Html", &TvizHtml::Html, &TvizHtml::SetHtml);
  P.Boolean("Show", &TvizHtml::Show, &TvizHtml::SetShow);
  P.Integer("BackgroundColor", &TvizHtml::BackgroundColor, &TvizHtml::SetBackgroundColor).TypeName = "TColor";
  P.String("BackgroundImage", &TvizHtml::BackgroundImage, &TvizHtml::SetBackgroundImage);
  P.String("BackgroundImageResource", &TvizHtml::BackgroundImageResource, &TvizHtml::SetBackgroundImageResource);
  P.Integer("UrlColor", &TvizHtml::UrlColor, &TvizHtml::SetUrlColor).TypeName = "TColor";
}

void TvizHtml::Assign(const TPersistent *source) {
  if (auto *other = dynamic_cast<const TvizHtml *>(source)) {
    CopyFrom(*other);
    return;
  }
  TPersistent::Assign(source);
}

void TvizHtml::AssignTo(THtmlPanel *panel) const {
  if (!panel) return;
  panel->SetHTMLText(FHtml);
  panel->SetColor(FBackgroundColor);
  panel->SetVisible(FShow && !FHtml.empty());
}
