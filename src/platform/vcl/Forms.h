#pragma once
// Forms, the application and the screen.
//
// Two-phase creation. C++ cannot call a derived class from a base constructor, so a form is
// built in two steps: the constructor only initialises members, CreateComponents() builds the
// components, and then OnCreate fires. Always create a form through TForm::Create (or
// Application->CreateForm, or by class name through its registered class), never with a bare
// `new`:
//
//   class TFrmContract : public TForm {
//     TL_CLASS(TFrmContract, TForm)
//   public:
//     explicit TFrmContract(TComponent *AOwner) : TForm(AOwner) {}
//     TEdit *edtName = nullptr;
//     TButton *btnOk = nullptr;
//   protected:
//     void CreateComponents() override {
//       SetCaption("Contract");
//       SetClientWidth(400);
//       edtName = new TEdit(this);
//       edtName->SetName("edtName");
//       edtName->SetParent(this);
//       btnOk = new TButton(this);
//       btnOk->SetParent(this);
//       btnOk->SetModalResult(mrOk);
//       OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
//     }
//     void FormCreate(TObject *Sender) { edtName->SetText("..."); }
//   };
//   // in the .cpp:  TL_IMPLEMENT_FORM(TFrmContract, TForm)   (registers the class by name)
//
//   auto *frm = TForm::Create<TFrmContract>(Application);   // OnCreate has run here
//   frm->ShowModal();  ...  frm->Free();
//
// Free a form with Free(), Close() with caFree or Release(), so that OnDestroy runs while the
// whole object still exists; its owner frees it otherwise.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class TMainMenu;
class TMenuItem;
class TForm;
class TCustomActionList;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
using TFormBorderStyle = TBorderStyle;
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPopupMode { pmNone, pmAuto, pmExplicit };

using TCloseEvent = std::function<void(TObject *Sender, TCloseAction &Action)>;
using TCloseQueryEvent = std::function<void(TObject *Sender, bool &CanClose)>;
using TMDIBackgroundEvent = std::function<void(TObject *Sender, TCanvas *Canvas, const TRect &Rect)>;

// ---------------------------------------------------------------- scrolling controls

// A windowed control whose children may lie beyond its client area; scroll bars appear.
class TScrollingWinControl : public TWinControl {
  TL_CLASS(TScrollingWinControl, TWinControl)
public:
  explicit TScrollingWinControl(TComponent *AOwner);
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool v);
  void ScrollInView(TControl *c);
  TPoint ScrollPosition() const;

protected:
  void *CreateWidget(void *parentWidget) override;
  void *ChildContainer() override;
  void UpdateWidget(unsigned changes) override;
  bool FAutoScroll = true;
};

class TScrollBox : public TScrollingWinControl {
  TL_CLASS(TScrollBox, TScrollingWinControl)
public:
  explicit TScrollBox(TComponent *AOwner);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle b) { FBorderStyle = b; }

private:
  TBorderStyle FBorderStyle = bsSingle;
};

// ---------------------------------------------------------------- forms

class TCustomForm : public TScrollingWinControl {
  TL_CLASS(TCustomForm, TScrollingWinControl)
public:
  explicit TCustomForm(TComponent *AOwner);
  ~TCustomForm() override;
  void BeforeDestruction() override;

  // Second phase of creation; see the top of this file.
  template <class F, class... Args> static F *Create(TComponent *owner, Args &&...args) {
    F *form = new F(owner, std::forward<Args>(args)...);
    FinishCreation(form);
    return form;
  }
  static void FinishCreation(TCustomForm *form); // frees the form when creation fails
  bool Created() const { return FCreated; }

  // --- appearance
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle s);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle b);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons b);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition p) { FPosition = p; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState s);
  TIcon *Icon() const { return FIcon.get(); }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool v) { FKeyPreview = v; }
  TMainMenu *Menu() const { return FMenu; }
  void SetMenu(TMainMenu *m);
  int ClientHeight() const override;
  TCanvas *Canvas() const { return FCanvas.get(); }
  int PixelsPerInch() const { return 96; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool v) { FScaled = v; }
  // The window a pop-up form stays above (with pmExplicit); modal forms stay above their
  // parent window.
  TPopupMode PopupMode() const { return FPopupMode; }
  void SetPopupMode(TPopupMode m) { FPopupMode = m; }
  TCustomForm *PopupParent() const { return FPopupParent; }
  void SetPopupParent(TCustomForm *f);
  // A translucent window: with AlphaBlend on, the window is drawn with the opacity
  // AlphaBlendValue / 255 (0 invisible, 255 opaque); off, it is opaque.
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool v);
  int AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(int v); // kept within 0..255

  // --- life
  void Show();
  void Hide() { SetVisible(false); }
  void SetVisible(bool v) override;
  // Shows the form modally through the dialog service and returns its ModalResult.
  virtual int ShowModal();
  bool Modal() const { return FModal; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult r);
  // OnCloseQuery, then OnClose with the action, then that action.
  void Close();
  virtual bool CloseQuery();
  // Ends a modal run once ModalResult is set: OnCloseQuery (a veto clears ModalResult), then
  // OnClose. True when the form may end its modal run.
  bool CloseModal();
  // Frees the form once the messages that are waiting have been handled.
  void Release();
  bool Active() const;

  // --- focus
  TWinControl *ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl *c);
  // Moves the focus to c (OnExit of the old control may veto it); true when c has it now.
  bool FocusControl(TWinControl *c);
  void SetFocus() override;
  bool SetFocusedControl(TWinControl *c) { return FocusControl(c); }
  // Buttons that Enter and Esc press.
  void SetDefaultButton(TControl *b) { FDefaultButton = b; }
  void SetCancelButton(TControl *b) { FCancelButton = b; }

  // --- MDI
  int MDIChildCount() const;
  TCustomForm *MDIChildren(int index) const;
  TCustomForm *ActiveMDIChild() const;
  void Cascade();
  void Tile();
  void ArrangeIcons();
  void Next();
  void Previous();
  // Makes this MDI child the active one of its main form.
  void ActivateMDIChild();

  // --- keys and shortcuts
  // Looks for the shortcut in the form's menus and action lists and runs it.
  virtual bool IsShortCut(WORD key, TShiftState shift);
  bool KeyDown(WORD &key, TShiftState shift) override;

  void WndProc(TMessage &message) override;

  // --- grab
  // Saves a picture of the form as PNG; raises EInvalidGraphic when it cannot be written.
  void SaveScreenshot(const std::string &fileName);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;
  TMDIBackgroundEvent OnPaintMDIBackground;

protected:
  friend class TApplication;
  friend class TScreen;
  friend class TWinControl;
  friend class tl::vcl::ControlAccess;
  // Builds the form's components; runs before OnCreate. Descendants call the inherited one first.
  virtual void CreateComponents() {}
  // Runs after CreateComponents: fires OnCreate. Descendants may add steps after it.
  virtual void AfterConstruction();
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction &action);
  virtual void Activate();
  virtual void Deactivate();
  virtual void Paint();
  void *CreateWidget(void *parentWidget) override;
  void *ChildContainer() override;
  void UpdateWidget(unsigned changes) override;
  void DestroyWidget() override;
  void AlignControls(TRect &rect) override;
  void Resized() override;
  void Notification(TComponent *component, TOperation operation) override;
  void SetActive(bool active);
  int MenuHeight() const;
  TCustomForm *MDIParent() const;
  void PlaceOnScreen();

  TFormStyle FFormStyle = fsNormal;
  TBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  std::unique_ptr<TIcon> FIcon;
  std::unique_ptr<TCanvas> FCanvas;
  bool FKeyPreview = false;
  TMainMenu *FMenu = nullptr;
  bool FScaled = true;
  TPopupMode FPopupMode = pmNone;
  TCustomForm *FPopupParent = nullptr;
  bool FAlphaBlend = false;
  int FAlphaBlendValue = 255;
  bool FCreated = false;
  bool FModal = false;
  TModalResult FModalResult = mrNone;
  bool FActive = false;
  bool FShownOnce = false;
  bool FClosing = false;
  bool FReleasePosted = false;
  bool FDestroyFired = false;
  TWinControl *FActiveControl = nullptr;
  TControl *FDefaultButton = nullptr;
  TControl *FCancelButton = nullptr;
  TCustomForm *FActiveMDIChild = nullptr;
  std::vector<TCustomForm *> FMDIChildren; // in creation order

private:
  TWinControl *FFocusRequest = nullptr;
  bool FFocusRequested = false;
  bool FInExit = false;
  void NativeFocus(TWinControl *c);
  void ApplyAlphaBlend();
  void *FMdiArea = nullptr;   // QMdiArea* of an MDI main form
  void *FClient = nullptr;    // the client widget
  void *FMenuBar = nullptr;   // the native menu bar shown
  bool FSettingMDIChild = false;
public:
  void SetActiveMDIChild(TCustomForm *child); // used by the native MDI area
  void *MdiAreaWidget() const { return FMdiArea; }
};

class TForm : public TCustomForm {
  TL_CLASS(TForm, TCustomForm)
public:
  explicit TForm(TComponent *AOwner) : TCustomForm(AOwner) {}
};

// A frame: a reusable group of controls placed in another window; built like a form.
class TFrame : public TScrollingWinControl {
  TL_CLASS(TFrame, TScrollingWinControl)
public:
  explicit TFrame(TComponent *AOwner);
  template <class F, class... Args> static F *Create(TComponent *owner, Args &&...args) {
    F *frame = new F(owner, std::forward<Args>(args)...);
    frame->CreateComponents();
    return frame;
  }

protected:
  virtual void CreateComponents() {}
};

// Registers a form class by name so that it can be created from its class name with both
// phases of creation: TL_IMPLEMENT_FORM(TFrmContract, TForm) in the form's .cpp.
#define TL_IMPLEMENT_FORM(Class, Base)                                                        \
  TL_IMPLEMENT_CLASS_WITH(Class, Base, [](TComponent *o) -> TObject * {                      \
    return TCustomForm::Create<Class>(o);                                                    \
  })                                                                                          \
  static const bool tl_form_registered_##Class = (RegisterClass(Class::StaticClass()), true);

// Creates a registered form class by name (two phases); raises EClassNotFound.
TCustomForm *CreateFormByClassName(const std::string &className, TComponent *owner);

// ---------------------------------------------------------------- application

using TExceptionEvent = std::function<void(TObject *Sender, const std::exception &E)>;
using TIdleEvent = std::function<void(TObject *Sender, bool &Done)>;
using TMessageEvent = std::function<void(TMessage &Msg, bool &Handled)>;

class QTimer;

// How an error that a handler raised is shown to the user. The windows' layer installs one that
// shows it as its other messages are shown (true when it did); otherwise a plain error message
// is shown.
using TErrorMessageHook = std::function<bool(const std::exception &e)>;
void SetErrorMessageHook(TErrorMessageHook hook);

class TApplication : public TComponent {
  TL_CLASS(TApplication, TComponent)
public:
  explicit TApplication(TComponent *AOwner);
  ~TApplication() override;

  // Starts the native side (once); the test kit and the program's main call it.
  void Initialize(int &argc, char **argv);
  bool Initialized() const;

  // Creates a form owned by the application (both phases); the first one becomes MainForm.
  template <class F> void CreateForm(F *&ref) { ref = CreateForm<F>(); }
  template <class F> F *CreateForm() {
    F *form = TCustomForm::Create<F>(this);
    if (!FMainForm) FMainForm = form;
    return form;
  }
  TCustomForm *MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm *f) { FMainForm = f; }
  const std::string &Title() const { return FTitle; }
  void SetTitle(const std::string &t) { FTitle = t; }
  std::string ExeName() const;
  const std::string &HintText() const { return FHint; }
  void SetHint(const std::string &h) { FHint = h; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool v) { FShowHint = v; }

  // Shows the main form and handles messages until Terminate.
  void Run();
  // Handles the native events, the posted messages and the synchronized calls that wait.
  void ProcessMessages();
  // Runs the idle work: OnIdle and the OnUpdate of the actions of the visible forms. While Run
  // handles messages it runs by itself, ActionUpdateDelay milliseconds apart.
  void Idle();
  // The pause between two rounds of the idle work while the program runs; 0 (the default)
  // means as often as the program is idle, here every 25 milliseconds.
  int ActionUpdateDelay() const { return FActionUpdateDelay; }
  void SetActionUpdateDelay(int ms);
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // The end asked from outside the program: SIGTERM, SIGINT or SIGHUP (read on the message
  // loop, so handlers run as after any event) end the message loop without a question; the
  // loss of the display, after which no window can be shown, runs OnDisplayLost (the program
  // closes its database there) and leaves at once with exit code 1. Call once, from the
  // program's main.
  void EndOnSignals();
  bool EndRequested() const { return FEndRequested; }
  // Run when an end is asked from outside, before the message loop ends.
  std::function<void()> OnEndRequest;
  std::function<void()> OnDisplayLost;
  void ResetTerminated() { FTerminated = false; }

  // Shows an exception as an error message through the dialog service.
  void ShowException(const std::exception &e);
  void HandleException(TObject *sender);
  int MessageBox(const std::string &text, const std::string &caption, int flags);
  void BringToFront();
  void Minimize();
  void Restore();

  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  // Asked before an action's own update in the idle work; Handled = true skips the action's
  // OnUpdate.
  std::function<void(TBasicAction *Action, bool &Handled)> OnActionUpdate;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnHint;
  TMessageEvent OnMessage;

  // Frees every form, main form last; used on shutdown and between tests.
  void DestroyForms();

private:
  TCustomForm *FMainForm = nullptr;
  std::string FTitle;
  std::string FHint;
  bool FShowHint = true;
  bool FTerminated = false;
  bool FEndRequested = false;
  int FActionUpdateDelay = 0;
  bool FInIdle = false;
  QTimer *FIdleTimer = nullptr; // made by Run
};

extern TApplication *Application;

// ---------------------------------------------------------------- screen

class TScreen : public TComponent {
  TL_CLASS(TScreen, TComponent)
public:
  explicit TScreen(TComponent *AOwner);
  ~TScreen() override;

  // The active form is the one with the focus; inside an MDI main window that is its active
  // child.
  TCustomForm *ActiveForm() const;
  TCustomForm *ActiveCustomForm() const { return ActiveForm(); }
  TWinControl *ActiveControl() const;
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm *Forms(int index) const;
  int CustomFormCount() const { return FormCount(); }
  TCustomForm *CustomForms(int index) const { return Forms(index); }

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor c);
  int Width() const;
  int Height() const;
  TRect WorkAreaRect() const;
  int WorkAreaWidth() const { return WorkAreaRect().Width(); }
  int WorkAreaHeight() const { return WorkAreaRect().Height(); }
  int PixelsPerInch() const { return 96; }
  // The names of the installed font families.
  TStrings *Fonts();
  TFont *HintFont() { return &FHintFont; }
  TFont *MenuFont() { return &FMenuFont; }

  TNotifyEvent OnActiveControlChange;
  TNotifyEvent OnActiveFormChange;

  // Kept by the forms themselves.
  void AddForm(TCustomForm *f);
  void RemoveForm(TCustomForm *f);
  void SetActiveTopForm(TCustomForm *f);
  TCustomForm *ActiveTopForm() const { return FActiveTopForm; }
  void ActiveControlChanged();
  // A windowed control going: the screen forgets it.
  void ControlGone(TWinControl *c) {
    if (FLastActiveControl == c) FLastActiveControl = nullptr;
  }

private:
  std::vector<TCustomForm *> FForms;
  TCustomForm *FActiveTopForm = nullptr;
  TWinControl *FLastActiveControl = nullptr;
  TCustomForm *FLastActiveForm = nullptr;
  TCursor FCursor = crDefault;
  std::unique_ptr<TStringList> FFonts;
  TFont FHintFont;
  TFont FMenuFont;
};

extern TScreen *Screen;

// The form that shows the control (innermost), or none.
TCustomForm *GetParentForm(const TControl *control);
