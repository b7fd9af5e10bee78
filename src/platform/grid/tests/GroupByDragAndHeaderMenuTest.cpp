// Grouping by dragging headers into the group-by box and back, and the header's own menu.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TestKit.h"

namespace {

class GridUserGrouping : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = TForm::Create<TForm>(Application);
    FForm->SetBounds(0, 0, 700, 400);
    auto *table = new TkbmMemTable(FForm);
    table->FieldDefs().Add("ID", ftInteger);
    table->FieldDefs().Add("REGION", ftString, 20);
    table->FieldDefs().Add("NAME", ftString, 30);
    table->FieldDefs().Add("AMOUNT", ftFloat);
    table->CreateTable();
    table->Open();
    table->AppendRecord({1, "Noord", "Utrecht", 10.5});
    table->AppendRecord({2, "Zuid", "Breda", 20.0});
    table->AppendRecord({3, "Noord", "Zwolle", 5.0});
    table->AppendRecord({4, "West", "Breda", 7.25});
    table->First();
    auto *src = new TDataSource(FForm);
    src->SetDataSet(table);
    FGrid = new TcxGrid(FForm);
    FGrid->SetParent(FForm);
    FGrid->SetAlign(alClient);
    FView = new TcxGridDBTableView(FForm);
    FView->SetDataSource(src);
    FView->CreateAllItems();
    FGrid->AddLevel()->SetGridView(FView);
    FForm->Show();
    tl::test::Realize(FForm);
  }
  void TearDown() override { FForm->Free(); }
  TcxGridColumn *Col(const char *f) { return FView->GetColumnByFieldName(f); }
  // Chooses the menu item with this caption from the header menu of the shown column.
  void ChooseFromHeaderMenu(int col, const std::string &caption) {
    tl::test::ScriptedDialogs dialogs;
    bool found = false;
    dialogs.OnPopup([&](TPopupMenu *menu) {
      TMenuItem *item = menu->Items()->Find(caption);
      found = item && item->Enabled();
      if (found) tl::test::ClickMenu(item);
    });
    tl::test::RightClickHeader(FGrid, col);
    EXPECT_EQ(dialogs.Count(tl::DialogRequest::Popup), 1);
    EXPECT_TRUE(found) << caption;
    EXPECT_EQ(dialogs.Pending(), 0);
  }
  TForm *FForm = nullptr;
  TcxGrid *FGrid = nullptr;
  TcxGridDBTableView *FView = nullptr;
};

TEST_F(GridUserGrouping, HeadersDraggedIntoTheBoxGroupAndGroupsDraggedBackUngroup) {
  const std::string panel = tl::test::ShownGroupBoxText(FGrid);
  tl::test::DragHeaderToGroupBox(FGrid, 1); // REGION
  ASSERT_EQ(FView->GroupedColumnCount(), 1);
  EXPECT_EQ(FView->GroupedColumns(0), Col("REGION"));
  EXPECT_EQ(tl::test::ShownGroupBoxText(FGrid), "REGION");
  EXPECT_EQ(tl::test::ShownHeaderText(FGrid, 1), "REGION") << "the drag into the box moves no column";
  EXPECT_NE(tl::test::ShownCellText(FGrid, 0, 0).find("Noord"), std::string::npos);
  EXPECT_EQ(tl::test::ShownRowCount(FGrid), 7); // three groups and four rows

  tl::test::DragHeaderToGroupBox(FGrid, 2, 0); // NAME, in front of REGION
  EXPECT_EQ(tl::test::ShownGroupBoxText(FGrid), "NAME > REGION");
  tl::test::DragHeaderToGroupBox(FGrid, 0); // ID, after the last
  EXPECT_EQ(tl::test::ShownGroupBoxText(FGrid), "NAME > REGION > ID");

  tl::test::DragGroupToHeader(FGrid, 1); // REGION leaves the box
  EXPECT_EQ(tl::test::ShownGroupBoxText(FGrid), "NAME > ID");
  EXPECT_EQ(Col("REGION")->GroupIndex(), -1);
  tl::test::DragGroupToHeader(FGrid, 0);
  tl::test::DragGroupToHeader(FGrid, 0);
  EXPECT_EQ(FView->GroupedColumnCount(), 0);
  EXPECT_EQ(tl::test::ShownGroupBoxText(FGrid), panel);
  EXPECT_EQ(tl::test::ShownRowCount(FGrid), 4);
}

TEST_F(GridUserGrouping, ColumnsThatMayNotGroupStayOutOfTheBoxAndHeaderMovesStillWork) {
  Col("AMOUNT")->SetGrouping(false);
  tl::test::DragHeaderToGroupBox(FGrid, 3);
  EXPECT_EQ(FView->GroupedColumnCount(), 0);
  tl::test::DragHeader(FGrid, 3, 0);
  EXPECT_EQ(tl::test::ShownHeaderText(FGrid, 0), "AMOUNT");
}

TEST_F(GridUserGrouping, TheHeaderMenuSortsGroupsShowsTheBoxAndHidesColumns) {
  ChooseFromHeaderMenu(3, "Sort Descending");
  EXPECT_EQ(Col("AMOUNT")->SortOrder(), soDescending);
  EXPECT_EQ(tl::test::ShownCellText(FGrid, 0, 0), "2");
  ChooseFromHeaderMenu(3, "Sort Ascending");
  EXPECT_EQ(tl::test::ShownCellText(FGrid, 0, 0), "3");
  ChooseFromHeaderMenu(3, "Clear Sorting");
  EXPECT_EQ(Col("AMOUNT")->SortOrder(), soNone);

  ChooseFromHeaderMenu(1, "Group By This Field");
  EXPECT_EQ(Col("REGION")->GroupIndex(), 0);
  EXPECT_EQ(tl::test::ShownGroupBoxText(FGrid), "REGION");

  ChooseFromHeaderMenu(0, "Group By Box");
  EXPECT_FALSE(FView->GroupByBox());
  EXPECT_EQ(tl::test::ShownGroupBoxText(FGrid), "");
  ChooseFromHeaderMenu(0, "Group By Box");
  EXPECT_TRUE(FView->GroupByBox());

  ChooseFromHeaderMenu(2, "Remove This Column");
  EXPECT_FALSE(Col("NAME")->Visible());
  EXPECT_EQ(tl::test::ShownHeaderText(FGrid, 2), "AMOUNT");
}

TEST_F(GridUserGrouping, TheHeaderMenuOffersOnlyWhatTheColumnAllows) {
  Col("REGION")->SetSorting(false);
  Col("REGION")->SetGrouping(false);
  tl::test::ScriptedDialogs dialogs;
  std::vector<std::pair<std::string, bool>> shown;
  dialogs.OnPopup([&](TPopupMenu *menu) {
    for (int i = 0; i < menu->Items()->Count(); ++i)
      if (!menu->Items()->Items(i)->IsLine()) shown.emplace_back(menu->Items()->Items(i)->Caption(), menu->Items()->Items(i)->Enabled());
  });
  tl::test::RightClickHeader(FGrid, 1);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{"Sort Ascending", false},
                                                               {"Sort Descending", false},
                                                               {"Clear Sorting", false},
                                                               {"Group By This Field", false},
                                                               {"Group By Box", true},
                                                               {"Remove This Column", true}}));
}

// Qt takes the grid's native parts down one by one; a click that reaches the header or the
// group-by box meanwhile must not reach the grid or its view.
TEST_F(GridUserGrouping, AGridBeingDestroyedIgnoresClicksItsPartsStillGet) {
  auto *frame = static_cast<QWidget *>(FGrid->TableWidget());
  QHeaderView *hv = nullptr;
  for (QHeaderView *h : frame->findChildren<QHeaderView *>())
    if (h->orientation() == Qt::Horizontal) hv = h;
  QLabel *box = frame->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_TRUE(hv && box);
  QPointer<QWidget> vp = hv->viewport();
  const QPoint p(hv->sectionViewportPosition(1) + hv->sectionSize(1) / 2, hv->height() / 2);
  auto click = [](QWidget *w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  };
  // While whole, a click on the header sorts.
  click(vp, p);
  ASSERT_EQ(FView->SortedColumnCount(), 1);
  FView->ClearSorting();
  int clicks = 0;
  QObject::connect(box, &QObject::destroyed, [&] {
    if (!vp) return;
    ++clicks;
    click(vp, p);
  });
  delete FGrid;
  FGrid = nullptr;
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(FView->SortedColumnCount(), 0);
}

} // namespace
