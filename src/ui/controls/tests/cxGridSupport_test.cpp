#include <gtest/gtest.h>

#include "platform/grid/cxGrid.h"
#include "platform/vcl/TestKit.h"
#include "ui/controls/cxGridSupport.h"

namespace {

TEST(GridViewAccess, AGridWithoutAnActiveLevelGivesNothing) {
  auto form = std::unique_ptr<TForm>(TForm::Create<TForm>(nullptr));
  auto *grid = new TcxGrid(form.get());
  grid->SetParent(form.get());
  EXPECT_EQ(TcxGridViewSupport::GetTableView(grid), nullptr);
  EXPECT_EQ(TcxGridViewSupport::GetSite(grid), nullptr);
  EXPECT_EQ(TcxGridDataSupport::GetViewData(grid), nullptr);
  EXPECT_EQ(TcxGridViewSupport::GetTableView(nullptr), nullptr);
}

TEST(GridViewAccess, TheActiveLevelsViewAndItsSiteOnceShown) {
  auto form = std::unique_ptr<TForm>(TForm::Create<TForm>(nullptr));
  auto *grid = new TcxGrid(form.get());
  grid->SetParent(form.get());
  auto *view = new TcxGridTableView(form.get());
  grid->AddLevel()->SetGridView(view);
  EXPECT_EQ(TcxGridViewSupport::GetTableView(grid), view);
  EXPECT_EQ(TcxGridDataSupport::GetViewData(grid), view);
  EXPECT_EQ(TcxGridDataSupport::GetDataController(view), view);
  form->Show();
  tl::test::Realize(form.get());
  EXPECT_EQ(TcxGridViewSupport::GetSite(grid), grid);
  EXPECT_EQ(TcxGridViewSupport::GetSite(view), grid);
}

} // namespace
