// The stored scripts are reached from the main window: the script editor and the "Test" script.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/un_OpenForms.h"
#include "ui/script/Frm_ScriptIDE.h"

using namespace tl::test;

namespace {

class ScriptActions : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("BEHEER", "Beheer!1", {0, 740, 741}); }
};

TEST_F(ScriptActions, TheMenuOpensTheEditorAndRunsTheTestScript) {
  TFrm_MainTamberlode *main = LogOn("BEHEER", "Beheer!1");
  ASSERT_NE(main->Session(), nullptr);
  ASSERT_TRUE(main->Action("actScriptIDE")->Enabled());
  main->Action("actScriptIDE")->Execute();
  ProcessEvents();
  EXPECT_TRUE(FDialogs.Requests().empty()) << FDialogs.Last().Text;
  auto *ide = dynamic_cast<TfrmScriptIDE *>(FindOpenForm("TfrmScriptIDE"));
  ASSERT_NE(ide, nullptr);
  EXPECT_EQ(ide->Caption(), "Script IDE");

  tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_SCRIPTING (SCC_ID, SCC_NAME, SCC_FUNCTIONNAME, SCC_SCRIPT) "
                                        "values (1, 'Test', 'Groet', 'begin ShowMessage(''Hallo uit '' + ''Test'') end.')");
  FDialogs.AnswerMessage(mrOk);
  main->Action("actRunScript")->Execute();
  ProcessEvents();
  ASSERT_FALSE(FDialogs.Requests().empty());
  EXPECT_EQ(FDialogs.Last().Text, "Hallo uit Test");
}

} // namespace
