// The expression editor as a user types in it: validity and value, tab stops, word keys,
// auto-completion of the names of the tree and the value hint of a selection.

#include <gtest/gtest.h>

#include "expr/ui/vizExpressionEditor.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/vizcxCaptions.h"

namespace {

class ExpressionEditor : public ::testing::Test {
protected:
  void SetUp() override {
    Tree.reset(new TdocExpressionTree("Employee"));
    Tree->AddExpression("Age", "42");
    Tree->AddExpression("Hours", "38");
    Tree->AddChild("Wage", nullptr);
    Tree->AddExpressionAt("Wage", "Rate", "12.5");
    Tree->AddExpressionAt("Wage", "Gross", "Employee.Hours * Employee.Wage.Rate");
    Tree->AddExpressionAt("Wage", "Senior", "Employee.Age >= 40");
    Ev.SetContext(Tree.get());
    Form = TForm::Create<TForm>(Application);
    Form->SetBounds(0, 0, 500, 400);
    Editor = new TvizExpressionEditor(Form);
    Editor->SetParent(Form);
    Editor->SetBounds(0, 0, 400, 300);
    Editor->SetEvaluator(&Ev);
    Form->Show();
    tl::test::Realize(Editor);
  }
  void TearDown() override { Form->Free(); }
  void Edit(const std::string &path) { Editor->SetItem(Tree->FindItem(path)); }
  TMemo *Memo() { return Editor->Memo(); }

  tl::TExpressionTreePtr Tree;
  TdocExpressionEvaluator Ev;
  TForm *Form = nullptr;
  TvizExpressionEditor *Editor = nullptr;
};

} // namespace

TEST_F(ExpressionEditor, ShowsTheItemAndItsValueOnRequest) {
  Edit("Employee.Wage.Gross");
  EXPECT_EQ(Editor->NameLabel()->Caption(), "Gross");
  EXPECT_EQ(Editor->LocationLabel()->Caption(), "Employee.Wage");
  EXPECT_EQ(Memo()->Text(), "Employee.Hours * Employee.Wage.Rate");
  EXPECT_EQ(Editor->ValidityLabel()->Caption(), "unknown");
  tl::test::Click(Editor->EvaluateButton());
  EXPECT_EQ(Editor->ValidityLabel()->Caption(), "valid");
  EXPECT_EQ(Editor->ValueLabel()->Caption(), Format("%.2f", {475.0}));
  Edit("Employee.Wage.Senior");
  tl::test::Click(Editor->EvaluateButton());
  EXPECT_EQ(Editor->ValueLabel()->Caption(), "True");
  // Coming back to an evaluated expression shows its value at once.
  Edit("Employee.Wage.Gross");
  EXPECT_EQ(Editor->ValueLabel()->Caption(), Format("%.2f", {475.0}));
}

TEST_F(ExpressionEditor, TypingChangesTheExpressionAndValidates) {
  Edit("Employee.Age");
  tl::test::Click(Editor->EvaluateButton());
  Memo()->SetSelStart(2);
  tl::test::TypeText(Memo(), " +");
  auto *age = dynamic_cast<TdocExpression *>(Tree->GetDataByPath("Employee.Age"));
  EXPECT_EQ(age->ExpressionText(), "42 +");
  EXPECT_EQ(Editor->ValidityLabel()->Caption(), "unknown");
  tl::test::Click(Editor->ValidateButton());
  EXPECT_EQ(Editor->ValidityLabel()->Caption(), "invalid");
  tl::test::TypeText(Memo(), " 1");
  tl::test::Click(Editor->EvaluateButton());
  EXPECT_EQ(Editor->ValidityLabel()->Caption(), "valid");
  EXPECT_EQ(Editor->ValueLabel()->Caption(), Format("%.2f", {43.0}));
}

TEST_F(ExpressionEditor, TabKeepsTwoColumnStops) {
  Edit("Employee.Age");
  const struct {
    int Caret;
    std::string Expected;
  } cases[] = {{0, "  42"}, {1, "4 2"}};
  for (const auto &c : cases) {
    Memo()->SetText("42");
    Memo()->SetSelStart(c.Caret);
    tl::test::PressKey(Memo(), VK_TAB);
    EXPECT_EQ(Memo()->Text(), c.Expected) << c.Caret;
  }
}

TEST_F(ExpressionEditor, CtrlBackspaceRemovesWordByWord) {
  Edit("Employee.Age");
  Memo()->SetText("Employee.");
  Memo()->SetSelStart(9);
  tl::test::PressKey(Memo(), VK_BACK, ssCtrl);
  EXPECT_EQ(Memo()->Text(), "Employee");
  tl::test::PressKey(Memo(), VK_BACK, ssCtrl);
  EXPECT_EQ(Memo()->Text(), "");
}

TEST_F(ExpressionEditor, ADotOffersTheNamesBelowThePathTyped) {
  Edit("Employee.Wage.Gross");
  Memo()->SetText("");
  tl::test::TypeText(Memo(), "Employee.Wage.");
  ASSERT_TRUE(Editor->AutoCompleteShowing());
  EXPECT_EQ(Editor->AutoCompleteForm()->Identifiers(), (std::vector<std::string>{"Gross", "Rate", "Senior"}));
  tl::test::TypeText(Memo(), "Ra");
  EXPECT_EQ(Editor->AutoCompleteForm()->VisibleIdentifiers(), (std::vector<std::string>{"Rate"}));
  tl::test::PressKey(Memo(), VK_RETURN);
  EXPECT_FALSE(Editor->AutoCompleteShowing());
  EXPECT_EQ(Memo()->Text(), "Employee.Wage.Rate");
  tl::test::TypeText(Memo(), " ");
  tl::test::Click(Editor->EvaluateButton());
  EXPECT_EQ(Editor->ValueLabel()->Caption(), Format("%.2f", {12.5}));
}

TEST_F(ExpressionEditor, CtrlSpaceOffersTheStartingNames) {
  Edit("Employee.Wage.Gross");
  Memo()->SetText("");
  tl::test::PressKey(Memo(), VK_SPACE, ssCtrl);
  ASSERT_TRUE(Editor->AutoCompleteShowing());
  EXPECT_EQ(Editor->AutoCompleteForm()->Identifiers(), (std::vector<std::string>{"Employee", "Parent", "Self"}));
  tl::test::PressKey(Memo(), VK_ESCAPE);
  EXPECT_FALSE(Editor->AutoCompleteShowing());
}

TEST_F(ExpressionEditor, ASelectionShowsItsValueAsHint) {
  Edit("Employee.Wage.Gross");
  Memo()->SetSelStart(0);
  Memo()->SetSelLength(14); // Employee.Hours
  EXPECT_EQ(Editor->SelectionHint(), Format("%.2f", {38.0}));
  Memo()->SetSelLength(10); // Employee.H
  EXPECT_EQ(Editor->SelectionHint(), "Unable to evaluate selected text as expression.");
  // The temporary expression is gone again.
  EXPECT_EQ(Tree->FindItem("Employee.Wage")->Children()->GetCount(), 3);
  Editor->SetItem(nullptr);
  EXPECT_EQ(Editor->SelectionHint(), "");
  EXPECT_FALSE(Editor->Enabled());
}

TEST_F(ExpressionEditor, LayoutFollowsTheShownParts) {
  Editor->SetBounds(0, 0, 300, 100);
  EXPECT_EQ(Editor->Height(), 171);
  EXPECT_EQ(Memo()->Height(), 38);
  EXPECT_EQ(Editor->EvaluateButton()->Top() + 25, 171 - 10);
  Editor->Properties()->SetShowName(false);
  Editor->Properties()->SetCanValidate(false);
  Editor->Properties()->SetCanEvaluate(false);
  EXPECT_EQ(Editor->MinHeight(), 154 - 35);
  // Narrowing from the left keeps the right edge.
  Editor->SetBounds(100, 0, 300, 200);
  Editor->SetBounds(250, 0, 150, 200);
  EXPECT_EQ(Editor->Left() + Editor->Width(), 400);
  EXPECT_EQ(Editor->Width(), 200);
}
