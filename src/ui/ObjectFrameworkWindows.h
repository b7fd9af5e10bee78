#pragma once
// The small windows of the object framework's journals: the timing log and the set log of the
// wage calculation definitions each show their lines in a window with one memo filling it.

#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

class TMemo;

namespace tl::ui {

// A non-modal window owned by the application, its memo filling it; freed when closed.
class TFrmLogLines : public TForm {
  TL_CLASS(TFrmLogLines, TForm)
public:
  explicit TFrmLogLines(TComponent *AOwner) : TForm(AOwner) {}
  TMemo *Memo = nullptr;
  void SetLines(const std::vector<std::string> &lines);

protected:
  void CreateComponents() override;
};

// Opens a window with the lines and answers it (it stays open until the user closes it).
TFrmLogLines *ShowLogLinesWindow(const std::string &caption, const std::vector<std::string> &lines);

// Runs the framework's start-up, installs the windows into the journals' show hooks and the
// message windows as the presenter of user messages; the program calls it at start.
void InstallObjectFrameworkWindows();

// The window of the last Show of each journal, nullptr when there was none or it was closed.
TFrmLogLines *TimingLogWindow();
TFrmLogLines *SetLogWindow();

} // namespace tl::ui
