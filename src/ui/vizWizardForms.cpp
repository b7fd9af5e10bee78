#include "ui/vizWizardForms.h"
#include "ui/un_Translate.h"

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/FormResources.h"
#include "ui/ResourceBinding.h"

TL_IMPLEMENT_CLASS(TfrmWizardFrame, TForm)
TL_IMPLEMENT_FORM(TfrmWizardEmpty, TfrmWizardFrame)
TL_FORM_RESOURCE(TfrmWizardEmpty, frmWizardEmpty)
TL_IMPLEMENT_FORM(TfrmWizardNormal, TfrmWizardFrame)
TL_FORM_RESOURCE(TfrmWizardNormal, frmWizardNormal)
TL_IMPLEMENT_FORM(TfrmWizardWin2KInstall, TfrmWizardFrame)
TL_FORM_RESOURCE(TfrmWizardWin2KInstall, frmWizardWin2KInstall)
TL_IMPLEMENT_FORM(TfrmWizardBoth, TfrmWizardFrame)
TL_FORM_RESOURCE(TfrmWizardBoth, frmWizardBoth)
TL_IMPLEMENT_FORM(TfrmWizardHint, TForm)
TL_FORM_RESOURCE(TfrmWizardHint, frmWizardHint)
TL_IMPLEMENT_FORM(TfrmSubWizardExecute, TfrmWizardForm)
TL_FORM_RESOURCE(TfrmSubWizardExecute, frmSubWizardExecute)
TL_IMPLEMENT_FORM(TfrmvizWizardCustomMainForm, TForm)
TL_FORM_RESOURCE(TfrmvizWizardCustomMainForm, frmvizWizardCustomMainForm)
TL_PUBLISHED(TfrmvizWizardCustomMainForm) {
  P.Method<TNotifyEvent>("actNextExecute", &TfrmvizWizardCustomMainForm::actNextExecute);
  P.Method<TNotifyEvent>("actBackExecute", &TfrmvizWizardCustomMainForm::actBackExecute);
  P.Method<TNotifyEvent>("actFinishExecute", &TfrmvizWizardCustomMainForm::actFinishExecute);
  P.Method<TNotifyEvent>("actCancelExecute", &TfrmvizWizardCustomMainForm::actCancelExecute);
  P.Method<TNotifyEvent>("actCloseExecute", &TfrmvizWizardCustomMainForm::actCloseExecute);
  P.Method<TNotifyEvent>("actHelpExecute", &TfrmvizWizardCustomMainForm::actHelpExecute);
  P.Method<TNotifyEvent>("actVersionExecute", &TfrmvizWizardCustomMainForm::actVersionExecute);
  P.Method<TNotifyEvent>("imgHelpClick", &TfrmvizWizardCustomMainForm::imgHelpClick);
  P.Method<TMouseEvent>("imgHelpMouseDown", &TfrmvizWizardCustomMainForm::imgHelpMouseDown);
  P.Method<TMouseEvent>("imgHelpMouseUp", &TfrmvizWizardCustomMainForm::imgHelpMouseUp);
}

// ---------------------------------------------------------------- frames

void TfrmWizardFrame::CreateComponents() {
  TForm::CreateComponents();
  tl::ui::LoadFormResources(this);
}

// ---------------------------------------------------------------- help window, sub-wizard page

void TfrmWizardHint::CreateComponents() {
  tl::ui::LoadFormResources(this);
  tl::ui::BindComponent(this, pnlHint, "pnlHint");
  tl::ui::BindComponent(this, btnOk, "btnOk");
}

void TfrmWizardHint::AfterConstruction() {
  TForm::AfterConstruction();
  SetCaption(TranslateText(Caption()));
  btnOk->SetCaption(TranslateText(btnOk->Caption()));
}

void TfrmWizardHint::SetHintHtml(const TvizHtml &html) {
  pnlHint->SetHTMLText(html.Html());
  // Sized to its content, within 350..800 by 100..600.
  const std::string plain = pnlHint->PlainText();
  int lines = 1, longest = 0, run = 0;
  for (char c : plain) {
    if (c == '\n') {
      ++lines;
      run = 0;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  SetClientWidth(std::clamp(longest * 7 + 20, 350, 800));
  SetClientHeight(std::clamp(lines * 16 + 60, 100, 600));
}

void TfrmSubWizardExecute::BindComponents() { Bind(pnlText, "pnlText"); }

void TfrmSubWizardExecute::SetWizardItem(TvizWizardItem *item) {
  TfrmWizardForm::SetWizardItem(item);
  if (item) pnlText->SetHTMLText(item->WizardRunText()->Html());
}

// ---------------------------------------------------------------- main window

TfrmvizWizardCustomMainForm::~TfrmvizWizardCustomMainForm() {
  if (FPage) {
    TfrmWizardForm *p = FPage;
    FPage = nullptr;
    p->Free();
  }
}

void TfrmvizWizardCustomMainForm::CreateComponents() {
  tl::ui::LoadFormResources(this);
  tl::ui::BindComponent(this, pnlSubWindow, "pnlSubWindow");
  tl::ui::BindComponent(this, pgbWizard, "pgbWizard");
  tl::ui::BindComponent(this, pnlButtons, "pnlButtons");
  tl::ui::BindComponent(this, chkRestart, "chkRestart");
  tl::ui::BindComponent(this, pnlHelp, "pnlHelp");
  tl::ui::BindComponent(this, imgHelp, "imgHelp");
  tl::ui::BindComponent(this, btnCancel, "btnCancel");
  tl::ui::BindComponent(this, btnBack, "btnBack");
  tl::ui::BindComponent(this, btnNext, "btnNext");
  tl::ui::BindComponent(this, btnFinish, "btnFinish");
  tl::ui::BindComponent(this, alWizard, "alWizard");
  tl::ui::BindComponent(this, actNext, "actNext");
  tl::ui::BindComponent(this, actBack, "actBack");
  tl::ui::BindComponent(this, actFinish, "actFinish");
  tl::ui::BindComponent(this, actCancel, "actCancel");
  tl::ui::BindComponent(this, actHelp, "actHelp");
  tl::ui::BindComponent(this, actVersion, "actVersion");
  tl::ui::BindComponent(this, actClose, "actClose");
  FHelp = TCustomForm::Create<TfrmWizardHint>(this);
}

void TfrmvizWizardCustomMainForm::actNextExecute(TObject *) {
  if (RedirectEnter(actNext)) return;
  if (FPage) {
    int index = FPage->ResultIndex;
    if (FPage->OnDetermineResultIndex) FPage->OnDetermineResultIndex(FPage, index);
    FPage->ResultIndex = index;
    if (FPage->WizardItem()) FPage->WizardItem()->SetChildIndex(index);
  }
  Run(OnNextCommand);
}
void TfrmvizWizardCustomMainForm::actBackExecute(TObject *) {
  if (!RedirectEnter(actBack)) Run(OnBackCommand);
}
void TfrmvizWizardCustomMainForm::actFinishExecute(TObject *) {
  if (!RedirectEnter(actFinish)) Run(OnFinishCommand);
}
void TfrmvizWizardCustomMainForm::actCancelExecute(TObject *) {
  if (!RedirectEnter(actCancel)) Run(OnCancelCommand);
}
void TfrmvizWizardCustomMainForm::actCloseExecute(TObject *) { actCancel->Execute(); }
void TfrmvizWizardCustomMainForm::actHelpExecute(TObject *) {
  if (FHelp) FHelp->ShowModal();
}
void TfrmvizWizardCustomMainForm::actVersionExecute(TObject *) {
  // The wizards speak English at heart: the English texts' translator gives the user's words.
  std::string text = "The version number of this wizard is: ";
  if (TdocCustomTranslate *translator = GetTranslator().GetModuleTranslate(miMsgEng))
    translator->Translate("The version number of this wizard is: ", text);
  MessageDlg(text + FVersion + ".", mtInformation, TMsgDlgButtons{mbOK});
}
void TfrmvizWizardCustomMainForm::imgHelpClick(TObject *) { actHelp->Execute(); }
void TfrmvizWizardCustomMainForm::imgHelpMouseDown(TObject *, TMouseButton, TShiftState, int, int) {
  pnlHelp->SetBevelOuter(bvLowered);
}
void TfrmvizWizardCustomMainForm::imgHelpMouseUp(TObject *, TMouseButton, TShiftState, int, int) {
  pnlHelp->SetBevelOuter(bvRaised);
}

void TfrmvizWizardCustomMainForm::Run(const std::function<void()> &command) {
  if (command) command();
}

bool TfrmvizWizardCustomMainForm::RedirectEnter(TAction *command) {
  if (command->ShortCut() != ShortCut(VK_RETURN, 0)) return false;
  // Only a key press comes here with the short-cut; a click on the command's own button does not
  // reach a different button.
  TWinControl *focused = ActiveControl();
  for (TButton *b : {btnBack, btnNext, btnFinish, btnCancel})
    if (focused == b && b->Enabled() && b->Action() != command) {
      if (auto *a = dynamic_cast<TAction *>(b->Action())) a->OnExecute(a);
      return true;
    }
  return false;
}

bool TfrmvizWizardCustomMainForm::KeyUp(WORD &key, TShiftState shift) {
  auto click = [](TAction *a) {
    if (!a->Enabled()) return false;
    a->Execute();
    return true;
  };
  switch (key) {
  case VK_ESCAPE:
  case VK_CANCEL:
    click(actCancel);
    break;
  case VK_BACK:
  case VK_PRIOR:
    if (!dynamic_cast<TCustomEdit *>(ActiveControl())) click(actBack);
    break;
  case VK_NEXT:
    click(actNext);
    break;
  default:
    break;
  }
  return TForm::KeyUp(key, shift);
}

void TfrmvizWizardCustomMainForm::InsertFrame(TvizWizardType type) {
  if (FFrame) {
    FFrame->Hide();
    FFrame->SetAlign(alNone);
    FFrame->SetParent(nullptr);
  }
  TForm *frame = nullptr;
  switch (type) {
  case wztEmpty: frame = TCustomForm::Create<TfrmWizardEmpty>(this); break;
  case wztNormal: frame = TCustomForm::Create<TfrmWizardNormal>(this); break;
  case wztWin2KInstall: frame = TCustomForm::Create<TfrmWizardWin2KInstall>(this); break;
  case wztBoth: frame = TCustomForm::Create<TfrmWizardBoth>(this); break;
  }
  FFrame = frame;
  frame->SetBorderStyle(bsNone);
  frame->SetParent(pnlSubWindow);
  frame->SetAlign(alClient);
  frame->Show();
  FClient = dynamic_cast<TPanel *>(frame->FindComponent("pnlClient"));
  FLeft = dynamic_cast<TPanel *>(frame->FindComponent("pnlLeft"));
  FTop = dynamic_cast<TPanel *>(frame->FindComponent("pnlTop"));
  FHtml = dynamic_cast<THtmlPanel *>(frame->FindComponent("pnlHTML"));
  FLeftImage = dynamic_cast<TImage *>(frame->FindComponent("imgWizardLeft"));
  FTopImage = dynamic_cast<TImage *>(frame->FindComponent("imgWizardTop"));
}

void TfrmvizWizardCustomMainForm::ReplacePage(TvizWizardItem *item) {
  if (FPage) {
    TfrmWizardForm *page = FPage;
    if (pnlButtons->CanFocus()) FocusControl(btnCancel);
    if (!NavigationState || NavigationState() != wnCancel)
      if (page->OnSaveInformation) page->OnSaveInformation(page);
    page->Hide();
    page->SetAlign(alNone);
    page->SetParent(nullptr);
    FPage = nullptr;
    page->Free();
  }
  if (!item) return;
  std::string className = item->Form();
  if (className.empty() && item->Wizard()) className = TfrmSubWizardExecute::StaticClass()->ClassName();
  if (!className.empty()) {
    const TMetaClass *meta = GetClass(className);
    if (!meta || !meta->InheritsFrom(TfrmWizardForm::StaticClass())) {
      MessageDlg("Unable to get the form class (class='" + className + "').\n\nPlease make sure your FormClass is registered using \nthe RegisterClass function in the initialization section of the unit",
                 mtWarning, TMsgDlgButtons{mbOK});
    } else {
      TfrmWizardForm *page = nullptr;
      try {
        page = dynamic_cast<TfrmWizardForm *>(CreateFormByClassName(className, nullptr));
      } catch (const std::exception &) {
        page = nullptr;
      }
      if (!page) {
        MessageDlg("Unable to create window (class='" + className + "').", mtWarning, TMsgDlgButtons{mbOK});
      } else {
        FPage = page;
        page->SetBorderStyle(bsNone);
        page->SetParent(FClient ? static_cast<TWinControl *>(FClient) : pnlSubWindow);
        page->SetAlign(alClient);
        page->SetWizardItem(item);
        if (page->OnLoadInformation) page->OnLoadInformation(page);
        page->Show();
      }
    }
  }
  if (FHtml) item->HtmlDescription()->AssignTo(FHtml);
  FHelp->SetHintHtml(*item->HelpDescription());
}

void TfrmvizWizardCustomMainForm::SetLeftPanel(TColor colour, int width) {
  if (!FLeft) return;
  FLeft->SetColor(colour);
  FLeft->SetWidth(width);
}
void TfrmvizWizardCustomMainForm::SetTopPanel(TColor colour, int height) {
  if (!FTop) return;
  FTop->SetColor(colour);
  FTop->SetHeight(height);
}
void TfrmvizWizardCustomMainForm::SetButtonColours(TColor colour, TColor hover) {
  FButtonColour = colour;
  FHoverColour = hover;
  for (TButton *b : {btnBack, btnNext, btnFinish, btnCancel}) b->SetColor(colour);
}
void TfrmvizWizardCustomMainForm::SetHelp(const std::string &hint, bool visible) {
  imgHelp->SetHint(hint);
  imgHelp->SetShowHint(!hint.empty());
  pnlHelp->SetVisible(visible);
}
void TfrmvizWizardCustomMainForm::SetButtonPanelBorder(bool border) {
  pnlButtons->SetBevelInner(border ? bvRaised : bvNone);
  pnlButtons->SetBevelOuter(border ? bvLowered : bvNone);
}
void TfrmvizWizardCustomMainForm::SetVersion(const std::string &version, TShortCut shortCut) {
  FVersion = version;
  actVersion->SetShortCut(shortCut);
}

void TfrmvizWizardCustomMainForm::ApplyFont(const TFont *font, bool toAll) {
  Font()->Assign(font);
  if (!toAll) return;
  auto apply = [font](TComponent *owner) {
    for (int i = 0; i < owner->ComponentCount(); ++i)
      if (auto *c = dynamic_cast<TControl *>(owner->Components(i))) c->Font()->Assign(font);
  };
  apply(this);
  if (FFrame) apply(FFrame);
  if (FPage) apply(FPage);
}

bool TfrmvizWizardCustomMainForm::CheckNext() {
  bool allow = true;
  if (FPage && FPage->OnCheckNext) FPage->OnCheckNext(FPage, allow);
  return allow;
}
bool TfrmvizWizardCustomMainForm::CheckBack() {
  bool allow = true;
  if (FPage && FPage->OnCheckBack) FPage->OnCheckBack(FPage, allow);
  return allow;
}
