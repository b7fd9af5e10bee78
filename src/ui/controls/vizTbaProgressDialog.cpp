#include "ui/controls/vizTbaProgressDialog.h"

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "ui/FormResources.h"
#include "ui/ResourceBinding.h"

// ---------------------------------------------------------------- the window

void TProgressForm::CreateComponents() {
  tl::ui::LoadFormResources(this);
  tl::ui::BindComponent(this, pnlText, "pnlText");
  tl::ui::BindComponent(this, Panel, "Panel");
  tl::ui::BindComponent(this, Bar, "Bar");
}

void TProgressForm::FitHeight() {
  int text = 0;
  if (pnlText->Visible()) {
    // One line of text per line break, and one to start with.
    std::string plain = pnlText->PlainText();
    int lines = 1;
    for (char c : plain)
      if (c == '\n') ++lines;
    text = lines * 16 + 4;
    pnlText->SetHeight(text);
  }
  SetClientHeight(text + Panel->Height());
}

// ---------------------------------------------------------------- the component

TvizTbaProgressDialog::TvizTbaProgressDialog(TComponent *AOwner) : TComponent(AOwner), FTimer(std::make_unique<TTimer>(nullptr)) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(1000);
  FTimer->OnTimer = [this](TObject *Sender) { TimerTick(Sender); };
}

TvizTbaProgressDialog::~TvizTbaProgressDialog() {
  FTimer.reset();
  SetVisible(false);
}

void TvizTbaProgressDialog::Repaint() {
  if (FForm) FForm->Repaint();
}

void TvizTbaProgressDialog::SetVisible(bool v) {
  if (v) {
    if (FForm) {
      FForm->Show();
      Repaint();
      return;
    }
    FForm = TForm::Create<TProgressForm>(Application);
    FHTMLText.AssignTo(FForm->pnlText);
    FForm->SetCursor(FCursor);
    FForm->Bar->SetHint(FHint);
    FForm->Bar->SetMax(FMax);
    FForm->Bar->SetMin(FMin);
    FForm->Bar->SetPosition(FProgress);
    FForm->SetWidth(FWidth);
    FForm->FitHeight();
    FForm->SetPosition(FPosition);
    FForm->SetFormStyle(FStayOnTop ? fsStayOnTop : fsNormal);
    FForm->SetScaled(FScaled);
    FForm->Bar->SetStep(FStep);
    if (FPosition == poDesigned) {
      FForm->SetTop(FTop);
      FForm->SetLeft(FLeft);
    }
    FForm->SetCaption(FCaption);
    FForm->Show();
    Repaint();
    return;
  }
  if (!FForm) return;
  TProgressForm *f = FForm;
  FForm = nullptr;
  f->Hide();
  f->Free();
}

void TvizTbaProgressDialog::Show() {
  SetVisible(true);
  if (FAutorun) {
    SetProgress(FMin);
    FTimer->SetEnabled(true);
  }
}

void TvizTbaProgressDialog::Close() {
  if (FAutorun) FTimer->SetEnabled(false);
  SetVisible(false);
}

void TvizTbaProgressDialog::SetProgress(int Value) {
  FProgress = Value;
  if (!FForm) return;
  FForm->Bar->SetPosition(Value);
  // A changed text shows from the next step on.
  FHTMLText.AssignTo(FForm->pnlText);
  FForm->FitHeight();
  Repaint();
}

void TvizTbaProgressDialog::SetCaption(const std::string &v) {
  FCaption = v;
  if (!FForm) return;
  FForm->SetCaption(v);
  Repaint();
}
void TvizTbaProgressDialog::SetColor(TColor v) {
  FColor = v;
  if (!FForm) return;
  FForm->SetColor(v);
  Repaint();
}
void TvizTbaProgressDialog::SetCursor(TCursor v) {
  FCursor = v;
  if (!FForm) return;
  FForm->SetCursor(v);
  Repaint();
}
void TvizTbaProgressDialog::SetHint(const std::string &v) {
  FHint = v;
  if (!FForm) return;
  FForm->Bar->SetHint(v);
  Repaint();
}

void TvizTbaProgressDialog::TimerTick(TObject *) {
  SetProgress(FUp ? FProgress + FStep : FProgress - FStep);
  if (FProgress <= 0) FUp = true;
  else if (FProgress >= FMax) FUp = false;
}

TL_IMPLEMENT_FORM(TProgressForm, TForm)
TL_FORM_RESOURCE(TProgressForm, ProgressForm)
TL_IMPLEMENT_COMPONENT(TvizTbaProgressDialog, TComponent)
