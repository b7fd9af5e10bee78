// The expression tree's message catalogue and the names the auto-complete list offers.

#include <gtest/gtest.h>

#include "core/objects/docUserMessaging.h"
#include "expr/docExpression.h"
#include "expr/ui/vizExpressionMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ExprUiTestKit.h"

TEST(ExpressionTreeMessages, QuestionsAnswerWhatTheUserChose) {
  tl::test::TMessageScript script({awNoToAll});
  const int answer = GetExpressionMessages()->ShowMessage(10, "ReplaceAllClicked", {"a", "Gross", "b"});
  EXPECT_EQ(answer, awNoToAll);
  ASSERT_EQ(script.Shown.size(), 1u);
  const auto &shown = script.Shown[0];
  EXPECT_EQ(shown.Title, "Replace in expression name");
  EXPECT_EQ(shown.Text, "Do you want to replace all occurrences of 'a' in the expression name 'Gross' with 'b'?");
  EXPECT_EQ(shown.Source, "ReplaceAllClicked()");
  EXPECT_EQ(shown.Buttons, AnswerBit(awYes) | AnswerBit(awNo) | AnswerBit(awCancel) | AnswerBit(awNoToAll) |
                               AnswerBit(awYesToAll));
}

TEST(ExpressionTreeMessages, NotesAndUnknownNumbersAnswerOk) {
  tl::test::TMessageScript script({});
  EXPECT_EQ(GetExpressionMessages()->ShowMessage(106, "btnOKClick"), 3);
  EXPECT_EQ(GetExpressionMessages()->ShowMessage(7, "X"), 3);
  ASSERT_EQ(script.Shown.size(), 2u);
  EXPECT_EQ(script.Shown[0].Title, "Fill out all fields");
  EXPECT_EQ(script.Shown[1].Title, "No such message");
  EXPECT_EQ(script.Shown[1].Number, 999998);
  EXPECT_NE(script.Shown[1].Text.find("000007"), std::string::npos);
  EXPECT_NE(script.Shown[1].Text.find("X()"), std::string::npos);
}

namespace {

struct TUpperTranslator : IdocTranslator {
  void Translate(const std::string &text, std::string &result) override { result = UpperCase(text); }
  void Translate(TComponent *) override {}
};

} // namespace

TEST(ExpressionTreeMessages, TranslatedOnceOnly) {
  TvizExpressionMessages own;
  TUpperTranslator upper;
  EXPECT_TRUE(own.Translate(&upper));
  struct TLower : IdocTranslator {
    void Translate(const std::string &text, std::string &result) override { result = LowerCase(text); }
    void Translate(TComponent *) override {}
  } lower;
  EXPECT_TRUE(own.Translate(&lower));
  auto m = own.CreateMessage(2, "S", {});
  EXPECT_EQ(m->Title(), "CONFIRM DELETE");
}

namespace {

// Employee > Wage > (Rate, Gross, ___temporary_tree_item_1) and Employee > Age.
struct TCompletion : ::testing::Test {
  void SetUp() override {
    Tree.reset(new TdocExpressionTree("Employee"));
    Tree->AddExpression("Age", "42");
    Tree->AddChild("Wage", nullptr);
    Tree->AddExpressionAt("Wage", "Rate", "1");
    Tree->AddExpressionAt("Wage", "Gross", "2");
    Tree->AddExpressionAt("Wage", "___Temporary_Tree_Item_1", "3");
    Tree->AddChildAt("Wage.Gross", "Part", nullptr);
    Form = TForm::Create<TAutoCompleteForm>(Application);
  }
  void TearDown() override { Form->Free(); }
  std::vector<std::string> Offer(const std::string &qualifier, const std::string &item, bool &open) {
    open = Form->OpenAt(nullptr, Tree.get(), TPoint{10, 10}, "", qualifier, Tree->FindItem(item));
    return open ? Form->Identifiers() : std::vector<std::string>{};
  }
  tl::TExpressionTreePtr Tree;
  TAutoCompleteForm *Form = nullptr;
};

} // namespace

TEST_F(TCompletion, QualifiersLeadToTheNamesOffered) {
  using V = std::vector<std::string>;
  const struct {
    const char *Qualifier, *Item;
    bool Open;
    V Names;
  } cases[] = {
      {"", "Employee.Wage.Gross", true, V{"Employee", "Parent", "Self"}},
      {"", "Employee", true, V{"Employee", "Self"}},
      {"Employee", "Employee.Age", true, V{"Age", "Wage"}},
      {"Parent", "Employee.Wage.Gross", true, V{"Gross", "Parent", "Rate"}},
      {"Parent.Parent", "Employee.Wage.Gross.Part", true, V{"Gross", "Parent", "Rate"}},
      {"Parent.Parent", "Employee.Wage.Gross", true, V{"Age", "Wage"}},
      {"Self", "Employee.Wage.Gross", true, V{"Part"}},
      {"Self.Gross", "Employee.Wage", true, V{"Part"}},
      {"Parent.Self", "Employee.Wage.Gross", false, V{}},
      {"Employee.Nothing", "Employee.Age", false, V{}},
      {"Self", "Employee.Age", false, V{}},
  };
  for (const auto &c : cases) {
    bool open = false;
    const V names = Offer(c.Qualifier, c.Item, open);
    EXPECT_EQ(open, c.Open) << c.Qualifier << " from " << c.Item;
    EXPECT_EQ(names, c.Names) << c.Qualifier << " from " << c.Item;
  }
}

TEST_F(TCompletion, ThePrefixFiltersAndTheListFollowsTheEdges) {
  ASSERT_TRUE(Form->OpenAt(nullptr, Tree.get(), TPoint{10, 10}, "g", "Employee.Wage", Tree->FindItem("Employee.Age")));
  EXPECT_EQ(Form->VisibleIdentifiers(), std::vector<std::string>{"Gross"});
  EXPECT_EQ(Form->GetSelectedIdentifier(), "Gross");
  Form->ApplyPrefix("x");
  EXPECT_FALSE(Form->ListVisible());
  EXPECT_EQ(Form->GetSelectedIdentifier(), "");
  const TRect work = Screen->WorkAreaRect();
  ASSERT_TRUE(Form->OpenAt(nullptr, Tree.get(), TPoint{work.Width() - 5, work.Height() - 5}, "", "Employee.Wage",
                           Tree->FindItem("Employee.Age")));
  EXPECT_EQ(Form->Left(), work.Width() - 5 + 4 - Form->Width());
  EXPECT_EQ(Form->Top(), work.Height() - 5 + 4 - Form->Height());
}
