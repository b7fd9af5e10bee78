#pragma once
// Small steps shared by the walks that translate a window's components: a text through the
// translator, an empty text left alone, a control's caption and hint (through its action when it
// has one).

#include <string>

#include "platform/vcl/Controls.h"
#include "ui/docTranslate.h"

namespace tl::ui::translate {

template <class T> bool Is(const TComponent *c) { return dynamic_cast<const T *>(c) != nullptr; }

inline std::string Tr(IdocTranslator *t, const std::string &text) {
  std::string r = text;
  t->Translate(text, r);
  return r;
}

// A text that is empty stays empty and is not looked up.
inline std::string TrIfSet(IdocTranslator *t, const std::string &text) { return text.empty() ? text : Tr(t, text); }

inline void CaptionAndHint(TControl *c, IdocTranslator *t) {
  std::string caption = c->Caption(), hint = c->Hint();
  TranslateCaptionAndHint(c->Action(), caption, hint, t);
  c->SetCaption(caption);
  c->SetHint(hint);
}

inline void HintOnly(TControl *c, IdocTranslator *t) {
  std::string caption, hint = c->Hint();
  TranslateCaptionAndHint(c->Action(), caption, hint, t);
  c->SetHint(hint);
}

} // namespace tl::ui::translate
