#include "ui/Frm_LoadData.h"

#include <cmath>

#include "core/objects/AlgText.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/win/VirtualKeys.h"
#include "ui/FormResources.h"
#include "ui/ResourceBinding.h"

namespace {
TFrmLoadData *gShared = nullptr;
constexpr int WrapWidth = 40;
} // namespace

void TFrmLoadData::CreateComponents() {
  tl::ui::LoadFormResources(this);
  tl::ui::BindComponent(this, pnlBackground, "pnlBackground");
  tl::ui::BindComponent(this, imgClock, "imgClock");
  tl::ui::BindComponent(this, pnlExplain, "pnlExplain");
  tl::ui::BindComponent(this, tmrStepIt, "tmrStepIt");
  // The tick runs on the GUI thread: the clock moves while the caller lets window messages run.
  tmrStepIt->SetInterval(150);
  tmrStepIt->OnTimer = [this](TObject *) { StepIt(1); };

  // The start state.
  FSavedWidth = pnlExplain->Width();
  FFrame = 0;
  FTitle = "<IND x=\"20\"><b>Bezig met laden van de benodigde data</b>";
  FPanelColour = clBtnFace;
  FFormColour = clBlack;
  FTimerEnabled = true;
  FShowClock = true;
  FAbort = false;
  pnlBackground->SetColor(FPanelColour);
  pnlExplain->SetColor(FPanelColour);
  SetColor(FFormColour);
  tmrStepIt->SetEnabled(true);
  DrawClock();
  UpdateText();
}

void TFrmLoadData::BeforeDestruction() {
  if (tmrStepIt) tmrStepIt->SetEnabled(false);
  if (gShared == this) gShared = nullptr;
  TForm::BeforeDestruction();
}

void TFrmLoadData::UpdateText() {
  pnlExplain->SetHTMLText("<br>" + FTitle + "<br><br>" + FExplanation);
  pnlExplain->Repaint();
}

void TFrmLoadData::SetTitle(const std::string &html) {
  if (html == FTitle) return;
  FTitle = html;
  UpdateText();
}

void TFrmLoadData::SetExplanation(const std::string &html) {
  if (html == FExplanation) return;
  FExplanation = html;
  UpdateText();
}

void TFrmLoadData::DrawClock() {
  // A clock face whose hand turns a fifth of a circle per frame.
  TBitmap bmp(48, 60);
  TCanvas *c = bmp.Canvas();
  c->Brush()->SetColor(FPanelColour);
  c->FillRect(Rect(0, 0, 48, 60));
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(clWhite);
  c->Ellipse(4, 10, 44, 50);
  const double angle = FFrame * 2 * M_PI / ClockFrames;
  c->MoveTo(24, 30);
  c->LineTo(24 + static_cast<int>(std::lround(16 * std::sin(angle))),
            30 - static_cast<int>(std::lround(16 * std::cos(angle))));
  imgClock->Picture()->SetGraphic(&bmp);
}

void TFrmLoadData::StepIt(int n) {
  FFrame += n;
  if (FFrame > ClockFrames - 1) FFrame -= ClockFrames;
  DrawClock();
  imgClock->Repaint();
}

void TFrmLoadData::ResetClock() {
  FFrame = 0;
  DrawClock();
  imgClock->Repaint();
}

void TFrmLoadData::SetPanelColour(TColor colour) {
  if (colour == FPanelColour) return;
  FPanelColour = colour;
  pnlBackground->SetColor(colour);
  pnlExplain->SetColor(colour);
  DrawClock();
  Refresh();
}

void TFrmLoadData::SetFormColour(TColor colour) {
  if (colour == FFormColour) return;
  FFormColour = colour;
  SetColor(colour);
  Refresh();
}

void TFrmLoadData::SetTimerEnabled(bool enabled) {
  if (enabled == FTimerEnabled) return;
  FTimerEnabled = enabled;
  tmrStepIt->SetEnabled(enabled);
  Refresh();
}

void TFrmLoadData::SetShowClock(bool show) {
  if (show == FShowClock) return;
  FShowClock = show;
  if (show) {
    pnlExplain->SetAlign(alLeft);
    pnlExplain->SetWidth(FSavedWidth);
  } else {
    FSavedWidth = pnlExplain->Width();
    pnlExplain->SetAlign(alClient);
  }
  imgClock->SetVisible(show);
  Refresh();
}

bool TFrmLoadData::KeyDown(WORD &key, TShiftState) {
  if (key == VK_ESCAPE) FAbort = true;
  key = 0;
  return true;
}

bool TFrmLoadData::KeyPress(char &key) {
  key = 0;
  return true;
}

TFrmLoadData *LoadDataForm() { return gShared; }

TFrmLoadData *ShowLoadDataForm(const std::string &title, const std::string &text) {
  if (!gShared) gShared = TForm::Create<TFrmLoadData>(Application);
  gShared->SetTitle("<IND x=\"20\"><b>" + title + "</b>");
  std::string rest = text, explanation;
  int lines = 0;
  while (static_cast<int>(rest.size()) > WrapWidth) {
    int cut = LastCharPos(' ', rest.substr(0, WrapWidth));
    // A run without a blank is cut after its 40th character, so the wrapping always ends.
    if (cut <= 0) cut = WrapWidth;
    explanation += "<IND x=\"40\">" + rest.substr(0, cut) + "<br>";
    rest.erase(0, cut);
    ++lines;
  }
  explanation += "<IND x=\"40\">" + rest;
  gShared->SetExplanation(explanation);
  gShared->SetHeight(lines == 0 ? 105 : 90 + 15 * lines);
  gShared->Show();
  gShared->Repaint();
  Application->ProcessMessages();
  return gShared;
}

void CloseLoadDataForm() {
  if (!gShared) return;
  TFrmLoadData *form = gShared;
  gShared = nullptr;
  form->Close();
  form->Free();
}

TL_IMPLEMENT_FORM(TFrmLoadData, TForm)
TL_FORM_RESOURCE(TFrmLoadData, Frm_LoadData)
