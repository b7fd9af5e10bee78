#pragma once
// A label and a panel that show a small HTML: <B>, <I>, <U>, <BR>, <FONT color="..." size=".."
// face="...">, <P align="left|center|right">, <IND x="n"> (indent to n pixels), &amp; &lt; &gt;
// &nbsp;. Colours are names ("clRed", "red") or "#RRGGBB".

#include <string>

#include "platform/vcl/ExtCtrls.h"

namespace tl {
// The mini HTML as the rich text the native widgets show.
std::string MiniHtmlToRichText(const std::string &html);
// Paints the mini HTML in the rectangle with the font (its colour the text's colour).
void PaintMiniHtml(TCanvas *canvas, const std::string &html, const TRect &r, const TFont &font);
// The text without tags: <BR> and </P> become line breaks, entities are decoded.
std::string MiniHtmlToPlainText(const std::string &html);
} // namespace tl

class THtmlLabel : public TCustomLabel {
  TL_CLASS(THtmlLabel, TCustomLabel)
public:
  explicit THtmlLabel(TComponent *AOwner);
  const std::string &HTMLText() const { return FText; }
  void SetHTMLText(const std::string &html) { SetText(html); }
  std::string PlainText() const { return tl::MiniHtmlToPlainText(DisplayText()); }

protected:
  void Paint() override;
};

class THtmlPanel : public TCustomPanel {
  TL_CLASS(THtmlPanel, TCustomPanel)
public:
  explicit THtmlPanel(TComponent *AOwner);
  const std::string &HTMLText() const { return FHtml; }
  void SetHTMLText(const std::string &html);
  std::string PlainText() const { return tl::MiniHtmlToPlainText(tl::TranslateCaption(FHtml)); }

protected:
  void Paint() override;
  std::string FHtml;
};
