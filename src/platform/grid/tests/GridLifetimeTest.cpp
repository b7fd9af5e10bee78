// A grid, its levels and its views are freed with the window that owns them, in whatever order
// the window frees its components or the code frees one of them early: none of them touches
// another that is already gone (the sanitizer build checks the memory side of this).

#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"

namespace {

// The order in which a window's code makes its parts; the window frees them last-made first.
enum class Made { GridLevelView, ViewGridLevel, DataLast };

struct Window {
  TForm *Form = nullptr;
  TkbmMemTable *Table = nullptr;
  TDataSource *Source = nullptr;
  TcxGrid *Grid = nullptr;
  TcxGridLevel *Level = nullptr;
  TcxGridDBTableView *View = nullptr;
};

void MakeData(Window &w) {
  w.Table = new TkbmMemTable(w.Form);
  w.Table->FieldDefs().Add("CODE", ftInteger);
  w.Table->CreateTable();
  w.Table->Open();
  for (int i = 1; i <= 3; ++i) w.Table->AppendRecord({i});
  w.Source = new TDataSource(w.Form);
  w.Source->SetDataSet(w.Table);
}

Window Build(Made order) {
  Window w;
  w.Form = TCustomForm::Create<TForm>(nullptr);
  w.Form->SetBounds(0, 0, 300, 200);
  if (order != Made::DataLast) MakeData(w);
  auto makeGrid = [&w] {
    w.Grid = new TcxGrid(w.Form);
    w.Grid->SetParent(w.Form);
    w.Grid->SetAlign(alClient);
  };
  auto makeView = [&w] { w.View = new TcxGridDBTableView(w.Form); };
  if (order == Made::ViewGridLevel) {
    makeView();
    makeGrid();
  } else {
    makeGrid();
    makeView();
  }
  w.Level = w.Grid->AddLevel();
  w.Level->SetGridView(w.View);
  if (order == Made::DataLast) MakeData(w);
  w.View->SetDataSource(w.Source);
  w.View->CreateAllItems();
  w.Form->Show();
  tl::test::Realize(w.Form);
  return w;
}

const Made kOrders[] = {Made::GridLevelView, Made::ViewGridLevel, Made::DataLast};

} // namespace

TEST(GridLifetime, AWindowFreesItsGridLevelAndViewInAnyOrderTheyWereMade) {
  for (Made order : kOrders) {
    SCOPED_TRACE(static_cast<int>(order));
    Window w = Build(order);
    ASSERT_EQ(tl::test::ShownRowCount(w.Grid), 3);
    w.Form->Free();
  }
}

TEST(GridLifetime, APartFreedEarlyIsForgottenByTheOthers) {
  for (Made order : kOrders) {
    SCOPED_TRACE(static_cast<int>(order));
    {
      // The view goes: the grid shows nothing and its level holds no view.
      Window w = Build(order);
      delete w.View;
      EXPECT_EQ(w.Level->GridView(), nullptr);
      EXPECT_EQ(w.Grid->FocusedView(), nullptr);
      EXPECT_EQ(tl::test::ShownRowCount(w.Grid), 0);
      w.Form->Free();
    }
    {
      // The level goes: the grid has no level, the view lives on outside it.
      Window w = Build(order);
      delete w.Level;
      EXPECT_EQ(w.Grid->LevelCount(), 0);
      EXPECT_EQ(w.Grid->FocusedView(), nullptr);
      EXPECT_EQ(tl::test::ShownRowCount(w.Grid), 0);
      w.Table->Append();
      w.Table->FieldByName("CODE")->SetAsInteger(4);
      w.Table->Post();
      EXPECT_EQ(w.View->RowCount(), 4);
      w.Form->Free();
    }
    {
      // The grid goes: the level and the view no longer name it, and the view still follows its data.
      Window w = Build(order);
      delete w.Grid;
      EXPECT_EQ(w.Level->Grid(), nullptr);
      EXPECT_EQ(w.View->Grid(), nullptr);
      w.Table->Delete();
      EXPECT_EQ(w.View->RowCount(), 2);
      w.Form->Free();
    }
    {
      // The data goes before the view.
      Window w = Build(order);
      delete w.Source;
      EXPECT_EQ(w.View->DataSource(), nullptr);
      EXPECT_EQ(tl::test::ShownRowCount(w.Grid), 0);
      w.Form->Free();
    }
  }
}

TEST(GridLifetime, AViewMovedToAnotherGridLeavesTheFirstGridNothingToTouch) {
  Window w = Build(Made::GridLevelView);
  auto *other = new TcxGrid(w.Form);
  other->SetParent(w.Form);
  TcxGridLevel *level = other->AddLevel();
  level->SetGridView(w.View);
  EXPECT_EQ(w.View->Grid(), other);
  delete other;
  EXPECT_EQ(w.View->Grid(), nullptr);
  delete w.View;
  EXPECT_EQ(tl::test::ShownRowCount(w.Grid), 0);
  w.Form->Free();
}

TEST(GridLifetime, TheOlderGridFreesItsOwnViewWithItsWindow) {
  // Its level belongs to the window and goes before the grid; its view belongs to the grid.
  for (bool levelFirst : {false, true}) {
    SCOPED_TRACE(levelFirst);
    TForm *form = TCustomForm::Create<TForm>(nullptr);
    Window data{form};
    MakeData(data);
    auto *grid = new TdxDBGrid(form);
    grid->SetParent(form);
    grid->SetDataSource(data.Source);
    grid->CreateColumn()->SetFieldName("CODE");
    form->Show();
    tl::test::Realize(form);
    ASSERT_EQ(tl::test::ShownRowCount(grid), 3);
    if (levelFirst) {
      delete grid->Levels(0);
      EXPECT_EQ(tl::test::ShownRowCount(grid), 0);
      EXPECT_EQ(grid->View()->RowCount(), 3);
    }
    form->Free();
  }
}
