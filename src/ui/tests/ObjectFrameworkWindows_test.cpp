#include <gtest/gtest.h>

#include "platform/rtl/ScopeGuard.h"
#include "ui/MessageForms.h"

#include "core/objects/IBANBIC.h"
#include "core/objects/ObjectFrameworkStart.h"
#include "core/objects/docLog.h"
#include "core/objects/docSets.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/ObjectFrameworkWindows.h"

namespace {

std::vector<std::string> MemoLines(tl::ui::TFrmLogLines *form) { return static_cast<TStringList *>(form->Memo->Lines())->ToVector(); }

TEST(JournalWindows, TimingLogShowsItsLinesNonModallyAndEmptiesThem) {
  tl::ui::InstallObjectFrameworkWindows();
  // The message windows go with the test: later tests answer message boxes through the dialogs.
  tl::ScopeExit removeWindows([] { tl::ui::RemoveMessageWindows(); });
  LogClass().Lines().Clear();
  LogClass().LogTimes("load", 0.5, 0.5 + 1.0 / 86400);
  LogClass().LogTimes("save", 0.5, 0.5);
  LogClass().Show();
  tl::ui::TFrmLogLines *form = tl::ui::TimingLogWindow();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Visible());
  const std::vector<std::string> lines = MemoLines(form);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("load"), std::string::npos);
  EXPECT_NE(lines[1].find("save"), std::string::npos);
  EXPECT_EQ(LogClass().Lines().Count(), 0);
  EXPECT_EQ(form->Owner(), Application);
  form->Close(); // the user closes it: the window is freed and no longer handed out
  tl::test::ProcessEvents();
  EXPECT_EQ(tl::ui::TimingLogWindow(), nullptr);
}

TEST(JournalWindows, SetLogOpensANewWindowPerShow) {
  tl::ui::InstallObjectFrameworkWindows();
  // The message windows go with the test: later tests answer message boxes through the dialogs.
  tl::ScopeExit removeWindows([] { tl::ui::RemoveMessageWindows(); });
  EXPECT_NE(tl::FindInvokable(IBANBICServiceSettings().Port), nullptr); // the start-up ran
  SetLog().Lines() = {"A + B", "A * C"};
  SetLog().Show();
  tl::ui::TFrmLogLines *first = tl::ui::SetLogWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MemoLines(first), (std::vector<std::string>{"A + B", "A * C"}));
  EXPECT_TRUE(SetLog().Lines().empty());
  SetLog().Lines() = {"B - C"};
  SetLog().Show();
  tl::ui::TFrmLogLines *second = tl::ui::SetLogWindow();
  ASSERT_NE(second, first);
  EXPECT_EQ(MemoLines(second), (std::vector<std::string>{"B - C"}));
  EXPECT_EQ(MemoLines(first), (std::vector<std::string>{"A + B", "A * C"}));
  first->Free();
  second->Free();
  EXPECT_EQ(tl::ui::SetLogWindow(), nullptr);
}

} // namespace
