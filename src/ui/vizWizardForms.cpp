#include "ui/vizWizardForms.h"

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"

TL_IMPLEMENT_CLASS(TfrmWizardFrame, TForm)
TL_IMPLEMENT_FORM(TfrmWizardEmpty, TfrmWizardFrame)
TL_IMPLEMENT_FORM(TfrmWizardNormal, TfrmWizardFrame)
TL_IMPLEMENT_FORM(TfrmWizardWin2KInstall, TfrmWizardFrame)
TL_IMPLEMENT_FORM(TfrmWizardBoth, TfrmWizardFrame)
TL_IMPLEMENT_FORM(TfrmWizardHint, TForm)
TL_IMPLEMENT_FORM(TfrmSubWizardExecute, TfrmWizardForm)
TL_IMPLEMENT_FORM(TfrmvizWizardCustomMainForm, TForm)

// ---------------------------------------------------------------- frames

TPanel *TfrmWizardFrame::AddPanel(const std::string &name, TWinControl *parent, TAlign align, int size) {
  auto *p = new TPanel(this);
  p->SetName(name);
  p->SetParent(parent);
  p->SetCaption("");
  p->SetBevelOuter(bvNone);
  if (align == alLeft || align == alRight) p->SetWidth(size);
  else p->SetHeight(size);
  p->SetAlign(align);
  return p;
}
THtmlPanel *TfrmWizardFrame::AddHtml(TWinControl *parent) {
  auto *h = new THtmlPanel(this);
  h->SetName("pnlHTML");
  h->SetParent(parent);
  h->SetHeight(15);
  h->SetAlign(alTop);
  return h;
}
TImage *TfrmWizardFrame::AddImage(const std::string &name, TWinControl *parent) {
  auto *i = new TImage(this);
  i->SetName(name);
  i->SetParent(parent);
  i->SetAlign(alClient);
  return i;
}

void TfrmWizardEmpty::CreateComponents() {
  SetBorderStyle(bsNone);
  AddHtml(this);
  AddPanel("pnlClient", this, alClient, 0);
}
void TfrmWizardNormal::CreateComponents() {
  SetBorderStyle(bsNone);
  TPanel *left = AddPanel("pnlLeft", this, alLeft, 100);
  AddImage("imgWizardLeft", left);
  AddHtml(this);
  AddPanel("pnlClient", this, alClient, 0);
}
void TfrmWizardWin2KInstall::CreateComponents() {
  SetBorderStyle(bsNone);
  TPanel *top = AddPanel("pnlTop", this, alTop, 49);
  top->SetColor(clWhite);
  AddImage("imgWizardTop", top);
  AddHtml(this);
  AddPanel("pnlClient", this, alClient, 0);
}
void TfrmWizardBoth::CreateComponents() {
  SetBorderStyle(bsNone);
  TPanel *top = AddPanel("pnlTop", this, alTop, 121);
  top->SetColor(clWhite);
  AddImage("imgWizardTop", top);
  TPanel *left = AddPanel("pnlLeft", this, alLeft, 121);
  AddImage("imgWizardLeft", left);
  AddHtml(this);
  AddPanel("pnlClient", this, alClient, 0);
}

// ---------------------------------------------------------------- help window, sub-wizard page

void TfrmWizardHint::CreateComponents() {
  SetCaption("Hint");
  SetBorderStyle(bsSingle);
  SetBorderIcons(0);
  SetPosition(poScreenCenter);
  SetClientWidth(350);
  SetClientHeight(100);
  auto *bottom = new TPanel(this);
  bottom->SetParent(this);
  bottom->SetBevelOuter(bvNone);
  bottom->SetCaption("");
  bottom->SetHeight(36);
  bottom->SetAlign(alBottom);
  btnOk = new TButton(this);
  btnOk->SetName("btnOk");
  btnOk->SetParent(bottom);
  btnOk->SetCaption("&Ok");
  btnOk->SetBounds(8, 6, 75, 25);
  btnOk->SetModalResult(mrOk);
  btnOk->SetCancel(true);
  pnlHint = new THtmlPanel(this);
  pnlHint->SetName("pnlHint");
  pnlHint->SetParent(this);
  pnlHint->SetAlign(alClient);
  pnlHint->SetColor(clInfoBk);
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

void TfrmSubWizardExecute::CreateComponents() {
  SetBorderStyle(bsNone);
  pnlText = new THtmlPanel(this);
  pnlText->SetName("pnlText");
  pnlText->SetParent(this);
  pnlText->SetAlign(alClient);
}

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
  SetCaption("Wizard");
  SetBorderStyle(bsSingle);
  SetBorderIcons(0);
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  SetClientWidth(650);
  SetClientHeight(450);

  pnlButtons = new TPanel(this);
  pnlButtons->SetName("pnlButtons");
  pnlButtons->SetParent(this);
  pnlButtons->SetCaption("");
  pnlButtons->SetBevelOuter(bvNone);
  pnlButtons->SetHeight(56);
  pnlButtons->SetAlign(alBottom);
  pgbWizard = new TProgressBar(this);
  pgbWizard->SetName("pgbWizard");
  pgbWizard->SetParent(this);
  pgbWizard->SetHeight(16);
  pgbWizard->SetAlign(alBottom);
  pnlSubWindow = new TPanel(this);
  pnlSubWindow->SetName("pnlSubWindow");
  pnlSubWindow->SetParent(this);
  pnlSubWindow->SetCaption("");
  pnlSubWindow->SetBevelOuter(bvNone);
  pnlSubWindow->SetAlign(alClient);

  chkRestart = new TCheckBox(this);
  chkRestart->SetName("chkRestart");
  chkRestart->SetParent(pnlButtons);
  chkRestart->SetCaption("Restart wizard on finish");
  chkRestart->SetBounds(8, 4, 250, 17);
  pnlHelp = new TPanel(this);
  pnlHelp->SetName("pnlHelp");
  pnlHelp->SetParent(pnlButtons);
  pnlHelp->SetCaption("");
  pnlHelp->SetBounds(8, 24, 25, 25);
  imgHelp = new TImage(this);
  imgHelp->SetName("imgHelp");
  imgHelp->SetParent(pnlHelp);
  imgHelp->SetAlign(alClient);

  alWizard = new TActionList(this);
  alWizard->SetName("alWizard");
  auto action = [this](const std::string &name, const std::string &caption) {
    auto *a = new TAction(this);
    a->SetName(name);
    a->SetCaption(caption);
    a->SetActionList(alWizard);
    return a;
  };
  actNext = action("actNext", "Next &>");
  actBack = action("actBack", "&< Back");
  actFinish = action("actFinish", "&Finish");
  actFinish->SetEnabled(false);
  actCancel = action("actCancel", "&Cancel");
  actHelp = action("actHelp", "");
  actVersion = action("actVersion", "Version");
  actClose = action("actClose", "");
  actClose->SetShortCut(ShortCut(VK_F4, ssAlt));

  actNext->OnExecute = [this](TObject *) {
    if (RedirectEnter(actNext)) return;
    if (FPage) {
      int index = FPage->ResultIndex;
      if (FPage->OnDetermineResultIndex) FPage->OnDetermineResultIndex(FPage, index);
      FPage->ResultIndex = index;
      if (FPage->WizardItem()) FPage->WizardItem()->SetChildIndex(index);
    }
    Run(OnNextCommand);
  };
  actBack->OnExecute = [this](TObject *) {
    if (!RedirectEnter(actBack)) Run(OnBackCommand);
  };
  actFinish->OnExecute = [this](TObject *) {
    if (!RedirectEnter(actFinish)) Run(OnFinishCommand);
  };
  actCancel->OnExecute = [this](TObject *) {
    if (!RedirectEnter(actCancel)) Run(OnCancelCommand);
  };
  actClose->OnExecute = [this](TObject *) { actCancel->Execute(); };
  actHelp->OnExecute = [this](TObject *) {
    if (FHelp) FHelp->ShowModal();
  };
  actVersion->OnExecute = [this](TObject *) {
    MessageDlg("The version number of this wizard is: " + FVersion + ".", mtInformation, TMsgDlgButtons{mbOK});
  };
  imgHelp->OnClick = [this](TObject *) { actHelp->Execute(); };
  imgHelp->OnMouseDown = [this](TObject *, TMouseButton, TShiftState, int, int) { pnlHelp->SetBevelOuter(bvLowered); };
  imgHelp->OnMouseUp = [this](TObject *, TMouseButton, TShiftState, int, int) { pnlHelp->SetBevelOuter(bvRaised); };

  auto button = [this](const std::string &name, TAction *a, int right) {
    auto *b = new TButton(this);
    b->SetName(name);
    b->SetParent(pnlButtons);
    b->SetAction(a);
    b->SetBounds(pnlButtons->Width() - right, 24, 75, 25);
    b->SetAnchors(akRight | akBottom);
    return b;
  };
  btnFinish = button("btnFinish", actFinish, 83);
  btnNext = button("btnNext", actNext, 163);
  btnBack = button("btnBack", actBack, 243);
  btnCancel = button("btnCancel", actCancel, 323);
  btnCancel->SetCancel(false);

  FHelp = TCustomForm::Create<TfrmWizardHint>(this);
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
