#include "ui/vizcxCaptions.h"

#include <vector>

#include "platform/vcl/Graphics.h"

TL_IMPLEMENT_COMPONENT(TvizcxLabel, TLabel)
TL_IMPLEMENT_COMPONENT(TvizcxCheckBox, TCheckBox)
TL_IMPLEMENT_COMPONENT(TvizcxButton, TButton)
TL_IMPLEMENT_COMPONENT(TvizcxRadioButton, TRadioButton)
TL_IMPLEMENT_COMPONENT(TvizcxGroupBox, TGroupBox)
TL_IMPLEMENT_COMPONENT(TvizcxRadioGroup, TRadioGroup)
TL_IMPLEMENT_COMPONENT(TvizcxTabSheet, TTabSheet)
TL_IMPLEMENT_COMPONENT(TvizcxPageControl, TPageControl)
TL_REGISTER_CLASS(TvizcxLabel)
TL_REGISTER_CLASS(TvizcxCheckBox)
TL_REGISTER_CLASS(TvizcxButton)
TL_REGISTER_CLASS(TvizcxRadioButton)
TL_REGISTER_CLASS(TvizcxGroupBox)
TL_REGISTER_CLASS(TvizcxRadioGroup)
TL_REGISTER_CLASS(TvizcxTabSheet)
TL_REGISTER_CLASS(TvizcxPageControl)

// Resources set the full caption and hint through the controls' own rules.
#define TL_PUBLISH_CAPTIONED(Class)                                                             \
  TL_PUBLISHED(Class) {                                                                         \
    P.String("Caption", &Class::Caption, &Class::SetCaption);                                   \
    P.String("Hint", &Class::Hint, &Class::SetHint);                                            \
  }
TL_PUBLISH_CAPTIONED(TvizcxLabel)
TL_PUBLISH_CAPTIONED(TvizcxCheckBox)
TL_PUBLISH_CAPTIONED(TvizcxButton)
TL_PUBLISH_CAPTIONED(TvizcxRadioButton)
TL_PUBLISH_CAPTIONED(TvizcxGroupBox)
TL_PUBLISH_CAPTIONED(TvizcxRadioGroup)
TL_PUBLISH_CAPTIONED(TvizcxTabSheet)
#undef TL_PUBLISH_CAPTIONED
TL_PUBLISHED(TvizcxPageControl) {
  P.Integer("MaxTabWidth", &TvizcxPageControl::MaxTabWidth, &TvizcxPageControl::SetMaxTabWidth);
  P.Integer("TabWidth", &TvizcxPageControl::TabWidth, &TvizcxPageControl::SetTabWidth);
}

namespace {
// The byte offsets where the characters of a UTF-8 text end.
std::vector<size_t> CharacterEnds(const std::string &s) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < s.size(); ++i)
    if (i + 1 == s.size() || (static_cast<unsigned char>(s[i + 1]) & 0xC0) != 0x80) ends.push_back(i + 1);
  return ends;
}
} // namespace

void TvizCaption::SetCaption(const std::string &value) {
  if (value != FullCaption) Warned = false;
  FullCaption = value;
}

std::string TvizCaption::GetAbbreviatedCaption() {
  if (FullCaption.empty()) return FullCaption;
  const int w = FOwner->GetCaptionWidth();
  if (w < 0) return std::string();
  TCanvas canvas;
  canvas.SetFont(FOwner->GetCaptionFont());
  const std::vector<size_t> ends = CharacterEnds(FullCaption);
  size_t fit = 0;
  while (fit < ends.size() && canvas.TextWidth(FullCaption.substr(0, ends[fit])) <= w) ++fit;
  if (fit >= ends.size()) {
    Abbreviated = false;
    return FullCaption;
  }
  Abbreviated = true;
  // The cut is worth one report per caption text; nothing in the program listens to it.
  Warned = true;
  for (size_t n = fit; n > 0; --n) {
    const std::string p = FullCaption.substr(0, ends[n - 1]) + "...";
    if (canvas.TextWidth(p) <= w) return p;
  }
  std::string dots = "...";
  while (!dots.empty() && canvas.TextWidth(dots) >= w) dots.pop_back();
  return dots;
}

std::string TvizHintedCaption::HintWithCaption() const {
  if (Abbreviated && !FullCaption.empty()) return FullHint.empty() ? FullCaption : FullCaption + " - " + FullHint;
  return FullHint;
}

void TvizcxRadioGroup::TranslateMore(IdocTranslator *t) {
  TStrings *items = Items();
  for (int i = 0; i < items->Count(); ++i) {
    std::string r = items->Get(i);
    t->Translate(items->Get(i), r);
    items->Put(i, r);
  }
}

TvizcxPageControl *TvizcxTabSheet::PageControl() const {
  TPageControl *pc = TTabSheet::PageControl();
  if (!pc) return nullptr;
  auto *own = dynamic_cast<TvizcxPageControl *>(pc);
  if (!own) throw EInvalidCast("Invalid class typecast");
  return own;
}

void TvizcxTabSheet::SetPageControl(TvizcxPageControl *pc) {
  TTabSheet::SetPageControl(pc);
  RefreshCaption();
}

int TvizcxTabSheet::GetCaptionWidth() {
  auto *pc = dynamic_cast<TvizcxPageControl *>(TTabSheet::PageControl());
  if (pc && pc->MaxTabWidth() > 0) return pc->MaxTabWidth();
  return std::max(0, ClientWidth());
}

std::string TvizcxTabSheet::ShownCaption() {
  auto *pc = dynamic_cast<TvizcxPageControl *>(TTabSheet::PageControl());
  if (!pc || pc->MaxTabWidth() <= 0) {
    FCaption->Abbreviated = false;
    return FCaption->FullCaption;
  }
  return FCaption->GetAbbreviatedCaption();
}

void TvizcxPageControl::SetMaxTabWidth(int v) {
  FMaxTabWidth = v;
  if (v > 0 && v < FTabWidth) FTabWidth = v;
  for (int i = 0; i < PageCount(); ++i) {
    auto *page = dynamic_cast<TvizcxTabSheet *>(Pages(i));
    if (!page) throw EInvalidCast("Invalid class typecast");
    page->RefreshCaption();
  }
}

void TvizcxPageControl::SetTabWidth(int v) { FTabWidth = FMaxTabWidth > 0 && FMaxTabWidth < v ? FMaxTabWidth : v; }
