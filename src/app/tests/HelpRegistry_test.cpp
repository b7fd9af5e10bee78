// The help menu's repair of the machine's allow list for compiled help on the network files folder.

#include <gtest/gtest.h>

#include "ProgramFixture.h"

using namespace tl::test;

namespace {

const char *const kHelpKey = "Software\\Microsoft\\HTMLHelp\\1.x";
const char *const kRestrictions = "Software\\Microsoft\\HTMLHelp\\1.x\\ItssRestrictions";

class HelpRegistry : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("BEHEER", "Beheer!1", {0, 10110}); }

  TFrm_MainTamberlode *Ready() {
    TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
    EXPECT_NE(main->Session(), nullptr);
    MachineConfiguration().FilesFolder = "N:\\Quorvanel\\Net\\";
    return main;
  }

  // The allow list as it stands; "<none>" when the key or value is missing.
  static std::string AllowList() {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(kRestrictions) || !reg.ValueExists("UrlAllowList"))
      return "<none>";
    return reg.ReadString("UrlAllowList");
  }

  static void MakeKey(const std::string &key, const char *list) {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(key, true));
    if (list)
      reg.WriteString("UrlAllowList", list);
  }

  void Run(TFrm_MainTamberlode *main, int answer) {
    FDialogs.AnswerMessage(answer);
    if (answer == mrOk)
      FDialogs.AnswerMessage(mrOk);
    main->Action("actUpdateRegistryForQuorvanelHelp")->Execute();
    ProcessEvents();
  }
};

TEST_F(HelpRegistry, TheFolderIsAddedToTheAllowList) {
  struct Case {
    const char *Before;
    const char *After;
  } cases[] = {
      {nullptr, "N:\\Quorvanel\\Net\\;file://N:\\Quorvanel\\Net"},
      {"", "N:\\Quorvanel\\Net\\;file://N:\\Quorvanel\\Net"},
      {"X:\\Help\\", "X:\\Help\\;N:\\Quorvanel\\Net\\;file://N:\\Quorvanel\\Net"},
      {"X:\\Help\\;", "X:\\Help\\;N:\\Quorvanel\\Net\\;file://N:\\Quorvanel\\Net"},
  };
  TFrm_MainTamberlode *main = Ready();
  ASSERT_NE(main, nullptr);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Before ? c.Before : "no key");
    {
      TRegistry reg;
      reg.SetRootKey(HKEY_LOCAL_MACHINE);
      reg.DeleteKey(kHelpKey);
    }
    MakeKey(kHelpKey, nullptr);
    if (c.Before)
      MakeKey(kRestrictions, c.Before);
    const size_t asked = FDialogs.Requests().size();
    Run(main, mrOk);
    EXPECT_EQ(AllowList(), c.After);
    ASSERT_EQ(FDialogs.Requests().size(), asked + 2);
    const tl::DialogRequest &question = FDialogs.Requests()[asked];
    EXPECT_EQ(question.Text.find("Weet u zeker dat u het register wilt aanpassen om de help weer toegankelijk te "
                                 "maken?\r\n\r\nAls u het niet zeker weet"),
              0u);
    EXPECT_EQ(question.DefaultButton, mbOK);
    EXPECT_EQ(FDialogs.Last().Text, "De aanpassing in het register is gelukt.");
  }
  EXPECT_EQ(FDialogs.Pending(), 0);
}

TEST_F(HelpRegistry, CancelOrAMissingHelpKeyChangesNothing) {
  TFrm_MainTamberlode *main = Ready();
  ASSERT_NE(main, nullptr);
  MakeKey(kRestrictions, "X:\\Help\\");
  Run(main, mrCancel);
  EXPECT_EQ(AllowList(), "X:\\Help\\");

  {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.DeleteKey(kHelpKey);
  }
  Run(main, mrOk);
  EXPECT_EQ(AllowList(), "<none>");
  EXPECT_EQ(FDialogs.Last().Text.find("U heeft of niet de rechten om het register aan te passen"), 0u);
  EXPECT_EQ(FDialogs.Last().Type, mtError);
  EXPECT_EQ(FDialogs.Pending(), 0);
}

} // namespace
