#pragma once
// TFrmLoadData: the stay-on-top notice that data is being loaded, with a turning clock, a bold
// title and a wrapped explanation. Most runs share one instance through ShowLoadDataForm and
// CloseLoadDataForm; some make their own. The caller does its work on the GUI thread and lets
// window messages run between steps, which is when the clock moves.

#include <string>

#include "platform/vcl/Forms.h"

class TPanel;
class THtmlPanel;
class TImage;
class TTimer;

class TFrmLoadData : public TForm {
  TL_CLASS(TFrmLoadData, TForm)
public:
  static constexpr int ClockFrames = 5;

  explicit TFrmLoadData(TComponent *AOwner) : TForm(AOwner) {}
  void BeforeDestruction() override;

  TPanel *pnlBackground = nullptr;
  TImage *imgClock = nullptr;
  THtmlPanel *pnlExplain = nullptr;
  TTimer *tmrStepIt = nullptr;

  void SetTitle(const std::string &html);
  void SetExplanation(const std::string &html);
  const std::string &TitleHtml() const { return FTitle; }
  const std::string &Explanation() const { return FExplanation; }
  // Moves the clock on by n frames, wrapping after the last.
  void StepIt(int n);
  void ResetClock();
  int ClockFrame() const { return FFrame; }
  void SetPanelColour(TColor colour);
  void SetFormColour(TColor colour);
  void SetTimerEnabled(bool enabled);
  void SetShowClock(bool show);
  bool ShowClock() const { return FShowClock; }
  // Set when the user pressed Escape; a run that can stop reads it between its steps.
  bool AbortRequested() const { return FAbort; }

  bool KeyDown(WORD &key, TShiftState shift) override;
  bool KeyPress(char &key) override;

protected:
  void CreateComponents() override;

private:
  void UpdateText();
  void DrawClock();
  std::string FTitle, FExplanation;
  int FSavedWidth = 272;
  TColor FPanelColour = clBtnFace;
  TColor FFormColour = clBlack;
  bool FTimerEnabled = true;
  bool FShowClock = true;
  bool FAbort = false;
  int FFrame = 0;
};

// The shared window: created on first use, its title, text and height replaced by later calls.
TFrmLoadData *ShowLoadDataForm(const std::string &title, const std::string &text);
// Closes and frees the shared window; nothing happens when there is none.
void CloseLoadDataForm();
// The shared window, or nullptr.
TFrmLoadData *LoadDataForm();
