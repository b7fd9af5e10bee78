#pragma once
// The two progress windows of runs that work on the GUI thread:
//   TFrmDoubleProgres ("Voortgang"): a title and two bars, the outer one for the items of the
//     run and the inner one for the steps within the current item;
//   TFrmVoortgang ("Voortgang"): the text of the planning run that schedules all contract
//     actions, with "stop"; it cannot be closed by the user, only freed by its creator.

#include <functional>
#include <string>

#include "platform/vcl/Forms.h"

class TPanel;
class TImage;
class TLabel;
class TProgressBar;
class TBitBtn;

class TFrmDoubleProgres : public TForm {
  TL_CLASS(TFrmDoubleProgres, TForm)
public:
  explicit TFrmDoubleProgres(TComponent *AOwner) : TForm(AOwner) {}
  TImage *Image1 = nullptr;
  TLabel *Title = nullptr;
  TProgressBar *PG = nullptr;
  TProgressBar *PG2 = nullptr;

  void SetMainMax(int value);
  void SetMainMin(int value);
  void SetMainStep(int value);
  void SetDetailMax(int value);
  void StepMain();
  void StepDetail();
  void ResetDetail();
  // Sets the title and paints it at once: the caller keeps the GUI thread busy.
  void SetTitle(const std::string &text);
  void Image1Click(TObject *Sender);

protected:
  void CreateComponents() override;
};

// What the progress window needs of the planning run: its progress-text notification and its
// stop request. The run sets PlanWizardRun while it exists (one run at a time).
class IPlanWizardRun {
public:
  virtual ~IPlanWizardRun() = default;
  virtual void SetOnProgressText(std::function<void(const std::string &)> handler) = 0;
  virtual void RequestStop() = 0;
};
extern IPlanWizardRun *PlanWizardRun;

class TFrmVoortgang : public TForm {
  TL_CLASS(TFrmVoortgang, TForm)
public:
  explicit TFrmVoortgang(TComponent *AOwner) : TForm(AOwner) {}
  ~TFrmVoortgang() override;
  TLabel *Lbl_Progress = nullptr;
  TBitBtn *BitBtn1 = nullptr;

  void UpdateProgressText(const std::string &text);
  void BitBtn1Click(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);

protected:
  void CreateComponents() override;

private:
  IPlanWizardRun *FRun = nullptr;
};
