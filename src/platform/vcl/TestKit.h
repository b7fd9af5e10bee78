#pragma once
// Driving windows in tests as a user would, off screen. A test program's main makes the
// application with OffscreenApplication; tests install ScriptedDialogs so that every message
// box, modal form, file dialog, pop-up menu and shell open is answered from a script and
// recorded, and nothing ever waits for a person.
//
//   int main(int argc, char **argv) {
//     tl::test::OffscreenApplication app(argc, argv);
//     ::testing::InitGoogleTest(&argc, argv);
//     return RUN_ALL_TESTS();
//   }
//
//   tl::test::ScriptedDialogs dialogs;          // in a test or a fixture
//   dialogs.AnswerMessage(mrYes);
//   dialogs.OnModal([](TCustomForm *f) { tl::test::Click(f->Find<TButton>("btnOk")); });

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

class TCustomListBox;
class TCustomComboBox;
class TMenuItem;

namespace tl::test {

TL_DECLARE_EXCEPTION(EUnexpectedDialog, Exception)

// Makes the native application (off screen unless QT_QPA_PLATFORM says otherwise).
class OffscreenApplication {
public:
  OffscreenApplication(int &argc, char **argv);
  ~OffscreenApplication();
};

// The user's folders of a test program (settings.xml, log files, keys land there): fresh
// folders under the temporary folder named after the program and the process, in the XDG
// variables while it lives, removed afterwards.
class PrivateUserFolders {
public:
  explicit PrivateUserFolders(const std::string &name);
  ~PrivateUserFolders();
  const std::string &Home() const { return FHome; }

private:
  std::string FHome;
};

// The dialog service of tests: answers from a queue of replies, records every request, and
// raises EUnexpectedDialog for a request nobody scripted. Installs itself while it lives.
class ScriptedDialogs : public DialogService {
public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;

  void AnswerMessage(int modalResult);
  void AnswerInput(bool ok, const std::string &value = "");
  void AnswerFile(const std::string &fileName);        // also for save dialogs
  void AnswerFiles(const std::vector<std::string> &files);
  void CancelFile();
  void AnswerFolder(const std::string &folder);        // empty: cancelled
  void AnswerColor(TColor c);
  void CancelColor();
  void AnswerFont(const TFont &font);
  void AnswerPrint(bool ok, int copies = 1);
  // The next page-setup dialog: the changes a user makes there, applied to what it offers.
  void AnswerPageSetup(std::function<void(PageSetupValues &)> change);
  void CancelPageSetup();
  // The next modal form runs this with the form shown; ModalResult set there (a click on a
  // button with a modal result, Close) ends it; left unset, the form ends with mrCancel.
  void OnModal(std::function<void(TCustomForm *)> handler);
  // The next pop-up menu runs this instead of showing (no handler: only recorded).
  void OnPopup(std::function<void(TPopupMenu *)> handler);
  // Shell opens are recorded and answered with success unless scripted otherwise.
  void AnswerShell(bool ok);

  const std::vector<DialogRequest> &Requests() const { return FRequests; }
  const DialogRequest &Last() const;
  int Count(DialogRequest::Kind kind) const;
  // Replies scripted and not asked for; a test usually expects 0 at its end.
  int Pending() const;

  int Message(const DialogRequest &req) override;
  bool Input(const DialogRequest &req, std::string &value) override;
  bool File(const DialogRequest &req, DialogReply &reply) override;
  bool Folder(const DialogRequest &req, std::string &folder) override;
  bool Color(const DialogRequest &req, TColor &color) override;
  bool Font(const DialogRequest &req, TFont &font) override;
  bool Print(const DialogRequest &req, DialogReply &reply) override;
  bool PageSetup(const DialogRequest &req, PageSetupValues &page) override;
  int Modal(TCustomForm *form) override;
  void Popup(TPopupMenu *menu, int x, int y) override;
  bool ShellOpen(const std::string &target, const std::string &params, const std::string &verb) override;

private:
  struct Reply {
    DialogRequest::Kind Kind;
    DialogReply Answer;
    std::shared_ptr<TFont> FontAnswer;
    std::function<void(TCustomForm *)> ModalHandler;
    std::function<void(TPopupMenu *)> PopupHandler;
    std::function<void(PageSetupValues &)> PageChange;
  };
  Reply Take(const DialogRequest &req);
  DialogService *FPrevious = nullptr;
  std::vector<DialogRequest> FRequests;
  std::deque<Reply> FReplies;
  std::deque<Reply> FShellReplies;
  std::deque<Reply> FPopupReplies;
};

// The timers' clock of tests: time stands still until Advance moves it; the timers that fall
// due fire in order of their due time. Installs itself while it lives.
class ManualClock : public TimerScheduler {
public:
  ManualClock();
  ~ManualClock() override;
  void Advance(int ms);
  int64_t Now() const { return FNow; }
  void Start(TTimer *timer, int intervalMs) override;
  void Stop(TTimer *timer) override;

private:
  struct Entry {
    TTimer *Timer;
    int Interval;
    int64_t Due;
  };
  std::vector<Entry> FEntries;
  int64_t FNow = 0;
};

// Handles the waiting native events, posted messages and synchronized calls.
void ProcessEvents();
// Shows the form if needed and handles events, so that its widgets exist.
void Realize(TControl *c);

// A press and release of the left mouse button in the middle of the control.
void Click(TControl *c);
void DblClick(TControl *c);
// Types the text into the control key by key (it gets the focus first).
void TypeText(TWinControl *c, const std::string &text);
// One key with its modifiers, by virtual-key code, to the control (or to the active control).
void PressKey(TWinControl *target, WORD vk, TShiftState shift = 0);
void PressKey(WORD vk, TShiftState shift = 0);
// A user's choice of a row in a list or combo box.
void ChooseRow(TCustomListBox *list, int row, TShiftState shift = 0);
void ChooseItem(TCustomComboBox *combo, int index);
// Runs the menu item as a click in the native menu does.
void ClickMenu(TMenuItem *item);
// Drags source onto target at the client point of target.
void DragDrop(TControl *source, TControl *target, int x, int y);
// Drops files from outside on the control.
void DropFiles(TWinControl *target, const std::vector<std::string> &files);

// The opacity the window system was given for the form's window (0 to 1).
double WindowOpacity(TCustomForm *f);

// The folder for files that tests write: $TL_TEST_TMP, else a folder under the temp folder.
std::string TempDir();
// A caption, label, check box, button, group box or column header whose text is wider than the
// room its control gives it (or that runs past the parent that clips it), as the user sees it.
struct CutText {
  std::string Control; // the control's name path within the form ("pnlTop.btnOk", "grdList:Naam")
  std::string Kind;    // "button", "check box", "label", "group box", "column header", ...
  std::string Text;
  int Needed = 0;      // pixels the text needs
  int Room = 0;        // pixels the control gives it
};
// Every control of the form, on every page of its page controls, whose text does not fit. The
// form is realised first.
std::vector<CutText> FindCutTexts(TCustomForm *form);

// Whether the form's window shows the program's own icon (SetProgramIcon).
bool ShowsProgramIcon(TCustomForm *form);
// Whether the window system keeps the dialog's window above the opener's window (for an MDI
// child: above the main window that holds it).
bool StaysAbove(TCustomForm *dialog, TCustomForm *opener);

// Saves a picture of the control (its whole window for a form) as PNG; returns the path.
std::string GrabToPng(TControl *c, const std::string &fileName);

} // namespace tl::test
