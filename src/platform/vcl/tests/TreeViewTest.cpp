// The tree view: outline order, sorting, selection of siblings, in-place editing and the
// deletion notices through which owners free the data of their nodes.

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/TreeView.h"

namespace {

struct TreeViewFixture : ::testing::Test {
  void SetUp() override {
    Form = TForm::Create<TForm>(Application);
    View = new TTreeView(Form);
    View->SetParent(Form);
    View->OnDeletion = [this](TObject *, TTreeNode *n) { Deleted.push_back(n->Text()); };
    auto *items = View->Items();
    Root = items->AddChild(nullptr, "root");
    B = items->AddChild(Root, "b");
    A = items->AddChild(Root, "a");
    items->AddChild(B, "b2");
    items->AddChild(B, "b1");
    Form->Show();
  }
  void TearDown() override { Form->Free(); }
  std::vector<std::string> Outline() {
    std::vector<std::string> out;
    for (TTreeNode *n = View->Items()->GetFirstNode(); n; n = n->GetNext()) out.push_back(n->Text());
    return out;
  }
  TForm *Form = nullptr;
  TTreeView *View = nullptr;
  TTreeNode *Root = nullptr, *A = nullptr, *B = nullptr;
  std::vector<std::string> Deleted;
};

} // namespace

TEST_F(TreeViewFixture, WalksAndSortsTheOutline) {
  EXPECT_EQ(Outline(), (std::vector<std::string>{"root", "b", "b2", "b1", "a"}));
  View->SetSortType(stText);
  EXPECT_EQ(Outline(), (std::vector<std::string>{"root", "a", "b", "b1", "b2"}));
  EXPECT_EQ(A->GetPrev(), Root);
  EXPECT_EQ(B->GetPrev(), A);
  EXPECT_EQ(B->GetFirstChild()->Level(), 2);
  EXPECT_EQ(View->Items()->Count(), 5);
}

TEST_F(TreeViewFixture, CtrlAddsSiblingsOnly) {
  View->SetMultiSelect(true);
  View->UserClickNode(A);
  View->UserClickNode(B, ssCtrl);
  EXPECT_EQ(View->SelectionCount(), 2);
  View->UserClickNode(B->GetFirstChild(), ssCtrl); // not a sibling of the focused node
  EXPECT_EQ(View->SelectionCount(), 1);
  EXPECT_EQ(View->Selected(), B->GetFirstChild());
}

TEST_F(TreeViewFixture, EditingGoesThroughItsEvents) {
  View->OnEditing = [](TObject *, TTreeNode *n, bool &allow) { allow = n->Level() > 0; };
  View->OnEdited = [](TObject *, TTreeNode *, std::string &s) { s += "!"; };
  EXPECT_FALSE(Root->EditText());
  ASSERT_TRUE(A->EditText());
  View->EndEditing(false, "z");
  EXPECT_EQ(A->Text(), "z!");
  ASSERT_TRUE(A->EditText());
  View->EndEditing(true, "y");
  EXPECT_EQ(A->Text(), "z!");
}

TEST_F(TreeViewFixture, DeletingTellsOfEveryNodeChildrenFirst) {
  View->UserClickNode(B->GetFirstChild());
  B->Delete();
  EXPECT_EQ(Deleted, (std::vector<std::string>{"b1", "b2", "b"}));
  EXPECT_EQ(View->Selected(), nullptr);
  Deleted.clear();
  View->Items()->Clear();
  EXPECT_EQ(Deleted, (std::vector<std::string>{"a", "root"}));
}
