#include "app/home/Frm_WizHPShortCuts.h"

#include "app/home/DM_HomeScreen.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/DM_Images.h"
#include "app/home/HomeTexts.h"
#include "ui/vizWizard.h"

TL_IMPLEMENT_FORM(TFrmWizHPShortCuts10, TfrmVRNOWizardForm)
TL_IMPLEMENT_FORM(TFrmWizHPShortCuts20, TfrmVRNOWizardForm)

TDMHomeScreen *ShortcutModule(TfrmWizardForm *Page) {
  TvizWizard *wizard = Page && Page->WizardItem() ? Page->WizardItem()->GetWizard() : nullptr;
  return wizard ? dynamic_cast<TDMHomeScreen *>(wizard->Owner()) : nullptr;
}

namespace {

TDMImages *SharedImages() {
  if (!Application) return nullptr;
  for (int i = 0; i < Application->ComponentCount(); ++i)
    if (auto *images = dynamic_cast<TDMImages *>(Application->Components(i))) return images;
  return nullptr;
}

std::string WizardText(const std::string &text) {
  return "<BR><IND x=\"20\">" + HomeText(text) + "<BR><BR>";
}

void StyleWizard(TvizWizard *w, const std::string &title) {
  w->Title = title;
  w->Width = 600;
  w->Height = 370;
  w->LeftPanelWidth = 150;
  w->TopPanelHeight = 75;
  w->SetLeftPictureResourceString("WIZ_EDIT");
  w->ConfirmCancelText = "Weet u zeker dat u wilt annuleren?";
  w->NextCaption = "Volgende &>";
  w->BackCaption = "&< Vorige";
  w->CancelCaption = "&Annuleren";
  w->FinishCaption = "&Voltooien";
}

TvizWizard *InsertWizard(TDMHomeScreen *dm) {
  if (auto *w = dynamic_cast<TvizWizard *>(dm->FindComponent("wizInsertShortCut"))) return w;
  auto *w = new TvizWizard(dm);
  w->SetName("wizInsertShortCut");
  StyleWizard(w, "Voeg nieuwe snelkoppeling");
  TvizWizardItem *first = w->Items()->AddItem();
  first->SetID("ActionSelection");
  first->SetName("ActionSelection");
  first->SetForm(TFrmWizHPShortCuts10::StaticClass()->ClassName());
  first->HtmlDescription()->SetHtml(WizardText("Choose a standard action"));
  TvizWizardItem *second = first->Children()->AddItem();
  second->SetID("NameAndIconSelection");
  second->SetName("NameAndIconSelection");
  second->SetForm(TFrmWizHPShortCuts20::StaticClass()->ClassName());
  second->HtmlDescription()->SetHtml(WizardText("Change the name and icons of your new shortcut"));
  w->AfterFinish = [dm](TvizWizard *) { dm->wizInsertShortCutAfterFinish(); };
  return w;
}

TvizWizard *EditWizard(TDMHomeScreen *dm) {
  if (auto *w = dynamic_cast<TvizWizard *>(dm->FindComponent("wizEditShortCut"))) return w;
  auto *w = new TvizWizard(dm);
  w->SetName("wizEditShortCut");
  StyleWizard(w, "Edit shortcut");
  TvizWizardItem *page = w->Items()->AddItem();
  page->SetID("NameAndIconSelection");
  page->SetName("NameAndIconSelection");
  page->SetForm(TFrmWizHPShortCuts20::StaticClass()->ClassName());
  page->HtmlDescription()->SetHtml("<BR><IND x=\"20\"><B>" + HomeText("Title") + "</B><BR><IND x=\"40\">" +
                                   HomeText("Change the name and icons of your new shortcut.") + "<BR><BR>");
  w->AfterFinish = [dm](TvizWizard *) { dm->wizEditShortCutAfterFinish(); };
  return w;
}

} // namespace

bool RunInsertShortcutWizard(TDMHomeScreen *Module) {
  Module->ShortcutScript.clear();
  Module->ShortcutCaption.clear();
  Module->ShortcutIcon = 0;
  return InsertWizard(Module)->Execute();
}

bool RunEditShortcutWizard(TDMHomeScreen *Module, int LinkId) {
  if (!Module->LoadShortcut(LinkId)) return false;
  return EditWizard(Module)->Execute();
}

// ---------------------------------------------------------------- the action page

void TFrmWizHPShortCuts10::CreateComponents() {
  TfrmWizardForm::CreateComponents();
  MainFormShortcuts = new TcxGrid(this);
  MainFormShortcuts->SetName("MainFormShortcuts");
  MainFormShortcuts->SetParent(this);
  MainFormShortcuts->SetAlign(alClient);
  tvActions = new TcxGridDBTableView(this);
  tvActions->SetName("tvActions");
  tvActions->SetEditing(false);
  tvActions->SetIncSearchOption(true);
  tvActions->SetGroupByBox(false);
  MainFormShortcuts->AddLevel()->SetGridView(tvActions);
  for (auto [field, caption, visible] : {std::tuple{"ActCategory", "Category", true}, std::tuple{"ActCaption", "Caption", true},
                                          std::tuple{"ActName", "ActName", false},
                                          std::tuple{"ActImageIndex", "ActImageIndex", false}}) {
    TcxGridColumn *c = tvActions->CreateColumn();
    c->SetFieldName(field);
    c->SetCaption(HomeText(caption));
    c->SetVisible(visible);
    c->SetFiltering(false);
    c->SetWidth(180);
  }
  OnLoadInformation = [this](TfrmWizardForm *s) { frmWizardFormLoadInformation(s); };
  OnSaveInformation = [this](TfrmWizardForm *s) { frmWizardFormSaveInformation(s); };
}

void TFrmWizHPShortCuts10::frmWizardFormLoadInformation(TfrmWizardForm *) {
  TDMHomeScreen *dm = ShortcutModule(this);
  if (!dm) return;
  if (!dm->kbmAvailableActions->Active()) dm->kbmAvailableActions->Open();
  dm->kbmAvailableActions->SortOn("ActCategory;ActCaption");
  tvActions->SetDataSource(dm->dsAvailableActions);
}

void TFrmWizHPShortCuts10::frmWizardFormSaveInformation(TfrmWizardForm *) {
  TDMHomeScreen *dm = ShortcutModule(this);
  if (!dm || dm->kbmAvailableActions->IsEmpty()) return;
  TDataSet *t = dm->kbmAvailableActions;
  dm->ShortcutScript = t->FieldByName("ActName")->AsString();
  dm->ShortcutIcon = t->FieldByName("ActImageIndex")->AsInteger();
  dm->ShortcutCaption = t->FieldByName("ActCaption")->AsString();
}

// ---------------------------------------------------------------- the text and icon page

void TFrmWizHPShortCuts20::CreateComponents() {
  TfrmWizardForm::CreateComponents();
  auto *lblText = new TLabel(this);
  lblText->SetName("lblShortCutText");
  lblText->SetParent(this);
  lblText->SetBounds(16, 20, 100, 15);
  lblText->SetCaption(HomeText("Shortcut text"));
  eShortCutText = new TEdit(this);
  eShortCutText->SetName("eShortCutText");
  eShortCutText->SetParent(this);
  eShortCutText->SetBounds(120, 16, 260, 21);
  auto *lblIcon = new TLabel(this);
  lblIcon->SetName("lblIcon");
  lblIcon->SetParent(this);
  lblIcon->SetBounds(16, 52, 100, 15);
  lblIcon->SetCaption(HomeText("Icon:"));
  cbIcon = new TComboBox(this);
  cbIcon->SetName("cbIcon");
  cbIcon->SetParent(this);
  cbIcon->SetBounds(120, 48, 80, 22);
  cbIcon->SetStyle(csOwnerDrawFixed);
  cbIcon->OnDrawItem = [this](TWinControl *, int index, const TRect &rect, TOwnerDrawState) {
    TCanvas *canvas = cbIcon->Canvas();
    if (!canvas) return;
    canvas->FillRect(rect);
    if (TDMImages *images = SharedImages(); images && images->Stdimages && index < images->Stdimages->Count())
      images->Stdimages->Draw(canvas, rect.Left, rect.Top, index);
  };
  OnLoadInformation = [this](TfrmWizardForm *s) { frmWizardFormLoadInformation(s); };
  OnSaveInformation = [this](TfrmWizardForm *s) { frmWizardFormSaveInformation(s); };
}

void TFrmWizHPShortCuts20::frmWizardFormLoadInformation(TfrmWizardForm *) {
  TDMHomeScreen *dm = ShortcutModule(this);
  if (!dm) return;
  cbIcon->Items()->Clear();
  TDMImages *images = SharedImages();
  int count = images && images->Stdimages ? images->Stdimages->Count() : 0;
  // Without the shared pictures the shortcut's own icon number still stands in the list.
  count = std::max(count, dm->ShortcutIcon + 1);
  for (int i = 0; i < count; ++i) cbIcon->Items()->Add("");
  eShortCutText->SetText(dm->ShortcutCaption);
  cbIcon->SetItemIndex(dm->ShortcutIcon);
}

void TFrmWizHPShortCuts20::frmWizardFormSaveInformation(TfrmWizardForm *) {
  TDMHomeScreen *dm = ShortcutModule(this);
  if (!dm) return;
  dm->ShortcutCaption = eShortCutText->Text();
  dm->ShortcutIcon = std::max(0, cbIcon->ItemIndex());
}
