#include "ui/Frm_QuorvanelHoofdModulePrint.h"

TL_IMPLEMENT_FORM(TfrmQuorvanelHoofdModulePrint, TfrmQuorvanelHoofdModule)

void TfrmQuorvanelHoofdModulePrint::CreateComponents() {
  TfrmQuorvanelHoofdModule::CreateComponents();
  // No new, change, delete, save, cut, copy, search or replace on a print window.
  for (const char *name : {"btnNieuw", "btnWijzigen", "btnVerwijderen", "btnOpslaan", "btnKnippen", "btnKopieren",
                           "btnZoeken", "btnVervangen", "ToolButtonSep1"})
    if (auto *button = Find<TToolButton>(name)) button->SetVisible(false);
  for (const char *name : {"mniActNieuw", "mniActOpslaan", "mniBewerken", "mniWeergave", "mniExtra"})
    if (auto *item = Find<TMenuItem>(name)) item->SetVisible(false);
  for (const char *name : {"ActNieuw", "actVerwijderen"})
    if (TAction *action = Action(name)) {
      action->SetShortCut(scNone);
      action->SecondaryShortCuts().clear();
    }
  if (TAction *overviews = Action("actOverzichten")) overviews->SetVisible(false);
}

void TfrmQuorvanelHoofdModulePrint::FormCreate(TObject *Sender) {
  TfrmQuorvanelHoofdModule::FormCreate(Sender);
  if (tbHoofdModuleSpecifiek && tbHoofdModuleSpecifiek->ControlCount() == 0) {
    tbHoofdModuleSpecifiek->SetVisible(false);
    if (tbHoofdModule && mbHoofdModule) tbHoofdModule->SetWidth(mbHoofdModule->Width());
  }
}
