#include "app/Frm_MainTamberlode.h"

TL_IMPLEMENT_FORM(TFrm_MainTamberlode, TForm)

void TFrm_MainTamberlode::CreateComponents() {
  SetName("Frm_MainTamberlode");
  SetCaption("Quorvanel");
  SetFormStyle(fsMDIForm);
  SetWidth(1024);
  SetHeight(768);
  SetPosition(poScreenCenter);

  alMain = new TActionList(this);
  alMain->SetName("alMain");
  actAfsluiten = NewAction("actAfsluiten", "&Afsluiten", "Bestand");
  actAfsluiten->OnExecute = [this](TObject *s) { actAfsluitenExecute(s); };
  actTrapsgewijs = NewAction("actTrapsgewijs", "&Trapsgewijs", "Venster");
  actTrapsgewijs->OnExecute = [this](TObject *s) { actTrapsgewijsExecute(s); };
  actNaastElkaar = NewAction("actNaastElkaar", "&Naast elkaar", "Venster");
  actNaastElkaar->OnExecute = [this](TObject *s) { actNaastElkaarExecute(s); };

  mmMain = new TMainMenu(this);
  mmMain->SetName("mmMain");
  auto *miBestand = new TMenuItem(this);
  miBestand->SetName("miBestand");
  miBestand->SetCaption("&Bestand");
  mmMain->Items()->Add(miBestand);
  AddMenuItem(miBestand, actAfsluiten);
  auto *miVenster = new TMenuItem(this);
  miVenster->SetName("miVenster");
  miVenster->SetCaption("&Venster");
  mmMain->Items()->Add(miVenster);
  AddMenuItem(miVenster, actTrapsgewijs);
  AddMenuItem(miVenster, actNaastElkaar);
  SetMenu(mmMain);

  tbMain = new TToolBar(this);
  tbMain->SetName("tbMain");
  tbMain->SetParent(this);
  tbMain->SetAlign(alTop);
  tbMain->SetShowCaptions(true);
  tbMain->SetButtonWidth(90);
  AddToolButton(actAfsluiten);
  AddToolButton(actTrapsgewijs);
  AddToolButton(actNaastElkaar);

  sbMain = new TStatusBar(this);
  sbMain->SetName("sbMain");
  sbMain->SetParent(this);
  sbMain->SetAlign(alBottom);
  sbMain->AddPanel(200, "Geen administratie geopend");
}

TAction *TFrm_MainTamberlode::NewAction(const char *name, const char *caption, const char *category) {
  auto *a = new TAction(this);
  a->SetName(name);
  a->SetCaption(caption);
  a->SetCategory(category);
  a->SetActionList(alMain);
  return a;
}

void TFrm_MainTamberlode::AddMenuItem(TMenuItem *parent, TAction *action) {
  auto *mi = new TMenuItem(this);
  mi->SetName("mi" + action->Name().substr(3));
  mi->SetAction(action);
  parent->Add(mi);
}

void TFrm_MainTamberlode::AddToolButton(TAction *action) {
  auto *tb = new TToolButton(this);
  tb->SetName("tb" + action->Name().substr(3));
  tb->SetParent(tbMain);
  tb->SetLeft(tbMain->ButtonCount() * tbMain->ButtonWidth());
  tb->SetAction(action);
}

void TFrm_MainTamberlode::actAfsluitenExecute(TObject *) { Close(); }
void TFrm_MainTamberlode::actTrapsgewijsExecute(TObject *) { Cascade(); }
void TFrm_MainTamberlode::actNaastElkaarExecute(TObject *) { Tile(); }
