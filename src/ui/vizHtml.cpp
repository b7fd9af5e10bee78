#include "ui/vizHtml.h"

#include "platform/vcl/HtmlCtrls.h"

void TvizHtml::AssignTo(THtmlPanel *panel) const {
  if (!panel) return;
  panel->SetHTMLText(FHtml);
  panel->SetColor(FBackgroundColor);
  panel->SetVisible(FShow && !FHtml.empty());
}
