// The expression tree control as a user works with it: the tree shown, nodes added, edited,
// renamed and deleted, subtrees copied and pasted between two controls, find and replace.

#include <gtest/gtest.h>

#include "expr/ui/PopupEditorForm.h"
#include "expr/ui/XMLExportImportForm.h"
#include "expr/ui/vizExpressionEditor.h"
#include "expr/ui/vizExpressionTree.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/vcl/TreeView.h"
#include "ui/vizcxCaptions.h"
#include "ExprUiTestKit.h"

namespace {

// Payroll > (Employee > (Age, Hours, Wage > (Gross, Rate)), Settings > Factor)
tl::TExpressionTreePtr PayrollTree() {
  tl::TExpressionTreePtr t(new TdocExpressionTree("Payroll"));
  t->AddChild("Employee", nullptr);
  t->AddExpressionAt("Employee", "Age", "42");
  t->AddExpressionAt("Employee", "Hours", "38");
  t->AddChildAt("Employee", "Wage", nullptr);
  t->AddExpressionAt("Employee.Wage", "Rate", "12.5");
  t->AddExpressionAt("Employee.Wage", "Gross", "Payroll.Employee.Hours * Payroll.Employee.Wage.Rate");
  t->AddChild("Settings", nullptr);
  t->AddExpressionAt("Settings", "Factor", "Payroll.Employee.Hours / 38");
  return t;
}

class ExpressionTreeControl : public ::testing::Test {
protected:
  void SetUp() override {
    GetExpressionTreeClipboard()->Clear();
    Tree = PayrollTree();
    Form = TForm::Create<TForm>(Application);
    Form->SetBounds(0, 0, 800, 600);
    Control = new TvizExpressionTree(Form);
    Control->SetParent(Form);
    Control->SetBounds(0, 0, 300, 400);
    Control->Properties()->SetConfirmDelete(false);
    Control->SetTree(Tree.get());
    Form->Show();
  }
  void TearDown() override {
    Form->Free();
    GetExpressionTreeClipboard()->Clear();
  }
  TTreeNode *Node(const std::string &path) {
    TTreeNode *n = Control->NodeOf(Tree->FindItem(path));
    EXPECT_NE(n, nullptr) << path;
    return n;
  }
  void Select(const std::string &path) { Control->View()->UserClickNode(Node(path)); }
  // The view's outline as "level:text", in shown order.
  std::vector<std::string> Outline(TvizExpressionTree *c) {
    std::vector<std::string> out;
    for (TTreeNode *n = c->View()->Items()->GetFirstNode(); n; n = n->GetNext())
      out.push_back(std::to_string(n->Level()) + ":" + n->Text());
    return out;
  }

  tl::TExpressionTreePtr Tree;
  TForm *Form = nullptr;
  TvizExpressionTree *Control = nullptr;
  tl::test::ScriptedDialogs Dialogs;
};

} // namespace

TEST_F(ExpressionTreeControl, ShowsTheTreeInNameOrder) {
  EXPECT_EQ(Outline(Control), (std::vector<std::string>{"0:Payroll", "1:Employee", "2:Age", "2:Hours", "2:Wage",
                                                        "3:Gross", "3:Rate", "1:Settings", "2:Factor"}));
  EXPECT_TRUE(Control->HasTree());
  EXPECT_FALSE(Control->Modified);
  Control->SetTree(nullptr);
  EXPECT_EQ(Outline(Control), std::vector<std::string>{"0:Root"});
  // A tree whose root holds an expression is refused; the one shown stays.
  tl::TExpressionTreePtr bad(TdocExpressionTree::CreateWithText("Bad", "Bad", "1"));
  Control->SetTree(Tree.get());
  tl::test::TMessageScript messages({});
  Control->SetTree(bad.get());
  EXPECT_EQ(messages.CountOf(104), 1);
  EXPECT_EQ(Control->Tree(), Tree.get());
}

TEST_F(ExpressionTreeControl, SelectingANodeEvaluatesItAndTheEditorFollows) {
  auto *editor = new TvizExpressionEditor(Form);
  editor->SetParent(Form);
  editor->SetBounds(310, 0, 400, 300);
  Control->SetExpressionEditor(editor);
  Select("Payroll.Employee.Wage.Gross");
  EXPECT_EQ(editor->NameLabel()->Caption(), "Gross");
  EXPECT_EQ(editor->ValueLabel()->Caption(), Format("%.2f", {475.0}));
  EXPECT_EQ(Control->NodeValueText(Node("Payroll.Employee.Wage.Gross")), "[" + Format("%.2f", {475.0}) + "]");
  EXPECT_EQ(Control->NodeFont(Node("Payroll.Employee.Wage.Gross")), Control->Styles()->ValidExpression());
  EXPECT_EQ(Control->NodeFont(Node("Payroll.Employee")), Control->Styles()->NoExpression());
  EXPECT_EQ(Control->NodeFont(Node("Payroll.Settings.Factor")), Control->Styles()->UnknownValidityExpression());
  EXPECT_EQ(Control->NodeValueText(Node("Payroll.Settings.Factor")), "[?]");
  // The tree's shortcuts work from the editor's text: F9 evaluates the subtree.
  Select("Payroll.Settings");
  WORD key = VK_F9;
  editor->Memo()->OnKeyDown(editor->Memo(), key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Control->NodeValueText(Node("Payroll.Settings.Factor")), "[" + Format("%.2f", {1.0}) + "]");
}

TEST_F(ExpressionTreeControl, CopyAndPasteASubtreeBetweenTwoControls) {
  tl::TExpressionTreePtr other(new TdocExpressionTree("Other"));
  other->AddChild("Target", nullptr);
  auto *second = new TvizExpressionTree(Form);
  second->SetParent(Form);
  second->SetBounds(400, 0, 300, 400);
  second->SetTree(other.get());

  Select("Payroll.Employee.Wage");
  tl::test::PressKey(Control->View(), 'C', ssCtrl);
  ASSERT_EQ(GetExpressionTreeClipboard()->Count(), 1);
  EXPECT_FALSE(Control->Modified);

  second->View()->UserClickNode(second->NodeOf(other->FindItem("Other.Target")));
  tl::test::PressKey(second->View(), 'V', ssCtrl);
  EXPECT_TRUE(second->Modified);
  EXPECT_EQ(tl::test::TreeLines(other->FindItem("Other.Target.Wage")),
            tl::test::TreeLines(Tree->FindItem("Payroll.Employee.Wage")));
  EXPECT_EQ(Outline(second), (std::vector<std::string>{"0:Other", "1:Target", "2:Wage", "3:Gross", "3:Rate"}));
  // Pasting into the same place again gives the copies their own names.
  second->ExecutePaste();
  second->ExecutePaste();
  EXPECT_NE(other->FindItem("Other.Target.WageCopy0.Rate"), nullptr);
  EXPECT_NE(other->FindItem("Other.Target.WageCopy1.Gross"), nullptr);
  // The pasted formulas are copies: changing one leaves the source alone.
  static_cast<TdocExpression *>(other->GetDataByPath("Other.Target.Wage.Rate"))->SetExpressionText("99");
  EXPECT_EQ(static_cast<TdocExpression *>(Tree->GetDataByPath("Payroll.Employee.Wage.Rate"))->ExpressionText(),
            "12.5");
}

TEST_F(ExpressionTreeControl, CutMovesNodesOutOfTheTree) {
  Select("Payroll.Employee.Hours");
  Control->View()->UserClickNode(Node("Payroll.Employee.Age"), ssCtrl);
  ASSERT_EQ(Control->View()->SelectionCount(), 2);
  Control->ExecuteCut();
  EXPECT_TRUE(Control->Modified);
  EXPECT_EQ(Tree->FindItem("Payroll.Employee.Age"), nullptr);
  EXPECT_EQ(Tree->FindItem("Payroll.Employee.Hours"), nullptr);
  EXPECT_EQ(GetExpressionTreeClipboard()->Count(), 2);
  // The root cannot be cut.
  Select("Payroll");
  Control->UpdateCommands();
  EXPECT_FALSE(Control->Properties()->PopupMenu()->Cut->Action()->Enabled());
  Select("Payroll.Settings");
  Control->ExecuteCutAndAddSubNodes();
  EXPECT_EQ(GetExpressionTreeClipboard()->Count(), 3);
  EXPECT_FALSE(Node("Payroll.Settings")->HasChildren());
}

TEST_F(ExpressionTreeControl, RenameCarriesTheSubtreeAlong) {
  Select("Payroll.Employee.Wage");
  TTreeNode *wage = Node("Payroll.Employee.Wage");
  ASSERT_TRUE(Control->RenameNode(wage, "Pay"));
  EXPECT_EQ(Tree->FindItem("Payroll.Employee.Wage"), nullptr);
  EXPECT_EQ(static_cast<TdocExpression *>(Tree->GetDataByPath("Payroll.Employee.Pay.Rate"))->ExpressionText(),
            "12.5");
  // The same view nodes now show the new items.
  EXPECT_EQ(Control->ItemOf(wage->GetFirstChild()), Tree->FindItem("Payroll.Employee.Pay.Gross"));
  EXPECT_TRUE(Control->Modified);
  tl::test::TMessageScript messages({});
  EXPECT_FALSE(Control->RenameNode(wage, "Age"));
  EXPECT_FALSE(Control->RenameNode(wage, "1x"));
  EXPECT_EQ(messages.CountOf(100), 1);
  EXPECT_EQ(messages.CountOf(102), 1);
}

TEST_F(ExpressionTreeControl, DeleteAsksOnlyWhenConfigured) {
  Select("Payroll.Settings");
  Control->ExecuteDelete();
  EXPECT_EQ(Tree->FindItem("Payroll.Settings"), nullptr);
  Control->Properties()->SetConfirmDelete(true);
  Select("Payroll.Employee.Age");
  {
    tl::test::TMessageScript messages({awNo});
    Control->ExecuteDelete();
    EXPECT_EQ(messages.CountOf(2), 1);
  }
  EXPECT_NE(Tree->FindItem("Payroll.Employee.Age"), nullptr);
  tl::test::TMessageScript messages({awYes});
  Control->ExecuteDelete();
  EXPECT_EQ(Tree->FindItem("Payroll.Employee.Age"), nullptr);
}

TEST_F(ExpressionTreeControl, NewNodesComeFromTheNodeDialog) {
  Select("Payroll.Settings");
  Dialogs.OnModal([](TCustomForm *f) {
    auto *d = static_cast<TPopupEditorForm *>(f);
    d->teName->SetText("Bonus");
    d->vetAssociatedExpression->Memo()->SetModified(true);
    d->vetAssociatedExpression->Memo()->SetText("Payroll.Settings.Factor * 100");
    tl::test::Click(d->btnOk);
  });
  Control->ExecuteNew();
  auto *bonus = dynamic_cast<TdocExpression *>(Tree->GetDataByPath("Payroll.Settings.Bonus"));
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->ExpressionText(), "Payroll.Settings.Factor * 100");
  EXPECT_EQ(Tree->FindItem("Payroll.Settings")->Children()->GetCount(), 2); // the temporary item is gone
  EXPECT_NE(Control->NodeOf(Tree->FindItem("Payroll.Settings.Bonus")), nullptr);
  EXPECT_TRUE(Control->Modified);
  // Cancelling adds nothing.
  Dialogs.OnModal([](TCustomForm *f) { tl::test::Click(static_cast<TPopupEditorForm *>(f)->btnCancel); });
  Control->ExecuteNew();
  EXPECT_EQ(Tree->FindItem("Payroll.Settings")->Children()->GetCount(), 2);
}

TEST_F(ExpressionTreeControl, FindNextWalksNamesAndTexts) {
  Control->FindDialog()->edtFindText->SetText("hours");
  Select("Payroll");
  ASSERT_TRUE(Control->FindNext());
  EXPECT_EQ(Control->SearchResult().Node, Node("Payroll.Employee.Hours"));
  EXPECT_TRUE(Control->SearchResult().FoundInName);
  ASSERT_TRUE(Control->FindNext());
  EXPECT_EQ(Control->SearchResult().Node, Node("Payroll.Employee.Wage.Gross"));
  EXPECT_TRUE(Control->SearchResult().FoundInText);
  EXPECT_EQ(Control->SearchResult().Column, 17);
  EXPECT_EQ(Control->View()->Selected(), Node("Payroll.Employee.Wage.Gross"));
  ASSERT_TRUE(Control->FindNext());
  EXPECT_EQ(Control->SearchResult().Node, Node("Payroll.Settings.Factor"));
  // Nothing further down: the user is asked whether to start from the top, and says no.
  tl::test::TMessageScript messages({awNo});
  EXPECT_FALSE(Control->FindNext());
  EXPECT_EQ(messages.CountOf(4), 1);
  EXPECT_EQ(Control->View()->Selected(), Node("Payroll.Settings.Factor"));
}

TEST_F(ExpressionTreeControl, ReplaceAllAnsweredYesToAllReplacesEverywhere) {
  Control->FindDialog()->edtFindText->SetText("Hours");
  Control->FindDialog()->edtReplaceText->SetText("Time");
  Control->FindDialog()->chkMatchCase->SetChecked(true);
  Select("Payroll");
  tl::test::TMessageScript messages({awYesToAll, awYesToAll, awNo});
  Control->ReplaceAll();
  EXPECT_EQ(messages.CountOf(10), 1); // the name question, once
  EXPECT_EQ(messages.CountOf(14), 1); // the text question, once (no editor linked)
  EXPECT_NE(Tree->FindItem("Payroll.Employee.Time"), nullptr);
  EXPECT_EQ(static_cast<TdocExpression *>(Tree->GetDataByPath("Payroll.Employee.Wage.Gross"))->ExpressionText(),
            "Payroll.Employee.Time * Payroll.Employee.Wage.Rate");
  EXPECT_EQ(static_cast<TdocExpression *>(Tree->GetDataByPath("Payroll.Settings.Factor"))->ExpressionText(),
            "Payroll.Employee.Time / 38");
  EXPECT_TRUE(Control->Modified);
  // The renamed tree still computes.
  TdocExpressionEvaluator ev;
  ev.SetContext(Tree.get());
  EXPECT_DOUBLE_EQ(ev.Evaluate(static_cast<TdocExpression *>(Tree->GetDataByPath("Payroll.Employee.Wage.Gross"))),
                   475);
}

TEST_F(ExpressionTreeControl, ReplaceAllAnsweredNoToAllStopsAtOnce) {
  Control->FindDialog()->edtFindText->SetText("Hours");
  Control->FindDialog()->edtReplaceText->SetText("Time");
  Select("Payroll");
  tl::test::TMessageScript messages({awNoToAll});
  Control->ReplaceAll();
  EXPECT_EQ(messages.Shown.size(), 1u);
  EXPECT_NE(Tree->FindItem("Payroll.Employee.Hours"), nullptr);
  EXPECT_FALSE(Control->Modified);
}

TEST_F(ExpressionTreeControl, ReplaceWithALinkedEditorChangesTheSelectedOccurrence) {
  auto *editor = new TvizExpressionEditor(Form);
  editor->SetParent(Form);
  editor->SetBounds(310, 0, 400, 300);
  Control->SetExpressionEditor(editor);
  Control->FindDialog()->edtFindText->SetText("Payroll.Employee.");
  Control->FindDialog()->edtReplaceText->SetText("Payroll.Employee.");
  Select("Payroll.Employee.Wage.Gross");
  Control->FindDialog()->edtReplaceText->SetText("Payroll.Staff.");
  tl::test::TMessageScript messages({awYes});
  Control->Replace();
  EXPECT_EQ(messages.CountOf(16), 1);
  EXPECT_EQ(static_cast<TdocExpression *>(Tree->GetDataByPath("Payroll.Employee.Wage.Gross"))->ExpressionText(),
            "Payroll.Staff.Hours * Payroll.Employee.Wage.Rate");
  EXPECT_EQ(editor->Memo()->Text(), "Payroll.Staff.Hours * Payroll.Employee.Wage.Rate");
}

TEST_F(ExpressionTreeControl, HiddenCommandsLoseTheirKeysAndSeparators) {
  TvizExpressionTreePopupMenu *m = Control->Properties()->PopupMenu();
  EXPECT_EQ(m->Cut->Action()->ShortCut(), TextToShortCut("Ctrl+X"));
  m->Cut->SetVisible(false);
  EXPECT_EQ(m->Cut->Action()->ShortCut(), 0);
  m->Cut->SetVisible(true);
  EXPECT_EQ(m->Cut->Action()->ShortCut(), TextToShortCut("Ctrl+X"));
  for (TvizExpressionTreePopupMenuItem *c : m->Commands())
    if (c != m->ShowExpressionValues) c->SetVisible(false);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(m->Separator(i)->Visible()) << i;
  EXPECT_TRUE(m->Separator(7)->Visible());
  EXPECT_FALSE(m->ClipboardMenu()->Visible());
}

TEST_F(ExpressionTreeControl, ExportPutsThePathBelowDataTreeOnTheClipboard) {
  tl::TExpressionTreePtr data(new TdocExpressionTree("Top"));
  data->AddChild("DataTree", nullptr);
  data->AddChildAt("DataTree", "Period", nullptr);
  data->AddExpressionAt("DataTree.Period", "Days", "21");
  Control->SetTree(data.get());
  Control->View()->UserClickNode(Control->NodeOf(data->FindItem("Top.DataTree.Period.Days")));
  const std::string file = tl::test::TempDir() + "/export-days.xml";
  Dialogs.OnModal([&](TCustomForm *f) {
    auto *d = static_cast<TXMLExportImportForm *>(f);
    EXPECT_EQ(d->edtExportName->Text(), "Period.Days");
    d->beFileName->SetText(file);
    tl::test::Click(d->btnOK);
  });
  Control->ExecuteExportToXML();
  EXPECT_EQ(Clipboard()->AsText(), "Period.Days");
  // Imported under another node, the exported subtree comes back whole.
  Control->View()->UserClickNode(Control->NodeOf(data->FindItem("Top.DataTree")));
  Dialogs.OnModal([&](TCustomForm *f) {
    auto *d = static_cast<TXMLExportImportForm *>(f);
    d->beFileName->SetText(file);
    tl::test::Click(d->btnOK);
  });
  Control->ExecuteImportFromXML();
  auto *days = dynamic_cast<TdocExpression *>(data->GetDataByPath("Top.DataTree.Days"));
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->ExpressionText(), "21");
  std::remove(file.c_str());
}

TEST_F(ExpressionTreeControl, EditAndRenameInPlace) {
  Select("Payroll.Employee.Age");
  Dialogs.OnModal([](TCustomForm *f) {
    auto *d = static_cast<TPopupEditorForm *>(f);
    EXPECT_EQ(d->Caption(), "Edit node");
    d->teName->SetText("Years");
    d->vetAssociatedExpression->Memo()->SetModified(true);
    d->vetAssociatedExpression->Memo()->SetText("43");
    tl::test::Click(d->btnOk);
  });
  Control->ExecuteEdit();
  auto *years = dynamic_cast<TdocExpression *>(Tree->GetDataByPath("Payroll.Employee.Years"));
  ASSERT_NE(years, nullptr);
  EXPECT_EQ(years->ExpressionText(), "43");
  EXPECT_EQ(Node("Payroll.Employee.Years")->Text(), "Years");
  EXPECT_TRUE(Control->Modified);
  // Cancelling an edit puts the old text back.
  Dialogs.OnModal([](TCustomForm *f) {
    auto *d = static_cast<TPopupEditorForm *>(f);
    d->vetAssociatedExpression->Memo()->SetModified(true);
    d->vetAssociatedExpression->Memo()->SetText("99");
    tl::test::Click(d->btnCancel);
  });
  Control->ExecuteEdit();
  EXPECT_EQ(years->ExpressionText(), "43");
  // Renaming in place: the root refuses, a clash restores the old text.
  Select("Payroll");
  Control->ExecuteRename();
  EXPECT_FALSE(Control->View()->IsEditing());
  Select("Payroll.Employee.Hours");
  Control->ExecuteRename();
  ASSERT_TRUE(Control->View()->IsEditing());
  tl::test::TMessageScript messages({});
  Control->View()->EndEditing(false, "Years");
  EXPECT_EQ(messages.CountOf(100), 1);
  EXPECT_EQ(Node("Payroll.Employee.Hours")->Text(), "Hours");
  Control->ExecuteRename();
  Control->View()->EndEditing(false, "Time");
  EXPECT_NE(Tree->FindItem("Payroll.Employee.Time"), nullptr);
  EXPECT_EQ(Tree->FindItem("Payroll.Employee.Hours"), nullptr);
}

TEST_F(ExpressionTreeControl, ADamagedImportLeavesTheTreeAsItWas) {
  const std::string file = tl::test::TempDir() + "/damaged-" + std::to_string(::getpid()) + ".xml";
  {
    std::FILE *f = std::fopen(file.c_str(), "w");
    std::fputs("<root name=\"ExpressionTree vizExpression\"><object name=\"ExpressionTree\" class=\"Tdoc", f);
    std::fclose(f);
  }
  const std::vector<std::string> before = tl::test::TreeLines(Tree.get());
  const std::vector<std::string> outline = Outline(Control);
  Select("Payroll.Settings");
  Dialogs.OnModal([&](TCustomForm *f) {
    auto *d = static_cast<TXMLExportImportForm *>(f);
    d->beFileName->SetText(file);
    tl::test::Click(d->btnOK);
  });
  tl::test::TMessageScript messages({});
  Control->ExecuteImportFromXML();
  EXPECT_EQ(messages.CountOf(108), 1);
  EXPECT_EQ(tl::test::TreeLines(Tree.get()), before);
  EXPECT_EQ(Outline(Control), outline);
  EXPECT_FALSE(Control->Modified);
  std::remove(file.c_str());
}
