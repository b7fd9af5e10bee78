// Every window of the program, opened off screen at 1280x1024 on a fresh administration in
// Dutch, English and French: no caption, label, check box, button, group box or column header
// shows its text cut. The texts measured are the ones the window shows in that language.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>

#include "ProgramFixture.h"
#include "platform/rtl/TypInfo.h"

using namespace tl::test;

namespace {

// Answers whatever a window asks while it opens with Cancel, and notes it: this test looks at
// the windows, not at what they ask.
class CancelEverything : public ScriptedDialogs {
public:
  std::vector<std::string> Asked;
  int Message(const tl::DialogRequest &req) override {
    Asked.push_back(req.Text);
    return mrCancel;
  }
  bool Input(const tl::DialogRequest &, std::string &) override { return false; }
  bool File(const tl::DialogRequest &, tl::DialogReply &) override { return false; }
  bool Folder(const tl::DialogRequest &, std::string &) override { return false; }
  bool Color(const tl::DialogRequest &, TColor &) override { return false; }
  bool Font(const tl::DialogRequest &, TFont &) override { return false; }
  bool Print(const tl::DialogRequest &, tl::DialogReply &) override { return false; }
  bool PageSetup(const tl::DialogRequest &, tl::PageSetupValues &) override { return false; }
  int Modal(TCustomForm *) override { return mrCancel; }
  void Popup(TPopupMenu *, int, int) override {}
  bool ShellOpen(const std::string &, const std::string &, const std::string &) override { return false; }
};

class WindowsFit : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("PASSEN", "Passen!1", {0}); }
};

// The windows the program opens by class name; the program's frame itself and the windows of
// the start (already on screen) are measured as they stand.
std::vector<std::string> WindowClasses() {
  std::vector<std::string> names;
  for (const TMetaClass *c : RegisteredClasses())
    if (c->IsCreatable() && c->InheritsFrom(TCustomForm::StaticClass()) && c->ClassName() != "TFrm_MainTamberlode")
      names.push_back(c->ClassName());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

TEST_F(WindowsFit, EveryWindowShowsItsTextsWholeInEveryLanguage) {
  TFrm_MainTamberlode *main = LogOn("PASSEN", "Passen!1");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->Caption().find("PASSEN"), std::string::npos) << "not logged on";
  CancelEverything dialogs;
  const std::vector<std::string> classes = WindowClasses();
  // The program has many more windows than the handful a single test opens; fewer means the
  // registry of window classes was not linked in whole.
  ASSERT_GT(classes.size(), 100u);
  std::ostringstream cut, unopened;
  int cuts = 0, measured = 0;
  for (auto [language, name] : {std::pair{0, "Dutch"}, std::pair{2, "English"}, std::pair{5, "French"}}) {
    ApplyUserLanguage(language);
    for (const CutText &c : FindCutTexts(main))
      cut << name << "  TFrm_MainTamberlode." << c.Control << " [" << c.Kind << "] \"" << c.Text << "\" needs "
          << c.Needed << " px, has " << c.Room << "\n",
          ++cuts;
    for (const std::string &cls : classes) {
      TCustomForm *form = nullptr;
      try {
        form = ::CreateFormByClassName(cls, Application);
        form->Show();
        ProcessEvents();
      } catch (const std::exception &e) {
        // The view of debtors comes with the relations, which are not in this version yet.
        const bool relations = std::string(e.what()).find("VW_DEBITEUR") != std::string::npos;
        if (language == 0 && !relations) unopened << "  " << cls << ": " << e.what() << "\n";
        if (form) form->Free();
        ProcessEvents();
        continue;
      }
      ++measured;
      for (const CutText &c : FindCutTexts(form))
        cut << name << "  " << cls << "." << c.Control << " [" << c.Kind << "] \"" << c.Text << "\" needs " << c.Needed
            << " px, has " << c.Room << "\n",
            ++cuts;
      form->Free();
      ProcessEvents();
    }
  }
  std::cout << measured << " windows measured over three languages\n";
  // A fresh administration has every table and view its windows read.
  EXPECT_TRUE(unopened.str().empty()) << "windows that cannot open on a fresh administration:\n" << unopened.str();
  EXPECT_EQ(cuts, 0) << "texts cut:\n" << cut.str();
}

} // namespace
