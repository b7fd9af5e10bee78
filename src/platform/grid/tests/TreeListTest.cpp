// The tree list over a memory table: nodes by key and parent, folding, focus both ways.

#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridHost.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxTL.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"

namespace {

class TreeListTest : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = TCustomForm::Create<TForm>(nullptr);
    FForm->SetBounds(0, 0, 400, 300);
    FTable = new TkbmMemTable(FForm);
    FTable->FieldDefs().Add("ID", ftInteger);
    FTable->FieldDefs().Add("PARENT", ftInteger);
    FTable->FieldDefs().Add("NAME", ftString, 20);
    FTable->CreateTable();
    FTable->Open();
    // 1 Schoonmaak > 2 Kantoren > 4 Utrecht; 1 > 3 Scholen; 5 Glasbewassing; 6 and 7 point at each other.
    FTable->AppendRecord({1, Variant::Null(), "Schoonmaak"});
    FTable->AppendRecord({2, 1, "Kantoren"});
    FTable->AppendRecord({3, 1, "Scholen"});
    FTable->AppendRecord({4, 2, "Utrecht"});
    FTable->AppendRecord({5, 0, "Glasbewassing"});
    FTable->AppendRecord({6, 7, "Kring A"});
    FTable->AppendRecord({7, 6, "Kring B"});
    FTable->First();
    FSource = new TDataSource(FForm);
    FSource->SetDataSet(FTable);
    FTree = new TcxDBTreeList(FForm);
    FTree->SetParent(FForm);
    FTree->SetAlign(alClient);
    FTree->SetKeyField("ID");
    FTree->SetParentField("PARENT");
    FTree->SetRootValue(0);
    FTree->SetDataSource(FSource);
    FTree->CreateAllItems();
    FTree->GetColumnByFieldName("NAME")->SetFieldName("NAME");
    FTree->Columns(0)->SetVisible(false);
    FTree->Columns(1)->SetVisible(false);
    FForm->Show();
    tl::test::Realize(FForm);
  }
  void TearDown() override { FForm->Free(); }
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    void *t = FTree->TableWidget();
    for (int r = 0; r < tl::grid::GridWidgetRowCount(t); ++r) out.push_back(tl::grid::GridWidgetCellText(t, r, 0));
    return out;
  }
  TForm *FForm = nullptr;
  TkbmMemTable *FTable = nullptr;
  TDataSource *FSource = nullptr;
  TcxDBTreeList *FTree = nullptr;
};

TEST_F(TreeListTest, NodesHangUnderTheirParentsAndCyclesBecomeTopLevel) {
  EXPECT_EQ(FTree->AbsoluteCount(), 7);
  TcxTreeListNode *root = FTree->Root();
  // Schoonmaak, Glasbewassing, and the cycle broken at its first record, the other under it.
  ASSERT_EQ(root->Count(), 3);
  EXPECT_EQ(root->Items(0)->Texts(2), "Schoonmaak");
  EXPECT_EQ(root->Items(0)->Count(), 2);
  EXPECT_EQ(FTree->FindNodeByKeyValue(4)->Level(), 2);
  EXPECT_EQ(FTree->FindNodeByKeyValue(4)->Parent()->Texts(2), "Kantoren");
  EXPECT_EQ(FTree->FindNodeByKeyValue(7)->Parent()->Texts(2), "Kring A");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"+ Schoonmaak", "  Glasbewassing", "+ Kring A"}));
}

TEST_F(TreeListTest, DoubleClickFoldsAndFocusOpensTheWayToTheRecord) {
  tl::grid::GridWidgetClickCell(FTree->TableWidget(), 0, 0, true, 0);
  tl::test::ProcessEvents();
  EXPECT_EQ(Shown()[0], "- Schoonmaak");
  EXPECT_EQ(Shown()[1], "   + Kantoren");
  FTable->Locate("ID", 4);
  EXPECT_EQ(FTree->FocusedNode()->Texts(2), "Utrecht");
  FTree->FocusedNode()->SetFocused(true);
  EXPECT_EQ(Shown().size(), 6u);
  TcxTreeListNode *seen = nullptr;
  FTree->OnFocusedNodeChanged = [&](TcxDBTreeList *, TcxTreeListNode *, TcxTreeListNode *n) { seen = n; };
  tl::grid::GridWidgetClickCell(FTree->TableWidget(), 3, 0, false, 0); // Scholen
  tl::test::ProcessEvents();
  EXPECT_EQ(FTable->FieldByName("NAME")->AsString(), "Scholen");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->Texts(2), "Scholen");
}

TEST_F(TreeListTest, ANewRecordJoinsItsParentAndOpenNodesStayOpen) {
  FTree->FindNodeByKeyValue(1)->Expand();
  FTable->AppendRecord({8, 1, "Ziekenhuizen"});
  EXPECT_EQ(FTree->FindNodeByKeyValue(1)->Count(), 3);
  EXPECT_TRUE(FTree->FindNodeByKeyValue(1)->Expanded());
}

} // namespace

// The spreadsheet export writes the nodes in shown order, indented by level: only the open ones,
// or every node when asked to expand.
TEST_F(TreeListTest, TheSpreadsheetExportWritesTheShownOrEveryNode) {
  FTree->FullCollapse();
  FTree->FindNodeByKeyValue(1)->SetExpanded(true);
  const std::string file = tl::test::TempDir() + "/tree-export.xlsx";
  auto names = [&](bool expand) {
    ExportTreeListToXLSX(file, FTree, expand);
    std::string strings, sheet;
    for (auto [what, out] : {std::pair{"xl/sharedStrings.xml", &strings}, std::pair{"xl/worksheets/sheet1.xml", &sheet}}) {
      FILE *p = popen(("unzip -p '" + file + "' " + what).c_str(), "r");
      char buf[4096];
      size_t n;
      while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
      if (p) pclose(p);
    }
    // the shared strings in the order of first use: header, then the nodes
    std::vector<std::string> out;
    for (size_t at = 0; (at = strings.find("<t>", at)) != std::string::npos; at += 3)
      out.push_back(strings.substr(at + 3, strings.find("</t>", at) - at - 3));
    EXPECT_EQ(sheet.find("<c r=\"A1\" s=\"1\""), sheet.find("<c r=\"A1\"")) << "the header is bold";
    return out;
  };
  EXPECT_EQ(names(false),
            (std::vector<std::string>{"NAME", "Schoonmaak", "Kantoren", "Scholen", "Glasbewassing", "Kring A"}));
  EXPECT_EQ(names(true), (std::vector<std::string>{"NAME", "Schoonmaak", "Kantoren", "Utrecht", "Scholen",
                                                  "Glasbewassing", "Kring A", "Kring B"}));
  EXPECT_THROW(ExportTreeListToXLSX(tl::test::TempDir() + "/no/such/folder/x.xlsx", FTree, true), EcxGridError);
}
