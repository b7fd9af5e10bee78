#include "ui/ObjectFrameworkWindows.h"

#include "core/objects/docLog.h"
#include "core/objects/ObjectFrameworkStart.h"
#include "core/objects/docSets.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/MessageForms.h"

namespace tl::ui {

TL_IMPLEMENT_CLASS(TFrmLogLines, TForm)

namespace {
TFrmLogLines *GTimingLogWindow = nullptr;
TFrmLogLines *GSetLogWindow = nullptr;

// Remembers the window until it is gone, so that a closed window is never handed out.
void Track(TFrmLogLines *&slot, TFrmLogLines *form) {
  slot = form;
  TNotifyEvent previous = form->OnDestroy;
  form->OnDestroy = [&slot, form, previous](TObject *sender) {
    if (previous) previous(sender);
    if (slot == form) slot = nullptr;
  };
}
} // namespace

void TFrmLogLines::CreateComponents() {
  SetClientWidth(640);
  SetClientHeight(420);
  Memo = new TMemo(this);
  Memo->SetName("Memo");
  Memo->SetParent(this);
  Memo->SetAlign(alClient);
  Memo->SetScrollBars(ssBoth);
  Memo->SetReadOnly(true);
  OnClose = [](TObject *, TCloseAction &action) { action = caFree; };
}

void TFrmLogLines::SetLines(const std::vector<std::string> &lines) {
  TStringList list;
  for (const std::string &line : lines) list.Add(line);
  Memo->SetLines(&list);
}

TFrmLogLines *ShowLogLinesWindow(const std::string &caption, const std::vector<std::string> &lines) {
  auto *form = TCustomForm::Create<TFrmLogLines>(Application);
  form->SetCaption(caption);
  form->SetLines(lines);
  form->Show();
  return form;
}

void InstallObjectFrameworkWindows() {
  StartObjectFramework();
  // From here on the engines' user messages are shown to the user.
  InstallMessageWindows();
  LogClass().ShowHandler = [](const std::vector<std::string> &lines) {
    Track(GTimingLogWindow, ShowLogLinesWindow("Timing log", lines));
  };
  SetLog().ShowHandler = [](const std::vector<std::string> &lines) {
    Track(GSetLogWindow, ShowLogLinesWindow("Set log", lines));
  };
}

TFrmLogLines *TimingLogWindow() { return GTimingLogWindow; }
TFrmLogLines *SetLogWindow() { return GSetLogWindow; }

} // namespace tl::ui
