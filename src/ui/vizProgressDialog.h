#pragma once
// The progress dialogs of long operations: a window with a title box, a word-wrapped text, one
// or two bars, a progress text and OK/Cancel. In modal mode the dialog runs the operation
// (OnStartProgress) itself on a TProgressTaskThread while the GUI thread runs the window; every
// change of the window that the task asks for is carried out on the GUI thread, and a cancel is
// a flag (Cancelled) that the task reads between its steps.
//
//   TvizProgressDialog dlg(this);
//   dlg.SetModal(true);
//   dlg.SetInterruptable(true); dlg.Loaded();
//   dlg.OnStartProgress = [&](TvizCustomProgressDialog *d) {
//     for (...) { if (d->Cancelled()) return; ...; static_cast<TvizProgressDialog *>(d)->StepProgress(1); }
//   };
//   dlg.Execute();   // false when the task raised; its error has been shown

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Threads.h"
#include "platform/vcl/Forms.h"
#include "ui/docTranslator.h"

class TPanel;
class TGroupBox;
class TLabel;
class TProgressBar;
class TButton;
class TBevel;
class TvizcxLabel;
class TvizCustomProgressDialog;
class TProgressTaskThread;

using TQueryCancelProgressEvent = std::function<void(TvizCustomProgressDialog *Sender, bool &Allow)>;
using TStartProgressEvent = std::function<void(TvizCustomProgressDialog *Sender)>;

enum TcxProgressBarBevelOuter { cxbvNone, cxbvLowered, cxbvRaised };
enum TcxProgressBarBarStyle { cxbsSolid, cxbsLEDs, cxbsGradient, cxbsGradientLEDs, cxbsBitmap, cxbsBitmapLEDs };
enum TcxProgressBarTextStyle { cxtsPercent, cxtsPosition };

// The settings of the dialog's two bars: read from the main bar, written to both.
class TcxProgressBarProperties : public TPersistent {
  TL_CLASS(TcxProgressBarProperties, TPersistent)
public:
  TcxProgressBarProperties(TProgressBar *mainBar, TProgressBar *upperBar) : FMain(mainBar), FUpper(upperBar) {}
  TcxProgressBarBevelOuter BarBevelOuter() const { return FBevel; }
  void SetBarBevelOuter(TcxProgressBarBevelOuter v) { FBevel = v; }
  TcxProgressBarBarStyle BarStyle() const { return FStyle; }
  void SetBarStyle(TcxProgressBarBarStyle v) { FStyle = v; }
  TColor BeginColor() const { return FBegin; }
  void SetBeginColor(TColor v);
  TColor EndColor() const { return FEnd; }
  void SetEndColor(TColor v) { FEnd = v; }
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int v) { FBorderWidth = v; }
  TcxProgressBarTextStyle ShowTextStyle() const { return FTextStyle; }
  void SetShowTextStyle(TcxProgressBarTextStyle v) { FTextStyle = v; }
  int Height() const { return FHeight; }
  void SetHeight(int v);

private:
  TProgressBar *FMain;
  TProgressBar *FUpper;
  TcxProgressBarBevelOuter FBevel = cxbvNone;
  TcxProgressBarBarStyle FStyle = cxbsSolid;
  TColor FBegin = clNavy;
  TColor FEnd = clWhite;
  int FBorderWidth = 2;
  TcxProgressBarTextStyle FTextStyle = cxtsPercent;
  int FHeight = 25;
};

class TvizCustomProgressDialog : public TComponent, public IdocTranslatableComponent {
  TL_CLASS(TvizCustomProgressDialog, TComponent)
public:
  explicit TvizCustomProgressDialog(TComponent *AOwner);
  ~TvizCustomProgressDialog() override;

  const std::string &Caption() const { return FCaption; }
  void SetCaption(const std::string &v);
  const std::string &Title() const { return FTitle; }
  void SetTitle(const std::string &v);
  const std::string &DialogText() const { return FDialogText; }
  void SetDialogText(const std::string &v);
  const std::string &ProgressText() const { return FProgressText; }
  void SetProgressText(const std::string &v);
  int Width() const { return FWidth; }
  void SetWidth(int v);
  int Height() const { return FHeight; }
  void SetHeight(int v);
  bool StayOnTop() const { return FStayOnTop; }
  void SetStayOnTop(bool v);
  bool Modal() const { return FModal; }
  void SetModal(bool v) { FModal = v; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  bool AutoClose() const { return FAutoClose; }
  void SetAutoClose(bool v) { FAutoClose = v; }
  bool ShowProgressText() const { return FShowProgressText; }
  void SetShowProgressText(bool v);
  bool ShowDialogText() const { return FShowDialogText; }
  void SetShowDialogText(bool v);
  bool ShowSecondBar() const { return FShowSecondBar; }
  void SetShowSecondBar(bool v);
  bool Interruptable() const { return FInterruptable; }
  void SetInterruptable(bool v) { FInterruptable = v; }
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition v);
  const std::string &OkButtonCaption() const { return FOkCaption; }
  void SetOkButtonCaption(const std::string &v);
  const std::string &CancelButtonCaption() const { return FCancelCaption; }
  void SetCancelButtonCaption(const std::string &v);

  // A cancel was allowed since the dialog was last shown. Read by the task on its thread.
  bool Cancelled() const { return FCancelled.load(); }
  bool QueryingCancel() const { return FQueryingCancel.load(); }
  // The window (hidden until shown).
  TForm *Form() const { return FForm; }
  // The error that ended the last task, empty when it ended normally.
  const std::string &TaskError() const { return FTaskError; }

  // Shows the dialog; modal: returns after the window closed and the task has ended. False
  // only when the task raised an error (shown over the dialog's owner by then).
  virtual bool Execute();
  virtual void ShowDialog();
  // Applies the settings as loading from a form resource does.
  void Loaded() override;

  virtual void SetProgress(int Value) = 0;
  virtual void StepProgress(int Delta) = 0;
  virtual void CompleteProgress() = 0;
  virtual void ResetProgress() = 0;
  virtual bool ProgressCompleted() = 0;
  virtual void FinishProgress() = 0;
  virtual void UpdateLayout() = 0;

  // The Cancel button's click: the cancel request.
  void CancelRequest();

  bool TranslateWith(IdocTranslator *Translator, bool &TranslateOwned) override;

  TNotifyEvent OnCompleted;
  TQueryCancelProgressEvent OnQueryCancelProgress;
  TNotifyEvent OnProgressCancelled;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TStartProgressEvent OnStartProgress;

protected:
  friend class TProgressTaskThread;
  // Runs fn on the GUI thread (at once when called there), waiting for it.
  void OnGui(const std::function<void()> &fn);
  void CloseWindow();
  virtual void ApplyTitle() {}
  virtual void ApplyDialogText() {}
  virtual void ApplyProgressText() {}
  virtual void ApplyButtonCaptions() {}
  virtual void ApplyShowProgressText() {}

  TForm *FForm = nullptr;
  std::string FCaption = "Caption";
  std::string FTitle = "Title";
  std::string FDialogText = "Dialog text";
  std::string FProgressText = "Progress text";
  int FWidth = 400;
  int FHeight = 300;
  bool FStayOnTop = false;
  bool FModal = false;
  bool FAutoSize = true;
  bool FAutoClose = false;
  bool FShowProgressText = true;
  bool FShowDialogText = true;
  bool FShowSecondBar = false;
  bool FInterruptable = false;
  TPosition FPosition = poOwnerFormCenter;
  std::string FOkCaption = "Ok";
  std::string FCancelCaption = "Cancel";
  std::atomic<bool> FCancelled{false};
  std::atomic<bool> FQueryingCancel{false};
  TProgressTaskThread *FThread = nullptr;
  std::string FTaskError;
};

// The worker that runs a modal dialog's task: OnStartProgress, then FinishProgress. An error of
// the task is kept and the window closed, so that it never stays open without a button.
class TProgressTaskThread : public TThread {
  TL_CLASS(TProgressTaskThread, TThread)
public:
  explicit TProgressTaskThread(TvizCustomProgressDialog *dialog);
  ~TProgressTaskThread() override { TerminateAndWait(); }
  std::exception_ptr TaskError() const { return FError; }

protected:
  void Execute() override;

private:
  TvizCustomProgressDialog *FDialog;
  std::exception_ptr FError;
};

class TCustomcxProgressDialog : public TvizCustomProgressDialog {
  TL_CLASS(TCustomcxProgressDialog, TvizCustomProgressDialog)
public:
  explicit TCustomcxProgressDialog(TComponent *AOwner);
  ~TCustomcxProgressDialog() override;

  TcxProgressBarProperties *ProgressBarProperties() const { return FBarProperties.get(); }
  void SetProgressBarProperties(TcxProgressBarProperties *v) { FBarProperties.reset(v); }

  void ShowDialog() override;
  void Loaded() override;
  void FinishProgress() override;
  void UpdateLayout() override;

  TPanel *pnlContent = nullptr;
  TPanel *pnlInner = nullptr;
  TGroupBox *gbTitle = nullptr;
  TPanel *pnlDialogText = nullptr;
  TLabel *lblDialogText = nullptr;
  TPanel *pnlBars = nullptr;
  TPanel *pnlUpperBar = nullptr;
  TProgressBar *pbUpper = nullptr;
  TPanel *pnlMainBar = nullptr;
  TPanel *pnlProgressText = nullptr;
  TvizcxLabel *lblProgressText = nullptr;
  TProgressBar *pbMain = nullptr;
  TPanel *pnlButtons = nullptr;
  TBevel *bvlButtons = nullptr;
  TButton *btnOk = nullptr;
  TButton *btnCancel = nullptr;

protected:
  void ApplyTitle() override;
  void ApplyDialogText() override;
  void ApplyProgressText() override;
  void ApplyButtonCaptions() override;
  void ApplyShowProgressText() override;
  std::unique_ptr<TcxProgressBarProperties> FBarProperties;
};

class TCustomLinearcxProgressDialog : public TCustomcxProgressDialog {
  TL_CLASS(TCustomLinearcxProgressDialog, TCustomcxProgressDialog)
public:
  explicit TCustomLinearcxProgressDialog(TComponent *AOwner) : TCustomcxProgressDialog(AOwner) {}
  bool ProgressCompleted() override { return GetPercentage() == 100; }
  virtual int GetPercentage() = 0;
};

class TvizProgressDialog : public TCustomLinearcxProgressDialog {
  TL_CLASS(TvizProgressDialog, TCustomLinearcxProgressDialog)
public:
  explicit TvizProgressDialog(TComponent *AOwner) : TCustomLinearcxProgressDialog(AOwner) {}
  int ProgressPosition() const { return FPos.load(); }
  void SetProgressPosition(int v);
  int Min() const { return FMin; }
  void SetMin(int v);
  int Max() const { return FMax; }
  void SetMax(int v);

  void SetProgress(int Value) override;
  void StepProgress(int Delta) override { SetProgress(ProgressPosition() + Delta); }
  void CompleteProgress() override { SetProgress(FMax); }
  void ResetProgress() override { SetProgress(FMin); }
  int GetPercentage() override;
  void UpdateProgressDisplay();

private:
  std::atomic<int> FPos{0};
  int FMin = 0;
  int FMax = 100;
};
