#include "ui/vizProgressDialog.h"

#include <cmath>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/un_Translate.h"
#include "ui/vizcxCaptions.h"

TL_IMPLEMENT_CLASS(TvizCustomProgressDialog, TComponent)
TL_IMPLEMENT_CLASS(TCustomcxProgressDialog, TvizCustomProgressDialog)
TL_IMPLEMENT_CLASS(TCustomLinearcxProgressDialog, TCustomcxProgressDialog)
TL_IMPLEMENT_CLASS(TcxProgressBarProperties, TPersistent)
TL_IMPLEMENT_CLASS(TProgressTaskThread, TThread)
TL_IMPLEMENT_COMPONENT(TvizProgressDialog, TCustomLinearcxProgressDialog)

// ---------------------------------------------------------------- bar settings

void TcxProgressBarProperties::SetBeginColor(TColor v) {
  FBegin = v;
  if (FMain) FMain->SetColor(v);
  if (FUpper) FUpper->SetColor(v);
}
void TcxProgressBarProperties::SetHeight(int v) {
  FHeight = v;
  if (FMain) FMain->SetHeight(v);
  if (FUpper) FUpper->SetHeight(v);
}

// ---------------------------------------------------------------- the base

TvizCustomProgressDialog::TvizCustomProgressDialog(TComponent *AOwner) : TComponent(AOwner) {
  // The window is the dialog's own: it goes with the dialog, whoever frees that.
  FForm = TForm::Create<TForm>(nullptr);
  FForm->SetCaption(FCaption);
  FForm->SetBorderStyle(bsDialog);
  FForm->SetBorderIcons(0);
  FForm->SetPosition(FPosition);
  FForm->SetShowHint(true);
  FForm->OnShow = [this](TObject *) {
    UpdateLayout();
    if (OnShow) OnShow(this);
  };
  FForm->OnHide = [this](TObject *) {
    if (OnHide) OnHide(this);
  };
  FForm->OnCloseQuery = [](TObject *, bool &CanClose) { CanClose = true; };
  FForm->OnClose = [](TObject *, TCloseAction &Action) { Action = caHide; };
}

TvizCustomProgressDialog::~TvizCustomProgressDialog() {
  if (FThread) FreeAndNil(FThread);
  if (FForm) FForm->Free();
}

void TvizCustomProgressDialog::OnGui(const std::function<void()> &fn) {
  if (tl::IsMainThread()) fn();
  else TThread::Synchronize(FThread, fn);
}

void TvizCustomProgressDialog::CloseWindow() {
  OnGui([this] {
    if (FForm->Modal()) FForm->SetModalResult(mrOk);
    else FForm->Close();
  });
}

void TvizCustomProgressDialog::SetCaption(const std::string &v) {
  FCaption = v;
  OnGui([this] { FForm->SetCaption(FCaption); });
}
void TvizCustomProgressDialog::SetTitle(const std::string &v) {
  FTitle = v;
  OnGui([this] { ApplyTitle(); });
}
void TvizCustomProgressDialog::SetDialogText(const std::string &v) {
  FDialogText = v;
  OnGui([this] { ApplyDialogText(); });
}
void TvizCustomProgressDialog::SetProgressText(const std::string &v) {
  FProgressText = v;
  OnGui([this] { ApplyProgressText(); });
}
void TvizCustomProgressDialog::SetWidth(int v) {
  if (FAutoSize) return;
  FWidth = v;
  OnGui([this] { FForm->SetWidth(FWidth); });
}
void TvizCustomProgressDialog::SetHeight(int v) {
  if (FAutoSize) return;
  FHeight = v;
  OnGui([this] { FForm->SetHeight(FHeight); });
}
void TvizCustomProgressDialog::SetStayOnTop(bool v) {
  FStayOnTop = v;
  OnGui([this] { FForm->SetFormStyle(FStayOnTop ? fsStayOnTop : fsNormal); });
}
void TvizCustomProgressDialog::SetAutoSize(bool v) {
  FAutoSize = v;
  OnGui([this] { UpdateLayout(); });
}
void TvizCustomProgressDialog::SetShowProgressText(bool v) {
  FShowProgressText = v;
  OnGui([this] {
    ApplyShowProgressText();
    UpdateLayout();
  });
}
void TvizCustomProgressDialog::SetShowDialogText(bool v) {
  FShowDialogText = v;
  OnGui([this] { UpdateLayout(); });
}
void TvizCustomProgressDialog::SetShowSecondBar(bool v) {
  FShowSecondBar = v;
  OnGui([this] { UpdateLayout(); });
}
void TvizCustomProgressDialog::SetPosition(TPosition v) {
  FPosition = v;
  OnGui([this] { FForm->SetPosition(FPosition); });
}
void TvizCustomProgressDialog::SetOkButtonCaption(const std::string &v) {
  FOkCaption = v;
  OnGui([this] { ApplyButtonCaptions(); });
}
void TvizCustomProgressDialog::SetCancelButtonCaption(const std::string &v) {
  FCancelCaption = v;
  OnGui([this] { ApplyButtonCaptions(); });
}

void TvizCustomProgressDialog::Loaded() { TComponent::Loaded(); }

bool TvizCustomProgressDialog::Execute() {
  ShowDialog();
  if (!FTaskError.empty()) {
    // The task's failure is the caller's to hear of, over its own window.
    Application->ShowException(Exception(FTaskError));
    return false;
  }
  return true;
}

void TvizCustomProgressDialog::ShowDialog() {
  FCancelled = false;
  FQueryingCancel = false;
  FTaskError.clear();
  if (!FModal) {
    FForm->Show();
    return;
  }
  if (ComponentState() & csDesigning) {
    FForm->ShowModal();
    return;
  }
  FThread = new TProgressTaskThread(this);
  FThread->Start();
  try {
    FForm->ShowModal();
  } catch (...) {
    // The window could not run: the task is told to stop and waited for before the error
    // goes on.
    FCancelled = true;
    FreeAndNil(FThread);
    throw;
  }
  // Waits until the task has ended, carrying out its window changes meanwhile.
  TProgressTaskThread *t = FThread;
  t->WaitFor();
  std::exception_ptr error = t->TaskError();
  FreeAndNil(FThread);
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception &e) {
      FTaskError = e.what();
    } catch (...) {
      FTaskError = TranslateText("Onbekende fout");
    }
  }
}

void TvizCustomProgressDialog::CancelRequest() {
  FQueryingCancel = true;
  bool allow = true;
  if (OnQueryCancelProgress) OnQueryCancelProgress(this, allow);
  FQueryingCancel = false;
  if (!allow) return;
  FCancelled = true;
  if (OnProgressCancelled) OnProgressCancelled(this);
  if (FAutoClose) CloseWindow();
}

bool TvizCustomProgressDialog::TranslateWith(IdocTranslator *Translator, bool &) {
  if (!Translator) return true;
  std::string ok, cancel;
  Translator->Translate(FOkCaption, ok);
  Translator->Translate(FCancelCaption, cancel);
  SetOkButtonCaption(ok);
  SetCancelButtonCaption(cancel);
  return true;
}

// ---------------------------------------------------------------- the task thread

TProgressTaskThread::TProgressTaskThread(TvizCustomProgressDialog *dialog) : FDialog(dialog) {}

void TProgressTaskThread::Execute() {
  try {
    if (FDialog->OnStartProgress) FDialog->OnStartProgress(FDialog);
  } catch (...) {
    FError = std::current_exception();
  }
  TvizCustomProgressDialog *d = FDialog;
  Synchronize([d] { d->FinishProgress(); });
  if (FError) d->CloseWindow();
}

// ---------------------------------------------------------------- the window

namespace {
TPanel *NewPanel(TComponent *owner, TWinControl *parent, TAlign align, int borderWidth) {
  auto *p = new TPanel(owner);
  p->SetParent(parent);
  p->SetAlign(align);
  p->SetBevelOuter(bvNone);
  p->SetBevelInner(bvNone);
  p->SetBorderWidth(borderWidth);
  p->SetCaption("");
  return p;
}
TSize Measure(TFont *font, const std::string &text) {
  TBitmap bmp;
  bmp.SetWidth(1);
  bmp.SetHeight(1);
  bmp.Canvas()->Font()->Assign(font);
  return bmp.Canvas()->TextExtent(text.empty() ? std::string(" ") : text);
}
} // namespace

TCustomcxProgressDialog::TCustomcxProgressDialog(TComponent *AOwner) : TvizCustomProgressDialog(AOwner) {
  TForm *f = FForm;
  pnlButtons = NewPanel(f, f, alBottom, 2);
  pnlButtons->SetHeight(37);
  bvlButtons = new TBevel(f);
  bvlButtons->SetParent(pnlButtons);
  bvlButtons->SetAlign(alTop);
  bvlButtons->SetHeight(2);
  pnlContent = NewPanel(f, f, alClient, 0);
  pnlInner = NewPanel(f, pnlContent, alClient, 2);
  gbTitle = new TGroupBox(f);
  gbTitle->SetParent(pnlInner);
  gbTitle->SetAlign(alClient);
  gbTitle->Font()->SetStyle(fsBold);
  pnlDialogText = NewPanel(f, gbTitle, alTop, 0);
  pnlDialogText->Font()->SetStyle(0);
  NewPanel(f, pnlDialogText, alLeft, 0)->SetWidth(6);
  NewPanel(f, pnlDialogText, alRight, 0)->SetWidth(6);
  lblDialogText = new TLabel(f);
  lblDialogText->SetParent(pnlDialogText);
  lblDialogText->SetAlign(alClient);
  lblDialogText->SetWordWrap(true);
  lblDialogText->SetTop(0);
  pnlBars = NewPanel(f, pnlContent, alBottom, 3);
  pnlUpperBar = NewPanel(f, pnlBars, alTop, 0);
  pnlUpperBar->SetVisible(false);
  pbUpper = new TProgressBar(f);
  pbUpper->SetParent(pnlUpperBar);
  pbUpper->SetAlign(alBottom);
  pbUpper->SetHeight(25);
  pnlMainBar = NewPanel(f, pnlBars, alClient, 0);
  pnlProgressText = NewPanel(f, pnlMainBar, alClient, 1);
  lblProgressText = new TvizcxLabel(f);
  lblProgressText->SetParent(pnlProgressText);
  lblProgressText->SetAlign(alTop);
  pbMain = new TProgressBar(f);
  pbMain->SetParent(pnlMainBar);
  pbMain->SetAlign(alBottom);
  pbMain->SetHeight(25);
  btnOk = new TButton(f);
  btnOk->SetName("btnOk");
  btnOk->SetParent(pnlButtons);
  btnOk->SetWidth(75);
  btnOk->SetHeight(25);
  btnOk->SetAnchors(akRight | akBottom);
  btnOk->SetEnabled(false);
  btnOk->SetModalResult(mrOk);
  btnOk->SetCancel(true);
  btnOk->OnClick = [this](TObject *) {
    if (!FForm->Modal()) FForm->Close();
  };
  btnCancel = new TButton(f);
  btnCancel->SetName("btnCancel");
  btnCancel->SetParent(pnlButtons);
  btnCancel->SetWidth(75);
  btnCancel->SetHeight(25);
  btnCancel->SetAnchors(akRight | akBottom);
  btnCancel->SetEnabled(false);
  btnCancel->SetVisible(false);
  btnCancel->OnClick = [this](TObject *) { CancelRequest(); };
  FBarProperties = std::make_unique<TcxProgressBarProperties>(pbMain, pbUpper);
  ApplyTitle();
  ApplyDialogText();
  ApplyProgressText();
  ApplyButtonCaptions();
  FForm->SetWidth(FWidth);
  UpdateLayout();
}

TCustomcxProgressDialog::~TCustomcxProgressDialog() {
  // The settings object refers to the bars, which go with the window.
  FBarProperties.reset();
}

void TCustomcxProgressDialog::ApplyTitle() { gbTitle->SetCaption(" " + FTitle + " "); }
void TCustomcxProgressDialog::ApplyDialogText() { lblDialogText->SetCaption(FDialogText); }
void TCustomcxProgressDialog::ApplyProgressText() { lblProgressText->SetCaption(FProgressText); }
void TCustomcxProgressDialog::ApplyButtonCaptions() {
  btnOk->SetCaption(FOkCaption);
  btnCancel->SetCaption(FCancelCaption);
}
void TCustomcxProgressDialog::ApplyShowProgressText() { lblProgressText->SetVisible(FShowProgressText); }

void TCustomcxProgressDialog::ShowDialog() {
  gbTitle->Font()->Assign(lblDialogText->Font());
  gbTitle->Font()->SetStyle(gbTitle->Font()->Style() | fsBold);
  btnOk->SetEnabled((ComponentState() & csDesigning) || ProgressCompleted());
  TvizCustomProgressDialog::ShowDialog();
}

void TCustomcxProgressDialog::Loaded() {
  TvizCustomProgressDialog::Loaded();
  FForm->SetWidth(FWidth);
  if (FAutoSize) UpdateLayout();
  else FForm->SetHeight(FHeight);
  ApplyButtonCaptions();
  btnCancel->SetEnabled(FInterruptable);
  btnCancel->SetVisible(FInterruptable);
}

void TCustomcxProgressDialog::FinishProgress() {
  OnGui([this] {
    btnOk->SetEnabled(true);
    btnCancel->SetEnabled(false);
  });
}

void TCustomcxProgressDialog::UpdateLayout() {
  TSize p = Measure(lblProgressText->Font(), FProgressText);
  int tb = 0;
  if (FShowProgressText) {
    pnlProgressText->SetVisible(true);
    pnlProgressText->SetHeight(p.cy + lblProgressText->Top() + 2);
    tb = p.cy + lblProgressText->Top();
  } else {
    pnlProgressText->SetVisible(false);
    pnlProgressText->SetHeight(0);
  }
  gbTitle->SetVisible(FShowDialogText);
  int H = FBarProperties->Height();
  int b = H + tb + 2 * pnlMainBar->BorderWidth() + 4;
  if (FShowSecondBar) {
    int a = H + 2 * pnlUpperBar->BorderWidth() + 2;
    pnlUpperBar->SetVisible(true);
    pnlUpperBar->SetHeight(a);
    pnlBars->SetHeight(a + b + 2 * pnlBars->BorderWidth() + 2);
  } else {
    pnlUpperBar->SetVisible(false);
    pnlUpperBar->SetHeight(0);
    pnlBars->SetHeight(b + 2 * pnlBars->BorderWidth() + 2);
  }
  btnOk->SetLeft(pnlButtons->ClientWidth() - btnOk->Width() - 4);
  btnOk->SetTop(pnlButtons->ClientHeight() - btnOk->Height() - 4);
  btnCancel->SetTop(btnOk->Top());
  btnCancel->SetLeft(btnOk->Left() - btnCancel->Width() - 8);
  if (!FAutoSize) {
    FForm->SetWidth(FWidth);
    FForm->SetClientHeight(FHeight);
    pnlContent->SetHeight(FHeight - pnlButtons->Height() - 8);
    return;
  }
  if (FWidth < p.cx) FForm->SetClientWidth(p.cx + 16);
  int avail = pnlDialogText->ClientWidth() - (lblDialogText->Left() + 2 * pnlDialogText->BorderWidth() + 12);
  int hD = 0;
  if (FShowDialogText) {
    TSize line = Measure(lblDialogText->Font(), FDialogText);
    int lines = avail > 0 ? std::max(1, static_cast<int>(std::ceil(static_cast<double>(line.cx) / avail))) : 1;
    hD = line.cy * lines;
  }
  int hT = Measure(gbTitle->Font(), FTitle).cy;
  pnlDialogText->SetHeight(lblDialogText->Top() + hD + 2 * pnlDialogText->BorderWidth() + 4);
  if (FShowDialogText)
    FForm->SetClientHeight(pnlDialogText->Height() + pnlBars->Height() + hT + pnlButtons->Height() + 12);
  else
    FForm->SetClientHeight(pnlBars->Height() + pnlButtons->Height() + 8);
}

// ---------------------------------------------------------------- the linear dialog

void TvizProgressDialog::SetProgressPosition(int v) {
  v = std::min(v, FMax);
  v = std::max(v, FMin);
  FPos = v;
  UpdateProgressDisplay();
}
void TvizProgressDialog::SetMin(int v) {
  FMin = v;
  OnGui([this] { pbMain->SetMin(FMin); });
  if (FPos.load() < FMin) FPos = FMin;
  UpdateProgressDisplay();
}
void TvizProgressDialog::SetMax(int v) {
  FMax = v;
  OnGui([this] { pbMain->SetMax(FMax); });
  if (FPos.load() > FMax) FPos = FMax;
  UpdateProgressDisplay();
}
void TvizProgressDialog::UpdateProgressDisplay() {
  OnGui([this] { pbMain->SetPosition(FPos.load()); });
}
int TvizProgressDialog::GetPercentage() {
  int pos = FPos.load();
  if (pos == FMin || FMax == FMin) return 0;
  return static_cast<int>(std::nearbyint(static_cast<double>(pos - FMin) / (FMax - FMin) * 100.0));
}
void TvizProgressDialog::SetProgress(int Value) {
  SetProgressPosition(Value);
  OnGui([this] {
    bool atMax = FPos.load() == FMax;
    if (atMax) {
      if (OnCompleted) OnCompleted(this);
      if (FAutoClose) CloseWindow();
    }
    btnOk->SetEnabled(atMax);
    btnCancel->SetEnabled(!atMax);
  });
}
