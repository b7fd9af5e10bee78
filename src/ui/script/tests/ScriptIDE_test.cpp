#include <gtest/gtest.h>

#include "core/session/tests/SessionFixture.h"
#include "db/QvkbmMemTable.h"
#include "platform/db/kbmMemTable.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "../../orgunits/tests/ScriptedPresenter.h"
#include "platform/script/fsScript.h"
#include "ui/script/Frm_ScriptIDE.h"

namespace {

using tl::test::Click;

const char *const kScript = "var Total, i: Integer;\n"
                            "begin\n"
                            "  Total := 0;\n"
                            "  for i := 1 to 4 do\n"
                            "    Total := Total + i;\n"
                            "  Total := Total * 10\n"
                            "end.";

class ScriptIDE : public tl::test::TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_SCRIPTING");
    Exec(std::string("insert into TBL_SCRIPTING (SCC_ID, SCC_NAME, SCC_FUNCTIONNAME, SCC_SYSTEM, SCC_SCRIPT) "
                     "values (5, 'Test', 'Optellen', 0, '") +
         kScript + "')");
    Exec("set generator GN_SCRIPTING to 100");
    LogOnSession(1);
    FMain = TCustomForm::Create<TForm>(Application);
    FMain->SetFormStyle(fsMDIForm);
    FPreviousMain = Application->MainForm();
    Application->SetMainForm(FMain);
    ide = TForm::Create<TfrmScriptIDE>(Application);
  }
  void TearDown() override {
    ide->Free();
    Application->SetMainForm(FPreviousMain);
    FMain->Free();
    TSessionFixture::TearDown();
  }
  TForm *FMain = nullptr;
  TCustomForm *FPreviousMain = nullptr;
  // Opens the focused script of the list as the user does: the edit action of the hub.
  void OpenFocused() { ide->Action("ActWijzigen")->Execute(); }
  std::string WatchValue(const std::string &name) {
    TkbmMemTable *t = ide->kbmVariables;
    return t->Locate("Name", Variant(name)) ? t->FieldByName("Value")->AsString() : "(no row)";
  }
  tl::test::ScriptedDialogs dialogs;
  tl::test::TScriptedPresenter messages;
  TfrmScriptIDE *ide = nullptr;
};

TEST_F(ScriptIDE, ListsTheStoredScriptsAndOpensEachInOneTab) {
  EXPECT_EQ("Script IDE", ide->Caption());
  ASSERT_EQ(1, ide->kbmScripting->RecordCount());
  OpenFocused();
  ASSERT_EQ(1, ide->PGScript->PageCount());
  EXPECT_EQ("Test.Optellen", ide->PGScript->Pages(0)->Caption());
  EXPECT_EQ("tbs1", ide->PGScript->Pages(0)->Name());
  ASSERT_NE(nullptr, ide->ActiveEdit());
  EXPECT_EQ(5, ide->ActiveEdit()->Id);
  EXPECT_NE(std::string::npos, ide->ActiveEdit()->Memo->Text().find("Total := Total * 10"));
  OpenFocused();
  EXPECT_EQ(1, ide->PGScript->PageCount()) << "a script already open gets no second tab";
}

TEST_F(ScriptIDE, StepsToABreakpointAndShowsAWatchedVariable) {
  OpenFocused();
  dialogs.AnswerInput(true, "5");
  ide->actAddBreakpoint->Execute();
  dialogs.AnswerInput(true, "Total");
  ide->actAddVariabele->Execute();
  dialogs.AnswerInput(true, "i");
  ide->actAddVariabele->Execute();
  EXPECT_EQ(1u, ide->ActiveEdit()->Breakpoints.count(5));

  // While the run waits at the breakpoint the user reads the watches and steps on.
  std::vector<std::string> seen;
  auto *timer = new TTimer(ide);
  timer->SetInterval(5);
  timer->OnTimer = [&](TObject *) {
    if (!ide->Paused) return;
    seen.push_back(std::to_string(ide->ActiveEdit()->ActiveLine) + ": Total=" + WatchValue("Total") +
                   " i=" + WatchValue("i"));
    if (seen.size() == 2) ide->actStop->Execute(); // no more stops wanted: Stop, then clear the breakpoint
    ide->ActiveEdit()->Breakpoints.clear();
    Click(ide->Find<TToolButton>("btnStep"));
  };
  timer->SetEnabled(true);
  Click(ide->Find<TToolButton>("btnRun"));
  timer->SetEnabled(false);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ("5: Total=0 i=1", seen.front());
  EXPECT_FALSE(ide->Running);
  EXPECT_EQ("Compiled OK, Running...", ide->Status->Lines()->Get(0));
  tl::script::TfsValue total;
  ASSERT_TRUE(ide->fsScript()->GetWatchValue("Total", total));
  EXPECT_EQ(100, total.AsInt());
}

TEST_F(ScriptIDE, ARunFromTheMenuTracesItsLinesAndACompileErrorPutsTheCaretThere) {
  OpenFocused();
  ide->actRun->Execute();
  const std::string status = ide->Status->Text();
  EXPECT_NE(std::string::npos, status.find(".3:3")) << status;
  EXPECT_NE(std::string::npos, status.find(".6:3")) << status;

  ide->ActiveEdit()->Memo->SetText("begin\n  x := 1\nend.");
  ide->actRun->Execute();
  EXPECT_EQ("Undeclared identifier: 'x'", ide->Status->Text());
  const std::string text = ide->ActiveEdit()->Memo->Text();
  EXPECT_EQ(static_cast<int>(text.find("x := 1")), ide->ActiveEdit()->Memo->SelStart()) << "the caret is at the error";
  EXPECT_FALSE(ide->Running);
}

TEST_F(ScriptIDE, ARunErrorIsShownWithTheScriptAndPosition) {
  OpenFocused();
  ide->ActiveEdit()->Memo->SetText("var n: Integer;\nbegin\n  n := 0;\n  n := 1 div n\nend.");
  ide->actRun->Execute();
  ASSERT_EQ(1u, messages.Texts.size());
  EXPECT_EQ("Fout bij uitvoeren script Optellen  at 4:3 Division by zero", messages.Last());
  EXPECT_FALSE(ide->Running);
}

TEST_F(ScriptIDE, StopWithoutARunMakesTheNextRunPauseBeforeItsFirstLine) {
  OpenFocused();
  ide->actStop->Execute();
  int pausedAt = 0;
  auto *timer = new TTimer(ide);
  timer->SetInterval(5);
  timer->OnTimer = [&](TObject *) {
    // Only once the run stands still at a line: the stop alone also leaves the window paused.
    if (!ide->Paused || pausedAt || ide->ActiveEdit()->ActiveLine == 0) return;
    pausedAt = ide->ActiveEdit()->ActiveLine;
    ide->actStep->Execute();
  };
  timer->SetEnabled(true);
  ide->actRun->Execute();
  timer->SetEnabled(false);
  EXPECT_EQ(3, pausedAt);
  EXPECT_FALSE(ide->Running);
}

TEST_F(ScriptIDE, ANewScriptSavedTwiceKeepsOneIdAndADeletedOneIsNotSavedAgain) {
  dialogs.AnswerInput(true, "Test");
  dialogs.AnswerInput(true, "Nieuw");
  ide->Action("ActNieuw")->Execute();
  TScriptEdit *edit = ide->ActiveEdit();
  ASSERT_NE(nullptr, edit);
  EXPECT_EQ(-1, edit->Id);
  EXPECT_EQ(AdjustLineBreaks("Begin\nEnd."), edit->Memo->Text());
  edit->Memo->SetText("begin ShowMessage('een') end.");
  ide->Action("actOpslaan")->Execute();
  EXPECT_EQ(101, edit->Id);
  edit->Memo->SetText("begin ShowMessage('twee') end.");
  ide->Action("actOpslaan")->Execute();
  EXPECT_EQ(101, edit->Id);
  EXPECT_EQ(2, Scalar("select count(*) from TBL_SCRIPTING").AsInteger());
  EXPECT_EQ("begin ShowMessage('twee') end.",
            Scalar("select SCC_SCRIPT from TBL_SCRIPTING where SCC_ID = 101").AsString());
  EXPECT_EQ("Nieuw", Scalar("select SCC_FUNCTIONNAME from TBL_SCRIPTING where SCC_ID = 101").AsString());

  // Deleted in the list, still open in its tab: its own save finds no row and saves nothing; the
  // deletion reaches the database with the next save of another script, and the row is not made again.
  TTabSheet *newTab = ide->PGScript->ActivePage();
  ASSERT_TRUE(ide->kbmScripting->Locate("SCC_ID", Variant(101)));
  ide->Action("actVerwijderen")->Execute();
  ide->Action("actOpslaan")->Execute();
  EXPECT_EQ(2, Scalar("select count(*) from TBL_SCRIPTING").AsInteger());
  ASSERT_TRUE(ide->kbmScripting->Locate("SCC_ID", Variant(5)));
  OpenFocused();
  ide->Action("actOpslaan")->Execute();
  EXPECT_EQ(0, Scalar("select count(*) from TBL_SCRIPTING where SCC_ID = 101").AsInteger());
  ide->PGScript->SetActivePage(newTab);
  ide->Action("actOpslaan")->Execute();
  EXPECT_EQ(0, Scalar("select count(*) from TBL_SCRIPTING where SCC_ID = 101").AsInteger());
  EXPECT_EQ(AdjustLineBreaks(kScript), Scalar("select SCC_SCRIPT from TBL_SCRIPTING where SCC_ID = 5").AsString());
}

} // namespace
