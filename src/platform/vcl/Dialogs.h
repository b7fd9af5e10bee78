#pragma once
// Message boxes, input queries and the common dialogs. Every modal interaction of the program
// (these, ShowModal of a form, pop-up menus and shell opens) goes through one dialog service,
// so that tests answer with scripted replies and never block (see TestKit.h).

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class TCustomForm;
class TPopupMenu;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };

class TPicture;
// The platform's own picture for a message of the kind (question, information, warning,
// error), size by size pixels, put into the picture; mtCustom empties it.
void StandardMessagePicture(TMsgDlgType kind, int size, TPicture *picture);

class TMsgDlgButtons {
public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(TMsgDlgBtn b) : FBits(1u << b) {}
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> bs) {
    for (auto b : bs) FBits |= 1u << b;
  }
  constexpr bool Contains(TMsgDlgBtn b) const { return FBits & (1u << b); }
  constexpr unsigned Bits() const { return FBits; }
  constexpr bool Empty() const { return FBits == 0; }
  friend constexpr bool operator==(TMsgDlgButtons, TMsgDlgButtons) = default;

private:
  unsigned FBits = 0;
};

inline constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline constexpr TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

// The modal result of a button (mbOK -> mrOk ...).
TModalResult ModalResultOf(TMsgDlgBtn b);
// The button's caption as shown ("&Yes", "&No", "OK", "Cancel", ...), before translation.
std::string ButtonCaption(TMsgDlgBtn b);

// Flags and answers of Application->MessageBox, the platform's numbers.
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_ABORTRETRYIGNORE = 0x2;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_ICONHAND = 0x10;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONSTOP = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int MB_ICONASTERISK = 0x40;
constexpr int MB_DEFBUTTON1 = 0x0;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;
constexpr int MB_APPLMODAL = 0x0;
constexpr int MB_SYSTEMMODAL = 0x1000;
constexpr int MB_TASKMODAL = 0x2000;
constexpr int MB_TOPMOST = 0x40000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The message boxes. Title empty: the application's title. Texts pass the translation hook.
int MessageDlg(const std::string &msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx = 0);
int MessageDlg(const std::string &msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, TMsgDlgBtn defaultButton);
int MessageDlgPos(const std::string &msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, int x, int y);
int MessageDlgTitled(const std::string &title, const std::string &msg, TMsgDlgType type, TMsgDlgButtons buttons,
                     TMsgDlgBtn defaultButton);
void ShowMessage(const std::string &msg);
bool InputQuery(const std::string &caption, const std::string &prompt, std::string &value);
std::string InputBox(const std::string &caption, const std::string &prompt, const std::string &defaultValue);

// ---------------------------------------------------------------- common dialogs

enum TOpenOption : unsigned {
  ofReadOnly = 1,
  ofOverwritePrompt = 2,
  ofHideReadOnly = 4,
  ofNoChangeDir = 8,
  ofAllowMultiSelect = 16,
  ofPathMustExist = 32,
  ofFileMustExist = 64,
  ofCreatePrompt = 128,
  ofNoValidate = 256,
  ofEnableSizing = 512,
};
using TOpenOptions = unsigned;

class TCommonDialog : public TComponent {
  TL_CLASS(TCommonDialog, TComponent)
public:
  explicit TCommonDialog(TComponent *AOwner) : TComponent(AOwner) {}
  virtual bool Execute() = 0;
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;
};

class TOpenDialog : public TCommonDialog {
  TL_CLASS(TOpenDialog, TCommonDialog)
public:
  explicit TOpenDialog(TComponent *AOwner) : TCommonDialog(AOwner) {}
  const std::string &FileName() const { return FFileName; }
  void SetFileName(const std::string &f) { FFileName = f; }
  TStrings *Files() { return &FFiles; }
  // "Text files (*.txt)|*.txt|All files (*.*)|*.*"
  const std::string &Filter() const { return FFilter; }
  void SetFilter(const std::string &f) { FFilter = f; }
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int i) { FFilterIndex = i; }
  const std::string &InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string &d) { FInitialDir = d; }
  const std::string &DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const std::string &e) { FDefaultExt = e; }
  const std::string &Title() const { return FTitle; }
  void SetTitle(const std::string &t) { FTitle = t; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions o) { FOptions = o; }
  bool Execute() override;
  virtual bool IsSave() const { return false; }

private:
  std::string FFileName, FFilter, FInitialDir, FDefaultExt, FTitle;
  int FFilterIndex = 1;
  TOpenOptions FOptions = ofHideReadOnly | ofEnableSizing;
  TStringList FFiles;
};

class TSaveDialog : public TOpenDialog {
  TL_CLASS(TSaveDialog, TOpenDialog)
public:
  explicit TSaveDialog(TComponent *AOwner) : TOpenDialog(AOwner) {}
  bool IsSave() const override { return true; }
};

class TColorDialog : public TCommonDialog {
  TL_CLASS(TColorDialog, TCommonDialog)
public:
  explicit TColorDialog(TComponent *AOwner) : TCommonDialog(AOwner) {}
  TColor Color() const { return FColor; }
  void SetColor(TColor c) { FColor = c; }
  bool Execute() override;

private:
  TColor FColor = clBlack;
};

class TFontDialog : public TCommonDialog {
  TL_CLASS(TFontDialog, TCommonDialog)
public:
  explicit TFontDialog(TComponent *AOwner) : TCommonDialog(AOwner) {}
  TFont *Font() { return &FFont; }
  bool Execute() override;

private:
  TFont FFont;
};

class TPrintDialog : public TCommonDialog {
  TL_CLASS(TPrintDialog, TCommonDialog)
public:
  explicit TPrintDialog(TComponent *AOwner) : TCommonDialog(AOwner) {}
  int Copies() const { return FCopies; }
  void SetCopies(int c) { FCopies = c; }
  int FromPage() const { return FFromPage; }
  int ToPage() const { return FToPage; }
  void SetFromPage(int p) { FFromPage = p; }
  void SetToPage(int p) { FToPage = p; }
  const std::string &PrinterName() const { return FPrinter; }
  void SetPrinterName(const std::string &p) { FPrinter = p; }
  bool Execute() override;

private:
  int FCopies = 1, FFromPage = 0, FToPage = 0;
  std::string FPrinter;
};

class TPrinterSetupDialog : public TPrintDialog {
  TL_CLASS(TPrinterSetupDialog, TPrintDialog)
public:
  using TPrintDialog::TPrintDialog;
};

// Chooses a folder; true with the folder in dir when confirmed.
bool SelectDirectory(const std::string &caption, const std::string &root, std::string &dir);

// ---------------------------------------------------------------- the dialog service

namespace tl {

// Paper, orientation and margins (millimetres) as the page-setup dialog shows and returns them.
struct PageSetupValues {
  std::vector<std::string> Papers; // the paper names to choose from
  std::string PaperName;
  bool Landscape = false;
  double MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
};

// One request to the dialog service, as the test double records it.
struct DialogRequest {
  enum Kind { Message, Input, OpenFile, SaveFile, Folder, Color, Font, Print, Modal, Popup, Shell, PageSetup };
  Kind kind = Message;
  std::string Title;
  std::string Text;          // message, prompt, file name, shell target
  TMsgDlgType Type = mtInformation;
  TMsgDlgButtons Buttons;
  TMsgDlgBtn DefaultButton = mbOK;
  std::string Filter;        // file dialogs
  std::string InitialDir;    // file and folder dialogs
  std::string Value;         // input default; shell parameters
  TCustomForm *Form = nullptr;   // modal forms
  TPopupMenu *Menu = nullptr;    // pop-up menus
  PageSetupValues Page;          // page setup: what the dialog starts with
};

// The answer to a request.
struct DialogReply {
  int Result = 0;                   // modal result of message boxes and forms
  bool Accepted = false;            // input, file, folder, colour, font, print
  std::string Value;                // input text, file name, folder
  std::vector<std::string> Files;   // multi-select
  TColor Color = clBlack;
  int FilterIndex = 0;
  int Copies = 1;
};

class DialogService {
public:
  virtual ~DialogService() = default;
  virtual int Message(const DialogRequest &req) = 0;
  virtual bool Input(const DialogRequest &req, std::string &value) = 0;
  // Open and save: on true reply.Value holds the file name (reply.Files more than one).
  virtual bool File(const DialogRequest &req, DialogReply &reply) = 0;
  virtual bool Folder(const DialogRequest &req, std::string &folder) = 0;
  virtual bool Color(const DialogRequest &req, TColor &color) = 0;
  virtual bool Font(const DialogRequest &req, TFont &font) = 0;
  virtual bool Print(const DialogRequest &req, DialogReply &reply) = 0;
  // Page setup, starting from req.Page; on true page holds the user's choice.
  virtual bool PageSetup(const DialogRequest &req, PageSetupValues &page) = 0;
  // Runs the form until its ModalResult is set (or it is closed) and returns the result.
  virtual int Modal(TCustomForm *form) = 0;
  virtual void Popup(TPopupMenu *menu, int x, int y) = 0;
  // Opens a file, folder or address with the desktop's handler; true when it started.
  virtual bool ShellOpen(const std::string &target, const std::string &params, const std::string &verb) = 0;
};

// The service in use; the native one unless a test installed another.
DialogService &Dialogs();
// Installs a service (not owned); nullptr restores the native one.
void SetDialogService(DialogService *service);
// The native service: real dialogs shown on the screen.
DialogService &NativeDialogs();

// Opens with the desktop's handler through the dialog service.
bool ShellOpen(const std::string &target, const std::string &params = "", const std::string &verb = "open");

} // namespace tl
