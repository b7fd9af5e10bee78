#pragma once
// TFrm_Progres: the stay-on-top window that a long run on the GUI thread creates, steps
// through and frees itself: a title, a bar and a red box for the run's messages.

#include <string>

#include "platform/vcl/Forms.h"

class TPanel;
class TLabel;
class TProgressBar;
class TMemo;
class TImage;

class TFrm_Progres : public TForm {
  TL_CLASS(TFrm_Progres, TForm)
public:
  explicit TFrm_Progres(TComponent *AOwner) : TForm(AOwner) {}

  TPanel *pnlTop = nullptr;
  TPanel *pnlTitle = nullptr;
  TLabel *Title = nullptr;
  TProgressBar *PG = nullptr;
  TMemo *ErrMemo = nullptr;
  // Hidden in the top frame: a click on it closes the window.
  TImage *imgClose = nullptr;

  void SetMax(int value);
  void SetMin(int value);
  void SetStep(int value);
  int GetMax() const;
  void StepIt();
  void ResetPosition();
  // Sets the title and paints it at once: the caller keeps the GUI thread busy.
  void SetTitle(const std::string &text);
  void imgCloseClick(TObject *Sender);

protected:
  void CreateComponents() override;
};
