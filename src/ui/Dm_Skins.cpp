#include "ui/Dm_Skins.h"

#include "db/DBUtils.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDmSkins, TComponent)

namespace {
TDmSkins *gSkins = nullptr;

TToolBarStyler *NewToolBarStyler(TComponent *owner, const char *name, bool grip) {
  auto *s = new TToolBarStyler(owner);
  s->SetName(name);
  s->Style = bsWindowsClassic;
  s->ShowGrip = grip;
  s->DockColor = clBtnFace;
  return s;
}

TMenuStyler *NewMenuStyler(TComponent *owner, const char *name) {
  auto *s = new TMenuStyler(owner);
  s->SetName(name);
  s->Style = bsWindowsClassic;
  return s;
}
} // namespace

TDmSkins::TDmSkins(TComponent *AOwner) : TComponent(AOwner) {
  SetName("DmSkins");
  stMainToolBarStyler = NewToolBarStyler(this, "stMainToolBarStyler", true);
  stModuleBarStyler = NewToolBarStyler(this, "stModuleBarStyler", false);
  stMainMenuStyler = NewMenuStyler(this, "stMainMenuStyler");
  stPopupMenuStyler = NewMenuStyler(this, "stPopupMenuStyler");
  stModuleBarDropDownMenuStyler = NewMenuStyler(this, "stModuleBarDropDownMenuStyler");
}

TDmSkins::~TDmSkins() {
  if (gSkins == this) gSkins = nullptr;
}

TDmSkins *DmSkins() { return gSkins; }
void SetDmSkins(TDmSkins *skins) { gSkins = skins; }

void ApplyEmployerColours(TDmSkins *Skins) {
  if (!Skins) return;
  std::unique_ptr<TUniQvQuery> q = NewQuery();
  q->SQL()->SetText("select first 1 WG_COLOR_ADMINISTRATION, WG_COLOR_ADMINISTRATION_GRAD, "
                    "WG_COLOR_ADMINISTRATION_FONT, WG_SIZE_ADMINISTRATION_FONT from TBL_WERKGEVER_NAW");
  q->Open();
  TToolBarStyler *bar = Skins->stModuleBarStyler;
  if (!q->IsEmpty()) {
    if (TField *f = q->FieldByName("WG_COLOR_ADMINISTRATION"); !f->IsNull()) {
      bar->DockColor = static_cast<TColor>(f->AsInteger());
      bar->ButtonHotColor = bar->DockColor;
      bar->ButtonDownColor = bar->DockColor;
    }
    if (TField *f = q->FieldByName("WG_COLOR_ADMINISTRATION_GRAD"); !f->IsNull())
      bar->DockColorTo = static_cast<TColor>(f->AsInteger());
    if (TField *f = q->FieldByName("WG_COLOR_ADMINISTRATION_FONT"); !f->IsNull())
      bar->CaptionTextColor = static_cast<TColor>(f->AsInteger());
    if (TField *f = q->FieldByName("WG_SIZE_ADMINISTRATION_FONT"); !f->IsNull())
      bar->CaptionFontSize = f->AsInteger();
  }
  q->Close();
  bar->Changed();

  TMenuStyler *menus[] = {Skins->stPopupMenuStyler, Skins->stMainMenuStyler, Skins->stModuleBarDropDownMenuStyler};
  q->SQL()->SetText("select INS_VALUE from TBL_INSTELLINGEN where INS_MODULE = 0 and INS_DESCRIPTION = :KEY");
  // In this order: the second colour of the background may be set again by its own key.
  for (const char *key : {"MenuBackgroundColor", "MenuBackgroundColorTo", "MenuIconbarColor", "MenuSelectedItemColor"}) {
    q->ParamByName("KEY")->SetAsString(key);
    q->Open();
    std::string value;
    int rows = 0;
    for (; !q->Eof() && rows < 2; q->Next(), ++rows) value = q->FieldByName("INS_VALUE")->AsString();
    q->Close();
    int colour = 0;
    if (rows != 1 || !TryStrToInt(Trim(value), colour)) continue;
    for (TMenuStyler *m : menus) {
      const std::string k = key;
      if (k == "MenuBackgroundColor") m->BackgroundColor = m->BackgroundColorTo = colour;
      else if (k == "MenuBackgroundColorTo") m->BackgroundColorTo = colour;
      else if (k == "MenuIconbarColor") m->IconBarColor = colour;
      else m->SelectedItemColor = colour;
    }
  }
  for (TMenuStyler *m : menus) m->Changed();
}
