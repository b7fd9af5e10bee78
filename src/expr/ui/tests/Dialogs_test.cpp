// The find and replace dialog's states and the node dialog's checks of a name.

#include <gtest/gtest.h>

#include "expr/ui/FindReplaceForm.h"
#include "expr/ui/PopupEditorForm.h"
#include "expr/ui/vizExpressionEditor.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ExprUiTestKit.h"

namespace {

struct TFindDialog : ::testing::Test {
  void SetUp() override { Form = TForm::Create<TFindReplaceForm>(Application); }
  void TearDown() override { Form->Free(); }
  TFindReplaceForm *Form = nullptr;
};

} // namespace

TEST_F(TFindDialog, StartsOnTheFindTabWithItsDefaults) {
  TdocExpressionSearchOptions *o = Form->GetSearchOptions();
  EXPECT_EQ(o->Direction, 2);
  EXPECT_FALSE(o->MatchCase);
  EXPECT_TRUE(o->SearchInExpressionText);
  EXPECT_FALSE(o->OnlySelectedExpression);
  EXPECT_EQ(Form->tcTabs->TabIndex(), 0);
  EXPECT_EQ(Form->Height(), 217);
  EXPECT_FALSE(Form->edtReplaceText->Visible());
  tl::test::Click(Form->btnOptions);
  EXPECT_EQ(Form->Height(), 303);
}

TEST_F(TFindDialog, TheReplaceTabShowsTheReplaceControls) {
  Form->tcTabs->UserSelectTab(1);
  EXPECT_TRUE(Form->edtReplaceText->Visible());
  EXPECT_TRUE(Form->btnReplaceAll->Visible());
  Form->tcTabs->UserSelectTab(0);
  EXPECT_FALSE(Form->btnReplace->Visible());
}

TEST_F(TFindDialog, ActionsFollowTheTexts) {
  const struct {
    const char *Find, *Replace;
    bool FindNext, Replace_;
  } cases[] = {{"", "", false, false}, {"a", "", true, false}, {"a", "b", true, true}, {"", "b", false, false}};
  for (const auto &c : cases) {
    Form->edtFindText->SetText(c.Find);
    Form->edtReplaceText->SetText(c.Replace);
    Form->UpdateActions();
    EXPECT_EQ(Form->actFindNext->Enabled(), c.FindNext) << c.Find << "/" << c.Replace;
    EXPECT_EQ(Form->actReplace->Enabled(), c.Replace_) << c.Find << "/" << c.Replace;
    EXPECT_EQ(Form->actReplaceAll->Enabled(), c.Replace_);
  }
  Form->SetReplaceAllowed(false);
  Form->UpdateActions();
  EXPECT_FALSE(Form->actReplace->Enabled());
  Form->ShowReplaceTab();
  EXPECT_EQ(Form->tcTabs->TabIndex(), 0);
}

TEST(ExpressionSearchResult, ClearForgetsThePlace) {
  TdocExpressionTreeSearchResult r;
  r.SetTextMatch(nullptr, "a", "b", 2, 3, nullptr);
  EXPECT_TRUE(r.FoundInText);
  r.Clear();
  EXPECT_EQ(r.Line, -1);
  EXPECT_EQ(r.Column, -1);
  EXPECT_FALSE(r.FoundInText);
}

namespace {

struct TNodeDialog : ::testing::Test {
  void SetUp() override {
    Tree.reset(new TdocExpressionTree("Root"));
    Tree->AddExpression("Age", "42");
    Tree->AddExpression("Hours", "38");
    Ev.SetContext(Tree.get());
    Form = TForm::Create<TPopupEditorForm>(Application);
  }
  void TearDown() override { Form->Free(); }
  // Edits Age, types the name and presses OK; answers the modal result.
  int EditWithName(const std::string &name, std::vector<int> &shown) {
    tl::test::TMessageScript messages({});
    Dialogs.OnModal([&](TCustomForm *) {
      Form->teName->SetText(name);
      tl::test::Click(Form->btnOk);
      if (Form->ModalResult() == mrNone) tl::test::Click(Form->btnCancel);
    });
    const int r = Form->EditNode(Tree->FindItem("Root.Age"), true, &Ev, false, "Age", "Root");
    for (auto &m : messages.Shown) shown.push_back(m.Number);
    return r;
  }
  tl::TExpressionTreePtr Tree;
  TdocExpressionEvaluator Ev;
  tl::test::ScriptedDialogs Dialogs;
  TPopupEditorForm *Form = nullptr;
};

} // namespace

TEST_F(TNodeDialog, NamesAreCheckedBeforeOk) {
  const struct {
    const char *Name;
    int Result;
    std::vector<int> Messages;
  } cases[] = {
      {"Age", mrOk, {}}, {"Hours", mrCancel, {100}}, {"1abc", mrCancel, {102}}, {"if", mrCancel, {102}},
      {"", mrCancel, {102}}, {"Years", mrOk, {}},
  };
  for (const auto &c : cases) {
    std::vector<int> shown;
    EXPECT_EQ(EditWithName(c.Name, shown), c.Result) << c.Name;
    EXPECT_EQ(shown, c.Messages) << c.Name;
  }
  EXPECT_EQ(Form->Caption(), "Edit node");
}

TEST_F(TNodeDialog, WithoutExpressionTheDialogShrinks) {
  const int expanded = Form->Height();
  Dialogs.OnModal([&](TCustomForm *) {
    tl::test::Click(Form->chkHasExpression);
    EXPECT_EQ(Form->Height(), 114);
    EXPECT_FALSE(Form->vetAssociatedExpression->Visible());
    EXPECT_FALSE(Form->HasExpression());
    tl::test::Click(Form->chkHasExpression);
    EXPECT_EQ(Form->Height(), expanded);
    EXPECT_EQ(Form->Constraints()->MinHeight(), 255);
    tl::test::Click(Form->btnCancel);
  });
  EXPECT_EQ(Form->AddNode(Tree->FindItem("Root.Age"), "Root", &Ev), mrCancel);
  EXPECT_EQ(Form->Caption(), "Add new node");
}
