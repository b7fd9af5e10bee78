// The program's frame as a user at a 1024 x 768 screen meets it: every module command on the
// tool bar or behind its chevron, pictures on the buttons, the program's own icon on its
// windows; and a start that cannot go on says why and ends with a code that says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ProgramFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Icons.h"

using namespace tl::test;

namespace {

class ProgramFrame : public TProgramFixture {
protected:
  void PrepareAdministration() override {
    // Every module of the bar.
    AddUser("KANTOOR", "Kantoor!1", {0, 533, 794, 1001, 2000, 3002, 3003, 3101, 4003, 5000, 9000, 16000, 18100, 21100,
                                     24100, 25050, 26100, 27100, 30000, 31000, 32200, 35000, 38000, 50000, 60000, 80000});
  }
};

TEST_F(ProgramFrame, At1024EveryModuleCommandIsOnTheBarOrBehindItsChevron) {
  TFrm_MainTamberlode *main = LogOn("KANTOOR", "Kantoor!1");
  ASSERT_NE(main, nullptr);
  main->SetWindowState(wsNormal);
  main->SetBounds(0, 0, 1024, 768);
  ProcessEvents();
  TToolBar *bar = main->tbMain;
  ASSERT_LE(bar->Width(), 1024);
  const std::vector<TToolButton *> hidden = bar->OverflowButtons();
  const std::vector<std::string> menu = bar->OverflowMenuTexts();
  ASSERT_FALSE(hidden.empty()) << "the module bar needs more than 1024 pixels";
  int shown = 0;
  for (int i = 0; i < bar->ButtonCount(); ++i) {
    TToolButton *b = bar->Buttons(i);
    if (!b->Visible() || b->IsSeparator()) continue;
    const bool behind = std::find(hidden.begin(), hidden.end(), b) != hidden.end();
    const bool onBar = b->Left() >= 0 && b->Left() + b->Width() <= bar->ClientWidth() && b->Top() + b->Height() <= bar->Height();
    EXPECT_TRUE(behind != onBar) << b->Name() << " is " << (behind ? "both on the bar and behind the chevron" : "cut off");
    if (behind)
      EXPECT_NE(std::find(menu.begin(), menu.end(), b->ShownCaption()), menu.end()) << b->Name();
    else
      ++shown;
    EXPECT_FALSE(tl::vcl::StandardIconFile(b->ImageIndex(), bar->ImageSize()).empty()) << b->Name() << " has no picture";
  }
  EXPECT_GT(shown, 8);
  // The last command of the bar, reached through the chevron, asks whether to end the program.
  const auto afsluiten = std::find(menu.begin(), menu.end(), "Afsluiten");
  ASSERT_NE(afsluiten, menu.end());
  FDialogs.AnswerMessage(mrCancel);
  bar->ClickOverflowEntry(static_cast<int>(afsluiten - menu.begin()));
  ProcessEvents();
  ASSERT_GE(FDialogs.Count(tl::DialogRequest::Message), 1);
  EXPECT_NE(FDialogs.Last().Text.find("af wilt sluiten"), std::string::npos) << FDialogs.Last().Text;
  EXPECT_TRUE(main->Visible()) << "cancelled: the program goes on";
}

TEST_F(ProgramFrame, TheMainWindowAndTheLogOnShowTheProgramsIcon) {
  TFrm_MainTamberlode *main = LogOn("KANTOOR", "Kantoor!1");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(ShowsProgramIcon(main));
  TForm *about = static_cast<TForm *>(::CreateFormByClassName("TFrmAbout", Application));
  about->Show();
  ProcessEvents();
  EXPECT_TRUE(ShowsProgramIcon(about));
  about->Free();
}

TEST_F(ProgramFrame, ADamagedMachineConfigurationIsNamedAndEndsWithACode) {
  {
    std::ofstream damaged(FRegistry.MachineFile(), std::ios::trunc);
    damaged << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvanel\n\"Bestanden\"=\"unterminated\n";
  }
  ResetMachineConfiguration();
  EXPECT_EQ(Start(), nullptr);
  EXPECT_EQ(tl::app::StartupExitCode(), 2);
  ASSERT_GE(FDialogs.Count(tl::DialogRequest::Message), 1);
  EXPECT_NE(FDialogs.Last().Text.find(FRegistry.MachineFile()), std::string::npos) << FDialogs.Last().Text;
}

// What the start says before it can read the translation files stands in the language of the
// user's or the machine's configuration: a damaged machine configuration and a configuration that
// names no administration, each in Dutch, English and French.
TEST_F(ProgramFrame, AStartThatCannotGoOnSaysWhyInTheConfiguredLanguage) {
  struct Case {
    bool Damaged;
    const char *Language; // of the user's own key; none: the machine's (Dutch)
    const char *Said;
  } cases[] = {
      {false, nullptr, "Er staan geen administraties in "},
      {false, "2", "There are no administrations in "},
      {false, "5", "Il n'y a aucune administration dans "},
      // last: the damaged file stays damaged
      {true, nullptr, "De machineconfiguratie kan niet gelezen worden."},
      {true, "2", "The machine configuration cannot be read."},
      {true, "5", "La configuration du poste ne peut pas être lue."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Said);
    {
      TRegistry user;
      user.SetRootKey(HKEY_CURRENT_USER);
      user.OpenKey("\\SOFTWARE\\Quorvanel", true);
      if (c.Language)
        user.WriteString("language", c.Language);
      else
        user.DeleteValue("language");
    }
    if (c.Damaged) {
      std::ofstream damaged(FRegistry.MachineFile(), std::ios::trunc);
      damaged << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvanel\n\"Bestanden\"=\"unterminated\n";
    } else {
      // A machine that is neither a local nor a network installation reads no administrations.
      TRegistry machine;
      machine.SetRootKey(HKEY_LOCAL_MACHINE);
      machine.OpenKey("\\SOFTWARE\\Quorvanel", true);
      machine.WriteString("NetOfLocal", "Geen");
    }
    ResetMachineConfiguration();
    const int before = FDialogs.Count(tl::DialogRequest::Message);
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(tl::app::StartupExitCode(), 2);
    ASSERT_EQ(FDialogs.Count(tl::DialogRequest::Message), before + 1) << "said on the screen";
    EXPECT_EQ(FDialogs.Last().Text.rfind(c.Said, 0), 0u) << FDialogs.Last().Text;
  }
}

} // namespace
