#pragma once
// The wizard main window with its four page frames, the help window of a step and the page of a
// step that runs a sub-wizard. The main window decides nothing about navigation: its commands
// call back into the controller, which sets its buttons, captions, colours and pictures.

#include <functional>
#include <string>

#include "platform/vcl/Forms.h"
#include "ui/vizWizard.h"

class TPanel;
class THtmlPanel;
class TImage;
class TButton;
class TCheckBox;
class TProgressBar;
class TActionList;
class TAction;

// A page frame: the parts are found by name, and a frame may lack some of them.
class TfrmWizardFrame : public TForm {
  TL_CLASS(TfrmWizardFrame, TForm)
public:
  explicit TfrmWizardFrame(TComponent *AOwner) : TForm(AOwner) {}

protected:
  // The frame's panels come from its resource.
  void CreateComponents() override;
};

class TfrmWizardEmpty : public TfrmWizardFrame {
  TL_CLASS(TfrmWizardEmpty, TfrmWizardFrame)
public:
  using TfrmWizardFrame::TfrmWizardFrame;
};
class TfrmWizardNormal : public TfrmWizardFrame {
  TL_CLASS(TfrmWizardNormal, TfrmWizardFrame)
public:
  using TfrmWizardFrame::TfrmWizardFrame;
};
class TfrmWizardWin2KInstall : public TfrmWizardFrame {
  TL_CLASS(TfrmWizardWin2KInstall, TfrmWizardFrame)
public:
  using TfrmWizardFrame::TfrmWizardFrame;
};
class TfrmWizardBoth : public TfrmWizardFrame {
  TL_CLASS(TfrmWizardBoth, TfrmWizardFrame)
public:
  using TfrmWizardFrame::TfrmWizardFrame;
};

class TfrmWizardHint : public TForm {
  TL_CLASS(TfrmWizardHint, TForm)
public:
  explicit TfrmWizardHint(TComponent *AOwner) : TForm(AOwner) {}
  THtmlPanel *pnlHint = nullptr;
  TButton *btnOk = nullptr;
  void SetHintHtml(const TvizHtml &html);
  // The window's own caption and button in the user's language.
  void AfterConstruction() override;

protected:
  void CreateComponents() override;
};

class TfrmSubWizardExecute : public TfrmWizardForm {
  TL_CLASS(TfrmSubWizardExecute, TfrmWizardForm)
public:
  explicit TfrmSubWizardExecute(TComponent *AOwner) : TfrmWizardForm(AOwner) {}
  THtmlPanel *pnlText = nullptr;
  void SetWizardItem(TvizWizardItem *item) override;

protected:
  void BindComponents() override;
};

class TfrmvizWizardCustomMainForm : public TForm {
  TL_CLASS(TfrmvizWizardCustomMainForm, TForm)
public:
  explicit TfrmvizWizardCustomMainForm(TComponent *AOwner) : TForm(AOwner) {}
  ~TfrmvizWizardCustomMainForm() override;

  TPanel *pnlSubWindow = nullptr;
  TProgressBar *pgbWizard = nullptr;
  TPanel *pnlButtons = nullptr;
  TCheckBox *chkRestart = nullptr;
  TPanel *pnlHelp = nullptr;
  TImage *imgHelp = nullptr;
  TButton *btnCancel = nullptr, *btnBack = nullptr, *btnNext = nullptr, *btnFinish = nullptr;
  TActionList *alWizard = nullptr;
  TAction *actNext = nullptr, *actBack = nullptr, *actFinish = nullptr, *actCancel = nullptr, *actHelp = nullptr,
          *actVersion = nullptr, *actClose = nullptr;

  // The controller's commands and its navigation state.
  std::function<void()> OnBackCommand, OnNextCommand, OnFinishCommand, OnCancelCommand;
  std::function<TvizWizardNavigation()> NavigationState;

  // ---- frame and page
  void InsertFrame(TvizWizardType type);
  TForm *Frame() const { return FFrame; }
  TPanel *ClientPanel() const { return FClient; }
  TPanel *LeftPanel() const { return FLeft; }
  TPanel *TopPanel() const { return FTop; }
  TImage *LeftImage() const { return FLeftImage; }
  TImage *TopImage() const { return FTopImage; }
  THtmlPanel *HtmlPanel() const { return FHtml; }
  TfrmWizardForm *Page() const { return FPage; }
  // Saves and frees the shown page, then shows the page of the step (none: only the first part).
  void ReplacePage(TvizWizardItem *item);
  TfrmWizardHint *HelpWindow() const { return FHelp; }

  // ---- what the controller sets
  void SetLeftPanel(TColor colour, int width);
  void SetTopPanel(TColor colour, int height);
  void SetButtonColours(TColor colour, TColor hover);
  TColor ButtonColour() const { return FButtonColour; }
  TColor ButtonHoverColour() const { return FHoverColour; }
  void SetHelp(const std::string &hint, bool visible);
  void SetButtonPanelBorder(bool border);
  void SetVersion(const std::string &version, TShortCut shortCut);
  const std::string &Version() const { return FVersion; }
  void ApplyFont(const TFont *font, bool toAll);
  // The page's answer (true without a page).
  bool CheckNext();
  bool CheckBack();

  // ---- handlers of the resource
  void actNextExecute(TObject *Sender);
  void actBackExecute(TObject *Sender);
  void actFinishExecute(TObject *Sender);
  void actCancelExecute(TObject *Sender);
  void actCloseExecute(TObject *Sender);
  void actHelpExecute(TObject *Sender);
  void actVersionExecute(TObject *Sender);
  void imgHelpClick(TObject *Sender);
  void imgHelpMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void imgHelpMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

protected:
  void CreateComponents() override;
  bool KeyUp(WORD &key, TShiftState shift) override;

private:
  // Enter as a command's short-cut clicks the focused wizard button instead when that is another
  // enabled one; true when it did.
  bool RedirectEnter(TAction *command);
  void Run(const std::function<void()> &command);
  TForm *FFrame = nullptr;
  TPanel *FClient = nullptr, *FLeft = nullptr, *FTop = nullptr;
  TImage *FLeftImage = nullptr, *FTopImage = nullptr;
  THtmlPanel *FHtml = nullptr;
  TfrmWizardForm *FPage = nullptr;
  TfrmWizardHint *FHelp = nullptr;
  TColor FButtonColour = clBtnFace, FHoverColour = clBtnFace;
  std::string FVersion;
};
