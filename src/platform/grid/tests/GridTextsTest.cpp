// The grid's built-in texts are shown through the program's pack-text function.

#include <gtest/gtest.h>

#include <map>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/GridTexts.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TestKit.h"

namespace {
struct HookScope {
  explicit HookScope(std::map<std::string, std::string> table) {
    tl::grid::SetGridTextHook([table = std::move(table)](const std::string &t) {
      auto it = table.find(t);
      return it == table.end() ? t : it->second;
    });
  }
  ~HookScope() { tl::grid::SetGridTextHook(nullptr); }
};
} // namespace

TEST(GridTexts, BuiltInTextsGoThroughTheInstalledFunctionAndAWindowsOwnTextDoesNot) {
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  auto *table = new TkbmMemTable(form);
  table->FieldDefs().Add("CODE", ftInteger);
  table->CreateTable();
  table->Open();
  auto *src = new TDataSource(form);
  src->SetDataSet(table);
  auto *grid = new TdxDBGrid(form);
  grid->SetParent(form);
  grid->SetDataSource(src);
  TcxGridColumn *code = grid->CreateColumn();
  code->SetFieldName("CODE");
  code->SetCaption("Code");
  form->Show();
  tl::test::Realize(form);
  const std::string english = "Drag a column header here to group by that column";
  EXPECT_EQ(tl::test::ShownGroupBoxText(grid), english);
  grid->View()->Filter()->AddItem(code, foBlanks, Variant::Null());
  grid->View()->Filter()->AddItem(code, foGreater, 3, "3");
  EXPECT_EQ(grid->View()->Filter()->FilterText(), "Code is blank and Code > 3");
  {
    HookScope dutch({{english, "Sleep hier"}, {"is blank", "is leeg"}, {"and", "en"}, {"Sort Ascending", "Oplopend"}});
    grid->View()->Changed();
    EXPECT_EQ(tl::test::ShownGroupBoxText(grid), "Sleep hier");
    EXPECT_EQ(grid->View()->Filter()->FilterText(), "Code is leeg en Code > 3");
    // The header menu's items are the function's texts, and choosing one still does its work.
    std::vector<std::string> captions;
    {
      tl::test::ScriptedDialogs dialogs;
      dialogs.OnPopup([&](TPopupMenu *menu) {
        for (int i = 0; i < menu->Items()->Count(); ++i) captions.push_back(menu->Items()->Items(i)->Caption());
        if (TMenuItem *item = menu->Items()->Find("Oplopend")) tl::test::ClickMenu(item);
      });
      tl::test::RightClickHeader(grid, 0);
    }
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "Oplopend");
    EXPECT_EQ(code->SortOrder(), soAscending);
    grid->SetGroupPanelText("Eigen tekst");
    EXPECT_EQ(tl::test::ShownGroupBoxText(grid), "Eigen tekst");
  }
  grid->SetGroupPanelText(english);
  EXPECT_EQ(tl::test::ShownGroupBoxText(grid), english);
  form->Free();
}
