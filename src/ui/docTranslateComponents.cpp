// The walk over a window's components that translates their texts when the window is created.

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/docTranslate.h"
#include "ui/TranslateHelpers.h"

namespace {

using namespace tl::ui::translate;

std::string TrimBlanksAndBreaks(const std::string &s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

void HintAlways(TControl *c, IdocTranslator *t) { c->SetHint(TrIfSet(t, c->Hint())); }

void Items(TStrings *items, IdocTranslator *t) {
  for (int i = 0; i < items->Count(); ++i) items->Put(i, TrIfSet(t, items->Get(i)));
}

TMenuAutoFlag EffectiveAutoHotkeys(const TMenuItem *item) {
  for (const TMenuItem *i = item; i; i = i->Parent()) {
    if (i->AutoHotkeys() != maParent) return i->AutoHotkeys();
    if (!i->Parent())
      if (TMenu *menu = i->GetParentMenu(); menu && menu->Items() == i && menu->AutoHotkeys() != maParent)
        return menu->AutoHotkeys();
  }
  return maManual;
}

void MenuItem(TMenuItem *item, IdocTranslator *t) {
  if (item->Caption() == "-") return;
  std::string caption = item->Caption();
  if (!item->Action() && EffectiveAutoHotkeys(item) == maAutomatic) caption = StripAmpersands(caption);
  std::string hint = item->Hint();
  TranslateCaptionAndHint(item->Action(), caption, hint, t);
  item->SetCaption(caption);
  item->SetHint(hint);
}

// The class library's own controls; true when a row matched (also when it translates nothing).
bool TranslateStandardComponent(TComponent *c, IdocTranslator *t) {
  if (auto *f = dynamic_cast<TForm *>(c)) return CaptionAndHint(f, t), true;
  if (Is<TFrame>(c) || Is<TMenu>(c)) return true;
  if (auto *m = dynamic_cast<TMenuItem *>(c)) return MenuItem(m, t), true;
  if (auto *l = dynamic_cast<TLabel *>(c)) return CaptionAndHint(l, t), true;
  if (auto *e = dynamic_cast<TEdit *>(c)) {
    HintOnly(e, t);
    e->SetText(TrIfSet(t, e->Text()));
    return true;
  }
  if (auto *m = dynamic_cast<TMemo *>(c)) {
    HintOnly(m, t);
    m->SetText(TrIfSet(t, TrimBlanksAndBreaks(m->Text())));
    return true;
  }
  if (Is<TButton>(c) || Is<TCheckBox>(c) || Is<TRadioButton>(c))
    return CaptionAndHint(static_cast<TControl *>(c), t), true;
  if (auto *l = dynamic_cast<TListBox *>(c)) {
    HintOnly(l, t);
    Items(l->Items(), t);
    return true;
  }
  if (auto *cb = dynamic_cast<TComboBox *>(c)) {
    HintOnly(cb, t);
    const int index = cb->ItemIndex();
    cb->SetText(TrIfSet(t, cb->Text()));
    Items(cb->Items(), t);
    cb->SetItemIndex(index);
    return true;
  }
  if (Is<TScrollBar>(c)) return true;
  if (Is<TGroupBox>(c) || Is<TRadioGroup>(c) || Is<TPanel>(c))
    return CaptionAndHint(static_cast<TControl *>(c), t), true;
  if (Is<TActionList>(c)) return true;
  if (auto *a = dynamic_cast<TAction *>(c)) {
    a->SetHint(TrIfSet(t, a->Hint()));
    a->SetCaption(TrIfSet(t, a->Caption()));
    return true;
  }
  if (auto *m = dynamic_cast<TMaskEdit *>(c)) {
    HintOnly(m, t);
    m->SetEditMask(TrIfSet(t, m->EditMask()));
    m->SetText(TrIfSet(t, m->Text()));
    return true;
  }
  if (Is<TImage>(c) || Is<TBevel>(c)) return HintAlways(static_cast<TControl *>(c), t), true;
  if (Is<TSplitter>(c)) return true;
  if (InheritsFromClassName(c, "TChart") || InheritsFromClassName(c, "TChartSeries")) return true;
  if (auto *s = dynamic_cast<TTabSheet *>(c)) return CaptionAndHint(s, t), true;
  if (auto *p = dynamic_cast<TPageControl *>(c)) return HintAlways(p, t), true;
  if (Is<TCustomImageList>(c)) return true;
  if (auto *r = dynamic_cast<TRichEdit *>(c)) {
    HintOnly(r, t);
    // The whole text as one; the translation's lines replace the control's, line by line.
    TStringList lines;
    lines.SetText(Tr(t, r->Text()));
    TStrings *target = r->Lines();
    for (int i = 0; i < lines.Count(); ++i) {
      if (i < target->Count()) target->Put(i, lines.Get(i));
      else target->Add(lines.Get(i));
    }
    return true;
  }
  if (Is<TProgressBar>(c)) return HintAlways(static_cast<TControl *>(c), t), true;
  if (Is<TToolBar>(c)) return true;
  if (auto *b = dynamic_cast<TToolButton *>(c)) return CaptionAndHint(b, t), true;
  if (auto *s = dynamic_cast<TStatusBar *>(c)) {
    HintOnly(s, t);
    s->SetSimpleText(TrIfSet(t, s->SimpleText()));
    for (int i = 0; i < s->PanelCount(); ++i) s->SetPanelText(i, TrIfSet(t, s->Panels(i)->Text));
    return true;
  }
  if (Is<TTimer>(c) || InheritsFromClassName(c, "TDataSource")) return true;
  if (InheritsFromClassName(c, "TDBGrid")) return HintAlways(static_cast<TControl *>(c), t), true;
  if (InheritsFromClassName(c, "TDBEdit")) return HintAlways(static_cast<TControl *>(c), t), true;
  if (InheritsFromClassName(c, "TDBCheckBox")) return CaptionAndHint(static_cast<TControl *>(c), t), true;
  for (const char *name : {"TTable", "TUniQvQuery", "TStoredProc", "TDatabase", "TSession", "TBatchMove", "TUpdateSQL",
                           "TNestedTable", "TIBTable", "TIBQuery", "TIBStoredProc", "TIBDatabase", "TIBTransaction",
                           "TIBUpdateSQL", "TIBDataSet", "TIBSQL", "TIBDatabaseInfo", "TIBSQLMonitor", "TIBEvents",
                           "TIBExtract", "TIBClientDataSet", "TIBTimer"})
    if (InheritsFromClassName(c, name)) return true;
  if (InheritsFromClassName(c, "TWebBrowser")) return HintAlways(static_cast<TControl *>(c), t), true;
  if (auto *d = dynamic_cast<TOpenDialog *>(c)) return d->SetTitle(TrIfSet(t, d->Title())), true;
  if (Is<TFontDialog>(c)) return true;
  return false;
}

} // namespace

bool InheritsFromClassName(const TObject *object, const std::string &className) {
  if (!object) return false;
  for (const TMetaClass *c = object->ClassType(); c; c = c->ClassParent())
    if (c->ClassName() == className) return true;
  return false;
}

void TranslateCaptionAndHint(TBasicAction *action, std::string &caption, std::string &hint, IdocTranslator *translator) {
  if (!action) {
    caption = TrIfSet(translator, caption);
    hint = TrIfSet(translator, hint);
    return;
  }
  if (auto *a = dynamic_cast<TAction *>(action)) {
    if (!caption.empty() && a->Caption().empty()) caption = Tr(translator, caption);
    if (!hint.empty() && a->Hint().empty()) hint = Tr(translator, hint);
  }
}

std::string ComponentPath(const TComponent *component) {
  std::string path = component->Name().empty() ? "<No Name>" : component->Name();
  for (const TComponent *o = component->Owner(); o && !Is<TApplication>(o); o = o->Owner())
    path = (o->Name().empty() ? std::string("<No Name>") : o->Name()) + "." + path;
  return path;
}

bool TdocCustomTranslate::TranslateKnownComponent(TComponent *component, bool &TranslateOwned) {
  if (ComponentCallback && ComponentCallback(component, this, FLogger, TranslateOwned)) return true;
  TranslateOwned = true;
  // Unknown classes: their string properties would be translated here when string translation
  // is on; every translator of this program has it off, so only the report remains.
  return TranslateStandardComponent(component, this);
}

void TdocCustomTranslate::Translate(TComponent *component) {
  if (!component) {
    ReportMessage(999957, "Translate");
    return;
  }
  bool owned = true;
  bool handled = false;
  if (auto *self = dynamic_cast<IdocTranslatableComponent *>(component)) handled = self->TranslateWith(this, owned);
  if (!handled && !TranslateKnownComponent(component, owned))
    ReportMessage(999958, "Translate", {ComponentPath(component), component->ClassName()});
  if (owned)
    for (TComponent *c : std::vector<TComponent *>(component->ComponentList())) Translate(c);
}
